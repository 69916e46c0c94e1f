#pragma once
// The signal-strength input of a Korvo channel: measures the signal quality
// (RSSI) of one GSM modem device, chosen by name on the page and written as
// the device's instance number among all devices, which the name
// resolution derives from the name before writing. Its page is
// TFrameSsGSMSQRSSI (blocks/station/FrameSsGSMSQRSSI.h).
#include "config/FuncObj.h"

#include <QByteArray>

class TSsGSMSQRSSIFunc : public TSensorFunc
{
public:
    TSsGSMSQRSSIFunc();

    int32_t DeviceInstanzNr = 0; // position among all device blocks, from 1; 0 none
    QByteArray DeviceName;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // "[Modem]  Signal quality (RSSI)"
    QByteArray Caption(const QByteArray& device) const;
};

extern const TFrameClassInfo FrameSsGSMSQRSSIClass;

// The creator and the name resolution's part.
void RegisterSsGSMSQRSSIFunc();
