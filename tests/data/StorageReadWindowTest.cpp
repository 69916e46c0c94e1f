// The storage download window on the simulated IP logger and on a serial
// line, where the files come by XMODEM.
#include "data/StorageReadWindow.h"
#include "SimIPLink.h"
#include "SimSerialLink.h"
#include "StorageFiles.h"
#include "app/DataServices.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test drives the window through the globals ProgDir, DataDir and KomObj, which the window
// reads. SetUp points these at a fresh temp directory and at a link to the simulated logger, and
// TearDown takes them back, so no test sees another's files or link.
class StorageReadWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ProgDir and DataDir end with a slash because the window appends names directly, as
        // "Export/" and "DataReadStorage.tmp" in the tests show.
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        // The logger must be listening before OpenSimIPLink connects to it.
        ASSERT_TRUE(logger.Start());
        kom = OpenSimIPLink(logger, komWindow);
        ASSERT_TRUE(kom);
        // KomObj is only a borrowed pointer to the link the fixture owns in kom; TearDown clears
        // it before kom is reset, so it never points at a freed link.
        KomObj = kom.get();
        // Every test gets its station id from this lastvalues.xml answer, and each exported file
        // name begins with that id ("0000004711 ...").
        logger.SetPage("lastvalues.xml", SimHttpStatus(200, "OK", "<StationData stationId=\"0000004711\"/>"));
    }
    void TearDown() override
    {
        // The window goes first because it may still use KomObj and the logger. ServiceMode is a
        // global that one test sets, so it is reset here to keep it out of the next test.
        window.reset();
        KomObj = nullptr;
        kom.reset();
        logger.Stop();
        ServiceMode = false;
    }
    // The targets the logger was asked for, in request order; tests count or search them to see
    // which commands the window sent.
    QStringList Requested() const { return logger.RequestedTargets(); }

    TestTempDir dir;
    TFakeKomWindow komWindow;
    // Each message box the window opens takes the next queued answer and is recorded in Messages,
    // so a test queues one answer for every message it expects.
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TStorageReadWindow> window;
};

} // namespace

// The range is built only from folder names that read as dates: 20261130 and 20261203 give the
// pickers, and 2026AB01 is ignored. If no such folder remains, one message says so.
TEST_F(StorageReadWindowTest, StorageModeShowsTheRangeOrSaysThereIsNothing)
{
    // QueuePage serves this listing once, to FormShow; the SetPage answer below then serves the
    // later ListStorage call.
    logger.QueuePage(
        "terminal.html?command=clnandlist",
        SimHttpStatus(200, "OK", "<DIR> 0 20261130\r\n<DIR> 0 20261203\r\n<DIR> 0 2026AB01\r\nDONE\r\n"));
    window = std::make_unique<TStorageReadWindow>(nullptr);
    window->FormShow();
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 11, 30));
    EXPECT_EQ(window->DatePickerEnd->date(), QDate(2026, 12, 3));
    EXPECT_EQ(window->EditExportPath->text(), ProgDir + "Export/");
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    logger.SetPage("terminal.html?command=clnandlist",
                   SimHttpStatus(200, "OK", "<DIR> 0 2026AB01\r\nDONE\r\n"));
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ListStorage();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "No data files available!");
    EXPECT_EQ(window->LblDTFrom->text(), "???");
}

