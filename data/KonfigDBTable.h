#pragma once
// The configuration database: one SQLite file in the data folder with one
// table per logger family ("BrixCnf2", "ZelvaneCnf2", "KX1000Cnf2"), one
// record per station with the binary configuration file, its name, the time
// it was saved, the device version and code and the user's comment.
//
// A table is open only for one action. Outside the multi-user mode the
// action holds the database exclusively, so a database another process
// holds cannot be opened; in the multi-user mode it is shared.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

struct TKonfigDBRecord
{
    qint64 RowId = 0;   // the record's place in its table (0: not stored)
    QByteArray No;      // station number (at most 10 characters), the key
    QByteArray Name;    // station name (at most 40)
    QDateTime DateSave; // time of saving
    QByteArray Version; // device version (at most 10)
    QByteArray DLField; // device code "02500", "02700", "02800", "02801" (at most 250)
    QString Memo;       // the user's comment
    QByteArray Data;    // the whole binary configuration file
};

// Base name of the selected family's table: "ZelvaneCnf" for the type-27
// family, else "KX1000Cnf" for the IP family, else "BrixCnf"; the current
// table is this name followed by "2".
QByteArray KonfigDBTableName();

// The database file in a folder (which ends with '/').
QString KonfigDBFilePath(const QString& folder);

// Device code of the selected family as StoreKonfigInDB writes it.
QByteArray KonfigDBDeviceCode();

class TKonfigDBTable
{
public:
    ~TKonfigDBTable();
    TKonfigDBTable(const TKonfigDBTable&) = delete;
    TKonfigDBTable& operator=(const TKonfigDBTable&) = delete;

    // "BrixCnf2", "ZelvaneCnf2" or "KX1000Cnf2".
    const QByteArray& Name() const { return table_; }

    // Every record from the first; without `withData` the Data stays empty.
    bool Records(QList<TKonfigDBRecord>& out, bool withData);
    // The first record whose number equals `no` without regard to case;
    // false with Error empty when there is none.
    bool Find(const QByteArray& no, TKonfigDBRecord& out);
    // Appends the record (RowId is set); texts longer than their fields are cut.
    bool Append(TKonfigDBRecord& record);
    // Writes every field but the Memo of the record at RowId.
    bool Update(const TKonfigDBRecord& record);
    bool SetMemo(qint64 rowId, const QString& memo);
    bool Delete(qint64 rowId);

    // Ends the action keeping its changes; false with Error when that fails
    // (the changes are then dropped). A table freed without it drops them.
    bool Close();

    // The last database error, empty when there was none.
    QString Error;

private:
    friend std::unique_ptr<TKonfigDBTable> OpenKonfigDBTable(const QString& folder, QString& error);
    TKonfigDBTable(const QString& connection, const QByteArray& table);
    bool exec(const QString& sql, const QList<QVariant>& values, QList<TKonfigDBRecord>* rows = nullptr,
              qint64* insertedRow = nullptr);

    QString connection_;
    QByteArray table_;
    bool inAction_ = false;
};

// Opens the selected family's table in the database of `folder`, creating
// both when missing; nullptr with `error` set (the database's own text) when
// the database cannot be opened or another process holds it.
std::unique_ptr<TKonfigDBTable> OpenKonfigDBTable(const QString& folder, QString& error);

// Whether the selected family's table exists in the database of `folder`;
// false with `error` set when that cannot be told.
bool KonfigDBTableExists(const QString& folder, QString& error);

// Name of the station stored under `no` (compared without regard to case)
// in the selected family's table of the data folder; empty when there is
// none or the table cannot be opened.
QByteArray StoredStationName(const QByteArray& no);

// The stored record's texts as the fields keep them.
QByteArray KonfigDBFieldText(const QByteArray& text, int size);
