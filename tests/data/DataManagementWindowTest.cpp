// Raw-data management: the listing of the RAWDATA folder, sorting, the
// enabling by entry, deleting, the chart and text-list slots and the loader.
#include "data/DataManagementWindow.h"
#include "comm/RohDatTestTexts.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "data/DataMChildWindows.h"
#include "support/SelectedRowPixels.h"
#include "support/QueuedDialogService.h"
#include "support/SortArrow.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QByteArray RawName(const QByteArray& station, const QByteArray& sensor, const QByteArray& period,
                   bool zml = false)
{
    // A raw name is 50 characters: a three-character prefix, the ten-digit station, the
    // four-character sensor, the sixteen-digit period of two dates, and a fixed seventeen-digit
    // time; a ZML file also gets the ".ZML" suffix. For example, "ZV " + "0000012345" + "0001" +
    // "2024010120240131" + "20240201120000123" is 3+10+4+16+17 = 50.
    return (zml ? "ZVM" : "ZV ") + station + sensor + period + "20240201120000123" + (zml ? ".ZML" : "");
}

class DataManagementWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window looks for raw files in RAWDATA under ProgDir, which needs the trailing slash.
        ProgDir = prog.path() + u'/';
        // ServiceMode is shared state; it is reset before and after each test so one test cannot
        // change another.
        ServiceMode = false;
        ASSERT_TRUE(QDir(prog.path()).mkdir("RAWDATA"));
    }
    void TearDown() override { ServiceMode = false; }

    QString Raw(const QByteArray& name) const { return prog.file("RAWDATA/" + QString::fromLatin1(name)); }
    void Write(const QByteArray& name, const QByteArray& bytes = "x")
    {
        QFile f(Raw(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Opened as the main window does: from the menu, or after a read-out.
    std::unique_ptr<TDataManagementWindow> Open(bool afterRead = false)
    {
        auto w = std::make_unique<TDataManagementWindow>(nullptr);
        if (afterRead)
            w->ListViewFilesSortCol = -1;
        w->show();
        return w;
    }
    static QStringList Column(const TDataManagementWindow& w, int col)
    {
        QStringList out;
        for (int i = 0; i < w.ListViewFiles->topLevelItemCount(); ++i)
            out.append(w.ListViewFiles->topLevelItem(i)->text(col));
        return out;
    }
    static void SelectRows(TDataManagementWindow& w, const QList<int>& rows)
    {
        // The selection is cleared first so that only the given rows end up selected, and the
        // first of them becomes the current item.
        w.ListViewFiles->clearSelection();
        w.ListViewFiles->setCurrentItem(w.ListViewFiles->topLevelItem(rows.first()));
        for (int r : rows)
            w.ListViewFiles->topLevelItem(r)->setSelected(true);
    }

    TestTempDir prog;
    // The tests queue answers for message dialogs in it and read back the messages that were
    // shown.
    TQueuedDialogService dialogs;
};

// Counts the charts shown.
class TChartShowCounter : public QObject
{
public:
    int shown = 0;
    // The filter always returns false, so every event still reaches the window; it only counts
    // Show events of chart windows.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TFrmDataMGrafik*>(watched))
            ++shown;
        return false;
    }
};

QString Short(int y, int m, int d)
{
    // The list shows dates in the locale's short format, so expected dates are built the same way.
    return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
}

} // namespace

TEST_F(DataManagementWindowTest, ListsTheNamesKeepingTheLayout)
{
    // Of these six names only the first two are listed: the third is 49 characters, the fourth and
    // fifth have a non-digit in the station, and the sixth has day 32 in its start date.
    Write(RawName("0000012345", "0001", "2024010120240131"));
    Write(RawName("0000012345", "0002", "2024010120240131", true));
    Write(RawName("0000012345", "0001", "2024010120240131").left(49));
    Write(RawName("000001234a", "0001", "2024010120240131"));
    Write(RawName("0000012 45", "0001", "2024010120240131"));
    Write(RawName("0000012345", "0001", "2024013220240131"));
    for (bool service : {false, true}) {
        SCOPED_TRACE(service);
        ServiceMode = service;
        auto w = Open();
        EXPECT_EQ(w->windowTitle(), "ZAV Data Logger Operating Program  -  " + LangText(5300));
        // The "(ZAV-ML)" mark appears only in service mode.
        EXPECT_EQ(Column(*w, 0),
                  (QStringList{"0000012345", service ? "0000012345   (ZAV-ML)" : "0000012345"}));
        EXPECT_EQ(Column(*w, 1), (QStringList{"0001", "0002"}));
        EXPECT_EQ(Column(*w, 2), (QStringList{Short(2024, 1, 1), Short(2024, 1, 1)}));
        EXPECT_EQ(Column(*w, 3), (QStringList{Short(2024, 1, 31), Short(2024, 1, 31)}));
        // Service mode shows the fifth column and widens the window from 842 to 980.
        EXPECT_EQ(w->width(), service ? 980 : 842);
        EXPECT_EQ(w->ListViewFiles->isColumnHidden(4), !service);

        // Row 1 is the ZML file; FillFileInfoRec takes station, sensor, end date and the ZML flag
        // from its entry.
        w->FillFileInfoRec(1);
        EXPECT_EQ(w->FileInfoRec.MsNr, "0000012345");
        EXPECT_EQ(w->FileInfoRec.SsNr, "0002");
        EXPECT_TRUE(w->FileInfoRec.IsZML);
        EXPECT_EQ(w->FileInfoRec.BisDatStr, Short(2024, 1, 31).toLatin1());
        // There is no row 2, so the record gets a start date of -1 and an empty file name.
        w->FillFileInfoRec(2);
        EXPECT_EQ(w->FileInfoRec.VonDat, -1.0);
        EXPECT_TRUE(w->FileInfoRec.Filename.isEmpty());
    }
}

