// The serial link layer and its port object, driven against pseudo-terminals.
#include "platform/Vport.h"
#include "platform/CommLibrary.h"
#include "platform/SerialPortMap.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <termios.h>

using namespace commlib;

namespace {

// SetUp maps this port number to the pty slave, and kLink is the identifier that opens it.
constexpr int kPortNr = 7;
const QByteArray kLink = "ASYNC/COM:7";

// Polls `done` until it holds or two seconds passed (data crosses a pty
// asynchronously).
template <typename F> bool Eventually(F done)
{
    QElapsedTimer t;
    t.start();
    // Returns false once more than 2000 ms pass without done() holding. The 2 ms sleep keeps the
    // loop from spinning on the CPU.
    while (!done()) {
        if (t.elapsed() > 2000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

QByteArray Param(Vport& port, const QByteArray& name)
{
    // The placeholder text shows up in a failing expectation if Vgetpar left the value alone.
    QByteArray value = "<unchanged>";
    port.Vgetpar(name, value);
    return value;
}

QByteArray LastError(Vport& port)
{
    QByteArray text;
    port.Verror(text);
    return text;
}

class VportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Aborts the test if no pseudo-terminal pair could be made. Otherwise kPortNr is given the
        // slave path, so kLink reaches the pty.
        ASSERT_TRUE(pty.ok());
        MapOnlyPort(kPortNr, pty.slavePath());
    }
    void TearDown() override
    {
        // port is negative when the object is closed or a previous open failed, so only an open
        // link is closed. The shared map is reset so that paths set by one test do not carry into
        // the next.
        if (port.port >= 0)
            port.Vclose();
        platform::SerialPortMap::Instance().Reset();
    }

    PtyPair pty;
    Vport port;
};

// Makes a folder the current one for the life of the object (the library
// writes relative trace names there, as the program arranges).
class CurrentDir
{
public:
    // Remembers the old current folder before switching. The destructor puts it back even when an
    // assertion ends the test early.
    explicit CurrentDir(const QString& dir) : old_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDir() { QDir::setCurrent(old_); }

private:
    QString old_;
};

} // namespace

TEST_F(VportTest, CommandLineReachesThePeerAndTheAnswerComesBack)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    // Vwrite returns the byte count it wrote, and readCount on the master side must get exactly
    // those 11 bytes.
    EXPECT_EQ(port.Vwrite("CL/COMPILE\r", 11), 11);
    EXPECT_EQ(pty.readCount(11), QByteArray("CL/COMPILE\r"));

    char buf[64];
    // Nothing waits yet: the read comes back empty at once instead of waiting.
    EXPECT_EQ(port.Vread(buf, sizeof buf), 0);
    // StatWaiting reports how many received bytes are waiting to be read.
    EXPECT_EQ(port.Vstat(StatWaiting), 0);

    ASSERT_TRUE(pty.write("V2.31 ZELVANE\r\n"));
    // 15 is the full length of the answer the peer wrote, counting the CR LF.
    ASSERT_TRUE(Eventually([&] { return port.Vstat(StatWaiting) == 15; }));
    // A read takes at most `max` bytes and leaves the rest waiting.
    ASSERT_EQ(port.Vread(buf, 6), 6);
    EXPECT_EQ(QByteArray(buf, 6), "V2.31 ");
    // After taking 6 of the 15 bytes, 9 are still waiting.
    EXPECT_EQ(port.Vstat(StatWaiting), 9);
    ASSERT_EQ(port.Vread(buf, sizeof buf), 9);
    EXPECT_EQ(QByteArray(buf, 9), "ZELVANE\r\n");
    EXPECT_EQ(port.Vread(buf, sizeof buf), 0);
}

TEST_F(VportTest, DiscardDropsWhatWaits)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    ASSERT_TRUE(pty.write("stale answer"));
    // All of it first: a part still on its way would arrive after the discard.
    ASSERT_TRUE(Eventually([&] { return port.Vstat(StatWaiting) == 12; }));
    // Discarding returns 0 and leaves no bytes waiting, so the following read gets nothing.
    EXPECT_EQ(port.Vctl(CtlDiscardInput, 0), 0);
    EXPECT_EQ(port.Vstat(StatWaiting), 0);
    char buf[16];
    EXPECT_EQ(port.Vread(buf, sizeof buf), 0);
}

