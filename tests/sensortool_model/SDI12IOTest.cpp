/*
 * Tests the SDI-12 adapter layer against a simulated bus. The fixture registers a fake adapter
 * under kSerial that leads to the bus's device path, and each test opens it through
 * SDI12OpenAdapter and talks to simulated sensors. The bus records line settings, RTS and DTR, and
 * every break and command with its time, so the tests check framing as well as answers. Send wraps
 * SDI12SendCommand and preloads the answer so a failed exchange must be seen to empty it.
 * SDI12Mode and CancelRequested are process globals the code under test reads.
 */
#include "sensortool/model/SDI12IO.h"

#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/SdiGlobal.h"
#include "support/FakeAdapterLines.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Serial number of the adapter every fixture test opens; the description lookup must match it
// exactly.
const QByteArray kSerial = "ZV0042";

class SDI12IO : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetAdapterLineSignals(&lines_); // the state reset took it out
        ASSERT_TRUE(bus_.ok());
        // Points the adapter at the simulated bus, so opening by serial number reaches the bus.
        lines_.Add(kSerial, "ZAV SDI-12 Adapter", bus_.DevicePath());
    }
    // Opens the adapter on the SDI-12 side (RTS on) with the sensor bus settings.
    void OpenSdi12(bool sdi12Side = true)
    {
        // True raises RTS for the SDI-12 side, false leaves it low for the RS-485 side, as the
        // open test checks.
        SDI12Mode = sdi12Side;
        ASSERT_GE(SDI12OpenAdapter(kSerial, 7, 2, 0), 0);
    }
    QByteArray Send(const QByteArray& command, int firstByteTimeoutMs = 950, qint32* result = nullptr)
    {
        // Preloaded so a failed exchange has to clear it rather than leave old text behind.
        QByteArray answer = "stale";
        const qint32 r = SDI12SendCommand(command, answer, firstByteTimeoutMs);
        if (result)
            *result = r;
        if (r != 0) {
            EXPECT_TRUE(answer.isEmpty());
        }
        return answer;
    }

    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
};

// Every command the bus received came after a break of at least 20 ms and
// a marking of more than 8.33 ms.
void ExpectBreakBeforeEachCommand(const SimSdi12Bus& bus)
{
    const QList<SimSdi12Bus::Break> breaks = bus.Breaks();
    const QList<SimSdi12Bus::Command> commands = bus.Commands();
    // One break per command; a command or retry sent without its own break breaks this pairing.
    ASSERT_EQ(breaks.size(), commands.size());
    for (qsizetype i = 0; i < commands.size(); ++i) {
        EXPECT_GE(breaks[i].LengthMs, double(SDI12BreakMs)) << i;
        const double breakEnd = breaks[i].StartMs + breaks[i].LengthMs;
        EXPECT_GT(commands[i].AtMs - breakEnd, SDI12MarkingMs) << i;
        if (i > 0) {
            // A break may not start before the previous command went out, so the i-th break
            // belongs to the i-th command.
            EXPECT_GE(breaks[i].StartMs, commands[i - 1].AtMs) << i;
        }
    }
}
} // namespace

TEST_F(SDI12IO, AdapterListKeepsOnlyTheMakersConvertersInDeviceOrder)
{
    // Only this object's devices appear in the list, not the fixture's adapter, so the newest fake
    // lines object is the one in use.
    TFakeAdapterLines lines;
    lines.Add("FT4ABCDE", "FT232R USB UART");
    lines.Add("ZV000123", "ZAV SDI-12 Adapter");
    lines.Add("A1ZV77", "ZAV SDI-12 Adapter B");
    TInfoNodeArray list;
    qint32 count = -1;
    // The generic converter is dropped; the two adapters stay in device order, followed by one
    // all-zero entry that count leaves out.
    SDI12ListAdapters(list, count);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list[0].SerialText(), "ZV000123");
    EXPECT_EQ(list[0].DescriptionText(), "ZAV SDI-12 Adapter");
    EXPECT_EQ(list[1].SerialText(), "A1ZV77");
    EXPECT_EQ(list[1].DescriptionText(), "ZAV SDI-12 Adapter B");
    EXPECT_EQ(list[2].SerialText(), "");
    EXPECT_EQ(list[2].Flags + list[2].Type + list[2].ID + list[2].LocId + list[2].ftHandle, 0u);

    // Overlong fields are cut to the node's fixed sizes: 16 bytes of serial, 64 of description.
    lines.Converters = {{"ZV0123456789ABCDEFGH", QByteArray(70, 'd')}};
    SDI12ListAdapters(list, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].SerialText(), "ZV0123456789ABCD"); // the 16 bytes of the field, no NUL
    EXPECT_EQ(list[0].DescriptionText(), QByteArray(64, 'd'));

    lines.Converters.clear();
    // With no converters the list is empty, without the extra zero entry.
    SDI12ListAdapters(list, count);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(count, 0);
}

