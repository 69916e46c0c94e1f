#pragma once
// Read-only access to Paradox tables of other programs (the data-management
// software's workspace tables, earlier versions' databases). Fields are found
// by name without regard to case; texts stay the bytes of the file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace platform {

class ParadoxTable
{
public:
    virtual ~ParadoxTable() = default;

    virtual int RecordCount() const = 0;
    // Index of the field, -1 when the table has none of that name.
    virtual int FieldIndex(const QByteArray& name) const = 0;
    // Whether the field holds numbers (short, long, number, counter).
    virtual bool IsNumberField(int field) const = 0;
    // The field as text: alpha fields as stored (without the padding zeros),
    // number fields written out in decimal, an empty field as empty text.
    // False, with `error` set, for a field of another kind or a record that
    // cannot be read.
    virtual bool Text(int record, int field, QByteArray& value, QString& error) const = 0;
};

// Opens a table for reading; nullptr with `error` set when the file is
// missing, is no data table, is encrypted or fails the structure check.
std::unique_ptr<ParadoxTable> OpenParadoxTable(const QString& path, QString& error);

} // namespace platform
