// Storing configurations, the families' tables and the take-over of the
// tables of earlier versions.
#include "data/KonfigDB.h"
#include "KonfigDBFixture.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

class KonfigDBTest : public KonfigDBFixture
{
};

const QString StoreUnavailable = "Database functionality is not available! Cannot store configuration.\r\n"
                                 "If Solvyn3 is running stop it  or  restart program.";

} // namespace

TEST_F(KonfigDBTest, StoringAnExistingNumberAsksAndKeepsTheComment)
{
    WriteLocalFile("first");
    StoreKonfigInDB("ab0001", "Nord");
    ASSERT_EQ(Records().size(), 1);
    EXPECT_EQ(KonfigDBSelectNo, "ab0001");
    const TKonfigDBRecord before = Records().first();
    {
        QString error;
        auto table = OpenKonfigDBTable(DataDir, error);
        ASSERT_TRUE(table && table->SetMemo(before.RowId, "checked in May") && table->Close());
    }

    // Cancel: the record stays as it was.
    WriteLocalFile("second");
    dialogs.MessageAnswers.clear();
    dialogs.MessageAnswers << mrCancel;
    StoreKonfigInDB("AB0001", "Sued");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    const TMessageDlgRequest& ask = dialogs.Messages[0];
    EXPECT_EQ(ask.Text, LangText(5087) + "\r\n" + LangText(585) + "?");
    EXPECT_EQ(ask.Kind, mtWarning);
    EXPECT_EQ(ask.Buttons, mbYes | mbCancel | mbHelp);
    EXPECT_EQ(ask.HelpContext, 155);
    QList<TKonfigDBRecord> after = Records();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].Name, "Nord");
    EXPECT_EQ(after[0].Data, "first");
    EXPECT_EQ(after[0].DateSave, before.DateSave);
    EXPECT_EQ(KonfigDBSelectNo, "ab0001");

    // Yes, for the number in other letters: replaced, the comment kept.
    dialogs.MessageAnswers.clear();
    dialogs.MessageAnswers << mrYes;
    StoreKonfigInDB("AB0001", "Sued");
    after = Records();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].No, "ab0001");
    EXPECT_EQ(after[0].Name, "Sued");
    EXPECT_EQ(after[0].Data, "second");
    EXPECT_EQ(after[0].Memo, "checked in May");
    EXPECT_EQ(KonfigDBSelectNo, "AB0001");
}

// Each family keeps its own table and device code; the texts are cut to their fields.
TEST_F(KonfigDBTest, FamiliesTablesAndDeviceCodes)
{
    const struct
    {
        const char* Code;
        const char* Table;
        const char* DLField;
    } cases[] = {
        {"025", "BrixCnf", "02500"},     {"0252", "BrixCnf", "02500"},    {"027", "ZelvaneCnf", "02700"},
        {"0271", "ZelvaneCnf", "02700"}, {"02800", "KX1000Cnf", "02800"}, {"02801", "KX1000Cnf", "02801"},
    };
    WriteLocalFile("cfg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        SetFamilyFlagsFromSelDeviceNo(c.Code);
        EXPECT_EQ(KonfigDBTableName(), c.Table);
        const QByteArray no = QByteArray("N") + c.Code + "-long-number";
        StoreKonfigInDB(no, QByteArray(60, 'n'));
        TKonfigDBRecord stored = Records().last();
        EXPECT_EQ(stored.No, no.left(10));
        EXPECT_EQ(stored.Name, QByteArray(40, 'n'));
        EXPECT_EQ(stored.DLField, c.DLField);
        EXPECT_EQ(KonfigDBSelectNo, no.left(10));
    }
    SetFamilyFlagsFromSelDeviceNo("025");
    EXPECT_EQ(Records().size(), 2);
    SetFamilyFlagsFromSelDeviceNo("02801");
    EXPECT_EQ(Records().size(), 2);
}

