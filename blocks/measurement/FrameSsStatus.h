#pragma once
// The page of the status input (blocks/measurement/SsStatusFunc.h), in the
// layout of the selected family.
#include "blocks/measurement/SensorPage.h"

class TFrameSsStatus : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsStatus(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsStatus = nullptr;
    QComboBox* CmbBoxSsSttsKlemme = nullptr;
    QSpinBox* SpinEditSsSttsKanalzahl = nullptr;
    QLabel* LblSsSttsKanalzahlText = nullptr;
    QCheckBox* ChkBoxSsSttsEventLog = nullptr;

    // A change of the terminal or of the count (sender nullptr while the
    // block fills the page): keeps the group within the terminals and
    // shows its range.
    void SpinEditSsSttsKanalzahlChange(QObject* sender);
    // The event log and the status outputs.
    void ShowOutputs(bool on);

private:
    QList<QWidget*> outputs_; // the event log and the status outputs
};
