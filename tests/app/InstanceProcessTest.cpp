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
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDateTime>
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
void Report(const QString& line)
{
    std::printf("@@%s\n", qPrintable(line));
    std::fflush(stdout);
}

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
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(const QString&, const QString&) override { return {}; }
    QStringList OpenFileNames(const QString&, const QString&, const QString&) override { return {}; }
};

bool StdinHasLine(int timeoutMs)
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}
} // namespace

TEST(InstanceChild, DISABLED_Run)
{
    if (qEnvironmentVariableIsEmpty("TAVIK_INSTANCE_CHILD"))
        GTEST_SKIP() << "runs only as a child of InstanceProcesses";
    StartupFoldersOverride = {qEnvironmentVariable("TAVIK_CHILD_PROG"),
                              qEnvironmentVariable("TAVIK_CHILD_DATA")};
    InstanceLockFolder = qEnvironmentVariable("TAVIK_CHILD_LOCKS");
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
    SettingsStore = &settings;
    TReportingDialogs dialogs;
    SetDialogService(&dialogs);

    MainUnitInit();
    {
        TFrmLP w;
        w.show();
        QCoreApplication::processEvents();
        Report(QString("STARTED display-only=%1 config=%2").arg(DisplayOnlyMode).arg(ConfigBinFileName()));
        // Runs until told to close, or until the window closed itself.
        while (w.isVisible()) {
            QCoreApplication::processEvents();
            if (StdinHasLine(20)) {
                char buf[64];
                if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
                    break;
                w.close();
            }
        }
        Report(QString("CLOSED saves=%1").arg(settings.saves));
    }
    SetDialogService(nullptr);
}

namespace {
class ProgramProcess
{
public:
    ProgramProcess(const QProcessEnvironment& env)
    {
        proc_.setProcessEnvironment(env);
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceChild.DISABLED_Run"});
    }
    ~ProgramProcess()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
    // Waits for a report line starting with prefix; returns it without "@@".
    QString WaitFor(const QString& prefix, int timeoutMs = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            while (proc_.canReadLine()) {
                const QString line = QString::fromUtf8(proc_.readLine()).trimmed();
                if (line.startsWith("@@")) {
                    lines_ << line.mid(2);
                }
            }
            for (const QString& l : lines_) {
                if (l.startsWith(prefix))
                    return l;
            }
            if (proc_.state() == QProcess::NotRunning && !proc_.canReadLine())
                break;
            proc_.waitForReadyRead(100);
        }
        return {};
    }
    void Close() { proc_.write("close\n"); }
    bool Finished(int timeoutMs = 20000)
    {
        return proc_.state() == QProcess::NotRunning || proc_.waitForFinished(timeoutMs);
    }
    const QStringList& Lines() const { return lines_; }

private:
    QProcess proc_;
    QStringList lines_;
};

QStringList Snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << fi.fileName() + ' ' + QString::number(fi.size()) + ' ' +
                   QString::number(fi.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}
} // namespace

TEST(InstanceProcesses, SecondShowsOnlyThirdIsRefused)
{
    if (!qEnvironmentVariableIsEmpty("TAVIK_INSTANCE_CHILD"))
        GTEST_SKIP();
    TestTempDir prog, data, locks, home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVIK_INSTANCE_CHILD", "1");
    env.insert("TAVIK_CHILD_PROG", prog.path());
    env.insert("TAVIK_CHILD_DATA", data.path());
    env.insert("TAVIK_CHILD_LOCKS", locks.path());
    env.insert("TAVIK_CHILD_SETTINGS", home.file("settings.ini"));
    env.insert("QT_QPA_PLATFORM", "offscreen");

    ProgramProcess first(env);
    EXPECT_EQ(first.WaitFor("STARTED"), "STARTED display-only=0 config=BRIXCNF.BIN");

    ProgramProcess second(env);
    EXPECT_EQ(second.WaitFor("STARTED"), "STARTED display-only=1 config=BRIXCNF2.BIN");

    ASSERT_TRUE(data.write("TAVIK0$Tmp7.BIN", "in use"));
    const QStringList before = Snapshot(data.path());
    ProgramProcess third(env);
    EXPECT_EQ(third.WaitFor("MESSAGE"),
              "MESSAGE A second instance of ZAV Data Logger Operating Program is already running!");
    EXPECT_EQ(third.WaitFor("CLOSED"), "CLOSED saves=0"); // closes by itself
    EXPECT_TRUE(third.Finished());
    EXPECT_EQ(Snapshot(data.path()), before);
    EXPECT_FALSE(QFileInfo::exists(home.file("settings.ini")));

    second.Close();
    EXPECT_EQ(second.WaitFor("CLOSED"), "CLOSED saves=0");
    EXPECT_TRUE(second.Finished());
    EXPECT_FALSE(QFileInfo::exists(home.file("settings.ini")));

    first.Close();
    EXPECT_EQ(first.WaitFor("CLOSED"), "CLOSED saves=1");
    EXPECT_TRUE(first.Finished());
    EXPECT_TRUE(QFileInfo::exists(home.file("settings.ini")));
    EXPECT_FALSE(QFileInfo::exists(data.file("TAVIK0$Tmp7.BIN")));
}