// Outside the multi-user mode an action holds the database: another
// program's action makes storing fail with the message, and nothing waits.
TEST_F(KonfigDBTest, ADatabaseAnotherProgramHoldsIsReported)
{
    WriteLocalFile("cfg");
    StoreKonfigInDB("0000000001", "Nord");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other program");
        other.setDatabaseName(KonfigDBFilePath(DataDir));
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE"));
        dialogs.MessageAnswers.clear();
        dialogs.MessageAnswers << mrOk;
        StoreKonfigInDB("0000000002", "Sued");
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, StoreUnavailable);
        EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        EXPECT_EQ(StoredStationName("0000000001"), "");
        ASSERT_TRUE(hold.exec("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other program");
    EXPECT_EQ(Numbers(Records()), QList<QByteArray>{"0000000001"});
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST_F(KonfigDBTest, StoredStationNameIgnoresCase)
{
    Store({Record("ab12", "Pegel Nord", QDateTime::currentDateTime())});
    EXPECT_EQ(StoredStationName("AB12"), "Pegel Nord");
    EXPECT_EQ(StoredStationName("AB13"), "");
}

// The earliest tables: saved today, without version, the IP family's code
// read from the configuration where it is longer than 30 bytes.
TEST_F(KonfigDBTest, MigratingAnOldTable)
{
    const QList<QByteArrayList> rows = {
        {"0000000001", "Nord", "first comment", ConfigBytes(28, 1)},
        {"0000000002", "Mitte", "", ConfigBytes(28, 0, 31)},
        {"0000000003", "Sued", "", ConfigBytes(28, 1, 30)}, // the words are not looked at
        {"0000000004", "West", "", ConfigBytes(25, 0)},
    };
    ASSERT_TRUE(WriteParadoxFixture(prog.file("KX1000Cnf.DB"), OldTableFields, rows));
    ASSERT_TRUE(WriteParadoxFixture(prog.file("brixcnf.db"), OldTableFields, rows)); // found in any case
    DeviceType27Flag = true; // the flags are put back afterwards
    KonfigDBMigrator->MigrateKonfigDBTables();
    EXPECT_TRUE(DeviceType27Flag);
    EXPECT_FALSE(DeviceType28Flag);
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (const auto& [family, codes] :
         {std::pair<QByteArray, QByteArrayList>{"02800", {"02801", "02800", "", ""}},
          {"025", {"", "", "", ""}}}) {
        SCOPED_TRACE(family.constData());
        SetFamilyFlagsFromSelDeviceNo(family);
        const QList<TKonfigDBRecord> records = Records();
        ASSERT_EQ(records.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(records[i].No, rows[i][0]);
            EXPECT_EQ(records[i].Name, rows[i][1]);
            EXPECT_EQ(records[i].Memo, QString::fromLatin1(rows[i][2]));
            EXPECT_EQ(records[i].Data, rows[i][3]);
            EXPECT_EQ(records[i].DateSave, today);
            EXPECT_EQ(records[i].Version, "");
            EXPECT_EQ(records[i].DLField, codes[i]);
        }
    }
    // The Zelvane family had no table to take over.
    SetFamilyFlagsFromSelDeviceNo("027");
    QString error;
    EXPECT_FALSE(KonfigDBTableExists(DataDir, error));
}

// A table of the current layout is taken over record by record, with every
// field; once the family has its table, nothing is taken over again.
TEST_F(KonfigDBTest, MigratingACurrentTableOfTheProgramFolder)
{
    const QByteArray big = ConfigBytes(27, 0, 9000);
    ASSERT_TRUE(WriteParadoxFixture(
        prog.file("ZelvaneCnf2.DB"), CurrentTableFields,
        {{"0000000007", "Pegel", "2015-06-01 12:30:00", "3.12", "02700", QByteArray(300, 'm'), big},
         {"0000000008", "", "", "", "", "", ""}}));
    // An old table beside it is not needed then.
    ASSERT_TRUE(
        WriteParadoxFixture(prog.file("ZelvaneCnf.DB"), OldTableFields, {{"0000000009", "", "", "x"}}));
    KonfigDBMigrator->MigrateKonfigDBTables();
    SetFamilyFlagsFromSelDeviceNo("027");
    QList<TKonfigDBRecord> records = Records();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].No, "0000000007");
    EXPECT_EQ(records[0].Name, "Pegel");
    EXPECT_EQ(records[0].DateSave, QDateTime(QDate(2015, 6, 1), QTime(12, 30)));
    EXPECT_EQ(records[0].Version, "3.12");
    EXPECT_EQ(records[0].DLField, "02700");
    EXPECT_EQ(records[0].Memo, QString(300, 'm'));
    EXPECT_EQ(records[0].Data, big);
    EXPECT_FALSE(records[1].DateSave.isValid());

    ASSERT_TRUE(QFile::remove(prog.file("ZelvaneCnf2.DB")));
    KonfigDBMigrator->MigrateKonfigDBTables();
    EXPECT_EQ(Records().size(), 2);
}

