/*
 * Converts a station position between decimal degrees and degrees, minutes, seconds and tenths, in
 * a dialog with one row for each axis. The caller sets Latitude and Longitude before showing it;
 * showEvent writes them into the line edits and splits them into the spin boxes. From then on a
 * change to a spin box or a direction box goes through CarryDms and DmsToDecimal into the stored
 * value and the edit. Typing in an edit goes the other way through DecimalToDms. The updating_
 * flag keeps the dialog's own writes to the spin boxes from counting as user changes. Closing
 * other than by OK sets both values to -9999999.
 */
#include "app/FrmLongitudeLatitudeCalc.h"

#include "common/LangText.h"
#include "common/NumUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

// Each field carries at most one unit, which is all a single spin step needs. Example: 59'59.9"
// plus a tenth turns SecDez 10 into 0, Sec 60 into 0 and Min 60 into 0, and adds one degree.
// Stepping Grad from 89 to 90 on 89°30' clears the minutes, so the value cannot pass the limit.
void CarryDms(TDmsValue& v, int limit)
{
    if (v.SecDez > 9)
        v.SecDez = 0, ++v.Sec;
    else if (v.SecDez < 0)
        v.SecDez = 9, --v.Sec;
    if (v.Sec > 59)
        v.Sec = 0, ++v.Min;
    else if (v.Sec < 0)
        v.Sec = 59, --v.Min;
    if (v.Min > 59)
        v.Min = 0, ++v.Grad;
    else if (v.Min < 0)
        v.Min = 59, --v.Grad;
    if (v.Grad < 0 || v.Grad >= limit)
        v.Min = v.Sec = v.SecDez = 0;
}

// v is changed in place when the degrees are out of range, so the caller can show the corrected
// fields. The clamps keep a leftover -1 or 60 from counting. Example: 50°30'15.5" gives 50 + 0.5 +
// 15/3600 + 5/36000 = 50.5043056, which rounds to 50.50431.
double DmsToDecimal(TDmsValue& v, int limit)
{
    if (v.Grad < 0 || v.Grad >= limit) {
        v.Grad = v.Grad < 0 ? 0 : limit;
        v.Min = v.Sec = v.SecDez = 0;
    }
    double value = v.Grad + std::clamp(v.Min, 0, 59) / 60.0 + std::clamp(v.Sec, 0, 59) / 3600.0 +
                   std::max(v.SecDez, 0) / 3600.0 / 10.0;
    // The default rounding mode rounds ties to even.
    value = std::min(std::nearbyint(value * 100000.0) / 100000.0, double(limit));
    return v.Negative ? -value : value;
}

TDmsValue DecimalToDms(double value, int limit)
{
    value = std::clamp(value, -double(limit), double(limit));
    TDmsValue v;
    v.Negative = value < 0;
    const double a = std::fabs(value);
    v.Grad = int(a);
    const double minutes = (a - v.Grad) * 60.0;
    v.Min = int(minutes);
    const double seconds = (minutes - v.Min) * 60.0;
    v.Sec = int(seconds);
    const double tenths = (seconds - v.Sec) * 10.0;
    v.SecDez = int(tenths);
    // Each level truncates, so only the tenths are rounded, and only upward when the remainder is
    // over half. A tenth of 9.7 becomes 10, and CarryDms moves it into the seconds.
    if (tenths - v.SecDez > 0.5)
        ++v.SecDez;
    CarryDms(v, limit);
    return v;
}

QString FormatCoordinate(double value)
{
    QString text = QString::number(value, 'f', 5);
    // Trailing zeros are removed while more than one digit follows the point: "50.50000" becomes
    // "50.5", and "12.00000" becomes "12.0".
    while (text.endsWith(u'0') && text.indexOf(u'.') < text.size() - 2)
        text.chop(1);
    // A tiny negative value formats as "-0.0", which is shown without the sign.
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text.replace(u'.', QChar::fromLatin1(DecimalSeparator));
}

namespace {

QSpinBox* Spin(QWidget* parent, const char* name, int upper)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // One below and the upper bound itself, so that a step past a limit can carry.
    s->setRange(-1, upper);
    return s;
}

} // namespace

