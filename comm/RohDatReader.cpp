#include "comm/RohDatReader.h"

#include "comm/RohDatFields.h"
#include "common/DateUtils.h"
#include "common/FileUtils.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace rohdat;

namespace {

// HexStrToInt of n characters without building a byte array: bytes 0..32 at
// both ends are dropped, -1 for nothing left or a character that is no hex
// digit; with twos set a first digit above '7' makes the value negative.
int HexNumber(const char* p, int n, bool twos)
{
    int b = 0;
    int e = n;
    while (b < e && static_cast<unsigned char>(p[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(p[e - 1]) <= 32)
        --e;
    if (b == e)
        return -1;
    unsigned v = 0;
    for (int i = b; i < e; ++i) {
        const char c = p[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else
            return -1;
        v = v * 16u + d;
    }
    const char first = p[b];
    if (twos && first > '7')
        v -= 1u << (4 * (e - b)); // at most 4 digits here
    return int(v);
}

// IntToStrZero(v, n): padded with '0' on the left to n characters, or cut to
// its first n.
void PutIntZero(char* out, long long v, int n)
{
    char text[24];
    const int len = PutInt(text, v);
    if (len >= n) {
        std::memcpy(out, text, n);
    } else {
        std::memset(out, '0', n - len);
        std::memcpy(out + n - len, text, len);
    }
}

bool ValidTime(int h, int m, int s)
{
    return (h == 24 && m == 0 && s == 0) || (h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59);
}

// IsValidTimeStr and TimeStrToSec of an 8-character hh:mm:ss text.
bool TimeSeconds(const char* t, int& seconds)
{
    int h = 0, m = 0, s = 0;
    if (!DecNumber(t, 2, h) || !DecNumber(t + 3, 2, m) || !DecNumber(t + 6, 2, s))
        return false;
    seconds = h * 3600 + m * 60 + s;
    return ValidTime(h, m, s);
}

// Value of each byte as a hex digit, -1 for any other byte.
constexpr std::array<signed char, 256> HexDigits = [] {
    std::array<signed char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
               : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
               : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                                      : -1;
    return t;
}();

// Value of each pair of bytes as two hex digits, -1 when either is no hex
// digit; looked up by HexPair.
constexpr std::array<qint16, 65536> HexPairs = [] {
    std::array<qint16, 65536> t{};
    for (int i = 0; i < 65536; ++i) {
        const int hi = HexDigits[i >> 8];
        const int lo = HexDigits[i & 0xFF];
        t[i] = static_cast<qint16>(hi < 0 || lo < 0 ? -1 : hi * 16 + lo);
    }
    return t;
}();

// Two hex digits at p as one number, -1 when either is no hex digit.
inline int HexPair(const char* p)
{
    return HexPairs[static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1])];
}

// HexNumber of N (2 or 4) characters, with a quick way for the usual field
// of hex digits only: they are looked up two at a time, and one test of
// them all (a bad pair is negative) sends the rest to HexNumber.
template <int N> inline int HexField(const char* p, bool twos)
{
    static_assert(N == 2 || N == 4);
    int v = HexPair(p);
    int bad = v;
    if constexpr (N == 4) {
        const int lo = HexPair(p + 2);
        bad |= lo;
        v = v << 8 | lo;
    }
    if (Q_UNLIKELY(bad < 0))
        return HexNumber(p, N, twos);
    if (twos && v >= 8 << (4 * N - 4))
        v -= 1 << (4 * N);
    return v;
}

// "00" to "99".
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[2 * i] = char('0' + i / 10);
        t[2 * i + 1] = char('0' + i % 10);
    }
    return t;
}();

// "00" to "99" for v from 0 to 99 into out.
void PutPair(char* out, int v)
{
    std::memcpy(out, &DigitPairs[2 * v], 2);
}

// IntToStrZero(v, 2) into out.
void PutTwoDigits(char* out, int v)
{
    if (v >= 0 && v <= 99) {
        PutPair(out, v);
    } else {
        PutIntZero(out, v, 2);
    }
}

