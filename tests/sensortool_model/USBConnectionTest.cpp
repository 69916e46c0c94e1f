// The connection facade and the USB adapter handler against the simulated
// sensor bus.
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/USBConnectionHandler.h"

#include "common/MessageDlg.h"
#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/FakeAdapterLines.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"
#include "support/SimSensorXModem.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <mutex>

namespace {
// Serial number that the fake adapter is registered under and that the facade is told to use.
const QByteArray kUsbSerial = "ZV0042";

// SDI-12 CRC of the covered bytes as Latin-1 text, for building answers that carry a correct CRC.
QByteArray Crc(const QByteArray& covered)
{
    return EncodeSDI12CRC(SDI12CRC(covered)).toLatin1();
}

class USBConnection : public SensorToolTest
{
protected:
    // Adds the adapter for the simulated bus under kUsbSerial and points the facade at it without
    // opening anything; tests either open explicitly or let a send open the adapter.
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetAdapterLineSignals(&lines_);
        ASSERT_TRUE(bus_.ok());
        lines_.Add(kUsbSerial, "ZAV SDI12 Adapter", bus_.DevicePath());
        SDI12Mode = true;
        facade_.SetUSBSerialNumber(QString::fromLatin1(kUsbSerial));
    }
    // Adds a default sensor, changed first if a callback is given; later changes go through
    // bus_.ChangeSensor.
    void AddSensor(const std::function<void(SimSdi12Sensor&)>& change = {})
    {
        SimSdi12Sensor s;
        if (change)
            change(s);
        bus_.AddSensor(s);
    }

    SimSdi12Bus bus_;
    // Declared after bus_ because it takes bus_'s address, and members are built in declaration
    // order.
    TFakeAdapterLines lines_{&bus_};
    TGlobalConnectionHandler facade_{0, {}, 0, 0};
};

} // namespace

// A correct trailing CRC gives true and is cut off; a wrong one gives false but is still cut, as
// the second case shows.
TEST_F(USBConnection, CrcCommandChecksTheAnswerAndCutsTheCrc)
{
    struct Case
    {
        QByteArray Answer;
        bool Result;
        QByteArray Data;
    };
    const Case cases[] = {
        {"+3.14OqZ", true, "+3.14"},
        {"+3.14OqY", false, "+3.14"},
        {"+1.0", false, "+1.0"}, // too short for a CRC: left as received
    };
    QByteArray current;
    // The sensor reads current by reference, so each case changes the answer without adding a new
    // sensor.
    AddSensor([&current](SimSdi12Sensor& s) {
        s.Extra = [&current](const QByteArray& body) -> std::optional<QByteArray> {
            if (body == "XC")
                return current;
            return std::nullopt;
        };
    });
    for (const Case& c : cases) {
        current = c.Answer;
        QByteArray answer, crc;
        EXPECT_EQ(facade_.SendSDICommandCRC("XC", answer, crc, "0"), c.Result) << c.Answer.constData();
        EXPECT_EQ(answer, c.Data) << c.Answer.constData();
    }
}

// A send on a facade that was never opened opens the USB handler itself, while the facade's Closed
// flag stays true.
TEST_F(USBConnection, SendOnANeverOpenedFacadeOpensTheAdapterButKeepsTheClosedFlag)
{
    AddSensor();
    QByteArray answer;
    ASSERT_TRUE(facade_.SendSDICommand("I", answer, "0"));
    EXPECT_EQ(answer, "13ZAV-SENSTEST01100SN4711");
    EXPECT_TRUE(facade_.Closed);
    EXPECT_TRUE(facade_.USBHandler()->Opened());
    // The acknowledge keeps its address: it is the whole answer.
    ASSERT_TRUE(facade_.SendSDICommand("", answer, "0"));
    EXPECT_EQ(answer, "0");
    // Each body is sent with the address in front and "!" after it.
    EXPECT_EQ(bus_.CommandTexts(), (QList<QByteArray>{"0I!", "0!"}));
}

TEST_F(USBConnection, FacadeWithoutHandlerFailsQuietly)
{
    // Kind 7 has no handler: Open fails and Close still leaves Closed set.
    TGlobalConnectionHandler unknown(7, {}, 0, 0);
    EXPECT_EQ(unknown.ConnectionName, "Unknown connection");
    EXPECT_FALSE(unknown.Open());
    unknown.Close();
    EXPECT_TRUE(unknown.Closed);
    // Kind 1 fails both block transfers and reports no overcurrent.
    TGlobalConnectionHandler logger(1, QStringLiteral("A"), 1, 9600);
    QBuffer block;
    qint32 received = -1;
    EXPECT_FALSE(logger.ReadBinaryBlock(block, 9600, received, 10));
    EXPECT_FALSE(logger.WriteBinaryBlock(block, 9600, 0, 128));
    EXPECT_FALSE(logger.IsOvercurrent());
    EXPECT_EQ(logger.ConnectionName, "Brixomat Connection");
}

