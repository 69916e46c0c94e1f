#pragma once
// Channel values in the block-protocol answers of the older loggers
// ("F0029G0000", "F0017G0000", "F0017G" + channel): a K28 date and a K24
// time at the head, then per channel a K06 (kind and number) and a K20
// (decimals) directly followed by six characters of raw value and six of
// its time hhmmss. The values window, the observer and the bubbler page
// show status words, error codes and decimals each in their own way.
#include <QByteArray>
#include <QList>

enum class OP1ValueStyle { StyleValues, StyleObserver, StyleBubbler };

struct TOP1Value
{
    QByteArray Channel;        // four characters from K06; empty without K06
    double Value = -9999999.0; // -9999999.0: no value
    double TimeStamp = -1.0;   // program date-time; -1.0 without K28
    QByteArray Text;           // empty: no value
};

// The first channel entry of the answer. UseK24Time: the time stamp is the
// answer's own time (instantaneous values), else the value's own time
// (stored values). StyleValues reads the connected logger's station type
// (KomObj->KomPar.MsTypNr), StyleBubbler the selected family flags.
TOP1Value DecodeOP1Value(const QByteArray& answer, bool UseK24Time, OP1ValueStyle style);

// Every channel entry of the answer in order, in one pass: what decoding
// the first entry and renaming the first "K06" and "K20" to "Kxx" until no
// K06 is left gives, without rescanning the answer per channel.
QList<TOP1Value> DecodeOP1Values(const QByteArray& answer, bool UseK24Time, OP1ValueStyle style);

// "Err." and the error code: two digits for codes 0 to 99, any other code
// whole, so that no code is shown as a different one.
QByteArray OP1ErrorText(int code);

// x with exactly `decimals` decimals (0..9), decimal separator `separator`.
QByteArray FormatDecimals(double x, int decimals, char separator);