TEST_F(VportTest, ControlCodesOfTheCallersReturn)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    ASSERT_EQ(port.Vwrite("A\r", 2), 2);
    const struct
    {
        qint32 code, arg;
    } codes[] = {{CtlWaitSent, 100}, {CtlSetupLine, 0}, {CtlSetupEvents, 1}, {CtlDrainBeforeClose, 1000}};
    // Each control code the callers use returns 0. An unknown code gives VErrUnknownCode from Vctl
    // and from Vstat alike.
    for (const auto& c : codes)
        EXPECT_EQ(port.Vctl(c.code, c.arg), 0) << std::hex << c.code;
    EXPECT_EQ(port.Vctl(0x123456, 0), VErrUnknownCode);
    EXPECT_EQ(port.Vstat(0x123456), VErrUnknownCode);
    EXPECT_EQ(port.Vstat(StatConnection), StateConnected);
}

TEST_F(VportTest, ParameterTextsAreAppliedAndReadBack)
{
    // A pseudo-terminal keeps 8 data bits without parity; the other frames
    // are covered by the frame table below and by the refusal test.
    const struct
    {
        QByteArray text, speed, frame, flow;
        speed_t code;
    } cases[] = {
        {"FRAME=8N1,SPEED=9600", "9600", "8N1", "NONE", B9600},
        {"FRAME=8N2,SPEED=19200", "19200", "8N2", "NONE", B19200},
        {"FLOW=NONE,FRAME=8N1,SPEED=115200", "115200", "8N1", "NONE", B115200},
        {"FRAME=8N2", "2400", "8N2", "NONE", B2400},
        {"SPEED=57600", "57600", "8N1", "NONE", B57600},
        {"FLOW=RTSCTS", "2400", "8N1", "RTSCTS", B2400},
        {"frame=8n2,speed=38400,flow=rtscts", "38400", "8N2", "RTSCTS", B38400},
    };
    ASSERT_GT(port.Vopen(kLink), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        // Each case starts from the same base of 8N1, 2400 baud and no flow control. Items left
        // out of a case text therefore read back as 2400, 8N1 and NONE. Names and values are
        // matched without regard to case and are read back in upper case.
        ASSERT_EQ(port.Vsetpar("FRAME=8N1,SPEED=2400,FLOW=NONE"), 0);
        ASSERT_EQ(port.Vsetpar(c.text), 0);
        EXPECT_EQ(Param(port, "SPEED"), c.speed);
        EXPECT_EQ(Param(port, "FRAME"), c.frame);
        EXPECT_EQ(Param(port, "FLOW"), c.flow);

        // The line itself carries the settings, not only our record of them.
        termios t{};
        ASSERT_EQ(tcgetattr(pty.slaveFd(), &t), 0);
        EXPECT_EQ(cfgetospeed(&t), c.code);
        // c.frame[2] is the stop-bit digit, so CSTOPB must be set only for the 8N2 cases.
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.frame[2] == '2');
        EXPECT_EQ(bool(t.c_cflag & CRTSCTS), c.flow == "RTSCTS");
    }
}

TEST_F(VportTest, SettingTheDeviceCannotCarryOutIsRefusedAndUndone)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    ASSERT_EQ(port.Vsetpar("FRAME=8N1,SPEED=19200,DTR=ON"), 0);
    // A pty cannot carry 7E1, so the whole text fails. SPEED and DTR, though valid and placed
    // before the frame, are put back to 19200 and ON.
    EXPECT_EQ(port.Vsetpar("SPEED=9600,DTR=OFF,FRAME=7E1"), VErrBadParameter);
    EXPECT_TRUE(LastError(port).contains("FRAME=7E1")) << LastError(port).constData();
    EXPECT_EQ(Param(port, "FRAME"), "8N1");
    EXPECT_EQ(Param(port, "SPEED"), "19200");
    EXPECT_EQ(Param(port, "DTR"), "ON");
}

