#pragma once
// The stored-data text of the block protocol: 12-character K items (station,
// sensor, layout, date, events, ...) mixed with short value records, read
// forward one item at a time. Raw-data management and the online windows
// both read with it, so it lives beside the block-protocol item scanners.
//
// The text comes from loggers and files: an item or record is read only when
// it lies wholly inside the text, with at least one character behind it
// (block-protocol answers end with their K23 check item). Value records are
// decoded into fixed-capacity texts filled by hand, so stepping through a
// file of a million values neither allocates nor runs a format string.
#include "common/Object.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

// A text of at most N bytes held inside the object; a longer text is cut.
// Positions count from 1; characters past the end read as '\0'.
template <int N> class TShortStr
{
    static_assert(N > 0 && N < 256);

public:
    TShortStr() = default;
    TShortStr(QByteArrayView text) { Assign(text); }

    void Assign(QByteArrayView text)
    {
        len_ = static_cast<quint8>(std::min<qsizetype>(text.size(), N));
        if (len_ > 0)
            std::memcpy(data_, text.data(), len_);
    }
    void Assign(const char* text, int length) { Assign(QByteArrayView(text, std::max(length, 0))); }
    void Clear() { len_ = 0; }
    int Length() const { return len_; }
    bool IsEmpty() const { return len_ == 0; }
    char At(int pos) const { return pos >= 1 && pos <= len_ ? data_[pos - 1] : '\0'; }
    // Characters from..from+count-1, clipped to the text.
    QByteArrayView Mid(int from, int count) const
    {
        const int b = std::clamp(from - 1, 0, int(len_));
        const int e = std::clamp(from - 1 + std::max(count, 0), b, int(len_));
        return QByteArrayView(data_ + b, e - b);
    }
    QByteArrayView View() const { return QByteArrayView(data_, len_); }
    QByteArray ToByteArray() const { return QByteArray(data_, len_); }

    // Filling by hand: write up to Capacity bytes into Buffer(), then set
    // the length (cut to the capacity).
    char* Buffer() { return data_; }
    void SetLength(int n) { len_ = static_cast<quint8>(std::clamp(n, 0, N)); }

    friend bool operator==(const TShortStr& a, QByteArrayView b)
    {
        return a.len_ == b.size() && (a.len_ == 0 || std::memcmp(a.data_, b.data(), a.len_) == 0);
    }
    template <int M> friend bool operator==(const TShortStr& a, const TShortStr<M>& b)
    {
        return a == b.View();
    }

private:
    char data_[N] = {};
    quint8 len_ = 0;
};

// The item texts named after the K codes K06, K18 and K10.
using TKStr = TShortStr<12>;

