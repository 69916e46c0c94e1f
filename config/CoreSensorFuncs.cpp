#include "config/CoreSensorFuncs.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/TemplateFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

bool isType25()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

QGroupBox* box(QGroupBox* TCoreGroupBoxes::*member)
{
    return CoreGroupBoxes ? CoreGroupBoxes->*member : nullptr;
}

void setCaption(const QByteArray& caption)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(caption);
}

// Selects item i, or nothing when the list has no such item.
void selectItem(QComboBox* c, int i)
{
    c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

// The list's index, or `keep` while nothing is selected.
int selectedItem(const QComboBox* c, int keep)
{
    return c->currentIndex() >= 0 ? c->currentIndex() : keep;
}

QByteArray letter(int klemme)
{
    return QByteArray(1, KlemmeNrToLetter(klemme));
}

void header(QByteArray& s, const QByteArray& typText, const ParamVariant& value)
{
    ParamPrintLine(s, 1, "", 1, value, "", typText);
}

} // namespace

// ---- Pt100 ----

TSsPt100Func::TSsPt100Func()
{
    TypNr = 53;
    TypText = "Pt100";
    ImageNr = 3;
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSsPt100);
    HelpCtx = 0;
    TaskID = 2;
    Klemme = 0;
}

void TSsPt100Func::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsPt100Func>();
    TSensorFunc::Clone();
}

void TSsPt100Func::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    PageSaveParamsChanged();
    selectItem(CoreGroupBoxes->CmbBoxSsPt100Klemme, Klemme);
    PageRestoreParamsChanged(false);
}

void TSsPt100Func::ReDispParams()
{
    // The caption shows the terminal as it was before this edit.
    TSensorFunc::ReDispParams();
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    Klemme = selectedItem(CoreGroupBoxes->CmbBoxSsPt100Klemme, Klemme);
}

void TSsPt100Func::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(Klemme));
}

void TSsPt100Func::ReadParams()
{
    if (ReadParamNr == 2)
        Klemme = ReadParamVariant.toInt32();
}

QByteArray TSsPt100Func::XMLPrintParams()
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, letter(Klemme), "", 5739);
    return s;
}

// ---- NTC ----

TSsNTC6kFunc::TSsNTC6kFunc()
{
    TypNr = 55;
    TypText = "NTC";
    ImageNr = 7;
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSsNTC6k);
    HelpCtx = 0;
    TaskID = 2;
    Klemme = 0;
}

void TSsNTC6kFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsNTC6kFunc>();
    TSensorFunc::Clone();
    if (auto* c = dynamic_cast<TSsNTC6kFunc*>(CloneObj.get()))
        c->NTCTyp = NTCTyp;
}

void TSsNTC6kFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    PageSaveParamsChanged();
    selectItem(CoreGroupBoxes->CmbBoxSsNTC6kKlemme, Klemme);
    selectItem(CoreGroupBoxes->CmbBoxSsNTC6kTyp, NTCTyp);
    PageRestoreParamsChanged(false);
}

void TSsNTC6kFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    Klemme = selectedItem(CoreGroupBoxes->CmbBoxSsNTC6kKlemme, Klemme);
    NTCTyp = selectedItem(CoreGroupBoxes->CmbBoxSsNTC6kTyp, NTCTyp);
}

void TSsNTC6kFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(Klemme));
    WriteParam(3, 3, ParamVariant::fromInt32(NTCTyp));
}

void TSsNTC6kFunc::ReadParams()
{
    if (ReadParamNr == 2)
        Klemme = ReadParamVariant.toInt32();
    else if (ReadParamNr == 3)
        NTCTyp = ReadParamVariant.toInt32();
}

