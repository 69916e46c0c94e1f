/*
 * Holds the IP transmission block: its settings fields, their numbered stored parameters, its tree
 * caption, its XML export and its raw template form. It also holds the lookup tables of send
 * cycles and of CSV date, time and extra-column templates. WriteParams emits each field under a
 * fixed number and type tag, and ReadParams maps the same numbers back, so the two lists must stay
 * in step. For a raw template sink, WriteParams writes the CRs in the ZML exchange IDs as '$'.
 * After the raw reader has fed every number to ReadParams, ReadTemplate turns the '$' back into
 * CRs. IPServerBlockNamed lets the XML export find the server block a transmission names and print
 * its address.
 */
#include "blocks/station/SystemIPTFunc.h"

#include "blocks/station/SystemIPSFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QStringList>

namespace {

// Short aliases for the type tags that WriteParams passes with each parameter number.
constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t U32 = ConfigBin::TagUInt32;
constexpr uint16_t Str = ConfigBin::TagStringNul;
constexpr uint16_t U16Array = ConfigBin::TagArrayUInt16;

// Indexed by the DataFormat value, and position by position in line with the captions from
// IPTDataFormatItems, so a picked list index and its exported code name agree.
const char* const FormatCodeNames[IPTFormatCount] = {"ZAV-BIN",    "ZAV-BIN-EXT", "CUSTOM", "ZRXP",
                                                     "QYS",        "ZAV-ML",      "CSV",    "ZRXP V3",
                                                     "CSV Column", "Sandre XML"};

// Builds a UInt16 array parameter by a plain cast of each int, so a value outside 0 to 65535
// wraps, e.g. 70000 is stored as 4464.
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
    // Elements are read from index 1 up to highBound inclusive, so the first field takes element
    // 1; with a high bound of 1 and two fields only the first is set, and a value that is not an
    // array sets none.
    int i = 1;
    for (T* field : fields) {
        if (!a.isArray() || i > a.highBound())
            return;
        *field = T(a.at(i).toInt32());
        ++i;
    }
}

// Maps a stored template to its table row: empty text gives the default row 0, text equal to a
// predefined row's template gives that row, and any other text gives the last, custom-built row.
// The loop skips row 0 and the last row, whose templates are empty. With CSVTimeFormats,
// '<time(1,2)>:<time(3,2)>' gives 3 and '<time(1,2)>h' gives 6.
template <size_t N> int formatIndex(const std::array<TCSVFormat, N>& table, const QByteArray& tmpl)
{
    if (tmpl.isEmpty())
        return 0;
    for (size_t i = 1; i + 1 < N; ++i)
        if (tmpl == table[i].Template)
            return int(i);
    return int(N - 1);
}

