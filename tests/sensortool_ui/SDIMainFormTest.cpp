// The sensor tool's main window: command line, language, settings.ini, log
// view and help; then whole starts against the simulated sensor bus (the
// scan, the device tabs, the adapter watch) and the scan dialog.
#include "sensortool/ui/SDI_MainForm.h"

#include "common/MessageDlg.h"
#include "platform/SerialPortMap.h"
#include "sensortool/model/BusScan.h"
#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/ConnectedDevicesForm.h"
#include "sensortool/ui/SDIDeviceFrame.h"
#include "sensortool/ui/SmallForms.h"
#include "sensortool/ui/ZAV_TTNTPanel.h"
#include "support/FakeAdapterLines.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/RunEventsUntil.h"
#include "support/SelectedRowPixels.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"
#include "support/SimSensorLogger.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Key under SensorToolLanguageKey that holds the stored language offset in the registry file.
const QString kOffsetKey = QLatin1String(SensorToolLanguageKey) + QStringLiteral("/Offset");

// Runs a handler on every modal window that comes up while it lives.
class TModalWatch
{
public:
    // A modal dialog runs its own event loop, and this timer keeps firing inside it every 10 ms.
    // So the handler can act on the dialog while the code that opened it is still blocked.
    explicit TModalWatch(std::function<void(QWidget*)> handler) : handler_(std::move(handler))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // last_ stops the handler from running twice on the same window. As a QPointer it
            // turns null once that window is deleted.
            if (QWidget* w = QApplication::activeModalWidget(); w && w != last_) {
                last_ = w;
                handler_(w);
            }
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
    QPointer<QWidget> last_;
    std::function<void(QWidget*)> handler_;
};

// Fixture for the main window. Each test starts without a registry file and so without a stored
// language. The program folder is installed and SensorToolClockDivisor is set to 10.
class SentrelWindow : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        QFile::remove(SensorToolRegistryFile());
        folder_.Install();
        SensorToolClockDivisor = 10;
    }
    void TearDown() override
    {
        // Removed again at the end, so a stored language cannot leak into the next test.
        QFile::remove(SensorToolRegistryFile());
        SensorToolEnglishTest::TearDown();
    }
    static void StoreLanguage(int offset)
    {
        QSettings s(SensorToolRegistryFile(), QSettings::IniFormat);
        s.setValue(kOffsetKey, offset);
    }
    static QVariant StoredLanguage()
    {
        QSettings s(SensorToolRegistryFile(), QSettings::IniFormat);
        return s.value(kOffsetKey);
    }
    // A window whose start timer does not run on its own.
    std::unique_ptr<TSDI_MainForm> QuietWindow()
    {
        // A stored offset of 10000 means the window does not ask for a language. The start timer
        // is stopped so that nothing starts a scan on its own.
        StoreLanguage(10000);
        auto w = std::make_unique<TSDI_MainForm>();
        w->StartUSBFormTimer->stop();
        return w;
    }

    TSensorProgramFolder folder_;
    TQueuedDialogService dialogs_;
};
} // namespace

// Each case gives the arguments and whether they count as a command-line start. It also gives the
// family, port, baud and terminal letter read from them, and whether an error text is set.
TEST(SentrelCommandLine, FourArgumentsChooseTheConnection)
{
    struct Case
    {
        QStringList args;
        bool started;
        int family, port, baud;
        const char* letter;
        bool error;
    };
    // Three or five arguments are no command-line start and no error. An unknown family (XY,
    // lower-case bm, or USB even with letters for numbers) starts as family 0 with port 0, baud 0
    // and letter A. KRV is family 3, BM is 1 and ZL is 2; in these cases only BM keeps its letter,
    // and ZL falls back to A.
    const Case cases[] = {
        {{"USB", "0", "0"}, false, 0, 0, 0, "", false},
        {{"USB", "0", "0", "A", "x"}, false, 0, 0, 0, "", false},
        {{"XY", "7", "9600", "Q"}, true, 0, 0, 0, "A", false},
        {{"USB", "x", "y", "A"}, true, 0, 0, 0, "A", false},
        {{"KRV", "0", "0", "A"}, true, 3, 0, 0, "A", false},
        {{"BM", "3", "9600", "C"}, true, 1, 3, 9600, "C", false},
        {{"ZL", "3", "9600", "C"}, true, 2, 3, 9600, "A", false},
        {{"bm", "3", "9600", "C"}, true, 0, 0, 0, "A", false},
        // A letter that is not one of A..Z would go into logger commands.
        {{"BM", "3", "9600", "c"}, true, 1, 3, 9600, "A", true},
        {{"BM", "3", "9600", "A\rX"}, true, 1, 3, 9600, "A", true},
        // Numbers that are none, or a port out of range, void the command line.
        {{"BM", "COM3", "9600", "A"}, false, 0, 0, 0, "", true},
        {{"ZL", "3", "fast", "A"}, false, 0, 0, 0, "", true},
        {{"KRV", "65", "9600", "A"}, false, 0, 0, 0, "", true},
        {{"KRV", "-1", "9600", "A"}, false, 0, 0, 0, "", true},
    };
    for (const Case& c : cases) {
        // The globals are cleared so that no case inherits the previous case's values.
        StartedFromCommandLine = false;
        CommandLineFamily = CommandLinePort = CommandLineBaud = 0;
        CommandLineTerminalLetter.clear();
        QString error;
        EXPECT_EQ(ParseSensorToolCommandLine(c.args, error), c.started) << c.args.join(' ').toStdString();
        EXPECT_EQ(StartedFromCommandLine, c.started);
        EXPECT_EQ(CommandLineFamily, c.family);
        EXPECT_EQ(CommandLinePort, c.port);
        EXPECT_EQ(CommandLineBaud, c.baud);
        EXPECT_EQ(CommandLineTerminalLetter, QString::fromLatin1(c.letter));
        // A bad letter still starts, with letter A and an error text. A port or baud that is no
        // number, or a port such as 65 or -1, cancels the start and leaves everything at zero.
        EXPECT_EQ(!error.isEmpty(), c.error) << c.args.join(' ').toStdString();
    }
}

