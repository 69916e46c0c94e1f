// The diagnosis command exchange: serial form, end line, time-out and start
// time of each command, and the exchange itself over a serial line and over
// IP.
#include "operations/DiagCommand.h"

#include "DiagTestClock.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "operations/OnlineOperations.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The diagnosis clock is pinned to a fixed test time, so every ".24h." start time expands to the
// same stamp, 20260302140509 in the cases below.
class DiagCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DiagClock = [] { return DiagTestNow; };
    }
    // Operations state is reset after each test so nothing carries into the next.
    void TearDown() override { ResetOperationsState(); }

    TKomObj kom;
};

TEST_F(DiagCommandTest, RequestPerLinkAndCommand)
{
    struct Case
    {
        const char* name;
        int komTyp;
        int baud;
        QByteArray command;
        bool map;
        QByteArray request;
        bool needsDone;
        int timeoutMs;
    };
    // On a serial line a mapped command is upper-cased with its first two letters dropped, so
    // "CLDEVICE" becomes "DEVICE", unless a page name maps to its own command, as
    // "getdatetime.html" maps to "TIME/GET". Short commands wait 3000 ms at any rate. Long ones
    // wait 52000 ms at 115200, 625000 ms at 9600, and 60000 ms on USB or at a rate of 5; "LH"
    // waits longer. Over IP, terminal commands go through terminal.html, nothing waits for an end
    // line, and the time-out is 0.
    const Case cases[] = {
        {"upper case, first two dropped", KomTypRS232, 115200, "CLDEVICE", true, "DEVICE", false, 3000},
        {"task log at 115200", KomTypRS232, 115200, "clgetipconinfo", true, "GETIPCONINFO", true, 52000},
        {"task log at 9600", KomTypRS232, 9600, "clgethttpinfo", true, "GETHTTPINFO", true, 625000},
        {"task log on USB", KomTypUSB, 115200, "clgetftpinfo", true, "GETFTPINFO", true, 60000},
        {"clock page", KomTypRS232, 9600, "getdatetime.html", true, "TIME/GET", false, 3000},
        {"mapped but short", KomTypRS232, 9600, "clmacget", true, "MAC/GET", false, 3000},
        {"values page", KomTypRS232, 115200, "lastvalues.xml", true, "LASTVALUES", true, 52000},
        {"instantaneous values", KomTypRS232, 115200, "getinstvalues.html", true, "MOMVALUES", true, 52000},
        {"events of a day, mapped", KomTypRS232, 115200, "getevents.html.24h.", true,
         "EVENT/GET/20260302140509", true, 52000},
        {"events of a day, serial form", KomTypUSB, 9600, "EVENT/GET/.24h.", false,
         "EVENT/GET/20260302140509", true, 60000},
        {"events from a time", KomTypRS232, 115200, "EVENT/GET/20260303120000", false,
         "EVENT/GET/20260303120000", true, 52000},
        {"LH waits longer", KomTypRS232, 115200, "LH", false, "LH", true, 232000},
        {"LH on USB", KomTypUSB, 115200, "LH", false, "LH", true, 240000},
        {"a rate below ten bits a second", KomTypRS232, 5, "clmemdump", true, "MEMDUMP", true, 60000},
        {"terminal over IP", KomTypIP, 0, "clgetipconinfo", true, "terminal.html?command=clgetipconinfo",
         false, 0},
        {"page over IP", KomTypIP, 0, "getdatetime.html", true, "getdatetime.html", false, 0},
        {"events of a day over IP", KomTypIPSecure, 0, "getevents.html.24h.", true,
         "getevents.html?start=20260302140509", false, 0},
        {"empty over IP", KomTypIP, 0, "", true, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kom.KomPar.Port.KomTyp = c.komTyp;
        kom.KomPar.Port.Baudrate = c.baud;
        kom.DeriveKomTypFlags();
        const TDiagRequest r = DiagRequestFor(kom, c.command, c.map);
        // Only the two IP link types count as an IP link.
        EXPECT_EQ(r.IPLink, c.komTyp == KomTypIP || c.komTyp == KomTypIPSecure);
        EXPECT_EQ(r.Request, c.request);
        EXPECT_EQ(r.NeedsDone, c.needsDone);
        EXPECT_EQ(r.TimeoutMs, c.timeoutMs);
    }
}

TEST_F(DiagCommandTest, EndLineRuleAndSerialForms)
{
    // Case does not matter here. "cldevice" needs no end line but "cldevicex" does, and the empty
    // command also counts as long.
    for (const char* shortOne : {"cldevice", "CLCOMPILE", "clrtcget", "clslot", "clscan", "clfactory",
                                 "clmacget", "clerror", "getdatetime.html", "xGETDATETIMEx"})
        EXPECT_FALSE(CommandNeedsDone(shortOne)) << shortOne;
    for (const char* longOne : {"clgetcsq", "cldevicex", "EVENT/GET/20260101000000", "lastvalues.xml", ""})
        EXPECT_TRUE(CommandNeedsDone(longOne)) << longOne;

    const struct
    {
        QByteArray ip, serial;
    } maps[] = {{"clrtcget", "TIME/GET"},
                {"getevents.html.24h.", "EVENT/GET/.24h."},
                {"clmodemstatus", "MODEMSTATUS"},
                {"GetDateTime.html", "TDATETIME.HTML"},
                {"x", ""}};
    // Names without a map entry take the default form. "GetDateTime.html" matches no entry in that
    // case and becomes "TDATETIME.HTML", and the one-letter "x" becomes empty once two letters are
    // dropped.
    for (const auto& m : maps)
        EXPECT_EQ(MapDiagCommandToSerial(m.ip), m.serial) << m.ip.constData();

    // A ".24h." marker is replaced in place by the fourteen-digit start time; text without the
    // marker is left as it is.
    EXPECT_EQ(ExpandStartTime("lastvalues.xml", true), "lastvalues.xml");
    EXPECT_EQ(ExpandStartTime("a.24h.b", false), "a20260302140509b");
}

// The exchange over a serial line against the simulated logger.
class DiagSerialTest : public DiagCommandTest
{
protected:
    static constexpr int PortNr = 7;
    // Port 7 is mapped to the pseudo-terminal with auto-fill off, and only the port is opened: the
    // exchanges below run without OpenVerbindung.
    void SetUp() override
    {
        DiagCommandTest::SetUp();
        ASSERT_TRUE(pty.ok());
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        SetFamilyFlagsFromSelDeviceNo("02800");
        kom.Window = &window;
        kom.KomPar.Port.ComNr = PortNr;
        kom.KomPar.Port.KomTyp = KomTypRS232;
        kom.KomPar.Port.Baudrate = 115200;
        kom.DeriveKomTypFlags();
        ASSERT_TRUE(kom.OpenPort());
    }
    void TearDown() override
    {
        // The simulated logger stops before the port closes under it.
        logger.Stop();
        kom.ClosePort();
        DiagCommandTest::TearDown();
    }
    PtyPair pty;
    TFakeKomWindow window;
    TSimLogger logger{pty};
};

TEST_F(DiagSerialTest, LongAnswerEndsWithItsEndLine)
{
    // The long answer arrives in two parts, and everything up to and including the DONE line forms
    // the answer.
    logger.Script["GETHTTPINFO"] = {{0, "0303120000: (3) start\r\n"},
                                    {50, "0303120001: (3) FAIL\r\nDONE\r\n"}};
    logger.Script["DEVICE"] = SimAnswer("KORVO/K1000/x/V2.10\r\n");
    logger.Start();

    // The preset text shows that each call replaces the answer rather than appending to it.
    QByteArray answer = "old";
    DiagCommand(kom, "clgethttpinfo", true, answer);
    EXPECT_EQ(answer, "0303120000: (3) start\r\n0303120001: (3) FAIL\r\nDONE\r\n");
    DiagCommand(kom, "cldevice", true, answer);
    EXPECT_EQ(answer, "KORVO/K1000/x/V2.10\r\n");
    // On the serial line each request goes out with a "CL/" prefix.
    EXPECT_TRUE(logger.Requests().contains("CL/GETHTTPINFO"));
    EXPECT_TRUE(logger.Requests().contains("CL/DEVICE"));
    // Each command wakes the logger first.
    EXPECT_GT(logger.WakeBytes.load(), 0);
}

TEST_F(DiagSerialTest, NoAnswerIsEmpty)
{
    // The command is scripted with no answer lines, so the short command times out and leaves the
    // answer empty.
    logger.Script["ERROR"] = {};
    logger.Start();
    QByteArray answer = "old";
    DiagCommand(kom, "clerror", true, answer);
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_TRUE(logger.Requests().contains("CL/ERROR"));
}

TEST_F(DiagCommandTest, OverIPPagesAndTerminalCommands)
{
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    logger.SetPage("terminal.html?command=clgetipconinfo", SimHttpStatus(200, "OK", "lines"));
    logger.SetPage("getevents.html", SimHttpStatus(200, "OK", "<Events/>"));
    logger.SetPage("lastvalues.xml", SimHttpStatus(404, "Not Found", "gone"));
    TFakeKomWindow window;
    kom.Window = &window;
    kom.KomPar.Port.KomTyp = KomTypIP;
    kom.DeriveKomTypFlags();
    // The IP link is aimed at the simulated logger's address before the port opens.
    kom.PCIPAdrAktiv = logger.Address();
    ASSERT_TRUE(kom.OpenPort());
    ASSERT_TRUE(kom.OpenVerbindung(false));
    const int before = logger.RequestCount();

    QByteArray answer = "old";
    // An empty command sends no request at all and still clears the answer.
    DiagCommand(kom, "", true, answer);
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_EQ(logger.RequestCount(), before);

    DiagCommand(kom, "clgetipconinfo", true, answer);
    EXPECT_EQ(answer, "lines");
    // Over IP the ".24h." marker becomes a start parameter carrying the pinned stamp.
    DiagCommand(kom, "getevents.html.24h.", true, answer);
    EXPECT_EQ(answer, "<Events/>");
    EXPECT_EQ(logger.Requests().last().Target, "/getevents.html?start=20260302140509");
    // A failed page gives its error text as the answer.
    DiagCommand(kom, "lastvalues.xml", true, answer);
    // The error answer is the response code line followed by the page body.
    EXPECT_EQ(answer, "Response code: 404\r\ngone");
    kom.CloseVerbindung();
    kom.ClosePort();
}

} // namespace
