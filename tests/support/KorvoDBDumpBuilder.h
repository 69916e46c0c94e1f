#pragma once
// Builds dumps of the IP logger's flash database: sectors of 16 KB with
// their time and channel bitmap, entries of the five content types placed
// one after the other in a sector, and the NEXT/PREV links of a chain,
// which a test can then spoil byte by byte.
#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <cstring>

class TKorvoDumpBuilder
{
public:
    static constexpr int SectorSize = 0x4000;
    static constexpr quint32 None = 0xFFFFFFFF;

    // An erased dump of `sectors` sectors (the file size is rounded up to 64 KB).
    explicit TKorvoDumpBuilder(int sectors = 152)
        : Bytes(((sectors * SectorSize + 0xFFFF) / 0x10000) * 0x10000, char(0xFF)), fill_(sectors, 20)
    {
    }

    QByteArray Bytes;

    // Sector time and the channels whose bit is cleared.
    void Sector(int s, quint32 time, const QList<int>& channels = {})
    {
        U32(s * SectorSize, time);
        for (int c : channels)
            Bytes[s * SectorSize + 4 + (c - 1) / 8] =
                char(uchar(Bytes[s * SectorSize + 4 + (c - 1) / 8]) & ~(1 << ((c - 1) % 8)));
    }

    // Entries, placed after the sector's last one; the file offset.
    quint32 Value(int s, int channel, quint32 time, float value, quint16 status = 0)
    {
        QByteArray p(6, '\0');
        std::memcpy(p.data(), &value, 4);
        qToLittleEndian<quint16>(status, p.data() + 4);
        return Entry(s, channel, 1, time, p);
    }
    quint32 Params(int s, int channel, quint32 time, qint32 storage, qint32 sampling, quint16 decimals,
                   quint16 flags = 0)
    {
        QByteArray p(22, '\0');
        qToLittleEndian<qint32>(storage, p.data() + 4);
        qToLittleEndian<qint32>(sampling, p.data() + 8);
        qToLittleEndian<quint16>(decimals, p.data() + 12);
        qToLittleEndian<quint16>(flags, p.data() + 14);
        return Entry(s, channel, 4, time, p);
    }
    quint32 Info(int s, quint32 time, quint16 code, const QByteArray& data = {})
    {
        QByteArray p(2, '\0');
        qToLittleEndian<quint16>(code, p.data());
        return Entry(s, 121, 5, time, p + data);
    }
    // Any entry: header with the payload's length, links unset.
    quint32 Entry(int s, int channel, quint16 type, quint32 time, const QByteArray& payload, int length = -1)
    {
        const quint32 at = quint32(s * SectorSize + fill_[s]);
        const int len = length < 0 ? 16 + int(payload.size()) : length;
        Bytes[at] = char(channel);
        Bytes[at + 1] = char(len);
        U32(at + 2, time);
        U32(at + 6, None);
        U32(at + 10, None);
        qToLittleEndian<quint16>(type, Bytes.data() + at + 14);
        Bytes.replace(at + 16, payload.size(), payload);
        fill_[s] += 16 + int(payload.size());
        return at;
    }

    // NEXT and PREV along the chain; the newest entry's NEXT stays unset.
    void Link(const QList<quint32>& chain)
    {
        for (qsizetype i = 0; i < chain.size(); ++i) {
            SetNext(chain[i], i + 1 < chain.size() ? chain[i + 1] : None);
            SetPrev(chain[i], i > 0 ? chain[i - 1] : None);
        }
    }
    void SetNext(quint32 entry, quint32 next) { U32(entry + 6, next); }
    void SetPrev(quint32 entry, quint32 prev) { U32(entry + 10, prev); }

private:
    void U32(quint32 at, quint32 v) { qToLittleEndian<quint32>(v, Bytes.data() + at); }
    QList<int> fill_;
};
