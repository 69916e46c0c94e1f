/*
 * Implements the IP transmission block's stored parameters, its tree caption and export element,
 * and the lookup tables its page uses: cycle steps, CSV date, time and optional-column formats,
 * and data format names. IPTParams maps each parameter number to a field, with lambdas wherever
 * the stored form differs from the field: UInt16 arrays spread over several fields, cycles written
 * as UInt32, NUL-padded strings, and exchange-ID records whose CR become "$" in a raw template.
 * After the raw reader has filled the fields through that table, ReadTemplate turns the "$" back
 * into CR. The export looks up the first server by name through IPServerBlockNamed, which walks
 * the server nodes of the function tree.
 */
#include "blocks/station/ip/SystemIPTFunc.h"

#include "blocks/station/ip/SystemIPSFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

#include <QStringList>

namespace {

using namespace ConfigBin;
using F = TSystemIPTFunc;

constexpr TTextIn Trim = TTextIn::Trimmed;

// Indexed by DataFormat, so the order must follow the format enum and hold exactly IPTFormatCount
// names; IPTDataFormatItems lists the combo texts in the same order.
const char* const FormatCodeNames[IPTFormatCount] = {"ZAV-BIN",    "ZAV-BIN-EXT", "CUSTOM", "ZRXP",
                                                     "QYS",        "ZAV-ML",      "CSV",    "ZRXP V3",
                                                     "CSV Column", "Sandre XML"};

// Each value is cut to 16 bits by the cast, so 70000 would be stored as 4464.
ParamVariant u16Array(std::initializer_list<int32_t> values)
{
    QVector<ParamVariant> items;
    for (int32_t v : values)
        items.append(ParamVariant::fromUInt16(uint16_t(v)));
    return ParamVariant::fromArray(ParamVariant::Type::UInt16, items);
}

// The items present of a stored array; a shorter array leaves the rest.
template <class T> void takeArray(const ParamVariant& a, std::initializer_list<T*> fields)
{
    // Array items are read from index 1 up to highBound, not from 0. For example, an array whose
    // highBound is 1 sets only the first field, and a value that is not an array changes none.
    int i = 1;
    for (T* field : fields) {
        if (!a.isArray() || i > a.highBound())
            return;
        *field = T(a.at(i).toInt32());
        ++i;
    }
}

// The cast keeps the bit pattern, so -1 would be written as 4294967295.
ParamVariant u32(int32_t v)
{
    return ParamVariant::fromUInt32(uint32_t(v));
}

// Only the stored terminator goes: a blank or TAB separator is the value.
QByteArray asStored(const ParamVariant& v)
{
    // Only trailing NULs are chopped, with no trim, so "\t\0\0" gives "\t" and a single blank
    // stays a blank.
    QByteArray s = v.toString();
    while (s.endsWith('\0'))
        s.chop(1);
    return s;
}

template <int K> TParamSpec<F> limitLevelCycle()
{
    // Parameter numbers 15 to 19 belong to levels 0 to 4. That is why the five instances in the
    // table sit between parameter 14 and parameter 20.
    return {.Nr = 15 + K,
            .Tag = TagUInt32,
            .Out = [](const F& f) { return u32(f.DataCycleLimitLvl[K]); },
            .In = [](F& f, const ParamVariant& v) { f.DataCycleLimitLvl[K] = v.toInt32(); }};
}

// clang-format off
const TParamSpec<F> IPTParams[] = {
    {.Nr = 2,  .Tag = TagStringNul,   .Field = &F::Name,                     .Width = 40, .TextIn = Trim, .Pad = TPad::Nul},
    {.Nr = 3,  .Tag = TagUInt16,      .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagUInt32,      .Field = &F::DataCycle,                .Out = [](const F& f) { return u32(f.DataCycle); }},
    {.Nr = 5,  .Tag = TagArrayUInt16, .Out = [](const F& f) { return u16Array({f.ConnectionInstanz1, f.ConnectionInstanz2}); },
     .In = [](F& f, const ParamVariant& a) { takeArray<int32_t>(a, {&f.ConnectionInstanz1, &f.ConnectionInstanz2}); }},
    {.Nr = 6,  .Tag = TagArrayUInt16, .Out = [](const F& f) { return u16Array({f.ServerInstanz1, f.ServerInstanz2, f.ServerInstanz3, f.ServerInstanz4}); },
     .In = [](F& f, const ParamVariant& a) { takeArray<int32_t>(a, {&f.ServerInstanz1, &f.ServerInstanz2, &f.ServerInstanz3, &f.ServerInstanz4}); }},
    {.Nr = 7,  .Tag = TagUInt16,      .Field = &F::ServerRetries,           .Control = "SpinEditServerRetries"},
    {.Nr = 8,  .Tag = TagUInt16,      .Field = &F::ConnectionRetries,       .Control = "SpinEditConnectionRetries"},
    {.Nr = 9,  .Tag = TagUInt16,      .Field = &F::ServerMirroring,         .Control = "ChkBoxServersMirroring"},
    // NUL-padded to 480 when shorter, else as it is.
    {.Nr = 10, .Tag = TagStringNul,   .Field = &F::DataChanToSend,           .TextIn = Trim, .Out = [](const F& f) {
         // The result is never shorter than 480 bytes: a list of 10 characters is written with 470
         // NULs after it.
         return ParamVariant::fromString(f.DataChanToSend.size() < 480 ? PadRightCut(f.DataChanToSend, 480, '\0') : f.DataChanToSend); }},
    {.Nr = 11, .Tag = TagUInt16,      .Field = &F::DataFormat,              .Control = "CmbBoxDataFormat"},
    {.Nr = 12, .Tag = TagUInt16,      .Field = &F::DataInfodata,            .Control = "ChkBoxDataInfodata"},
    {.Nr = 13, .Tag = TagStringNul,   .Field = &F::DataCustomString,         .In = [](F& f, const ParamVariant& v) { f.DataCustomString = asStored(v); }},
    {.Nr = 14, .Tag = TagUInt32,      .Field = &F::DataCycleOffset,          .Out = [](const F& f) { return u32(f.DataCycleOffset); }},
    limitLevelCycle<0>(), limitLevelCycle<1>(), limitLevelCycle<2>(), limitLevelCycle<3>(), limitLevelCycle<4>(),
    {.Nr = 20, .Tag = TagUInt16,      .Field = &F::DataXMLStationStatusInfo, .Control = "ChkBoxDataXMLStationStatusInfo"},
    {.Nr = 21, .Tag = TagArrayUInt16, .Out = [](const F& f) { return u16Array({f.DataXMLStationEvErrors, f.DataXMLStationEvWarnings, f.DataXMLStationEvInfos}); },
     .In = [](F& f, const ParamVariant& a) { takeArray<uint16_t>(a, {&f.DataXMLStationEvErrors, &f.DataXMLStationEvWarnings, &f.DataXMLStationEvInfos}); }},
    {.Nr = 22, .Tag = TagArrayUInt16, .Out = [](const F& f) { return u16Array({f.DataXMLChanEvErrors, f.DataXMLChanEvWarnings, f.DataXMLChanEvInfos}); },
     .In = [](F& f, const ParamVariant& a) { takeArray<uint16_t>(a, {&f.DataXMLChanEvErrors, &f.DataXMLChanEvWarnings, &f.DataXMLChanEvInfos}); }},
    {.Nr = 23, .Tag = TagUInt16,      .Field = &F::DataXMLChanStatistics,   .Control = "ChkBoxDataXMLChanStatistics"},
    {.Nr = 24, .Tag = TagUInt16,      .Field = &F::DataCompression,         .Control = "CmbBoxDataCompression"},
    {.Nr = 25, .Tag = TagStringNul,   .Field = &F::SMTPReceiverAdrEmail,     .Width = 100, .TextIn = Trim, .Pad = TPad::Nul, .Control = "EditSMTPReceiverAdrEmail"},
    {.Nr = 26, .Tag = TagStringNul,   .Field = &F::IPTReserve,               .TextIn = Trim},
    // The trim takes the closing CR of the last record; a raw template line holds no CR.
    {.Nr = 27, .Tag = TagStringNul,   .Field = &F::DataChanToSendZMLxchID,
     .In = [](F& f, const ParamVariant& v) {
         f.DataChanToSendZMLxchID = TrimBytes(v.toString());
         // A record already ending in '$' is the raw-template form of a closing CR, which
         // ReadTemplate turns into CR later, so no second CR is added. An empty value stays empty.
         if (!f.DataChanToSendZMLxchID.isEmpty() && !f.DataChanToSendZMLxchID.endsWith('\r') && !f.DataChanToSendZMLxchID.endsWith('$'))
             f.DataChanToSendZMLxchID += '\r';
     },
     .RawOut = [](const F& f) { return ParamVariant::fromString(QByteArray(f.DataChanToSendZMLxchID).replace('\r', '$')); }},
    {.Nr = 28, .Tag = TagUInt16,      .Field = &F::DataStream,              .Control = "ChkBoxDataStream"},
    {.Nr = 29, .Tag = TagStringNul,   .Field = &F::DataCSVFieldSep,          .In = [](F& f, const ParamVariant& v) { f.DataCSVFieldSep = asStored(v); }},
    {.Nr = 30, .Tag = TagStringNul,   .Field = &F::DataCSVDecSep,            .In = [](F& f, const ParamVariant& v) { f.DataCSVDecSep = asStored(v); }},
    {.Nr = 31, .Tag = TagUInt16,      .Field = &F::DataUUIDIndexSN,         .Control = "CmbBoxUUIDIndexSN"},
    {.Nr = 32, .Tag = TagStringNul,   .Field = &F::DataCSVErrorValue,        .TextIn = Trim, .Control = "EditDataCSVErrorValue"},
    {.Nr = 33, .Tag = TagStringNul,   .Field = &F::DataCSVDateFormat,        .TextIn = Trim},
    {.Nr = 34, .Tag = TagStringNul,   .Field = &F::DataCSVTimeFormat,        .TextIn = Trim},
    {.Nr = 35, .Tag = TagStringNul,   .Field = &F::DataCSVOptColumn,         .TextIn = Trim},
    {.Nr = 36, .Tag = TagUInt16,      .Field = &F::DataCSVColHeaderChName,  .Control = "ChkBoxDataCSVColHeaderChName"},
    {.Nr = 37, .Tag = TagUInt16,      .Field = &F::DataCSVTimeOwnColumn,    .Control = "ChkBoxDataCSVTimeOwnColumn"},
    {.Nr = 38, .Tag = TagUInt16,      .Field = &F::DataCSVColHeader,        .Control = "ChkBoxDataCSVColHeader"},
    {.Nr = 39, .Tag = TagUInt16,      .Field = &F::DataCSVColValueQuotes,   .Control = "ChkBoxDataCSVColValueQuotes"},
    {.Nr = 40, .Tag = TagUInt16,      .Field = &F::DataCycleRandomOffset,   .Control = "ChkBoxDataCycleRandomOffset"},
    {.Nr = 41, .Tag = TagUInt16,      .Field = &F::DataCSVOptColumnAsLast,  .Control = "ChkBoxDataCSVOptColumnAsLast"},
};
// clang-format on

template <size_t N> int formatIndex(const std::array<TCSVFormat, N>& table, const QByteArray& tmpl)
{
    // Rows 0 and N-1 both have empty templates, so the search covers only rows 1 to N-2. For
    // example, in CSVTimeFormats "<time(1,4)>" gives 5, while any other non-empty text gives 6,
    // the custom-built row.
    if (tmpl.isEmpty())
        return 0;
    for (size_t i = 1; i + 1 < N; ++i)
        if (tmpl == table[i].Template)
            return int(i);
    return int(N - 1);
}

QByteArray serverAddress(const QByteArray& name)
{
    // A name with no server block gives an empty address.
    const TSystemIPSFunc* s = IPServerBlockNamed(name);
    if (!s)
        return QByteArray();
    // Only the HTTP, HTTPS, FTP and socket kinds yield an address. SMTP, the MQTT kinds, FTPS and
    // any other stored type give an empty one.
    switch (s->ServerType) {
    case IPServerHTTP:
    case IPServerHTTPS:
        return TrimBytes(s->HTTPServerAdr);
    case IPServerFTP:
        return TrimBytes(s->FTPServerAdr);
    case IPServerSocket:
        return TrimBytes(s->SocketIPAdr);
    default:
        return QByteArray();
    }
}

} // namespace

