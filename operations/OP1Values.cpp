/*
 * Decodes channel entries of block-protocol answers. The item positions are located first.
 * DecodeEntry reads date, time, channel, status flag and raw value, stopping at the first missing
 * item and leaving the defaults. StyleText then makes the text the chosen window wants.
 * DecodeOP1Value takes the first of each item. DecodeOP1Values pairs the n-th K06 with the n-th
 * K20 under the shared head date and time.
 */
#include "operations/OP1Values.h"

#include "comm/KomObj.h"
#include "comm/Op1Blocks.h"
#include "common/DateUtils.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions of the items one entry is decoded from; -1 when missing.
struct TEntryItems
{
    qsizetype K28 = -1, K24 = -1, K06 = -1, K20 = -1;
};

bool IsErrorRaw(int raw)
{
    // Error raws sit at the ends of the signed and unsigned ranges.
    return raw <= -32753 || raw >= 65520;
}

int ErrorCode(int raw)
{
    // Both forms give the same code: 65530 gives 10, and -32758 gives 32768 - 32758 = 10.
    return raw >= 0 ? raw - 65520 : 32768 - std::abs(raw);
}

// Bits 11 down to 0 of raw; with `grouped` a blank before each group of four.
QByteArray StatusBits(int raw, bool grouped)
{
    QByteArray text;
    for (int bit = 11; bit >= 0; --bit) {
        if (grouped && bit % 4 == 3)
            text += ' ';
        // Raw 165 grouped gives " 0000 1010 0101", with a blank before each group, the first one
        // included.
        text += (raw >> bit) & 1 ? '1' : '0';
    }
    return text;
}

bool IsFamily27Or28(int typ)
{
    return typ == 27 || typ == 28;
}

int ConnectedStationType()
{
    return KomObj ? KomObj->KomPar.MsTypNr : 0;
}

void StyleText(TOP1Value& v, int raw, int d, bool status, OP1ValueStyle style)
{
    // The observer tests every raw for an error code; the other styles test only non-status
    // values.
    const bool errorTest = style == OP1ValueStyle::StyleObserver || !status;
    if (errorTest && IsErrorRaw(raw)) {
        const int code = ErrorCode(raw);
        v.Text = style == OP1ValueStyle::StyleObserver && code == 10 ? QByteArray("---") : OP1ErrorText(code);
        return;
    }
    if (style == OP1ValueStyle::StyleObserver) {
        // For a status word the observer formats the raw number itself, with up to six decimals.
        if (!status)
            v.Value = raw / std::pow(10.0, d);
        v.Text = FormatDecimals(v.Value, std::min(d, 6), DecimalSeparator).trimmed();
        return;
    }
    if (!status) {
        v.Value = raw / std::pow(10.0, d);
        v.Text = FormatDecimals(v.Value, d, '.').trimmed();
        return;
    }
    // The values window decides by the connected logger's station type, the bubbler by the
    // selected device family flags.
    if (style == OP1ValueStyle::StyleValues)
        v.Text =
            IsFamily27Or28(ConnectedStationType()) ? QByteArray(raw & 1 ? "I" : "O") : StatusBits(raw, true);
    else
        v.Text =
            DeviceType27Flag || DeviceType28Flag ? QByteArray(raw & 1 ? "1" : "0") : StatusBits(raw, false);
}

