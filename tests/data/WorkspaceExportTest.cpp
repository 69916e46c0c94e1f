// The export into the data-management software's workspace: the file
// table ED_DATEI created or appended (Paradox through pxlib, dBase through
// shapelib), the raw names it hands out and the files copied beside it.
#include "data/WorkspaceExport.h"

#include "app/DataServices.h"
#include "common/DateUtils.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "data/DataManagementWindow.h"
#include "support/ParadoxFixture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// Field layout of the Paradox fixture table: the two dates are 4-byte date fields and the rest are
// alpha fields of the given width. ED_DDATEI, the raw name, is the seventh field (index 6).
const QList<TParadoxFixtureField> EdFields = {{"ED_VONDAT", pxfDate, 4},   {"ED_BISDAT", pxfDate, 4},
                                              {"ED_MSNR", pxfAlpha, 10},   {"ED_GBNR", pxfAlpha, 4},
                                              {"ED_UBRNM_J", pxfAlpha, 1}, {"ED_FEHLER", pxfAlpha, 2},
                                              {"ED_DDATEI", pxfAlpha, 8},  {"ED_SOLVYN", pxfAlpha, 20}};

// One record per name. Each gets "0000000001" in ED_MSNR, "0001" in ED_GBNR and the name in
// ED_DDATEI; the dates and other fields stay empty.
QList<QByteArrayList> Records(const QByteArrayList& names)
{
    QList<QByteArrayList> records;
    for (const QByteArray& n : names)
        records.append({"", "", "0000000001", "0001", "", "", n, ""});
    return records;
}

// A dBase file table with the records' raw names (shapelib names the file
// with ".dbf" in lower case).
bool WriteDBaseTable(const QString& path, const QByteArrayList& names)
{
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    if (!h)
        return false;
    // Five fields, so the name is field index 4. The two date fields are never written and stay
    // null in every record.
    DBFAddField(h, "ED_VONDAT", FTDate, 8, 0);
    DBFAddField(h, "ED_BISDAT", FTDate, 8, 0);
    DBFAddField(h, "ED_MSNR", FTString, 10, 0);
    DBFAddField(h, "ED_GBNR", FTString, 4, 0);
    DBFAddField(h, "ED_DDATEI", FTString, 8, 0);
    for (int i = 0; i < names.size(); ++i) {
        DBFWriteStringAttribute(h, i, 2, "0000000001");
        DBFWriteStringAttribute(h, i, 3, "0001");
        DBFWriteStringAttribute(h, i, 4, names[i].constData());
    }
    DBFClose(h);
    return true;
}

// The raw names of a table, read back through the table access itself.
QByteArrayList Names(const QString& folder)
{
    QString error;
    // A .DBF in any letter case comes first; only without one is ED_DATEI.DB opened as Paradox. A
    // failed open is reported through EXPECT and gives an empty list.
    const QString dbf = FindFileNoCase(folder, "ED_DATEI.DBF");
    auto table = !dbf.isEmpty() ? platform::OpenDBaseTableForAppend(dbf, error)
                                : platform::OpenParadoxTableForAppend(folder + "/ED_DATEI.DB", error);
    EXPECT_TRUE(table) << error.toStdString();
    QByteArrayList names;
    if (!table)
        return names;
    // The column is looked up by name, so the same read works for the 8-field Paradox layout and
    // the 5-field dBase layout.
    const int field = table->FieldIndex("ED_DDATEI");
    for (int r = 0; r < table->RecordCount(); ++r) {
        QByteArray value;
        EXPECT_TRUE(table->Text(r, field, value, error)) << error.toStdString();
        names.append(value);
    }
    return names;
}

class WorkspaceExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A short retry delay keeps cases where the table can't be opened from waiting long.
        // TearDown puts 2000 back for the tests that follow.
        WorkspaceOpenRetryMs = 10;
        // Raw() is the workspace's RAWDATA folder. "source" is the file Store copies, and its
        // content "raw data" is what the tests read back from the copy.
        ASSERT_TRUE(QDir(dir.path()).mkpath("ws/RAWDATA"));
        ASSERT_TRUE(dir.write("source", "raw data"));
    }
    void TearDown() override { WorkspaceOpenRetryMs = 2000; }
    QString Raw() const { return dir.file("ws/RAWDATA"); }
    // Copies the source file with the fixed numbers "0000012345" and "0002" and the period start
    // to start + 1. The dBase test reads these back as two consecutive days.
    bool Store(bool zml = false, double start = EncodeDate(2024, 1, 15))
    {
        return StoreRawFileInWorkspace("0000012345", "0002", zml, true, Raw(),
                                       QFile::encodeName(dir.file("source")), start, start + 1);
    }

    TestTempDir dir;
    // Records each message shown in Messages and answers it from MessageAnswers; a test enqueues
    // mrOk before any call expected to show one message.
    TQueuedDialogService dialogs;
};

} // namespace