TSystemIPSFunc* IPServerBlockNamed(const QByteArray& name)
{
    // With no tree there is nothing to search, so the result is nullptr.
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return nullptr;
    const int n = tree->Count();
    int i = 0;
    // The first loop finds the first server node and gives up once a channel node comes before any
    // server.
    for (; i < n; ++i) {
        const TFuncObj* f = tree->Item(i)->Data();
        if (f && f->TypNr == TypIPServer)
            break;
        if (f && f->TypNr == TypChannel)
            return nullptr;
    }
    // The second loop scans only the run of server nodes that follows. It stops at the first node
    // of another type or without data, so a server after that gap is never found. With duplicate
    // names, the first one in tree order wins.
    for (; i < n; ++i) {
        TFuncObj* f = tree->Item(i)->Data();
        if (!f || f->TypNr != TypIPServer)
            break;
        if (auto* s = dynamic_cast<TSystemIPSFunc*>(f); s && s->Name == name)
            return s;
    }
    return nullptr;
}

// Seconds paired with fixed-width captions; Caption trims a caption before putting it in the tree
// text. Row 0, 0 seconds, is the "---" entry.
const std::array<TIPTCycle, 20> IPTCycleTable = {{
    {0, "  ---"},     {60, " 1min"},    {120, " 2min"},   {180, " 3min"},   {240, " 4min"},
    {300, " 5min"},   {360, " 6min"},   {600, "10min"},   {720, "12min"},   {900, "15min"},
    {1200, "20min"},  {1800, "30min"},  {3600, " 1h  "},  {7200, " 2h  "},  {10800, " 3h  "},
    {14400, " 4h  "}, {21600, " 6h  "}, {28800, " 8h  "}, {43200, "12h  "}, {86400, "24h  "},
}};