// Forward-only reader of a stored-data text. Create (construct), Initialize,
// LoadFile or LoadString, then GetNextItem until it returns false; the
// public fields describe the item or value record of the last step.
class TRohDatReader : public TObject
{
public:
    QByteArray InStr;
    // The current block answers F-command 1 or 12 (K85): only then does K06
    // carry a sensor number.
    bool InF0001F0012Block = false;
    // Seconds added to the running time before each value record.
    int SIOut = 0;
    // Storage interval in seconds, -1 = not given.
    int SI = 0;
    // Sample interval in seconds.
    int AI = 0;
    // Averaging factor (samples per stored value).
    int MwBildner = 0;
    // Seconds since the start of AktDatum: the time of values without a
    // time field.
    int PeriodMwZeit = 0;
    // An interval item changed; SIOut is worked out again before the next value.
    bool WasNeuesDa = false;
    bool MitSpDelta = false;
    bool InBCD = false;
    bool MitSekunden = false;
    bool Gebergesteuert = false;
    // Fields of earlier items that a later item completes.
    TShortStr<9> KFeldOld1;
    TShortStr<9> KFeldOld2;
    TShortStr<9> KFeldOld3;
    int InStrLength = 0;
    // 1-based read position in InStr.
    int InStrPtr = 0;
    // Saved while the continuation items of a K39 are collected.
    int InStrPtrSave = 0;
    // Type of the raw-data file: the callers' own, the reader leaves it alone.
    QByteArray RohDateiTyp;
    // The whole last K item (value records leave it).
    TShortStr<12> Item;
    TShortStr<12> ItemSave;
    QByteArray MsNr;
    QByteArray SsNr;
    // Device type code from K80 (three decimal digits).
    TShortStr<3> MsTyp;
    // The stored sensor is a totaliser; set once, never cleared.
    bool IsSumme = false;
    TKStr K06;
    TKStr K18;
    TKStr K10;
    // Code of the last K item; -1 when its two digits are no number.
    int KNr = 0;
    int KNrSave = 0;
    // Display text of the last K item (8-bit, the system code page).
    QByteArray KText;
    // Characters 4 to 12 of the last K item.
    TShortStr<9> KFeld;
    TShortStr<9> KFeldSave;
    int KommaPos = 0;
    float Kommawert = 0;
    bool NurPositiv = false;
    bool MitUhrzeit = false;
    // Date-time numbers of common/DateUtils.
    double AktDatum = 0;
    double OldestDate = 0;
    double NewestDate = 0;
    float MwValue = 0;
    int MwValueInt = 0;
    // The value as text, or "Err." and a two-digit error code.
    TShortStr<7> MwValueStr;
    double MwZeit = 0;
    TShortStr<8> MwUzStr;
    bool MitMwStatus = false;
    quint8 MwStatus = 0;
    // Set by every K30.
    bool NewDate = false;
    // No further item can be read. (EOF is taken by the C library.)
    bool Eof = false;
    bool KFeldDa = false;
    bool MwDa = false;
    // Category of the last K item: -1 none, 1 date/time and operator events,
    // 2 sensor alarm events, 3 communication events, 4 internal errors.
    int MarkTyp = 0;
    // The last step ended on an item whose device type (MsTyp, for K80 and
    // the device-type events) or F-command number (K85) is no number. The
    // item comes back with an empty KText and MarkTyp -1, the reader stands
    // after it, and the next step goes on with the text.
    bool ConversionFailed = false;

    // Resets the layout state; station and sensor numbers, flags and slots
    // keep their values.
    void Initialize();
    // A missing file gives Eof at once. Lines are rejoined with CR LF and a
    // final CR LF is added, so the last item of a file is always read.
    void LoadFile(const QString& pathAndFile);
    void LoadString(const QByteArray& s);
    // Steps to the next item: 1 = K item or value record, 2 = value record,
    // 3 = K item. False at the end of the text. A step that ends in a
    // conversion failure returns true with KFeldDa, whatever kind was asked
    // for: callers test ConversionFailed (or MwDa) and step on.
    bool GetNextItem(int bisItemTyp);

    // Decodes the K13 item in KFeld into KText, MarkTyp and the slots.
    void DecodeEventItem();
    // The limit part of the text of event 72.
    QByteArray FormatLimitEvent(const QByteArray& valueText) const;
    // Whether the next 12 characters form a K13 item of the same event.
    bool EventContinues() const;

    // Code and name of the devices K80 names; DeviceTypeName gives '' for a
    // code that is not in the table.
    struct TDeviceType
    {
        int Code;
        const char* Name;
    };
    static const TDeviceType DeviceTypeTable[21];
    static QByteArray DeviceTypeName(int code);

    // A date-time number in the system's short date format ('' for the
    // no-date mark or an impossible date).
    static QByteArray DateText(double date);

private:
    static int LengthOf(const QByteArray& text);
    // The public fields may have been changed by a caller: never step
    // outside the text.
    int TextEnd() const { return int(std::min<qsizetype>(InStrLength, InStr.size())); }
    void ReadKItem();
    // end: TextEnd() of the step.
    void ReadValueRecord(int end);
    void DecodeKItem();
    // MsTyp as a decimal number; false (ConversionFailed set) when it is
    // empty or no number.
    bool DeviceType(int& type);
    // A value shown as a value record shows it: 7 wide with KommaPos
    // decimals, or "Err." and the code. Returns the length written to out.
    int FormatValue(int v, char* out) const;
    QByteArray ScaledText(int v) const;
    void ReadObserverContinuation();
};
