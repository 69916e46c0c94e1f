// The full diagnosis report against the simulated IP and serial loggers: the
// run, its wake-ups, its station line, the user break and the saves with the
// configuration copy; File Save and the merge fetching what is still unread.
#include "operations/KorvoDiagnosisWindow.h"

#include "DiagTestClock.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "operations/DiagCommand.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/FileContents.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include "common/LangText.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

const QByteArray Config("\0\x01\xff\r\nconfig", 11);

// A configuration file as the serial logger sends it: its length in the
// header (bytes 22-25) cuts off the padding of the last block.
QByteArray SerialConfig()
{
    QByteArray data(2000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    const quint32 length = quint32(data.size());
    for (int i = 0; i < 4; ++i)
        data[22 + i] = char((length >> (8 * i)) & 0xFF);
    return data;
}

// Each command ("CL/" + command + CR) the logger received, and whether
// wake-up bytes went before it since the command before.
std::map<QByteArray, bool> WokenCommands(const QByteArray& received)
{
    std::map<QByteArray, bool> woken;
    qsizetype from = 0;
    for (qsizetype at = received.indexOf("CL/"); at >= 0; at = received.indexOf("CL/", from)) {
        const qsizetype end = received.indexOf('\r', at);
        if (end < 0)
            break;
        woken[received.mid(at + 3, end - at - 3)] = received.mid(from, at - from).contains('\x18');
        from = end + 1;
    }
    return woken;
}

// The mode bits of owner, group and others (the "user" flags only mirror the
// owner's for the test's own files).
QFileDevice::Permissions Mode(const QString& path)
{
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

class KorvoDiagnosisReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = temp.path() + "/";
        DataDir = ProgDir;
        SetFamilyFlagsFromSelDeviceNo("02800");
        DiagClock = [] { return DiagTestNow; };
        savedOffset = LanguageOffset;
        LanguageOffset = 10000;
        kom = std::make_unique<TKomObj>();
        kom->Window = &komWindow;
        KomObj = kom.get();
        // The main window's work file holds the tree being edited.
        QFile work(WorkFile());
        ASSERT_TRUE(work.open(QIODevice::WriteOnly));
        work.write("tree");
    }
    void TearDown() override
    {
        window.reset();
        if (ip)
            ip->Stop();
        if (logger)
            logger->Stop();
        kom->CloseVerbindung();
        kom->ClosePort();
        KomObj = nullptr;
        kom.reset();
        LanguageOffset = savedOffset;
    }
    static QString WorkFile() { return DataDir + QString::fromLatin1(ConfigBinFileName()); }
    // The simulated IP logger with its configuration page; the link is open.
    void StartIP()
    {
        ip = std::make_unique<TSimIPLogger>();
        ASSERT_TRUE(ip->Start());
        page("terminal.html?command=cldevice", "KORVO/K500/V1.90");
        page("getconfig.html", Config);
        kom->KomPar.Port.KomTyp = KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = ip->Address();
        PCIPAdr = {ip->Address(), "10.0.0.9"};
        ASSERT_TRUE(kom->OpenPort());
        ASSERT_TRUE(kom->OpenVerbindung(false));
    }
    // The serial line to the simulated logger, set up by `configure` before
    // it starts.
    void StartSerial(const std::function<void(TSimLogger&)>& configure, int rate = 115200)
    {
        ASSERT_TRUE(pty.ok());
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        kom->KomPar.Port.ComNr = PortNr;
        kom->KomPar.Port.KomTyp = KomTypRS232;
        kom->KomPar.Port.Baudrate = rate;
        kom->DeriveKomTypFlags();
        ASSERT_TRUE(kom->OpenPort());
        kom->XModemTimeDivisor = 5;
        logger = std::make_unique<TSimLogger>(pty);
        configure(*logger);
        logger->Start();
    }
    void page(const QByteArray& name, const QByteArray& body)
    {
        ip->SetPage(name, SimHttpStatus(200, "OK", body));
    }
    // The window without its own start-up read.
    TKorvoDiagnosisWindow& OpenWindow()
    {
        window = std::make_unique<TKorvoDiagnosisWindow>(nullptr);
        window->StartupTimer->stop();
        return *window;
    }
    TKorvoDiagnosisWindow& MakeWindow()
    {
        OpenWindow().FullDiagnosisButton->click();
        return *window;
    }
    // Acts once the simulated logger got `request`, while the window waits for its answer.
    void WhenAsked(QObject& context, const QByteArray& request, std::function<void()> act)
    {
        WhenReady(context, [this, request, act = std::move(act)] {
            if (!logger->Requests().contains(request))
                return false;
            act();
            return true;
        });
    }
    QByteArrayList Targets() const
    {
        QByteArrayList targets;
        for (const TSimHttpRequest& r : ip->Requests())
            targets << r.Target;
        return targets;
    }

    static constexpr int PortNr = 7;
    int savedOffset = 0;
    TestTempDir temp;
    PtyPair pty;
    TQueuedDialogService dialogs;
    TFakeKomWindow komWindow;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimIPLogger> ip;
    std::unique_ptr<TSimLogger> logger;
    std::unique_ptr<TKorvoDiagnosisWindow> window;
};

