/*
 * Edits the bubbler settings held in BubblerParams and BubblerPurgeInterval, and can start a purge
 * at once. The constructor builds the purge and sensor groups and fills them from those globals.
 * Leaving an edit holds its number within its rule's range. OK clamps all three edits again and
 * then writes every value back before accepting. The "?" button opens a gravity calculator whose
 * positive result replaces the gravity text, and the purge button sends the spin box's minutes to
 * the logger. Each user step and each close refreshes the modem connection's idle timer when
 * KomObj exists.
 */
#include "operations/FrmRUVBasicOpVEK.h"

#include "app/BubblerParams.h"
#include "app/FrmLPBase.h"
#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/MesstaktFunc.h"
#include "operations/SDITransp.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

namespace {

// An edit's number: the default for text that is no number, the range it
// is held in and its decimals.
struct TEditRule
{
    // Default replaces text that cannot be read as a number; Low and High are the bounds it is
    // clamped to; the decimals give the shortest and longest fraction shown.
    double Default, Low, High;
    int MinDecimals, MaxDecimals;
};
// Example: the temperature text "abc" reads as 8 and "70" is held to 55 and shown as "55.0"; a
// density of "2500" becomes "2000".
constexpr TEditRule TemperatureRule{8, -20, 55, 1, 1};  // "#0.0"
constexpr TEditRule DensityRule{1000, 500, 2000, 0, 0}; // "#0."
constexpr TEditRule GravityRule{9.81, 9.7, 9.9, 1, 3};  // "0.0##"

// The edit's text is converted to the ANSI code page before parsing, and the rule's default is
// returned when it does not parse.
double ReadEdit(const QLineEdit* edit, const TEditRule& rule)
{
    return StrToFloatTolDef(ToAnsi(edit->text()), rule.Default);
}

void ShowValue(QLineEdit* edit, double value, const TEditRule& rule)
{
    edit->setText(FromAnsi(FloatToStrMinMax(value, rule.MinDecimals, rule.MaxDecimals)));
}

// The text is always rewritten, even when the value was already in range, so leaving an edit also
// normalises its format, e.g. "9.8100" becomes "9.81" under GravityRule.
void HoldInRange(QLineEdit* edit, const TEditRule& rule)
{
    const double v = ReadEdit(edit, rule);
    ShowValue(edit, v < rule.Low ? rule.Low : v > rule.High ? rule.High : v, rule);
}

// Without a communication object there is nothing to refresh, so the call is skipped.
void RefreshIdleTimer()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

} // namespace

