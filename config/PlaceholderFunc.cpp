#include "config/PlaceholderFunc.h"

#include "config/FuncTree.h"

namespace {

// Copies what a stand-in keeps into its clone.
void cloneKept(const TKeptParamsBlock& from, TFuncObj* clone)
{
    // A clone that is not a kept-params block is left unchanged.
    if (auto* c = dynamic_cast<TKeptParamsBlock*>(clone))
        c->Params = from.Params;
}

} // namespace

QByteArray PlaceholderCaption(int32_t funcNr)
{
    return "Function " + QByteArray::number(funcNr);
}

void TKeptParamsBlock::keepCurrent(const TReadParam& p)
{
    // Appends in arrival order and keeps duplicates, so writeKept replays the records exactly as
    // they were read.
    Params.append(TKeptParam{p.Nr, p.Tag, p.Raw});
}

void TKeptParamsBlock::writeKept(TParamSink& out) const
{
    for (const TKeptParam& p : Params)
        out.WriteParam(p.ParamNr, p.Datentyp, p.Value);
}

TPlaceholderFunc::TPlaceholderFunc(int32_t funcNr, int32_t taskID)
{
    TypNr = funcNr;
    TypText = PlaceholderCaption(funcNr);
    TaskID = taskID;
}

void TPlaceholderFunc::Clone()
{
    // An existing clone object is reused, and cloneKept below overwrites its kept list.
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderFunc>(TypNr, TaskID);
    TFuncObj::Clone();
    cloneKept(*this, CloneObj.get());
}

void TPlaceholderFunc::WriteParams(TParamSink& out)
{
    writeKept(out);
}

void TPlaceholderFunc::ReadParams(const TReadParam& p)
{
    keepCurrent(p);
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
    // Port fields are copied only when the clone has this same class.
    if (auto* c = dynamic_cast<TPlaceholderSysKomFunc*>(CloneObj.get()))
        clonePortFields(*c);
}

void TPlaceholderSysKomFunc::WriteParams(TParamSink& out)
{
    writeKept(out);
}

void TPlaceholderSysKomFunc::ReadParams(const TReadParam& p)
{
    keepCurrent(p);
}
