// Three starts of the program as separate processes that share one data
// folder and one runtime folder. The test executable runs itself as the
// program: with TAVIK_INSTANCE_CHILD set, the disabled test InstanceChild.Run starts
// the main window as main() does, reports on stdout, answers dialogs with
// OK and closes the window when told so on stdin.
#include "app/FrmLP.h"
#include "app/Instances.h"
#include "app/ProgramStart.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "support/ChildTestEnvironment.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {
// Each report line starts with "@@" so that the parent's WaitFor can tell it from gtest's own
// output on the same stream. The flush sends the line to the parent's pipe at once instead of when
// the child's buffer fills.
void Report(const QString& line)
{
    std::printf("@@%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Replaces the user in the child. Every message text is reported as a MESSAGE line and MessageDlg
// answers mrOk. Every input, file or folder question is declined with false or an empty result, so
// no dialog can block the child.
class TReportingDialogs final : public TDialogService
{
public:
    int MessageDlg(const TMessageDlgRequest& r) override
    {
        Report("MESSAGE " + r.Text);
        return mrOk;
    }
    void ShowMessage(const QString& text) override { Report("MESSAGE " + text); }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString AskExistingDirectory(const QString&, const QString&) override { return {}; }
    QStringList AskOpenFileNames(const QString&, const QString&, const QString&) override { return {}; }
};

// Returns true when poll finds stdin ready within timeoutMs, including at end of input, which the
// read below then sees as 0. A timeout (0) or a poll error (-1) counts as no line.
bool StdinHasLine(int timeoutMs)
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}
} // namespace

// The child side. The parent tests start this executable with only this test selected and the
// environment from ChildEnvironment. The DISABLED_ prefix keeps the test out of ordinary runs, and
// --gtest_also_run_disabled_tests brings it back for the child.
TEST(InstanceChild, DISABLED_Run)
{
    // Without the parent's environment there are no folders to point at, so a run that includes
    // disabled tests skips here instead of starting the program.
    if (qEnvironmentVariableIsEmpty("TAVIK_INSTANCE_CHILD"))
        GTEST_SKIP() << "runs only as a child of InstanceProcesses";
    // Program and data folders and the instance lock folder come from the parent and must be set
    // before MainUnitInit and the window use them. Every child of one test gets the same three
    // paths, which is how the children see one another.
    StartupFoldersOverride = {qEnvironmentVariable("TAVIK_CHILD_PROG"),
                              qEnvironmentVariable("TAVIK_CHILD_DATA")};
    InstanceLockFolder = qEnvironmentVariable("TAVIK_CHILD_LOCKS");
    // Loads nothing and counts saves. Each save writes only SelDeviceNo to the INI file the parent
    // named, so the parent can tell whether any save happened by whether that file exists.
    struct Settings : TSettingsStore
    {
        QString file = qEnvironmentVariable("TAVIK_CHILD_SETTINGS");
        int saves = 0;
        void LoadSettings(TFrmLP&) override {}
        void SaveSettings(TFrmLP&) override
        {
            ++saves;
            QSettings s(file, QSettings::IniFormat);
            s.setValue("General/SelDeviceNo", QString::fromLatin1(SelDeviceNo));
        }
    } settings;
    // The store and the dialog service are locals of this test, so they outlive the window's inner
    // scope below.
    SettingsStore = &settings;
    TReportingDialogs dialogs;
    SetDialogService(&dialogs);

    MainUnitInit();
    {
        TFrmLP w;
        w.show();
        // Runs the events queued by showing the window once, so the values reported next are the
        // ones start-up has set.
        QCoreApplication::processEvents();
        // The parent compares this whole line. For example, the first child must give
        // "display-only=0 config=BRIXCNF.BIN".
        Report(QString("STARTED display-only=%1 config=%2").arg(DisplayOnlyMode).arg(ConfigBinFileName()));
        // Runs until told to close, or until the window closed itself.
        while (w.isVisible()) {
            QCoreApplication::processEvents();
            // Checks stdin in 20 ms slices so that the event loop keeps running in between.
            if (StdinHasLine(20)) {
                char buf[64];
                // Any text closes the window, whatever it says. End of input or a read error
                // leaves the loop without calling close().
                if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
                    break;
                // The window's own close handling is where the first instance saves settings
                // (saves=1). The loop ends once the window is no longer visible.
                w.close();
            }
        }
        // Comes after the loop, so a close on request and a close the window made itself both end
        // in a CLOSED line.
        Report(QString("CLOSED saves=%1").arg(settings.saves));
    }
    // Cleared before the local service is destroyed, so no pointer to it stays set.
    SetDialogService(nullptr);
}