// Closing the language form without a choice stores -1 and runs with offset 10000.
TEST_F(SentrelWindow, FirstStartAsksForTheLanguageOnceAndClosingStoresMinusOne)
{
    int asked = 0;
    TModalWatch watch([&](QWidget* w) {
        if (qobject_cast<TLanguageSelectionForm*>(w)) {
            ++asked;
            w->close();
        }
    });
    {
        TSDI_MainForm w;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(StoredLanguage().toInt(), -1);
        EXPECT_EQ(SensorToolLanguageOffset, 10000);
    }
    // The offset is forced to 0 so the second window must set 10000 itself. A stored -1 counts as
    // already asked, and no form appears.
    SensorToolLanguageOffset = 0;
    TSDI_MainForm again;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SensorToolLanguageOffset, 10000);
}

TEST_F(SentrelWindow, LanguageChosenOnFirstStartIsStoredAndF3Cycles)
{
    TModalWatch watch([&](QWidget* w) {
        if (auto* form = qobject_cast<TLanguageSelectionForm*>(w)) {
            // Button 0 gives offset 0 and is confirmed with OK.
            form->LanguageRadioGroup->button(0)->click();
            form->OKButton->click();
        }
    });
    TSDI_MainForm w;
    // Stopped so that no scan starts during the test.
    w.StartUSBFormTimer->stop();
    EXPECT_EQ(StoredLanguage().toInt(), 0);
    ASSERT_EQ(SensorToolLanguageOffset, 0);
    const QString german = w.Refresh1->text();
    QList<int> offsets;
    for (int i = 0; i < 4; ++i) {
        // F3 steps by 10000 through four lists and wraps from 30000 back to 0, where the first
        // menu text comes back.
        w.FormKeyDown(Qt::Key_F3, Qt::NoModifier);
        offsets.append(SensorToolLanguageOffset);
    }
    EXPECT_EQ(offsets, (QList<int>{10000, 20000, 30000, 0}));
    EXPECT_EQ(w.Refresh1->text(), german);
    EXPECT_EQ(w.windowTitle(), GetLanguageText(65));
    // From a Chinese list F3 goes to German; the stored value stays.
    SensorToolLanguageOffset = 50000;
    w.FormKeyDown(Qt::Key_F3, Qt::NoModifier);
    // The switch by F3 is not stored: the file still holds 0.
    EXPECT_EQ(SensorToolLanguageOffset, 0);
    EXPECT_EQ(StoredLanguage().toInt(), 0);
}

TEST_F(SentrelWindow, ThreeOrFiveArgumentsShowTheStartScreen)
{
    // A stored language means no question appears.
    StoreLanguage(10000);
    for (const QStringList& args : {QStringList{"USB", "0", "0"}, QStringList{"USB", "0", "0", "A", "B"}}) {
        StartedFromCommandLine = false;
        TSDI_MainForm w(nullptr, args);
        EXPECT_FALSE(StartedFromCommandLine);
        // The start timer runs once; afterwards the start screen shows instead of the device
        // pages.
        EXPECT_TRUE(RunEventsUntil([&] { return !w.StartUSBFormTimer->isActive(); }));
        EXPECT_FALSE(w.ScanInfoPanel->isHidden());
        EXPECT_TRUE(w.MainPageControl->isHidden());
        EXPECT_FALSE(GlobalConnection) << "no connection was tried";
        // All TileCount connection tiles exist.
        for (int i = 0; i < TSDI_MainForm::TileCount; ++i)
            EXPECT_TRUE(w.ConnectionPanels[i]);
    }
}

TEST_F(SentrelWindow, MissingSettingsFileGivesTheDefaults)
{
    auto w = QuietWindow();
    // The widgets are first set away from their defaults, so ReadSettings must set each one back
    // when no file exists.
    w->KorvoBaudRateComboBox->setCurrentText("9600");
    w->KorvoUSBCommCheckBox->setChecked(true);
    w->EasyUseModeFlag->setChecked(true);
    w->RS485FirstRadioItemMenu->setChecked(true);
    w->ReadSettings();
    // The defaults are port 1 and baud 115200, USB off with the port box usable, and clamp A.
    // SDI-12 is scanned first, both addresses are 0, and the update path is the current folder.
    EXPECT_EQ(w->KorvoComportComboBox->currentText(), "1");
    EXPECT_EQ(w->KorvoBaudRateComboBox->currentText(), "115200");
    EXPECT_FALSE(w->KorvoUSBCommCheckBox->isChecked());
    EXPECT_TRUE(w->KorvoComportComboBox->isEnabled());
    EXPECT_EQ(w->BrixomatClampComboBox->currentText(), "A");
    EXPECT_FALSE(w->EasyUseModeFlag->isChecked());
    EXPECT_TRUE(w->SDI12FirstRadioItemMenu->isChecked());
    EXPECT_FALSE(SensorToolServiceMode);
    EXPECT_EQ(w->StartAddress, "0");
    EXPECT_EQ(w->EndAddress, "0");
    EXPECT_EQ(UpdatePath, QDir::currentPath());
}

