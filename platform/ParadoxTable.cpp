/*
 * Reads Paradox tables, appends to them and creates them, through pxlib. Before pxlib opens a
 * file, CheckStructure checks the header on its own and walks the block chain, which yields the
 * number of records the file truly holds. PxlibTable serves values for reading: it loads one
 * record at a time into a cached buffer and reads memo and blob contents directly from the
 * matching .MB file. PxlibAppendTable exposes only text and date fields, inserts whole records and
 * can delete the record it added last. CreateParadoxTable writes a new non-indexed table made of
 * such fields.
 */
#include "platform/ParadoxTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <cstring>
// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

namespace platform {

namespace {

// Every data block starts with 6 bytes. CheckStructure reads the next block number from bytes 0–1
// and a signed data-size value from bytes 4–5.
constexpr int DataBlockHeaderSize = 6;
// Memo and blob fields end in a pointer into the memo file: offset and
// index (4 bytes), length (4), modification number (2).
constexpr int BlobPointerSize = 10;
// The memo file is divided into blocks of this size. Pointers into block 0 are rejected.
constexpr qint64 MemoBlockSize = 4096;
// A block of the memo file that keeps up to 64 small blobs: 12 bytes of
// header, then 64 pointers of 5 bytes.
constexpr int SubBlockHeaderSize = 12;
constexpr int SubBlockPointers = 64;
constexpr int SubBlockPointerSize = 5;
// A single-blob block keeps its block count at bytes 1–2 and the blob length at bytes 3–6. The
// blob's data starts after these header bytes.
constexpr int SingleBlobHeaderSize = 9;
// Days from the start of the Julian day count to the day before 1 Jan 0001,
// where time stamps count from.
constexpr qint64 TimestampDayBase = 1721425;

// Little-endian: 0x34 0x12 gives 0x1234. The caller must make sure that at + 1 is inside b.
quint16 U16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

// Reinterprets the unsigned value as signed, so 0xFFFF becomes -1. CheckStructure treats a
// negative value as a block holding no records.
qint16 S16(const QByteArray& b, int at)
{
    return qint16(U16(b, at));
}

// Two little-endian halves, the low half first.
quint32 U32(const QByteArray& b, int at)
{
    return quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16;
}

// The key stands in the common header, or, marked there by FF00FF00, in the
// data header of newer tables; pxlib stalls on some encrypted files.
bool Encrypted(const QByteArray& head)
{
    // Any nonzero key means the table is encrypted. The marker value sends the check on to the
    // second location instead.
    constexpr quint32 KeyInDataHeader = 0xFF00FF00;
    const quint32 key = U32(head, 0x25);
    if (key != KeyInDataHeader)
        return key != 0;
    return U32(head, 0x5C) != 0;
}

// pxlib walks the block chain as the file states it and can loop or read
// past the end of a damaged file, so the chain is followed here first.
// Returns the number of records the chain holds, -1 with `error` when the
// file is unsound.
int CheckStructure(QFile& file, QString& error)
{
    const qint64 size = file.size();
    // This reads from the file's current position, so the file must have just been opened at
    // position 0.
    const QByteArray head = file.read(0x78);
    if (head.size() < 0x78) {
        error = QStringLiteral("file too short for a table header");
        return -1;
    }
    const int recordSize = U16(head, 0x00);
    const int headerSize = U16(head, 0x02);
    const int fileType = quint8(head[0x04]);
    const int maxTableSize = quint8(head[0x05]);
    const int fileBlocks = U16(head, 0x0C);
    const int firstBlock = U16(head, 0x0E);
    const int numFields = U16(head, 0x21);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) {
        error = QStringLiteral("not a data table");
        return -1;
    }
    if (Encrypted(head)) {
        error = QStringLiteral("the table is encrypted");
        return -1;
    }
    if (maxTableSize < 1 || maxTableSize > 32 || recordSize < 1 || numFields < 1 ||
        headerSize < 0x78 + 2 * numFields || headerSize > size) {
        error = QStringLiteral("damaged table header");
        return -1;
    }
    // The block size is maxTableSize kilobytes. For example, 2 gives 2048 bytes, and a record must
    // then fit in 2042 bytes.
    const qint64 blockSize = qint64(maxTableSize) * 0x400;
    if (recordSize > blockSize - DataBlockHeaderSize) {
        error = QStringLiteral("damaged table header");
        return -1;
    }
    // `seen` stops a chain that loops back on itself. A block number of 0 ends the chain.
    QSet<int> seen;
    int records = 0;
    for (int block = firstBlock; block != 0;) {
        // Block b lies at headerSize + (b − 1) × blockSize. For example, a header of 2048 bytes
        // with 2048-byte blocks puts block 3 at offset 6144.
        const qint64 at = headerSize + qint64(block - 1) * blockSize;
        if (block > fileBlocks || seen.contains(block) || at + blockSize > size) {
            error = QStringLiteral("damaged block chain");
            return -1;
        }
        seen.insert(block);
        file.seek(at);
        const QByteArray blockHead = file.read(DataBlockHeaderSize);
        if (blockHead.size() < DataBlockHeaderSize) {
            error = QStringLiteral("damaged block chain");
            return -1;
        }
        // A negative value means the block holds no records. Otherwise the block holds value ÷
        // recordSize + 1 records. For example, 100 with a record size of 50 gives 3 records.
        const int addDataSize = S16(blockHead, 4);
        if (addDataSize >= 0) {
            if (addDataSize + recordSize > blockSize - DataBlockHeaderSize) {
                error = QStringLiteral("damaged data block");
                return -1;
            }
            records += addDataSize / recordSize + 1;
        }
        block = U16(blockHead, 0);
    }
    return records;
}

// pxlib's messages are dropped; failures are detected from return values instead.
void SilentErrors(pxdoc_t*, int, const char*, void*) {}

// Opens an unencrypted table for reading or appending; `doc` is set even when
// this fails, for ClosePxDoc to free.
bool OpenPxDoc(pxdoc_t*& doc, const QString& path, QString& error)
{
    // PX_boot runs the first time this function is called, through the initialization of this
    // function's own static variable.
    static const bool booted = (PX_boot(), true);
    (void)booted;
    doc = PX_new3(SilentErrors, nullptr, nullptr, nullptr, nullptr);
    if (!doc || PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
        error = QStringLiteral("cannot be opened as a table");
        return false;
    }
    // This checks pxlib's own reading of the header, in addition to the check done in
    // CheckStructure.
    if (doc->px_head->px_encryption != 0) {
        error = QStringLiteral("the table is encrypted");
        return false;
    }
    return true;
}

// Accepts null. A document that was created but never opened is still closed and freed.
void ClosePxDoc(pxdoc_t* doc)
{
    if (doc) {
        PX_close(doc);
        PX_delete(doc);
    }
}

// The memo file beside a table: same name with ".MB", in any case.
QString MemoFilePath(const QString& tablePath)
{
    // The search includes hidden files and ignores case. For example, "T.DB" finds "t.mb". The
    // first match wins, and an empty path means there is no memo file.
    const QFileInfo info(tablePath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".MB");
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    return {};
}

// The bytes a field of the type needs at least; the readers below take that many.
int MinimumLength(int type)
{
    // Text and unknown types return 0, so only the caller's minLength applies to them.
    switch (type) {
    case pxfShort:
        return 2;
    case pxfDate:
    case pxfLong:
    case pxfAutoInc:
        return 4;
    case pxfNumber:
    case pxfTimestamp:
        return 8;
    case pxfMemoBLOb:
    case pxfBLOb:
        return BlobPointerSize;
    default:
        return 0;
    }
}

// A field of an open document and its place in a record.
struct PxField
{
    QByteArray Name;
    int Type;
    int Length;
    // The field's byte offset inside the record buffer, which is the sum of the lengths of the
    // fields before it.
    int Offset;
};

// The document's fields in record order; false when one is shorter than
// its kind needs or than minLength, or when they overrun the record.
bool ReadPxFields(pxdoc_t* doc, int minLength, QList<PxField>& fields, QString& error)
{
    // Offsets add up in field order. For example, lengths 10, 4 and 8 give offsets 0, 10 and 14,
    // and their total of 22 must not exceed the record size.
    const int n = PX_get_num_fields(doc);
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        const pxfield_t* f = PX_get_field(doc, i);
        if (f->px_flen < std::max(minLength, MinimumLength(f->px_ftype))) {
            error = QStringLiteral("damaged field list");
            return false;
        }
        fields.append({QByteArray(f->px_fname), f->px_ftype, f->px_flen, offset});
        offset += f->px_flen;
    }
    if (offset > PX_get_recordsize(doc)) {
        error = QStringLiteral("damaged field list");
        return false;
    }
    return true;
}

