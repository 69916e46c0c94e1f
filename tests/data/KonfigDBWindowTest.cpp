// The configuration database window: list, selection, comments, load,
// delete, sorting and import from another installation's table.
#include "data/KonfigDBWindow.h"
#include "KonfigDBFixture.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "data/KonfigDB.h"
#include "support/SortArrow.h"
#include "support/SelectedRowPixels.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture for the configuration database window. Each test starts with three records stored in the
// order 3, 1, 2. Their names differ in case and their dates run against their numbers, so sorting
// by number, name or date gives three different orders. The `other` directory holds tables written
// as if by another installation.
class KonfigDBWindowTest : public KonfigDBFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the database exists before Store writes the records into
        // it.
        KonfigDBFixture::SetUp();
        // Selects the language the texts are checked in; the literal strings asserted below, such
        // as the import messages, depend on it.
        LanguageOffset = 10000;
        Store(
            {Record("0000000003", "charlie", QDateTime(QDate(2020, 5, 1), QTime(8, 0)), "02500", "third"),
             Record("0000000001", "Bravo", QDateTime(QDate(2022, 1, 2), QTime(9, 30)), "02500", "first"),
             Record("0000000002", "alpha", QDateTime(QDate(2021, 3, 4), QTime(10, 15)), "02500", "second")});
    }

    // Opens the window as the main window's Load does, without waiting in it.
    std::unique_ptr<TKonfigDBWindow> Open()
    {
        // Shown but never exec'd, so the test keeps control and drives the window through its
        // widgets and actions.
        auto w = std::make_unique<TKonfigDBWindow>(nullptr);
        w->show();
        return w;
    }

    // Entry numbers in display order, read back from the tree items; the sorting, deleting and
    // import tests compare against this.
    static QList<QByteArray> Listed(const TKonfigDBWindow& w)
    {
        QList<QByteArray> out;
        for (int i = 0; i < w.ListViewCnfDB->topLevelItemCount(); ++i)
            out.append(TKonfigDBWindow::EntryNo(w.ListViewCnfDB->topLevelItem(i)));
        return out;
    }
    static QByteArray Current(const TKonfigDBWindow& w)
    {
        return TKonfigDBWindow::EntryNo(w.ListViewCnfDB->currentItem());
    }
    static void Select(TKonfigDBWindow& w, int row)
    {
        // Making an item current goes through the window's selection handling, which swaps the
        // memo text as the comment test shows.
        w.ListViewCnfDB->setCurrentItem(w.ListViewCnfDB->topLevelItem(row));
    }
    // The key goes to the list itself, so it takes the same path as a user pressing it in the
    // list.
    static void Key(TKonfigDBWindow& w, Qt::Key key) { QTest::keyClick(w.ListViewCnfDB, key); }

    // Another installation's table of the current layout.
    QString OtherTable(const QList<QByteArrayList>& rows, const QString& name = "Other2.DB")
    {
        const QString path = other.file(name);
        // EXPECT rather than ASSERT, because the function returns a value; a write failure is
        // still reported and the path is returned.
        EXPECT_TRUE(WriteParadoxFixture(path, CurrentTableFields, rows));
        return path;
    }

    // A temporary directory apart from DataDir, so the imported table never lies beside the
    // window's own database.
    TestTempDir other;
};

} // namespace

