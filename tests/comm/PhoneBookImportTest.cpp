// The phone book's imports (CSV, the data-management software's workspace,
// another phone book) and its CSV export.
#include "comm/PhoneBookImport.h"
#include "comm/FrmKomPhoneBook.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "support/ParadoxFixture.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Tests run the phone book's CSV export and import, the workspace import and the merge of another
// phone book, both through TFrmKomPhoneBook's menu handlers and by calling PhoneBookImportCSV and
// PhoneBookMerge directly. The fixture points ProgDir at a temporary "prog" folder. Each helper
// opens its own TPhoneBookIniFile for one write or read, so entries are set up and checked apart
// from the window's store. Every dialog goes through TQueuedDialogService: file and message
// answers are queued before a menu call, and the recorded messages, kinds and captions are checked
// after it.
TPhoneBookRec Entry(const char* id, const char* name, const char* nr1, const char* nr2 = "",
                    const char* ip = "", bool https = false, const char* password = "", const char* note = "")
{
    TPhoneBookRec r;
    r.MsNr = id;
    r.MsName = name;
    r.Nr1 = nr1;
    r.Nr2 = nr2;
    r.IPAdr = ip;
    r.HTTPS = https;
    r.Password = password;
    r.Notiz = note;
    return r;
}

// A KOMMU1 text: number at 1, address at 31, connection kind at 100, password at 191.
QByteArray Kommu(const QByteArray& nr, const QByteArray& ip, const QByteArray& kind, const QByteArray& pwd)
{
    // The 240 blanks match the KOMMU1 width in StationFields; the 0-based offsets 0, 30, 99 and
    // 190 put each part at the 1-based column named above, and unwritten columns stay blank.
    QByteArray k(240, ' ');
    k.replace(0, nr.size(), nr);
    k.replace(30, ip.size(), ip);
    k.replace(99, kind.size(), kind);
    k.replace(190, pwd.size(), pwd);
    return k;
}

// Columns of the MS_DATEI.DB station table; each row given to Workspace holds NR, NAME and KOMMU1
// in this order.
const QList<TParadoxFixtureField> StationFields = {
    {"NR", pxfAlpha, 10}, {"NAME", pxfAlpha, 40}, {"KOMMU1", pxfAlpha, 240}};

class PhoneBookImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ProgDir must point here before any store is opened, since the stores in these tests find
        // the phone book through it.
        ASSERT_TRUE(QDir(temp.path()).mkpath("prog"));
        ProgDir = temp.path() + "/prog/";
    }
    void Write(const QList<TPhoneBookRec>& entries)
    {
        TPhoneBookIniFile store;
        for (const TPhoneBookRec& r : entries)
            store.WritePB(r.MsNr, r);
    }
    TPhoneBookRec Read(const QByteArray& id)
    {
        TPhoneBookIniFile store;
        TPhoneBookRec rec;
        store.ReadPB(id, rec);
        return rec;
    }
    QByteArrayList Listed()
    {
        TPhoneBookIniFile store;
        // SLMsNr holds the IDs listed in the store's directory section.
        return store.SLMsNr;
    }
    QString Workspace(const QList<QByteArrayList>& stations)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void, which a function
        // returning QString cannot do.
        EXPECT_TRUE(QDir(temp.path()).mkpath("ws1"));
        const QString ws = temp.file("ws1");
        EXPECT_TRUE(WriteParadoxFixture(ws + "/MS_DATEI.DB", StationFields, stations));
        return ws;
    }
    std::unique_ptr<TFrmKomPhoneBook> Open()
    {
        auto w = std::make_unique<TFrmKomPhoneBook>(nullptr);
        w->show();
        // The menu handlers are called on a shown, exposed window, the way a user reaches them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    QString LastMessage() const
    {
        // An empty string when no dialog was raised, so a comparison fails instead of reading from
        // an empty list.
        return dialogs.Messages.isEmpty() ? QString() : dialogs.Messages.last().Text;
    }

    TestTempDir temp;
    // Answers queued here go to the dialogs the code under test opens, and what those dialogs show
    // is recorded in Messages and FileCaptions.
    TQueuedDialogService dialogs;
};

