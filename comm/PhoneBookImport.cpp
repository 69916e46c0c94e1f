/*
 * Fills a phone-book store from three sources (CSV text in the program's own export format, a
 * workspace's station table, and another phone-book file) and builds that CSV text. Every import
 * cleans IDs and texts first, then checks the store with Contains before WritePB, so an existing
 * entry is never replaced. New entries go through AddWhenNew and TakePassword, which keeps only
 * passwords the phone book can give back unchanged. Each import holds a TIniFileBatch on the
 * store's INI file for its whole loop, so the file is written once at the end.
 */
#include "comm/PhoneBookImport.h"

#include "common/FileUtils.h"
#include "common/StrUtils.h"
#include "platform/ParadoxTable.h"

#include <QDir>

const char* const PhoneBookCSVHeader = "ZAV Phone book CSV";

namespace {

// Station IDs name INI sections: whatever the source held, only the
// characters an ID may have get through.
QByteArray ImportedID(const QByteArray& id)
{
    // The ID is sanitized here, before any duplicate check, so the check and the write both use
    // the same section name.
    return SanitizeStationID(id, 10);
}

// A password the phone book would give back changed is not taken: the
// entry keeps the one it had (`previous`), and is named in `refused`.
void TakePassword(TPhoneBookRec& rec, const QByteArray& offered, const QByteArray& previous,
                  QStringList* refused)
{
    if (PhoneBookPasswordStorable(offered)) {
        rec.Password = offered;
        return;
    }
    // With the empty `previous` that AddWhenNew passes, a refused password leaves the new entry
    // with no password at all.
    rec.Password = previous;
    if (refused)
        refused->append(PhoneBookEntryName(rec));
}

// Adds the entry under its cleaned ID unless the store has that ID already.
bool AddWhenNew(TPhoneBookIniFile& store, TPhoneBookRec rec, QStringList* refusedPasswords)
{
    // Contains compares without regard to case, so "ab12" counts as a duplicate of a stored "AB12"
    // and is skipped.
    rec.MsNr = ImportedID(rec.MsNr);
    if (store.Contains(rec.MsNr))
        return false;
    TakePassword(rec, rec.Password, {}, refusedPasswords);
    // A false WritePB (text that would alter the file's structure, or a failed write) adds nothing
    // and is not counted.
    return store.WritePB(rec.MsNr, rec);
}

// Returns the exact name when it exists; otherwise the first subfolder whose name matches ignoring
// case; otherwise an empty string.
QString SubFolderNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    for (const QString& e : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

// A Paradox table with the fields it must have; nullptr with `error`.
std::unique_ptr<platform::ParadoxTable> OpenTable(const QString& path, const QByteArrayList& names,
                                                  QList<int>& fields, QString& error)
{
    QString why;
    auto table = platform::OpenParadoxTable(path, why);
    if (!table) {
        error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
        return nullptr;
    }
    // fields[i] ends up as the column index of names[i], in the order the names were given; the
    // first missing field stops the search.
    fields.clear();
    for (const QByteArray& name : names) {
        fields.append(table->FieldIndex(name));
        if (fields.last() < 0) {
            error =
                QDir::toNativeSeparators(path) + QStringLiteral(": no field ") + QString::fromLatin1(name);
            return nullptr;
        }
    }
    return table;
}

// Characters from..to (counted from 1) of a fixed-position text, trimmed.
QByteArray Piece(const QByteArray& s, int from, int to)
{
    // Piece(s, 31, 60) takes mid(30, 30), characters 31 to 60. A text shorter than `from` gives an
    // empty result.
    return TrimBytes(s.mid(from - 1, to - from + 1));
}

} // namespace

QByteArray PhoneBookCSVText(const QList<QByteArrayList>& rows)
{
    QByteArray text = QByteArray(PhoneBookCSVHeader) + "\r\n";
    for (const QByteArrayList& row : rows) {
        QByteArrayList fields;
        for (int i = 0; i < PhoneBookColumnCount; ++i) {
            // Each row is cut or padded to exactly 8 fields. A row {"A;B"} becomes "A,B;;;;;;;",
            // eight fields joined by seven separators.
            QByteArray f = i < row.size() ? TrimBytes(row[i]) : QByteArray();
            fields.append(f.replace(';', ','));
        }
        text += fields.join(';') + "\r\n";
    }
    return text;
}

int PhoneBookImportCSV(TPhoneBookIniFile& store, const QByteArray& text, QStringList* refusedPasswords)
{
    // The text is split on LF and a trailing CR is removed, so files with either LF or CR LF line
    // ends are read.
    QByteArrayList lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The header only has to appear somewhere in the first line, so extra bytes before or after it
    // are accepted.
    if (lines.isEmpty() || !lines.first().contains(PhoneBookCSVHeader))
        return -1;
    TIniFileBatch batch(store.IniFile.get());
    int count = 0;
    // The first line of 3 bytes or fewer, a blank line for example, ends the import, and any lines
    // after it are ignored.
    for (qsizetype n = 1; n < lines.size() && lines[n].size() > 3; ++n) {
        // Fields are split on ";" before cleaning. Fields beyond the eighth are ignored, and
        // missing ones are padded as empty.
        QByteArrayList f = lines[n].split(';');
        for (QByteArray& field : f)
            field = PhoneBookCleanText(field);
        while (f.size() < PhoneBookColumnCount)
            f.append(QByteArray());
        // Lines without an ID are skipped before any cleaning of the ID.
        if (f[1].isEmpty())
            continue;
        TPhoneBookRec rec;
        rec.MsName = f[0];
        rec.MsNr = f[1];
        rec.Nr1 = f[2];
        rec.Nr2 = f[3];
        rec.IPAdr = f[4];
        // Only an exact "X" counts; "x" or "yes" gives false.
        rec.HTTPS = f[5] == "X";
        rec.Password = f[6];
        rec.Notiz = f[7];
        if (AddWhenNew(store, rec, refusedPasswords))
            ++count;
    }
    return count;
}

QStringList SolvynWorkspaces(const QString& progDir, bool& found, QString& error)
{
    found = false;
    QDir parent(progDir);
    // Without a parent folder, nothing is listed and `found` stays false.
    if (!parent.cdUp())
        return {};
    const QString solvyn = SubFolderNoCase(parent.path(), QStringLiteral("Solvyn3"));
    const QString path = solvyn.isEmpty() ? QString() : FindFileNoCase(solvyn, QStringLiteral("WS_DATEI.DB"));
    if (path.isEmpty())
        return {};
    found = true;
    QList<int> fields;
    auto table = OpenTable(path, {"WS_PATH"}, fields, error);
    if (!table)
        return {};
    QStringList folders;
    for (int r = 0; r < table->RecordCount(); ++r) {
        QByteArray folder;
        // A read error part way through discards the folders already read and returns an empty
        // list with `error` set.
        if (!table->Text(r, fields[0], folder, error))
            return {};
        folders.append(QString::fromLocal8Bit(TrimBytes(folder)));
    }
    return folders;
}

int PhoneBookImportWorkspace(TPhoneBookIniFile& store, const QString& workspace, QString& error,
                             QStringList* refusedPasswords)
{
    // Cleared first so that -1 with an empty `error` reliably means the table file was not found.
    error.clear();
    const QString path = FindFileNoCase(workspace, QStringLiteral("MS_DATEI.DB"));
    if (path.isEmpty())
        return -1;
    QList<int> fields;
    auto table = OpenTable(path, {"NR", "NAME", "KOMMU1"}, fields, error);
    if (!table)
        return -1;
    // What was imported before a read error stays imported.
    TIniFileBatch batch(store.IniFile.get());
    int count = 0;
    for (int r = 0; r < table->RecordCount(); ++r) {
        QByteArray nr, name, kommu;
        if (!table->Text(r, fields[0], nr, error) || !table->Text(r, fields[1], name, error) ||
            !table->Text(r, fields[2], kommu, error))
            return -1;
        // KOMMU1 holds fixed-position parts: number at 1..30, address at 31..60, HTTPS code at
        // 100..109, password at 191..198. Cleaning happens before the parts are cut.
        kommu = PhoneBookCleanText(kommu);
        TPhoneBookRec rec;
        rec.Nr1 = Piece(kommu, 1, 30);
        rec.IPAdr = Piece(kommu, 31, 60);
        // Stations with neither a number nor an address are left out.
        if (rec.Nr1.isEmpty() && rec.IPAdr.isEmpty())
            continue;
        rec.MsNr = nr;
        rec.MsName = PhoneBookCleanText(name);
        // A part that is blank or not a number converts to 0, so HTTPS is set only for exactly 10.
        rec.HTTPS = Piece(kommu, 100, 109).toInt() == 10;
        rec.Password = Piece(kommu, 191, 198);
        if (AddWhenNew(store, rec, refusedPasswords))
            ++count;
    }
    return count;
}

TPhoneBookMergeResult PhoneBookMerge(TPhoneBookIniFile& store, const QString& otherFile)
{
    TPhoneBookMergeResult result;
    // A second store on the picked file. Its destructor would rewrite that file's directory
    // section, which is why its IniFile is reset before return.
    TPhoneBookIniFile other(otherFile);
    TIniFileBatch batch(store.IniFile.get());
    for (const QByteArray& otherId : std::as_const(other.SLMsNr)) {
        TPhoneBookRec in;
        other.ReadPB(otherId, in);
        // The text fields are cleaned, but the password is not; TakePassword decides on it
        // unchanged.
        for (auto field : {&TPhoneBookRec::MsName, &TPhoneBookRec::Nr1, &TPhoneBookRec::Nr2,
                           &TPhoneBookRec::IPAdr, &TPhoneBookRec::Notiz})
            in.*field = PhoneBookCleanText(in.*field);
        in.MsNr = ImportedID(otherId);
        if (!store.Contains(in.MsNr)) {
            TakePassword(in, in.Password, {}, &result.PasswordsRefused);
            if (store.WritePB(in.MsNr, in))
                ++result.New;
            continue;
        }
        TPhoneBookRec own;
        store.ReadPB(in.MsNr, own);
        // Only empty fields of the existing entry are filled; anything it already holds wins.
        for (auto field : {&TPhoneBookRec::MsName, &TPhoneBookRec::Nr1, &TPhoneBookRec::Nr2,
                           &TPhoneBookRec::IPAdr, &TPhoneBookRec::Notiz})
            if ((own.*field).isEmpty())
                own.*field = in.*field;
        if (own.Password.isEmpty())
            TakePassword(own, in.Password, own.Password, &result.PasswordsRefused);
        // Example: own Nr1 "0301" with Nr2 and the other's Nr2 both empty, other Nr1 "0302", gives
        // Nr2 "0302".
        if (own.Nr2.isEmpty() && own.Nr1 != in.Nr1)
            own.Nr2 = in.Nr1;
        // Unlike the text fields, HTTPS always takes the other file's value.
        own.HTTPS = in.HTTPS;
        if (own.MsNr.isEmpty())
            own.MsNr = in.MsNr;
        // The entry counts as updated whenever the write succeeds, even if no field changed.
        if (store.WritePB(in.MsNr, own))
            ++result.Updated;
    }
    // The picked file stays untouched.
    other.IniFile.reset();
    return result;
}

QString PhoneBookMergeMessage(const TPhoneBookMergeResult& result, int languageOffset)
{
    // Refused passwords are not part of this text.
    const QString total = QString::number(result.New + result.Updated);
    const QString added = QString::number(result.New);
    if (languageOffset == 0)
        return QStringLiteral("Telefonbuch-Import abgeschlossen.\r\nBearbeitete Eintr\u00e4ge :  ") + total +
               QStringLiteral("\r\nDavon neue Eintr\u00e4ge :  ") + added;
    return QStringLiteral("Phone book import finished.\r\nProcessed entries :  ") + total +
           QStringLiteral("\r\nThereof new entries :  ") + added;
}
