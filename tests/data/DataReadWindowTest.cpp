// The read-out window on the simulated IP logger and on a serial line.
#include "data/DataReadWindow.h"
#include "SimIPLink.h"
#include "SimSerialLink.h"
#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Pages are served as HTTP 200 with an XML content type.
TSimHttpAnswer Page(const QByteArray& body)
{
    TSimHttpAnswer a = SimHttpStatus(200, "OK", body);
    a.ContentType = "text/xml";
    return a;
}

class DataReadWindowIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        ASSERT_TRUE(logger.Start());
        kom = OpenSimIPLink(logger, komWindow);
        ASSERT_TRUE(kom);
        // The window reaches the link through the global KomObj. TearDown clears it after the
        // window is destroyed.
        KomObj = kom.get();
        // The fixture serves a device answer, station and channel data (channel 0000 is the
        // station itself) and the database range the pickers start from.
        logger.SetPage("terminal.html?command=cldevice", Page("028 KORVO\r\n"));
        logger.SetPage("lastvalues.xml",
                       Page("<?xml version=\"1.0\"?><StationData stationId=\"0000004711\" name=\"Brook\">"
                            "<ChannelData channelId=\"0000\" name=\"Station\"/>"
                            "<ChannelData channelId=\"0001\" name=\"Level\" unit=\"m\"/>"
                            "<ChannelData channelId=\"0002\" name=\"Temp\" unit=\"&#176;C\"/>"
                            "</StationData>"));
        logger.SetPage("terminal.html?command=clgetdbrange",
                       Page("DB Start: 01.12.26 00:00:00\r\nDB End: 07.12.26 12:00:00\r\n"));
        ini = std::make_unique<TIniFile>(dir.file("BrixCnf.INI"));
    }
    void TearDown() override
    {
        // The window goes first so it never outlives the link or the global pointing to it.
        window.reset();
        KomObj = nullptr;
        kom.reset();
        logger.Stop();
    }
    void Open()
    {
        window = std::make_unique<TDataReadWindow>(nullptr);
        // The ini is attached before FormShow, because opening already reads LastRead to propose
        // the start.
        window->LastReadIni = ini.get();
        ASSERT_TRUE(window->FormShow());
    }

    TestTempDir dir;
    TFakeKomWindow komWindow;
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<TDataReadWindow> window;
};

} // namespace

TEST_F(DataReadWindowIPTest, SensorListRangeAndTheAllSensorsButton)
{
    Open();
    QListWidget* list = window->CheckListBoxSensors;
    // Channel 0000 is not listed, so only the two sensors appear.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "0001 / Level [m]");
    // The escaped degree sign in the unit is shown as °C.
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("0002 / Temp [\u00b0C]"));
    EXPECT_EQ(window->MsNr, "0000004711");
    // The pickers start on the database range, with the end time taken from "DB End".
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 1));
    EXPECT_EQ(window->DatePickerEnd->date(), QDate(2026, 12, 7));
    EXPECT_EQ(window->TimePickerEnd->time(), QTime(12, 0));
    EXPECT_TRUE(window->ChkBoxZMLDataformat->isChecked());

    // Read stays disabled until a sensor is checked. The all-sensors button checks everything, and
    // a second click clears everything.
    EXPECT_FALSE(window->ButRead->isEnabled());
    window->ButCheckAllSs->click();
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(window->ButRead->isEnabled());
    window->ButCheckAllSs->click();
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(window->ButRead->isEnabled());
}

