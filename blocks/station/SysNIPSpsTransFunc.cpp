/*
 * Implements the PLC (S7) transmission block and helpers its page uses. All 34 parameters go
 * through the SpsParams table, which writing, reading and copying share. The terminal lists 32 and
 * 33 travel as CR-separated decimal text, and the terminal numbers decide which rows appear in
 * both. The two 32-bit IDs are clamped into the unsigned range on read. SpsChannelItems merges the
 * channel IDs stored in the block with the tree's channels that have a store block.
 */
#include "blocks/station/SysNIPSpsTransFunc.h"

#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"

#include <algorithm>
#include <limits>

namespace {

using T = TSysNIPSpsTransFunc;
constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t U32 = ConfigBin::TagUInt32;
constexpr uint16_t Str = ConfigBin::TagStringNul;

uint32_t heldUInt32(int64_t v)
{
    // Clamps to 0..4294967295 instead of wrapping, so -5 becomes 0 and 5000000000 becomes
    // 4294967295.
    return uint32_t(std::clamp<int64_t>(v, 0, std::numeric_limits<uint32_t>::max()));
}

// The filled items as decimal texts, each followed by CR.
ParamVariant terminalText(const QVector<int32_t>& numbers, const QVector<int32_t>& values)
{
    QByteArray s;
    // Only rows whose terminal number is above 0 are written. Example: numbers {3,0,7} and values
    // {10,20,30} give "10\r30\r".
    for (int i = 0; i < numbers.size() && i < values.size(); ++i)
        if (numbers[i] > 0)
            s += QByteArray::number(values[i]) + '\r';
    return ParamVariant::fromString(s);
}

// Pieces up to each CR until an empty one; a piece that is no number is 0.
QVector<int32_t> terminalItems(const ParamVariant& v)
{
    // The result always has SpsTerminalRows entries, with 0 for rows not filled.
    QVector<int32_t> items(SpsTerminalRows, 0);
    const QList<QByteArray> pieces = TrimBytes(v.toString()).split('\r');
    for (int i = 0; i < pieces.size() && i < SpsTerminalRows; ++i) {
        const QByteArray piece = TrimBytes(pieces[i]);
        // An empty piece ends the list, whether it comes from a trailing CR or two CRs in a row,
        // and later pieces are dropped. Example: "3\r7\r" gives 3, 7, then zeros.
        if (piece.isEmpty())
            break;
        bool ok = false;
        const int n = piece.toInt(&ok);
        items[i] = ok ? n : 0;
    }
    return items;
}

// Parameter 32 writes the terminal numbers and 33 the addresses of the same rows. Both pass
// VKlemmeNrX as the row filter to terminalText.
const TParamSpec<T> SpsParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &T::IPConnectionInstanz},
    {.Nr = 3,
     .Tag = U32,
     .Field = &T::SPSID,
     .In = [](T& f, const ParamVariant& v) { f.SPSID = heldUInt32(v.toInt64()); }},
    {.Nr = 4, .Tag = U16, .Field = &T::SPSIDAdr},
    {.Nr = 5, .Tag = Str, .Field = &T::IPAdr, .TextIn = TTextIn::Trimmed},
    {.Nr = 6, .Tag = U16, .Field = &T::SPSRackNr},
    {.Nr = 7, .Tag = U16, .Field = &T::SPSSlotNr},
    {.Nr = 8, .Tag = U16, .Field = &T::SPSAccessMode},
    {.Nr = 9, .Tag = U16, .Field = &T::IPTimeout},
    {.Nr = 10, .Tag = U16, .Field = &T::SPSDatenbausteinNr},
    {.Nr = 11,
     .Tag = U32,
     .Field = &T::LoggerID,
     .In = [](T& f, const ParamVariant& v) { f.LoggerID = heldUInt32(v.toInt64()); }},
    {.Nr = 12, .Tag = U16, .Field = &T::LoggerIDAdr},
    {.Nr = 13, .Tag = U16, .Field = &T::SPSReadyFlagAdr},
    {.Nr = 14, .Tag = U16, .Field = &T::SPSReadyFlagBit},
    {.Nr = 15, .Tag = Str, .Field = &T::DataChanToSend, .TextIn = TTextIn::Trimmed},
    {.Nr = 16, .Tag = U16, .Field = &T::SPSDataCh1Adr},
    {.Nr = 17, .Tag = U16, .Field = &T::SPSMwNewFlagAdr},
    {.Nr = 18, .Tag = U16, .Field = &T::SPSMwErrorFlagAdr},
    {.Nr = 19, .Tag = U16, .Field = &T::SPSSignalNewDataAdr},
    {.Nr = 20, .Tag = U16, .Field = &T::SPSLimit1Ch1Adr},
    {.Nr = 21, .Tag = U16, .Field = &T::SPSLimitFlagsAdr},
    {.Nr = 22, .Tag = U16, .Field = &T::SPSPowerOkFlagAdr},
    {.Nr = 23, .Tag = U32, .Field = &T::DataCycle},
    {.Nr = 24, .Tag = U32, .Field = &T::DataCycleOffset},
    {.Nr = 25, .Tag = U16, .Field = &T::SPSTimeSyncAdr},
    {.Nr = 26, .Tag = U16, .Field = &T::SPSKeepAliveSignalAdr},
    {.Nr = 27, .Tag = U16, .Field = &T::SPSTimeOkFlagAdr},
    {.Nr = 28, .Tag = U16, .Field = &T::SPSTimeOkFlagBit},
    {.Nr = 29, .Tag = U16, .Field = &T::SPSWaitTimeFlagAdr},
    {.Nr = 30, .Tag = U16, .Field = &T::SPSWaitTimeFlagBit},
    {.Nr = 31, .Tag = U16, .Field = &T::SPSPowerOkFlagBit},
    {.Nr = 32,
     .Tag = Str,
     .Field = &T::VKlemmeNrX,
     .Out = [](const T& f) { return terminalText(f.VKlemmeNrX, f.VKlemmeNrX); },
     .In = [](T& f, const ParamVariant& v) { f.VKlemmeNrX = terminalItems(v); }},
    {.Nr = 33,
     .Tag = Str,
     .Field = &T::SpsAdrX,
     .Out = [](const T& f) { return terminalText(f.VKlemmeNrX, f.SpsAdrX); },
     .In = [](T& f, const ParamVariant& v) { f.SpsAdrX = terminalItems(v); }},
    {.Nr = 34, .Tag = U16, .Field = &T::SPSLastMwErrorFlagAdr},
    {.Nr = 35, .Tag = U16, .Field = &T::SPSTimeSync},
};

} // namespace

