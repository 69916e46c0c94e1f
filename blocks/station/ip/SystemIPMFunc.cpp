/*
 * Stores and writes the maintenance window block. IPMParams maps its fields to parameter numbers,
 * converting arrays, the Base64 user-password pairs and the raw template forms. WriteParams first
 * takes the basic authentication from the station block's password, and ReadTemplate turns the "$"
 * line ends of a template's accept list back into padded CR LF lines. RegisterMaintenanceWindow
 * installs the creator and a resolution step that turns the referenced device, transmission or
 * connection names into instance numbers. It also installs references that keep those blocks from
 * deletion while a window uses them.
 */
#include "blocks/station/ip/SystemIPMFunc.h"

#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"

#include "common/Base64.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"

namespace {

using namespace ConfigBin;
using F = TSystemIPMFunc;

constexpr TTextIn Trim = TTextIn::Trimmed;
// Width of each accept list line before its CR LF.
constexpr int AcceptEntryWidth = 20;
// User name the logger expects with the station password.
constexpr const char* StationAuthUser = "tavik";

// Builds a four-item UInt32 array; each int32 is reinterpreted as unsigned, so a value such as
// IPMTimeUnset is stored unchanged.
ParamVariant u32Array(const std::array<int32_t, 4>& values)
{
    QVector<ParamVariant> items;
    for (int32_t v : values)
        items.append(ParamVariant::fromUInt32(uint32_t(v)));
    return ParamVariant::fromArray(ParamVariant::Type::UInt32, items);
}

// The items present of a stored array; a shorter array leaves the rest.
void takeArray(const ParamVariant& a, std::array<int32_t, 4>& into)
{
    // The stored array is indexed from 1: with a high bound of 2 only the first two of the four
    // values change, and a value that is not an array changes none.
    for (int i = 1; i <= 4 && a.isArray() && i <= a.highBound(); ++i)
        into[size_t(i - 1)] = a.at(i).toInt32();
}

// The update URL as a template may carry it: the password left out.
QByteArray dynDNSUrlWithoutPassword(const QByteArray& url)
{
    const int user = url.indexOf("//");
    const int colon = user < 0 ? -1 : url.indexOf(':', user + 2);
    const int at = colon < 0 ? -1 : url.indexOf('@', colon + 1);
    if (at < 0)
        return url;
    return url.left(colon + 1) + url.mid(at);
}

// Base64 "user:password" pairs, written NUL-padded to 30.
template <int K> TParamSpec<F> userPass()
{
    // Numbers 12 to 19 hold slots 0 to 7; read back, the NUL padding is trimmed away.
    return {.Nr = 12 + K,
            .Tag = TagStringNul,
            .Out =
                [](const F& f) {
                    return ParamVariant::fromString(PadRightCut(f.BasicAuthUserPass[K], 30, '\0'));
                },
            .In = [](F& f, const ParamVariant& v) { f.BasicAuthUserPass[K] = TrimBytes(v.toString()); },
            .Secret = true};
}

// clang-format off
const TParamSpec<F> IPMParams[] = {
    {.Nr = 2,  .Tag = TagUInt16,      .Field = &F::IndexNr},
    {.Nr = 3,  .Tag = TagUInt16,      .Field = &F::DeviceInstanz},
    {.Nr = 4,  .Tag = TagUInt16,      .Field = &F::ConnectMode},
    {.Nr = 5,  .Tag = TagArrayUInt32, .Out = [](const F& f) { return u32Array(f.Schaltzeit); },
     .In = [](F& f, const ParamVariant& a) { takeArray(a, f.Schaltzeit); }},
    {.Nr = 6,  .Tag = TagArrayUInt32, .Out = [](const F& f) { return u32Array(f.Schaltdauer); },
     .In = [](F& f, const ParamVariant& a) { takeArray(a, f.Schaltdauer); }},
    {.Nr = 7,  .Tag = TagUInt16,      .Field = &F::TransmissionInstanz},
    // A raw template line holds no line break.
    {.Nr = 8,  .Tag = TagStringNul,   .Field = &F::RufNrIPAdrAcceptListe, .TextIn = Trim,
     .RawOut = [](const F& f) { return ParamVariant::fromString(QByteArray(f.RufNrIPAdrAcceptListe).replace("\r\n", "$")); }},
    {.Nr = 9,  .Tag = TagUInt16,      .Field = &F::AcceptUnkonwnCaller,   .Control = "ChkBoxAcceptUnkonwnCaller"},
    {.Nr = 10, .Tag = TagUInt16,      .Field = &F::Serverport},
    {.Nr = 11, .Tag = TagUInt16,      .Field = &F::BasicAuthentication,   .Control = "ChkBoxBasicAuthentication"},
    userPass<0>(), userPass<1>(), userPass<2>(), userPass<3>(), userPass<4>(), userPass<5>(), userPass<6>(), userPass<7>(),
    {.Nr = 20, .Tag = TagUInt16,      .Field = &F::ConnectionInstanz},
    {.Nr = 21, .Tag = TagUInt16,      .Field = &F::DynDNS,                .Control = "ChkBoxDynDNS"},
    {.Nr = 22, .Tag = TagStringNul,   .Field = &F::DynDNSServerAdresse,   .TextIn = Trim,
     .RawOut = [](const F& f) { return ParamVariant::fromString(dynDNSUrlWithoutPassword(f.DynDNSServerAdresse)); }},
    {.Nr = 23, .Tag = TagStringNul,   .Field = &F::Name,                  .Width = 40, .TextIn = Trim, .Pad = TPad::Nul},
    {.Nr = 24, .Tag = TagUInt16,      .Field = &F::SSLTLSMode,            .Control = "CmbBoxSSLTLSMode"},
};
// clang-format on

QByteArray stationPassword()
{
    // Without a tree there is no password, so WriteParams then turns basic authentication off.
    if (!FuncTreeItems)
        return {};
    // Only the node SuchNodeTyp returns for the station type is consulted; a node whose data is
    // not a TSystemFunc also gives an empty password.
    TTreeNode* n = SuchNodeTyp(*FuncTreeItems, TypStation, 1);
    const auto* station = n ? dynamic_cast<const TSystemFunc*>(n->Data()) : nullptr;
    return station ? TrimBytes(station->BedienCodeKX1k) : QByteArray();
}

// The names a window refers to become the instance numbers the logger reads.
void resolveMaintenanceWindows()
{
    for (TFuncObj* f : IPBlocksOfType(TypMaintenanceWindow)) {
        auto* m = dynamic_cast<TSystemIPMFunc*>(f);
        if (!m)
            continue;
        // The device name is always resolved, but a transmission or a connection only in the
        // connect modes that use one; the instance number of the unused kind is left as it is.
        ResolveIPName(TypIPDevice, m->DeviceName, &IPBlockName<TSystemIPDFunc>, m->DeviceInstanz);
        if (m->ViaTransmission())
            ResolveIPName(TypIPTransmission, m->TransmissionName, &IPBlockName<TSystemIPTFunc>,
                          m->TransmissionInstanz);
        else if (m->ConnectMode == IPMAcceptIPConnections)
            ResolveIPName(TypIPConnection, m->ConnectionName, &IPBlockName<TSystemIPCFunc>,
                          m->ConnectionInstanz);
    }
}

} // namespace

