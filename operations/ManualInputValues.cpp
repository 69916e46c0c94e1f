/*
 * Pure helpers for manual sensors: splitting a semicolon-separated sensor line into fields,
 * building a TManualSensor from it, checking and formatting a typed value against its limits, and
 * producing the digits and date/time text the page sends.
 */
#include "operations/ManualInputValues.h"

#include "app/FrmRUVGFormel.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"

#include <algorithm>

// Fields count from 1. For "a;b;c", field 2 is "b" and field 4 is empty; the last field runs to
// the end of the line.
QByteArray IniField(const QByteArray& line, int n)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype semi = line.indexOf(';', start);
        if (semi < 0)
            return {};
        start = semi + 1;
    }
    const qsizetype end = line.indexOf(';', start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

TManualSensor ParseManualSensor(const QByteArray& line)
{
    TManualSensor s;
    s.Nr = SanitizeStationID(IniField(line, 1), 4);
    s.Name = IniField(line, 2);
    // Field 3 is not used. Decimals are clamped, so "7" gives 5. The lower limit is 0 when its
    // field is missing, and there is no upper limit when field 6 is blank.
    s.Decimals = std::clamp(StrToIntBlanksDef(IniField(line, 4), 0), 0, 5);
    s.Lower = float(StrToFloatTolDef(IniField(line, 5).trimmed(), 0));
    const QByteArray upper = IniField(line, 6).trimmed();
    s.HasUpper = !upper.isEmpty();
    s.Upper = float(StrToFloatTolDef(upper, 0));
    return s;
}

TManualValue CheckManualValue(const QByteArray& text, const TManualSensor& sensor)
{
    TManualValue v;
    const QByteArray t = text.trimmed();
    if (t.isEmpty())
        return v;
    constexpr double noNumber = -9999999;
    const double read = StrToFloatTolDef(t, noNumber);
    // Text that does not parse returns the default TManualValue, with no text.
    if (read == noNumber)
        return v;
    v.Value = float(read);
    if (v.Value < sensor.Lower)
        v.Check = TManualCheck::BelowLimit;
    else if (sensor.HasUpper && v.Value > sensor.Upper)
        v.Check = TManualCheck::AboveLimit;
    v.Text = FloatToStrMinMax(v.Value, sensor.Decimals, sensor.Decimals);
    return v;
}

QByteArray ManualValueDigits(const QByteArray& text)
{
    QByteArray t = text.trimmed();
    // Only the first '.' and the first ',' are removed: "12.5" gives "+125" and "-0,75" gives
    // "-075".
    for (char separator : {'.', ','}) {
        const qsizetype at = t.indexOf(separator);
        if (at >= 0)
            t.remove(at, 1);
    }
    return t.startsWith('-') ? t : '+' + t;
}

QByteArray ManualDateTimeText(const QDateTime& t)
{
    // The result is "D", then day, month and two-digit year, then "U", then hours, minutes and
    // seconds.
    return "D" + t.toString("ddMMyy").toLatin1() + "U" + t.toString("hhmmss").toLatin1();
}

QDateTime LimitManualDateTime(const QDateTime& t, const QDate& today)
{
    const QDateTime low(QDate(2000, 1, 1), QTime(0, 0));
    const QDateTime high(today, QTime(23, 59, 59));
    return t < low ? low : t > high ? high : t;
}
