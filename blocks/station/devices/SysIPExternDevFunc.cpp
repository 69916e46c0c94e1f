/*
 * Defines the external IP device block and registers it and the external IP input with the block
 * factory, the IP lister and the name resolution. The device saves its settings through a
 * parameter table. If basic authentication is off, WriteParams clears the HTTP credentials before
 * writing. The device refers to its connection by name. One resolve step turns each device's
 * connection name into its connection instance number, and another turns each input's device name
 * into its device number. Caption combines the index, name, connection and device kind.
 */
#include "blocks/station/devices/SysIPExternDevFunc.h"

#include "blocks/station/devices/SsIPexternFunc.h"
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

namespace {

using namespace ConfigBin;
using F = TSysIPExternDevFunc;

constexpr TTextIn Trim = TTextIn::Trimmed;

// clang-format off
const TParamSpec<F> ExternDevParams[] = {
    {.Nr = 2,  .Tag = TagStringNul, .Field = &F::Name,              .Width = 40, .TextIn = Trim, .Pad = TPad::Nul},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagStringNul, .Field = &F::IPAdr,             .TextIn = Trim},
    {.Nr = 5,  .Tag = TagUInt16,    .Field = &F::IPPort},
    {.Nr = 6,  .Tag = TagStringNul, .Field = &F::ScriptPath,        .TextIn = Trim, .Control = "EditScriptPath"},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &F::ProtocolTyp,       .Control = "CmbBoxProtocolTyp"},
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::HTTPUsername,      .TextIn = Trim,
     .In = [](F& f, const ParamVariant& v) {
         f.HTTPUsername = TrimBytes(v.toString());
         // Authentication counts as on exactly when a username was read, since no parameter stores
         // the flag itself.
         f.HTTPBasicAuthentication = !f.HTTPUsername.isEmpty();
     }},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::HTTPPassword,      .TextIn = Trim, .Secret = true,
     .Control = "EditHTTPPassword"},
    {.Nr = 10, .Tag = TagUInt16,    .Field = &F::ConnectionInstanz},
    {.Nr = 11, .Tag = TagUInt16,    .Field = &F::ConnectionTimeout, .Control = "SpinEditConnectionTimeout"},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::CtrlKlemme,        .Control = "CmbBoxCtrlKlemme"},
    {.Nr = 13, .Tag = TagUInt16,    .Field = &F::CtrlLagTime,       .Control = "SpinEditCtrlLagTime"},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::Dataformat},
    {.Nr = 15, .Tag = TagUInt16,    .Field = &F::DeviceType},
};
// clang-format on

// Each external device's connection by name.
void resolveExternDevConnections()
{
    // Fills each external device's ConnectionInstanz from its ConnectionName among the IP
    // connection blocks.
    for (TFuncObj* f : IPBlocksOfType(TypExternalIPDevice))
        if (auto* d = dynamic_cast<TSysIPExternDevFunc*>(f))
            ResolveIPName(TypIPConnection, d->ConnectionName, IPBlockName<TSystemIPCFunc>,
                          d->ConnectionInstanz);
}

// Each external IP input's device by name.
void resolveExternInputDevices()
{
    // Fills each external IP input's DeviceInstanzNr from its DeviceName, the number that
    // parameter 2 of the input stores.
    for (TFuncObj* f : IPChannelBlocks(TypIPSensorExternal))
        if (auto* s = dynamic_cast<TSsIPexternFunc*>(f))
            ResolveIPName(TypExternalIPDevice, s->DeviceName, IPBlockName<TSysIPExternDevFunc>,
                          s->DeviceInstanzNr);
}

} // namespace

QByteArray ExternDevTypeText(int deviceType)
{
    // The unspecific device and camera end in the language's word.
    static const char* const kinds[ExternDevTypeCount] = {
        "",        "Camera D-Link DCS-7110", "ZAV Korvo",
        "Camera ", "Camera Mobotix M25",     "Camera Hikvision DS-2CD2623"};
    // A negative type, or ExternDevTypeCount and above, gives an empty text.
    if (deviceType < 0 || deviceType >= ExternDevTypeCount)
        return QByteArray();
    const bool unspecific = deviceType == ExternDevUnspecific || deviceType == ExternDevCamera;
    // The unspecific entry is empty, so its result is the language word alone; the camera entry
    // becomes "Camera " followed by that word.
    return kinds[deviceType] + (unspecific ? ToAnsi(LangText(6849)) : QByteArray());
}

TSysIPExternDevFunc::TSysIPExternDevFunc()
{
    TypNr = TypExternalIPDevice;
    TaskID = 9;
    TypText = ToAnsi(LangText(7312));
    FrameClass = &FrameSysIPExternDevClass;
    IndexNr = 1;
}

TParamTable<TSysIPExternDevFunc> TSysIPExternDevFunc::Params()
{
    return ExternDevParams;
}

void TSysIPExternDevFunc::WriteParams(TParamSink& out)
{
    // The credentials are cleared in the block itself, not only in the output, so they are gone
    // after the write.
    if (!HTTPBasicAuthentication) {
        HTTPUsername.clear();
        HTTPPassword.clear();
    }
    TTableBlock::WriteParams(out);
}

QByteArray TSysIPExternDevFunc::Caption() const
{
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + Name;
    // DeviceType 0 shows no kind.
    const QByteArray kind = DeviceType > 0 ? ExternDevTypeText(DeviceType) : QByteArray();
    // Example: connection "Link" and type 3 give "[1]  Gate  [Link, Camera <word>]"; without a
    // connection only "[Camera <word>]" follows the name.
    if (!ConnectionName.isEmpty())
        s += "  [" + ConnectionName + (kind.isEmpty() ? QByteArray() : ", " + kind) + "]";
    else if (!kind.isEmpty())
        s += "  [" + kind + "]";
    return s;
}

void RegisterIPExternFuncCreators()
{
    RegisterFuncCreator(TypExternalIPDevice, false,
                        [](int) { return std::make_unique<TSysIPExternDevFunc>(); });
    RegisterFuncCreator(TypIPSensorExternal, false, [](int) { return std::make_unique<TSsIPexternFunc>(); });
    RegisterIPListerNewKind({.ListTyp = TypExternalIPDevice, .FuncNr = TypExternalIPDevice});
    RegisterIPBlockNameOf<TSysIPExternDevFunc>(TypExternalIPDevice);
    RegisterIPListerReference({.DeletedTyp = TypIPConnection,
                               .ReferringTyp = TypExternalIPDevice,
                               .Names = [](const TFuncObj& f) -> QByteArrayList {
                                   // A referring block of another class yields no names.
                                   auto* d = dynamic_cast<const TSysIPExternDevFunc*>(&f);
                                   return d ? QByteArrayList{d->ConnectionName} : QByteArrayList{};
                               },
                               .Rank = 1});
    // The device step resolves the devices' connections; the channel step resolves the inputs'
    // devices.
    RegisterIPResolveStep(IPResolveExternDevStep, &resolveExternDevConnections);
    RegisterIPResolveStep(IPResolveChannelStep, &resolveExternInputDevices);
}
