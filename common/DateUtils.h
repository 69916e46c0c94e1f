#pragma once
// Date and time texts in the notations of the loggers and of the program's
// files. Date-times are day numbers since 30 December 1899 with the time of
// day as fraction (a date before that day keeps its time as a positive
// fraction: -1.25 is 29 December 1899, 06:00).
#include <QByteArray>
#include <QDate>
#include <QString>

// Marks an invalid or unset date or time; callers test for it.
inline constexpr double InvalidDateTime = -9999999;

// Calendar conversions. EncodeDate gives InvalidDateTime for an impossible
// date or a year outside 1..9999; DecodeDate gives 0/0/0 for a day number
// outside those years.
double EncodeDate(int year, int month, int day);
void DecodeDate(double dateTime, int& year, int& month, int& day);
// Hours, minutes, seconds and milliseconds of the time of day (rounded to
// the millisecond; a time that rounds to midnight counts to the next day).
void DecodeDateTime(double dateTime, int& year, int& month, int& day, int& hour, int& minute, int& second,
                    int& msec);
// Adds seconds to a date as time of day.
double ComposeDateTime(double date, double seconds);

bool IsValidTimeStr(const QByteArray& t);
// A second of the day in the system's long time format; a time of day has
// no zone, so the format's zone name is left out.
QString LongTimeOfDayText(int seconds);
int TimeStrToSec(const QByteArray& t);
QByteArray SecToTimeStr(int seconds);

// "DD.MM.YY" or "DD.MM.YYYY"; in the short form a digit in place of the
// second dot selects the century.
double DateStrToDate(const QByteArray& t);
QByteArray DateToDDMMYY(double date);
// "YYYYMMDD" with an optional "hhmmss".
double CompactStrToDateTime(const QByteArray& t);
// "YYYY-MM-DD" with an optional "Thh:mm:ss".
double ISOStrToDateTime(const QByteArray& t);
