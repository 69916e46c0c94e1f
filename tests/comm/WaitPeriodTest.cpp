// Address, port, URL and time helpers of the communication settings.
#include "comm/WaitPeriod.h"

#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

TEST(NormalizeIPAdr, TypedAddressesBecomeFourOctets)
{
    const struct
    {
        QByteArray in;
        bool withPort;
        QByteArray out;
    } cases[] = {
        {" 192.168.001.020 ", false, "192.168.1.20"},
        {"10.0.0", false, "10.0.0.0"},
        {"0.300.5.9", false, "1.255.5.9"},
        {"abc", false, "1.0.0.0"},
        {"", false, "1.0.0.0"},
        {"10.0.0.1x", false, "10.0.0.1"},
        {"10.1.2.3:8080", true, "10.1.2.3:8080"},
        {"10.1.2.3:8080", false, "10.1.2.3"},
        {"10.1.2.3:70000", true, "10.1.2.3:65535"},
        {"10.1.2.3:x", true, "10.1.2.3:80"},
        {"10.1.2.3:", true, "10.1.2.3:80"},
        {"10.1.2.3:-5", true, "10.1.2.3:0"},
        {"10.1.2.3:99999999999999999999", true, "10.1.2.3:65535"},
        {"10.1.2.3", true, "10.1.2.3"},
        {"999999999999.2.3.4", false, "255.2.3.4"},
        // The fourth octet takes the rest, which is then no number.
        {"1.2.3.4.5", false, "1.2.3.0"},
        {"\t172.16.0.1\r\n", false, "172.16.0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeIPAdr(c.in, c.withPort), c.out) << '"' << c.in.constData() << '"' << c.withPort;
}

TEST(NormalizeIPAdr, HostNamesStayAddressesAreNormalised)
{
    const struct
    {
        QByteArray in, out;
    } cases[] = {
        {"  logger.example.org ", "logger.example.org"},
        {"korvo-1:8080", "korvo-1:8080"},
        {"", "1.0.0.0"},
        {"  ", "1.0.0.0"},
        {"010.001.002.003:0443", "10.1.2.3:443"},
        {"10.1.2.3", "10.1.2.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeIPAdrOrName(c.in), c.out) << '"' << c.in.constData() << '"';
}

TEST(NormalizeIPAdr, EditIsRewrittenAndMayStayEmpty)
{
    const struct
    {
        QString typed;
        bool allowEmpty;
        QByteArray out;
    } cases[] = {
        {"", true, ""},
        {"   ", true, ""},
        {"", false, "1.0.0.0"},
        {"192.168.0.10:8080", true, "192.168.0.10"},
        {"192.168.000.010", false, "192.168.0.10"},
    };
    for (const auto& c : cases) {
        QLineEdit edit(c.typed);
        QByteArray out = "previous";
        NormalizeIPAdrEdit(&edit, out, c.allowEmpty);
        EXPECT_EQ(out, c.out) << c.typed.toStdString();
        EXPECT_EQ(edit.text().toLatin1(), c.out);
    }
}

TEST(EditPortNrCheck, NumbersAreClampedUnlessNoneIsMeant)
{
    const struct
    {
        QByteArray text;
        int def, out;
    } cases[] = {
        {"0", 80, 1},        {"99999", 80, 65535}, {"abc", 80, 80},  {"abc", 0, 0},
        {"0", 0, 0},         {"-5", 0, 1},         {"", 8080, 8080}, {" 443 ", 80, 443},
        {"65535", 0, 65535}, {"65536", 0, 65535},  {"12a", 80, 80},  {"99999999999", 0, 65535},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortNrCheck(c.text, c.def), c.out) << '"' << c.text.constData() << '"' << c.def;
        QLineEdit edit(QString::fromLatin1(c.text));
        int number = -1;
        EditPortNrCheck(&edit, number, c.def);
        EXPECT_EQ(number, c.out);
        EXPECT_EQ(edit.text(), QString::number(c.out));
    }
}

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