TFrmRUVBasicOpVEK::TFrmRUVBasicOpVEK(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmRUVBasicOpVEK");
    setWindowTitle(QStringLiteral("RUV"));
    auto label = [](QWidget* parent, QLabel*& l, const char* name, int textId) {
        l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        SetLangTag(l, textId);
    };
    // Each edit's editingFinished is tied to its own exit handler, which clamps the value as the
    // field is left.
    auto edit = [this](QWidget* parent, QLineEdit*& e, const char* name, void (TFrmRUVBasicOpVEK::*exit)()) {
        e = new QLineEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        connect(e, &QLineEdit::editingFinished, this, exit);
    };
    auto spin = [](QWidget* parent, QSpinBox*& s, const char* name, int high) {
        s = new QSpinBox(parent);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, high);
    };

    GroupBoxPurge = new QGroupBox(this);
    GroupBoxPurge->setObjectName("GroupBoxPurge");
    SetLangTag(GroupBoxPurge, 6454);
    label(GroupBoxPurge, LblPurgeDay1, "LblPurgeDay1", 6455);
    // The purge interval is given in whole days (0 to 10), and the purge duration in whole minutes
    // (0 to 5).
    spin(GroupBoxPurge, SpinEditPurgeDay, "SpinEditPurgeDay", 10);
    label(GroupBoxPurge, LblPurgeDay2, "LblPurgeDay2", 6456);
    label(GroupBoxPurge, LblPurgeMin1, "LblPurgeMin1", 6457);
    spin(GroupBoxPurge, SpinEditPurgeMin, "SpinEditPurgeMin", 5);
    label(GroupBoxPurge, LblPurgeMin2, "LblPurgeMin2", 6458);
    ButPurgeNow = new QPushButton(GroupBoxPurge);
    ButPurgeNow->setObjectName("ButPurgeNow");
    SetLangTag(ButPurgeNow, 7400);
    // Turning off auto-default keeps Enter on OK, the dialog's default button, even while the
    // purge button has focus.
    ButPurgeNow->setAutoDefault(false);
    auto* purge = new QHBoxLayout(GroupBoxPurge);
    for (QWidget* w : std::initializer_list<QWidget*>{LblPurgeDay1, SpinEditPurgeDay, LblPurgeDay2,
                                                      LblPurgeMin1, SpinEditPurgeMin, LblPurgeMin2})
        purge->addWidget(w);
    purge->addStretch();
    purge->addWidget(ButPurgeNow);

    GroupBoxVEK = new QGroupBox(this);
    GroupBoxVEK->setObjectName("GroupBoxVEK");
    SetLangTag(GroupBoxVEK, 6451);
    label(GroupBoxVEK, LblMeanWaterTemp, "LblMeanWaterTemp", 6452);
    edit(GroupBoxVEK, EditMeanWaterTemp, "EditMeanWaterTemp", &TFrmRUVBasicOpVEK::EditMeanWaterTempExit);
    label(GroupBoxVEK, LblWaterDensity, "LblWaterDensity", 6453);
    edit(GroupBoxVEK, EditWaterDensity, "EditWaterDensity", &TFrmRUVBasicOpVEK::EditWaterDensityExit);
    label(GroupBoxVEK, LblGravity, "LblGravity", 6508);
    edit(GroupBoxVEK, EditGravity, "EditGravity", &TFrmRUVBasicOpVEK::EditGravityExit);
    ButGFormel = new QPushButton(QStringLiteral("?"), GroupBoxVEK);
    ButGFormel->setObjectName("ButGFormel");
    ButGFormel->setAutoDefault(false);
    auto* vek = new QGridLayout(GroupBoxVEK);
    vek->addWidget(LblMeanWaterTemp, 0, 0);
    vek->addWidget(EditMeanWaterTemp, 0, 1);
    vek->addWidget(LblWaterDensity, 1, 0);
    vek->addWidget(EditWaterDensity, 1, 1);
    vek->addWidget(LblGravity, 2, 0);
    vek->addWidget(EditGravity, 2, 1);
    vek->addWidget(ButGFormel, 2, 2);

    label(this, LblCorrectness, "LblCorrectness", 6612);
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName("ButtonOK");
    SetLangTag(ButtonOK, 46);
    ButtonOK->setDefault(true);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(GroupBoxPurge);
    outer->addWidget(GroupBoxVEK);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LblCorrectness);
    bottom->addStretch();
    bottom->addWidget(ButtonOK);
    outer->addLayout(bottom);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonOK, &QPushButton::clicked, this, &TFrmRUVBasicOpVEK::ButtonOKClick);
    connect(ButGFormel, &QPushButton::clicked, this, &TFrmRUVBasicOpVEK::ButGFormelClick);
    connect(ButPurgeNow, &QPushButton::clicked, this, &TFrmRUVBasicOpVEK::ButPurgeNowClick);

    LangTranslateForm(this);
    // The purge button is only offered when RuvServiceItemsFlag is set; its group's spin boxes are
    // always shown.
    ButPurgeNow->setVisible(RuvServiceItemsFlag);
    ShowValue(EditMeanWaterTemp, BubblerParams.MeanWaterTemp, TemperatureRule);
    ShowValue(EditWaterDensity, BubblerParams.WaterDensity, DensityRule);
    ShowValue(EditGravity, BubblerParams.Gravity, GravityRule);
    // Both globals are held in seconds and shown in whole units with the remainder dropped: an
    // interval of 172800 shows 2 days, a duration of 150 shows 2 minutes.
    SpinEditPurgeDay->setValue(BubblerPurgeInterval / 86400);
    SpinEditPurgeMin->setValue(BubblerParams.PurgeDuration / 60);
    RefreshIdleTimer();
}

