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

    QGroupBox* GrpBoxLimitStatus = nullptr;
    QLabel* LblLimitSttsBitNr = nullptr;
    QSpinBox* SpinEditLimitSttsBitNr = nullptr;
    QLabel* LblLimitSttsAlarmwert = nullptr;
    QSpinBox* SpinEditLimitSttsAlarmwert = nullptr;
    QLabel* LblLimitSttsToleranzzeit = nullptr;
    QSpinBox* SpinEditLimitSttsToleranzzeit = nullptr;
    QCheckBox* ChkBoxLimitSttsAlarmAtEnd = nullptr;
    QLabel* LblLimitSttsAlarmAdrGrpID = nullptr;
    QComboBox* CmbBoxLimitSttsAlarmAdrGrpID = nullptr;
    QLabel* LblLimitSttsTextSMS = nullptr;
    QLineEdit* EditLimitSttsTextSMS = nullptr;
};
