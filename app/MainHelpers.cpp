#include "app/MainHelpers.h"

namespace {
TSensorBlockInfo NoBlockInfo(const TFuncObj*)
{
    return {};
}

bool IsSensorTypeNumber(int t)
{
    if (t < 48 || t > 151)
        return false;
    return (t >= 48 && t <= 57) || (t >= 81 && t <= 83) || (t >= 96 && t <= 100) || t == 102 ||
           (t >= 112 && t <= 117) || (t >= 145 && t <= 147);
}
} // namespace

TSensorBlockInfo (*SensorBlockInfo)(const TFuncObj* block) = NoBlockInfo;

bool IsSensorFuncTypOf(int typ, bool hasBlock, int mode, int cardTypInOut, int typInOut)
{
    bool result = IsSensorTypeNumber(typ);
    if (typ == 101) {
        if (mode == 1 || mode == 2 || mode == 3 || mode == 8)
            result = true;
        // An output card used as a monitoring input.
        if (mode == 4 && hasBlock && cardTypInOut == 0)
            result = true;
    }
    // A switching output used as a monitoring input.
    if (typ == 130 && hasBlock && typInOut == 1)
        result = true;
    return result;
}

bool IsSensorFuncTyp(int typ, const TFuncObj* block, int mode)
{
    if (!block)
        return IsSensorFuncTypOf(typ, false, mode, -1, -1);
    const TSensorBlockInfo info = SensorBlockInfo(block);
    if (typ == 101)
        mode = info.ModulTyp;
    return IsSensorFuncTypOf(typ, true, mode, info.CardTypInOut, info.TypInOut);
}
