// Appending to a dBase table of the data-management software through
// shapelib's DBF functions.
#include "platform/ParadoxTable.h"

#include <QFile>
#include <shapefil.h>

namespace platform {

namespace {

// Reads `bytes` bytes starting at `at` as an unsigned little-endian number, walking from the
// highest byte down and shifting each one in. For example, the bytes 0x10 0x02 with bytes = 2 give
// 0x0210 = 528. The caller must make sure that at + bytes lies within b.
quint32 LE(const QByteArray& b, int at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// shapelib trusts the header; its counts and lengths are checked against
// the file first.
bool CheckDBaseHeader(const QString& path, int& recordLength, QString& error)
{
    // The file is opened for reading and writing, so a table that cannot be written fails here,
    // before shapelib ever sees it. The QFile closes when it goes out of scope.
    QFile file(path);
    if (!file.exists()) {
        error = QStringLiteral("the table is missing");
        return false;
    }
    if (!file.open(QIODevice::ReadWrite)) {
        error = file.errorString();
        return false;
    }
    const QByteArray head = file.read(32);
    // A header shorter than 32 bytes leaves every value 0, and the check below then rejects it.
    // The record count comes from bytes 4–7, the header length from bytes 8–9 and the record
    // length from bytes 10–11.
    const qint64 records = head.size() == 32 ? LE(head, 4, 4) : 0;
    const qint64 headerLength = head.size() == 32 ? LE(head, 8, 2) : 0;
    recordLength = head.size() == 32 ? int(LE(head, 10, 2)) : 0;
    // The stated records must fit in the file. For example, a header length of 97 with 10 records
    // of 50 bytes needs at least 597 bytes, so a 590-byte file is rejected.
    if (head.size() < 32 || headerLength < 33 || recordLength < 1 ||
        headerLength + records * qint64(recordLength) > file.size()) {
        error = QStringLiteral("damaged table header");
        return false;
    }
    return true;
}

// A dBase table that is opened for appending. The factory returns it only after Open has
// succeeded, so dbf_ is set for every other member. appended_ records the last added record so
// that RemoveAppended can undo it.
class ShapelibAppendTable final : public RecordTable
{
public:
    ~ShapelibAppendTable() override
    {
        if (dbf_)
            DBFClose(dbf_);
    }

    bool Open(const QString& path, int recordLength, QString& error)
    {
        // "rb+" opens the table for reading and update. If this fails, dbf_ stays null and the
        // destructor skips DBFClose.
        dbf_ = DBFOpen(QFile::encodeName(path).constData(), "rb+");
        if (!dbf_) {
            error = QStringLiteral("cannot be opened as a dBase table");
            return false;
        }
        // The widths of all fields plus the deletion mark must fit the record length taken from
        // the header. For example, fields of widths 10 and 8 give 19, so a record length of 18 is
        // rejected.
        int sum = 1; // the deletion mark
        for (int i = 0; i < DBFGetFieldCount(dbf_); ++i) {
            char name[12] = {};
            int width = 0, decimals = 0;
            DBFGetFieldInfo(dbf_, i, name, &width, &decimals);
            if (width < 1) {
                error = QStringLiteral("damaged field list");
                return false;
            }
            sum += width;
        }
        if (sum > recordLength) {
            error = QStringLiteral("damaged field list");
            return false;
        }
        return true;
    }

    int RecordCount() const override { return DBFGetRecordCount(dbf_); }

    // The 12-byte buffer is zero-filled before each call. The first field whose name matches,
    // ignoring case, wins; -1 means no field matched.
    int FieldIndex(const QByteArray& name) const override
    {
        for (int i = 0; i < DBFGetFieldCount(dbf_); ++i) {
            char field[12] = {};
            DBFGetFieldInfo(dbf_, i, field, nullptr, nullptr);
            if (name.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Only native types C and D are usable. Every other type maps to Other, so Append rejects
    // values for those fields.
    ParadoxFieldKind FieldKind(int field) const override
    {
        if (field < 0 || field >= DBFGetFieldCount(dbf_))
            return ParadoxFieldKind::Other;
        switch (DBFGetNativeFieldType(dbf_, field)) {
        case 'C':
            return ParadoxFieldKind::Text;
        case 'D':
            return ParadoxFieldKind::Date;
        default:
            return ParadoxFieldKind::Other;
        }
    }

    bool Text(int record, int field, QByteArray& value, QString& error) const override
    {
        value.clear();
        if (FieldKind(field) != ParadoxFieldKind::Text || record < 0 || record >= RecordCount()) {
            error = QStringLiteral("no such text field or record");
            return false;
        }
        // A record marked as deleted reads as empty text and still succeeds. A record removed
        // through RemoveAppended therefore reads as blank.
        if (DBFIsRecordDeleted(dbf_, record))
            return true;
        const char* text = DBFReadStringAttribute(dbf_, record, field);
        if (!text) {
            error = QStringLiteral("record %1 cannot be read").arg(record + 1);
            return false;
        }
        value = QByteArray(text).trimmed();
        return true;
    }

    // Values go into the record whose index equals the current count, which makes shapelib add a
    // new record. When two values name the same field, the later one wins. Any field without a
    // value, or any date field with an invalid date, is written as NULL.
    bool Append(const QList<TableValue>& values, QString& error) override
    {
        const int record = RecordCount();
        const int n = DBFGetFieldCount(dbf_);
        QList<const TableValue*> byField(n, nullptr);
        for (const TableValue& v : values) {
            if (v.Field < 0 || v.Field >= n || FieldKind(v.Field) == ParadoxFieldKind::Other) {
                error = QStringLiteral("no such text or date field");
                return false;
            }
            byField[v.Field] = &v;
        }
        // `ok` is combined after each call, so every field is still written even after one write
        // fails.
        bool ok = true;
        for (int i = 0; i < n; ++i) {
            const TableValue* v = byField[i];
            if (!v || (FieldKind(i) == ParadoxFieldKind::Date && !v->Date.isValid()))
                ok = DBFWriteNULLAttribute(dbf_, record, i) && ok;
            else if (FieldKind(i) == ParadoxFieldKind::Date) {
                // Dates are stored as eight digits: the year, then the month, then the day.
                QByteArray date = v->Date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                ok = DBFWriteAttributeDirectly(dbf_, record, i, date.data()) && ok;
            } else
                ok = DBFWriteStringAttribute(dbf_, record, i, v->Text.constData()) && ok;
        }
        // The record count must have grown by exactly one. Otherwise no record was added and there
        // is nothing to undo.
        if (RecordCount() != record + 1) {
            error = QStringLiteral("the record cannot be added");
            return false;
        }
        // The record now exists even if some field failed to write. It is therefore remembered
        // first, so that it can be marked as deleted right away.
        appended_ = record;
        if (!ok) {
            QString ignored;
            RemoveAppended(ignored);
            error = QStringLiteral("the record cannot be written");
            return false;
        }
        return true;
    }

    bool RemoveAppended(QString& error) override
    {
        // dBase keeps a removed record with its deletion mark.
        if (appended_ < 0 || !DBFMarkRecordDeleted(dbf_, appended_, 1)) {
            error = QStringLiteral("the record cannot be removed");
            return false;
        }
        appended_ = -1;
        return true;
    }

private:
    DBFHandle dbf_ = nullptr;
    int appended_ = -1;
};

} // namespace

// The raw header is checked before shapelib opens the file. On any failure this returns nullptr
// and sets `error`.
std::unique_ptr<RecordTable> OpenDBaseTableForAppend(const QString& path, QString& error)
{
    int recordLength = 0;
    if (!CheckDBaseHeader(path, recordLength, error))
        return nullptr;
    auto table = std::make_unique<ShapelibAppendTable>();
    if (!table->Open(path, recordLength, error))
        return nullptr;
    return table;
}

} // namespace platform