// Picks the address field that matches the server's type: HTTP and HTTPS use the HTTP address, FTP
// the FTP address and socket the socket IP. An unknown name or any other type gives empty text.
QByteArray serverAddress(const QByteArray& name)
{
    const TSystemIPSFunc* s = IPServerBlockNamed(name);
    if (!s)
        return QByteArray();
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

// Searches the function tree for the server block with this name. The first loop moves to the
// first IP server node but gives up if a channel node comes before it. The second loop looks only
// at the unbroken run of IP server nodes and stops at the first node of another type. Without a
// tree, or with no matching name, the result is null.
TSystemIPSFunc* IPServerBlockNamed(const QByteArray& name)
{
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return nullptr;
    const int n = tree->Count();
    int i = 0;
    for (; i < n; ++i) {
        const TFuncObj* f = tree->Item(i)->Data();
        if (f && f->TypNr == TypIPServer)
            break;
        if (f && f->TypNr == TypChannel)
            return nullptr;
    }
    for (; i < n; ++i) {
        TFuncObj* f = tree->Item(i)->Data();
        if (!f || f->TypNr != TypIPServer)
            break;
        if (auto* s = dynamic_cast<TSystemIPSFunc*>(f); s && s->Name == name)
            return s;
    }
    return nullptr;
}

// Send cycles in seconds with fixed-width captions. CycleIndex matches exact seconds, so a cycle
// that is not in the table, such as 90, has no row and Caption prints the bare number.
const std::array<TIPTCycle, 20> IPTCycleTable = {{
    {0, "  ---"},     {60, " 1min"},    {120, " 2min"},   {180, " 3min"},   {240, " 4min"},
    {300, " 5min"},   {360, " 6min"},   {600, "10min"},   {720, "12min"},   {900, "15min"},
    {1200, "20min"},  {1800, "30min"},  {3600, " 1h  "},  {7200, " 2h  "},  {10800, " 3h  "},
    {14400, " 4h  "}, {21600, " 6h  "}, {28800, " 8h  "}, {43200, "12h  "}, {86400, "24h  "},
}};

// The date placeholders take (start, length) from the default yyyyMMdd text, as the labels show:
// MM-dd-YYYY reads 5,2 then 7,2 then 1,4. The empty templates of the first and last rows stand for
// default and custom-built.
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

// Same scheme on the default hhmmss text; hhmm takes the first four digits in one placeholder.
const std::array<TCSVFormat, 7> CSVTimeFormats = {{
    {"- default -  (hhmmss)", ""},
    {"hh.mm", "<time(1,2)>.<time(3,2)>"},
    {"hh.mm.ss", "<time(1,2)>.<time(3,2)>.<time(5,2)>"},
    {"hh:mm", "<time(1,2)>:<time(3,2)>"},
    {"hh:mm:ss", "<time(1,2)>:<time(3,2)>:<time(5,2)>"},
    {"hhmm", "<time(1,4)>"},
    {"- custom-built -", ""},
}};

// Extra CSV column templates, matched like the date and time rows through OptColumnIndex.
const std::array<TCSVFormat, 4> CSVOptColumns = {{
    {"- default -  (none)", ""},
    {"Station ID", "<station>"},
    {"UUID", "<uuid>"},
    {"- custom-built -", ""},
}};

// A negative format, or one at or above IPTFormatCount, gives empty text, which the XML export
// then prints as the format.
QByteArray IPTDataFormatCodeName(int32_t format)
{
    return format >= 0 && format < IPTFormatCount ? QByteArray(FormatCodeNames[format]) : QByteArray();
}

QStringList IPTDataFormatItems()
{
    return {LangText(6013), LangText(6013) + " XL", "Custom-built", "ZRXP", "ZAV Qys", LangText(6873), "CSV",
            "ZRXP V3",      "CSV Column",           "Sandre XML"};
}

// Returns -1 when no row has exactly these seconds; callers must check for it before they index
// IPTCycleTable.
int CycleIndex(int32_t v)
{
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

// A new block is numbered 1 and named after the type's language text plus ' A'.
TSystemIPTFunc::TSystemIPTFunc()
{
    TypNr = TypIPTransmission;
    TaskID = 9;
    TypText = ToAnsi(LangText(6808));
    FrameClass = &FrameSysIPTClass;
    HelpCtx = 241;
    IndexNr = 1;
    Name = TypText + " A";
}

// Creates the clone object on first use, lets the base class copy its state, then copies every
// TSystemIPTFields member through that base's assignment. If CloneObj holds another type, the
// fields are left uncopied.
void TSystemIPTFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPTFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSystemIPTFunc*>(CloneObj.get()))
        static_cast<TSystemIPTFields&>(*c) = *this;
}

// Block 2 named 'Hourly' on connection 'GPRS' with a 3600 s cycle gives '[2]  Hourly  [GPRS]
// [1h]'. A 90 s cycle shows '90', and with no first connection only the number and name appear.
QByteArray TSystemIPTFunc::Caption() const
{
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + Name;
    if (!ConnectionName1.isEmpty()) {
        const int c = CycleIndex(DataCycle);
        const QByteArray cycle = c >= 0 ? TrimBytes(IPTCycleTable[c].Caption) : QByteArray::number(DataCycle);
        s += "  [" + ConnectionName1 + "] [" + cycle + "]";
    }
    return s;
}

