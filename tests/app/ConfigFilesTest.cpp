// Load, Save, Import and the exports of the local configuration file.
#include "ModalDriver.h"
#include "app/AppState.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/ProgramStart.h"
#include "common/DeviceFamily.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"
#include "support/FileDialogUser.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Text, type and level of every node, in tree order; the station node by
// its number and name (its text follows the station page).
std::string TreeShape(TTreeNodes& tree)
{
    QByteArray shape;
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        const auto* station = dynamic_cast<TSystemFunc*>(n->Data());
        shape += (station ? station->Nr + " / " + station->Name : n->Text()) + '/' +
                 QByteArray::number(n->Data() ? n->Data()->TypNr : -1) + '/' +
                 QByteArray::number(n->Level()) + '\n';
    }
    return shape.toStdString();
}

class ConfigFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        DataDir = data.path() + u'/';
        w->MnuZelvaneClick();
        NewTree();
        // The export clock is fixed so the timestamp in every proposed or written export name is
        // the same on each run; the file names asserted below depend on it.
        w->ExportClock = [] { return QDateTime(QDate(2026, 12, 12), QTime(10, 30, 5)); };
    }
    void TearDown() override { w.reset(); }

    // NewTree builds an unsaved two-node tree: a station object of type 1 named Nord and a COM1
    // object of type 2, both top-level. Both change flags are set and the local binary file is
    // marked not OK, so every test starts from a tree that still needs saving.
    void NewTree()
    {
        w->ClearConfiguration(false);
        w->FuncTreeNodes.AddObject(nullptr, "Station", CreateFuncObj(1, false, 1));
        w->FuncTreeNodes.AddObject(nullptr, "COM1", CreateFuncObj(2, false, 1));
        Station()->Name = "Nord";
        w->BrixConfigChanged = w->BrixParamsChanged = true;
        w->BrixCnfBinFileIsOK = false;
    }
    // This assumes the first node holds a TSystemFunc, which NewTree and the trees the reader
    // builds provide. Otherwise the cast gives null and callers that dereference it fail.
    TSystemFunc* Station() { return dynamic_cast<TSystemFunc*>(w->FuncTreeNodes.GetFirstNode()->Data()); }
    QObject* Item(const char* name) { return w->Control(name); }
    // Reads the local configuration binary from the data folder. Comparing it with exported,
    // imported or loaded files shows whether those operations replaced it.
    QByteArray LocalFile() { return data.read(QString::fromLatin1(ConfigBinFileName())); }
    // True only when both the program and the save button are enabled. The import and load tests
    // use it to check that commands follow a successful read and are restored after a failed one.
    bool ProgramSaveEnabled()
    {
        return w->Ctl<QPushButton>("ButParametrieren")->isEnabled() &&
               w->Ctl<QPushButton>("ButSpeichern")->isEnabled();
    }

    // There are two folders so that exports and imported files live apart from DataDir: a file
    // read from out can never be the local file itself.
    TestTempDir data, out;
    TQueuedDialogService dialogs;
    // TearDown resets the window explicitly, so it goes before the dialog service and the
    // temporary folders are destroyed.
    std::unique_ptr<TFrmLP> w;
};

} // namespace

