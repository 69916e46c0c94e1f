#pragma once
// The creators a measurement test needs, and a tree of a family with them.
#include "blocks/measurement/MeasurementFuncs.h"
#include "config/CoreFuncFactory.h"
#include "config/SystemFunc.h"
#include "config/TemplateFunc.h"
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
inline P Text(uint16_t nr, uint16_t datentyp, const QByteArray& s)
{
    return {nr, datentyp, ParamVariant::fromString(s)};
}
inline P U32Array(uint16_t nr, const std::vector<uint32_t>& v)
{
    QVector<ParamVariant> e;
    for (uint32_t x : v)
        e.append(ParamVariant::fromUInt32(x));
    return {nr, 15, ParamVariant::fromArray(ParamVariant::Type::UInt32, e)};
}

// The one block of a template text, made as a drop from the template list
// makes it (its ReadTemplate run); nullptr when the text holds none.
inline std::unique_ptr<TFuncObj> ReadTemplateBlock(TTemplateFunc& tf, const QByteArray& text)
{
    tf.RdStr = text + "\r\n";
    tf.RdAnalyseTemplate();
    std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(
        tf, [](int32_t type, int32_t) -> std::unique_ptr<TFuncObj> { return CreateFuncObj(type, false, 0); });
    return blocks.size() == 1 ? std::move(blocks[0].Obj) : nullptr;
}
