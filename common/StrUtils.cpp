/*
 * Implements the byte-string helpers on fixed Windows-1252 case tables, built once on first use,
 * and on 1-based search positions where 0 means absent. GetTextLine, TextLineIndex and
 * ReplaceTextLine all go through SplitTextLines, so they agree on line numbering. The station-ID
 * and file-name filters chain TrimBytes, AnsiUpperCase and a keep-only pass before cutting to
 * length.
 */
#include "common/StrUtils.h"

#include "common/AnsiStrings.h"

#include <algorithm>
#include <array>

namespace {

// Case tables of Windows-1252: besides ASCII, 0xE0..0xFE (without the
// division sign 0xF7) pair with 0xC0..0xDE, and š, œ, ž, ÿ with Š, Œ, Ž, Ÿ.
struct CaseTables
{
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    CaseTables()
    {
        // Every byte starts mapped to itself, so digits, symbols and bytes without a case partner
        // pass through unchanged.
        for (int i = 0; i < 256; ++i)
            upper[i] = lower[i] = static_cast<unsigned char>(i);
        auto pair = [this](int lo, int up) {
            upper[lo] = static_cast<unsigned char>(up);
            lower[up] = static_cast<unsigned char>(lo);
        };
        for (int c = 'a'; c <= 'z'; ++c)
            pair(c, c - 32);
        // Subtracting 32 pairs 0xE0..0xFE with 0xC0..0xDE, e.g. 0xE9 with 0xC9; 0xF7 is skipped so
        // the division sign stays unpaired with 0xD7.
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7)
                pair(c, c - 32);
        pair(0x9A, 0x8A);
        pair(0x9C, 0x8C);
        pair(0x9E, 0x8E);
        pair(0xFF, 0x9F);
    }
};

const CaseTables& caseTables()
{
    // The function-local static builds the tables once, on the first call; C++ makes that
    // initialisation thread-safe.
    static const CaseTables tables;
    return tables;
}

QByteArray mapBytes(const QByteArray& s, const std::array<unsigned char, 256>& table)
{
    QByteArray r = s;
    for (char& c : r)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return r;
}

QByteArray keepOnly(const QByteArray& s, const QByteArray& allowed)
{
    QByteArray r;
    r.reserve(s.size());
    for (char c : s)
        if (allowed.contains(c))
            r += c;
    return r;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Reads the digits of a character reference; -1 when they are no number
// (empty, a hex letter in a decimal reference) or too large for any code.
int readCharRefValue(const QByteArray& digits, bool hex)
{
    if (digits.isEmpty())
        return -1;
    qint64 v = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (!hex)
            return -1;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            d = c - 'a' + 10;
        v = v * (hex ? 16 : 10) + d;
        // Checking after each digit stops the value before qint64 could overflow; anything above
        // the int range is rejected as -1.
        if (v > 0x7FFFFFFF)
            return -1;
    }
    return static_cast<int>(v);
}

} // namespace

char AnsiUpperChar(char c)
{
    return static_cast<char>(caseTables().upper[static_cast<unsigned char>(c)]);
}

QByteArray AnsiUpperCase(const QByteArray& s)
{
    return mapBytes(s, caseTables().upper);
}

QByteArray AnsiLowerCase(const QByteArray& s)
{
    return mapBytes(s, caseTables().lower);
}

QByteArray TrimBytes(const QByteArray& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Bytes are compared as unsigned, so bytes from 0x80 up count as text, not as blanks.
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.mid(b, e - b);
}

QByteArray SpaceStr(int n)
{
    return n <= 0 ? QByteArray() : QByteArray(n, ' ');
}

QByteArray PadLeftCut(const QByteArray& s, int n, char c)
{
    // A longer text keeps its first n bytes; a shorter one gets the padding in front, e.g. "42"
    // with n 5 and '0' gives "00042".
    if (s.size() > n)
        return StrLeft(s, n);
    return QByteArray(n - s.size(), c) + s;
}

QByteArray PadRightCut(const QByteArray& s, int n, char c)
{
    if (s.size() > n)
        return StrLeft(s, n);
    return s + QByteArray(n - s.size(), c);
}

