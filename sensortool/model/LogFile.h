#pragma once
// The communication log of the service mode: "LOGS/<yyyyMMddhhmmss>.log" in
// the program folder, Windows-1252 text, CR LF lines, flushed per line.
#include <QFile>
#include <QString>

class TLogFile
{
public:
    // Opens a new log (or continues one begun in the same second) and writes
    // the start banner. A folder that cannot be created leaves it closed
    // without a word; a file that cannot be opened says so once.
    TLogFile();
    // Writes the stop banner when open.
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    void WriteLine(const QString& text);
    void WriteIn(const QString& text);  // time + " <<< " + text
    void WriteOut(const QString& text); // time + " >>> " + text

    bool FolderReady() const { return folderReady_; }
    bool IsOpen() const { return open_; }
    QString FolderPath() const { return folderPath_; }
    QString FilePath() const { return filePath_; }

private:
    void Stop(const QString& why);

    bool folderReady_ = false;
    bool open_ = false;
    QFile file_;
    QString folderPath_;
    QString filePath_;
};
