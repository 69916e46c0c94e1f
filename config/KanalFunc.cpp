#include "config/KanalFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigReader.h"
#include "config/EngineeringUnits.h"
#include "config/FrameKanal.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"
#include "config/TemplateFunc.h"
#include "config/TemplateKeywords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

QByteArrayList XMLTransmittedChannels;

namespace {

QByteArray text(const QLineEdit* e)
{
    return e ? e->text().toLatin1() : QByteArray();
}

void setText(QLineEdit* e, const QByteArray& s)
{
    e->setText(QString::fromLatin1(s));
}

QByteArray field(const QByteArray& all, int index, char sep)
{
    QByteArray rest = all;
    QByteArray part;
    for (int i = 0; i <= index; ++i)
        part = ExtractToken(rest, sep);
    return part;
}

// The trimmed text with its first ',' as '.', keeping only + - . and digits.
QByteArray numberText(const QByteArray& s)
{
    QByteArray t = TrimBytes(s);
    const qsizetype p = t.indexOf(',');
    if (p >= 0)
        t[p] = '.';
    QByteArray r;
    for (char c : t)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
            r += c;
    return r;
}

} // namespace

TKanalFunc::TKanalFunc()
{
    TypNr = 16;
    TypText = ToAnsi(LangText(5721));
    Name = ToAnsi(LangText(5722));
    FrameClass = &FrameKanalClass;
    HelpCtx = 301;
    TaskID = 0;
}

void TKanalFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TKanalFunc>();
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TKanalFunc*>(CloneObj.get())) {
        c->Nr = Nr;
        c->Name = Name;
        c->Dimension = Dimension;
        c->Wertbreite = Wertbreite;
        c->Nachkommas = Nachkommas;
        c->UUIDStr = UUIDStr;
        c->TreskonStr = TreskonStr;
    }
}

QByteArray TKanalFunc::Caption() const
{
    QByteArray c = TypText + ": " + Nr + " / " + Name;
    if (!Dimension.isEmpty())
        c += "  [" + Dimension + "]";
    return c;
}

void TKanalFunc::DispParams()
{
    auto* f = dynamic_cast<TFrameKanal*>(Frame);
    if (!f)
        return;
    PageSaveParamsChanged();
    setText(f->EditKanalNr, Nr);
    setText(f->EditKanalName, Name);
    setText(f->EditKanalDimension, Dimension);
    f->SpinEditKanalWertbreite->setValue(Wertbreite);
    f->SpinEditKanalNachkommas->setValue(Nachkommas);

    const bool listsLoaded = SubclassList && EUnitList;
    if (!DeviceType28Flag) {
        f->ChkBoxTreskonAktiv->hide();
        f->PanelTreskon->hide();
        for (int i = 0; i < 3; ++i) {
            f->LblKanalUUID[i]->hide();
            f->EditKanalUUID[i]->hide();
        }
        f->GrpBoxKanal->resize(f->GrpBoxKanal->width(), 120);
        PageRestoreParamsChanged(false);
        return;
    }
    const bool customer1 = SystemPage().CustomerMode() == 1;
    for (int i = 0; i < 3; ++i) {
        f->LblKanalUUID[i]->setVisible(!customer1);
        f->EditKanalUUID[i]->setVisible(!customer1);
        setText(f->EditKanalUUID[i], field(UUIDStr, i, '\r'));
    }
    f->ChkBoxTreskonAktiv->setChecked(!TreskonStr.isEmpty());
    const QByteArray outputType = field(TreskonStr, 2, '$');
    const QByteArray unitName = field(TreskonStr, 3, '$');
    QByteArray unitID = field(TreskonStr, 4, '$');
    if (!TreskonStr.isEmpty()) {
        setText(f->EditTreskonScaleMax, field(TreskonStr, 0, '$'));
        setText(f->EditTreskonScaleMin, field(TreskonStr, 1, '$'));
        bool ok = false;
        f->TreskonUnitID = unitID.toInt(&ok);
        if (!ok)
            f->TreskonUnitID = 0;
    }
    if (listsLoaded) {
        f->CmbBoxTreskonOutputType->clear();
        f->CmbBoxTreskonOutputType->addItem(" ---");
        for (int i = 0; i < SubclassList->Count(); ++i)
            f->CmbBoxTreskonOutputType->addItem(QString::fromLatin1(SubclassList->Names(i)));
        const int idx =
            f->CmbBoxTreskonOutputType->findText(QString::fromLatin1(outputType), Qt::MatchExactly);
        f->CmbBoxTreskonOutputType->setCurrentIndex(idx > 0 ? idx : 0);
        f->CmbBoxTreskonOutputTypeChange(nullptr);
        f->ChkBoxTreskonAktivClick();
    } else if (TreskonStr.isEmpty()) {
        f->ChkBoxTreskonAktiv->hide();
        f->PanelTreskon->hide();
        f->GrpBoxKanal->resize(f->GrpBoxKanal->width(), 210);
    } else {
        // Settings from a file without the unit lists: shown, not editable.
        f->CmbBoxTreskonOutputType->setEditable(true);
        f->CmbBoxTreskonOutputUnit->setEditable(true);
        f->CmbBoxTreskonOutputType->setEditText(QString::fromLatin1(outputType));
        f->CmbBoxTreskonOutputUnit->setEditText(QString::fromLatin1(unitName + " (" + unitID + ")"));
        for (QWidget* w :
             {static_cast<QWidget*>(f->ChkBoxTreskonAktiv), static_cast<QWidget*>(f->CmbBoxTreskonOutputType),
              static_cast<QWidget*>(f->CmbBoxTreskonOutputUnit),
              static_cast<QWidget*>(f->EditTreskonScaleMax), static_cast<QWidget*>(f->EditTreskonScaleMin),
              static_cast<QWidget*>(f->LblTreskonOutputType), static_cast<QWidget*>(f->LblTreskonOutputUnit),
              static_cast<QWidget*>(f->LblTreskonScaleMax), static_cast<QWidget*>(f->LblTreskonScaleMin)})
            w->setEnabled(false);
        f->ChkBoxTreskonAktivClick();
    }
    PageRestoreParamsChanged(false);
}