// Exporting and then re-importing the same file adds nothing, and the list keeps the two entries
// written.
TEST_F(PhoneBookImportTest, ExportedCSVImportsAsNothingNew)
{
    Write({Entry("0000000001", "Lab; north", "0301", "0302", "", false, "PW1", "note"),
           Entry("0000000002", "Dam", "", "", "10.0.0.2", true)});
    const QString csv = temp.file("pb.CSV");
    {
        auto w = Open();
        dialogs.FileAnswers << csv;
        // The only message asks whether passwords go into the file; mrYes puts "PW1" in the
        // seventh column.
        dialogs.MessageAnswers << mrYes; // include the passwords
        w->MnuExportCSVClick();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_TRUE(LastMessage().contains("clear text"));
        EXPECT_EQ(dialogs.FileCaptions.value(0), "Export CSV");
        // The header line comes first, then one CRLF line per entry, here ordered by name: Dam
        // comes before Lab although Lab was written first. The columns are name, ID, first and
        // second number, address, "X" for HTTPS, password and note. The ";" inside a name is
        // written as "," so the column count holds.
        EXPECT_EQ(temp.read("pb.CSV"), "ZAV Phone book CSV\r\n"
                                       "Dam;0000000002;;;10.0.0.2;X;;\r\n"
                                       "Lab, north;0000000001;0301;0302;;;PW1;note\r\n");
        // It holds passwords: only its owner may read it.
        EXPECT_EQ(QFileInfo(csv).permissions() & 0x0077, 0);

        dialogs.FileAnswers << csv;
        dialogs.MessageAnswers << mrOk;
        w->MnuImportCSVClick();
        // Both IDs are already in the book, so none counts as imported.
        EXPECT_EQ(LastMessage(), "Stations imported: 0");
        EXPECT_EQ(w->LVPB->topLevelItemCount(), 2);

        // Without the passwords the column stays, empty.
        dialogs.FileAnswers << csv;
        // mrNo leaves the password column in place but empty.
        dialogs.MessageAnswers << mrNo;
        w->MnuExportCSVClick();
        EXPECT_TRUE(temp.read("pb.CSV").endsWith("Lab, north;0000000001;0301;0302;;;;note\r\n"));
    }
    // Imported into an empty phone book, the ";" comes back as ",".
    QFile::remove(PhoneBookPath());
    {
        // With the file removed, this store starts empty, so both lines count as new.
        TPhoneBookIniFile store;
        // The direct call returns the number of new stations.
        EXPECT_EQ(PhoneBookImportCSV(store, temp.read("pb.CSV")), 2);
    }
    EXPECT_EQ(Read("0000000001").MsName, "Lab, north");
    EXPECT_TRUE(Read("0000000002").HTTPS);
}

// Tracing these lines: the empty ID of "Lab" skips it. "12=x]" loses "=" and "]", is upper-cased
// and left-padded with zeros to "000000012X". "Tab\tbed;7" is taken with only two fields and loses
// its tab. "[7]" pads to the same "0000000007", so "Gate" changes nothing. The empty line ends the
// reading, so "After" is never stored. That leaves two new stations.
TEST_F(PhoneBookImportTest, CSVLines)
{
    TPhoneBookIniFile store;
    const QByteArray text = "ZAV Phone book CSV\r\n"
                            "Lab;;0301;;;X;;\r\n"
                            "Weir;12=x];0301;;;X;AB;\r\n"
                            "Tab\tbed;7\r\n"
                            "Gate;[7];;\r\n"
                            "\r\n"
                            "After;8;;;;;;\r\n";
    EXPECT_EQ(PhoneBookImportCSV(store, text), 2);
    EXPECT_EQ(store.SLMsNr, QByteArrayList({"000000012X", "0000000007"}));
    TPhoneBookRec rec;
    store.ReadPB("000000012X", rec);
    EXPECT_EQ(rec.MsName, "Weir");
    EXPECT_EQ(rec.MsNr, "000000012X");
    EXPECT_TRUE(rec.HTTPS);
    EXPECT_EQ(rec.Password, "AB");
    store.ReadPB("0000000007", rec);
    EXPECT_EQ(rec.MsName, "Tabbed"); // control bytes dropped; "[7]" found it there already
    // Text without the header line is refused with -1 rather than a count.
    EXPECT_EQ(PhoneBookImportCSV(store, "Some other file\r\nA;1;;\r\n"), -1);
}

