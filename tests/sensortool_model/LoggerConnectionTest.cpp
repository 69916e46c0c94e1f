// Sensors through a logger: the family handlers and the serial connection
// handler against simulated loggers of the three families, with the
// simulated sensor bus behind them.
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/LoggerComHandler.h"
#include "sensortool/model/SerialConnectionHandler.h"

#include "common/MessageDlg.h"
#include "platform/SerialPortMap.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/FakeSensorMainWindow.h"
#include "support/FakeUsb.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/SimSensorLogger.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QThread>

#include <mutex>

namespace {
// Every handler here opens this port number, which SetUp maps to the pty's slave side, the side
// facing away from the simulated logger.
constexpr int kPort = 4;

class LoggerConnection : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetSensorMainWindow(&window_);
        // StartLogger copies this value into the logger core, so changing it before StartLogger
        // changes the tool's side and the simulated logger's side alike.
        SensorToolClockDivisor = 10;
        ASSERT_TRUE(pty_.ok());
        ASSERT_TRUE(bus_.ok());
        MapOnlyPort(kPort, pty_.slavePath());
    }
    void TearDown() override
    {
        // The simulated logger keeps running after Start, so it is stopped before the base
        // teardown; tests that already reset logger_ skip this.
        if (logger_)
            logger_->Stop();
        SensorToolTest::TearDown();
        // Drops the mapping made in SetUp so the next test starts with an empty port map.
        platform::SerialPortMap::Instance().Reset();
    }
    TSimSensorLogger& StartLogger(int family,
                                  TSimSensorLoggerCore::Mode mode = TSimSensorLoggerCore::Mode::Command)
    {
        // Assigning destroys any earlier logger; loop tests stop and reset theirs first so each
        // round gets a fresh one on the same pty.
        logger_ = std::make_unique<TSimSensorLogger>(pty_, bus_, family);
        logger_->Core.ClockDivisor = SensorToolClockDivisor;
        logger_->Core.SetMode(mode);
        logger_->Start();
        return *logger_;
    }
    // A default SimSdi12Sensor, altered by the optional callback before it joins the bus.
    void AddSensor(const std::function<void(SimSdi12Sensor&)>& change = {})
    {
        SimSdi12Sensor s;
        if (change)
            change(s);
        bus_.AddSensor(s);
    }
    // Family 1 is Brixomat with terminal letter A, 2 is Zelvane, and any other number is Korvo,
    // which also gets LibUsbBus().
    static std::unique_ptr<TLoggerComHandler> Family(int family)
    {
        switch (family) {
        case 1:
            return std::make_unique<TBrixomatComHandler>(kPort, 9600, QStringLiteral("A"));
        case 2:
            return std::make_unique<TZelvaneComHandler>(kPort, 9600);
        default:
            return std::make_unique<TKorvoComHandler>(kPort, 9600, LibUsbBus());
        }
    }
    PtyPair pty_;
    SimSdi12Bus bus_;
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
    std::unique_ptr<TSimSensorLogger> logger_;
    TSimXModemInbox firmware_;
};
} // namespace

TEST_F(LoggerConnection, CleanAnswerTakesThePromptOnlyInTheIpLoggerFamily)
{
    // Each row gives one raw answer and what each family's CleanAnswer makes of it.
    struct Case
    {
        QByteArray Raw;
        QByteArray Brixomat, Zelvane, Korvo;
    } cases[] = {
        {"0+1.23<cr><lf>\r\nSDI-12>", "+1.23", "+1.23", "+1.23"},
        {"SDI-12>0+1.23<cr><lf>", "DI-12>0+1.23", "DI-12>0+1.23", "+1.23"},
        {"0", "0", "0", "0"},
        {"0\r\n+1.5", "+1.5", "+1.5", "+1.5"},
    };
    for (const Case& c : cases) {
        // In row one all three drop the leading address and the trailing prompt, giving +1.23.
        // With the prompt in front, only Korvo strips it; the others cut just the first character.
        // A lone "0" stays "0", and "0\r\n+1.5" gives +1.5.
        EXPECT_EQ(Family(1)->CleanAnswer(c.Raw), c.Brixomat) << c.Raw.constData();
        EXPECT_EQ(Family(2)->CleanAnswer(c.Raw), c.Zelvane) << c.Raw.constData();
        EXPECT_EQ(Family(3)->CleanAnswer(c.Raw), c.Korvo) << c.Raw.constData();
    }
    // Three points of the rate table: 14400 gives code 2, 115200 gives 7 and 1200 gives 0.
    EXPECT_EQ(TLoggerComHandler::BaudCode(14400), 2);
    EXPECT_EQ(TLoggerComHandler::BaudCode(115200), 7);
    EXPECT_EQ(TLoggerComHandler::BaudCode(1200), 0);
}

