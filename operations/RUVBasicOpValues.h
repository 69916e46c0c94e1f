#pragma once
// The value rules of the bubbler logger's basic-operation page: the units of
// the level and pressure combos with their decimals, the check of a new
// level value and the scaling that adjusts the logger to it.
#include <QByteArray>

// One row of a unit combo: the code stored in the bubbler parameters and the
// decimals the logger keeps in that unit.
struct TRUVUnit
{
    int Code = 0;
    int Decimals = 0;
};

// m, cm, ft; any other index (no selection) counts as m.
TRUVUnit LevelUnitOfIndex(int index);
// mbar, psi; any other index counts as mbar.
TRUVUnit PressureUnitOfIndex(int index);
// The range the logger holds in the unit of combo row `index` (32750 scaled
// by its decimals), as the unit's hint shows it: "32.75" m, "32750" cm,
// "327.5" ft, "3275.0" mbar, "32.750" psi.
QByteArray UnitRangeText(bool pressure, int index);
// The unit name of a combo item: its trimmed text up to the first blank.
QByteArray UnitNameOf(const QByteArray& itemText);

// The logger holds values as signed 16-bit integers scaled by 10^decimals.
enum class TNewLevelCheck { Ok, NoNumber, BelowLimit, AboveLimit };
struct TNewLevelValue
{
    TNewLevelCheck Check = TNewLevelCheck::NoNumber;
    double Value = 0;
    QByteArray Text; // formatted with the decimals when Check is Ok
};
// Checks the (trimmed) text of the new-value edit against the range the
// logger can hold with `decimals` (limited to 5).
TNewLevelValue CheckNewLevelText(const QByteArray& text, int decimals);

// Factor and offset of the scaling block that turn the unscaled measured
// value into the wanted one: level measured upwards (and pressure) adds the
// difference, depth to water mirrors the value.
struct TLevelScaling
{
    double FaktorA = 1;
    double OffsetB = 0;
};
// outputType 0 water level, 1 pressure; measMode 0 water level, 1 depth.
TLevelScaling LevelAdjustmentScaling(int outputType, int measMode, double measured, double wanted);
