#pragma once
// The sensor inputs of a channel that belong to the configuration model:
// Pt100, NTC, supply voltage, pulse input, virtual sensor and manual sensor.
// They edit on group boxes of the main window (config/CoreGroupBoxes.h);
// what their tables cannot fill and take back is in config/CoreSensorBoxes.cpp.
#include "config/TableBlock.h"

#include <memory>

class TSsPt100Func : public TTableBlock<TSsPt100Func, TSensorFunc>
{
public:
    TSsPt100Func();
    static TParamTable<TSsPt100Func> Params();
    // The caption shows the terminal as it was before this edit.
    static constexpr bool CaptionFirst = true;
};

class TSsNTC6kFunc : public TTableBlock<TSsNTC6kFunc, TSensorFunc>
{
public:
    TSsNTC6kFunc();
    static TParamTable<TSsNTC6kFunc> Params();
    static constexpr bool CaptionFirst = true;

    int32_t NTCTyp = 0; // 0 "  6k", 1 "30k"
};

// Supply voltage; on the Korvo loggers also the internal temperature and the
// supply voltage of the SDI-12 line (ModeKX1000 0, 1, 2).
class TSsUSupplyFunc : public TTableBlock<TSsUSupplyFunc, TSensorFunc>
{
public:
    // The plain sensor defaults (Clone starts from it); blocks are made with CreateExt.
    TSsUSupplyFunc();
    static std::unique_ptr<TSsUSupplyFunc> CreateExt(int Mode);
    static TParamTable<TSsUSupplyFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t ModeKX1000 = 0;

    // Name and help context of the mode.
    void SetModeKX1000();

    // Taken only where the family stores it; the terminal never.
    bool SetParam(const TReadParam& p) override { return TSensorFunc::SetParam(p); }
    QByteArray TypLine() const { return "-"; }
    void PrintMore(QByteArray& s);
    void SetCaption();
};

class TSsImpulseingangFunc : public TTableBlock<TSsImpulseingangFunc, TSensorFunc>
{
public:
    TSsImpulseingangFunc();
    static TParamTable<TSsImpulseingangFunc> Params();
    static constexpr bool HasTemplate = true;

    float Impulsfaktor = 1.0f;
    int32_t ImpulsEntprellung = 8; // debounce, Korvo only

    // The terminal's name in the family's pulse-input list (Klemme is the
    // index there; on the Brixomat loggers the index + 6).
    QByteArray KlemmeName() const;

    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
    void SetCaption();
};

// Reads the virtual terminal Klemme written by another block.
class TSsVirtualFunc : public TTableBlock<TSsVirtualFunc, TSensorFunc>
{
public:
    TSsVirtualFunc();
    static TParamTable<TSsVirtualFunc> Params();
    static constexpr bool HasTemplate = true;
    static constexpr bool CaptionFirst = true;

    void SetInterfaceInfo() override;
};

// Values entered by hand; no settings.
class TSsManualInFunc : public TTableBlock<TSsManualInFunc, TSensorFunc>
{
public:
    TSsManualInFunc();
    static TParamTable<TSsManualInFunc> Params() { return {}; }
    static constexpr bool HasTemplate = true;

    QByteArray TypLine() const { return "-"; }
    void PrintMore(QByteArray& s);
    void ShowBox(QGroupBox& box);
    void PassPrintContext(TPrintContext& pc) const override;
};
