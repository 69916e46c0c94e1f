// The satellite transmitter's service window: the protocol's framing and
// the antenna computations as pure functions, the window against the
// simulated transmitter on a pseudo-terminal, and operation 25 through the
// IP logger's transparent mode on the fake USB device.
#include "operations/JuvServiceWindow.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "operations/JuvProtocol.h"
#include "operations/OnlineOperations.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/FakeUsb.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimJuvTransmitter.h"
#include "support/SimSensorLogger.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each int is truncated to a char, so values up to 0xFF can be written as numbers.
QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += char(v);
    return b;
}

QString Dec(const char* text)
{
    // Replaces '.' with the program's decimal separator, so expected numbers match the window's
    // locale-dependent output.
    return QString::fromUtf8(text).replace(u'.', QChar::fromLatin1(DecimalSeparator));
}

} // namespace

TEST(JuvProtocol, FramesEscapeTheBodyAndItsChecksum)
{
    // A frame is 0x01 0x00, the body, a checksum, then 0x04. The checksum is the sum of the 0x00
    // and the body bytes: for body 0x18 it is 0x18.
    EXPECT_EQ(JuvFrame(Bytes({0x18})), Bytes({0x01, 0x00, 0x18, 0x18, 0x04}));
    // A 0x23 byte is sent as 0x23 followed by its complement 0xDC. This holds for the checksum
    // too, which here is 0x23 as well.
    EXPECT_EQ(JuvFrame(Bytes({0x23})), Bytes({0x01, 0x00, 0x23, 0xDC, 0x23, 0xDC, 0x04}));
    EXPECT_EQ(JuvFrame(Bytes({0x10, 0x00})), Bytes({0x01, 0x00, 0x10, 0x00, 0x10, 0x04}));
    // 0x01 and 0x04 are escaped the same way, so neither can appear as a bare byte inside the
    // frame.
    EXPECT_EQ(JuvEscape(Bytes({0x01, 0x04, 0x05})), Bytes({0x23, 0xFE, 0x23, 0xFB, 0x05}));
    EXPECT_EQ(JuvUnescape(Bytes({0x23, 0xFE, 0x23, 0xFB, 0x23, 0xDC})), Bytes({0x01, 0x04, 0x23}));
}

TEST(JuvProtocol, AnswerChecks)
{
    const struct
    {
        // The checks run in order: no bytes, no closing 0x04, wrong checksum, then a type
        // mismatch. Each error returns an empty answer and an error text starting with CR/LF.
        QByteArray raw;
        quint8 type;
        QByteArray error;
        QByteArray answer;
    } cases[] = {
        {Bytes({0x01, 0x00, 0x18, 0x00, 0x18, 0x04}), 0x18, "", Bytes({0x00, 0x18, 0x00})},
        // The checksum 0x23 comes escaped.
        {Bytes({0x01, 0x00, 0x10, 0x00, 0x13, 0x23, 0xDC, 0x04}), 0x10, "", Bytes({0x00, 0x10, 0x00, 0x13})},
        {{}, 0x18, "\r\nNo response!", {}},
        {Bytes({0x01, 0x00, 0x18, 0x00, 0x18}), 0x18, "\r\nFrame not correct!", {}},
        {Bytes({0x01, 0x00, 0x18, 0x00, 0x19, 0x04}), 0x18, "\r\nCheck sum failure!", {}},
        {Bytes({0x01, 0x00, 0x10, 0x00, 0x10, 0x04}), 0x18, "\r\nCommand type <> Response type!", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toHex().toStdString());
        QByteArray error;
        EXPECT_EQ(JuvCheckAnswer(c.raw, c.type, error), c.answer);
        EXPECT_EQ(error, c.error);
    }
}

TEST(JuvProtocol, TestTransmissionCommandLayout)
{
    // The command is 64 bytes long. The three small arguments sit at bytes 6 to 8, the channel at
    // bytes 27 and 28 with its high byte first, and the text length at byte 30. The last argument
    // is a signed byte at 31, and the text starts at 62.
    const QByteArray c = JuvTestTransmissionCommand(10, 21, 5, 0x0123, "HI", 3);
    ASSERT_EQ(c.size(), 64);
    EXPECT_EQ(c.left(9), Bytes({0x1E, 0x81, 0x00, 0x01, 0x00, 0x00, 10, 21, 5}));
    EXPECT_EQ(c.mid(9, 18), QByteArray(18, '\0'));
    EXPECT_EQ(c.mid(27, 8), Bytes({0x01, 0x23, 0x00, 0x02, 0x04, 0x00, 0x00, 0x01}));
    EXPECT_EQ(c.mid(35, 27), QByteArray(27, '\0'));
    EXPECT_EQ(c.mid(62), "HI");
    EXPECT_EQ(JuvTestTransmissionCommand(0, 0, 0, 1, "", 1).at(31), 1);
    // -1 is stored as its low byte, 0xFF.
    EXPECT_EQ(quint8(JuvTestTransmissionCommand(0, 0, 0, 1, "", -1).at(31)), 0xFF);
}

