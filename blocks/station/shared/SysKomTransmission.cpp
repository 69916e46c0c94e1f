/*
 * Holds the interval tables of the self-timed transmissions, the lookups that map a stored number
 * of seconds to a combo index, and the conversions of the transmission block's encoded fields.
 * CalcGPRSDataPeriod20KB walks the function tree, rebuilds the shared GPRSChkKanalTable of
 * channels with their longest interval and storing flags, and from it estimates how many cycles
 * fit a fixed byte budget. ResetSysKomTransmissionState clears that table again. Decode looks for
 * the same Authorization tag that Encode writes.
 */
#include "blocks/station/shared/SysKomTransmission.h"

#include "common/Base64.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

// Values are seconds in ascending order; SysKomFillCycleIndex relies on that order when it caps an
// index at an upper level.
const std::array<TSysKomTableEntry, 20> SysKomCycleTable{{
    {0, "  ---"},     {60, " 1min"},    {120, " 2min"},   {180, " 3min"},   {240, " 4min"},
    {300, " 5min"},   {360, " 6min"},   {600, "10min"},   {720, "12min"},   {900, "15min"},
    {1200, "20min"},  {1800, "30min"},  {3600, " 1h  "},  {7200, " 2h  "},  {10800, " 3h  "},
    {14400, " 4h  "}, {21600, " 6h  "}, {28800, " 8h  "}, {43200, "12h  "}, {86400, "24h  "},
}};

namespace {

// Index 8 is one hour: QivonIntervalIndex falls back to it, and OrbcomIntervalTable starts there.
constexpr std::array<TSysKomTableEntry, 16> qivonIntervals{{
    {0, "---"},
    {300, " 5min"},
    {360, " 6min"},
    {600, "10min"},
    {720, "12min"},
    {900, "15min"},
    {1200, "20min"},
    {1800, "30min"},
    {3600, "  1h"},
    {7200, "  2h"},
    {10800, "  3h"},
    {14400, "  4h"},
    {21600, "  6h"},
    {28800, "  8h"},
    {43200, "12h"},
    {86400, "24h"},
}};

// The data periods are the intervals without "none", and two days.
constexpr std::array<TSysKomTableEntry, 16> qivonDataPeriods()
{
    std::array<TSysKomTableEntry, 16> periods{};
    // Moves entries 1..15 down one place, leaving slot 15 for 48 h, so the periods run from 300 s
    // to 172800 s.
    for (size_t i = 1; i < qivonIntervals.size(); ++i)
        periods[i - 1] = qivonIntervals[i];
    periods[15] = {172800, "48h"};
    return periods;
}

} // namespace

const std::array<TSysKomTableEntry, 16> QivonIntervalTable = qivonIntervals;
const std::array<TSysKomTableEntry, 16> QivonDataPeriodTable = qivonDataPeriods();

const std::array<TSysKomTableEntry, 20> InmarsatIntervalTable = SysKomCycleTable;
const std::array<TSysKomTableEntry, 20> SpsCycleTable = SysKomCycleTable;

// The ORBCOMM intervals are the Qivonel ones from one hour on.
const std::array<TSysKomTableEntry, 8> OrbcomIntervalTable = [] {
    std::array<TSysKomTableEntry, 8> intervals{};
    // Copies entries 8..15, one hour through 24 hours.
    for (size_t i = 0; i < intervals.size(); ++i)
        intervals[i] = qivonIntervals[8 + i];
    return intervals;
}();

// Shared state that each CalcGPRSDataPeriod20KB call rebuilds and ResetSysKomTransmissionState
// clears.
QVector<GPRSChkKanalRec> GPRSChkKanalTable;

