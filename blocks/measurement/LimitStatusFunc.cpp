#include "blocks/measurement/LimitStatusFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TLimitStatusFunc;

const TParamSpec<F> LimitStatusParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::AlarmAdrGrpID},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::BitNr},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::BitAnzahl},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::Alarmwert},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::AlarmAtEnd},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::Toleranzzeit},
    {.Nr = 8, .Tag = ConfigBin::TagStringNul, .Field = &F::TextSMS, .TextIn = TTextIn::Trimmed},
};

} // namespace

TLimitStatusFunc::TLimitStatusFunc()
{
    TypNr = TypStatusAlarm;
    TypText = LangBytes(DeviceType28Flag ? 6163 : 6160);
    FrameClass = &FrameLimitStatusClass;
    HelpCtx = 335;
    TaskID = 3;
}

bool TLimitStatusFunc::BitNrShown()
{
    return IsBrixomatFamily();
}

void TLimitStatusFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, LimitStatusParams);
}

void TLimitStatusFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, LimitStatusParams);
}

void TLimitStatusFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, LimitStatusParams);
}

void TLimitStatusFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    t.WrParam1(2, ParamVariant::fromInt32(AlarmAdrGrpID));
    t.WrParam1(3, ParamVariant::fromInt32(Alarmwert));
    t.WrParam1(4, ParamVariant::fromBool(AlarmAtEnd == 1));
    t.WrParam1(5, ParamVariant::fromInt32(Toleranzzeit));
    t.WrParam1(6, ParamVariant::fromString(TextSMS));
    t.WrModulStore("", true, "");
}

void TLimitStatusFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    AlarmAdrGrpID = t.RdParam(2, ParamVariant::fromInt32(AlarmAdrGrpID)).toInt32();
    Alarmwert = t.RdParam(3, ParamVariant::fromInt32(Alarmwert)).toInt32();
    AlarmAtEnd = ReadTemplateFlag(t, 4, AlarmAtEnd);
    Toleranzzeit = t.RdParam(5, ParamVariant::fromInt32(Toleranzzeit)).toInt32();
    TextSMS = t.RdParam(6, ParamVariant::fromString(TextSMS)).toString();
}

QByteArray TLimitStatusFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    if (BitNrShown())
        PrintSettingLine(s, QByteArray(LimitSttsBitNrText), QByteArray::number(BitNr + 1));
    PrintSettingLine(s, QByteArray(LimitValueText), QByteArray::number(Alarmwert));
    PrintSettingLine(s, QByteArray(LimitToleranceText), QByteArray::number(Toleranzzeit));
    PrintSettingLine(s, QByteArray(LimitAlarmAtEndText), YesNoText(AlarmAtEnd == 1));
    PrintSettingLine(s, QByteArray(LimitTargetPrintText),
                     AlarmTargetText(AlarmTargetEntries(), AlarmAdrGrpID));
    PrintSettingLine(s, QByteArray(LimitSttsTextSMSText), TextSMS);
    return s;
}
