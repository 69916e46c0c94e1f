/*
 * Computes gravity from latitude and height above sea level for a dialog. ButCalcClick limits and
 * reformats both edits, evaluates GravityWelmec1980 and shows the result to three decimals; it
 * keeps the inputs in Grad and Hoehe and the result in Gravitation. Enter in either edit runs the
 * same calculation and moves the focus to the other edit. The constructor calculates once for the
 * preset values 50 and 200, so Gravitation is set even if OK is pressed at once; the Cancel button
 * sets it to -1. Each calculation and the closing of the dialog refresh the KomObj timer when a
 * KomObj exists.
 */
#include "app/FrmRUVGFormel.h"

#include "comm/KomObj.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

long double GravityWelmec1980(double latitudeDegrees, double altitudeMetres)
{
    // The factor converts degrees to radians.
    const long double phi = latitudeDegrees * 0.017453292519943295L;
    const long double s = std::sin(phi);
    const long double s2 = std::sin(2 * phi);
    // For 50° and 200 m: sin²φ = 0.586824 and sin²2φ = 0.969846, so 9.780318 × 1.0031060 =
    // 9.810696. Taking 0.000617 off for the height gives 9.810079, shown as 9.810.
    return 9.780318L * (1 + 0.0053024L * s * s - 0.0000058L * s2 * s2) - 0.000003085L * altitudeMetres;
}

QByteArray FloatToStrMinMax(double x, int minDecimals, int maxDecimals)
{
    QByteArray s = FloatToStrDec(maxDecimals, x);
    // With minDecimals of 0 or less, FloatToStrDec's text is returned unchanged. Otherwise zeros
    // are appended up to minDecimals, with a separator added first if there is none: "50" with 1
    // becomes "50", the separator and "0".
    if (minDecimals <= 0)
        return s;
    const qsizetype point = s.indexOf(DecimalSeparator);
    const qsizetype have = point < 0 ? 0 : s.size() - point - 1;
    if (point < 0)
        s += DecimalSeparator;
    return s + QByteArray(std::max<qsizetype>(0, minDecimals - have), '0');
}

namespace {

void RefreshIdleTimer()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

double ReadNumber(const QLineEdit* edit, double fallback)
{
    return StrToFloatTolDef(ToAnsi(edit->text()), fallback);
}

// Holds the edit's number within its limits, shows it "0.0##" and takes the
// value back from what is shown.
double HoldAndShow(QLineEdit* edit, double fallback, double low, double high)
{
    // NaN counts as below the range. A latitude of 95 becomes 90 and is shown with at least one
    // decimal.
    double v = ReadNumber(edit, fallback);
    if (std::isnan(v) || v < low)
        v = low;
    else if (v > high)
        v = high;
    edit->setText(FromAnsi(FloatToStrMinMax(v, 1, 3)));
    // The value is read back from the shown text, so it matches what the user sees.
    return ReadNumber(edit, v);
}

} // namespace

TFrmRUVGFormel::TFrmRUVGFormel(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmRUVGFormel");
    auto* grid = new QGridLayout(this);
    auto label = [this](QLabel*& l, const char* name, int textId, const QString& text) {
        l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        if (textId)
            SetLangTag(l, textId);
    };
    auto edit = [this](QLineEdit*& e, const char* name, const QString& text) {
        e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        // Every edit reports to eventFilter, which catches Enter.
        e->installEventFilter(this);
    };
    auto button = [this](QPushButton*& b, const char* name, int textId) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        SetLangTag(b, textId);
    };
    label(LblGeoBreite, "LblGeoBreite", 6460, {});
    edit(EditGeoBreite, "EditGeoBreite", QStringLiteral("50"));
    label(LblHoehemNN, "LblHoehemNN", 6461, {});
    edit(EditHoehe, "EditHoehe", QStringLiteral("200"));
    label(LblGravitation, "LblGravitation", 6508, {});
    label(LblGravitation2, "LblGravitation2", 0, {});
    label(LblGravitation3, "LblGravitation3", 0, QStringLiteral("( WELMEC  1980 )"));
    button(ButCalc, "ButCalc", 6462);
    button(ButOK, "ButOK", 46);
    button(ButCancel, "ButCancel", 47);

    grid->addWidget(LblGeoBreite, 0, 0);
    grid->addWidget(EditGeoBreite, 0, 1);
    grid->addWidget(LblHoehemNN, 1, 0);
    grid->addWidget(EditHoehe, 1, 1);
    grid->addWidget(ButCalc, 1, 2);
    grid->addWidget(LblGravitation, 2, 0);
    grid->addWidget(LblGravitation2, 2, 1);
    grid->addWidget(LblGravitation3, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButOK);
    buttons->addWidget(ButCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    // The dialog keeps exactly the size its layout needs.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    LangTranslateForm(this);
    // The title uses the translated texts, read before the degree unit is appended to the label.
    setWindowTitle(ButCalc->text() + QStringLiteral("  ") + LblGravitation->text());
    LblGeoBreite->setText(LblGeoBreite->text() + QStringLiteral("  [ \u00B0 ]"));

    connect(ButCalc, &QPushButton::clicked, this, &TFrmRUVGFormel::ButCalcClick);
    connect(ButOK, &QPushButton::clicked, this, &TFrmRUVGFormel::ButOKClick);
    connect(ButCancel, &QPushButton::clicked, this, &TFrmRUVGFormel::ButCancelClick);
    // A result for the design values before anything is typed.
    ButCalcClick();
}

void TFrmRUVGFormel::ButCalcClick()
{
    RefreshIdleTimer();
    Grad = HoldAndShow(EditGeoBreite, 45, -90, 90);
    Hoehe = HoldAndShow(EditHoehe, 0, -400, 6000);
    const long double g = GravityWelmec1980(Grad, Hoehe);
    // Gravitation holds a float, while the label shows the long double result to three decimals.
    Gravitation = float(g);
    LblGravitation2->setText(FromAnsi(FloatToStrMinMax(double(g), 3, 3)));
}

void TFrmRUVGFormel::ButOKClick()
{
    accept();
}

void TFrmRUVGFormel::ButCancelClick()
{
    // -1 marks the Cancel button for the caller.
    Gravitation = -1.0f;
    reject();
}

void TFrmRUVGFormel::done(int result)
{
    RefreshIdleTimer();
    QDialog::done(result);
}

bool TFrmRUVGFormel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == EditGeoBreite || watched == EditHoehe)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed after the calculation, so the key does not go on to the edit or
            // the dialog.
            ButCalcClick();
            (watched == EditGeoBreite ? EditHoehe : EditGeoBreite)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
