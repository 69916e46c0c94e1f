/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time. Bytes 0x00..0x7F and
 * 0xA0..0xFF equal their code points; only 0x80..0x9F go through the 32-entry table. The reverse
 * direction searches that table and otherwise gives '?'.
 */
#include "common/Win1252.h"

#include <array>

namespace {

// 0x80..0x9F; the undefined bytes keep their own value so that they round-trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

char FromUnicode(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    // A linear search of the 32 entries; each undefined byte's control character matches its own
    // entry, so it returns to the same byte.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == ch)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString FromAnsi(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray ToAnsi(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        // A surrogate pair is one character outside the code page: one '?'.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        bytes.append(FromUnicode(ch));
    }
    return bytes;
}

QChar FromAnsiChar(char byte)
{
    return QChar(ToUnicode(static_cast<unsigned char>(byte)));
}

char ToAnsiChar(QChar ch)
{
    return FromUnicode(ch.unicode());
}
