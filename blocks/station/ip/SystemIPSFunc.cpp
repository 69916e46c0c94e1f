/*
 * Describes the IP server block, whose parameter numbers 3, 4 and 8 to 23 mean different fields
 * for each server kind: HTTP, FTP, SMTP, socket and MQTT. kindOf maps ServerType to a kind, and
 * Params joins the type entry, the kind's address pair, the common entries and the kind's own
 * entries into one static table per kind. A file may carry kind-dependent numbers before
 * ServerType (number 2), so ReadParams holds them in held_ until the type is read, then reads them
 * with the table of that type. Writing, cloning and displaying apply held values first. Helpers
 * convert between server types and combo items, clean server addresses and derive the Jx3net
 * workspace settings from the HTTP ACK script.
 */
#include "blocks/station/ip/SystemIPSFunc.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using namespace ConfigBin;
using F = TSystemIPSFunc;

constexpr TTextIn Trim = TTextIn::Trimmed;
constexpr TPad Nul = TPad::Nul;
constexpr TPad Script = TPad::NulMinMax; // NUL to at least 70, cut to Width

// Output-only values for the write-only entries, which write a fixed zero, an empty text or, in
// noAddress, 70 NUL bytes, the width of a real address field.
ParamVariant zero(const F&)
{
    return ParamVariant::fromInt32(0);
}

ParamVariant empty(const F&)
{
    return ParamVariant::fromString(QByteArray());
}

ParamVariant noAddress(const F&)
{
    return ParamVariant::fromString(QByteArray(70, '\0'));
}

// clang-format off
const TParamSpec<F> TypeParams[] = {
    {.Nr = 2,  .Tag = TagUInt16,    .Field = &F::ServerType},
};

// Address (3) and port (4) of each kind.
const TParamSpec<F> NoKindAddress[] = {
    {.Nr = 3,  .Tag = TagStringNul, .Out = noAddress, .WriteOnly = true},
    {.Nr = 4,  .Tag = TagUInt16,    .Out = zero,      .WriteOnly = true},
};
using TAddress = std::array<TParamSpec<F>, 2>;
// Builds a kind's address pair: the host as a trimmed text NUL-padded to 70, named by control for
// the page, and the port as UInt16; the HTTP pair gives no control name.
constexpr TAddress address(QByteArray TSystemIPSFields::*host, int32_t TSystemIPSFields::*port, const char* control)
{
    return {{{.Nr = 3, .Tag = TagStringNul, .Field = host, .Width = 70, .TextIn = Trim, .Pad = Nul, .Control = control},
             {.Nr = 4, .Tag = TagUInt16,    .Field = port}}};
}
constexpr TAddress HTTPAddress   = address(&F::HTTPServerAdr, &F::HTTPServerPort, nullptr);
constexpr TAddress FTPAddress    = address(&F::FTPServerAdr,  &F::FTPServerPort,  "EditFTPServerAdr");
constexpr TAddress SMTPAddress   = address(&F::SMTPServerAdr, &F::SMTPServerPort, "EditSMTPServerAdr");
constexpr TAddress SocketAddress = address(&F::SocketIPAdr,   &F::SocketIPPort,   "EditSocketIPAdr");
constexpr TAddress MQTTAddress   = address(&F::MQTTServerAdr, &F::MQTTServerPort, "EditMQTTServerAdr");

// Numbers 5 to 7 mean the same for every kind, so ReadParams reads them at once; the last entry
// has no Nr and carries only Label and Level.
const TParamSpec<F> CommonParams[] = {
    {.Nr = 5,  .Tag = TagStringNul, .Field = &F::Name,                   .Width = 40,  .TextIn = Trim, .Pad = Nul},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &F::ServerRetries,          .Control = "SpinEditServerRetries"},
    {.Label = 362, .Level = 1},
};

