/*
 * Implements the byte-level parts of the older loggers' block protocol. Most of it rests on one
 * scan that takes a 'K' with at least 11 bytes after it as a 12-byte item and steps over any other
 * byte one at a time; the item lookups and the station, sensor, date and K80 parsers are built on
 * it. The K23 checks blank the 6-character check field and recompute either a byte sum or a
 * byte-swapped CRC16 over the block, then compare the result with the number that was there.
 * Op1BlockComplete and Op1BinaryAsText walk the same way but jump over a K6010 item's data by the
 * length it announces, so data bytes equal to 'K' or CR are not taken for items or block ends. The
 * configuration-header helpers read little-endian fields at fixed offsets.
 */
#include "comm/Op1Blocks.h"

#include "common/Crc16.h"
#include "common/DateUtils.h"

#include <cmath>

namespace {

// Prefix of the item that announces raw binary data directly after it.
const QByteArray K6010 = "K6010";

bool IsItemStart(const QByteArray& s, qsizetype at)
{
    // An item must fit entirely: a 'K' among the last 11 bytes starts none.
    return s.at(at) == 'K' && at + Op1ItemLen <= s.size();
}

// Calls visit(start) for each item in order until it returns false.
template <class Visit> void ForEachItemStart(const QByteArray& s, Visit visit)
{
    // After a matched item the scan jumps 12 bytes, so a 'K' inside an item never starts another;
    // any other byte advances by one. Example: "\rK01..." skips the CR and finds an item at 1.
    for (qsizetype at = 0; at < s.size();) {
        if (!IsItemStart(s, at)) {
            ++at;
            continue;
        }
        // A visitor returning false ends the scan early; Op1FirstItemAt uses this to stop at the
        // first match.
        if (!visit(at))
            return;
        at += Op1ItemLen;
    }
}

// Length n of a K6010 item's data; -1 when the field is no number.
int BinaryLength(const QByteArray& item)
{
    bool ok = false;
    // Characters 10-12 of the item, trimmed, so " 64" gives 64 and a non-number gives -1.
    const int n = item.mid(9, 3).trimmed().toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

int CheckValueField(const QByteArray& field)
{
    bool ok = false;
    // -1 for a non-number; a computed check value is 0..65535, so a garbled field can never pass.
    const int v = field.trimmed().toInt(&ok);
    return ok ? v : -1;
}

qint32 CounterDigit(char c)
{
    // '0' also gives -1: only 1 to 9 count as block counters.
    return c >= '1' && c <= '9' ? c - '0' : -1;
}

quint16 Swapped(quint16 v)
{
    // Byte swap, e.g. 0x1234 becomes 0x3412, the order in which the CRC is compared.
    return quint16((v << 8) | (v >> 8));
}

quint16 Sum16(const QByteArray& bytes, qsizetype count)
{
    quint16 sum = 0;
    // The quint16 cast wraps the sum modulo 65536.
    for (qsizetype i = 0; i < count; ++i)
        sum = quint16(sum + quint8(bytes.at(i)));
    return sum;
}

quint32 LittleEndian(const QByteArray& b, int at, int size)
{
    quint32 v = 0;
    // Builds from the last byte down: bytes 01 02 at `at` with size 2 give 0x0201.
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

} // namespace

QList<QByteArray> Op1Items(const QByteArray& answer)
{
    QList<QByteArray> items;
    ForEachItemStart(answer, [&](qsizetype at) {
        items.append(answer.mid(at, Op1ItemLen));
        return true;
    });
    return items;
}

QList<qsizetype> Op1ItemStarts(const QByteArray& answer)
{
    QList<qsizetype> starts;
    ForEachItemStart(answer, [&](qsizetype at) {
        starts.append(at);
        return true;
    });
    return starts;
}

QByteArray Op1FirstItem(const QByteArray& answer, const QByteArray& prefix)
{
    const qsizetype at = Op1FirstItemAt(answer, prefix);
    return at < 0 ? QByteArray() : answer.mid(at, Op1ItemLen);
}

qsizetype Op1FirstItemAt(const QByteArray& answer, const QByteArray& prefix)
{
    qsizetype found = -1;
    ForEachItemStart(answer, [&](qsizetype at) {
        if (!QByteArrayView(answer).sliced(at, Op1ItemLen).startsWith(prefix))
            return true;
        found = at;
        return false;
    });
    return found;
}

QByteArray Op1StationNumber(const QByteArray& answer)
{
    const QByteArray k01 = Op1FirstItem(answer, "K01");
    if (k01.isEmpty())
        return {};
    const QByteArray k012 = Op1FirstItem(answer, "K012");
    // Example: a K012 item with "AB" at characters 11-12 and a K01 item with "12345678" at 5-12
    // give "AB12345678".
    const QByteArray head = k012.isEmpty() ? QByteArray("00") : k012.mid(10, 2);
    return (head + k01.mid(4, 8)).toUpper();
}

QByteArray Op1SensorList(const QByteArray& answer)
{
    QByteArray list;
    // K06 items with '1' as fourth character are left out; each other adds its four characters
    // 9-12.
    for (const QByteArray& item : Op1Items(answer))
        if (item.startsWith("K06") && item.at(3) != '1')
            list += item.mid(8, 4).toUpper();
    return list;
}

void Op1DateRange(const QByteArray& answer, const QByteArray& sensor, double& first, double& last)
{
    const QList<QByteArray> items = Op1Items(answer);
    // Only narrows toward the item dates, so the caller presets first and last, with Op1NoDate
    // meaning unset; items whose date converts to Op1NoDate are skipped.
    auto widen = [&](const char* prefix) {
        for (const QByteArray& item : items) {
            if (!item.startsWith(prefix))
                continue;
            double d = DateStrToDate(item.mid(4, 8));
            if (d == Op1NoDate)
                continue;
            // Flooring drops the time of day, so the range is in whole days.
            d = std::floor(d);
            if (first == Op1NoDate || d < first)
                first = d;
            if (last == Op1NoDate || d > last)
                last = d;
        }
    };
    widen("K30");
    if (sensor != "INFO")
        widen("K32");
}

void Op1ParseK80(const QByteArray& answer, qint32& typ, qint32& sub, QByteArray& version)
{
    // Reset first, so every early return leaves zeros and an empty version.
    typ = 0;
    sub = 0;
    version.clear();
    const QByteArray k80 = Op1FirstItem(answer, "K80");
    if (k80.isEmpty())
        return;
    bool ok = false;
    // Type from characters 4-6; if it is no number, the version stays empty as well.
    const int t = k80.mid(3, 3).toInt(&ok);
    if (!ok || t < 0)
        return;
    typ = t;
    version = k80.mid(8, 4);
    // Subtype from characters 7-8; if invalid, sub stays 0 while type and version are kept.
    const int s = k80.mid(6, 2).toInt(&ok);
    if (ok && s >= 0)
        sub = s;
}

quint16 Op1CheckValue(const QByteArray& block, bool crcMode)
{
    // Only bytes before the first CR are covered.
    const qsizetype cr = block.indexOf('\r');
    const qsizetype n = cr < 0 ? block.size() : cr;
    if (crcMode)
        return Swapped(CalcCRC16Str(block, int(n)));
    return Sum16(block, n);
}

bool Op1TextCheckOK(const QByteArray& text, bool crcMode, qint32& counter)
{
    const qsizetype p = text.indexOf("K23");
    if (p < 0)
        return false;
    QByteArray s = text;
    // The check value occupies the six characters after "K23" and its counter character.
    const int expected = CheckValueField(s.mid(p + 4, 6));
    // Blanked with six spaces, as the logger computed it; the min keeps the replace inside a text
    // that ends within the field.
    s.replace(p + 4, std::min<qsizetype>(6, s.size() - (p + 4)), QByteArray(6, ' '));
    quint16 computed = 0;
    if (crcMode) {
        counter = p + 3 < s.size() ? CounterDigit(s.at(p + 3)) : -1;
        // CRC mode covers the text up to the end of the K23 item; sum mode covers it up to the
        // first CR.
        computed = Swapped(CalcCRC16Str(s, int(p + Op1ItemLen)));
    } else {
        const qsizetype cr = s.indexOf('\r');
        computed = Sum16(s, cr < 0 ? s.size() : cr);
    }
    return computed == expected;
}

bool Op1ArrayCheckOK(QByteArray& bytes, bool crcMode, qint32& counter)
{
    // The last CR ends the block, and the K23 item must fill the 12 bytes right before it.
    const qsizetype cr = bytes.lastIndexOf('\r');
    if (cr < Op1ItemLen || bytes.mid(cr - Op1ItemLen, 3) != "K23")
        return false;
    const qsizetype k23 = cr - Op1ItemLen;
    const int expected = CheckValueField(bytes.mid(k23 + 4, 6));
    // Blanked in place, so the caller's bytes keep spaces where the value was.
    bytes.replace(k23 + 4, 6, QByteArray(6, ' '));
    quint16 computed = 0;
    if (crcMode) {
        counter = CounterDigit(bytes.at(k23 + 3));
        computed = Swapped(CalcCRC16Str(bytes, int(cr)));
    } else {
        computed = Sum16(bytes, cr);
    }
    return computed == expected;
}

bool Op1BlockComplete(const QByteArray& bytes, int& length, bool& binary)
{
    binary = false;
    // Unlike ForEachItemStart, each position is first tested for CR, but positions inside an item
    // or its binary data are never visited. Example: two items then a CR at index 24 give length
    // 25.
    for (qsizetype at = 0; at < bytes.size();) {
        if (bytes.at(at) == '\r') {
            length = int(at + 1);
            return true;
        }
        if (!IsItemStart(bytes, at)) {
            ++at;
            continue;
        }
        const QByteArray item = bytes.mid(at, Op1ItemLen);
        at += Op1ItemLen;
        if (item.startsWith(K6010)) {
            binary = true;
            // An unreadable length skips no data. Data running past the end pushes at beyond the
            // size, and the result is false until more bytes arrive.
            at += std::max(BinaryLength(item), 0);
        }
    }
    return false;
}

QByteArray Op1BinaryAsText(const QByteArray& block)
{
    const qsizetype end = block.lastIndexOf('\r');
    const qsizetype size = end < 0 ? block.size() : end;
    QByteArray text;
    for (qsizetype at = 0; at < size;) {
        if (!IsItemStart(block, at)) {
            text += block.at(at++);
            continue;
        }
        const QByteArray item = block.mid(at, Op1ItemLen);
        at += Op1ItemLen;
        if (!item.startsWith(K6010)) {
            text += item;
            continue;
        }
        // Clamped to the bytes before the final CR. Example: data bytes 0x0A 0xFF become "0AFF".
        const qsizetype n = std::min<qsizetype>(std::max(BinaryLength(item), 0), size - at);
        text += block.mid(at, n).toHex().toUpper();
        at += n;
    }
    return text;
}

QByteArray FirmwareVersionOfCompile(const QByteArray& answer)
{
    const qsizetype v = answer.indexOf('V');
    if (v < 0)
        return {};
    QByteArray version = answer.mid(v + 1, 5);
    // A one-digit major gets a leading zero: "V2.71" gives "2.71", then "02.71", then "0271";
    // "V12.34" gives "1234".
    if (version.size() >= 2 && version.at(1) == '.')
        version.prepend('0');
    version.replace(".", "");
    return version;
}

QByteArray FirmwareVersionOfFileName(const QByteArray& name)
{
    static const QByteArray prefix = "7310448826_";
    const qsizetype at = name.indexOf(prefix);
    return at < 0 ? QByteArray() : name.mid(at + prefix.size(), 4);
}

qint32 ConfigHeaderLength(const QByteArray& block)
{
    // Bytes 22-25 need at least 26 bytes.
    return block.size() >= 26 ? qint32(LittleEndian(block, 22, 4)) : -1;
}

bool ConfigHeaderDeviceType(const QByteArray& block, qint32& typ, qint32& sub)
{
    // Requires 128 bytes although the fields end at byte 29.
    if (block.size() < 128)
        return false;
    typ = qint32(LittleEndian(block, 26, 2));
    sub = qint32(LittleEndian(block, 28, 2));
    return true;
}

qint32 ConfigTransferSize(qint32 headerLength, bool secondFamily)
{
    const qint32 max = secondFamily ? 32768 : 131072;
    // Example: 500 gives 8192 in the first family, 20000 stays 20000, and 40000 in the second
    // family gives 4096.
    if (headerLength < 1001 || headerLength > max)
        return secondFamily ? 4096 : 8192;
    return headerLength;
}