TEST_F(LoggerConnection, ScanCommandEntersTheTransparentModeOfTheBusInUse)
{
    // One round per bus side. The previous round's sensor is readdressed to 'x', so only the newly
    // added one answers at address 0.
    for (const bool sdi12 : {true, false}) {
        SCOPED_TRACE(sdi12);
        bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Address = 'x'; });
        AddSensor([&](SimSdi12Sensor& s) {
            s.BusSide = sdi12 ? SimSdi12Sensor::Side::Sdi12 : SimSdi12Sensor::Side::Rs485;
        });
        SDI12Mode = sdi12;
        // The bus keeps its command history across rounds, so only the rise in "?!" is compared.
        const qsizetype scansBefore = bus_.CommandTexts().count("?!");
        TSimSensorLogger& logger = StartLogger(1);
        TSerialConnectionHandler handler(1, QStringLiteral("A"), kPort, 9600);
        ASSERT_TRUE(handler.Open());
        QByteArray answer;
        EXPECT_TRUE(handler.SendSDICommand("?!", answer, QByteArray()));
        EXPECT_EQ(answer, "0");
        EXPECT_EQ(logger.Core.CurrentMode(),
                  sdi12 ? TSimSensorLoggerCore::Mode::Sdi12 : TSimSensorLoggerCore::Mode::Vendor);
        // Sent once in command mode (not relayed), once more in the transparent mode.
        EXPECT_EQ(logger.Requests().count("?"), 2);
        EXPECT_EQ(bus_.CommandTexts().count("?!") - scansBefore, 1);
        handler.Close();
        // Closing the handler brings the logger back to command mode.
        EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, LoggerInCommandModeDoesNotPoseAsTheSensor)
{
    TSimSensorLogger& logger = StartLogger(2);
    // The logger itself answers the line, without the transparent mode's end mark.
    logger.RawScript["0I"] = SimAnswer("\r\n0I ERROR\r\n");
    AddSensor();
    SDI12Mode = true;
    TSerialConnectionHandler handler(2, QString(), kPort, 9600);
    ASSERT_TRUE(handler.Open());
    QByteArray answer;
    // The logger's own "0I ERROR" line is not taken as the answer: the handler ends in SDI-12
    // transparent mode with the sensor's identification.
    EXPECT_TRUE(handler.SendSDICommand("I", answer, "0"));
    EXPECT_EQ(answer, "13ZAV-SENSTEST01100SN4711");
    EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Sdi12);
}

TEST_F(LoggerConnection, RetrieveValuesSplitsSignedValuesAndStopsAtTheFirstSilence)
{
    // The first data answer holds two signed values. A request for 2 is met by splitting it at
    // each sign into +1.5 and -2.25. A request for 3 needs another answer that never comes, so the
    // call fails keeping the two.
    AddSensor([](SimSdi12Sensor& s) {
        s.Data = {"+1.5-2.25", "+7"};
        s.Faults.SilentData = 1;
    });
    StartLogger(1, TSimSensorLoggerCore::Mode::Sdi12);
    auto handler = Family(1);
    ASSERT_TRUE(handler->Open());
    QStringList values;
    EXPECT_TRUE(handler->RetrieveValues(2, values, false, "0"));
    EXPECT_EQ(values, QStringList({"+1.5", "-2.25"}));
    // RetrieveValues appends to the list it is given, so it is cleared between calls.
    values.clear();
    EXPECT_FALSE(handler->RetrieveValues(3, values, false, "0"));
    EXPECT_EQ(values, QStringList({"+1.5", "-2.25"}));
}

