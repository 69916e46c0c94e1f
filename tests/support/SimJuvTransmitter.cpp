/*
 * Simulates the transmitter for tests. Take cuts each SOH…EOT frame out of the program's bytes,
 * unescapes it, records the command body and, unless Silent, adds Answer's reply. Answer picks the
 * data by the type byte from the public fields, frames it through Reply, then applies the checksum
 * and EOT faults. Take runs on the peer's thread, so the mutex guards the buffer and the command
 * list that tests read.
 */
#include "SimJuvTransmitter.h"

#include <QDate>

namespace {

constexpr char SOH = 0x01, EOT = 0x04, ESC = 0x23;

// Each of the three framing bytes becomes ESC followed by its bitwise complement, so a raw SOH or
// EOT only ever marks a frame's bounds; 0x04, for example, turns into 0x23 0xFB.
QByteArray Escape(const QByteArray& bytes)
{
    QByteArray out;
    for (char c : bytes) {
        if (c == SOH || c == EOT || c == ESC) {
            out += ESC;
            out += char(~quint8(c));
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses Escape by complementing the byte after each ESC; an ESC as the very last byte has no
// partner and is kept as it is.
QByteArray Unescape(const QByteArray& bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out += bytes.at(i) == ESC && i + 1 < bytes.size() ? char(~quint8(bytes.at(++i))) : bytes.at(i);
    return out;
}

QByteArray Padded(const QByteArray& text, int size)
{
    return text.leftJustified(size, ' ', true);
}

} // namespace

TSimJuvCore::TSimJuvCore()
{
    // A status of 97 answer bytes: voltages, temperatures, GPS position and
    // the third generation's last-transmit block.
    QByteArray s(95, '\0');
    // Answer bytes count from 2 at index 0, so put(3, …) writes at index 1 and put(96, …) fills
    // index 94, the last of the 95 bytes.
    auto put = [&s](int answerByte, const QByteArray& bytes) {
        s.replace(answerByte - 2, bytes.size(), bytes);
    };
    put(3, QByteArray("\x31\x9C", 2)); // 12.7 V
    put(5, QByteArray(1, 23));
    put(6, QByteArray("\x31\x38", 2)); // 12.6 V
    put(8, QByteArray(1, 22));
    put(9, QByteArray("\x2E\xE0", 2)); // 12.0 V
    put(11, "4807.0380 N");
    put(22, "01131.0000 E");
    put(34, "  520m");
    put(40, QByteArray("\x21\x00\x20\x0A\x14\x00", 6));
    put(46, QByteArray(1, 2));
    put(53, QByteArray(1, 0));
    put(55, QByteArray(1, 1));
    put(56, QByteArray("\x00\x00\x03\xE8", 4));
    put(72, QByteArray("\x64\x19", 2));
    put(74, QByteArray("\x01\x80", 2)); // 1.5
    put(80, QByteArray(1, char(0xA5)));
    put(89, QByteArray("\x00\xC3", 2));
    put(95, QByteArray(1, 2));
    put(96, QByteArray(1, 1));
    StatusData = s;
    SelfTestData = QByteArray("\x00\x04\x02\x00\x00\x00\x00\x01\x20", 9);
}

QByteArray TSimJuvCore::Reply(const QByteArray& body)
{
    // The fixed zero byte is summed with the body but adds nothing, so the checksum is the body's
    // byte sum modulo 256; it is escaped along with the body, while the fixed byte goes out raw.
    const QByteArray summed = QByteArray(1, '\0') + body;
    quint8 sum = 0;
    for (char c : summed)
        sum = quint8(sum + quint8(c));
    return QByteArray(1, SOH) + '\0' + Escape(body + char(sum)) + EOT;
}

QByteArray TSimJuvCore::Answer(const QByteArray& body)
{
    const char type = body.at(0);
    QByteArray data;
    switch (quint8(type)) {
    case 0x18:
        data = QByteArray(1, char(QueryStatus));
        break;
    case 0x10:
        data = QByteArray(1, '\0') + char(PlatformId >> 24) + char(PlatformId >> 16) + char(PlatformId >> 8) +
               char(PlatformId);
        break;
    case 0x11:
        // Bytes 2..5 form the new ID, most significant first, and byte 1 is skipped; a shorter
        // command still gets the zero answer but changes nothing.
        if (body.size() >= 6)
            PlatformId = quint32(quint8(body.at(2))) << 24 | quint32(quint8(body.at(3))) << 16 |
                         quint32(quint8(body.at(4))) << 8 | quint8(body.at(5));
        data = QByteArray(1, '\0');
        break;
    case 0x14:
        // The year goes as an offset from 1992 and the day as two bytes, high first: the defaults
        // 2025 and 32 give 33, 0, 32.
        data = QByteArray(1, ClockSet ? '\0' : char(10)) + '\0' + char(Year - 1992) + char(DayOfYear >> 8) +
               char(DayOfYear) + char(Hour) + char(Minute) + char(Second);
        break;
    case 0x1D: {
        // Answer bytes 10..13 version, 19..26 date, 35..44 build, 51..60 model.
        QByteArray v(59, ' ');
        v.replace(8, 4, "2.07");
        v.replace(17, 8, "03/14/24");
        v.replace(33, 10, Padded("B1234", 10));
        v.replace(49, 10, Padded(Model, 10));
        data = v;
        break;
    }
    case 0x74:
        data = StatusData;
        break;
    case 0x76:
    case 0x78:
        data = QByteArray(1, '\0');
        break;
    case 0x77:
        data = SelfTestData;
        break;
    case 0x1E:
        data = QByteArray(1, char(TestTransmissionStatus));
        break;
    default:
        data = QByteArray(1, char(0xFF));
        break;
    }
    QByteArray reply = Reply(type + data);
    if (GarbleChecksum) {
        // Stripping SOH and EOT and unescaping leaves the fixed byte, type, data and checksum;
        // only the checksum's bits are flipped, and the rest is escaped again behind a fresh fixed
        // byte.
        const QByteArray plain = Unescape(reply.mid(1, reply.size() - 2));
        QByteArray spoiled = plain;
        spoiled[spoiled.size() - 1] = char(quint8(spoiled.back()) ^ 0x5A);
        reply = QByteArray(1, SOH) + '\0' + Escape(spoiled.mid(1)) + EOT;
    }
    if (DropEot)
        reply.chop(1);
    return reply;
}

QByteArray TSimJuvCore::Take(const QByteArray& bytes)
{
    std::lock_guard lock(mutex_);
    pending_ += bytes;
    QByteArray out;
    for (;;) {
        // Bytes before the first SOH are dropped, and with no SOH at all the whole buffer goes; a
        // frame still lacking its EOT is kept from its SOH for the next call.
        const qsizetype start = pending_.indexOf(SOH);
        if (start < 0) {
            pending_.clear();
            break;
        }
        const qsizetype end = pending_.indexOf(EOT, start);
        if (end < 0) {
            pending_.remove(0, start);
            break;
        }
        // Fixed byte, type, parameters, checksum.
        const QByteArray frame = Unescape(pending_.mid(start + 1, end - start - 1));
        pending_.remove(0, end + 1);
        if (frame.size() < 3)
            continue;
        const QByteArray body = frame.mid(1, frame.size() - 2);
        commands_.append(body);
        if (!Silent)
            out += Answer(body);
    }
    return out;
}

QByteArrayList TSimJuvCore::Commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

bool TSimJuvTransmitter::TakeRaw(QByteArray& pending)
{
    const QByteArray reply = Core.Take(pending);
    pending.clear();
    if (!reply.isEmpty())
        Send(SimAnswer(reply));
    return true;
}