TEST_F(SentrelWindow, SettingsFileIsReadAndWrittenWithItsSectionsAndOneZeroFlags)
{
    // KORVO has a baud that is not in the list, and ZELVANE and BRIXOMAT have ports out of range.
    // The clamp has two letters, GENERAL gives flags as 1 or 0, and OWNKEY is a key the program
    // does not read.
    folder_.write("settings.ini", "[KORVO]\r\nCOM=7\r\nBAUD=12345\r\nUSB=1\r\n"
                                  "[ZELVANE]\r\nCOM=99\r\nBAUD=9600\r\n"
                                  "[BRIXOMAT]\r\nCOM=0\r\nBAUD=2400\r\nCLAMP=AB\r\n"
                                  "[GENERAL]\r\nSERVICEMODE=0\r\nEASYUSEMODE=1\r\nSCANORDERSDI12FIRST=0\r\n"
                                  "UPDATEPATH=/tmp/fw\r\nSTARTADDRESS=3\r\nENDADDRESS=b\r\nOWNKEY=kept\r\n");
    auto w = QuietWindow();
    // Set first to show that an unknown baud leaves the current choice alone.
    w->KorvoBaudRateComboBox->setCurrentText("19200");
    w->ReadSettings();
    EXPECT_EQ(w->KorvoComportComboBox->currentText(), "7");
    EXPECT_EQ(w->KorvoBaudRateComboBox->currentText(), "19200") << "BAUD 12345 keeps the selection";
    EXPECT_TRUE(w->KorvoUSBCommCheckBox->isChecked());
    // USB=1 ticks the USB box and disables the port box.
    EXPECT_FALSE(w->KorvoComportComboBox->isEnabled());
    EXPECT_EQ(w->ZelvaneComPortComboBox->currentText(), "1") << "COM 99 reads as 1";
    EXPECT_EQ(w->ZelvaneBaudRateComboBox->currentText(), "9600");
    EXPECT_EQ(w->BrixomatComPortComboBox->currentText(), "1") << "COM 0 reads as 1";
    EXPECT_EQ(w->BrixomatClampComboBox->currentText(), "A");
    // A clamp longer than one letter falls back to A and is reported in the log view.
    EXPECT_TRUE(w->LoggingMemo->toPlainText().contains("terminal letter \"AB\""));
    EXPECT_TRUE(w->EasyUseModeFlag->isChecked());
    // SCANORDERSDI12FIRST=0 puts RS-485 first in the scan order.
    EXPECT_TRUE(w->RS485FirstRadioItemMenu->isChecked());
    EXPECT_EQ(UpdatePath, "/tmp/fw");
    EXPECT_EQ(w->StartAddress, "3");
    EXPECT_EQ(w->EndAddress, "b");

    // Set before writing, so SERVICEMODE=1 shows that the flag follows the current state.
    SensorToolServiceMode = true;
    w->WriteSettings();
    const QByteArray text = folder_.read("settings.ini");
    // COM=1 shows the fallback port is written back, "CLAMP=A\r" checks that the value ends after
    // A, and OWNKEY=kept shows an unread key survives the rewrite.
    for (const char* line :
         {"[KORVO]", "COM=7", "BAUD=19200", "USB=1", "[ZELVANE]", "COM=1", "[BRIXOMAT]", "BAUD=2400",
          "CLAMP=A\r", "[GENERAL]", "SERVICEMODE=1", "EASYUSEMODE=1", "SCANORDERSDI12FIRST=0",
          "UPDATEPATH=/tmp/fw", "STARTADDRESS=3", "ENDADDRESS=b", "OWNKEY=kept"})
        EXPECT_TRUE(text.contains(line)) << line;
    // Flags are written as 1 and 0, never as true.
    EXPECT_FALSE(text.contains("true"));
}

