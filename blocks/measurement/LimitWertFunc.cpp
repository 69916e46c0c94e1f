/*
 * Builds the alarm target list that the status alarm block shares, and defines the limit value
 * block's parameter table, caption and template reading. A block stores only a target's number.
 * AlarmTargetEntries rebuilds the list from the alarm management arrays on each call, and
 * AlarmTargetText maps a number back to its line. Group and address numbers come from array
 * positions, so removing an earlier entry renumbers the later ones. The gradient rows print only
 * while the gradient is on, and the range rows only while the range is on as well.
 */
#include "blocks/measurement/LimitWertFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

using F = TLimitWertFunc;

using namespace ConfigBin;

// This is the print condition for the gradient rows, and only the value 1 counts as on.
bool gradient(const F& f)
{
    return f.GradientAktiv == 1;
}

bool gradientRange(const F& f)
{
    // Both flags must be 1, so a range that is switched on under an inactive gradient is not
    // printed.
    return f.GradientAktiv == 1 && f.GradientBereichAktiv == 1;
}

// A limit with its direction: ">= 12.5".
QByteArray directedValue(int32_t dir, float value)
{
    // Both directions (2) have no sign: the direction list has no line there.
    return LineAt(F::DirectionLines(), dir) + " " + FloatToStrDec(5, value);
}

// Template attributes are numbered one below the parameters; the mode is
// not one of them, the direction's flag says ">=".
// clang-format off
const TParamSpec<F> LimitParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Modus,                .NoTemplate = true, .LabelOf = FixedLabel<&LimitModeText>, .Lines = F::ModusLines, .PrintAt = 1,
     .Control = "CmbBoxLimitWertModus"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::AlarmAdrGrpID,        .TplNr = 2, .LabelOf = FixedLabel<&LimitTargetPrintText>,
     .Text = [](const F& f) { return AlarmTargetText(AlarmTargetEntries(), f.AlarmAdrGrpID); }, .PrintAt = 13},
    {.Nr = 4,  .Tag = TagFloat,  .Field = &F::LimitValue,           .TplNr = 3, .LabelOf = FixedLabel<&LimitValueText>,
     .Text = [](const F& f) { return directedValue(f.LimitDir, f.LimitValue); }, .PrintAt = 2},
    {.Nr = 5,  .Tag = TagUInt16, .Field = &F::LimitDir,             .TplNr = 4, .TplFlag = true, .TplInverted = true, .Control = "CmbBoxLimitWertDirection"},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::AlarmAtEnd,           .TplNr = 5, .TplFlag = true, .LabelOf = FixedLabel<&LimitAlarmAtEndText>, .Text = FlagText<&F::AlarmAtEnd>,
     .PrintAt = 6, .Control = "ChkBoxLimitWertAlarmAtEnd"},
    {.Nr = 7,  .Tag = TagFloat,  .Field = &F::LimitHysterese,       .TplNr = 6, .LabelOf = FixedLabel<&LimitHysteresisText>, .Text = DecimalText<&F::LimitHysterese>, .PrintAt = 3},
    {.Nr = 8,  .Tag = TagUInt16, .Field = &F::LimitToleranzzeit,    .TplNr = 7, .LabelOf = FixedLabel<&LimitToleranceText>, .PrintAt = 4,
     .Control = "SpinEditLimitWertToleranzzeit"},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::AlarmIfError,         .TplNr = 8, .TplFlag = true, .LabelOf = FixedLabel<&LimitAlarmIfErrorText>, .Text = FlagText<&F::AlarmIfError>,
     .PrintAt = 5, .Control = "ChkBoxLimitWertAlarmIfError"},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::GradientAktiv,        .TplNr = 9, .TplFlag = true, .LabelOf = FixedLabel<&LimitGradientText>, .Text = FlagText<&F::GradientAktiv>,
     .PrintAt = 7, .PrintIf = gradient, .Control = "ChkBoxLimitWertGradientAktiv"},
    {.Nr = 11, .Tag = TagFloat,  .Field = &F::GradientValue,        .TplNr = 10, .LabelOf = FixedLabel<&LimitValueText>, .Level = 3,
     .Text = [](const F& f) { return directedValue(f.GradientDir, f.GradientValue); }, .PrintAt = 8, .PrintIf = gradient},
    {.Nr = 12, .Tag = TagUInt16, .Field = &F::GradientDir,          .TplNr = 11, .Control = "CmbBoxLimitWertGrdDirection"},
    {.Nr = 13, .Tag = TagUInt16, .Field = &F::GradientTotzeit,      .TplNr = 12, .LabelOf = FixedLabel<&LimitDeadTimeText>, .Level = 3, .PrintAt = 9, .PrintIf = gradient,
     .Control = "SpinEditLimitWertGrdTotzeit"},
    {.Nr = 14, .Tag = TagUInt16, .Field = &F::GradientBereichAktiv, .TplNr = 13, .TplFlag = true, .LabelOf = FixedLabel<&LimitRangeText>, .Level = 3,
     .Text = FlagText<&F::GradientBereichAktiv>, .PrintAt = 10, .PrintIf = gradientRange, .Control = "ChkBoxLimitWertGrdBereichAktiv"},
    {.Nr = 15, .Tag = TagFloat,  .Field = &F::GradientBereichOben,  .TplNr = 14, .LabelOf = FixedLabel<&LimitRangeUpperText>, .Level = 3, .Text = DecimalText<&F::GradientBereichOben>,
     .PrintAt = 11, .PrintIf = gradientRange},
    {.Nr = 16, .Tag = TagFloat,  .Field = &F::GradientBereichUnten, .TplNr = 15, .LabelOf = FixedLabel<&LimitRangeLowerText>, .Level = 3, .Text = DecimalText<&F::GradientBereichUnten>,
     .PrintAt = 12, .PrintIf = gradientRange},
};
// clang-format on