TEST_F(LoggerConnection, RetrieveValuesRetryStartsFromTheListAsItCame)
{
    AddSensor([](SimSdi12Sensor& s) {
        s.Data = {"+1.5-2.25"};
        s.Faults.SilentData = 1;
    });
    StartLogger(3, TSimSensorLoggerCore::Mode::Sdi12);
    SDI12Mode = true;
    TSerialConnectionHandler handler(3, QString(), kPort, 9600);
    ASSERT_TRUE(handler.Open());
    QStringList values = {"old"};
    EXPECT_FALSE(handler.RetrieveValues(4, values, false, "0"));
    // The failed call retried the data command, shown by two 0D0!, yet "old" and the two values
    // appear once each: the retry restarts from the list as passed, not from what the first try
    // added.
    EXPECT_EQ(values, QStringList({"old", "+1.5", "-2.25"}));
    EXPECT_EQ(bus_.CommandTexts().count("0D0!"), 2);
}

TEST_F(LoggerConnection, RetrieveValuesWithCrcChecksEveryAnswer)
{
    // One round with a correct CRC and one with a wrong CRC, each on a fresh sensor and logger.
    for (const bool wrong : {false, true}) {
        SCOPED_TRACE(wrong);
        bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Address = 'x'; });
        AddSensor([&](SimSdi12Sensor& s) {
            s.Data = {"+1.5", "-2.25"};
            s.ValueCount = 2;
            s.MeasureSeconds = 0;
            s.Faults.WrongCrc = wrong;
        });
        StartLogger(2, TSimSensorLoggerCore::Mode::Sdi12);
        auto handler = Family(2);
        ASSERT_TRUE(handler->Open());
        qint32 count = 0;
        EXPECT_EQ(handler->StartMeasurement("MC", count, "0"), 1000);
        EXPECT_EQ(count, 2);
        DelayMs(3000); // the service request comes and goes
        QStringList values;
        // With a wrong CRC the values still arrive but the call reports failure.
        EXPECT_EQ(handler->RetrieveValues(2, values, true, "0"), !wrong);
        EXPECT_EQ(values, QStringList({"+1.5", "-2.25"}));
        handler.reset();
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, MeasurementTimesByFamily)
{
    struct Case
    {
        int Family;
        int Seconds;
        bool Letters;
        qint32 Wait;
    } cases[] = {{3, 0, false, 0}, {1, 0, false, 1000}, {2, 3, false, 3000}, {1, 1, true, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Family);
        bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Address = 'x'; });
        AddSensor([&](SimSdi12Sensor& s) {
            s.MeasureSeconds = c.Seconds;
            s.ValueCount = 3;
            s.Faults.LettersInTime = c.Letters;
        });
        StartLogger(c.Family, TSimSensorLoggerCore::Mode::Sdi12);
        auto handler = Family(c.Family);
        ASSERT_TRUE(handler->Open());
        qint32 count = 0;
        EXPECT_EQ(handler->StartMeasurement("M", count, "0"), c.Wait);
        EXPECT_EQ(count, 3);
        handler.reset();
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, StartMeasurementRetriesOnceOnly)
{
    AddSensor([](SimSdi12Sensor& s) { s.Faults.Silent = true; });
    TSimSensorLogger& logger = StartLogger(1, TSimSensorLoggerCore::Mode::Sdi12);
    SDI12Mode = true;
    TSerialConnectionHandler handler(1, QStringLiteral("A"), kPort, 9600);
    ASSERT_TRUE(handler.Open());
    qint32 count = 0;
    // A silent sensor gives 0, after the original 0M! and one retry. The logger stays in SDI-12
    // mode after the failure.
    EXPECT_EQ(handler.StartMeasurement("M", count, "0"), 0);
    EXPECT_EQ(bus_.CommandTexts().count("0M!"), 2);
    EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Sdi12);
}

TEST_F(LoggerConnection, EmptyAddressIsNoAddressAndSendsNothing)
{
    TSimSensorLogger& logger = StartLogger(1);
    auto handler = Family(1);
    ASSERT_TRUE(handler->Open());
    // An empty address is refused before anything is written; the 200 ms pause lets any stray
    // bytes reach the logger before the check.
    EXPECT_FALSE(handler->CheckSensorAddress(QByteArray()));
    DelayMs(200);
    EXPECT_TRUE(logger.Received().isEmpty());
}