int PxFieldIndex(const QList<PxField>& fields, const QByteArray& name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ParadoxFieldKind KindOf(int type)
{
    switch (type) {
    case pxfAlpha:
        return ParadoxFieldKind::Text;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
    case pxfNumber:
        return ParadoxFieldKind::Number;
    case pxfMemoBLOb:
        return ParadoxFieldKind::Memo;
    case pxfBLOb:
        return ParadoxFieldKind::Blob;
    case pxfTimestamp:
        return ParadoxFieldKind::DateTime;
    case pxfDate:
        return ParadoxFieldKind::Date;
    default:
        return ParadoxFieldKind::Other;
    }
}

// A read-only view of a table. Each const reader goes through load, which keeps one record in
// record_ and its index in loaded_. This is why those members are mutable.
class PxlibTable final : public ParadoxTable
{
public:
    ~PxlibTable() override { ClosePxDoc(doc_); }

    bool Open(const QString& path, int records, QString& error)
    {
        if (!OpenPxDoc(doc_, path, error))
            return false;
        // Takes the smaller of the count from the block chain and pxlib's count, so no read goes
        // beyond the records the chain holds.
        records_ = std::min(records, PX_get_num_records(doc_));
        if (!ReadPxFields(doc_, 0, fields_, error))
            return false;
        record_.resize(PX_get_recordsize(doc_));
        // A memo file is optional. If one exists it must open, and without one Bytes fails only
        // for values that are stored outside the record.
        if (const QString memo = MemoFilePath(path); !memo.isEmpty()) {
            memo_.setFileName(memo);
            if (!memo_.open(QIODevice::ReadOnly)) {
                error = QStringLiteral("the memo file cannot be opened: %1").arg(memo_.errorString());
                return false;
            }
        }
        return true;
    }

    int RecordCount() const override { return records_; }

    int FieldIndex(const QByteArray& name) const override { return PxFieldIndex(fields_, name); }

    ParadoxFieldKind FieldKind(int field) const override
    {
        if (field < 0 || field >= fields_.size())
            return ParadoxFieldKind::Other;
        return KindOf(fields_[field].Type);
    }

    // Numbers are formatted as text. If pxlib cannot decode a value, the result is empty text and
    // the call still succeeds.
    bool Text(int record, int field, QByteArray& value, QString& error) const override
    {
        value.clear();
        char* data = load(record, field, error);
        if (!data)
            return false;
        const PxField& f = fields_[field];
        switch (f.Type) {
        case pxfAlpha: {
            // Not through pxlib: it would recode the bytes.
            const int len = int(strnlen(data, size_t(f.Length)));
            value = QByteArray(data, len);
            return true;
        }
        case pxfShort: {
            short v = 0;
            if (PX_get_data_short(doc_, data, f.Length, &v) > 0)
                value = QByteArray::number(v);
            return true;
        }
        case pxfLong:
        case pxfAutoInc: {
            long v = 0;
            if (PX_get_data_long(doc_, data, f.Length, &v) > 0)
                value = QByteArray::number(qint64(v));
            return true;
        }
        case pxfNumber: {
            double v = 0;
            if (PX_get_data_double(doc_, data, f.Length, &v) > 0 && std::isfinite(v))
                value = QByteArray::number(v, 'g', 15);
            return true;
        }
        default:
            error = QStringLiteral("field %1 is neither text nor number").arg(QString::fromLatin1(f.Name));
            return false;
        }
    }

    bool Bytes(int record, int field, QByteArray& value, QString& error) const override
    {
        value.clear();
        const char* data = load(record, field, error);
        if (!data)
            return false;
        const PxField& f = fields_[field];
        const ParadoxFieldKind kind = KindOf(f.Type);
        if (kind != ParadoxFieldKind::Memo && kind != ParadoxFieldKind::Blob) {
            error = QStringLiteral("field %1 is no memo or blob").arg(QString::fromLatin1(f.Name));
            return false;
        }
        // The pointer occupies the field's last 10 bytes. A value no longer than the bytes before
        // it is stored in the record itself. For example, with a field length of 30 there are 20
        // leading bytes: a size of 12 takes the first 12 bytes of the field, while a size of 40 is
        // read from the memo file.
        const int leader = f.Length - BlobPointerSize;
        const QByteArray pointer(data + leader, BlobPointerSize);
        const quint32 where = U32(pointer, 0);
        const quint32 size = U32(pointer, 4);
        if (size == 0)
            return true;
        if (size <= quint32(leader)) {
            value = QByteArray(data, int(size));
            return true;
        }
        if (!memo_.isOpen()) {
            error = QStringLiteral("the memo file is missing");
            return false;
        }
        if (!readMemo(where, size, value)) {
            value.clear();
            error = QStringLiteral("record %1: field %2 does not fit the memo file")
                        .arg(record + 1)
                        .arg(QString::fromLatin1(f.Name));
            return false;
        }
        return true;
    }

    bool DateTime(int record, int field, QDateTime& value, QString& error) const override
    {
        value = QDateTime();
        char* data = load(record, field, error);
        if (!data)
            return false;
        const PxField& f = fields_[field];
        if (KindOf(f.Type) != ParadoxFieldKind::DateTime) {
            error = QStringLiteral("field %1 is no time stamp").arg(QString::fromLatin1(f.Name));
            return false;
        }
        double ms = 0;
        // If no value can be decoded, the call leaves a null QDateTime and still succeeds.
        if (PX_get_data_double(doc_, data, 8, &ms) <= 0)
            return true;
        // Milliseconds since the start of 1 Jan 0001; day 1 is that day.
        constexpr double msPerDay = 86400000.0;
        // Values below one full day are rejected, because day 1 is the first valid day.
        if (!std::isfinite(ms) || ms < msPerDay || ms > 3652059.0 * msPerDay + msPerDay) {
            error = QStringLiteral("record %1: field %2 holds no date")
                        .arg(record + 1)
                        .arg(QString::fromLatin1(f.Name));
            return false;
        }
        // Any fraction of a millisecond is dropped. For example, 1.5 days in milliseconds gives
        // day 1, which is Julian day 1721426, and 43200000 ms into the day, which is noon.
        const qint64 whole = qint64(std::floor(ms));
        const qint64 days = whole / qint64(msPerDay);
        const QDate date = QDate::fromJulianDay(days + TimestampDayBase);
        value = QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(whole % qint64(msPerDay))));
        return true;
    }

