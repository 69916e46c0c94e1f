// The rules of the manual-values page: sensor lines, the value check in the
// sensor's limits and decimals, and the texts the store command carries.
#include "operations/ManualInputValues.h"
#include "common/NumUtils.h"

#include <gtest/gtest.h>

namespace {

// Sets the program-wide decimal separator for one scope and restores it in the destructor, so a
// failed expectation cannot leave it changed for later tests.
struct TSeparator
{
    explicit TSeparator(char c) : kept(DecimalSeparator) { DecimalSeparator = c; }
    ~TSeparator() { DecimalSeparator = kept; }
    char kept;
};

TEST(ManualInputValues, FieldsOfASensorLine)
{
    EXPECT_EQ(IniField("12;Gauge;x;2;0;500", 1), "12");
    EXPECT_EQ(IniField("12;Gauge;x;2;0;500", 2), "Gauge");
    EXPECT_EQ(IniField("12;Gauge;x;2;0;500", 6), "500");
    // Fields after the sixth are ignored.
    EXPECT_EQ(IniField("12;Gauge;x;2;0;500;rest;more", 6), "500");
    // A missing field and an empty one both give an empty string.
    EXPECT_EQ(IniField("12;Gauge", 4), "");
    EXPECT_EQ(IniField("12;Gauge;", 3), "");
    EXPECT_EQ(IniField("", 1), "");

    struct Row
    {
        const char* line;
        const char* nr;
        int decimals;
        float lower;
        bool hasUpper;
        float upper;
    };
    // "ab" becomes "00AB", padded to four characters and upper-cased, while "12345" is cut to
    // "1234". Seven decimals are limited to five, and a non-number or negative count gives none.
    // "1,5" reads as 1.5; an empty lower limit is 0 and an empty upper limit sets none.
    const Row rows[] = {
        {"12;Gauge;;2;-10;500", "0012", 2, -10, true, 500},
        {"ab;x;;7;;", "00AB", 5, 0, false, 0},
        {";x;;two;1,5;2.5", "0001", 0, 1.5f, true, 2.5f},
        {"12345;x;;-3", "1234", 0, 0, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const TManualSensor s = ParseManualSensor(r.line);
        EXPECT_EQ(s.Nr, QByteArray(r.nr));
        EXPECT_EQ(s.Decimals, r.decimals);
        EXPECT_FLOAT_EQ(s.Lower, r.lower);
        EXPECT_EQ(s.HasUpper, r.hasUpper);
        EXPECT_FLOAT_EQ(s.Upper, r.upper);
    }
}

TEST(ManualInputValues, CheckAndFormat)
{
    TSeparator dot('.');
    struct Row
    {
        const char* line;
        const char* text;
        TManualCheck check;
        const char* formatted;
    };
    // Limits count as inside, so 100 passes with an upper limit of 100. A value outside its limits
    // is still formatted, zero decimals round 7.6 to 8, and a text that is no number passes but is
    // cleared, so nothing is stored for it.
    const Row rows[] = {
        {"1;a;;2;0;100", "12.5", TManualCheck::Ok, "12.50"},
        {"1;a;;2;0;100", " 100 ", TManualCheck::Ok, "100.00"},
        {"1;a;;2;0;100", "100.01", TManualCheck::AboveLimit, "100.01"},
        {"1;a;;2;0;100", "-1", TManualCheck::BelowLimit, "-1.00"},
        {"1;a;;0;0;100", "7.6", TManualCheck::Ok, "8"},
        {"1;a;;7;0;100", "1.234567", TManualCheck::Ok, "1.23457"}, // at most five decimals
        {"1;a;;2;0;", "123456", TManualCheck::Ok, "123456.00"},    // no upper limit
        {"1;a;;2;;100", "0", TManualCheck::Ok, "0.00"},
        {"1;a;;2;0;100", "abc", TManualCheck::Ok, ""}, // no number: cleared
        {"1;a;;2;0;100", "   ", TManualCheck::Ok, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.line << " " << r.text);
        const TManualValue v = CheckManualValue(r.text, ParseManualSensor(r.line));
        EXPECT_EQ(v.Check, r.check);
        EXPECT_EQ(v.Text, QByteArray(r.formatted));
    }
}

TEST(ManualInputValues, StoreCommandTexts)
{
    {
        TSeparator comma(',');
        // The value text uses the comma separator and ManualValueDigits drops it, so "12,50" is
        // sent as "+1250".
        const TManualValue v = CheckManualValue("12,5", ParseManualSensor("1;a;;2;0;100"));
        EXPECT_EQ(v.Text, "12,50");
        EXPECT_EQ(ManualValueDigits(v.Text), "+1250");
    }
    // The sign is kept and the separator dropped, with the leading zero: "-0.7" gives "-07".
    EXPECT_EQ(ManualValueDigits("-0.7"), "-07");
    // Spaces are trimmed and a plus sign is added to a value without one.
    EXPECT_EQ(ManualValueDigits(" 8 "), "+8");
    // D with day, month and two-digit year, then U with hours, minutes and seconds: 3 Dec 2026
    // 07:05:09 gives "D031226U070509".
    EXPECT_EQ(ManualDateTimeText(QDateTime(QDate(2026, 12, 3), QTime(7, 5, 9))), "D031226U070509");

    const QDate today(2026, 12, 14);
    struct Row
    {
        QDateTime in, out;
    };
    // A time after today is set back to 23:59:59 of today, one before 2000 is raised to midnight
    // of 1 Jan 2000, and the end of today stays as it is.
    const Row rows[] = {
        {QDateTime(QDate(2026, 12, 15), QTime(0, 0)), QDateTime(today, QTime(23, 59, 59))},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 0)), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {QDateTime(today, QTime(23, 59, 59)), QDateTime(today, QTime(23, 59, 59))},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LimitManualDateTime(r.in, today), r.out) << r.in.toString().toStdString();
}

} // namespace