TEST_F(KorvoDiagnosisReportTest, CompleteRunSavesReportAndConfigurationCopy)
{
    StartIP();
    page("lastvalues.xml", "<values stationId=\"12/..\" name=\"Weir\"/>");
    TKorvoDiagnosisWindow& w = MakeWindow();
    const QByteArrayList targets = Targets();
    EXPECT_TRUE(targets.contains("/getdatetime.html"));
    EXPECT_TRUE(targets.contains("/lastvalues.xml"));
    EXPECT_TRUE(targets.contains("/getevents.html?start=20260302140509"));
    EXPECT_TRUE(targets.contains("/terminal.html?command=clmemdump"));
    EXPECT_EQ(targets.last(), "/getconfig.html");
    EXPECT_EQ(w.MsNr, "12/..");
    ASSERT_GE(w.reportLines.size(), 3);
    EXPECT_EQ(w.reportLines[1].Text, "");
    EXPECT_EQ(w.reportLines[2].Text, "Station:  12/..  /  Weir");
    EXPECT_EQ(w.reportLines[2].Style, TReportStyle::Station);
    EXPECT_TRUE(w.REDiag->toPlainText().contains("Station:  12/..  /  Weir"));
    EXPECT_TRUE(w.ButRefresh->isEnabled());
    // "LH" has no IP form: an empty line under the Data heading, no request.
    const QStringList text = w.REDiag->toPlainText().split(u'\n');
    const qsizetype data = text.indexOf(QString(12, u' ') + "Data");
    ASSERT_GE(data, 0);
    EXPECT_EQ(text.mid(data + 1, 2), (QStringList{"", "   lastvalues.xml"}));
    EXPECT_FALSE(Targets().contains("/terminal.html?command="));

    // The Save button and File Save both save the report on its page.
    const struct
    {
        bool rtf;
        const char* ext;
        const char* start;
        bool menu;
    } cases[] = {{true, ".RTF", "{\\rtf1", false}, {false, ".TXT", "                  Korvo ", true}};
    for (const auto& c : cases) {
        w.ChkBoxRTF->setChecked(c.rtf);
        const QString path = temp.path() + "/report" + c.ext;
        dialogs.FileAnswers.enqueue(path);
        if (c.menu)
            w.MnuSave->trigger();
        else
            w.ButStore->click();
        EXPECT_TRUE(ReadAll(path).startsWith(c.start)) << c.ext;
        const QString copy = temp.path() + "/report.BIN";
        EXPECT_EQ(ReadAll(copy), Config);
        EXPECT_EQ(Mode(copy), QFileDevice::ReadOwner | QFileDevice::WriteOwner) << c.ext;
        QFile::remove(copy);
        // MsNr's "/" does not lead the proposed name out of ProgDir.
        const QString proposed = dialogs.FileStarts.last();
        EXPECT_TRUE(proposed.startsWith(ProgDir + "Korvo Diagnosis 12.. 20260303 140509"))
            << proposed.toStdString();
        EXPECT_TRUE(proposed.endsWith(c.ext));
    }
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
    EXPECT_EQ(ReadAll(WorkFile()), "tree");
}