private:
    // The record's bytes at the field, loading the record when needed;
    // nullptr with `error` set when there is no such field or record.
    char* load(int record, int field, QString& error) const
    {
        // The bounds come from the checked record count and the field list, so a pointer is
        // returned only for a known field of a record that was read.
        if (field < 0 || field >= fields_.size() || record < 0 || record >= records_) {
            error = QStringLiteral("no such field or record");
            return nullptr;
        }
        if (loaded_ != record) {
            // loaded_ is cleared before the read, so a failed read never leaves the buffer tied to
            // a record.
            loaded_ = -1;
            if (!PX_get_record(doc_, record, record_.data())) {
                error = QStringLiteral("record %1 cannot be read").arg(record + 1);
                return nullptr;
            }
            loaded_ = record;
        }
        return record_.data() + fields_[field].Offset;
    }

    // Reads `size` bytes at the memo file's place the pointer names; false
    // when the block there is not what the pointer says or the bytes lie
    // beyond the file.
    bool readMemo(quint32 where, quint32 size, QByteArray& value) const
    {
        const qint64 fileSize = memo_.size();
        // The low byte of the pointer is an index and the rest gives the block's file offset. For
        // example, 0x3005 means block offset 12288 and index 5.
        const qint64 block = where & 0xffffff00u;
        const int index = int(where & 0xffu);
        // Block 0 is the file's header.
        if (block < MemoBlockSize || block + SubBlockHeaderSize > fileSize)
            return false;
        QByteArray head;
        if (!readAt(block, SubBlockHeaderSize, head))
            return false;
        const int type = quint8(head[0]);
        qint64 start = 0;
        if (type == 2) {
            // One blob over one or more blocks.
            const qint64 blocks = U16(head, 1);
            // A single blob must carry index 0xFF and the same length as the pointer states, and
            // it must fit within the blocks its header claims.
            if (index != 0xff || U32(head, 3) != size ||
                SingleBlobHeaderSize + qint64(size) > blocks * MemoBlockSize)
                return false;
            start = block + SingleBlobHeaderSize;
        } else if (type == 3) {
            // Up to 64 small blobs in one block, each placed by a pointer.
            if (index >= SubBlockPointers)
                return false;
            QByteArray ptr;
            if (!readAt(block + SubBlockHeaderSize + qint64(index) * SubBlockPointerSize, SubBlockPointerSize,
                        ptr))
                return false;
            // The pointer entry gives the offset in 16-byte units, the number of units, and the
            // bytes used in the last unit. For example, 3 units with 5 bytes used give (3 − 1) ×
            // 16 + 5 = 37 bytes, which must equal size.
            const qint64 offset = qint64(quint8(ptr[0])) * 16;
            const int units = quint8(ptr[1]);
            const int rest = quint8(ptr[4]);
            // The data must start beyond the pointer table, which is 12 + 64 × 5 = 332 bytes, and
            // must end within its 4096-byte block.
            if (units < 1 || rest < 1 || rest > 16 || quint32((units - 1) * 16 + rest) != size ||
                offset < SubBlockHeaderSize + SubBlockPointers * SubBlockPointerSize ||
                offset + qint64(size) > MemoBlockSize)
                return false;
            start = block + offset;
        } else {
            return false;
        }
        return start + qint64(size) <= fileSize && readAt(start, qint64(size), value);
    }

    bool readAt(qint64 at, qint64 length, QByteArray& out) const
    {
        // The range must lie inside the file and the read must return exactly `length` bytes.
        if (at < 0 || at + length > memo_.size() || !memo_.seek(at))
            return false;
        out = memo_.read(length);
        return out.size() == length;
    }

    pxdoc_t* doc_ = nullptr;
    QList<PxField> fields_;
    int records_ = 0;
    mutable QByteArray record_;
    mutable int loaded_ = -1;
    mutable QFile memo_;
};

} // namespace

