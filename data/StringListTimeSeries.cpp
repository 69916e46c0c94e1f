#include "data/StringListTimeSeries.h"

#include "common/DateUtils.h"
#include "common/NumUtils.h"

#include <QByteArrayView>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr double NoValue = -9999999;
constexpr int KeyLength = 14;
constexpr quint16 NoValidEnd = 0x2000;

// Digits of line[from..from+count-1] as a number; -1 when one is no digit
// or the line is too short.
int Digits(const QByteArray& line, int from, int count)
{
    if (line.size() < from + count)
        return -1;
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = line[i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

void PutDigits(char*& out, int v, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = char('0' + v % 10);
        v /= 10;
    }
    out += count;
}

void PutUnsigned(char*& out, quint64 v)
{
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0)
        *out++ = buf[--n];
}

// The value with at most eight decimals, trailing zeros dropped, rounded
// half away from zero, with the program's decimal separator. Written by
// hand: raw-data management inserts a million values in a row.
void PutValue(char*& out, double v)
{
    constexpr int Decimals = 8;
    constexpr double Scale = 1e8;
    // Below this the scaled value is a whole number a double holds exactly.
    constexpr double ExactLimit = 9e15 / Scale;
    const bool negative = v < 0;
    const double a = std::fabs(v);
    quint64 whole = 0;
    quint64 fraction = 0;
    if (a < ExactLimit) {
        const auto scaled = static_cast<quint64>(std::round(a * Scale));
        whole = scaled / quint64(Scale);
        fraction = scaled % quint64(Scale);
    } else {
        // Beyond 9e7 a single holds no fraction a line could show; larger
        // numbers go out whole, as many digits as they have.
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::round(a), std::chars_format::fixed, 0);
        if (negative)
            *out++ = '-';
        for (const char* p = buf; p < res.ptr; ++p)
            *out++ = *p;
        return;
    }
    if (negative && (whole > 0 || fraction > 0))
        *out++ = '-';
    PutUnsigned(out, whole);
    if (fraction == 0)
        return;
    *out++ = DecimalSeparator;
    char digits[Decimals];
    for (int i = Decimals - 1; i >= 0; --i) {
        digits[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    int n = Decimals;
    while (digits[n - 1] == '0')
        --n;
    for (int i = 0; i < n; ++i)
        *out++ = digits[i];
}

// A decimal number written with the program's decimal separator; false
// when the text is none or beyond what a single holds.
bool ParseValue(QByteArray text, float& value)
{
    if (text.isEmpty())
        return false;
    const qsizetype sep = text.indexOf(DecimalSeparator);
    if (sep >= 0)
        text[sep] = '.';
    const char* begin = text.constData();
    const char* end = begin + text.size();
    double d = 0;
    const auto res = std::from_chars(begin, end, d, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        return false;
    value = float(d);
    return true;
}

bool ParseValInfo(const QByteArray& text, quint16& valInfo)
{
    int v = 0;
    const auto res = std::from_chars(text.constData(), text.constData() + text.size(), v);
    if (text.isEmpty() || res.ec != std::errc() || res.ptr != text.constData() + text.size() || v < 0 ||
        v > 0xFFFF)
        return false;
    valInfo = quint16(v);
    return true;
}

QByteArrayView KeyOf(const QByteArray& line)
{
    return QByteArrayView(line).first(std::min<qsizetype>(line.size(), KeyLength));
}

// Whether a line counts as a valid entry for the duplicate rule: its value
// info is 0 or cannot be read.
bool IsValidEntry(const QByteArray& line)
{
    const qsizetype semi = line.indexOf(';', KeyLength);
    quint16 info = 0;
    return semi < 0 || !ParseValInfo(line.mid(semi + 1), info) || info == 0;
}

} // namespace

TStringListTimeSeries::TStringListTimeSeries(bool enforceUnique_) : enforceUnique(enforceUnique_)
{
    RefreshTimeRange();
}

bool TStringListTimeSeries::ReadCurrent()
{
    if (index < 0 || index >= RecCount()) {
        Eof = true;
        BOF = true;
        return true;
    }
    line = EntryList.Get(index);
    tmpstr = line.mid(KeyLength + 1, 100);
    const qsizetype semi = tmpstr.indexOf(';');
    ValInfo = 0;
    const bool valueOk = ParseValue(LocaleDecimalSep(semi >= 0 ? tmpstr.left(semi) : tmpstr), Value);
    const bool infoOk = semi < 0 || ParseValInfo(tmpstr.mid(semi + 1), ValInfo);

    const int y = Digits(line, 0, 4), mo = Digits(line, 4, 2), d = Digits(line, 6, 2);
    const int h = Digits(line, 8, 2), mi = Digits(line, 10, 2), s = Digits(line, 12, 2);
    const double date = y < 0 || mo < 0 || d < 0 ? InvalidDateTime : EncodeDate(y, mo, d);
    const bool timeOk = h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
    if (date == InvalidDateTime || !timeOk || !valueOk || !infoOk) {
        DateTime = NoValue;
        Value = float(NoValue);
        ValInfo = 0;
        return false;
    }
    DateTime = ComposeDateTime(date, h * 3600.0 + mi * 60.0 + s);
    return true;
}

void TStringListTimeSeries::GotoFirst()
{
    index = 0;
    Eof = false;
    BOF = false;
    ReadCurrent();
}

void TStringListTimeSeries::GotoLast()
{
    index = RecCount() - 1;
    Eof = false;
    BOF = false;
    ReadCurrent();
}

void TStringListTimeSeries::Skip_1Val(int N)
{
    N = qBound(-1, N, 1);
    if (index + N >= RecCount()) {
        Eof = true;
        BOF = false;
        return;
    }
    if (index + N < 0) {
        BOF = true;
        Eof = false;
        return;
    }
    index += N;
    ReadCurrent();
    Eof = false;
    BOF = false;
}

double TStringListTimeSeries::EntryTime(int i) const
{
    // The key's digits are all the date needs; the rest of the line is
    // ignored by the reading.
    return CompactStrToDateTime(EntryList.Get(i));
}

void TStringListTimeSeries::SearchTime(int& lo, int& hi, double dt) const
{
    for (;;) {
        if (lo == hi) {
            if (lo < 0 || lo >= RecCount() || EntryTime(lo) != dt)
                lo = -1;
            return;
        }
        if (hi - lo > 4) {
            const int mid = lo + (hi - lo) / 2;
            const double t = EntryTime(mid);
            if (t < dt)
                lo = mid;
            else if (t > dt)
                hi = mid;
            else
                lo = hi = mid;
            continue;
        }
        for (int i = qMax(lo, 0); i <= hi && i < RecCount(); ++i) {
            if (!(EntryTime(i) < dt)) {
                lo = hi = i;
                return;
            }
        }
        return;
    }
}

bool TStringListTimeSeries::GotoDateTime(double dt)
{
    int lo = 0;
    int hi = RecCount() - 1;
    SearchTime(lo, hi, dt);
    bool found = false;
    if (lo == hi) {
        index = lo;
        ReadCurrent();
        found = DateTime == dt;
    }
    Eof = dt > enddatetime;
    BOF = dt < startdatetime;
    return found;
}

int TStringListTimeSeries::IndexOfTime(double dt) const
{
    int lo = 0;
    int hi = RecCount() - 1;
    SearchTime(lo, hi, dt);
    return lo == hi && lo >= 0 && EntryTime(lo) == dt ? lo : -1;
}

TStringListTimeSeries::TInsertResult TStringListTimeSeries::InsertValue(double dt, float value_, quint16 flag)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
    if (y < 1900 || !std::isfinite(value_))
        return TInsertResult::NotStorable;

    char buf[512];
    char* out = buf;
    PutDigits(out, y, 4);
    PutDigits(out, mo, 2);
    PutDigits(out, d, 2);
    PutDigits(out, h, 2);
    PutDigits(out, mi, 2);
    PutDigits(out, s, 2);
    *out++ = '=';
    PutValue(out, value_);
    *out++ = ';';
    PutUnsigned(out, flag);
    const QByteArray entry(buf, out - buf);

    // An entry after the last one is appended: a file read in time order
    // needs nothing else, and no earlier entry can have its second.
    const int count = EntryList.Count();
    if (Pending.empty() &&
        (count == 0 || std::memcmp(entry.constData(), EntryList.Get(count - 1).constData(), KeyLength) > 0)) {
        EntryList.AppendSorted(entry);
        return TInsertResult::Added;
    }
    if (!enforceUnique) {
        Pending.push_back(entry);
        return TInsertResult::Added;
    }
    // The entries of the same whole second, sorted or waiting.
    const qint64 second = ((((qint64(y) * 100 + mo) * 100 + d) * 100 + h) * 100 + mi) * 100 + s;
    bool stored = false;
    bool storedValid = false;
    const int i = IndexOfKey(entry);
    if (i >= 0) {
        stored = true;
        storedValid = IsValidEntry(EntryList.Get(i));
    }
    const auto waiting = PendingSeconds.constFind(second);
    if (waiting != PendingSeconds.cend()) {
        stored = true;
        storedValid = storedValid || *waiting;
    }
    if (stored && (storedValid || flag != 0))
        return TInsertResult::KeptStored;
    // A replaced error entry leaves when the waiting entries are sorted in.
    Pending.push_back(entry);
    PendingSeconds.insert(second, flag == 0);
    return stored ? TInsertResult::Replaced : TInsertResult::Added;
}