// The configuration holds the logger's passwords: its file is there and
// owner-only before the download writes a byte, under any umask.
TEST_F(KorvoDiagnosisReportTest, ConfigurationFileIsOwnerOnlyBeforeItsFirstByte)
{
    StartIP();
    const QString config = TKorvoDiagnosisWindow::ReportConfigFileName();
    // -1: no file yet when the logger is asked for the configuration.
    auto modeAtRequest = std::make_shared<std::atomic<int>>(-2);
    ip->SetHandler([config, modeAtRequest](const TSimHttpRequest& r) -> std::optional<TSimHttpAnswer> {
        if (r.Target == "/getconfig.html")
            *modeAtRequest = QFile::exists(config) ? int(Mode(config)) : -1;
        return std::nullopt;
    });
    const mode_t savedMask = ::umask(0);
    MakeWindow();
    ::umask(savedMask);
    const int ownerOnly = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(modeAtRequest->load(), ownerOnly);
    EXPECT_EQ(ReadAll(config), Config);
    EXPECT_EQ(int(Mode(config)), ownerOnly);
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
}

// A file that cannot be made owner-only is reported, and the configuration
// is not fetched into it.
TEST_F(KorvoDiagnosisReportTest, ConfigurationFileThatCannotBeMadeOwnerOnlyIsReported)
{
    StartIP();
    ASSERT_TRUE(QDir().mkpath(TKorvoDiagnosisWindow::ReportConfigFileName()));
    MakeWindow();
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_TRUE(dialogs.PlainMessages[0].startsWith(LangText(8140)))
        << dialogs.PlainMessages[0].toStdString();
    EXPECT_TRUE(dialogs.PlainMessages[0].contains(TKorvoDiagnosisWindow::ReportConfigFileName()));
    EXPECT_FALSE(Targets().contains("/getconfig.html"));
}

TEST_F(KorvoDiagnosisReportTest, CancelledRunEndsWithTheBreakAndSavesNoCopy)
{
    StartIP();
    TKorvoDiagnosisWindow& w = OpenWindow();
    const qsizetype connected = Targets().size(); // the link's own requests
    // Cancel once the first command row is under way.
    QObject canceller;
    WhenReady(canceller, [&] {
        if (!Targets().contains("/terminal.html?command=cldevice"))
            return false;
        w.ButEnde->click();
        return true;
    });
    w.FullDiagnosisButton->click();
    ASSERT_FALSE(w.reportLines.isEmpty());
    EXPECT_EQ(w.reportLines.last().Text, QString(12, u' ') + ">>> user break <<<");
    EXPECT_EQ(Targets().mid(connected), QByteArrayList{"/terminal.html?command=cldevice"});
    EXPECT_TRUE(w.MsNr.isEmpty());
    EXPECT_FALSE(kom->OP1AbbruchFlag);

    w.ChkBoxRTF->setChecked(false);
    const QString path = temp.path() + "/broken.TXT";
    dialogs.FileAnswers.enqueue(path);
    w.ButStore->click();
    EXPECT_TRUE(ReadAll(path).contains(">>> user break <<<"));
    EXPECT_FALSE(QFile::exists(temp.path() + "/broken.BIN"));
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_EQ(ReadAll(WorkFile()), "tree");
}