// The file is opened read-only only for the structure check and is closed again. pxlib then opens
// the table with its own handle.
std::unique_ptr<ParadoxTable> OpenParadoxTable(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return nullptr;
    }
    const int records = CheckStructure(file, error);
    file.close();
    if (records < 0)
        return nullptr;
    auto table = std::make_unique<PxlibTable>();
    if (!table->Open(path, records, error))
        return nullptr;
    return table;
}

namespace {

// Days of a Paradox date count from 1 Jan 0001 as day 1.
constexpr qint64 DateDayBase = TimestampDayBase;

// A table opened for appending. It exposes only text and date fields and reports every other field
// as Other. appended_ remembers the record inserted last so that RemoveAppended can delete it.
class PxlibAppendTable final : public RecordTable
{
public:
    ~PxlibAppendTable() override { ClosePxDoc(doc_); }

    bool Open(const QString& path, int records, QString& error)
    {
        if (!OpenPxDoc(doc_, path, error))
            return false;
        // Unlike the reader, this requires pxlib's count to match the block chain exactly before
        // anything is written.
        if (PX_get_num_records(doc_) != records) {
            error = QStringLiteral("damaged table header");
            return false;
        }
        // A minimum length of 1 rejects fields of length 0.
        if (!ReadPxFields(doc_, 1, fields_, error))
            return false;
        record_.resize(PX_get_recordsize(doc_));
        return true;
    }

