// The processing and storing blocks of config/CoreProcessingFuncs.h on their
// group boxes of the main window: each block's binder finds the controls of
// its box (GrpBox) by name, DispParams fills them, ReDispParams takes them
// back.
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"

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

QString dec5(float v)
{
    return FromAnsi(FloatToStrDec(5, v));
}

QByteArray text(const QLineEdit* e)
{
    return ToAnsi(e->text());
}

// On the Korvo loggers the positive-only box is a service setting: the
// group box shows it in service mode or while it is ticked.
void fitScalingBox(QGroupBox* grp, QCheckBox* chk, bool ticked)
{
    const int top = chk->y();
    const bool show = !DeviceType28Flag || ServiceMode || ticked;
    grp->resize(grp->width(), show ? top + 25 : top - 1);
    // Out of view is hidden, so that nothing counts it as shown.
    chk->setVisible(show);
}

struct SkalierAXBBox
{
    QGroupBox* Box;
    QLineEdit* A;
    QLineEdit* B;
    QCheckBox* NurPositiv;
    explicit SkalierAXBBox(QGroupBox* box)
        : Box(box), A(FindControl<QLineEdit>(box, "EditSkalAXB_A")),
          B(FindControl<QLineEdit>(box, "EditSkalAXB_B")),
          NurPositiv(FindControl<QCheckBox>(box, "ChkBoxSkalNurPositiv"))
    {
    }
    explicit operator bool() const { return A && B && NurPositiv; }
};

struct Skalier2PktBox
{
    QGroupBox* Box;
    QLineEdit* X1;
    QLineEdit* Y1;
    QLineEdit* X2;
    QLineEdit* Y2;
    QCheckBox* NurPositiv;
    explicit Skalier2PktBox(QGroupBox* box)
        : Box(box), X1(FindControl<QLineEdit>(box, "EditSkal2PktX1")),
          Y1(FindControl<QLineEdit>(box, "EditSkal2PktY1")),
          X2(FindControl<QLineEdit>(box, "EditSkal2PktX2")),
          Y2(FindControl<QLineEdit>(box, "EditSkal2PktY2")),
          NurPositiv(FindControl<QCheckBox>(box, "ChkBoxSkal2PktNurPositiv"))
    {
    }
    explicit operator bool() const { return X1 && Y1 && X2 && Y2 && NurPositiv; }
};

struct SpeichernBox
{
    QCheckBox* MitUz;
    QLabel* OffsetLabel;
    QComboBox* OffsetSign;
    QTimeEdit* Offset;
    explicit SpeichernBox(const QWidget* box)
        : MitUz(FindControl<QCheckBox>(box, "ChkBoxSpeichernMitUz")),
          OffsetLabel(FindControl<QLabel>(box, "LblSpeichernTimeOffset")),
          OffsetSign(FindControl<QComboBox>(box, "CmbBoxSpeichernTimeOffsetSign")),
          Offset(FindControl<QTimeEdit>(box, "DateTimePickerSpeichernTimeOffset"))
    {
    }
    explicit operator bool() const { return MitUz && OffsetLabel && OffsetSign && Offset; }
};

struct SpeicherDeltaBox
{
    QCheckBox* NullNicht;
    QLineEdit* Wert;
    explicit SpeicherDeltaBox(const QWidget* box)
        : NullNicht(FindControl<QCheckBox>(box, "ChkBoxSpDelta0NichtSpeichern")),
          Wert(FindControl<QLineEdit>(box, "EditSpDeltaWert"))
    {
    }
    explicit operator bool() const { return NullNicht && Wert; }
};

struct VirtKlemmeBox
{
    QComboBox* Nr;
    QLineEdit* Preset;
    explicit VirtKlemmeBox(const QWidget* box)
        : Nr(FindControl<QComboBox>(box, "CmbBoxVirtKlemmeNr")),
          Preset(FindControl<QLineEdit>(box, "EditVirtKlemmePreset"))
    {
    }
    explicit operator bool() const { return Nr && Preset; }
};

} // namespace

// ---- y = a x + b ----

void TSkalierAXBFunc::DispParams()
{
    const SkalierAXBBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    b.A->setText(dec5(FaktorA));
    b.B->setText(dec5(OffsetB));
    b.NurPositiv->setChecked(SkalNurPositiv == 1);
    fitScalingBox(b.Box, b.NurPositiv, SkalNurPositiv == 1);
    PageRestoreParamsChanged(false);
}

void TSkalierAXBFunc::ReDispParams()
{
    const SkalierAXBBox b(GrpBox);
    if (TreeQuickReDisp || !b)
        return;
    FaktorA = float(StrToFloatTolDef(text(b.A), 1.0));
    OffsetB = float(StrToFloatTolDef(text(b.B), 0.0));
    SkalNurPositiv = b.NurPositiv->isChecked() ? 1 : 0;
    DispParams();
}