// The report follows its last line while it grows: after Cancel the break
// line is in sight, not below the visible part.
TEST_F(KorvoDiagnosisReportTest, CancelledRunShowsItsBreakLine)
{
    StartIP();
    QByteArray longAnswer;
    for (int i = 1; i <= 80; ++i)
        longAnswer += "line " + QByteArray::number(i) + "\r\n";
    page("terminal.html?command=clcompile", longAnswer);
    TKorvoDiagnosisWindow& w = OpenWindow();
    w.resize(800, 500);
    w.show();
    QObject canceller;
    WhenReady(canceller, [&] {
        if (!Targets().contains("/getdatetime.html"))
            return false;
        w.ButEnde->click();
        return true;
    });
    w.FullDiagnosisButton->click();
    ASSERT_EQ(w.reportLines.last().Text, QString(12, u' ') + ">>> user break <<<");
    ASSERT_TRUE(w.REDiag->isVisible());
    const QScrollBar* bar = w.REDiag->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0); // more report than room
    EXPECT_EQ(bar->value(), bar->maximum());
    // The break line itself lies within the visible part.
    QTextCursor last(w.REDiag->document()->lastBlock());
    const QRect shown = w.REDiag->viewport()->rect();
    EXPECT_TRUE(shown.contains(w.REDiag->cursorRect(last)))
        << w.REDiag->cursorRect(last).y() << " of " << shown.height();
}

// Over a serial line: every command of the table, the wake-up only after a
// command that got no answer, and the configuration read by XMODEM.
TEST_F(KorvoDiagnosisReportTest, SerialRunWakesTheLoggerOnlyAfterSilence)
{
    const QByteArray config = SerialConfig();
    StartSerial([&](TSimLogger& l) {
        l.DefaultAnswer = SimAnswer("ERROR\r\n");
        l.Script = {
            {"DEVICE", SimAnswer("KORVO/K1000/HW3/V2.10\r\n")},
            {"COMPILE", {}}, // no answer: the next command wakes the logger again
            {"TIME/GET", SimAnswer("20260303140000\r\n")},
            {"GETCSQ", SimAnswer("CSQ: 20\r\nDONE\r\n")},
            {"LH", SimAnswer("0001 12.5\r\nDONE\r\n")},
            {"LASTVALUES", SimAnswer("<values stationId=\"0815\" name=\"Weir\"/>\r\nDONE\r\n")},
            {"EVENT/GET/20260302140509", SimAnswer("<Event type=\"7\">Power on</Event>\r\nDONE\r\n")},
            {"PARAMETER/GET", SimAnswer("OK\r\n")},
        };
        SimSendAfter(l, pty.masterFd(), "PARAMETER/GET", config);
    });
    TKorvoDiagnosisWindow& w = MakeWindow();

    const std::map<QByteArray, bool> woken = WokenCommands(logger->Received());
    const QByteArrayList serial = {"DEVICE",
                                   "COMPILE",
                                   "TIME/GET",
                                   "RTC/GET",
                                   "SLOT",
                                   "SCAN",
                                   "FACTORY",
                                   "MAC/GET",
                                   "ERROR",
                                   "GETCSQ",
                                   "GETLT",
                                   "IPCONFIG",
                                   "GETIPCONINFO",
                                   "GETIPCOMINFO",
                                   "GETHTTPINFO",
                                   "GETFTPINFO",
                                   "GETSMTPINFO",
                                   "GETWEBSERVINFO",
                                   "GETMAINTENANCEINFO",
                                   "GETSATINFO",
                                   "GETSPSINFO",
                                   "COMMSTATS",
                                   "MEMDUMP",
                                   "OBJDUMP",
                                   "LH",
                                   "LASTVALUES",
                                   "EVENT/GET/20260302140509"};
    for (const QByteArray& command : serial) {
        const auto it = woken.find(command);
        ASSERT_NE(it, woken.end()) << command.constData();
        EXPECT_EQ(it->second, command == "DEVICE" || command == "TIME/GET") << command.constData();
    }
    EXPECT_EQ(logger->Requests().last(), "CL/PARAMETER/GET");

    EXPECT_EQ(w.MsNr, "0815");
    ASSERT_GE(w.reportLines.size(), 3);
    EXPECT_EQ(w.reportLines[2].Text, "Station:  0815  /  Weir");
    EXPECT_TRUE(w.REDiag->toPlainText().contains("   EVENT/GET/20260302140509\n<Event type=\"7\">Power on"));
    EXPECT_FALSE(w.REDiag->toPlainText().contains(">>> "));

    w.ChkBoxRTF->setChecked(false);
    const QString path = temp.path() + "/serial.TXT";
    dialogs.FileAnswers.enqueue(path);
    w.ButStore->click();
    EXPECT_TRUE(ReadAll(path).contains("Station:  0815  /  Weir\r\n"));
    EXPECT_EQ(ReadAll(temp.path() + "/serial.BIN"), config);
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
    EXPECT_EQ(ReadAll(WorkFile()), "tree");
}