int TStringListTimeSeries::IndexOfKey(const QByteArray& entry) const
{
    const QByteArrayView key = KeyOf(entry);
    int lo = 0;
    int hi = EntryList.Count() - 1;
    // Days that come in reverse lie before all sorted entries.
    if (hi < 0 || key < KeyOf(EntryList.Get(0)))
        return -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = KeyOf(EntryList.Get(mid)).compare(key);
        if (c < 0)
            lo = mid + 1;
        else if (c > 0)
            hi = mid - 1;
        else
            return mid;
    }
    return -1;
}

void TStringListTimeSeries::SettlePending() const
{
    if (Pending.empty())
        return;
    std::vector<QByteArray> waiting;
    waiting.swap(Pending);
    PendingSeconds.clear();
    const auto lineLess = [this](const QByteArray& a, const QByteArray& b) {
        return EntryList.CompareStrings(a, b) < 0;
    };
    if (enforceUnique) {
        // Sorted by second and then by arrival, so that of one second the
        // first valid entry, else the first one, stays: what one insert
        // after the other keeps. Every entry starts with its 14 digits.
        std::vector<std::pair<qint64, quint32>> order;
        order.reserve(waiting.size());
        for (size_t k = 0; k < waiting.size(); ++k) {
            qint64 second = 0;
            for (char c : KeyOf(waiting[k]))
                second = second * 10 + (c - '0');
            order.emplace_back(second, quint32(k));
        }
        std::sort(order.begin(), order.end());
        std::vector<QByteArray> kept;
        kept.reserve(order.size());
        for (size_t i = 0; i < order.size();) {
            size_t end = i + 1;
            while (end < order.size() && order[end].first == order[i].first)
                ++end;
            size_t pick = i;
            while (end - i > 1 && pick < end && !IsValidEntry(waiting[order[pick].second]))
                ++pick;
            kept.push_back(std::move(waiting[order[pick < end ? pick : i].second]));
            i = end;
        }
        waiting.swap(kept);
    } else {
        std::stable_sort(waiting.begin(), waiting.end(), lineLess);
    }

    const int count = EntryList.Count();
    std::vector<QByteArray> merged;
    merged.reserve(size_t(count) + waiting.size());
    int i = 0;
    size_t j = 0;
    while (i < count && j < waiting.size()) {
        const QByteArray sorted = EntryList.Get(i);
        if (enforceUnique) {
            const int c = KeyOf(sorted).compare(KeyOf(waiting[j]));
            if (c < 0) {
                merged.push_back(sorted);
                ++i;
            } else if (c > 0) {
                merged.push_back(std::move(waiting[j++]));
            } else {
                // The sorted entry came first.
                const bool keepSorted = IsValidEntry(sorted) || !IsValidEntry(waiting[j]);
                merged.push_back(keepSorted ? sorted : std::move(waiting[j]));
                ++i;
                ++j;
            }
        } else if (lineLess(waiting[j], sorted)) {
            merged.push_back(std::move(waiting[j++]));
        } else {
            merged.push_back(sorted);
            ++i;
        }
    }
    for (; i < count; ++i)
        merged.push_back(EntryList.Get(i));
    for (; j < waiting.size(); ++j)
        merged.push_back(std::move(waiting[j]));

    EntryList.Clear();
    EntryList.SetCapacity(int(merged.size()));
    for (const QByteArray& line : merged)
        EntryList.AppendSorted(line);
}

void TStringListTimeSeries::RefreshTimeRange()
{
    if (RecCount() == 0) {
        startdatetime = 0;
        enddatetime = 0;
        valid_enddatetime = 0;
        Eof = true;
        BOF = true;
        return;
    }
    GotoLast();
    enddatetime = DateTime;
    while (!BOF && (ValInfo & NoValidEnd) != 0)
        Skip_1Val(-1);
    valid_enddatetime = DateTime;
    last_value = Value;
    GotoFirst();
    startdatetime = DateTime;
}