int SpsCycleIndex(int32_t seconds)
{
    // If seconds matches no entry, the index of the SpsDefaultCycle entry is returned, or 0 if no
    // entry has that value either.
    int fallback = 0;
    for (int i = 0; i < int(SpsCycleTable.size()); ++i) {
        if (SpsCycleTable[i].Seconds == seconds)
            return i;
        if (SpsCycleTable[i].Seconds == SpsDefaultCycle)
            fallback = i;
    }
    return fallback;
}

uint32_t SpsIdOfText(const QByteArray& text)
{
    bool ok = false;
    const qlonglong n = TrimBytes(text).toLongLong(&ok);
    // Text that is not a number gives 0. A number outside the unsigned 32-bit range is clamped.
    return ok ? heldUInt32(n) : 0;
}

QList<TSpsChannelItem> SpsChannelItems(const TTreeNodes& tree, const QByteArray& stored)
{
    QList<TSpsChannelItem> items;
    // The stored text is a run of 4-byte channel IDs, each taken as an item marked true. A
    // trailing piece shorter than 4 bytes is ignored.
    for (qsizetype i = 0; i + 4 <= stored.size(); i += 4)
        items.append({stored.mid(i, 4), true});

    auto addChannel = [&items](const QByteArray& id, const QByteArray& name) {
        const QByteArray text = id + " / " + name;
        for (TSpsChannelItem& item : items)
            if (item.Text == id) {
                item.Text = text;
                return;
            }
        items.append({text, false});
    };
    const TKanalFunc* channel = nullptr;
    bool stores = false;
    // A channel counts only if a store block follows it before the next channel. The pending
    // channel is flushed when the next one starts, and once more after the walk.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* b = n->Data();
        if (!b)
            continue;
        if (b->TypNr == TypChannel) {
            if (channel && stores)
                addChannel(channel->Nr, TrimBytes(channel->Name));
            channel = dynamic_cast<const TKanalFunc*>(b);
            stores = false;
        } else if (b->TypNr == TypStore) {
            stores = true;
        }
    }
    if (channel && stores)
        addChannel(channel->Nr, TrimBytes(channel->Name));

    // Items still 4 bytes or shorter are stored IDs that no qualifying channel matched, and they
    // are dropped. Example: stored "00010002" where only channel 0001 has a store leaves "0001 /
    // name", marked true.
    items.removeIf([](const TSpsChannelItem& item) { return item.Text.size() <= 4; });
    return items;
}

TSysNIPSpsTransFunc::TSysNIPSpsTransFunc()
{
    TypNr = TypPLCTransmission;
    TaskID = 9;
    TypText = GetSpsLangWord() + "(S7)";
    FrameClass = &FrameSysNIPSpsTransClass;
    HelpCtx = 254;
    IndexNr = 0;
}

void TSysNIPSpsTransFunc::Clone()
{
    // The table copy covers only table fields; IPConnectionName lies outside it and is copied
    // here.
    if (auto* c = CloneByParamTable<TFuncObj>(*this, SpsParams))
        c->IPConnectionName = IPConnectionName;
}

void TSysNIPSpsTransFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SpsParams);
}

void TSysNIPSpsTransFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SpsParams);
}

QByteArray TSysNIPSpsTransFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, ParamVariant(), ParamVariant(), TypText);
    return s;
}

QByteArray TSysNIPSpsTransFunc::Caption() const
{
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + GetSpsLangWord() + "(S7)";
    // The bracket appears only when IPConnectionName is set. An unknown DataCycle shows the
    // default cycle's caption through SpsCycleIndex.
    if (!IPConnectionName.isEmpty())
        s += "  [" + IPConnectionName + "] [" + TrimBytes(SpsCycleTable[SpsCycleIndex(DataCycle)].Caption) +
             "]";
    return s;
}
