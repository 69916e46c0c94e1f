/*
 * Defines the Dravex velocity sensor block. Its table sets the parameter number, its own template
 * number (TplNr), the print position and print conditions for each field: the terminal and the
 * Doppler fields never go into a template, and the Doppler entries print only with DopplerModus 1.
 * The instantaneous value exists only on family 28, and its template flag and printed yes are
 * inverted, yes meaning the field is 0. The constructor, SetInterfaceInfo and SetCaption fill in
 * the type data, the interface texts and the tree caption.
 */
#include "blocks/measurement/DravexVSensorFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"

namespace {

using F = TDravexVSensorFunc;

using namespace ConfigBin;

// The decimal count is a template argument, so each table entry can hold a plain function: 3
// decimals for lengths and levels, 1 for the angle.
template <int Nr> QByteArray decimals(float v)
{
    return FloatToStrDec(Nr, v);
}

// Template attributes 2 to 13 are numbered apart from the parameters from 6
// on; 14 is the instantaneous value, on every family. The terminal and the
// Doppler settings are not in a template.
// clang-format off
const TParamSpec<F> DravexVParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Klemme,        .NoTemplate = true, .Label = 5739, .Text = [](const F& f) { return DravexVTerminalText(f.Klemme); }, .PrintAt = 1,
     .Control = "CmbBoxDravexVKlemme"},
    {.Nr = 3,  .Tag = TagFloat,  .Field = &F::PfadLaenge,    .TplNr = 2, .Label = 5811, .Text = [](const F& f) { return decimals<3>(f.PfadLaenge); }, .PrintAt = 3},
    {.Nr = 4,  .Tag = TagFloat,  .Field = &F::Winkel,        .TplNr = 3, .Label = 5812, .Text = [](const F& f) { return decimals<1>(f.Winkel); },     .PrintAt = 4},
    {.Nr = 5,  .Tag = TagFloat,  .Field = &F::MinPegelStart, .TplNr = 4, .Label = 5813, .Text = [](const F& f) { return decimals<3>(f.MinPegelStart); }, .PrintAt = 5},
    {.Nr = 6,  .Tag = TagFloat,  .Field = &F::MinPegelStop,  .TplNr = 5, .Label = 5814, .Text = [](const F& f) { return decimals<3>(f.MinPegelStop); },  .PrintAt = 6},
    {.Nr = 7,  .Tag = TagUInt16, .Field = &F::MinSignalPegel, .TplNr = 6, .Label = 5815, .PrintAt = 7},
    {.Nr = 8,  .Tag = TagUInt16, .Field = &F::DopplerModus,  .NoTemplate = true, .Label = 5817, .Text = FlagText<&F::DopplerModus>, .PrintAt = 9,
     .PrintIf = [](const F& f) { return f.DopplerModus == 1; }},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::DopplerMinSignalLevel, .NoTemplate = true, .Label = 5815, .Level = 3, .PrintAt = 10,
     .PrintIf = [](const F& f) { return f.DopplerModus == 1; }},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::VirtSsNrPegel, .TplNr = 7, .Label = 5819, .Text = [](const F& f) { return VirtualSensorText(f.VirtSsNrPegel); },
     .PrintAt = 11},
    {.Label = 5794, .PrintAt = 12},
    {.Nr = 11, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrFlowV,       .TplNr = 8,  .Label = 5820, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 13,
     .Control = "CmbBoxDravexVVirtKlemmeNrFlowV"},
    {.Nr = 12, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrTAbs,        .TplNr = 9,  .Label = 5821, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 14,
     .Control = "CmbBoxDravexVVirtKlemmeNrTAbs"},
    {.Nr = 13, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrTDiff,       .TplNr = 10, .Label = 5822, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 15,
     .Control = "CmbBoxDravexVVirtKlemmeNrTDiff"},
    {.Nr = 14, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSignalLevel, .TplNr = 11, .Label = 5823, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 16,
     .Control = "CmbBoxDravexVVirtKlemmeNrSignalLevel"},
    {.Nr = 15, .Tag = TagUInt16, .Field = &F::VirtKlemmeNrDopplerFDelta, .NoTemplate = true},
    {.Nr = 16, .Tag = TagUInt16, .Field = &F::AnzHoldIfError, .TplNr = 12, .Label = 5816, .PrintAt = 8, .Control = "SpinEditDravexVAnzHoldIfError"},
    {.Nr = 17, .Tag = TagUInt16, .Field = &F::PfadNummer,     .TplNr = 13, .Label = 5818, .PrintAt = 2, .Control = "SpinEditDravexVPathNo"},
    {.Nr = 18, .Tag = TagUInt16, .Field = &F::Momentanwert, .When = OnFamily28, .TplNr = 14, .TplFlag = true, .TplInverted = true, .TplAnyFamily = true,
     .Label = 5572, .Text = [](const F& f) { return YesNoText(f.Momentanwert == 0); }, .PrintAt = 17},
};
// clang-format on

} // namespace

// On family 28 the text is always "C 1-2", whatever klemme holds; otherwise it is the terminal
// letter of klemme.
QByteArray DravexVTerminalText(int klemme)
{
    return OnFamily28() ? QByteArray("C 1-2") : KlemmeLetter(klemme);
}

TDravexVSensorFunc::TDravexVSensorFunc()
{
    // The image number depends on the family at construction: 29 on family 28, otherwise 9.
    SetBlockType(*this, {.TypNr = TypDravexVSensor,
                         .TypText = "Dravex " + LangBytes(5810),
                         .Frame = &FrameDravexVSsClass,
                         .HelpCtx = 344,
                         .ImageNr = OnFamily28() ? 29 : 9});
}

TParamTable<TDravexVSensorFunc> TDravexVSensorFunc::Params()
{
    return DravexVParams;
}

void TDravexVSensorFunc::SetInterfaceInfo()
{
    // The base class fills the interface texts first; input 2 and outputs 1 to 4 are then
    // overwritten.
    TSensorFunc::SetInterfaceInfo();
    InputInfo[2] = VirtualInterfaceText(VirtSsNrPegel, false, LangBytes(5819));
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrFlowV, true, LangBytes(5820));
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeNrTAbs, true, LangBytes(5821));
    OutputInfo[3] = VirtualInterfaceText(VirtKlemmeNrTDiff, true, LangBytes(5822));
    OutputInfo[4] = VirtualInterfaceText(VirtKlemmeNrSignalLevel, true, LangBytes(5823));
}

void TDravexVSensorFunc::SetCaption()
{
    // The base caption comes first and the tags are appended to it. On family 28 the terminal text
    // is added with -1 as the number.
    TSensorFunc::ReDispParams();
    if (OnFamily28())
        TreeNodeAddTerminalTag(-1, DravexVTerminalText(Klemme), false);
    TreeNodeAddTerminalTag(VirtSsNrPegel, "", false);
    // The list is built on the caption as it stands after the tags, covering five terminals, the
    // Doppler frequency delta included.
    TreeNodeSetVirtTerminalList(CurrentCaption(), {VirtKlemmeNrFlowV, VirtKlemmeNrTAbs, VirtKlemmeNrTDiff,
                                                   VirtKlemmeNrSignalLevel, VirtKlemmeNrDopplerFDelta});
}