TEST(JuvProtocol, TestChannelLimitsAndPlatformId)
{
    const struct
    {
        int satellite, channel, limited;
    } cases[] = {{0, 250, 250}, {0, 251, 250}, {0, 201, 201}, {1, 251, 251},
                 {2, 600, 566}, {3, 300, 267}, {0, 300, 266}};
    // Each satellite has its own upper channel limit, and the pairs pin the clamped results.
    for (const auto& c : cases)
        EXPECT_EQ(JuvLimitTestChannel(c.satellite, c.channel), c.limited) << c.satellite << " " << c.channel;
    // Hex digits are kept and every other character becomes '0', giving "1204000F" from
    // "12G4xyZF".
    EXPECT_EQ(JuvPlatformIdText("12G4xyZF"), "1204000F");
}

TEST(JuvProtocol, ServiceAlignmentIsAlwaysANumber)
{
    // Sweeps 4 satellites, 13 latitudes, 25 longitudes and 2 heights, 2600 cases including the
    // poles and the date line, and requires finite angles for each.
    for (double sat : {-135.0, 0.0, 57.0, 180.0})
        for (double lat = -90; lat <= 90; lat += 15)
            for (double lon = -180; lon <= 180; lon += 15)
                for (double h : {0.0, 8.0}) {
                    const TJuvAntenna a = JuvAntennaServiceAlignment(sat, lat, lon, h, -10);
                    ASSERT_TRUE(std::isfinite(a.Azimuth) && std::isfinite(a.Elevation))
                        << sat << " " << lat << " " << lon << " " << h;
                }
}

namespace {

class JuvWindowTest : public ::testing::Test
{
protected:
    // The port number under which the window reaches the pseudo-terminal.
    static constexpr int PortNr = 9;

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        auto& map = platform::SerialPortMap::Instance();
        // With auto fill off, the map keeps port 9 on the pseudo-terminal's slave path instead of
        // rebuilding its entries.
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        JuvTimeDivisor = 100;
        kom = std::make_unique<TKomObj>();
        kom->Window = &komWindow;
        kom->KomPar.Port.ComNr = PortNr;
        kom->KomPar.Port.KomTyp = KomTypRS232;
        kom->KomPar.Port.Baudrate = 9600;
        kom->DeriveKomTypFlags();
        // The window uses the global link, so it must be set before Start. TearDown clears it
        // again.
        KomObj = kom.get();
    }
    void TearDown() override
    {
        // The window goes first, so it never outlives the transmitter or the open port it talks
        // through.
        window.reset();
        transmitter.Stop();
        kom->CloseVerbindung();
        kom->ClosePort();
        KomObj = nullptr;
    }
    // The transmitter set up by the test, then the link and the window.
    void Start()
    {
        transmitter.Start();
        ASSERT_TRUE(kom->OpenPort());
        ASSERT_TRUE(kom->OpenVerbindung(false));
        window = std::make_unique<TJuvServiceWindow>(nullptr);
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        return texts;
    }
    // The queued results are taken by the message boxes in the order they appear.
    void Answers(std::initializer_list<int> answers)
    {
        dialogs.MessageAnswers.clear();
        for (int a : answers)
            dialogs.MessageAnswers.enqueue(a);
    }
    QString Value(const char* name) const { return window->Value(name)->text(); }
    bool StatusButtonsEnabled() const
    {
        return window->ButStatusRefresh->isEnabled() && window->ButReset->isEnabled() &&
               window->ButResetSelfTest->isEnabled() && window->ButEnde->isEnabled();
    }
    // The first byte of each command the simulator received is its command type, shown as
    // upper-case hex.
    QByteArrayList CommandTypes() const
    {
        QByteArrayList types;
        for (const QByteArray& c : transmitter.Core.Commands())
            types.append(c.left(1).toHex().toUpper());
        return types;
    }

