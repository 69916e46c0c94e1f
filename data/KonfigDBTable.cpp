/*
 * Each TKonfigDBTable wraps one named SQLite connection that OpenKonfigDBTable opens. Before
 * handing the table out, it starts a transaction (exclusive outside the multi-user mode) and
 * creates the family's table inside it. Every query goes through exec, which binds values by
 * position, records or clears the error text, and reads result columns in a fixed order. Texts are
 * cut to their field sizes as ANSI bytes on writing and converted back on reading. The transaction
 * ends in Close with a commit, or in the destructor with a rollback, and the destructor then
 * removes the connection.
 */
#include "data/KonfigDBTable.h"

#include "app/ProgramStart.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Field sizes of the stored texts.
constexpr int NoSize = 10;
constexpr int NameSize = 40;
constexpr int VersionSize = 10;
constexpr int DLFieldSize = 250;

// The database waits this long for another program's action in the
// multi-user mode; alone it holds the database and does not wait.
constexpr const char* SharedBusyTimeout = "QSQLITE_BUSY_TIMEOUT=2000";
constexpr const char* ExclusiveBusyTimeout = "QSQLITE_BUSY_TIMEOUT=0";

// Gives each opened table or existence check its own Qt connection name, "KonfigDB-1",
// "KonfigDB-2" and so on; the counter is never reset.
int connectionCounter = 0;

// The only table names that reach the SQL text.
bool KnownTableName(const QByteArray& table)
{
    // Table names go into the SQL text through arg rather than as bound values, so
    // OpenKonfigDBTable refuses any other name; each base name from KonfigDBTableName plus '2' is
    // one of these three.
    return table == "BrixCnf2" || table == "ZelvaneCnf2" || table == "KX1000Cnf2";
}

QString NewConnectionName()
{
    return QStringLiteral("KonfigDB-%1").arg(++connectionCounter);
}