// Script entries use NulMinMax: NUL up to at least MinWidth 70 and cut at Width, which is 180 for
// the two data scripts and 100 for the others.
const TParamSpec<F> HTTPParams[] = {
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::HTTPDataScript,         .Width = 180, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPDataScript"},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::HTTPCommandScript,      .Width = 100, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPCommandScript"},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::HTTPACKScript,          .Width = 100, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPACKScript"},
    {.Nr = 11, .Tag = TagStringNul, .Field = &F::HTTPAlarmScript,        .Width = 100, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPAlarmScript"},
    {.Nr = 12, .Tag = TagStringNul, .Field = &F::HTTPConfigScript,       .Width = 100, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPConfigScript"},
    {.Nr = 13, .Tag = TagStringNul, .Field = &F::HTTPFirmwareScript,     .Width = 100, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPFirmwareScript"},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::HTTPBasicAuthentication, .Control = "ChkBoxHTTPBasicAuthentication"},
    {.Nr = 15, .Tag = TagUInt16,    .Field = &F::HTTPMode,               .Control = "CmbBoxHTTPMode"},
    {.Nr = 16, .Tag = TagStringNul, .Field = &F::HTTPUsername,           .Width = 64,  .TextIn = Trim, .Pad = Nul, .Control = "EditHTTPUsername"},
    {.Nr = 17, .Tag = TagStringNul, .Field = &F::HTTPPassword,           .Width = 50,  .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditHTTPPassword"},
    {.Nr = 18, .Tag = TagUInt16,    .Field = &F::HTTPTimeout,            .Control = "SpinEditHTTPTimeout"},
    {.Nr = 19, .Tag = TagUInt16,    .Field = &F::HTTPIsProxySSL,         .Control = "ChkBoxHTTPIsProxySSL"},
    {.Nr = 20, .Tag = TagUInt16,    .Field = &F::HTTPPostWithURLParams,  .Control = "ChkBoxHTTPPostWithURLParams"},
    {.Nr = 21, .Tag = TagStringNul, .Field = &F::HTTPSSLCertificatePath, .TextIn = Trim},
    {.Nr = 22, .Tag = TagStringNul, .Field = &F::HTTPExtDataScript,      .Width = 180, .TextIn = Trim, .Pad = Script, .MinWidth = 70, .Control = "EditHTTPExtDataScript"},
    {.Nr = 23, .Tag = TagUInt16,    .Field = &F::HTTPSSLTLSMode,         .Control = "CmbBoxHTTPSSLTLSMode"},
};

// Number 16 is a UInt16 flag here where HTTP has a text, which is the case readKindParam's type
// check sorts out.
const TParamSpec<F> FTPParams[] = {
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::FTPDataPath,            .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPDataPath"},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::FTPCommandPath,         .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPCommandPath"},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::FTPACKPath,             .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPACKPath"},
    {.Nr = 11, .Tag = TagStringNul, .Field = &F::FTPAlarmPath,           .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPAlarmPath"},
    {.Nr = 12, .Tag = TagStringNul, .Field = &F::FTPConfigPath,          .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPConfigPath"},
    {.Nr = 13, .Tag = TagStringNul, .Field = &F::FTPFirmwarePath,        .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPFirmwarePath"},
    {.Nr = 14, .Tag = TagStringNul, .Field = &F::FTPUserName,            .Width = 64,  .TextIn = Trim, .Pad = Nul, .Control = "EditFTPUserName"},
    {.Nr = 15, .Tag = TagStringNul, .Field = &F::FTPPassword,            .Width = 50,  .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditFTPPassword"},
    {.Nr = 16, .Tag = TagUInt16,    .Field = &F::FTPActive,              .Control = "ChkBoxFTPActive"},
    {.Nr = 17, .Tag = TagUInt16,    .Field = &F::FTPTimeout,             .Control = "SpinEditFTPTimeout"},
    {.Nr = 18, .Tag = TagUInt16,    .Field = &F::FTPSecure,              .Control = "ChkBoxFTPSecure"},
    {.Nr = 19, .Tag = TagStringNul, .Field = &F::FTPReserve,             .TextIn = Trim},
};

// Number 14 is a UInt16 port here where FTP has a text user name.
const TParamSpec<F> SMTPParams[] = {
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::SMTPSenderName,         .Width = 20,  .TextIn = Trim, .Pad = Nul, .Control = "EditSMTPSenderName"},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::SMTPSenderAdrEmail,     .Width = 50,  .TextIn = Trim, .Pad = Nul, .Control = "EditSMTPSenderAdrEmail"},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::SMTPUserName,           .Width = 64,  .TextIn = Trim, .Pad = Nul, .Control = "EditSMTPUserName"},
    {.Nr = 11, .Tag = TagStringNul, .Field = &F::SMTPPassword,           .Width = 50,  .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditSMTPPassword"},
    {.Nr = 12, .Tag = TagStringNul, .Field = &F::POP3ServerAdr,          .Width = 50,  .TextIn = Trim, .Pad = Nul, .Control = "EditPOP3ServerAdr"},
    {.Nr = 13, .Tag = TagStringNul, .Field = &F::SMTPDomainName,         .Width = 50,  .TextIn = Trim, .Pad = Nul, .Control = "EditSMTPDomainName"},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::POP3ServerPort},
    {.Nr = 15, .Tag = TagUInt16,    .Field = &F::SMTPAuthentication,     .Control = "CmbBoxSMTPAuthentication"},
    {.Nr = 16, .Tag = TagUInt16,    .Field = &F::SMTPafterPOP,           .Control = "ChkBoxSMTPafterPOP"},
    {.Nr = 17, .Tag = TagUInt16,    .Field = &F::SMTPMaxMessageSize,     .Control = "SpinEditSMTPMaxMessageSize"},
    {.Nr = 18, .Tag = TagStringNul, .Field = &F::SMTPReserve,            .TextIn = Trim},
};

// Beyond its address the socket kind has entries only for 8 and 9; its table has nothing for 10 to
// 23.
const TParamSpec<F> SocketParams[] = {
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &F::SocketProtocol,         .Control = "CmbBoxSocketProtocol"},
    {.Nr = 9,  .Tag = TagUInt16,    .Field = &F::SocketTimeout,          .Control = "SpinEditSocketTimeout"},
};

// 13, 15 and 19 to 22 are fixed: the logger's MQTT client has no use for them.
const TParamSpec<F> MQTTParams[] = {
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::MQTTTopicData,          .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditMQTTTopicData"},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::MQTTClientID,           .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditMQTTClientID"},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::MQTTSASresource,        .Width = 100, .TextIn = Trim, .Pad = Nul, .Control = "EditMQTTSASresource"},
    {.Nr = 11, .Tag = TagStringNul, .Field = &F::MQTTTopicCmd,           .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditMQTTTopicCmd"},
    {.Nr = 12, .Tag = TagStringNul, .Field = &F::MQTTSASexpiration,      .Width = 70,  .TextIn = Trim, .Pad = Nul, .Control = "EditMQTTSASexpiration"},
    {.Nr = 13, .Tag = TagStringNul, .Out = empty, .WriteOnly = true},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::MQTTBasicAuthentication, .Control = "ChkBoxMQTTBasicAuthentication"},
    {.Nr = 15, .Tag = TagUInt16,    .Out = zero,  .WriteOnly = true},
    {.Nr = 16, .Tag = TagStringNul, .Field = &F::MQTTUsername,           .Width = 64,  .TextIn = Trim, .Pad = Nul, .Control = "EditMQTTUsername"},
    {.Nr = 17, .Tag = TagStringNul, .Field = &F::MQTTPrivateKey,         .Width = 50,  .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditMQTTPrivateKey"},
    {.Nr = 18, .Tag = TagUInt16,    .Field = &F::MQTTTimeout,            .Control = "SpinEditMQTTTimeout"},
    {.Nr = 19, .Tag = TagUInt16,    .Out = zero,  .WriteOnly = true},
    {.Nr = 20, .Tag = TagUInt16,    .Out = zero,  .WriteOnly = true},
    {.Nr = 21, .Tag = TagStringNul, .Out = empty, .WriteOnly = true},
    {.Nr = 22, .Tag = TagStringNul, .Out = empty, .WriteOnly = true},
    {.Nr = 23, .Tag = TagUInt16,    .Field = &F::MQTTSTLSMode},
};
// clang-format on

// The kinds in the order of KindParamTables; -1 for a type without one.
int kindOf(int32_t serverType)
{
    // HTTPS, FTPS and MQTTS share the tables of their plain kinds; the index returned selects both
    // the Params table and the KindParamTables entry, so the order here must match theirs.
    switch (serverType) {
    case IPServerHTTP:
    case IPServerHTTPS:
        return 0;
    case IPServerFTP:
    case IPServerFTPS:
        return 1;
    case IPServerSMTP:
        return 2;
    case IPServerSocket:
        return 3;
    case IPServerMQTT:
    case IPServerMQTTS:
        return 4;
    default:
        return -1;
    }
}

// Compares byte ranges directly, so the result does not depend on locale and bytes above 127 never
// count.
bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

int IPServerTypeOfComboIndex(int index)
{
    // Combo items stop matching types at 5: item 4 is type 4, item 5 is type 6 and item 6 is type
    // 7.
    return index >= 5 ? index + 1 : index;
}

int IPServerComboIndexOfType(int serverType)
{
    // The inverse for types 6 and up: type 7 gives item 6; smaller types, negatives included, pass
    // through unchanged, which is why Caption checks the range of the result.
    return serverType >= 6 ? serverType - 1 : serverType;
}

QByteArray CleanServerAdr(const QByteArray& s)
{
    // Only the end is stripped: " ftp.host.net/ " becomes "ftp.host.net", and a text with no
    // letter or digit becomes empty.
    QByteArray r = s.trimmed();
    while (!r.isEmpty() && !isAsciiAlnum(r.back()))
        r.chop(1);
    return r;
}

QByteArray WorkspaceIdentifier(const QByteArray& s)
{
    QByteArray r;
    // Keeps only ASCII letters and digits, so " ab-12 " becomes "ab12".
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
    // Active only when the ACK script begins with "ZAVML.HTM" in any case, the data, alarm and
    // command scripts are empty or equal to it, and the config, firmware and extended data scripts
    // equal it, all compared without case.
    w.Active = ack.left(9).toUpper() == "ZAVML.HTM" && emptyOrSame(f.HTTPDataScript) &&
               emptyOrSame(f.HTTPAlarmScript) && emptyOrSame(f.HTTPCommandScript) &&
               same(f.HTTPConfigScript) && same(f.HTTPFirmwareScript) && same(f.HTTPExtDataScript);
    if (!w.Active)
        return w;
    // ASCII upper case keeps the positions, so the identifier keeps its own case.
    const QByteArray upper = ack.toUpper();
    // "?UID=" is tested first, so it wins when both markers are present; the identifier is the
    // rest of the script, trimmed and cut to 99 characters.
    if (const qsizetype p = upper.indexOf("?UID="); p >= 0) {
        w.Selector = 2;
        w.Identifier = TrimBytes(ack.mid(p + 5)).left(99);
    } else if (const qsizetype q = upper.indexOf("?WS="); q >= 0) {
        w.Selector = 1;
        bool ok = false;
        // Only the two characters after "?WS=" are parsed: "zavml.htm?ws=07" finds the marker at 9
        // and reads "07" as 7, while "?ws=x1" fails and gives 0.
        w.Number = ack.mid(q + 4, 2).toInt(&ok);
        if (!ok)
            w.Number = 0;
    }
    return w;
}

QByteArray Jx3netSuffix(int selector, int number, const QByteArray& identifier)
{
    // Builds what Jx3netWorkspaceOf parses: selector 1 gives "?ws=" with the number through
    // IntToStrZero at width 2, selector 2 the identifier reduced to letters and digits, and any
    // other selector nothing.
    if (selector == 1)
        return "?ws=" + IntToStrZero(number, 2);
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
    // A new server is named after its type text followed by " A".
    Name = TypText + " A";
}

QByteArray TSystemIPSFunc::Caption() const
{
    QByteArray s = IPListCaption(IndexNr, Name);
    // A ServerType whose item falls outside IPServerTypeItems, such as a negative one, gets no
    // bracket.
    const int item = IPServerComboIndexOfType(ServerType);
    if (item >= 0 && item < int(IPServerTypeItems.size()))
        s += QByteArray("  [") + IPServerTypeItems[item] + "]";
    return s;
}

std::span<const TParamTable<TSystemIPSFunc>> TSystemIPSFunc::KindParamTables()
{
    // Each kind's address pair followed by its own entries, without the type and common entries,
    // built once on the first call and kept in kindOf order.
    static const std::vector<TParamSpec<F>> kinds[] = {
        JoinedParamTables<F>({HTTPAddress, HTTPParams}), JoinedParamTables<F>({FTPAddress, FTPParams}),
        JoinedParamTables<F>({SMTPAddress, SMTPParams}), JoinedParamTables<F>({SocketAddress, SocketParams}),
        JoinedParamTables<F>({MQTTAddress, MQTTParams}),
    };
    static const TParamTable<F> tables[] = {kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]};
    return tables;
}