QByteArray TrimPadRight(const QByteArray& s, int n, char c)
{
    QByteArray r = TrimBytes(s);
    // Only pads: a trimmed text longer than n comes back whole, not cut.
    if (r.size() < n)
        r += QByteArray(n - r.size(), c);
    return r;
}

QByteArray PadMinCutMax(const QByteArray& s, int minLen, int maxLen, char c)
{
    if (s.size() > maxLen)
        return s.left(maxLen);
    QByteArray r = s;
    if (r.size() < minLen)
        r.append(minLen - r.size(), c);
    return r;
}

QByteArray StrLeft(const QByteArray& s, int n)
{
    return n <= 0 ? QByteArray() : s.left(n);
}

QByteArray StrRight(const QByteArray& s, int n)
{
    return n <= 0 ? QByteArray() : s.right(n);
}

int Pos(const QByteArray& sub, const QByteArray& s)
{
    return PosFrom(sub, s, 1);
}

int LastPos(const QByteArray& sub, const QByteArray& s)
{
    if (sub.isEmpty())
        return 0;
    // lastIndexOf gives -1 when absent, so adding 1 yields the 0 for not found; otherwise the
    // 0-based index becomes 1-based.
    return static_cast<int>(s.lastIndexOf(sub)) + 1;
}

int PosFrom(const QByteArray& sub, const QByteArray& s, int from)
{
    if (sub.isEmpty())
        return 0;
    // A from below 1 counts as 1; the 1-based start maps to index from - 1, and a miss (-1) plus 1
    // gives 0.
    return static_cast<int>(s.indexOf(sub, std::max(from, 1) - 1)) + 1;
}

void ReplaceFirst(QByteArray& s, const QByteArray& oldText, const QByteArray& newText)
{
    if (oldText.isEmpty())
        return;
    const qsizetype p = s.indexOf(oldText);
    if (p >= 0)
        s.replace(p, oldText.size(), newText);
}

void ReplaceAll(QByteArray& s, const QByteArray& oldText, const QByteArray& newText)
{
    if (oldText.isEmpty())
        return;
    if (newText.contains(oldText)) {
        s.replace(oldText, newText);
        return;
    }
    // Searching again from the very start finds the same as searching from
    // just before the replacement: nothing earlier has changed.
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(oldText, from);
        if (p < 0)
            return;
        s.replace(p, oldText.size(), newText);
        // Stepping back oldText.size() - 1 bytes also finds an occurrence formed by text before
        // the replacement and the new text: three blanks with "  " by " " become two at p 0, the
        // search from 0 finds them again, and one blank remains.
        from = std::max<qsizetype>(0, p - oldText.size() + 1);
    }
}

QByteArray ExtractToken(QByteArray& s, char delimiter)
{
    const qsizetype p = s.indexOf(delimiter);
    QByteArray token;
    if (p < 0) {
        token = s;
        s.clear();
    } else {
        token = s.left(p);
        // The delimiter is removed with its token; without one the whole rest is the token and s
        // becomes empty, so later calls return empty.
        s.remove(0, p + 1);
    }
    return token;
}

QByteArray TokenAt(const QByteArray& s, int index, char delimiter)
{
    QByteArray rest = s;
    QByteArray token;
    // A negative index runs no step and yields an empty token.
    for (int i = 0; i <= index; ++i)
        token = ExtractToken(rest, delimiter);
    return token;
}

QList<QByteArray> SplitTextLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    const qsizetype end = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < end) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // A break closes the line from start up to it, so two breaks in a row give an empty
            // line between them.
            lines.append(text.mid(start, i - start));
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Only a text not ending in a break adds a last line; an empty text yields no lines at all.
    if (start < end)
        lines.append(text.mid(start, end - start));
    return lines;
}

QByteArray GetTextLine(const QByteArray& text, int n)
{
    const QList<QByteArray> lines = SplitTextLines(text);
    return (n >= 0 && n < lines.size()) ? lines[n] : QByteArray();
}

int TextLineIndex(const QByteArray& text, const QByteArray& line)
{
    // The comparison of a default byte-string list: the user's collation,
    // without regard to case.
    const TAnsiStringList compare;
    const QList<QByteArray> lines = SplitTextLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (compare.CompareStrings(lines[i], line) == 0)
            return static_cast<int>(i);
    return -1;
}