// A frame text is data bits, a parity letter (N, E, O, M or S) and stop bits. M and S add CMSPAR,
// and M also sets PARODD. Every good text must come back unchanged from FlagsToFrame.
TEST(SerialFrames, FrameTextsMapToLineFlagsAndBack)
{
    const struct
    {
        QByteArray frame;
        tcflag_t flags;
    } cases[] = {
        {"8N1", CS8},
        {"7E1", CS7 | PARENB},
        {"7O2", CS7 | PARENB | PARODD | CSTOPB},
        {"8E2", CS8 | PARENB | CSTOPB},
        {"8M1", CS8 | PARENB | PARODD | CMSPAR},
        {"7S1", CS7 | PARENB | CMSPAR},
    };
    for (const auto& c : cases) {
        quint32 flags = 0;
        ASSERT_TRUE(FrameToFlags(c.frame, flags)) << c.frame.constData();
        EXPECT_EQ(flags, quint32(c.flags)) << c.frame.constData();
        EXPECT_EQ(FlagsToFrame(flags), c.frame);
    }
    // Refused texts cover 6 or 9 data bits, an unknown parity letter, 0 or 3 stop bits, and texts
    // of two, four or no characters.
    for (const QByteArray bad : {"9N1", "6N1", "8X1", "8N0", "8N3", "8N", "8N11", ""}) {
        quint32 flags = 0;
        EXPECT_FALSE(FrameToFlags(bad, flags)) << bad.constData();
    }
}

TEST_F(VportTest, ModemLinesFollowTheTexts)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    // Opened with both lines on, as a fresh port.
    EXPECT_EQ(Param(port, "DTR"), "ON");
    EXPECT_EQ(Param(port, "RTS"), "ON");
    const struct
    {
        QByteArray text, dtr, rts;
    } steps[] = {
        {"DTR=OFF,RTS=OFF", "OFF", "OFF"}, {"DTR=ON", "ON", "OFF"},   {"RTS=ON", "ON", "ON"},
        {"RTS=OFF", "ON", "OFF"},          {"DTR=OFF", "OFF", "OFF"}, {"DTR=ON,RTS=ON", "ON", "ON"},
    };
    // Each step changes only the lines it names, and the other line keeps its state from the step
    // before.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text.constData());
        ASSERT_EQ(port.Vsetpar(s.text), 0);
        EXPECT_EQ(Param(port, "DTR"), s.dtr);
        EXPECT_EQ(Param(port, "RTS"), s.rts);
    }
    // A pseudo-terminal has no CTS input; the answer is still a valid line state.
    QByteArray cts;
    // Vgetpar returns a non-negative code for CTS even though the pty drives no such line.
    EXPECT_GE(port.Vgetpar("CTS", cts), 0);
    EXPECT_EQ(cts, "OFF");
}

TEST_F(VportTest, ParameterTextWithAnyBadItemChangesNothing)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    ASSERT_EQ(port.Vsetpar("FRAME=8N1,SPEED=19200,DTR=ON"), 0);
    const QByteArray bad[] = {
        "SPEED=12345",
        "SPEED=",
        "SPEED=-9600",
        "SPEED=9600x",
        "FRAME=9N1",
        "FRAME=8X1",
        "FRAME=8N3",
        "FRAME=8N",
        "FLOW=XONXOFF",
        "DTR=1",
        "FOO=1",
        "SPEED",
        "",
        "SPEED=9600,",
        "=9600",
        // Good items before a bad one are not applied either.
        "SPEED=9600,DTR=OFF,FRAME=8N0",
    };
    // Every text must fail with VErrBadParameter and leave the 19200, 8N1 and DTR=ON settings made
    // above. Empty texts, bare names, trailing commas and missing names all count as bad items.
    for (const QByteArray& text : bad) {
        SCOPED_TRACE(text.constData());
        EXPECT_EQ(port.Vsetpar(text), VErrBadParameter);
        EXPECT_EQ(Param(port, "SPEED"), "19200");
        EXPECT_EQ(Param(port, "FRAME"), "8N1");
        EXPECT_EQ(Param(port, "DTR"), "ON");
    }
}

