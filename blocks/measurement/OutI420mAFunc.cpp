/*
 * Describes the 4-20 mA output block: a table of its three stored parameters plus a lag time that
 * has a page control but no stored number, the list of error choices, and a caption made of the
 * block name and the fixed terminal text. The constructor sets type, name, page class, task and
 * help topic 0.
 */
#include "blocks/measurement/OutI420mAFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

namespace {

using F = TOutI420mAFunc;

using namespace ConfigBin;

// clang-format off
const TParamSpec<F> OutI420mAParams[] = {
    {.Nr = 2, .Tag = TagFloat,  .Field = &F::SkalWert4mA, .LabelOf = [] { return QByteArray(" 4mA"); }, .Text = DecimalText<&F::SkalWert4mA>, .PrintAt = 2},
    {.Nr = 3, .Tag = TagFloat,  .Field = &F::SkalWert20mA, .LabelOf = [] { return QByteArray("20mA"); }, .Text = DecimalText<&F::SkalWert20mA>, .PrintAt = 1},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::IfError, .Label = 5901, .Lines = OutIIfErrorLines, .PrintAt = 3, .Control = "CmbBoxOutIIfError"},
    // Not stored: kept, copied and taken from the page.
    {.Field = &F::LagTime, .Control = "SpinEditOutILagTime"},
};
// clang-format on

} // namespace

QList<QByteArray> OutIIfErrorLines()
{
    QList<QByteArray> lines = {LangBytes(5902), LangBytes(5903), LangBytes(5904)};
    // On family 28 only the first "< " of the first choice is cut out, both characters at once. A
    // text without it is left unchanged.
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

TParamTable<TOutI420mAFunc> TOutI420mAFunc::Params()
{
    return OutI420mAParams;
}

void TOutI420mAFunc::SetCaption()
{
    SetCurrentCaption(TypText + " [" + OutI420mAKlemmeText + "]");
}
