#include "config/CoreProcessingFuncs.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

QByteArray dec5Ansi(float v)
{
    return FloatToStrDec(5, v);
}

void header(QByteArray& s, const QByteArray& typText, const ParamVariant& value)
{
    ParamPrintLine(s, 1, "", 1, value, "", typText);
}

// Boolean template attributes only ever switch a field on.
int32_t readTemplateFlag(TTemplateFunc& t, int parTextNr, int32_t field)
{
    return t.RdParam(parTextNr, ParamVariant::fromBool(field == 1)).toBool() ? 1 : field;
}

const TParamSpec<TSkalierAXBFunc> SkalierAXBParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagFloat, .Field = &TSkalierAXBFunc::FaktorA},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSkalierAXBFunc::OffsetB},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &TSkalierAXBFunc::SkalNurPositiv},
};

const TParamSpec<TSkalier2PktFunc> Skalier2PktParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertX1},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertY1},
    {.Nr = 4, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertX2},
    {.Nr = 5, .Tag = ConfigBin::TagFloat, .Field = &TSkalier2PktFunc::SkalWertY2},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &TSkalier2PktFunc::SkalNurPositiv},
};

const TParamSpec<TSpeichernFunc> SpeichernParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSpeichernFunc::MitUhrzeit},
    {.Nr = 3, .Tag = ConfigBin::TagInt32, .Field = &TSpeichernFunc::TimeOffsetStorage},
};

const TParamSpec<TSpeicherDeltaFunc> SpeicherDeltaParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSpeicherDeltaFunc::Mode0NichtSpeichern},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSpeicherDeltaFunc::DeltaWert},
};

const TParamSpec<TVirtKlemmeFunc> VirtKlemmeParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TVirtKlemmeFunc::KlemmeNr},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TVirtKlemmeFunc::PresetWert},
};

} // namespace

// ---- y = a x + b ----

TSkalierAXBFunc::TSkalierAXBFunc()
{
    TypNr = TypScaleAXB;
    TypText = ToAnsi(LangText(5801));
    GrpBox = CoreGroupBox("GrpBoxSkalierAXB");
    HelpCtx = 321;
    TaskID = 3;
}

void TSkalierAXBFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, SkalierAXBParams);
}

void TSkalierAXBFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SkalierAXBParams);
}

void TSkalierAXBFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SkalierAXBParams);
}

QByteArray TSkalierAXBFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "Y = " + dec5Ansi(FaktorA) + " * X + " + dec5Ansi(OffsetB));
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(SkalNurPositiv == 1), "", 849);
    return s;
}

void TSkalierAXBFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam3(2, ParamVariant::fromSingle(FaktorA), 3, ParamVariant::fromSingle(OffsetB), 4,
                              ParamVariant::fromBool(SkalNurPositiv == 1));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSkalierAXBFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    FaktorA = float(t.RdParam(2, ParamVariant::fromSingle(FaktorA)).toDouble());
    OffsetB = float(t.RdParam(3, ParamVariant::fromSingle(OffsetB)).toDouble());
    SkalNurPositiv = readTemplateFlag(t, 4, SkalNurPositiv);
}

// ---- two-point scaling ----

TSkalier2PktFunc::TSkalier2PktFunc()
{
    TypNr = TypScale2Point;
    TypText = ToAnsi(LangText(5802));
    GrpBox = CoreGroupBox("GrpBoxSkalier2Pkt");
    HelpCtx = 322;
    TaskID = 3;
}

void TSkalier2PktFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, Skalier2PktParams);
}

void TSkalier2PktFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, Skalier2PktParams);
}

void TSkalier2PktFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, Skalier2PktParams);
}

QByteArray TSkalier2PktFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "X       =>  Y");
    ParamPrintLine(s, 1, "", 2, TrimPadRight(dec5Ansi(SkalWertX1), 12, ' ') + dec5Ansi(SkalWertY1), "",
                   Skal2PktPointCaption(1));
    ParamPrintLine(s, 1, "", 2, TrimPadRight(dec5Ansi(SkalWertX2), 12, ' ') + dec5Ansi(SkalWertY2), "",
                   Skal2PktPointCaption(2));
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(SkalNurPositiv == 1), "", 849);
    return s;
}

void TSkalier2PktFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    t.WrParam3(2, ParamVariant::fromSingle(SkalWertX1), 3, ParamVariant::fromSingle(SkalWertY1), 4,
               ParamVariant::fromSingle(SkalWertX2));
    t.WrParam2(5, ParamVariant::fromSingle(SkalWertY2), 6, ParamVariant::fromBool(SkalNurPositiv == 1));
    t.WrModulStore("", true, "");
}

