/*
 * Implements the external IP device block: its construction, copying, caption, template output,
 * and the reading and writing of numbered parameters 2 to 15. The IntParams table of
 * pointer-to-member fields handles the integer parameters for both ReadParams and WriteParams.
 * String parameters are handled case by case. After loading, the registered resolve steps turn
 * each device's connection name, and each external IP input's device name, into instance numbers.
 * Registration adds the block and the external input to the factory, the IP lister and the resolve
 * steps.
 */
#include "blocks/station/SysIPExternDevFunc.h"

#include "blocks/station/IPLister.h"
#include "blocks/station/IPResolve.h"
#include "blocks/station/SsIPexternFunc.h"
#include "blocks/station/SystemIPCFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

namespace {

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t Str = ConfigBin::TagStringNul;

using F = TSysIPExternDevFields;

// Pairs a parameter number with the int32 field it fills, so one table drives integer reading and
// writing; the member pointer is applied to this with ->*.
struct TIntParam
{
    uint16_t Nr;
    int32_t F::*Field;
};

// Numbers 5 and 7 are here for ReadParams. WriteParams writes them itself, between the string
// parameters, and its loop skips everything below 10. Each number is therefore written once, and
// the output runs 2 to 15 in order.
const TIntParam IntParams[] = {
    {5, &F::IPPort},      {7, &F::ProtocolTyp},  {10, &F::ConnectionInstanz}, {11, &F::ConnectionTimeout},
    {12, &F::CtrlKlemme}, {13, &F::CtrlLagTime}, {14, &F::Dataformat},        {15, &F::DeviceType},
};

void writeInt(TParamSink& out, uint16_t nr, int32_t v)
{
    out.WriteParam(nr, U16, ParamVariant::fromInt32(v));
}

void writeStr(TParamSink& out, uint16_t nr, const QByteArray& s)
{
    out.WriteParam(nr, Str, ParamVariant::fromString(s));
}

// Each external device's connection by name.
void resolveExternDevConnections()
{
    // Only blocks that really are TSysIPExternDevFunc are resolved. The call gets the connection
    // name, the name getter for TSystemIPCFunc blocks, and ConnectionInstanz as the field it
    // fills.
    for (TFuncObj* f : IPBlocksOfType(TypExternalIPDevice))
        if (auto* d = dynamic_cast<TSysIPExternDevFunc*>(f))
            ResolveIPName(TypIPConnection, d->ConnectionName, IPBlockName<TSystemIPCFunc>,
                          d->ConnectionInstanz);
}

// Each external IP input's device by name.
void resolveExternInputDevices()
{
    for (TFuncObj* f : IPChannelBlocks(TypIPSensorExternal))
        if (auto* s = dynamic_cast<TSsIPexternFunc*>(f))
            ResolveIPName(TypExternalIPDevice, s->DeviceName, IPBlockName<TSysIPExternDevFunc>,
                          s->DeviceInstanzNr);
}

} // namespace

// A type outside the listed cases gives an empty array, which Caption takes as "no kind" and
// leaves out.
QByteArray ExternDevTypeText(int deviceType)
{
    switch (deviceType) {
    case ExternDevUnspecific:
        return ToAnsi(LangText(6849));
    case ExternDevDLink:
        return "Camera D-Link DCS-7110";
    case ExternDevKorvo:
        return "ZAV Korvo";
    case ExternDevCamera:
        return "Camera " + ToAnsi(LangText(6849));
    case ExternDevMobotix:
        return "Camera Mobotix M25";
    case ExternDevHikvision:
        return "Camera Hikvision DS-2CD2623";
    default:
        return QByteArray();
    }
}

TSysIPExternDevFunc::TSysIPExternDevFunc()
{
    TypNr = TypExternalIPDevice;
    TaskID = 9;
    TypText = ToAnsi(LangText(7312));
    FrameClass = &FrameSysIPExternDevClass;
    IndexNr = 1;
}

// The clone target is created first so the base Clone has an object to copy into. The slice
// assignment then copies every TSysIPExternDevFields member in one step.
void TSysIPExternDevFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSysIPExternDevFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSysIPExternDevFunc*>(CloneObj.get()))
        static_cast<TSysIPExternDevFields&>(*c) = *this;
}

