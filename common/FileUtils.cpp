/*
 * File and folder helpers: turning a stream's bytes into CR LF text and writing text back in
 * chunks, naming and replacing files, and finding side files and folders in a writable data folder
 * without regard to case, copying the shipped ones from the program folder on first use.
 * Whole-file writes go through QSaveFile, which writes a temporary file and replaces the target
 * only on commit. Paths use '/' as separator throughout.
 */
#include "common/FileUtils.h"

#include "common/StrUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr QChar Separator = u'/';

// Every character up to and including the space is trimmed from both ends, a different set from
// the whitespace QString::trimmed removes.
QString trimControl(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// Position of the extension's dot: the last '.' of the file-name part, or -1.
// A dot in a folder name is no extension.
qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.b/c" gives -1 because its dot comes before the last '/', while "a/c.txt" gives the dot's
    // position; a name without '/' counts any dot.
    return dot > name.lastIndexOf(Separator) ? dot : -1;
}

bool fileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

int StreamToText(QIODevice& stream, QByteArray& text)
{
    // One pass without a list of lines: stored-data files of many megabytes
    // come this way.
    QByteArray bytes = stream.readAll();
    const char* p = bytes.constData();
    // Everything from the first NUL byte on is dropped.
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype n = zero < 0 ? bytes.size() : zero;
    // The next CR and LF at or after a position (n when there is none); each
    // is looked for again only once passed, so the text is scanned once.
    auto next = [p, n](char c, qsizetype from) {
        const void* hit = std::memchr(p + from, c, size_t(n - from));
        return hit != nullptr ? static_cast<const char*>(hit) - p : n;
    };
    qsizetype cr = -1;
    qsizetype lf = -1;
    qsizetype start = 0;
    // Lines that already end in CR LF stay where they are: a text written
    // that way (as stored-data files are) is not copied at all.
    while (start < n) {
        if (cr < start)
            cr = next('\r', start);
        if (lf < start)
            lf = next('\n', start);
        // Stops at the first line not ending in CR LF, or at a last line without an ending; start
        // then marks how much can be kept as it is.
        if (cr >= n || lf != cr + 1)
            break;
        start = lf + 1;
    }
    // The text up to the NUL is already all CR LF, so the read buffer itself is returned,
    // truncated at the NUL; empty input returns 0 here.
    if (start == n) {
        bytes.truncate(n);
        text = std::move(bytes);
        return static_cast<int>(text.size());
    }
    QByteArray out;
    // n + 2 covers the ending added to a last line; lone LF or CR endings grow the buffer past
    // this.
    out.reserve(n + 2);
    out.append(p, start);
    while (start < n) {
        if (cr < start)
            cr = next('\r', start);
        if (lf < start)
            lf = next('\n', start);
        // A lone CR, a lone LF and a CR LF pair each end one line and become CR LF, and a last
        // line without an ending gets one: "a\nb\rc" gives "a\r\nb\r\nc\r\n".
        const qsizetype end = std::min(cr, lf);
        out.append(p + start, end - start).append("\r\n", 2);
        start = end + 1;
        // The LF of a CR LF pair is skipped, so the pair ends one line and does not add an empty
        // one.
        if (end < n && p[end] == '\r' && start < n && p[start] == '\n')
            ++start;
    }
    text = std::move(out);
    return static_cast<int>(text.size());
}

bool TextToStream(const QByteArray& text, QIODevice& stream, qsizetype length)
{
    // A zero or negative length writes nothing and reports success.
    if (length <= 0)
        return true;
    constexpr qsizetype Chunk = 256;
    // length is capped at the text's size; full 256-byte chunks go out while at least that many
    // bytes of length remain.
    length = std::min(length, text.size());
    qsizetype pos = 0;
    while (length - pos >= Chunk) {
        if (stream.write(text.constData() + pos, Chunk) != Chunk)
            return false;
        pos += Chunk;
    }
    const qsizetype rest = text.size() - pos;
    return rest <= 0 || stream.write(text.constData() + pos, rest) == rest;
}

void FreeFileStream(std::unique_ptr<QFile>& stream)
{
    if (!stream)
        return;
    // A null pointer is left alone; otherwise the file is closed before the object is destroyed.
    stream->close();
    stream.reset();
}

void AddBackslash(QString& path)
{
    if (!path.endsWith(Separator))
        path += Separator;
}

bool DeleteFileForced(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return false;
    // The owner's write bit is added first so a read-only file can be removed; a missing file
    // returns false.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return f.remove();
}

QString ReplaceFileExt(const QString& name, const QString& ext)
{
    // "data.old" with "txt" gives "data.txt", "dir.v2/data" gives "dir.v2/data.txt", and an empty
    // ext drops the extension.
    QString r = trimControl(name);
    const qsizetype dot = extensionDot(r);
    if (dot >= 0)
        r.truncate(dot);
    if (!ext.isEmpty())
        r += u'.' + ext;
    return r;
}

