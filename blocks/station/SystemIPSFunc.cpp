/*
 * Defines the IP server block, whose parameters 3, 4 and 8 to 23 mean different fields for each
 * server type. kindAddress and kindParams choose, from ServerType, the address and port members
 * and a per-kind spec table that WriteParams walks and ApplyKindParam matches by number. A file
 * may list these numbers before the type, so ReadParams holds them in held_ until number 2
 * arrives. ApplyHeldParams replays them and also runs before writes and clones. Helpers map
 * between server type and combo index, clean addresses, and derive a TJx3netWorkspace from the
 * HTTP script names.
 */
#include "blocks/station/SystemIPSFunc.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <span>
#include <utility>
#include <variant>

namespace {

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t Str = ConfigBin::TagStringNul;

// How a kind parameter's value is stored.
enum class TConv {
    Int,        // the integer field
    Pad,        // text padded with NUL to exactly Width
    Script,     // text padded with NUL to at least 70, cut to Width
    AsIs,       // text as it is
    FixedZero,  // a fixed 0, not taken back
    FixedEmpty, // a fixed empty text, not taken back
};

// Int entries point to an int32_t member and text entries to a QByteArray member. Fixed entries
// hold monostate, since they have no field.
struct TKindParam
{
    uint16_t Nr;
    // The variant alternative must match Conv, because std::get picks it from Conv alone.
    std::variant<std::monostate, int32_t TSystemIPSFields::*, QByteArray TSystemIPSFields::*> Field;
    TConv Conv;
    int Width = 0;
    // Written empty into raw templates: a template carries no secret.
    bool Secret = false;
};

using F = TSystemIPSFields;

// HTTP and HTTPS share this table. A Script width is an upper bound, so a 10-byte ACK script is
// written as 70 bytes and a 250-byte data script is cut to 180.
const TKindParam HTTPParams[] = {
    {8, &F::HTTPDataScript, TConv::Script, 180},
    {9, &F::HTTPCommandScript, TConv::Script, 100},
    {10, &F::HTTPACKScript, TConv::Script, 100},
    {11, &F::HTTPAlarmScript, TConv::Script, 100},
    {12, &F::HTTPConfigScript, TConv::Script, 100},
    {13, &F::HTTPFirmwareScript, TConv::Script, 100},
    {14, &F::HTTPBasicAuthentication, TConv::Int},
    {15, &F::HTTPMode, TConv::Int},
    {16, &F::HTTPUsername, TConv::Pad, 64},
    {17, &F::HTTPPassword, TConv::Pad, 50, true},
    {18, &F::HTTPTimeout, TConv::Int},
    {19, &F::HTTPIsProxySSL, TConv::Int},
    {20, &F::HTTPPostWithURLParams, TConv::Int},
    {21, &F::HTTPSSLCertificatePath, TConv::AsIs},
    {22, &F::HTTPExtDataScript, TConv::Script, 180},
    {23, &F::HTTPSSLTLSMode, TConv::Int},
};

const TKindParam FTPParams[] = {
    {8, &F::FTPDataPath, TConv::Pad, 70},    {9, &F::FTPCommandPath, TConv::Pad, 70},
    {10, &F::FTPACKPath, TConv::Pad, 70},    {11, &F::FTPAlarmPath, TConv::Pad, 70},
    {12, &F::FTPConfigPath, TConv::Pad, 70}, {13, &F::FTPFirmwarePath, TConv::Pad, 70},
    {14, &F::FTPUserName, TConv::Pad, 64},   {15, &F::FTPPassword, TConv::Pad, 50, true},
    {16, &F::FTPActive, TConv::Int},         {17, &F::FTPTimeout, TConv::Int},
    {18, &F::FTPSecure, TConv::Int},         {19, &F::FTPReserve, TConv::AsIs},
};

const TKindParam SMTPParams[] = {
    {8, &F::SMTPSenderName, TConv::Pad, 20}, {9, &F::SMTPSenderAdrEmail, TConv::Pad, 50},
    {10, &F::SMTPUserName, TConv::Pad, 64},  {11, &F::SMTPPassword, TConv::Pad, 50, true},
    {12, &F::POP3ServerAdr, TConv::Pad, 50}, {13, &F::SMTPDomainName, TConv::Pad, 50},
    {14, &F::POP3ServerPort, TConv::Int},    {15, &F::SMTPAuthentication, TConv::Int},
    {16, &F::SMTPafterPOP, TConv::Int},      {17, &F::SMTPMaxMessageSize, TConv::Int},
    {18, &F::SMTPReserve, TConv::AsIs},
};

const TKindParam SocketParams[] = {
    {8, &F::SocketProtocol, TConv::Int},
    {9, &F::SocketTimeout, TConv::Int},
};

// Numbers 13, 15 and 19 to 22 have no field here. They are always written as fixed values and
// dropped on read.
const TKindParam MQTTParams[] = {
    {8, &F::MQTTTopicData, TConv::Pad, 70},
    {9, &F::MQTTClientID, TConv::Pad, 70},
    {10, &F::MQTTSASresource, TConv::Pad, 100},
    {11, &F::MQTTTopicCmd, TConv::Pad, 70},
    {12, &F::MQTTSASexpiration, TConv::Pad, 70},
    {13, {}, TConv::FixedEmpty},
    {14, &F::MQTTBasicAuthentication, TConv::Int},
    {15, {}, TConv::FixedZero},
    {16, &F::MQTTUsername, TConv::Pad, 64},
    {17, &F::MQTTPrivateKey, TConv::Pad, 50, true},
    {18, &F::MQTTTimeout, TConv::Int},
    {19, {}, TConv::FixedZero},
    {20, {}, TConv::FixedZero},
    {21, {}, TConv::FixedEmpty},
    {22, {}, TConv::FixedEmpty},
    {23, &F::MQTTSTLSMode, TConv::Int},
};

// An unknown type yields an empty span, so no kind parameters are written and any read ones are
// ignored.
std::span<const TKindParam> kindParams(int32_t serverType)
{
    switch (serverType) {
    case IPServerHTTP:
    case IPServerHTTPS:
        return HTTPParams;
    case IPServerFTP:
    case IPServerFTPS:
        return FTPParams;
    case IPServerSMTP:
        return SMTPParams;
    case IPServerSocket:
        return SocketParams;
    case IPServerMQTT:
    case IPServerMQTTS:
        return MQTTParams;
    default:
        return {};
    }
}

// The address and port fields of a kind; nullptr for a type without them.
struct TKindAddress
{
    // Members are reached through this->*, so both stay null for an unknown type and callers must
    // check them.
    QByteArray F::*Adr = nullptr;
    int32_t F::*Port = nullptr;
};

TKindAddress kindAddress(int32_t serverType)
{
    switch (serverType) {
    case IPServerHTTP:
    case IPServerHTTPS:
        return {&F::HTTPServerAdr, &F::HTTPServerPort};
    case IPServerFTP:
    case IPServerFTPS:
        return {&F::FTPServerAdr, &F::FTPServerPort};
    case IPServerSMTP:
        return {&F::SMTPServerAdr, &F::SMTPServerPort};
    case IPServerSocket:
        return {&F::SocketIPAdr, &F::SocketIPPort};
    case IPServerMQTT:
    case IPServerMQTTS:
        return {&F::MQTTServerAdr, &F::MQTTServerPort};
    default:
        return {};
    }
}

QByteArray padNul(const QByteArray& s, int width)
{
    return PadRightCut(s, width, '\0');
}

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

int IPServerTypeOfComboIndex(int index)
{
    // Indexes 0 to 4 equal the types; index 5 maps to type 6, index 6 to type 7, and so on. Type 5
    // is never produced.
    return index >= 5 ? index + 1 : index;
}

int IPServerComboIndexOfType(int serverType)
{
    // The inverse of IPServerTypeOfComboIndex for every type except 5, which maps to index 5 and
    // so back to type 6.
    return serverType >= 6 ? serverType - 1 : serverType;
}

QByteArray CleanServerAdr(const QByteArray& s)
{
    QByteArray r = s.trimmed();
    // Only trailing characters are chopped. For example, " host.example/ " becomes "host.example",
    // and a string of only punctuation becomes empty.
    while (!r.isEmpty() && !isAsciiAlnum(r.back()))
        r.chop(1);
    return r;
}

QByteArray WorkspaceIdentifier(const QByteArray& s)
{
    QByteArray r;
    // For example, "ab-12 c" becomes "ab12c".
    for (char c : TrimBytes(s))
        if (isAsciiAlnum(c))
            r += c;
    return r;
}

TJx3netWorkspace Jx3netWorkspaceOf(const TSystemIPSFields& f)
{
    TJx3netWorkspace w;
    const QByteArray ack = f.HTTPACKScript;
    auto same = [&ack](const QByteArray& s) { return s.compare(ack, Qt::CaseInsensitive) == 0; };
    auto emptyOrSame = [&](const QByteArray& s) { return s.isEmpty() || same(s); };
    // ACK must start with ZAVML.HTM in any case. Data, alarm and command must be empty or equal to
    // ACK, and config, firmware and extended data must equal it, all compared case-insensitively.
    w.Active = ack.left(9).toUpper() == "ZAVML.HTM" && emptyOrSame(f.HTTPDataScript) &&
               emptyOrSame(f.HTTPAlarmScript) && emptyOrSame(f.HTTPCommandScript) &&
               same(f.HTTPConfigScript) && same(f.HTTPFirmwareScript) && same(f.HTTPExtDataScript);
    if (!w.Active)
        return w;
    // ASCII upper case keeps the positions, so the identifier keeps its own case.
    const QByteArray upper = ack.toUpper();
    // "?UID=" is checked first, so it wins if both appear. The identifier is the trimmed rest, up
    // to 99 bytes, and with neither marker Selector and the rest keep their defaults.
    if (const qsizetype p = upper.indexOf("?UID="); p >= 0) {
        w.Selector = 2;
        w.Identifier = TrimBytes(ack.mid(p + 5)).left(99);
    } else if (const qsizetype q = upper.indexOf("?WS="); q >= 0) {
        w.Selector = 1;
        bool ok = false;
        // Only the two characters after "?WS=" are read, so "zavml.htm?ws=07" gives 7. A
        // non-number gives 0.
        w.Number = ack.mid(q + 4, 2).toInt(&ok);
        if (!ok)
            w.Number = 0;
    }
    return w;
}

QByteArray Jx3netSuffix(int selector, int number, const QByteArray& identifier)
{
    if (selector == 1)
        return "?ws=" + IntToStrZero(number, 2);
    // Selector 2 keeps only the identifier's ASCII letters and digits; any selector other than 1
    // or 2 gives an empty suffix.
    if (selector == 2)
        return "?uid=" + WorkspaceIdentifier(identifier);
    return QByteArray();
}

TSystemIPSFunc::TSystemIPSFunc()
{
    TypNr = TypIPServer;
    TaskID = 9;
    TypText = ToAnsi(LangText(6806));
    FrameClass = &FrameSysIPSClass;
    HelpCtx = 231;
    IndexNr = 1;
    Name = TypText + " A";
}

void TSystemIPSFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPSFunc>();
    TFuncObj::Clone();
    // Held values are applied before the field copy, so the clone gets them and held_ is left
    // empty.
    ApplyHeldParams();
    if (auto* c = dynamic_cast<TSystemIPSFunc*>(CloneObj.get()))
        static_cast<TSystemIPSFields&>(*c) = *this;
}

