/*
 * Moves configuration records into the configuration database and stores the current configuration
 * there. MigrateKonfigDBTables runs MigrateKonfigDBTable once per device family by setting the
 * global DeviceType27Flag and DeviceType28Flag, which decide the table name, the plain-store
 * folders and the device code that the helpers use. For a family without a table yet, the records
 * of a Paradox table in ProgDir are copied in, then each plain-store folder's .BIN files are added
 * and the folder is marked so it is read once. DataStoreKonfigInDB reads the configuration file in
 * DataDir into the record numbered nr, asking before it overwrites one, and then sets
 * KonfigDBSelectNo.
 */
#include "data/KonfigDB.h"

#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "common/DeviceFamily.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "data/FamilyFlagsKeeper.h"
#include "data/KonfigDBTable.h"
#include "platform/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using platform::ParadoxFieldKind;

// Shown when the table cannot be opened for storing, in place of the opener's own error text.
constexpr const char* StoreUnavailable =
    "Database functionality is not available! Cannot store "
    "configuration.\r\nIf Solvyn3 is running stop it  or  restart program.";
// Help on the configuration database.
constexpr int HelpContextKonfigDB = 155;
// Marks a folder of the plain store whose files are in the database.
constexpr const char* PlainStoreImportedMark = ".imported";

// The fields a table must have, with their kinds, in the order given.
struct TRequiredField
{
    const char* Name;
    // Any listed kind is accepted, so the old table's Nr may be text or a number.
    QList<ParadoxFieldKind> Kinds;
};

// Opens the table and finds every field of `required` with one of its kinds;
// nullptr with `error` when the table or a field is not as required.
std::unique_ptr<platform::ParadoxTable>
OpenChecked(const QString& path, const QList<TRequiredField>& required, QList<int>& fields, QString& error)
{
    // On failure the caller gets nullptr and the error the opener reported.
    std::unique_ptr<platform::ParadoxTable> source = platform::OpenParadoxTable(path, error);
    if (!source)
        return nullptr;
    // The indexes follow the order of `required`, so callers read the first required field through
    // fields[0], the second through fields[1] and so on.
    fields.clear();
    for (const TRequiredField& wanted : required) {
        const int f = source->FieldIndex(wanted.Name);
        if (f < 0) {
            error = QStringLiteral("the field %1 is missing").arg(QString::fromLatin1(wanted.Name));
            return nullptr;
        }
        if (!wanted.Kinds.contains(source->FieldKind(f))) {
            error = QStringLiteral("the field %1 has another type").arg(QString::fromLatin1(wanted.Name));
            return nullptr;
        }
        fields.append(f);
    }
    return source;
}

bool ReadText(const platform::ParadoxTable& t, int record, int field, QByteArray& out, QString& error)
{
    return t.Text(record, field, out, error);
}

bool ReadMemo(const platform::ParadoxTable& t, int record, int field, QString& out, QString& error)
{
    QByteArray bytes;
    if (!t.Bytes(record, field, bytes, error))
        return false;
    // Memo bytes are decoded as ANSI text.
    out = FromAnsi(bytes);
    return true;
}

// Appends the record unless its number is stored already.
bool AppendNew(TKonfigDBTable& table, TKonfigDBRecord& record, int& added, QString& error)
{
    TKonfigDBRecord existing;
    // A number that is already stored keeps its stored record; `added` stays as it is and true
    // lets the import go on.
    if (table.Find(record.No, existing))
        return true;
    // A failed lookup leaves table.Error set; the append is then skipped and that error is passed
    // on.
    if (table.Error.isEmpty() && table.Append(record)) {
        ++added;
        return true;
    }
    error = table.Error;
    return false;
}