TEST_F(SentrelWindow, ChangedSettingsGoToTheDataFolderAndTheShippedFileOnlyStartsThem)
{
    const QByteArray shipped = "[GENERAL]\r\nEASYUSEMODE=1\r\nUPDATEPATH=/tmp/fw\r\n";
    // Only the program folder has settings.ini; the data folder starts empty.
    folder_.write("settings.ini", shipped);
    TestTempDir data;
    SensorToolDataDir = data.path() + u'/';
    auto w = QuietWindow();
    w->ReadSettings();
    EXPECT_TRUE(w->EasyUseModeFlag->isChecked()) << "the shipped file gives the defaults";
    EXPECT_EQ(UpdatePath, "/tmp/fw");

    // A file chosen elsewhere: the folder comes back with the settings.
    TestTempDir elsewhere;
    dialogs_.FileAnswers << elsewhere.file("values.csv");
    // A save dialog is answered with a file in another folder, and that folder is then written
    // with the settings.
    DialogService().SaveFileName(QString(), "values.csv", "*.csv (*.csv *.CSV)");
    w->EasyUseModeFlag->setChecked(false);
    w->WriteSettings();
    // Writing goes to the data folder; the shipped file stays byte for byte the same.
    EXPECT_EQ(folder_.read("settings.ini"), shipped) << "the program folder is only read";
    const QByteArray mine = data.read("settings.ini");
    EXPECT_TRUE(mine.contains("EASYUSEMODE=0")) << mine.constData();
    EXPECT_TRUE(mine.contains("UPDATEPATH=/tmp/fw"));

    // With the remembered folders cleared, ReadSettings must take them, and EASYUSEMODE=0, from
    // the data folder's file rather than the shipped one.
    ClearFileDialogFolders();
    w->EasyUseModeFlag->setChecked(true);
    w->ReadSettings();
    EXPECT_FALSE(w->EasyUseModeFlag->isChecked());
    dialogs_.FileAnswers << QString();
    DialogService().SaveFileName(QString(), "values.csv", "*.csv (*.csv *.CSV)");
    // The empty answer cancels the dialog, but its start path shows that the folder came back from
    // the settings.
    EXPECT_EQ(dialogs_.FileStarts.last(), QDir(elsewhere.path()).filePath("values.csv"));
}

TEST_F(SentrelWindow, FamilySectionsAreNotReadAfterACommandLineStart)
{
    folder_.write("settings.ini", "[ZELVANE]\r\nCOM=5\r\n[GENERAL]\r\nSTARTADDRESS=4\r\n");
    auto w = QuietWindow();
    // After a command-line start the family sections are skipped: ZELVANE's COM 5 is ignored and
    // the port stays 1. GENERAL is still read.
    StartedFromCommandLine = true;
    w->ReadSettings();
    EXPECT_EQ(w->ZelvaneComPortComboBox->currentText(), "1");
    EXPECT_EQ(w->StartAddress, "4");
}

TEST_F(SentrelWindow, LogViewLinesAndStatusPanels)
{
    auto w = QuietWindow();
    w->LogLine("now sending\r\n");
    // The log view adds a stamped line with the text after ": ", and panel 1 shows the same text.
    EXPECT_TRUE(w->LoggingMemo->toPlainText().endsWith(": now sendingST"));
    EXPECT_EQ(w->StatusPanels[1]->text(), "now sendingST");
    w->LogReceived("ok sending");
    EXPECT_TRUE(w->LoggingMemo->toPlainText().endsWith(": ok sendingSTST"));
    // Received text reaches panel 2 only in service mode.
    EXPECT_TRUE(w->StatusPanels[2]->text().isEmpty()) << "received text shows only in service mode";
    SensorToolServiceMode = true;
    w->LogSent("0I!\r\n");
    // Sent text goes to panel 3 behind "Out: " with its line end removed.
    EXPECT_EQ(w->StatusPanels[3]->text(), "Out: 0I!");
    const int lines = w->LoggingMemo->blockCount();
    // An empty line adds nothing to the log view but clears panel 1.
    w->LogLine(QString());
    EXPECT_EQ(w->LoggingMemo->blockCount(), lines);
    EXPECT_TRUE(w->StatusPanels[1]->text().isEmpty());
    // Without an open line the connection is not claimed.
    EXPECT_EQ(w->ConnectionText, "Connected via RS-485");
    // ShowStatusText leaves panel 0 empty while no line is open.
    w->ShowStatusText("DEVICE");
    EXPECT_TRUE(w->StatusPanels[0]->text().isEmpty());
}

TEST_F(SentrelWindow, WithoutAConnectionNothingClaimsOneAndRefreshSaysWhy)
{
    auto w = QuietWindow();
    // A tick of the start timer with no adapter leaves panel 0 empty.
    w->StartUSBFormTimerTimer();
    EXPECT_TRUE(w->StatusPanels[0]->text().isEmpty());
    w->FormKeyDown(Qt::Key_F3, Qt::NoModifier);
    EXPECT_TRUE(w->StatusPanels[0]->text().isEmpty()) << "the language switch claims nothing either";
    // Back to 10000 after the F3 switch, so the message below is compared in that language.
    SensorToolLanguageOffset = 10000;

    dialogs_.MessageAnswers.enqueue(mrOk);
    w->Refresh1->trigger();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    // Refresh without a connection explains why with text 7241. It leaves the start timer off and
    // the start screen up.
    EXPECT_EQ(dialogs_.Messages[0].Text, GetLanguageText(7241));
    EXPECT_FALSE(w->StartUSBFormTimer->isActive());
    EXPECT_FALSE(w->ScanInfoPanel->isHidden());
}