TEST(WorkspaceRawNames, NumbersAndNames)
{
    // Numbers up to 999 take three digits and from 1000 on five; WorkspaceRawNumber parses both
    // forms back.
    const std::pair<int, const char*> names[] = {
        {0, "ED000"}, {42, "ED042"}, {999, "ED999"}, {1000, "ED01000"}, {99999, "ED99999"}};
    for (const auto& [number, name] : names) {
        EXPECT_EQ(WorkspaceRawName(number, false), name);
        EXPECT_EQ(WorkspaceRawNumber(name), number);
    }
    // The zml flag only swaps the ED prefix for OD, and the number is read back from either
    // prefix.
    EXPECT_EQ(WorkspaceRawName(42, true), "OD042");
    EXPECT_EQ(WorkspaceRawNumber("OD042"), 42);
    // No prefix, no digits, non-digits or a sign all give -1.
    for (const char* none : {"", "ED", "EDabc", "ED-12", "ED+12", "X"})
        EXPECT_EQ(WorkspaceRawNumber(none), -1) << none;
}

TEST_F(WorkspaceExportTest, NamesFollowTheLastRecordOrFillTheFirstGap)
{
    // ED000 to ED999: every three-digit name taken, for the case that has to move to five digits.
    QByteArrayList thousand;
    for (int i = 0; i <= 999; ++i)
        thousand.append(WorkspaceRawName(i, false));
    struct Case
    {
        const char* what;
        QByteArrayList names;
        bool zml;
        QByteArray next;
    };
    // Traced: the last record's number plus one, 41 + 1 = 42, is used when free. In the third case
    // od042 already holds 42 (case and prefix don't matter), and in the fourth ED042 does, so the
    // first free number from 0 is taken: ED001 and ED000. With 0 to 999 taken the next is 1000, as
    // ED01000. A last name with no number also falls back to the first gap.
    const Case cases[] = {
        {"after the last", {"ED000", "ED041"}, false, "ED042"},
        {"XML after the last", {"ED000", "ED041"}, true, "OD042"},
        {"next taken by an XML file", {"ED000", "od042", "ED041"}, false, "ED001"},
        {"next taken", {"ED042", "ED041"}, false, "ED000"},
        {"after ED999", thousand, false, "ED01000"},
        {"last without a number", {"ED000", "X"}, false, "ED001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is rewritten for each case, so each starts from its own records. Files copied
        // in earlier cases stay in the folder but aren't in the table.
        ASSERT_TRUE(WriteParadoxFixture(Raw() + "/ED_DATEI.DB", EdFields, Records(c.names)));
        ASSERT_TRUE(Store(c.zml));
        const QByteArrayList names = Names(Raw());
        // Exactly one record is appended, and the file under the new name holds the source
        // content.
        ASSERT_EQ(names.size(), c.names.size() + 1);
        EXPECT_EQ(names.last(), c.next);
        QFile f(Raw() + "/" + QString::fromLatin1(c.next));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "raw data");
    }
    // No case may show a message box.
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(WorkspaceExportTest, ADBaseTableIsAppendedWithItsDates)
{
    // An existing dBase table is appended; no Paradox table is created beside it.
    ASSERT_TRUE(WriteDBaseTable(Raw() + "/ED_DATEI.DBF", {"ED000", "ED001"}));
    ASSERT_TRUE(Store());
    // The second store has no valid start, so its record's date fields stay null.
    ASSERT_TRUE(Store(false, InvalidDateTime));
    EXPECT_FALSE(QFile::exists(Raw() + "/ED_DATEI.DB"));
    // Opened by the lower-case .dbf name that shapelib gave the file.
    DBFHandle h = DBFOpen(QFile::encodeName(Raw() + "/ED_DATEI.dbf").constData(), "rb");
    ASSERT_TRUE(h);
    // The two given records plus one per Store. Record index 2 has both dates, both numbers and
    // ED002 after ED001; record 3 has a null first date and ED003.
    EXPECT_EQ(DBFGetRecordCount(h), 4);
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 0), "20240115");
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 1), "20240116");
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 2), "0000012345");
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 3), "0002");
    EXPECT_STREQ(DBFReadStringAttribute(h, 2, 4), "ED002");
    EXPECT_TRUE(DBFIsAttributeNULL(h, 3, 0));
    EXPECT_STREQ(DBFReadStringAttribute(h, 3, 4), "ED003");
    DBFClose(h);
}