namespace {

int exactIndex(TSysKomTable table, int32_t value, int fallback)
{
    // Only an exact match counts, with no rounding to a neighbour; otherwise the fallback is
    // returned.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].Value == value)
            return int(i);
    return fallback;
}

// The decimal value of a digit group; 0 when it is no number.
int decimalGroup(const QByteArray& digits)
{
    // Negative numbers count as 0 too.
    return std::max(0, StrToIntBlanksDef(digits, 0));
}

QByteArray hexDigits(int value, int width)
{
    // Upper-case hex padded to width; a wider value is not cut, so 300 at width 2 gives "12C".
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

int hexGroup(const QByteArray& digits)
{
    return std::max(0, HexStrToInt(digits, false));
}

const QByteArray AuthorizationTag = "Authorization: Basic ";

} // namespace

int SysKomCycleIndex(int32_t value)
{
    return exactIndex(SysKomCycleTable, value, -1);
}

int QivonIntervalIndex(int32_t value)
{
    // An unknown value shows as one hour (index 8).
    return exactIndex(QivonIntervalTable, value, 8);
}

int QivonDataPeriodIndex(int32_t value)
{
    // Rounds up to the first period at least as long as the value, so 400 s gives index 2 (10min)
    // and 0 gives index 0; anything over 48 h falls back to index 8 (2h).
    for (size_t i = 0; i < QivonDataPeriodTable.size(); ++i)
        if (QivonDataPeriodTable[i].Value >= value)
            return int(i);
    return 8;
}

int InmarsatIntervalIndex(int32_t value)
{
    return exactIndex(InmarsatIntervalTable, value, 0);
}

int OrbcomIntervalIndex(int32_t value)
{
    return exactIndex(OrbcomIntervalTable, value, 0);
}

QStringList SysKomTableCaptions(TSysKomTable table)
{
    QStringList captions;
    for (const TSysKomTableEntry& e : table)
        captions << QString::fromLatin1(e.Caption);
    return captions;
}

// Example: a field of 90 is not in the table, so the default 300 gives index 5; an upper level of
// 240 is at index 4, which is lower, so the result is index 4 and the field becomes 240.
int SysKomFillCycleIndex(int32_t& field, int32_t def, int32_t upperLevel, TSysKomTable table)
{
    int index = exactIndex(table, field, -1);
    // When neither the field nor the default is found, index 0 is used.
    if (index < 0)
        index = std::max(0, exactIndex(table, def, -1));
    if (upperLevel > 0) {
        const int upper = exactIndex(table, upperLevel, -1);
        // The cap applies only when the upper level is itself a table value.
        if (upper >= 0 && upper < index)
            index = upper;
    }
    // The field is written back, so after the call it holds the value of the returned index.
    field = table[size_t(index)].Value;
    return index;
}

QByteArray VRQAdrDecToHex(const QByteArray& dec)
{
    // Decimal digits 0..1, 2..5 and 6..9 become 2, 3 and 3 hex digits; for example, "0101230456"
    // gives "01" + "07B" + "1C8".
    return hexDigits(decimalGroup(dec.mid(0, 2)), 2) + hexDigits(decimalGroup(dec.mid(2, 4)), 3) +
           hexDigits(decimalGroup(dec.mid(6, 4)), 3);
}

QByteArray VRQAdrHexToDec(const QByteArray& hex)
{
    // The reverse: hex groups of 2, 3 and 3 digits become zero-padded decimal groups of 2, 4 and
    // 4, so "0107B1C8" gives back "0101230456".
    return IntToStrZero(hexGroup(hex.mid(0, 2)), 2) + IntToStrZero(hexGroup(hex.mid(2, 3)), 4) +
           IntToStrZero(hexGroup(hex.mid(5, 3)), 4);
}

QByteArray VRQKanalTypNoFromRows(std::span<const TVRQGridRow> rows)
{
    static const std::pair<const char*, int> types[] = {
        {"ETOR", 0}, {"EANA", 1}, {"ENUM", 2}, {"ECOM", 3}, {"LIAI", 5}};
    // 30 records of 5 bytes: a type-and-number byte, then up to 4 channel bytes; unused bytes stay
    // zero.
    QByteArray bytes(150, '\0');
    int record = 0;
    for (const TVRQGridRow& row : rows) {
        if (record >= 30)
            break;
        const QString kind = row.Type.left(4);
        int type = -1;
        for (const auto& [name, value] : types)
            if (kind == QLatin1String(name))
                type = value;
        // A row of any other kind is skipped and takes no record slot.
        if (type < 0)
            continue;
        // The number is cut to 5 bits and the type fills the top 3 bits, so ENUM with number 5
        // gives 2*32+5 = 69.
        const int number = StrToIntBlanksDef(ToAnsi(row.Number), 0) & 31;
        const int at = record * 5;
        bytes[at] = char(type * 32 | number);
        // Channel text is cut to 4 characters; a shorter text leaves zero padding.
        const QByteArray channel = ToAnsi(row.Channel.left(4));
        for (int i = 0; i < channel.size(); ++i)
            bytes[at + 1 + i] = channel[i];
        ++record;
    }
    return bytes;
}

int32_t CalcGPRSDataPeriod20KB(TTreeNodes& tree, const TSysKomTransmission& t)
{
    const int32_t format = t.STTGPRSProtTyp;
    // Only formats 0, 1, 3 and 4 have an estimate; any other format gives 0.
    if (format != 0 && format != 1 && format != 3 && format != 4)
        return 0;
    GPRSChkKanalTable.clear();
    GPRSChkKanalRec* row = nullptr;
    // Nodes come in tree order: each channel node starts a row, and the block nodes after it, up
    // to the next channel, set that row's interval and flags. Blocks before the first channel are
    // ignored.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        if (!f)
            continue;
        if (f->TypNr == TypChannel) {
            GPRSChkKanalTable.append(GPRSChkKanalRec());
            row = &GPRSChkKanalTable.last();
            // The trimmed second string parameter becomes the id that is compared with the 4-byte
            // ids of STTGPRSChanToSend.
            row->Nr = TrimBytes(TBlockParams(f).Str(2));
            continue;
        }
        if (!row)
            continue;
        const int typ = f->TypNr;
        if (typ != TypMeasCycle && typ != TypStore && typ != TypMean && typ != TypTotal &&
            typ != TypWindMean && typ != TypExtrema && typ != TypStoreDelta)
            continue;
        const TBlockParams p(f);
        switch (typ) {
        case TypMeasCycle:
            // A measuring cycle sets the interval outright; the other kinds only raise it when
            // their own interval is longer.
            row->Int = p.Int(2, -1);
            break;
        case TypStore:
            row->Store = true;
            break;
        case TypMean:
        case TypTotal:
            row->Int = std::max(row->Int, p.Int(2, -1));
            break;
        case TypWindMean:
            row->Int = std::max(row->Int, p.Int(8, -1));
            break;
        case TypExtrema:
            // An extrema block whose parameter 2 is 2 adds nothing.
            if (p.Int(2, 2) != 2) {
                row->Int = std::max(row->Int, p.Int(3, -1));
                if (p.Int(4, 0) == 0)
                    row->MitUz = true;
            }
            break;
        default: // delta storing
            row->MitUz = true;
            break;
        }
    }