QByteArray TSystemIPSFunc::Caption() const
{
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + Name;
    const int item = IPServerComboIndexOfType(ServerType);
    // The type name is added only when the combo index falls inside IPServerTypeItems.
    if (item >= 0 && item < int(IPServerTypeItems.size()))
        s += QByteArray("  [") + IPServerTypeItems[item] + "]";
    return s;
}

void TSystemIPSFunc::WriteParams(TParamSink& out)
{
    // Without this, values still held would be missing from the output.
    ApplyHeldParams();
    const bool raw = out.RawTemplate();
    const TKindAddress at = kindAddress(ServerType);
    out.WriteParam(2, U16, ParamVariant::fromInt32(ServerType));
    // A type without an address writes 70 NULs, and one without a port writes 0.
    out.WriteParam(3, Str, padNul(at.Adr ? this->*at.Adr : QByteArray(), 70));
    out.WriteParam(4, U16, ParamVariant::fromInt32(at.Port ? this->*at.Port : 0));
    out.WriteParam(5, Str, padNul(Name, 40));
    out.WriteParam(6, U16, ParamVariant::fromInt32(IndexNr));
    out.WriteParam(7, U16, ParamVariant::fromInt32(ServerRetries));
    for (const TKindParam& p : kindParams(ServerType)) {
        ParamVariant v;
        switch (p.Conv) {
        case TConv::Int:
            v = ParamVariant::fromInt32(this->*std::get<int32_t F::*>(p.Field));
            break;
        case TConv::FixedZero:
            v = ParamVariant::fromInt32(0);
            break;
        case TConv::FixedEmpty:
            v = ParamVariant::fromString(QByteArray());
            break;
        case TConv::Pad:
        case TConv::Script:
        case TConv::AsIs: {
            const QByteArray& s = this->*std::get<QByteArray F::*>(p.Field);
            // A secret is blanked only for a raw template, whatever its Conv.
            if (p.Secret && raw)
                v = ParamVariant::fromString(QByteArray());
            else if (p.Conv == TConv::Pad)
                v = ParamVariant::fromString(padNul(s, p.Width));
            else if (p.Conv == TConv::Script)
                v = ParamVariant::fromString(PadMinCutMax(s, 70, p.Width, '\0'));
            else
                v = ParamVariant::fromString(s);
            break;
        }
        }
        // Int and FixedZero entries go out as UInt16, and every other entry as a NUL-terminated
        // string.
        out.WriteParam(p.Nr, p.Conv == TConv::Int || p.Conv == TConv::FixedZero ? U16 : Str, v);
    }
}

