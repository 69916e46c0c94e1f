#pragma once
// Storage files as the IP loggers keep them: gzip data and spectrum records.
#include <QByteArray>
#include <cstring>
#include <zlib.h>

// gzip data made by zlib itself; a name puts the optional file name field
// into the header.
inline QByteArray Gzip(const QByteArray& data, const char* name = nullptr)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    gz_header header;
    std::memset(&header, 0, sizeof header);
    QByteArray nameBytes(name ? name : "");
    if (name) {
        header.name = reinterpret_cast<Bytef*>(nameBytes.data());
        deflateSetHeader(&zs, &header);
    }
    QByteArray out(int(deflateBound(&zs, uLong(data.size()))) + 64 + int(nameBytes.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

inline QByteArray LE32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// One spectrum record: length, 14-character stamp, flag bytes, 2 more, payload.
inline QByteArray PsfRecord(const QByteArray& stamp, const QByteArray& payload, bool compressed)
{
    return LE32(quint32(payload.size())) + stamp + QByteArray(compressed ? "\1\0" : "\0\0", 2) +
           QByteArray(2, '\0') + payload;
}
