#include "platform/ParadoxTable.h"

#include <QFile>
#include <QSet>
#include <cmath>
#include <cstring>
// pxlib's header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

namespace platform {

namespace {

constexpr int DataBlockHeaderSize = 6;

quint16 U16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at])) | quint16(quint8(b[at + 1])) << 8;
}

qint16 S16(const QByteArray& b, int at)
{
    return qint16(U16(b, at));
}

quint32 U32(const QByteArray& b, int at)
{
    return quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16;
}

// The key stands in the common header, or, marked there by FF00FF00, in the
// data header of newer tables; pxlib stalls on some encrypted files.
bool Encrypted(const QByteArray& head)
{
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
    const qint64 blockSize = qint64(maxTableSize) * 0x400;
    if (recordSize > blockSize - DataBlockHeaderSize) {
        error = QStringLiteral("damaged table header");
        return -1;
    }
    QSet<int> seen;
    int records = 0;
    for (int block = firstBlock; block != 0;) {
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

void SilentErrors(pxdoc_t*, int, const char*, void*) {}

class PxlibTable final : public ParadoxTable
{
public:
    ~PxlibTable() override
    {
        if (doc_) {
            PX_close(doc_);
            PX_delete(doc_);
        }
    }

    bool Open(const QString& path, int records, QString& error)
    {
        static const bool booted = (PX_boot(), true);
        (void)booted;
        doc_ = PX_new3(SilentErrors, nullptr, nullptr, nullptr, nullptr);
        if (!doc_ || PX_open_file(doc_, QFile::encodeName(path).constData()) < 0) {
            error = QStringLiteral("cannot be opened as a table");
            return false;
        }
        if (doc_->px_head->px_encryption != 0) {
            error = QStringLiteral("the table is encrypted");
            return false;
        }
        records_ = std::min(records, PX_get_num_records(doc_));
        const int n = PX_get_num_fields(doc_);
        int offset = 0;
        for (int i = 0; i < n; ++i) {
            const pxfield_t* f = PX_get_field(doc_, i);
            fields_.append({QByteArray(f->px_fname), f->px_ftype, f->px_flen, offset});
            offset += f->px_flen;
        }
        if (offset > PX_get_recordsize(doc_)) {
            error = QStringLiteral("damaged field list");
            return false;
        }
        record_.resize(PX_get_recordsize(doc_));
        return true;
    }

    int RecordCount() const override { return records_; }

    int FieldIndex(const QByteArray& name) const override
    {
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    bool IsNumberField(int field) const override
    {
        if (field < 0 || field >= fields_.size())
            return false;
        switch (fields_[field].Type) {
        case pxfShort:
        case pxfLong:
        case pxfAutoInc:
        case pxfNumber:
            return true;
        default:
            return false;
        }
    }

    bool Text(int record, int field, QByteArray& value, QString& error) const override
    {
        value.clear();
        if (field < 0 || field >= fields_.size() || record < 0 || record >= records_) {
            error = QStringLiteral("no such field or record");
            return false;
        }
        if (loaded_ != record) {
            if (!PX_get_record(doc_, record, record_.data())) {
                error = QStringLiteral("record %1 cannot be read").arg(record + 1);
                return false;
            }
            loaded_ = record;
        }
        const Field& f = fields_[field];
        char* data = record_.data() + f.Offset;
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

private:
    struct Field
    {
        QByteArray Name;
        int Type;
        int Length;
        int Offset;
    };
    pxdoc_t* doc_ = nullptr;
    QList<Field> fields_;
    int records_ = 0;
    mutable QByteArray record_;
    mutable int loaded_ = -1;
};

} // namespace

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

} // namespace platform
