/*
 * Converts numbers and booleans to and from 8-bit text, using the global DecimalSeparator taken
 * from the system locale. StrToFloatTolDef filters its input, sets the one separator to the
 * user's, checks the notation and parses it with from_chars. FloatToStrDec rounds on decimal digit
 * strings rather than in binary. The integer helpers pad, write binary, read hex words with 32-bit
 * wrap, and read decimals with clamping.
 */
#include "common/NumUtils.h"

#include "common/StrUtils.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

char SystemDecimalSeparator()
{
    // Only ',' or '.' result; a locale with any other separator gets '.'.
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

// Read by every conversion below at each call, so a change takes effect at once.
char DecimalSeparator = SystemDecimalSeparator();

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Checks the number notation of the user's format: an optional sign, digits
// with at most one decimal separator, an optional exponent with digits.
bool isLocaleNumber(const QByteArray& t, char sep)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-'))
        ++i;
    int mantissaDigits = 0;
    while (i < n && isDigit(t[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == sep) {
        ++i;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

// Adds one to a string of decimal digits.
QByteArray incrementDigits(QByteArray d)
{
    // Example: "199" becomes "200" and "99" becomes "100"; an empty string becomes "1".
    qsizetype i = d.size() - 1;
    while (i >= 0 && d[i] == '9') {
        d[i] = '0';
        --i;
    }
    if (i < 0)
        d.prepend('1');
    else
        d[i] = static_cast<char>(d[i] + 1);
    return d;
}

} // namespace

QByteArray IntToStrZero(int value, int n)
{
    return PadLeftCut(QByteArray::number(value), n, '0');
}

QByteArray IntToStrMinDigits(int value, int n)
{
    const QByteArray plain = QByteArray::number(value);
    // Negative values are never padded, and padding never shortens: 42 with n 5 goes through
    // IntToStrZero, while 42 with n 1 stays "42".
    if (value < 0)
        return plain;
    if (value == 0)
        return n >= 1 ? IntToStrZero(0, n) : plain;
    return n >= plain.size() ? IntToStrZero(value, n) : plain;
}

QByteArray IntToBinStr(int value, int n)
{
    QByteArray r;
    if (n <= 0)
        return r;
    const auto bits = static_cast<std::uint32_t>(value);
    r.reserve(n);
    for (int i = n - 1; i >= 0; --i)
        r += (i < 32 && ((bits >> i) & 1u)) ? '1' : '0';
    return r;
}

QByteArray LocaleDecimalSep(const QByteArray& s)
{
    QByteArray r = s;
    if (DecimalSeparator == '.') {
        // Only the first comma or point is changed, so "1,234.5" becomes "1.234.5", which
        // isLocaleNumber then rejects.
        const qsizetype p = r.indexOf(',');
        if (p >= 0)
            r[p] = '.';
    } else if (DecimalSeparator == ',') {
        const qsizetype p = r.indexOf('.');
        if (p >= 0)
            r[p] = ',';
    }
    return r;
}

double StrToFloatTolDef(const QByteArray& s, double def)
{
    QByteArray kept;
    // Other characters are dropped first, so "12.5 V" is read as "12.5".
    for (char c : s)
        if (isDigit(c) || c == 'E' || c == 'e' || c == '+' || c == '-' || c == '.' || c == ',')
            kept += c;
    if (kept.isEmpty())
        return def;
    QByteArray t = LocaleDecimalSep(kept);
    if (!isLocaleNumber(t, DecimalSeparator))
        return def;
    // from_chars needs '.' whatever the locale, and it rejects a leading '+'. An out-of-range
    // value sets ec, which gives def.
    t.replace(DecimalSeparator, '.');
    if (t.startsWith('+'))
        t.remove(0, 1);
    double v = 0;
    const auto res = std::from_chars(t.constData(), t.constData() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.constData() + t.size())
        return def;
    return v;
}

double StrToFloatTol(const QByteArray& s)
{
    return StrToFloatTolDef(s, 0);
}

QByteArray FloatToStrDec(int n, double x)
{
    // Decimal counts outside 0..9 fall back to 5.
    if (n < 0 || n > 9)
        n = 5;
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";

    // Round on the value's 15 significant decimal digits, half away from
    // zero, so that 2.675 with two decimals gives 2.68 as a reader expects
    // (its binary value lies just below).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    QByteArray mantissa;
    mantissa += buf[0];
    mantissa += QByteArray(buf + 2, 14);
    const int exponent = std::atoi(buf + 17);
    // |x| ~ mantissa * 10^(exponent - 14); scaled by 10^n:
    const int shift = exponent - 14 + n;
    QByteArray scaled;
    if (shift >= 0) {
        scaled = mantissa + QByteArray(shift, '0');
    } else if (-shift > mantissa.size()) {
        // Too small to reach the last decimal place, so the result is 0.
        scaled = "0";
    } else {
        const qsizetype keep = mantissa.size() + shift;
        // When keep is 0, the first mantissa digit decides alone: 0.006 with n 2 gives "0" rounded
        // up to "1", padded to "001", which reads as 0.01.
        scaled = keep > 0 ? mantissa.left(keep) : QByteArray("0");
        if (mantissa[keep] >= '5')
            scaled = incrementDigits(scaled);
    }
    while (scaled.size() > 1 && scaled[0] == '0')
        scaled.remove(0, 1);
    if (scaled.size() <= n)
        scaled.prepend(QByteArray(n + 1 - scaled.size(), '0'));
    QByteArray intPart = scaled.left(scaled.size() - n);
    QByteArray frac = scaled.mid(scaled.size() - n);
    // Trailing zeros are dropped, so 2.5 with n 2 gives "2.5", and with n 0 no separator is
    // written.
    while (!frac.isEmpty() && frac.endsWith('0'))
        frac.chop(1);
    QByteArray r = intPart;
    if (!frac.isEmpty())
        r += DecimalSeparator + frac;
    // A negative value that rounds to zero prints "0", not "-0".
    if (x < 0 && r != "0")
        r.prepend('-');
    return r;
}

char BoolToTF(bool b)
{
    return b ? 'T' : 'F';
}

QByteArray BoolToTrueFalse(bool b)
{
    return b ? "true" : "false";
}

QByteArray BoolToLangYesNo(bool b, int language)
{
    // Takes either a language index (0, 2, 3) or an offset (20000, 30000); 0 means German in both.
    // Every other value, including 1 and 10000, gives English.
    switch (language) {
    case 0:
        return b ? "Ja" : "Nein";
    case 2:
    case 20000:
        return b ? "Oui" : "Non";
    case 3:
    case 30000:
        return b ? "Si" : "No";
    default:
        return b ? "Yes" : "No";
    }
}

bool IsTrueStr(const QByteArray& s)
{
    const QByteArray u = AnsiUpperCase(s);
    // The AnsiUpperCase form must equal one of the six words exactly; anything else, including
    // empty text, is false.
    return u == "T" || u == "TRUE" || u == "JA" || u == "YES" || u == "OUI" || u == "SI";
}

int HexStrToInt(const QByteArray& s, bool isSigned)
{
    const QByteArray t = AnsiUpperCase(TrimBytes(s));
    if (t.isEmpty())
        return -1;
    // 32-bit accumulation that wraps, as the logger words it reads are at
    // most 8 digits long.
    std::uint32_t v = 0;
    for (char c : t) {
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return -1;
        // Nine or more digits keep only the low 32 bits.
        v = v * 16u + d;
    }
    // Letters sort above '7', so this tests for a first digit of 8 to F. Signed "8000" gives 32768
    // − 65536 = -32768.
    if (isSigned && t[0] > '7') {
        // 16^length modulo 2^32: from 8 digits on the wrap has done it.
        if (t.size() < 8)
            v -= std::uint32_t{1} << (4 * t.size());
    }
    return static_cast<std::int32_t>(v);
}

bool IsAllowedInterval(int seconds)
{
    // Only these exact second counts pass; the list is not a range.
    static constexpr int allowed[] = {1,    2,    3,    4,    5,     6,     10,    12,    15,    20,
                                      30,   60,   120,  180,  240,   300,   360,   600,   720,   900,
                                      1200, 1800, 3600, 7200, 10800, 14400, 21600, 28800, 43200, 86400};
    for (int a : allowed)
        if (a == seconds)
            return true;
    return false;
}

int StrToIntBlanksDef(const QByteArray& raw, int fallback)
{
    const QByteArray text = TrimBytes(raw);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A lone sign or empty text gives fallback.
    if (i >= text.size())
        return fallback;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return fallback;
        // Capping at INT_MAX + 1 keeps the accumulator from overflowing and lets "-2147483648"
        // reach INT_MIN exactly. Larger values clamp, so "99999999999" gives INT_MAX.
        v = qMin<qint64>(v * 10 + (c - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    v = negative ? -v : v;
    return int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
}