TEST_F(DataReadWindowIPTest, LastReadMovesOnlyAfterACleanRead)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><ZAVML><StationData stationId=\"0000004711\"/></ZAVML>";
    // A LastRead of 06:30 on 3 Dec lies inside the range, so the start becomes that day at 00:00.
    ini->WriteString("0000004711", "LastRead", "20261203063000");
    Open();
    // LastRead after the range start proposes its day.
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 3));
    EXPECT_EQ(window->TimePickerStart->time(), QTime(0, 0));

    // The requests run from that proposed start to the database end at 12:00.
    const QByteArray query = "?start=20261203000000&end=20261207120000";
    logger.SetPage("getdata.xml" + query + "&channels=0001", Page(xml));
    logger.SetPage("getdata.xml" + query + "&channels=0002", Page("<html>broken</html>"));
    window->CheckListBoxSensors->item(0)->setCheckState(Qt::Checked);
    window->CheckListBoxSensors->item(1)->setCheckState(Qt::Checked);
    dialogs.MessageAnswers.enqueue(mrCancel);
    window->ButReadClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("The content of the received data is not correct!"));
    // Sensor 0001's file stays, but the failed read leaves LastRead unchanged.
    EXPECT_EQ(QDir(ProgDir + "RAWDATA").entryList(QDir::Files).size(), 1);
    EXPECT_EQ(ini->ReadString("0000004711", "LastRead"), "20261203063000");

    logger.SetPage("getdata.xml" + query + "&channels=0002", Page(xml));
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButReadClick();
    // A clean read stores the end as LastRead and moves the start to that day at 00:00.
    EXPECT_EQ(ini->ReadString("0000004711", "LastRead"), "20261207120000");
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 7));
    EXPECT_EQ(window->TimePickerStart->time(), QTime(0, 0));
    // One file remains from the failed run and two come from this one.
    EXPECT_EQ(QDir(ProgDir + "RAWDATA").entryList(QDir::Files).size(), 3);
}

TEST_F(DataReadWindowIPTest, FailingDeviceQueryKeepsTheWindowShut)
{
    // A server error on the device query must make the window reject and say why in a single
    // message.
    logger.SetPage("terminal.html?command=cldevice", SimHttpStatus(500, "Internal Server Error", "down"));
    window = std::make_unique<TDataReadWindow>(nullptr);
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(window->exec(), QDialog::Rejected);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("Error! Response: "))
        << dialogs.Messages[0].Text.toStdString();
}

TEST(DataReadPeriod, PickersKeepStartBeforeEnd)
{
    TDataReadWindow w(nullptr);
    // Signals are blocked so all four pickers can be set without the start/end coupling firing in
    // between.
    const auto set = [&w](QDate ds, QTime ts, QDate de, QTime te) {
        const QSignalBlocker b1(w.DatePickerStart), b2(w.TimePickerStart), b3(w.DatePickerEnd),
            b4(w.TimePickerEnd);
        w.DatePickerStart->setDate(ds);
        w.TimePickerStart->setTime(ts);
        w.DatePickerEnd->setDate(de);
        w.TimePickerEnd->setTime(te);
    };
    const QDate d1(2026, 12, 1), d5(2026, 12, 5), d9(2026, 12, 9);
    set(d1, QTime(0, 0), d5, QTime(12, 0));
    w.DatePickerStart->setDate(d9); // start after end: the end follows
    EXPECT_EQ(w.DatePickerEnd->date(), d9);
    set(d5, QTime(0, 0), d9, QTime(12, 0));
    w.DatePickerEnd->setDate(d1); // end before start: the start follows
    EXPECT_EQ(w.DatePickerStart->date(), d1);
    set(d5, QTime(6, 0), d5, QTime(12, 0));
    w.TimePickerStart->setTime(QTime(14, 0)); // same day: the end time follows
    EXPECT_EQ(w.TimePickerEnd->time(), QTime(14, 0));
    w.TimePickerEnd->setTime(QTime(8, 0)); // and the start time follows the end
    EXPECT_EQ(w.TimePickerStart->time(), QTime(8, 0));
}

