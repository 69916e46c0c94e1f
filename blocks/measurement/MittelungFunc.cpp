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

void TMittelungFunc::WriteParams()
{
    WriteParamTable(*this, MittelParams);
}

void TMittelungFunc::ReadParams()
{
    ReadParamTable(*this, MittelParams);
}

QByteArray TMittelungFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5803, SecToTimeStr24(Intervall));
    PrintSettingLine(s, 5804, QByteArray::number(AnzGutWerte));
    PrintSettingLine(s, 5569, SecToTimeStr24(IntervallOffset));
    PrintSettingLine(s, 5807, YesNoText(UhrzeitIntervallMitte == 1));
    ApplyMeanStoreInterval(Intervall, IntervallOffset > 0 || UhrzeitIntervallMitte == 1);
    return s;
}

void TMittelungFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam3(2, ParamVariant::fromInt32(Intervall), 3, ParamVariant::fromInt32(AnzGutWerte),
                              4, ParamVariant::fromInt32(IntervallOffset));
    TemplateFuncObj->WrParam1(5, ParamVariant::fromBool(UhrzeitIntervallMitte == 1));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TMittelungFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    Intervall = t.RdParam(2, ParamVariant::fromInt32(Intervall)).toInt32();
    AnzGutWerte = t.RdParam(3, ParamVariant::fromInt32(AnzGutWerte)).toInt32();
    IntervallOffset = t.RdParam(4, ParamVariant::fromInt32(IntervallOffset)).toInt32();
    UhrzeitIntervallMitte = ReadTemplateFlag(t, 5, UhrzeitIntervallMitte);
}