TEST_F(KonfigDBWindowTest, ListShowsTheRecordsSortedByNumber)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), LangText(5708));
    EXPECT_EQ(w->property("HelpContext").toInt(), 155);
    // Stored as 3, 1, 2, but listed by number.
    EXPECT_EQ(Listed(*w), (QList<QByteArray>{"0000000001", "0000000002", "0000000003"}));
    const QTreeWidgetItem* first = w->ListViewCnfDB->topLevelItem(0);
    EXPECT_EQ(first->text(1), "Bravo");
    EXPECT_EQ(first->text(2), "Brixomat");
    // The date column holds the locale's short date, two spaces, then hours and minutes (09:30).
    EXPECT_EQ(first->text(3), QLocale().toString(QDate(2022, 1, 2), QLocale::ShortFormat) + "  09:30");
    EXPECT_EQ(w->ListViewCnfDB->headerItem()->text(3), LangText(143) + " (" + LangText(178) + ")");
    // The version column only in service mode.
    EXPECT_TRUE(w->ListViewCnfDB->isColumnHidden(4));
    EXPECT_EQ(w->width(), 637);
    EXPECT_EQ(w->MnuImportConfigDB->text(), "Import from another Configuration database ( BrixCnf2 )");
    // With no station asked for, the window opens on the first row and shows that record's memo.
    EXPECT_EQ(Current(*w), "0000000001");
    EXPECT_EQ(w->MemoCnfDB->toPlainText(), "first");
    // Nothing holds the database while the window is open.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST_F(KonfigDBWindowTest, OpensOnTheStationAskedForOnce)
{
    // KonfigDBSelectNo is used once: the window selects that number and clears it, so the next
    // open falls back to the first row.
    KonfigDBSelectNo = "0000000002";
    {
        auto w = Open();
        EXPECT_EQ(Current(*w), "0000000002");
        EXPECT_EQ(w->MemoCnfDB->toPlainText(), "second");
    }
    EXPECT_TRUE(KonfigDBSelectNo.isEmpty());
    {
        auto w = Open();
        EXPECT_EQ(Current(*w), "0000000001");
    }
    // A station that is not stored: the first entry.
    KonfigDBSelectNo = "0000000009";
    auto w = Open();
    EXPECT_EQ(Current(*w), "0000000001");
}

TEST_F(KonfigDBWindowTest, TheCommentGoesWithItsRecordWhenTheSelectionMoves)
{
    {
        // The edit to record 1 is kept when the selection moves to row 2. The edit to record 3 is
        // dropped because Esc rejects the window without saving it.
        auto w = Open();
        w->MemoCnfDB->setPlainText("first, edited");
        Select(*w, 2);
        EXPECT_EQ(w->MemoCnfDB->toPlainText(), "third");
        w->MemoCnfDB->setPlainText("lost on Esc");
        Key(*w, Qt::Key_Escape);
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_FALSE(w->isVisible());
    }
    const QList<TKonfigDBRecord> records = Records();
    // Records() returns the stored order 3, 1, 2, so index 1 is "0000000001" and index 0 is
    // "0000000003".
    EXPECT_EQ(records[1].Memo, "first, edited");
    EXPECT_EQ(records[0].Memo, "third");
}

TEST_F(KonfigDBWindowTest, LoadWritesTheConfigurationAndItsComment)
{
    auto w = Open();
    // Row 1 of the number-sorted list is "0000000002", which is stored at index 2.
    Select(*w, 1);
    w->MemoCnfDB->setPlainText("loaded today");
    Key(*w, Qt::Key_Return);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Return accepts the window. The chosen record's data is written to the configuration file and
    // its number is left in KonfigDBSelectNo for the next open.
    EXPECT_EQ(data.read(QString::fromLatin1(ConfigBinFileName())), "config of 0000000002");
    EXPECT_EQ(KonfigDBSelectNo, "0000000002");
    EXPECT_EQ(Records()[2].Memo, "loaded today");
}

// A configuration file that cannot be written is reported with the system's
// reason; no file, whole or half, is left and the window stays.
TEST_F(KonfigDBWindowTest, LoadThatCannotWriteLeavesNoFile)
{
    // A directory at the local configuration path makes writing the file there fail.
    ASSERT_TRUE(QDir().mkpath(LocalFile()));
    auto w = Open();
    dialogs.MessageAnswers.clear();
    // A single OK answer for the single error message expected.
    dialogs.MessageAnswers << mrOk;
    w->MnuOK->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(
        dialogs.Messages[0].Text.startsWith(LangTextSubst1(5331, QDir::toNativeSeparators(LocalFile()))));
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_TRUE(w->isVisible());
    // The failed load leaves KonfigDBSelectNo untouched, and the window stays open.
    EXPECT_TRUE(KonfigDBSelectNo.isEmpty());
    // Hidden files are listed too, so a temporary file left by the write would show up here.
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files | QDir::Hidden), QStringList{"KonfigDB.sqlite"});
}

