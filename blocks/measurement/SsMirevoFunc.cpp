/*
 * Describes the radar block through a parameter table. The terminal and the double run time
 * suppression stay out of the template, the height and angle rows print only in their mode, and
 * the Momentanwert row exists only under OnFamily28. The helpers give mode-dependent unit lines,
 * the interface text with the fixed pair and a clamped minimum signal level. SetCaption adds the
 * pair tag and the signal level's virtual terminal.
 */
#include "blocks/measurement/SsMirevoFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

#include <algorithm>

namespace {

using F = TSsMirevoFunc;
using namespace ConfigBin;

QByteArray terminalText(const F& f)
{
    const QByteArray line = MirevoInterfaceText();
    // On IsBrixomatFamily the terminal letter precedes the settings in parentheses; on the other
    // families the line already starts with the pair.
    return IsBrixomatFamily() ? KlemmeLetter(f.Klemme) + " (" + line + ")" : line;
}

bool levelMode(const F& f)
{
    // The height prints only in mode 0 and the angle only otherwise, so any nonzero mode counts as
    // velocity.
    return f.BetriebsMode == 0;
}

bool velocityMode(const F& f)
{
    return f.BetriebsMode != 0;
}

// The double run time suppression below 50 % is off (0). Template
// attributes 2 to 8 are numbered on their own; the terminal and the double
// run time suppression are not in the template.
// clang-format off
const TParamSpec<F> MirevoParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Klemme,         .NoTemplate = true, .Label = 5739, .Text = terminalText, .Control = "CmbBoxSsMirevoKlemme"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::BetriebsMode,   .TplNr = 2, .Label = 5161, .Lines = MirevoModeLines},
    {.Nr = 4,  .Tag = TagUInt16, .Field = &F::DimensionsMode, .TplNr = 3, .Label = 5157,
     .Text = [](const F& f) { return LineAt(MirevoUnitLines(f.BetriebsMode), f.DimensionsMode); }, .Control = "CmbBoxSsMirevoDimension"},
    {.Nr = 5,  .Tag = TagFloat,  .Field = &F::HoeheUeberPNP,  .TplNr = 4, .Label = 5776,
     .Text = [](const F& f) { return FloatToStrDec(5, f.HoeheUeberPNP); }, .PrintIf = levelMode},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::Winkel,         .TplNr = 5, .Label = 5777, .PrintIf = velocityMode, .Control = "SpinEditSsMirevoGeschwWinkel"},
    {.Nr = 7,  .Tag = TagUInt16, .Field = &F::DoppellaufzeitUnterdrueckung, .NoTemplate = true, .Control = "SpinEditSsMirevoDoppellaufzeit"},
    {.Nr = 8,  .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSignalPegel, .TplNr = 6, .Label = 5779, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxSsMirevoVirtKlemmeNrSignalPegel"},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::MinSignalPegel, .TplNr = 7, .Label = 5815},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::Momentanwert,   .When = OnFamily28, .TplNr = 8, .TplAnyFamily = true, .Label = 5572,
     .Text = [](const F& f) { return YesNoText(f.Momentanwert == 0); }},
};
// clang-format on

} // namespace

QList<QByteArray> MirevoModeLines()
{
    return {LangBytes(367), LangBytes(5775)};
}

QList<QByteArray> MirevoUnitLines(int betriebsMode)
{
    // Any nonzero mode gives the velocity units. DimensionsMode indexes these lines, so 1 in mode
    // 1 reads "Foot [ft/s]".
    if (betriebsMode != 0)
        return {"Meter [m/s]", "Foot [ft/s]"};
    return {"Meter [m]", "Foot [ft]"};
}

QByteArray MirevoInterfaceText()
{
    const QByteArray line = "RS485 (2-Point), hdx, 9600Baud, 8N1";
    const QByteArray pair = SerialTerminalPair();
    // The pair "A 1-2" gives "A 1-2  (RS485 (2-Point), hdx, 9600Baud, 8N1)"; no pair gives the
    // bare line.
    return pair.isEmpty() ? line : pair + "  (" + line + ")";
}

int MirevoMinSignalLevel(const QByteArray& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Spaces are trimmed first: " 150 " gives 120, "10" gives 30, and "" or "abc" gives 70.
    return ok ? std::clamp(v, 30, 120) : 70;
}

TSsMirevoFunc::TSsMirevoFunc()
{
    SetBlockType(*this, {.TypNr = TypMirevo,
                         .TypText = "MIREVO",
                         .Frame = &FrameSsMIREVOClass,
                         .HelpCtx = 313,
                         .ImageNr = IsBrixomatFamily() ? 9 : 29});
}

TParamTable<TSsMirevoFunc> TSsMirevoFunc::Params()
{
    return MirevoParams;
}

void TSsMirevoFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrSignalPegel, true, LangBytes(5779));
}

void TSsMirevoFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    // The tag comes before the terminal list, so the list is given the tagged caption.
    AddSerialTerminalPairTag();
    TreeNodeSetVirtTerminalList(CurrentCaption(), {VirtKlemmeNrSignalPegel});
}