TEST_F(StorageReadWindowTest, SpectrumModeDownloadsTheListedFileAndSummarises)
{
    // The record is a four-byte header, a 14-digit date-time, four zero bytes and then the
    // payload. Only the payload "ABC" reaches the exported file, whose name is the station id
    // followed by the logger's file name.
    const QByteArray record = QByteArray("\3\0\0\0", 4) + "20261203100000" + QByteArray(4, '\0') + "ABC";
    // The listed size is taken from the record, so the listing agrees with the bytes that
    // clnandget returns.
    const QByteArray listing =
        "2026.12.03 10:00:00 " + QByteArray::number(record.size()) + " 20261203.PSF\r\nDONE\r\n";
    logger.SetPage("terminal.html?command=clnandlist", SimHttpStatus(200, "OK", listing));
    logger.SetPage("terminal.html?command=clnandget&path=&filename=20261203.PSF",
                   SimHttpStatus(200, "OK", record));
    window = std::make_unique<TStorageReadWindow>(nullptr);
    // IsFendral must be set before FormShow, because FormShow lists the .PSF files of this mode
    // and disables the time pickers.
    window->IsFendral = true;
    window->FormShow();
    ASSERT_EQ(window->FilesListView->topLevelItemCount(), 1);
    EXPECT_FALSE(window->TimePickerStart->isEnabled());
    window->EditExportPath->setText(dir.path() + "/Spectra");

    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButDataReadClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "1 file(s) total\r\n1 file(s) copied/exported");
    EXPECT_EQ(window->FilesListView->topLevelItem(0)->text(2), "OK");
    EXPECT_EQ(dir.read("Spectra/0000004711 20261203.PSF"), "ABC");
    // KeepExportPath stores the path from the edit in the global DataReadFendralExportPath.
    window->KeepExportPath();
    EXPECT_EQ(DataReadFendralExportPath, dir.path() + "/Spectra");
}

// The first file arrives whole only on a second request. The second never matches its listed size.
// The service-mode summary therefore names the failed file and lists both files under "Repeated
// (PSF)".
TEST_F(StorageReadWindowTest, ServiceModeSummaryListsFailedAndRepeatedSpectrumFiles)
{
    const QByteArray good = PsfRecord("20261203100000", Gzip(QByteArray("0;1;").repeated(40)), true);
    const QByteArray get = "terminal.html?command=clnandget&path=&filename=";
    logger.SetPage("terminal.html?command=clnandlist",
                   SimHttpStatus(200, "OK",
                                 "2026.12.03 10:00:00 " + QByteArray::number(good.size()) +
                                     " 20261203.PSF\r\n2026.12.04 10:00:00 500 20261204.PSF\r\nDONE\r\n"));
    // QueuePage answers only the first request for 20261203.PSF, with the first 20 bytes; the
    // SetPage answer serves every later request, so the file succeeds only after it has been
    // fetched again.
    logger.QueuePage(get + "20261203.PSF", SimHttpStatus(200, "OK", good.left(20)));
    logger.SetPage(get + "20261203.PSF", SimHttpStatus(200, "OK", good));
    // "short" never reaches the listed 500 bytes, so this file fails on every try and appears both
    // as failed and as repeated.
    logger.SetPage(get + "20261204.PSF", SimHttpStatus(200, "OK", "short"));
    logger.SetPage("COMPILE", SimHttpStatus(200, "OK", "V2.72\r\n"));
    ServiceMode = true;
    window = std::make_unique<TStorageReadWindow>(nullptr);
    window->IsFendral = true;
    window->FormShow();
    window->EditExportPath->setText(dir.path() + "/Spectra");

    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButDataReadClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "2 file(s) total\r\n1 file(s) copied/exported\r\n1 file(s) failed!"
                                        "\r\n\r\n20261204.PSF\r\n"
                                        "\r\n\r\nRepeated (PSF):\r\n20261203.PSF\r\n20261204.PSF\r\n");
    ASSERT_EQ(window->FilesListView->topLevelItemCount(), 2);
    EXPECT_EQ(window->FilesListView->topLevelItem(0)->text(2), "OK");
    EXPECT_EQ(window->FilesListView->topLevelItem(1)->text(2), "FAIL");
    // In this run COMPILE is requested twice.
    EXPECT_EQ(Requested().count("COMPILE"), 2);
    // The failed file leaves nothing behind in the export folder.
    EXPECT_EQ(QDir(dir.path() + "/Spectra").entryList(QDir::Files), QStringList{"0000004711 20261203.PSF"});
}