TEST_F(LoggerConnection, BrixomatStopCountsDownFromFifteenToMinusFive)
{
    SensorToolClockDivisor = 50;
    TSimSensorLogger& logger = StartLogger(1);
    // The logger stops answering, so the stop sequence runs its full countdown.
    logger.Core.Deaf = true;
    auto handler = Family(1);
    ASSERT_TRUE(handler->Open());
    QStringList texts;
    handler->SetProgressCallback([&](quint8 kind, const QString& text, const QString&, qint32) {
        if (kind == 1)
            texts.append(text);
    });
    EXPECT_FALSE(handler->StopPassThrough());
    // From 15 down to -5 inclusive is 15 - (-5) + 1 = 21 progress texts of kind 1.
    ASSERT_EQ(texts.size(), 21);
    EXPECT_EQ(texts.first(), "Standyby :15");
    EXPECT_EQ(texts.last(), "Standyby :-5");
    // The stop request goes out twice at the start, and A is sent ten times in the course of the
    // countdown.
    EXPECT_EQ(logger.Requests().mid(0, 2), QByteArrayList({"cl/transp/stop", "cl/transp/stop"}));
    EXPECT_EQ(logger.Requests().count("A"), 10);
}

TEST_F(LoggerConnection, IpLoggerWaitsWhileTheLoggerMeasuresAndFailsOnARefusal)
{
    struct Case
    {
        int BusySeconds;
        QByteArray Error;
        bool Entered;
    } cases[] = {{5, {}, true}, {0, {}, true}, {0, "Error 12", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.BusySeconds);
        TSimSensorLogger& logger = StartLogger(3);
        logger.Core.BusySeconds = c.BusySeconds;
        logger.Core.EntryError = c.Error;
        auto handler = Family(3);
        QStringList status;
        handler->SetLogTarget([&](const QString& text) { status.append(text); });
        ASSERT_TRUE(handler->Open());
        EXPECT_EQ(handler->EnterSDITransparent(), c.Entered);
        // The first status text is language text 974 and the last is DEVICE. Text 976 appears only
        // when the logger reported itself busy.
        EXPECT_EQ(status.value(0), GetLanguageText(974));
        EXPECT_EQ(status.last(), "DEVICE");
        EXPECT_EQ(status.contains(GetLanguageText(976)), c.BusySeconds > 0);
        handler.reset();
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, TerminalLetterIsOneCapitalLetter)
{
    TBrixomatComHandler handler(kPort, 9600, QStringLiteral("7;CL/X"));
    // "7;CL/X" is not one capital letter; the constructor says so in the main window, naming "A",
    // and the transparent request then uses A.
    EXPECT_TRUE(window_.Lines.join('\n').contains("\"A\""));
    TSimSensorLogger& logger = StartLogger(1);
    ASSERT_TRUE(handler.Open());
    EXPECT_TRUE(handler.EnterVendorTransparent());
    EXPECT_TRUE(logger.Requests().contains("CL/ZAVSDI/TRANSP/A"));
}

TEST_F(LoggerConnection, DirectFirmwareUpdateReachesTheSensorThroughPassThrough)
{
    TestTempDir dir;
    // 300 bytes of the pattern i*7, so a shifted or cut transfer cannot match.
    QByteArray file(300, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = char(i * 7);
    ASSERT_TRUE(dir.write("fw.bin", file));
    for (const int family : {1, 2, 3}) {
        SCOPED_TRACE(family);
        // Zelvane runs with the sensor on the RS-485 side and SDI12Mode off; the others use the
        // SDI-12 side.
        SDI12Mode = family != 2;
        bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Address = 'x'; });
        AddSensor([&](SimSdi12Sensor& s) {
            s.BusSide = SDI12Mode ? SimSdi12Sensor::Side::Sdi12 : SimSdi12Sensor::Side::Rs485;
            // The sensor answers any OXU+ command with an empty body; other commands get its
            // normal handling.
            s.Extra = [](const QByteArray& body) -> std::optional<QByteArray> {
                if (body.startsWith("OXU+"))
                    return QByteArray();
                return std::nullopt;
            };
        });
        TSimSensorLogger& logger = StartLogger(family);
        // The sensor's side of the transfer, behind the pass-through.
        logger.Core.OnPassThrough = [this] { firmware_.ReceiveFrom(pty_.masterFd()); };
        TGlobalConnectionHandler facade(family, QStringLiteral("A"), kPort, 9600);
        ASSERT_TRUE(facade.Open());
        ASSERT_TRUE(facade.UpdateFirmware("OXU+1234!", "0", false, 9600, 128));
        EXPECT_TRUE(bus_.CommandTexts().contains("0OXU+1234!"));
        EXPECT_TRUE(facade.SendFirmwareFile(dir.file("fw.bin"), false, 9600));
        // The receiver may hold bytes past the file's end, so only the first 300 are compared.
        EXPECT_EQ(firmware_.Data().left(file.size()), file);
        EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
        if (family == 3) {
            EXPECT_EQ(logger.Core.LastBaudCode(), 3);
        }
        // The access code never reaches a log line.
        for (const QStringList* list : {&window_.Lines, &window_.Sent, &window_.Received})
            EXPECT_FALSE(list->join('\n').contains("1234"));
        facade.Close();
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, FirmwareTransfersThatCannotStartSendNothing)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("empty.bin", QByteArray()));
    ASSERT_TRUE(dir.write("fw.bin", QByteArray(10, 'x')));
    for (const int family : {1, 2, 3}) {
        TSimSensorLogger& logger = StartLogger(family);
        auto handler = Family(family);
        ASSERT_TRUE(handler->Open());
        // An empty file fails for every family. With SDI12Mode set, Zelvane refuses a real file as
        // well.
        EXPECT_FALSE(handler->SendFirmwareFile(dir.file("empty.bin"), false, 128, 9600));
        SDI12Mode = true;
        if (family == 2) {
            EXPECT_FALSE(handler->SendFirmwareFile(dir.file("fw.bin"), false, 128, 9600));
        }
        SDI12Mode = false;
        DelayMs(100);
        // Neither refusal put a byte on the line.
        EXPECT_TRUE(logger.Received().isEmpty()) << family;
        handler.reset();
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, BinaryBlocksOnlyThroughTheIpLogger)
{
    TSimSensorLogger& logger = StartLogger(3);
    logger.Core.RefusePassThrough = true;
    // Brixomat and Zelvane refuse binary blocks both ways before sending anything, as the empty
    // Received list below shows.
    for (const int family : {1, 2}) {
        TSerialConnectionHandler handler(family, QStringLiteral("A"), kPort, 9600);
        ASSERT_TRUE(handler.Open());
        QBuffer stream;
        qint32 received = 0;
        EXPECT_FALSE(handler.ReadBinaryBlock(stream, 9600, received, 64));
        EXPECT_FALSE(handler.WriteBinaryBlock(stream, 9600, 64, 128));
    }
    DelayMs(100);
    EXPECT_TRUE(logger.Received().isEmpty());

    TSerialConnectionHandler korvo(3, QString(), kPort, 9600);
    ASSERT_TRUE(korvo.Open());
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    qint32 received = 0;
    EXPECT_FALSE(korvo.ReadBinaryBlock(stream, 19200, received, 64));
    const QByteArrayList requests = logger.Requests();
    // The refused request depends on which bus the handler chose, so either form is accepted, and
    // the stop request CL/TS/0 must come after it.
    const qsizetype refused = requests.indexOf("CL/TRANSP/SDI12/4/") >= 0
                                  ? requests.indexOf("CL/TRANSP/SDI12/4/")
                                  : requests.indexOf("cl/transp/RS485/4/H");
    ASSERT_GE(refused, 0);
    // The stop sequence follows the refusal.
    EXPECT_TRUE(requests.mid(refused).contains("CL/TS/0"));
}

