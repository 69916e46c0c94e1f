// The diagnosis answers taken apart without a window or a logger.
#include "operations/DiagParsers.h"

#include "common/AnsiStrings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Opt = std::optional<QByteArray>;

// Each answer is split at '/'. With two fields nothing is set. With three, field two is the type
// and field three the firmware. With four or more, the firmware is field four. Options are what
// follows field four: from the first colon on if there is one, otherwise the whole rest. Options
// are cut to 80 characters: the 90 'o's after ":" keep 80.
TEST(DiagParsers, DeviceAnswerFields)
{
    // An empty optional in a case means the field must stay unset, not merely empty.
    const struct
    {
        const char* name;
        QByteArray answer;
        Opt type, firmware, options;
    } cases[] = {
        {"two fields set nothing", "KORVO/K1000\r\n", {}, {}, {}},
        {"three: the third is the firmware", "KORVO/K1000/V2.10\r\n", "K1000", "V2.10", {}},
        {"four: the fourth is", "KORVO/K1000/HW3/V2.10\r\n", "K1000", "V2.10", {}},
        {"options after the first colon", "KORVO/K1000/HW3/V2.10/OPT:GSM/LAN:x\r\n", "K1000", "V2.10",
         "GSM/LAN:x"},
        {"options without a colon", "KORVO/K1000/HW3/V2.10/GSM", "K1000", "V2.10", "GSM"},
        {"options cut at 80", "a/b/c/d/:" + QByteArray(90, 'o'), "b", "d", QByteArray(80, 'o')},
        {"empty", "", {}, {}, {}},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, because the loop shares one set of assertions.
        SCOPED_TRACE(c.name);
        const TDeviceFields f = ParseDeviceAnswer(c.answer);
        EXPECT_EQ(f.DeviceType, c.type);
        EXPECT_EQ(f.Firmware, c.firmware);
        EXPECT_EQ(f.Options, c.options);
    }
}

// An attribute counts only as name="value" with both quotes. A value cut off before its closing
// quote leaves the field unset.
TEST(DiagParsers, StatusAttributesOnlyWhenPresent)
{
    const TStatusAttributes a = ParseStatusAttributes(
        "<Status deviceType=\"K1000\" time=\"2026-03-03T14:05:09.123\" firmware=\"V2\" temperature=\"21.5\" "
        "batteryVoltage=\"12.8");
    // The milliseconds after the seconds are dropped, so only the date and the time to the second
    // remain.
    EXPECT_EQ(a.Time, Opt("2026-03-03T14:05:09"));
    EXPECT_EQ(a.DeviceType, Opt("K1000"));
    EXPECT_EQ(a.Firmware, Opt("V2"));
    EXPECT_EQ(a.Temperature, Opt("21.5"));
    // No closing quote: not there.
    EXPECT_EQ(a.BatteryVoltage, Opt());
    // "time" needs its blank in front.
    EXPECT_EQ(ParseStatusAttributes("<x lasttime=\"2026-03-03T14:05:09\">").Time, Opt());
    // An error answer holds no attributes, so every field stays unset instead of holding an empty
    // value.
    const TStatusAttributes error = ParseStatusAttributes("Response code: 500\r\n");
    EXPECT_FALSE(error.Time || error.DeviceType || error.Firmware || error.BatteryVoltage ||
                 error.Temperature);
}

// A stamp is eight date digits, optionally followed by hhmm, ss and milliseconds. Trailing CR/LF
// is ignored. Impossible days, hours, minutes, non-digits and short text give an invalid
// QDateTime.
TEST(DiagParsers, LoggerTimeStamps)
{
    const struct
    {
        QByteArray text;
        QDateTime time; // invalid: the time 0
    } cases[] = {
        {"20260303", QDateTime(QDate(2026, 3, 3), QTime(0, 0))},
        {"20260303140509\r\n", QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9))},
        {"20260303140509123", QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9, 123))},
        {"202603031405", QDateTime(QDate(2026, 3, 3), QTime(14, 5))},
        {"20260230140509", {}}, // no such day
        {"20260303250000", {}}, // hour out of range
        {"20260303146000", {}},
        {"2026030314xx09", {}},
        {"2026", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        const QDateTime t = ParseLoggerTimeStamp(c.text);
        // Validity is checked on its own, so an invalid result is never compared by value.
        EXPECT_EQ(t.isValid(), c.time.isValid());
        if (c.time.isValid()) {
            EXPECT_EQ(t, c.time);
        }
    }
    // Each part is zero-padded and 'T' separates date and time, so hour 4 prints as "04".
    EXPECT_EQ(FormatLoggerTime(QDateTime(QDate(2026, 3, 3), QTime(4, 5, 9))), "2026-03-03T04:05:09");
}

