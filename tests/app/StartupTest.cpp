/*
 * Program start is run repeatedly inside one test process, with program, data, lock and home
 * folders in temporary directories and the fixture acting as settings store so saves can be
 * counted. Start resets the program-wide state, sets the arguments and device number, runs
 * MainUnitInit and shows a new TFrmLP; KeepRunning moves the instance locks out, so a later start
 * finds an instance still running. Together they drive the first, display-only and refused
 * instances, command-line handling and the close path. Separate tests cover the customize file,
 * copying side files, deleting temporary files, the named mutex, spreadsheet viewer detection and
 * MainUnitFinalize.
 */
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Names, sizes and modification times of every file below a folder.
QStringList Snapshot(const QString& folder)
{
    // Folders and hidden entries are listed too, and sorting makes two snapshots comparable
    // whatever the iteration order.
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // A change of size or modification time alters the entry, so any write shows up in the
        // comparison.
        out << QDir(folder).relativeFilePath(fi.filePath()) + u' ' + QString::number(fi.size()) + u' ' +
                   QString::number(fi.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

// The fixture is the program's settings store, so every save is counted and leaves an ini file in
// a temporary home folder.
class StartupTest : public ::testing::Test, public TSettingsStore
{
protected:
    void SetUp() override
    {
        // Program and data folders and the instance lock files go to this test's temporary
        // folders.
        StartupFoldersOverride = {prog.path(), data.path()};
        InstanceLockFolder = locks.path();
        SettingsStore = this;
    }
    void LoadSettings(TFrmLP&) override {}
    void SaveSettings(TFrmLP&) override
    {
        ++saves;
        QSettings s(settingsFile(), QSettings::IniFormat);
        // A settings file on disk therefore marks that a save happened, which the tests check
        // alongside the counter.
        s.setValue("General/SelDeviceNo", QString::fromLatin1(SelDeviceNo));
    }
    QString settingsFile() const { return home.file("settings.ini"); }

    // One start of the program in this process: the unit initialisation,
    // the window's creation and its first showing.
    std::unique_ptr<TFrmLP> Start(const QStringList& args = {}, const QByteArray& selDeviceNo = "025")
    {
        // Program, startup and communication state are reset so that each start begins as a fresh
        // process would.
        ResetProgramState();
        ResetStartupState();
        ResetCommState();
        ProgramArguments = args;
        // As the settings would have restored them.
        SelDeviceNo = selDeviceNo;
        SetFamilyFlagsFromSelDeviceNo(selDeviceNo);
        MainUnitInit();
        auto w = std::make_unique<TFrmLP>();
        // A fixed position gives a known base for the later offset check.
        w->move(100, 100);
        w->show();
        return w;
    }
    // The locks of the last start stay held as by a process that still runs.
    TInstanceLocks KeepRunning() { return std::move(InstanceLocks()); }

    TestTempDir prog, data, locks, home;
    TQueuedDialogService dialogs;
    int saves = 0;
};
} // namespace

TEST_F(StartupTest, SecondInstanceShowsOnlyAndThirdIsRefused)
{
    // First instance: normal operation, settings saved at close later.
    std::unique_ptr<TFrmLP> first = Start();
    EXPECT_FALSE(DisplayOnlyMode);
    // The first instance uses the usual configuration file name; the display-only one gets a
    // separate name.
    EXPECT_EQ(ConfigBinFileName(), "BRIXCNF.BIN");
    EXPECT_FALSE(first->LblDisplayOnlyMode->isVisible());
    EXPECT_EQ(ProgDir, prog.path() + '/');
    EXPECT_EQ(DataDir, data.path() + '/');
    const QPoint firstPos = first->pos();
    // The first instance's locks are held from here on, as if its process kept running.
    TInstanceLocks process1 = KeepRunning();
    first.reset();

    // Second instance while the first runs: display-only.
    ASSERT_TRUE(data.write("TAVIK0$Tmp1.BIN", "x"));
    // Done step by step rather than through Start, so SecondInstanceFlag can be read after
    // MainUnitInit and before the window exists.
    ResetProgramState();
    ResetStartupState();
    MainUnitInit();
    EXPECT_TRUE(SecondInstanceFlag);
    auto second = std::make_unique<TFrmLP>();
    second->move(100, 100);
    second->show();
    EXPECT_TRUE(DisplayOnlyMode);
    EXPECT_EQ(ConfigBinFileName(), "BRIXCNF2.BIN");
    EXPECT_TRUE(second->LblDisplayOnlyMode->isVisible());
    EXPECT_EQ(second->LblDisplayOnlyMode->text(), "Display-Only Mode");
    // The display-only window opens offset by 50, 50 from the first one.
    EXPECT_EQ(second->pos(), firstPos + QPoint(50, 50));
    // Nothing can be built or programmed from here.
    EXPECT_TRUE(second->PageControlFunctions->isHidden());
    for (const char* name : {"MnuVoice", "MnuWizards"}) {
        auto* item = qobject_cast<QAction*>(second->Control(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isVisible()) << name;
    }
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
    TInstanceLocks process2 = KeepRunning();
    EXPECT_TRUE(second->close());
    // The display-only instance neither counts a save nor writes the settings file, and the
    // temporary file written before it started is gone by now.
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    EXPECT_FALSE(QFileInfo::exists(data.file("TAVIK0$Tmp1.BIN")));
    second.reset();

    // Third start while both run: refused, nothing on disk changes.
    ASSERT_TRUE(data.write("TAVIK0$Tmp2.BIN", "y"));
    ASSERT_TRUE(data.write("Modem_Settings.ini", "[x]"));
    // Taken before the refused start; equal snapshots afterwards show it created, changed and
    // deleted nothing in either folder.
    const QStringList dataBefore = Snapshot(data.path());
    const QStringList progBefore = Snapshot(prog.path());
    std::unique_ptr<TFrmLP> third = Start();
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_EQ(dialogs.PlainMessages[0],
              "A second instance of ZAV Data Logger Operating Program is already running!");
    // The refused window hides itself; up to two seconds are allowed for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !third->isVisible(); }, 2000));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Snapshot(data.path()), dataBefore);
    EXPECT_EQ(Snapshot(prog.path()), progBefore);
    third.reset();

    // Once the display-only instance has ended, the next start takes its place.
    process2 = {};
    std::unique_ptr<TFrmLP> again = Start();
    EXPECT_TRUE(DisplayOnlyMode);
    EXPECT_EQ(dialogs.PlainMessages.size(), 1);
    again.reset();
    // Releases the locks taken by that last start.
    InstanceLocks() = {};

    // With no instance left running, a start is the first one again and saves at close.
    process1 = {};
    std::unique_ptr<TFrmLP> alone = Start();
    EXPECT_FALSE(DisplayOnlyMode);
    EXPECT_TRUE(alone->close());
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QFileInfo::exists(settingsFile()));
    // The temporary file the refused start left in place is removed by this normal run.
    EXPECT_FALSE(QFileInfo::exists(data.file("TAVIK0$Tmp2.BIN")));
}

TEST_F(StartupTest, CommandLineReachesTheWindow)
{
    // The file is not there: its import says so.
    dialogs.MessageAnswers.enqueue(mrCancel);
    std::unique_ptr<TFrmLP> w = Start({"FILE:/Configs/Station.BIN", "192.168.0.7", "IP"}, "02800");
    // The first argument names a file, so no station ID is taken from it.
    EXPECT_EQ(StationIDArg, "");
    EXPECT_EQ(PortArg, -3);
    // Imported and cleared once the window is shown.
    EXPECT_EQ(ImportFileName, "");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Can't import! File name unreadable!");
    auto* komTyp = w->findChild<QComboBox*>("CmbBoxPCKomTyp");
    ASSERT_NE(komTyp, nullptr);
    EXPECT_EQ(komTyp->currentIndex(), 3);
    EXPECT_EQ(w->findChild<QComboBox*>("CmbBoxPCIPAdr")->currentText(), "192.168.0.7");
    // The COM list has 99 entries and item n reads COM(n+1):, so COM99: is the last.
    EXPECT_EQ(w->findChild<QComboBox*>("CmbBoxPCComNr")->count(), 99);
    EXPECT_EQ(w->findChild<QComboBox*>("CmbBoxPCComNr")->itemText(98), "COM99:");
    EXPECT_FALSE(ServiceMode);
    w.reset();

    std::unique_ptr<TFrmLP> d = Start({"-", "030 1234", "COM2", "MODEM"}, "025");
    // The space inside the number is dropped, and a first argument of - selects no station for the
    // configuration database.
    EXPECT_EQ(PCRufNrPending, "0301234");
    EXPECT_EQ(KonfigDBSelectNo, "");
    d.reset();

    // The configuration database window opens on the station named at start.
    std::unique_ptr<TFrmLP> named = Start({"ab12"}, "025");
    // A station argument is upper-cased and padded with zeros to ten characters: ab12 gives
    // 000000AB12.
    EXPECT_EQ(KonfigDBSelectNo, "000000AB12");
    named.reset();

    std::unique_ptr<TFrmLP> s = Start({"SERVICEMODE", "-", "COM4", "MODEM"}, "02801");
    EXPECT_TRUE(ServiceMode);
    // COM4 is item 3, as item n is COM(n+1); the stored previous type index matches the type
    // chosen at start.
    EXPECT_EQ(s->findChild<QComboBox*>("CmbBoxPCComNr")->currentIndex(), 3);
    EXPECT_EQ(s->findChild<QComboBox*>("CmbBoxPCKomTyp")->currentIndex(), 1);
    EXPECT_EQ(s->CmbBoxPCComTypIndexOld, 1);
    s.reset();

    // No family stored yet: the program starts with Korvo 1000.
    std::unique_ptr<TFrmLP> fresh = Start({}, "");
    // An empty stored number falls back to 02800, which of the three flags checked sets only the
    // type-28 one.
    EXPECT_EQ(SelDeviceNo, "02800");
    EXPECT_TRUE(DeviceType28Flag);
    EXPECT_FALSE(Subtype02801Flag);
    EXPECT_FALSE(Subtype0252Flag);
}

TEST_F(StartupTest, StartStateAndCloseHangsUpAndClearsTheTree)
{
    std::unique_ptr<TFrmLP> w = Start();
    EXPECT_EQ(w->HelpContext, 111);
    EXPECT_EQ(AdvancedOp, 1);
    EXPECT_FALSE(TreeOnlyShow);
    EXPECT_FALSE(w->ButEndeModeCancel);
    EXPECT_TRUE(w->ButOpMode->isHidden());
    EXPECT_EQ(w->PageControlFunctions->currentWidget()->objectName(), "TabSheetKanal");

    // A tree entry is added so the close can be seen to empty the tree.
    w->FuncTreeNodes.AddObject(nullptr, "Station", std::make_unique<TFuncObj>());
    // A dial-up line without a port: hanging it up gives the controls back.
    ASSERT_NE(KomObj, nullptr);
    EXPECT_EQ(KomObj->Window, w.get());
    // The ISDN type is set and its flags derived before the dial-up connection is marked active
    // with a running timer.
    KomObj->KomPar.Port.KomTyp = KomTypISDN;
    KomObj->DeriveKomTypFlags();
    KomObj->ModemVerbindungAktiv = true;
    KomObj->ModemVerbindungsTimer = 60;
    w->CmbBoxPCKomTyp->setEnabled(false);
    // Closing hangs the line up, which enables the type box again, destroys the communication
    // object and clears the tree; settings are saved once.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(w->CmbBoxPCKomTyp->isEnabled());
    EXPECT_EQ(KomObj, nullptr);
    EXPECT_EQ(w->FuncTreeNodes.Count(), 0);
    EXPECT_EQ(saves, 1);
}

TEST_F(StartupTest, CustomizeFile)
{
    struct Case
    {
        const char* text;
        bool multiUser;
        int customer;
    };
    // Keys may be in any case and lines may end in LF, but values must match exactly: vav, 2 and "
    // 1" are refused. A line without =, an empty first one included, stops the reading while an
    // unknown key does not; the first CUSTOMER line wins, VAV giving 1 and VEVORO 2.
    const std::vector<Case> cases = {
        {"CUSTOMER=VAV\r\nMULTIUSER=1\r\n", true, 1},
        {"customer=VEVORO\nmultiuser=1", true, 2},
        {"\r\nCUSTOMER=VAV\r\nMULTIUSER=1\r\n", false, 0},
        {"CUSTOMER=vav\r\nMULTIUSER=2\r\n", false, 0},
        {"CUSTOMER=VEVORO\r\nX\r\nMULTIUSER=1\r\n", false, 2},
        {"OTHER=1\r\nCUSTOMER=VAV\r\nCUSTOMER=VEVORO\r\n", false, 1},
        {"MULTIUSER= 1\r\n", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(prog.write("customize.txt", c.text));
        const TCustomize r = ReadCustomizeFile(prog.file("customize.txt"));
        EXPECT_EQ(r.MultiUserMode, c.multiUser) << c.text;
        EXPECT_EQ(r.CustomerMode, c.customer) << c.text;
    }
    // A missing file gives the same defaults as an empty one.
    const TCustomize missing = ReadCustomizeFile(prog.file("none.txt"));
    EXPECT_FALSE(missing.MultiUserMode);
    EXPECT_EQ(missing.CustomerMode, 0);

    // Found in the program folder whatever the case of its name.
    ASSERT_TRUE(prog.write("customize.txt", "CUSTOMER=VEVORO\r\nMULTIUSER=1\r\n"));
    std::unique_ptr<TFrmLP> w = Start();
    EXPECT_EQ(w->CustomerMode, 2);
    EXPECT_TRUE(MultiUserMode);
}

TEST_F(StartupTest, SideFilesCopiedWhereMissing)
{
    ASSERT_TRUE(prog.write("MODEM_SETTINGS.INI", "master modem"));
    ASSERT_TRUE(prog.write("MANUALSENSOR.ini", "master sensor"));
    ASSERT_TRUE(data.write("manualsensor.INI", "own sensor"));
    // Each side file is copied only when the data folder lacks it, names compared without case:
    // the present manualsensor.INI is kept and not duplicated, the modem file arrives as
    // Modem_Settings.ini, and a file absent from the program folder is not created.
    CopySideFilesToDataDir(prog.path() + '/', data.path() + '/');
    EXPECT_EQ(data.read("Modem_Settings.ini"), "master modem");
    EXPECT_EQ(data.read("manualsensor.INI"), "own sensor");
    EXPECT_FALSE(QFileInfo::exists(data.file("MANUALSENSOR.ini")));
    EXPECT_FALSE(QFileInfo::exists(data.file("TerminalAdditionalCommands.txt")));
}

TEST_F(StartupTest, DataFolderCreatedAndSideFilesCopiedAtStart)
{
    ASSERT_TRUE(prog.write("TerminalAdditionalCommands.txt", "CL/STATUS"));
    // This folder two levels down does not exist yet; the start creates it and stores it with a
    // trailing slash.
    StartupFoldersOverride.DataFolder = data.file("ZAV/TAVIK0");
    std::unique_ptr<TFrmLP> w = Start();
    EXPECT_EQ(DataDir, data.file("ZAV/TAVIK0/"));
    EXPECT_EQ(data.read("ZAV/TAVIK0/TerminalAdditionalCommands.txt"), "CL/STATUS");
    // Serial port numbers are kept in the data folder between runs.
    EXPECT_EQ(platform::SerialPortMap::Instance().ConfigFile(), data.file("ZAV/TAVIK0/SerialPorts.ini"));
    // Reset so the shared port map no longer refers to this temporary folder.
    platform::SerialPortMap::Instance().Reset();
}

TEST_F(StartupTest, TemporaryFilesDeleted)
{
    // Names starting with TAVIK0$Tmp in any case are deleted, the bare prefix included; other
    // files and a folder with that prefix remain.
    for (const char* name : {"TAVIK0$Tmp1.BIN", "tavik0$tmpX", "TAVIK0$Tmp", "OTHER.BIN", "BRIXCNF.BIN"})
        ASSERT_TRUE(data.write(name, "x"));
    ASSERT_TRUE(QDir(data.path()).mkdir("TAVIK0$TmpDir"));
    DeleteTempFiles(data.path() + '/');
    QStringList left = QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({"BRIXCNF.BIN", "OTHER.BIN", "TAVIK0$TmpDir"}));
}

TEST(NamedMutex, ExistsWhileAnyHolderRuns)
{
    TestTempDir dir;
    // The mutex is named within a folder: a second holder of the same name sees that it already
    // existed.
    auto a = std::make_unique<TNamedMutex>("M", dir.path());
    EXPECT_FALSE(a->AlreadyExisted());
    auto b = std::make_unique<TNamedMutex>("M", dir.path());
    EXPECT_TRUE(b->AlreadyExisted());
    a.reset();
    // b still holds it.
    TNamedMutex c("M", dir.path());
    EXPECT_TRUE(c.AlreadyExisted());
    b.reset();
    // A different name is unaffected by the holders of M.
    TNamedMutex other("N", dir.path());
    EXPECT_FALSE(other.AlreadyExisted());
}

TEST(SpreadsheetViewer, FoundByAssociationOrDesktopFile)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    // Recorded first, so the last check can compare with what the system offered before the test.
    const bool systemHasOne = SpreadsheetViewerRegistered();

    QDir().mkpath(config);
    {
        QFile list(config + "/mimeapps.list");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // A default association for the spreadsheet MIME type is enough on its own.
        list.write("[Default Applications]\n"
                   "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet=sheets.desktop\n");
    }
    EXPECT_TRUE(SpreadsheetViewerRegistered());
    QFile::remove(config + "/mimeapps.list");

    QDir().mkpath(apps);
    {
        QFile desktop(apps + "/sheets.desktop");
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        // A desktop file listing that MIME type is also enough, with no association present.
        desktop.write(
            "[Desktop Entry]\nName=Sheets\nExec=sheets %f\n"
            "MimeType=text/csv;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n");
    }
    EXPECT_TRUE(SpreadsheetViewerRegistered());
    QFile::remove(apps + "/sheets.desktop");
    EXPECT_EQ(SpreadsheetViewerRegistered(), systemHasOne);
}

TEST_F(StartupTest, ProgramEndRunsTheCloseHandlerOnceAndReleasesTheLocks)
{
    // Left without closing the window: the end saves the settings.
    std::unique_ptr<TFrmLP> w = Start();
    ASSERT_TRUE(InstanceLocks().First);
    // Finalizing with the window still open runs its close handler, which saves once and releases
    // both instance locks.
    MainUnitFinalize();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(w->CloseHandlerRun);
    EXPECT_FALSE(InstanceLocks().First);
    EXPECT_FALSE(InstanceLocks().Second);
    w.reset();

    // Closed first: the end saves nothing more.
    saves = 0;
    w = Start();
    // After an ordinary close, finalizing does not run the handler again, so the count stays at 1.
    EXPECT_TRUE(w->close());
    MainUnitFinalize();
    EXPECT_EQ(saves, 1);
}