// Whether hh:mm:ss reads "00:00:00". Pair by pair, as the pairs were stored:
// one wide read of bytes just stored in pieces stalls the processor.
bool IsMidnightText(const char* t)
{
    return std::memcmp(t, "00", 2) == 0 && std::memcmp(t + 3, "00", 2) == 0 &&
           std::memcmp(t + 6, "00", 2) == 0;
}

// The date-time `seconds` after the start of `date` (days carried over, so
// that 86400 s is the next midnight also for dates before 1900); the no-date
// mark stays the mark.
double Stamp(double date, int seconds)
{
    if (Q_UNLIKELY(date == InvalidDateTime))
        return InvalidDateTime;
    if (seconds >= 0 && seconds < 86400)
        return ComposeDateTime(date, seconds);
    return ComposeDateTime(date + seconds / 86400, seconds % 86400);
}

// v, or the end of the int range it lies beyond.
int ClampToInt(long long v)
{
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Adds without running past the int range: a file may hold more values than
// a day's seconds can count without a K30 between them.
int AddClamped(int a, int b)
{
    int sum = 0;
    if (Q_UNLIKELY(__builtin_add_overflow(a, b, &sum)))
        return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// Characters of a value record: the value, then its status and its time
// when the layout (K10) has them.
constexpr int RecordLength(bool bcd, bool withStatus, bool withTime, bool withSeconds)
{
    return (bcd ? 6 : 4) + (withStatus ? (bcd ? 3 : 2) : 0) + (withTime ? (bcd || withSeconds ? 6 : 4) : 0);
}

// RecordLength of every layout, looked up by LayoutIndex.
constexpr std::array<signed char, 16> RecordLengths = [] {
    std::array<signed char, 16> t{};
    for (int i = 0; i < 16; ++i)
        t[i] = static_cast<signed char>(RecordLength(i & 1, i & 2, i & 4, i & 8));
    return t;
}();

constexpr int LayoutIndex(bool bcd, bool withStatus, bool withTime, bool withSeconds)
{
    return int(bcd) | int(withStatus) << 1 | int(withTime) << 2 | int(withSeconds) << 3;
}

} // namespace

const TRohDatReader::TDeviceType TRohDatReader::DeviceTypeTable[21] = {
    {0, "ZAV (QUVELT)"},  {920, "ZAV Dremmo"},  {900, "DF\xDC-R/ZAV-MP"}, {400, "DF\xDC-RX"},
    {1, "PALVUS"},        {25, "ZAV Brixomat"}, {27, "ZAV Zelvane"},      {28, "ZAV Korvo"},
    {85, "ZAV Kestra"},   {82, "ZAV Oskel"},    {20, "ZAV Calder"},       {26, "ZAV Calder Mini/CTD/Vimtar"},
    {80, "ZAV Ustrelle"}, {40, "ZAV-COM"},      {22, "ZAV-LOG"},          {2000, "VRQ2000"},
    {21, "ZAV Pelor"},    {81, "ZAV Varentis"}, {1000, "KELA / PC"},      {1100, "PDA (Pocket PC)"},
    {9999, "- ??? -"},
};

QByteArray TRohDatReader::DeviceTypeName(int code)
{
    for (const TDeviceType& t : DeviceTypeTable)
        if (t.Code == code)
            return t.Name;
    return {};
}

QByteArray TRohDatReader::DateText(double date)
{
    if (date == InvalidDateTime)
        return {};
    int y, m, d;
    DecodeDate(date, y, m, d);
    const QDate day(y, m, d);
    if (!day.isValid())
        return {};
    return ToAnsi(QLocale().toString(day, QLocale::ShortFormat));
}

// Positions are ints and an item reaches 13 characters ahead: a text beyond
// that is read up to there.
int TRohDatReader::LengthOf(const QByteArray& text)
{
    return int(std::min<qsizetype>(text.size(), INT_MAX - 64));
}

void TRohDatReader::Initialize()
{
    PeriodMwZeit = 0;
    MitMwStatus = false;
    SI = -1;
    AI = 1;
    MwBildner = 1;
    KommaPos = 0;
    Kommawert = 1.0f;
    OldestDate = -1.0;
}

void TRohDatReader::LoadFile(const QString& pathAndFile)
{
    QFile file(pathAndFile);
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        StreamToText(file, InStr);
        Eof = InStr.isEmpty();
    } else {
        InStr.clear();
        Eof = true;
    }
    InStrPtr = 1;
    InStrLength = LengthOf(InStr);
}

