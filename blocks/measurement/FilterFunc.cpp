/*
 * Holds the filter block's parameter records, its three mode lines, its type identity and its
 * caption. It also supplies a caption helper for any block that sends its value to a single
 * virtual terminal. The records tie mode, window width, number of good values and the single
 * terminal to the page's combo and spin boxes.
 */
#include "blocks/measurement/FilterFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TFilterFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> FilterParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Mode,            .Label = 5009, .Lines = FilterModeLines,      .Control = "CmbBoxFilterMode"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::PeriodWidth,     .Label = 5974,                                .Control = "SpinEditFilterPeriodWidth"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::AnzGutWerte,     .Label = 5804,                                .Control = "SpinEditFilterAnzGutWerte"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::VirtKlemme_Only, .Label = 5975, .Lines = VirtualLinesWithNone, .Control = "CmbBoxFilterVirtKlemmeOnly"},
};
// clang-format on

} // namespace

QList<QByteArray> FilterModeLines()
{
    return {LangBytes(5976), LangBytes(5977), LangBytes(5978)};
}

// Worked cases: a terminal of 7 gives a tree caption that lists that one terminal. A terminal of
// 0, meaning none, or any negative number gives the plain type text.
void SetVirtTerminalOnlyCaption(const QByteArray& typText, int32_t terminal)
{
    if (terminal > 0)
        TreeNodeSetVirtTerminalList(typText, {terminal});
    else
        SetCurrentCaption(typText);
}

TFilterFunc::TFilterFunc()
{
    TypNr = TypFilter;
    TypText = LangBytes(5973);
    FrameClass = &FrameFilterClass;
    HelpCtx = 329;
    TaskID = 3;
}

TParamTable<TFilterFunc> TFilterFunc::Params()
{
    return FilterParams;
}

// Output 1 names the only terminal the filtered value goes to, or shows that none is chosen.
void TFilterFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    OutputInfo[1] = VirtualInterfaceText(VirtKlemme_Only, true, LangBytes(5975));
}

// The caption follows VirtKlemme_Only, so changing the terminal changes how the node reads in the
// tree.
void TFilterFunc::SetCaption()
{
    SetVirtTerminalOnlyCaption(TypText, VirtKlemme_Only);
}