namespace {

// The station number AB00004711 reappears in the raw file names and the LastRead section.
const QByteArray SerialXml = "<?xml version=\"1.0\"?>\r\n<ZAVML><StationData stationId=\"AB00004711\">"
                             "<VT t=\"2026-12-03T00:00:00\">1</VT></StationData></ZAVML>";

// The read-out window on a serial line: the block protocol, or ZAV-ML for
// the IP family.
class DataReadWindowSerialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        // The period and the ZAV-ML options are globals that tests change, so each test starts
        // them cleared.
        DataReadPeriodStart = DataReadPeriodEnd = 0;
        ZMLKomDataFormat = ZMLKomTransmitINFO = false;
        ASSERT_TRUE(pty.ok());
        kom = MakeSimSerialKom(pty, komWindow);
        logger = std::make_unique<TSimLogger>(pty);
        SimOp1Station(*logger);
        ini = std::make_unique<TIniFile>(dir.file("BrixCnf.INI"));
    }
    void TearDown() override
    {
        window.reset();
        logger->Stop();
        KomObj = nullptr;
        kom.reset();
        // The family flags go back to "02500" so the next test does not start on the IP family.
        SetFamilyFlagsFromSelDeviceNo("02500");
    }
    // The logger answers "DEVICE" with `device`; the window opens on it.
    void Open(const char* family, const QByteArray& device)
    {
        // The family is chosen and DEVICE is scripted before the logger starts and the window
        // opens on its answer.
        SetFamilyFlagsFromSelDeviceNo(family);
        logger->Script["DEVICE"] = SimAnswer(device);
        logger->Start();
        ASSERT_TRUE(kom->OpenPort());
        kom->VerbindungIsOpen = true;
        KomObj = kom.get();
        window = std::make_unique<TDataReadWindow>(nullptr);
        window->LastReadIni = ini.get();
        // A divisor of 10 shortens the window's waits on the line.
        window->WaitDivisor = 10;
        ASSERT_TRUE(window->FormShow());
    }
    QStringList RawFiles() const { return QDir(ProgDir + "RAWDATA").entryList(QDir::Files, QDir::Name); }
    QByteArray LastRead() const { return ini->ReadString("AB00004711", "LastRead"); }

    TestTempDir dir;
    PtyPair pty;
    TFakeKomWindow komWindow;
    TQueuedDialogService dialogs;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<TDataReadWindow> window;
};

} // namespace

TEST_F(DataReadWindowSerialTest, BlockProtocolStoresSensorsAndInfoThenLastRead)
{
    // Sensor 0002 holds data from 2 Dec to 5 Dec.
    logger->BlockAnswers["F0001G0002"] = {SimOp1Sensor("0002", "02.12.26", "05.12.26")};
    Open("02500", "025/Brixomat2\r\n");
    EXPECT_EQ(window->MsNr, "AB00004711");
    ASSERT_EQ(window->CheckListBoxSensors->count(), 2);
    EXPECT_EQ(window->CheckListBoxSensors->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(window->ChkBoxZMLDataformat->isChecked());
    EXPECT_FALSE(window->TimePickerStart->isEnabled()); // whole days
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 1));
    EXPECT_EQ(window->DatePickerEnd->date(), QDate(2026, 12, 7));
    EXPECT_EQ(window->LblEndDate->text(), "07.12.26");

    // Only the first sensor is checked after opening, so this click checks both rather than
    // clearing them.
    window->ButCheckAllSs->click();
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButRead->click();
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].startsWith("ZV AB000047110001")) << files[0].toStdString();
    EXPECT_TRUE(files[1].startsWith("ZV AB000047110002"));
    EXPECT_TRUE(files[2].startsWith("ZV AB00004711INFO"));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtInformation);
    // LastRead takes 5 Dec, the end of sensor 0002's data, and the start follows it.
    EXPECT_EQ(LastRead(), "20261205000000");
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 5));
    EXPECT_TRUE(window->ButRead->isEnabled());
    // After the read, the break button shows its idle text again.
    EXPECT_EQ(window->ButEndeBreak->text(), LangText(69));
}