// Both date folders hold an 08:00 file inside the period. The second folder also holds a 15:00
// file after the period's end of 12:00, so that folder is still not empty after its 08:00 file is
// deleted. Only the first folder is deleted.
TEST_F(StorageReadWindowTest, DeletedFolderGoesAFolderWithAFileOfAnotherTimeStays)
{
    const QByteArray list = "terminal.html?command=clnandlist";
    const QByteArray get = "terminal.html?command=clnandget&path=";
    const QByteArray del = "terminal.html?command=clnanddel&path=";
    const QByteArray station = Gzip("<STATION>4711</STATION>\r\n");
    const QByteArray size = QByteArray::number(station.size());
    logger.SetPage(list, SimHttpStatus(200, "OK", "<DIR> 0 20261203\r\n<DIR> 0 20261204\r\nDONE\r\n"));
    // The first listing of each folder shows its files. Every later listing shows what is left
    // after the 08:00 file is deleted: nothing in 20261203, and only the 15:00 file in 20261204.
    logger.QueuePage(list + "&path=20261203",
                     SimHttpStatus(200, "OK", "2026.12.03 08:00:00 " + size + " 080000.GZ\r\nDONE\r\n"));
    logger.SetPage(list + "&path=20261203", SimHttpStatus(200, "OK", "DONE\r\n"));
    const QByteArray later = "2026.12.04 15:00:00 " + size + " 150000.GZ\r\n";
    logger.QueuePage(
        list + "&path=20261204",
        SimHttpStatus(200, "OK", "2026.12.04 08:00:00 " + size + " 080000.GZ\r\n" + later + "DONE\r\n"));
    logger.SetPage(list + "&path=20261204", SimHttpStatus(200, "OK", later + "DONE\r\n"));
    for (const char* day : {"20261203", "20261204"}) {
        logger.SetPage(get + day + "&filename=080000.GZ", SimHttpStatus(200, "OK", station));
        logger.SetPage(del + day + "&filename=080000.GZ", SimHttpStatus(200, "OK", "OK\r\nDONE\r\n"));
        logger.SetPage(del + day, SimHttpStatus(200, "OK", "OK\r\nDONE\r\n"));
    }
    logger.SetPage("terminal.html?command=clcheckver", SimHttpStatus(200, "OK", "VERSION 2.10\r\n"));
    window = std::make_unique<TStorageReadWindow>(nullptr);
    window->FormShow();
    ASSERT_EQ(window->DatePickerEnd->date(), QDate(2026, 12, 4));
    window->TimePickerEnd->setTime(QTime(12, 0)); // 15:00 of the last day lies after the period
    window->EditExportPath->setText(dir.path() + "/Export");
    // With deleting checked, a confirmation comes before any download; it takes the first queued
    // answer.
    window->ChkBoxDeleteFiles->setChecked(true);

    dialogs.MessageAnswers.enqueue(mrYes); // really delete
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButDataReadClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    // Messages[0] is the confirmation and Messages[1] the summary. The total counts only the two
    // files inside the period.
    EXPECT_EQ(dialogs.Messages[1].Text, "2 file(s) total\r\n2 file(s) copied/exported and deleted");
    const QStringList asked = Requested();
    EXPECT_TRUE(asked.contains(QString::fromLatin1(del + "20261203")));
    EXPECT_FALSE(asked.contains(QString::fromLatin1(del + "20261204")));
    // The 15:00 file is neither fetched nor deleted.
    EXPECT_TRUE(asked.filter("150000").isEmpty());
    // The .GZ is stored unzipped, as .QYS, under the station id, the date folder and the file's
    // time.
    EXPECT_EQ(dir.read("Export/0000004711 20261204 080000.QYS"), "<STATION>4711</STATION>\r\n");

    // Without Yes nothing is fetched.
    const qsizetype before = logger.Requests().size();
    // Cancel at the confirmation ends the read before any request is made.
    dialogs.MessageAnswers.enqueue(mrCancel);
    window->ButDataReadClick();
    EXPECT_EQ(logger.Requests().size(), before);
}

