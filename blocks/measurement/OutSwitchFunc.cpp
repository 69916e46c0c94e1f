#include "blocks/measurement/OutSwitchFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

namespace {

using F = TOutSwitchFunc;

using namespace ConfigBin;

// The template holds every entry on every family; its attribute names
// (with "terminaId" as the files have it) come from the keyword table.
// clang-format off
const TParamSpec<F> OutSwitchParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,         .Label = 5739, .Lines = OutSwitchKlemmeLines,   .Control = "CmbBoxOutSwitchStatusKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::Schaltfunktion, .Label = 5951, .Lines = OutSwitchFunctionLines, .Control = "CmbBoxOutSwitchStatusFunction"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::LagTime,        .Label = 5955,                                  .Control = "SpinEditOutSwitchStatusLagTime"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::TypInOut, .When = OnFamily28, .ReadAnyFamily = true, .TplAnyFamily = true},
};
// clang-format on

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

TParamTable<TOutSwitchFunc> TOutSwitchFunc::Params()
{
    return OutSwitchParams;
}

void TOutSwitchFunc::SetCaption()
{
    QByteArray t = TypText;
    if (TypInOut == 1)
        t += " Monitoring";
    SetCurrentCaption(t + " [" + LineAt(OutSwitchKlemmeLines(), Klemme) + "]");
}
