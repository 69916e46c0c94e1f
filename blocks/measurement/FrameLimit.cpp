/*
 * Builds the limit value page and holds the alarm target helpers shared with the status alarm
 * page. editFloat and takePositive read number edits so that a value read from a file stays while
 * its edit still shows it. The constructor lays out value, hysteresis, tolerance, alarm flags, the
 * gradient controls and the alarm target list, and ties both gradient check boxes to GradientRule.
 * ShowMore writes the block's values and runs GradientRule; TakeMore reads them back, repairs the
 * gradient range and shows the page again through DispParams.
 */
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

// An edit's value; one read from a file stays as long as the edit shows it.
float editFloat(const QWidget* page, const char* edit, float keep)
{
    return float(ShownNumberEdit(page, edit, keep, 1.0));
}

// Only the size counts, once the value is edited.
void takePositive(const QWidget* page, const char* edit, float& field)
{
    // Typing -2 stores 2; a -2 read from a file and left untouched stays -2.
    if (const float v = editFloat(page, edit, field); v != field)
        field = std::fabs(v);
}

} // namespace

const TFrameClassInfo FrameLimitClass = {"TFrameLimit", &NewPage<TFrameLimit>};

void FillAlarmTargetList(QComboBox* c)
{
    c->clear();
    // Each line carries its target number as item data, which SelectAlarmTarget finds with
    // findData and SelectedAlarmTarget reads with currentData.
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
    // currentIndex is -1 only when no line is selected, which keeps the old number.
    return c->currentIndex() >= 0 ? c->currentData().toInt() : keep;
}

TFrameLimit::TFrameLimit(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameLimit");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxLimitWertSumme", 0, 0, 600, 330);
    MakeLangLabel(g, "LblLimitWertModus", 10, 22, 200, 5009, LimitModeText);
    QComboBox* mode = MakeListBox(g, "CmbBoxLimitWertModus", 220, 20, 150);
    // The mode is shown but can't be changed here.
    mode->setEnabled(false);
    MakeLangLabel(g, "LblLimitWertValue", 10, 47, 200, 54, LimitValueText);
    QComboBox* direction = MakeListBox(g, "CmbBoxLimitWertDirection", 220, 45, 50);
    MakeLineEdit(g, "EditLimitWertValue", 280, 45, 90, 10);
    MakeLangLabel(g, "LblLimitWertValHysterese", 10, 72, 200, 7317, LimitHysteresisText);
    MakeLineEdit(g, "EditLimitWertValHysterese", 280, 70, 90, 10);
    MakeLangLabel(g, "LblLimitWertToleranzzeit", 10, 97, 260, 7318, LimitToleranceText);
    MakeNarrowSpinEdit(g, "SpinEditLimitWertToleranzzeit", 280, 95, 1, 999, 1);
    MakeLangCheckBox(g, "ChkBoxLimitWertAlarmIfError", 10, 122, 300, 7319, LimitAlarmIfErrorText);
    MakeLangCheckBox(g, "ChkBoxLimitWertAlarmAtEnd", 10, 145, 300, 7320, LimitAlarmAtEndText);
    ChkBoxLimitWertGradientAktiv =
        MakeLangCheckBox(g, "ChkBoxLimitWertGradientAktiv", 10, 172, 300, 7321, LimitGradientText);
    QLabel* gradientValue = MakeLangLabel(g, "LblLimitWertGrdValue", 30, 197, 180, 54, LimitValueText);
    QComboBox* gradientDirection = MakeListBox(g, "CmbBoxLimitWertGrdDirection", 220, 195, 50);
    gradientControls_ = {gradientValue, gradientDirection,
                         MakeLineEdit(g, "EditLimitWertGrdValue", 280, 195, 90, 10),
                         MakeLangLabel(g, "LblLimitWertGrdTotzeit", 30, 222, 240, 7322, LimitDeadTimeText),
                         MakeNarrowSpinEdit(g, "SpinEditLimitWertGrdTotzeit", 280, 220, 1, 999, 1)};
    ChkBoxLimitWertGrdBereichAktiv =
        MakeLangCheckBox(g, "ChkBoxLimitWertGrdBereichAktiv", 30, 247, 200, 7323, LimitRangeText);
    gradientControls_.append(ChkBoxLimitWertGrdBereichAktiv);
    rangeControls_ = {MakeLangLabel(g, "LblLimitWertGrdBereichOben", 50, 272, 160, 843, LimitRangeUpperText),
                      MakeLineEdit(g, "EditLimitWertGrdBereichOben", 280, 270, 90, 10),
                      MakeLangLabel(g, "LblLimitWertGrdBereichUnten", 50, 297, 160, 842, LimitRangeLowerText),
                      MakeLineEdit(g, "EditLimitWertGrdBereichUnten", 280, 295, 90, 10)};
    MakeLangLabel(g, "LblLimitWertAlarmAdrGrpID", 372, 22, 225, AlarmTargetLabelTextId(),
                  LimitTargetPrintText);
    QComboBox* target = MakeListBox(g, "CmbBoxLimitWertAlarmAdrGrpID", 372, 47, 225);
    InitBlockPage(this, g);
    FillListLines(mode, TLimitWertFunc::ModusLines());
    FillListLines(direction, TLimitWertFunc::DirectionLines());
    // Rising, falling, both: arrows of the page's own font.
    gradientDirection->addItems(
        {QStringLiteral("\u2197"), QStringLiteral("\u2198"), QStringLiteral("\u2197\u2198")});
    FillAlarmTargetList(target);
    // A user's click is reported by the page protocol the main window connects.
    for (QCheckBox* c : {ChkBoxLimitWertGradientAktiv, ChkBoxLimitWertGrdBereichAktiv})
        connect(c, &QCheckBox::toggled, this, [this] { GradientRule(); });
}