TFrmLongitudeLatitudeCalc::TFrmLongitudeLatitudeCalc(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmLongitudeLatitudeCalc");
    auto* grid = new QGridLayout(this);
    LblLatitude = new QLabel(QStringLiteral("Latitude"), this);
    LblLatitude->setObjectName("LblLatitude");
    LblLongitude = new QLabel(QStringLiteral("Longitude"), this);
    LblLongitude->setObjectName("LblLongitude");
    SpinEditLatGrad = Spin(this, "SpinEditLatGrad", 90);
    SpinEditLatMin = Spin(this, "SpinEditLatMin", 60);
    SpinEditLatSec = Spin(this, "SpinEditLatSec", 60);
    SpinEditLatSecDez = Spin(this, "SpinEditLatSecDez", 10);
    SpinEditLonGrad = Spin(this, "SpinEditLonGrad", 180);
    SpinEditLonMin = Spin(this, "SpinEditLonMin", 60);
    SpinEditLonSec = Spin(this, "SpinEditLonSec", 60);
    SpinEditLonSecDez = Spin(this, "SpinEditLonSecDez", 10);
    CmbBoxLatRichtung = new QComboBox(this);
    CmbBoxLatRichtung->setObjectName("CmbBoxLatRichtung");
    CmbBoxLatRichtung->addItems({QStringLiteral("North"), QStringLiteral("South")});
    CmbBoxLonRichtung = new QComboBox(this);
    CmbBoxLonRichtung->setObjectName("CmbBoxLonRichtung");
    CmbBoxLonRichtung->addItems({QStringLiteral("East"), QStringLiteral("West")});
    EditLatitude = new QLineEdit(this);
    EditLatitude->setObjectName("EditLatitude");
    EditLatitude->setMaxLength(10);
    EditLongitude = new QLineEdit(this);
    EditLongitude->setObjectName("EditLongitude");
    EditLongitude->setMaxLength(10);
    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButOK->setObjectName("ButOK");
    SetLangTag(ButOK, 46);
    ButCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButCancel->setObjectName("ButCancel");
    SetLangTag(ButCancel, 47);

    grid->addWidget(LblLatitude, 0, 0);
    grid->addWidget(EditLatitude, 0, 1);
    grid->addWidget(SpinEditLatGrad, 0, 2);
    grid->addWidget(SpinEditLatMin, 0, 3);
    grid->addWidget(SpinEditLatSec, 0, 4);
    grid->addWidget(SpinEditLatSecDez, 0, 5);
    grid->addWidget(CmbBoxLatRichtung, 0, 6);
    grid->addWidget(LblLongitude, 1, 0);
    grid->addWidget(EditLongitude, 1, 1);
    grid->addWidget(SpinEditLonGrad, 1, 2);
    grid->addWidget(SpinEditLonMin, 1, 3);
    grid->addWidget(SpinEditLonSec, 1, 4);
    grid->addWidget(SpinEditLonSecDez, 1, 5);
    grid->addWidget(CmbBoxLonRichtung, 1, 6);
    grid->addWidget(ButOK, 2, 5);
    grid->addWidget(ButCancel, 2, 6);

    LangTranslateForm(this);
    // The title is built from the translated labels before the degree unit is appended to them.
    setWindowTitle(LblLatitude->text() + QStringLiteral(" / ") + LblLongitude->text());
    LblLatitude->setText(LblLatitude->text() + QStringLiteral("  [ \u00B0 ]"));
    LblLongitude->setText(LblLongitude->text() + QStringLiteral("  [ \u00B0 ]"));
    ReturnValues = false;

    for (bool latitude : {true, false}) {
        const Axis a = axis(latitude);
        for (QSpinBox* s : {a.Grad, a.Min, a.Sec, a.SecDez})
            connect(s, &QSpinBox::valueChanged, this, [this, latitude] { fieldsChanged(latitude); });
        connect(a.Richtung, &QComboBox::currentIndexChanged, this,
                [this, latitude] { fieldsChanged(latitude); });
        // Return and leaving the edit also reformat its text, which fieldsChanged leaves alone
        // while the edit has focus.
        connect(a.Edit, &QLineEdit::returnPressed, this, [this, latitude] { reformat(latitude); });
        connect(a.Edit, &QLineEdit::editingFinished, this, [this, latitude] { reformat(latitude); });
        a.Edit->installEventFilter(this);
    }
    // ReturnValues must be set before accept, since done overwrites the values otherwise.
    connect(ButOK, &QPushButton::clicked, this, [this] {
        ReturnValues = true;
        accept();
    });
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmLongitudeLatitudeCalc::Axis TFrmLongitudeLatitudeCalc::axis(bool latitude) const
{
    // The cast lets this const helper hand out a writable pointer to the stored value.
    auto* self = const_cast<TFrmLongitudeLatitudeCalc*>(this);
    if (latitude)
        return {SpinEditLatGrad,   SpinEditLatMin, SpinEditLatSec,  SpinEditLatSecDez,
                CmbBoxLatRichtung, EditLatitude,   &self->Latitude, 90};
    return {SpinEditLonGrad,   SpinEditLonMin, SpinEditLonSec,   SpinEditLonSecDez,
            CmbBoxLonRichtung, EditLongitude,  &self->Longitude, 180};
}

void TFrmLongitudeLatitudeCalc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    for (bool latitude : {true, false}) {
        const Axis a = axis(latitude);
        // The edit is filled first because decimalToFields reads its text, not the stored value.
        a.Edit->setText(FormatCoordinate(*a.Value));
        decimalToFields(latitude);
    }
    ButCancel->setFocus();
}