TEST_F(PhoneBookImportTest, CSVWithoutHeaderIsRefused)
{
    TestTempDir files;
    // With a wrong header, the window shows an error and lists nothing.
    files.write("x.CSV", "Name;ID\r\nA;1;;;;;;\r\n");
    auto w = Open();
    dialogs.FileAnswers << files.file("x.CSV");
    dialogs.MessageAnswers << mrOk;
    w->MnuImportCSVClick();
    EXPECT_EQ(LastMessage(), "No 'ZAV Phone book CSV' file!");
    EXPECT_EQ(dialogs.Messages.last().Kind, mtError);
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 0);
}

// Four of the six rows are imported: 1 and 2 by number, 4 and "4=x" by address. Row 3 has neither
// number nor address and is skipped despite its password. The known ID 9 keeps its stored entry,
// so the list shows those four plus the known one.
TEST_F(PhoneBookImportTest, WorkspaceStations)
{
    Write({Entry("0000000009", "Known", "0909")});
    const QString ws = Workspace({
        {"0000000001", "With password", Kommu("0301 1", "", "0", "PW1")},
        {"0000000002", "Without", Kommu("0302 2", "", "", "")},
        {"0000000003", "Nothing", Kommu("", "", "10", "PW3")},
        {"0000000004", "Secure", Kommu("", "10.0.0.4", "        10", "")},
        {"4=x", "Odd id", Kommu("", "10.0.0.5", "garbage", "")},
        {"0000000009", "Known", Kommu("1234", "", "", "")},
    });
    // No "Solvyn3" beside the program folder: the folder dialog.
    auto w = Open();
    // The trailing blanks on the chosen folder are trimmed before the table is looked for.
    dialogs.FileAnswers << ws + "  ";
    dialogs.MessageAnswers << mrOk;
    w->MnuImportJx3Click();
    // Only the folder dialog was opened, with this caption.
    EXPECT_EQ(dialogs.FileCaptions, QStringList({"Import SOLVYN3 Workspace"}));
    EXPECT_EQ(LastMessage(), "Stations imported: 4");
    EXPECT_EQ(w->LVPB->topLevelItemCount(), 5);
    // The window is closed before the stored entries are read back.
    w->Exit();

    EXPECT_EQ(Read("0000000001").Password, "PW1");
    EXPECT_EQ(Read("0000000002").Password, "");
    EXPECT_EQ(Read("0000000002").Nr1, "0302 2");
    EXPECT_TRUE(Read("0000000003").MsNr.isEmpty());
    // A connection kind of "10" with leading blanks sets HTTPS; "garbage" on the next row leaves
    // it off.
    EXPECT_TRUE(Read("0000000004").HTTPS);
    EXPECT_EQ(Read("0000000004").IPAdr, "10.0.0.4");
    // "4=x" drops "=", is upper-cased and is zero-padded to "000000004X".
    EXPECT_FALSE(Read("000000004X").HTTPS);
    EXPECT_EQ(Read("000000004X").IPAdr, "10.0.0.5");
    // An ID already in the book is left as it was: "1234" does not replace "0909".
    EXPECT_EQ(Read("0000000009").Nr1, "0909");
}

