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

bool gradient(const F& f)
{
    return f.GradientAktiv == 1;
}

bool gradientRange(const F& f)
{
    return f.GradientAktiv == 1 && f.GradientBereichAktiv == 1;
}

// A limit with its direction: ">= 12.5".
QByteArray directedValue(int32_t dir, float value)
{
    // Both directions (2) have no sign: the direction list has no line there.
    return LineAt(F::DirectionLines(), dir) + " " + FloatToStrDec(5, value);
}

// clang-format off
const TParamSpec<F> LimitParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Modus,                .LabelOf = FixedLabel<&LimitModeText>, .Lines = F::ModusLines, .PrintAt = 1,
     .Control = "CmbBoxLimitWertModus"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::AlarmAdrGrpID,        .LabelOf = FixedLabel<&LimitTargetPrintText>,
     .Text = [](const F& f) { return AlarmTargetText(AlarmTargetEntries(), f.AlarmAdrGrpID); }, .PrintAt = 13},
    {.Nr = 4,  .Tag = TagFloat,  .Field = &F::LimitValue,           .LabelOf = FixedLabel<&LimitValueText>,
     .Text = [](const F& f) { return directedValue(f.LimitDir, f.LimitValue); }, .PrintAt = 2},
    {.Nr = 5,  .Tag = TagUInt16, .Field = &F::LimitDir,             .Control = "CmbBoxLimitWertDirection"},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::AlarmAtEnd,           .LabelOf = FixedLabel<&LimitAlarmAtEndText>, .Text = FlagText<&F::AlarmAtEnd>, .PrintAt = 6,
     .Control = "ChkBoxLimitWertAlarmAtEnd"},
    {.Nr = 7,  .Tag = TagFloat,  .Field = &F::LimitHysterese,       .LabelOf = FixedLabel<&LimitHysteresisText>, .Text = DecimalText<&F::LimitHysterese>, .PrintAt = 3},
    {.Nr = 8,  .Tag = TagUInt16, .Field = &F::LimitToleranzzeit,    .LabelOf = FixedLabel<&LimitToleranceText>, .PrintAt = 4,
     .Control = "SpinEditLimitWertToleranzzeit"},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::AlarmIfError,         .LabelOf = FixedLabel<&LimitAlarmIfErrorText>, .Text = FlagText<&F::AlarmIfError>, .PrintAt = 5,
     .Control = "ChkBoxLimitWertAlarmIfError"},
    {.Nr = 10, .Tag = TagUInt16, .Field = &F::GradientAktiv,        .LabelOf = FixedLabel<&LimitGradientText>, .Text = FlagText<&F::GradientAktiv>, .PrintAt = 7,
     .PrintIf = gradient, .Control = "ChkBoxLimitWertGradientAktiv"},
    {.Nr = 11, .Tag = TagFloat,  .Field = &F::GradientValue,        .LabelOf = FixedLabel<&LimitValueText>, .Level = 3,
     .Text = [](const F& f) { return directedValue(f.GradientDir, f.GradientValue); }, .PrintAt = 8, .PrintIf = gradient},
    {.Nr = 12, .Tag = TagUInt16, .Field = &F::GradientDir,          .Control = "CmbBoxLimitWertGrdDirection"},
    {.Nr = 13, .Tag = TagUInt16, .Field = &F::GradientTotzeit,      .LabelOf = FixedLabel<&LimitDeadTimeText>, .Level = 3, .PrintAt = 9, .PrintIf = gradient,
     .Control = "SpinEditLimitWertGrdTotzeit"},
    {.Nr = 14, .Tag = TagUInt16, .Field = &F::GradientBereichAktiv, .LabelOf = FixedLabel<&LimitRangeText>, .Level = 3, .Text = FlagText<&F::GradientBereichAktiv>,
     .PrintAt = 10, .PrintIf = gradientRange, .Control = "ChkBoxLimitWertGrdBereichAktiv"},
    {.Nr = 15, .Tag = TagFloat,  .Field = &F::GradientBereichOben,  .LabelOf = FixedLabel<&LimitRangeUpperText>, .Level = 3, .Text = DecimalText<&F::GradientBereichOben>,
     .PrintAt = 11, .PrintIf = gradientRange},
    {.Nr = 16, .Tag = TagFloat,  .Field = &F::GradientBereichUnten, .LabelOf = FixedLabel<&LimitRangeLowerText>, .Level = 3, .Text = DecimalText<&F::GradientBereichUnten>,
     .PrintAt = 12, .PrintIf = gradientRange},
};
// clang-format on

QByteArray heading(const QByteArray& what)
{
    return "---  (" + what + ")";
}

