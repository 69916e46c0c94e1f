#include "blocks/measurement/SsLFFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsLFFunc;

const TParamSpec<F> LFParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrTemp},
    {.Nr = 4, .Tag = ConfigBin::TagFloat, .Field = &F::LFZellkonstante},
    {.Nr = 5, .Tag = ConfigBin::TagFloat, .Field = &F::LFTempKoeff},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::LFRefTemp},
};

// The limits apply to the value as the logger gets it (32 bits).
float clamped(const QByteArray& text, double def, double max)
{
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
    return clamped(text, 0.609, 200);
}

float SsLFTempKoeffFromText(const QByteArray& text)
{
    return clamped(text, 2.1, 5);
}

TSsLFFunc::TSsLFFunc()
{
    TypNr = TypConductivity;
    TypText = LangBytes(5746);
    ImageNr = 6;
    FrameClass = &FrameSsLFClass;
    TaskID = 2;
    HelpCtx = 0;
}

void TSsLFFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, LFParams);
}

void TSsLFFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, LFParams);
}

void TSsLFFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, LFParams);
}

QByteArray TSsLFFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, KlemmeLetter(Klemme));
    PrintSettingLine(s, 5751, LineAt(SsLFRefTempLines(), LFRefTemp));
    PrintSettingLine(s, 5747, SsLFZellkonstanteText(LFZellkonstante));
    PrintSettingLine(s, 5748, SsLFTempKoeffText(LFTempKoeff));
    PrintSettingLine(s, 5749, LineAt(VirtualListLines(false), VirtualListIndex(VirtSsNrTemp, false)));
    return s;
}

void TSsLFFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    InputInfo[2] = VirtualInterfaceText(VirtSsNrTemp, false, LangBytes(5749));
}

void TSsLFFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    TreeNodeAddTerminalTag(VirtSsNrTemp, "", false);
}
