// The terminal's command translation, date entries, time-outs and receive
// line breaks, apart from the window.
#include "comm/TerminalCommands.h"

#include <gtest/gtest.h>

namespace {

// The fixed clock for the date entries. For example, "-6h" gives 14:25:01 - 6 h = 08:25:01 on the
// same day.
const QDateTime At = QDateTime(QDate(2024, 3, 15), QTime(14, 25, 1));

} // namespace

// Terminal lines are turned into page requests regardless of case and surrounding blanks. For data
// and event requests, "&method=chunk" is added only when chunked. A ten-character channel list
// keeps eight characters, and "000" gives no channels. A single time gives an empty end, and plain
// "cl/data/get" has no query. Lines that are no command still have a page, only an empty request.
TEST(TerminalCommands, PageRequestsFollowTheLoggersPages)
{
    struct Case
    {
        const char* line;
        bool chunked;
        const char* request;
    } cases[] = {
        {"CL/COMPILE", true, "terminal.html?command=clcompile"},
        {"  cl/device  ", true, "terminal.html?command=cldevice"},
        {"cl/data/get/20240301000000/20240302000000/00010002", true,
         "getdata.xml?start=20240301000000&end=20240302000000&channels=00010002&method=chunk"},
        {"cl/data/get/20240301000000/20240302000000/0001000200", false,
         "getdata.xml?start=20240301000000&end=20240302000000&channels=00010002"},
        {"cl/data/get/20240301000000/20240302000000/000", false,
         "getdata.xml?start=20240301000000&end=20240302000000"},
        {"cl/data/get", true, "getdata.xml?method=chunk"},
        {"cl/data/get", false, "getdata.xml"},
        {"cl/event/get", true, "getevents.html?method=chunk"},
        {"CL/EVENT/GET/20240315082501", true, "getevents.html?start=20240315082501&end=&method=chunk"},
        {"cl/event/get/20240301000000/20240302000000/0003", false,
         "getevents.html?start=20240301000000&end=20240302000000&channels=0003"},
        {"cl/md/1000/200", true, "terminal.html?command=clmd&start=1000&length=200"},
        {"cl/mdf/0/64/rest", true, "terminal.html?command=clmdf&start=0&length=64"},
        {"CL/TIME/SET/20240315120000", true, "setdatetime.html?time=20240315120000"},
        {"cl/time/get", true, "getdatetime.html"},
        {"cl/erase/all", true, "deletedb.html"},
        {"CL/XMLCONFIG", true, "xmlconfig.xml"},
        {"cl/lastvalues", true, "lastvalues.xml"},
        {"cl/momvalues", true, "getinstvalues.html"},
        {"cl/mac/get", true, "terminal.html?command=clmacget"},
        {"cl/rtc/get", true, "terminal.html?command=clrtcget"},
        {"cl/slot/info", true, "terminal.html?command=clslot"},
        {"cl/slot/info/all", true, "terminal.html?command=clslot"},
        {"cl/voice/state", true, "terminal.html?command=clvoicestate"},
        {"cl/option/get", true, "terminal.html?command=cloptionget"},
        {"cl/sdi/0M!", true, "terminal.html?command=clsdi/0m!"},
        {"HELP", true, ""},
        {"lastvalues.xml", true, ""},
    };
    for (const Case& c : cases) {
        // noPage starts true, so each case proves that the call clears it.
        bool noPage = true;
        EXPECT_EQ(TerminalPageRequest(c.line, c.chunked, &noPage), c.request) << c.line;
        EXPECT_FALSE(noPage) << c.line;
    }
}

// Memory-dump lines without the expected parts give no request and set noPage.
TEST(TerminalCommands, OtherMemoryDumpLinesHaveNoPage)
{
    for (const char* line : {"cl/md", "cl/mdx/1/2", "CL/MDF"}) {
        bool noPage = false;
        EXPECT_EQ(TerminalPageRequest(line, true, &noPage), "") << line;
        EXPECT_TRUE(noPage) << line;
    }
}

