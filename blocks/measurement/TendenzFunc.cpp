#include "blocks/measurement/TendenzFunc.h"

#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TTendenzFunc;

const TParamSpec<F> TendenzParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::AnzTotal},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::AnzBasic},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::AnzCompare},
    {.Nr = 5, .Tag = ConfigBin::TagFloat, .Field = &F::Hysteresis},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::GutWertePrz},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemme_Only},
};

} // namespace

int32_t TendenzClampWidth(int32_t width, int32_t total)
{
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

void TTendenzFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, TendenzParams);
}

void TTendenzFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, TendenzParams);
}

void TTendenzFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, TendenzParams);
}

void TTendenzFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, TendenzParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TTendenzFunc::ReadTemplate()
{
    ReadTemplateParamTable(*this, TendenzParams);
}

QByteArray TTendenzFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, QByteArray(TendenzPeriodWidthText), QByteArray());
    ParamPrintLine(s, 1, "", 3, QByteArray::number(AnzTotal), "", QByteArray(TendenzAnzTotalText));
    ParamPrintLine(s, 1, "", 3, QByteArray::number(AnzCompare), "", QByteArray(TendenzAnzCompareText));
    ParamPrintLine(s, 1, "", 3, QByteArray::number(AnzBasic), "", QByteArray(TendenzAnzBasicText));
    PrintSettingLine(s, 6155, FloatToStrDec(5, Hysteresis));
    PrintSettingLine(s, TendenzGutWertePrzLabel(), QByteArray::number(GutWertePrz));
    PrintSettingLine(s, 6157, LineAt(VirtualListLines(true), VirtKlemme_Only));
    return s;
}

void TTendenzFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    OutputInfo[1] = VirtualInterfaceText(VirtKlemme_Only, true, LangBytes(6157));
}