TEST_F(VportTest, SettingsGivenWithThePortApplyAtOpen)
{
    // Items after the first comma of the identifier are applied as settings once the port is open.
    ASSERT_GT(port.Vopen("ASYNC/COM:7,SPEED=38400,FLOW=RTSCTS"), 0);
    EXPECT_EQ(Param(port, "SPEED"), "38400");
    EXPECT_EQ(Param(port, "FLOW"), "RTSCTS");
}

TEST_F(VportTest, TextsOf256CharactersReachTheLayerWhole)
{
    TestTempDir dir;
    // The trace file name fills the identifier up to exactly 256 characters.
    const QByteArray head = "TRACE:'" + QFile::encodeName(dir.path()) + "/";
    const QByteArray tail = ".LOG'/ASYNC/COM:7";
    // The name length is 256 minus the sizes of head and tail. The identifier is therefore exactly
    // 256 characters long, however long the temp folder path is.
    const QByteArray name(256 - head.size() - tail.size(), 'n');
    const QByteArray id = head + name + tail;
    ASSERT_EQ(id.size(), 256);
    ASSERT_GT(port.Vopen(id), 0);
    EXPECT_TRUE(QFile::exists(dir.file(QString::fromLatin1(name + ".LOG"))));

    // 35 items of 7 characters and a last one that ends at character 256.
    QByteArray text;
    // 35 items of 7 characters make 245, and the 11 of SPEED=19200 bring the total to 256.
    for (int i = 0; i < 35; ++i)
        text += "DTR=ON,";
    text += "SPEED=19200";
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(port.Vsetpar(text), 0);
    EXPECT_EQ(Param(port, "SPEED"), "19200");
}

TEST_F(VportTest, QuotedTraceNamesMayHoldSlashesCommasAndQuotes)
{
    TestTempDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // Inside the quotes a doubled quote stands for one quote, and the commas and slashes belong to
    // the name. The file created is therefore a,b'c.log in the temp folder.
    ASSERT_GT(port.Vopen("TRACE:'" + folder + "/a,b''c.log'/ASYNC/COM:7"), 0);
    EXPECT_TRUE(QFile::exists(dir.file("a,b'c.log")));
}

TEST_F(VportTest, SecondOpenOfAnOpenObjectLeavesItsLinkAlone)
{
    const qint32 handle = port.Vopen(kLink);
    ASSERT_GT(handle, 0);
    // A second Vopen on an open object returns -1 whatever the identifier, and port keeps the
    // first handle. The write that follows shows the first link still works.
    EXPECT_EQ(port.Vopen(kLink), -1);
    EXPECT_EQ(port.Vopen("X.75/CAPI:*"), -1);
    EXPECT_EQ(port.port, handle);
    EXPECT_EQ(port.Vwrite("Z", 1), 1);
    EXPECT_EQ(pty.readCount(1), QByteArray("Z"));
}

TEST_F(VportTest, APortServesOneLinkAtATime)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    Vport other;
    // While the first object holds the port, a second object opening the same number gets
    // VErrDeviceOpen with an "in use" text. It succeeds once the first has closed.
    EXPECT_EQ(other.Vopen(kLink), VErrDeviceOpen);
    EXPECT_TRUE(LastError(other).contains("in use")) << LastError(other).constData();
    port.Vclose();
    EXPECT_GT(other.Vopen(kLink), 0);
    other.Vclose();
}

