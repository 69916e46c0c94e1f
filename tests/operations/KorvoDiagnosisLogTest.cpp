// The diagnosis window's log file, page saves and merge, without a logger:
// what a technician studies at a desk after the field visit.
#include "operations/KorvoDiagnosisWindow.h"

#include "DiagTestClock.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "operations/DiagCommand.h"
#include "support/FileContents.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"
#include "support/WidgetItems.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every label and General-page memo; the connection log has three tasks and
// time stamps equal to the FTP log's.
const QByteArray FieldLogFile = "<DEVICETYPE>K1000</DEVICETYPE>\r\n"
                                "<FIRMWAREVERSION>V2.10</FIRMWAREVERSION>\r\n"
                                "<OPTIONS>GSM,LAN</OPTIONS>\r\n"
                                "<LOGGERTIME>03.03.2026 14:00:00</LOGGERTIME>\r\n"
                                "<BATTERYVOLTAGE>12.6 V</BATTERYVOLTAGE>\r\n"
                                "<TEMPERATURE>21 \xB0"
                                "C</TEMPERATURE>\r\n"
                                "<MACADDRESS>00:11:22:33:44:55</MACADDRESS>\r\n"
                                "<SERIALNO>4711</SERIALNO>\r\n"
                                "<CLERRORS>E12 sensor\r\nE13 modem</CLERRORS>\r\n"
                                "<SLOTS>A: ANALOG</SLOTS>\r\n"
                                "<MODEMSTATUS>CSQ 20\r\nregistered</MODEMSTATUS>\r\n"
                                "<IPCONFIG>IP 10.0.0.9</IPCONFIG>\r\n"
                                "<LASTEVENTS>13:10 Power on</LASTEVENTS>\r\n"
                                "<CONNECTIONINFO>\r\n"
                                "2026-03-03 10:00:01:2(12) connect ok\r\n"
                                "2026-03-03 10:00:02:2(5) connect FAIL\r\n"
                                "2026-03-03 10:00:02:2(7) connect ok\r\n"
                                "\r\n</CONNECTIONINFO>\r\n"
                                "<HTTPINFO>\r\n"
                                "2026-03-03 09:00:00:2(3) post\r\n"
                                "\r\n</HTTPINFO>\r\n"
                                "<FTPINFO>\r\n"
                                "2026-03-03 10:00:02:2(5) ftp put\r\n"
                                "2026-03-03 10:00:03:2(5) ftp done\r\n"
                                "\r\n</FTPINFO>\r\n"
                                "<LASTVALUES>\r\n<values stationId=\"12\"/>\r\n\r\n</LASTVALUES>\r\n"
                                "<COMMSTATS>\r\nGSM 3 ok\r\nLAN 0 ok\r\n\r\n</COMMSTATS>\r\n"
                                "<MEMORYDUMP>\r\nheap 1000\r\nfree 200\r\n</MEMORYDUMP>\r\n"
                                "<OBJECTDUMP>\r\n\r\nobj 7\r\n</OBJECTDUMP>\r\n";

// `ASSERT_TRUE` in a void helper returns only from the helper. The file is closed, and so written
// out, when `file` goes out of scope, which is before the caller sends the load key.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a window shows of a log, control by control.
QStringList Shown(const TKorvoDiagnosisWindow& w)
{
    // The entries are gathered in a fixed order: 8 labels, 8 memos, 7 pages' full lists joined by
    // "|", and the comm-stats list. Two windows can then be compared entry by entry.
    QStringList shown;
    for (const QLabel* label : {w.DeviceTypeLabel, w.FirmwareVersionLabel, w.OptionsLabel, w.LoggertimeLabel,
                                w.BatteryVoltageLabel, w.TemperatureLabel, w.MacAdrLabel, w.SerialLabel})
        shown << label->text();
    for (const QPlainTextEdit* memo : {w.ErrorsMemo, w.SlotMemo, w.ModemStatusMemo, w.IPConfigMemo,
                                       w.EventsOverviewMemo, w.ValuesMemo, w.MemDumpMemo, w.ObjDumpMemo})
        shown << memo->toPlainText();
    for (const auto* page :
         {&w.Connection, &w.Communication, &w.WebServer, &w.Maintenance, &w.HTTP, &w.FTP, &w.Merge})
        shown << Items(page->FullListBox).join(u'|');
    shown << Items(w.CommStatsFullListBox).join(u'|');
    return shown;
}

class KorvoDiagnosisLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data directory is the same temporary folder, so every file a test loads or saves
        // stays inside it.
        ProgDir = temp.path() + "/";
        DataDir = ProgDir;
        SetFamilyFlagsFromSelDeviceNo("02800");
        // With a fixed clock, every proposed file name carries the stamp "20260303 140509".
        DiagClock = [] { return DiagTestNow; };
        // A null link means the window never talks to a logger; every page comes from a loaded
        // file.
        KomObj = nullptr;
        // `LanguageOffset` is a global that one test changes, so it is saved here and restored in
        // `TearDown`.
        savedOffset = LanguageOffset;
    }
    void TearDown() override { LanguageOffset = savedOffset; }

    std::unique_ptr<TKorvoDiagnosisWindow> MakeWindow()
    {
        auto w = std::make_unique<TKorvoDiagnosisWindow>(nullptr);
        // The timer is stopped before the event loop can fire it, so the window does nothing on
        // its own while a file is loaded.
        w->StartupTimer->stop();
        return w;
    }
    void Load(TKorvoDiagnosisWindow& w, const QByteArray& bytes)
    {
        const QString path = temp.path() + "/in.TXT";
        WriteAll(path, bytes);
        // The path is queued before the key is sent, because the Ctrl+L handler asks the dialog
        // service for the file to load. Each call overwrites the same input file.
        dialogs.FileAnswers.enqueue(path);
        QKeyEvent ctrlL(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier);
        QApplication::sendEvent(&w, &ctrlL);
    }
    QByteArray SaveFull(TKorvoDiagnosisWindow& w, const QString& name)
    {
        const QString path = temp.path() + "/" + name;
        dialogs.FileAnswers.enqueue(path);
        // Ctrl+S takes the queued path as its answer, and the file written there is read back at
        // once.
        QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(&w, &ctrlS);
        return ReadAll(path);
    }
    static void ShowDetails(TKorvoDiagnosisWindow& w, QWidget* sheet)
    {
        // Both tab widgets are blocked, so switching pages runs none of their change handlers. The
        // blockers are released at the end of this scope.
        const QSignalBlocker a(w.PageControl), b(w.DetailsPageControl);
        // The tab is made visible first, because a hidden tab cannot be made the current one.
        w.DetailsPageControl->setTabVisible(w.DetailsPageControl->indexOf(sheet), true);
        w.PageControl->setCurrentWidget(w.DetailsTabSheet);
        w.DetailsPageControl->setCurrentWidget(sheet);
    }
    static void Tick(TKorvoDiagnosisWindow& w, const QList<int>& rows)
    {
        // Every row is set, so rows missing from `rows` are cleared. An empty list clears them
        // all.
        for (int i = 0; i < w.MergeCheckListBox->count(); ++i)
            w.MergeCheckListBox->item(i)->setCheckState(rows.contains(i) ? Qt::Checked : Qt::Unchecked);
    }

    TestTempDir temp;
    TQueuedDialogService dialogs;
    int savedOffset = 0;
};