quint16 Word(const QByteArray& b, int at)
{
    // Reads a little-endian 16-bit value: bytes 0x1C 0x00 give 28. The caller must make sure that
    // at + 1 is inside b.
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// The folders of the plain store that belong to the selected family's table,
// each with the device code of its family.
QList<std::pair<QString, QByteArray>> PlainStoreFolders()
{
    // The 27 flag is tested first, so it wins when both flags are set; with neither set the
    // default family is used.
    if (DeviceType27Flag)
        return {{QStringLiteral("Zelvane"), "02700"}, {QStringLiteral("Ruv"), "02700"}};
    if (DeviceType28Flag)
        return {{QStringLiteral("Korvo1000"), "02800"}, {QStringLiteral("Korvo500"), "02801"}};
    return {{QStringLiteral("Brixomat"), "02500"}};
}

void ShowError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

// Takes the files the plain store kept in one folder into the table, once.
void ImportPlainStoreFolder(const QString& folder, const QByteArray& deviceCode)
{
    const QDir dir(folder);
    // The mark file makes a folder that was already imported be skipped.
    if (!dir.exists() || dir.exists(QString::fromLatin1(PlainStoreImportedMark)))
        return;
    QString error;
    std::unique_ptr<TKonfigDBTable> table = OpenKonfigDBTable(DataDir, error);
    if (!table) {
        ShowError(error);
        return;
    }
    int added = 0;
    // Only *.BIN files, taken in name order.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.BIN")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        QFile f(file.filePath());
        // Any failure returns before the mark is written, so the folder is read again at the next
        // run; records already stored are then skipped by AppendNew.
        if (!f.open(QIODevice::ReadOnly)) {
            ShowError(UnreadableTableMessage(file.filePath(), f.errorString()));
            return;
        }
        TKonfigDBRecord record;
        // The number is the ANSI base name cut to 10 bytes: "CONFIG12345.BIN" gives "CONFIG1234",
        // and a later file with the same first 10 bytes is skipped as a duplicate.
        record.No = ToAnsi(file.completeBaseName()).left(10);
        record.DateSave = file.lastModified();
        record.DLField = deviceCode;
        record.Data = f.readAll();
        if (!AppendNew(*table, record, added, error)) {
            ShowError(error);
            return;
        }
    }
    if (!table->Close()) {
        ShowError(table->Error);
        return;
    }
    QFile mark(dir.filePath(QString::fromLatin1(PlainStoreImportedMark)));
    // The result of creating the mark is not checked; if it fails, the folder is read again next
    // time and its stored numbers are skipped.
    mark.open(QIODevice::WriteOnly);
}

} // namespace

QString UnreadableTableMessage(const QString& path, const QString& why)
{
    // Text 7421 with the native path and the reason filled in.
    return LangTextSubst2(7421, QDir::toNativeSeparators(path), why);
}

void DataStoreKonfigInDB(const QByteArray& nr, const QByteArray& name)
{
    QString error;
    std::unique_ptr<TKonfigDBTable> table = OpenKonfigDBTable(DataDir, error);
    if (!table) {
        ShowError(QString::fromLatin1(StoreUnavailable));
        return;
    }
    TKonfigDBRecord record;
    // `found` chooses between update and append; a lookup error stops before anything is written.
    const bool found = table->Find(nr, record);
    if (!table->Error.isEmpty()) {
        ShowError(table->Error);
        return;
    }
    if (found) {
        // Overwriting needs the user's Yes; Cancel or any other answer leaves the stored record as
        // it was.
        if (MessageDlgLang(LangText(5087) + QStringLiteral("\r\n") + LangText(585) + u'?', mtWarning,
                           mbYes | mbCancel | mbHelp, HelpContextKonfigDB) != mrYes)
            return;
    } else {
        // A new record takes nr; a found one keeps its stored number.
        record.No = nr;
    }
    const QString local = DataDir + QString::fromLatin1(ConfigBinFileName());
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QDir::toNativeSeparators(local) + QStringLiteral(": ") + file.errorString());
        return;
    }
    record.Data = file.readAll();
    record.Name = name;
    record.DateSave = QDateTime::currentDateTime();
    // Without FrmLP the version is stored empty.
    record.Version = FrmLP ? FrmLP->VersionDevice : QByteArray();
    record.DLField = KonfigDBDeviceCode();
    // The comment stays as it was.
    const bool stored = found ? table->Update(record) : table->Append(record);
    // A failed close is reported through table->Error as well.
    if (!stored || !table->Close()) {
        ShowError(table->Error);
        return;
    }
    // Cut to 10 bytes, like the record numbers.
    KonfigDBSelectNo = nr.left(10);
}

bool ImportParadoxKonfigTable(const QString& path, TKonfigDBTable& table, int& added, QString& error)
{
    // Reset first, so `added` counts only this table's new records.
    added = 0;
    QList<int> f;
    // The order of this list sets f: f[0] is No and f[6] is Data.
    const QList<TRequiredField> required = {
        {"No", {ParadoxFieldKind::Text}},           {"Name", {ParadoxFieldKind::Text}},
        {"DateSave", {ParadoxFieldKind::DateTime}}, {"Version", {ParadoxFieldKind::Text}},
        {"DLField", {ParadoxFieldKind::Text}},      {"Memo", {ParadoxFieldKind::Memo}},
        {"Data", {ParadoxFieldKind::Blob}},
    };
    const std::unique_ptr<platform::ParadoxTable> source = OpenChecked(path, required, f, error);
    if (!source)
        return false;
    // The first read or append that fails stops the import with `error` set; the records appended
    // before it stay in the table.
    for (int r = 0; r < source->RecordCount(); ++r) {
        TKonfigDBRecord record;
        if (!ReadText(*source, r, f[0], record.No, error) ||
            !ReadText(*source, r, f[1], record.Name, error) ||
            !source->DateTime(r, f[2], record.DateSave, error) ||
            !ReadText(*source, r, f[3], record.Version, error) ||
            !ReadText(*source, r, f[4], record.DLField, error) ||
            !ReadMemo(*source, r, f[5], record.Memo, error) || !source->Bytes(r, f[6], record.Data, error) ||
            !AppendNew(table, record, added, error))
            return false;
    }
    return true;
}

