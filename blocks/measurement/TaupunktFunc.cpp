#include "blocks/measurement/TaupunktFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TTaupunktFunc;

const TParamSpec<F> TaupunktParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrFeuchte},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrTemp},
};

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

void TTaupunktFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, TaupunktParams);
}

void TTaupunktFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, TaupunktParams);
}

void TTaupunktFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, TaupunktParams);
}

void TTaupunktFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, TaupunktParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TTaupunktFunc::ReadTemplate()
{
    ReadTemplateParamTable(*this, TaupunktParams);
}

QByteArray TTaupunktFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5792, QByteArray());
    ParamPrintLine(s, 1, "", 3, LineAt(VirtualListLines(true), VirtualListIndex(VirtSsNrFeuchte, true)), "",
                   TaupunktFeuchteLabel());
    ParamPrintLine(s, 1, "", 3, LineAt(VirtualListLines(false), VirtualListIndex(VirtSsNrTemp, false)), "",
                   TaupunktTempLabel());
    return s;
}

void TTaupunktFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    InputInfo[1] = VirtualInterfaceText(VirtSsNrFeuchte, true, TaupunktFeuchteLabel());
    InputInfo[2] = VirtualInterfaceText(VirtSsNrTemp, false, TaupunktTempLabel());
}

void TTaupunktFunc::SetCaption()
{
    SetCurrentCaption("[]  " + TypText);
    TreeNodeAddTerminalTag(VirtSsNrFeuchte, "", true);
    TreeNodeAddTerminalTag(VirtSsNrTemp, "", true);
}
