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

const TParamSpec<F> MirevoParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::BetriebsMode},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::DimensionsMode},
    {.Nr = 5, .Tag = ConfigBin::TagFloat, .Field = &F::HoeheUeberPNP},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::Winkel},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::DoppellaufzeitUnterdrueckung},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrSignalPegel},
    {.Nr = 9, .Tag = ConfigBin::TagUInt16, .Field = &F::MinSignalPegel},
    {.Nr = 10, .Tag = ConfigBin::TagUInt16, .Field = &F::Momentanwert, .When = OnFamily28},
};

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
    TypNr = TypMirevo;
    TypText = "MIREVO";
    FrameClass = &FrameSsMIREVOClass;
    HelpCtx = 313;
    TaskID = 2;
    ImageNr = IsBrixomatFamily() ? 9 : 29;
}

void TSsMirevoFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, MirevoParams);
}

void TSsMirevoFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, MirevoParams);
}

void TSsMirevoFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, MirevoParams);
}

QByteArray TSsMirevoFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    const QByteArray line = MirevoInterfaceText();
    PrintSettingLine(s, 5739, IsBrixomatFamily() ? KlemmeLetter(Klemme) + " (" + line + ")" : line);
    PrintSettingLine(s, 5161, LineAt(MirevoModeLines(), BetriebsMode));
    PrintSettingLine(s, 5157, LineAt(MirevoUnitLines(BetriebsMode), DimensionsMode));
    if (BetriebsMode == 0)
        PrintSettingLine(s, 5776, FloatToStrDec(5, HoeheUeberPNP));
    else
        PrintSettingLine(s, 5777, QByteArray::number(Winkel));
    PrintSettingLine(s, 5779, LineAt(VirtualListLines(true), VirtKlemmeNrSignalPegel));
    PrintSettingLine(s, 5815, QByteArray::number(MinSignalPegel));
    if (OnFamily28())
        PrintSettingLine(s, 5572, YesNoText(Momentanwert == 0));
    return s;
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