TEST_F(VportTest, CloseAfterFailedOpenIsHarmlessAndLeavesTheObjectReusable)
{
    platform::SerialPortMap::Instance().SetDevicePath(kPortNr, "/nonexistent/ttyQ9");
    EXPECT_EQ(port.Vopen(kLink), VErrNoDevice);
    // After a failed open, port holds the error code. Vclose reports VErrBadHandle but still sets
    // port to -1, so the same object can be opened again.
    EXPECT_EQ(port.port, VErrNoDevice);
    EXPECT_EQ(port.Vclose(), VErrBadHandle);
    EXPECT_EQ(port.port, -1);

    platform::SerialPortMap::Instance().SetDevicePath(kPortNr, pty.slavePath());
    EXPECT_GT(port.Vopen(kLink), 0);
    EXPECT_EQ(port.Vclose(), 0);
    EXPECT_EQ(port.port, -1);
    // Calls on a closed object do nothing.
    EXPECT_EQ(port.Vwrite("x", 1), VErrBadHandle);
    EXPECT_EQ(port.Vsetpar("SPEED=9600"), VErrBadHandle);
    // Neither call sent anything to the peer after the close.
    EXPECT_TRUE(pty.readAvailable().isEmpty());
}

TEST_F(VportTest, GetparFailureKeepsTheValueVerrorAlwaysReplacesIt)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    QByteArray value = "kept";
    // An unknown parameter name fails without touching the output. Verror then returns the same
    // code with a text naming BAUD.
    EXPECT_EQ(port.Vgetpar("BAUD", value), VErrBadParameter);
    EXPECT_EQ(value, "kept");

    QByteArray text = "old text";
    EXPECT_EQ(port.Verror(text), VErrBadParameter);
    EXPECT_TRUE(text.contains("BAUD")) << text.constData();

    port.Vclose();
    text = "old text";
    // Once closed, Verror reports VErrBadHandle and always replaces the caller's text.
    EXPECT_EQ(port.Verror(text), VErrBadHandle);
    EXPECT_NE(text, "old text");
}

TEST_F(VportTest, OpenFailuresGiveTheirCodeAndAClearText)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("plain", "not a tty"));
    auto& map = platform::SerialPortMap::Instance();
    map.SetDevicePath(3, "/nonexistent/ttyUSB9");
    map.SetDevicePath(4, dir.file("plain"));
    // Each failure text starts with ErrorCodeText of its code and contains what caused it. The
    // causes are unmapped numbers (8 and 0), the missing device path, a plain file that is not a
    // tty, and bad layer names, quotes and port numbers.
    const struct
    {
        QByteArray id;
        qint32 code;
        QByteArray textPart;
    } cases[] = {
        {"ASYNC/COM:8", VErrNoDevice, "COM:8"},
        {"ASYNC/COM:3", VErrNoDevice, "/nonexistent/ttyUSB9"},
        {"ASYNC/COM:0", VErrNoDevice, "COM:0"},
        {"ASYNC/COM:4", VErrDeviceOpen, "not a serial device"},
        {"", VErrSyntax, "empty"},
        {"ASYNC", VErrSyntax, "ASYNC/COM"},
        {"COM:7", VErrSyntax, "ASYNC/COM"},
        {"ASYNC/COM:", VErrSyntax, "port number"},
        {"ASYNC/COM:x", VErrSyntax, "port number"},
        {"ASYNC/COM:-1", VErrSyntax, "port number"},
        {"ASYNC/COM:7/COM:7", VErrSyntax, "ASYNC/COM"},
        {"TRACE:'a.log/ASYNC/COM:7", VErrSyntax, "quote"},
        {"TRACE/ASYNC/COM:7", VErrSyntax, "TRACE"},
        {"/ASYNC/COM:7", VErrSyntax, "layer name"},
        {"FOO/ASYNC/COM:7", VErrUnknownLayer, "FOO"},
        {"ASYNC/COM:7,SPEED=12345", VErrBadParameter, "SPEED=12345"},
        {"ASYNC/COM:7,SPEED", VErrSyntax, "SPEED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.constData());
        Vport p;
        // A bare SPEED item in the identifier is a syntax error here, while the same item given to
        // Vsetpar is a bad parameter.
        EXPECT_EQ(p.Vopen(c.id), c.code);
        const QByteArray text = LastError(p);
        EXPECT_TRUE(text.contains(c.textPart)) << text.constData();
        EXPECT_TRUE(text.startsWith(ErrorCodeText(c.code))) << text.constData();
    }
}