    PtyPair pty;
    // The transmitter is built from `pty`, so `pty` must stay declared before it; members are
    // constructed in declaration order.
    TSimJuvTransmitter transmitter{pty};
    TFakeKomWindow komWindow;
    std::unique_ptr<TKomObj> kom;
    TQueuedDialogService dialogs;
    std::unique_ptr<TJuvServiceWindow> window;
};

} // namespace

TEST_F(JuvWindowTest, StatusFillsTheLabelsFromA97ByteAnswer)
{
    Start();
    window->ButStatusRefreshClick();
    // The first bytes on the wire are the framed 0x18 command, with its checksum 0x18.
    EXPECT_TRUE(transmitter.Received().startsWith(Bytes({0x01, 0x00, 0x18, 0x18, 0x04})));
    // A full status refresh sends these five command types in this order.
    EXPECT_EQ(CommandTypes(), (QByteArrayList{"18", "10", "14", "1D", "74"}));
    EXPECT_EQ(transmitter.Core.Commands().last(), Bytes({0x74, 0, 0, 0, 0, 0x5E}));
    EXPECT_EQ(MessageTexts(), QStringList());
    EXPECT_EQ(Value("LblTransmitterID"), "12345678       (EVO-3)");
    EXPECT_EQ(Value("LblVersion"), "2.07  (Build B1234      03/14/24)");
    EXPECT_EQ(Value("LblBattVolt"), Dec("12.7"));
    EXPECT_EQ(Value("LblBattVoltDuring"), Dec("12.0"));
    EXPECT_EQ(Value("LblTemp"), "23");
    EXPECT_EQ(Value("LblGPSLatitude"), "4807.0380    N");
    EXPECT_EQ(Value("LblGPSLongitude"), "01131.0000   E");
    EXPECT_EQ(Value("LblGPSHealth"), "Have valid GPS position fix");
    EXPECT_EQ(Value("LblFailsafe"), "Transmitter failsafe has tripped");
    EXPECT_EQ(window->Value("LblFailsafe")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Value("LblTransmitDuration"), "1000");
    // The third generation's own VSWR and last-transmit block.
    EXPECT_EQ(Value("LblVSWR"), Dec("1.5"));
    EXPECT_EQ(Value("LblCtrlFlags"), "A5");
    EXPECT_EQ(Value("LblLastChannel"), "195");
    EXPECT_EQ(Value("LblLastResult"), "Transmit Aborted, PLL Lock Failure");
    EXPECT_EQ(Value("LblTransmitState"), "Transmit in Progress");
    // The label's ddmm.mmmm form becomes decimal degrees: 48 + 7.038 / 60 ≈ 48.1173.
    EXPECT_NEAR(window->GPSLatitude, 48 + 7.038 / 60, 1e-9);
    EXPECT_NEAR(window->GPSLongitude, 11 + 31.0 / 60, 1e-9);
    EXPECT_TRUE(window->ButGPStoAntenna->isEnabled());
    EXPECT_TRUE(StatusButtonsEnabled());

    window->ButGPStoAntennaClick();
    // The GPS position is rounded to whole degrees: 48.117 gives 48, and 11 + 31/60 ≈ 11.517 gives
    // 12.
    EXPECT_EQ(window->SpinEditLatitude->value(), 48);
    EXPECT_EQ(window->CmbBoxLatitude->currentText(), "North");
    EXPECT_EQ(window->SpinEditLongitude->value(), 12);
    EXPECT_EQ(window->CmbBoxLongitude->currentText(), "East");
    EXPECT_EQ(window->Pages->currentWidget(), window->TabSheetAntenna);
}

TEST_F(JuvWindowTest, OlderTransmitterWithUnsetClock)
{
    // An empty model name drops the bracketed suffix from the transmitter ID.
    transmitter.Core.Model = "";
    transmitter.Core.ClockSet = false;
    Start();
    window->ButStatusRefreshClick();
    EXPECT_EQ(Value("LblTransmitterID"), "12345678");
    EXPECT_EQ(Value("LblDateTime"), "Clock not loaded yet (GPS)");
    // From bytes 72 and 73: (1 + 0.5) / (1 - 0.5).
    EXPECT_EQ(Value("LblVSWR"), Dec("3.0"));
    EXPECT_EQ(Value("LblLastResult"), "-");
}

