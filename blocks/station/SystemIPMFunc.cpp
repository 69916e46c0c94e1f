/*
 * Defines the maintenance-window block, which names a device and, depending on ConnectMode, either
 * a transmission or a connection. A resolve step registered here turns those names into the
 * instance numbers that are written. Lister references keep a named block from deletion only while
 * the window's mode uses it. WriteParams fills the basic-auth fields from the station password,
 * and for a raw template it leaves out credentials and replaces line breaks with "$". ReadTemplate
 * turns the "$" separators back into padded lines.
 */
#include "blocks/station/SystemIPMFunc.h"

#include "blocks/station/IPLister.h"
#include "blocks/station/IPResolve.h"
#include "blocks/station/SystemIPCFunc.h"
#include "blocks/station/SystemIPDFunc.h"
#include "blocks/station/SystemIPTFunc.h"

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
#include "config/TemplateFunc.h"

namespace {

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t Str = ConfigBin::TagStringNul;
constexpr uint16_t U32Array = ConfigBin::TagArrayUInt32;
// Width, filled with spaces, that each accept-list entry gets when a template is read back.
constexpr int AcceptEntryWidth = 20;
// User name the logger expects with the station password.
constexpr const char* StationAuthUser = "tavik";

// Each value is cast to uint32_t, so a negative entry wraps; for example, -1 becomes 4294967295.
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
    // Array items are 1-based, and item i goes to into[i-1]. An array with highBound 2 fills only
    // the first two slots, and a non-array changes nothing.
    for (int i = 1; i <= 4 && a.isArray() && i <= a.highBound(); ++i)
        into[size_t(i - 1)] = a.at(i).toInt32();
}

QByteArray stationPassword()
{
    // No tree, no station node, or a node whose data is not a station block yields an empty
    // password.
    if (!FuncTreeItems)
        return {};
    TTreeNode* n = SuchNodeTyp(*FuncTreeItems, TypStation, 1);
    const auto* station = n ? dynamic_cast<const TSystemFunc*>(n->Data()) : nullptr;
    // The station's code is trimmed, so a code of only spaces counts as no password.
    return station ? TrimBytes(station->BedienCodeKX1k) : QByteArray();
}