TEST_F(VportTest, IsdnVoiceAndConverterLinksAreNotAvailable)
{
    TestTempDir dir;
    CurrentDir cd(dir.path());
    // ISDN, voice and file-converter identifiers all fail with VErrNotAvailable. This holds with a
    // TRACE layer, with dial options and with unbalanced quotes, and the object stays closed
    // afterwards.
    const QByteArray ids[] = {
        "X.75/CAPI:*",
        "X.75/CAPI:0301234567,OTIMEOUT=30000",
        "X.75/CAPI:0301234567,OTIMEOUT=30000,LINE=PBX,DIALPREFIX='0'",
        "X.75/TRACE:TAVIK0KTraceCAPI.LOG/CAPI:0301234567,OTIMEOUT=30000",
        "VOICE/ATMODEM:0301234567,LINE=PBX,DIALPREFIX=''/ASYNC/COM:7,SPEED=38400,FLOW=RTSCTS",
        "VOICE/CAPI:0301234567",
        "ROCKW/FILE:'HELLO.ROC',path='/tmp/voice',direction=write",
        "ROCKW/FILE:'HELLO.ROC',path='/tmp/voice',direction=read",
        "ALAW/FILE:'HELLO.ALW',path='/tmp/voice',direction=write",
        // Names are put in unescaped: a quote in one must not turn the answer into a syntax error.
        "ROCKW/FILE:'DON'T.WAV',path='/tmp/voice',direction=write",
        "ALAW/FILE:'HELLO.ALW',path='/tmp/o'neil',direction=write",
    };
    for (const QByteArray& id : ids) {
        SCOPED_TRACE(id.constData());
        Vport p;
        EXPECT_EQ(p.Vopen(id), VErrNotAvailable);
        EXPECT_TRUE(LastError(p).contains("not available")) << LastError(p).constData();
        EXPECT_EQ(p.Vclose(), VErrBadHandle);
    }
    // The codes the callers give a meaning to stay distinct from it.
    EXPECT_NE(VErrNotAvailable, VErrDialNoRejected);
    EXPECT_NE(VErrNotAvailable, VErrAlreadyGone);
    // Nothing was left behind: no trace file, and the serial port is still free.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_GT(port.Vopen(kLink), 0);
}

TEST_F(VportTest, ServiceModeTraceRecordsTheTrafficWithoutSecrets)
{
    TestTempDir dir;
    CurrentDir cd(dir.path());
    // Port 12 also points at the pty, because the trace name used below comes from the port
    // number.
    platform::SerialPortMap::Instance().SetDevicePath(12, pty.slavePath());
    const QByteArray id = "TRACE:TAVIK0KTrace12.LOG/ASYNC/COM:12";
    // Both open and close rounds write to the same trace file. It is added to rather than started
    // afresh, so each Open and Close line appears twice.
    for (int round = 0; round < 2; ++round) {
        ASSERT_GT(port.Vopen(id), 0);
        ASSERT_EQ(port.Vsetpar("FRAME=8N1,SPEED=19200"), 0);
        ASSERT_EQ(port.Vwrite("CL/COMPILE\r", 11), 11);
        ASSERT_EQ(port.Vwrite("CODE1/SECRET7\r", 14), 14);
        ASSERT_EQ(port.Vwrite("AT+CPIN=\"4711\"\r", 15), 15);
        ASSERT_TRUE(pty.write("V2.31\r\n"));
        ASSERT_TRUE(Eventually([&] { return port.Vstat(StatWaiting) == 7; }));
        char buf[16];
        ASSERT_EQ(port.Vread(buf, sizeof buf), 7);
        port.Vclose();
    }
    // The peer got the bytes as they were written.
    const QByteArray sent = pty.readAvailable();
    EXPECT_TRUE(sent.contains("CODE1/SECRET7\r"));
    EXPECT_TRUE(sent.contains("AT+CPIN=\"4711\"\r"));

    const QByteArray trace = dir.read("TAVIK0KTrace12.LOG");
    EXPECT_EQ(trace.count(" -- Open " + id), 2) << trace.constData();
    EXPECT_EQ(trace.count(" -- Close "), 2);
    EXPECT_TRUE(trace.contains(" -- FRAME=8N1,SPEED=19200\r\n"));
    // Each trace entry ends with CR LF after the data, so data ending in CR shows as CR CR LF. The
    // CODE1 password becomes as many stars as it has characters (7), and no part of the PIN
    // remains.
    EXPECT_TRUE(trace.contains(" >> CL/COMPILE\r\r\n"));
    EXPECT_TRUE(trace.contains(" << V2.31\r\n\r\n"));
    EXPECT_TRUE(trace.contains(" >> CODE1/*******\r\r\n"));
    EXPECT_FALSE(trace.contains("SECRET7"));
    EXPECT_FALSE(trace.contains("4711"));
}

