#include "blocks/measurement/SummeFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TSummeFunc;

const TParamSpec<F> SummeParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt32, .Field = &F::Intervall},
    {.Nr = 3, .Tag = ConfigBin::TagUInt32, .Field = &F::AnzGutWerte},
    {.Nr = 4, .Tag = ConfigBin::TagUInt32, .Field = &F::IntervallOffset},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::UhrzeitIntervallMitte},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::AusgabeAktuelleSumme},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::DatumIntervallEnde},
    {.Nr = 8,
     .Tag = ConfigBin::TagUInt16,
     .Field = &F::VirtKlemmeNrSumme,
     .When = OnFamily28,
     .ReadAnyFamily = true},
};

} // namespace

TSummeFunc::TSummeFunc()
{
    TypNr = TypTotal;
    TypText = LangBytes(13);
    FrameClass = &FrameSummeClass;
    HelpCtx = 325;
    TaskID = 3;
}

QList<QByteArray> TSummeFunc::TerminalLines()
{
    return DeviceType28Flag ? VirtualListLines(true) : QList<QByteArray>();
}

QByteArray TSummeFunc::DatumIntervallEndeCaption()
{
    return LangBytes(5809) + "  (24:00:00)";
}

QByteArray TSummeFunc::Caption() const
{
    QByteArray c = IntervalCaption(TypText, Intervall);
    if (DeviceType28Flag && VirtKlemmeNrSumme > 0)
        c += " [V" + IntToStrMinDigits(VirtKlemmeNrSumme, 2) + "]";
    return c;
}

void TSummeFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, SummeParams);
}

void TSummeFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SummeParams);
}

void TSummeFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SummeParams);
}

QByteArray TSummeFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintMeanSettings(s, 306, Settings());
    PrintSettingLine(s, 5808, YesNoText(AusgabeAktuelleSumme == 1));
    PrintSettingLine(s, DatumIntervallEndeCaption(), YesNoText(DatumIntervallEnde == 1));
    ParamPrintLine(s, 2, "SENSORTYPE", 0, ParamVariant(), QByteArray("TOTAL"), ParamVariant());
    ApplyMeanStoreInterval(Intervall, IntervallOffset > 0 || UhrzeitIntervallMitte == 1);
    return s;
}

void TSummeFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    OutputInfo[1] = LineAt(TerminalLines(), VirtKlemmeNrSumme).right(2) + LangBytes(13);
}

void TSummeFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    WriteMeanTemplate(t, Settings());
    t.WrParam3(6, ParamVariant::fromBool(AusgabeAktuelleSumme == 1), 7,
               ParamVariant::fromBool(DatumIntervallEnde == 1), 8,
               ParamVariant::fromInt32(VirtKlemmeNrSumme));
    t.WrModulStore("", true, "");
}

void TSummeFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    ReadMeanTemplate(t, Settings());
    AusgabeAktuelleSumme = ReadTemplateFlag(t, 6, AusgabeAktuelleSumme);
    DatumIntervallEnde = ReadTemplateFlag(t, 7, DatumIntervallEnde);
    VirtKlemmeNrSumme = t.RdParam(8, ParamVariant::fromInt32(VirtKlemmeNrSumme)).toInt32();
}