namespace {
// The parent's handle on one child. It starts the child, gathers its "@@" report lines, asks it to
// close through stdin, and kills a child that is still running when the handle goes away.
class ProgramProcess
{
public:
    // start returns at once, so the child's output is gathered later by WaitFor.
    ProgramProcess(const QProcessEnvironment& env)
    {
        proc_.setProcessEnvironment(env);
        // Keeps stderr out of the stdout stream that canReadLine and readLine parse.
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceChild.DISABLED_Run"});
    }
    // A child left running after a failed expectation is killed, and the handle waits up to 5 s
    // for it to end, so no window process outlives the test.
    ~ProgramProcess()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
    // Waits for a report line starting with one of the prefixes; returns it without "@@".
    QString WaitFor(const QStringList& prefixes, int timeoutMs = 20000)
    {
        // Each round first moves every complete line into lines_, then searches all kept lines
        // from the oldest. A line read during an earlier call can therefore still match:
        // third.WaitFor({"CLOSED"}) finds CLOSED even if it arrived while the test waited for
        // MESSAGE. Kept lines are never removed, so asking for the same prefix again returns the
        // same line.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            while (proc_.canReadLine()) {
                const QString line = QString::fromUtf8(proc_.readLine()).trimmed();
                // Lines without the marker, such as gtest's own, are dropped.
                if (line.startsWith("@@")) {
                    lines_ << line.mid(2);
                }
            }
            for (const QString& l : lines_) {
                for (const QString& prefix : prefixes)
                    if (l.startsWith(prefix))
                        return l;
            }
            // Once the child has exited and no full line is left, stops instead of waiting out the
            // timeout.
            if (proc_.state() == QProcess::NotRunning && !proc_.canReadLine())
                break;
            // Blocks up to 100 ms for new output. The result is not needed, because the next round
            // checks canReadLine again.
            proc_.waitForReadyRead(100);
        }
        // On a timeout or an exit without a match the result is empty, which fails any EXPECT_EQ
        // against a full report line.
        return {};
    }
    // The child closes its window on any line it reads.
    void Close() { proc_.write("close\n"); }
    bool Finished(int timeoutMs = 20000)
    {
        // Returns true at once if the child has already exited; otherwise waits up to timeoutMs.
        return proc_.state() == QProcess::NotRunning || proc_.waitForFinished(timeoutMs);
    }
    const QStringList& Lines() const { return lines_; }

private:
    QProcess proc_;
    QStringList lines_;
};

