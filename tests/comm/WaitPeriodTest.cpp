// URL and time helpers of the communication code.
#include "comm/WaitPeriod.h"

#include <QThread>

#include <gtest/gtest.h>

// Each case is checked in both directions, so URLDecode must undo URLEncode exactly. Space, '%',
// bytes from 0x80 up, the listed punctuation and control bytes below 0x20 become '%' plus two
// upper-case hex digits. '&', '/', letters and 0x7F pass through unchanged.
TEST(URLCoding, ReservedAndNonAsciiBytesAreEscaped)
{
    const struct
    {
        QByteArray plain, encoded;
    } cases[] = {
        {"a b&c/d", "a%20b&c/d"},
        {"50%", "50%25"},
        {"\xE4", "%E4"},
        {"#*+:<=>?@[]", "%23%2A%2B%3A%3C%3D%3E%3F%40%5B%5D"},
        {QByteArray("\x00\x1F\x7F", 3), "%00%1F\x7F"},
        {"terminal.html?command=clcompile", "terminal.html%3Fcommand%3Dclcompile"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URLEncode(c.plain), c.encoded) << c.plain.toHex().constData();
        EXPECT_EQ(URLDecode(c.encoded), c.plain) << c.encoded.constData();
    }
}

// A '%' without two hex digits after it is dropped, together with up to two bytes that follow it.
// For example, "100%%41" loses "%%4" and keeps "1", which gives "1001". Lower-case hex digits are
// accepted, and '+' stays '+'.
TEST(URLCoding, DecodeDropsBrokenEscapesAndKeepsPlus)
{
    const struct
    {
        QByteArray in, out;
    } cases[] = {
        {"a%20b", "a b"}, {"%zz1", "1"},       {"a+b", "a+b"},
        {"%e4", "\xE4"},  {"%4", ""},          {"ab%", "ab"},
        {"%2G%41", "A"},  {"100%%41", "1001"}, {"%00", QByteArray(1, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLDecode(c.in), c.out) << c.in.constData();
}

TEST(TimeTexts, MinutesAndHourMinuteTexts)
{
    const struct
    {
        int n;
        QByteArray text;
    } shown[] = {
        {0, "00:00"}, {605, "10:05"}, {6000, "10:00"}, {59, "00:59"}, {1439, "23:59"}, {-65, "-1:-5"},
    };
    for (const auto& s : shown)
        EXPECT_EQ(SecToMinSecStr(s.n), s.text) << s.n;

    const struct
    {
        QByteArray text;
        int minutes;
    } read[] = {
        {"07:30", 450}, {"ab:cd", 1799}, {"00:00", 0},  {"23:59", 1439}, {"7:30", 1740},
        {"12", 779},    {"", 1799},      {"12:5", 725}, {" 7:30", 450},
    };
    for (const auto& r : read)
        EXPECT_EQ(HourMinStrToMinutes(r.text), r.minutes) << r.text.constData();
    // A negative entry must not pass for a valid time of day.
    EXPECT_GE(HourMinStrToMinutes("-1:00"), 1440);
}

TEST(TWaitPeriod, PeriodIsCappedAtOneDayAndRunsOut)
{
    TWaitPeriod w;
    EXPECT_FALSE(w.WaitPeriod()); // never started
    // A request above MaxPeriod is cut to it. Zero and negative periods never run, and a period of
    // 1 has run out after a 5 ms sleep.
    w.SetPeriodAndStart(90000000);
    EXPECT_EQ(w.Period, TWaitPeriod::MaxPeriod);
    EXPECT_TRUE(w.WaitPeriod());
    EXPECT_GT(w.StartTime, 40000.0); // a date of this century, as days

    w.SetPeriodAndStart(0);
    EXPECT_FALSE(w.WaitPeriod());
    w.SetPeriodAndStart(-5);
    EXPECT_FALSE(w.WaitPeriod());

    w.SetPeriodAndStart(1);
    QThread::msleep(5);
    EXPECT_FALSE(w.WaitPeriod());
}
