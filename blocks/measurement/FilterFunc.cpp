#include "blocks/measurement/FilterFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TFilterFunc;

const TParamSpec<F> FilterParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Mode},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::PeriodWidth},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::AnzGutWerte},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemme_Only},
};

} // namespace

QList<QByteArray> FilterModeLines()
{
    return {LangBytes(5976), LangBytes(5977), LangBytes(5978)};
}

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

void TFilterFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, FilterParams);
}

void TFilterFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, FilterParams);
}

void TFilterFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, FilterParams);
}

void TFilterFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, FilterParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TFilterFunc::ReadTemplate()
{
    ReadTemplateParamTable(*this, FilterParams);
}

QByteArray TFilterFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5009, LineAt(FilterModeLines(), Mode));
    PrintSettingLine(s, 5974, QByteArray::number(PeriodWidth));
    PrintSettingLine(s, 5804, QByteArray::number(AnzGutWerte));
    PrintSettingLine(s, 5975, LineAt(VirtualListLines(true), VirtKlemme_Only));
    return s;
}

void TFilterFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    OutputInfo[1] = VirtualInterfaceText(VirtKlemme_Only, true, LangBytes(5975));
}

void TFilterFunc::SetCaption()
{
    SetVirtTerminalOnlyCaption(TypText, VirtKlemme_Only);
}