namespace {

// The storage window on a serial line of the IP family.
class StorageReadWindowSerialTest : public ::testing::Test
{
protected:
    // The data the logger sends by XMODEM for one file. With cutAfterBlocks at -1 the whole file
    // is sent; with a count the transfer stops after that many blocks, and the file fails.
    struct Sent
    {
        QByteArray data;
        int cutAfterBlocks = -1;
    };
    void SetUp() override
    {
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        // The family flags are set before the link is made; TearDown sets them back to "02500".
        SetFamilyFlagsFromSelDeviceNo("02800");
        ASSERT_TRUE(pty.ok());
        kom = MakeSimSerialKom(pty, komWindow);
        kom->XModemTimeDivisor = 25; // a cut transfer is waited for less long
        logger = std::make_unique<TSimLogger>(pty);
        logger->Script["LASTVALUES"] = SimAnswer("<StationData stationId=\"0000004711\"/>\r\nDONE\r\n");
        logger->Script["CHECKVER"] = SimAnswer("VERSION 2.10\r\nDONE\r\n");
    }
    void TearDown() override
    {
        window.reset();
        // The logger thread is stopped before the link is destroyed, so it cannot write to a
        // closed line.
        logger->Stop();
        KomObj = nullptr;
        kom.reset();
        SetFamilyFlagsFromSelDeviceNo("02500");
    }
    // After each "NAND/GET/" command of `files` the logger sends its data by XMODEM.
    void Start(const QMap<QByteArray, Sent>& files)
    {
        for (auto it = files.begin(); it != files.end(); ++it)
            logger->Script[it.key()] = SimAnswer(it.key().mid(it.key().lastIndexOf('/') + 1) + "\r\n");
        const int fd = pty.masterFd();
        // files is captured by value, so the callback keeps its own copy after Start returns.
        logger->AfterAnswer = [fd, files](const QByteArray& command) {
            if (!files.contains(command))
                return;
            TSimXModemOptions options;
            options.CutAfterBlocks = files[command].cutAfterBlocks;
            SimXModemSend(fd, files[command].data, options);
        };
        logger->Start();
        ASSERT_TRUE(kom->OpenPort());
        // The connection is marked as open directly, because no connect step runs on this link.
        kom->VerbindungIsOpen = true;
        KomObj = kom.get();
    }

    TestTempDir dir;
    PtyPair pty;
    TFakeKomWindow komWindow;
    TQueuedDialogService dialogs;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    std::unique_ptr<TStorageReadWindow> window;
};

} // namespace

// In one folder, the .GZ arrives whole and is deleted, while the .TXT is cut after one block,
// fails and stays. Neither the .TXT nor the folder is deleted.
TEST_F(StorageReadWindowSerialTest, FilesComeByXModemAndACutOneStaysOnTheLogger)
{
    const QByteArray station = Gzip("<STATION>4711</STATION>\r\n");
    const QByteArray text = QByteArray("measured;").repeated(40);
    logger->Script["NAND/LIST"] = SimAnswer("<DIR> 0 20261203\r\nDONE\r\n");
    // Sequence answers the first listing of the folder with both files. After the .GZ is deleted,
    // the Script answer shows only the .TXT.
    logger->Sequence["NAND/LIST/20261203"] = {
        SimAnswer("2026.12.03 08:00:00 " + QByteArray::number(station.size()) + " 080000.GZ\r\n" +
                  "2026.12.03 09:00:00 " + QByteArray::number(text.size()) + " 090000.TXT\r\nDONE\r\n")};
    logger->Script["NAND/LIST/20261203"] =
        SimAnswer("2026.12.03 09:00:00 " + QByteArray::number(text.size()) + " 090000.TXT\r\nDONE\r\n");
    logger->Script["NAND/DEL/20261203/080000.GZ"] = SimAnswer("OK\r\nDONE\r\n");
    Start({{"NAND/GET/20261203/080000.GZ", {station}}, {"NAND/GET/20261203/090000.TXT", {text, 1}}});
    window = std::make_unique<TStorageReadWindow>(nullptr);
    window->WaitDivisor = 10;
    window->FormShow();
    ASSERT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 3));
    window->EditExportPath->setText(dir.path() + "/Export");
    window->ChkBoxDeleteFiles->setChecked(true);

    dialogs.MessageAnswers.enqueue(mrYes);
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButDataReadClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text,
              "2 file(s) total\r\n1 file(s) copied/exported and deleted\r\n1 file(s) failed!");
    EXPECT_EQ(QDir(dir.path() + "/Export").entryList(QDir::Files),
              QStringList{"0000004711 20261203 080000.QYS"});
    EXPECT_EQ(dir.read("Export/0000004711 20261203 080000.QYS"), "<STATION>4711</STATION>\r\n");
    const QByteArrayList asked = logger->Requests();
    EXPECT_TRUE(asked.contains("CL/NAND/DEL/20261203/080000.GZ"));
    EXPECT_FALSE(asked.contains("CL/NAND/DEL/20261203/090000.TXT"));
    EXPECT_FALSE(asked.contains("CL/NAND/DEL/20261203"));
    // The temporary file in DataDir is removed even when a transfer failed.
    EXPECT_FALSE(QFile::exists(DataDir + "DataReadStorage.tmp"));
}