void TKanalFunc::ReDispParams()
{
    auto* f = dynamic_cast<TFrameKanal*>(Frame);
    if (!TreeQuickReDisp && f) {
        Nr = SanitizeStationID(text(f->EditKanalNr), 4);
        if (Nr == "0000")
            Nr = "0001";
        setText(f->EditKanalNr, Nr);
        Name = RemoveInvalidFileChars(TrimBytes(text(f->EditKanalName)));
        setText(f->EditKanalName, Name);
        Dimension = TrimBytes(text(f->EditKanalDimension));
        Wertbreite = f->SpinEditKanalWertbreite->value();
        Nachkommas = f->SpinEditKanalNachkommas->value();
        if (DeviceType28Flag) {
            UUIDStr.clear();
            for (int i = 0; i < 3; ++i)
                UUIDStr += TrimBytes(text(f->EditKanalUUID[i])) + '\r';
            if (SubclassList && EUnitList) {
                if (f->ChkBoxTreskonAktiv->isChecked()) {
                    QByteArray unit;
                    QComboBox* units = f->CmbBoxTreskonOutputUnit;
                    if (units->currentIndex() < 0) {
                        unit = TrimBytes(units->currentText().toLatin1()) + "$0";
                    } else {
                        const int id = units->currentData().toInt();
                        unit = TrimBytes(units->currentText().toLatin1()) + "$" + QByteArray::number(id);
                    }
                    TreskonStr =
                        numberText(text(f->EditTreskonScaleMax)) + "$" +
                        numberText(text(f->EditTreskonScaleMin)) + "$" +
                        AnsiUpperCase(TrimBytes(f->CmbBoxTreskonOutputType->currentText().toLatin1())) + "$" +
                        unit;
                } else {
                    TreskonStr.clear();
                }
            }
        } else {
            TreskonStr.clear();
        }
    }
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(Caption());
}

void TKanalFunc::WriteParams()
{
    WriteParam(2, 10, ParamVariant::fromString(Nr));
    WriteParam(3, 10, ParamVariant::fromString(PadRightCut(Name, 40, ' ')));
    WriteParam(4, 10, ParamVariant::fromString(PadRightCut(Dimension, 10, ' ')));
    WriteParam(5, 3, ParamVariant::fromInt32(Wertbreite));
    WriteParam(6, 3, ParamVariant::fromInt32(Nachkommas));
    if (DeviceType27Flag && Subtype0271Flag)
        WriteParam(7, 20, ParamVariant::fromString(Nr == "0250" ? "A1/4" : ""));
    if (DeviceType28Flag) {
        WriteParam(7, 20, ParamVariant::fromString(QByteArray(1, '\x04')));
        WriteParam(8, 20, ParamVariant::fromString(TreskonStr));
        WriteParam(9, 20, ParamVariant::fromString(UUIDStr));
    }
}