TOP1Value DecodeEntry(const QByteArray& a, const TEntryItems& at, bool useK24Time, OP1ValueStyle style)
{
    TOP1Value v;
    if (at.K28 < 0)
        return v;
    // The date is the eight characters after the item's four-character head. A date that cannot be
    // read gives -1.
    double date = DateStrToDate(a.mid(at.K28 + 4, 8));
    if (date == InvalidDateTime)
        date = -1.0;
    v.TimeStamp = date;
    if (at.K24 < 0)
        return v;
    const int t24 = TimeStrToSec(a.mid(at.K24 + 4, 8));
    if (at.K06 < 0)
        return v;
    v.Channel = a.mid(at.K06 + 8, 4);
    const bool status = a.mid(at.K06 + 4, 4) == "9700";
    if (at.K20 < 0)
        return v;
    // The decimals digit at offset 11 of K20; anything other than a digit gives 0 decimals.
    const char dc = a.at(at.K20 + 11);
    const int d = dc >= '0' && dc <= '9' ? dc - '0' : 0;
    const qsizetype behind = at.K20 + Op1ItemLen;
    const QByteArray rawText = a.mid(behind, 6);
    // A raw text cut short by the end of the answer gives 0.
    const int raw = rawText.size() == 6 ? StrToIntBlanksDef(rawText, 0) : 0;
    v.Value = raw;
    StyleText(v, raw, d, status, style);

    if (v.TimeStamp < 0)
        return v; // a date the logger spoiled gives no time either
    if (useK24Time) {
        v.TimeStamp = date + t24 / 86400.0;
    } else {
        const QByteArray hms = a.mid(behind + 6, 6);
        // "235930" is re-spaced to "23 59 30" for TimeStrToSec.
        const int tv = TimeStrToSec(hms.mid(0, 2) + ' ' + hms.mid(2, 2) + ' ' + hms.mid(4, 2));
        // Answer time 00:05:00 (t24 = 300) and value time 23:59:30 (tv = 86370): tv > t24, so the
        // value belongs to the day before.
        if (tv > t24)
            date -= 1; // taken before midnight of the answer's day
        v.TimeStamp = date + tv / 86400.0;
    }
    return v;
}

} // namespace

QByteArray OP1ErrorText(int code)
{
    // 7 gives "Err.07", 123 gives "Err.123", -1 gives "Err.-1".
    return "Err." + (code >= 0 && code <= 99 ? IntToStrZero(code, 2) : QByteArray::number(code));
}

QByteArray FormatDecimals(double x, int decimals, char separator)
{
    decimals = std::clamp(decimals, 0, 9);
    QByteArray text = FloatToStrDec(decimals, x);
    // Locale separator normalized to '.', so the padding below finds the dot.
    if (DecimalSeparator != '.')
        text.replace(DecimalSeparator, '.');
    if (decimals > 0) {
        qsizetype dot = text.indexOf('.');
        if (dot < 0) {
            text += '.';
            dot = text.size() - 1;
        }
        // If the text comes back as "2.5" with 3 decimals, dot = 1 and 3 - 1 = 2 zeros give
        // "2.500"; with separator ',' the result is "2,500". The text "7" with 2 decimals becomes
        // "7." and then "7.00".
        text += QByteArray(decimals - (text.size() - 1 - dot), '0');
        text[dot] = separator;
    }
    return text;
}

TOP1Value DecodeOP1Value(const QByteArray& answer, bool UseK24Time, OP1ValueStyle style)
{
    TEntryItems at;
    at.K28 = Op1FirstItemAt(answer, "K28");
    at.K24 = Op1FirstItemAt(answer, "K24");
    at.K06 = Op1FirstItemAt(answer, "K06");
    at.K20 = Op1FirstItemAt(answer, "K20");
    return DecodeEntry(answer, at, UseK24Time, style);
}

QList<TOP1Value> DecodeOP1Values(const QByteArray& answer, bool UseK24Time, OP1ValueStyle style)
{
    TEntryItems head;
    QList<qsizetype> k06, k20;
    for (qsizetype at : Op1ItemStarts(answer)) {
        const QByteArrayView code = QByteArrayView(answer).sliced(at, 3);
        // Only the first K28 and K24 are kept as the head; every K06 and K20 is collected.
        if (code == "K28" && head.K28 < 0)
            head.K28 = at;
        else if (code == "K24" && head.K24 < 0)
            head.K24 = at;
        else if (code == "K06")
            k06.append(at);
        else if (code == "K20")
            k20.append(at);
    }
    QList<TOP1Value> values;
    values.reserve(k06.size());
    for (qsizetype i = 0; i < k06.size(); ++i) {
        TEntryItems at = head;
        at.K06 = k06[i];
        // A K06 without a matching K20 gives a value with channel and date but no text.
        at.K20 = i < k20.size() ? k20[i] : -1;
        values.append(DecodeEntry(answer, at, UseK24Time, style));
    }
    return values;
}
