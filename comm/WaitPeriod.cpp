#include "comm/WaitPeriod.h"

#include "common/Win1252.h"

#include <QDateTime>
#include <QLineEdit>

#include <limits>

namespace {
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

QByteArray TrimBlanks(const QByteArray& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// A decimal integer with optional sign and surrounding blanks. Values beyond
// the int range saturate, so that clamping afterwards still does the right thing.
bool ParseInt(const QByteArray& raw, int& value)
{
    const QByteArray text = TrimBlanks(raw);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = qMin<qint64>(v * 10 + (c - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    v = negative ? -v : v;
    value = int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
    return true;
}

int IntOr(const QByteArray& text, int fallback)
{
    int v = 0;
    return ParseInt(text, v) ? v : fallback;
}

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
    return TwoChars(n / 60) + ':' + TwoChars(n % 60);
}

quint16 HourMinStrToMinutes(const QByteArray& text)
{
    const int hours = IntOr(text.mid(0, 2), 29);
    const int minutes = IntOr(text.mid(3, 2), 59);
    return quint16(60 * hours + minutes);
}

QByteArray NormalizeIPAdr(const QByteArray& text, bool WithPort)
{
    const QByteArray trimmed = TrimBlanks(text);
    const qsizetype colon = trimmed.indexOf(':');
    const QByteArray address = colon < 0 ? trimmed : trimmed.left(colon);

    QByteArray digits;
    for (char c : address)
        if (c == '.' || (c >= '0' && c <= '9'))
            digits += c;

    int octets[4] = {0, 0, 0, 0};
    qsizetype pos = 0;
    for (int i = 0; i < 4; ++i) {
        QByteArray part;
        if (i < 3) {
            const qsizetype dot = digits.indexOf('.', pos);
            part = dot < 0 ? digits.mid(pos) : digits.mid(pos, dot - pos);
            pos = dot < 0 ? digits.size() : dot + 1;
        } else {
            part = digits.mid(pos);
        }
        octets[i] = IntOr(part, 0);
    }
    octets[0] = qBound(1, octets[0], 255);
    for (int i = 1; i < 4; ++i)
        octets[i] = qBound(0, octets[i], 255);

    QByteArray result = QByteArray::number(octets[0]) + '.' + QByteArray::number(octets[1]) + '.' +
                        QByteArray::number(octets[2]) + '.' + QByteArray::number(octets[3]);
    if (WithPort && colon >= 0) {
        const int port = qBound(0, IntOr(trimmed.mid(colon + 1, 99), 80), 65535);
        result += ':' + QByteArray::number(port);
    }
    return result;
}

QByteArray NormalizeIPAdrOrName(const QByteArray& text)
{
    const QByteArray trimmed = TrimBlanks(text);
    for (char c : trimmed)
        if (c != '.' && c != ':' && (c < '0' || c > '9'))
            return trimmed;
    return NormalizeIPAdr(trimmed, true);
}

void NormalizeIPAdrEdit(QLineEdit* edit, QByteArray& out, bool AllowEmpty)
{
    const QByteArray text = ToAnsi(edit->text());
    if (AllowEmpty && TrimBlanks(text).isEmpty())
        out.clear();
    else
        out = NormalizeIPAdr(text, false);
    edit->setText(FromAnsi(out));
}

int PortNrCheck(const QByteArray& text, int defaultNr)
{
    const int number = IntOr(text, defaultNr);
    if (number == 0 && defaultNr == 0)
        return 0;
    return qBound(1, number, 65535);
}

void EditPortNrCheck(QLineEdit* edit, int& number, int defaultNr)
{
    number = PortNrCheck(ToAnsi(edit->text()), defaultNr);
    edit->setText(QString::number(number));
}

QByteArray URLEncode(const QByteArray& text)
{
    static const QByteArray reserved(" #%*+:<=>?@[]");
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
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
    Period = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), PeriodSet, qint64(MaxPeriod)));
    clock_.start();
}

bool TWaitPeriod::WaitPeriod() const
{
    return clock_.isValid() && clock_.elapsed() < Period;
}
