#include "config/CoreProcessingFuncs.h"

#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>
#include <cmath>
#include <cstdlib>

namespace {

QGroupBox* box(QGroupBox* TCoreGroupBoxes::*member)
{
    return CoreGroupBoxes ? CoreGroupBoxes->*member : nullptr;
}

QString dec5(float v)
{
    return FromAnsi(FloatToStrDec(5, v));
}

QByteArray dec5Ansi(float v)
{
    return FloatToStrDec(5, v);
}

QByteArray text(const QLineEdit* e)
{
    return ToAnsi(e->text());
}

void header(QByteArray& s, const QByteArray& typText, const ParamVariant& value)
{
    ParamPrintLine(s, 1, "", 1, value, "", typText);
}

// On the Korvo loggers the positive-only box is a service setting: the
// group box shows it in service mode or while it is ticked.
void fitScalingBox(QGroupBox* grp, const QCheckBox* chk, bool ticked)
{
    const int top = chk->y();
    const bool show = !DeviceType28Flag || ServiceMode || ticked;
    grp->resize(grp->width(), show ? top + 25 : top - 1);
}

// Boolean template attributes only ever switch a field on.
int32_t readTemplateFlag(TTemplateFunc& t, int parTextNr, int32_t field)
{
    return t.RdParam(parTextNr, ParamVariant::fromBool(field == 1)).toBool() ? 1 : field;
}

} // namespace

// ---- y = a x + b ----

TSkalierAXBFunc::TSkalierAXBFunc()
{
    TypNr = 161;
    TypText = ToAnsi(LangText(5801));
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSkalierAXB);
    HelpCtx = 321;
    TaskID = 3;
}

void TSkalierAXBFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSkalierAXBFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSkalierAXBFunc*>(CloneObj.get())) {
        c->FaktorA = FaktorA;
        c->OffsetB = OffsetB;
        c->SkalNurPositiv = SkalNurPositiv;
    }
}

void TSkalierAXBFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    g.EditSkalAXB_A->setText(dec5(FaktorA));
    g.EditSkalAXB_B->setText(dec5(OffsetB));
    g.ChkBoxSkalNurPositiv->setChecked(SkalNurPositiv == 1);
    fitScalingBox(g.GrpBoxSkalierAXB, g.ChkBoxSkalNurPositiv, SkalNurPositiv == 1);
    PageRestoreParamsChanged(false);
}

void TSkalierAXBFunc::ReDispParams()
{
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    FaktorA = float(StrToFloatTolDef(text(g.EditSkalAXB_A), 1.0));
    OffsetB = float(StrToFloatTolDef(text(g.EditSkalAXB_B), 0.0));
    SkalNurPositiv = g.ChkBoxSkalNurPositiv->isChecked() ? 1 : 0;
    DispParams();
}

void TSkalierAXBFunc::WriteParams()
{
    WriteParam(2, 6, ParamVariant::fromSingle(FaktorA));
    WriteParam(3, 6, ParamVariant::fromSingle(OffsetB));
    WriteParam(4, 3, ParamVariant::fromInt32(SkalNurPositiv));
}

void TSkalierAXBFunc::ReadParams()
{
    switch (ReadParamNr) {
    case 2:
        FaktorA = float(ReadParamVariant.toDouble());
        break;
    case 3:
        OffsetB = float(ReadParamVariant.toDouble());
        break;
    case 4:
        SkalNurPositiv = ReadParamVariant.toInt32();
        break;
    default:
        break;
    }
}

QByteArray TSkalierAXBFunc::XMLPrintParams()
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
    TypNr = 162;
    TypText = ToAnsi(LangText(5802));
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSkalier2Pkt);
    HelpCtx = 322;
    TaskID = 3;
}

void TSkalier2PktFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSkalier2PktFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSkalier2PktFunc*>(CloneObj.get())) {
        c->SkalWertX1 = SkalWertX1;
        c->SkalWertY1 = SkalWertY1;
        c->SkalWertX2 = SkalWertX2;
        c->SkalWertY2 = SkalWertY2;
        c->SkalNurPositiv = SkalNurPositiv;
    }
}

void TSkalier2PktFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    g.EditSkal2PktX1->setText(dec5(SkalWertX1));
    g.EditSkal2PktY1->setText(dec5(SkalWertY1));
    g.EditSkal2PktX2->setText(dec5(SkalWertX2));
    g.EditSkal2PktY2->setText(dec5(SkalWertY2));
    g.ChkBoxSkal2PktNurPositiv->setChecked(SkalNurPositiv == 1);
    fitScalingBox(g.GrpBoxSkalier2Pkt, g.ChkBoxSkal2PktNurPositiv, SkalNurPositiv == 1);
    PageRestoreParamsChanged(false);
}

