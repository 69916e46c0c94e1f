/*
 * Describes the dew-point block through its parameter table: a heading row, then the humidity
 * sensor (attribute 2, which may be none) and the temperature sensor (attribute 3, printed through
 * VirtualSensorText). The same two row labels serve the table, the interface texts and the
 * caption.
 */
#include "blocks/measurement/TaupunktFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TTaupunktFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> TaupunktParams[] = {
    {.Label = 5792},
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::VirtSsNrFeuchte, .LabelOf = TaupunktFeuchteLabel, .Level = 3, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxTaupunktVirtSsNrFeuchte"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::VirtSsNrTemp,    .LabelOf = TaupunktTempLabel,    .Level = 3,
     .Text = [](const F& f) { return VirtualSensorText(f.VirtSsNrTemp); }},
};
// clang-format on

} // namespace

QByteArray TaupunktFeuchteLabel()
{
    return LangBytes(5971) + " (0-100%)";
}

QByteArray TaupunktTempLabel()
{
    return LangBytes(928);
}

TTaupunktFunc::TTaupunktFunc()
{
    TypNr = TypDewPoint;
    TypText = LangBytes(5970);
    FrameClass = &FrameTaupunktClass;
    HelpCtx = 334;
    TaskID = 3;
}

TParamTable<TTaupunktFunc> TTaupunktFunc::Params()
{
    return TaupunktParams;
}

void TTaupunktFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    // Input 1 is the humidity sensor and may be none (true). Input 2 is the temperature sensor,
    // which is always set (false).
    InputInfo[1] = VirtualInterfaceText(VirtSsNrFeuchte, true, TaupunktFeuchteLabel());
    InputInfo[2] = VirtualInterfaceText(VirtSsNrTemp, false, TaupunktTempLabel());
}

void TTaupunktFunc::SetCaption()
{
    SetCurrentCaption("[]  " + TypText);
    // Both sensors become terminal tags of the block's tree node, after the caption.
    TreeNodeAddTerminalTag(VirtSsNrFeuchte, "", true);
    TreeNodeAddTerminalTag(VirtSsNrTemp, "", true);
}