void TSystemIPSFunc::ApplyKindParam(uint16_t nr, const ParamVariant& value)
{
    const TKindAddress at = kindAddress(ServerType);
    if (nr == 3) {
        // A type without an address drops number 3.
        if (at.Adr)
            this->*at.Adr = TrimBytes(value.toString());
        return;
    }
    // A text where the kind has a number belongs to another kind: ignored
    // like any number the kind does not use.
    if (nr == 4) {
        if (at.Port && !value.isString())
            this->*at.Port = value.toInt32();
        return;
    }
    for (const TKindParam& p : kindParams(ServerType)) {
        if (p.Nr != nr)
            continue;
        // Int fields ignore string values, text fields are trimmed, fixed entries are dropped, and
        // a number missing from the kind's table changes nothing.
        if (p.Conv == TConv::Int) {
            if (!value.isString())
                this->*std::get<int32_t F::*>(p.Field) = value.toInt32();
        } else if (p.Conv != TConv::FixedZero && p.Conv != TConv::FixedEmpty) {
            this->*std::get<QByteArray F::*>(p.Field) = TrimBytes(value.toString());
        }
        return;
    }
}

void TSystemIPSFunc::ApplyHeldParams()
{
    // A file without the kind leaves the held values to the default kind.
    const TKeptParams held = std::exchange(held_, {});
    for (const TKeptParam& p : held)
        ApplyKindParam(p.ParamNr, p.Value);
}

