#include "blocks/measurement/OutI420mAFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TOutI420mAFunc;

const TParamSpec<F> OutI420mAParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagFloat, .Field = &F::SkalWert4mA},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &F::SkalWert20mA},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::IfError},
};

} // namespace

QList<QByteArray> OutIIfErrorLines()
{
    QList<QByteArray> lines = {LangBytes(5902), LangBytes(5903), LangBytes(5904)};
    if (DeviceType28Flag) {
        const qsizetype p = lines[0].indexOf("< ");
        if (p >= 0)
            lines[0].remove(p, 2);
    }
    return lines;
}

TOutI420mAFunc::TOutI420mAFunc()
{
    TypNr = TypCurrentOutput;
    TypText = LangBytes(5900);
    FrameClass = &FrameOutI420mAClass;
    TaskID = 3;
    HelpCtx = 0;
}

void TOutI420mAFunc::Clone()
{
    if (auto* c = CloneByParamTable<TFuncObj>(*this, OutI420mAParams))
        c->LagTime = LagTime;
}

void TOutI420mAFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, OutI420mAParams);
}

void TOutI420mAFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, OutI420mAParams);
}

QByteArray TOutI420mAFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, QByteArray("20mA"), FloatToStrDec(5, SkalWert20mA));
    PrintSettingLine(s, QByteArray(" 4mA"), FloatToStrDec(5, SkalWert4mA));
    PrintSettingLine(s, 5901, LineAt(OutIIfErrorLines(), IfError));
    return s;
}