TEST_F(LoggerConnection, IpLoggerOverUsbIsConnectedOnlyWhileAttached)
{
    FakeUsbBus usb;
    auto device = usb.Add("ZT0001");
    auto core = std::make_shared<TSimSensorLoggerCore>(bus_, 3);
    AttachSimSensorLogger(*device, core);
    AddSensor();
    SDI12Mode = true;
    SensorToolClockDivisor = 50;
    // Port 0 with the fake USB bus: the Korvo handler reaches the logger over USB instead of the
    // pty.
    TSerialConnectionHandler handler(3, QString(), 0, 9600, usb);
    ASSERT_TRUE(handler.Open());
    EXPECT_TRUE(handler.IsConnected());
    QByteArray answer;
    EXPECT_TRUE(handler.SendSDICommand("I", answer, "0"));
    EXPECT_EQ(answer, "13ZAV-SENSTEST01100SN4711");
    TDevicesArray devices;
    ASSERT_TRUE(handler.GetDeviceList(devices));
    EXPECT_EQ(devices.value(0).Description, "Korvo");

    // With claims failing, IsConnected turns false and Close adds no write transfer.
    device->ClaimFailures = 1000000; // unplugged
    EXPECT_FALSE(handler.IsConnected());
    const qsizetype writes = device->Transfers('W').size();
    handler.Close();
    EXPECT_EQ(device->Transfers('W').size(), writes);

    // A Korvo on the serial port, by contrast, connects normally.
    TSimSensorLogger& logger = StartLogger(3);
    Q_UNUSED(logger);
    TSerialConnectionHandler serial(3, QString(), kPort, 9600);
    ASSERT_TRUE(serial.Open());
    EXPECT_TRUE(serial.IsConnected());
}

