/*
 * Converts between day-number date-times and the fixed-column date and time texts. Every parser
 * reads its fields by 1-based position through readNumber, checks the calendar date with
 * EncodeDate and then adds the time of day with ComposeDateTime. DecodeDateTime is the one way
 * back from a day number: DecodeDate and DateToDDMMYY go through it. LongTimeOfDayText formats a
 * second of the day with the system locale instead.
 */
#include "common/DateUtils.h"

#include "common/NumUtils.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace {

const QDate& baseDate()
{
    // Day 0 of every date-time here, so 1 January 1900 is day 2.
    static const QDate base(1899, 12, 30);
    return base;
}

constexpr qint64 MSecsPerDay = 86400000;

// Reads the decimal number at the 1-based position pos with at most len
// characters: blanks before it and a sign are allowed, nothing after it.
bool readNumber(const QByteArray& t, int pos, int len, int& value)
{
    // With pos 1-based, "DD.MM.YYYY" gives day at 1, month at 4 and year at 7; a short string
    // gives a shorter part.
    const QByteArray part = t.mid(pos - 1, len);
    qsizetype i = 0;
    while (i < part.size() && part[i] == ' ')
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    // A part of only blanks or a lone sign is not a number.
    if (i >= part.size())
        return false;
    // Callers pass len of at most 4, so v stays below 10000 and cannot overflow.
    int v = 0;
    for (; i < part.size(); ++i) {
        if (part[i] < '0' || part[i] > '9')
            return false;
        v = v * 10 + (part[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

int numberOr(const QByteArray& t, int pos, int len, int fallback)
{
    int v = 0;
    return readNumber(t, pos, len, v) ? v : fallback;
}

} // namespace

double EncodeDate(int year, int month, int day)
{
    // QDate itself takes years outside 1..9999, so the range is checked here.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return InvalidDateTime;
    return static_cast<double>(baseDate().daysTo(QDate(year, month, day)));
}

void DecodeDate(double dateTime, int& year, int& month, int& day)
{
    int hour, minute, second, msec;
    DecodeDateTime(dateTime, year, month, day, hour, minute, second, msec);
}

void DecodeDateTime(double dateTime, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec)
{
    year = month = day = hour = minute = second = msec = 0;
    // Beyond +-3.7 million days lie no years 1..9999; this also keeps the
    // conversions below in range.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 4.0e6)
        return;
    double whole = std::trunc(dateTime);
    // The fraction's magnitude is the time even before day 0: -2.5 gives whole -2, 28 December
    // 1899, and ms 43200000, 12:00.
    qint64 ms = std::llround(std::fabs(dateTime - whole) * MSecsPerDay);
    // 0.9999999999 rounds to 86400000 ms, which becomes 00:00 of the next day.
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        whole += 1;
    }
    const QDate d = baseDate().addDays(static_cast<qint64>(whole));
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return;
    year = d.year();
    month = d.month();
    day = d.day();
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

double ComposeDateTime(double date, double seconds)
{
    const double fraction = seconds / 86400.0;
    // The fraction moves away from zero on both sides, matching DecodeDateTime: date -1 with 21600
    // s gives -1.25.
    return date < 0 ? date - fraction : date + fraction;
}

bool IsValidTimeStr(const QByteArray& t)
{
    // A field beyond the string counts as 0, while an unreadable one gives -1 and fails, so
    // "12:30" is valid as 12:30:00.
    const int h = t.size() >= 2 ? numberOr(t, 1, 2, -1) : 0;
    const int m = t.size() >= 5 ? numberOr(t, 4, 2, -1) : 0;
    const int s = t.size() >= 8 ? numberOr(t, 7, 2, -1) : 0;
    // 24:00:00 alone may pass hour 24, as the end of a day.
    if (h == 24 && m == 0 && s == 0)
        return true;
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

int TimeStrToSec(const QByteArray& t)
{
    // Unlike IsValidTimeStr, unreadable fields count as 0 here.
    const int h = t.size() >= 2 ? numberOr(t, 1, 2, 0) : 0;
    const int m = t.size() >= 5 ? numberOr(t, 4, 2, 0) : 0;
    const int s = t.size() >= 8 ? numberOr(t, 7, 2, 0) : 0;
    return h * 3600 + m * 60 + s;
}

QByteArray SecToTimeStr(int seconds)
{
    // Hours wrap at a day: 90000 gives "01:00:00".
    return IntToStrZero(seconds / 3600 % 24, 2) + ':' + IntToStrZero(seconds / 60 % 60, 2) + ':' +
           IntToStrZero(seconds % 60, 2);
}

double DateStrToDate(const QByteArray& t)
{
    if (t.size() < 8)
        return InvalidDateTime;
    int year = 0;
    if (t.size() >= 10) {
        if (!readNumber(t, 7, 4, year))
            return InvalidDateTime;
    } else {
        int yy = 0;
        if (!readNumber(t, 7, 2, yy))
            return InvalidDateTime;
        // t[5] is the sixth character, the second dot of "DD.MM.YY". "01.02.03" gives 1903, raised
        // to 2003; "01.02103" gives 3 + 100 + 1000 = 1103, raised to 2103.
        const char c = t[5];
        if (c >= '0' && c <= '9') {
            // A digit in place of the second dot names the century:
            // 0..4 give 2000..2499, 5..9 give 1500..1999.
            year = yy + 100 * (c - '0') + 1000;
            if (year < 1500)
                year += 1000;
        } else {
            year = yy + 1900;
            if (year < 1950)
                year += 100;
        }
    }
    int day = 0;
    int month = 0;
    if (!readNumber(t, 1, 2, day) || !readNumber(t, 4, 2, month))
        return InvalidDateTime;
    return EncodeDate(year, month, day);
}

QByteArray DateToDDMMYY(double date)
{
    int y, m, d;
    DecodeDate(date, y, m, d);
    // An invalid date decodes to 0/0/0 and gives "000000".
    return IntToStrZero(d, 2) + IntToStrZero(m, 2) + IntToStrZero(y % 100, 2);
}

double CompactStrToDateTime(const QByteArray& t)
{
    int y = 0, m = 0, d = 0;
    if (t.size() < 8 || !readNumber(t, 1, 4, y) || !readNumber(t, 5, 2, m) || !readNumber(t, 7, 2, d))
        return InvalidDateTime;
    const double date = EncodeDate(y, m, d);
    if (date == InvalidDateTime)
        return InvalidDateTime;
    // A missing or unreadable time field counts as 0, so "20001231" is midnight and
    // "20001231235959" is 23:59:59.
    const int h = numberOr(t, 9, 2, 0);
    const int mi = numberOr(t, 11, 2, 0);
    const int s = numberOr(t, 13, 2, 0);
    return ComposeDateTime(date, h * 3600.0 + mi * 60.0 + s);
}

double ISOStrToDateTime(const QByteArray& t)
{
    int y = 0, m = 0, d = 0;
    if (t.size() < 10 || !readNumber(t, 1, 4, y) || !readNumber(t, 6, 2, m) || !readNumber(t, 9, 2, d))
        return InvalidDateTime;
    const double date = EncodeDate(y, m, d);
    if (date == InvalidDateTime)
        return InvalidDateTime;
    // A time that does not validate is dropped and the date alone is returned.
    if (t.size() > 10 && t[10] == 'T') {
        // Index 11 is the first character after the 'T'.
        const QByteArray time = t.mid(11, 8);
        if (IsValidTimeStr(time))
            return ComposeDateTime(date, TimeStrToSec(time));
    }
    return date;
}

QString LongTimeOfDayText(int seconds)
{
    const QLocale locale;
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // Drops the zone letters ("t") outside quoted literals, with the blank before them.
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        // An apostrophe toggles quoting, so a 't' inside a literal is kept.
        if (!quoted && c == u't') {
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            continue;
        }
        kept += c;
    }
    // Any integer folds into 0..86399: -60 gives 86340, shown as 23:59:00.
    const int s = ((seconds % 86400) + 86400) % 86400;
    return locale.toString(QTime(0, 0).addSecs(s), kept.trimmed());
}
