/*
 * Describes the mean block through a parameter table that ties each stored number and tag to a
 * field, a printout label, a text rule and, for the centre-time flag, a template flag and a page
 * control. The constructor fixes the block's type, name, page class, help topic and task. The
 * caption joins the name with the interval, and the print context takes over the block's store
 * interval.
 */
#include "blocks/measurement/MittelungFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TMittelungFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> MittelParams[] = {
    {.Nr = 2, .Tag = TagUInt32, .Field = &F::Intervall,             .Label = 5803, .Text = TimeText<&F::Intervall>},
    {.Nr = 3, .Tag = TagUInt32, .Field = &F::AnzGutWerte,           .Label = 5804},
    {.Nr = 4, .Tag = TagUInt32, .Field = &F::IntervallOffset,       .Label = 5569, .Text = TimeText<&F::IntervallOffset>},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::UhrzeitIntervallMitte, .TplFlag = true, .Label = 5807, .Text = FlagText<&F::UhrzeitIntervallMitte>,
     .Control = "ChkBoxMittelUhrzeitIntervallMitte"},
};
// clang-format on

} // namespace

TMittelungFunc::TMittelungFunc()
{
    TypNr = TypMean;
    TypText = LangBytes(11);
    FrameClass = &FrameMittelClass;
    HelpCtx = 324;
    TaskID = 3;
}

TParamTable<TMittelungFunc> TMittelungFunc::Params()
{
    return MittelParams;
}

void TMittelungFunc::PassPrintContext(TPrintContext& pc) const
{
    // StoreInterval receives the interval the context already holds, and its result replaces that
    // value in the shared context, so anything reading pc afterwards sees the replacement.
    pc.XMLStoreInterval = StoreInterval(pc.XMLStoreInterval);
}

void TMittelungFunc::SetCaption()
{
    SetCurrentCaption(IntervalCaption(TypText, Intervall));
}