TEST_F(ConfigFilesTest, ExportToAFileAndImportOfItGiveTheSameFileAndTree)
{
    // The tree as the reader builds it.
    ASSERT_TRUE(w->WriteConfigBin(false));
    // Writing, clearing and reading back gives the tree in the form the reader builds. That form,
    // not the hand-built one, is what an import of the export must reproduce.
    w->ClearConfiguration(false);
    ASSERT_TRUE(w->ReadConfigBin());
    const std::string shape = TreeShape(w->FuncTreeNodes);
    // Setting the flag gives the export something to clear, which the assertion after it checks.
    w->BrixParamsChanged = true;

    dialogs.FileAnswers.enqueue(out.file("export.BIN"));
    w->MnuExportKonfigClick(Item("MnuExportKonfig"));
    const QByteArray written = LocalFile();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(out.read("export.BIN"), written);
    // The first file dialog's start is the proposed name: the family name, the station number, the
    // station name and the export timestamp, joined by spaces, in an empty folder.
    EXPECT_EQ(dialogs.FileStarts.value(0),
              QDir(QString()).filePath(QString::fromLatin1(DeviceFamilyName(true)) +
                                       " 0000000001 Nord 20261212 103005.BIN"));
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);
    EXPECT_EQ(w->ImExportDialogPath, out.path());

    // A fresh tree with another station name makes a successful import visible as the name and
    // shape coming back.
    NewTree();
    Station()->Name = "Sued";
    dialogs.FileAnswers.enqueue(out.file("export.BIN"));
    w->MnuImportKonfigClick(Item("MnuImportKonfig"));
    EXPECT_EQ(dialogs.FileStarts.value(1), out.path()) << "the import starts in the export's folder";
    EXPECT_EQ(LocalFile(), written);
    EXPECT_EQ(TreeShape(w->FuncTreeNodes), shape);
    EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged) << "an import is no saved state";
    EXPECT_TRUE(ProgramSaveEnabled());
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

// The file dialog's own texts follow the program's language, as its captions do.
TEST_F(ConfigFilesTest, TheImportDialogSpeaksTheProgramsLanguage)
{
    // Real open dialogs are shown here. CancelNextFileDialog collects the button texts of the next
    // one and cancels it, so each language's Cancel caption can be checked.
    dialogs.RealOpenFileDialogs = true;
    for (const TDialogLanguage& language : DialogLanguages) {
        SCOPED_TRACE(language.offset);
        LanguageOffset = language.offset;
        QStringList buttons;
        QObject user;
        CancelNextFileDialog(user, buttons);
        // The menu action is triggered rather than calling the slot, so the path through the menu
        // item is what runs.
        w->findChild<QAction*>("MnuImportKonfig")->trigger();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(language.cancel))) << buttons.join(u'|').toStdString();
    }
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

TEST_F(ConfigFilesTest, FileExportAfterACommandLineImportProposesThatFile)
{
    ASSERT_TRUE(w->WriteConfigBin(false));
    ASSERT_TRUE(out.write("Pegel Nord.BIN", LocalFile()));
    // A command-line import is modelled by the FILE: argument and ImportFileName together. The
    // slot gets a null sender and must not open a file dialog.
    ProgramArguments = {"FILE:" + out.file("Pegel Nord.BIN")};
    ImportFileName = out.file("Pegel Nord.BIN");
    w->MnuImportKonfigClick(nullptr);
    // Cleared right away so the export below, and later tests, do not pick up the command-line
    // name.
    ImportFileName.clear();
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty()) << "no open dialog";
    EXPECT_EQ(Station()->Name, "Nord");

    // An empty answer cancels the export dialog; only its proposed start is checked.
    dialogs.FileAnswers.enqueue(QString());
    w->MnuExportKonfigClick(Item("MnuExportKonfig"));
    EXPECT_EQ(dialogs.FileStarts.value(0), out.file("Pegel Nord.BIN"));
}

