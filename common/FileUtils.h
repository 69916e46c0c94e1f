#pragma once
// Stream and file conveniences used wherever the program reads or writes
// whole texts and picks file names.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>
#include <stdexcept>

// Raised when a file cannot be opened where the caller expects it to be.
class FileIOError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the rest of the stream as lines (CR, LF or CR LF; a 0 byte ends the
// text) and returns them each ending in CR LF; the result is its length.
int StreamToText(QIODevice& stream, QByteArray& text);
// Writes the text in chunks of 256 bytes; length is normally the text's
// length (0 writes nothing). False when the device refused a write.
bool TextToStream(const QByteArray& text, QIODevice& stream, qsizetype length);
// Closes and frees the stream when there is one; close errors are ignored.
void FreeFileStream(std::unique_ptr<QFile>& stream);

// Appends the folder separator unless the path already ends in one.
void AddBackslash(QString& path);
bool DeleteFileForced(const QString& path);
QString ReplaceFileExt(const QString& name, const QString& ext);
// The name itself when no such file exists, else the first free
// "base[i].ext" (i from 1 to 99999).
QString FreeFileName(const QString& name);
// Throws FileIOError when the file cannot be opened for reading.
qint64 FileSizeByName(const QString& path);

// The path of the file in the folder whose name matches without regard to
// case; empty when there is none.
QString FindFileNoCase(const QString& folder, const QString& name);
// The same, or folder + name (where a new file goes) when there is none.
QString PathNoCase(const QString& folder, const QString& name);

// Copies the files of the folder tree from into to where to lacks them; files
// already there are kept.
void SeedFolder(const QString& from, const QString& to);
// The program folder of an executable, ending with '/': its own folder when
// writable (build tree, portable install), else the per-user folder
// userFolder (created when missing), seeded with the files of the installed
// "../share/<shareName>" that it lacks.
QString WritableProgramFolder(const QString& exeDir, const QString& shareName, const QString& userFolder);
// A file the program changes: its copy in the data folder, found without
// regard to case. The first time, the copy shipped in the program folder is
// copied there; the program folder itself is only read. Without a data
// folder (dataDir empty) the file of the program folder.
QString SideFileInDataFolder(const QString& dataDir, const QString& progDir, const QString& name);
// The same for a folder of such files; the path ends with '/'.
QString SideFolderInDataFolder(const QString& dataDir, const QString& progDir, const QString& name);
// Copies the whole file through a temporary file renamed over the target,
// so a failed copy leaves the target as it was. False on any failure.
bool CopyFileWhole(const QString& from, const QString& to);
// The whole file; false when it cannot be read.
bool ReadFileWhole(const QString& path, QByteArray& bytes);
// Writes the bytes as CopyFileWhole writes its copy.
bool WriteFileWhole(const QString& path, const QByteArray& bytes);