TEST_F(WorkspaceExportTest, AFailedCopyLeavesNoRecordAndIsReported)
{
    // Runs once with no table (a Paradox one gets created) and once with an empty dBase table
    // already in place.
    for (bool dbase : {false, true}) {
        SCOPED_TRACE(dbase);
        QDir(Raw()).removeRecursively();
        // A folder named ED000 blocks the first name handed out, so the copy fails and the record
        // given for it has to be taken back.
        ASSERT_TRUE(QDir().mkpath(Raw() + "/ED000"));
        if (dbase) {
            ASSERT_TRUE(WriteDBaseTable(Raw() + "/ED_DATEI.DBF", {}));
        }
        dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_FALSE(Store());
        // Exactly one message, naming the raw file that could not be written.
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("Create rawdata file Solvyn 3: ED000"))
            << dialogs.Messages[0].Text.toStdString();
        // dBase keeps the record with its deletion mark; it reads as empty.
        EXPECT_EQ(Names(Raw()), dbase ? QByteArrayList{""} : QByteArrayList{});
        // Only the table file is left: no partial copy. Hidden files are counted too, so a
        // leftover temporary file would show.
        EXPECT_EQ(QDir(Raw()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << QDir(Raw()).entryList(QDir::Files | QDir::Hidden).join(",").toStdString();
        dialogs.Messages.clear();
    }
}

TEST_F(WorkspaceExportTest, AVanishedSourceGetsNoRecord)
{
    // With the source gone, Store fails quietly: no message and no table created.
    QFile::remove(dir.file("source"));
    EXPECT_FALSE(Store());
    EXPECT_FALSE(QFile::exists(Raw() + "/ED_DATEI.DB"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(WorkspaceExportTest, UnsoundTablesAreReportedOnceAfterEveryAttempt)
{
    // A sound Paradox table and a sound one-record dBase file are built and read in as bytes, so
    // damaged copies can be made from them.
    ASSERT_TRUE(WriteParadoxFixture(Raw() + "/ED_DATEI.DB", EdFields, Records({"ED000", "ED001"})));
    QByteArray good;
    {
        QFile f(Raw() + "/ED_DATEI.DB");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << QDir(Raw()).entryList().join(",").toStdString();
        good = f.readAll();
    }
    ASSERT_TRUE(WriteDBaseTable(dir.file("dbase.dbf"), {"ED000"}));
    QByteArray dbase;
    {
        QFile f(dir.file("dbase.dbf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dbase = f.readAll();
    }
    struct Case
    {
        const char* what;
        const char* file;
        QByteArray bytes;
    };
    QByteArray chain = good;
    chain[0x0E] = char(0x7F); // first block beyond the file
    QByteArray manyRecords = dbase;
    // Byte 7 is the high byte of the dBase header's 32-bit little-endian record count, so the
    // count becomes far larger than the file holds.
    manyRecords[7] = char(0x7F);
    QByteArray wideField = dbase;
    wideField[32 + 16] = char(0xFF); // a field longer than the record
    // Each case puts only its damaged file into a fresh RAWDATA folder.
    const Case cases[] = {
        {"not a table", "ED_DATEI.DB", "garbage"},
        {"truncated", "ED_DATEI.DB", good.left(300)},
        {"block chain", "ED_DATEI.DB", chain},
        {"dBase too short", "ED_DATEI.DBF", dbase.left(20)},
        {"dBase record count", "ED_DATEI.DBF", manyRecords},
        {"dBase field width", "ED_DATEI.DBF", wideField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Raw()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Raw()));
        QFile f(Raw() + "/" + c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_FALSE(Store());
        // Each broken table makes Store fail with one message and write nothing else, neither a
        // new table nor a copied raw file.
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("Create Solvyn 3 ED_Datei.DBF: "))
            << dialogs.Messages[0].Text.toStdString();
        EXPECT_EQ(QDir(Raw()).entryList(QDir::Files).size(), 1);
        dialogs.Messages.clear();
    }
}

TEST_F(WorkspaceExportTest, ATableOfMoreThan99999RecordsIsReported)
{
    // A dBase table of 100000 one-character records, written by hand.
    QByteArray file(32, '\0');
    // dBase III header: version byte 0x03, then the record count little-endian in bytes 4 to 7.
    file[0] = 0x03;
    const int records = 100000;
    for (int i = 0; i < 4; ++i)
        file[4 + i] = char((records >> (8 * i)) & 0xFF);
    // Header length 65 = 32-byte header + one 32-byte field descriptor + the 0x0D terminator.
    // Record length 2 = deletion flag + one character.
    file[8] = 65;
    file[10] = 2;
    QByteArray field(32, '\0');
    // The descriptor holds the field name in bytes 0 to 10, type 'C' at 11 and width 1 at 16.
    field.replace(0, 9, "ED_DDATEI");
    field[11] = 'C';
    field[16] = 1;
    file += field + '\r';
    // Each record is a blank (not deleted) followed by "x"; 0x1A ends the data.
    for (int i = 0; i < records; ++i)
        file += " x";
    file += char(0x1A);
    QFile f(Raw() + "/ED_DATEI.DBF");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(Store());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The exact text is checked, and Store stops before copying, so the folder keeps only the
    // table.
    EXPECT_EQ(dialogs.Messages[0].Text, "Create rawdata file Solvyn 3: ED_DATEI: more than 99999 records");
    EXPECT_EQ(QDir(Raw()).entryList(QDir::Files).size(), 1);
}

namespace {

class WorkspaceExportWindowTest : public WorkspaceExportTest
{
protected:
    void SetUp() override
    {
        WorkspaceExportTest::SetUp();
        // ProgDir becomes a fresh "prog" folder with its own RAWDATA. It holds two raw files for
        // the sensor codes "0001" and "INFO", each containing its own code so the exported copies
        // can be told apart.
        ASSERT_TRUE(QDir(dir.path()).mkdir("prog"));
        ProgDir = dir.file("prog") + u'/';
        ASSERT_TRUE(QDir(ProgDir).mkdir("RAWDATA"));
        for (const char* sensor : {"0001", "INFO"}) {
            QFile f(ProgDir + "RAWDATA/ZV 0000012345" + sensor + "2024011520240116" + "20240201120000123");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sensor);
        }
    }
    void TearDown() override
    {
        SetExportDefaults(QString());
        WorkspaceExportTest::TearDown();
    }
    // Opens the data-management window and selects every listed file, with the first as current
    // item. OK is queued for the one message the export shows, then the export runs.
    void ExportAll()
    {
        TDataManagementWindow w(nullptr);
        w.show();
        w.ListViewFiles->setCurrentItem(w.ListViewFiles->topLevelItem(0));
        for (int i = 0; i < w.ListViewFiles->topLevelItemCount(); ++i)
            w.ListViewFiles->topLevelItem(i)->setSelected(true);
        dialogs.MessageAnswers.enqueue(mrOk);
        w.ButExportSolvyn3Click();
        EXPECT_EQ(w.LastFunction, 7);
    }
};

} // namespace

TEST_F(WorkspaceExportWindowTest, AnEmptyWorkspaceGetsItsTableAndTheFilesInOrder)
{
    // The target folder doesn't exist yet; the export creates it and puts the files in a RAWDATA
    // folder under it.
    ExportPathSOLVYN3 = dir.file("new/workspace");
    ExportAll();
    const QString target = dir.file("new/workspace/RAWDATA/");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // The single message is text 7004 with the count "2" and the target folder.
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst2(7004, "2", target));
    // The files get ED000 and ED001 in list order, and ED000 holds "0001", the content of the
    // first file.
    EXPECT_EQ(Names(target), (QByteArrayList{"ED000", "ED001"}));
    QFile first(target + "ED000");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "0001");
    // The new table is a Paradox table of level 7.
    QFile table(target + "ED_DATEI.DB");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(quint8(table.read(0x3A).at(0x39)), 0x0C);
}

TEST_F(WorkspaceExportWindowTest, APathWithRawdataIsUsedUnchanged)
{
    // A path that already ends in RAWDATA gets no further RAWDATA appended.
    ExportPathSOLVYN3 = Raw();
    ExportAll();
    EXPECT_EQ(Names(Raw()), (QByteArrayList{"ED000", "ED001"}));
    EXPECT_FALSE(QDir(Raw() + "/RAWDATA").exists());
}