TEST(ComLinkIdentifier, TraceFileIsNamedAfterTheFirstTwoDigits)
{
    const struct
    {
        int n;
        bool trace;
        QByteArray id;
    } cases[] = {
        {12, true, "TRACE:TAVIK0KTrace12.LOG/ASYNC/COM:12"},
        {3, true, "TRACE:TAVIK0KTrace3.LOG/ASYNC/COM:3"},
        {123, true, "TRACE:TAVIK0KTrace12.LOG/ASYNC/COM:123"},
        {3, false, "ASYNC/COM:3"},
        {256, false, "ASYNC/COM:256"},
    };
    // With tracing on, the file name carries at most the first two digits of the number, so 123
    // gives Trace12. With tracing off, no TRACE layer is added for any number.
    for (const auto& c : cases)
        EXPECT_EQ(ComLinkIdentifier(c.n, c.trace), c.id) << c.n;
}

TEST(TraceSecrets, PasswordsAndPinsAreMasked)
{
    const struct
    {
        QByteArray in, out;
    } cases[] = {
        {"CODE1/ABC1\r", "CODE1/****\r"},
        {"CL/CODE1/ABC1\r\nNEXT", "CL/CODE1/****\r\nNEXT"},
        {"at+cpin=\"1234\"\r", "at+cpin=******\r"},
        {"AT+CPIN=\"12345678\",\"1234\"\r", "AT+CPIN=*****************\r"},
        {"AT+CLCK=\"SC\",0,\"1234\"\r", "AT+CLCK=*************\r"},
        {"AT+CPIN?\r", "AT+CPIN?\r"},
        {"CODE1/", "CODE1/"},
        {"CL/COMPILE\r", "CL/COMPILE\r"},
    };
    // Everything after CODE1/ up to the next CR is starred. For AT+CPIN= and AT+CLCK=, every
    // character after the equals sign up to the CR becomes a star, quotes and commas included; the
    // two quoted values with their comma make 17 stars. Matching ignores case. A query and a
    // CODE1/ with nothing after it stay unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(MaskTraceSecrets(c.in), c.out) << c.in.constData();
}

TEST_F(VportTest, PeerHangUpShowsAsEndedLink)
{
    ASSERT_GT(port.Vopen(kLink), 0);
    EXPECT_EQ(port.Vstat(StatConnection), StateConnected);
    // Closing the master is a hang-up as seen from the slave. The status turns to StateEnded and
    // Vread reports VErrIO, while Vclose still succeeds.
    pty.closeMaster();
    EXPECT_EQ(port.Vstat(StatConnection), StateEnded);
    char buf[8];
    EXPECT_EQ(port.Vread(buf, sizeof buf), VErrIO);
    EXPECT_EQ(port.Vclose(), 0);
}

namespace {
// Counts how often the connect and can-read event handlers are called.
class RecordingPort : public Vport
{
public:
    int connects = 0, canReads = 0;
    void OnCONNECT() override { ++connects; }
    void OnCANREAD() override { ++canReads; }
};
} // namespace

