/*
 * Describes the tendency block through its parameter table: three widths, a hysteresis, a share of
 * valid values and an optional virtual terminal. PrintAt sets the printout order apart from the
 * attribute numbers, so the total prints before the comparison width and that before the basic
 * width. The first entry has no number and only prints a heading. TendenzClampWidth keeps a basic
 * or comparison width inside the total.
 */
#include "blocks/measurement/TendenzFunc.h"

#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"

namespace {

using F = TTendenzFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> TendenzParams[] = {
    {.LabelOf = FixedLabel<&TendenzPeriodWidthText>, .PrintAt = 1},
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::AnzTotal,        .LabelOf = FixedLabel<&TendenzAnzTotalText>,   .Level = 3, .PrintAt = 2, .Control = "SpinEditTendenzAnzTotal"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::AnzBasic,        .LabelOf = FixedLabel<&TendenzAnzBasicText>,   .Level = 3, .PrintAt = 4},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::AnzCompare,      .LabelOf = FixedLabel<&TendenzAnzCompareText>, .Level = 3, .PrintAt = 3},
    {.Nr = 5, .Tag = TagFloat,  .Field = &F::Hysteresis,      .Label = 6155, .Text = DecimalText<&F::Hysteresis>, .PrintAt = 5},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::GutWertePrz,     .LabelOf = TendenzGutWertePrzLabel,             .PrintAt = 6, .Control = "SpinEditTendenzGutWertePrz"},
    {.Nr = 7, .Tag = TagUInt16, .Field = &F::VirtKlemme_Only, .Label = 6157, .Lines = VirtualLinesWithNone,    .PrintAt = 7, .Control = "CmbBoxTendenzVirtKlemmeOnly"},
};
// clang-format on

} // namespace

int32_t TendenzClampWidth(int32_t width, int32_t total)
{
    // Worked cases: width 12 with total 10 gives 9, and width 0 gives 1. With total 1 the first
    // step gives 0 and the second raises it to 1, so the result is never below 1 even when that
    // reaches the total.
    if (width >= total)
        width = total - 1;
    if (width <= 0)
        width = 1;
    return width;
}

QByteArray TendenzGutWertePrzLabel()
{
    return LangBytes(5804) + "  [%]";
}

TTendenzFunc::TTendenzFunc()
{
    TypNr = TypTendency;
    TypText = LangBytes(6320);
    FrameClass = &FrameTendenzClass;
    HelpCtx = 330;
    TaskID = 3;
}

TParamTable<TTendenzFunc> TTendenzFunc::Params()
{
    return TendenzParams;
}

void TTendenzFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    // Output 1 describes the chosen virtual terminal, or none when VirtKlemme_Only is 0.
    OutputInfo[1] = VirtualInterfaceText(VirtKlemme_Only, true, LangBytes(6157));
}

void TTendenzFunc::SetCaption()
{
    // The caption names only the one virtual terminal the tendency goes to.
    SetVirtTerminalOnlyCaption(TypText, VirtKlemme_Only);
}