    int RecordCount() const override { return PX_get_num_records(doc_); }

    int FieldIndex(const QByteArray& name) const override { return PxFieldIndex(fields_, name); }

    ParadoxFieldKind FieldKind(int field) const override
    {
        if (field < 0 || field >= fields_.size())
            return ParadoxFieldKind::Other;
        const ParadoxFieldKind kind = KindOf(fields_[field].Type);
        return kind == ParadoxFieldKind::Text || kind == ParadoxFieldKind::Date ? kind
                                                                                : ParadoxFieldKind::Other;
    }

    bool Text(int record, int field, QByteArray& value, QString& error) const override
    {
        value.clear();
        if (FieldKind(field) != ParadoxFieldKind::Text || record < 0 || record >= RecordCount()) {
            error = QStringLiteral("no such text field or record");
            return false;
        }
        // Reads through pxlib on every call; there is no record cache here.
        if (!PX_get_record(doc_, record, record_.data())) {
            error = QStringLiteral("record %1 cannot be read").arg(record + 1);
            return false;
        }
        const PxField& f = fields_[field];
        const char* data = record_.constData() + f.Offset;
        value = QByteArray(data, int(strnlen(data, size_t(f.Length))));
        return true;
    }

    bool Append(const QList<TableValue>& values, QString& error) override
    {
        const int n = int(fields_.size());
        QList<pxval_t> cells(n);
        QList<QByteArray> texts(n);
        QList<pxval_t*> pointers(n);
        // Every field starts as null with its own type, so fields without a value are stored
        // empty.
        for (int i = 0; i < n; ++i) {
            cells[i] = {};
            cells[i].isnull = 1;
            cells[i].type = fields_[i].Type;
            pointers[i] = &cells[i];
        }
        for (const TableValue& v : values) {
            if (v.Field < 0 || v.Field >= n) {
                error = QStringLiteral("no such field");
                return false;
            }
            pxval_t& cell = cells[v.Field];
            const PxField& f = fields_[v.Field];
            if (f.Type == pxfAlpha) {
                // Text is cut to the field length. For example, "abcdefg" in a 5-byte field
                // becomes "abcde". The bytes live in `texts` so that the cell's pointer stays
                // valid until the insert, and empty text stays null.
                texts[v.Field] = v.Text.left(f.Length);
                cell.isnull = texts[v.Field].isEmpty();
                cell.value.str.val = texts[v.Field].data();
                cell.value.str.len = int(texts[v.Field].size());
            } else if (f.Type == pxfDate) {
                // A date is stored as the day number counted from DateDayBase. An invalid date
                // stays null.
                cell.isnull = !v.Date.isValid();
                if (v.Date.isValid())
                    cell.value.lval = long(v.Date.toJulianDay() - DateDayBase);
            } else {
                // A value for a field that is neither text nor date stops the call before anything
                // is inserted.
                error = QStringLiteral("field %1 is neither text nor date").arg(QString::fromLatin1(f.Name));
                return false;
            }
        }
        const int before = RecordCount();
        const int at = PX_insert_record(doc_, pointers.data());
        // Success requires a valid position and a record count that grew by exactly one.
        if (at < 0 || RecordCount() != before + 1) {
            error = QStringLiteral("the record cannot be added");
            return false;
        }
        appended_ = at;
        return true;
    }

