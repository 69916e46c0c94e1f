/*
 * Maps unit combo rows to their stored code and decimals, formats the range hint, checks a typed
 * level value against the logger's scaled 16-bit range, and derives the scaling that turns a
 * measurement into the wanted value.
 */
#include "operations/RUVBasicOpValues.h"

#include "app/FrmRUVGFormel.h"
#include "common/NumUtils.h"

#include <algorithm>
#include <cmath>

TRUVUnit LevelUnitOfIndex(int index)
{
    switch (index) {
    case 1:
        return {1, 0};
    case 2:
        return {2, 2};
    default:
        return {0, 3};
    }
}

TRUVUnit PressureUnitOfIndex(int index)
{
    return index == 1 ? TRUVUnit{1, 3} : TRUVUnit{0, 1};
}

QByteArray UnitRangeText(bool pressure, int index)
{
    const int d = pressure ? PressureUnitOfIndex(index).Decimals : LevelUnitOfIndex(index).Decimals;
    // For psi (decimals 3), 32750 / 1000 = 32.75, which is shown with exactly three decimals as
    // "32.750".
    const double range = 32750 / std::pow(10.0, d);
    // Level units show only the decimals that are not zero.
    return pressure ? FloatToStrMinMax(range, d, d) : FloatToStrDec(d, range);
}

QByteArray UnitNameOf(const QByteArray& itemText)
{
    const QByteArray t = itemText.trimmed();
    const int blank = t.indexOf(' ');
    return blank < 0 ? t : t.left(blank);
}

TNewLevelValue CheckNewLevelText(const QByteArray& text, int decimals)
{
    TNewLevelValue result;
    const QByteArray t = text.trimmed();
    const int d = std::clamp(decimals, 0, 5);
    const double p = std::pow(10.0, d);
    constexpr double noNumber = -9999999;
    const double v = t.isEmpty() ? noNumber : StrToFloatTolDef(t, noNumber);
    // Empty or unparsable text leaves Check as NoNumber and Value as 0.
    if (v == noNumber)
        return result;
    result.Value = v;
    // With decimals 2 this accepts values from -327.5 up to 327.67.
    if (v < -32750 / p)
        result.Check = TNewLevelCheck::BelowLimit;
    else if (v > 32767 / p)
        result.Check = TNewLevelCheck::AboveLimit;
    else {
        result.Check = TNewLevelCheck::Ok;
        result.Text = FloatToStrMinMax(v, d, d);
    }
    return result;
}

TLevelScaling LevelAdjustmentScaling(int outputType, int measMode, double measured, double wanted)
{
    // Depth mode mirrors the value. With measured 2 and wanted 5, the offset is 7 and -2 + 7 = 5.
    // Otherwise the offset is 3 and 2 + 3 = 5.
    if (outputType == 0 && measMode == 1)
        return {-1, wanted + measured};
    return {1, wanted - measured};
}
