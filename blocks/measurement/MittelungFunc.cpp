#include "blocks/measurement/MittelungFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TMittelungFunc;

const TParamSpec<F> MittelParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt32, .Field = &F::Intervall},
    {.Nr = 3, .Tag = ConfigBin::TagUInt32, .Field = &F::AnzGutWerte},
    {.Nr = 4, .Tag = ConfigBin::TagUInt32, .Field = &F::IntervallOffset},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::UhrzeitIntervallMitte},
};

} // namespace

TMittelungFunc::TMittelungFunc()
{
    TypNr = TypMean;
    TypText = LangBytes(11);
    FrameClass = &FrameMittelClass;
    HelpCtx = 324;
    TaskID = 3;
}

void TMittelungFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, MittelParams);
}

void TMittelungFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, MittelParams);
}

void TMittelungFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, MittelParams);
}

QByteArray TMittelungFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintMeanSettings(s, 5803, Settings());
    ApplyMeanStoreInterval(Intervall, IntervallOffset > 0 || UhrzeitIntervallMitte == 1);
    return s;
}

void TMittelungFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteMeanTemplate(*TemplateFuncObj, Settings());
    TemplateFuncObj->WrModulStore("", true, "");
}

void TMittelungFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ReadMeanTemplate(*TemplateFuncObj, Settings());
}
