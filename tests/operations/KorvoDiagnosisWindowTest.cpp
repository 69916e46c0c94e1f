// The IP logger's diagnosis window against the simulated loggers: the
// initial load over a serial line and over IP, the task-log pages with their
// filter and hints, the start-up timer's page fetches, the buttons and the
// captions in the four languages.
#include "common/MessageDlg.h"
#include "support/QueuedDialogService.h"
#include "operations/KorvoDiagnosisWindow.h"

#include "DiagTestClock.h"
#include "comm/KomObj.h"
#include "common/Crc16.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "operations/DiagCommand.h"
#include "operations/OnlineOperations.h"
#include "platform/SerialPortMap.h"
#include "support/CaptionWalk.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"
#include "support/TempDir.h"
#include "support/VisibleControls.h"
#include "support/WhenReady.h"
#include "support/WidgetItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Slot records with their correct CRC.
QByteArray WithCrc(const QByteArray& records)
{
    // The CRC is taken over the records with one 0x02 byte in front, but only the records are
    // returned, so the checksum covers a byte that the answer itself does not carry.
    const QByteArray framed = "\x02" + records;
    const uint16_t crc = CalcCRC16Str(framed, int(framed.size()));
    // The two CRC bytes are swapped before the value is printed in decimal: a CRC of 0x1234
    // becomes 0x3412 and is appended as "CRC13330".
    return records + "CRC" + QByteArray::number(uint16_t((crc >> 8) | (crc << 8)));
}
// The serial and the IP tests share this answer. The initial-load tests compare
// kom->ZelDLSlotInfoString with it, with "\r\n" added only on the serial line, where the simulated
// answer carries the line end.
const QByteArray SlotAnswer = WithCrc("S001M105;S002M103;S003M001;S004M002;S005M008;");