TEST_F(USBConnection, OpenAndCloseKeepTheFlagAndOvercurrentFollowsCts)
{
    ASSERT_TRUE(facade_.Open());
    EXPECT_FALSE(facade_.Closed);
    EXPECT_TRUE(facade_.IsConnected());
    EXPECT_FALSE(facade_.IsOvercurrent());
    // While open, overcurrent is read from the adapter's CTS line.
    bus_.SetCts(true);
    EXPECT_TRUE(facade_.IsOvercurrent());
    facade_.Close();
    EXPECT_TRUE(facade_.Closed);
    // After Close it stays false even though CTS is still set.
    EXPECT_FALSE(facade_.IsOvercurrent());
}

TEST_F(USBConnection, MeasurementAnswersGiveTimeAndCount)
{
    AddSensor([](SimSdi12Sensor& s) {
        s.MeasureSeconds = 10;
        s.ValueCount = 5;
    });
    ASSERT_TRUE(facade_.Open());
    TUSBConnectionHandler* h = facade_.USBHandler();
    qint32 count = 0;
    // "!" inside the text: the measurement still gets its own at the end.
    EXPECT_EQ(facade_.StartMeasurement("M", count, "0"), 10000);
    EXPECT_EQ(count, 5);
    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.LettersInTime = true; });
    count = 7;
    // With letters in the time field the handler returns 2000 and leaves count untouched.
    EXPECT_EQ(h->StartMeasurement("M", count, "0"), 2000);
    EXPECT_EQ(count, 7);
    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.Silent = true; });
    // No answer gives -1.
    EXPECT_EQ(h->StartMeasurement("M", count, "0"), -1);
}

TEST_F(USBConnection, RetrieveValuesCollectsOverDataCommands)
{
    struct Case
    {
        const char* Name;
        QList<QByteArray> Data;
        bool WithCrc;
        bool Result;
        QStringList Values;
        int DataCommands;
    };
    // first holds two values and second holds one; with 3 requested, D0 and then D1 are asked.
    const QByteArray first = "+1.25-3.5";
    const QByteArray second = "+7";
    // Three letters where the CRC belongs, so the first CRC check fails.
    const QByteArray wrongFirst = first + "AAA";
    // A missing second answer fails but keeps the first two values; a wrong CRC fails, yet all
    // values are still collected.
    const Case cases[] = {
        {"two then one", {first, second}, false, true, {"+1.25", "-3.5", "+7"}, 2},
        {"second unanswered", {first}, false, false, {"+1.25", "-3.5"}, 2},
        {"both CRCs right",
         {first + Crc("0" + first), second + Crc("0" + second)},
         true,
         true,
         {"+1.25", "-3.5", "+7"},
         2},
        {"first CRC wrong",
         {wrongFirst, second + Crc("0" + second)},
         true,
         false,
         {"+1.25", "-3.5", "+7"},
         2},
    };
    AddSensor();
    ASSERT_TRUE(facade_.Open());
    SensorToolClockDivisor = 10;
    for (const Case& c : cases) {
        bus_.ChangeSensor('0', [&c](SimSdi12Sensor& s) { s.Data = c.Data; });
        // Counts the commands heard so far, so that each case checks only its own.
        const qsizetype before = bus_.Commands().size();
        QStringList values;
        EXPECT_EQ(facade_.RetrieveValues(3, values, c.WithCrc, "0"), c.Result) << c.Name;
        EXPECT_EQ(values, c.Values) << c.Name;
        const QList<QByteArray> heard = bus_.CommandTexts().mid(before);
        EXPECT_EQ(heard.size(), c.DataCommands) << c.Name;
        if (heard.size() == 2) {
            EXPECT_EQ(heard[0], "0D0!");
            EXPECT_EQ(heard[1], "0D1!");
        }
    }
}

// The command text already has the address; the answer keeps it and shows CR LF as <cr><lf>.
TEST_F(USBConnection, TerminalCommandKeepsTheAddressAndWritesCrLfOut)
{
    AddSensor();
    QByteArray answer;
    ASSERT_TRUE(facade_.SendTerminalCommand("0I", answer, "0"));
    EXPECT_EQ(answer, "013ZAV-SENSTEST01100SN4711<cr><lf>");
}

