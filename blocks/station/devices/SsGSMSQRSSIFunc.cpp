/*
 * Creates the GSM signal-strength input block and hooks it into the name resolution. The parameter
 * table stores only the device's instance number, not its name. In the channel step of the
 * resolution, each such block's number is reset and then derived again from the device name it
 * keeps.
 */
#include "blocks/station/devices/SsGSMSQRSSIFunc.h"

#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

namespace {

// Parameter 2 is the only stored setting; the device name itself has no entry in the table.
const TParamSpec<TSsGSMSQRSSIFunc> GSMSQRSSIParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsGSMSQRSSIFunc::DeviceInstanzNr, .NoTemplate = true},
};

void resolveDevices()
{
    // A deleted or renamed device leaves no number behind: the check reports it.
    for (TFuncObj* f : IPChannelBlocks(TypGSMSignalStrength))
        if (auto* s = dynamic_cast<TSsGSMSQRSSIFunc*>(f)) {
            s->DeviceInstanzNr = 0;
            // The resolver gets the device type, the name, the naming function of the device
            // blocks and the field to fill.
            ResolveIPName(TypIPDevice, s->DeviceName, IPBlockName<TSystemIPDFunc>, s->DeviceInstanzNr);
        }
}

} // namespace

TSsGSMSQRSSIFunc::TSsGSMSQRSSIFunc()
{
    TypNr = TypGSMSignalStrength;
    TypText = ToAnsi(LangText(6601)) + " (RSSI)";
    FrameClass = &FrameSsGSMSQRSSIClass;
    TaskID = 2;
    Klemme = 9;
}

TParamTable<TSsGSMSQRSSIFunc> TSsGSMSQRSSIFunc::Params()
{
    return GSMSQRSSIParams;
}

QByteArray TSsGSMSQRSSIFunc::Caption(const QByteArray& device) const
{
    return "[" + device + "]  " + TypText;
}

void RegisterSsGSMSQRSSIFunc()
{
    // The int argument is ignored, so every block of this type starts from the same constructor
    // defaults.
    RegisterFuncCreator(TypGSMSignalStrength, false,
                        [](int) { return std::make_unique<TSsGSMSQRSSIFunc>(); });
    // Added to the channel step, next to the other channel inputs that find their device by name.
    RegisterIPResolveStep(IPResolveChannelStep, &resolveDevices);
}
