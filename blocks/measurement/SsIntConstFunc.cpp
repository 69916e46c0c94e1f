/*
 * Describes the internal constant block: one stored parameter, the 1-based index into
 * SsIntConstLines, shown in the list CmbBoxInstConstIndex.
 */
#include "blocks/measurement/SsIntConstFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsIntConstFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> IntConstParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::IntConstIndex, .LineBase = 1, .Control = "CmbBoxInstConstIndex"},
};
// clang-format on

} // namespace

QList<QByteArray> SsIntConstLines()
{
    // With LineBase 1, the default IntConstIndex of 1 selects this single line.
    return {"Serial no. (Korvo)"};
}

TSsIntConstFunc::TSsIntConstFunc()
{
    SetBlockType(*this, {.TypNr = TypIntConst, .TypText = LangBytes(7310), .Frame = &FrameSsIntConstClass});
}

TParamTable<TSsIntConstFunc> TSsIntConstFunc::Params()
{
    return IntConstParams;
}
