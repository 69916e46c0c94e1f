#include "blocks/measurement/FrameLimit.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <limits>

namespace {

QSpinBox* makeCycleEdit(QWidget* parent, const char* name, int x, int y)
{
    QSpinBox* s = MakeSpinEdit(parent, name, x, y, 1, 999);
    s->resize(60, s->height());
    s->setValue(1);
    return s;
}

// An edit's value; one read from a file stays as long as the edit shows it.
float editFloat(const QLineEdit* e, float keep)
{
    return float(ShownNumberText(e, keep, 1.0));
}

// Only the size counts, once the value is edited.
void takePositive(const QLineEdit* e, float& field)
{
    if (const float v = editFloat(e, field); v != field)
        field = std::fabs(v);
}

} // namespace

const TFrameClassInfo FrameLimitClass = {"TFrameLimit", &NewPage<TFrameLimit>};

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
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxLimitWertSumme", 0, 0, 600, 330);
    MakeLangLabel(g, "LblLimitWertModus", 10, 22, 200, 5009, LimitModeText);
    CmbBoxLimitWertModus = MakeListBox(g, "CmbBoxLimitWertModus", 220, 20, 150);
    CmbBoxLimitWertModus->setEnabled(false);
    MakeLangLabel(g, "LblLimitWertValue", 10, 47, 200, 54, LimitValueText);
    CmbBoxLimitWertDirection = MakeListBox(g, "CmbBoxLimitWertDirection", 220, 45, 50);
    EditLimitWertValue = MakeLineEdit(g, "EditLimitWertValue", 280, 45, 90, 10);
    MakeLangLabel(g, "LblLimitWertValHysterese", 10, 72, 200, 7317, LimitHysteresisText);
    EditLimitWertValHysterese = MakeLineEdit(g, "EditLimitWertValHysterese", 280, 70, 90, 10);
    MakeLangLabel(g, "LblLimitWertToleranzzeit", 10, 97, 260, 7318, LimitToleranceText);
    makeCycleEdit(g, "SpinEditLimitWertToleranzzeit", 280, 95);
    MakeLangCheckBox(g, "ChkBoxLimitWertAlarmIfError", 10, 122, 300, 7319, LimitAlarmIfErrorText);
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
    MakeLangLabel(g, "LblLimitWertAlarmAdrGrpID", 372, 22, 225, AlarmTargetLabelTextId(),
                  LimitTargetPrintText);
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

void TLimitWertFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameLimit&>(page);
    SelectAlarmTarget(f.CmbBoxLimitWertAlarmAdrGrpID, AlarmAdrGrpID);
    ShowNumberText(f.EditLimitWertValue, LimitValue);
    ShowNumberText(f.EditLimitWertValHysterese, LimitHysterese);
    ShowNumberText(f.EditLimitWertGrdValue, GradientValue);
    ShowNumberText(f.EditLimitWertGrdBereichOben, GradientBereichOben);
    ShowNumberText(f.EditLimitWertGrdBereichUnten, GradientBereichUnten);
    f.ChkBoxLimitWertGradientAktivClick(nullptr);
}

void TLimitWertFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameLimit&>(page);
    AlarmAdrGrpID = SelectedAlarmTarget(f.CmbBoxLimitWertAlarmAdrGrpID, AlarmAdrGrpID);
    LimitValue = editFloat(f.EditLimitWertValue, LimitValue);
    takePositive(f.EditLimitWertValHysterese, LimitHysterese);
    takePositive(f.EditLimitWertGrdValue, GradientValue);
    const float upper = editFloat(f.EditLimitWertGrdBereichOben, GradientBereichOben);
    const float lower = editFloat(f.EditLimitWertGrdBereichUnten, GradientBereichUnten);
    if (upper != GradientBereichOben || lower != GradientBereichUnten) {
        GradientBereichOben = upper;
        GradientBereichUnten = lower;
        if (GradientBereichUnten >= GradientBereichOben) {
            GradientBereichUnten = GradientBereichOben - 1.0f;
            // Far from zero a float has no room for "minus one".
            if (GradientBereichUnten >= GradientBereichOben)
                GradientBereichUnten =
                    std::nextafter(GradientBereichOben, -std::numeric_limits<float>::infinity());
        }
    }
    DispParams();
}

void TLimitWertFunc::SetCaption()
{
    SetCurrentCaption(Caption(!tableblock::QuickReDisp() && PageOf<TFrameLimit>(*this)));
}
