/*
 * Describes the PLC transmission block: SpsParams maps records 2 to 35 onto fields, and record 2
 * names the IP connection by instance. The two 30-row terminal lists go to the file as
 * CR-separated decimal texts and are rebuilt into fixed-size vectors when read. Identification
 * numbers are clamped into the unsigned 32-bit range rather than wrapped. The tree caption takes
 * its cycle text from the cycle table through SpsCycleIndex. The registration adds the block's
 * creator and a transmissions-list kind limited to one block.
 */
#include "blocks/station/ports/SysNIPSpsTransFunc.h"

#include "blocks/station/ip/IPLister.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"

#include <algorithm>
#include <limits>

namespace {

using F = TSysNIPSpsTransFunc;
using namespace ConfigBin;

// Clamps into the unsigned 32-bit range, so -5 gives 0 and 5000000000 gives 4294967295.
uint32_t heldUInt32(int64_t v)
{
    return uint32_t(std::clamp<int64_t>(v, 0, std::numeric_limits<uint32_t>::max()));
}

// The filled items as decimal texts, each followed by CR.
ParamVariant terminalText(const QVector<int32_t>& numbers, const QVector<int32_t>& values)
{
    // A row counts only when its terminal number is above 0, and the text comes from values at the
    // same row. Numbers {3,0,7} with values {10,20,30} give "10\r30\r". Rows after a zero row
    // therefore move up when read back.
    QByteArray s;
    for (int i = 0; i < numbers.size() && i < values.size(); ++i)
        if (numbers[i] > 0)
            s += QByteArray::number(values[i]) + '\r';
    return ParamVariant::fromString(s);
}

// Pieces up to each CR until an empty one; a piece that is no number is 0.
QVector<int32_t> terminalItems(const ParamVariant& v)
{
    // Starts with 30 zeros, so any row the text does not fill stays 0.
    QVector<int32_t> items(SpsTerminalRows, 0);
    const QList<QByteArray> pieces = TrimBytes(v.toString()).split('\r');
    for (int i = 0; i < pieces.size() && i < SpsTerminalRows; ++i) {
        const QByteArray piece = TrimBytes(pieces[i]);
        // The first empty piece ends the list: "5\r\r7" yields only 5. A trailing CR ends it the
        // same way. Pieces past row 30 are ignored.
        if (piece.isEmpty())
            break;
        bool ok = false;
        const int n = piece.toInt(&ok);
        // A piece that is not a number, such as "x", sets its row to 0, but reading goes on with
        // the next piece.
        items[i] = ok ? n : 0;
    }
    return items;
}

ParamVariant terminalsOut(const F& f)
{
    // The terminal numbers act as both filter and values, so only nonzero terminals are written.
    return terminalText(f.VKlemmeNrX, f.VKlemmeNrX);
}

ParamVariant addressesOut(const F& f)
{
    // Offsets are filtered by the terminal numbers, so an offset is written only beside a set
    // terminal, and both records hold the same number of rows.
    return terminalText(f.VKlemmeNrX, f.SpsAdrX);
}

template <QVector<int32_t> F::*Field> void itemsIn(F& f, const ParamVariant& v)
{
    f.*Field = terminalItems(v);
}

// Reads the value as 64-bit before clamping, so an out-of-range stored value is held at 0 or at
// the 32-bit maximum instead of wrapping.
template <uint32_t F::*Field> void heldIn(F& f, const ParamVariant& v)
{
    f.*Field = heldUInt32(v.toInt64());
}

// clang-format off
const TParamSpec<F> SpsParams[] = {
    {.Nr = 2,  .Tag = TagUInt16,    .Field = &F::IPConnectionInstanz},
    {.Nr = 3,  .Tag = TagUInt32,    .Field = &F::SPSID,                 .In = heldIn<&F::SPSID>},
    {.Nr = 4,  .Tag = TagUInt16,    .Field = &F::SPSIDAdr,              .Control = "SpinEditSPSIDAdr"},
    {.Nr = 5,  .Tag = TagStringNul, .Field = &F::IPAdr,                 .TextIn = TTextIn::Trimmed},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &F::SPSRackNr,             .Control = "SpinEditSPSRackNr"},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &F::SPSSlotNr,             .Control = "SpinEditSPSSlotNr"},
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &F::SPSAccessMode,         .Control = "SpinEditSPSAccessMode"},
    {.Nr = 9,  .Tag = TagUInt16,    .Field = &F::IPTimeout,             .Control = "SpinEditIPTimeout"},
    {.Nr = 10, .Tag = TagUInt16,    .Field = &F::SPSDatenbausteinNr,    .Control = "SpinEditSPSDatenbausteinNr"},
    {.Nr = 11, .Tag = TagUInt32,    .Field = &F::LoggerID,              .In = heldIn<&F::LoggerID>},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::LoggerIDAdr,           .Control = "SpinEditLoggerIDAdr"},
    {.Nr = 13, .Tag = TagUInt16,    .Field = &F::SPSReadyFlagAdr,       .Control = "SpinEditSPSReadyFlagAdr"},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::SPSReadyFlagBit,       .Control = "SpinEditSPSReadyFlagBit"},
    {.Nr = 15, .Tag = TagStringNul, .Field = &F::DataChanToSend,        .TextIn = TTextIn::Trimmed},
    {.Nr = 16, .Tag = TagUInt16,    .Field = &F::SPSDataCh1Adr,         .Control = "SpinEditSPSDataCh1Adr"},
    {.Nr = 17, .Tag = TagUInt16,    .Field = &F::SPSMwNewFlagAdr,       .Control = "SpinEditSPSMwNewFlagAdr"},
    {.Nr = 18, .Tag = TagUInt16,    .Field = &F::SPSMwErrorFlagAdr,     .Control = "SpinEditSPSMwErrorFlagAdr"},
    {.Nr = 19, .Tag = TagUInt16,    .Field = &F::SPSSignalNewDataAdr,   .Control = "SpinEditSPSSignalNewDataAdr"},
    {.Nr = 20, .Tag = TagUInt16,    .Field = &F::SPSLimit1Ch1Adr,       .Control = "SpinEditSPSLimit1Ch1Adr"},
    {.Nr = 21, .Tag = TagUInt16,    .Field = &F::SPSLimitFlagsAdr,      .Control = "SpinEditSPSLimitFlagsAdr"},
    {.Nr = 22, .Tag = TagUInt16,    .Field = &F::SPSPowerOkFlagAdr,     .Control = "SpinEditSPSPowerOkFlagAdr"},
    {.Nr = 23, .Tag = TagUInt32,    .Field = &F::DataCycle},
    {.Nr = 24, .Tag = TagUInt32,    .Field = &F::DataCycleOffset},
    {.Nr = 25, .Tag = TagUInt16,    .Field = &F::SPSTimeSyncAdr,        .Control = "SpinEditSPSTimeSyncAdr"},
    {.Nr = 26, .Tag = TagUInt16,    .Field = &F::SPSKeepAliveSignalAdr, .Control = "SpinEditSPSKeepAliveSignalAdr"},
    {.Nr = 27, .Tag = TagUInt16,    .Field = &F::SPSTimeOkFlagAdr,      .Control = "SpinEditSPSTimeOkFlagAdr"},
    {.Nr = 28, .Tag = TagUInt16,    .Field = &F::SPSTimeOkFlagBit,      .Control = "SpinEditSPSTimeOkFlagBit"},
    {.Nr = 29, .Tag = TagUInt16,    .Field = &F::SPSWaitTimeFlagAdr,    .Control = "SpinEditSPSWaitTimeFlagAdr"},
    {.Nr = 30, .Tag = TagUInt16,    .Field = &F::SPSWaitTimeFlagBit,    .Control = "SpinEditSPSWaitTimeFlagBit"},
    {.Nr = 31, .Tag = TagUInt16,    .Field = &F::SPSPowerOkFlagBit,     .Control = "SpinEditSPSPowerOkFlagBit"},
    {.Nr = 32, .Tag = TagStringNul, .Field = &F::VKlemmeNrX,            .Out = terminalsOut,  .In = itemsIn<&F::VKlemmeNrX>},
    {.Nr = 33, .Tag = TagStringNul, .Field = &F::SpsAdrX,               .Out = addressesOut,  .In = itemsIn<&F::SpsAdrX>},
    {.Nr = 34, .Tag = TagUInt16,    .Field = &F::SPSLastMwErrorFlagAdr, .Control = "SpinEditSPSLastMwErrorFlagAdr"},
    {.Nr = 35, .Tag = TagUInt16,    .Field = &F::SPSTimeSync,           .Control = "ChkBoxSPSTimeSync"},
    // Not stored: the connection chosen by name, copied with the block.
    {.Field = &F::IPConnectionName},
};
// clang-format on

} // namespace

