#pragma once
// The sensor inputs of a channel that belong to the configuration model:
// Pt100, NTC, supply voltage, pulse input, virtual sensor and manual sensor.
// They edit on group boxes of the main window (config/CoreGroupBoxes.h);
// their DispParams and ReDispParams are in config/CoreSensorBoxes.cpp.
#include "config/FuncObj.h"

#include <memory>

class TSsPt100Func : public TSensorFunc
{
public:
    TSsPt100Func();

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
};

class TSsNTC6kFunc : public TSensorFunc
{
public:
    TSsNTC6kFunc();

    int32_t NTCTyp = 0; // 0 "  6k", 1 "30k"

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
};

// Supply voltage; on the Korvo loggers also the internal temperature and the
// supply voltage of the SDI-12 line (ModeKX1000 0, 1, 2).
class TSsUSupplyFunc : public TSensorFunc
{
public:
    // The plain sensor defaults (Clone starts from it); blocks are made with CreateExt.
    TSsUSupplyFunc();
    static std::unique_ptr<TSsUSupplyFunc> CreateExt(int Mode);

    int32_t ModeKX1000 = 0;

    // Name and help context of the mode.
    void SetModeKX1000();

    void Clone() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

class TSsImpulseingangFunc : public TSensorFunc
{
public:
    TSsImpulseingangFunc();

    float Impulsfaktor = 1.0f;
    int32_t ImpulsEntprellung = 8; // debounce, Korvo only

    // The terminal's name in the family's pulse-input list (Klemme is the
    // index there; on the Brixomat loggers the index + 6).
    QByteArray KlemmeName() const;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

// Reads the virtual terminal Klemme written by another block.
class TSsVirtualFunc : public TSensorFunc
{
public:
    TSsVirtualFunc();

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

// Values entered by hand; no settings.
class TSsManualInFunc : public TSensorFunc
{
public:
    TSsManualInFunc();

    void Clone() override;
    void DispParams() override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void PassPrintContext(TPrintContext& pc) const override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};