TEST_F(PhoneBookImportTest, WorkspaceListOrMissingTable)
{
    // A folder without a station table.
    {
        auto w = Open();
        // With no workspace list beside the program folder, the folder dialog opens, and this
        // folder has no MS_DATEI.DB.
        dialogs.FileAnswers << temp.path();
        dialogs.MessageAnswers << mrOk;
        w->MnuImportJx3Click();
        EXPECT_EQ(LastMessage(), "No workspace existing!");
    }
    // Cleared so the last check sees only captions from the second part.
    dialogs.FileCaptions.clear();
    // The data-management software's list of workspaces: the pick dialog.
    const QString ws = Workspace({{"0000000001", "A", Kommu("0301", "", "", "")}});
    ASSERT_TRUE(QDir(temp.path()).mkpath("Solvyn3"));
    // The list table sits in a folder beside "prog". Its first path leads nowhere; its second,
    // with trailing blanks, leads to the workspace.
    ASSERT_TRUE(
        WriteParadoxFixture(temp.file("Solvyn3/WS_DATEI.DB"), {{"WS_PATH", pxfAlpha, 200}},
                            {{QFile::encodeName(temp.file("nowhere"))}, {QFile::encodeName(ws) + "  "}}));
    QString title;
    QStringList lines;
    int preselected = -1;
    // The pick dialog runs modally inside MnuImportJx3Click. A timer polling every 10 ms finds it
    // as the active modal widget, records its title, lines and current row, picks row 1 and clicks
    // OK.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<TFrmMultiSelector*>(QApplication::activeModalWidget());
        // Before the dialog opens, and after OK has closed it, the ticks find nothing and return.
        if (!dlg || !dlg->isVisible())
            return;
        title = dlg->windowTitle();
        for (int i = 0; i < dlg->ListBoxMultiSelector->count(); ++i)
            lines.append(dlg->ListBoxMultiSelector->item(i)->text());
        preselected = dlg->ListBoxMultiSelector->currentRow();
        dlg->ListBoxMultiSelector->setCurrentRow(1);
        dlg->ButOK->click();
    });
    driver.start();
    auto w = Open();
    dialogs.MessageAnswers << mrOk;
    w->MnuImportJx3Click();
    EXPECT_EQ(title, "Select SOLVYN3 workspace");
    // Paths are listed with their trailing blanks trimmed, one line per list row.
    EXPECT_EQ(lines, QStringList({temp.file("nowhere"), ws}));
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(LastMessage(), "Stations imported: 1");
    // Here the pick dialog takes the place of the folder dialog.
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty());
}

// The merge fills only what the own entry lacks, except HTTPS, which takes the other book's value
// in both entries. Entry 1 keeps "Own" and "0301", takes the address and "PW", and gets "0555" as
// its second number. Entry 2 takes the name "Named" and keeps "0399". Entry 3 is new, giving New 1
// and Updated 2.
TEST_F(PhoneBookImportTest, MergeCompletesAndAdds)
{
    Write({Entry("0000000001", "Own", "0301", "", "", true),
           Entry("0000000002", "", "0302", "0399", "", false)});
    // The other phone book, in a folder of its own.
    TestTempDir other;
    const QString otherFile = other.file(PhoneBookFileName);
    {
        // Write finds the book through ProgDir, so switching it briefly builds the other book in
        // its own folder; it is restored before the merge opens the own store.
        const QString own = ProgDir;
        ProgDir = other.path() + "/";
        Write({Entry("0000000001", "Theirs", "0555", "", "10.0.0.1", false, "PW"),
               Entry("0000000002", "Named", "0302", "", "", true), Entry("0000000003", "New", "0777")});
        ProgDir = own;
    }
    // Kept to show that the merge leaves the other file unchanged byte for byte.
    const QByteArray before = other.read(PhoneBookFileName);
    TPhoneBookMergeResult result;
    {
        TPhoneBookIniFile store;
        result = PhoneBookMerge(store, otherFile);
    }
    EXPECT_EQ(result.New, 1);
    EXPECT_EQ(result.Updated, 2);
    EXPECT_EQ(other.read(PhoneBookFileName), before);
    const TPhoneBookRec one = Read("0000000001");
    EXPECT_EQ(one.MsName, "Own");
    EXPECT_EQ(one.Nr1, "0301");
    EXPECT_EQ(one.Nr2, "0555"); // the other first number, no second one anywhere
    EXPECT_EQ(one.IPAdr, "10.0.0.1");
    EXPECT_EQ(one.Password, "PW");
    EXPECT_FALSE(one.HTTPS); // always theirs
    const TPhoneBookRec two = Read("0000000002");
    EXPECT_EQ(two.MsName, "Named");
    EXPECT_EQ(two.Nr2, "0399");
    EXPECT_TRUE(two.HTTPS);
    EXPECT_EQ(Read("0000000003").Nr1, "0777");
}