TEST_F(SDI12IO, AdapterDescriptionNeedsTheExactSerialNumber)
{
    lines_.Add("ZV00421", "other");
    // Lookup needs the whole serial: a longer or shorter one sharing the prefix does not match,
    // and no match gives empty text.
    EXPECT_EQ(SDI12GetAdapterDescription(kSerial), "ZAV SDI-12 Adapter");
    EXPECT_EQ(SDI12GetAdapterDescription("ZV00421"), "other");
    EXPECT_EQ(SDI12GetAdapterDescription("ZV004"), "");
}

TEST_F(SDI12IO, OpeningSetsTheBusLineAndTheSideAndClosingDropsTheLines)
{
    struct Case
    {
        bool sdi12;
        bool rts;
    };
    // Each pass checks 1200 baud, 7 data bits, even parity, one stop bit, DTR on and RTS following
    // the side; closing sets FTHandle to -1 and drops both lines.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        OpenSdi12(c.sdi12);
        const SimSdi12Bus::Line line = bus_.LineSettings();
        EXPECT_EQ(line.Baud, 1200);
        EXPECT_EQ(line.DataBits, 7);
        EXPECT_EQ(line.Parity, 'E');
        EXPECT_EQ(line.StopBits, 1);
        EXPECT_EQ(bus_.Rts(), c.rts);
        EXPECT_TRUE(bus_.Dtr());
        SDI12CloseAdapter();
        EXPECT_EQ(FTHandle, -1);
        EXPECT_FALSE(bus_.Rts());
        EXPECT_FALSE(bus_.Dtr());
    }
    // An unknown serial fails with -1 and leaves no handle.
    EXPECT_EQ(SDI12OpenAdapter("ZV9999", 7, 2, 0), -1);
    EXPECT_EQ(FTHandle, -1);
}

TEST_F(SDI12IO, LineParametersReopenTheAdapterAtTheTransferRate)
{
    OpenSdi12();
    struct Case
    {
        int baud;
        quint8 wordLength, parity;
        int dataBits;
        char parityChar;
    };
    // 250000 is no termios rate: it goes through termios2.
    for (const Case c : {Case{115200, 8, 0, 8, 'N'}, Case{250000, 8, 0, 8, 'N'}, Case{1200, 7, 2, 7, 'E'}}) {
        // The arguments go baud, zero, parity, word length; each call reopens the adapter, so the
        // handle must stay valid and RTS stays on the SDI-12 side.
        SDI12SetLineParameters(c.baud, 0, c.parity, c.wordLength);
        ASSERT_GE(FTHandle, 0);
        const SimSdi12Bus::Line line = bus_.LineSettings();
        EXPECT_EQ(line.Baud, c.baud);
        EXPECT_EQ(line.DataBits, c.dataBits);
        EXPECT_EQ(line.Parity, c.parityChar);
        EXPECT_TRUE(bus_.Rts());
    }
}

TEST_F(SDI12IO, ExchangeAnswersAfterABreakAndMarking)
{
    SimSdi12Sensor s;
    // Index 1 is what the 0IM_001! case below asks for.
    s.Metadata[1] = ",TA,degC,air temperature;";
    bus_.AddSensor(s);
    OpenSdi12();
    struct Case
    {
        QByteArray command, answer;
    };
    // Each answer comes back as the sensor sent it, CR LF included, with result 0.
    const Case cases[] = {
        {"0!", "0\r\n"},
        {"0I!", "013ZAV-SENSTEST01100SN4711\r\n"},
        {"0M!", "00012\r\n"},
        {"0D0!", "0+1.25-3.5\r\n"},
        {"0C!", "000102\r\n"},
        {"0R0!", "0+21.7\r\n"},
        {"0IM_001!", "0,TA,degC,air temperature;\r\n"},
    };
    for (const Case& c : cases) {
        qint32 r = -1;
        EXPECT_EQ(Send(c.command, 950, &r), c.answer) << c.command.constData();
        EXPECT_EQ(r, 0);
    }
    ExpectBreakBeforeEachCommand(bus_);
}