TEST_F(VportTest, WaitNamesThePortObjectAndCallsItsEvents)
{
    RecordingPort rec;
    ASSERT_GT(rec.Vopen(kLink), 0);
    // The connection is reported once.
    EXPECT_EQ(Vport::Vwait(EvConnect, 0), &rec);
    EXPECT_EQ(rec.connects, 1);
    EXPECT_EQ(Vport::Vwait(EvConnect, 0), nullptr);

    // With no data waiting, a 20 ms wait returns nullptr and calls no handler. After the peer
    // writes, the wait returns the object within 2000 ms.
    EXPECT_EQ(Vport::Vwait(EvCanRead, 20), nullptr);
    EXPECT_EQ(rec.canReads, 0);
    ASSERT_TRUE(pty.write("x"));
    EXPECT_EQ(Vport::Vwait(EvCanRead, 2000), &rec);
    EXPECT_EQ(rec.canReads, 1);
    rec.Vclose();
    // A closed object is no longer reported, even though the byte it was told about was never
    // read.
    EXPECT_EQ(Vport::Vwait(EvCanRead, 0), nullptr);
}

namespace {
// Closes its link from inside an event, as a window might on "disconnect".
class ClosingPort : public Vport
{
public:
    int canWrites = 0;
    // Closes the link from inside the can-read handler, while the can-write handler counts its
    // calls.
    void OnCANREAD() override { Vclose(); }
    void OnCANWRITE() override { ++canWrites; }
};
} // namespace

TEST_F(VportTest, EventHandlerMayCloseItsOwnLink)
{
    ClosingPort p;
    ASSERT_GT(p.Vopen(kLink), 0);
    ASSERT_TRUE(pty.write("x"));
    ASSERT_TRUE(Eventually([&] { return p.Vstat(StatWaiting) == 1; }));
    // Its events still all ran; the link is gone by the time the wait returns.
    EXPECT_EQ(Vport::Vwait(EvCanRead | EvCanWrite, 2000), nullptr);
    // The handler's close left port at -1, and the can-write handler of the same wait still ran
    // once.
    EXPECT_EQ(p.port, -1);
    EXPECT_EQ(p.canWrites, 1);
}

TEST_F(VportTest, PushedTraceSeesTheTrafficAndClosesAlone)
{
    TestTempDir dir;
    ASSERT_GT(port.Vopen(kLink), 0);
    Vport top;
    const QByteArray traceName = QFile::encodeName(dir.file("push.log"));
    // Vpush stacks a TRACE layer on the open port. Writes and settings given to the top object
    // reach the pty and the lower port, and closing the top closes only the trace.
    ASSERT_GT(top.Vpush(&port, "TRACE:'" + traceName + "'"), 0);
    EXPECT_EQ(top.Vwrite("CL/DEVICE\r", 10), 10);
    EXPECT_EQ(pty.readCount(10), QByteArray("CL/DEVICE\r"));
    EXPECT_EQ(top.Vsetpar("SPEED=4800"), 0);
    EXPECT_EQ(Param(port, "SPEED"), "4800");
    EXPECT_EQ(top.Vclose(), 0);
    EXPECT_TRUE(dir.read("push.log").contains(" >> CL/DEVICE\r"));

    // The link below stays open.
    EXPECT_EQ(port.Vwrite("A", 1), 1);
    EXPECT_EQ(pty.readCount(1), QByteArray("A"));

    Vport closed, other;
    // Vpush needs an open lower object and a text for a layer that can be pushed. A closed or null
    // lower object gives VErrBadHandle, a serial layer gives a syntax error, and X.75 gives
    // VErrNotAvailable.
    EXPECT_EQ(other.Vpush(&closed, "TRACE:x.log"), VErrBadHandle);
    EXPECT_EQ(other.Vpush(nullptr, "TRACE:x.log"), VErrBadHandle);
    EXPECT_EQ(other.Vpush(&port, "ASYNC/COM:7"), VErrSyntax);
    EXPECT_EQ(other.Vpush(&port, "X.75"), VErrNotAvailable);
}
