/*
 * Defines the IP interface block: a constructor, a factory that sets type, name and index
 * together, and a spec table read and written through the shared param-table helpers. When the
 * type is read, set or given to CreateKind, Name is derived again from it with
 * IPInterfaceTypeName, so the name follows the type.
 */
#include "blocks/station/SystemIPIFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSystemIPIFunc;

const TParamSpec<F> IPIParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::TypIdx},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::IndexNr},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::Baudrate},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::Parity},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::Datenbits},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::Stopbits},
    {.Nr = 8, .Tag = ConfigBin::TagStringNul, .Field = &F::IPIReserve, .TextIn = TTextIn::Trimmed},
};

} // namespace

TSystemIPIFunc::TSystemIPIFunc()
{
    TypNr = TypIPInterface;
    TaskID = 9;
    TypText = ToAnsi(LangText(6800));
    HelpCtx = 201;
    FrameClass = &FrameSysIPIClass;
    IndexNr = 1;
    // The default interface type depends on Subtype02801Flag.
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

void TSystemIPIFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, IPIParams);
}

void TSystemIPIFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, IPIParams);
    // Runs after the table has stored the value, so the name comes from the type just read.
    if (p.Nr == 2)
        Name = IPInterfaceTypeName(TypIdx);
}

QByteArray TSystemIPIFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    return s;
}

// New configurations and the checks set the type (which also names the
// interface), the index and the baud rate.
bool TSystemIPIFunc::SetParam(const TReadParam& p)
{
    // Every handled number takes the value as a 32-bit integer. Numbers other than 2, 3 and 4
    // return false, so the caller can tell that the parameter was not set.
    const int32_t value = p.Value.toInt32();
    switch (p.Nr) {
    case 2:
        TypIdx = value;
        // Setting the type also renames the block, as ReadParams does.
        Name = IPInterfaceTypeName(value);
        return true;
    case 3:
        IndexNr = value;
        return true;
    case 4:
        Baudrate = value;
        return true;
    default:
        return false;
    }
}

void RegisterSystemIPIFunc()
{
    RegisterFuncCreator(TypIPInterface, false, [](int) { return std::make_unique<TSystemIPIFunc>(); });
}
