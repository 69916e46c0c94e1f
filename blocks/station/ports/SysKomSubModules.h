#pragma once
// The port sub-modules: one small function per active transmission kind and
// port (instance = port number). They hold nothing of their own: writing and
// reading look up the port block again and move its transmission fields.
#include "config/ParamTable.h"
#include "config/SysKomSubFuncs.h"

#include <span>

class TSystemKomFunc;

// The parameters a sub-module stores, taken from and given to its port.
using TSysKomParamTable = std::span<const TParamSpec<TSystemKomFunc>>;

// A sub-module of a kind (TSysKomSubKind); the data transmission and GPRS
// kinds have classes of their own.
class TSysKomSubFunc : public TFuncObj
{
public:
    explicit TSysKomSubFunc(int kind);
    // Without its port block a sub-module writes and reads nothing.
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;

protected:
    TSystemKomFunc* portBlock() const;
    virtual void readPort(const TReadParam& p, TSystemKomFunc& port);
    const TSysKomParamTable Params;
};

class TSysKomSTTDataFunc : public TSysKomSubFunc
{
public:
    TSysKomSTTDataFunc();

protected:
    void readPort(const TReadParam& p, TSystemKomFunc& port) override;
};

// Also the second copy (instance = port + 2) for the redundant FTP server.
class TSysKomSTTGPRSFunc : public TSysKomSubFunc, public TGPRSCopyParams
{
public:
    TSysKomSTTGPRSFunc();
    void WriteParamsGPRS34(TParamSink& out) override;
    void ReadParamsGPRS34(const TReadParam& p) override;
};

// The port's parameters a sub-module kind (TSysKomSubKind) stores; their
// entries name the port page's controls that show them.
TSysKomParamTable SysKomSubModuleParams(int kind);

// A sub-module of the kind (TSysKomSubKind) for port `instanz`.
std::unique_ptr<TFuncObj> CreateSysKomSubModule(int kind, int instanz);
void RegisterSysKomSubModuleCreators();
