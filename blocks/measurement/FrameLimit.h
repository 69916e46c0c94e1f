#pragma once
// The page of the limit value block (blocks/measurement/LimitWertFunc.h),
// and the alarm target list it shares with the status alarm page.
#include "config/FuncFrame.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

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

    QComboBox* CmbBoxLimitWertModus = nullptr;
    QComboBox* CmbBoxLimitWertDirection = nullptr;
    QLineEdit* EditLimitWertValue = nullptr;
    QLineEdit* EditLimitWertValHysterese = nullptr;
    QComboBox* CmbBoxLimitWertAlarmAdrGrpID = nullptr;
    QCheckBox* ChkBoxLimitWertGradientAktiv = nullptr;
    QLabel* LblLimitWertGrdValue = nullptr;
    QComboBox* CmbBoxLimitWertGrdDirection = nullptr;
    QLineEdit* EditLimitWertGrdValue = nullptr;
    QLabel* LblLimitWertGrdTotzeit = nullptr;
    QSpinBox* SpinEditLimitWertGrdTotzeit = nullptr;
    QCheckBox* ChkBoxLimitWertGrdBereichAktiv = nullptr;
    QLabel* LblLimitWertGrdBereichOben = nullptr;
    QLineEdit* EditLimitWertGrdBereichOben = nullptr;
    QLabel* LblLimitWertGrdBereichUnten = nullptr;
    QLineEdit* EditLimitWertGrdBereichUnten = nullptr;

    // The gradient controls follow their check box, the operating range
    // both boxes; with a sender a user's click, without one the block
    // filling the page.
    void ChkBoxLimitWertGradientAktivClick(QObject* sender);
    void ChkBoxLimitWertGrdBereichAktivClick(QObject* sender);
};