TEST_F(SentrelWindow, ServiceModeKeysShowTheLogAndWriteTheLogFile)
{
    auto w = QuietWindow();
    // Shown so that isVisible reflects the panels' own state.
    w->show();
    // Ctrl+Alt+S turns service mode on: the log panel shows, a log file opens, the title is marked
    // and the extra flag shows.
    w->FormKeyDown(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(SensorToolServiceMode);
    EXPECT_TRUE(w->LoggingPanel->isVisible());
    ASSERT_NE(w->LogFile(), nullptr);
    EXPECT_TRUE(w->windowTitle().endsWith(" (Service Mode)"));
    EXPECT_TRUE(w->oggleSDI12Flag->isVisible());
    // Ctrl+Alt+D turns service mode off and closes the log file; Ctrl+Alt+K then marks the title
    // as special mode.
    w->FormKeyDown(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(SensorToolServiceMode);
    EXPECT_EQ(w->LogFile(), nullptr);
    EXPECT_FALSE(w->LoggingPanel->isVisible());
    w->FormKeyDown(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(w->windowTitle().endsWith(" (Special Mode)"));
}

TEST_F(SentrelWindow, HelpFileFollowsTheLanguageAndChineseHasNone)
{
    // A lower-case English name is present as well, so the check shows which spelling is picked.
    for (const char* name : {"Sentrel_DE.html", "Sentrel_EN.html", "Sentrel_en.html"})
        folder_.write(name, "<html></html>");
    auto w = QuietWindow();
    struct Case
    {
        int offset;
        const char* file;
    };
    // Offset 0 gets the DE file and 10000 the EN file. 20000, 40000 and 50000 get none, so the
    // file name read back is empty.
    for (const Case c : {Case{0, "Sentrel_DE.html"}, Case{10000, "Sentrel_EN.html"}, Case{20000, ""},
                         Case{40000, ""}, Case{50000, ""}}) {
        SensorToolLanguageOffset = c.offset;
        EXPECT_EQ(QFileInfo(w->HelpFile()).fileName(), QString::fromLatin1(c.file)) << c.offset;
    }
}

TEST_F(SentrelWindow, LogViewShrinksAndGrowsOnItsLabel)
{
    auto w = QuietWindow();
    w->StartUSBFormTimerTimer();
    // Each toggle switches the log panel between 20 and 200 pixels high, and the label names the
    // next action.
    w->ToggleLogView();
    EXPECT_EQ(w->LoggingPanel->height(), 20);
    EXPECT_EQ(w->LoggingLabel->text(), "Logging view - click here to enlarge");
    w->ToggleLogView();
    EXPECT_EQ(w->LoggingPanel->height(), 200);
    EXPECT_EQ(w->LoggingLabel->text(), "Logging view - click here to minimize");
}

TEST_F(SentrelWindow, RangeOfTheDialogIsSwappedWhenTheEndComesFirst)
{
    TConnectedDevicesForm form;
    // An end before the start is swapped, so "z".."0" becomes "0".."z".
    form.SetAddressRange("z", "0");
    QString start, end;
    form.GetAddressRange(start, end);
    EXPECT_EQ(start, "0");
    EXPECT_EQ(end, "z");
    // From 0 to z there are 62 addresses: 10 digits, 26 upper-case letters and 26 lower-case
    // letters.
    EXPECT_EQ(
        ScanAddresses(form.StartAddressComboBox->currentIndex(), form.StopAddressComboBox->currentIndex())
            .size(),
        62);
    // "?" is not in the end list, so the end becomes z.
    form.SetAddressRange("5", "?");
    form.GetAddressRange(start, end);
    EXPECT_EQ(start, "5");
    EXPECT_EQ(end, "z");
    // Choosing a start after the end pulls it back to the end.
    form.SetAddressRange("0", "3");
    form.StartAddressComboBox->setCurrentText("9");
    form.GetAddressRange(start, end);
    EXPECT_EQ(start, "3");
}

TEST_F(SentrelWindow, TheClickedSensorRowShowsItsText)
{
    TConnectedDevicesForm form;
    form.show();
    QTreeWidget* list = form.SDIDevicesListview;
    list->show();
    // Two rows are added directly, so no scan is needed.
    for (const char* address : {"0", "1"})
        new QTreeWidgetItem(list, {QString::fromLatin1(address), "ZAV", "PQVC", "1.0"});
    const QModelIndex second = list->model()->index(1, 0);
    // A real mouse click on the middle of the second row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    ASSERT_EQ(list->currentIndex().row(), 1);
    // The selected row's text is still drawn (more than 10 text pixels), and the row is
    // highlighted.
    EXPECT_GT(SelectedRowTextPixels(list, second), 10);
    EXPECT_TRUE(SelectedRowIsHighlighted(list, second));
}

namespace {
// Whole starts with the simulated adapter and bus.
class SensorToolBusStart : public SentrelWindow
{
protected:
    void SetUp() override
    {
        // Stops when the bus could not be built, and stores a language so that no language form
        // appears.
        SentrelWindow::SetUp();
        ASSERT_TRUE(bus_.ok());
        StoreLanguage(10000);
    }
    void TearDown() override
    {
        window_.reset();
        // The connection closes its adapter while the fake lines still exist.
        GlobalConnection.reset();
        SentrelWindow::TearDown();
    }
    // Every adapter added leads to the same simulated bus.
    void AddAdapter(const QByteArray& serial) { lines_.Add(serial, "ZAV SDI12 Adapter", bus_.DevicePath()); }
    void AddSensor(char address, SimSdi12Sensor::Side side)
    {
        SimSdi12Sensor s;
        s.Address = address;
        s.BusSide = side;
        bus_.AddSensor(s);
    }
    TSDI_MainForm& Start(const QStringList& args)
    {
        // args reach the window as its command line.
        window_ = std::make_unique<TSDI_MainForm>(nullptr, args);
        window_->show();
        return *window_;
    }
    // One adapter, one SDI-12 sensor at 2, found by the quick probe.
    TSDI_MainForm& StartWithOneSensor()
    {
        folder_.write("settings.ini", "[GENERAL]\r\nEASYUSEMODE=1\r\n");
        AddAdapter("ZV0001");
        AddSensor('2', SimSdi12Sensor::Side::Sdi12);
        // Four arguments make this a command-line start.
        return Start({"USB", "0", "0", "A"});
    }
    bool PagesShown()
    {
        // True once at least one page and one device tab exist; false if RunEventsUntil gives up
        // first.
        return RunEventsUntil(
            [&] { return window_->MainPageControl->count() > 0 && !window_->DeviceTabs.isEmpty(); });
    }

    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
    std::unique_ptr<TSDI_MainForm> window_;
};
} // namespace

TEST_F(SensorToolBusStart, CommandLineUsbFindsTheOneRs485SensorWithoutTheDialog)
{
    folder_.write("settings.ini", "[GENERAL]\r\nEASYUSEMODE=1\r\n");
    AddAdapter("ZV0001");
    // The only sensor sits at address 5 on the RS-485 side.
    AddSensor('5', SimSdi12Sensor::Side::Rs485);
    int dialogs = 0;
    // Counts and rejects any dialog; none may appear.
    TModalWatch watch([&](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) {
            ++dialogs;
            d->reject();
        }
    });
    TSDI_MainForm& w = Start({"USB", "0", "0", "A"});
    ASSERT_TRUE(PagesShown());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w.MainPageControl->count(), 1);
    // The tab text is the device name followed by its address in brackets.
    EXPECT_EQ(w.MainPageControl->tabText(0), "TEST01 (5)");
    EXPECT_TRUE(w.MainPageControl->widget(0)->objectName().startsWith("adevtabsheet"));
    EXPECT_TRUE(w.ScanInfoPanel->isHidden());
    EXPECT_EQ(w.StatusPanels[0]->text(), "Connected via RS-485 (USB Device)");
    ASSERT_TRUE(w.ActiveDeviceFrame);
    EXPECT_EQ(w.ActiveDeviceFrame->Address, "5");
    EXPECT_TRUE(w.USBisDeviceConnectedTimer->isActive());
    const QList<QByteArray> commands = bus_.CommandTexts();
    ASSERT_GE(commands.size(), 2);
    // The probe starts with "?!" with RTS high, that is on SDI-12, and ends with RTS low on
    // RS-485, where the sensor answers.
    EXPECT_EQ(commands.first(), "?!");
    EXPECT_TRUE(bus_.Commands().first().Rts) << "SDI-12 was probed first";
    EXPECT_FALSE(bus_.Commands().last().Rts);
    EXPECT_TRUE(folder_.read("settings.ini").contains("EASYUSEMODE=1"));
}

TEST_F(SensorToolBusStart, UnpluggedAdapterTakesThePagesAwayAndShowsTheStartScreen)
{
    TSDI_MainForm& w = StartWithOneSensor();
    ASSERT_TRUE(PagesShown());
    QPointer<QWidget> page = w.MainPageControl->widget(0);
    dialogs_.MessageAnswers.enqueue(mrOk);
    // The adapter's tty goes away: its descriptor no longer names a terminal.
    const int null = ::open("/dev/null", O_RDWR);
    ASSERT_GE(null, 0);
    // The descriptor number stays the same, so the program's next check of FTHandle sees
    // /dev/null.
    ASSERT_GE(::dup2(null, FTHandle), 0);
    ::close(null);
    // The loss is reported as an error message. After it the pages are deleted, the start screen
    // returns, the connection is closed, FTHandle becomes -1 and the watch timer stops.
    ASSERT_TRUE(RunEventsUntil([&] { return !dialogs_.Messages.isEmpty(); }));
    EXPECT_EQ(dialogs_.Messages.first().Text, "USB device has been unplugged!");
    EXPECT_EQ(dialogs_.Messages.first().Kind, mtError);
    EXPECT_FALSE(w.StatusPanels[0]->text().startsWith("Connected"))
        << w.StatusPanels[0]->text().toStdString();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(w.MainPageControl->count(), 0);
    EXPECT_TRUE(w.DeviceTabs.isEmpty());
    EXPECT_FALSE(w.ScanInfoPanel->isHidden());
    EXPECT_TRUE(w.ConnectionPanels[TSDI_MainForm::tileUSB]);
    ASSERT_TRUE(GlobalConnection);
    EXPECT_TRUE(GlobalConnection->Closed);
    EXPECT_EQ(FTHandle, -1);
    EXPECT_FALSE(w.USBisDeviceConnectedTimer->isActive());
}

TEST_F(SensorToolBusStart, OvercurrentBlinksStatusPanelOneAndLogsEachSecond)
{
    TSDI_MainForm& w = StartWithOneSensor();
    ASSERT_TRUE(PagesShown());
    // The bus raises CTS, which the window shows as overcurrent.
    bus_.SetCts(true);
    ASSERT_TRUE(RunEventsUntil([&] { return w.OvercurrentShown; }));
    EXPECT_EQ(w.StatusBrushColor, QColor(Qt::red));
    QList<QColor> brushes;
    int warnings = 0;
    // On every blink tick, records the brush colour and counts the warning in panel 1.
    QObject::connect(w.OvercurrentTimer, &QTimer::timeout, &w, [&] {
        brushes.append(w.StatusBrushColor);
        if (w.StatusPanels[1]->text() == "Overcurrent - check wiring")
            ++warnings;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return brushes.size() >= 3; }));
    // Two red ticks, then one in the normal colour.
    EXPECT_EQ(brushes.mid(0, 3), (QList<QColor>{Qt::red, Qt::red, w.StatusNormalColor}));
    // Every tick rewrote the warning, and the log view holds it at least three times.
    EXPECT_EQ(warnings, brushes.size());
    EXPECT_GE(w.LoggingMemo->toPlainText().count("Overcurrent - check wiring"), 3);
    // Dropping CTS ends the blinking and restores the normal colour and an empty panel 1.
    bus_.SetCts(false);
    ASSERT_TRUE(RunEventsUntil([&] { return !w.OvercurrentShown; }));
    EXPECT_FALSE(w.OvercurrentTimer->isActive());
    EXPECT_EQ(w.StatusBrushColor, w.StatusNormalColor);
    EXPECT_TRUE(w.StatusPanels[1]->text().isEmpty());
}