TEST_F(KorvoDiagnosisLogTest, LoadFillsThePagesAndCyclesKeepThem)
{
    auto first = MakeWindow();
    Load(*first, FieldLogFile);
    const QStringList loaded = Shown(*first);
    const QStringList expected = {"K1000",
                                  "V2.10",
                                  "GSM,LAN",
                                  "03.03.2026 14:00:00",
                                  "12.6 V",
                                  QString::fromUtf8("21 \u00B0C"),
                                  "00:11:22:33:44:55",
                                  "4711",
                                  "E12 sensor\nE13 modem",
                                  "A: ANALOG",
                                  "CSQ 20\nregistered",
                                  "IP 10.0.0.9",
                                  "13:10 Power on"};
    // The first 13 entries are the 8 labels and the first 5 memos. The CR LF pairs inside a tag
    // come out as plain line feeds.
    EXPECT_EQ(loaded.mid(0, expected.size()), expected);
    // The empty first line of the dump is kept, and the last CR LF before the end tag is dropped.
    EXPECT_EQ(first->ObjDumpMemo->toPlainText(), "\nobj 7");
    // The task numbers come from the brackets of the connection lines and are sorted by value. 12
    // follows 7, which a text sort would put first.
    EXPECT_EQ(Items(first->Connection.TaskComboBox), (QStringList{"---", "5", "7", "12"}));
    EXPECT_EQ(first->connectionInfoList.Count(), 3);
    EXPECT_EQ(first->ValuesMemo->toPlainText(), "<values stationId=\"12\"/>\n");
    EXPECT_EQ(Items(first->CommStatsFullListBox), (QStringList{"GSM 3 ok", "LAN 0 ok"}));

    // Written and loaded into fresh windows twice: nothing grows.
    const QByteArray once = SaveFull(*first, "one.TXT");
    auto second = MakeWindow();
    Load(*second, once);
    const QByteArray twice = SaveFull(*second, "two.TXT");
    auto third = MakeWindow();
    Load(*third, twice);
    EXPECT_EQ(SaveFull(*third, "three.TXT"), twice);
    EXPECT_EQ(twice, once);
    EXPECT_EQ(Shown(*second), loaded);
    EXPECT_EQ(Shown(*third), loaded);
    // No MsNr yet: two blanks after "Diagnosis"; the dialog proposes it in the folder last saved to.
    EXPECT_TRUE(QFileInfo(dialogs.FileStarts.last()).fileName().startsWith("Korvo Diagnosis  20260303 140509.TXT"))
        << dialogs.FileStarts.last().toStdString();
}

TEST_F(KorvoDiagnosisLogTest, FileThatIsNoLogEmptiesThePages)
{
    auto w = MakeWindow();
    Load(*w, FieldLogFile);
    // A file with none of the tags clears every page. The lists keep only their "---" placeholder.
    Load(*w, "just some text\r\n");
    EXPECT_EQ(w->DeviceTypeLabel->text(), "");
    EXPECT_EQ(w->ErrorsMemo->toPlainText(), "");
    EXPECT_EQ(Items(w->Connection.FullListBox), QStringList{"---"});
    EXPECT_EQ(Items(w->Connection.TaskComboBox), QStringList{"---"});
    // Cancelled dialog: nothing read.
    dialogs.FileAnswers.enqueue(QString());
    w->LoadDiagnosisLog();
    EXPECT_EQ(Items(w->Connection.FullListBox), QStringList{"---"});
}

TEST_F(KorvoDiagnosisLogTest, PageSaves)
{
    auto w = MakeWindow();
    Load(*w, FieldLogFile);
    const struct
    {
        QWidget* sheet;
        QByteArray expected;
    } cases[] = {
        {w->EventsTabSheet, ""},
        {w->FTP.Sheet, "<FTPINFO>\r\n2026-03-03 10:00:02:2(5) ftp put\r\n2026-03-03 10:00:03:2(5) ftp "
                       "done\r\n</FTPINFO>\r\n"},
        {w->DumpTabSheet,
         "<MEMORYDUMP>\r\nheap 1000\r\nfree 200</MEMORYDUMP>\r\n<OBJECTDUMP>\r\n\r\nobj 7</OBJECTDUMP>\r\n"},
    };
    // Each page gets its own file, `page1.TXT` to `page3.TXT`, so the message that `<< n` prints
    // names the case.
    int n = 0;
    for (const auto& c : cases) {
        // The Store button saves the page that is shown, so the page is selected before each
        // click. The events page of this log saves an empty file.
        ShowDetails(*w, c.sheet);
        const QString path = temp.path() + QStringLiteral("/page%1.TXT").arg(++n);
        dialogs.FileAnswers.enqueue(path);
        w->ButStore->click();
        EXPECT_EQ(ReadAll(path), c.expected) << n;
    }
    EXPECT_TRUE(dialogs.FileCaptions.last().endsWith(" - " + w->ButStore->text()));
}