// Data, event, instant-value and configuration pages get 600 s with or without HTTPS, and the page
// name is matched regardless of case. Other pages get 180 s over HTTPS and 120 s otherwise.
TEST(TerminalCommands, LongPagesGetTenMinutes)
{
    struct Case
    {
        const char* request;
        bool https;
        int seconds;
    } cases[] = {
        {"getevents.html?method=chunk", false, 600},
        {"getdata.xml", true, 600},
        {"GETINSTVALUES.HTML", false, 600},
        {"xmlconfig.xml", false, 600},
        {"terminal.html?command=clmacget", true, 180},
        {"terminal.html?command=clmacget", false, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalHttpTimeout(c.request, c.https), c.seconds) << c.request;
}

// ".-Nh." becomes the time N hours before the clock, and the line is sent at once. "..." becomes
// the start of today and the current time, and the line is not sent right away. Lines without a
// date entry stay as they are and are sent.
TEST(TerminalCommands, DateEntriesAreFilledFromTheClock)
{
    struct Case
    {
        const char* entry;
        const char* line;
        bool sendNow;
    } cases[] = {
        {"CL/EVENT/GET/.-6h.", "CL/EVENT/GET/20240315082501", true},
        {"CL/DATA/GET/.-2h.", "CL/DATA/GET/20240315122501", true},
        {"CL/EVENT/GET/.-24h.", "CL/EVENT/GET/20240314142501", true},
        {"cl/data/get/...", "cl/data/get/20240315000000/20240315142501", false},
        {"cl/event/get/...", "cl/event/get/20240315000000/20240315142501", false},
        {"CL/DEVICE", "CL/DEVICE", true},
    };
    for (const Case& c : cases) {
        // sendNow starts opposite to the expected value, so each case proves that the call writes
        // it.
        bool sendNow = !c.sendNow;
        EXPECT_EQ(TerminalDateEntry(c.entry, At, sendNow), c.line) << c.entry;
        EXPECT_EQ(sendNow, c.sendNow) << c.entry;
    }
}

// A lone CR is shown as CR LF. A CR at the end of a chunk is held back and marked as owed until
// the next chunk shows whether an LF follows. An empty next chunk pays the owed LF. A lone LF
// stays as it is.
TEST(TerminalCommands, ReceivedLineBreaks)
{
    struct Case
    {
        QList<QByteArray> chunks;
        QByteArray shown;
        bool owed;
    } cases[] = {
        {{"A\rB\rC\r"}, "A\r\nB\r\nC", true},  {{"A\rB\rC\r", ""}, "A\r\nB\r\nC\r\n", false},
        {{"A\r", "\nB"}, "A\r\nB", false},     {{"A\r", "B"}, "A\r\nB", false},
        {{"A\r\n", "B\n"}, "A\r\nB\n", false}, {{"", ""}, "", false},
    };
    for (const Case& c : cases) {
        bool owed = false;
        QByteArray shown;
        // owed carries across the chunks of one case, as it would across successive receives.
        for (const QByteArray& chunk : c.chunks)
            shown += TerminalReceiveText(chunk, owed);
        EXPECT_EQ(shown, c.shown) << c.chunks.join('|').toStdString();
        EXPECT_EQ(owed, c.owed) << c.chunks.join('|').toStdString();
    }
}

// Only jpeg, png, gif and bmp are taken from an image content type, regardless of case and of any
// parameters after ";". Anything else, including SVG and an empty type, gives jpg.
TEST(TerminalCommands, PicturesKeepImageExtensionsOnly)
{
    struct Case
    {
        const char* contentType;
        const char* extension;
    } cases[] = {
        {"image/jpeg", "jpeg"},    {"IMAGE/PNG", "png"},
        {"image/gif; q=1", "gif"}, {"image/bmp", "bmp"},
        {"image/svg+xml", "jpg"},  {"application/x-msdownload", "jpg"},
        {"image/x-sh", "jpg"},     {"", "jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalPictureExtension(c.contentType), c.extension) << c.contentType;
}

TEST(TerminalCommands, CommandListPerFamily)
{
    // The false list has 6 commands and the true list has 20, ending with "GetPicture".
    EXPECT_EQ(TerminalCommandList(false).size(), 6);
    const QByteArrayList korvo = TerminalCommandList(true);
    EXPECT_EQ(korvo.size(), 20);
    EXPECT_EQ(korvo.last(), "GetPicture");
}