void TSystemIPSFunc::ReadParams(const TReadParam& p)
{
    switch (p.Nr) {
    case 2:
        ServerType = p.Value.toInt32();
        // typeRead_ makes every later kind number apply at once instead of being held.
        typeRead_ = true;
        ApplyHeldParams();
        return;
    case 5:
        Name = TrimBytes(p.Value.toString());
        return;
    case 6:
        IndexNr = p.Value.toInt32();
        return;
    case 7:
        ServerRetries = p.Value.toInt32();
        return;
    default:
        break;
    }
    // Only 3, 4 and 8 to 23 depend on the kind; numbers such as 1 or 24 are dropped here.
    if (p.Nr != 3 && p.Nr != 4 && (p.Nr < 8 || p.Nr > 23))
        return;
    // Which field a number means depends on the kind: hold it until the
    // kind is known.
    if (!typeRead_)
        held_.append({p.Nr, 0, p.Value});
    else
        ApplyKindParam(p.Nr, p.Value);
}

QByteArray TSystemIPSFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    // A second print line follows the type line, at level 1, with text number 362.
    ParamPrintLine(s, 1, "", 1, QByteArray(), ParamVariant(), 362);
    return s;
}

void TSystemIPSFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStartRaw("Server");
    TemplateFuncObj->WrParamsRaw(*this);
    TemplateFuncObj->WrModulStoreRaw();
}

// Kind numbers read from a template are held and applied the same way as from a file, so nothing
// is left to do after reading.
void TSystemIPSFunc::ReadTemplate()
{
    // The raw template reader hands the lines to ReadParams.
}