TEST_F(KonfigDBWindowTest, DeleteAsksAndKeepsTheLastRecord)
{
    auto w = Open();
    Select(*w, 1);
    dialogs.MessageAnswers.clear();
    // The first question is answered No, so all three records must survive it.
    dialogs.MessageAnswers << mrNo;
    Key(*w, Qt::Key_Delete);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The question names the entry number, then the confirmation text.
    EXPECT_EQ(dialogs.Messages[0].Text, "0000000002: " + LangTextSubst1(5314, LangText(126)));
    EXPECT_EQ(dialogs.Messages[0].Kind, mtConfirmation);
    EXPECT_EQ(Records().size(), 3);

    dialogs.MessageAnswers.clear();
    // One Yes for the key press on "0000000002" and one for the menu deletion of the then current
    // "0000000001".
    dialogs.MessageAnswers << mrYes << mrYes;
    Key(*w, Qt::Key_Delete);
    EXPECT_EQ(Listed(*w), (QList<QByteArray>{"0000000001", "0000000003"}));
    EXPECT_EQ(Current(*w), "0000000001");
    w->MnuDelete->trigger();
    EXPECT_EQ(Numbers(Records()), QList<QByteArray>{"0000000003"});
    // With one record left the key does nothing.
    dialogs.Messages.clear();
    // Only "0000000003" remains, and the key neither asks nor deletes.
    Key(*w, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(Records().size(), 1);
}

TEST_F(KonfigDBWindowTest, SortingByColumnsWithArrows)
{
    auto w = Open();
    QHeaderView* header = w->ListViewCnfDB->header();
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    // On opening, the list sorts ascending by number, and the arrow is drawn on that column.
    EXPECT_EQ(RenderedSortArrow(header, 0), TSortArrow::Up);
    // Another column keeps the direction; the same column turns it.
    w->ListViewCnfDBColumnClick(1);
    // Names compare without case: alpha (2), Bravo (1), charlie (3).
    EXPECT_EQ(Listed(*w), (QList<QByteArray>{"0000000002", "0000000001", "0000000003"}));
    w->ListViewCnfDBColumnClick(1);
    // Clicking the same column again turns the direction and sets the stored CnfDBSortDesc flag.
    EXPECT_EQ(Listed(*w), (QList<QByteArray>{"0000000003", "0000000001", "0000000002"}));
    EXPECT_TRUE(CnfDBSortDesc);
    w->ListViewCnfDBColumnClick(3);
    // The date column is still descending: 2022 (1), 2021 (2), 2020 (3).
    EXPECT_EQ(Listed(*w), (QList<QByteArray>{"0000000001", "0000000002", "0000000003"}));
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    EXPECT_EQ(RenderedSortArrow(header, 3), TSortArrow::Down);
    // The version column sorts in service mode only.
    w->ListViewCnfDBColumnClick(4);
    // Outside service mode, column 4 is ignored and the stored index stays 3.
    EXPECT_EQ(CnfDBSortIdx, 3);
    // A click on the header does the same.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
    // A click on the header of the current column turns the direction back to ascending, giving
    // the dates oldest first: 3, 2, 1.
    EXPECT_FALSE(CnfDBSortDesc);
    EXPECT_EQ(Listed(*w), (QList<QByteArray>{"0000000003", "0000000002", "0000000001"}));
    EXPECT_EQ(RenderedSortArrow(header, 3), TSortArrow::Up);

    // A stored version column outside the service mode starts at the number again.
    CnfDBSortIdx = 4;
    // The stored sort index is read on open; an index of 4 without service mode is reset to 0.
    auto again = Open();
    EXPECT_EQ(CnfDBSortIdx, 0);
}

TEST_F(KonfigDBWindowTest, IPFamilyNamesTheModels)
{
    // The device number sets the family flags, which change the window title, the model names and
    // the name of the import table.
    SetFamilyFlagsFromSelDeviceNo("02801");
    ServiceMode = true;
    Store({Record("0000000004", "", QDateTime::currentDateTime(), "02801"),
           Record("0000000005", "", QDateTime::currentDateTime(), "02800"),
           Record("0000000006", "", QDateTime::currentDateTime(), "")});
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), QString(LangText(5708)).replace("Korvo 500", "Korvo"));
    EXPECT_FALSE(w->windowTitle().contains("500"));
    EXPECT_EQ(w->ListViewCnfDB->topLevelItem(0)->text(2), "Korvo 500");
    EXPECT_EQ(w->ListViewCnfDB->topLevelItem(1)->text(2), "Korvo 1000");
    EXPECT_EQ(w->ListViewCnfDB->topLevelItem(2)->text(2), "");
    // In service mode, the version column is shown.
    EXPECT_FALSE(w->ListViewCnfDB->isColumnHidden(4));
    EXPECT_TRUE(w->MnuImportConfigDB->text().endsWith("( KX1000Cnf2 )"));
}