TEST_F(ConfigFilesTest, CommunicationManagerExportKeepsItsNameButNotItsFolder)
{
    const QString other = out.path() + "/manager";
    ASSERT_TRUE(QDir().mkpath(other));
    w->ImExportTPX0DialogPath = out.path();
    // Answers are consumed in order: No to the first question (LangText 5844), then Ok to the
    // refusal of a renamed file.
    dialogs.MessageAnswers.append({mrNo, mrOk});
    // The first answer renames the file and is refused. The second keeps the proposed name in
    // another folder and is accepted, which moves the remembered TPX0 folder there.
    dialogs.FileAnswers.append({out.file("CFGP renamed.BIN"), other + "/CFGP 0000000001 Nord.BIN"});
    w->MnuExportKonfigClick(Item("MnuExportKonfigTPX0"));

    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(5844));
    EXPECT_EQ(dialogs.Messages[1].Text, "The filename is not allowed to change!");
    ASSERT_EQ(dialogs.FileStarts.size(), 2);
    EXPECT_EQ(dialogs.FileStarts[0], out.file("CFGP 0000000001 Nord.BIN"));
    EXPECT_EQ(dialogs.FileStarts[1], out.file("CFGP 0000000001 Nord.BIN")) << "the name is put back";
    EXPECT_FALSE(QFile::exists(out.file("CFGP renamed.BIN")));
    EXPECT_EQ(QFile(other + "/CFGP 0000000001 Nord.BIN").size(), LocalFile().size());
    EXPECT_EQ(w->ImExportTPX0DialogPath, other);
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);

    // Yes restarts the logger with an empty data memory.
    NewTree();
    dialogs.Messages.clear();
    dialogs.FileStarts.clear();
    // Yes to the first question turns the proposed prefix from CFGP into CFGC, still in the
    // remembered folder. The empty file answer then cancels.
    dialogs.MessageAnswers.append({mrYes});
    dialogs.FileAnswers.append({QString()});
    w->MnuExportKonfigClick(Item("MnuExportKonfigTPX0"));
    EXPECT_EQ(dialogs.FileStarts.value(0), other + "/CFGC 0000000001 Nord.BIN");
}

TEST_F(ConfigFilesTest, AFailedFileExportIsReportedAndKeepsTheChangeFlags)
{
    // A folder where the file should go: the copy cannot replace it.
    ASSERT_TRUE(QDir().mkpath(out.file("blocked.BIN")));
    dialogs.FileAnswers.enqueue(out.file("blocked.BIN"));
    dialogs.MessageAnswers.enqueue(mrOk);
    w->MnuExportKonfigClick(Item("MnuExportKonfig"));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // Message 5331 carries the target path. The flags stay set because nothing was written.
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst1(5331, out.file("blocked.BIN")));
    EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);
}

TEST_F(ConfigFilesTest, UsbExportOffersFatVolumesOnly)
{
    const QString stick = out.path();
    // Two volumes are offered, only the second of them with a FAT file system.
    w->VolumesOverride = TVolumeList{{"/srv/data", "DATA", "ext4"}, {stick, "STICK", "vfat"}};
    TModalDriver driver;
    QStringList lines;
    int preselected = -2;
    QString title;
    // pick(row) returns a dialog action that records the list lines, preselected row and title of
    // that showing, then selects row and presses OK. row is captured by value because pick's
    // parameter is gone when the action runs.
    auto pick = [&](int row) {
        return [&, row](QWidget* d) {
            auto* dlg = qobject_cast<TFrmMultiSelector*>(d);
            ASSERT_NE(dlg, nullptr);
            lines.clear();
            for (int i = 0; i < dlg->ListBoxMultiSelector->count(); ++i)
                lines.append(dlg->ListBoxMultiSelector->item(i)->text());
            preselected = dlg->ListBoxMultiSelector->currentRow();
            title = dlg->windowTitle();
            dlg->ListBoxMultiSelector->setCurrentRow(row);
            dlg->ButOK->click();
        };
    };
    // The first showing picks the ext4 volume, which is refused, and the list is shown again. The
    // second picks the FAT volume.
    driver.Actions.append({pick(0), pick(1)});
    // Ok to the FAT-only warning, Yes to creating the folder structure, Ok to the success message.
    dialogs.MessageAnswers.append({mrOk, mrYes, mrOk});
    w->MnuExportKonfigClick(Item("MnuExportUSBdrive"));

    EXPECT_EQ(driver.Shown, 2) << "the ext4 pick shows the list again";
    EXPECT_EQ(lines, QStringList({"/srv/data [DATA] ext4", stick + " [STICK] vfat     (FAT)"}));
    // The recorded values come from the last showing, in which the FAT volume is preselected.
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(title, "Export to USB drive");
    ASSERT_EQ(dialogs.Messages.size(), 3);
    EXPECT_EQ(dialogs.Messages[0].Text, "Only drives with FAT file system can be used!");
    EXPECT_EQ(dialogs.Messages[1].Text,
              "The needed directory structure doesn't exist.\r\nDo you want to create?");
    // The USB name is the station number and the compact timestamp joined by an underscore, under
    // ZAV/config-files.
    const QString file = stick + "/ZAV/config-files/0000000001_20261212103005.BIN";
    EXPECT_EQ(dialogs.Messages[2].Text, LangTextSubst1(6679, file));
    for (const char* sub : {"ZAV/data-files", "ZAV/firmware-files", "ZAV/log-files", "ZAV/config-files"})
        EXPECT_TRUE(QDir(stick).exists(sub)) << sub;
    EXPECT_EQ(out.read("ZAV/config-files/0000000001_20261212103005.BIN"), LocalFile());
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);

    // Within the same second: the file is there, and Cancel keeps it.
    NewTree();
    dialogs.Messages.clear();
    // The clock is fixed, so the second export targets the same file and asks before replacing it.
    // Cancel leaves both flags set.
    driver.Actions.enqueue(pick(1));
    dialogs.MessageAnswers.append({mrCancel});
    w->MnuExportKonfigClick(Item("MnuExportUSBdrive"));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, file + "\r\n" + LangText(430));
    EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);

    // A copy that fails is reported and keeps both flags.
    ASSERT_TRUE(QFile::remove(file));
    // A folder in place of the file makes the copy fail after Yes to the replace question. The
    // error comes second and has kind mtError.
    ASSERT_TRUE(QDir().mkpath(file));
    dialogs.Messages.clear();
    driver.Actions.enqueue(pick(1));
    dialogs.MessageAnswers.append({mrYes, mrOk});
    w->MnuExportKonfigClick(Item("MnuExportUSBdrive"));
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text, LangTextSubst1(5331, file));
    EXPECT_EQ(dialogs.Messages[1].Kind, mtError);
    EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);
}

