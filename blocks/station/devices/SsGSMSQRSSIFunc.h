#pragma once
// The signal-strength input of a Korvo channel: measures the signal quality
// (RSSI) of one GSM modem device, chosen by name on the page and written as
// the device's instance number among all devices, which the name
// resolution derives from the name before writing. Its page is
// TFrameSsGSMSQRSSI (blocks/station/devices/FrameSsGSMSQRSSI.h).
#include "config/TableBlock.h"

#include <QByteArray>

class TSsGSMSQRSSIFunc : public TTableBlock<TSsGSMSQRSSIFunc, TSensorFunc>
{
public:
    TSsGSMSQRSSIFunc();
    static TParamTable<TSsGSMSQRSSIFunc> Params();

    int32_t DeviceInstanzNr = 0; // position among all device blocks, from 1; 0 none
    QByteArray DeviceName;

    void CloneMore(TSsGSMSQRSSIFunc& c) const { c.DeviceName = DeviceName; }
    // The template names no device: the block keeps its defaults.
    static constexpr bool HasTemplate = true;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();

    // "[Modem]  Signal quality (RSSI)"
    QByteArray Caption(const QByteArray& device) const;
};

extern const TFrameClassInfo FrameSsGSMSQRSSIClass;

// The creator and the name resolution's part.
void RegisterSsGSMSQRSSIFunc();
