#pragma once
// Values of one channel of a ZAV-ML text (the IP loggers' XML data, kept as
// "ZVM....ZML" raw-data files), read forward one value at a time.
//
// Calling pattern: LoadFile or LoadString, AnalyzeAndGetFirstValue, then as
// long as MwValueStr is not empty use the value (an error value when
// ErrorCode is not empty) and call GetNextValue.
//
// The text comes from loggers and files: everything is read only within it,
// and a text cut off anywhere ends the reading at the last whole value.
#include "common/AnsiStrings.h"

#include <QByteArray>
#include <QString>

class TZMLDataReader
{
public:
    TZMLDataReader();
    TZMLDataReader(const TZMLDataReader&) = delete;
    TZMLDataReader& operator=(const TZMLDataReader&) = delete;

    // The text not yet moved into the window is InStr from InStrPos on
    // (after AnalyzeAndGetFirstValue: the rest of the first channel's
    // "Values" content). Offsets instead of cutting the front off a text of
    // many megabytes for every value.
    QByteArray InStr;
    // The window being parsed is WorkStr from WorkPos on.
    QByteArray WorkStr;
    int InStrLength = 0; // length of the "Values" content
    // Attributes of the element read last, as name=value lines.
    TAnsiStringList AttrList;
    QByteArray MsNr;      // station number
    QByteArray SsNr;      // sensor number
    QByteArray MsName;    // station name
    QByteArray SsName;    // sensor name
    QByteArray Dimension; // unit, numeric character references decoded
    QByteArray MsTyp;     // device type
    int KommaPos = -1;    // decimals of the first error-free value; -1 until then
    double AktDate = 0;   // whole-day part of MwZeit
    double OldestDT = 0;
    double NewestDT = 0;
    float MwValue = 0;     // -9999999 when the value text is not a number
    QByteArray MwValueStr; // the value text as stored; empty: no further value
    double MwZeit = 0;     // -9999999 when "t" is not a date-time
    QByteArray MwUzStr;    // the "t" attribute as stored
    QByteArray ErrorCode;  // the "errorcode" attribute; empty for a valid value
    bool Eof = true;       // no further value (EOF is the C library's macro)

    qsizetype InStrPos = 0;
    qsizetype WorkPos = 0;
    // When the reading has ended: the "VT" elements left in the unread part
    // of the channel. More than 0 after an empty "VT" element (which ends
    // the reading even though values follow) or a text cut off inside a
    // value, so that the caller can say the file was read only in part.
    int UnreadValues = 0;

    // Each load starts afresh: every field as a new reader has it.
    void LoadFile(const QString& pathAndFile);
    void LoadString(const QByteArray& s);
    // Station, device type and the first channel (only that one is read);
    // delivers its first value.
    void AnalyzeAndGetFirstValue();
    void GetNextValue();

private:
    void Reset();
    // Moves the next piece of InStr into the window.
    void Refill();
    // The value step without the refill; true when a value was read.
    bool ReadValue();
    void CountUnreadValues();
};