// Opens a connection to the database file; false with `error` when it cannot
// be opened, and the connection is gone again.
bool OpenConnection(const QString& connection, const QString& folder, QString& error)
{
    {
        // The folder must exist before SQLite can create the database file in it; a failure here
        // shows up only as open() failing.
        QDir().mkpath(folder);
        // The handle lives in its own block so it is destroyed before removeDatabase, which needs
        // the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(KonfigDBFilePath(folder));
        // SQLite reads the busy timeout in milliseconds: 2000 waits up to two seconds for a lock,
        // 0 fails at once.
        db.setConnectOptions(QString::fromLatin1(MultiUserMode ? SharedBusyTimeout : ExclusiveBusyTimeout));
        if (db.open())
            return true;
        error = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(connection);
    return false;
}

void CloseConnection(const QString& connection)
{
    {
        // false fetches the handle without trying to open it again, so a connection that never
        // opened is only removed.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

QString Text(const QByteArray& bytes, int size)
{
    // The cut happens on the ANSI bytes before conversion, so the limit counts bytes: a 45-byte
    // name keeps its first 40.
    return FromAnsi(KonfigDBFieldText(bytes, size));
}

} // namespace

QByteArray KonfigDBTableName()
{
    // The type-27 flag is checked first, so when both family flags are set the type-27 table wins.
    if (DeviceType27Flag)
        return "ZelvaneCnf";
    if (DeviceType28Flag)
        return "KX1000Cnf";
    return "BrixCnf";
}

QString KonfigDBFilePath(const QString& folder)
{
    return folder + QStringLiteral("KonfigDB.sqlite");
}

QByteArray KonfigDBDeviceCode()
{
    if (DeviceType27Flag)
        return "02700";
    if (DeviceType28Flag)
        return Subtype02801Flag ? "02801" : "02800";
    return "02500";
}

QByteArray KonfigDBFieldText(const QByteArray& text, int size)
{
    // left() returns the whole text when it is shorter than size, so short texts pass unchanged.
    return text.left(size);
}

TKonfigDBTable::TKonfigDBTable(const QString& connection, const QByteArray& table)
    : connection_(connection), table_(table)
{
}

TKonfigDBTable::~TKonfigDBTable()
{
    // An action still running was never closed, so its changes are rolled back here.
    if (inAction_)
        exec(QStringLiteral("ROLLBACK"), {});
    CloseConnection(connection_);
}

bool TKonfigDBTable::exec(const QString& sql, const QList<QVariant>& values, QList<TKonfigDBRecord>* rows,
                          qint64* insertedRow)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    bool ok = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    // A failed prepare skips exec, but lastError still gives the reason in either case.
    ok = ok && q.exec();
    if (!ok) {
        Error = q.lastError().text();
        return false;
    }
    // Clearing on success lets callers of Find tell "no record" (Error empty) from a failed query.
    Error.clear();
    if (insertedRow)
        *insertedRow = q.lastInsertId().toLongLong();
    // Columns are read by position, so every SELECT must list rowid, No, Name, DateSave, Version,
    // DLField, Memo and then Data in this order.
    while (rows && q.next()) {
        TKonfigDBRecord r;
        r.RowId = q.value(0).toLongLong();
        r.No = ToAnsi(q.value(1).toString());
        r.Name = ToAnsi(q.value(2).toString());
        r.DateSave = QDateTime::fromString(q.value(3).toString(), Qt::ISODateWithMs);
        r.Version = ToAnsi(q.value(4).toString());
        r.DLField = ToAnsi(q.value(5).toString());
        r.Memo = q.value(6).toString();
        // Data is column 7 only when the SELECT names it; Records without data returns seven
        // columns and leaves Data empty.
        if (q.record().count() > 7)
            r.Data = q.value(7).toByteArray();
        rows->append(r);
    }
    return true;
}

bool TKonfigDBTable::Records(QList<TKonfigDBRecord>& out, bool withData)
{
    out.clear();
    return exec(QStringLiteral(
                    "SELECT rowid, No, Name, DateSave, Version, DLField, Memo%1 FROM \"%2\" ORDER BY rowid")
                    .arg(withData ? QStringLiteral(", Data") : QString(), QString::fromLatin1(table_)),
                {}, &out);
}

bool TKonfigDBTable::Find(const QByteArray& no, TKonfigDBRecord& out)
{
    QList<TKonfigDBRecord> rows;
    // With ORDER BY rowid and LIMIT 1, the oldest of several records with the same number wins;
    // NOCASE folds only ASCII letters.
    if (!exec(QStringLiteral("SELECT rowid, No, Name, DateSave, Version, DLField, Memo, Data FROM \"%1\" "
                             "WHERE No = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                  .arg(QString::fromLatin1(table_)),
              {FromAnsi(no)}, &rows))
        return false;
    if (rows.isEmpty())
        return false;
    out = rows.first();
    return true;
}

bool TKonfigDBTable::Append(TKonfigDBRecord& record)
{
    // The insert's lastInsertId becomes record.RowId through insertedRow.
    return exec(QStringLiteral("INSERT INTO \"%1\" (No, Name, DateSave, Version, DLField, Memo, Data) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(table_)),
                {Text(record.No, NoSize), Text(record.Name, NameSize),
                 record.DateSave.toString(Qt::ISODateWithMs), Text(record.Version, VersionSize),
                 Text(record.DLField, DLFieldSize), record.Memo, record.Data},
                nullptr, &record.RowId);
}

bool TKonfigDBTable::Update(const TKonfigDBRecord& record)
{
    // Seven values fill the seven placeholders; Memo is left out and written only by SetMemo.
    return exec(QStringLiteral("UPDATE \"%1\" SET No = ?, Name = ?, DateSave = ?, Version = ?, DLField = ?, "
                               "Data = ? WHERE rowid = ?")
                    .arg(QString::fromLatin1(table_)),
                {Text(record.No, NoSize), Text(record.Name, NameSize),
                 record.DateSave.toString(Qt::ISODateWithMs), Text(record.Version, VersionSize),
                 Text(record.DLField, DLFieldSize), record.Data, record.RowId});
}

bool TKonfigDBTable::SetMemo(qint64 rowId, const QString& memo)
{
    return exec(QStringLiteral("UPDATE \"%1\" SET Memo = ? WHERE rowid = ?").arg(QString::fromLatin1(table_)),
                {memo, rowId});
}

bool TKonfigDBTable::Delete(qint64 rowId)
{
    return exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(QString::fromLatin1(table_)),
                {rowId});
}

bool TKonfigDBTable::Close()
{
    if (!inAction_)
        return true;
    // Cleared before the commit so the destructor does not roll back an action that has already
    // ended.
    inAction_ = false;
    if (exec(QStringLiteral("COMMIT"), {}))
        return true;
    // The rollback's own exec clears or replaces Error, so the commit's reason is kept and
    // restored for the caller.
    const QString why = Error;
    exec(QStringLiteral("ROLLBACK"), {});
    Error = why;
    return false;
}

std::unique_ptr<TKonfigDBTable> OpenKonfigDBTable(const QString& folder, QString& error)
{
    const QByteArray table = KonfigDBTableName() + '2';
    if (!KnownTableName(table))
        return nullptr;
    const QString connection = NewConnectionName();
    if (!OpenConnection(connection, folder, error))
        return nullptr;
    // After this point each early return frees t, whose destructor rolls back a started action and
    // removes the connection.
    std::unique_ptr<TKonfigDBTable> t(new TKonfigDBTable(connection, table));
    // Alone the action holds the database: another program's action makes
    // this one fail at once instead of waiting.
    if (!t->exec(QString::fromLatin1(MultiUserMode ? "BEGIN" : "BEGIN EXCLUSIVE"), {})) {
        error = t->Error;
        return nullptr;
    }
    t->inAction_ = true;
    // The table is created inside the action, so it persists only if Close commits.
    if (!t->exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (No TEXT NOT NULL, Name TEXT, DateSave TEXT, "
                           "Version TEXT, DLField TEXT, Memo TEXT, Data BLOB)")
                .arg(QString::fromLatin1(table)),
            {})) {
        error = t->Error;
        return nullptr;
    }
    return t;
}

bool KonfigDBTableExists(const QString& folder, QString& error)
{
    error.clear();
    // Checked first so that the question alone does not create an empty database file, which
    // opening it would do.
    if (!QFileInfo::exists(KonfigDBFilePath(folder)))
        return false;
    const QString connection = NewConnectionName();
    if (!OpenConnection(connection, folder, error))
        return false;
    bool exists = false;
    {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(QString::fromLatin1(KonfigDBTableName() + '2'));
        if (!q.exec())
            error = q.lastError().text();
        else
            exists = q.next();
    }
    CloseConnection(connection);
    return exists;
}

QByteArray StoredStationName(const QByteArray& no)
{
    QString error;
    std::unique_ptr<TKonfigDBTable> table = OpenKonfigDBTable(DataDir, error);
    TKonfigDBRecord record;
    // If the station is missing, the table is freed without Close; the rollback then drops nothing
    // but a table the open may have just created.
    if (!table || !table->Find(no, record))
        return {};
    table->Close();
    return record.Name;
}