// A logger that wakes but answers no command: each command goes with the
// wake-up; cancelled after the third row, the run reads no configuration.
TEST_F(KorvoDiagnosisReportTest, SilentSerialLoggerIsWokenForEveryCommand)
{
    StartSerial([](TSimLogger& l) { l.DefaultAnswer = {}; });
    TKorvoDiagnosisWindow& w = OpenWindow();
    QObject canceller;
    WhenAsked(canceller, "CL/COMPILE", [&] { w.ButEnde->click(); });
    w.FullDiagnosisButton->click();

    const std::map<QByteArray, bool> woken = WokenCommands(logger->Received());
    EXPECT_EQ(woken, (std::map<QByteArray, bool>{{"DEVICE", true}, {"COMPILE", true}}));
    ASSERT_FALSE(w.reportLines.isEmpty());
    EXPECT_EQ(w.reportLines.last().Text, QString(12, u' ') + ">>> user break <<<");
    // No last-values answer: no station line, no MsNr.
    EXPECT_TRUE(w.MsNr.isEmpty());
    for (const TReportLine& line : w.reportLines)
        EXPECT_NE(line.Style, TReportStyle::Station);
    EXPECT_FALSE(kom->OP1AbbruchFlag);

    w.ChkBoxRTF->setChecked(true);
    const QString path = temp.path() + "/silent.RTF";
    dialogs.FileAnswers.enqueue(path);
    w.ButStore->click();
    EXPECT_TRUE(ReadAll(path).startsWith("{\\rtf1"));
    EXPECT_FALSE(QFile::exists(temp.path() + "/silent.BIN"));
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_EQ(dialogs.PlainMessages.first(),
              "No configuration copy written: this report read no configuration.");
    EXPECT_TRUE(dialogs.FileStarts.last().endsWith("Korvo Diagnosis  20260303 140509.RTF"));
}