    const int64_t cycle = t.STTGPRSCycle;
    int64_t count = 0;
    // The channel list is read as 4-byte ids; a trailing partial id is ignored.
    for (qsizetype i = 0; i + 4 <= t.STTGPRSChanToSend.size(); i += 4) {
        const QByteArray id = t.STTGPRSChanToSend.mid(i, 4);
        const auto it = std::find_if(GPRSChkKanalTable.cbegin(), GPRSChkKanalTable.cend(),
                                     [&](const GPRSChkKanalRec& r) { return r.Nr == id; });
        // A channel without an interval of its own sends nothing we could count.
        if (it == GPRSChkKanalTable.cend() || !it->Store || it->Int <= 0)
            continue;
        const int64_t d = it->Int;
        // Values per cycle, rounded up: a cycle of 900 s with an interval of 600 s gives 1 + 1 =
        // 2; a cycle of 0 would give 0, so the next line makes it 1.
        int64_t values = cycle / d + (cycle % d > 0 ? 1 : 0);
        if (cycle / d <= 0)
            values = 1;
        // Per-channel byte estimate; for example, format 0 without MitUz and 2 values gives 2*2+15
        // = 19.
        if (format == 0 || format == 1)
            count += it->MitUz ? 6 * values + 8 : 2 * values + 15;
        else if (format == 3)
            count += 23 * values + 85;
        else
            count += 24 * values + 85;
    }
    // Formats 0 and 1 add 15 bytes once for the whole message.
    if (format == 0 || format == 1)
        count += 15;
    // Above 256 bytes, format 0 rounds up to whole 256-byte blocks and scales by 128/115: 300
    // bytes become 2 blocks, and 512*128/115 = 569.7 rounds to 570.
    if (format == 0 && count > 256)
        count = int64_t(std::nearbyint(double((count / 256) + 1) * 256.0 * 128.0 / 115.0));
    // Keeps the division below from dividing by zero when no channel counted.
    if (count == 0)
        count = 1;
    // Whole cycles that fit the budget, at least one, times the cycle: 20000 / 570 = 35 cycles,
    // and 35 * 900 s = 31500 s.
    const int64_t budget = (format == 0 || format == 1) && t.STTGPRSInfodata == 1 ? 15000 : 20000;
    const int64_t result = std::max<int64_t>(1, budget / count) * cycle;
    // Clamped to the int32 range because the product of budget and cycle can exceed it.
    return int32_t(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

QByteArray EncodeSTTGPRSHTTPPostString(const TSysKomTransmission& t)
{
    // Without a user name there is no post string at all, even if a password is set.
    if (t.STTGPRSHTTPUsername.isEmpty())
        return QByteArray();
    // The placeholders stay: the logger fills in path, host and length.
    return "POST %s HTTP/1.1\r\nHost: %s\r\n" + AuthorizationTag +
           Base64EncodeStr(t.STTGPRSHTTPUsername + ":" + t.STTGPRSHTTPPassword) +
           "\r\nContent-Length: %d\r\nContent-Type: application/octet-stream\r\n";
}

void DecodeSTTGPRSHTTPPostString(TSysKomTransmission& t, const QByteArray& stored)
{
    t.STTGPRSHTTPUsername.clear();
    t.STTGPRSHTTPPassword.clear();
    // Without the tag both credentials stay empty, because they were cleared above.
    const qsizetype at = stored.indexOf(AuthorizationTag);
    if (at < 0)
        return;
    const qsizetype from = at + AuthorizationTag.size();
    const qsizetype cr = stored.indexOf('\r', from);
    bool ok = false;
    // The Base64 text runs to the next CR, or to the end when there is none; invalid Base64 leaves
    // both credentials empty.
    const QByteArray credentials = Base64DecodeStr(stored.mid(from, cr < 0 ? -1 : cr - from), &ok);
    if (!ok)
        return;
    const qsizetype colon = credentials.indexOf(':');
    // Without a colon the user name stays empty and the whole decoded text becomes the password;
    // the password is cut to 999 bytes.
    if (colon >= 0)
        t.STTGPRSHTTPUsername = credentials.left(colon);
    t.STTGPRSHTTPPassword = credentials.mid(colon + 1).left(999);
}

void ResetSysKomTransmissionState()
{
    // Clears only the channel table that CalcGPRSDataPeriod20KB builds.
    GPRSChkKanalTable.clear();
}