// A table that cannot be read is named with the reason and nothing of it is
// kept, so the next start tries again.
TEST_F(KonfigDBTest, AnUnreadableTableIsReportedAndNotTakenOver)
{
    QList<TParadoxFixtureField> wrongType = OldTableFields;
    wrongType[3] = {"Data", pxfAlpha, 20};
    ASSERT_TRUE(WriteParadoxFixture(prog.file("BrixCnf.DB"), wrongType, {{"0000000001", "Nord", "", "cfg"}}));
    dialogs.MessageAnswers.clear();
    dialogs.MessageAnswers << mrOk;
    KonfigDBMigrator->MigrateKonfigDBTables();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text,
              LangTextSubst2(7421, QDir::toNativeSeparators(prog.file("BrixCnf.DB")),
                             "the field Data has another type"));
    QString error;
    EXPECT_FALSE(KonfigDBTableExists(DataDir, error));

    // A memo that points past its memo file.
    ASSERT_TRUE(WriteParadoxFixture(prog.file("BrixCnf.DB"), OldTableFields,
                                    {{"0000000001", "Nord", QByteArray(500, 'm'), "cfg"}}));
    QFile memo(ParadoxFixtureMemoPath(prog.file("BrixCnf.DB")));
    ASSERT_TRUE(memo.resize(4096 + 100));
    dialogs.Messages.clear();
    dialogs.MessageAnswers.clear();
    dialogs.MessageAnswers << mrOk;
    KonfigDBMigrator->MigrateKonfigDBTables();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("does not fit the memo file"))
        << dialogs.Messages[0].Text.toStdString();
    EXPECT_FALSE(KonfigDBTableExists(DataDir, error));
}

// Configurations the plain store kept, one file per station, are taken over
// once: a record deleted later does not come back.
TEST_F(KonfigDBTest, PlainStoreFilesAreTakenOverOnce)
{
    ResetDataServices(); // the plain store
    SetFamilyFlagsFromSelDeviceNo("02801");
    WriteLocalFile("korvo 500");
    StoreKonfigInDB("0000000005", "");
    SetFamilyFlagsFromSelDeviceNo("025");
    WriteLocalFile("brixomat");
    StoreKonfigInDB("0000000006", "");
    const QDateTime stored = QFileInfo(StoredConfigFolder() + "0000000006.BIN").lastModified();

    InstallDataWindows();
    KonfigDBMigrator->MigrateKonfigDBTables();
    QList<TKonfigDBRecord> records = Records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].No, "0000000006");
    EXPECT_EQ(records[0].Data, "brixomat");
    EXPECT_EQ(records[0].DateSave, stored);
    EXPECT_EQ(records[0].DLField, "02500");
    SetFamilyFlagsFromSelDeviceNo("02800");
    records = Records();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].DLField, "02801");

    QString error;
    auto table = OpenKonfigDBTable(DataDir, error);
    ASSERT_TRUE(table && table->Delete(records[0].RowId) && table->Close());
    table.reset();
    KonfigDBMigrator->MigrateKonfigDBTables();
    EXPECT_TRUE(Records().isEmpty());
}