TEST_F(KorvoDiagnosisLogTest, Merge)
{
    auto w = MakeWindow();
    Load(*w, FieldLogFile);
    ShowDetails(*w, w->MergeTabSheet);
    const struct
    {
        const char* name;
        QList<int> ticked;
        QStringList merged;
    } cases[] = {
        {"nothing ticked", {}, {"---"}},
        {"one source keeps its lines",
         {0},
         {"2026-03-03 10:00:01:2(12) connect ok", "2026-03-03 10:00:02:2(5) connect FAIL",
          "2026-03-03 10:00:02:2(7) connect ok"}},
        {"equal stamps stay with the source chosen last",
         {0, 5},
         {"2026-03-03 10:00:01:2(12) connect ok", "2026-03-03 10:00:02:2(5) connect FAIL",
          "2026-03-03 10:00:02:2(7) connect ok", "2026-03-03 10:00:02:2(5) ftp put",
          "2026-03-03 10:00:03:2(5) ftp done"}},
    };
    for (const auto& c : cases) {
        // Row 0 gives the connection lines and row 5 the FTP lines. Lines are ordered by stamp:
        // the FTP line stamped 10:00:02 comes after both connection lines with that stamp.
        Tick(*w, c.ticked);
        w->MergeButton->click();
        EXPECT_EQ(Items(w->Merge.FullListBox), c.merged) << c.name;
    }
    // Merging with nothing ticked resets the task list to "---" as well.
    Tick(*w, {});
    w->MergeButton->click();
    EXPECT_EQ(Items(w->Merge.TaskComboBox), QStringList{"---"});
}

TEST_F(KorvoDiagnosisLogTest, CtrlATicksAllOrClearsAll)
{
    auto w = MakeWindow();
    const auto ticked = [&] {
        int n = 0;
        for (int i = 0; i < w->MergeCheckListBox->count(); ++i)
            n += w->MergeCheckListBox->item(i)->checkState() == Qt::Checked;
        return n;
    };
    // With only some rows ticked, the first Ctrl+A ticks every row. With every row ticked, the
    // second Ctrl+A clears them all.
    Tick(*w, {2});
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(w->MergeCheckListBox, &ctrlA);
    EXPECT_EQ(ticked(), w->MergeCheckListBox->count());
    QApplication::sendEvent(w->MergeCheckListBox, &ctrlA);
    EXPECT_EQ(ticked(), 0);
}

TEST_F(KorvoDiagnosisLogTest, FileSaveAsksForMissingLogsInTheUsersLanguage)
{
    const struct
    {
        int offset;
        const char* start;
    } cases[] = {{0, "Es sind noch nicht alle Infos vom Korvo"},
                 {10000, "Not all logs from Korvo are available."}};
    for (const auto& c : cases) {
        // The offset is set before the window is built. 0 gives the German text and 10000 the
        // English text.
        LanguageOffset = c.offset;
        auto w = MakeWindow();
        Load(*w, FieldLogFile);
        // The answer No to the missing-logs question is queued before the save, together with the
        // file name.
        dialogs.MessageAnswers.enqueue(mrNo);
        const QString path = temp.path() + "/menu.TXT";
        dialogs.FileAnswers.enqueue(path);
        w->MnuSave->trigger();
        ASSERT_FALSE(dialogs.Messages.isEmpty());
        EXPECT_TRUE(dialogs.Messages.last().Text.startsWith(c.start)) << c.offset;
        // No still saves, with what there is.
        EXPECT_TRUE(ReadAll(path).startsWith("<DEVICETYPE>K1000</DEVICETYPE>\r\n"));
    }
}

TEST_F(KorvoDiagnosisLogTest, ProposedNameKeepsMsNrInsideTheFolder)
{
    auto w = MakeWindow();
    // The station number holds separators. The proposed name keeps its digits but no "/".
    w->MsNr = "12/../x";
    // An empty answer cancels the save, so only the proposed start name is checked and no file is
    // written.
    dialogs.FileAnswers.enqueue(QString());
    w->SaveDiagnosisLog();
    ASSERT_EQ(dialogs.FileStarts.size(), 1);
    EXPECT_FALSE(dialogs.FileStarts.first().contains(u'/'));
    EXPECT_TRUE(dialogs.FileStarts.first().startsWith("Korvo Diagnosis 12"));
}

} // namespace