TEST_F(DataReadWindowSerialTest, CancelDuringTheSecondSensorKeepsTheFirstFileAndLastRead)
{
    logger->BlockAnswers["F0001G0002"] = {SimOp1Sensor("0002", "01.12.26", "02.12.26", 1, false),
                                          QByteArray()};
    Open("02500", "025/Brixomat2\r\n");
    window->ButCheckAllSs->click();
    bool cancelShown = false;
    QObject scope;
    // Records that the break button is enabled and shows its running text while the second sensor
    // is owed, then clicks it.
    WhenReady(scope, [this, &cancelShown] {
        const QByteArrayList asked = logger->Requests();
        const qsizetype at = asked.indexOf("F0001G0002");
        if (at < 0 || asked.size() < at + 2)
            return false;
        cancelShown = window->ButEndeBreak->isEnabled() && window->ButEndeBreak->text() == LangText(90);
        window->ButEndeBreak->click();
        return true;
    });
    window->ButRead->click();
    EXPECT_TRUE(cancelShown);
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("ZV AB000047110001"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    // A cancelled read does not write LastRead, though sensor 0001's file stays.
    EXPECT_TRUE(LastRead().isEmpty());
    EXPECT_EQ(window->ButEndeBreak->text(), LangText(69));
}

TEST_F(DataReadWindowSerialTest, ZavMlAnswerWithoutXmlStopsAndKeepsLastRead)
{
    const QByteArray garbage = "<html>" + QByteArray("x").repeated(120) + "</html>\r\nDONE\r\n";
    const QByteArray data = "DATA/STR/20261201000000/20261207235959/";
    logger->Script[data + "0001"] = SimAnswer(SerialXml + "\r\nDONE\r\n");
    logger->Script[data + "0002"] = SimAnswer(garbage);
    // Both options are set before opening, so the window's checkboxes start from them.
    ZMLKomDataFormat = ZMLKomTransmitINFO = true;
    Open("02800", "028/Korvo1000 V2.72\r\n");
    EXPECT_TRUE(window->IsMyKX1k);
    EXPECT_TRUE(window->ChkBoxZMLDataformat->isChecked());
    EXPECT_TRUE(window->ChkBoxZMLDataformat->isEnabled());
    EXPECT_TRUE(window->TimePickerStart->isEnabled());

    window->ButCheckAllSs->click();
    dialogs.MessageAnswers.enqueue(mrCancel);
    window->ButRead->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The message holds the fixed text, a line break, the first 100 bytes of the answer, and "..."
    // on the next line.
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("The content of the received data is not correct!\r\n" +
                                                  QString::fromLatin1(garbage.left(100)) + "\r\n..."))
        << dialogs.Messages[0].Text.toStdString();
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    // ZAV-ML files start with "ZVM", unlike "ZV " for the block protocol.
    EXPECT_TRUE(files[0].startsWith("ZVMAB000047110001")) << files[0].toStdString();
    EXPECT_TRUE(LastRead().isEmpty());
    // After the error, INFO is not requested.
    EXPECT_FALSE(logger->Requests().contains("CL/EVENT/STR/20261201000000/20261207235959"));
    EXPECT_TRUE(ZMLKomDataFormat); // the options go back for the next opening
}

TEST_F(DataReadWindowSerialTest, ZavMlInfoDataFollowOnlyACheckedSensor)
{
    const struct
    {
        bool info;
        QStringList starts;
    } cases[] = {{true, {"ZVMAB000047110001", "ZVMAB00004711INFO"}}, {false, {"ZVMAB000047110001"}}};
    logger->Script["DATA/STR/20261201000000/20261207235959/0001"] = SimAnswer(SerialXml + "\r\nDONE\r\n");
    logger->Script["EVENT/STR/20261201000000/20261207235959"] = SimAnswer(SerialXml + "\r\nDONE\r\n");
    ZMLKomDataFormat = true;
    Open("02800", "028/Korvo1000 V2.72\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info ? "with INFO" : "without INFO");
        // The raw folder is emptied so each pass counts only its own files.
        QDir(ProgDir + "RAWDATA").removeRecursively();
        window->ChkBoxZMLTransmitInfoData->setChecked(c.info);
        // The previous clean read moved the start to its end, so the start is set back before each
        // pass.
        window->DatePickerStart->setDate(QDate(2026, 12, 1));
        window->TimePickerStart->setTime(QTime(0, 0));
        dialogs.MessageAnswers.enqueue(mrOk);
        window->ButRead->click();
        const QStringList files = RawFiles();
        ASSERT_EQ(files.size(), c.starts.size());
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_TRUE(files[i].startsWith(c.starts[i])) << files[i].toStdString();
        // The ZAV-ML read stores its requested end, 23:59:59 on 7 Dec.
        EXPECT_EQ(LastRead(), "20261207235959");
        // The global INFO option follows the checkbox after each read.
        EXPECT_EQ(ZMLKomTransmitINFO, c.info);
    }
    // No sensor checked: nothing to read, INFO or not.
    window->ChkBoxZMLTransmitInfoData->setChecked(true);
    window->CheckListBoxSensors->item(0)->setCheckState(Qt::Unchecked);
    // With no sensor checked, the read stays disabled even with INFO checked.
    EXPECT_FALSE(window->ButRead->isEnabled());
}