TEST_F(DataManagementWindowTest, SortedNewestFirstAfterAReadOutElseByStation)
{
    Write(RawName("0000000002", "0001", "2024010120240110"));
    Write(RawName("0000000001", "0001", "2024020120240229"));
    // An INFO file with a period of all zeros.
    Write(RawName("0000000003", "INFO", QByteArray(16, '0')));
    Write(RawName("0000000004", "0001", "2023120120231231"));
    {
        auto w = Open(true);
        // Newest first by end date: 2024-02-29, 2024-01-10, 2023-12-31, and the all-zero date
        // last.
        EXPECT_EQ(Column(*w, 0), (QStringList{"0000000001", "0000000002", "0000000004", "0000000003"}));
        EXPECT_EQ(w->ListViewFiles->currentItem(), w->ListViewFiles->topLevelItem(0));
        EXPECT_EQ(RenderedSortArrow(w->ListViewFiles->header(), 3), TSortArrow::Down);
        // Ascending on the same column: the zero date comes first.
        w->ListViewFilesColumnClick(3);
        EXPECT_EQ(Column(*w, 0), (QStringList{"0000000003", "0000000004", "0000000002", "0000000001"}));
        // The zero date is not turned into a date; its digits are shown as they are.
        EXPECT_TRUE(Column(*w, 3).first().contains("0000"));
        EXPECT_EQ(RenderedSortArrow(w->ListViewFiles->header(), 3), TSortArrow::Up);
    }
    auto w = Open();
    // When opened from the menu the list is sorted by station, ascending.
    EXPECT_EQ(Column(*w, 0), (QStringList{"0000000001", "0000000002", "0000000003", "0000000004"}));
    EXPECT_EQ(RenderedSortArrow(w->ListViewFiles->header(), 0), TSortArrow::Up);
    // A click on the header turns the direction and the arrow.
    QHeaderView* header = w->ListViewFiles->header();
    // The click lands 5 pixels inside the first section, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(Column(*w, 0), (QStringList{"0000000004", "0000000003", "0000000002", "0000000001"}));
    EXPECT_EQ(RenderedSortArrow(header, 0), TSortArrow::Down);
}

TEST_F(DataManagementWindowTest, AnEventFileDisablesWhatNeedsValues)
{
    Write(RawName("0000000001", "0001", "2024010120240110"));
    Write(RawName("0000000002", "INFO", "2024010120240110"));
    auto w = Open();
    // Row 1 (INFO) is checked before row 0, so the test sees the buttons change both to off and
    // back to on.
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        w->ListViewFiles->setCurrentItem(w->ListViewFiles->topLevelItem(row));
        const bool values = row == 0;
        for (QPushButton* b : {w->ButGrafik, w->ButExportCSV, w->ButExportQYS})
            EXPECT_EQ(b->isEnabled(), values) << b->objectName().toStdString();
        for (QAction* a : {w->PMnuGrafik, w->PMnuExportText, w->PMnuExportQYS})
            EXPECT_EQ(a->isEnabled(), values) << a->objectName().toStdString();
        // Without a main window that found Excel, Excel stays off.
        EXPECT_FALSE(w->ButExportXLS->isEnabled());
        // These work for both value and event files.
        for (QPushButton* b : {w->ButErase, w->ButTextlist, w->ButExportSolvyn3})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
}