// The pairs in each row show that a template picks parts of the default yyyyMMdd date by 1-based
// start and length. Rows 0 and 10 store no template and are told apart by formatIndex.
const std::array<TCSVFormat, 11> CSVDateFormats = {{
    {"- default -  (yyyyMMdd)", ""},
    {"MM-dd-YYYY", "<date(5,2)>-<date(7,2)>-<date(1,4)>"},
    {"MM.dd.yyyy", "<date(5,2)>.<date(7,2)>.<date(1,4)>"},
    {"MM/dd/yyyy", "<date(5,2)>/<date(7,2)>/<date(1,4)>"},
    {"dd-MM-yyyy", "<date(7,2)>-<date(5,2)>-<date(1,4)>"},
    {"dd.MM.yyyy", "<date(7,2)>.<date(5,2)>.<date(1,4)>"},
    {"dd/MM/yyyy", "<date(7,2)>/<date(5,2)>/<date(1,4)>"},
    {"yyyy-MM-dd", "<date(1,4)>-<date(5,2)>-<date(7,2)>"},
    {"yyyy.MM.dd", "<date(1,4)>.<date(5,2)>.<date(7,2)>"},
    {"yyyy/MM/dd", "<date(1,4)>/<date(5,2)>/<date(7,2)>"},
    {"- custom-built -", ""},
}};