// Lets events through until cond holds; false after a generous time-out.
bool WaitFor(const std::function<bool()>& cond)
{
    // Polls cond with events processed in slices of up to 20 ms, so the timers and socket signals
    // of the window and the simulators run while the test waits.
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        // The limit is 120000 ms, two minutes, and it is only checked between slices, so one
        // processEvents call can run past it.
        if (t.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Each test gets its own temporary directory, pty pair, fake kom window and TKomObj. The simulated
// loggers and the window exist only once a helper has created them.
class KorvoDiagnosisTest : public ::testing::Test
{
protected:
    // The port number under which the pty's slave path is registered with the serial port map, and
    // which the kom object then opens.
    static constexpr int PortNr = 7;

    void SetUp() override
    {
        // Both directory globals point at the test's temporary directory, with a separator
        // appended here.
        ProgDir = temp.path() + "/";
        DataDir = ProgDir;
        // The device family flags are set from a fixed device number before any window is built.
        SetFamilyFlagsFromSelDeviceNo("02800");
        // The window reads the PC clock through DiagClock, so every time it takes from there is
        // DiagTestNow. The tests expect 2026-03-03 14:05:09 and values derived from it: two hours
        // earlier gives 12:05:09, one day earlier gives 2026-03-02 14:05:09.
        DiagClock = [] { return DiagTestNow; };
        // The window reaches the link only through the global KomObj; the fixture owns the object
        // through kom.
        kom = std::make_unique<TKomObj>();
        kom->Window = &komWindow;
        KomObj = kom.get();
    }
    void TearDown() override
    {
        // The window goes first, while the link and the simulators it may still address are alive.
        // KomObj is cleared before kom is destroyed, so the global never points at a freed object.
        window.reset();
        // Only the serial tests create logger; the IP simulator is left to its unique_ptr.
        if (logger)
            logger->Stop();
        kom->CloseVerbindung();
        kom->ClosePort();
        KomObj = nullptr;
        kom.reset();
    }

    // The serial line to the simulated logger, which knows the load's commands.
    TSimLogger& StartSerial(const std::function<void(TSimLogger&)>& configure = {})
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void, and this one returns a reference.
        EXPECT_TRUE(pty.ok());
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        // The pty's slave side is opened as if it were serial port PortNr. The simulated logger
        // works on the master side.
        map.SetDevicePath(PortNr, pty.slavePath());
        kom->KomPar.Port.ComNr = PortNr;
        kom->KomPar.Port.KomTyp = KomTypRS232;
        kom->KomPar.Port.Baudrate = 115200;
        // The derived flags are recomputed after each change of KomTyp, as in StartIP and
        // CaptionNamesTheLink.
        kom->DeriveKomTypFlags();
        EXPECT_TRUE(kom->OpenPort());
        logger = std::make_unique<TSimLogger>(pty);
        // Script keys are the commands without their "CL/" prefix, while Requests() reports them
        // with it. The 14:00 event key matches the time that TIME/GET returns. The 13:00 key is
        // one hour earlier, which is where the events overview starts.
        logger->Script = {
            {"DEVICE", SimAnswer("KORVO/K1000/HW3/V2.10/OPT:GSM,LAN\r\n")},
            {"TIME/GET", SimAnswer("20260303140000\r\n")},
            {"EVENT/GET/20260303140000",
             SimAnswer("<Status batteryVoltage=\"12.6\" temperature=\"21\"/>\r\nDONE\r\n")},
            {"SLOT", SimAnswer(SlotAnswer + "\r\n")},
            {"ERROR", SimAnswer("E12 sensor\r\n")},
            {"SCAN", SimAnswer("A: ANALOG\r\n")},
            {"MAC/GET", SimAnswer("00:11:22:33:44:55\r\n")},
            {"FACTORY", SimAnswer("TYPE:K1000\r\nSNR: 4711\r\n")},
            {"EVENT/GET/20260303130000",
             SimAnswer("<Event type=\"7\" t=\"13:10\">Power on</Event>\r\nDONE\r\n")},
        };
        // configure runs after the default script is set and before Start, so a test can replace
        // entries, add new ones or empty them.
        if (configure)
            configure(*logger);
        logger->Start();
        return *logger;
    }
    // The simulated IP logger with the load's pages; the link is open.
    TSimIPLogger& StartIP()
    {
        ip = std::make_unique<TSimIPLogger>();
        EXPECT_TRUE(ip->Start());
        // Each page is wrapped in a 200 OK response; tests overwrite single pages afterwards with
        // other statuses.
        const auto page = [this](const QByteArray& name, const QByteArray& body) {
            ip->SetPage(name, SimHttpStatus(200, "OK", body));
        };
        page("terminal.html?command=cldevice", "KORVO/K500/V1.90");
        page("getdatetime.html",
             "<Status time=\"2026-03-03T14:00:00.000\" deviceType=\"K500-LAN\" batteryVoltage=\"12.1\"/>");
        page("terminal.html?command=clslot", SlotAnswer);
        page("terminal.html?command=clerror", "none");
        page("terminal.html?command=clscan", "scan");
        page("terminal.html?command=clfactory", "SER:815");
        page("getevents.html", "<Event type=\"2\" t=\"13:30\">Reset</Event>");
        // Unlike the serial helper, this one also opens the link itself with OpenVerbindung, not
        // only the port.
        kom->KomPar.Port.KomTyp = KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = ip->Address();
        // The simulator's address is the first entry of PCIPAdr; the caption test shows that the
        // IP caption names this entry.
        PCIPAdr = {ip->Address(), "10.0.0.9"};
        EXPECT_TRUE(kom->OpenPort());
        EXPECT_TRUE(kom->OpenVerbindung(false));
        return *ip;
    }
    // By default the start-up timer is stopped, so pages are read only when a test calls a fetch
    // method. keepTimer lets the window run its own initial load. Each call destroys the previous
    // window.
    TKorvoDiagnosisWindow& MakeWindow(bool keepTimer = false)
    {
        window = std::make_unique<TKorvoDiagnosisWindow>(nullptr);
        if (!keepTimer)
            window->StartupTimer->stop();
        return *window;
    }
    // The request targets the IP simulator has received, in order; StartIP must have run.
    QByteArrayList Targets() const
    {
        QByteArrayList targets;
        for (const TSimHttpRequest& r : ip->Requests())
            targets << r.Target;
        return targets;
    }
    // A user's choice in a drop-down.
    static void Choose(QComboBox* box, const QString& entry)
    {
        const int index = box->findText(entry);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Members are destroyed in reverse order, so the window, if TearDown has not already reset it,
    // goes before the simulators and the link.
    TestTempDir temp;
    PtyPair pty;
    TFakeKomWindow komWindow;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    std::unique_ptr<TSimIPLogger> ip;
    std::unique_ptr<TKorvoDiagnosisWindow> window;
};

// The start-up timer runs the whole load. The filled events overview is taken as the sign that the
// load has finished.
TEST_F(KorvoDiagnosisTest, InitialLoadOverASerialLine)
{
    StartSerial();
    TKorvoDiagnosisWindow& w = MakeWindow(true);
    ASSERT_TRUE(WaitFor([&] { return w.EventsOverviewMemo->toPlainText() != ""; }));

    EXPECT_TRUE(w.initialLoadDone);
    // The device type comes from the FACTORY answer, with a suffix appended by the slot step.
    EXPECT_EQ(w.DeviceTypeLabel->text(), "K1000 (A135)");
    EXPECT_EQ(w.FirmwareVersionLabel->text(), "V2.10");
    EXPECT_EQ(w.OptionsLabel->text(), "GSM,LAN");
    EXPECT_EQ(w.LoggertimeLabel->text(), "2026-03-03T14:00:00");
    EXPECT_EQ(w.BatteryVoltageLabel->text(), "12.6");
    EXPECT_EQ(w.TemperatureLabel->text(), "21");
    EXPECT_EQ(kom->ZelDLSlotInfoString, SlotAnswer + "\r\n");
    EXPECT_EQ(w.ErrorsMemo->toPlainText(), "E12 sensor\n");
    EXPECT_EQ(w.SlotMemo->toPlainText(), "A: ANALOG\n");
    EXPECT_EQ(w.MacAdrLabel->text(), "00:11:22:33:44:55");
    EXPECT_EQ(w.SerialLabel->text(), "4711");
    // The events overview starts an hour before the logger's time.
    EXPECT_EQ(w.EventsOverviewMemo->toPlainText(), "13:10 7 Power on");
    const QByteArrayList requests = logger->Requests();
    // The logger time is 14:00:00, so the overview asks from 13:00:00 on.
    EXPECT_TRUE(requests.contains("CL/EVENT/GET/20260303130000"));
    // Nothing is fetched but the General page.
    EXPECT_FALSE(requests.contains("CL/GETIPCONINFO"));
    EXPECT_FALSE(requests.contains("CL/MODEMSTATUS"));
}

// Each script entry is made unreadable or silent, to show that the field it feeds keeps "---"
// while the later steps still run.
TEST_F(KorvoDiagnosisTest, UnreadableSerialAnswersLeaveTheirFields)
{
    StartSerial([](TSimLogger& l) {
        l.Script["DEVICE"] = SimAnswer("KORVO/K1000\r\n");
        l.Script["TIME/GET"] = SimAnswer("20260303250000\r\n"); // hour 25
        l.Script["ERROR"] = {};                                 // says nothing
        l.Script["FACTORY"] = SimAnswer("TYPE:K1000\r\n");
    });
    TKorvoDiagnosisWindow& w = MakeWindow();
    // Parsed directly first, so the labels can be checked against the device answer alone, before
    // the full load overwrites anything.
    w.ParseDeviceAnswer("KORVO/K1000\r\n");
    for (QLabel* label : {w.DeviceTypeLabel, w.FirmwareVersionLabel, w.OptionsLabel})
        EXPECT_EQ(label->text(), "---");
    w.FetchGeneralInfo();

    // Hour 25 is no time: the next request starts from the PC clock.
    const QByteArrayList requests = logger->Requests();
    // The status request falls back to the PC clock, 2026-03-03 14:05:09, because the logger's
    // time failed to parse.
    EXPECT_TRUE(requests.contains("CL/EVENT/GET/20260303140509"));
    EXPECT_EQ(w.LoggertimeLabel->text(), "---");
    EXPECT_EQ(w.FirmwareVersionLabel->text(), "---");
    // Only the slot step writes to the device type.
    EXPECT_EQ(w.DeviceTypeLabel->text(), "--- (A135)");
    EXPECT_TRUE(w.ErrorsMemo->toPlainText().isEmpty());
    EXPECT_EQ(w.SlotMemo->toPlainText(), "A: ANALOG\n");
    EXPECT_TRUE(requests.contains("CL/FACTORY"));
    EXPECT_EQ(w.SerialLabel->text(), "---");
    // With Loggertime unknown the overview asks for two hours of the PC clock.
    EXPECT_TRUE(requests.contains("CL/EVENT/GET/20260303120509"));
    EXPECT_EQ(w.EventsOverviewMemo->toPlainText(), "---");
}

// One page after another over the serial line, ending with the line being cut.
TEST_F(KorvoDiagnosisTest, PagesOverASerialLineUntilItIsCut)
{
    StartSerial([](TSimLogger& l) {
        // The HTTP-info answer comes in two parts, the second one delayed. Both lines must still
        // arrive as one answer.
        l.Script["GETHTTPINFO"] = {{0, "0303120000: (3) post\r\n"},
                                   {30, "0303120001: (3) FAIL CODE: 8\r\nDONE\r\n"}};
        l.Script["COMMSTATS"] = SimAnswer("<CommModule name=\"GSM\">\r\n<Fail>1</Fail>\r\nDONE\r\n");
        l.Script["MEMDUMP"] = SimAnswer("0000: 00 11\r\nDONE\r\n");
    });
    // The fastest rate keeps the wait for a lost answer short.
    kom->KomPar.Port.Baudrate = 1000000;
    TKorvoDiagnosisWindow& w = MakeWindow();
    w.FetchHTTPInfo();
    // Only the FAIL CODE line counts as an error. Its "0303120001" stamp is shown as "2026-03-03
    // 12:00:01"; the DONE line appears in neither list.
    EXPECT_EQ(Items(w.HTTP.ErrorsListBox), QStringList{"2026-03-03 12:00:01: (3) FAIL CODE: 8"});
    EXPECT_EQ(w.HTTP.FullListBox->count(), 2);
    w.FetchCommStats();
    // The summary shows the module name, then each counter indented by one space. The full list
    // keeps the raw lines, DONE included.
    EXPECT_EQ(Items(w.CommStatsListBox), (QStringList{"GSM", " Fail: 1"}));
    EXPECT_EQ(Items(w.CommStatsFullListBox),
              (QStringList{"<CommModule name=\"GSM\">", "<Fail>1</Fail>", "DONE"}));
    w.MemDumpButtonClick();
    EXPECT_TRUE(w.MemDumpMemo->toPlainText().startsWith("0000: 00 11"));
    EXPECT_TRUE(logger->Requests().contains("CL/GETHTTPINFO"));

    // A cut line: the next page finds nothing and shows so; the lost line
    // is named once.
    logger->Stop();
    pty.closeMaster();
    // The queued service answers the one expected message with mrOk, so no dialog blocks the test.
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    w.FetchFTPInfo();
    EXPECT_EQ(Items(w.FTP.FullListBox), QStringList{"---"});
    EXPECT_EQ(Items(w.FTP.TaskComboBox), QStringList{"---"});
    // The override cursor must be restored even when the fetch fails.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages.first().Text, LangText(8200));
    EXPECT_TRUE(w.LineLost());
}

// The answer is held until Release, so the clicks arrive while the window is still waiting for
// GETHTTPINFO.
TEST_F(KorvoDiagnosisTest, ClicksDuringACommandSendNothingInBetween)
{
    StartSerial([](TSimLogger& l) {
        TSimPart held{0, "0303120000: (3) post\r\nDONE\r\n"};
        held.Held = true;
        l.Script["GETHTTPINFO"] = {held};
    });
    TKorvoDiagnosisWindow& w = MakeWindow();
    w.PageControl->setCurrentWidget(w.DetailsTabSheet);
    w.DetailsPageControl->setCurrentWidget(w.HTTP.Sheet);
    // Switching pages can start the timer, which would fetch by itself; it is stopped again here.
    w.StartupTimer->stop();
    QObject clicker;
    // The lambda returns false until the logger has seen the command. Its clicks and its page
    // switch therefore land in the middle of the pending exchange.
    WhenReady(clicker, [&] {
        if (!logger->Requests().contains("CL/GETHTTPINFO"))
            return false;
        w.ButRefreshClick();
        w.MemDumpButton->click();
        w.GeneralPageControl->setCurrentWidget(w.IPConfigTabSheet);
        logger->Release();
        return true;
    });
    // FetchHTTPInfo has to process events while it waits, because the release happens inside it.
    // Afterwards there is a single GETHTTPINFO, and no MEMDUMP or IPCONFIG was sent.
    w.FetchHTTPInfo();
    EXPECT_EQ(w.HTTP.FullListBox->count(), 1);
    const QByteArrayList requests = logger->Requests();
    EXPECT_EQ(requests.count("CL/GETHTTPINFO"), 1);
    EXPECT_FALSE(requests.contains("CL/MEMDUMP"));
    EXPECT_FALSE(requests.contains("CL/IPCONFIG"));
}

TEST_F(KorvoDiagnosisTest, InitialLoadOverIP)
{
    TSimIPLogger& logger = StartIP();
    // The MAC page answers 404, to check how a failing page looks in a label.
    logger.SetPage("terminal.html?command=clmacget", SimHttpStatus(404, "Not Found", "no MAC"));
    TKorvoDiagnosisWindow& w = MakeWindow();
    // The caption ends with two spaces and the simulator's address in brackets.
    EXPECT_TRUE(w.windowTitle().endsWith("  (" + QString::fromLatin1(logger.Address()) + ")"));
    w.FetchGeneralInfo();

    // Over IP, the device type is the deviceType attribute from getdatetime, not the cldevice
    // answer.
    EXPECT_EQ(w.DeviceTypeLabel->text(), "K500-LAN (A135)");
    EXPECT_EQ(w.FirmwareVersionLabel->text(), "V1.90");
    EXPECT_EQ(w.LoggertimeLabel->text(), "2026-03-03T14:00:00");
    EXPECT_EQ(w.BatteryVoltageLabel->text(), "12.1");
    // getdatetime carries no temperature, so the label stays "---".
    EXPECT_EQ(w.TemperatureLabel->text(), "---");
    // Unlike on the serial line, no "\r\n" is appended here.
    EXPECT_EQ(kom->ZelDLSlotInfoString, SlotAnswer);
    // A failing page shows its error text.
    EXPECT_EQ(w.MacAdrLabel->text(), "Response code: 404\r\nno MAC");
    EXPECT_EQ(w.SerialLabel->text(), "815");
    EXPECT_EQ(w.EventsOverviewMemo->toPlainText(), "13:30 2 Reset");
    const QByteArrayList targets = Targets();
    // Again one hour before the logger time of 14:00:00.
    EXPECT_TRUE(targets.contains("/getevents.html?start=20260303130000"));
    EXPECT_TRUE(targets.contains("/getdatetime.html"));

    // A failing task-log page shows "---".
    logger.SetPage("terminal.html?command=clgethttpinfo",
                   SimHttpStatus(500, "Internal Server Error", "busy"));
    w.FetchHTTPInfo();
    EXPECT_EQ(Items(w.HTTP.FullListBox), QStringList{"---"});
    EXPECT_TRUE(Items(w.HTTP.ErrorsListBox).isEmpty());
}

// No load has run, so the overview uses the PC clock minus two hours: 14:05:09 becomes 12:05:09.
TEST_F(KorvoDiagnosisTest, EventsOverviewWithoutLoggerTime)
{
    StartIP();
    TKorvoDiagnosisWindow& w = MakeWindow();
    ASSERT_EQ(w.LoggertimeLabel->text(), "---");
    w.FetchEventsOverview();
    EXPECT_EQ(Targets().last(), "/getevents.html?start=20260303120509");
}

TEST_F(KorvoDiagnosisTest, TaskLogFilterErrorsAndHints)
{
    TSimIPLogger& logger = StartIP();
    // Five stamped lines from tasks 10, 2, 1, 12 and 2, plus one short line that is dropped.
    logger.SetPage("terminal.html?command=clgethttpinfo",
                   SimHttpStatus(200, "OK",
                                 "0303120000: (10) post started\r\n"
                                 "0303120001: (2) send FAIL CODE: 404\r\n"
                                 "0303120002: (1) an error in lower case\r\n"
                                 "0303120003: (12) post done\r\n"
                                 "0303120004: (2) FAIL CODE: 31\r\n"
                                 "short\r\n"));
    logger.SetPage("terminal.html?command=clgetipconinfo", SimHttpStatus(200, "OK",
                                                                         "0303110000: (1) dial\r\n"
                                                                         "0303110001: (12) dial\r\n"));
    TKorvoDiagnosisWindow& w = MakeWindow();
    w.FetchHTTPInfo();

    // The task numbers are sorted by value (1, 2, 10, 12), not as text, and "---" comes first.
    EXPECT_EQ(Items(w.HTTP.TaskComboBox), (QStringList{"---", "1", "2", "10", "12"}));
    EXPECT_EQ(w.HTTP.FullListBox->count(), 5);
    // A lower-case "error" makes a line an error line, just as "FAIL CODE" does.
    EXPECT_EQ(Items(w.HTTP.ErrorsListBox), (QStringList{"2026-03-03 12:00:01: (2) send FAIL CODE: 404",
                                                        "2026-03-03 12:00:02: (1) an error in lower case",
                                                        "2026-03-03 12:00:04: (2) FAIL CODE: 31"}));
    EXPECT_EQ(w.httpInfoList.Count(), 5);

    // The hint of an HTTP error line; a code not in the table clears it.
    w.HTTPErrorsListBox->setCurrentRow(0);
    emit w.HTTPErrorsListBox->itemClicked(w.HTTPErrorsListBox->item(0));
    EXPECT_EQ(w.HTTPErrorsListBox->toolTip(), "404: Not found");
    w.HTTPErrorsListBox->setCurrentRow(1);
    emit w.HTTPErrorsListBox->itemClicked(w.HTTPErrorsListBox->item(1));
    // The second line carries no code, and the hint from before stays.
    EXPECT_EQ(w.HTTPErrorsListBox->toolTip(), "404: Not found");
    w.HTTPErrorsListBox->setCurrentRow(2);
    emit w.HTTPErrorsListBox->itemClicked(w.HTTPErrorsListBox->item(2));
    // Code 31 is not in the table, so the hint is cleared.
    EXPECT_TRUE(w.HTTPErrorsListBox->toolTip().isEmpty());

    // A double click finds the line in the full list.
    w.HTTP.ErrorsListBox->setCurrentRow(1);
    // Row 1 of the errors is the 12:00:02 line, which is row 2 of the full list.
    emit w.HTTP.ErrorsListBox->itemDoubleClicked(w.HTTP.ErrorsListBox->item(1));
    EXPECT_EQ(w.HTTP.FullListBox->currentRow(), 2);

    // Task 1 is "(1)": not the lines of task 12, and on every later refill.
    Choose(w.HTTP.TaskComboBox, "1");
    // The filter is kept in the window, not in the page.
    EXPECT_EQ(w.filterTaskNr, "1");
    EXPECT_EQ(Items(w.HTTP.FullListBox), QStringList{"2026-03-03 12:00:02: (1) an error in lower case"});
    w.FetchConnectionInfo();
    // The Connection page is refilled under the same filter: "(12) dial" is dropped, even though
    // its own drop-down still shows "---".
    EXPECT_EQ(Items(w.Connection.FullListBox), QStringList{"2026-03-03 11:00:00: (1) dial"});
    EXPECT_EQ(w.Connection.TaskComboBox->currentText(), "---");
    Choose(w.HTTP.TaskComboBox, "---");
    EXPECT_EQ(w.HTTP.FullListBox->count(), 5);

    // Refresh clears the filter before it reads the page in front.
    Choose(w.Connection.TaskComboBox, "12");
    w.PageControl->setCurrentWidget(w.DetailsTabSheet);
    w.DetailsPageControl->setCurrentWidget(w.Connection.Sheet);
    // Stopped so that no automatic fetch adds to the request count checked below.
    w.StartupTimer->stop();
    const int before = logger.RequestCount();
    w.ButRefreshClick();
    EXPECT_TRUE(w.filterTaskNr.isEmpty());
    EXPECT_EQ(w.Connection.FullListBox->count(), 2);
    // Exactly one request, for the Connection page in front, after the filter was cleared; both
    // lines come back.
    EXPECT_EQ(logger.RequestCount(), before + 1);
}

TEST_F(KorvoDiagnosisTest, DetailsPagesAreFetchedWhenFirstShown)
{
    TSimIPLogger& logger = StartIP();
    logger.SetPage("terminal.html?command=clgetipconinfo",
                   SimHttpStatus(200, "OK", "0303110000: (1) dial\r\n"));
    logger.SetPage("terminal.html?command=clcommstats",
                   SimHttpStatus(200, "OK", "<CommModule name=\"LAN\">\r\n<Good>5</Good>\r\n"));
    TKorvoDiagnosisWindow& w = MakeWindow();
    // Set by hand, as the timer-driven load would set it, since this test does not run that load.
    w.initialLoadDone = true;

    const auto count = [&](const QByteArray& target) { return Targets().count(target); };
    w.PageControl->setCurrentWidget(w.DetailsTabSheet);
    // Showing Details brings the Connection sub-page to the front. Its fetch runs from the event
    // loop, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return w.Connection.FullListBox->count() > 0; }));
    EXPECT_EQ(count("/terminal.html?command=clgetipconinfo"), 1);

    w.DetailsPageControl->setCurrentWidget(w.CommStatsTabSheet);
    ASSERT_TRUE(WaitFor([&] { return w.CommStatsFullListBox->count() > 0; }));
    EXPECT_EQ(Items(w.CommStatsListBox), (QStringList{"LAN", " Good: 5"}));

    // Shown again, a filled page is not fetched again.
    w.DetailsPageControl->setCurrentWidget(w.Connection.Sheet);
    // Once the timer is idle, any fetch it might start has already happened; the count still shows
    // the single first one.
    ASSERT_TRUE(WaitFor([&] { return !w.StartupTimer->isActive(); }));
    EXPECT_EQ(count("/terminal.html?command=clgetipconinfo"), 1);

    // Values and Merge have their own buttons: no Refresh there.
    EXPECT_FALSE(w.ButRefresh->isHidden());
    w.DetailsPageControl->setCurrentWidget(w.ValuesTabSheet);
    EXPECT_TRUE(w.ButRefresh->isHidden());
    w.DetailsPageControl->setCurrentWidget(w.MergeTabSheet);
    EXPECT_TRUE(w.ButRefresh->isHidden());
    w.PageControl->setCurrentWidget(w.GeneralTabSheet);
    EXPECT_FALSE(w.ButRefresh->isHidden());
    w.PageControl->setCurrentWidget(w.ExpertTabSheet);
    EXPECT_FALSE(w.ChkBoxRTF->isHidden());
}

TEST_F(KorvoDiagnosisTest, ButtonsAndSubPagesOfPlainAnswers)
{
    TSimIPLogger& logger = StartIP();
    // Each answer names its own page, so every memo shows which page was read.
    for (const char* page : {"terminal.html?command=clmemdump", "terminal.html?command=clobjdump",
                             "lastvalues.xml", "getinstvalues.html", "terminal.html?command=clgetcsq",
                             "terminal.html?command=clmodemstatus", "terminal.html?command=clipconfig"})
        logger.SetPage(page, SimHttpStatus(200, "OK", QByteArray("answer of ") + page));
    TKorvoDiagnosisWindow& w = MakeWindow();

    w.MemDumpButton->click();
    EXPECT_EQ(w.MemDumpMemo->toPlainText(), "answer of terminal.html?command=clmemdump");
    w.ObjDumpButton->click();
    EXPECT_EQ(w.ObjDumpMemo->toPlainText(), "answer of terminal.html?command=clobjdump");
    w.LastValuesButton->click();
    EXPECT_EQ(w.ValuesMemo->toPlainText(), "answer of lastvalues.xml");
    w.InstValuesButton->click();
    // The last-values and instant-values buttons both write into ValuesMemo.
    EXPECT_EQ(w.ValuesMemo->toPlainText(), "answer of getinstvalues.html");
    w.FetchEvents();
    // The events start one day before the PC clock: 2026-03-02 14:05:09.
    EXPECT_EQ(Targets().last(), "/getevents.html?start=20260302140509");

    // The modem page is read when first shown: status, then signal quality.
    w.GeneralPageControl->setCurrentWidget(w.ModemStatusTabSheet);
    // The two answers are joined by a newline, status first.
    EXPECT_EQ(w.ModemStatusMemo->toPlainText(),
              "answer of terminal.html?command=clmodemstatus\nanswer of terminal.html?command=clgetcsq");
    w.GeneralPageControl->setCurrentWidget(w.IPConfigTabSheet);
    EXPECT_EQ(w.IPConfigMemo->toPlainText(), "answer of terminal.html?command=clipconfig");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(KorvoDiagnosisTest, MemoryPageBusyStateAndExit)
{
    // No simulator is started; only the widgets and the cancel flag are checked.
    TKorvoDiagnosisWindow& w = MakeWindow();
    const int memory = w.DetailsPageControl->indexOf(w.DumpTabSheet);
    EXPECT_FALSE(w.DetailsPageControl->isTabVisible(memory));
    // Ctrl+D toggles the memory tab: the first press shows it, the second hides it again.
    QKeyEvent ctrlD(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    QApplication::sendEvent(&w, &ctrlD);
    EXPECT_TRUE(w.DetailsPageControl->isTabVisible(memory));
    QApplication::sendEvent(&w, &ctrlD);
    EXPECT_FALSE(w.DetailsPageControl->isTabVisible(memory));

    w.show();
    // The window is shown first, because the last check tests whether it is visible.
    w.SetControlsBusy();
    EXPECT_FALSE(w.ButRefresh->isEnabled());
    EXPECT_FALSE(w.FullDiagnosisButton->isEnabled());
    EXPECT_EQ(w.ButEnde->text(), LangText(90));
    EXPECT_EQ(w.StatusBar1->currentMessage(), LangText(5704) + "...");
    // Exit while the report runs cancels it and keeps the window.
    w.ButEnde->click();
    // While busy, the exit button only sets the link's cancel flag.
    EXPECT_TRUE(kom->OP1AbbruchFlag);
    EXPECT_TRUE(w.isVisible());
    w.SetControlsIdle();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Back to idle, the button gets its first caption again, and a click closes the window.
    EXPECT_EQ(w.ButEnde->text(), LangText(69));
    EXPECT_TRUE(w.StatusBar1->currentMessage().isEmpty());
    w.ButEnde->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(KorvoDiagnosisTest, CaptionNamesTheLink)
{
    struct Case
    {
        int komTyp;
        QString end;
    };
    // The IP caption names the first PCIPAdr entry.
    PCIPAdr = {"192.168.1.5", "10.0.0.9"};
    for (const Case& c : {Case{KomTypIP, "Diagnosis  (192.168.1.5)"}, Case{KomTypUSB, "Diagnosis  (USB)"},
                          Case{KomTypRS232, "Diagnosis"}}) {
        // Set before each MakeWindow, which builds a new window whose captions follow the current
        // offset.
        LanguageOffset = 10000;
        kom->KomPar.Port.KomTyp = c.komTyp;
        kom->DeriveKomTypFlags();
        EXPECT_EQ(MakeWindow().windowTitle(), "Korvo 1000  -  " + c.end);
    }
}

TEST_F(KorvoDiagnosisTest, InstalledForOperation27)
{
    InstallOnlineOperations();
    // After installation, the creator function returns this window type.
    std::unique_ptr<TFrmKorvoDiagnosis> w(CreateFrmKorvoDiagnosis(nullptr));
    EXPECT_NE(dynamic_cast<TKorvoDiagnosisWindow*>(w.get()), nullptr);
}

// The parameter is the LanguageOffset, with four values below.
class KorvoDiagnosisCaptions : public KorvoDiagnosisTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(KorvoDiagnosisCaptions, FromTheTableAndNotCut)
{
    LanguageOffset = GetParam();
    // The lexicon is built from the current language table at this offset.
    const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
    // No link: the pages shown read nothing.
    KomObj = nullptr;
    TKorvoDiagnosisWindow& w = MakeWindow();
    // The memory tab is made visible directly, so its captions are checked too.
    w.DetailsPageControl->setTabVisible(w.DetailsPageControl->indexOf(w.DumpTabSheet), true);
    w.show();
    // These labels show logger values rather than captions; the set is handed to both checks.
    const QSet<QString> values = {"DeviceTypeLabel", "FirmwareVersionLabel", "OptionsLabel",
                                  "LoggertimeLabel", "BatteryVoltageLabel",  "TemperatureLabel",
                                  "MacAdrLabel",     "SerialLabel"};
    QStringList unexplained;
    const auto note = [&](QWidget* root) { unexplained << lexicon.Unexplained(root, values); };
    note(&w);
    // The top-level tabs are walked as they are. The Details and General tab widgets are walked
    // after their parent page has been made current.
    const std::pair<QTabWidget*, QWidget*> walks[] = {{w.PageControl, nullptr},
                                                      {w.DetailsPageControl, w.DetailsTabSheet},
                                                      {w.GeneralPageControl, w.GeneralTabSheet}};
    for (const auto& [tabs, page] : walks) {
        if (page)
            w.PageControl->setCurrentWidget(page);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Each tab change can start the timer, so it is stopped every time.
            w.StartupTimer->stop();
            // The page is laid out once shown.
            QCoreApplication::processEvents();
            note(tabs->widget(i));
        }
    }
    // The size checks start from the first top-level page.
    w.PageControl->setCurrentIndex(0);
    // Labels, buttons and every tab whole and uncovered, at the opening and
    // at the least size.
    const QStringList cut = CutCaptionsOnEveryTab(&w, values);
    w.StartupTimer->stop();
    EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join(u'\n').toStdString();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    // The full diagnosis keeps its German name in German only.
    const bool german = LanguageOffset == 0;
    EXPECT_EQ(w.FullDiagnosisButton->text(), german ? "Komplette Diagnose einlesen" : "Read Full Diagnosis");
    EXPECT_EQ(w.PageControl->tabText(w.PageControl->indexOf(w.ExpertTabSheet)),
              german ? "Komplette Diagnose" : "Full (Legacy)");
}

INSTANTIATE_TEST_SUITE_P(Languages, KorvoDiagnosisCaptions, ::testing::Values(0, 10000, 20000, 30000));

class KorvoDiagnosisVisibleControls : public KorvoDiagnosisTest, public ::testing::WithParamInterface<int>
{
};

// Every page and every tab of the window can be reached and seen, at the
// size it opens with and at the least size it allows, with and without the
// memory page (Ctrl+D).
TEST_P(KorvoDiagnosisVisibleControls, EveryTabReachableAtEverySize)
{
    LanguageOffset = GetParam();
    // Without a link, no page switch reads anything.
    KomObj = nullptr;
    TKorvoDiagnosisWindow& w = MakeWindow();
    w.show();
    QStringList faults;
    // The first pass runs without the memory tab; the second pass adds it with Ctrl+D and checks
    // that it is shown.
    for (bool memoryPage : {false, true}) {
        if (memoryPage) {
            QKeyEvent ctrlD(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
            QApplication::sendEvent(&w, &ctrlD);
            ASSERT_TRUE(w.DetailsPageControl->isTabVisible(w.DetailsPageControl->indexOf(w.DumpTabSheet)));
        }
        AtOpeningAndLeastSizeOf(&w, [&](const QString& size) {
            OnEveryTab(&w, [&] {
                for (const QString& f : HiddenOrSqueezedControls(&w))
                    faults << size + QStringLiteral(": ") + f;
            });
        });
    }
    w.StartupTimer->stop();
    // The same fault can turn up on several tabs or passes, so duplicates are removed before the
    // report.
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, KorvoDiagnosisVisibleControls, ::testing::Values(0, 10000, 20000, 30000));

} // namespace