TParamTable<TSystemIPSFunc> TSystemIPSFunc::Params() const
{
    // One joined table per kind, built on the first call; the choice among them follows the
    // current ServerType at each call, so the same number can map to another field once ServerType
    // changes.
    static const std::vector<TParamSpec<F>> joined[] = {
        JoinedParamTables<F>({TypeParams, HTTPAddress, CommonParams, HTTPParams}),
        JoinedParamTables<F>({TypeParams, FTPAddress, CommonParams, FTPParams}),
        JoinedParamTables<F>({TypeParams, SMTPAddress, CommonParams, SMTPParams}),
        JoinedParamTables<F>({TypeParams, SocketAddress, CommonParams, SocketParams}),
        JoinedParamTables<F>({TypeParams, MQTTAddress, CommonParams, MQTTParams}),
    };
    static const std::vector<TParamSpec<F>> noKind =
        JoinedParamTables<F>({TypeParams, NoKindAddress, CommonParams});
    // A type with no kind gets the NoKindAddress pair, a zero port and the common entries, with
    // nothing for 8 to 23; its address entries are write-only, so reading them sets nothing.
    const int kind = kindOf(ServerType);
    return kind < 0 ? TParamTable<F>(noKind) : TParamTable<F>(joined[kind]);
}

void TSystemIPSFunc::CloneMore(TSystemIPSFunc& c)
{
    // Held values go into the fields before the copy, so the clone gets them too.
    ApplyHeldParams();
    static_cast<TSystemIPSFields&>(c) = *this;
}