TEST_F(KonfigDBWindowTest, ADatabaseAnotherProgramHoldsLeavesTheListEmpty)
{
    {
        QSqlDatabase held = QSqlDatabase::addDatabase("QSQLITE", "other program");
        held.setDatabaseName(KonfigDBFilePath(DataDir));
        ASSERT_TRUE(held.open());
        // An exclusive transaction on a separate connection keeps the window from reading the
        // file.
        QSqlQuery hold(held);
        ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
        dialogs.MessageAnswers.clear();
        // OK for the one error message that opening the window raises.
        dialogs.MessageAnswers << mrOk;
        auto w = Open();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text,
                  "Database functionality is not available!\r\nCannot read configurations.");
        EXPECT_EQ(w->ListViewCnfDB->topLevelItemCount(), 0);
        // The transaction is ended and the connection closed inside the block. That way no
        // QSqlDatabase or query object still uses the connection when removeDatabase runs below.
        hold.exec("ROLLBACK");
        held.close();
    }
    QSqlDatabase::removeDatabase("other program");
}

TEST_F(KonfigDBWindowTest, ImportTakesOnlyNewNumbers)
{
    const QString path =
        OtherTable({{"0000000001", "elsewhere", "2010-01-01 00:00:00", "", "02500", "", "x"},
                    {"0000000009", "Neu", "2011-02-03 04:05:06", "2.0", "02500", "new one", "cfg 9"}});
    auto w = Open();
    Select(*w, 1);
    dialogs.FileAnswers.clear();
    // The first path answers the file dialog. The second is taken by the repeated import below,
    // which shows no further dialog caption.
    dialogs.FileAnswers << path << path;
    dialogs.MessageAnswers.clear();
    // One OK for the summary message of each of the two imports.
    dialogs.MessageAnswers << mrOk << mrOk;
    w->MnuImportConfigDB->trigger();
    ASSERT_EQ(dialogs.FileCaptions.size(), 1);
    EXPECT_EQ(dialogs.FileCaptions[0], LangText(5093) + " - Brixomat");
    // The file dialog starts in the home directory, with a pattern naming the family's table.
    EXPECT_EQ(dialogs.FileStarts[0], QDir::homePath() + "/BrixCnf2*.DB");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text,
              "Import from another Configuration database finished.\r\nNew entries :  1");
    EXPECT_EQ(dialogs.Messages[0].Kind, mtInformation);
    EXPECT_EQ(Listed(*w).size(), 4);
    // Importing keeps the selected record selected.
    EXPECT_EQ(Current(*w), "0000000002");
    const QList<TKonfigDBRecord> records = Records();
    EXPECT_EQ(records[1].Name, "Bravo"); // an existing number stays as it was
    // The new record is appended after the three stored ones, with all its fields taken from the
    // other table.
    EXPECT_EQ(records[3].No, "0000000009");
    EXPECT_EQ(records[3].Name, "Neu");
    EXPECT_EQ(records[3].DateSave, QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(records[3].Version, "2.0");
    EXPECT_EQ(records[3].Memo, "new one");
    EXPECT_EQ(records[3].Data, "cfg 9");

    // All of them there now.
    w->MnuImportConfigDBClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text,
              "Import from another Configuration database finished.\r\nNew entries :  0");
}

