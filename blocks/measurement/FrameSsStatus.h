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
    QLabel* LblSsSttsOutKlemme = nullptr;
    QComboBox* CmbBoxSsSttsOutKlemme[4] = {};
    QCheckBox* ChkBoxSsSttsOutInv[4] = {};

    // A change of the terminal or of the count (sender nullptr while the
    // block fills the page): keeps the group within the terminals and
    // shows its range.
    void SpinEditSsSttsKanalzahlChange(QObject* sender);
    // The event log and the status outputs.
    void ShowOutputs(bool on);
};