TEST_F(SDI12IO, AnswersComeBackAsTheLineBroughtThemWithoutNulAndFF)
{
    struct Case
    {
        const char* name;
        SimSdi12Faults faults;
        QByteArray command, answer;
    };
    // The CRC of the data part, encoded into the three characters the sensor appends after MC,
    // narrowed from QString to bytes.
    const QByteArray crc = [] {
        QByteArray c;
        for (const QChar ch : EncodeSDI12CRC(SDI12CRC(QByteArray("0+1.25-3.5"))))
            c += char(ch.unicode());
        return c;
    }();
    // Faults the exchange passes through: noise bytes are left out, but a missing line feed, a
    // foreign address and letters in the time field come back as sent.
    const Case cases[] = {
        {"noise", {.Noise = true}, "0I!", "013ZAV-SENSTEST01100SN4711\r\n"},
        {"no line feed", {.NoLineFeed = true}, "0!", "0\r"},
        {"other address", {.OtherAddress = true}, "0!", "1\r\n"},
        {"letters in time", {.LettersInTime = true}, "0M!", "00A52\r\n"},
    };
    for (const Case& c : cases) {
        SimSdi12Sensor s;
        s.Faults = c.faults;
        bus_.AddSensor(s);
        OpenSdi12();
        qint32 r = -1;
        EXPECT_EQ(Send(c.command, 950, &r), c.answer) << c.name;
        EXPECT_EQ(r, 0) << c.name;
        // Moving the address away retires this sensor, so the next case's sensor is the one
        // answering at '0'.
        bus_.ChangeSensor('0', [](SimSdi12Sensor& x) { x.Address = 'x'; });
    }
    // After MC the data carry the CRC; a wrong one comes back as it came.
    SimSdi12Sensor s;
    s.Address = '0';
    bus_.AddSensor(s);
    Send("0MC!");
    EXPECT_EQ(Send("0D0!"), "0+1.25-3.5" + crc + "\r\n");
    // From here the sensor sends a wrong CRC, which the exchange still returns.
    bus_.ChangeSensor('0', [](SimSdi12Sensor& x) { x.Faults.WrongCrc = true; });
    Send("0CC!");
    const QByteArray wrong = Send("0D0!");
    EXPECT_TRUE(wrong.startsWith("0+1.25-3.5") && wrong.endsWith("\r\n"));
    EXPECT_NE(wrong, "0+1.25-3.5" + crc + "\r\n");
}

TEST_F(SDI12IO, SilenceGivesMinusOneAfterThreeAttemptsEachAfterABreak)
{
    SimSdi12Sensor s;
    s.Faults.Silent = true;
    bus_.AddSensor(s);
    SimSdi12Sensor other;
    other.Address = '1';
    // On the RS-485 side this sensor cannot hear the SDI-12 side that OpenSdi12() selects.
    other.BusSide = SimSdi12Sensor::Side::Rs485;
    bus_.AddSensor(other);
    OpenSdi12();
    for (const QByteArray& command : {QByteArray("0!"), QByteArray("1!")}) {
        qint32 r = 0;
        Send(command, 150, &r);
        EXPECT_EQ(r, -1) << command.constData();
    }
    // Two commands times three attempts each gives six, each after its own break.
    ASSERT_TRUE(bus_.WaitForCommands(6));
    EXPECT_EQ(bus_.Commands().size(), 6);
    ExpectBreakBeforeEachCommand(bus_);

    // The same RS-485 sensor answers once RTS selects its side.
    SDI12CloseAdapter();
    // False leaves RTS low, selecting the RS-485 side.
    OpenSdi12(false);
    EXPECT_EQ(Send("1!"), "1\r\n");
}

TEST_F(SDI12IO, ALateFirstByteAndALongAnswerAreHeardInFull)
{
    // A sensor that starts 700 ms after the command, within a 950 ms time-out.
    SimSdi12Sensor slow;
    slow.Faults.DelayMs = 700;
    bus_.AddSensor(slow);
    // 75 characters at 1200 baud take about 640 ms on the line.
    SimSdi12Sensor talkative;
    talkative.Address = '5';
    talkative.Data = {"+" + QByteArray(73, '1')};
    bus_.AddSensor(talkative);
    OpenSdi12();
    qint32 r = -1;
    EXPECT_EQ(Send("0!", 950, &r), "0\r\n");
    EXPECT_EQ(r, 0);
    // A single command means no retry: the first attempt waited long enough for the 700 ms start.
    EXPECT_EQ(bus_.Commands().size(), 1); // heard at the first attempt

    // One character every 8.33 ms is 120 per second, the pace of 1200 baud at ten bits per
    // character (start, 7 data, parity, stop).
    bus_.SetCharDelayMs(1000.0 / 120);
    EXPECT_EQ(Send("5D0!"), "5+" + QByteArray(73, '1') + "\r\n");
}