TEST_F(ConfigFilesTest, SaveThenLoadOfTheStationRestoresTheTree)
{
    // The tree is first written and read back, so that the saved record holds the reader's form of
    // the tree.
    ASSERT_TRUE(w->WriteConfigBin(false));
    w->ClearConfiguration(false);
    ASSERT_TRUE(w->ReadConfigBin());
    w->BrixParamsChanged = true;
    w->ButSpeichernClick();
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);
    const std::string shape = TreeShape(w->FuncTreeNodes);
    const QByteArray saved = LocalFile();
    // Save also stores a record named after the station number in the stored-config folder, the
    // same size as the local file.
    ASSERT_EQ(QFile(StoredConfigFolder() + "0000000001.BIN").size(), saved.size());

    // Saving again asks before the record is replaced.
    w->BrixParamsChanged = true;
    // A record for this station now exists, so Save asks first. No keeps the record, and the
    // question names the station number.
    dialogs.MessageAnswers.enqueue(mrNo);
    w->ButSpeichernClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "0000000001\r\n" + LangText(430));

    w->ClearConfiguration(false);
    w->FuncTreeNodes.AddObject(nullptr, "Other", CreateFuncObj(1, false, 1));
    // The changed flag makes Load ask whether to drop the changes. Yes lets it go on to the
    // configuration list.
    w->BrixConfigChanged = true;
    dialogs.MessageAnswers.enqueue(mrYes); // ignore changes
    TModalDriver driver;
    // The list holds the single record saved above. Double-clicking it loads that record.
    driver.Actions.enqueue([](QWidget* d) {
        auto* db = qobject_cast<TPlainFrmKonfigDB*>(d);
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->ListViewCnfDB->count(), 1);
        db->ListViewCnfDB->setCurrentRow(0);
        emit db->ListViewCnfDB->itemDoubleClicked(db->ListViewCnfDB->item(0));
    });
    w->ButLadenClick();
    EXPECT_EQ(driver.Shown, 1);
    EXPECT_EQ(Station()->Name, "Nord");
    EXPECT_EQ(LocalFile(), saved);
    EXPECT_EQ(TreeShape(w->FuncTreeNodes), shape);
    // A loaded configuration counts as unsaved: both flags are set and the commands are enabled.
    EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);
    EXPECT_TRUE(ProgramSaveEnabled());
}

