#pragma once
// INI files in the Windows profile format: sections and keys keep their
// order, names match without regard to case, values are 8-bit text kept as
// they stand. Like the profile functions, every read sees the file as it is
// on disk now and every write goes to disk at once (through a temporary
// file and a rename), so two objects on one file do not undo each other.
#include <QByteArray>
#include <QByteArrayList>
#include <QFileDevice>
#include <QList>
#include <QString>

class TIniFile
{
public:
    explicit TIniFile(const QString& fileName);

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

    // False when the file could not be written.
    bool WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    bool WriteBool(const QByteArray& section, const QByteArray& key, bool value);
    bool WriteInteger(const QByteArray& section, const QByteArray& key, int value);
    // Several keys of one section in one write, in the given order.
    bool WriteStrings(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values);
    bool EraseSection(const QByteArray& section);
    bool DeleteKey(const QByteArray& section, const QByteArray& key);
    // Replaces a section's keys by these, in this order (the section stays in place).
    bool ReplaceSection(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values);

private:
    struct Section
    {
        QByteArray Name;
        // Lines as read: "key=value" pairs, and other lines (comments) with an empty key.
        QList<QPair<QByteArray, QByteArray>> Entries;
    };
    void Load();
    bool Save();
    Section* Find(const QByteArray& section);
    Section& FindOrAdd(const QByteArray& section);
    static void Put(Section& s, const QByteArray& key, const QByteArray& value);

    QString fileName_;
    QFileDevice::Permissions permissions_;
    QList<QByteArray> head_; // lines before the first section
    QList<Section> sections_;
};