    bool RemoveAppended(QString& error) override
    {
        // Deletes only the record inserted last. After a success appended_ is -1, so a second call
        // fails.
        if (appended_ < 0 || PX_delete_record(doc_, appended_) < 0) {
            error = QStringLiteral("the record cannot be removed");
            return false;
        }
        appended_ = -1;
        return true;
    }

private:
    pxdoc_t* doc_ = nullptr;
    QList<PxField> fields_;
    mutable QByteArray record_;
    int appended_ = -1;
};

} // namespace

bool CreateParadoxTable(const QString& path, const QList<TableField>& fields, QString& error)
{
    // PX_boot runs the first time this function is called, through this function's own static
    // variable.
    static const bool booted = (PX_boot(), true);
    (void)booted;
    pxdoc_t* doc = PX_new3(SilentErrors, nullptr, nullptr, nullptr, nullptr);
    if (!doc) {
        error = QStringLiteral("out of memory");
        return false;
    }
    const int n = int(fields.size());
    // pxlib frees the field list with the document.
    auto* pxf = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(n), "new table fields"));
    for (int i = 0; i < n; ++i) {
        pxf[i].px_fname = PX_strdup(doc, fields[i].Name.constData());
        const bool date = fields[i].Kind == ParadoxFieldKind::Date;
        pxf[i].px_ftype = char(date ? pxfDate : pxfAlpha);
        // Date fields always take 4 bytes; text fields use the length the caller gave.
        pxf[i].px_flen = date ? 4 : fields[i].Length;
        pxf[i].px_fdc = 0;
    }
    const bool ok =
        PX_create_file(doc, pxf, n, QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) >= 0;
    // The document is closed only when the file was created, and it is freed in both cases.
    if (ok)
        PX_close(doc);
    else
        error = QStringLiteral("the table cannot be created");
    PX_delete(doc);
    return ok;
}

std::unique_ptr<RecordTable> OpenParadoxTableForAppend(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.exists()) {
        error = QStringLiteral("the table is missing");
        return nullptr;
    }
    // The file is opened for writing only to check the structure, so a table that cannot be
    // written fails before pxlib opens it. The file is closed again afterwards.
    if (!file.open(QIODevice::ReadWrite)) {
        error = file.errorString();
        return nullptr;
    }
    const int records = CheckStructure(file, error);
    file.close();
    if (records < 0)
        return nullptr;
    auto table = std::make_unique<PxlibAppendTable>();
    if (!table->Open(path, records, error))
        return nullptr;
    return table;
}

} // namespace platform