// A Boolean template attribute only ever switches its field on.
int32_t readFlag(TTemplateFunc& t, int nr, int32_t field)
{
    return t.RdParam(nr, ParamVariant::fromBool(false)).toBool() ? 1 : field;
}

float readFloat(TTemplateFunc& t, int nr, float field)
{
    return float(t.RdParam(nr, ParamVariant::fromSingle(field)).toDouble());
}

int32_t readInt(TTemplateFunc& t, int nr, int32_t field)
{
    return t.RdParam(nr, ParamVariant::fromInt32(field)).toInt32();
}

} // namespace

QList<TAlarmTargetEntry> AlarmTargetEntries()
{
    const bool korvo = DeviceType28Flag;
    QList<TAlarmTargetEntry> e;
    e.append({heading(LangBytes(korvo ? 6903 : 6030)), 0});
    for (int i = 0; i < AlarmGroupArray.size(); ++i)
        e.append({AlarmGroupArray[i].Name, i + 1});
    e.append({heading(LangBytes(korvo ? 6900 : 6000)), 0});
    for (int i = 0; i < AlarmAdressArray.size(); ++i)
        e.append({AlarmAdressArray[i].Name, 10001 + i});
    if (korvo) {
        const QByteArray plc = TrimBytes(GetSpsLangWord());
        e.append({heading(plc + " Actions"), 0});
        e.append({LangBytes(5006) + " " + plc, 20001});
    }
    return e;
}

QByteArray AlarmTargetText(const QList<TAlarmTargetEntry>& entries, int32_t nr)
{
    for (const TAlarmTargetEntry& e : entries)
        if (e.Nr == nr)
            return e.Text;
    return {};
}

bool IsAlarmTargetName(const QByteArray& text)
{
    return !text.startsWith("--- ");
}

int AlarmTargetLabelTextId()
{
    return DeviceType28Flag ? 5939 : 5938;
}

TLimitWertFunc::TLimitWertFunc()
{
    TypNr = TypLimitValue;
    TypText = LangBytes(5930);
    FrameClass = &FrameLimitClass;
    HelpCtx = 328;
    TaskID = 3;
}

QList<QByteArray> TLimitWertFunc::ModusLines()
{
    return {"Standard"};
}

QList<QByteArray> TLimitWertFunc::DirectionLines()
{
    return {">=", "<="};
}

QByteArray TLimitWertFunc::Caption(bool withTarget) const
{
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

void TLimitWertFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    t.WrParam1(2, ParamVariant::fromInt32(AlarmAdrGrpID));
    t.WrParam1(3, ParamVariant::fromSingle(LimitValue));
    t.WrParam1(4, ParamVariant::fromBool(LimitDir == 0));
    t.WrParam1(5, ParamVariant::fromBool(AlarmAtEnd == 1));
    t.WrParam1(6, ParamVariant::fromSingle(LimitHysterese));
    t.WrParam1(7, ParamVariant::fromInt32(LimitToleranzzeit));
    t.WrParam1(8, ParamVariant::fromBool(AlarmIfError == 1));
    t.WrParam1(9, ParamVariant::fromBool(GradientAktiv == 1));
    t.WrParam1(10, ParamVariant::fromSingle(GradientValue));
    t.WrParam1(11, ParamVariant::fromInt32(GradientDir));
    t.WrParam1(12, ParamVariant::fromInt32(GradientTotzeit));
    t.WrParam1(13, ParamVariant::fromBool(GradientBereichAktiv == 1));
    t.WrParam1(14, ParamVariant::fromSingle(GradientBereichOben));
    t.WrParam1(15, ParamVariant::fromSingle(GradientBereichUnten));
    t.WrModulStore("", true, "");
}

void TLimitWertFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    // The number refers to the targets of the configuration the template is applied to.
    AlarmAdrGrpID = readInt(t, 2, AlarmAdrGrpID);
    LimitValue = readFloat(t, 3, LimitValue);
    if (!t.RdParam(4, ParamVariant::fromBool(false)).toBool())
        LimitDir = 1;
    AlarmAtEnd = readFlag(t, 5, AlarmAtEnd);
    LimitHysterese = readFloat(t, 6, LimitHysterese);
    LimitToleranzzeit = readInt(t, 7, LimitToleranzzeit);
    AlarmIfError = readFlag(t, 8, AlarmIfError);
    GradientAktiv = readFlag(t, 9, GradientAktiv);
    GradientValue = readFloat(t, 10, GradientValue);
    GradientDir = readInt(t, 11, GradientDir);
    GradientTotzeit = readInt(t, 12, GradientTotzeit);
    GradientBereichAktiv = readFlag(t, 13, GradientBereichAktiv);
    GradientBereichOben = readFloat(t, 14, GradientBereichOben);
    GradientBereichUnten = readFloat(t, 15, GradientBereichUnten);
}
