/*
 * Maps the frequency input's three stored parameters (terminal, lag time, operating mode) to
 * fields, print labels and page controls. The mode list gives one language text for each
 * BetriebsMode value, 0 to 2.
 */
#include "blocks/measurement/SsFrequenzFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsFrequenzFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> FreqParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,        .Label = 5739, .Text = TerminalText<F>,  .Control = "CmbBoxSsFreqKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::StabilLagTime, .Label = 5742,                           .Control = "SpinEditSsFreqLagTime"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::BetriebsMode,  .Label = 5161, .Lines = SsFreqModeLines, .Control = "CmbBoxSsFreqModus"},
};
// clang-format on

} // namespace

QList<QByteArray> SsFreqModeLines()
{
    // The line index is the stored BetriebsMode: 5911 for 0, 5912 for 1, 5913 for 2.
    return {LangBytes(5911), LangBytes(5912), LangBytes(5913)};
}

TSsFrequenzFunc::TSsFrequenzFunc()
{
    SetBlockType(
        *this, {.TypNr = TypFrequency, .TypText = LangBytes(5910), .Frame = &FrameSsFreqClass, .ImageNr = 5});
}

TParamTable<TSsFrequenzFunc> TSsFrequenzFunc::Params()
{
    return FreqParams;
}