void TFrameLimit::GradientRule()
{
    // With the gradient box on and the range box off, the gradient controls are enabled and the
    // four range controls disabled; with the gradient box off everything is disabled, the range
    // box included, since it is in gradientControls_.
    const bool on = ChkBoxLimitWertGradientAktiv->isChecked();
    for (QWidget* w : gradientControls_)
        w->setEnabled(on);
    for (QWidget* w : rangeControls_)
        w->setEnabled(on && ChkBoxLimitWertGrdBereichAktiv->isChecked());
}

// ---- the limit value block on this page ----

void TLimitWertFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameLimit&>(page);
    SelectAlarmTarget(FindControl<QComboBox>(&f, "CmbBoxLimitWertAlarmAdrGrpID"), AlarmAdrGrpID);
    ShowNumberEdit(&f, "EditLimitWertValue", LimitValue);
    ShowNumberEdit(&f, "EditLimitWertValHysterese", LimitHysterese);
    ShowNumberEdit(&f, "EditLimitWertGrdValue", GradientValue);
    ShowNumberEdit(&f, "EditLimitWertGrdBereichOben", GradientBereichOben);
    ShowNumberEdit(&f, "EditLimitWertGrdBereichUnten", GradientBereichUnten);
    f.GradientRule();
}

void TLimitWertFunc::TakeMore(TFuncFrame& page)
{
    AlarmAdrGrpID =
        SelectedAlarmTarget(FindControl<QComboBox>(&page, "CmbBoxLimitWertAlarmAdrGrpID"), AlarmAdrGrpID);
    // Unlike hysteresis and gradient, the limit value keeps its sign.
    LimitValue = editFloat(&page, "EditLimitWertValue", LimitValue);
    takePositive(&page, "EditLimitWertValHysterese", LimitHysterese);
    takePositive(&page, "EditLimitWertGrdValue", GradientValue);
    // Only when TakeNumberPair returns true is the range repaired: upper 5 with lower 7 gives
    // lower 4.
    if (TakeNumberPair(&page, "EditLimitWertGrdBereichOben", "EditLimitWertGrdBereichUnten",
                       GradientBereichOben, GradientBereichUnten, 1.0, 1.0) &&
        GradientBereichUnten >= GradientBereichOben) {
        GradientBereichUnten = GradientBereichOben - 1.0f;
        // Far from zero a float has no room for "minus one".
        if (GradientBereichUnten >= GradientBereichOben)
            GradientBereichUnten =
                std::nextafter(GradientBereichOben, -std::numeric_limits<float>::infinity());
    }
    // Shows the repaired values on the page again.
    DispParams();
}

void TLimitWertFunc::SetCaption()
{
    // Caption gets true only outside a quick redisplay and when this block has a TFrameLimit page.
    SetCurrentCaption(Caption(!tableblock::QuickReDisp() && PageOf<TFrameLimit>(*this)));
}