void TKanalFunc::ReadParams()
{
    const ParamVariant& v = ReadParamVariant;
    switch (ReadParamNr) {
    case 2:
        Nr = SanitizeStationID(v.toString(), 4);
        break;
    case 3:
        Name = TrimBytes(v.toString());
        break;
    case 4:
        Dimension = TrimBytes(v.toString());
        break;
    case 5:
        Wertbreite = v.toInt32();
        break;
    case 6:
        Nachkommas = v.toInt32();
        break;
    case 8:
        TreskonStr = TrimBytes(v.toString());
        break;
    case 9:
        UUIDStr = TextWithoutTerminator(v.toString());
        break;
    default:
        break;
    }
}

QByteArray TKanalFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    ParamPrintLine(s, 0, "SENSORID", 2, Nr, Nr, 501);
    ParamPrintLine(s, 0, "SENSORNAME", 2, Name, Name, 500);
    ParamPrintLine(s, 0, "UNIT", 2, Dimension, Dimension, 5157);
    ParamPrintLine(s, 0, "RIGHTDIGITS", 2, Nachkommas, Nachkommas, 336);
    ParamPrintLine(s, 2, "AXISLABEL", 0, ParamVariant(), Name, ParamVariant());
    XMLStoreInterval = 0;
    if (DeviceType28Flag && ((XMLTransmittedChannels.size() == 1 && XMLTransmittedChannels[0] == "0000") ||
                             XMLTransmittedChannels.contains(Nr)))
        XMLStoreInterval = -1;
    if (DeviceType28Flag && !XMLExchangeIDChannels.isEmpty()) {
        const QList<QByteArray> lines = SplitTextLines(XMLExchangeIDChannels);
        for (int i = 0; i + 2 < lines.size(); i += 3) {
            if (lines[i] != Nr)
                continue;
            const QByteArray& kind = lines[i + 1];
            const char* tag = kind == "0"   ? "EXCHANGEID type=\"STORAGE\""
                              : kind == "1" ? "EXCHANGEID type=\"INSTANT\""
                              : kind == "2" ? "EXCHANGEID type=\"OBSERVER\""
                                            : nullptr;
            if (tag)
                ParamPrintLine(s, 2, tag, 2, ParamVariant(), lines[i + 2], ParamVariant());
        }
    }
    if (DeviceType28Flag && !TreskonStr.isEmpty()) {
        ParamPrintLine(s, 2, "YMAX", 0, ParamVariant(), field(TreskonStr, 0, '$'), ParamVariant());
        ParamPrintLine(s, 2, "YMIN", 0, ParamVariant(), field(TreskonStr, 1, '$'), ParamVariant());
        ParamPrintLine(s, 2, "OUTPUTTYPE", 0, ParamVariant(), field(TreskonStr, 2, '$'), ParamVariant());
        ParamPrintLine(s, 2, "OUTPUTUNITID", 0, ParamVariant(), field(TreskonStr, 4, '$'), ParamVariant());
    }
    return s;
}

void TKanalFunc::WriteTemplate()
{
    TTemplateFunc* t = TemplateFuncObj;
    if (!t)
        return;
    // The channel element opens the channel: no module is started, and the
    // queue starts empty also after the modules of an earlier channel.
    t->ModulName = TemplateKeyword(16, -1, 1);
    for (auto& e : t->ParamTab)
        e = TemplateWrParamTabRec();
    t->ParamTabIdx = 1;
    QByteArray uuids = UUIDStr;
    uuids.replace('\r', '\t');
    t->WrParam3(2, Nr, 3, Name, 4, Dimension);
    t->WrParam3(5, Nachkommas, 6, TreskonStr, 7, uuids);
    t->WrModulStore("", false, "");
}

void TKanalFunc::ReadTemplate()
{
    TTemplateFunc* t = TemplateFuncObj;
    if (!t)
        return;
    Nr = t->RdParam(2, Nr).toString();
    Name = t->RdParam(3, Name).toString();
    Dimension = t->RdParam(4, Dimension).toString();
    Nachkommas = t->RdParam(5, Nachkommas).toInt32();
    TreskonStr = t->RdParam(6, TreskonStr).toString();
    UUIDStr = t->RdParam(7, UUIDStr).toString();
    UUIDStr.replace('\t', '\r');
}