TEST_F(DataManagementWindowTest, DeletingSeveralAsksOnceAndKeepsWhatCannotGo)
{
    for (const char* station : {"0000000001", "0000000002", "0000000003", "0000000004"})
        Write(RawName(station, "0001", "2024010120240110"));
    auto w = Open();
    SelectRows(*w, {0, 1, 2});
    dialogs.MessageAnswers.enqueue(mrYes);
    w->ButEraseClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // With several entries the question names none; LangText(365) is put into the text instead.
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst1(5314, LangText(365)));
    EXPECT_EQ(Column(*w, 0), QStringList{"0000000004"});
    EXPECT_EQ(QDir(prog.file("RAWDATA")).entryList(QDir::Files).size(), 1);
    // LastFunction is 3 after a delete.
    EXPECT_EQ(w->LastFunction, 3);

    // One entry: named in the question; No keeps it.
    dialogs.MessageAnswers.enqueue(mrNo);
    w->ButEraseClick();
    // With one entry the question names it as station and sensor.
    EXPECT_EQ(dialogs.Messages.last().Text, LangTextSubst1(5314, "0000000004 / 0001"));
    EXPECT_EQ(Column(*w, 0), QStringList{"0000000004"});

    // A file that cannot be deleted (now a folder with content) keeps its
    // entry and is reported; the other one goes.
    Write(RawName("0000000005", "0001", "2024010120240110"));
    // The list is read again so that the new fifth file shows up.
    w->ListRawFiles();
    const QByteArray stuck = RawName("0000000004", "0001", "2024010120240110");
    ASSERT_TRUE(QFile::remove(Raw(stuck)));
    // The file is replaced by a folder that has content, so deleting it fails.
    ASSERT_TRUE(QDir().mkpath(Raw(stuck) + "/inner"));
    SelectRows(*w, {0, 1});
    dialogs.MessageAnswers.enqueue(mrYes);
    // The second answer closes the error message about the entry that could not go.
    dialogs.MessageAnswers.enqueue(mrOk);
    w->ButEraseClick();
    EXPECT_EQ(dialogs.Messages.last().Kind, mtError);
    // Rows 0 and 1 were stations 4 and 5; 5 is gone and 4 stays listed.
    EXPECT_EQ(Column(*w, 0), QStringList{"0000000004"});
}

TEST_F(DataManagementWindowTest, ChartSlotsRefuseATenthAndTablesOpenForEventFiles)
{
    Write(RawName("0000000001", "0001", "2024010120240110"));
    Write(RawName("0000000002", "INFO", "2024010120240110"));
    auto w = Open();
    SelectRows(*w, {0});
    // Nine clicks fill the nine chart slots; slot i-1 gets FormIdx i.
    for (int i = 1; i <= 9; ++i) {
        w->ButGrafikClick();
        ASSERT_TRUE(GrafikForms[i - 1].InUse);
        EXPECT_EQ(GrafikForms[i - 1].Form->FormIdx, i);
    }
    EXPECT_EQ(GrafikForms[0].Form->windowTitle(),
              "0000000001  /  0001     " + Short(2024, 1, 1) + " - " + Short(2024, 1, 10));
    const int children = w->findChildren<TFrmDataMGrafik*>().size();
    // A tenth click finds no free slot and makes no chart.
    w->ButGrafikClick();
    EXPECT_EQ(w->findChildren<TFrmDataMGrafik*>().size(), children);

    // Closing one frees its slot for the next.
    GrafikForms[4].Form->close();
    EXPECT_FALSE(GrafikForms[4].InUse);
    w->ButGrafikClick();
    EXPECT_TRUE(GrafikForms[4].InUse);

    // An event file opens no chart but a text list in event view; Enter
    // repeats the table.
    SelectRows(*w, {1});
    GrafikForms[0].Form->close();
    // With the event file selected and slot 0 free, no chart is opened.
    w->ButGrafikClick();
    EXPECT_FALSE(GrafikForms[0].InUse);
    w->ButTextlistClick();
    ASSERT_TRUE(TextlistForms[0].InUse);
    EXPECT_TRUE(TextlistForms[0].Form->RTF);
    // Enter on the list opens a second text list in the next slot.
    QTest::keyClick(w->ListViewFiles, Qt::Key_Return);
    EXPECT_TRUE(TextlistForms[1].InUse);

    // Exit closes them all and frees every slot.
    w->ButBeendenClick();
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(GrafikForms[i].InUse || TextlistForms[i].InUse) << i;
}