TEST_F(ConfigFilesTest, ImportFailuresAreReported)
{
    // A header naming no known family.
    QByteArray unknown(64, '\0');
    // Two short files are written by hand, differing in byte 26; the third case names a file that
    // does not exist.
    unknown[26] = char(99);
    ASSERT_TRUE(out.write("unknown.BIN", unknown));
    // A known family whose file holds nothing readable.
    QByteArray empty(30, '\0');
    empty[26] = char(27);
    ASSERT_TRUE(out.write("empty.BIN", empty));

    const struct
    {
        const char* file;
        QString message;
    } cases[] = {
        {"unknown.BIN", LangText(6401)},
        {"empty.BIN", LangText(429)},
        {"missing.BIN", "Can't import! File name unreadable!"},
    };
    // The local file written here must survive every failed import unchanged.
    ASSERT_TRUE(w->WriteConfigBin(false));
    const QByteArray local = LocalFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case runs with the commands disabled and then enabled, to show that a failure
        // restores whichever state was there before.
        for (bool enabled : {false, true}) {
            NewTree();
            w->SetProgramSaveEnabled(enabled);
            const std::string shape = TreeShape(w->FuncTreeNodes);
            dialogs.Messages.clear();
            dialogs.MessageAnswers.enqueue(mrOk);
            dialogs.FileAnswers.enqueue(out.file(c.file));
            w->MnuImportKonfigClick(Item("MnuImportKonfig"));
            ASSERT_EQ(dialogs.Messages.size(), 1);
            EXPECT_EQ(dialogs.Messages[0].Text, c.message);
            // Nothing of the failed import stays: commands, tree and local file are as they were.
            EXPECT_EQ(ProgramSaveEnabled(), enabled);
            EXPECT_EQ(TreeShape(w->FuncTreeNodes), shape);
            EXPECT_EQ(LocalFile(), local);
        }
    }
}

