/*
 * Checks the date helpers, which hold a moment as a double counting days from 30 December 1899,
 * with the time of day as the fraction, and which return InvalidDateTime for text that gives no
 * date. Expected day numbers come from QDate through dayOf, so each case is checked against an
 * independent calendar. The tests cover day-month-year texts, time texts, compact and ISO forms,
 * and decoding and composing values. The locale test changes the process-wide default locale and
 * puts the previous one back at its end.
 */
#include "common/DateUtils.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Whole-day value the helpers must produce. For example, dayOf(1899, 12, 31) is 1 and dayOf(1900,
// 1, 1) is 2.
double dayOf(int y, int m, int d)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

} // namespace

TEST(DateUtils, DateStrToDateCenturyRules)
{
    struct C
    {
        QByteArray text;
        double expected;
    };
    // Two-digit years 00 to 49 fall in the 2000s and 50 to 99 in the 1900s, so 49 and 50 are the
    // boundary pair.
    const std::vector<C> cases = {
        {"31.12.49", dayOf(2049, 12, 31)},
        {"01.01.50", dayOf(1950, 1, 1)},
        {"01.01.99", dayOf(1999, 1, 1)},
        {"01.01.00", dayOf(2000, 1, 1)},
        {"01.01050", dayOf(2050, 1, 1)}, // a digit in place of the second dot picks the century
        {"01.01150", dayOf(2150, 1, 1)},
        {"01.01450", dayOf(2450, 1, 1)},
        {"01.01650", dayOf(1650, 1, 1)},
        {"01.01999", dayOf(1999, 1, 1)},
        {"24.12.2023", dayOf(2023, 12, 24)},
        {"24.12.2023 13:00", dayOf(2023, 12, 24)}, // long texts read the four-digit year
        {"29.02.2000", dayOf(2000, 2, 29)},
        {"01.01.7", InvalidDateTime},
        {"", InvalidDateTime},
        {"30.02.2020", InvalidDateTime},
        {"29.02.2100", InvalidDateTime},
        {"32.01.20", InvalidDateTime},
        {"01.13.20", InvalidDateTime},
        {"xx.01.20", InvalidDateTime},
        {"01.01.2x", InvalidDateTime},
        {"01.01.0000", InvalidDateTime},
        {"01.01.20xx", InvalidDateTime},
    };
    // 29 February is valid in 2000 but not in 2100, because century years are leap years only when
    // divisible by 400.
    for (const C& c : cases)
        EXPECT_EQ(DateStrToDate(c.text), c.expected) << c.text.constData();
}

TEST(DateUtils, TimeTexts)
{
    struct V
    {
        QByteArray text;
        bool valid;
        int seconds;
    };
    // Validity and seconds are checked separately: TimeStrToSec still returns a number for invalid
    // texts, e.g. "12:60:00" gives 12*3600 + 60*60 = 46800. A one-digit part counts as missing, so
    // "12:3" is 43200 and "12:30:1" is 45000. "24:00:00" is the only valid value past 23:59:59.
    const std::vector<V> cases = {
        {"24:00:00", true, 86400},
        {"12:30", true, 45000},
        {"", true, 0},
        {"24:00:01", false, 86401},
        {"12:60:00", false, 46800},
        {"23:59:59", true, 86399},
        {"ab:00:00", false, 0},
        {"1", true, 0},
        {"12:3", true, 43200},
        {"-1:00:00", false, -3600},
        {"12x30y15", true, 45015},
        {"12:30:1", true, 45000},
    };
    for (const V& c : cases) {
        EXPECT_EQ(IsValidTimeStr(c.text), c.valid) << c.text.constData();
        EXPECT_EQ(TimeStrToSec(c.text), c.seconds) << c.text.constData();
    }
    // 90061 is one day plus 3661 seconds; the text shows only 01:01:01, so whole days are dropped.
    EXPECT_EQ(SecToTimeStr(90061), "01:01:01");
    EXPECT_EQ(SecToTimeStr(0), "00:00:00");
    EXPECT_EQ(SecToTimeStr(86399), "23:59:59");
}

