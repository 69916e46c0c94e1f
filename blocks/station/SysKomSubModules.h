#pragma once
// The port sub-modules: one small function per active transmission kind and
// port (instance = port number). They hold nothing of their own: writing and
// reading look up the port block again and move its transmission fields.
#include "config/SysKomSubFuncs.h"

class TSystemKomFunc;

class TSysKomSubFunc : public TFuncObj
{
public:
    TSysKomSubFunc(int32_t typNr, int32_t taskID);
    // Without its port block a sub-module writes and reads nothing.
    void WriteParams() override;
    void ReadParams() override;

protected:
    TSystemKomFunc* portBlock() const;
    virtual void writePort(const TSystemKomFunc& port) = 0;
    virtual void readPort(TSystemKomFunc& port) = 0;
};

class TSysKomQivonelFunc : public TSysKomSubFunc
{
public:
    TSysKomQivonelFunc();

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

class TSysKomInmarsatFunc : public TSysKomSubFunc
{
public:
    TSysKomInmarsatFunc();

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

class TSysKomOrbcomFunc : public TSysKomSubFunc
{
public:
    TSysKomOrbcomFunc();

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

class TSysKomSDISlaveFunc : public TSysKomSubFunc
{
public:
    TSysKomSDISlaveFunc();

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

class TSysKomSTTDataFunc : public TSysKomSubFunc
{
public:
    TSysKomSTTDataFunc();

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

class TSysKomVRQFunc : public TSysKomSubFunc
{
public:
    TSysKomVRQFunc();

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

// Also the second copy (instance = port + 2) for the redundant FTP server.
class TSysKomSTTGPRSFunc : public TSysKomSubFunc, public TGPRSCopyParams
{
public:
    TSysKomSTTGPRSFunc();
    void WriteParamsGPRS34() override;
    void ReadParamsGPRS34() override;

protected:
    void writePort(const TSystemKomFunc& port) override;
    void readPort(TSystemKomFunc& port) override;
};

// A sub-module of the kind (TSysKomSubKind) for port `instanz`.
std::unique_ptr<TFuncObj> CreateSysKomSubModule(int kind, int instanz);
void RegisterSysKomSubModuleCreators();