TEST_F(LoggerConnection, FacadeRoutesLoggerConnections)
{
    AddSensor();
    SDI12Mode = true;
    TSimSensorLogger& logger = StartLogger(2);
    TGlobalConnectionHandler facade(2, QString(), kPort, 9600);
    EXPECT_EQ(facade.ConnectionName, "Zelvane Connection");
    TDevicesArray devices;
    // Zelvane lists exactly one device, and its description is the family name.
    EXPECT_EQ(facade.GetDeviceList(devices), 1);
    EXPECT_EQ(devices.value(0).Description, "Zelvane");
    EXPECT_TRUE(facade.Open());
    EXPECT_FALSE(facade.IsOvercurrent());
    EXPECT_TRUE(facade.IsConnected());
    QByteArray answer;
    EXPECT_TRUE(facade.SendSDICommand("I", answer, "0"));
    EXPECT_EQ(answer, "13ZAV-SENSTEST01100SN4711");
    EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Sdi12);
    facade.Close();
    EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
}

TEST_F(LoggerConnection, BootloaderStartFindsASplitAnnouncement)
{
    for (const int family : {1, 3}) {
        SCOPED_TRACE(family);
        SDI12Mode = true;
        SensorToolServiceMode = true;
        // The bootloader's answer is looked for in 100 short rounds.
        SensorToolClockDivisor = 2;
        TSimSensorLogger& logger = StartLogger(family);
        QByteArray sup;
        std::mutex supMutex;
        // The sensor's bootloader behind the pass-through: its announcement
        // in two pieces, "#" after the program's "*", then the update command.
        logger.Core.OnPassThrough = [&] {
            QThread::msleep(800);
            pty_.write("\r\nLOA");
            QThread::msleep(60);
            pty_.write("DER\r\n");
            // The bootloader waits for the program's "*" before sending "#"; a timeout ends the
            // script and leaves sup empty.
            if (!pty_.readUntil("*", 5000).endsWith('*'))
                return;
            pty_.write("#");
            const QByteArray line = pty_.readUntil("\r", 5000);
            std::lock_guard lock(supMutex);
            sup = line;
        };
        window_.Lines.clear();
        window_.Sent.clear();
        TSerialConnectionHandler handler(family, QStringLiteral("A"), kPort, 9600);
        ASSERT_TRUE(handler.Open());
        EXPECT_TRUE(handler.UpdateFirmware("OXU+1234", "0", family, true, 9600));
        // The bootloader may still be reading the line.
        QByteArray received;
        // The script runs on another thread, so sup is read under the mutex, polling up to 200 ×
        // 10 ms = 2 s.
        for (int i = 0; i < 200 && received.isEmpty(); ++i) {
            QThread::msleep(10);
            std::lock_guard lock(supMutex);
            received = sup;
        }
        EXPECT_EQ(received, "sup 1234\r");
        // Brixomat leaves one wait window and Korvo two; only the last is checked.
        ASSERT_EQ(window_.WaitWindows.size(), family == 1 ? 1 : 2);
        const TFakeSensorWaitWindow& wait = *window_.WaitWindows.last();
        EXPECT_EQ(wait.Title, GetLanguageText(780));
        EXPECT_EQ(wait.Count, 50000);
        EXPECT_FALSE(wait.Started);
        EXPECT_TRUE(wait.Closed);
        const QString prefix = family == 1 ? QStringLiteral("USB: ") : QStringLiteral("Korvo: ");
        EXPECT_TRUE(window_.Lines.contains(prefix + "Bootloader Update  Answer OK:#"));
        // The sent log shows the update command with the code masked as ****.
        EXPECT_TRUE(window_.Sent.contains("sup ****\r"));
        EXPECT_FALSE(window_.Sent.join('\n').contains("1234"));
        EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::PassThrough);
        SensorToolClockDivisor = 20; // the handler's way out of the pass-through
        logger_->Stop();
        logger_.reset();
    }
}