void TSystemIPSFunc::WriteParams(TParamSink& out)
{
    // Without this, kind values read while no ServerType had come would never reach the file.
    ApplyHeldParams();
    TTableBlock::WriteParams(out);
}

void TSystemIPSFunc::DispParams()
{
    // Held values are applied only when a page is there to show them; otherwise they stay held
    // until writing or cloning.
    if (Frame)
        ApplyHeldParams();
    TTableBlock::DispParams();
}

// std::exchange empties held_ before any value is read, and readKindParam goes straight to
// TTableBlock::ReadParams, so nothing is held again and a second call finds nothing to do.
void TSystemIPSFunc::ApplyHeldParams()
{
    // A file without the kind leaves the held values to the default kind.
    for (const TReadParam& p : std::exchange(held_, {}))
        readKindParam(p);
}

// Example: under an FTP type, number 16 arriving as text, as HTTP's user name does, meets FTP's
// UInt16 FTPActive and is skipped.
void TSystemIPSFunc::readKindParam(const TReadParam& p)
{
    // A text where the kind has a number belongs to another kind: ignored
    // like any number the kind does not use.
    for (const TParamSpec<F>& e : Params())
        if (e.Nr == p.Nr && e.Tag == TagUInt16 && p.Value.isString())
            return;
    TTableBlock::ReadParams(p);
}

void TSystemIPSFunc::ReadParams(const TReadParam& p)
{
    // Numbers 5 to 7 and any above 23 lie outside the kind ranges and are read directly.
    const bool ofKind = p.Nr == 3 || p.Nr == 4 || (p.Nr >= 8 && p.Nr <= 23);
    // Example: a file in the order 5, 3, 2, 8 reads 5 at once, holds 3, reads the type at 2 and
    // then applies 3 with that type's table, and reads 8 directly.
    if (p.Nr == 2) {
        TTableBlock::ReadParams(p);
        // From here on, kind numbers are read at once with the table of the type just read.
        typeRead_ = true;
        ApplyHeldParams();
    } else if (!ofKind) {
        TTableBlock::ReadParams(p);
    } else if (!typeRead_) {
        // Which field a number means depends on the kind: hold it until the
        // kind is known.
        held_.append(p);
    } else {
        readKindParam(p);
    }
}