// The logger is unplugged while a file comes: the lost line is said once and
// at once, and the summary names every file and folder of the period that
// was not read.
TEST_F(StorageReadWindowSerialTest, ALostLineIsSaidAndTheSummaryNamesWhatWasNotRead)
{
    const QByteArray station = Gzip("<STATION>4711</STATION>\r\n");
    const QByteArray text = QByteArray("measured;").repeated(40);
    const QByteArray size = QByteArray::number(text.size());
    logger->Script["NAND/LIST"] = SimAnswer("<DIR> 0 20261203\r\n<DIR> 0 20261204\r\nDONE\r\n");
    logger->Script["NAND/LIST/20261203"] =
        SimAnswer("2026.12.03 08:00:00 " + QByteArray::number(station.size()) + " 080000.GZ\r\n" +
                  "2026.12.03 09:00:00 " + size + " 090000.TXT\r\n" + "2026.12.03 10:00:00 " + size +
                  " 100000.TXT\r\nDONE\r\n");
    logger->Script["NAND/LIST/20261204"] =
        SimAnswer("2026.12.04 08:00:00 " + size + " 080000.TXT\r\nDONE\r\n");
    logger->Script["NAND/GET/20261203/080000.GZ"] = SimAnswer("080000.GZ\r\n");
    const int fd = pty.masterFd();
    // The .GZ arrives whole. The first block of 090000.TXT is sent and then the master is closed,
    // as if the logger were unplugged in mid-transfer; 100000.TXT and the 20261204 folder are
    // never reached.
    logger->AfterAnswer = [this, fd, station](const QByteArray& command) {
        if (command == "NAND/GET/20261203/080000.GZ")
            SimXModemSend(fd, station);
        if (command != "NAND/GET/20261203/090000.TXT")
            return;
        TSimXModemOptions cut;
        cut.CutAfterBlocks = 1;
        SimXModemSend(fd, QByteArray("measured;").repeated(40), cut);
        pty.closeMaster();
    };
    logger->Script["NAND/GET/20261203/090000.TXT"] = SimAnswer("090000.TXT\r\n");
    logger->Start();
    ASSERT_TRUE(kom->OpenPort());
    kom->VerbindungIsOpen = true;
    KomObj = kom.get();
    window = std::make_unique<TStorageReadWindow>(nullptr);
    window->WaitDivisor = 10;
    kom->XModemTimeDivisor = 1; // a transfer that hangs on waits for seconds
    window->FormShow();
    // The range is set by hand so that it covers both folders.
    window->DatePickerStart->setDate(QDate(2026, 12, 3));
    window->DatePickerEnd->setDate(QDate(2026, 12, 4));
    window->EditExportPath->setText(dir.path() + "/Export");

    // One answer is for the single lost-line message, and one is for the summary.
    dialogs.MessageAnswers.enqueue(mrOk);
    dialogs.MessageAnswers.enqueue(mrOk);
    QElapsedTimer took;
    took.start();
    window->ButDataReadClick();
    // The whole read ends well before one long XMODEM wait per remaining file could add up, so
    // after the loss nothing more is tried.
    EXPECT_LT(took.elapsed(), 20000);
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(8200));
    // Only the three listed files of 20261203 are counted. The unread files are named with their
    // folder, and 20261204, which was never listed, is named as a folder with LangText(8301).
    EXPECT_EQ(dialogs.Messages[1].Text,
              "3 file(s) total\r\n1 file(s) copied/exported\r\n2 file(s) failed!\r\n\r\n" + LangText(8300) +
                  "\r\n20261203/090000.TXT\r\n20261203/100000.TXT\r\n" + "20261204  (" + LangText(8301) +
                  ")");
    EXPECT_EQ(QDir(dir.path() + "/Export").entryList(QDir::Files),
              QStringList{"0000004711 20261203 080000.QYS"});
    EXPECT_FALSE(QFile::exists(DataDir + "DataReadStorage.tmp"));
}
