#include "blocks/measurement/OutSwitchFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TOutSwitchFunc;

const TParamSpec<F> OutSwitchParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::Schaltfunktion},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::LagTime},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::TypInOut, .When = OnFamily28, .ReadAnyFamily = true},
};

} // namespace

QList<QByteArray> OutSwitchKlemmeLines()
{
    if (DeviceType27Flag)
        return {"M 3-4", "M 1-2"};
    if (DeviceType28Flag)
        return {"N 1-2", "N 3-4"};
    return {"V 1-2", "V 3-4"};
}

QList<QByteArray> OutSwitchFunctionLines()
{
    return {LangBytes(5952), LangBytes(5953)};
}

TOutSwitchFunc::TOutSwitchFunc()
{
    TypNr = TypSwitchingOutput;
    TypText = LangBytes(5950);
    FrameClass = &FrameOutSwitchStatusClass;
    TaskID = 3;
    HelpCtx = 339;
    Schaltfunktion = IsBrixomatFamily() ? 0 : 1;
}

std::unique_ptr<TOutSwitchFunc> TOutSwitchFunc::CreateExt(int typInOut)
{
    auto f = std::make_unique<TOutSwitchFunc>();
    f->TypInOut = typInOut;
    // The help topic stays that of the sub-type the block was made with.
    f->HelpCtx = typInOut == 1 ? 310 : 339;
    return f;
}

void TOutSwitchFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, OutSwitchParams);
}

void TOutSwitchFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, OutSwitchParams);
}

void TOutSwitchFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, OutSwitchParams);
}

QByteArray TOutSwitchFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, LineAt(OutSwitchKlemmeLines(), Klemme));
    PrintSettingLine(s, 5951, LineAt(OutSwitchFunctionLines(), Schaltfunktion));
    PrintSettingLine(s, 5955, QByteArray::number(LagTime));
    return s;
}

void TOutSwitchFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    // Every family: the attribute names (with "terminaId" as the files
    // have it) come from the keyword table.
    for (const TParamSpec<F>& p : OutSwitchParams)
        WriteTemplateParam(p.Nr, paramtable::valueOf(*this, p));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TOutSwitchFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    for (const TParamSpec<F>& p : OutSwitchParams)
        paramtable::takeValue(*this, p, ReadTemplateParam(p.Nr, paramtable::valueOf(*this, p)));
}

void TOutSwitchFunc::SetCaption()
{
    QByteArray t = TypText;
    if (TypInOut == 1)
        t += " Monitoring";
    SetCurrentCaption(t + " [" + LineAt(OutSwitchKlemmeLines(), Klemme) + "]");
}
