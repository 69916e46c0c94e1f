/*
 * Tests the session log file against a fresh temporary program folder. The fixture points
 * SensorToolProgDir at that folder, so each TLogFile writes into its LOGS subfolder, and two
 * helpers list and read the files there. The tests check four things. The line format is right and
 * each line reaches the disk at once. Two sessions opened in the same second append to one file.
 * An unwritable folder leaves no folder, no file and no dialog. A failing write ends logging with
 * one main-window line and one error dialog.
 */
#include "sensortool/model/LogFile.h"

#include "common/MessageDlg.h"
#include "sensortool/model/SdiGlobal.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {
class LogFile : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        // The trailing slash is needed because the unwritable-folder test builds the LOGS path by
        // plain concatenation with SensorToolProgDir.
        SensorToolProgDir = dir_.path() + u'/';
    }
    QStringList LogFiles() const
    {
        // Only regular files matching *.log are listed, sorted by name; a LOGS folder that does
        // not exist gives an empty list.
        return QDir(dir_.file("LOGS")).entryList({"*.log"}, QDir::Files, QDir::Name);
    }
    QByteArray Read(const QString& name) const { return dir_.read("LOGS/" + name); }

    TestTempDir dir_;
    // Holds no queued answers here, so a dialog in a test that queues none finds nothing to
    // answer.
    TQueuedDialogService dialogs_; // no dialog expected unless queued
};
} // namespace

TEST_F(LogFile, OneSessionIsFramedByItsBannersAndFlushedPerLine)
{
    QString path;
    {
        TLogFile log;
        ASSERT_TRUE(log.IsOpen());
        path = log.FilePath();
        // Fourteen digits then .log, the same yyyyMMddhhmmss form the write-error test relies on
        // to predict every name a new log can get.
        EXPECT_TRUE(QFileInfo(path).fileName().contains(QRegularExpression("^\\d{14}\\.log$")));
        log.WriteLine("plain Grüße");
        // The answer already ends in CR LF, yet the line checked below ends in a single CR before
        // the LF, so the passed ending is not doubled.
        log.WriteIn("0+3.14\r\n");
        log.WriteOut("0M!");
        // Complete on disk before the log is closed.
        const QList<QByteArray> lines = Read(QFileInfo(path).fileName()).split('\n');
        // Every line ends in CR LF, so splitting on LF leaves a CR on each piece plus one empty
        // piece after the last: start banner, plain line, incoming, outgoing, empty.
        ASSERT_EQ(lines.size(), 5); // four lines and the empty rest
        EXPECT_TRUE(
            QRegularExpression(
                "^-{25} Logging started: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3} -{25}\r$")
                .match(QString::fromLatin1(lines[0]))
                .hasMatch())
            << lines[0].toStdString();
        // The text is written as Latin-1: ü and ß become the single bytes FC and DF. The literal
        // is split so the following "e" is not swallowed into the \xDF hex escape.
        EXPECT_EQ(lines[1], QByteArray("plain Gr\xFC\xDF"
                                       "e\r"));
        // Incoming lines carry a time of day with milliseconds and the <<< marker; the outgoing
        // line carries >>> instead.
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} <<< 0\\+3\\.14\r$")
                        .match(QString::fromLatin1(lines[2]))
                        .hasMatch())
            << lines[2].toStdString();
        EXPECT_TRUE(lines[3].endsWith(" >>> 0M!\r"));
    }
    const QByteArray all = Read(QFileInfo(path).fileName());
    // trimmed drops the final CR LF, so the last piece is the stop banner rather than an empty
    // string.
    const QList<QByteArray> lines = all.trimmed().split('\n');
    EXPECT_TRUE(lines.last().startsWith("------------------------- Logging stopped: ")) << all.toStdString();
    EXPECT_TRUE(all.endsWith(" -------------------------\r\n"));
}

TEST_F(LogFile, SwitchingOffAndOnWithinOneSecondKeepsBothSessions)
{
    // Two sessions in the same second share a name; retried should the
    // clock pass a second boundary between them.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt starts from an empty LOGS folder, so a file left by a failed attempt cannot
        // add to the banner counts.
        QDir(dir_.file("LOGS")).removeRecursively();
        QString first, second;
        {
            TLogFile log;
            log.WriteLine("first session");
            first = log.FilePath();
        }
        {
            TLogFile log;
            log.WriteLine("second session");
            second = log.FilePath();
        }
        // Different names mean a second boundary fell between the two sessions; the attempt is
        // repeated, at most five times.
        if (first != second)
            continue;
        const QByteArray all = Read(QFileInfo(first).fileName());
        EXPECT_TRUE(all.contains("first session"));
        EXPECT_TRUE(all.contains("second session"));
        // Two start and two stop banners in one file show that the second session appended instead
        // of replacing the first.
        EXPECT_EQ(all.count("Logging started"), 2);
        EXPECT_EQ(all.count("Logging stopped"), 2);
        return;
    }
    FAIL() << "no two sessions within one second";
}

TEST_F(LogFile, UnwritableProgramFolderLogsNothingAndSaysNothing)
{
    // Root may write anywhere a mode allows; /proc refuses everybody.
    const bool root = geteuid() == 0;
    TestTempDir readOnly;
    if (root)
        SensorToolProgDir = QStringLiteral("/proc/self/");
    else {
        SensorToolProgDir = readOnly.path() + u'/';
        // Read and search only, so the owner cannot create the LOGS subfolder inside it.
        QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    {
        TLogFile log;
        EXPECT_FALSE(log.FolderReady());
        EXPECT_FALSE(log.IsOpen());
        log.WriteLine("dropped");
        log.WriteIn("dropped");
    }
    EXPECT_FALSE(QFileInfo::exists(SensorToolProgDir + "LOGS"));
    // Logging failed without showing any message.
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
    if (!root)
        QFile::setPermissions(readOnly.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(LogFile, AWriteErrorStopsLoggingWithOneLogLine)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TFakeSensorMainWindow window;
    // Every name the next seconds can give leads to a full device.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("LOGS"));
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 5; ++s) {
        const QString name = now.addSecs(s).toString("yyyyMMddhhmmss") + ".log";
        ASSERT_TRUE(QFile::link("/dev/full", dir_.file("LOGS/" + name)));
    }
    // The one queued OK answers the error dialog; the check below confirms that no other dialog
    // came.
    dialogs_.MessageAnswers.enqueue(mrOk); // the banner could not be written
    TLogFile log;
    EXPECT_FALSE(log.IsOpen());
    // Exactly one main-window line reports the stop; the later WriteLine adds none.
    ASSERT_EQ(window.Lines.size(), 1);
    EXPECT_TRUE(window.Lines[0].contains("logging stopped")) << window.Lines[0].toStdString();
    log.WriteLine("after the error");
    EXPECT_EQ(window.Lines.size(), 1);
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Could not create/assign logfile"));
    EXPECT_EQ(dialogs_.Messages[0].Kind, mtError);
}