// Passwords with Windows-1252 bytes the stored form would change (€ 0x80,
// ž 0x9E, Š 0x8A) are refused with the entries named; each entry keeps the
// password it had.
TEST_F(PhoneBookImportTest, PasswordsThePhoneBookCannotKeepAreRefused)
{
    // "Own" (ID 2) is already in the book, so the CSV import skips it altogether, leaving "OLD"
    // and no warning. The three new entries are stored, two of them without their password.
    Write({Entry("0000000002", "Own", "0302", "", "", false, "OLD")});
    TestTempDir files;
    files.write("p.CSV", "ZAV Phone book CSV\r\n"
                         "Euro;1;0301;;;;AB\x80;\r\n"
                         "Own;2;;;;;Z\x9e;\r\n"
                         "Zee;3;;;;;\x9e;\r\n"
                         "Fine;4;;;;;AB\r\n\r\n");
    {
        auto w = Open();
        dialogs.FileAnswers << files.file("p.CSV");
        // Two answers: one for the count and one for the warning that follows it.
        dialogs.MessageAnswers << mrOk << mrOk;
        w->MnuImportCSVClick();
        ASSERT_EQ(dialogs.Messages.size(), 2);
        EXPECT_EQ(dialogs.Messages[0].Text, "Stations imported: 3");
        EXPECT_EQ(dialogs.Messages[1].Text,
                  LangTextSubst1(7200, QStringLiteral("Euro / 0000000001\r\nZee / 0000000003")));
        EXPECT_EQ(dialogs.Messages[1].Kind, mtWarning);
        w->Exit();
    }
    EXPECT_EQ(Read("0000000001").Password, "");
    // A refused password does not stop the rest of the entry from being stored.
    EXPECT_EQ(Read("0000000001").Nr1, "0301");
    EXPECT_EQ(Read("0000000002").Password, "OLD");
    EXPECT_EQ(Read("0000000004").Password, "AB");

    // A merge: stored "00A\x9b" and "00A]\x8d" read back as "A€" and "ABŠ".
    ASSERT_TRUE(files.write(PhoneBookFileName,
                            "[STATIONID]\r\n0000000001=\r\n0000000002=\r\n0000000005=\r\n"
                            "[0000000001]\r\nNAME=Theirs\r\nID=0000000001\r\nPWD=00A\x9b\r\n"
                            "[0000000002]\r\nID=0000000002\r\nPWD=00A\x9b\r\n"
                            "[0000000005]\r\nNAME=New\r\nID=0000000005\r\nPWD=00A]\x8d\r\n"));
    TPhoneBookMergeResult result;
    {
        TPhoneBookIniFile store;
        // Entry 1 is named by its own name "Euro", not "Theirs". Entry 2 already has "OLD", which
        // stays, and it is not named. The new entry 5 is stored with its name but no password.
        result = PhoneBookMerge(store, files.file(PhoneBookFileName));
    }
    EXPECT_EQ(result.New, 1);
    EXPECT_EQ(result.Updated, 2);
    EXPECT_EQ(result.PasswordsRefused, QStringList({"Euro / 0000000001", "New / 0000000005"}));
    EXPECT_EQ(Read("0000000001").Password, "");
    EXPECT_EQ(Read("0000000002").Password, "OLD");
    EXPECT_EQ(Read("0000000005").Password, "");
    EXPECT_EQ(Read("0000000005").MsName, "New");
}

TEST_F(PhoneBookImportTest, MergeMessageIsGermanOrEnglish)
{
    // New 1 and Updated 2 give 3 processed entries, 1 of them new.
    const TPhoneBookMergeResult r{1, 2, {}};
    // Offset 0 gives German; 10000, 20000 and 30000 all give the English text.
    EXPECT_EQ(PhoneBookMergeMessage(r, 0),
              QString::fromUtf8("Telefonbuch-Import abgeschlossen.\r\nBearbeitete Einträge :  3\r\n"
                                "Davon neue Einträge :  1"));
    const QString english =
        "Phone book import finished.\r\nProcessed entries :  3\r\nThereof new entries :  1";
    for (int offset : {10000, 20000, 30000})
        EXPECT_EQ(PhoneBookMergeMessage(r, offset), english) << offset;

    // Through the window, in French.
    Write({Entry("0000000001", "Own", "0301")});
    // Offset 20000 is one of those checked above, so the window's message is the English one.
    LanguageOffset = 20000;
    auto w = Open();
    // The window imports its own phone book file: one entry processed, none new.
    dialogs.FileAnswers << PhoneBookPath();
    dialogs.MessageAnswers << mrOk;
    w->MnuImportPhonebookClick();
    EXPECT_EQ(LastMessage(),
              "Phone book import finished.\r\nProcessed entries :  1\r\nThereof new entries :  0");
}

} // namespace
