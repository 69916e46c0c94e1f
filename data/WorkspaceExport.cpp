/*
 * Adds one raw-data file to the data-management workspace. It opens ED_DATEI, creating it first if
 * missing, and checks that the five fields it writes are there with the right kinds. It then picks
 * the next free ED or OD name, appends a record, and writes or copies the file under that name. If
 * the file cannot be placed, the appended record is removed again. Errors gather in one string
 * that is shown once at the end.
 */
#include "data/WorkspaceExport.h"

#include "common/DateUtils.h"
#include "common/FileUtils.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <cmath>

int WorkspaceOpenRetryMs = 2000;

namespace {

constexpr int MaxRecords = 99999;
constexpr int OpenAttempts = 5;

// The wait runs a local event loop, so the program keeps handling events between two attempts to
// open the table.
void PumpedWait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QDate DateOf(double date)
{
    if (date == InvalidDateTime || !std::isfinite(date))
        return {};
    // Date numbers count days from 30 Dec 1899, so 45000.75 gives the day 45000 days later and
    // drops the time of day; invalid or non-finite input gives a null QDate.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(date)));
}

// The fields the export writes, looked up and checked; false when the
// table lacks one or it has another kind.
struct TEdFields
{
    int VonDat = -1, BisDat = -1, MsNr = -1, GbNr = -1, DDatei = -1;
    bool Find(const platform::RecordTable& table, QString& error)
    {
        using K = platform::ParadoxFieldKind;
        // The wanted and found arrays are paired by position; the error names the first field that
        // is absent or of another kind, for example "ED_DATEI: ED_MSNR?".
        const std::pair<const char*, K> wanted[] = {{"ED_VONDAT", K::Date},
                                                    {"ED_BISDAT", K::Date},
                                                    {"ED_MSNR", K::Text},
                                                    {"ED_GBNR", K::Text},
                                                    {"ED_DDATEI", K::Text}};
        int* found[] = {&VonDat, &BisDat, &MsNr, &GbNr, &DDatei};
        for (int i = 0; i < 5; ++i) {
            *found[i] = table.FieldIndex(wanted[i].first);
            if (*found[i] < 0 || table.FieldKind(*found[i]) != wanted[i].second) {
                error = QStringLiteral("ED_DATEI: ") + QLatin1String(wanted[i].first) + QStringLiteral("?");
                return false;
            }
        }
        return true;
    }
};

// The name for the next file: one after the last record's number, or the
// smallest number no record uses.
bool NextRawName(const platform::RecordTable& table, int ddatei, QByteArray& name, QString& error)
{
    const int count = table.RecordCount();
    name = "ED000";
    if (count == 0)
        return true;
    QByteArrayList names;
    names.reserve(count);
    for (int r = 0; r < count; ++r) {
        QByteArray value;
        if (!table.Text(r, ddatei, value, error))
            return false;
        // Names are trimmed and uppercased so that padded or lowercase entries still match the
        // generated ones.
        names.append(value.trimmed().toUpper());
    }
    // Fast path: if the last record is ED041, ED042 is taken unless ED042 or OD042 is already
    // used. A last number of 999 or an unreadable name falls through to the search below.
    const int last = WorkspaceRawNumber(names.last());
    if (last >= 0 && last < 999) {
        const QByteArray next = WorkspaceRawName(last + 1, false);
        if (!names.contains(next) && !names.contains('O' + next.mid(1)))
            return (name = next), true;
    }
    // ED and OD names share one number space, so records using 0, 1 and 3 give 2, written ED002.
    QSet<int> used;
    for (const QByteArray& n : names)
        if (const int number = WorkspaceRawNumber(n); number >= 0)
            used.insert(number);
    int free = 0;
    while (used.contains(free))
        ++free;
    name = WorkspaceRawName(free, false);
    return true;
}

} // namespace

QByteArray WorkspaceRawName(int number, bool isZML)
{
    return QByteArray(isZML ? "OD" : "ED") + IntToStrZero(number, number < 1000 ? 3 : 5);
}

int WorkspaceRawNumber(const QByteArray& name)
{
    // "ED042" gives the digits "042", so 42; a sign, a letter or nothing after the prefix gives
    // -1, and the '+' check rejects a sign that toInt would accept.
    const QByteArray digits = name.mid(2, 5).trimmed();
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 0 && !digits.startsWith('+') ? n : -1;
}

