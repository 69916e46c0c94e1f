#include "config/CoreSensorFuncs.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

bool isType25()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

QByteArray letter(int klemme)
{
    return QByteArray(1, KlemmeNrToLetter(klemme));
}

void header(QByteArray& s, const QByteArray& typText, const ParamVariant& value)
{
    ParamPrintLine(s, 1, "", 1, value, "", typText);
}

const TParamSpec<TSsPt100Func> Pt100Params[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsPt100Func::Klemme},
};

const TParamSpec<TSsNTC6kFunc> NTCParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsNTC6kFunc::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &TSsNTC6kFunc::NTCTyp},
};

// The terminal is fixed by the family: stored, never taken back.
const TParamSpec<TSsUSupplyFunc> USupplyParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsUSupplyFunc::Klemme, .WriteOnly = true},
    {.Nr = 3,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSsUSupplyFunc::ModeKX1000,
     .When = OnFamily28,
     .In =
         [](TSsUSupplyFunc& f, const ParamVariant& v) {
             f.ModeKX1000 = v.toInt32();
             f.SetModeKX1000();
         },
     .ReadAnyFamily = true},
};

const TParamSpec<TSsImpulseingangFunc> ImpulseingangParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsImpulseingangFunc::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &TSsImpulseingangFunc::Impulsfaktor},
    {.Nr = 4,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSsImpulseingangFunc::ImpulsEntprellung,
     .When = OnFamily28},
};

const TParamSpec<TSsVirtualFunc> VirtualParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsVirtualFunc::Klemme},
};

} // namespace

// ---- Pt100 ----

TSsPt100Func::TSsPt100Func()
{
    TypNr = TypPt100;
    TypText = "Pt100";
    ImageNr = 3;
    GrpBox = CoreGroupBox("GrpBoxSsPt100");
    HelpCtx = 0;
    TaskID = 2;
    Klemme = 0;
}

void TSsPt100Func::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, Pt100Params);
}

void TSsPt100Func::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, Pt100Params);
}

void TSsPt100Func::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, Pt100Params);
}

QByteArray TSsPt100Func::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, letter(Klemme), "", 5739);
    return s;
}

// ---- NTC ----

TSsNTC6kFunc::TSsNTC6kFunc()
{
    TypNr = TypNTC;
    TypText = "NTC";
    ImageNr = 7;
    GrpBox = CoreGroupBox("GrpBoxSsNTC6k");
    HelpCtx = 0;
    TaskID = 2;
    Klemme = 0;
}

void TSsNTC6kFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, NTCParams);
}

void TSsNTC6kFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, NTCParams);
}

void TSsNTC6kFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, NTCParams);
}

QByteArray TSsNTC6kFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, letter(Klemme), "", 5739);
    ParamPrintLine(s, 1, "", 2, NTCTyp == 1 ? "30k" : NTCTyp == 0 ? "  6k" : "", "", 564);
    return s;
}

// ---- supply voltage ----

TSsUSupplyFunc::TSsUSupplyFunc() = default;

std::unique_ptr<TSsUSupplyFunc> TSsUSupplyFunc::CreateExt(int Mode)
{
    auto f = std::make_unique<TSsUSupplyFunc>();
    f->TaskID = 2;
    f->ImageNr = -1;
    f->GrpBox = CoreGroupBox("GrpBoxEmpty");
    f->TypNr = TypSupplyVoltage25;
    f->TypText = ToAnsi(LangText(5741));
    f->HelpCtx = 306;
    f->Klemme = 16;
    if (DeviceType27Flag) {
        f->TypNr = TypSupplyVoltage;
        f->Klemme = 15;
    } else if (DeviceType28Flag) {
        f->ModeKX1000 = Mode;
        f->TypNr = TypSupplyVoltage;
        f->SetModeKX1000();
        f->Klemme = 7;
    }
    return f;
}

