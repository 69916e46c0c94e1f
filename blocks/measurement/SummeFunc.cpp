/*
 * Defines the parameter table, captions and printout of the interval-total block. The table stores
 * the interval, the good-value count, the offset and three template flags. It also stores the
 * running-total virtual terminal, which is read from and written to templates of any family, but
 * only when OnFamily28 applies. The terminal list, the "[Vnn]" caption suffix and the tree node's
 * terminal list all depend on DeviceType28Flag.
 */
#include "blocks/measurement/SummeFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

namespace {

using F = TSummeFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> SummeParams[] = {
    {.Nr = 2, .Tag = TagUInt32, .Field = &F::Intervall,             .Label = 306,  .Text = TimeText<&F::Intervall>},
    {.Nr = 3, .Tag = TagUInt32, .Field = &F::AnzGutWerte,           .Label = 5804},
    {.Nr = 4, .Tag = TagUInt32, .Field = &F::IntervallOffset,       .Label = 5569, .Text = TimeText<&F::IntervallOffset>},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::UhrzeitIntervallMitte, .TplFlag = true, .Label = 5807, .Text = FlagText<&F::UhrzeitIntervallMitte>},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::AusgabeAktuelleSumme,  .TplFlag = true, .Label = 5808, .Text = FlagText<&F::AusgabeAktuelleSumme>,
     .Control = "ChkBoxSummeAktuellerWert"},
    {.Nr = 7, .Tag = TagUInt16, .Field = &F::DatumIntervallEnde,    .TplFlag = true, .LabelOf = F::DatumIntervallEndeCaption,
     .Text = FlagText<&F::DatumIntervallEnde>},
    {.Nr = 8, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSumme, .When = OnFamily28, .ReadAnyFamily = true, .TplAnyFamily = true,
     .Control = "CmbBoxSummeVirtKlemmeNr"},
};
// clang-format on

} // namespace

TSummeFunc::TSummeFunc()
{
    TypNr = TypTotal;
    TypText = LangBytes(13);
    FrameClass = &FrameSummeClass;
    HelpCtx = 325;
    TaskID = 3;
}

QList<QByteArray> TSummeFunc::TerminalLines()
{
    // Outside the DeviceType28Flag loggers there is no terminal list at all.
    return DeviceType28Flag ? VirtualListLines(true) : QList<QByteArray>();
}

QByteArray TSummeFunc::DatumIntervallEndeCaption()
{
    return LangBytes(5809) + "  (24:00:00)";
}

QByteArray TSummeFunc::Caption() const
{
    // The suffix uses two digits at least: VirtKlemmeNrSumme 3 gives " [V03]", and 0 adds no
    // suffix.
    QByteArray c = IntervalCaption(TypText, Intervall);
    if (DeviceType28Flag && VirtKlemmeNrSumme > 0)
        c += " [V" + IntToStrMinDigits(VirtKlemmeNrSumme, 2) + "]";
    return c;
}

TParamTable<TSummeFunc> TSummeFunc::Params()
{
    return SummeParams;
}

void TSummeFunc::PrintMore(QByteArray& s)
{
    // The export line names the sensor type as TOTAL.
    ParamPrintLine(s, 2, "SENSORTYPE", 0, ParamVariant(), QByteArray("TOTAL"), ParamVariant());
}

void TSummeFunc::PassPrintContext(TPrintContext& pc) const
{
    // The storing block below receives StoreInterval of the incoming interval instead of the
    // interval itself.
    pc.XMLStoreInterval = StoreInterval(pc.XMLStoreInterval);
}

void TSummeFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    // Takes the last two characters of the chosen terminal line, so "V01" contributes "01", and
    // puts them before the type text.
    OutputInfo[1] = LineAt(TerminalLines(), VirtKlemmeNrSumme).right(2) + LangBytes(13);
}

void TSummeFunc::SetCaption()
{
    // During a quick redisplay, or with no page open, only the interval caption is set; the Korvo
    // tree node also gets its terminal list. The full Caption, with its suffix, is used otherwise.
    if (tableblock::QuickReDisp() || !Frame) {
        SetCurrentCaption(IntervalCaption(TypText, Intervall));
        if (DeviceType28Flag)
            TreeNodeSetVirtTerminalList(CurrentCaption(), {VirtKlemmeNrSumme});
        return;
    }
    SetCurrentCaption(Caption());
}
