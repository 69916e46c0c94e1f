/*
 * Defines the wind mean's parameter table, mode lists, caption and interface texts. The rows
 * without a number are group headings for the sensors, the terminals and the averaging modes. The
 * direction sensor row prints as text and has no list with "none", unlike the other three virtual
 * rows. The interval is passed down to the storing block through PassPrintContext.
 */
#include "blocks/measurement/MittelWindFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

namespace {

using F = TMittelWindFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> MittelWindParams[] = {
    {.Label = 5792},
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::VirtSsNrSpeed,         .Label = 5941, .Level = 3, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxMeanWindVirtSsNrSpeed"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::VirtSsNrDirection,     .Label = 5942, .Level = 3,
     .Text = [](const F& f) { return VirtualSensorText(f.VirtSsNrDirection); }},
    {.Label = 5794},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSpeed,     .Label = 5941, .Level = 3, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxMeanWindVirtKlemmeNrSpeed"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrDirection, .Label = 5942, .Level = 3, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxMeanWindVirtKlemmeNrDirection"},
    {.Label = 5943},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::AverModeSpeed,         .Label = 5941, .Level = 3, .Lines = F::SpeedModeLines},
    {.Nr = 7, .Tag = TagUInt16, .Field = &F::AverModeDirection,     .Label = 5942, .Level = 3, .Lines = F::DirectionModeLines},
    {.Nr = 8, .Tag = TagUInt32, .Field = &F::Intervall,             .Label = 5803, .Text = TimeText<&F::Intervall>},
    {.Nr = 9, .Tag = TagUInt32, .Field = &F::AnzGutWerte,           .Label = 5804},
};
// clang-format on

} // namespace

TMittelWindFunc::TMittelWindFunc()
{
    TypNr = TypWindMean;
    TypText = LangBytes(5940);
    FrameClass = &FrameMittelWindClass;
    HelpCtx = 333;
    TaskID = 2;
}

QList<QByteArray> TMittelWindFunc::SpeedModeLines()
{
    // The direction list extends this one, so indexes 0 and 1 mean the same mode in both lists.
    return {LangBytes(5944), LangBytes(5945)};
}

QList<QByteArray> TMittelWindFunc::DirectionModeLines()
{
    QList<QByteArray> lines = SpeedModeLines();
    // The Korvo family (DeviceType28Flag) leaves out the third direction mode, so
    // AverModeDirection 2 has no line there.
    if (!DeviceType28Flag)
        lines.append(LangBytes(5948));
    return lines;
}

QByteArray TMittelWindFunc::Caption() const
{
    QByteArray c = "[]  " + TypText;
    // The speed tag is added with true and the direction tag with false, and the two virtual
    // terminals are then appended by VirtTerminalListCaption.
    c = AddTerminalTagToCaption(c, VirtSsNrSpeed, QByteArray(), true);
    c = AddTerminalTagToCaption(c, VirtSsNrDirection, QByteArray(), false);
    return VirtTerminalListCaption(c, {VirtKlemmeNrSpeed, VirtKlemmeNrDirection});
}

TParamTable<TMittelWindFunc> TMittelWindFunc::Params()
{
    return MittelWindParams;
}

void TMittelWindFunc::PassPrintContext(TPrintContext& pc) const
{
    // The storing block below receives RaisedStoreInterval of the incoming interval and this
    // block's Intervall (3600 s by default).
    pc.XMLStoreInterval = RaisedStoreInterval(pc.XMLStoreInterval, Intervall);
}

void TMittelWindFunc::SetInterfaceInfo()
{
    // The base texts are set first, and entries 1 and 2 of both inputs and outputs are then
    // overwritten. Only the direction input passes false, as Caption does for its tag.
    TFuncObj::SetInterfaceInfo();
    InputInfo[1] = VirtualInterfaceText(VirtSsNrSpeed, true, LangBytes(5941));
    InputInfo[2] = VirtualInterfaceText(VirtSsNrDirection, false, LangBytes(5942));
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrSpeed, true, LangBytes(5941));
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeNrDirection, true, LangBytes(5942));
}

void TMittelWindFunc::SetCaption()
{
    SetCurrentCaption(Caption());
}