TEST(DateUtils, LongTimeOfDayHasNoZone)
{
    // The default locale is process-wide, so the one in force before the test is kept and restored
    // after the loop.
    const QLocale kept;
    const struct
    {
        QLocale locale;
        int seconds;
        QString text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), 8 * 3600 + 14 * 60 + 59, "08:14:59"},
        {QLocale::c(), 86399, "23:59:59"},
        {QLocale::c(), 86400 + 600, "00:10:00"},
    };
    // 86400 + 600 gives 00:10:00, so seconds past a full day wrap around to the next day's clock.
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(LongTimeOfDayText(c.seconds), c.text) << c.locale.name().toStdString();
    }
    QLocale::setDefault(kept);
}

TEST(DateUtils, CompactAndIsoTexts)
{
    const double d = dayOf(2024, 1, 31);
    struct C
    {
        double got, expected;
        const char* what;
    };
    // A time adds its seconds over 86400 to the day, e.g. 13:05 is 47100 / 86400, about 0.545.
    // "99" hours adds 99/24 = 4.125 days, since the time is not range-checked.
    const std::vector<C> cases = {
        {CompactStrToDateTime("20240131"), d, "date only"},
        {CompactStrToDateTime("20240131130500"), d + (13 * 3600 + 5 * 60) / 86400.0, "with time"},
        {CompactStrToDateTime("202401311305"), d + (13 * 3600 + 5 * 60) / 86400.0, "seconds missing"},
        {CompactStrToDateTime("20240131xx0500"), d + 300 / 86400.0, "unreadable hours count 0"},
        {CompactStrToDateTime("20240131990000"), d + 99 / 24.0, "no range check on the time"},
        {CompactStrToDateTime("2024013"), InvalidDateTime, "incomplete"},
        {CompactStrToDateTime("20240230"), InvalidDateTime, "impossible date"},
        {ISOStrToDateTime("2024-01-31"), d, "ISO date"},
        {ISOStrToDateTime("2024/01/31"), d, "separators not examined"},
        {ISOStrToDateTime("2024-01-31T13:05:00"), d + (13 * 3600 + 5 * 60) / 86400.0, "ISO date-time"},
        {ISOStrToDateTime("2024-01-31T25:00:00"), d, "invalid time is left out"},
        {ISOStrToDateTime("2024-01-31 13:05:00"), d, "no T, no time"},
        {ISOStrToDateTime("2024-01-3"), InvalidDateTime, "too short"},
        {ISOStrToDateTime("2024-02-30"), InvalidDateTime, "impossible ISO date"},
    };
    // Fractions of a day are not exact in a double, so values are compared within 1e-9 rather than
    // for equality.
    for (const C& c : cases)
        EXPECT_NEAR(c.got, c.expected, 1e-9) << c.what;
}

TEST(DateUtils, CalendarConversions)
{
    // The 0.75 (18:00) does not change the date text; an invalid value gives all zeros.
    EXPECT_EQ(DateToDDMMYY(dayOf(2009, 3, 7) + 0.75), "070309");
    EXPECT_EQ(DateToDDMMYY(InvalidDateTime), "000000");
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(10000, 1, 1), InvalidDateTime);

    int y, m, d, h, mi, s, ms;
    // Before the base day the time of day is still a positive fraction.
    DecodeDateTime(-1.25, y, m, d, h, mi, s, ms);
    // -1.25 is read as day -1, 29 December 1899, plus 0.25 of a day, which is 06:00.
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 29));
    EXPECT_EQ(h, 6);
    // A time that rounds to midnight belongs to the next day.
    DecodeDateTime(dayOf(2024, 1, 31) + 0.9999999999, y, m, d, h, mi, s, ms);
    // 0.9999999999 of a day is about 8.6 microseconds short of midnight, so it rounds to 00:00 of
    // 1 February.
    EXPECT_EQ(QDate(y, m, d), QDate(2024, 2, 1));
    EXPECT_EQ(h, 0);
    // Composing is the inverse: for a negative day the time moves the value further below zero,
    // giving -1.25 rather than -0.75.
    EXPECT_NEAR(ComposeDateTime(-1, 6 * 3600), -1.25, 1e-12);
}