void TFrmRUVBasicOpVEK::EditMeanWaterTempExit()
{
    RefreshIdleTimer();
    HoldInRange(EditMeanWaterTemp, TemperatureRule);
}

void TFrmRUVBasicOpVEK::EditWaterDensityExit()
{
    RefreshIdleTimer();
    HoldInRange(EditWaterDensity, DensityRule);
}

void TFrmRUVBasicOpVEK::EditGravityExit()
{
    RefreshIdleTimer();
    HoldInRange(EditGravity, GravityRule);
}

void TFrmRUVBasicOpVEK::ButtonOKClick()
{
    // Held within the ranges as leaving an edit does: OK straight after
    // typing must not put an impossible value into the sensor's settings.
    HoldInRange(EditMeanWaterTemp, TemperatureRule);
    HoldInRange(EditWaterDensity, DensityRule);
    HoldInRange(EditGravity, GravityRule);
    // The edits are read only after clamping, so each stored value lies within its rule's range;
    // the values are narrowed to float for storage.
    BubblerParams.MeanWaterTemp = float(ReadEdit(EditMeanWaterTemp, TemperatureRule));
    BubblerParams.WaterDensity = float(ReadEdit(EditWaterDensity, DensityRule));
    BubblerParams.Gravity = float(ReadEdit(EditGravity, GravityRule));
    // Spin values go back to seconds: 3 days give 259200, 4 minutes give 240.
    BubblerPurgeInterval = SpinEditPurgeDay->value() * 86400;
    BubblerParams.PurgeDuration = SpinEditPurgeMin->value() * 60;
    accept();
}

void TFrmRUVBasicOpVEK::ButGFormelClick()
{
    // The calculator comes through a factory pointer that may be unset or may return nothing; in
    // both cases the edit is left alone. unique_ptr deletes the calculator after its modal run.
    if (!CreateFrmRUVGFormel)
        return;
    std::unique_ptr<TFrmRUVGFormel> calc(CreateFrmRUVGFormel(this));
    if (!calc)
        return;
    calc->exec();
    // A result of 0 or less counts as no result. The value is written without clamping; the next
    // exit from the edit or OK holds it in range.
    if (calc->Gravitation > 0)
        ShowValue(EditGravity, calc->Gravitation, GravityRule);
}

void TFrmRUVBasicOpVEK::ButPurgeNowClick()
{
    RefreshIdleTimer();
    const int minutes = SpinEditPurgeMin->value();
    // A purge of zero minutes is refused with a beep and nothing is sent.
    if (minutes <= 0) {
        QApplication::beep();
        return;
    }
    // The duration is sent in seconds, e.g. 5 minutes become 300, formatted with IntToStrMinDigits
    // and 3.
    const QByteArray command = "OXP2+" + IntToStrMinDigits(minutes * 60, 3);
    if (!KomObj)
        return;
    // The answer is not looked at; a failed request has said so itself.
    try {
        // An open connection carries the command through the SDI transparent request; otherwise
        // DoBrixKommunikation is called with 24. Any exception is swallowed, so the dialog stays
        // usable.
        if (KomObj->VerbindungIsOpen)
            SDITranspRequest(*KomObj, command);
        else
            KomObj->DoBrixKommunikation(24, command, false);
    } catch (...) {
    }
}

// accept, reject and closing the window all end here, so the idle timer is refreshed on every way
// out.
void TFrmRUVBasicOpVEK::done(int result)
{
    RefreshIdleTimer();
    QDialog::done(result);
}