void TSsUSupplyFunc::SetModeKX1000()
{
    HelpCtx = 0;
    switch (ModeKX1000) {
    case 0:
        TypText = ToAnsi(LangText(5741));
        HelpCtx = 306;
        break;
    case 1:
        TypText = ToAnsi(LangText(5752));
        break;
    case 2:
        TypText = "U SDI-12";
        break;
    default:
        break;
    }
}

void TSsUSupplyFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, USupplyParams);
}

void TSsUSupplyFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, USupplyParams);
}

void TSsUSupplyFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, USupplyParams);
}

QByteArray TSsUSupplyFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "-");
    if (DeviceType28Flag)
        ParamPrintLine(s, 1, "", 2, "", "", TypText);
    return s;
}

void TSsUSupplyFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, USupplyParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsUSupplyFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ReadTemplateParamTable(*this, USupplyParams);
}

// ---- pulse input ----

TSsImpulseingangFunc::TSsImpulseingangFunc()
{
    TypNr = TypPulseInput;
    TypText = ToAnsi(LangText(5761));
    ImageNr = 4;
    GrpBox = CoreGroupBox("GrpBoxSsImpulseingang");
    HelpCtx = 309;
    TaskID = 2;
    // G, the first pulse terminal of the Brixomat loggers.
    Klemme = isType25() ? 6 : 0;
}

QByteArray TSsImpulseingangFunc::KlemmeName() const
{
    const QList<QByteArray> names = ImpulseingangKlemmeNames();
    const int i = isType25() ? Klemme - 6 : Klemme;
    return i >= 0 && i < names.size() ? names[i] : QByteArray();
}

void TSsImpulseingangFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, ImpulseingangParams);
}

void TSsImpulseingangFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, ImpulseingangParams);
}

void TSsImpulseingangFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, ImpulseingangParams);
}

QByteArray TSsImpulseingangFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, KlemmeName(), "", 5739);
    ParamPrintLine(s, 1, "", 2, FloatToStrDec(5, Impulsfaktor), "", 5762);
    if (DeviceType28Flag)
        ParamPrintLine(s, 1, "", 2, ParamVariant::fromInt32(ImpulsEntprellung), "", 5763);
    return s;
}

void TSsImpulseingangFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, ImpulseingangParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsImpulseingangFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ReadTemplateParamTable(*this, ImpulseingangParams);
}

// ---- virtual sensor ----

TSsVirtualFunc::TSsVirtualFunc()
{
    TypNr = TypVirtualSensor;
    TypText = ToAnsi(LangText(5792));
    ImageNr = -1;
    GrpBox = CoreGroupBox("GrpBoxSsVirtSs");
    HelpCtx = 342;
    TaskID = 2;
    Klemme = 1;
}

void TSsVirtualFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, VirtualParams);
}

void TSsVirtualFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, VirtualParams);
}

void TSsVirtualFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, VirtualParams);
}

QByteArray TSsVirtualFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, VirtKlemmeItemText(Klemme), "", 5791);
    return s;
}

void TSsVirtualFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    InputInfo[1] = VirtKlemmeItemText(Klemme).right(2) + ToAnsi(LangText(5791));
}

void TSsVirtualFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    WriteTemplateParamTable(*this, VirtualParams);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsVirtualFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ReadTemplateParamTable(*this, VirtualParams);
}

// ---- manual sensor ----

TSsManualInFunc::TSsManualInFunc()
{
    TypNr = TypManualSensor;
    TypText = ToAnsi(LangText(5980));
    ImageNr = -1;
    GrpBox = CoreGroupBox("GrpBoxEmpty");
    HelpCtx = 343;
    TaskID = 2;
}

void TSsManualInFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsManualInFunc>();
    TSensorFunc::Clone();
}

QByteArray TSsManualInFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    header(s, TypText, "-");
    ParamPrintLine(s, 2, "SENSORTYPE", 0, "", "MANUAL", "");
    return s;
}

// Values entered by hand keep no regular interval.
void TSsManualInFunc::PassPrintContext(TPrintContext& pc) const
{
    pc.StoreInterval = 0;
}

void TSsManualInFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsManualInFunc::ReadTemplate() {}
