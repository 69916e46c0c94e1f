// The storage download window on the simulated IP logger.
#include "data/StorageReadWindow.h"
#include "SimIPLink.h"
#include "app/DataServices.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class StorageReadWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        ASSERT_TRUE(logger.Start());
        kom = OpenSimIPLink(logger, komWindow);
        ASSERT_TRUE(kom);
        KomObj = kom.get();
        logger.SetPage("lastvalues.xml", SimHttpStatus(200, "OK", "<StationData stationId=\"0000004711\"/>"));
    }
    void TearDown() override
    {
        window.reset();
        KomObj = nullptr;
        kom.reset();
        logger.Stop();
    }

    TestTempDir dir;
    TFakeKomWindow komWindow;
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TStorageReadWindow> window;
};

} // namespace

TEST_F(StorageReadWindowTest, StorageModeShowsTheRangeOrSaysThereIsNothing)
{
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
    const QByteArray record = QByteArray("\3\0\0\0", 4) + "20261203100000" + QByteArray(4, '\0') + "ABC";
    const QByteArray listing =
        "2026.12.03 10:00:00 " + QByteArray::number(record.size()) + " 20261203.PSF\r\nDONE\r\n";
    logger.SetPage("terminal.html?command=clnandlist", SimHttpStatus(200, "OK", listing));
    logger.SetPage("terminal.html?command=clnandget&path=&filename=20261203.PSF",
                   SimHttpStatus(200, "OK", record));
    window = std::make_unique<TStorageReadWindow>(nullptr);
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
    window->KeepExportPath();
    EXPECT_EQ(DataReadFendralExportPath, dir.path() + "/Spectra");
}
