#include "config/PlaceholderFunc.h"

#include "config/ConfigReader.h"
#include "config/FuncTree.h"

namespace {

TKeptParam currentRecord()
{
    return TKeptParam{ReadParamNr, ReadParamDatentyp, ReadRawParamVariant};
}

void writeParams(const TKeptParams& params)
{
    for (const TKeptParam& p : params)
        WriteParam(p.ParamNr, p.Datentyp, p.Value);
}

// Copies what a stand-in keeps into its clone.
void cloneKept(const TKeptParamsBlock& from, TFuncObj* clone)
{
    if (auto* c = dynamic_cast<TKeptParamsBlock*>(clone))
        c->Params = from.Params;
}

} // namespace

QByteArray PlaceholderCaption(int32_t funcNr)
{
    return "Function " + QByteArray::number(funcNr);
}

void TKeptParamsBlock::keepCurrent()
{
    Params.append(currentRecord());
}

void TKeptParamsBlock::writeKept() const
{
    writeParams(Params);
}

TPlaceholderFunc::TPlaceholderFunc(int32_t funcNr, int32_t taskID)
{
    TypNr = funcNr;
    TypText = PlaceholderCaption(funcNr);
    TaskID = taskID;
}

void TPlaceholderFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderFunc>(TypNr, TaskID);
    TFuncObj::Clone();
    cloneKept(*this, CloneObj.get());
}

void TPlaceholderFunc::WriteParams()
{
    writeKept();
}

void TPlaceholderFunc::ReadParams()
{
    keepCurrent();
}

TPlaceholderSysKomFunc::TPlaceholderSysKomFunc(int32_t instanz) : TSysKomPort(instanz)
{
    // The two ports must be told apart in the tree.
    TypText = PlaceholderCaption(2) + " COM" + QByteArray::number(instanz);
}

void TPlaceholderSysKomFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderSysKomFunc>(Instanz);
    TSysKomPort::Clone();
    cloneKept(*this, CloneObj.get());
    if (auto* c = dynamic_cast<TPlaceholderSysKomFunc*>(CloneObj.get()))
        clonePortFields(*c);
}

void TPlaceholderSysKomFunc::WriteParams()
{
    writeKept();
}

void TPlaceholderSysKomFunc::ReadParams()
{
    keepCurrent();
}