void RegisterMaintenanceWindow()
{
    // The creator ignores its argument; every new window starts from the constructor's defaults.
    RegisterFuncCreator(TypMaintenanceWindow, false, [](int) { return std::make_unique<TSystemIPMFunc>(); });
    RegisterIPResolveStep(IPResolveMaintenanceStep, &resolveMaintenanceWindows);
    RegisterIPBlockNameOf<TSystemIPMFunc>(TypMaintenanceWindow);
    RegisterIPListerNewKind({.ListTyp = TypMaintenanceWindow, .FuncNr = TypMaintenanceWindow});
    // A window keeps the device, connection or transmission it uses from deletion.
    for (int typ : {TypIPDevice, TypIPConnection, TypIPTransmission})
        RegisterIPListerReference({.DeletedTyp = typ,
                                   .ReferringTyp = TypMaintenanceWindow,
                                   .Names =
                                       [typ](const TFuncObj& f) {
                                           // Blocks that are not windows refer to nothing here.
                                           const auto* m = dynamic_cast<const TSystemIPMFunc*>(&f);
                                           return m ? m->ReferencedNames(typ) : QByteArrayList{};
                                       },
                                   .User = &IPListerUserByIndex,
                                   .Rank = 2});
}

QByteArray IPMDefaultDynDNSUrl()
{
    // The user and password between "//" and "@" start empty, and the URL ends with an empty
    // hostname value.
    return QByteArray("http://:@") + IPMDefaultDynDNSHost + "/nic/update?hostname=";
}