// Same scheme for the default hhmmss time; "hhmm" takes its four characters as one piece.
const std::array<TCSVFormat, 7> CSVTimeFormats = {{
    {"- default -  (hhmmss)", ""},
    {"hh.mm", "<time(1,2)>.<time(3,2)>"},
    {"hh.mm.ss", "<time(1,2)>.<time(3,2)>.<time(5,2)>"},
    {"hh:mm", "<time(1,2)>:<time(3,2)>"},
    {"hh:mm:ss", "<time(1,2)>:<time(3,2)>:<time(5,2)>"},
    {"hhmm", "<time(1,4)>"},
    {"- custom-built -", ""},
}};

// Row 0, with no optional column, and row 3, custom-built, both have empty templates, as in the
// other format tables.
const std::array<TCSVFormat, 4> CSVOptColumns = {{
    {"- default -  (none)", ""},
    {"Station ID", "<station>"},
    {"UUID", "<uuid>"},
    {"- custom-built -", ""},
}};

QByteArray IPTDataFormatCodeName(int32_t format)
{
    // Negative and out-of-range formats give an empty name instead of indexing past the table.
    return format >= 0 && format < IPTFormatCount ? QByteArray(FormatCodeNames[format]) : QByteArray();
}

QStringList IPTDataFormatItems()
{
    // Item i is the text for DataFormat value i, so this order must follow FormatCodeNames.
    return {LangText(6013), LangText(6013) + " XL", "Custom-built", "ZRXP", "ZAV Qys", LangText(6873), "CSV",
            "ZRXP V3",      "CSV Column",           "Sandre XML"};
}