// A cut-off and a corrupted copy of a stored configuration, through Import
// and through Load: the message, and the tree, the local file and the stored
// copy as they were; Save then writes the earlier tree again.
TEST_F(ConfigFilesTest, AFileThatDoesNotReadLeavesEverythingAsItWas)
{
    // A tree the reader built, of some size, saved as record 0000000001.
    for (int i = 1; i <= 12; ++i) {
        // Twelve channels of type 16, each with three child blocks of types 32, 48 and 128, make
        // the file larger than the 1000-byte cut. Each channel number is padded to four digits,
        // for example 7 becomes 0007.
        std::unique_ptr<TFuncObj> block = CreateFuncObj(16, false, 0);
        if (auto* k = dynamic_cast<TKanalFunc*>(block.get()))
            k->Nr = QByteArray::number(i).rightJustified(4, '0');
        TTreeNode* channel = w->FuncTreeNodes.AddObject(nullptr, "Channel", std::move(block));
        for (int typ : {32, 48, 128})
            w->FuncTreeNodes.AddChildObject(channel, "Block", CreateFuncObj(typ, false, 0));
    }
    ASSERT_TRUE(w->WriteConfigBin(false));
    w->ClearConfiguration(false);
    ASSERT_TRUE(w->ReadConfigBin());
    w->BrixParamsChanged = true;
    dialogs.MessageAnswers.enqueue(mrYes);
    w->ButSpeichernClick();
    ASSERT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);
    const QByteArray saved = LocalFile();
    // The cut copy keeps the first 1000 bytes. Checking that the file is longer guarantees that
    // the copy really lacks data.
    ASSERT_GT(saved.size(), 1000);
    const QString record = StoredConfigFolder() + "0000000001.BIN";
    ASSERT_EQ(QFile(record).size(), saved.size());
    const std::string shape = TreeShape(w->FuncTreeNodes);
    // The enabled commands are recorded as the state a failed read must leave behind.
    w->SetProgramSaveEnabled(true); // as after reading

    // Every value of the corrupted copy has a type the reader does not know.
    QByteArray corrupted = saved;
    ConfigBinHeader header;
    ASSERT_TRUE(ConfigBinReadHeader(saved, &header));
    // For device type 25 the header's directory end is offset by Type25PointerBase, so that base
    // is subtracted to get a file position. Every byte from there on is overwritten with 0xEE.
    const qint64 base = header.deviceType == 25 ? qint64(ConfigBin::Type25PointerBase) : 0;
    for (qsizetype i = header.directoryEnd - base; i < corrupted.size(); ++i)
        corrupted[i] = char(0xEE);
    const struct
    {
        const char* what;
        QByteArray bytes;
    } files[] = {{"cut off", saved.left(1000)}, {"corrupted", corrupted}};
    for (const auto& f : files) {
        // Each bad file goes through Import and through Load, with one Ok queued for the single
        // expected message.
        for (bool load : {false, true}) {
            SCOPED_TRACE(std::string(f.what) + (load ? " through Load" : " through Import"));
            dialogs.Messages.clear();
            dialogs.MessageAnswers.enqueue(mrOk);
            TModalDriver driver;
            if (load) {
                // The bad copy as a second record of the configuration database.
                ASSERT_TRUE(QFile::remove(StoredConfigFolder() + "0000000002.BIN") ||
                            !QFile::exists(StoredConfigFolder() + "0000000002.BIN"));
                QFile bad(StoredConfigFolder() + "0000000002.BIN");
                ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
                bad.write(f.bytes);
                bad.close();
                // Two records are listed now, and the bad one is the second row.
                driver.Actions.enqueue([](QWidget* d) {
                    auto* db = qobject_cast<TPlainFrmKonfigDB*>(d);
                    ASSERT_NE(db, nullptr);
                    ASSERT_EQ(db->ListViewCnfDB->count(), 2);
                    db->ListViewCnfDB->setCurrentRow(1);
                    emit db->ListViewCnfDB->itemDoubleClicked(db->ListViewCnfDB->item(1));
                });
                w->ButLadenClick();
                EXPECT_EQ(driver.Shown, 1);
            } else {
                ASSERT_TRUE(out.write("bad.BIN", f.bytes));
                dialogs.FileAnswers.enqueue(out.file("bad.BIN"));
                w->MnuImportKonfigClick(Item("MnuImportKonfig"));
            }
            ASSERT_EQ(dialogs.Messages.size(), 1);
            EXPECT_EQ(dialogs.Messages[0].Text, LangText(429));
            EXPECT_EQ(TreeShape(w->FuncTreeNodes), shape);
            EXPECT_EQ(Station()->Name, "Nord");
            EXPECT_EQ(LocalFile(), saved);
            QFile stored(record);
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored.readAll(), saved);
            EXPECT_TRUE(ProgramSaveEnabled());
            // The flags stay clear: a failed read marks nothing as changed.
            EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged);
        }
    }

    // Save writes the earlier tree byte for byte.
    ASSERT_TRUE(QFile::remove(data.file(QString::fromLatin1(ConfigBinFileName()))));
    dialogs.Messages.clear();
    dialogs.MessageAnswers.enqueue(mrYes); // replace the stored record
    w->ButSpeichernClick();
    EXPECT_EQ(LocalFile(), saved);
    QFile stored(record);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), saved);
}

TEST_F(ConfigFilesTest, DroppedFilesImportOrAreRefused)
{
    ASSERT_TRUE(w->WriteConfigBin(false));
    // The drop takes the lower-case extension. The second dropped name does not exist and produces
    // no message.
    ASSERT_TRUE(out.write("x.bin", LocalFile()));
    NewTree();
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    Station()->Name = "Other";
    w->WMDropFiles({out.file("x.bin"), out.file("ignored.bin")});
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(Station()->Name, "Nord");
    // Both flags are cleared before the drop, and the import leaves them clear.
    EXPECT_FALSE(w->BrixConfigChanged || w->BrixParamsChanged) << "a dropped file counts as saved";

    ASSERT_TRUE(out.write("template.XML", "<TEMPLATE/>"));
    dialogs.MessageAnswers.enqueue(mrOk);
    // An XML file is refused with a message, and the tree keeps the station from the earlier drop.
    w->WMDropFiles({out.file("template.XML")});
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Unknown file type!");
    EXPECT_EQ(Station()->Name, "Nord");
}