TEST_F(JuvWindowTest, EscapedChecksumOfAnAnswerIsUnescapedFirst)
{
    // 0x10 + 0x13: the answer's checksum is 0x23, sent escaped.
    transmitter.Core.PlatformId = 0x13;
    Start();
    // Returns the unescaped answer, with 0x23 as the wire checksum of the body bytes 0x10 and
    // 0x13.
    const QByteArray answer = window->TransmitterCommand(Bytes({0x10, 0x00}), 1000);
    EXPECT_EQ(answer, Bytes({0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x13}));
    EXPECT_TRUE(
        TSimJuvCore::Reply(Bytes({0x10, 0x00, 0x00, 0x00, 0x00, 0x13})).endsWith(Bytes({0x23, 0xDC, 0x04})));
    EXPECT_TRUE(window->ErrorText.isEmpty());
    EXPECT_EQ(MessageTexts(), QStringList());
}

TEST_F(JuvWindowTest, FaultyAnswersStopTheStatusWithTwoMessages)
{
    const struct
    {
        const char* name;
        void (*fault)(TSimJuvCore&);
        QString error;
    } cases[] = {
        {"garbled checksum", [](TSimJuvCore& c) { c.GarbleChecksum = true; }, "\r\nCheck sum failure!"},
        {"silent", [](TSimJuvCore& c) { c.Silent = true; }, "\r\nNo response!"},
        {"no EOT", [](TSimJuvCore& c) { c.DropEot = true; }, "\r\nFrame not correct!"}};
    // The link is opened once, and the fault flags are reset before each case, so every case sees
    // exactly one fault.
    bool started = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!started) {
            Start();
            started = true;
        }
        transmitter.Core.GarbleChecksum = transmitter.Core.Silent = transmitter.Core.DropEot = false;
        c.fault(transmitter.Core);
        dialogs.Messages.clear();
        Answers({mrOk, mrCancel});
        window->ButStatusRefreshClick();
        // A failed command gives an error box with OK, then the summary with Cancel, which matches
        // the two queued answers.
        EXPECT_EQ(MessageTexts(),
                  (QStringList{"Error in command 18h:" + c.error, "Query Command NOT successful!"}));
        EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        EXPECT_EQ(dialogs.Messages[0].Buttons, mbOK);
        EXPECT_EQ(dialogs.Messages[1].Buttons, mbCancel);
        EXPECT_TRUE(StatusButtonsEnabled());
        // A failed status leaves the labels at "-" and enables the buttons again.
        EXPECT_EQ(Value("LblTransmitterID"), "-");
    }
}

TEST_F(JuvWindowTest, ResetAndSelfTest)
{
    Start();
    Answers({mrOk});
    // A reset first sends the status query 0x18, then the reset command.
    window->ButResetClick();
    EXPECT_EQ(MessageTexts(), QStringList{"Reset Transmitter Command successful!"});
    EXPECT_EQ(CommandTypes(), (QByteArrayList{"18", "76"}));

    window->ButResetSelfTestClick();
    // The self-test adds 0x18, 0x78 and 0x77 after the two reset commands.
    EXPECT_EQ(CommandTypes().mid(2), (QByteArrayList{"18", "78", "77"}));
    EXPECT_EQ(Value("LblSelfTestGPS"), "GPS receiver enabled");
    EXPECT_EQ(Value("LblSelfTestType"), "Astrevo-3 GOES V2.0 300, 1200 BPS");
    // Every self-test error gets its own CR/LF-terminated line, and any error colours the label
    // red.
    EXPECT_EQ(Value("LblSelfTestErrors"), "Battery Voltage < 10.0 Volts\r\nRF PLL Lock Failure\r\n");
    EXPECT_EQ(window->Value("LblSelfTestErrors")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(StatusButtonsEnabled());
}

TEST_F(JuvWindowTest, TestTransmissionNeedsACheckBeforeEverySend)
{
    Start();
    window->ToggleTestPage();
    EXPECT_GE(window->Pages->indexOf(window->TabSheetTestTransmission), 0);
    EXPECT_FALSE(window->ButTestSendTransmission->isEnabled());

    window->MaskEditTestMessageID->setText("12G4xyZ9");
    // Leaving the field rewrites the ID like JuvPlatformIdText, so "12G4xyZ9" becomes "12040009".
    window->MaskEditTestMessageIDExit();
    EXPECT_EQ(window->MaskEditTestMessageID->text(), "12040009");

    // The check is what enables sending. It also puts the transmitter's current ID into the field.
    window->ButTestCheckforTransmitterOKClick();
    EXPECT_TRUE(window->ButTestSendTransmission->isEnabled());
    EXPECT_EQ(window->MaskEditTestMessageID->text(), "12345678");

    window->CmbBoxTestSatellite->setCurrentIndex(3);
    window->SpinEditTestChannel->setValue(12);
    Answers({mrOk});
    window->ButTestSendTransmissionClick();
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].startsWith("Test Transmission will be started in about 10 seconds!"));
    // Sending locks the button again, so each send needs a new check.
    EXPECT_FALSE(window->ButTestSendTransmission->isEnabled());
    const QByteArray sent = transmitter.Core.Commands().last();
    EXPECT_EQ(sent, JuvTestTransmissionCommand(10, 21, 5, 12,
                                               "THIS IS A TEST TRANSMISSION BY ZAV JUV (ASTREVO)", 3));

    // A new platform ID is set after the question, then read back.
    window->ButTestCheckforTransmitterOKClick();
    window->MaskEditTestMessageID->setText("00ABCDEF");
    dialogs.Messages.clear();
    // mrYes answers the platform-ID question and mrOk the start notice that follows it.
    Answers({mrYes, mrOk});
    window->ButTestSendTransmissionClick();
    EXPECT_EQ(MessageTexts()[0], "Setup new Transmitter Platform ID (00ABCDEF)? (not EEPROM)");
    EXPECT_EQ(transmitter.Core.PlatformId, 0x00ABCDEFu);
    EXPECT_FALSE(window->ButTestSendTransmission->isEnabled());
}

