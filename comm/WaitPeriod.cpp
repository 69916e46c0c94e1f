/*
 * Implements the helpers declared beside TWaitPeriod: two-character time texts, "hh:mm" parsing,
 * byte-wise percent coding and the time-out watch. A watch reports a running period only after
 * SetPeriodAndStart has started its timer; WaitPeriod then compares the elapsed milliseconds with
 * Period.
 */
#include "comm/WaitPeriod.h"

#include "common/NumUtils.h"

#include <QDateTime>

#include <limits>

namespace {
// Pads on the left or keeps the first two characters: 5 gives "05", 123 gives "12", and -5 stays
// "-5".
QByteArray TwoChars(int v)
{
    QByteArray s = QByteArray::number(v);
    if (s.size() < 2)
        s = QByteArray(2 - s.size(), '0') + s;
    return s.left(2);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

double NowAsDays()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // Local wall-clock time expressed as days, as the rest of the program keeps dates.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime asUtc(now.date(), now.time(), Qt::UTC);
    return double(epoch.msecsTo(asUtc)) / 86400000.0;
}
} // namespace

QByteArray SecToMinSecStr(int n)
{
    // 125 seconds give "02:05"; 6000 seconds give "10:00", because the 100 minutes are cut to
    // their first two characters.
    return TwoChars(n / 60) + ':' + TwoChars(n % 60);
}

quint16 HourMinStrToMinutes(const QByteArray& text)
{
    // The character at index 2 is never looked at, so "07:30" and "07-30" both give 7 * 60 + 30 =
    // 450.
    const int hours = StrToIntBlanksDef(text.mid(0, 2), 29);
    const int minutes = StrToIntBlanksDef(text.mid(3, 2), 59);
    return quint16(60 * hours + minutes);
}

QByteArray URLEncode(const QByteArray& text)
{
    static const QByteArray reserved(" #%*+:<=>?@[]");
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 0x20, from 0x80 up and those in the reserved set become %XX with upper-case
        // hex digits, so a space gives "%20".
        if (b < 0x20 || b >= 0x80 || reserved.contains(c)) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray URLDecode(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape that is no hex pair is dropped with its two characters
        // (or with what is left of the text).
        const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        // Lower-case hex digits are accepted too, so "%4a" and "%4A" decode to the same byte.
        const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi >= 0 && lo >= 0)
            out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

void TWaitPeriod::SetPeriodAndStart(qint64 PeriodSet)
{
    StartTime = NowAsDays();
    // Clamped to at most one day, so two days (172800000) become 86400000. A negative period is
    // kept as it is, and WaitPeriod is then false at once.
    Period = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), PeriodSet, qint64(MaxPeriod)));
    clock_.start();
}

bool TWaitPeriod::WaitPeriod() const
{
    // Before the first start the timer is invalid, so the result is false.
    return clock_.isValid() && clock_.elapsed() < Period;
}
