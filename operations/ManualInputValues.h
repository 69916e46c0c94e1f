#pragma once
// The rules of the manual-values page: the sensor lines of
// "MANUALSENSOR.INI", the check and format of an entered value, and the
// texts of the store command.
#include <QByteArray>
#include <QDateTime>

// Field n (from 1) of a sensor line: the text between the (n-1)-th and the
// n-th ";", the rest of the line for the last field; empty when missing.
QByteArray IniField(const QByteArray& line, int n);

// One manual sensor of a sensor line.
struct TManualSensor
{
    QByteArray Nr;    // four characters as the logger takes them
    QByteArray Name;  // field 2
    int Decimals = 0; // 0..5
    float Lower = 0;  // an empty field 5 gives 0
    // An empty field 6 sets no upper limit (0 would refuse every positive value).
    bool HasUpper = false;
    float Upper = 0;
};
TManualSensor ParseManualSensor(const QByteArray& line);

enum class TManualCheck { Ok, BelowLimit, AboveLimit };
struct TManualValue
{
    TManualCheck Check = TManualCheck::Ok;
    float Value = 0;
    // Formatted with the sensor's decimals (also when out of the limits);
    // empty for an empty text or one that is no number.
    QByteArray Text;
};
TManualValue CheckManualValue(const QByteArray& text, const TManualSensor& sensor);

// The value as the store command carries it: separator dropped, sign in
// front ("12,50" gives "+1250", "-0.7" gives "-07").
QByteArray ManualValueDigits(const QByteArray& text);
// "D" + ddmmyy + "U" + hhmmss.
QByteArray ManualDateTimeText(const QDateTime& t);
// t limited to 2000-01-01 00:00:00 .. today 23:59:59.
QDateTime LimitManualDateTime(const QDateTime& t, const QDate& today);
