#pragma once
// The raw-data files that the stored-data read-out keeps in the program
// folder's "RAWDATA" folder: their names, the list of them and the loader
// that turns one into a time series. No window here, so that the exports
// and the tests use them directly.
#include "data/StringListTimeSeries.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The file under work, filled from one list entry.
struct TFileInfoRec
{
    QByteArray MsNr;      // station, 10 characters
    QByteArray SsNr;      // sensor, 4 characters; "INFO" for an event file
    double VonDat = -1.0; // -9999999 when the name holds no valid date
    double BisDat = -1.0;
    QByteArray VonDatStr; // as the list shows them
    QByteArray BisDatStr;
    QByteArray Filename; // without folder
    bool IsZML = false;

    void Clear() { *this = TFileInfoRec(); }
};

// What a raw-data file name says. The layout (positions from 1): "ZV " or
// "ZVM", station 4-13, sensor 14-17, start 18-25 and end 26-33 as
// yyyyMMdd, creation time 34-50, ".ZML" after it for ZAV-ML data.
struct TRawFileName
{
    QByteArray MsNr;
    QByteArray SsNr;
    double VonDat = 0; // -9999999 for a file without period
    double BisDat = 0;
    bool IsZML = false;
};

// Fills name from fileName; false when the name breaks the layout: shorter
// than 50 characters, not beginning with "ZV", a station or sensor with other
// characters than upper-case letters, digits and "()-_", a period with other
// characters than digits, or an invalid date other than the sixteen zeros of
// a file without period.
bool ParseRawFileName(const QByteArray& fileName, TRawFileName& name);

// A date of a file name as the list shows it: the system's short date, or
// for the no-date mark the same layout with every digit 0 (which contains
// "0000" and converts to no date).
QByteArray RawFileDateText(double date);

// A date-time number as "<short date> hh:mm:ss".
QByteArray RawFileDateTimeText(double dateTime);

// One listed file.
struct TRawFileEntry
{
    TRawFileName Name;
    QByteArray Filename;
    QDateTime LastWrite;
};

// The files of folder (names found without regard to case) whose names
// keep the layout, in the folder's order. onFile runs for every file
// examined, so that the caller can repaint.
QList<TRawFileEntry> ListRawFileEntries(const QString& folder,
                                        const std::function<void(int examined)>& onFile = {});

// What a load found besides the values.
struct TRawFileLoad
{
    int KommaPos = 0;     // decimals
    bool IsSumme = false; // the sensor stores totals (stored-data text only)
    // A ZAV-ML file whose reading stopped at an empty value before its end.
    bool ReadInPart = false;
    // The caller's progress asked to stop; the series holds what was read.
    bool Stopped = false;
    // Values the series cannot hold (dated before 1900, such as a day of a
    // logger whose clock was never set); the file's other values are kept.
    int Unreadable = 0;
    // The period the reader saw: date-times of the first and the last value
    // (ZAV-ML), dates of the first and the last day (stored-data text).
    double OldestDate = 0;
    double NewestDate = 0;
    // Names a ZAV-ML file gives (8-bit texts).
    QByteArray MsName;
    QByteArray SsName;
    QByteArray Dimension;
};

// Loads the file at path (ZAV-ML data when isZML, else a stored-data text)
// into a new series with unique times; an error value goes in as -9999999
// with its error code as value info. progress runs for every new day read
// (the caller shows it and lets window messages run); returning false stops
// the load. Returns false when the file is missing or holds no value; series
// is set whenever the file exists.
bool LoadRawFileSeries(std::unique_ptr<TStringListTimeSeries>& series, const QString& path, bool isZML,
                       TRawFileLoad& result, const std::function<bool(double day)>& progress = {});

// Whether the reading of a ZAV-ML file stops at an empty value before its end.
bool ZmlFileReadInPart(const QString& path);
