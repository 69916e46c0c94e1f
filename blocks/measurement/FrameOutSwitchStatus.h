#pragma once
// The page of the switching output (blocks/measurement/OutSwitchFunc.h),
// in the monitoring layout for the monitoring variant.
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameOutSwitchStatus : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameOutSwitchStatus(QWidget* owner = nullptr);

    QGroupBox* GrpBoxOutSwitchStatus = nullptr;
    QLabel* LblOutSwitchStatusKlemme = nullptr;
    QComboBox* CmbBoxOutSwitchStatusKlemme = nullptr;
    QLabel* LblOutSwitchStatusFunction = nullptr;
    QComboBox* CmbBoxOutSwitchStatusFunction = nullptr;
    QLabel* LblOutSwitchStatusLagTime = nullptr;
    QSpinBox* SpinEditOutSwitchStatusLagTime = nullptr;
};
