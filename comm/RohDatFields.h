#pragma once
// Field helpers of the stored-data reader (comm/RohDatReader.cpp and
// comm/RohDatEvents.cpp): numbers, times and dates read from K item fields
// and the texts built from them. Internal to the reader.
#include "comm/RohDatReader.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/Win1252.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>

namespace rohdat {

// A decimal number in n characters: blanks before it and a sign are
// allowed, nothing after it (as the date and time fields are read).
inline bool DecNumber(const char* p, int n, int& value)
{
    int i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        negative = p[i++] == '-';
    if (i >= n)
        return false;
    int v = 0;
    for (; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0'); // at most 9 digits: fields are 9 characters
    }
    value = negative ? -v : v;
    return true;
}

inline int DecOr(QByteArrayView s, int fallback)
{
    int v = 0;
    return s.size() <= 9 && DecNumber(s.data(), int(s.size()), v) ? v : fallback;
}

// The decimal text of v; returns its length (at most 11).
inline int PutInt(char* out, long long v)
{
    char digits[24];
    int n = 0;
    unsigned long long u =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    int len = 0;
    if (v < 0)
        out[len++] = '-';
    while (n > 0)
        out[len++] = digits[--n];
    return len;
}

// v / 10^decimals with exactly `decimals` digits behind a '.' and at least
// one before it; returns the length. Exact, as v is a whole number.
inline int PutScaled(char* out, long long v, int decimals)
{
    char digits[24];
    const int n = PutInt(digits, v < 0 ? -v : v);
    int len = 0;
    if (v < 0)
        out[len++] = '-';
    const int whole = n - decimals;
    if (whole <= 0) {
        out[len++] = '0';
    } else {
        std::memcpy(out + len, digits, whole);
        len += whole;
    }
    if (decimals > 0) {
        out[len++] = '.';
        for (int i = 0; i < decimals; ++i) {
            const int k = whole + i; // index into digits, negative: leading zero
            out[len++] = k < 0 ? '0' : digits[k];
        }
    }
    return len;
}

inline QByteArray Lang(int id)
{
    return ToAnsi(LangText(id));
}

inline QByteArray Bytes(QByteArrayView v)
{
    return v.toByteArray();
}

// hh:mm:ss from the characters at the 1-based positions h, m and s of a field.
template <int N> QByteArray TimeText(const TShortStr<N>& f, int h, int m, int s)
{
    return Bytes(f.Mid(h, 2)) + ':' + Bytes(f.Mid(m, 2)) + ':' + Bytes(f.Mid(s, 2));
}

// time(X) of the event texts: characters 1-2, 3-4 and 5-6.
inline QByteArray EventTime(const TShortStr<9>& f)
{
    return TimeText(f, 1, 3, 5);
}

// The hh:mm:ss of field 2-3, 5-6, 8-9 (K18, K24, K27, K29, K31).
inline QByteArray FieldTime(const TShortStr<9>& f)
{
    return TimeText(f, 2, 5, 8);
}

inline double FieldDate(QByteArrayView ddmmyy)
{
    return DateStrToDate(ddmmyy.toByteArray());
}

} // namespace rohdat