// Date and time may be separated by 'T' or a blank, and milliseconds are optional. A date alone
// gives midnight. Month 13, hour 24 and non-date text are rejected.
TEST(DiagParsers, LogTimeOfTheLoggertimeLabel)
{
    EXPECT_EQ(ParseLogTime("2026-03-03T14:05:09"), QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9)));
    EXPECT_EQ(ParseLogTime("2026-03-03 14:05:09.250"), QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9, 250)));
    EXPECT_EQ(ParseLogTime("2026-03-03"), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    for (const char* bad : {"---", "", "2026-13-03T14:05:09", "2026-03-03T24:00:00", "Response code: 404"})
        EXPECT_FALSE(ParseLogTime(bad).isValid()) << bad;
}

// Each successful take removes the matched element from the text. A call also finds elements
// nested inside others. The name must match exactly, so <EventX> is left alone. Attribute values
// may use either quote style.
TEST(DiagParsers, XMLElementsAreTakenOneByOne)
{
    QByteArray text = "<Events><Event type=\"3\" t='2026-03-03 14:00:00'>Power on</Event>"
                      "<EventX>no</EventX><Event>bare</Event><Event type=\"9\"/>tail";
    TXMLAttributes attributes;
    QByteArray content;
    // The attributes come back in document order, which the list comparison on the next lines
    // depends on.
    ASSERT_TRUE(TakeXMLElement("Event", text, attributes, content));
    EXPECT_EQ(content, "Power on");
    EXPECT_EQ(attributes, (TXMLAttributes{{"type", "3"}, {"t", "2026-03-03 14:00:00"}}));
    ASSERT_TRUE(TakeXMLElement("Event", text, attributes, content));
    EXPECT_EQ(content, "bare");
    EXPECT_TRUE(attributes.isEmpty());
    // A self-closing element yields empty content but still reports its attributes.
    ASSERT_TRUE(TakeXMLElement("Event", text, attributes, content));
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(XMLAttribute(attributes, "type"), "9");
    // After three takes only the non-matching element, the wrapper tags and the tail remain.
    EXPECT_EQ(text, "<Events><EventX>no</EventX>tail");
    EXPECT_FALSE(TakeXMLElement("Event", text, attributes, content));

    // Without its end tag the element keeps nothing and stays.
    QByteArray open = "<Event type=\"1\">never closed";
    // The call still reports true, but clears attributes and content and leaves the text
    // untouched.
    ASSERT_TRUE(TakeXMLElement("Event", open, attributes, content));
    EXPECT_TRUE(attributes.isEmpty());
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(open, "<Event type=\"1\">never closed");
}

TEST(DiagParsers, EventLinesStopAtTheFirstEmptyElement)
{
    // Each line is "time type content". The element with empty content ends the list, so the
    // "late" event after it is dropped.
    EXPECT_EQ(EventLines("<Event type=\"3\" t=\"12:00\">On</Event><Event type=\"4\" t=\"12:01\">Off</Event>"
                         "<Event type=\"5\" t=\"12:02\"></Event><Event type=\"6\" t=\"12:03\">late</Event>"),
              (QByteArrayList{"12:00 3 On", "12:01 4 Off"}));
    EXPECT_TRUE(EventLines("Response code: 404\r\n").isEmpty());
}