void TSkalier2PktFunc::ReDispParams()
{
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    SkalWertX1 = float(StrToFloatTolDef(text(g.EditSkal2PktX1), 0.0));
    SkalWertY1 = float(StrToFloatTolDef(text(g.EditSkal2PktY1), 0.0));
    SkalWertX2 = float(StrToFloatTolDef(text(g.EditSkal2PktX2), 100.0));
    SkalWertY2 = float(StrToFloatTolDef(text(g.EditSkal2PktY2), 100.0));
    // Two equal points give no line.
    if (SkalWertX2 == SkalWertX1)
        SkalWertX2 = SkalWertX2 + 1;
    if (SkalWertY2 == SkalWertY1)
        SkalWertY2 = SkalWertY2 + 1;
    SkalNurPositiv = g.ChkBoxSkal2PktNurPositiv->isChecked() ? 1 : 0;
    DispParams();
}

void TSkalier2PktFunc::WriteParams()
{
    WriteParam(2, 6, ParamVariant::fromSingle(SkalWertX1));
    WriteParam(3, 6, ParamVariant::fromSingle(SkalWertY1));
    WriteParam(4, 6, ParamVariant::fromSingle(SkalWertX2));
    WriteParam(5, 6, ParamVariant::fromSingle(SkalWertY2));
    WriteParam(6, 3, ParamVariant::fromInt32(SkalNurPositiv));
}

void TSkalier2PktFunc::ReadParams()
{
    switch (ReadParamNr) {
    case 2:
        SkalWertX1 = float(ReadParamVariant.toDouble());
        break;
    case 3:
        SkalWertY1 = float(ReadParamVariant.toDouble());
        break;
    case 4:
        SkalWertX2 = float(ReadParamVariant.toDouble());
        break;
    case 5:
        SkalWertY2 = float(ReadParamVariant.toDouble());
        break;
    case 6:
        SkalNurPositiv = ReadParamVariant.toInt32();
        break;
    default:
        break;
    }
}

QByteArray TSkalier2PktFunc::XMLPrintParams()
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
    TypNr = 128;
    TypText = ToAnsi(LangText(5796));
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSpeichern);
    HelpCtx = 336;
    TaskID = 3;
}

void TSpeichernFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSpeichernFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSpeichernFunc*>(CloneObj.get())) {
        c->MitUhrzeit = MitUhrzeit;
        c->TimeOffsetStorage = TimeOffsetStorage;
    }
}

void TSpeichernFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    g.ChkBoxSpeichernMitUz->setChecked(MitUhrzeit == 1);
    // The storage offset is a service setting.
    g.LblSpeichernTimeOffset->setVisible(ServiceMode);
    g.CmbBoxSpeichernTimeOffsetSign->setVisible(ServiceMode);
    g.DateTimePickerSpeichernTimeOffset->setVisible(ServiceMode);
    g.LblSpeichernTimeOffset->setText(SpeichernTimeOffsetCaption());
    g.CmbBoxSpeichernTimeOffsetSign->setCurrentIndex(TimeOffsetStorage < 0 ? 1 : 0);
    // The picker holds a time of day.
    const int seconds = int(std::abs(int64_t(TimeOffsetStorage)) % 86400);
    g.DateTimePickerSpeichernTimeOffset->setTime(QTime(0, 0).addSecs(seconds));
    PageRestoreParamsChanged(false);
}

void TSpeichernFunc::ReDispParams()
{
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    MitUhrzeit = g.ChkBoxSpeichernMitUz->isChecked() ? 1 : 0;
    // The hidden picker holds the offset only modulo a day: outside service
    // mode it cannot have been edited, so the stored offset stays as read.
    if (!ServiceMode)
        return;
    // Whole seconds as shown; a day fraction times 86400 may fall just below them.
    const QTime t = g.DateTimePickerSpeichernTimeOffset->time();
    TimeOffsetStorage = t.hour() * 3600 + t.minute() * 60 + t.second();
    if (g.CmbBoxSpeichernTimeOffsetSign->currentIndex() == 1)
        TimeOffsetStorage = -TimeOffsetStorage;
}

void TSpeichernFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(MitUhrzeit));
    WriteParam(3, 4, ParamVariant::fromInt32(TimeOffsetStorage));
}

void TSpeichernFunc::ReadParams()
{
    if (ReadParamNr == 2)
        MitUhrzeit = ReadParamVariant.toInt32();
    else if (ReadParamNr == 3)
        TimeOffsetStorage = ReadParamVariant.toInt32();
}

QByteArray TSpeichernFunc::XMLPrintParams()
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(MitUhrzeit == 1), "", 5797);
    // The interval handed down from the measuring cycle, in tenths of a second.
    ParamPrintLine(s, 2, "INTERVAL", 1, "", ParamVariant::fromInt32(XMLStoreInterval * 10), "");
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
    TypNr = 165;
    TypText = ToAnsi(LangText(5160));
    GrpBox = box(&TCoreGroupBoxes::GrpBoxSpDelta);
    HelpCtx = 327;
    TaskID = 3;
}

void TSpeicherDeltaFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSpeicherDeltaFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TSpeicherDeltaFunc*>(CloneObj.get())) {
        c->Mode0NichtSpeichern = Mode0NichtSpeichern;
        c->DeltaWert = DeltaWert;
    }
}

void TSpeicherDeltaFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    g.ChkBoxSpDelta0NichtSpeichern->setChecked(Mode0NichtSpeichern == 1);
    g.EditSpDeltaWert->setText(dec5(DeltaWert));
    ChkBoxSpDelta0NichtSpeichernClick(nullptr);
    PageRestoreParamsChanged(false);
}

void TSpeicherDeltaFunc::ReDispParams()
{
    if (TreeQuickReDisp || !CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    Mode0NichtSpeichern = g.ChkBoxSpDelta0NichtSpeichern->isChecked() ? 1 : 0;
    DeltaWert = float(std::fabs(TextToFloatLimited(text(g.EditSpDeltaWert), 5, 0.001)));
}

void TSpeicherDeltaFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(Mode0NichtSpeichern));
    WriteParam(3, 6, ParamVariant::fromSingle(DeltaWert));
}

void TSpeicherDeltaFunc::ReadParams()
{
    if (ReadParamNr == 2)
        Mode0NichtSpeichern = ReadParamVariant.toInt32();
    else if (ReadParamNr == 3)
        DeltaWert = float(ReadParamVariant.toDouble());
}

QByteArray TSpeicherDeltaFunc::XMLPrintParams()
{
    QByteArray s;
    header(s, TypText, "");
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(Mode0NichtSpeichern == 1), "", 5805);
    ParamPrintLine(s, 1, "", 2, dec5Ansi(DeltaWert), "", 5806);
    // A storing block below stores on change, not by interval.
    XMLStoreInterval = 0;
    return s;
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
    TypNr = 144;
    TypText = ToAnsi(LangText(5791));
    GrpBox = box(&TCoreGroupBoxes::GrpBoxVirtKlemme);
    HelpCtx = 341;
    TaskID = 3;
}

void TVirtKlemmeFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TVirtKlemmeFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TVirtKlemmeFunc*>(CloneObj.get())) {
        c->KlemmeNr = KlemmeNr;
        c->PresetWert = PresetWert;
    }
}

void TVirtKlemmeFunc::DispParams()
{
    if (!CoreGroupBoxes)
        return;
    TCoreGroupBoxes& g = *CoreGroupBoxes;
    PageSaveParamsChanged();
    QComboBox* c = g.CmbBoxVirtKlemmeNr;
    c->setCurrentIndex(KlemmeNr >= 0 && KlemmeNr < c->count() ? KlemmeNr : -1);
    g.EditVirtKlemmePreset->setText(PresetWert == NoPreset ? QString() : dec5(PresetWert));
    PageRestoreParamsChanged(false);
}

void TVirtKlemmeFunc::ReDispParams()
{
    if (!TreeQuickReDisp && CoreGroupBoxes) {
        TCoreGroupBoxes& g = *CoreGroupBoxes;
        if (g.CmbBoxVirtKlemmeNr->currentIndex() >= 0)
            KlemmeNr = g.CmbBoxVirtKlemmeNr->currentIndex();
        const QByteArray preset = TrimBytes(text(g.EditVirtKlemmePreset));
        PresetWert = preset.isEmpty() ? NoPreset : float(TextToFloatLimited(preset, 5, 1.0));
    }
    TreeNodeSetVirtTerminalList(TypText, {KlemmeNr});
}

void TVirtKlemmeFunc::WriteParams()
{
    WriteParam(2, 3, ParamVariant::fromInt32(KlemmeNr));
    WriteParam(3, 6, ParamVariant::fromSingle(PresetWert));
}

void TVirtKlemmeFunc::ReadParams()
{
    if (ReadParamNr == 2)
        KlemmeNr = ReadParamVariant.toInt32();
    else if (ReadParamNr == 3)
        PresetWert = float(ReadParamVariant.toDouble());
}

QByteArray TVirtKlemmeFunc::XMLPrintParams()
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
    TemplateFuncObj->WrParam2(2, ParamVariant::fromInt32(KlemmeNr), 3, ParamVariant::fromSingle(PresetWert));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TVirtKlemmeFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    KlemmeNr = t.RdParam(2, ParamVariant::fromInt32(KlemmeNr)).toInt32();
    PresetWert = float(t.RdParam(3, ParamVariant::fromSingle(PresetWert)).toDouble());
}
