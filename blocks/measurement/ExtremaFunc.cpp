/*
 * Sets up the extreme-value block. Params hands a table of records to TTableBlock, and each record
 * ties a record number and tag to a field, a label and a page control. The constructor sets the
 * block's type identity. Three hooks follow: PassPrintContext changes the store interval passed to
 * the storing block according to Mode and StoreIntervalTime, SetInterfaceInfo names the parallel
 * sensor and terminal, and SetCaption chooses between a plain caption and an interval caption
 * according to Mode.
 */
#include "blocks/measurement/ExtremaFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TExtremaFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> ExtremaParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Mode,                 .Label = 5009, .Lines = F::ModeLines},
    {.Nr = 3, .Tag = TagUInt32, .Field = &F::Intervall,            .Label = 306,  .Text = TimeText<&F::Intervall>},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::StoreIntervalTime,    .TplFlag = true, .Label = 5921, .Text = FlagText<&F::StoreIntervalTime>,
     .Control = "ChkBoxExtremaStoreIntervalTime"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::VirtSsParallelSs,     .Label = 5792, .Lines = VirtualLinesWithNone},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::VirtKlemmeParallelSs, .Label = 5791, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxExtremaVirtKlemmeNrParallelSs"},
    // Not offered on the page: a terminal read from a file stays.
    {.Nr = 7, .Tag = TagUInt16, .Field = &F::VirtKlemmeUhrzeit, .NoTemplate = true},
};
// clang-format on

} // namespace

TExtremaFunc::TExtremaFunc()
{
    TypNr = TypExtrema;
    TypText = LangBytes(5920);
    FrameClass = &FrameExtremaClass;
    HelpCtx = 332;
    TaskID = 3;
}

QList<QByteArray> TExtremaFunc::ModeLines()
{
    return {LangBytes(56), LangBytes(57), LangBytes(5922)};
}

TParamTable<TExtremaFunc> TExtremaFunc::Params()
{
    return ExtremaParams;
}

// Worked cases: Mode 0 or 1 with the flag clear sends 0 downstream. Mode 2 with the flag clear
// leaves the incoming interval unchanged.
void TExtremaFunc::PassPrintContext(TPrintContext& pc) const
{
    // The extreme keeps the time it occurred unless it takes the interval's.
    if ((Mode == 0 || Mode == 1) && StoreIntervalTime == 0)
        pc.XMLStoreInterval = 0;
    // With the flag set, the incoming interval and Intervall go through RaisedStoreInterval
    // whatever the mode. This test comes after the first one, but that one applies only when the
    // flag is clear, so the two never both change the interval.
    if (StoreIntervalTime == 1)
        pc.XMLStoreInterval = RaisedStoreInterval(pc.XMLStoreInterval, Intervall);
}

// Starts from the base texts and then overwrites three entries: input 1 names the parallel virtual
// sensor, output 1 is blanked as "---", and output 2 names the parallel terminal.
void TExtremaFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    InputInfo[1] = VirtualInterfaceText(VirtSsParallelSs, true, LangBytes(5792));
    OutputInfo[1] = "---";
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeParallelSs, true, LangBytes(5791));
}

void TExtremaFunc::SetCaption()
{
    // The quick refresh leaves the daily min/max's caption alone.
    if (tableblock::QuickReDisp() || !Frame) {
        // Without a page, or during a quick refresh, only modes 0 and 1 set their interval
        // caption. The daily min/max caption is left as it is.
        if (Mode != 2)
            SetCurrentCaption(IntervalCaption(TypText, Intervall));
        return;
    }
    // A full refresh on a page sets the caption in every mode. Mode 2 gets the bare type text, and
    // the other modes get the type text together with Intervall.
    SetCurrentCaption(Mode == 2 ? TypText : IntervalCaption(TypText, Intervall));
}
