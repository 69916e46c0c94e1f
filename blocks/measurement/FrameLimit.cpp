#include "blocks/measurement/FrameLimit.h"

#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <limits>

namespace {

TFuncFrame* createFrameLimit(QWidget* owner)
{
    return new TFrameLimit(owner);
}

QSpinBox* makeCycleEdit(QWidget* parent, const char* name, int x, int y)
{
    QSpinBox* s = MakeSpinEdit(parent, name, x, y, 1, 999);
    s->resize(60, s->height());
    s->setValue(1);
    return s;
}

QString floatText(float v)
{
    return FromAnsi(FloatToStrDec(5, v));
}

float editFloat(const QLineEdit* e)
{
    return float(StrToFloatTolDef(ToAnsi(e->text()), 1.0));
}

} // namespace

const TFrameClassInfo FrameLimitClass = {"TFrameLimit", &createFrameLimit};

void FillAlarmTargetList(QComboBox* c)
{
    c->clear();
    for (const TAlarmTargetEntry& e : AlarmTargetEntries())
        c->addItem(FromAnsi(e.Text), e.Nr);
}

void SelectAlarmTarget(QComboBox* c, int32_t nr)
{
    const int i = c->findData(nr);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

int32_t SelectedAlarmTarget(const QComboBox* c, int32_t keep)
{
    return c->currentIndex() >= 0 ? c->currentData().toInt() : keep;
}

TFrameLimit::TFrameLimit(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameLimit");
    QGroupBox* g = GrpBoxLimitWertSumme =
        MakeControl<QGroupBox>(this, "GrpBoxLimitWertSumme", 0, 0, 600, 330);
    LblLimitWertModus = MakeLangLabel(g, "LblLimitWertModus", 10, 22, 200, 5009, LimitModeText);
    CmbBoxLimitWertModus = MakeListBox(g, "CmbBoxLimitWertModus", 220, 20, 150);
    CmbBoxLimitWertModus->setEnabled(false);
    LblLimitWertValue = MakeLangLabel(g, "LblLimitWertValue", 10, 47, 200, 54, LimitValueText);
    CmbBoxLimitWertDirection = MakeListBox(g, "CmbBoxLimitWertDirection", 220, 45, 50);
    EditLimitWertValue = MakeLineEdit(g, "EditLimitWertValue", 280, 45, 90, 10);
    LblLimitWertValHysterese =
        MakeLangLabel(g, "LblLimitWertValHysterese", 10, 72, 200, 7317, LimitHysteresisText);
    EditLimitWertValHysterese = MakeLineEdit(g, "EditLimitWertValHysterese", 280, 70, 90, 10);
    LblLimitWertToleranzzeit =
        MakeLangLabel(g, "LblLimitWertToleranzzeit", 10, 97, 260, 7318, LimitToleranceText);
    SpinEditLimitWertToleranzzeit = makeCycleEdit(g, "SpinEditLimitWertToleranzzeit", 280, 95);
    ChkBoxLimitWertAlarmIfError =
        MakeLangCheckBox(g, "ChkBoxLimitWertAlarmIfError", 10, 122, 300, 7319, LimitAlarmIfErrorText);
    ChkBoxLimitWertAlarmAtEnd =
        MakeLangCheckBox(g, "ChkBoxLimitWertAlarmAtEnd", 10, 145, 300, 7320, LimitAlarmAtEndText);
    ChkBoxLimitWertGradientAktiv =
        MakeLangCheckBox(g, "ChkBoxLimitWertGradientAktiv", 10, 172, 300, 7321, LimitGradientText);
    LblLimitWertGrdValue = MakeLangLabel(g, "LblLimitWertGrdValue", 30, 197, 180, 54, LimitValueText);
    CmbBoxLimitWertGrdDirection = MakeListBox(g, "CmbBoxLimitWertGrdDirection", 220, 195, 50);
    EditLimitWertGrdValue = MakeLineEdit(g, "EditLimitWertGrdValue", 280, 195, 90, 10);
    LblLimitWertGrdTotzeit =
        MakeLangLabel(g, "LblLimitWertGrdTotzeit", 30, 222, 240, 7322, LimitDeadTimeText);
    SpinEditLimitWertGrdTotzeit = makeCycleEdit(g, "SpinEditLimitWertGrdTotzeit", 280, 220);
    ChkBoxLimitWertGrdBereichAktiv =
        MakeLangCheckBox(g, "ChkBoxLimitWertGrdBereichAktiv", 30, 247, 200, 7323, LimitRangeText);
    LblLimitWertGrdBereichOben =
        MakeLangLabel(g, "LblLimitWertGrdBereichOben", 50, 272, 160, 843, LimitRangeUpperText);
    EditLimitWertGrdBereichOben = MakeLineEdit(g, "EditLimitWertGrdBereichOben", 280, 270, 90, 10);
    LblLimitWertGrdBereichUnten =
        MakeLangLabel(g, "LblLimitWertGrdBereichUnten", 50, 297, 160, 842, LimitRangeLowerText);
    EditLimitWertGrdBereichUnten = MakeLineEdit(g, "EditLimitWertGrdBereichUnten", 280, 295, 90, 10);
    LblLimitWertAlarmAdrGrpID = MakeLangLabel(g, "LblLimitWertAlarmAdrGrpID", 372, 22, 225,
                                              AlarmTargetLabelTextId(), LimitTargetPrintText);
    CmbBoxLimitWertAlarmAdrGrpID = MakeListBox(g, "CmbBoxLimitWertAlarmAdrGrpID", 372, 47, 225);
    InitBlockPage(this, g);
    FillListLines(CmbBoxLimitWertModus, TLimitWertFunc::ModusLines());
    FillListLines(CmbBoxLimitWertDirection, TLimitWertFunc::DirectionLines());
    // Rising, falling, both: arrows of the page's own font.
    CmbBoxLimitWertGrdDirection->addItems(
        {QStringLiteral("\u2197"), QStringLiteral("\u2198"), QStringLiteral("\u2197\u2198")});
    FillAlarmTargetList(CmbBoxLimitWertAlarmAdrGrpID);
    connect(ChkBoxLimitWertGradientAktiv, &QCheckBox::toggled, this,
            [this] { ChkBoxLimitWertGradientAktivClick(ChkBoxLimitWertGradientAktiv); });
    connect(ChkBoxLimitWertGrdBereichAktiv, &QCheckBox::toggled, this,
            [this] { ChkBoxLimitWertGrdBereichAktivClick(ChkBoxLimitWertGrdBereichAktiv); });
}

void TFrameLimit::ChkBoxLimitWertGradientAktivClick(QObject* sender)
{
    // A user's click is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    const bool on = ChkBoxLimitWertGradientAktiv->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             LblLimitWertGrdValue, CmbBoxLimitWertGrdDirection, EditLimitWertGrdValue, LblLimitWertGrdTotzeit,
             SpinEditLimitWertGrdTotzeit, ChkBoxLimitWertGrdBereichAktiv})
        w->setEnabled(on);
    ChkBoxLimitWertGrdBereichAktivClick(nullptr);
}

