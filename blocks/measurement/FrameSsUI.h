#pragma once
// The page of the five analog inputs (blocks/measurement/AnalogInputFuncs.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class TFrameSsUI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsUI(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsUI = nullptr;
    QLabel* LblSsUIKlemme = nullptr;
    QComboBox* CmbBoxSsUIKlemme = nullptr;
    QLabel* LblSsUILagTime = nullptr;
    QSpinBox* SpinEditSsUILagTime = nullptr;
    QLabel* LblSsUIU11V = nullptr;
    QCheckBox* ChkBoxSsUIRangeErrorCode = nullptr;
    QCheckBox* ChkBoxSsUIIExtShunt = nullptr;
    QLabel* LblSsUII420Relay = nullptr;
    QComboBox* CmbBoxSsUII420Relay = nullptr;
};
