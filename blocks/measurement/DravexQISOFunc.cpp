#include "blocks/measurement/DravexQISOFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TDravexQISOFunc;

// Template attributes are numbered like the parameters.
const TParamSpec<F> DravexQISOParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsPegel},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsV1},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsV2},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsV3},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsV4},
    {.Nr = 7, .Tag = ConfigBin::TagFloat, .Field = &F::HeightBed},
    {.Nr = 8, .Tag = ConfigBin::TagFloat, .Field = &F::Height1},
    {.Nr = 9, .Tag = ConfigBin::TagFloat, .Field = &F::Height2},
    {.Nr = 10, .Tag = ConfigBin::TagFloat, .Field = &F::Height3},
    {.Nr = 11, .Tag = ConfigBin::TagFloat, .Field = &F::Height4},
    {.Nr = 12, .Tag = ConfigBin::TagFloat, .Field = &F::WidthBed},
    {.Nr = 13, .Tag = ConfigBin::TagFloat, .Field = &F::Width1},
    {.Nr = 14, .Tag = ConfigBin::TagFloat, .Field = &F::Width2},
    {.Nr = 15, .Tag = ConfigBin::TagFloat, .Field = &F::Width3},
    {.Nr = 16, .Tag = ConfigBin::TagFloat, .Field = &F::Width4},
    {.Nr = 17, .Tag = ConfigBin::TagFloat, .Field = &F::kFactorBed},
    {.Nr = 18, .Tag = ConfigBin::TagFloat, .Field = &F::kFactorSurface},
    {.Nr = 19, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlQ1},
    {.Nr = 20, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlQ2},
    {.Nr = 21, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlQ3},
    {.Nr = 22, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlQ4},
    {.Nr = 23, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlQ5},
    {.Nr = 24, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlVBed},
    {.Nr = 25, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlVSurface},
};

} // namespace

TDravexQISOFunc::TDravexQISOFunc()
{
    TypNr = TypDravexQISO;
    TypText = "Dravex " + LangBytes(5825) + " ISO 6416:2004(E) " + LangBytes(7309);
    FrameClass = &FrameDravexQISOClass;
    HelpCtx = 346;
    TaskID = 2;
}

void TDravexQISOFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, DravexQISOParams);
}

void TDravexQISOFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, DravexQISOParams);
}

void TDravexQISOFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, DravexQISOParams);
}

QByteArray TDravexQISOFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    return s;
}

void TDravexQISOFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
}

void TDravexQISOFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, DravexQISOParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TDravexQISOFunc::ReadTemplate()
{
    ReadTemplateParamTable(*this, DravexQISOParams);
}

void TDravexQISOFunc::SetCaption()
{
    QByteArray c = "[]  " + TypText;
    for (int32_t v : {VirtSsPegel, VirtSsV1, VirtSsV2, VirtSsV3, VirtSsV4})
        c = AddTerminalTagToCaption(c, v, "", false);
    SetCurrentCaption(VirtTerminalListCaption(
        c, {VirtKlQ1, VirtKlQ2, VirtKlQ3, VirtKlQ4, VirtKlQ5, VirtKlVBed, VirtKlVSurface}));
}

bool TDravexQISOFunc::HeightsRise() const
{
    return HeightBed < Height1 && Height1 < Height2 && Height2 < Height3 && Height3 < Height4;
}