TEST_F(SDI12IO, NoiseAloneEndsEveryWaitAtItsTimeOut)
{
    bus_.SetCharDelayMs(1);
    // 6000 bytes at one per millisecond keep the line busy for six seconds, longer than both waits
    // below.
    bus_.Inject(QByteArray(6000, '\xFF'));
    OpenSdi12();
    qint32 r = 0;
    Send("0!", 100, &r);
    // Noise alone never counts as an answer, so the send fails after its attempts.
    EXPECT_EQ(r, -1);
    QByteArray text;
    EXPECT_EQ(SDI12WaitForText(text, 200, "0"), -1);
}

TEST_F(SDI12IO, ThreadPriorityIsRaisedForTheExchangeAndRestoredOnEveryPath)
{
    const pid_t tid = ::gettid();
    const int before = ::getpriority(PRIO_PROCESS, id_t(tid));
    // Starts above before, so the check fails if the hook never ran.
    std::atomic<int> during{before + 100};
    SimSdi12Sensor s;
    // The hook samples the thread's nice value while the exchange runs and echoes the command
    // body.
    s.Extra = [&](const QByteArray& body) -> std::optional<QByteArray> {
        during = ::getpriority(PRIO_PROCESS, id_t(tid));
        return body;
    };
    bus_.AddSensor(s);
    OpenSdi12();
    EXPECT_EQ(Send("0XPRIO!"), "0XPRIO\r\n");
    // A lower nice value means higher priority; equality passes where raising is not permitted.
    EXPECT_LE(during.load(), before); // raised where the system permits
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(tid)), before);

    qint32 r = 0;
    // No sensor at address 7, so this failing path must restore the priority too.
    Send("7!", 50, &r); // no answer
    EXPECT_EQ(r, -1);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(tid)), before);
}

TEST_F(SDI12IO, EmptyCommandsAndFailedBreaksAreRefused)
{
    bus_.AddSensor({});
    OpenSdi12();
    qint32 r = 0;
    // An empty command fails at once, before any break goes on the line.
    Send("", 950, &r);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(bus_.Breaks().isEmpty());

    lines_.BreakFails = true;
    // A break the lines refuse gives -1.
    EXPECT_EQ(SDI12SendBreak(20), -1);
    lines_.BreakFails = false;
    EXPECT_EQ(SDI12SendBreak(20), 0);
    SDI12CloseAdapter();
    EXPECT_EQ(SDI12SendBreak(20), -1); // no adapter open
}

TEST_F(SDI12IO, WaitForTextFindsTheExpectedLineInsideLongerText)
{
    OpenSdi12();
    struct Case
    {
        QByteArray line;
        qint32 result;
    };
    // The line "0" is found inside longer text and behind a leading NUL; "00\r" holds no such line
    // and times out.
    const Case cases[] = {
        {"1+2.5\r\n0\r\nxy", 0},
        {QByteArray("\0"
                    "0\r\n",
                    4),
         0}, // a NUL in front of the service request
        {"00\r", -1},
    };
    for (const Case& c : cases) {
        bus_.Inject(c.line, 20);
        QByteArray text;
        EXPECT_EQ(SDI12WaitForText(text, 400, "0"), c.result) << c.line.constData();
        if (c.result == 0) {
            // The text returned is all that arrived, with NULs removed.
            EXPECT_EQ(text, QByteArray(c.line).replace('\0', QByteArray()));
        }
    }
}

TEST_F(SDI12IO, CancelEndsWaitForTextAtTheNextPoll)
{
    OpenSdi12();
    QObject scope;
    // The global cancel flag set 50 ms in ends the 20 s wait early with -1.
    QTimer::singleShot(50, &scope, [] { CancelRequested = true; });
    QElapsedTimer t;
    t.start();
    QByteArray text;
    EXPECT_EQ(SDI12WaitForText(text, 20000, "0"), -1);
    EXPECT_LT(t.elapsed(), 10000);
}