TEST_F(DataManagementWindowTest, EachNewWindowLoadsItsFileAndClosingStopsTheRow)
{
    for (const QByteArray station : {"0000000001", "0000000002", "0000000003"})
        Write(RawName(station, "0001", "2024011520240116"), rohdat_test::HexFixture());
    auto w = Open();
    SelectRows(*w, {0, 1, 2});
    w->ButTextlistClick();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(TextlistForms[i].InUse) << i;
        // The lists are filled after ButTextlistClick returns, so each one is waited for, up to
        // ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(TextlistForms[i].Form->RE->toPlainText().startsWith("K01"), 10000);
    }

    // The management window closes while the first chart starts: no more
    // charts are made, and the first closes with it.
    TChartShowCounter counter;
    qApp->installEventFilter(&counter);
    // The close runs at the first event turn, while the first chart is being made.
    QTimer::singleShot(0, w.get(), [window = w.get()] { window->close(); });
    w->ButGrafikClick();
    // Only the first chart is ever shown, and it closes with the window, so neither slot stays
    // taken.
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(GrafikForms[0].InUse);
    EXPECT_FALSE(GrafikForms[1].InUse);
}

TEST_F(DataManagementWindowTest, ClosingTheWindowStopsATextListWhileItRenders)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += rohdat_test::HexFixture();
    Write(RawName("0000000001", "0001", "2024011520240116"), text);
    auto w = Open();
    SelectRows(*w, {0});
    w->ButTextlistClick();
    QPointer<TFrmDataMTextlist> list = TextlistForms[0].Form;
    ASSERT_TRUE(list);
    // Esc on the management window while the list is built: the list stops
    // and goes, and every slot is free.
    list->RE->clear();
    // Esc on the management window closes it while RenderTextList is still running.
    QTimer::singleShot(0, w.get(), [window = w.get()] { QTest::keyClick(window, Qt::Key_Escape); });
    list->RenderTextList();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(TextlistForms[0].InUse);
    ASSERT_TRUE(list);
    // The list must stop before it writes an Err.00 line.
    EXPECT_FALSE(list->RE->toPlainText().contains("Err.00"));
    // The list goes by deferred delete, so it is still alive until posted deletions run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
}

TEST(DataMChildWindow, TheThirdCascadesFortyRightAndNinetyDown)
{
    TFrmDataMGrafik form(nullptr);
    form.FormIdx = 3;
    form.move(100, 100);
    // With FormIdx 3 the chart moves 40 right and 90 down: from (100, 100) to (140, 190).
    form.Timer1Timer();
    EXPECT_EQ(form.pos(), QPoint(140, 190));
}

TEST_F(DataManagementWindowTest, LoadRawFileSetsDecimalsAndStopsWhenTheWindowCloses)
{
    Write("hex", rohdat_test::HexFixture());
    auto w = Open();
    const QString caption = w->windowTitle();
    std::unique_ptr<TStringListTimeSeries> series;
    // The hex fixture gives 8 records and one decimal place, and the caption shown while loading
    // is put back afterwards.
    ASSERT_TRUE(w->LoadRawFile(series, Raw("hex"), false));
    EXPECT_EQ(series->RecCount(), 8);
    EXPECT_EQ(w->KommaPos, 1);
    EXPECT_EQ(w->windowTitle(), caption);
    // A file that does not exist makes LoadRawFile return false.
    EXPECT_FALSE(w->LoadRawFile(series, Raw("gone"), false));

    // Closed while the first day's date shows: nothing more is read.
    QTimer::singleShot(0, w.get(), [&w] { w->close(); });
    // The window closes during the load; LoadRawFile then returns false and leaves the series with
    // no records.
    EXPECT_FALSE(w->LoadRawFile(series, Raw("hex"), false));
    EXPECT_EQ(series->RecCount(), 0);
}

class DataManagementWindowCaptions : public DataManagementWindowTest
{
};

TEST_F(DataManagementWindowCaptions, NoButtonCaptionIsCutInAnyLanguage)
{
    Write(RawName("0000000001", "0001", "2024010120240110"));
    // Every language offset is checked with a freshly opened window.
    for (int offset : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(offset);
        LanguageOffset = offset;
        auto w = Open();
        EXPECT_EQ(w->ButGrafik->text(), LangText(118));
        for (QPushButton* b : w->findChildren<QPushButton*>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
    LanguageOffset = 0;
}

TEST_F(DataManagementWindowTest, TheClickedRowIsDrawnInTheHighlightColours)
{
    Write(RawName("0000000001", "0001", "2024010120240110"));
    Write(RawName("0000000002", "0002", "2024010120240110"));
    auto w = Open();
    QTreeWidget* list = w->ListViewFiles;
    // Row 1 is clicked before row 0, so each row is seen both while highlighted and after the
    // click moves to the other row.
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        const QModelIndex index = list->model()->index(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        ASSERT_EQ(list->currentIndex().row(), row);
        // More than 10 text pixels means the text is still readable in the highlight colours.
        EXPECT_GT(SelectedRowTextPixels(list, index), 10);
        EXPECT_TRUE(SelectedRowIsHighlighted(list, index));
        // The row left shows its text as well.
        EXPECT_GT(SelectedRowTextPixels(list, list->model()->index(1 - row, 0)), 10);
    }
}