TEST_F(LoggerConnection, ScanProgressOnlyWhileItsLabelIsVisible)
{
    AddSensor();
    SDI12Mode = true;
    StartLogger(1, TSimSensorLoggerCore::Mode::Sdi12);
    TSerialConnectionHandler handler(1, QStringLiteral("A"), kPort, 9600);
    ASSERT_TRUE(handler.Open());
    QByteArray answer;
    ASSERT_TRUE(handler.SendSDICommand("I", answer, "0"));
    // While the scan-progress label is hidden, nothing is reported. Once shown, one entry appears:
    // language text 613 plus " I".
    EXPECT_TRUE(window_.ScanProgress.isEmpty());
    window_.ScanProgressShown = true;
    ASSERT_TRUE(handler.SendSDICommand("I", answer, "0"));
    EXPECT_EQ(window_.ScanProgress, QStringList({GetLanguageText(613) + " I"}));
    // The outgoing text gets the address in front and "!" after it.
    EXPECT_EQ(window_.Sent.last(), "0I!");
}

TEST_F(LoggerConnection, FailedFirmwareTransferLeavesThePassThrough)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("fw.bin", QByteArray(200, 'x')));
    SensorToolClockDivisor = 50;
    for (const int family : {2, 3}) {
        SCOPED_TRACE(family);
        SDI12Mode = false;
        TSimSensorLogger& logger = StartLogger(family);
        // The sensor asks for the file and then says nothing more.
        logger.Core.OnPassThrough = [this] {
            for (int i = 0; i < 5; ++i) {
                pty_.write("C");
                QThread::msleep(20);
            }
        };
        auto handler = Family(family);
        ASSERT_TRUE(handler->Open());
        EXPECT_FALSE(handler->SendFirmwareFile(dir.file("fw.bin"), false, 128, 9600));
        // Even after the transfer fails, the logger is back in command mode.
        EXPECT_EQ(logger.Core.CurrentMode(), TSimSensorLoggerCore::Mode::Command);
        handler.reset();
        logger_->Stop();
        logger_.reset();
    }
}

// A sensor that does not answer still gets the logger's prompt back; only a
// logger that sends nothing at all, through the retry too, is gone. Closing
// then spares the leave sequence that would wait on it step by step.
TEST_F(LoggerConnection, OnlyALoggerThatSendsNothingAtAllIsLost)
{
    AddSensor();
    SDI12Mode = true;
    for (const int family : {1, 3}) {
        SCOPED_TRACE(family);
        TSimSensorLogger& logger = StartLogger(family);
        TSerialConnectionHandler handler(family, QStringLiteral("A"), kPort, 9600);
        ASSERT_TRUE(handler.Open());
        QByteArray answer;
        // No sensor answers at address 5, so the command fails, but the logger still sent its
        // prompt and is not counted as silent.
        EXPECT_FALSE(handler.SendSDICommand("!", answer, "5"));
        EXPECT_FALSE(handler.LoggerSilent());
        EXPECT_TRUE(handler.SendSDICommand("!", answer, "0"));
        EXPECT_FALSE(handler.LoggerSilent());

        logger.Core.Deaf = true;
        // The logger now ignores everything, even the retry, and is marked silent.
        EXPECT_FALSE(handler.SendSDICommand("I!", answer, "0"));
        EXPECT_TRUE(handler.LoggerSilent());
        const qsizetype heard = logger.Requests().size();
        handler.Close();
        // Closing a silent logger sends no leave requests.
        EXPECT_EQ(logger.Requests().size(), heard) << logger.Requests().mid(heard).join(' ').constData();
        // Closing clears the silent mark.
        EXPECT_FALSE(handler.LoggerSilent());

        // Back again: the next opening starts afresh.
        logger.Core.Deaf = false;
        // Put back by hand, since Close sent no leave sequence to return the simulated logger to
        // command mode.
        logger.Core.SetMode(TSimSensorLoggerCore::Mode::Command);
        ASSERT_TRUE(handler.Open());
        EXPECT_TRUE(handler.SendSDICommand("!", answer, "0"));
        EXPECT_FALSE(handler.LoggerSilent());
        handler.Close();
        logger.Stop();
    }
}
