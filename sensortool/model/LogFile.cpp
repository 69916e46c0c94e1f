/*
 * Writes a log of the service-mode traffic. The file sits in a LOGS folder below the program
 * folder and is named after the start time. It is opened for appending, and start and stop banners
 * mark where a session begins and ends. Each line is converted to Windows-1252, ends in CR LF and
 * is flushed right away. The first write that fails closes the log for good and reports this in
 * the main log view.
 */
#include "sensortool/model/LogFile.h"

#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
QString BannerDate()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
}

// Example: "-------------------------" + " Logging started: " + date + " " + the same 25 dashes.
// The dashes set the banners apart from traffic lines.
QString Banner(const char* what)
{
    const QString dashes(25, u'-');
    return dashes + QStringLiteral(" Logging ") + QLatin1String(what) + QStringLiteral(": ") + BannerDate() +
           u' ' + dashes;
}

QString WithoutLineBreaks(QString text)
{
    // Line breaks are stripped so that one message always takes exactly one log line after its
    // time stamp.
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

QString TimeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}
} // namespace

TLogFile::TLogFile()
{
    // An empty program folder setting is worked out on the spot, so the log does not end up in the
    // working directory.
    const QString progDir = SensorToolProgDir.isEmpty() ? DetermineSensorToolProgDir() : SensorToolProgDir;
    folderPath_ = QDir(progDir).filePath(QStringLiteral("LOGS"));
    // mkdir makes only the last folder level. If it fails, the log stays closed, filePath_ stays
    // empty and no message is shown.
    folderReady_ = QFileInfo(folderPath_).isDir() || QDir().mkdir(folderPath_);
    if (!folderReady_)
        return;
    filePath_ = folderPath_ + u'/' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                QStringLiteral(".log");
    file_.setFileName(filePath_);
    // A log begun within the same second (service mode off and on again)
    // goes on in the same file instead of being replaced.
    if (file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        open_ = true;
        WriteLine(Banner("started"));
    }
    // This message appears only when the folder is ready but the file cannot be opened.
    if (!open_)
        ShowTranslatedMessageDialog(QStringLiteral("Could not create/assign logfile"), mtError, mbOK);
}

TLogFile::~TLogFile()
{
    // The stop banner is written only while the log is still open, so a log stopped after a failed
    // write gets no banner.
    if (open_)
        WriteLine(Banner("stopped"));
    if (file_.isOpen())
        file_.close();
    open_ = false;
}

void TLogFile::WriteLine(const QString& text)
{
    if (!open_)
        return;
    const QByteArray line = ToAnsi(text) + "\r\n";
    // A short write counts as a failure just like a failed flush. Either one ends logging through
    // Stop.
    if (file_.write(line) != line.size() || !file_.flush())
        Stop(file_.errorString());
}

void TLogFile::WriteIn(const QString& text)
{
    WriteLine(TimeStamp() + QStringLiteral(" <<< ") + WithoutLineBreaks(text));
}

void TLogFile::WriteOut(const QString& text)
{
    WriteLine(TimeStamp() + QStringLiteral(" >>> ") + WithoutLineBreaks(text));
}

void TLogFile::Stop(const QString& why)
{
    // Closed first: the log view line below is copied into this file too.
    open_ = false;
    file_.close();
    MainLogLine(QStringLiteral("Log file ") + filePath_ + QStringLiteral(" could not be written (") + why +
                QStringLiteral("), logging stopped"));
}