TEST_F(SensorToolBusStart, TwoAdaptersShowTheDialogWithTheFirstCurrentAndZvInsideNotListed)
{
    // The stored range 2..1 comes back swapped as 1..2 in the dialog.
    folder_.write("settings.ini", "[GENERAL]\r\nEASYUSEMODE=1\r\nSTARTADDRESS=2\r\nENDADDRESS=1\r\n");
    AddAdapter("ZV0001");
    AddAdapter("ZV0002");
    // This serial has ZV not at its start and is left out of the list.
    AddAdapter("XXZV03");
    AddSensor('1', SimSdi12Sensor::Side::Sdi12);
    QStringList rows, states;
    QString start, end;
    TModalWatch watch([&](QWidget* w) {
        auto* d = qobject_cast<TConnectedDevicesForm*>(w);
        if (!d)
            return;
        // Waits up to 5000 ms for the adapter list to fill before reading it.
        RunEventsUntil([&] { return d->USBDeviceListview->topLevelItemCount() > 0; }, 5000);
        for (int i = 0; i < d->USBDeviceListview->topLevelItemCount(); ++i) {
            rows.append(d->USBDeviceListview->topLevelItem(i)->text(2));
            states.append(d->USBDeviceListview->topLevelItem(i)->text(3));
        }
        d->GetAddressRange(start, end);
        d->reject();
    });
    TSDI_MainForm& w = Start({"USB", "0", "0", "A"});
    ASSERT_TRUE(RunEventsUntil([&] { return !rows.isEmpty() && !w.ScanInfoPanel->isHidden(); }));
    EXPECT_EQ(rows, (QStringList{"ZV0001", "ZV0002"}));
    // Only the first adapter is marked as connected.
    EXPECT_EQ(states, (QStringList{"Connected", ""}));
    EXPECT_EQ(start, "1");
    EXPECT_EQ(end, "2");
    // No quick probe went out, and closing the dialog closed the connection.
    EXPECT_TRUE(bus_.Commands().isEmpty());
    ASSERT_TRUE(GlobalConnection);
    EXPECT_TRUE(GlobalConnection->Closed);
    EXPECT_EQ(w.MainPageControl->count(), 0);
}