TEST(DiagParsers, FactorySerialNumber)
{
    const struct
    {
        QByteArray answer;
        Opt serial;
    } cases[] = {
        {"TYPE:K1000\r\nSNR: 123 456x\r\n", "123 456"},
        {"SER:0042\r\n", "0042"},
        {"SER:1 SNR:2", "2"},
        {"SNR:abc", ""},
        {"Serial N/A\r\n", "N/A"},
        {"nothing here", {}},
        {"", {}},
    };
    // The stream message names the failing answer, since there is no SCOPED_TRACE here.
    for (const auto& c : cases)
        EXPECT_EQ(FactorySerialNumber(c.answer), c.serial) << c.answer.constData();
}

TEST(DiagParsers, TaskLogLines)
{
    // Only "MMDDhhmmss: (task) text" lines survive. The missing blank after the colon, the missing
    // colon, the unclosed parenthesis, the short stamp and "DONE" each drop their line.
    const QByteArray answer = "0303120000: (10) connect\r\n"
                              "1231235959: (2) HTTP FAIL CODE: 404\r\n"
                              "0303120001: (1) error in line\r\n"
                              "0303120002: (12) ok\r\n"
                              "0303120003: (2) again\r\n"
                              "0303120004:(3) misshapen\r\n"
                              "030312000x (3) no colon\r\n"
                              "0303120005: () x\r\n"
                              "0303120006: (4 open\r\n"
                              "0303120: (5)\r\n"
                              "0303120007: (7) " +
                              QByteArray(120, 'm') + "\r\nDONE\r\n";
    // false marks a raw device answer, so each stamp gets the given year and is rewritten as
    // "YYYY-MM-DD hh:mm:ss".
    const TInfoLines parsed = ParseInfoLines(answer, false, "2027");
    // Task numbers are collected once each from the kept lines and sorted numerically. The empty
    // "()" adds no number.
    EXPECT_EQ(parsed.TaskNumbers, (QByteArrayList{"1", "2", "7", "10", "12"}));
    ASSERT_EQ(parsed.Lines.size(), 7);
    EXPECT_EQ(parsed.Lines[0], "2027-03-03 12:00:00: (10) connect");
    // December read in January: the year of the PC.
    EXPECT_EQ(parsed.Lines[1], "2027-12-31 23:59:59: (2) HTTP FAIL CODE: 404");
    EXPECT_EQ(parsed.Lines[5], "2027-03-03 12:00:05: () x");
    // At most 100 characters after the time stamp.
    EXPECT_EQ(parsed.Lines[6], "2027-03-03 12:00:07: (7) " + QByteArray(94, 'm'));

    // Stored lines come back as they are.
    const TInfoLines again = ParseInfoLines(parsed.Lines.join("\r\n"), true, "1999");
    EXPECT_EQ(again.Lines, parsed.Lines);
    EXPECT_EQ(again.TaskNumbers, parsed.TaskNumbers);

    // The filter must equal the task number: "1" matches task 1 but not 10 or 12. The error list
    // here holds the FAIL line and the "error" line. An unmatched filter puts "---" in the full
    // list and leaves the error list empty.
    TAnsiStringList info;
    info.AddStrings(parsed.Lines);
    const struct
    {
        QByteArray filter;
        QByteArrayList full, errors;
    } cases[] = {
        {"", parsed.Lines, {parsed.Lines[1], parsed.Lines[2]}},
        {"1", {parsed.Lines[2]}, {parsed.Lines[2]}},
        {"12", {parsed.Lines[3]}, {}},
        {"99", {"---"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.constData());
        QByteArrayList full, errors;
        FillInfoLists(info, c.filter, full, errors);
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(errors, c.errors);
    }
}

// Numeric names sort by value, so "007" counts as 7 and lands between 2 and 10. Non-numeric names
// follow all numbers, in text order.
TEST(DiagParsers, TaskNumberOrder)
{
    QByteArrayList tasks = {"10", "b", "2", "a", "1", "007"};
    std::stable_sort(tasks.begin(), tasks.end(), CompareTaskNumbers);
    EXPECT_EQ(tasks, (QByteArrayList{"1", "2", "007", "10", "a", "b"}));
}

// A hint needs "FAIL CODE:" or "ERROR CODE:", in any letter case. A bare "CODE:" gives nullopt. An
// unknown or non-numeric code gives an empty but present QString.
TEST(DiagParsers, HTTPErrorHints)
{
    const struct
    {
        QByteArray line;
        std::optional<QString> hint;
    } cases[] = {
        {"2026-03-03 12:00:00: (2) HTTP FAIL CODE: 404", QStringLiteral("404: Not found")},
        {"x: (2) fail code: 7 while", QStringLiteral("7: Error while connecting to the remote server")},
        {"x: (2) ERROR CODE:1000", QStringLiteral("1000: HTTP end of stream message")},
        {"x: (2) FAIL CODE: 31", QString()},
        {"x: (2) FAIL CODE: none", QString()},
        {"x: (2) FAIL without a code", std::nullopt},
        {"x: (2) CODE: 404 but fine", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTTPErrorHint(c.line), c.hint) << c.line.constData();
    int known = 0;
    for (int code = 0; code <= 1000; ++code)
        known += HTTPErrorCodeText(code).isEmpty() ? 0 : 1;
    // This pins how many codes from 0 to 1000 have a text, so adding or removing an entry changes
    // this count.
    EXPECT_EQ(known, 39);
}

// The module's name attribute comes first, then each counter indented by one blank with its label.
// LastTransmission is spelled out as "Last Transmission". The second module has no name and no
// counters, so it adds nothing.
TEST(DiagParsers, CommStatsSummaryLines)
{
    const QByteArrayList lines = {"<CommStats>",
                                  "<CommModule name=\"GPRS\" id=\"1\">",
                                  "<Overall>12</Overall>",
                                  "<Good>10</Good>",
                                  "<Fail>2</Fail>",
                                  "<Rejected>0</Rejected>",
                                  "<LastTransmission>2026-03-03 12:00</LastTransmission>",
                                  "<CommModule id=\"2\">",
                                  "</CommModule>"};
    EXPECT_EQ(CommStatsSummary(lines),
              (QByteArrayList{"GPRS", " Overall: 12", " Good: 10", " Fail: 2", " Rejected: 0",
                              " Last Transmission: 2026-03-03 12:00"}));
}

TEST(DiagParsers, AnswerLineEnds)
{
    // LF, CR/LF and a lone CR all end a line. A final line end adds no empty line after it.
    EXPECT_EQ(AnswerLines("a\r\nb\nc\rd\r\n"), (QByteArrayList{"a", "b", "c", "d"}));
    // An empty line between two others is kept.
    EXPECT_EQ(AnswerLines("a\r\n\r\nb"), (QByteArrayList{"a", "", "b"}));
    EXPECT_TRUE(AnswerLines("").isEmpty());
}

} // namespace

namespace {

// Builds `lines` answer lines with the same stamp, whose task numbers cycle from 0 to tasks - 1.
QByteArray DiagTaskLines(int lines, int tasks)
{
    QByteArray answer;
    for (int i = 0; i < lines; ++i)
        answer += "0303120000: (" + QByteArray::number(i % tasks) + ") connect ok\r\n";
    return answer;
}

} // namespace

// Every task is listed once, in the order first met, however many there are.
TEST(DiagParsers, TaskNumbersListedOnceInTheOrderMet)
{
    constexpr int Lines = 2000;
    // 2000 lines over 10 tasks repeat each number 200 times. The second answer gives every line
    // its own number.
    const TInfoLines few = ParseInfoLines(DiagTaskLines(Lines, 10), false, "2027");
    const TInfoLines own = ParseInfoLines(DiagTaskLines(Lines, Lines), false, "2027");
    ASSERT_EQ(few.TaskNumbers.size(), 10);
    EXPECT_EQ(few.TaskNumbers.first(), "0");
    EXPECT_EQ(few.TaskNumbers.last(), "9");
    ASSERT_EQ(own.TaskNumbers.size(), Lines);
    EXPECT_EQ(own.TaskNumbers.first(), "0");
    EXPECT_EQ(own.TaskNumbers.last(), QByteArray::number(Lines - 1));
    // Repeated task numbers collapse in the number list but never drop a line.
    EXPECT_EQ(few.Lines.size(), Lines);
    EXPECT_EQ(own.Lines.size(), Lines);
}
