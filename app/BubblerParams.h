#pragma once
// The bubbler logger's sensor settings, one record for the whole program:
// the SDI-12 recorder blocks carry them in the configuration as the purge
// command and the parameter string, and the bubbler pages edit them. The
// purge interval itself is BubblerPurgeInterval (config/MesstaktFunc.h),
// which the daily measuring cycle keeps.
#include <QByteArray>

struct TBubblerParams
{
    float MeanWaterTemp = 8.0f;   // °C
    float WaterDensity = 1000.0f; // kg/m³
    float Gravity = 9.81f;        // m/s²
    int PurgeDuration = 0;        // seconds of one purge
    int OutputType = 0;           // 0 water level, 1 pressure
    int MeasMode = 0;             // 0 water level, 1 depth to water
    int LevelUnit = 0;            // 0 m, 1 cm, 2 ft
    int LevelDecimals = 0;
    int PressureUnit = 0; // 0 mbar, 1 psi
    int PressureDecimals = 0;
};
extern TBubblerParams BubblerParams;

// "OXP2+" and the purge duration with at least three digits.
QByteArray BuildBubblerPurgeCmd();
// "OXT+08.000;OXR+01.000;OXG+09.810;OXP2+300;VEK000" for the defaults; a
// negative value carries its sign in place of the plus ("OXT-05.000").
QByteArray BuildBubblerParamStr();
// The purge duration from the four characters after "OXP" and one more
// (characters 4 to 7 without "OXP"); 60 when they are no number.
void ParseBubblerPurgeCmd(const QByteArray& text);
// Temperature, density, gravity and measurement mode; the defaults for
// what is missing or unreadable. Output type and units stay.
void ParseBubblerParamStr(const QByteArray& text);
// The number in the seven characters after key; -9999999 when there is none.
double GetBubblerParamValue(const QByteArray& text, const QByteArray& key);
// The defaults of the fields the parameter string carries and of the purge.
void ResetBubblerParamsRecord();