TEST_F(JuvWindowTest, CheckWithUnsetClockLeavesSendingLocked)
{
    transmitter.Core.ClockSet = false;
    Start();
    window->ToggleTestPage();
    Answers({mrCancel});
    // With the clock not yet loaded, the check stops with a message and sending stays locked.
    window->ButTestCheckforTransmitterOKClick();
    EXPECT_EQ(MessageTexts(), QStringList{"Clock not loaded yet! (GPS)"});
    EXPECT_FALSE(window->ButTestSendTransmission->isEnabled());
    EXPECT_TRUE(StatusButtonsEnabled());
}

TEST_F(JuvWindowTest, AntennaAlignment)
{
    Start();
    const struct
    {
        int lat, latSide, lon, lonSide, satellite;
        QString azimuth, elevation;
        bool red;
    } cases[] = {{24, 1, 47, 1, 1, Dec("69.2°"), Dec("31.1°"), false},
                 {50, 0, 10, 0, 1, Dec("193.0°"), Dec("31.9°"), false},
                 {77, 0, 0, 0, 1, Dec("180.0°"), Dec("4.6°"), true},
                 {85, 0, 0, 0, 1, "---", "---", false}};
    // Each change of a spin box or combo box recalculates the labels at once. An elevation of 4.6°
    // is shown in red, and at latitude 85 the satellite gives "---".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat);
        window->SpinEditLatitude->setValue(c.lat);
        window->CmbBoxLatitude->setCurrentIndex(c.latSide);
        window->SpinEditLongitude->setValue(c.lon);
        window->CmbBoxLongitude->setCurrentIndex(c.lonSide);
        window->CmbBoxSatellite->setCurrentIndex(c.satellite);
        EXPECT_EQ(window->LblAntennaAzimuth->text(), c.azimuth);
        EXPECT_EQ(window->LblAntennaElevation->text(), c.elevation);
        EXPECT_EQ(window->LblAntennaElevation->palette().color(QPalette::WindowText) == QColor(Qt::red),
                  c.red);
    }
    window->CmbBoxSatellite->setCurrentIndex(3);
    // Choosing satellite 3 sets the position spin box, and an unlisted position switches the combo
    // box back to index 0.
    EXPECT_EQ(window->SpinEditSatPos->value(), -135);
    window->SpinEditSatPos->setValue(-100);
    EXPECT_EQ(window->CmbBoxSatellite->currentIndex(), 0);
    EXPECT_EQ(window->LblAntennaAzimuth_->text(), "Antenna Azimuth");

    // The global ServiceMode makes the extra alignment labels show values. The sweep up to
    // latitude 90 checks that they never show NaN.
    ServiceMode = true;
    for (int lat : {0, 45, 90}) {
        window->SpinEditLatitude->setValue(lat);
        EXPECT_FALSE(window->LblAntennaAzimuth_->text().contains("nan", Qt::CaseInsensitive));
        EXPECT_FALSE(window->LblAntennaElevation_->text().contains("nan", Qt::CaseInsensitive));
        EXPECT_TRUE(window->LblAntennaElevation_->text().endsWith(u'°'));
    }
}