// Writes the fields under numbers 2 to 41, the same numbers that ReadParams switches on, with each
// text or number sent under the tag of its helper.
void TSystemIPTFunc::WriteParams(TParamSink& out)
{
    auto str = [&out](uint16_t nr, const QByteArray& s) {
        out.WriteParam(nr, Str, ParamVariant::fromString(s));
    };
    auto u16 = [&out](uint16_t nr, int32_t v) { out.WriteParam(nr, U16, ParamVariant::fromInt32(v)); };
    auto u32 = [&out](uint16_t nr, int32_t v) {
        out.WriteParam(nr, U32, ParamVariant::fromUInt32(uint32_t(v)));
    };
    // The name goes out brought to 40 bytes with NUL fill.
    str(2, PadRightCut(Name, 40, '\0'));
    u16(3, IndexNr);
    u32(4, DataCycle);
    // The two connection instances and the four server instances travel as UInt16 arrays, which
    // ReadParams takes back from element 1 on.
    out.WriteParam(5, U16Array, u16Array({ConnectionInstanz1, ConnectionInstanz2}));
    out.WriteParam(6, U16Array, u16Array({ServerInstanz1, ServerInstanz2, ServerInstanz3, ServerInstanz4}));
    u16(7, ServerRetries);
    u16(8, ConnectionRetries);
    u16(9, ServerMirroring);
    // The channel list is padded to 480 bytes only when it is shorter; a list of 480 bytes or more
    // goes out whole.
    str(10, DataChanToSend.size() < 480 ? PadRightCut(DataChanToSend, 480, '\0') : DataChanToSend);
    u16(11, DataFormat);
    u16(12, DataInfodata);
    str(13, DataCustomString);
    u32(14, DataCycleOffset);
    // The five limit levels go to numbers 15 to 19 in order, matching the p.Nr - 15 index in
    // ReadParams.
    for (int k = 0; k < 5; ++k)
        u32(uint16_t(15 + k), DataCycleLimitLvl[size_t(k)]);
    u16(20, DataXMLStationStatusInfo);
    out.WriteParam(21, U16Array,
                   u16Array({DataXMLStationEvErrors, DataXMLStationEvWarnings, DataXMLStationEvInfos}));
    out.WriteParam(22, U16Array, u16Array({DataXMLChanEvErrors, DataXMLChanEvWarnings, DataXMLChanEvInfos}));
    u16(23, DataXMLChanStatistics);
    u16(24, DataCompression);
    str(25, PadRightCut(SMTPReceiverAdrEmail, 100, '\0'));
    str(26, IPTReserve);
    // A raw template line holds no line break.
    const bool raw = out.RawTemplate();
    // The CRs are turned into '$' only for a raw template sink; ReadTemplate turns them back after
    // reading.
    str(27, raw ? QByteArray(DataChanToSendZMLxchID).replace('\r', '$') : DataChanToSendZMLxchID);
    u16(28, DataStream);
    str(29, DataCSVFieldSep);
    str(30, DataCSVDecSep);
    u16(31, DataUUIDIndexSN);
    str(32, DataCSVErrorValue);
    str(33, DataCSVDateFormat);
    str(34, DataCSVTimeFormat);
    str(35, DataCSVOptColumn);
    u16(36, DataCSVColHeaderChName);
    u16(37, DataCSVTimeOwnColumn);
    u16(38, DataCSVColHeader);
    u16(39, DataCSVColValueQuotes);
    u16(40, DataCycleRandomOffset);
    u16(41, DataCSVOptColumnAsLast);
}