void TSkalier2PktFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    SkalWertX1 = float(t.RdParam(2, ParamVariant::fromSingle(SkalWertX1)).toDouble());
    SkalWertY1 = float(t.RdParam(3, ParamVariant::fromSingle(SkalWertY1)).toDouble());
    SkalWertX2 = float(t.RdParam(4, ParamVariant::fromSingle(SkalWertX2)).toDouble());
    SkalWertY2 = float(t.RdParam(5, ParamVariant::fromSingle(SkalWertY2)).toDouble());
    SkalNurPositiv = readTemplateFlag(t, 6, SkalNurPositiv);
}

// ---- store ----

TSpeichernFunc::TSpeichernFunc()
{
    TypNr = TypStore;
    TypText = ToAnsi(LangText(5796));
    GrpBox = CoreGroupBox("GrpBoxSpeichern");
    HelpCtx = 336;
    TaskID = 3;
}

void TSpeichernFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, SpeichernParams);
}

void TSpeichernFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SpeichernParams);
}

void TSpeichernFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SpeichernParams);
}

QByteArray TSpeichernFunc::XMLPrintParams(const TPrintContext& pc)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(MitUhrzeit == 1), "", 5797);
    // The interval handed down from the measuring cycle, in tenths of a second.
    ParamPrintLine(s, 2, "INTERVAL", 1, "", ParamVariant::fromInt32(pc.StoreInterval * 10), "");
    return s;
}

void TSpeichernFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam1(2, ParamVariant::fromBool(MitUhrzeit == 1));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSpeichernFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        MitUhrzeit = readTemplateFlag(*TemplateFuncObj, 2, MitUhrzeit);
}

// ---- storage delta ----

TSpeicherDeltaFunc::TSpeicherDeltaFunc()
{
    TypNr = TypStoreDelta;
    TypText = ToAnsi(LangText(5160));
    GrpBox = CoreGroupBox("GrpBoxSpDelta");
    HelpCtx = 327;
    TaskID = 3;
}

void TSpeicherDeltaFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, SpeicherDeltaParams);
}

void TSpeicherDeltaFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SpeicherDeltaParams);
}

void TSpeicherDeltaFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SpeicherDeltaParams);
}

QByteArray TSpeicherDeltaFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(Mode0NichtSpeichern == 1), "", 5805);
    ParamPrintLine(s, 1, "", 2, dec5Ansi(DeltaWert), "", 5806);
    return s;
}

// A storing block below stores on change, not by interval.
void TSpeicherDeltaFunc::PassPrintContext(TPrintContext& pc) const
{
    pc.StoreInterval = 0;
}

void TSpeicherDeltaFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam2(2, ParamVariant::fromSingle(DeltaWert), 3,
                              ParamVariant::fromBool(Mode0NichtSpeichern == 1));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSpeicherDeltaFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    DeltaWert = float(TemplateFuncObj->RdParam(2, ParamVariant::fromSingle(DeltaWert)).toDouble());
    Mode0NichtSpeichern = readTemplateFlag(*TemplateFuncObj, 3, Mode0NichtSpeichern);
}

// ---- virtual terminal ----

TVirtKlemmeFunc::TVirtKlemmeFunc()
{
    TypNr = TypVirtualTerminal;
    TypText = ToAnsi(LangText(5791));
    GrpBox = CoreGroupBox("GrpBoxVirtKlemme");
    HelpCtx = 341;
    TaskID = 3;
}

void TVirtKlemmeFunc::Clone()
{
    CloneByParamTable<TFuncObj>(*this, VirtKlemmeParams);
}

void TVirtKlemmeFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, VirtKlemmeParams);
}

void TVirtKlemmeFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, VirtKlemmeParams);
}

QByteArray TVirtKlemmeFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, VirtKlemmeItemText(KlemmeNr), "", 5793);
    ParamPrintLine(s, 1, "", 2, dec5Ansi(PresetWert), "", 5789);
    return s;
}

void TVirtKlemmeFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    OutputInfo[1] = VirtKlemmeItemText(KlemmeNr).right(2) + ToAnsi(LangText(5793));
}

void TVirtKlemmeFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, VirtKlemmeParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TVirtKlemmeFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ReadTemplateParamTable(*this, VirtKlemmeParams);
}