void TRohDatReader::LoadString(const QByteArray& s)
{
    InStr = s;
    Eof = s.isEmpty();
    InStrPtr = 1;
    InStrLength = LengthOf(InStr);
}

bool TRohDatReader::GetNextItem(int bisItemTyp)
{
    MwDa = false;
    KFeldDa = false;
    ConversionFailed = false;
    const int end = TextEnd();
    while (!Eof && InStrPtr >= 1 && InStrPtr <= end) {
        MwDa = false;
        KFeldDa = false;
        const unsigned char c = static_cast<unsigned char>(InStr.constData()[InStrPtr - 1]);
        if (Q_UNLIKELY(c < 32)) {
            ++InStrPtr;
            continue;
        }
        if (Q_UNLIKELY(c == 'K')) {
            ReadKItem();
            if (Eof)
                return false;
            KFeldDa = true;
            KText.clear();
            MarkTyp = -1;
            DecodeKItem();
            if (ConversionFailed) {
                KText.clear();
                MarkTyp = -1;
                return true;
            }
        } else {
            if (Q_UNLIKELY(WasNeuesDa)) {
                WasNeuesDa = false;
                SIOut = SI != -1 ? SI : ClampToInt(static_cast<long long>(AI) * MwBildner);
            }
            PeriodMwZeit = AddClamped(PeriodMwZeit, SIOut);
            ReadValueRecord(end);
            if (Q_UNLIKELY(Eof))
                return false;
            MwDa = true;
        }
        if (((KFeldDa || MwDa) && bisItemTyp == 1) || (MwDa && bisItemTyp == 2) ||
            (KFeldDa && bisItemTyp == 3))
            return true;
    }
    return false;
}

void TRohDatReader::ReadKItem()
{
    const int end = TextEnd();
    if (InStrPtr < 1 || InStrPtr + 12 > end) {
        Eof = true;
        return;
    }
    const char* p = InStr.constData() + InStrPtr - 1;
    Item.Assign(p, 12);
    int k = 0;
    KNr = DecNumber(p + 1, 2, k) ? k : -1;
    KFeld.Assign(p + 3, 9);
    InStrPtr += 12;
}

// Inlined into GetNextItem: it runs once for every value of a file.
Q_ALWAYS_INLINE void TRohDatReader::ReadValueRecord(int end)
{
    // The layout is read into locals once: the fields are public, and every
    // character stored below could otherwise have changed them.
    const bool bcd = InBCD;
    const bool withStatus = MitMwStatus;
    const bool withTime = MitUhrzeit;
    const bool withSeconds = MitSekunden;
    const int n = RecordLengths[LayoutIndex(bcd, withStatus, withTime, withSeconds)];
    const int at = InStrPtr;
    if (Q_UNLIKELY(at < 1 || at + n > end)) {
        Eof = true;
        return;
    }
    // The whole record lies inside the text: its fields are read at fixed
    // offsets from here on.
    const char* r = InStr.constData() + at - 1;
    InStrPtr = at + n;

    int status = 0;
    if (withStatus) {
        if (bcd) {
            if (!DecNumber(r, 3, status))
                status = 0;
            r += 3;
        } else {
            status = HexField<2>(r, false);
            r += 2;
        }
    }
    MwStatus = static_cast<quint8>(status);

    int v = 0;
    if (bcd) {
        if (!DecNumber(r, 6, v))
            v = 0;
    } else {
        v = HexField<4>(r, !NurPositiv);
    }
    MwValueInt = v;
    if (Q_LIKELY(v >= -32752 && v <= 65519))
        MwValue = Kommawert != 0 ? float(v) / Kommawert : float(v);
    MwValueStr.SetLength(FormatValue(v, MwValueStr.Buffer()));

    const double date = AktDatum;
    char* t = MwUzStr.Buffer();
    t[2] = t[5] = ':';
    MwUzStr.SetLength(8);
    if (!withTime) {
        const int s = PeriodMwZeit;
        PutTwoDigits(t, s / 3600 % 24);
        PutTwoDigits(t + 3, s / 60 % 60);
        PutTwoDigits(t + 6, s % 60);
        MwZeit = Stamp(date, s);
    } else if (bcd) {
        if (withSeconds) {
            std::memcpy(t, r + 6, 2);
            std::memcpy(t + 3, r + 8, 2);
            std::memcpy(t + 6, r + 10, 2);
        } else {
            std::memcpy(t, r + 7, 2);
            std::memcpy(t + 3, r + 9, 2);
            t[6] = t[7] = '0';
        }
        int seconds = 0;
        if (TimeSeconds(t, seconds))
            MwZeit = Stamp(date, seconds);
    } else {
        const int h = HexField<2>(r + 4, false);
        const int m = HexField<2>(r + 6, false);
        const int sec = withSeconds ? HexField<2>(r + 8, false) : 0;
        if (Q_LIKELY(unsigned(h) <= 99 && unsigned(m) <= 99 && unsigned(sec) <= 99)) {
            // Parts of one or two digits read back as they are.
            PutPair(t, h);
            PutPair(t + 3, m);
            PutPair(t + 6, sec);
            if (Q_LIKELY(ValidTime(h, m, sec)))
                MwZeit = Stamp(date, h * 3600 + m * 60 + sec);
        } else {
            // Others were cut or carry a sign, so their text decides.
            PutTwoDigits(t, h);
            PutTwoDigits(t + 3, m);
            PutTwoDigits(t + 6, sec);
            int seconds = 0;
            if (TimeSeconds(t, seconds))
                MwZeit = Stamp(date, seconds);
        }
    }
    if (Q_UNLIKELY(IsMidnightText(t))) {
        t[0] = '2';
        t[1] = '4';
    }
}