void TFrameLimit::ChkBoxLimitWertGrdBereichAktivClick(QObject* sender)
{
    Q_UNUSED(sender);
    const bool on = ChkBoxLimitWertGradientAktiv->isChecked() && ChkBoxLimitWertGrdBereichAktiv->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{LblLimitWertGrdBereichOben, EditLimitWertGrdBereichOben,
                                         LblLimitWertGrdBereichUnten, EditLimitWertGrdBereichUnten})
        w->setEnabled(on);
}

// ---- the limit value block on this page ----

void TLimitWertFunc::DispParams()
{
    auto* f = PageOf<TFrameLimit>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxLimitWertModus, Modus);
    SelectAlarmTarget(f->CmbBoxLimitWertAlarmAdrGrpID, AlarmAdrGrpID);
    SelectListItem(f->CmbBoxLimitWertDirection, LimitDir);
    SelectListItem(f->CmbBoxLimitWertGrdDirection, GradientDir);
    f->EditLimitWertValue->setText(floatText(LimitValue));
    f->EditLimitWertValHysterese->setText(floatText(LimitHysterese));
    f->EditLimitWertGrdValue->setText(floatText(GradientValue));
    f->EditLimitWertGrdBereichOben->setText(floatText(GradientBereichOben));
    f->EditLimitWertGrdBereichUnten->setText(floatText(GradientBereichUnten));
    ShowSpinValue(f->SpinEditLimitWertToleranzzeit, LimitToleranzzeit);
    ShowSpinValue(f->SpinEditLimitWertGrdTotzeit, GradientTotzeit);
    ShowFlag(f->ChkBoxLimitWertAlarmIfError, AlarmIfError);
    ShowFlag(f->ChkBoxLimitWertAlarmAtEnd, AlarmAtEnd);
    ShowFlag(f->ChkBoxLimitWertGradientAktiv, GradientAktiv);
    ShowFlag(f->ChkBoxLimitWertGrdBereichAktiv, GradientBereichAktiv);
    f->ChkBoxLimitWertGradientAktivClick(nullptr);
    PageRestoreParamsChanged(false);
}

void TLimitWertFunc::ReDispParams()
{
    auto* f = PageOf<TFrameLimit>(*this);
    if (TreeQuickReDisp || !f) {
        SetCurrentCaption(Caption(false));
        return;
    }
    Modus = SelectedListItem(f->CmbBoxLimitWertModus, Modus);
    LimitDir = SelectedListItem(f->CmbBoxLimitWertDirection, LimitDir);
    AlarmAdrGrpID = SelectedAlarmTarget(f->CmbBoxLimitWertAlarmAdrGrpID, AlarmAdrGrpID);
    LimitValue = editFloat(f->EditLimitWertValue);
    LimitHysterese = std::fabs(editFloat(f->EditLimitWertValHysterese));
    GradientValue = std::fabs(editFloat(f->EditLimitWertGrdValue));
    GradientBereichOben = editFloat(f->EditLimitWertGrdBereichOben);
    GradientBereichUnten = editFloat(f->EditLimitWertGrdBereichUnten);
    LimitToleranzzeit = ShownSpinValue(f->SpinEditLimitWertToleranzzeit, LimitToleranzzeit);
    GradientTotzeit = ShownSpinValue(f->SpinEditLimitWertGrdTotzeit, GradientTotzeit);
    AlarmIfError = ShownFlag(f->ChkBoxLimitWertAlarmIfError, AlarmIfError);
    AlarmAtEnd = ShownFlag(f->ChkBoxLimitWertAlarmAtEnd, AlarmAtEnd);
    GradientAktiv = ShownFlag(f->ChkBoxLimitWertGradientAktiv, GradientAktiv);
    GradientBereichAktiv = ShownFlag(f->ChkBoxLimitWertGrdBereichAktiv, GradientBereichAktiv);
    GradientDir = SelectedListItem(f->CmbBoxLimitWertGrdDirection, GradientDir);
    if (GradientBereichUnten >= GradientBereichOben) {
        GradientBereichUnten = GradientBereichOben - 1.0f;
        // Far from zero a float has no room for "minus one".
        if (GradientBereichUnten >= GradientBereichOben)
            GradientBereichUnten =
                std::nextafter(GradientBereichOben, -std::numeric_limits<float>::infinity());
    }
    DispParams();
    SetCurrentCaption(Caption(true));
}
