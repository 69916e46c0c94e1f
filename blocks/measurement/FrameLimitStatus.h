#pragma once
// The page of the status alarm block (blocks/measurement/LimitStatusFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFrameLimitStatus : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameLimitStatus(QWidget* owner = nullptr);

    QLabel* LblLimitSttsBitNr = nullptr;
    QSpinBox* SpinEditLimitSttsBitNr = nullptr;
    QSpinBox* SpinEditLimitSttsToleranzzeit = nullptr;
    QComboBox* CmbBoxLimitSttsAlarmAdrGrpID = nullptr;
};