// The access code after "OXU+" or "sup " is starred out up to the next separator, four digits to
// four stars; other commands pass unchanged.
TEST(FirmwareAccessCode, IsMaskedInCommandsAndBootloaderLines)
{
    EXPECT_EQ(MaskFirmwareAccessCode(QStringLiteral("0OXU+1234!")), "0OXU+****!");
    EXPECT_EQ(MaskFirmwareAccessCode(QStringLiteral("0OXU+1234+9600!")), "0OXU+****+9600!");
    EXPECT_EQ(MaskFirmwareAccessCode(QStringLiteral("sup 1234\r -> Answer ok")), "sup ****\r -> Answer ok");
    EXPECT_EQ(MaskFirmwareAccessCode(QStringLiteral("0M!")), "0M!");
}

// Firmware tests: a temporary program directory for log files, service mode, a fake main window
// with a log, an opened facade, and the kind-1 progress texts collected in status_.
class USBFirmware : public USBConnection
{
protected:
    void SetUp() override
    {
        USBConnection::SetUp();
        SensorToolProgDir = dir_.path() + QLatin1Char('/');
        SensorToolServiceMode = true;
        SetSensorMainWindow(&window_); // the state reset took it out
        window_.Log = std::make_unique<TLogFile>();
        ASSERT_TRUE(facade_.Open());
        facade_.SetProgressCallback([this](quint8 kind, const QString& text, const QString&, qint32) {
            if (kind == 1)
                status_.append(text);
        });
    }
    // Ends the log first, then reads the first file in LOGS; returns empty if there is none.
    QString LogText()
    {
        window_.Log.reset();
        QFile f(QDir(dir_.path() + QStringLiteral("/LOGS")).entryInfoList(QDir::Files).value(0).filePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The SDI-12 bus line, 1200 baud 7E1, which the adapter must be back on after a firmware step.
    SimSdi12Bus::Line SensorBusLine() const { return {1200, 7, 'E', 1}; }

    TestTempDir dir_;
    TFakeSensorMainWindow window_;
    TQueuedDialogService dialogs_;
    QStringList status_;
};

// Lets EXPECT_EQ compare line settings field by field.
bool operator==(const SimSdi12Bus::Line& a, const SimSdi12Bus::Line& b)
{
    return a.Baud == b.Baud && a.DataBits == b.DataBits && a.Parity == b.Parity && a.StopBits == b.StopBits;
}

TEST_F(USBFirmware, BootloaderAnnouncementInPiecesCompletesTheHandshake)
{
    AddSensor();
    QByteArray update;
    std::mutex m;
    // Runs on the bus thread, hence the mutex: a chunk with '*' gets "#", and other bytes gather
    // until a CR, which is answered "ok".
    bus_.SetRawHandler([&](const QByteArray& bytes) -> QByteArray {
        std::lock_guard lock(m);
        if (bytes.contains('*'))
            return "#";
        update += bytes;
        return update.endsWith('\r') ? QByteArray("ok\r\n") : QByteArray();
    });
    // Answer for the one message box the update shows.
    dialogs_.MessageAnswers.enqueue(mrOk);
    // The sensor comes back after its power cut and announces itself slowly.
    bus_.Inject("BOOT", 400);
    bus_.Inject("LO", 700);
    bus_.Inject("ADER V2\r\n", 1000);
    EXPECT_TRUE(facade_.UpdateFirmware("OXU+4711", "0", true, 9600, 1024));
    {
        std::lock_guard lock(m);
        // The bootloader gets the code from the command as "sup 4711\r"; below, the log and the
        // window must show it only masked.
        EXPECT_EQ(update, "sup 4711\r");
    }
    ASSERT_EQ(window_.WaitWindows.size(), 1);
    EXPECT_TRUE(window_.WaitWindows[0]->Closed);
    EXPECT_EQ(dialogs_.Messages.size(), 1);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("USB: Bootloader Answer OK BOOTLOADER V2")));
    EXPECT_TRUE(log.contains(QStringLiteral("USB: Bootloader Update: sup ****")));
    EXPECT_FALSE(log.contains(QStringLiteral("4711")));
    EXPECT_FALSE(window_.Sent.join(QLatin1Char('\n')).contains(QStringLiteral("4711")));
}

