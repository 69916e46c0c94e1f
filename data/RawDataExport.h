#pragma once
// The file exports of raw-data management: CSV and Qys text files written
// from one loaded series, the names they get and the export settings'
// characters and patterns. No window here, so that the settings dialog,
// the window and the tests share them.
#include "data/StringListTimeSeries.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The field separator of a CSV setting: 0 blank, 2 TAB, 3 ",", any other ";".
char CSVFieldSepChar(int setting);
// The decimal separator of a CSV setting: blank for 0 (as the system
// formats), 2 ",", any other ".".
char CSVDecimalSepChar(int setting);

// Column letters of a 0-based column index ("A".."Z", "AA".."CZ").
QByteArray ExcelColumnName(int index);

// The separators "/" and ":" of a pattern stand for; from the system's short
// date and time formats.
char SystemDateSeparator();
char SystemTimeSeparator();

// The date-time in a pattern of letter codes: "YYYY"/"YY" year, "MM"/"M"
// month, "DD"/"D" day, "hh"/"h" hour, "nn"/"n" minute, "ss"/"s" second,
// "zzz" millisecond ("M" and "m" are the month; letters of the year, day,
// hour, minute and second in either case); "/" and ":" the system's date
// and time separators; every other character copied.
QByteArray FormatExportDateTime(const QByteArray& pattern, double dateTime);

// A valid value with at most kommaPos decimals and the program's decimal
// separator.
QByteArray ExportValueText(int kommaPos, float value);
// An error value: "[" + its value info as two digits + "]".
QByteArray ExportErrorText(quint16 valInfo);

// The CSV and Qys settings a file is written with.
struct TCSVFormat
{
    QByteArray DateFormat; // empty: no date field
    QByteArray TimeFormat; // empty: no time field
    int FieldSep = 1;
    int DecimalSep = 0;
};

// One CSV line without its line end.
QByteArray CSVLine(const TCSVFormat& format, int kommaPos, double dateTime, float value, quint16 valInfo);

// folder + base + ext, or the first free one of base + " 2", " 3", ...
QString FreeExportFileName(const QString& folder, const QString& base, const QString& ext);

// Runs for the first value of every new day; false stops the writing.
using TExportDayProgress = std::function<bool(double day)>;

// Writes the series as a CSV or Qys file at path (Windows-1252, CR LF)
// through a temporary file: a failure or a stop leaves no file and error
// says why (empty for a stop). The series cursor ends past its last value.
bool WriteCSVExportFile(const QString& path, TStringListTimeSeries& series, int kommaPos,
                        const TCSVFormat& format, QString& error, const TExportDayProgress& progress = {});
bool WriteQYSExportFile(const QString& path, TStringListTimeSeries& series, int kommaPos,
                        const QByteArray& msNr, const QByteArray& ssNr, bool asLogger, QString& error,
                        const TExportDayProgress& progress = {});