// The child's program, data, lock and settings folders.
QProcessEnvironment ChildEnvironment(const TestTempDir& prog, const TestTempDir& data,
                                     const TestTempDir& locks, const TestTempDir& home)
{
    // Adds the child marker and the four folders to ChildTestEnvironment. The offscreen platform
    // lets the child show its window without a display.
    QProcessEnvironment env = ChildTestEnvironment();
    env.insert("TAVIK_INSTANCE_CHILD", "1");
    env.insert("TAVIK_CHILD_PROG", prog.path());
    env.insert("TAVIK_CHILD_DATA", data.path());
    env.insert("TAVIK_CHILD_LOCKS", locks.path());
    // This file is only named here, not created. Whether it exists afterwards tells the tests
    // whether any child saved settings.
    env.insert("TAVIK_CHILD_SETTINGS", home.file("settings.ini"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Each entry holds a file's name, size and modification time in milliseconds. Hidden files and
// files in subfolders are included, and only the name is kept, not the path. Two snapshots are
// equal only if no file was added, removed, resized or touched in between.
QStringList Snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << fi.fileName() + ' ' + QString::number(fi.size()) + ' ' +
                   QString::number(fi.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so that the comparison does not depend on the order in which the iterator visits
    // files.
    out.sort();
    return out;
}
} // namespace

// Three children share one set of folders. The first runs fully, the second runs display-only with
// the second configuration file name, and the third is refused and must leave the data folder and
// the settings untouched.
TEST(InstanceProcesses, SecondShowsOnlyThirdIsRefused)
{
    // Keeps this parent test from running again inside a child process.
    if (!qEnvironmentVariableIsEmpty("TAVIK_INSTANCE_CHILD"))
        GTEST_SKIP();
    TestTempDir prog, data, locks, home;
    const QProcessEnvironment env = ChildEnvironment(prog, data, locks, home);

    ProgramProcess first(env);
    // Waiting for STARTED before launching the next child fixes the start order, and with it which
    // child counts as first.
    EXPECT_EQ(first.WaitFor({"STARTED"}), "STARTED display-only=0 config=BRIXCNF.BIN");

    ProgramProcess second(env);
    EXPECT_EQ(second.WaitFor({"STARTED"}), "STARTED display-only=1 config=BRIXCNF2.BIN");

    // Put in the data folder while two instances run. The refused start must leave it as it is; it
    // is gone only after the first instance closes.
    ASSERT_TRUE(data.write("TAVIK0$Tmp7.BIN", "in use"));
    const QStringList before = Snapshot(data.path());
    ProgramProcess third(env);
    EXPECT_EQ(third.WaitFor({"MESSAGE"}),
              "MESSAGE A second instance of ZAV Data Logger Operating Program is already running!");
    // The third child closes by itself after answering its message, without a close request.
    // saves=0 shows that this close saved nothing.
    EXPECT_EQ(third.WaitFor({"CLOSED"}), "CLOSED saves=0"); // closes by itself
    EXPECT_TRUE(third.Finished());
    EXPECT_EQ(Snapshot(data.path()), before);
    EXPECT_FALSE(QFileInfo::exists(home.file("settings.ini")));

    // The display-only second instance also ends without saving, so the settings file still does
    // not exist.
    second.Close();
    EXPECT_EQ(second.WaitFor({"CLOSED"}), "CLOSED saves=0");
    EXPECT_TRUE(second.Finished());
    EXPECT_FALSE(QFileInfo::exists(home.file("settings.ini")));

    // Only the first instance saves on close, and only its close removes the file added in the
    // data folder.
    first.Close();
    EXPECT_EQ(first.WaitFor({"CLOSED"}), "CLOSED saves=1");
    EXPECT_TRUE(first.Finished());
    EXPECT_TRUE(QFileInfo::exists(home.file("settings.ini")));
    EXPECT_FALSE(QFileInfo::exists(data.file("TAVIK0$Tmp7.BIN")));
}

namespace {
// A program and a data folder for one end-test start.
class EndTestProcess : public ::testing::Test
{
protected:
    // Each test gets fresh temporary folders. Templates is made under the program folder, where
    // the templates named in the trigger file are written.
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty("TAVIK_INSTANCE_CHILD"))
            GTEST_SKIP();
        env = ChildEnvironment(prog, data, locks, home);
        QDir(prog.path()).mkpath("Templates");
    }
    // The child either closes itself or is closed after reporting its message.
    QString Run()
    {
        // A child that reports MESSAGE stays open and needs the close request. If the first report
        // is CLOSED, the child ended without a message, and an empty string is returned.
        ProgramProcess p(env);
        // A slow start must not pass for a silent one: wait for either report.
        const QString first = p.WaitFor({"MESSAGE", "CLOSED"});
        const QString message = first.startsWith("MESSAGE") ? first : QString();
        if (!message.isEmpty())
            p.Close();
        // Because WaitFor keeps earlier lines, this finds CLOSED whether it came before the close
        // request or after it.
        EXPECT_TRUE(p.WaitFor({"CLOSED"}).startsWith("CLOSED"));
        EXPECT_TRUE(p.Finished());
        return message;
    }
    // The bytes are written as given, with their CRLF line ends, as the file the child reads for
    // its end-test start.
    void Trigger(const QByteArray& text) { ASSERT_TRUE(prog.write("EndtestKonfig.txt", text)); }

    TestTempDir prog, data, locks, home;
    QProcessEnvironment env;
};

} // namespace

