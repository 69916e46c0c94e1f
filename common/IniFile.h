#pragma once
// INI files in the Windows profile format: sections and keys keep their
// order, names match without regard to case, values are 8-bit text kept as
// they stand. The file is read once (again only on Reload) and every line
// the program does not change is written back byte for byte. A write goes to
// disk at once (through a temporary file and a rename) unless a batch
// collects it; before writing, a file that another object changed meanwhile
// is read again and this object's changes are made on it anew, so two
// objects on one file do not undo each other.
#include <QByteArray>
#include <QByteArrayList>
#include <QFileDevice>
#include <QHash>
#include <QList>
#include <QString>

class TIniFile
{
public:
    explicit TIniFile(const QString& fileName);
    // Changes a failed write left behind are tried once more.
    ~TIniFile();
    TIniFile(TIniFile&&) = default;
    TIniFile& operator=(TIniFile&&) = default;

    const QString& FileName() const { return fileName_; }
    // Permissions the file gets when written (the phone book keeps passwords).
    void SetFilePermissions(QFileDevice::Permissions permissions) { permissions_ = permissions; }

    QByteArray ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def = {});
    bool ReadBool(const QByteArray& section, const QByteArray& key, bool def);
    int ReadInteger(const QByteArray& section, const QByteArray& key, int def);
    // The key names of a section in file order (empty when it is missing).
    QByteArrayList ReadSection(const QByteArray& section);
    QByteArrayList ReadSections();
    bool SectionExists(const QByteArray& section);
    bool ValueExists(const QByteArray& section, const QByteArray& key);
    // Reads the file anew; changes not written yet stay on top of it.
    void Reload();

    // Text that would change the file's structure is refused: a section name
    // holding CR, LF or "]"; a key that is empty, holds CR, LF or "=" or
    // begins with "[" or ";"; a value holding CR or LF.
    static bool SectionNameAllowed(const QByteArray& section);
    static bool KeyAllowed(const QByteArray& key);
    static bool ValueAllowed(const QByteArray& value);

    // False when refused (nothing changes) or when the file could not be
    // written; inside a batch only a refusal gives false.
    bool WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    bool WriteBool(const QByteArray& section, const QByteArray& key, bool value);
    bool WriteInteger(const QByteArray& section, const QByteArray& key, int value);
    // Several keys of one section, in the given order; one refused key
    // refuses them all.
    bool WriteStrings(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values);
    bool EraseSection(const QByteArray& section);
    bool DeleteKey(const QByteArray& section, const QByteArray& key);
    // Replaces a section's keys by these, in this order (the section stays in place).
    bool ReplaceSection(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values);

    // Batches nest; the outermost EndUpdate writes the changes collected
    // since BeginUpdate in one go (false when the file could not be written).
    void BeginUpdate();
    bool EndUpdate();
    // Writes the changes not written yet.
    bool UpdateFile();
    // Why the last write of the file failed.
    const QString& ErrorString() const { return error_; }

private:
    struct Line
    {
        QByteArray Text; // as read, without its line end
        QByteArray Eol;  // "\r\n", "\n", or empty on a last line without one
        QByteArray Key;  // trimmed key of a "key=value" line, else empty
        qsizetype Eq = -1;
        QByteArray Value() const { return Text.mid(Eq + 1); }
    };
    struct Section
    {
        QByteArray Name;
        // The header line first, except for the lines before the first header.
        QList<Line> Lines;
        bool HasHeader = true;
    };
    struct Change
    {
        enum Kind { Write, Erase, Delete, Replace } What;
        QByteArray SectionName;
        QByteArray Key;
        QList<QPair<QByteArray, QByteArray>> Values;
    };

    static bool Allowed(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values);
    void EnsureLoaded();
    void Parse(const QByteArray& text);
    QByteArray Serialize() const;
    void Apply(const Change& change);
    bool Record(Change change);
    qsizetype IndexOf(const QByteArray& section) const;
    Section* Find(const QByteArray& section);
    Section& FindOrAdd(const QByteArray& section);
    void IndexSections();
    Line EntryLine(const QByteArray& key, const QByteArray& value) const;
    static qsizetype EndOfContent(const Section& s);
    void InsertLine(Section& s, qsizetype at, Line line);

    QString fileName_;
    QFileDevice::Permissions permissions_;
    bool loaded_ = false;
    QByteArray known_; // the file as last read or written
    QByteArray newLine_ = "\r\n";
    QList<Section> sections_;
    QHash<QByteArray, qsizetype> index_; // folded name -> first section of that name
    QList<Change> pending_;
    int batch_ = 0;
    QString error_;
};

// Collects the writes of its lifetime into one write of the file; a null
// file is allowed (nothing happens).
class TIniFileBatch
{
public:
    explicit TIniFileBatch(TIniFile* ini);
    ~TIniFileBatch();
    TIniFileBatch(const TIniFileBatch&) = delete;
    TIniFileBatch& operator=(const TIniFileBatch&) = delete;
    // Ends the batch now: false when the file could not be written.
    bool Finish();

private:
    TIniFile* ini_;
};

// Names as INI files compare them: ASCII and Windows-1252 letters folded.
QByteArray IniFoldName(const QByteArray& name);
