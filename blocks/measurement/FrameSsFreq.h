#pragma once
// The page of the frequency input (blocks/measurement/SsFrequenzFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class TFrameSsFreq : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsFreq(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsFrequenz = nullptr;
    QLabel* LblSsFreqKlemme = nullptr;
    QComboBox* CmbBoxSsFreqKlemme = nullptr;
    QLabel* LblSsFreqLagTime = nullptr;
    QSpinBox* SpinEditSsFreqLagTime = nullptr;
    QLabel* LblSsFreqMode = nullptr;
    QComboBox* CmbBoxSsFreqModus = nullptr;
};
