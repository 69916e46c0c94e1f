#include "blocks/measurement/LimitWertFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

using F = TLimitWertFunc;

const TParamSpec<F> LimitParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Modus},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::AlarmAdrGrpID},
    {.Nr = 4, .Tag = ConfigBin::TagFloat, .Field = &F::LimitValue},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::LimitDir},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::AlarmAtEnd},
    {.Nr = 7, .Tag = ConfigBin::TagFloat, .Field = &F::LimitHysterese},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &F::LimitToleranzzeit},
    {.Nr = 9, .Tag = ConfigBin::TagUInt16, .Field = &F::AlarmIfError},
    {.Nr = 10, .Tag = ConfigBin::TagUInt16, .Field = &F::GradientAktiv},
    {.Nr = 11, .Tag = ConfigBin::TagFloat, .Field = &F::GradientValue},
    {.Nr = 12, .Tag = ConfigBin::TagUInt16, .Field = &F::GradientDir},
    {.Nr = 13, .Tag = ConfigBin::TagUInt16, .Field = &F::GradientTotzeit},
    {.Nr = 14, .Tag = ConfigBin::TagUInt16, .Field = &F::GradientBereichAktiv},
    {.Nr = 15, .Tag = ConfigBin::TagFloat, .Field = &F::GradientBereichOben},
    {.Nr = 16, .Tag = ConfigBin::TagFloat, .Field = &F::GradientBereichUnten},
};

QByteArray heading(const QByteArray& what)
{
    return "---  (" + what + ")";
}

void printLevel3(QByteArray& s, const char* label, const QByteArray& value)
{
    ParamPrintLine(s, 1, "", 3, value, "", QByteArray(label));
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

void TLimitWertFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, LimitParams);
}

void TLimitWertFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, LimitParams);
}

void TLimitWertFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, LimitParams);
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
    AlarmAtEnd = ReadTemplateFlag(t, 5, AlarmAtEnd);
    LimitHysterese = readFloat(t, 6, LimitHysterese);
    LimitToleranzzeit = readInt(t, 7, LimitToleranzzeit);
    AlarmIfError = ReadTemplateFlag(t, 8, AlarmIfError);
    GradientAktiv = ReadTemplateFlag(t, 9, GradientAktiv);
    GradientValue = readFloat(t, 10, GradientValue);
    GradientDir = readInt(t, 11, GradientDir);
    GradientTotzeit = readInt(t, 12, GradientTotzeit);
    GradientBereichAktiv = ReadTemplateFlag(t, 13, GradientBereichAktiv);
    GradientBereichOben = readFloat(t, 14, GradientBereichOben);
    GradientBereichUnten = readFloat(t, 15, GradientBereichUnten);
}

QByteArray TLimitWertFunc::XMLPrintParams()
{
    const QList<QByteArray> dirs = DirectionLines();
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, QByteArray(LimitModeText), LineAt(ModusLines(), Modus));
    PrintSettingLine(s, QByteArray(LimitValueText),
                     LineAt(dirs, LimitDir) + " " + FloatToStrDec(5, LimitValue));
    PrintSettingLine(s, QByteArray(LimitHysteresisText), FloatToStrDec(5, LimitHysterese));
    PrintSettingLine(s, QByteArray(LimitToleranceText), QByteArray::number(LimitToleranzzeit));
    PrintSettingLine(s, QByteArray(LimitAlarmIfErrorText), YesNoText(AlarmIfError == 1));
    PrintSettingLine(s, QByteArray(LimitAlarmAtEndText), YesNoText(AlarmAtEnd == 1));
    if (GradientAktiv == 1) {
        PrintSettingLine(s, QByteArray(LimitGradientText), YesNoText(true));
        // Both directions (2) have no sign: the direction list has no line there.
        printLevel3(s, LimitValueText, LineAt(dirs, GradientDir) + " " + FloatToStrDec(5, GradientValue));
        printLevel3(s, LimitDeadTimeText, QByteArray::number(GradientTotzeit));
        if (GradientBereichAktiv == 1) {
            printLevel3(s, LimitRangeText, YesNoText(true));
            printLevel3(s, LimitRangeUpperText, FloatToStrDec(5, GradientBereichOben));
            printLevel3(s, LimitRangeLowerText, FloatToStrDec(5, GradientBereichUnten));
        }
    }
    PrintSettingLine(s, QByteArray(LimitTargetPrintText),
                     AlarmTargetText(AlarmTargetEntries(), AlarmAdrGrpID));
    return s;
}
