#pragma once
// The creators a measurement test needs, and a tree of a family with them.
#include "blocks/measurement/MeasurementFuncs.h"
#include "config/CoreFuncFactory.h"
#include "config/SystemFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/ParamCapture.h"

inline void RegisterMeasurementTestCreators()
{
    RegisterCoreFuncCreators();
    RegisterStationChannelFuncCreators();
    RegisterMeasurementFuncCreators();
}

class MeasurementTree : public blocktest::BlockTree
{
public:
    explicit MeasurementTree(const char* family) : BlockTree(family, RegisterMeasurementTestCreators) {}
};

using P = TCapturedParam;

inline P U16(uint16_t nr, int32_t v)
{
    return {nr, 3, ParamVariant::fromInt32(v)};
}
inline P Single(uint16_t nr, float v)
{
    return {nr, 6, ParamVariant::fromSingle(v)};
}