TEST_F(SensorToolBusStart, AddressScanInTheDialogOpensOnePagePerSensor)
{
    AddAdapter("ZV0001");
    AddSensor('1', SimSdi12Sensor::Side::Sdi12);
    AddSensor('3', SimSdi12Sensor::Side::Sdi12);
    TModalWatch watch([&](QWidget* w) {
        auto* d = qobject_cast<TConnectedDevicesForm*>(w);
        if (!d)
            return;
        RunEventsUntil([&] { return d->USBDeviceListview->topLevelItemCount() > 0; }, 5000);
        // The range 0..3 covers both sensors.
        d->SetAddressRange("0", "3");
        d->SDI12ScanButton->click();
    });
    TSDI_MainForm& w = Start({});
    RunEventsUntil([&] { return !w.StartUSBFormTimer->isActive(); });
    // Without arguments the start screen waits for this button, which opens the adapter dialog
    // where the watch starts the scan.
    w.USBOKButton->click();
    ASSERT_TRUE(PagesShown());
    EXPECT_EQ(w.MainPageControl->count(), 2);
    EXPECT_EQ(w.MainPageControl->tabText(0), "TEST01 (1)");
    EXPECT_EQ(w.MainPageControl->tabText(1), "TEST01 (3)");
    // Both sensors answered on SDI-12.
    EXPECT_TRUE(SDI12Mode);
    EXPECT_EQ(w.StatusPanels[0]->text(), "Connected via SDI-12 (USB Device)");
    EXPECT_EQ(w.StartAddress, "0");
    EXPECT_EQ(w.EndAddress, "3");
    // The scanned range is kept and written to settings.ini.
    EXPECT_TRUE(folder_.read("settings.ini").contains("ENDADDRESS=3"));
    EXPECT_TRUE(w.USBOKButton->isEnabled());
}

TEST_F(SensorToolBusStart, NoAdapterShowsTheNotFoundMessage)
{
    dialogs_.MessageAnswers.enqueue(mrOk);
    // No adapter is registered, so the start ends with the not-found message and the start screen,
    // and no panel claims a connection.
    TSDI_MainForm& w = Start({"USB", "0", "0", "A"});
    ASSERT_TRUE(RunEventsUntil([&] { return !dialogs_.Messages.isEmpty(); }));
    EXPECT_EQ(dialogs_.Messages.first().Text, "USB Device not found");
    EXPECT_FALSE(w.ScanInfoPanel->isHidden());
    EXPECT_FALSE(w.StatusPanels[0]->text().startsWith("Connected"))
        << w.StatusPanels[0]->text().toStdString();
}

