/*
 * Defines the ISO 6416 discharge block. Its table has 24 entries, numbers 2 to 25, which also
 * serve as template attributes. They carry no labels or print positions, only field bindings and,
 * for some, control names. Params returns the table. SetCaption tags the five virtual sensors and
 * lists the seven virtual terminals, and HeightsRise checks the height order.
 */
#include "blocks/measurement/DravexQISOFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TDravexQISOFunc;

using namespace ConfigBin;

// Template attributes are numbered like the parameters.
// clang-format off
const TParamSpec<F> DravexQISOParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::VirtSsPegel},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::VirtSsV1},
    {.Nr = 4,  .Tag = TagUInt16, .Field = &F::VirtSsV2,       .Control = "CmbBoxDravexQISOVirtSsV2"},
    {.Nr = 5,  .Tag = TagUInt16, .Field = &F::VirtSsV3,       .Control = "CmbBoxDravexQISOVirtSsV3"},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::VirtSsV4,       .Control = "CmbBoxDravexQISOVirtSsV4"},
    {.Nr = 7,  .Tag = TagFloat,  .Field = &F::HeightBed},
    {.Nr = 8,  .Tag = TagFloat,  .Field = &F::Height1},
    {.Nr = 9,  .Tag = TagFloat,  .Field = &F::Height2},
    {.Nr = 10, .Tag = TagFloat,  .Field = &F::Height3},
    {.Nr = 11, .Tag = TagFloat,  .Field = &F::Height4},
    {.Nr = 12, .Tag = TagFloat,  .Field = &F::WidthBed},
    {.Nr = 13, .Tag = TagFloat,  .Field = &F::Width1},
    {.Nr = 14, .Tag = TagFloat,  .Field = &F::Width2},
    {.Nr = 15, .Tag = TagFloat,  .Field = &F::Width3},
    {.Nr = 16, .Tag = TagFloat,  .Field = &F::Width4},
    {.Nr = 17, .Tag = TagFloat,  .Field = &F::kFactorBed},
    {.Nr = 18, .Tag = TagFloat,  .Field = &F::kFactorSurface},
    {.Nr = 19, .Tag = TagUInt16, .Field = &F::VirtKlQ1,       .Control = "CmbBoxDravexQISOVirtKlQ1"},
    {.Nr = 20, .Tag = TagUInt16, .Field = &F::VirtKlQ2,       .Control = "CmbBoxDravexQISOVirtKlQ2"},
    {.Nr = 21, .Tag = TagUInt16, .Field = &F::VirtKlQ3,       .Control = "CmbBoxDravexQISOVirtKlQ3"},
    {.Nr = 22, .Tag = TagUInt16, .Field = &F::VirtKlQ4,       .Control = "CmbBoxDravexQISOVirtKlQ4"},
    {.Nr = 23, .Tag = TagUInt16, .Field = &F::VirtKlQ5,       .Control = "CmbBoxDravexQISOVirtKlQ5"},
    {.Nr = 24, .Tag = TagUInt16, .Field = &F::VirtKlVBed,     .Control = "CmbBoxDravexQISOVirtKlVBed"},
    {.Nr = 25, .Tag = TagUInt16, .Field = &F::VirtKlVSurface, .Control = "CmbBoxDravexQISOVirtKlVSurface"},
};
// clang-format on

} // namespace

TDravexQISOFunc::TDravexQISOFunc()
{
    TypNr = TypDravexQISO;
    // The type text joins two language texts around the standard's designation.
    TypText = "Dravex " + LangBytes(5825) + " ISO 6416:2004(E) " + LangBytes(7309);
    FrameClass = &FrameDravexQISOClass;
    HelpCtx = 346;
    TaskID = 2;
}

TParamTable<TDravexQISOFunc> TDravexQISOFunc::Params()
{
    return DravexQISOParams;
}

void TDravexQISOFunc::SetCaption()
{
    QByteArray c = "[]  " + TypText;
    // Tags go on in the order level, V1, V2, V3, V4, each with the flag false.
    for (int32_t v : {VirtSsPegel, VirtSsV1, VirtSsV2, VirtSsV3, VirtSsV4})
        c = AddTerminalTagToCaption(c, v, "", false);
    // The five panel discharges, then the bed and surface velocity terminals.
    SetCurrentCaption(VirtTerminalListCaption(
        c, {VirtKlQ1, VirtKlQ2, VirtKlQ3, VirtKlQ4, VirtKlQ5, VirtKlVBed, VirtKlVSurface}));
}

bool TDravexQISOFunc::HeightsRise() const
{
    // The chain is strict, so equal heights give false: Height1 = Height2 = 2.0 fails. A NaN
    // height also gives false, since every comparison with NaN is false.
    return HeightBed < Height1 && Height1 < Height2 && Height2 < Height3 && Height3 < Height4;
}
