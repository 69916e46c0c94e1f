#pragma once
// Stand-ins for blocks whose classes do not exist yet: each keeps every
// parameter record of its function as it was read (number, Datentyp, raw
// value; float arrays whole) and writes them back unchanged, so that a
// configuration read from a logger survives reading and writing.
#include "config/KeptParam.h"
#include "config/SysKomSubFuncs.h"

// What every stand-in keeps.
class TKeptParamsBlock
{
public:
    virtual ~TKeptParamsBlock() = default;
    TKeptParams Params;

protected:
    // The record the reader is handing over.
    void keepCurrent(const TReadParam& p);
    void writeKept(TParamSink& out) const;
};

class TPlaceholderFunc : public TFuncObj, public TKeptParamsBlock
{
public:
    // taskID: the logger task from the function's link entry (0 when none).
    TPlaceholderFunc(int32_t funcNr, int32_t taskID);

    void Clone() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
};

// The serial-port block (function number 2).
class TPlaceholderSysKomFunc : public TSysKomPort, public TKeptParamsBlock
{
public:
    explicit TPlaceholderSysKomFunc(int32_t instanz);
    void Clone() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
};

// Caption of a stand-in: names the function number.
QByteArray PlaceholderCaption(int32_t funcNr);