int CycleIndex(int32_t v)
{
    // An exact linear match on seconds: 7200 gives 13, and 90 is not in the table, so it gives -1.
    for (size_t i = 0; i < IPTCycleTable.size(); ++i)
        if (IPTCycleTable[i].Seconds == v)
            return int(i);
    return -1;
}

int DateFormatIndex(const QByteArray& tmpl)
{
    return formatIndex(CSVDateFormats, tmpl);
}

int TimeFormatIndex(const QByteArray& tmpl)
{
    return formatIndex(CSVTimeFormats, tmpl);
}

int OptColumnIndex(const QByteArray& tmpl)
{
    return formatIndex(CSVOptColumns, tmpl);
}

TSystemIPTFunc::TSystemIPTFunc()
{
    TypNr = TypIPTransmission;
    TaskID = 9;
    TypText = ToAnsi(LangText(6808));
    FrameClass = &FrameSysIPTClass;
    HelpCtx = 241;
    IndexNr = 1;
    // The default name joins the language text of the type with " A".
    Name = TypText + " A";
}

QByteArray TSystemIPTFunc::Caption() const
{
    QByteArray s = IPListCaption(IndexNr, Name);
    // The connection and cycle part appears only when a first connection is set.
    if (!ConnectionName1.isEmpty()) {
        const int c = CycleIndex(DataCycle);
        // A cycle missing from the table is shown as its plain number. For example, 28800 shows
        // "8h" and 45 shows "45".
        const QByteArray cycle = c >= 0 ? TrimBytes(IPTCycleTable[c].Caption) : QByteArray::number(DataCycle);
        s += "  [" + ConnectionName1 + "] [" + cycle + "]";
    }
    return s;
}

TParamTable<TSystemIPTFunc> TSystemIPTFunc::Params()
{
    // The whole table is returned whatever DataFormat is, so the CSV and XML parameters are
    // written for every format.
    return IPTParams;
}

QByteArray TSystemIPTFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    // Outside export mode, each transmission prints a single line with its name and type text.
    if (!XMLPrintMode) {
        ParamPrintLine(s, 1, "", 0, Name, ParamVariant(), TypText);
        return s;
    }
    // In export mode, only the transmission whose name matches the selected one writes an element.
    // With no selection, every transmission returns an empty string.
    if (SelectedExportTransmission.isEmpty() || SelectedExportTransmission != Name)
        return s;
    s += " <IPTRANSMISSION>\r\n";
    const std::pair<const char*, QByteArray> elements[] = {
        {"TRANSMISSIONNAME", Name},
        {"TRANSMISSIONSENSORS", DataChanToSend},
        {"TRANSMISSIONDATAFORMAT", IPTDataFormatCodeName(DataFormat)},
        {"TRANSMISSIONSERVERADDRESS", serverAddress(ServerName1)},
    };
    for (const auto& [tag, value] : elements) {
        // Each child line gets one leading space on top of ParamPrintLine's level 2, just as the
        // opening and closing tags carry one.
        s += ' ';
        ParamPrintLine(s, 2, tag, 0, ParamVariant(), value, ParamVariant());
    }
    s += " </IPTRANSMISSION>\r\n";
    return s;
}

// Runs after ReadParams has stored the records, which the In of parameter 27 left ending in '$'
// instead of gaining an extra CR.
void TSystemIPTFunc::ReadTemplate()
{
    // The raw reader has set the fields through ReadParams.
    DataChanToSendZMLxchID.replace('$', '\r');
}