TEST_F(KonfigDBWindowTest, ImportRefusesWhatItCannotRead)
{
    auto w = Open();
    // Cancelled.
    dialogs.FileAnswers.clear();
    // An empty answer stands for a cancelled file dialog; the import then ends without any
    // message.
    dialogs.FileAnswers << QString();
    w->MnuImportConfigDBClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    // Without its memo file.
    const QString lone = OtherTable({{"0000000009", "", "", "", "", "", ""}}, "Lone2.DB");
    // The table file is there but its memo file is gone, which the message reports with both file
    // names.
    ASSERT_TRUE(QFile::remove(ParadoxFixtureMemoPath(lone)));
    dialogs.FileAnswers.clear();
    dialogs.FileAnswers << lone;
    dialogs.MessageAnswers.clear();
    dialogs.MessageAnswers << mrOk;
    w->MnuImportConfigDBClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "File  Lone2.DB  or  Lone2.MB  missing!");

    // A field of another type: named, and nothing of the table is kept.
    QList<TParadoxFixtureField> fields = CurrentTableFields;
    // The date field turned into a text field. The error names the file and the field, and no row
    // of that table is added.
    fields[2] = {"DateSave", pxfAlpha, 20};
    const QString wrong = other.file("Wrong2.DB");
    ASSERT_TRUE(WriteParadoxFixture(wrong, fields, {{"0000000009", "", "", "", "", "", ""}}));
    dialogs.FileAnswers.clear();
    dialogs.FileAnswers << wrong;
    dialogs.MessageAnswers.clear();
    dialogs.MessageAnswers << mrOk;
    w->MnuImportConfigDBClick();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text,
              LangTextSubst2(7421, QDir::toNativeSeparators(wrong), "the field DateSave has another type"));
    EXPECT_EQ(Records().size(), 3);
}

TEST_F(KonfigDBWindowTest, RightClickOpensThePopupMenu)
{
    auto w = Open();
    const QRect row = w->ListViewCnfDB->visualItemRect(w->ListViewCnfDB->topLevelItem(0));
    QTest::mouseClick(w->ListViewCnfDB->viewport(), Qt::RightButton, {}, row.center());
    EXPECT_TRUE(w->PopupMenuKonfigDB->isVisible());
    // Hidden again, so the popup does not stay open past the test.
    w->PopupMenuKonfigDB->hide();
}

TEST_F(KonfigDBWindowTest, TheSelectedRecordIsDrawnInTheHighlightColours)
{
    auto w = Open();
    QTreeWidget* list = w->ListViewCnfDB;
    // The record the window opens on, then the one clicked.
    const QModelIndex first = list->currentIndex();
    // More than ten text pixels on the row means the text stays readable against the highlight.
    EXPECT_GT(SelectedRowTextPixels(list, first), 10);
    EXPECT_TRUE(SelectedRowIsHighlighted(list, first));
    const QModelIndex third = list->model()->index(2, 0);
    // A real mouse click rather than setCurrentItem, so the selection comes from user input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
    ASSERT_EQ(list->currentIndex().row(), 2);
    EXPECT_GT(SelectedRowTextPixels(list, third), 10);
    EXPECT_TRUE(SelectedRowIsHighlighted(list, third));
}