Q_ALWAYS_INLINE int TRohDatReader::FormatValue(int v, char* out) const
{
    if (Q_UNLIKELY(v < -32752 || v > 65519)) {
        const long long code = v < -32752 ? 32768 - std::abs(static_cast<long long>(v)) : v - 65520ll;
        std::memcpy(out, "Err.", 4);
        PutIntZero(out + 4, code, 2);
        return 6;
    }
    // Filled by hand: this runs for every value of a file. The number is
    // right-aligned in 7 places, sign and decimal point included.
    const int decimals = std::clamp(KommaPos, 0, 5);
    unsigned u = static_cast<unsigned>(v < 0 ? -v : v); // at most 65519
    // At most five digits: only a sign before "0." and five decimals makes
    // the text longer than the field; it is cut to its first 7 characters.
    if (Q_UNLIKELY(decimals == 5 && v < 0)) {
        char text[24];
        PutScaled(text, v, decimals);
        std::memcpy(out, text, 7);
        return 7;
    }
    // From the right, straight into out: building it in a buffer and
    // copying that would read back bytes just stored one by one, which
    // stalls the processor.
    std::memcpy(out, "       ", 7);
    char* p = out + 7;
    for (int i = 0; i < decimals; ++i) {
        *--p = char('0' + u % 10);
        u /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    // The whole part, at least one digit, two at a time.
    while (u >= 100) {
        p -= 2;
        PutPair(p, int(u % 100));
        u /= 100;
    }
    if (u >= 10) {
        p -= 2;
        PutPair(p, int(u));
    } else {
        *--p = char('0' + u);
    }
    if (v < 0)
        *--p = '-';
    return 7;
}

QByteArray TRohDatReader::ScaledText(int v) const
{
    char text[24];
    return QByteArray(text, PutScaled(text, v, std::clamp(KommaPos, 0, 5)));
}

bool TRohDatReader::DeviceType(int& type)
{
    if (DecNumber(MsTyp.View().data(), MsTyp.Length(), type))
        return true;
    ConversionFailed = true;
    return false;
}

void TRohDatReader::DecodeKItem()
{
    switch (KNr) {
    case 1: {
        const bool leading = KFeld.At(1) == '2';
        const int n = leading ? 2 : 8;
        const QByteArray part =
            PadLeftCut(TrimBytes(Bytes(leading ? KFeld.Mid(8, 2) : KFeld.Mid(2, 8))), n, '0');
        if (MsNr.isEmpty())
            MsNr = part;
        else if (leading && MsNr.size() == 8)
            MsNr = part + MsNr;
        else if (!leading && MsNr.size() == 2)
            MsNr += part;
        MsNr = AnsiUpperCase(MsNr);
        if (leading)
            KText = Lang(531) + ": " + MsNr;
        break;
    }
    case 6: {
        const QByteArrayView kind = KFeld.Mid(2, 4);
        if (InF0001F0012Block) {
            SsNr = AnsiUpperCase(PadLeftCut(TrimBytes(Bytes(KFeld.Mid(6, 4))), 4, '0'));
            if (kind == QByteArrayView("9101"))
                IsSumme = true;
        }
        KText = Lang(532) + ": " + SsNr;
        if (InF0001F0012Block) {
            int textId = 0;
            if (KFeld.At(1) == '1')
                textId = 5332;
            else if (kind == QByteArrayView("9700"))
                textId = 5960;
            else if (kind == QByteArrayView("9101"))
                textId = 13;
            else if (kind == QByteArrayView("9102"))
                textId = 332;
            if (textId != 0)
                KText += " (" + Lang(textId) + ")";
        }
        break;
    }
    case 9: {
        const int n = DecOr(KFeld.Mid(5, 5), 1);
        if (n >= 1 && n <= 32767) {
            MwBildner = n;
            WasNeuesDa = true;
        }
        break;
    }
    case 10:
        MitUhrzeit = KFeld.At(6) == '1';
        InBCD = KFeld.At(3) == '0';
        MitMwStatus = KFeld.At(5) == '1';
        NurPositiv = KFeld.At(8) == '1';
        Gebergesteuert = KFeld.At(9) == '1';
        MitSekunden = KFeld.At(4) == '1' || KFeld.At(1) == '1';
        break;
    case 13:
        DecodeEventItem();
        break;
    case 14:
    case 16:
    case 25:
    case 28:
    case 32:
    case 36:
        KFeldOld1 = KFeld;
        break;
    case 15:
    case 17: {
        char value[8];
        const int len = FormatValue(DecOr(KFeldOld1.Mid(4, 6), -32753), value);
        KText = Lang(1) + " - " + Lang(KNr == 15 ? 57 : 56) + ": " + QByteArray(value, len) + " / " +
                TimeText(KFeld, 6, 8, 4);
        break;
    }
    case 18:
    case 27: {
        const QByteArray time = FieldTime(KFeld);
        if (IsValidTimeStr(time)) {
            WasNeuesDa = true;
            const int seconds = TimeStrToSec(time);
            if (IsAllowedInterval(seconds))
                (KNr == 18 ? SI : AI) = seconds;
        }
        KText = Lang(KNr == 18 ? 5159 : 5158) + ": " + time;
        break;
    }
    case 20: {
        const char c = KFeld.At(9);
        const int n = c >= '0' && c <= '9' ? c - '0' : 10;
        if (n <= 5) {
            KommaPos = n;
            Kommawert = float(std::pow(10.0, n));
        }
        KText = Lang(336) + ": " + QByteArray::number(n);
        break;
    }
    case 23:
        if (KFeld.At(9) != '1') {
            const int end = TextEnd();
            while (InStrPtr >= 1 && InStrPtr <= end && InStr.constData()[InStrPtr - 1] == ' ')
                ++InStrPtr;
        }
        KFeldDa = false;
        break;
    case 24:
        MarkTyp = 1;
        KText = Lang(5155) + ": " + DateText(FieldDate(KFeldOld1.Mid(2, 8))) + " / " + FieldTime(KFeld);
        break;
    case 26:
        MarkTyp = 1;
        KText = Lang(1118) + ": " + DateText(FieldDate(KFeldOld1.Mid(2, 8))) + " - " +
                DateText(FieldDate(KFeld.Mid(2, 8)));
        break;
    case 29:
        if (IsValidTimeStr(FieldTime(KFeld)))
            WasNeuesDa = true;
        break;
    case 30: {
        const double date = FieldDate(KFeld.Mid(2, 8));
        AktDatum = date;
        // An unreadable date is no bound of the period: it would otherwise
        // become the oldest date of every file it is in.
        if (date != InvalidDateTime) {
            if (!(OldestDate > 0)) {
                OldestDate = date;
                NewestDate = date;
            } else if (date < OldestDate) {
                OldestDate = date;
            } else if (date > NewestDate) {
                NewestDate = date;
            }
        }
        NewDate = true;
        PeriodMwZeit = 0;
        KText = Lang(143) + ": " + DateText(date);
        break;
    }
    case 31:
        SsNr.clear();
        MarkTyp = 1;
        KText = Lang(5363) + ": " + DateText(FieldDate(KFeldOld1.Mid(2, 8))) + " / " + FieldTime(KFeld);
        break;
    case 37: {
        MarkTyp = 1;
        const QByteArray newValue = TrimBytes(ScaledText(DecOr(KFeld.Mid(1, 6), -99999)));
        const QByteArray oldField = Bytes(KFeldOld1.Mid(1, 6));
        const QByteArray oldValue =
            oldField.contains("ERR") ? TrimBytes(oldField) : TrimBytes(ScaledText(DecOr(oldField, -99999)));
        KText = Lang(132) + " " + SsNr + ": ";
        const QByteArrayView kind = KFeld.Mid(7, 3);
        if (kind == QByteArrayView("001"))
            KText += Lang(5364) + ": " + oldValue + " => " + newValue;
        else if (kind == QByteArrayView("101"))
            KText += Lang(5365) + ": " + newValue + " (" + Lang(5572) + ": " + oldValue + ")";
        else if (kind == QByteArrayView("102"))
            KText += Lang(5375) + " (" + Lang(5572) + ": " + oldValue + ")";
        break;
    }
    case 39: {
        MarkTyp = 1;
        QByteArray title = Lang(6254);
        const qsizetype bracket = title.indexOf('(');
        if (bracket >= 0)
            title.truncate(bracket);
        KText = TrimBytes(title);
        if (!SsNr.isEmpty())
            KText += ": " + Lang(132) + " " + SsNr;
        KText += ": " + Bytes(KFeld.Mid(6, 4));
        if (KFeld.At(4) == '1')
            ReadObserverContinuation();
        break;
    }
    case 52:
        KFeldOld2 = KFeld;
        break;
    case 53: {
        if (MsTyp == QByteArrayView("400") || MsTyp == QByteArrayView("900"))
            break;
        const int delta = DecOr(KFeld.Mid(5, 5), 0);
        MitSpDelta = delta != 0;
        KText = Lang(5160) + ":  " + TrimBytes(ScaledText(delta));
        break;
    }
    case 80: {
        MsTyp.Assign(KFeld.Mid(1, 3));
        MarkTyp = 1;
        int type = 0;
        if (!DeviceType(type))
            break;
        KText = Lang(438) + ": " + DeviceTypeName(type) + " " + Bytes(KFeld.Mid(6, 2)) + "." +
                Bytes(KFeld.Mid(8, 2));
        break;
    }
    case 85: {
        int command = 0;
        const QByteArrayView number = KFeld.Mid(2, 4);
        if (!DecNumber(number.data(), int(number.size()), command)) {
            ConversionFailed = true;
            break;
        }
        InF0001F0012Block = command == 1 || command == 12;
        break;
    }
    default:
        break;
    }
}

void TRohDatReader::ReadObserverContinuation()
{
    InStrPtrSave = InStrPtr;
    ItemSave = Item;
    KNrSave = KNr;
    KFeldSave = KFeld;
    const bool eofSave = Eof;
    KText += ": ";
    const int end = TextEnd();
    // Each pass takes one item or stops, so the collection ends with the text.
    while (!Eof) {
        while (InStrPtr >= 1 && InStrPtr <= end &&
               static_cast<unsigned char>(InStr.constData()[InStrPtr - 1]) < 32)
            ++InStrPtr;
        if (InStrPtr < 1 || InStrPtr > end || InStr.constData()[InStrPtr - 1] != 'K')
            break;
        ReadKItem();
        if (Eof || KNr != 99)
            break;
        KText += Bytes(KFeld.View());
    }
    InStrPtr = InStrPtrSave;
    Item = ItemSave;
    KNr = KNrSave;
    KFeld = KFeldSave;
    Eof = eofSave;
}