// Sets one field from one stored parameter, chosen by its number; unknown numbers fall to the
// default branch, so extra parameters are ignored. text() trims the value, while asStored keeps
// edge blanks for the custom string and the two CSV separators.
void TSystemIPTFunc::ReadParams(const TReadParam& p)
{
    const ParamVariant& v = p.Value;
    auto text = [&v] { return TrimBytes(v.toString()); };
    // Only the stored terminator goes: a blank or TAB separator is the value.
    auto asStored = [&v] {
        QByteArray s = v.toString();
        while (s.endsWith('\0'))
            s.chop(1);
        return s;
    };
    switch (p.Nr) {
    case 2:
        Name = text();
        break;
    case 3:
        IndexNr = v.toInt32();
        break;
    case 4:
        DataCycle = v.toInt32();
        break;
    case 5:
        // Arrays come from p.Array rather than p.Value, and a shorter stored array leaves the
        // later instances unchanged.
        takeArray<int32_t>(p.Array, {&ConnectionInstanz1, &ConnectionInstanz2});
        break;
    case 6:
        takeArray<int32_t>(p.Array, {&ServerInstanz1, &ServerInstanz2, &ServerInstanz3, &ServerInstanz4});
        break;
    case 7:
        ServerRetries = v.toInt32();
        break;
    case 8:
        ConnectionRetries = v.toInt32();
        break;
    case 9:
        ServerMirroring = v.toInt32();
        break;
    case 10:
        DataChanToSend = text();
        break;
    case 11:
        DataFormat = v.toInt32();
        break;
    case 12:
        DataInfodata = v.toInt32();
        break;
    case 13:
        DataCustomString = asStored();
        break;
    case 14:
        DataCycleOffset = v.toInt32();
        break;
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
        // Numbers 15 to 19 map to levels 0 to 4; for example, 17 sets DataCycleLimitLvl[2].
        DataCycleLimitLvl[size_t(p.Nr - 15)] = v.toInt32();
        break;
    case 20:
        DataXMLStationStatusInfo = v.toInt32();
        break;
    case 21:
        takeArray<uint16_t>(p.Array,
                            {&DataXMLStationEvErrors, &DataXMLStationEvWarnings, &DataXMLStationEvInfos});
        break;
    case 22:
        takeArray<uint16_t>(p.Array, {&DataXMLChanEvErrors, &DataXMLChanEvWarnings, &DataXMLChanEvInfos});
        break;
    case 23:
        DataXMLChanStatistics = v.toInt32();
        break;
    case 24:
        DataCompression = v.toInt32();
        break;
    case 25:
        SMTPReceiverAdrEmail = text();
        break;
    case 26:
        IPTReserve = text();
        break;
    case 27:
        DataChanToSendZMLxchID = text();
        // The trim took the closing CR of the last entry.
        if (!DataChanToSendZMLxchID.isEmpty() && !DataChanToSendZMLxchID.endsWith('\r') &&
            !DataChanToSendZMLxchID.endsWith('$'))
            DataChanToSendZMLxchID += '\r';
        break;
    case 28:
        DataStream = v.toInt32();
        break;
    case 29:
        DataCSVFieldSep = asStored();
        break;
    case 30:
        DataCSVDecSep = asStored();
        break;
    case 31:
        DataUUIDIndexSN = v.toInt32();
        break;
    case 32:
        DataCSVErrorValue = text();
        break;
    case 33:
        DataCSVDateFormat = text();
        break;
    case 34:
        DataCSVTimeFormat = text();
        break;
    case 35:
        DataCSVOptColumn = text();
        break;
    case 36:
        DataCSVColHeaderChName = v.toInt32();
        break;
    case 37:
        DataCSVTimeOwnColumn = v.toInt32();
        break;
    case 38:
        DataCSVColHeader = v.toInt32();
        break;
    case 39:
        DataCSVColValueQuotes = v.toInt32();
        break;
    case 40:
        DataCycleRandomOffset = v.toInt32();
        break;
    case 41:
        DataCSVOptColumnAsLast = v.toInt32();
        break;
    default:
        break;
    }
}

// Outside XML print mode the result is one plain print line with the name. In XML mode, only the
// transmission selected for export, matched by name, yields an IPTRANSMISSION element with its
// name, sensor list, format code name and first server's address. Every other block returns empty
// text.
QByteArray TSystemIPTFunc::XMLPrintParams()
{
    QByteArray s;
    if (!XMLPrintMode) {
        ParamPrintLine(s, 1, "", 0, Name, ParamVariant(), TypText);
        return s;
    }
    // The empty check keeps a block with an empty name from matching when no transmission is
    // selected for export.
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
        s += ' ';
        ParamPrintLine(s, 2, tag, 0, ParamVariant(), value, ParamVariant());
    }
    s += " </IPTRANSMISSION>\r\n";
    return s;
}

// Does nothing without a template writer; otherwise it wraps the parameters from WriteParams in an
// IPTransmission module through the raw write path.
void TSystemIPTFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStartRaw("IPTransmission");
    TemplateFuncObj->WrParamsRaw(*this);
    TemplateFuncObj->WrModulStoreRaw();
}

// Every '$' in the exchange IDs becomes a CR again, undoing the substitution made when the
// template was written.
void TSystemIPTFunc::ReadTemplate()
{
    // The raw reader has set the fields through ReadParams.
    DataChanToSendZMLxchID.replace('$', '\r');
}
