#include "config/SensorTypes.h"

#include "config/CheckParams.h"
#include "config/FuncTypes.h"

namespace {
// Until a block class says otherwise, its values are taken from what it
// encodes (a block read from a file keeps its records): the I/O card its
// card type (3) and output use (6, 0 while monitored), the switching output
// its in/out use (5).
TSensorBlockInfo BlockInfoFromParams(const TFuncObj* block)
{
    TSensorBlockInfo info;
    if (block->TypNr != TypIOCard && block->TypNr != TypSwitchingOutput)
        return info;
    // Encoding only rebuilds what the fields already hold.
    const TBlockParams p(const_cast<TFuncObj*>(block));
    if (block->TypNr == TypIOCard) {
        info.ModulTyp = p.Int(3, -1);
        info.CardTypInOut = p.Int(6, 1);
    } else {
        info.TypInOut = p.Int(5, 0);
    }
    return info;
}

bool IsSensorTypeNumber(int t)
{
    return (t >= 48 && t <= 57) || (t >= 81 && t <= 83) || (t >= 96 && t <= 100) || t == 102 ||
           (t >= 112 && t <= 117) || (t >= 145 && t <= 147);
}
} // namespace

TSensorBlockInfoSource* SensorBlockInfoSource = nullptr;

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

bool IsSensorBlockTyp(int typ, const TFuncObj* block, int mode)
{
    if (!block)
        return IsSensorFuncTypOf(typ, false, mode, -1, -1);
    const TSensorBlockInfo info =
        SensorBlockInfoSource ? SensorBlockInfoSource->SensorBlockInfo(block) : BlockInfoFromParams(block);
    if (typ == 101)
        mode = info.ModulTyp;
    return IsSensorFuncTypOf(typ, true, mode, info.CardTypInOut, info.TypInOut);
}
