/*
 * Keeps an INI file as a list of sections made of the file's own lines, so that a write changes
 * only the lines it must and leaves comments, spacing and line ends intact. Each write, erase,
 * delete or replace is recorded as a Change: it is applied to the lines in memory at once and
 * stays pending until UpdateFile has written it. Before writing, UpdateFile re-reads the file; if
 * someone else changed it, the file is parsed again and the pending changes are replayed onto it.
 * BeginUpdate and EndUpdate, or a TIniFileBatch, hold writes back until the outermost batch ends.
 * Section and key names match without regard to case.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// ASCII A–Z and the bytes 0xC0–0xDE other than 0xD7 move up by 0x20 ('K' 0x4B gives 'k' 0x6B); the
// three marked bytes move up by 0x10, 0x9F becomes 0xFF, and every other byte stays as it is.
char FoldChar(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char(c + 0x20);
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return char(c + 0x10);
    case 0x9F: // Ÿ
        return char(0xFF);
    default:
        return ch;
    }
}

// Names of different length never match; otherwise each pair of bytes is compared after folding.
bool SameName(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    return true;
}

bool HasLineBreak(const QByteArray& s)
{
    return s.contains('\r') || s.contains('\n');
}

// The file's bytes; empty when it does not exist, nullopt when it exists
// but cannot be read (it is then never overwritten).
std::optional<QByteArray> ReadFile(const QString& fileName, QString& error)
{
    QFile file(fileName);
    // A missing file counts as empty, so the first write creates it.
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray all = file.readAll();
    // A read error after a successful open is also reported, so a partly read file is never taken
    // as the whole.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return all;
}

} // namespace

QByteArray IniFoldName(const QByteArray& name)
{
    QByteArray folded = name;
    for (char& c : folded)
        c = FoldChar(c);
    return folded;
}

// Nothing is read here; the file is loaded on first use through EnsureLoaded. New files get read
// and write access for the owner and read access for group and others.
TIniFile::TIniFile(const QString& fileName)
    : fileName_(fileName), permissions_(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther)
{
}

TIniFile::~TIniFile()
{
    // Changes still pending, from an unfinished batch or a failed write, get one more write here;
    // its result is lost.
    if (!pending_.isEmpty())
        UpdateFile();
}

bool TIniFile::SectionNameAllowed(const QByteArray& section)
{
    // A ']' would end the header early and a line break would split it, so neither can be read
    // back as the same name.
    return !HasLineBreak(section) && !section.contains(']');
}

bool TIniFile::KeyAllowed(const QByteArray& key)
{
    const QByteArray trimmed = key.trimmed();
    // The key must come back from Parse as the same key: it must not be empty once trimmed, must
    // hold no '=' and must not start with '[' or ';', which would make its line a header or a
    // comment.
    return !trimmed.isEmpty() && !HasLineBreak(key) && !key.contains('=') && !trimmed.startsWith('[') &&
           !trimmed.startsWith(';');
}

bool TIniFile::ValueAllowed(const QByteArray& value)
{
    return !HasLineBreak(value);
}

bool TIniFile::Allowed(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values)
{
    return SectionNameAllowed(section) && std::all_of(values.cbegin(), values.cend(), [](const auto& kv) {
               return KeyAllowed(kv.first) && ValueAllowed(kv.second);
           });
}

void TIniFile::EnsureLoaded()
{
    if (loaded_)
        return;
    // loaded_ is set before reading, so an unreadable file is taken as empty and is not read again
    // until Reload or UpdateFile.
    loaded_ = true;
    QString ignored;
    known_ = ReadFile(fileName_, ignored).value_or(QByteArray());
    Parse(known_);
}

void TIniFile::Reload()
{
    loaded_ = true;
    QString ignored;
    known_ = ReadFile(fileName_, ignored).value_or(QByteArray());
    Parse(known_);
    // Pending changes are replayed so that the unwritten writes stay visible after a reload.
    for (const Change& c : std::as_const(pending_))
        Apply(c);
}

// Each line keeps its text and its own line end, so Serialize gives back the file byte for byte
// when nothing changed. Example: "[a]\r\nk=1" gives the header with Eol "\r\n" and the line "k=1"
// with no Eol.
void TIniFile::Parse(const QByteArray& text)
{
    sections_.clear();
    newLine_ = "\r\n";
    QByteArrayList pieces = text.split('\n');
    // A file ending in a line end leaves an empty last piece: no line.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    for (qsizetype n = 0; n < pieces.size(); ++n) {
        Line line;
        line.Text = std::move(pieces[n]);
        // Only the last piece of a file without a final line end gets no Eol.
        if (n + 1 < pieces.size() || text.endsWith('\n')) {
            line.Eol = "\n";
            if (line.Text.endsWith('\r')) {
                line.Text.chop(1);
                line.Eol = "\r\n";
            }
        }
        if (n == 0 && !line.Eol.isEmpty())
            newLine_ = line.Eol; // new lines follow the file's own line ends
        const QByteArray trimmed = line.Text.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype end = trimmed.indexOf(']');
            // The name lies between '[' and the first ']', trimmed, and anything after ']' is
            // ignored: "[ Main ]x" is named "Main"; without a ']' the rest of the line is the
            // name.
            sections_.append({trimmed.mid(1, end < 0 ? -1 : end - 1).trimmed(), {line}});
            continue;
        }
        if (sections_.isEmpty())
            sections_.append({{}, {}, false});
        // Lines before the first section belong to none: they are only kept.
        if (sections_.last().HasHeader && !trimmed.isEmpty() && !trimmed.startsWith(';')) {
            const qsizetype eq = line.Text.indexOf('=');
            // "=value" has no key: it stays an untouched line.
            if (eq >= 0 && !line.Text.left(eq).trimmed().isEmpty()) {
                line.Key = line.Text.left(eq).trimmed();
                // Eq is the position in the untrimmed text, so a later write keeps everything up
                // to and including the '=' as it stood.
                line.Eq = eq;
            }
        }
        sections_.last().Lines.append(std::move(line));
    }
    IndexSections();
}

QByteArray TIniFile::Serialize() const
{
    QByteArray text;
    for (const Section& s : sections_)
        for (const Line& line : s.Lines)
            text += line.Text + line.Eol;
    return text;
}

// Indices shift when a section is removed, so the index is rebuilt after Parse and after each
// erase.
void TIniFile::IndexSections()
{
    // Of two sections of one name the first is the one read and written.
    index_.clear();
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        const QByteArray name = IniFoldName(sections_[i].Name);
        if (sections_[i].HasHeader && !index_.contains(name))
            index_.insert(name, i);
    }
}

qsizetype TIniFile::IndexOf(const QByteArray& section) const
{
    // The name is trimmed and folded, so " MAIN " finds the section read from "[main]".
    return index_.value(IniFoldName(section.trimmed()), -1);
}

TIniFile::Section* TIniFile::Find(const QByteArray& section)
{
    const qsizetype i = IndexOf(section);
    return i < 0 ? nullptr : &sections_[i];
}

TIniFile::Line TIniFile::EntryLine(const QByteArray& key, const QByteArray& value) const
{
    Line line;
    line.Text = key + '=' + value;
    line.Eol = newLine_;
    line.Key = key.trimmed();
    // The '=' follows the untrimmed key directly, so its position is the key's length.
    line.Eq = key.size();
    return line;
}

qsizetype TIniFile::EndOfContent(const Section& s)
{
    // Example: lines "[s]", "a=1", "", "" give 2, so a new key goes right after "a=1"; the header
    // line is never passed over.
    qsizetype end = s.Lines.size();
    // Blank lines before the next section stay where they are.
    while (end > (s.HasHeader ? 1 : 0) && s.Lines[end - 1].Text.trimmed().isEmpty())
        --end;
    return end;
}

void TIniFile::InsertLine(Section& s, qsizetype at, Line line)
{
    // The line before may have been the file's last, without a line end.
    if (at > 0 && s.Lines[at - 1].Eol.isEmpty())
        s.Lines[at - 1].Eol = newLine_;
    s.Lines.insert(at, std::move(line));
}

TIniFile::Section& TIniFile::FindOrAdd(const QByteArray& section)
{
    if (Section* s = Find(section))
        return *s;
    // The last line of the file may lack a line end; it gets one so the new header starts a line
    // of its own.
    if (!sections_.isEmpty() && !sections_.last().Lines.isEmpty() &&
        sections_.last().Lines.last().Eol.isEmpty())
        sections_.last().Lines.last().Eol = newLine_;
    const QByteArray name = section.trimmed();
    Line header;
    header.Text = '[' + name + ']';
    header.Eol = newLine_;
    sections_.append({name, {header}});
    index_.insert(IniFoldName(name), sections_.size() - 1);
    return sections_.last();
}

// Apply serves both new changes and their replay after a re-read, so its result depends only on
// the change and the current lines.
void TIniFile::Apply(const Change& change)
{
    switch (change.What) {
    case Change::Write: {
        Section& s = FindOrAdd(change.SectionName);
        for (const auto& [key, value] : change.Values) {
            const QByteArray name = key.trimmed();
            const auto line = std::find_if(s.Lines.begin(), s.Lines.end(), [&](const Line& l) {
                return !l.Key.isEmpty() && SameName(l.Key, name);
            });
            if (line != s.Lines.end())
                line->Text = line->Text.left(line->Eq + 1) + value;
            else
                InsertLine(s, EndOfContent(s), EntryLine(key, value));
        }
        break;
    }
    case Change::Erase:
        if (const qsizetype i = IndexOf(change.SectionName); i >= 0) {
            // The whole section goes, header, comments and blank lines included.
            sections_.removeAt(i);
            IndexSections();
        }
        break;
    case Change::Delete:
        if (Section* s = Find(change.SectionName)) {
            const QByteArray name = change.Key.trimmed();
            // Every line with that key in the section is removed.
            s->Lines.removeIf([&](const Line& l) { return !l.Key.isEmpty() && SameName(l.Key, name); });
        }
        break;
    case Change::Replace: {
        Section& s = FindOrAdd(change.SectionName);
        QList<QPair<QByteArray, QByteArray>> now;
        for (const Line& l : std::as_const(s.Lines))
            if (!l.Key.isEmpty())
                now.append({l.Key, l.Value()});
        QList<QPair<QByteArray, QByteArray>> wanted;
        for (const auto& [key, value] : change.Values)
            wanted.append({key.trimmed(), value});
        // Keys are compared exactly here, so a key in another case makes the section be rewritten.
        if (now == wanted)
            break; // the lines stay as they are, spacing and all
        // The new keys take the place of the first old one; comments and
        // blank lines stay.
        const auto first =
            std::find_if(s.Lines.cbegin(), s.Lines.cend(), [](const Line& l) { return !l.Key.isEmpty(); });
        if (first == s.Lines.cend()) {
            qsizetype at = EndOfContent(s);
            for (const auto& [key, value] : change.Values)
                InsertLine(s, at++, EntryLine(key, value));
            break;
        }
        const qsizetype at = first - s.Lines.cbegin();
        QList<Line> lines;
        lines.reserve(s.Lines.size() + change.Values.size());
        // Example: "[s]", ";c", "a=1", "b=2", "" replaced with x=9 gives "[s]", ";c", "x=9", "":
        // the new keys go where "a=1" stood, every old key line is dropped and the rest stay in
        // order.
        for (qsizetype i = 0; i < s.Lines.size(); ++i) {
            if (i == at)
                for (const auto& [key, value] : change.Values)
                    lines.append(EntryLine(key, value));
            if (s.Lines[i].Key.isEmpty())
                lines.append(s.Lines[i]);
        }
        s.Lines = std::move(lines);
        break;
    }
    }
}

// The change reaches the lines in memory first, so reads see it at once even inside a batch or
// when writing fails; it stays pending until a write succeeds.
bool TIniFile::Record(Change change)
{
    EnsureLoaded();
    Apply(change);
    pending_.append(std::move(change));
    return batch_ > 0 || UpdateFile();
}

bool TIniFile::UpdateFile()
{
    EnsureLoaded();
    if (pending_.isEmpty())
        return true;
    error_.clear();
    const std::optional<QByteArray> disk = ReadFile(fileName_, error_);
    // With an unreadable file nothing is written and the changes stay pending.
    if (!disk)
        return false;
    // known_ holds what was last read or written, so any difference means another writer changed
    // the file.
    if (*disk != known_) {
        // Someone else wrote the file: our changes go onto theirs.
        known_ = *disk;
        Parse(known_);
        for (const Change& c : std::as_const(pending_))
            Apply(c);
    }
    const QByteArray text = Serialize();
    // When the result equals the file, nothing is written.
    if (text != *disk) {
        QSaveFile file(fileName_);
        if (!file.open(QIODevice::WriteOnly)) {
            error_ = file.errorString();
            return false;
        }
        // QSaveFile writes a temporary file and replaces the target only on commit, so a failed
        // write leaves the file as it was.
        file.setPermissions(permissions_);
        if (file.write(text) != text.size()) {
            error_ = file.errorString();
            file.cancelWriting();
            return false;
        }
        if (!file.commit()) {
            error_ = file.errorString();
            return false;
        }
        known_ = text;
        // The temporary file may have carried the umask's mode over.
        if (!QFile::setPermissions(fileName_, permissions_)) {
            // The text is already on disk, so the changes are no longer pending even though false
            // is returned.
            pending_.clear();
            error_ = QStringLiteral("permissions not set");
            return false;
        }
    }
    pending_.clear();
    return true;
}

void TIniFile::BeginUpdate()
{
    ++batch_;
}

bool TIniFile::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate, and every inner one, returns true without
    // writing; only the outermost one writes.
    if (batch_ == 0 || --batch_ > 0)
        return true;
    return UpdateFile();
}

QByteArray TIniFile::ReadString(const QByteArray& section, const QByteArray& key, const QByteArray& def)
{
    EnsureLoaded();
    // The first line with a matching key, in the first section of that name, gives the value;
    // anything missing gives def.
    if (const Section* s = Find(section))
        for (const Line& l : s->Lines)
            if (!l.Key.isEmpty() && SameName(l.Key, key))
                return l.Value();
    return def;
}

bool TIniFile::ReadBool(const QByteArray& section, const QByteArray& key, bool def)
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

int TIniFile::ReadInteger(const QByteArray& section, const QByteArray& key, int def)
{
    bool ok = false;
    // The value is trimmed before conversion; a missing or non-numeric value gives def, so
    // ReadBool reads "yes" as its default and any nonzero number as true.
    const int n = ReadString(section, key).trimmed().toInt(&ok);
    return ok ? n : def;
}

QByteArrayList TIniFile::ReadSection(const QByteArray& section)
{
    EnsureLoaded();
    QByteArrayList keys;
    // Keys come in file order as they were written, trimmed, with case and any duplicates kept.
    if (const Section* s = Find(section))
        for (const Line& l : s->Lines)
            if (!l.Key.isEmpty())
                keys.append(l.Key);
    return keys;
}

QByteArrayList TIniFile::ReadSections()
{
    EnsureLoaded();
    QByteArrayList names;
    // Every section with a header is listed, duplicates of one name included.
    for (const Section& s : std::as_const(sections_))
        if (s.HasHeader)
            names.append(s.Name);
    return names;
}

bool TIniFile::SectionExists(const QByteArray& section)
{
    EnsureLoaded();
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
    // Invalid input is rejected before anything is recorded, so false then leaves both memory and
    // file untouched.
    return Allowed(section, values) && Record({Change::Write, section, {}, values});
}

bool TIniFile::EraseSection(const QByteArray& section)
{
    return Record({Change::Erase, section, {}, {}});
}

bool TIniFile::DeleteKey(const QByteArray& section, const QByteArray& key)
{
    return Record({Change::Delete, section, key, {}});
}

bool TIniFile::ReplaceSection(const QByteArray& section, const QList<QPair<QByteArray, QByteArray>>& values)
{
    return Allowed(section, values) && Record({Change::Replace, section, {}, values});
}

TIniFileBatch::TIniFileBatch(TIniFile* ini) : ini_(ini)
{
    // A null file is allowed, and the batch then does nothing.
    if (ini_)
        ini_->BeginUpdate();
}

TIniFileBatch::~TIniFileBatch()
{
    Finish();
}

bool TIniFileBatch::Finish()
{
    // The pointer is taken out first, so a second Finish, or the destructor after Finish, returns
    // true without ending the batch twice.
    TIniFile* ini = std::exchange(ini_, nullptr);
    return !ini || ini->EndUpdate();
}
