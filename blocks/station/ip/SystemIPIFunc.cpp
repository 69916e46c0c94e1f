/*
 * Implements the interface block's parameter table, default construction and factory registration.
 * Name has no parameter of its own. Reading TypIdx (2) rederives Name through IPInterfaceTypeName,
 * as CreateKind does, so the name always follows the kind.
 */
#include "blocks/station/ip/SystemIPIFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using namespace ConfigBin;
using F = TSystemIPIFunc;

// clang-format off
const TParamSpec<F> IPIParams[] = {
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::TypIdx,     .In = [](F& f, const ParamVariant& v) {
         f.TypIdx = v.toInt32();
         // Any name read earlier is replaced here, so Name cannot disagree with the TypIdx just
         // read.
         f.Name = IPInterfaceTypeName(f.TypIdx);
     }},
    {.Nr = 3, .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4, .Tag = TagUInt16,    .Field = &F::Baudrate},
    {.Nr = 5, .Tag = TagUInt16,    .Field = &F::Parity,     .Control = "CmbBoxParity"},
    {.Nr = 6, .Tag = TagUInt16,    .Field = &F::Datenbits,  .LineBase = 7, .Control = "CmbBoxDatenbits"},
    {.Nr = 7, .Tag = TagUInt16,    .Field = &F::Stopbits,   .LineBase = 1, .Control = "CmbBoxStopbits"},
    {.Nr = 8, .Tag = TagStringNul, .Field = &F::IPIReserve, .TextIn = TTextIn::Trimmed},
};
// clang-format on

} // namespace

TSystemIPIFunc::TSystemIPIFunc()
{
    TypNr = TypIPInterface;
    TaskID = 9;
    TypText = ToAnsi(LangText(6800));
    HelpCtx = 201;
    FrameClass = &FrameSysIPIClass;
    IndexNr = 1;
    // The default kind depends on Subtype02801Flag at the moment the block is made, not when it is
    // later shown or stored.
    TypIdx = Subtype02801Flag ? IPInterfaceCOM1 : IPInterfaceETH;
}

std::unique_ptr<TSystemIPIFunc> TSystemIPIFunc::CreateKind(int32_t typIdx, int32_t indexNr)
{
    auto f = std::make_unique<TSystemIPIFunc>();
    f->TypIdx = typIdx;
    f->Name = IPInterfaceTypeName(typIdx);
    f->IndexNr = indexNr;
    return f;
}

TParamTable<TSystemIPIFunc> TSystemIPIFunc::Params()
{
    return IPIParams;
}

void RegisterSystemIPIFunc()
{
    RegisterFuncCreator(TypIPInterface, false, [](int) { return std::make_unique<TSystemIPIFunc>(); });
}