// File Save on another page, answered Yes: every empty part is fetched in
// its order, a filled one is not, then the full log is written.
TEST_F(KorvoDiagnosisReportTest, FileSaveFetchesWhatIsMissingFirst)
{
    StartIP();
    page("terminal.html?command=clscan", "A: ANALOG");
    page("terminal.html?command=clobjdump", "obj 7");
    TKorvoDiagnosisWindow& w = OpenWindow();
    w.ErrorsMemo->setPlainText("E12 sensor");
    const qsizetype connected = Targets().size();

    dialogs.MessageAnswers.enqueue(mrYes);
    const QString path = temp.path() + "/full.TXT";
    dialogs.FileAnswers.enqueue(path);
    w.MnuSave->trigger();

    QByteArrayList fetched;
    for (const QByteArray& target : Targets().mid(connected))
        fetched << QByteArray(target).replace("/terminal.html?command=", "").split('?').first();
    EXPECT_EQ(fetched, (QByteArrayList{"clscan", "clgetcsq", "clmodemstatus", "clipconfig", "/getevents.html",
                                       "clgetipconinfo", "clgetipcominfo", "clgetwebservinfo",
                                       "clgetmaintenanceinfo", "clgethttpinfo", "clgetftpinfo",
                                       "/lastvalues.xml", "clcommstats", "clmemdump", "clobjdump"}));
    const QByteArray log = ReadAll(path);
    EXPECT_TRUE(log.contains("<CLERRORS>E12 sensor</CLERRORS>\r\n<SLOTS>A: ANALOG</SLOTS>\r\n"));
    EXPECT_TRUE(log.contains("<OBJECTDUMP>\r\nobj 7\r\n</OBJECTDUMP>\r\n"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A ticked source whose log was never read is fetched before the merge.
TEST_F(KorvoDiagnosisReportTest, MergeFetchesAnUnreadSourceFirst)
{
    StartIP();
    page("terminal.html?command=clgetipconinfo", "0303120000: (3) connect\r\n0303120005: (4) done\r\n");
    TKorvoDiagnosisWindow& w = OpenWindow();
    for (int i = 0; i < w.MergeCheckListBox->count(); ++i)
        w.MergeCheckListBox->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    w.MergeButton->click();

    EXPECT_EQ(Targets().count("/terminal.html?command=clgetipconinfo"), 1);
    QStringList merged;
    for (int i = 0; i < w.Merge.FullListBox->count(); ++i)
        merged << w.Merge.FullListBox->item(i)->text();
    EXPECT_EQ(merged, (QStringList{"2026-03-03 12:00:00: (3) connect", "2026-03-03 12:00:05: (4) done"}));
    EXPECT_EQ(w.connectionInfoList.Count(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// While a page is being read, the file and merge actions wait: nothing
// else goes over the link and no dialog comes up in between.
TEST_F(KorvoDiagnosisReportTest, FileAndMergeActionsWaitForACommandUnderWay)
{
    StartSerial(
        [](TSimLogger& l) {
            TSimPart held{0, "0303120000: (3) post\r\nDONE\r\n"};
            held.Held = true;
            l.Script["GETHTTPINFO"] = {held};
        },
        // The fastest rate keeps a wrongly nested command's wait short.
        1000000);
    TKorvoDiagnosisWindow& w = OpenWindow();
    QObject clicker;
    WhenAsked(clicker, "CL/GETHTTPINFO", [&] {
        for (int i = 0; i < w.MergeCheckListBox->count(); ++i)
            w.MergeCheckListBox->item(i)->setCheckState(Qt::Checked);
        w.MergeButton->click();
        w.MnuSave->trigger();
        w.MnuLoad->trigger();
        w.ButStore->click();
        logger->Release();
    });
    w.FetchHTTPInfo();

    QByteArrayList commands = logger->Requests();
    commands.removeAll("A"); // the wake-up prompt
    EXPECT_EQ(commands, QByteArrayList{"CL/GETHTTPINFO"});
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_TRUE(dialogs.FileStarts.isEmpty());
    EXPECT_EQ(w.HTTP.FullListBox->count(), 1);
}

// A lost serial line and Cancel in the long waits: the run ends at once,
// not after the row's time-out (minutes at these rates).
using KorvoDiagnosisLostLineTest = KorvoDiagnosisReportTest;

// The bounds lie far below the waits they guard against (minutes), so a
// slow or loaded machine does not decide the verdict.
constexpr qint64 LostLineBoundMs = 60000;
constexpr qint64 CancelBoundMs = 30000;

QStringList LostLineMessages(const TQueuedDialogService& dialogs)
{
    QStringList texts;
    for (const TMessageDlgRequest& m : dialogs.Messages)
        texts.append(m.Text);
    return texts;
}

TEST_F(KorvoDiagnosisLostLineTest, UnpluggedDuringFullDiagnosisEndsTheRunWithOneMessage)
{
    StartSerial(
        [](TSimLogger& l) {
            l.DefaultAnswer = SimAnswer("ERROR\r\n");
            l.Script = {{"DEVICE", SimAnswer("KORVO/K1000/HW3/V2.10\r\n")}, {"GETCSQ", {}}};
        },
        19200);
    TKorvoDiagnosisWindow& w = OpenWindow();
    w.show();
    QElapsedTimer sinceUnplug;
    QObject unplug;
    WhenAsked(unplug, "CL/GETCSQ", [&] {
        logger->Stop();
        pty.closeMaster();
        sinceUnplug.start();
    });
    dialogs.MessageAnswers.enqueue(mrOk);
    QTest::mouseClick(w.FullDiagnosisButton, Qt::LeftButton);
    ASSERT_TRUE(sinceUnplug.isValid());
    // The row waits 312 s for its "DONE" at this rate, and every later one as long.
    EXPECT_LT(sinceUnplug.elapsed(), LostLineBoundMs);
    EXPECT_EQ(LostLineMessages(dialogs), QStringList{"Connection lost. Please try again!"});
    ASSERT_FALSE(w.reportLines.isEmpty());
    EXPECT_EQ(w.reportLines.last().Text, QString(12, u' ') + ">>> Connection lost. Please try again! <<<");
    EXPECT_FALSE(logger->Requests().contains("CL/GETLT"));
    EXPECT_FALSE(QFile::exists(TKorvoDiagnosisWindow::ReportConfigFileName()));
    EXPECT_FALSE(kom->OP1AbbruchFlag);
    // The operation ends: the window is gone and gives the main window back.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(KorvoDiagnosisLostLineTest, CancelDuringADoneWaitEndsTheRunAtOnce)
{
    StartSerial([](TSimLogger& l) {
        l.DefaultAnswer = SimAnswer("ERROR\r\n");
        l.Script = {{"GETCSQ", {}}};
    });
    TKorvoDiagnosisWindow& w = OpenWindow();
    QElapsedTimer sinceCancel;
    QObject canceller;
    WhenAsked(canceller, "CL/GETCSQ", [&] {
        QTest::mouseClick(w.ButEnde, Qt::LeftButton);
        sinceCancel.start();
    });
    w.FullDiagnosisButton->click();
    ASSERT_TRUE(sinceCancel.isValid());
    // The row itself would wait 52 s for its "DONE".
    EXPECT_LT(sinceCancel.elapsed(), CancelBoundMs);
    ASSERT_FALSE(w.reportLines.isEmpty());
    EXPECT_EQ(w.reportLines.last().Text, QString(12, u' ') + ">>> user break <<<");
    EXPECT_FALSE(logger->Requests().contains("CL/GETLT"));
    EXPECT_FALSE(kom->OP1AbbruchFlag);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(KorvoDiagnosisLostLineTest, ReadOnAnUnpluggedLineSaysSoOnceAndEnds)
{
    StartSerial([](TSimLogger& l) { l.DefaultAnswer = SimAnswer("ERROR\r\n"); });
    TKorvoDiagnosisWindow& w = OpenWindow();
    w.show();
    ASSERT_EQ(w.PageControl->currentWidget(), w.GeneralTabSheet);
    logger->Stop();
    pty.closeMaster();
    dialogs.MessageAnswers.enqueue(mrOk);
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(w.ButRefresh, Qt::LeftButton);
    // Three long answers, 52 s each, would follow on the lost line.
    EXPECT_LT(took.elapsed(), LostLineBoundMs);
    EXPECT_EQ(LostLineMessages(dialogs), QStringList{"Connection lost. Please try again!"});
    EXPECT_TRUE(w.LineLost());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(kom->VerbindungIsOpen);
}

TEST_F(KorvoDiagnosisLostLineTest, ClosingTheWindowDuringAReadEndsItAtOnce)
{
    StartSerial([](TSimLogger& l) {
        l.DefaultAnswer = SimAnswer("ERROR\r\n");
        l.Script = {{"GETCSQ", {}}};
    });
    TKorvoDiagnosisWindow& w = OpenWindow();
    w.show();
    QElapsedTimer sinceClose;
    QObject closer;
    WhenAsked(closer, "CL/GETCSQ", [&] {
        w.close();
        sinceClose.start();
    });
    QTest::mouseClick(w.ButRefresh, Qt::LeftButton);
    ASSERT_TRUE(sinceClose.isValid());
    EXPECT_LT(sinceClose.elapsed(), CancelBoundMs);
    EXPECT_FALSE(w.isVisible());
    // Nothing more goes over the line for a closed window.
    EXPECT_FALSE(logger->Requests().contains("CL/MODEMSTATUS"));
    EXPECT_FALSE(logger->Requests().contains("CL/IPCONFIG"));
    EXPECT_FALSE(kom->OP1AbbruchFlag);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

} // namespace