void ReplaceTextLine(QByteArray& text, const QByteArray& oldLine, const QByteArray& newLine)
{
    const int idx = TextLineIndex(text, oldLine);
    if (idx < 0)
        return;
    QList<QByteArray> lines = SplitTextLines(text);
    lines[idx] = newLine;
    // The text is rebuilt with CR LF after every line, the last included, so other breaks become
    // CR LF and a final line without a break gains one.
    text.clear();
    for (const QByteArray& l : lines)
        text += l + "\r\n";
}

QByteArray DigitsOnly(const QByteArray& s, int n)
{
    // Worked case: " 12a3 " with n 2 trims to "12a3", keeps "123", then cuts to "12".
    return StrLeft(keepOnly(AnsiUpperCase(TrimBytes(s)), "0123456789"), n);
}

QByteArray SanitizeStationID(const QByteArray& s, int n)
{
    QByteArray r = keepOnly(AnsiUpperCase(s), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ()-_");
    // An ID with no allowed character becomes "1"; the result is then padded in front with '0' or
    // cut to n, e.g. "ab" with n 4 gives "00AB".
    if (r.isEmpty())
        r = "1";
    return PadLeftCut(r, n, '0');
}

QByteArray RemoveInvalidFileChars(const QByteArray& s)
{
    static const QByteArray invalid = "\"*/:<>?\\|";
    QByteArray r;
    r.reserve(s.size());
    // Control bytes below 32 are dropped along with the listed characters; bytes from 0x80 up are
    // kept.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 32 && !invalid.contains(c))
            r += c;
    return r;
}

QByteArray MakeWindowsName(const QByteArray& s)
{
    static const QByteArray invalid = "\"*/:<>?\\|";
    qsizetype from = 0, to = s.size();
    while (from < to && static_cast<unsigned char>(s[from]) <= ' ')
        ++from;
    while (to > from && static_cast<unsigned char>(s[to - 1]) <= ' ')
        --to;
    QByteArray r;
    r.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        if (!invalid.contains(s[i]))
            r += s[i];
    // Only one dot is dropped, after trimming and filtering, so "a.." gives "a."; the cut to 250
    // comes last.
    if (r.endsWith('.'))
        r.chop(1);
    return r.left(250);
}

QByteArray FileNameSafeStr(const QByteArray& s, int n)
{
    // Case is kept here; only ASCII letters, digits and -_(){} survive before the cut to n.
    return StrLeft(keepOnly(s, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_(){}"), n);
}

QByteArray DecodeNumCharRefs(const QByteArray& s)
{
    QByteArray r = s;
    // Each step searches from the start again, as a decoded '&' or '#' may
    // form a new reference with its neighbour; nothing before the byte just
    // in front of the last one decoded can have changed.
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = r.indexOf("&#", from);
        // A reference needs at least two bytes after "&#"; a shorter rest ends the decoding with
        // the text as it is.
        if (p < 0 || r.size() - (p + 2) < 2)
            break;
        qsizetype i = p + 2;
        // Only a lower-case 'x' marks hex: in "&#X41" the 'X' stops the digit run at once, the
        // empty digits give '?', and the result is "?X41".
        const bool hex = r[i] == 'x';
        if (hex)
            ++i;
        const qsizetype digitsStart = i;
        // Hex letters are gathered even for a decimal reference, so "&#12a;" becomes '?' instead
        // of decoding 12 and leaving "a;".
        while (i < r.size() && isHexDigit(r[i]))
            ++i;
        int value = readCharRefValue(r.mid(digitsStart, i - digitsStart), hex);
        if (value < 0)
            value = '?';
        // Only a ';' belongs to the reference; whatever else follows the
        // digits is text of its own.
        if (i < r.size() && r[i] == ';')
            ++i;
        // E.g. "&#8364;" reads 8364, above 255, so '?'; "&#x42;" reads 66 and becomes 'B'.
        const char decoded = value > 255 ? '?' : static_cast<char>(value);
        r.replace(p, i - p, QByteArray(1, decoded));
        from = std::max<qsizetype>(0, p - 1);
    }
    return r;
}