namespace {

const QByteArray ZmlSensorRequest = "DATA/STR/20261201000000/20261207235959/0001";

// A logger on a new line, as when the user plugs the logger back: the port
// number now leads to this line.
struct TReplugged
{
    PtyPair pty;
    TSimLogger logger{pty};
    TReplugged()
    {
        SimOp1Station(logger);
        logger.Script[ZmlSensorRequest] = SimAnswer(SerialXml + "\r\nDONE\r\n");
        logger.Start();
        // The logger is already running when port number 7 is pointed at the new line.
        platform::SerialPortMap::Instance().SetDevicePath(7, pty.slavePath());
    }
};

} // namespace

// The logger is unplugged while it owes the first sensor's data: the lost
// line is said once, and the next click reads from the logger plugged back.
TEST_F(DataReadWindowSerialTest, BlockProtocolReadsAgainAfterALostLine)
{
    logger->BlockAnswers["F0001G0001"] = {QByteArray()}; // never answered
    Open("02500", "025/Brixomat2\r\n");
    // Once sensor 0001 has been asked, closing the master side drops the line while the answer is
    // owed.
    WhenReady(*window, [this] {
        if (!logger->Requests().contains("F0001G0001"))
            return false;
        pty.closeMaster();
        return true;
    });
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButRead->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The lost line is reported once. No file is written and Read is enabled again.
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(8200));
    EXPECT_TRUE(RawFiles().isEmpty());
    EXPECT_TRUE(window->ButRead->isEnabled());

    TReplugged back;
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButRead->click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Kind, mtInformation);
    // The second click reaches the replugged logger and reads sensor 0001 from it.
    EXPECT_TRUE(back.logger.Requests().contains("F0001G0001"));
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith("ZV AB000047110001")) << files[0].toStdString();
    EXPECT_EQ(LastRead(), "20261203000000");
}

// Over ZAV-ML the wait for data ends as soon as the line hangs up, with the
// same one message and no time-out boxes; the next click reads again.
TEST_F(DataReadWindowSerialTest, ZavMlSaysALostLineAtOnceAndReadsAgain)
{
    // The answer is the first 40 bytes of the XML, followed by an entry marked as the end of the
    // script.
    logger->Script[ZmlSensorRequest] = {{0, SerialXml.left(40), false},
                                        {0, {}, true}}; // the rest never comes
    ZMLKomDataFormat = true;
    Open("02800", "028/Korvo1000 V2.72\r\n");
    window->WaitDivisor = 1; // the read's own silence budget is minutes
    QElapsedTimer sinceUnplug;
    WhenReady(*window, [this, &sinceUnplug] {
        if (!logger->Requests().contains("CL/" + ZmlSensorRequest))
            return false;
        pty.closeMaster();
        // Timing starts at the hang-up, so the check below measures how long the window takes to
        // notice it.
        sinceUnplug.start();
        return true;
    });
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButRead->click();
    ASSERT_TRUE(sinceUnplug.isValid());
    // The read ends well within 30 s of the hang-up. The wait is cut by the lost line, not by its
    // silence budget.
    EXPECT_LT(sinceUnplug.elapsed(), 30000);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(8200));
    EXPECT_TRUE(RawFiles().isEmpty());
    EXPECT_TRUE(LastRead().isEmpty());

    TReplugged back;
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButRead->click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Kind, mtInformation);
    EXPECT_TRUE(back.logger.Requests().contains("CL/" + ZmlSensorRequest));
    ASSERT_EQ(RawFiles().size(), 1);
    EXPECT_EQ(LastRead(), "20261207235959");
}

