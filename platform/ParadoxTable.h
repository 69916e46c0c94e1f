#pragma once
// Access to Paradox tables of other programs (the data-management software's
// workspace tables, earlier versions' databases): reading, and appending to
// the workspace's file table, which may also be a dBase table. Fields are
// found by name without regard to case; texts stay the bytes of the file.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace platform {

// What a field holds, as far as the readers below tell them apart.
enum class ParadoxFieldKind {
    Text,     // alpha
    Number,   // short, long, number, counter
    Memo,     // memo (plain text kept in the memo file)
    Blob,     // binary large object (kept in the memo file)
    DateTime, // time stamp
    Date,     // date without time
    Other,
};

class ParadoxTable
{
public:
    virtual ~ParadoxTable() = default;

    virtual int RecordCount() const = 0;
    // Index of the field, -1 when the table has none of that name.
    virtual int FieldIndex(const QByteArray& name) const = 0;
    virtual ParadoxFieldKind FieldKind(int field) const = 0;
    // Whether the field holds numbers (short, long, number, counter).
    bool IsNumberField(int field) const { return FieldKind(field) == ParadoxFieldKind::Number; }
    // The field as text: alpha fields as stored (without the padding zeros),
    // number fields written out in decimal, an empty field as empty text.
    // False, with `error` set, for a field of another kind or a record that
    // cannot be read.
    virtual bool Text(int record, int field, QByteArray& value, QString& error) const = 0;
    // The bytes of a memo or blob field, from the record or the memo file
    // beside the table; empty for an empty field. False, with `error` set,
    // for a field of another kind, a missing memo file or a pointer or
    // length that does not fit the memo file.
    virtual bool Bytes(int record, int field, QByteArray& value, QString& error) const = 0;
    // A time stamp field as local time; an invalid QDateTime for an empty
    // field. False, with `error` set, for a field of another kind or a value
    // outside the calendar.
    virtual bool DateTime(int record, int field, QDateTime& value, QString& error) const = 0;
};

// Opens a table for reading; nullptr with `error` set when the file is
// missing, is no data table, is encrypted or fails the structure check. The
// memo file (same name, ".MB", found without regard to case) is opened with
// it when it exists.
std::unique_ptr<ParadoxTable> OpenParadoxTable(const QString& path, QString& error);

// A field of a table to create, or a value of a record to append.
struct TableField
{
    QByteArray Name;
    ParadoxFieldKind Kind; // Text or Date
    int Length = 0;        // text fields
};
struct TableValue
{
    int Field = -1;
    QByteArray Text; // text fields, cut to the field's length
    QDate Date;      // date fields; invalid leaves the field empty
};

// A table that takes new records at its end: a Paradox table (pxlib) or a
// dBase table (shapelib). Fields not given in a record stay empty.
class RecordTable
{
public:
    virtual ~RecordTable() = default;
    virtual int RecordCount() const = 0;
    virtual int FieldIndex(const QByteArray& name) const = 0;
    // Text, Date or Other.
    virtual ParadoxFieldKind FieldKind(int field) const = 0;
    // A text field as stored without its padding; a removed record reads
    // as empty. False, with `error`, for another kind or a bad record.
    virtual bool Text(int record, int field, QByteArray& value, QString& error) const = 0;
    virtual bool Append(const QList<TableValue>& values, QString& error) = 0;
    // Takes back the record the last Append added.
    virtual bool RemoveAppended(QString& error) = 0;
};

// Creates a new, empty Paradox table (level 7) with the fields in order.
bool CreateParadoxTable(const QString& path, const QList<TableField>& fields, QString& error);
// Opens a Paradox table for appending, after the structure check of the reader.
std::unique_ptr<RecordTable> OpenParadoxTableForAppend(const QString& path, QString& error);
// Opens a dBase table for appending; its header is checked against the file.
std::unique_ptr<RecordTable> OpenDBaseTableForAppend(const QString& path, QString& error);

} // namespace platform
