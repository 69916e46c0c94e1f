#include "blocks/measurement/FilterLimitFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TFilterLimitFunc;

const TParamSpec<F> FilterLimitParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagFloat, .Field = &F::LimitMin},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &F::LimitMax},
    {.Nr = 4, .Tag = ConfigBin::TagFloat, .Field = &F::LimitGrad},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::AnzHoldIfLimit},
    {.Nr = 6,
     .Tag = ConfigBin::TagUInt16,
     .Field = &F::AnzHoldIfError,
     .When = OnFamily28,
     .ReadAnyFamily = true},
};

} // namespace

TFilterLimitFunc::TFilterLimitFunc()
{
    TypNr = TypFilterLimit;
    TypText = LangBytes(5831);
    FrameClass = &FrameFilterLimitClass;
    HelpCtx = 347;
    TaskID = 3;
}

void TFilterLimitFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, FilterLimitParams);
}

void TFilterLimitFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, FilterLimitParams);
}

void TFilterLimitFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, FilterLimitParams);
}

// A template carries every setting on every family, the error hold included.
void TFilterLimitFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    for (const TParamSpec<F>& p : FilterLimitParams)
        WriteTemplateParam(p.Nr, paramtable::valueOf(*this, p));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TFilterLimitFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    for (const TParamSpec<F>& p : FilterLimitParams)
        paramtable::takeValue(*this, p, ReadTemplateParam(p.Nr, paramtable::valueOf(*this, p)));
}

QByteArray TFilterLimitFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5832, FloatToStrDec(5, LimitMax));
    PrintSettingLine(s, 5833, FloatToStrDec(5, LimitMin));
    PrintSettingLine(s, 5834, FloatToStrDec(5, LimitGrad));
    PrintSettingLine(s, 5835, QByteArray::number(AnzHoldIfLimit));
    if (OnFamily28())
        PrintSettingLine(s, 5816, QByteArray::number(AnzHoldIfError));
    return s;
}