QByteArray TSysIPExternDevFunc::Caption() const
{
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + Name;
    // Example: IndexNr 2, Name "Cam", a known type and no connection shows "[2]  Cam  [kind]".
    // With connection "C1" it shows "[2]  Cam  [C1, kind]".
    const QByteArray kind = DeviceType > 0 ? ExternDevTypeText(DeviceType) : QByteArray();
    if (!ConnectionName.isEmpty())
        s += "  [" + ConnectionName + (kind.isEmpty() ? QByteArray() : ", " + kind) + "]";
    else if (!kind.isEmpty())
        s += "  [" + kind + "]";
    return s;
}

void TSysIPExternDevFunc::WriteParams(TParamSink& out)
{
    // Without basic authentication the credentials are cleared on the object itself, not only in
    // the output, so they stay empty after the write.
    if (!HTTPBasicAuthentication) {
        HTTPUsername.clear();
        HTTPPassword.clear();
    }
    // A template carries no secret: its password line is present but empty.
    const bool raw = out.RawTemplate();
    writeStr(out, 2, PadRightCut(Name, 40, '\0'));
    writeInt(out, 3, IndexNr);
    writeStr(out, 4, IPAdr);
    writeInt(out, 5, IPPort);
    writeStr(out, 6, ScriptPath);
    writeInt(out, 7, ProtocolTyp);
    writeStr(out, 8, HTTPUsername);
    writeStr(out, 9, raw ? QByteArray() : HTTPPassword);
    for (const TIntParam& p : IntParams)
        if (p.Nr >= 10)
            writeInt(out, p.Nr, this->*p.Field);
}

void TSysIPExternDevFunc::ReadParams(const TReadParam& p)
{
    switch (p.Nr) {
    case 2:
        Name = TrimBytes(p.Value.toString());
        return;
    case 3:
        IndexNr = p.Value.toInt32();
        return;
    case 4:
        IPAdr = TrimBytes(p.Value.toString());
        return;
    case 6:
        ScriptPath = TrimBytes(p.Value.toString());
        return;
    case 8:
        HTTPUsername = TrimBytes(p.Value.toString());
        // The authentication flag is not a parameter of its own; it is derived from whether
        // parameter 8 holds a non-empty user name.
        HTTPBasicAuthentication = !HTTPUsername.isEmpty();
        return;
    case 9:
        HTTPPassword = TrimBytes(p.Value.toString());
        return;
    default:
        break;
    }
    // Parameters 5, 7 and 10 to 15 reach the table here. A number that matches no entry changes
    // nothing.
    for (const TIntParam& e : IntParams)
        if (e.Nr == p.Nr)
            this->*e.Field = p.Value.toInt32();
}

QByteArray TSysIPExternDevFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    return s;
}

void TSysIPExternDevFunc::WriteTemplate()
{
    // Without a template writer nothing is written. Otherwise the start, the parameter lines and
    // the store follow in this order to form one module.
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStartRaw("ExternalIPDevice");
    TemplateFuncObj->WrParamsRaw(*this);
    TemplateFuncObj->WrModulStoreRaw();
}

void TSysIPExternDevFunc::ReadTemplate()
{
    // The raw template reader hands the lines to ReadParams.
}

void RegisterIPExternFuncCreators()
{
    RegisterFuncCreator(TypExternalIPDevice, false,
                        [](int) { return std::make_unique<TSysIPExternDevFunc>(); });
    RegisterFuncCreator(TypIPSensorExternal, false, [](int) { return std::make_unique<TSsIPexternFunc>(); });
    // Besides the two creators, the device becomes a new IP lister kind and gets a name getter. It
    // is recorded as referring to IP connections through ConnectionName, and two resolve steps are
    // added: one for devices and one for channel inputs.
    RegisterIPListerNewKind({.ListTyp = TypExternalIPDevice, .FuncNr = TypExternalIPDevice});
    RegisterIPBlockNameOf<TSysIPExternDevFunc>(TypExternalIPDevice);
    RegisterIPListerReference({.DeletedTyp = TypIPConnection,
                               .ReferringTyp = TypExternalIPDevice,
                               .Names = [](const TFuncObj& f) -> QByteArrayList {
                                   auto* d = dynamic_cast<const TSysIPExternDevFunc*>(&f);
                                   return d ? QByteArrayList{d->ConnectionName} : QByteArrayList{};
                               },
                               .Rank = 1});
    RegisterIPResolveStep(IPResolveExternDevStep, &resolveExternDevConnections);
    RegisterIPResolveStep(IPResolveChannelStep, &resolveExternInputDevices);
}