QString FreeFileName(const QString& name)
{
    const QString trimmed = trimControl(name);
    // A free name comes back only trimmed; otherwise "log[1].txt", "log[2].txt" and so on are
    // tried before the extension until one is free.
    if (!fileExists(trimmed))
        return trimmed;
    const qsizetype dot = extensionDot(trimmed);
    const QString base = dot >= 0 ? trimmed.left(dot) : trimmed;
    const QString ext = dot >= 0 ? trimmed.mid(dot) : QString();
    QString candidate;
    for (int i = 1; i <= 99999; ++i) {
        candidate = base + u'[' + QString::number(i) + u']' + ext;
        if (!fileExists(candidate))
            break;
    }
    return candidate;
}

qint64 FileSizeByName(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileIOError("Cannot open file " + path.toStdString() + ": " + f.errorString().toStdString());
    return f.size();
}

void SeedFolder(const QString& from, const QString& to)
{
    // Files already in the target are never overwritten, missing sub-folders are created and copy
    // failures are ignored.
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = QDir(to).filePath(QDir(from).relativeFilePath(src));
        if (QFileInfo::exists(dst))
            continue;
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::copy(src, dst);
    }
}

QString WritableProgramFolder(const QString& exeDir, const QString& shareName, const QString& userFolder)
{
    // The executable's folder is used when it is writable; otherwise the user folder is created
    // and filled from ../share/<shareName> beside the executable.
    if (QFileInfo(exeDir).isWritable()) {
        QString dir = exeDir;
        AddBackslash(dir);
        return dir;
    }
    QString own = userFolder;
    AddBackslash(own);
    QDir().mkpath(own);
    SeedFolder(QDir(exeDir).filePath(QStringLiteral("../share/") + shareName), own);
    return own;
}

namespace {
// The sub-folder of folder whose name matches without regard to case; empty when there is none.
QString FindFolderNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact name is tried first and the listing searched only when it is not a folder; an
    // empty folder skips the exact test.
    if (!folder.isEmpty() && QFileInfo(dir.filePath(name)).isDir())
        return dir.filePath(name);
    for (const QString& e : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

bool SameFolder(const QString& a, const QString& b)
{
    // Canonical paths resolve links and relative parts, so one folder named two ways compares
    // equal.
    return QDir(a).canonicalPath() == QDir(b).canonicalPath();
}
} // namespace

QString SideFileInDataFolder(const QString& dataDir, const QString& progDir, const QString& name)
{
    // Without a data folder the file is looked up in the program folder alone.
    if (dataDir.isEmpty())
        return PathNoCase(progDir, name);
    if (const QString own = FindFileNoCase(dataDir, name); !own.isEmpty())
        return own;
    const QString target = QDir(dataDir).filePath(name);
    const QString shipped = progDir.isEmpty() ? QString() : FindFileNoCase(progDir, name);
    // The shipped file is copied only when the data folder has none and differs from the program
    // folder; the data-folder path is returned whether or not the copy worked.
    if (!shipped.isEmpty() && !SameFolder(dataDir, progDir)) {
        QDir().mkpath(dataDir);
        QFile::copy(shipped, target); // without the copy the program starts empty
    }
    return target;
}

QString SideFolderInDataFolder(const QString& dataDir, const QString& progDir, const QString& name)
{
    if (dataDir.isEmpty()) {
        const QString found = FindFolderNoCase(progDir, name);
        // Folder results always end in '/', unlike the file results.
        return (found.isEmpty() ? QDir(progDir).filePath(name) : found) + u'/';
    }
    if (const QString own = FindFolderNoCase(dataDir, name); !own.isEmpty())
        return own + u'/';
    const QString target = QDir(dataDir).filePath(name);
    const QString shipped = progDir.isEmpty() ? QString() : FindFolderNoCase(progDir, name);
    if (!shipped.isEmpty() && !SameFolder(dataDir, progDir)) {
        QDir().mkpath(target);
        SeedFolder(shipped, target);
    }
    return target + u'/';
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // An exact match is tried before the listing is searched.
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    return {};
}

QString PathNoCase(const QString& folder, const QString& name)
{
    const QString found = FindFileNoCase(folder, name);
    // When nothing matches, the name as given is joined to the folder, so the caller gets a path
    // at which to create the file.
    return found.isEmpty() ? QDir(folder).filePath(name) : found;
}

bool ReadFileWhole(const QString& path, QByteArray& bytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    bytes = in.readAll();
    // A read error after opening counts as failure, with bytes holding whatever was read.
    return in.error() == QFileDevice::NoError;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    // cancelWriting discards the temporary file, so a failed write leaves any existing target
    // untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool CopyFileWhole(const QString& from, const QString& to)
{
    QByteArray bytes;
    // The copy is made in memory, and the target is written only after the whole source was read.
    return ReadFileWhole(from, bytes) && WriteFileWhole(to, bytes);
}