int SpsCycleIndex(int32_t seconds)
{
    const int i = SysKomCycleIndex(seconds);
    // A negative index means the cycle is missing from the table; the default cycle of 60 seconds
    // is then looked up instead.
    return i >= 0 ? i : SysKomCycleIndex(SpsDefaultCycle);
}

uint32_t SpsIdOfText(const QByteArray& text)
{
    bool ok = false;
    // Text beyond the 64-bit range fails to convert and gives 0. " 42 " gives 42, "-1" gives 0,
    // and "99999999999" gives 4294967295.
    const qlonglong n = TrimBytes(text).toLongLong(&ok);
    return ok ? heldUInt32(n) : 0;
}

TSysNIPSpsTransFunc::TSysNIPSpsTransFunc()
{
    TypNr = TypPLCTransmission;
    TaskID = 9;
    TypText = GetSpsLangWord() + "(S7)";
    FrameClass = &FrameSysNIPSpsTransClass;
    HelpCtx = 254;
    // IndexNr starts at 0, and the list kind below takes no index from the pool.
    IndexNr = 0;
}

TParamTable<TSysNIPSpsTransFunc> TSysNIPSpsTransFunc::Params()
{
    return SpsParams;
}

QByteArray TSysNIPSpsTransFunc::Caption() const
{
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + GetSpsLangWord() + "(S7)";
    // Without a connection name, the caption ends after "(S7)" and shows no cycle.
    if (!IPConnectionName.isEmpty())
        s += "  [" + IPConnectionName + "] [" +
             TrimBytes(SpsCycleTable[size_t(SpsCycleIndex(DataCycle))].Caption) + "]";
    return s;
}

void RegisterSysNIPSpsTransFunc()
{
    RegisterFuncCreator(TypPLCTransmission, false,
                        [](int) { return std::make_unique<TSysNIPSpsTransFunc>(); });
    // Only one PLC transmission can be added; kindText starts with empty brackets until a
    // connection is chosen.
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypPLCTransmission,
                             .MenuPos = IPTransMenuPLC,
                             .MenuCaption = [] { return GetSpsLangWord() + "(S7)"; },
                             .Limit = [] { return 1; },
                             .LimitMessage = "No more PLC transmission possible!",
                             .IndexFromPool = false,
                             .Create = [](TTreeNode*, QByteArray& kindText) -> std::unique_ptr<TFuncObj> {
                                 kindText = GetSpsLangWord() + "(S7)  []";
                                 return std::make_unique<TSysNIPSpsTransFunc>();
                             }});
}