TEST_F(JuvWindowTest, TestTextsComeFromTheProgramFolder)
{
    TestTempDir dir;
    ProgDir = dir.path() + u'/';
    ASSERT_TRUE(
        dir.write("zav juv test transmission text.TXT", "  FIRST TEXT \r\nSECOND\r\n\r\nNOT READ\r\n"));
    Start();
    EXPECT_EQ(window->CmbBoxTestText->count(), 2);
    EXPECT_EQ(window->CmbBoxTestText->currentText(), "FIRST TEXT");
}

// Operation 25 on the USB link: the logger's COM1 switched to transparent
// mode, the transmitter behind it, and one stop command afterwards.
namespace {

class TJuvKomWindow : public TFakeKomWindow
{
public:
    // Opens a real service window inside the operation callback, so the status query runs while
    // the logger is in transparent mode. The ID it shows is recorded.
    void KomOperationWindow(int aktion, bool usbTransparent) override
    {
        TFakeKomWindow::KomOperationWindow(aktion, usbTransparent);
        TJuvServiceWindow w(nullptr);
        w.USBTransparent = usbTransparent;
        w.ButStatusRefreshClick();
        IdShown = w.Value("LblTransmitterID")->text();
    }
    QString IdShown;
};

} // namespace

TEST(JuvOperation, UsbTransparentModeIsSwitchedAndStoppedOnce)
{
    TQueuedDialogService dialogs;
    SetFamilyFlagsFromSelDeviceNo("0281");
    FakeUsbBus bus;
    auto device = bus.Add("ZT0042");
    device->Product = "ZT ZAV TELLMORA";
    SimSdi12Bus sdi;
    auto core = std::make_shared<TSimSensorLoggerCore>(sdi, 3);
    auto juv = std::make_shared<TSimJuvCore>();
    // The logger simulator hands the bytes it passes through to the transmitter simulator and
    // returns that simulator's reply.
    core->PassThroughPeer = [juv](const QByteArray& bytes) { return juv->Take(bytes); };
    AttachSimSensorLogger(*device, core);

    TJuvKomWindow window;
    window.ConnectionTypeIndex = 4; // USB
    TKomObj kom;
    kom.Window = &window;
    kom.UsbBusInUse = &bus;
    KomObj = &kom;
    // Answers the program's one input prompt during the operation with "1".
    dialogs.InputAnswers.enqueue("1");
    kom.DoBrixKommunikation(25, {}, false);
    KomObj = nullptr;

    EXPECT_EQ(window.OperationWindows, QList<int>{25});
    // -1 means the logger's baud rate was never changed during the operation.
    EXPECT_EQ(core->LastBaudCode(), -1);
    EXPECT_EQ(window.IdShown, "12345678       (EVO-3)");
    // Exactly one stop command returns the logger from transparent mode to command mode.
    EXPECT_EQ(core->StopCommands(), 1);
    EXPECT_EQ(core->CurrentMode(), TSimSensorLoggerCore::Mode::Command);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.value(0).Text.toStdString();
    // Five commands are the full status sequence, so the query went all the way through the
    // logger.
    EXPECT_EQ(juv->Commands().size(), 5);
}

TEST_F(JuvWindowTest, QueryStatusStopsTheStatusButNotTheReset)
{
    // A non-zero status in the 0x18 answer stops the refresh after that one command and shows the
    // status in hex.
    transmitter.Core.QueryStatus = 5;
    Start();
    Answers({mrCancel});
    window->ButStatusRefreshClick();
    EXPECT_EQ(MessageTexts(), QStringList{"Query Command NOT successful! Status: 05h"});
    EXPECT_EQ(CommandTypes(), QByteArrayList{"18"});

    dialogs.Messages.clear();
    Answers({mrOk});
    // The reset does not depend on that status and still succeeds.
    window->ButResetClick();
    EXPECT_EQ(MessageTexts(), QStringList{"Reset Transmitter Command successful!"});

    window->ToggleTestPage();
    dialogs.Messages.clear();
    Answers({mrCancel});
    // The check fails on the same status, so sending stays locked.
    window->ButTestCheckforTransmitterOKClick();
    EXPECT_EQ(MessageTexts(), QStringList{"Transmitter status is not OK! "});
    EXPECT_FALSE(window->ButTestSendTransmission->isEnabled());
}
