#include "blocks/measurement/SsMirevoFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

#include <algorithm>

namespace {

using F = TSsMirevoFunc;
using namespace ConfigBin;

QByteArray terminalText(const F& f)
{
    const QByteArray line = MirevoInterfaceText();
    return IsBrixomatFamily() ? KlemmeLetter(f.Klemme) + " (" + line + ")" : line;
}

bool levelMode(const F& f)
{
    return f.BetriebsMode == 0;
}

bool velocityMode(const F& f)
{
    return f.BetriebsMode != 0;
}

// The double run time suppression below 50 % is off (0).
// clang-format off
const TParamSpec<F> MirevoParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Klemme,         .Label = 5739, .Text = terminalText, .Control = "CmbBoxSsMirevoKlemme"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::BetriebsMode,   .Label = 5161, .Lines = MirevoModeLines},
    {.Nr = 4,  .Tag = TagUInt16, .Field = &F::DimensionsMode, .Label = 5157,
     .Text = [](const F& f) { return LineAt(MirevoUnitLines(f.BetriebsMode), f.DimensionsMode); }, .Control = "CmbBoxSsMirevoDimension"},
    {.Nr = 5,  .Tag = TagFloat,  .Field = &F::HoeheUeberPNP,  .Label = 5776,
     .Text = [](const F& f) { return FloatToStrDec(5, f.HoeheUeberPNP); }, .PrintIf = levelMode},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::Winkel,         .Label = 5777, .PrintIf = velocityMode, .Control = "SpinEditSsMirevoGeschwWinkel"},
    {.Nr = 7,  .Tag = TagUInt16, .Field = &F::DoppellaufzeitUnterdrueckung, .Control = "SpinEditSsMirevoDoppellaufzeit"},
    {.Nr = 8,  .Tag = TagUInt16, .Field = &F::VirtKlemmeNrSignalPegel, .Label = 5779, .Lines = VirtualLinesWithNone,
     .Control = "CmbBoxSsMirevoVirtKlemmeNrSignalPegel"},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::MinSignalPegel, .Label = 5815},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::Momentanwert,   .When = OnFamily28, .Label = 5572,
     .Text = [](const F& f) { return YesNoText(f.Momentanwert == 0); }},
};
// clang-format on

// Template attributes 2 to 8 (their numbers are not the parameter numbers);
// the terminal and the double run time suppression are not in the template.
int32_t F::*const TemplateIntFields[] = {&F::BetriebsMode, &F::DimensionsMode,          nullptr,
                                         &F::Winkel,       &F::VirtKlemmeNrSignalPegel, &F::MinSignalPegel,
                                         &F::Momentanwert};

} // namespace

QList<QByteArray> MirevoModeLines()
{
    return {LangBytes(367), LangBytes(5775)};
}

QList<QByteArray> MirevoUnitLines(int betriebsMode)
{
    if (betriebsMode != 0)
        return {"Meter [m/s]", "Foot [ft/s]"};
    return {"Meter [m]", "Foot [ft]"};
}

QByteArray MirevoInterfaceText()
{
    const QByteArray line = "RS485 (2-Point), hdx, 9600Baud, 8N1";
    const QByteArray pair = SerialTerminalPair();
    return pair.isEmpty() ? line : pair + "  (" + line + ")";
}

int MirevoMinSignalLevel(const QByteArray& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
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

void TSsMirevoFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    for (int i = 0; i < 7; ++i)
        TemplateFuncObj->WrParam1(i + 2, TemplateIntFields[i]
                                             ? ParamVariant::fromInt32(this->*TemplateIntFields[i])
                                             : ParamVariant::fromSingle(HoeheUeberPNP));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsMirevoFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    for (int i = 0; i < 7; ++i) {
        if (!TemplateIntFields[i]) {
            HoeheUeberPNP =
                float(TemplateFuncObj->RdParam(i + 2, ParamVariant::fromSingle(HoeheUeberPNP)).toDouble());
            continue;
        }
        int32_t& field = this->*TemplateIntFields[i];
        field = TemplateFuncObj->RdParam(i + 2, ParamVariant::fromInt32(field)).toInt32();
    }
}

void TSsMirevoFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    AddSerialTerminalPairTag();
    TreeNodeSetVirtTerminalList(CurrentCaption(), {VirtKlemmeNrSignalPegel});
}