// The names a window refers to become the instance numbers the logger reads.
void resolveMaintenanceWindows()
{
    for (TFuncObj* f : IPBlocksOfType(TypMaintenanceWindow)) {
        auto* m = dynamic_cast<TSystemIPMFunc*>(f);
        if (!m)
            continue;
        // The device is always resolved. Transmission and connection names are resolved only in
        // the modes that use them, so the other instance field keeps its value.
        ResolveIPName(TypIPDevice, m->DeviceName, &IPBlockName<TSystemIPDFunc>, m->DeviceInstanz);
        if (m->ConnectMode == IPMConnectOnRing || m->ConnectMode == IPMConnectOnRingSMS)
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
    RegisterFuncCreator(TypMaintenanceWindow, false, [](int) { return std::make_unique<TSystemIPMFunc>(); });
    RegisterIPResolveStep(IPResolveMaintenanceStep, &resolveMaintenanceWindows);
    RegisterIPBlockNameOf<TSystemIPMFunc>(TypMaintenanceWindow);
    RegisterIPListerNewKind({.ListTyp = TypMaintenanceWindow, .FuncNr = TypMaintenanceWindow});
    // A window keeps the device, connection or transmission it uses from deletion.
    auto window = [](const TFuncObj& f) { return dynamic_cast<const TSystemIPMFunc*>(&f); };
    // Each Names callback returns the window's name for that type only when its mode uses it. For
    // example, a window in accept mode holds no transmission.
    RegisterIPListerReference({.DeletedTyp = TypIPDevice,
                               .ReferringTyp = TypMaintenanceWindow,
                               .Names =
                                   [window](const TFuncObj& f) {
                                       const auto* m = window(f);
                                       return m ? QByteArrayList{m->DeviceName} : QByteArrayList{};
                                   },
                               .User = &IPListerUserByIndex,
                               .Rank = 2});
    RegisterIPListerReference({.DeletedTyp = TypIPConnection,
                               .ReferringTyp = TypMaintenanceWindow,
                               .Names =
                                   [window](const TFuncObj& f) {
                                       const auto* m = window(f);
                                       return m && m->ConnectMode == IPMAcceptIPConnections
                                                  ? QByteArrayList{m->ConnectionName}
                                                  : QByteArrayList{};
                                   },
                               .User = &IPListerUserByIndex,
                               .Rank = 2});
    RegisterIPListerReference({.DeletedTyp = TypIPTransmission,
                               .ReferringTyp = TypMaintenanceWindow,
                               .Names =
                                   [window](const TFuncObj& f) {
                                       const auto* m = window(f);
                                       return m && (m->ConnectMode == IPMConnectOnRing ||
                                                    m->ConnectMode == IPMConnectOnRingSMS)
                                                  ? QByteArrayList{m->TransmissionName}
                                                  : QByteArrayList{};
                                   },
                               .User = &IPListerUserByIndex,
                               .Rank = 2});
}

QByteArray IPMDefaultDynDNSUrl()
{
    return QByteArray("http://:@") + IPMDefaultDynDNSHost + "/nic/update?hostname=";
}

// The update URL as a template may carry it: the password left out.
static QByteArray dynDNSUrlWithoutPassword(const QByteArray& url)
{
    const int user = url.indexOf("//");
    const int colon = user < 0 ? -1 : url.indexOf(':', user + 2);
    const int at = colon < 0 ? -1 : url.indexOf('@', colon + 1);
    if (at < 0)
        return url;
    return url.left(colon + 1) + url.mid(at);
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

void TSystemIPMFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPMFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSystemIPMFunc*>(CloneObj.get()))
        static_cast<TSystemIPMFields&>(*c) = *this;
}

QByteArray TSystemIPMFunc::Caption() const
{
    QByteArray reference;
    // The ring modes show the transmission, accept mode shows the connection, and any other mode
    // shows none.
    if (ConnectMode == IPMConnectOnRing || ConnectMode == IPMConnectOnRingSMS)
        reference = TransmissionName;
    else if (ConnectMode == IPMAcceptIPConnections)
        reference = ConnectionName;
    // For example, device "Modem" and transmission "T1" in a ring mode give "[1]  Name  [Modem ,
    // T1]". Without a reference, only the device name is shown.
    if (reference.isEmpty())
        reference = DeviceName;
    else if (!DeviceName.isEmpty())
        reference = DeviceName + " , " + reference;
    return "[" + QByteArray::number(IndexNr) + "]  " + Name + "  [" + reference + "]";
}

void TSystemIPMFunc::WriteParams(TParamSink& out)
{
    // The logger's basic authentication always follows the station password.
    const QByteArray password = stationPassword();
    // These fields are overwritten on every write, whatever was read. A non-empty password sets
    // flag 1 and a first entry of base64 "user:password"; an empty one clears both.
    BasicAuthentication = password.isEmpty() ? 0 : 1;
    BasicAuthUserPass[0] =
        password.isEmpty() ? QByteArray() : Base64EncodeStr(StationAuthUser + (":" + password));

    // A template is passed on: it carries no credentials.
    const bool raw = out.RawTemplate();
    auto str = [&out](uint16_t nr, const QByteArray& s) {
        out.WriteParam(nr, Str, ParamVariant::fromString(s));
    };
    auto u16 = [&out](uint16_t nr, int32_t v) { out.WriteParam(nr, U16, ParamVariant::fromInt32(v)); };
    u16(2, IndexNr);
    u16(3, DeviceInstanz);
    u16(4, ConnectMode);
    out.WriteParam(5, U32Array, u32Array(Schaltzeit));
    out.WriteParam(6, U32Array, u32Array(Schaltdauer));
    u16(7, TransmissionInstanz);
    // A raw template line holds no line break.
    str(8, raw ? QByteArray(RufNrIPAdrAcceptListe).replace("\r\n", "$") : RufNrIPAdrAcceptListe);
    u16(9, AcceptUnkonwnCaller);
    u16(10, Serverport);
    u16(11, BasicAuthentication);
    // Numbers 12 to 19 carry the eight entries, each NUL-padded or cut to 30 bytes, and all of
    // them empty in a raw template.
    for (int k = 0; k < 8; ++k)
        str(uint16_t(12 + k), raw ? QByteArray() : PadRightCut(BasicAuthUserPass[size_t(k)], 30, '\0'));
    u16(20, ConnectionInstanz);
    u16(21, DynDNS);
    str(22, raw ? dynDNSUrlWithoutPassword(DynDNSServerAdresse) : DynDNSServerAdresse);
    // Unlike the other texts, the name is padded or cut to 40 bytes even for a template.
    str(23, PadRightCut(Name, 40, '\0'));
    u16(24, SSLTLSMode);
}