bool OpenWorkspaceFileTable(std::unique_ptr<platform::RecordTable>& table, QString folder)
{
    table.reset();
    AddBackslash(folder);
    QString dbf = FindFileNoCase(folder, QStringLiteral("ED_DATEI.DBF"));
    QString db = FindFileNoCase(folder, QStringLiteral("ED_DATEI.DB"));
    QString error;
    if (dbf.isEmpty() && db.isEmpty()) {
        // Eight fields are created, but the export fills only five of them.
        db = folder + QStringLiteral("ED_DATEI.DB");
        using K = platform::ParadoxFieldKind;
        const QList<platform::TableField> fields = {{"ED_VONDAT", K::Date, 0},  {"ED_BISDAT", K::Date, 0},
                                                    {"ED_MSNR", K::Text, 10},   {"ED_GBNR", K::Text, 4},
                                                    {"ED_UBRNM_J", K::Text, 1}, {"ED_FEHLER", K::Text, 2},
                                                    {"ED_DDATEI", K::Text, 8},  {"ED_SOLVYN", K::Text, 20}};
        if (!QDir().mkpath(folder) || !platform::CreateParadoxTable(db, fields, error)) {
            MessageDlgLang(QStringLiteral("Create Solvyn 3 ED_Datei.DBF: ") + folder + QStringLiteral(": ") +
                               (error.isEmpty() ? QStringLiteral("cannot create the folder") : error),
                           mtError, mbOK, 0);
            return false;
        }
    }
    // The loop stops at the first successful open, and there is no wait after the last failed
    // attempt.
    for (int attempt = 1; attempt <= OpenAttempts && !table; ++attempt) {
        table = dbf.isEmpty() ? platform::OpenParadoxTableForAppend(db, error)
                              : platform::OpenDBaseTableForAppend(dbf, error);
        if (!table && attempt < OpenAttempts)
            PumpedWait(WorkspaceOpenRetryMs);
    }
    QCoreApplication::processEvents();
    if (!table)
        MessageDlgLang(QStringLiteral("Create Solvyn 3 ED_Datei.DBF: ") + (dbf.isEmpty() ? db : dbf) +
                           QStringLiteral(": ") + error,
                       mtError, mbOK, 0);
    return bool(table);
}

bool StoreRawFileInWorkspace(const QByteArray& station, const QByteArray& sensor, bool isZML, bool copy,
                             QString targetFolder, const QByteArray& source, double start, double end)
{
    AddBackslash(targetFolder);
    // A file that went since the list was made gets no record.
    if (copy && !QFileInfo(FromAnsi(source)).isFile())
        return false;
    std::unique_ptr<platform::RecordTable> table;
    if (!OpenWorkspaceFileTable(table, targetFolder))
        return false;
    QString error;
    TEdFields fields;
    QByteArray name;
    bool stored = false;
    // A table already past the record limit is refused before any field lookup or name search.
    if (table->RecordCount() > MaxRecords) {
        error = QStringLiteral("ED_DATEI: more than 99999 records");
    } else if (fields.Find(*table, error) && NextRawName(*table, fields.DDatei, name, error)) {
        // The name is computed with the ED prefix, and XML data only swaps the first letter, so
        // ED042 becomes OD042 with the same number.
        if (isZML)
            name[0] = 'O';
        const QList<platform::TableValue> values = {{fields.VonDat, {}, DateOf(start)},
                                                    {fields.BisDat, {}, DateOf(end)},
                                                    {fields.MsNr, station, {}},
                                                    {fields.GbNr, sensor, {}},
                                                    {fields.DDatei, name, {}}};
        if (!table->Append(values, error)) {
            // If the append fails, no file is written; the message starts with the name that was
            // tried.
            error = FromAnsi(name) + u' ' + error;
        } else {
            // Written whole under a temporary name: a failure leaves no
            // file, and the record goes again.
            const QString target = targetFolder + FromAnsi(name);
            const bool placed =
                copy ? CopyFileWhole(FromAnsi(source), target) : WriteFileWhole(target, source);
            if (placed) {
                stored = true;
            } else {
                QString removeError;
                error = FromAnsi(name) + QStringLiteral(": the file cannot be written to ") + targetFolder;
                // Removing the record keeps table and folder in step; if that fails too, both
                // errors are reported together.
                if (!table->RemoveAppended(removeError))
                    error += QStringLiteral("; ") + removeError;
            }
        }
    }
    // The table is closed before the message, so it is not held open while the dialog waits.
    table.reset();
    QCoreApplication::processEvents();
    if (!error.isEmpty())
        MessageDlgLang(QStringLiteral("Create rawdata file Solvyn 3: ") + error, mtError, mbOK, 0);
    return stored;
}