TEST_F(SensorToolBusStart, CommandLineLoggerStartsProbeThroughTheLogger)
{
    struct Case
    {
        const char* family;
        int code;
        const char* status;
    };
    folder_.write("settings.ini", "[GENERAL]\r\nEASYUSEMODE=1\r\n");
    AddSensor('2', SimSdi12Sensor::Side::Sdi12);
    auto& map = platform::SerialPortMap::Instance();
    for (const Case c : {Case{"BM", 1, "Connected via SDI-12 (ZAV Brixomat)"},
                         Case{"KRV", 3, "Connected via SDI-12 (ZAV Korvo)"}}) {
        SCOPED_TRACE(c.family);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        // On each pass, port 4 of the serial port map leads to a fresh pseudo-terminal. There a
        // simulated logger of the family's code carries commands to the bus.
        MapOnlyPort(4, pty.slavePath());
        TSimSensorLogger logger(pty, bus_, c.code);
        // The logger runs on the same clock divisor as the program.
        logger.Core.ClockDivisor = SensorToolClockDivisor;
        logger.Start();
        TSDI_MainForm& w = Start({QString::fromLatin1(c.family), "4", "9600", "A"});
        ASSERT_TRUE(PagesShown());
        EXPECT_EQ(w.MainPageControl->tabText(0), "TEST01 (2)");
        EXPECT_EQ(w.StatusPanels[0]->text(), QString::fromLatin1(c.status));
        // The connection type equals the family code: 1 for BM, 3 for KRV.
        EXPECT_EQ(GlobalConnection->ConnectionType, c.code);
        // Window and connection go first, while the logger still answers; then the logger stops.
        window_.reset();
        GlobalConnection.reset();
        logger.Stop();
    }
    // Reset after the loop so the port mapping does not outlive the test.
    map.Reset();
}

// A logger that stops answering during the address scan: once the scan has
// said so, no status panel claims the link, and each speaks the window's
// language.
TEST_F(SensorToolBusStart, LoggerLostInTheScanLeavesNoPanelClaimingTheLink)
{
    struct Case
    {
        const char* family;
        int code;
    };
    // Offset 0, so every text checked below comes from that language's list.
    StoreLanguage(0);
    AddSensor('1', SimSdi12Sensor::Side::Sdi12);
    auto& map = platform::SerialPortMap::Instance();
    for (const Case c : {Case{"BM", 1}, Case{"KRV", 3}}) {
        SCOPED_TRACE(c.family);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        MapOnlyPort(4, pty.slavePath());
        TSimSensorLogger logger(pty, bus_, c.code);
        logger.Core.ClockDivisor = SensorToolClockDivisor;
        logger.Start();
        // Answers the message the lost logger causes.
        dialogs_.MessageAnswers.enqueue(mrOk);
        bool scanned = false;
        TModalWatch watch([&](QWidget* modal) {
            auto* d = qobject_cast<TConnectedDevicesForm*>(modal);
            if (!d)
                return;
            RunEventsUntil([&] { return d->USBDeviceListview->topLevelItemCount() > 0; }, 5000);
            d->SetAddressRange("0", "3");
            // The logger goes deaf only after the adapter list has filled, so the scan is the
            // first thing left without an answer.
            logger.Core.Deaf = true;
            d->SDI12ScanButton->click();
            scanned = true;
        });
        TSDI_MainForm& w = Start({QString::fromLatin1(c.family), "4", "9600", "A"});
        ASSERT_TRUE(RunEventsUntil([&] { return scanned && !dialogs_.Messages.isEmpty(); }));
        // Waits until no modal window is open, so what is read next is what the scan left behind.
        ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(dialogs_.Messages.first().Text, GetLanguageText(7320));
        EXPECT_FALSE(w.ScanInfoPanel->isHidden());
        const QString panel0 = w.StatusPanels[0]->text();
        // Neither text 91 nor text 92 begins panel 0.
        EXPECT_FALSE(panel0.startsWith(GetLanguageText(91)) || panel0.startsWith(GetLanguageText(92)))
            << panel0.toStdString();
        // Panel 1 shows text 7340 with "0" filled in.
        EXPECT_EQ(w.StatusPanels[1]->text(), GetLanguageText(7340).arg(QStringLiteral("0")));
        // In every language the line fits its panel.
        for (const int offset : {0, 10000, 20000, 30000}) {
            // The four offsets F3 cycles through; each formatted line must fit within panel 1's
            // content width.
            SensorToolLanguageOffset = offset;
            const QString line = GetLanguageText(7340).arg(QStringLiteral("W"));
            EXPECT_LE(w.StatusPanels[1]->fontMetrics().horizontalAdvance(line),
                      w.StatusPanels[1]->contentsRect().width())
                << line.toStdString();
        }
        // Back to offset 0 before the window is destroyed.
        SensorToolLanguageOffset = 0;
        window_.reset();
        GlobalConnection.reset();
        logger.Stop();
        // Cleared so the next family starts with no messages.
        dialogs_.Messages.clear();
    }
    map.Reset();
}
