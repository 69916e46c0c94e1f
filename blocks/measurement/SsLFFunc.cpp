/*
 * Describes the conductivity block's stored parameters and the text conversions of its two float
 * settings, the cell constant and the temperature coefficient, which the page shows as edits
 * rather than lists. SetInterfaceInfo and SetCaption add the virtual temperature sensor to the
 * interface info and the node caption.
 */
#include "blocks/measurement/SsLFFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsLFFunc;
using namespace ConfigBin;

QByteArray cellText(const F& f)
{
    return SsLFZellkonstanteText(f.LFZellkonstante);
}

QByteArray coeffText(const F& f)
{
    return SsLFTempKoeffText(f.LFTempKoeff);
}

// clang-format off
const TParamSpec<F> LFParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,
     .Label = 5739, .Text = TerminalText<F>,                         .PrintAt = 1, .Control = "CmbBoxSsLFKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::VirtSsNrTemp,
     .Label = 5749, .Lines = VirtualLinesWithoutNone, .LineBase = 1, .PrintAt = 5, .Control = "CmbBoxSsLFVirtSsTemperatur"},
    {.Nr = 4, .Tag = TagFloat,  .Field = &F::LFZellkonstante,
     .Label = 5747, .Text = cellText,                                .PrintAt = 3},
    {.Nr = 5, .Tag = TagFloat,  .Field = &F::LFTempKoeff,
     .Label = 5748, .Text = coeffText,                               .PrintAt = 4},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::LFRefTemp,
     .Label = 5751, .Lines = SsLFRefTempLines,                       .PrintAt = 2, .Control = "CmbBoxSsLFRefTemperatur"},
};
// clang-format on

// The limits apply to the value as the logger gets it (32 bits).
float clamped(const QByteArray& text, double def, double max)
{
    // The negated tests also hold a NaN result, which fails every comparison and ends at max:
    // "300" gives 200 for the cell constant, and "0" or "-1" gives 0.001.
    float v = float(StrToFloatTolDef(text, def));
    if (!(v <= max))
        v = float(max);
    if (!(v >= 0.001))
        v = 0.001f;
    return v;
}

} // namespace

QList<QByteArray> SsLFRefTempLines()
{
    return {"25\xB0"
            "C",
            "20\xB0"
            "C"};
}

QByteArray SsLFZellkonstanteText(float value)
{
    return FloatToStrDec(5, value);
}

QByteArray SsLFTempKoeffText(float value)
{
    return FloatToStrDec(3, value);
}

float SsLFZellkonstanteFromText(const QByteArray& text)
{
    // The default 0.609 matches the field's initial value; the result lies in 0.001..200.
    return clamped(text, 0.609, 200);
}

float SsLFTempKoeffFromText(const QByteArray& text)
{
    // The default 2.1 matches the field's initial value; the result lies in 0.001..5.
    return clamped(text, 2.1, 5);
}

TSsLFFunc::TSsLFFunc()
{
    SetBlockType(
        *this,
        {.TypNr = TypConductivity, .TypText = LangBytes(5746), .Frame = &FrameSsLFClass, .ImageNr = 6});
}

TParamTable<TSsLFFunc> TSsLFFunc::Params()
{
    return LFParams;
}

void TSsLFFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    // Input 2 names the virtual sensor whose water temperature drives the compensation.
    InputInfo[2] = VirtualInterfaceText(VirtSsNrTemp, false, LangBytes(5749));
}

void TSsLFFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    // The temperature sensor's tag is added after the base caption is built.
    TreeNodeAddTerminalTag(VirtSsNrTemp, "", false);
}
