#include "blocks/measurement/SsFrequenzFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsFrequenzFunc;

const TParamSpec<F> FreqParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::StabilLagTime},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::BetriebsMode},
};

} // namespace

QList<QByteArray> SsFreqModeLines()
{
    return {LangBytes(5911), LangBytes(5912), LangBytes(5913)};
}

TSsFrequenzFunc::TSsFrequenzFunc()
{
    TypNr = TypFrequency;
    TypText = LangBytes(5910);
    ImageNr = 5;
    FrameClass = &FrameSsFreqClass;
    TaskID = 2;
    HelpCtx = 0;
}

void TSsFrequenzFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, FreqParams);
}

void TSsFrequenzFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, FreqParams);
}

void TSsFrequenzFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, FreqParams);
}

QByteArray TSsFrequenzFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, KlemmeLetter(Klemme));
    PrintSettingLine(s, 5742, QByteArray::number(StabilLagTime));
    PrintSettingLine(s, 5161, LineAt(SsFreqModeLines(), BetriebsMode));
    return s;
}
