#pragma once
// The page of the limit value block (blocks/measurement/LimitWertFunc.h),
// and the alarm target list it shares with the status alarm page.
#include "config/FuncFrame.h"

#include <QList>
#include <cstdint>

class QCheckBox;
class QComboBox;

// Fills c with the alarm targets of the selected family, each line with its
// number attached.
void FillAlarmTargetList(QComboBox* c);
// Selects the first line whose number is nr, or the first line when none has it.
void SelectAlarmTarget(QComboBox* c, int32_t nr);
// The number of the selected line; keep when none is selected.
int32_t SelectedAlarmTarget(const QComboBox* c, int32_t keep);

class TFrameLimit : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameLimit(QWidget* owner = nullptr);

    QCheckBox* ChkBoxLimitWertGradientAktiv = nullptr;
    QCheckBox* ChkBoxLimitWertGrdBereichAktiv = nullptr;

    // The gradient controls follow their check box, the operating range
    // both boxes.
    void GradientRule();

private:
    QList<QWidget*> gradientControls_;
    QList<QWidget*> rangeControls_;
};