void TFrmLongitudeLatitudeCalc::fieldsChanged(bool latitude)
{
    // This flag is set while showFields writes the spin boxes; without it their valueChanged
    // signals would re-enter here.
    if (updating_)
        return;
    const Axis a = axis(latitude);
    TDmsValue v{a.Grad->value(), a.Min->value(), a.Sec->value(), a.SecDez->value(),
                a.Richtung->currentIndex() == 1};
    // The value is carried before it is converted. showFields then puts the normalised fields
    // back, so a minute spin at 60 shows as 0 with one more degree.
    CarryDms(v, a.Limit);
    const double value = DmsToDecimal(v, a.Limit);
    showFields(a, v);
    *a.Value = value;
    // A focused edit is left alone so the user's typing is not disturbed.
    if (!a.Edit->hasFocus())
        a.Edit->setText(FormatCoordinate(value));
}

void TFrmLongitudeLatitudeCalc::showFields(const Axis& a, const TDmsValue& v)
{
    updating_ = true;
    a.Grad->setValue(v.Grad);
    a.Min->setValue(v.Min);
    a.Sec->setValue(v.Sec);
    a.SecDez->setValue(v.SecDez);
    a.Richtung->setCurrentIndex(v.Negative ? 1 : 0);
    updating_ = false;
}

void TFrmLongitudeLatitudeCalc::decimalToFields(bool latitude)
{
    const Axis a = axis(latitude);
    // Text that does not parse reads as 0. The stored value is then taken from the fields, so it
    // has their tenth-of-a-second precision rather than every typed digit.
    const double typed = StrToFloatTolDef(LocaleDecimalSep(a.Edit->text().toLatin1()), 0);
    const TDmsValue v = DecimalToDms(typed, a.Limit);
    showFields(a, v);
    fieldsChanged(latitude);
}

void TFrmLongitudeLatitudeCalc::reformat(bool latitude)
{
    decimalToFields(latitude);
    const Axis a = axis(latitude);
    a.Edit->setText(FormatCoordinate(*a.Value));
}

bool TFrmLongitudeLatitudeCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && (watched == EditLatitude || watched == EditLongitude))
        decimalToFields(watched == EditLatitude);
    return QDialog::eventFilter(watched, event);
}

void TFrmLongitudeLatitudeCalc::done(int result)
{
    // Any close other than OK, including Escape or the window's close button, leaves both values
    // at -9999999.
    if (!ReturnValues) {
        Latitude = -9999999;
        Longitude = -9999999;
    }
    QDialog::done(result);
}