TSystemIPMFunc::TSystemIPMFunc()
{
    TypNr = TypMaintenanceWindow;
    TaskID = 9;
    TypText = ToAnsi(LangText(6810));
    FrameClass = &FrameSysIPMClass;
    HelpCtx = 261;
    IndexNr = 1;
}

QByteArray TSystemIPMFunc::Caption() const
{
    QByteArray reference;
    // Example: in IPMConnectOnRing with device "D" and transmission "T" the reference is "D , T";
    // in IPMAcceptPhoneCalls it is just the device name; with no device name it is the other name
    // alone.
    if (ViaTransmission())
        reference = TransmissionName;
    else if (ConnectMode == IPMAcceptIPConnections)
        reference = ConnectionName;
    if (reference.isEmpty())
        reference = DeviceName;
    else if (!DeviceName.isEmpty())
        reference = DeviceName + " , " + reference;
    return IPListCaption(IndexNr, Name) + "  [" + reference + "]";
}

QByteArrayList TSystemIPMFunc::ReferencedNames(int typ) const
{
    // The device name is returned even when empty; the other kinds only in modes that use them, so
    // a window holds a connection or transmission against deletion only while its mode refers to
    // it.
    if (typ == TypIPDevice)
        return {DeviceName};
    if (typ == TypIPTransmission && ViaTransmission())
        return {TransmissionName};
    if (typ == TypIPConnection && ConnectMode == IPMAcceptIPConnections)
        return {ConnectionName};
    return {};
}

TParamTable<TSystemIPMFunc> TSystemIPMFunc::Params()
{
    return IPMParams;
}

void TSystemIPMFunc::WriteParams(TParamSink& out)
{
    const QByteArray password = stationPassword();
    // The flag and the first pair are overwritten from the station password each time the block is
    // written, while pairs 2 to 8 are written as they stand. A password "1234" gives flag 1 and
    // the Base64 of the fixed user name, a colon and "1234". An empty password gives flag 0 and an
    // empty first pair.
    BasicAuthentication = password.isEmpty() ? 0 : 1;
    BasicAuthUserPass[0] =
        password.isEmpty() ? QByteArray() : Base64EncodeStr(StationAuthUser + (":" + password));
    TTableBlock::WriteParams(out);
}

void TSystemIPMFunc::ReadTemplate()
{
    // The raw reader has set the fields through ReadParams; the accept list
    // came with "$" for its line ends.
    if (!RufNrIPAdrAcceptListe.contains('$'))
        return;
    // A trailing "$" leaves an empty last entry that is dropped: "a$b$" gives the two lines "a"
    // and "b", each trimmed, brought to 20 characters by PadRightCut and ended by CR LF.
    QList<QByteArray> entries = RufNrIPAdrAcceptListe.split('$');
    if (entries.size() > 1 && entries.back().isEmpty())
        entries.removeLast();
    QByteArray list;
    for (const QByteArray& e : entries)
        list += PadRightCut(TrimBytes(e), AcceptEntryWidth, ' ') + "\r\n";
    RufNrIPAdrAcceptListe = list;
}

QByteArray ExtractBetween(const QByteArray& text, const QByteArray& startMark, const QByteArray& endMark)
{
    const int start = text.indexOf(startMark);
    // An empty text or a missing start mark yields nothing.
    if (text.isEmpty() || start < 0)
        return {};
    const int from = start + int(startMark.size());
    // The end mark is searched from the start of the text, not after the start mark. In "a[b]c"
    // with "[" and "]", start is 1, from is 2 and end is 3, giving "b". In "x]y[z", end 1 lies
    // before from 4, giving nothing.
    const int end = endMark.isEmpty() ? -1 : text.indexOf(endMark);
    if (end < 0)
        return text.mid(from);
    if (end < from)
        return {};
    return text.mid(from, end - from);
}