TEST_F(EndTestProcess, BuildsTheConfigurationFromFileAndTemplateAndCloses)
{
    // The starting configuration: a new Korvo 500 one.
    {
        // The starting file is built in this process against a separate data folder, because
        // WriteConfigBin writes there. It is then copied into the child's program folder as
        // start.BIN.
        TestTempDir fixtureData;
        StartupFoldersOverride = {prog.path(), fixtureData.path()};
        TFrmLP w;
        w.MnuRA500Click();
        w.MnuNeueKonfigClick();
        ASSERT_TRUE(w.WriteConfigBin(true));
        ASSERT_TRUE(
            QFile::copy(fixtureData.file(QString::fromLatin1(ConfigBinFileName())), prog.file("start.BIN")));
    }
    ASSERT_TRUE(prog.write("Templates/EndScaling.XML",
                           "<Template deviceType=\"Korvo 500\">\r\n<Module type=\"Scaling\">\r\n"
                           " <Scaling factor=\"4.25\" offset=\"0.0\" onlyPositive=\"false\" />\r\n"
                           "</Module>\r\n</Template>"));
    // The lines are a device line, the starting file and a template name, given without ".XML".
    // The blank line ends the list, so the line after it is not read as a template; if it were,
    // the run would report a missing template.
    Trigger("RA500 Logger\r\nstart.BIN\r\nEndScaling\r\n\r\nignored\r\n");
    // An empty result means the child closed itself without any message.
    EXPECT_EQ(Run(), QString());
    EXPECT_EQ(prog.read("EndtestErgebnis.txt"), "OK\r\n");

    // Read back as a valid configuration holding the template's block.
    TestTempDir check;
    // The result file is read back by a fresh window against another data folder. It is copied
    // under the name that ConfigBinFileName gives, which is the file ReadConfigBin reads.
    StartupFoldersOverride = {prog.path(), check.path()};
    TFrmLP w;
    ASSERT_TRUE(
        QFile::copy(prog.file("EndTestKonfig.BIN"), check.file(QString::fromLatin1(ConfigBinFileName()))));
    ASSERT_TRUE(w.DetectFamilyFromConfigFile());
    EXPECT_EQ(DeviceFamilyName(false), "Korvo 500");
    // The tree is cleared so that ReadConfigBin fills an empty one.
    w.ClearConfiguration(false);
    ASSERT_TRUE(w.ReadConfigBin());
    bool found = false;
    // Exact comparison is sound here, because 4.25 is exactly representable as a float.
    for (TTreeNode* n = w.FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
        if (auto* scaling = dynamic_cast<TSkalierAXBFunc*>(n->Data()))
            found = found || scaling->FaktorA == 4.25f;
    EXPECT_TRUE(found);
}

// Each case is one child start in the same program folder. Trigger overwrites the previous trigger
// file, and each expected result lists the errors in the order of the trigger lines, followed by
// the same closing line.
TEST_F(EndTestProcess, ErrorsAreCollectedAndNoConfigurationIsWritten)
{
    struct Case
    {
        QByteArray trigger;
        QByteArray result;
    };
    const Case cases[] = {
        {"KX1000\r\nstart.BIN\r\n", "Kein Ger\xe4tetyp eingetragen\r\nKeine BIN-Datei erzeugt\r\n"},
        {"KX1000 x\r\nnew\r\nmissing one\r\nmissing.XML\r\n",
         "\r\nTemplate nicht gefunden (missing one.XML)\r\nTemplate nicht gefunden (missing.XML)\r\n"
         "Keine BIN-Datei erzeugt\r\n"},
        {"RA500 x\r\nnothere.bin\r\n",
         "Konfig-File nicht gefunden (nothere.bin)\r\nKeine BIN-Datei erzeugt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger.toStdString());
        Trigger(c.trigger);
        // Every faulty trigger leaves the child open with a message, which Run answers by closing
        // it.
        EXPECT_TRUE(Run().startsWith("MESSAGE"));
        EXPECT_EQ(prog.read("EndtestErgebnis.txt"), c.result);
        // No case may leave a configuration file behind, even when some of its lines were valid.
        EXPECT_FALSE(QFileInfo::exists(prog.file("EndTestKonfig.BIN")));
    }
}
