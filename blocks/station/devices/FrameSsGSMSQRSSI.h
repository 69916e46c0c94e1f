#pragma once
// The page of the signal-strength input (blocks/station/devices/SsGSMSQRSSIFunc.h):
// the GSM modem devices, each item carrying the device's position among
// all device blocks.
#include "blocks/station/devices/SsGSMSQRSSIFunc.h"
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;

class TFrameSsGSMSQRSSI : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsGSMSQRSSI(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsGSMSQRSSI = nullptr;
    QComboBox* CmbBoxDevice = nullptr;
};