void TSystemIPMFunc::ReadParams(const TReadParam& p)
{
    const ParamVariant& v = p.Value;
    // Every text parameter is trimmed when read, which also drops the NUL padding written by
    // WriteParams, if TrimBytes removes NULs.
    auto text = [&v] { return TrimBytes(v.toString()); };
    switch (p.Nr) {
    case 2:
        IndexNr = v.toInt32();
        break;
    case 3:
        DeviceInstanz = v.toInt32();
        break;
    case 4:
        ConnectMode = v.toInt32();
        break;
    case 5:
        // The time arrays come from p.Array, not from p.Value.
        takeArray(p.Array, Schaltzeit);
        break;
    case 6:
        takeArray(p.Array, Schaltdauer);
        break;
    case 7:
        TransmissionInstanz = v.toInt32();
        break;
    case 8:
        RufNrIPAdrAcceptListe = text();
        break;
    case 9:
        AcceptUnkonwnCaller = v.toInt32();
        break;
    case 10:
        Serverport = v.toInt32();
        break;
    case 11:
        BasicAuthentication = v.toInt32();
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        // Numbers 12 to 19 map to entries 0 to 7.
        BasicAuthUserPass[size_t(p.Nr - 12)] = text();
        break;
    case 20:
        ConnectionInstanz = v.toInt32();
        break;
    case 21:
        DynDNS = v.toInt32();
        break;
    case 22:
        DynDNSServerAdresse = text();
        break;
    case 23:
        Name = text();
        break;
    case 24:
        SSLTLSMode = v.toInt32();
        break;
    // Unknown numbers are ignored.
    default:
        break;
    }
}

QByteArray TSystemIPMFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    return s;
}

void TSystemIPMFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    // "MaintenanceWindow" is the module name in the template; ReadTemplate relies on the raw
    // reader filling fields through ReadParams.
    TemplateFuncObj->WrModulStartRaw("MaintenanceWindow");
    TemplateFuncObj->WrParamsRaw(*this);
    TemplateFuncObj->WrModulStoreRaw();
}

void TSystemIPMFunc::ReadTemplate()
{
    // The raw reader has set the fields through ReadParams; the accept list
    // came with "$" for its line ends.
    if (!RufNrIPAdrAcceptListe.contains('$'))
        return;
    QList<QByteArray> entries = RufNrIPAdrAcceptListe.split('$');
    // For example, "a$b$" splits into "a", "b" and "". The trailing empty entry is dropped, and
    // each remaining entry is trimmed, padded or cut with spaces to 20, and ended with CRLF. A
    // lone "$" still yields one blank entry.
    if (entries.size() > 1 && entries.back().isEmpty())
        entries.removeLast();
    QByteArray list;
    for (const QByteArray& e : entries)
        list += PadRightCut(TrimBytes(e), AcceptEntryWidth, ' ') + "\r\n";
    RufNrIPAdrAcceptListe = list;
}