TEST_F(USBFirmware, CancelOnTheWaitDialogEndsTheBootloaderStart)
{
    AddSensor();
    dialogs_.MessageAnswers.enqueue(mrOk);
    QObject scope;
    // Polls until the wait window is shown, then sets its cancel flag; returns false until then.
    WhenReady(scope, [this] {
        if (window_.WaitWindows.isEmpty() || !window_.WaitWindows[0]->Shown)
            return false;
        window_.WaitWindows[0]->CancelledFlag = true;
        return true;
    });
    EXPECT_FALSE(facade_.UpdateFirmware("OXU+4711", "0", true, 9600, 128));
    ASSERT_EQ(window_.WaitWindows.size(), 1);
    EXPECT_TRUE(window_.WaitWindows[0]->Closed);
}

// Without a bootloader start, the sensor answers OXU+4711 with an empty answer and the line moves
// to 9600 8N1. The 1500 bytes then go as two 1024-byte blocks, the block size given to
// UpdateFirmware, padded with 548 bytes of 0xFF, and the line returns to the bus settings.
TEST_F(USBFirmware, DirectStartThenFileWithTheStoredBlockSize)
{
    SimXModemReceiver receiver;
    AddSensor([](SimSdi12Sensor& s) {
        // An empty answer rather than nullopt, so the command is answered.
        s.Extra = [](const QByteArray& body) -> std::optional<QByteArray> {
            if (body == "OXU+4711")
                return QByteArray();
            return std::nullopt;
        };
    });
    bus_.SetRawHandler([&receiver](const QByteArray& bytes) { return receiver.Take(bytes); });
    ASSERT_TRUE(facade_.UpdateFirmware("OXU+4711", "0", false, 9600, 1024));
    EXPECT_EQ(bus_.LineSettings(), (SimSdi12Bus::Line{9600, 8, 'N', 1}));
    QByteArray firmware(1500, '\0');
    for (int i = 0; i < firmware.size(); ++i)
        firmware[i] = char(i * 7);
    ASSERT_TRUE(dir_.write(QStringLiteral("fw.bin"), firmware));
    SensorToolClockDivisor = 20; // the status pauses
    // The receiver's start request, 300 ms in.
    bus_.Inject("C", 300);
    EXPECT_TRUE(facade_.SendFirmwareFile(dir_.file(QStringLiteral("fw.bin")), false, 9600));
    std::lock_guard lock(receiver.Mutex);
    EXPECT_EQ(receiver.Numbers, (QList<int>{1, 2}));
    EXPECT_EQ(receiver.Data.left(1500), firmware);
    EXPECT_EQ(receiver.Data.mid(1500), QByteArray(548, '\xFF'));
    EXPECT_TRUE(receiver.Ended);
    EXPECT_EQ(bus_.LineSettings(), SensorBusLine());
    EXPECT_FALSE(LogText().contains(QStringLiteral("4711")));
}

TEST_F(USBFirmware, ReceiverThatNeverStartsLeavesTheLineAtBusSettings)
{
    AddSensor();
    ASSERT_TRUE(dir_.write(QStringLiteral("fw.bin"), QByteArray(300, 'x')));
    // The receiver never answers and no C arrives, so both transfers fail.
    bus_.SetRawHandler([](const QByteArray&) { return QByteArray(); });
    SensorToolClockDivisor = 50;
    dialogs_.MessageAnswers.enqueue(mrOk);
    QBuffer block;
    block.setData(QByteArray(200, 'b'));
    block.open(QIODevice::ReadOnly);
    EXPECT_FALSE(facade_.WriteBinaryBlock(block, 9600, 200, 128));
    EXPECT_EQ(bus_.LineSettings(), SensorBusLine());
    EXPECT_FALSE(facade_.SendFirmwareFile(dir_.file(QStringLiteral("fw.bin")), false, 9600));
    EXPECT_EQ(bus_.LineSettings(), SensorBusLine());
    // The failure shows language text 33 as a status.
    EXPECT_TRUE(status_.contains(GetLanguageText(33)));
}

TEST_F(USBFirmware, BinaryBlockWriteReportsTheTransferOutcome)
{
    AddSensor();
    // Asks for data, then acknowledges nothing.
    bus_.SetRawHandler([](const QByteArray&) { return QByteArray(); });
    bus_.Inject("C", 300);
    SensorToolClockDivisor = 50;
    QBuffer block;
    block.setData(QByteArray(100, 'b'));
    block.open(QIODevice::ReadOnly);
    // Started by C but never acknowledged, the write fails, and the line still goes back to the
    // bus settings.
    EXPECT_FALSE(facade_.WriteBinaryBlock(block, 9600, 100, 128));
    EXPECT_EQ(bus_.LineSettings(), SensorBusLine());
}
