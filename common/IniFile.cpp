#include "common/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

bool SameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName), permissions_(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther)
{
}

void TIniFile::Load()
{
    head_.clear();
    sections_.clear();
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    Section* current = nullptr;
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype end = trimmed.indexOf(']');
            sections_.append({trimmed.mid(1, end < 0 ? -1 : end - 1).trimmed(), {}});
            current = &sections_.last();
            continue;
        }
        if (!current) {
            if (!trimmed.isEmpty())
                head_.append(line);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (trimmed.isEmpty())
            continue;
        if (eq < 0 || trimmed.startsWith(';'))
            current->Entries.append({{}, line});
        else
            current->Entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

bool TIniFile::Save()
{
    QByteArray text;
    for (const QByteArray& line : head_)
        text += line + "\r\n";
    for (const Section& s : sections_) {
        text += "[" + s.Name + "]\r\n";
        for (const auto& [key, value] : s.Entries)
            text += key.isEmpty() ? value + "\r\n" : key + "=" + value + "\r\n";
    }
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(permissions_);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The temporary file may have carried the umask's mode over.
    return QFile::setPermissions(fileName_, permissions_);
}

TIniFile::Section* TIniFile::Find(const QByteArray& section)
{
    for (Section& s : sections_)
        if (SameName(s.Name, section))
            return &s;
    return nullptr;
}

TIniFile::Section& TIniFile::FindOrAdd(const QByteArray& section)
{
    if (Section* s = Find(section))
        return *s;
    sections_.append({section, {}});
    return sections_.last();
}

void TIniFile::Put(Section& s, const QByteArray& key, const QByteArray& value)
{
    for (auto& entry : s.Entries) {
        if (!entry.first.isEmpty() && SameName(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    s.Entries.append({key, value});
}

QByteArray TIniFile::ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def)
{
    Load();
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->Entries)
            if (!k.isEmpty() && SameName(k, key))
                return v;
    return def;
}

bool TIniFile::ReadBool(const QByteArray& section, const QByteArray& key, bool def)
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

int TIniFile::ReadInteger(const QByteArray& section, const QByteArray& key, int def)
{
    bool ok = false;
    const int n = ReadString(section, key).trimmed().toInt(&ok);
    return ok ? n : def;
}

QByteArrayList TIniFile::ReadSection(const QByteArray& section)
{
    Load();
    QByteArrayList keys;
    if (const Section* s = Find(section))
        for (const auto& entry : s->Entries)
            if (!entry.first.isEmpty())
                keys.append(entry.first);
    return keys;
}

QByteArrayList TIniFile::ReadSections()
{
    Load();
    QByteArrayList names;
    for (const Section& s : sections_)
        names.append(s.Name);
    return names;
}

bool TIniFile::SectionExists(const QByteArray& section)
{
    Load();
    return Find(section) != nullptr;
}

bool TIniFile::ValueExists(const QByteArray& section, const QByteArray& key)
{
    const QByteArrayList keys = ReadSection(section);
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QByteArray& k) { return SameName(k, key); });
}

bool TIniFile::WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    return WriteStrings(section, {{key, value}});
}

bool TIniFile::WriteBool(const QByteArray& section, const QByteArray& key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::WriteInteger(const QByteArray& section, const QByteArray& key, int value)
{
    return WriteString(section, key, QByteArray::number(value));
}

bool TIniFile::WriteStrings(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values)
{
    Load();
    Section& s = FindOrAdd(section);
    for (const auto& [key, value] : values)
        Put(s, key, value);
    return Save();
}

bool TIniFile::EraseSection(const QByteArray& section)
{
    Load();
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        if (SameName(sections_[i].Name, section)) {
            sections_.removeAt(i);
            return Save();
        }
    }
    return true;
}

bool TIniFile::DeleteKey(const QByteArray& section, const QByteArray& key)
{
    Load();
    Section* s = Find(section);
    if (!s)
        return true;
    const qsizetype before = s->Entries.size();
    s->Entries.removeIf([&](const auto& e) { return !e.first.isEmpty() && SameName(e.first, key); });
    return s->Entries.size() == before || Save();
}

bool TIniFile::ReplaceSection(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values)
{
    Load();
    Section& s = FindOrAdd(section);
    s.Entries = values;
    return Save();
}
