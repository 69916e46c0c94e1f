// Time tests of the maintenance windows: overlapping daily windows (also
// across midnight) and the ten-minute buffer between Accept-IP windows.
#include "blocks/station/ip/IPMaintTimes.h"
#include "blocks/station/ip/SystemIPMFunc.h"
#include "common/DateUtils.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Converts hours and minutes to seconds since midnight; hm(10, 29) is 36000 + 1740 = 37740.
constexpr int32_t hm(int h, int m)
{
    return h * 3600 + m * 60;
}

// The rows show that a window's end is exclusive: 10:00+30 ends at 10:30, so a window starting at
// 10:30 does not overlap. Windows repeat daily, so 23:00+3h runs to 02:00 and covers 00:30, while
// 23:30+1h ends exactly at 00:30 and does not. A start outside 0 to 86399 seconds, or a length of
// zero, never overlaps.
TEST(IPMaintTimes, DailyWindowsOverlap)
{
    const struct
    {
        const char* what;
        int32_t s1, d1, s2, d2;
        bool expected;
    } rows[] = {
        {"10:00+30 and 10:29+10", hm(10, 0), 1800, hm(10, 29), 600, true},
        {"10:00+30 and 10:30+10", hm(10, 0), 1800, hm(10, 30), 600, false},
        {"10:29+10 and 10:00+30", hm(10, 29), 600, hm(10, 0), 1800, true},
        {"10:30+10 and 10:00+30", hm(10, 30), 600, hm(10, 0), 1800, false},
        {"the second inside the first", hm(8, 0), 7200, hm(8, 30), 60, true},
        {"the first inside the second", hm(8, 30), 60, hm(8, 0), 7200, true},
        {"the same window", hm(6, 0), 600, hm(6, 0), 600, true},
        {"00:30+30 and 23:00+3h", hm(0, 30), 1800, hm(23, 0), 10800, true},
        {"23:00+3h and 00:30+30", hm(23, 0), 10800, hm(0, 30), 1800, true},
        {"23:00+1h and 00:30+30", hm(23, 0), 3600, hm(0, 30), 1800, false},
        {"23:30+1h and 00:30+30", hm(23, 30), 3600, hm(0, 30), 1800, false},
        {"23:30+2h and 00:30+30", hm(23, 30), 7200, hm(0, 30), 1800, true},
        {"both pass midnight", hm(23, 50), 1200, hm(22, 0), 7800, true},
        {"23:50+20 and 23:00+20", hm(23, 50), 1200, hm(23, 0), 1200, false},
        {"an unset time", 107940, 3600, hm(0, 0), 86400, false},
        {"a start beyond the day", 86400, 3600, hm(0, 0), 3600, false},
        {"a negative start", -1, 3600, hm(0, 0), 3600, false},
        {"a length of zero", hm(10, 0), 0, hm(10, 0), 600, false},
    };
    // The row's label is streamed into the failure message, so a failing row names itself.
    for (const auto& r : rows)
        EXPECT_EQ(DailyWindowsOverlap(r.s1, r.d1, r.s2, r.d2), r.expected) << r.what;
}

// LongTimeOfDayText follows the default locale, so the fixture fixes it to German and restores the
// previous default afterwards, which keeps the expected strings stable and leaves other tests
// unaffected.
class AcceptIPBuffer : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The current default is captured before it is replaced, so TearDown can put it back.
        kept = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(kept); }

    static QByteArray time(int32_t s)
    {
        return LongTimeOfDayText(s).toLatin1();
    }
    // Builds the expected conflict text. Ends are taken modulo one day, so hm(23, 55) + 1200 =
    // 87300 prints as 900 seconds, that is 00:15.
    static QByteArray conflict(int32_t s1, int32_t e1, int32_t s2, int32_t e2)
    {
        return time(s1) + " - " + time(e1 % 86400) + " <-> " + time(s2) + " - " + time(e2 % 86400);
    }

    QLocale kept;
};

// A conflict means a gap shorter than ten minutes, in either order. An end at 08:05 and a start at
// 08:14 leave 9 minutes, which is a conflict; a start at 08:15 leaves exactly ten, which is not.
// An end past midnight counts into the next day: 23:55 + 20 minutes ends at 00:15, only 5 minutes
// before 00:20.
TEST_F(AcceptIPBuffer, TenMinutesBetweenWindows)
{
    const struct
    {
        const char* what;
        int32_t s1, e1, s2, e2;
        bool expected;
    } rows[] = {
        {"08:00+5 and 08:14+5", hm(8, 0), hm(8, 5), hm(8, 14), hm(8, 19), true},
        {"08:00+5 and 08:15+5", hm(8, 0), hm(8, 5), hm(8, 15), hm(8, 20), false},
        {"ends ten minutes less a second before", hm(7, 45), hm(7, 50) + 1, hm(8, 0), hm(8, 5), true},
        {"ends ten minutes before", hm(8, 0), hm(8, 5), hm(7, 45), hm(7, 50), false},
        {"ends 9 minutes 59 seconds before", hm(8, 0), hm(8, 5), hm(7, 45), hm(7, 50) + 1, true},
        {"encloses the first", hm(8, 0), hm(8, 5), hm(7, 0), hm(9, 0), true},
        {"past midnight into the next", hm(23, 55), hm(23, 55) + 1200, hm(0, 20), hm(0, 25), true},
        {"the next one past midnight", hm(0, 5), hm(0, 7), hm(23, 55), hm(23, 55) + 900, true},
        {"past midnight, far from the next", hm(23, 55), hm(23, 55) + 600, hm(1, 0), hm(1, 5), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QByteArray text = AcceptIPBufferConflict(r.s1, r.e1, r.s2, r.e2);
        EXPECT_EQ(text, r.expected ? conflict(r.s1, r.e1, r.s2, r.e2) : QByteArray());
    }
}

// With every slot left at its default, nothing is compared. Each set window of the first block is
// compared with each set window of the second, across slot indices, and unset slots are skipped.
TEST_F(AcceptIPBuffer, OnlySetTimesAreComparedAndTheLastConflictIsKept)
{
    TSystemIPMFields first, second;
    EXPECT_EQ(AcceptIPWindowsTooClose(first, second), "");
    first.Schaltzeit = {hm(8, 0), IPMTimeUnset, hm(12, 0), IPMTimeUnset};
    first.Schaltdauer = {300, 300, 600, 300};
    second.Schaltzeit = {hm(12, 5), hm(8, 14), IPMTimeUnset, hm(8, 10)};
    second.Schaltdauer = {300, 300, 300, 300};
    // 08:00 meets 08:14 first (08:10 is skipped); 12:00 meets 12:05, which is kept.
    EXPECT_EQ(AcceptIPWindowsTooClose(first, second), conflict(hm(12, 0), hm(12, 10), hm(12, 5), hm(12, 10)));
    // Moving the slot to 13:00 leaves a 50-minute gap after 12:10, so the only conflict left is
    // 08:00 to 08:05 against 08:14 to 08:19.
    second.Schaltzeit[0] = hm(13, 0);
    EXPECT_EQ(AcceptIPWindowsTooClose(first, second), conflict(hm(8, 0), hm(8, 5), hm(8, 14), hm(8, 19)));
    // With every slot of the second block unset, nothing is compared and the result is empty.
    second.Schaltzeit = {IPMTimeUnset, IPMTimeUnset, IPMTimeUnset, IPMTimeUnset};
    EXPECT_EQ(AcceptIPWindowsTooClose(first, second), "");
}

} // namespace