QByteArray TSsNTC6kFunc::XMLPrintParams()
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
    f->GrpBox = box(&TCoreGroupBoxes::GrpBoxEmpty);
    f->TypNr = 54;
    f->TypText = ToAnsi(LangText(5741));
    f->HelpCtx = 306;
    f->Klemme = 16;
    if (DeviceType27Flag) {
        f->TypNr = 48;
        f->Klemme = 15;
    } else if (DeviceType28Flag) {
        f->ModeKX1000 = Mode;
        f->TypNr = 48;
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
    if (!CloneObj)
        CloneObj = std::make_unique<TSsUSupplyFunc>();
    TSensorFunc::Clone();
    if (auto* c = dynamic_cast<TSsUSupplyFunc*>(CloneObj.get()))
        c->ModeKX1000 = ModeKX1000;
}

void TSsUSupplyFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    if (DeviceType27Flag)
        setCaption((Subtype0271Flag ? "[A 1/4]  " : "[L]  ") + TypText);
    else if (DeviceType28Flag)
        setCaption((ModeKX1000 == 0 ? "[N]  " : "[]  ") + TypText);
}

void TSsUSupplyFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(Klemme));
    if (DeviceType28Flag)
        WriteParam(3, 3, ParamVariant::fromInt32(ModeKX1000));
}

void TSsUSupplyFunc::ReadParams()
{
    // The terminal is fixed by the family; only the mode is taken back.
    if (ReadParamNr == 3) {
        ModeKX1000 = ReadParamVariant.toInt32();
        SetModeKX1000();
    }
}

QByteArray TSsUSupplyFunc::XMLPrintParams()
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
    if (DeviceType28Flag)
        TemplateFuncObj->WrParam1(3, ParamVariant::fromInt32(ModeKX1000));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsUSupplyFunc::ReadTemplate()
{
    if (!TemplateFuncObj || !DeviceType28Flag)
        return;
    ModeKX1000 = TemplateFuncObj->RdParam(3, ParamVariant::fromInt32(ModeKX1000)).toInt32();
    SetModeKX1000();
}

// ---- pulse input ----

TSsImpulseingangFunc::TSsImpulseingangFunc()
{
    TypNr = 81;
    TypText = ToAnsi(LangText(5761));
    ImageNr = 4;
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSsImpulseingang);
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
    if (!CloneObj)
        CloneObj = std::make_unique<TSsImpulseingangFunc>();
    TSensorFunc::Clone();
    if (auto* c = dynamic_cast<TSsImpulseingangFunc*>(CloneObj.get())) {
        c->Impulsfaktor = Impulsfaktor;
        c->ImpulsEntprellung = ImpulsEntprellung;
    }
}

void TSsImpulseingangFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    selectItem(g.CmbBoxImpulseingangKlemme, isType25() ? Klemme - 6 : Klemme);
    g.EditSsImpulsfaktor->setText(FromAnsi(FloatToStrDec(5, Impulsfaktor)));
    g.SpinEditSsImpulsEntprellung->setValue(ImpulsEntprellung);
    // The debounce delay exists on the Korvo loggers only; elsewhere the
    // box ends above its line.
    const int labelTop = g.LblSsImpulsEntprellung->y();
    g.SpinEditSsImpulsEntprellung->setVisible(DeviceType28Flag);
    g.GrpBoxSsImpulseingang->resize(g.GrpBoxSsImpulseingang->width(),
                                    DeviceType28Flag ? labelTop + 25 : labelTop - 1);
    PageRestoreParamsChanged(false);
}

void TSsImpulseingangFunc::ReDispParams()
{
    const bool fromPage = !TreeQuickReDisp && CoreGroupBoxes;
    if (fromPage) {
        const int i =
            selectedItem(CoreGroupBoxes->CmbBoxImpulseingangKlemme, isType25() ? Klemme - 6 : Klemme);
        Klemme = isType25() ? i + 6 : i;
    }
    TSensorFunc::ReDispParams();
    if (!isType25())
        TreeNodeAddTerminalTag(-1, KlemmeName(), false);
    if (!fromPage)
        return;
    Impulsfaktor = float(TextToFloatLimited(ToAnsi(CoreGroupBoxes->EditSsImpulsfaktor->text()), 5, 1.0));
    ImpulsEntprellung = CoreGroupBoxes->SpinEditSsImpulsEntprellung->value();
}

void TSsImpulseingangFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(Klemme));
    WriteParam(3, 6, ParamVariant::fromSingle(Impulsfaktor));
    if (DeviceType28Flag)
        WriteParam(4, 3, ParamVariant::fromInt32(ImpulsEntprellung));
}

void TSsImpulseingangFunc::ReadParams()
{
    switch (ReadParamNr) {
    case 2:
        Klemme = ReadParamVariant.toInt32();
        break;
    case 3:
        Impulsfaktor = float(ReadParamVariant.toDouble());
        break;
    case 4:
        if (DeviceType28Flag)
            ImpulsEntprellung = ReadParamVariant.toInt32();
        break;
    default:
        break;
    }
}

QByteArray TSsImpulseingangFunc::XMLPrintParams()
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
    TemplateFuncObj->WrParam2(2, ParamVariant::fromInt32(Klemme), 3, ParamVariant::fromSingle(Impulsfaktor));
    if (DeviceType28Flag)
        TemplateFuncObj->WrParam1(4, ParamVariant::fromInt32(ImpulsEntprellung));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsImpulseingangFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    Klemme = t.RdParam(2, ParamVariant::fromInt32(Klemme)).toInt32();
    Impulsfaktor = float(t.RdParam(3, ParamVariant::fromSingle(Impulsfaktor)).toDouble());
    if (DeviceType28Flag)
        ImpulsEntprellung = t.RdParam(4, ParamVariant::fromInt32(ImpulsEntprellung)).toInt32();
}

// ---- virtual sensor ----

TSsVirtualFunc::TSsVirtualFunc()
{
    TypNr = 145;
    TypText = ToAnsi(LangText(5792));
    ImageNr = -1;
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSsVirtSs);
    HelpCtx = 342;
    TaskID = 2;
    Klemme = 1;
}

void TSsVirtualFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsVirtualFunc>();
    TSensorFunc::Clone();
}

void TSsVirtualFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    PageSaveParamsChanged();
    selectItem(CoreGroupBoxes->CmbBoxSsVirtSsVirtKlNr, Klemme - 1);
    PageRestoreParamsChanged(false);
}

void TSsVirtualFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    Klemme = selectedItem(CoreGroupBoxes->CmbBoxSsVirtSsVirtKlNr, Klemme - 1) + 1;
}

void TSsVirtualFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(Klemme));
}

void TSsVirtualFunc::ReadParams()
{
    if (ReadParamNr == 2)
        Klemme = ReadParamVariant.toInt32();
}

QByteArray TSsVirtualFunc::XMLPrintParams()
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
    TemplateFuncObj->WrParam1(2, ParamVariant::fromInt32(Klemme));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsVirtualFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        Klemme = TemplateFuncObj->RdParam(2, ParamVariant::fromInt32(Klemme)).toInt32();
}

// ---- manual sensor ----

TSsManualInFunc::TSsManualInFunc()
{
    TypNr = 146;
    TypText = ToAnsi(LangText(5980));
    ImageNr = -1;
    GrpBox = box(&TCoreGroupBoxes::GrpBoxEmpty);
    HelpCtx = 343;
    TaskID = 2;
}

void TSsManualInFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsManualInFunc>();
    TSensorFunc::Clone();
}

void TSsManualInFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    QGroupBox* b = CoreGroupBoxes->GrpBoxEmpty;
    b->setTitle(b->title() + u'(' + LangText(5981) + u')');
}

QByteArray TSsManualInFunc::XMLPrintParams()
{
    QByteArray s;
    header(s, TypText, "-");
    ParamPrintLine(s, 2, "SENSORTYPE", 0, "", "MANUAL", "");
    XMLStoreInterval = 0;
    return s;
}

void TSsManualInFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsManualInFunc::ReadTemplate() {}