QByteArray heading(const QByteArray& what)
{
    // Headings carry the "---  (" prefix; its first four characters are exactly what
    // IsAlarmTargetName tests for.
    return "---  (" + what + ")";
}

} // namespace

QList<TAlarmTargetEntry> AlarmTargetEntries()
{
    // Example on a Korvo logger with two groups and one address: heading 0, groups 1 and 2,
    // heading 0, address 10001, PLC heading 0, PLC entry 20001. Every heading has 0, so a stored 0
    // resolves to the first heading.
    const bool korvo = DeviceType28Flag;
    QList<TAlarmTargetEntry> e;
    e.append({heading(LangBytes(korvo ? 6903 : 6030)), 0});
    for (int i = 0; i < AlarmGroupArray.size(); ++i)
        e.append({AlarmGroupArray[i].Name, i + 1});
    e.append({heading(LangBytes(korvo ? 6900 : 6000)), 0});
    for (int i = 0; i < AlarmAdressArray.size(); ++i)
        e.append({AlarmAdressArray[i].Name, 10001 + i});
    if (korvo) {
        // Only the Korvo family gets the PLC section, and its heading and entry use the trimmed
        // PLC word.
        const QByteArray plc = TrimBytes(GetSpsLangWord());
        e.append({heading(plc + " Actions"), 0});
        e.append({LangBytes(5006) + " " + plc, 20001});
    }
    return e;
}

QByteArray AlarmTargetText(const QList<TAlarmTargetEntry>& entries, int32_t nr)
{
    // This is a linear search where the first match wins, which is why 0 always yields the first
    // heading.
    for (const TAlarmTargetEntry& e : entries)
        if (e.Nr == nr)
            return e.Text;
    return {};
}

bool IsAlarmTargetName(const QByteArray& text)
{
    // An empty text counts as a name here, so a caller has to reject empty text first, as Caption
    // does.
    return !text.startsWith("--- ");
}

int AlarmTargetLabelTextId()
{
    return DeviceType28Flag ? 5939 : 5938;
}

TLimitWertFunc::TLimitWertFunc()
{
    // TypLimitValue is the number this class is registered under in MeasurementFuncs.
    TypNr = TypLimitValue;
    TypText = LangBytes(5930);
    FrameClass = &FrameLimitClass;
    HelpCtx = 328;
    TaskID = 3;
}

QList<QByteArray> TLimitWertFunc::ModusLines()
{
    // There is a single line, so Modus 0 is the only value the list can show.
    return {"Standard"};
}

QList<QByteArray> TLimitWertFunc::DirectionLines()
{
    // Indexed by LimitDir and GradientDir through directedValue: 0 gives ">=" and 1 gives "<=".
    return {">=", "<="};
}

QByteArray TLimitWertFunc::Caption(bool withTarget) const
{
    // Any LimitDir other than 1 shows ">=" here, whereas the printout takes the sign from
    // DirectionLines. The value is formatted by FloatToStrDec with 5.
    QByteArray c = TypText + "  [" + (LimitDir == 1 ? "<=" : ">=") + " " + FloatToStrDec(5, LimitValue) + "]";
    if (withTarget) {
        // A target that no longer exists shows the first entry, a heading.
        const QByteArray target = AlarmTargetText(AlarmTargetEntries(), AlarmAdrGrpID);
        if (!target.isEmpty() && IsAlarmTargetName(target))
            c += "  (" + target + ")";
    }
    return c;
}

TParamTable<TLimitWertFunc> TLimitWertFunc::Params()
{
    return LimitParams;
}

void TLimitWertFunc::ReadTemplate()
{
    // Without a template object nothing is read, and the direction keeps its current value.
    if (!TemplateFuncObj)
        return;
    // The number refers to the targets of the configuration the template is
    // applied to; a template without the direction's flag means "<=".
    const int32_t dir = LimitDir;
    // The direction is saved before the base read, which may overwrite it.
    TTableBlock::ReadTemplate();
    // A true flag restores the direction held before the base read, while a false or absent flag
    // (default false) sets 1, "<=". Example: a block at 0 with a true flag stays at 0, and the
    // same block with no flag becomes 1.
    LimitDir = ReadTemplateParam(4, ParamVariant::fromBool(false)).toBool() ? dir : 1;
}