// ---- two-point scaling ----

void TSkalier2PktFunc::DispParams()
{
    const Skalier2PktBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    b.X1->setText(dec5(SkalWertX1));
    b.Y1->setText(dec5(SkalWertY1));
    b.X2->setText(dec5(SkalWertX2));
    b.Y2->setText(dec5(SkalWertY2));
    b.NurPositiv->setChecked(SkalNurPositiv == 1);
    fitScalingBox(b.Box, b.NurPositiv, SkalNurPositiv == 1);
    PageRestoreParamsChanged(false);
}

void TSkalier2PktFunc::ReDispParams()
{
    const Skalier2PktBox b(GrpBox);
    if (TreeQuickReDisp || !b)
        return;
    SkalWertX1 = float(StrToFloatTolDef(text(b.X1), 0.0));
    SkalWertY1 = float(StrToFloatTolDef(text(b.Y1), 0.0));
    SkalWertX2 = float(StrToFloatTolDef(text(b.X2), 100.0));
    SkalWertY2 = float(StrToFloatTolDef(text(b.Y2), 100.0));
    // Two equal points give no line.
    if (SkalWertX2 == SkalWertX1)
        SkalWertX2 = SkalWertX2 + 1;
    if (SkalWertY2 == SkalWertY1)
        SkalWertY2 = SkalWertY2 + 1;
    SkalNurPositiv = b.NurPositiv->isChecked() ? 1 : 0;
    DispParams();
}

// ---- store ----

void TSpeichernFunc::DispParams()
{
    const SpeichernBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    b.MitUz->setChecked(MitUhrzeit == 1);
    // The storage offset is a service setting.
    b.OffsetLabel->setVisible(ServiceMode);
    b.OffsetSign->setVisible(ServiceMode);
    b.Offset->setVisible(ServiceMode);
    b.OffsetLabel->setText(SpeichernTimeOffsetCaption());
    b.OffsetSign->setCurrentIndex(TimeOffsetStorage < 0 ? 1 : 0);
    // The picker holds a time of day.
    const int seconds = int(std::abs(int64_t(TimeOffsetStorage)) % 86400);
    b.Offset->setTime(QTime(0, 0).addSecs(seconds));
    PageRestoreParamsChanged(false);
}

void TSpeichernFunc::ReDispParams()
{
    const SpeichernBox b(GrpBox);
    if (TreeQuickReDisp || !b)
        return;
    MitUhrzeit = b.MitUz->isChecked() ? 1 : 0;
    // The hidden picker holds the offset only modulo a day: outside service
    // mode it cannot have been edited, so the stored offset stays as read.
    if (!ServiceMode)
        return;
    // Whole seconds as shown; a day fraction times 86400 may fall just below them.
    const QTime t = b.Offset->time();
    TimeOffsetStorage = t.hour() * 3600 + t.minute() * 60 + t.second();
    if (b.OffsetSign->currentIndex() == 1)
        TimeOffsetStorage = -TimeOffsetStorage;
}

// ---- storage delta ----

void TSpeicherDeltaFunc::DispParams()
{
    const SpeicherDeltaBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    b.NullNicht->setChecked(Mode0NichtSpeichern == 1);
    b.Wert->setText(dec5(DeltaWert));
    ChkBoxSpDelta0NichtSpeichernClick(nullptr);
    PageRestoreParamsChanged(false);
}

void TSpeicherDeltaFunc::ReDispParams()
{
    const SpeicherDeltaBox b(GrpBox);
    if (TreeQuickReDisp || !b)
        return;
    Mode0NichtSpeichern = b.NullNicht->isChecked() ? 1 : 0;
    DeltaWert = float(std::fabs(TextToFloatLimited(text(b.Wert), 5, 0.001)));
}

// ---- virtual terminal ----

void TVirtKlemmeFunc::DispParams()
{
    const VirtKlemmeBox b(GrpBox);
    if (!b)
        return;
    PageSaveParamsChanged();
    QComboBox* c = b.Nr;
    c->setCurrentIndex(KlemmeNr >= 0 && KlemmeNr < c->count() ? KlemmeNr : -1);
    b.Preset->setText(PresetWert == NoPreset ? QString() : dec5(PresetWert));
    PageRestoreParamsChanged(false);
}

void TVirtKlemmeFunc::ReDispParams()
{
    if (const VirtKlemmeBox b(GrpBox); !TreeQuickReDisp && b) {
        if (b.Nr->currentIndex() >= 0)
            KlemmeNr = b.Nr->currentIndex();
        const QByteArray preset = TrimBytes(text(b.Preset));
        PresetWert = preset.isEmpty() ? NoPreset : float(TextToFloatLimited(preset, 5, 1.0));
    }
    TreeNodeSetVirtTerminalList(TypText, {KlemmeNr});
}
