/*
 * Defines the status alarm block's type identity and its parameter table. Each row gives a stored
 * parameter number, its tag, field, template attribute, label, print position and page control.
 * The bit number and bit count have no template attribute. The bit number prints from one, and
 * only where BitNrShown allows it. The target prints as its line from the shared alarm target
 * list, not as its stored number.
 */
#include "blocks/measurement/LimitStatusFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

namespace {

using F = TLimitStatusFunc;

using namespace ConfigBin;

// clang-format off
const TParamSpec<F> LimitStatusParams[] = {
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::AlarmAdrGrpID, .LabelOf = FixedLabel<&LimitTargetPrintText>,
     .Text = [](const F& f) { return AlarmTargetText(AlarmTargetEntries(), f.AlarmAdrGrpID); }, .PrintAt = 5},
    {.Nr = 3, .Tag = TagUInt16,    .Field = &F::BitNr,        .NoTemplate = true, .LabelOf = FixedLabel<&LimitSttsBitNrText>,
     .Text = [](const F& f) { return QByteArray::number(f.BitNr + 1); }, .PrintAt = 1, .PrintIf = [](const F&) { return F::BitNrShown(); }},
    {.Nr = 4, .Tag = TagUInt16,    .Field = &F::BitAnzahl,    .NoTemplate = true},
    {.Nr = 5, .Tag = TagUInt16,    .Field = &F::Alarmwert,    .TplNr = 3, .LabelOf = FixedLabel<&LimitValueText>,      .PrintAt = 2,
     .Control = "SpinEditLimitSttsAlarmwert"},
    {.Nr = 6, .Tag = TagUInt16,    .Field = &F::AlarmAtEnd,   .TplNr = 4, .TplFlag = true, .LabelOf = FixedLabel<&LimitAlarmAtEndText>, .Text = FlagText<&F::AlarmAtEnd>,
     .PrintAt = 4, .Control = "ChkBoxLimitSttsAlarmAtEnd"},
    {.Nr = 7, .Tag = TagUInt16,    .Field = &F::Toleranzzeit, .TplNr = 5, .LabelOf = FixedLabel<&LimitToleranceText>,  .PrintAt = 3,
     .Control = "SpinEditLimitSttsToleranzzeit"},
    {.Nr = 8, .Tag = TagStringNul, .Field = &F::TextSMS,      .TextIn = TTextIn::Trimmed, .TplNr = 6, .LabelOf = FixedLabel<&LimitSttsTextSMSText>, .PrintAt = 6,
     .Control = "EditLimitSttsTextSMS"},
};
// clang-format on

} // namespace

TLimitStatusFunc::TLimitStatusFunc()
{
    // TypStatusAlarm is also the number that MeasurementFuncs registers this class under. The type
    // text comes from a different language id on the Korvo family (DeviceType28Flag) than on the
    // others.
    TypNr = TypStatusAlarm;
    TypText = LangBytes(DeviceType28Flag ? 6163 : 6160);
    FrameClass = &FrameLimitStatusClass;
    HelpCtx = 335;
    TaskID = 3;
}

bool TLimitStatusFunc::BitNrShown()
{
    // This is evaluated on every call, so the page and the printout follow whichever family is
    // selected at that moment.
    return IsBrixomatFamily();
}

TParamTable<TLimitStatusFunc> TLimitStatusFunc::Params()
{
    return LimitStatusParams;
}
