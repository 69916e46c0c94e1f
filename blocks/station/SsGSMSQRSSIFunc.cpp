/*
 * Implements the signal-strength block: its parameter table writes and reads only DeviceInstanzNr,
 * as parameter 2, while DeviceName travels by Clone and the page. Before writing, the step that
 * RegisterSsGSMSQRSSIFunc adds turns each block's device name into the device's position.
 */
#include "blocks/station/SsGSMSQRSSIFunc.h"

#include "blocks/station/IPResolve.h"
#include "blocks/station/SystemIPDFunc.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

const TParamSpec<TSsGSMSQRSSIFunc> GSMSQRSSIParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsGSMSQRSSIFunc::DeviceInstanzNr},
};

void resolveDevices()
{
    // A deleted or renamed device leaves no number behind: the check reports it.
    for (TFuncObj* f : IPChannelBlocks(TypGSMSignalStrength))
        if (auto* s = dynamic_cast<TSsGSMSQRSSIFunc*>(f)) {
            s->DeviceInstanzNr = 0;
            // Searched among the IP device blocks by their block names; a block with no matching
            // name keeps the 0.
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

void TSsGSMSQRSSIFunc::Clone()
{
    // The table copies only the device number, so the name is copied on its own.
    if (auto* c = CloneByParamTable<TSensorFunc>(*this, GSMSQRSSIParams))
        c->DeviceName = DeviceName;
}

QByteArray TSsGSMSQRSSIFunc::Caption(const QByteArray& device) const
{
    return "[" + device + "]  " + TypText;
}

void TSsGSMSQRSSIFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, GSMSQRSSIParams);
}

void TSsGSMSQRSSIFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, GSMSQRSSIParams);
}

QByteArray TSsGSMSQRSSIFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 1, "", "", TypText);
    return s;
}

void TSsGSMSQRSSIFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    // The template carries no parameters of this block, only the module's start and store.
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsGSMSQRSSIFunc::ReadTemplate()
{
    // The template names no device: the block keeps its defaults.
}

void RegisterSsGSMSQRSSIFunc()
{
    RegisterFuncCreator(TypGSMSignalStrength, false,
                        [](int) { return std::make_unique<TSsGSMSQRSSIFunc>(); });
    // Runs among the steps numbered IPResolveChannelStep, in registration order.
    RegisterIPResolveStep(IPResolveChannelStep, &resolveDevices);
}