bool ImportOldParadoxKonfigTable(const QString& path, TKonfigDBTable& table, int& added, QString& error)
{
    added = 0;
    QList<int> f;
    const QList<TRequiredField> required = {
        {"Nr", {ParadoxFieldKind::Text, ParadoxFieldKind::Number}},
        {"Name", {ParadoxFieldKind::Text}},
        {"Memo", {ParadoxFieldKind::Memo}},
        {"Data", {ParadoxFieldKind::Blob}},
    };
    const std::unique_ptr<platform::ParadoxTable> source = OpenChecked(path, required, f, error);
    if (!source)
        return false;
    // The old table has no save date, so every record gets midnight of today.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (int r = 0; r < source->RecordCount(); ++r) {
        TKonfigDBRecord record;
        if (!ReadText(*source, r, f[0], record.No, error) ||
            !ReadText(*source, r, f[1], record.Name, error) ||
            !ReadMemo(*source, r, f[2], record.Memo, error) || !source->Bytes(r, f[3], record.Data, error))
            return false;
        // The device code is filled only for the 28 family, and only when the data holds 28 in the
        // word at 26; for example, a variant word of 1 gives "02801".
        record.DateSave = today;
        // The IP family's configuration names its device type and variant
        // in the words at 26 and 28.
        if (DeviceType28Flag && record.Data.size() > 30 && Word(record.Data, 26) == 28)
            record.DLField = IntToStrZero(28, 3) + IntToStrZero(Word(record.Data, 28), 2);
        if (!AppendNew(table, record, added, error))
            return false;
    }
    return true;
}

void MigrateKonfigDBTable()
{
    QString error;
    // An empty error with `exists` false means the family has no table yet.
    const bool exists = KonfigDBTableExists(DataDir, error);
    // A database that cannot be asked now is asked again at the next start.
    if (!error.isEmpty())
        return;
    // Paradox records are only taken into a table that does not exist yet; the plain-store folders
    // are checked on every run.
    if (!exists) {
        const QByteArray base = KonfigDBTableName();
        const QString current = FindFileNoCase(ProgDir, QString::fromLatin1(base + "2.DB"));
        const QString old = FindFileNoCase(ProgDir, QString::fromLatin1(base + ".DB"));
        // The newer "2.DB" table wins over the old one: with both present, only the 2.DB file is
        // read by ImportParadoxKonfigTable.
        const QString source = current.isEmpty() ? old : current;
        if (!source.isEmpty()) {
            std::unique_ptr<TKonfigDBTable> table = OpenKonfigDBTable(DataDir, error);
            if (!table) {
                ShowError(error);
                return;
            }
            int added = 0;
            const bool read = current.isEmpty() ? ImportOldParadoxKonfigTable(old, *table, added, error)
                                                : ImportParadoxKonfigTable(current, *table, added, error);
            // A table that does not read leaves the database without the
            // family's table, so the next start tries again.
            if (!read) {
                ShowError(UnreadableTableMessage(source, error));
                return;
            }
            // The table is closed only after the whole import succeeded.
            if (!table->Close()) {
                ShowError(table->Error);
                return;
            }
        }
    }
    // Each folder lies under DataDir's KonfigDB folder and has the trailing separator that QDir
    // accepts.
    for (const auto& [folder, code] : PlainStoreFolders())
        ImportPlainStoreFolder(DataDir + QStringLiteral("KonfigDB/") + folder + u'/', code);
}

void MigrateKonfigDBTables()
{
    // Held for the whole loop below, which changes the global family flags.
    const TFamilyFlagsKeeper keep;
    // Three passes, for the default family, the 27 family and the 28 family; each pass sets both
    // flags so that the helpers work on that family's table.
    for (const auto& [t27, t28] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        DeviceType27Flag = t27;
        DeviceType28Flag = t28;
        MigrateKonfigDBTable();
    }
}