// Cancel while the logger sends says so: a cancelled read must not look
// like one that found no data.
TEST_F(DataReadWindowSerialTest, ZavMlCancelSaysUserBreak)
{
    logger->Script[ZmlSensorRequest] = {{0, SerialXml.left(40), false}, {0, {}, true}};
    ZMLKomDataFormat = true;
    Open("02800", "028/Korvo1000 V2.72\r\n");
    // The break button is clicked while the logger has sent part of the answer.
    WhenReady(*window, [this] {
        if (!logger->Requests().contains("CL/" + ZmlSensorRequest))
            return false;
        window->ButEndeBreak->click();
        return true;
    });
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButRead->click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The cancel is reported as a user break, framed by ">>>" and "<<<".
    EXPECT_EQ(dialogs.Messages[0].Text, ">>> " + LangText(626) + " <<<");
    EXPECT_TRUE(RawFiles().isEmpty());
    EXPECT_TRUE(LastRead().isEmpty());
    // After the cancel, Read is enabled and the break button shows its idle text.
    EXPECT_TRUE(window->ButRead->isEnabled());
    EXPECT_EQ(window->ButEndeBreak->text(), LangText(69));
}

namespace {

// Notes what the main window's status line and the read-out window's bar
// show when the read's result is told.
class TReadResultWatcher final : public TDialogService
{
public:
    // The watcher installs itself as the dialog service and puts back the previous one when
    // destroyed. Copying is deleted so that restore cannot run twice.
    TReadResultWatcher(const TFakeKomWindow& kom, const QProgressBar& bar) : kom_(kom), bar_(bar)
    {
        previous_ = SetDialogService(this);
    }
    ~TReadResultWatcher() override { SetDialogService(previous_); }
    TReadResultWatcher(const TReadResultWatcher&) = delete;
    TReadResultWatcher& operator=(const TReadResultWatcher&) = delete;

    QByteArrayList Status;
    QList<int> Bar;
    // Notes the first status panel and the bar value at the moment a message is shown, then
    // answers Ok.
    int MessageDlg(const TMessageDlgRequest&) override
    {
        Status << kom_.Panels[0];
        Bar << bar_.value();
        return mrOk;
    }
    void ShowMessage(const QString&) override {}
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }

protected:
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString AskExistingDirectory(const QString&, const QString&) override { return {}; }
    QStringList AskOpenFileNames(const QString&, const QString&, const QString&) override { return {}; }

private:
    const TFakeKomWindow& kom_;
    const QProgressBar& bar_;
    TDialogService* previous_ = nullptr;
};

} // namespace

TEST_F(DataReadWindowSerialTest, AFinishedReadLeavesNoStatusTextOrFullBarBehind)
{
    logger->Script["DATA/STR/20261201000000/20261207235959/0001"] = SimAnswer(SerialXml + "\r\nDONE\r\n");
    logger->Script["EVENT/STR/20261201000000/20261207235959"] = SimAnswer(SerialXml + "\r\nDONE\r\n");
    ZMLKomDataFormat = ZMLKomTransmitINFO = true;
    Open("02800", "028/Korvo1000 V2.72\r\n");
    window->DatePickerStart->setDate(QDate(2026, 12, 1));
    window->TimePickerStart->setTime(QTime(0, 0));
    // The watcher is created after Open, so only the read's messages reach it.
    TReadResultWatcher watcher(komWindow, *window->ProgBarDaten);
    // Cleared so the history holds only what the read shows.
    komWindow.StatusHistory.clear();
    window->ButRead->click();
    ASSERT_EQ(RawFiles().size(), 2);
    // "INFO" appears in the status history while that entry is read, yet the status line and the
    // bar are empty by the time the single result message shows and after it.
    EXPECT_TRUE(komWindow.StatusHistory.contains("INFO")) << "the entry read showed while it was read";
    ASSERT_EQ(watcher.Status.size(), 1);
    EXPECT_EQ(watcher.Status[0], QByteArray()) << "the result is told with the status line cleared";
    EXPECT_EQ(watcher.Bar[0], 0);
    EXPECT_TRUE(komWindow.Panels[0].isEmpty());
    EXPECT_EQ(window->ProgBarDaten->value(), 0);
}
