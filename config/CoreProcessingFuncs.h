#pragma once
// Processing and storing blocks of a channel that belong to the
// configuration model: scaling y = a x + b, two-point scaling, store,
// storage delta and virtual terminal. They edit on group boxes of the main
// window (config/CoreGroupBoxes.h); what their tables cannot fill and take
// back is in config/CoreProcessingBoxes.cpp.
#include "config/TableBlock.h"

class TSkalierAXBFunc : public TTableBlock<TSkalierAXBFunc>
{
public:
    TSkalierAXBFunc();
    static TParamTable<TSkalierAXBFunc> Params();
    static constexpr bool HasTemplate = true;

    float FaktorA = 1.0f;
    float OffsetB = 0.0f;
    int32_t SkalNurPositiv = 0; // 1: results are positive only

    QByteArray TypLine() const;
    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
};

class TSkalier2PktFunc : public TTableBlock<TSkalier2PktFunc>
{
public:
    TSkalier2PktFunc();
    static TParamTable<TSkalier2PktFunc> Params();
    static constexpr bool HasTemplate = true;

    float SkalWertX1 = 0.0f;
    float SkalWertY1 = 0.0f;
    float SkalWertX2 = 100.0f;
    float SkalWertY2 = 100.0f;
    int32_t SkalNurPositiv = 0;

    QByteArray TypLine() const { return "X       =>  Y"; }
    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
};

class TSpeichernFunc : public TTableBlock<TSpeichernFunc>
{
public:
    TSpeichernFunc();
    static TParamTable<TSpeichernFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t MitUhrzeit = 0;        // 1: always transmit with time
    int32_t TimeOffsetStorage = 0; // seconds

    void PrintMore(QByteArray& s, const TPrintContext& pc);
    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
};

// Stores only when the value changed by at least DeltaWert.
class TSpeicherDeltaFunc : public TTableBlock<TSpeicherDeltaFunc>
{
public:
    TSpeicherDeltaFunc();
    static TParamTable<TSpeicherDeltaFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t Mode0NichtSpeichern = 0; // 1: zero values are not stored
    float DeltaWert = 0.001f;

    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
    void PassPrintContext(TPrintContext& pc) const override;
    void WriteTemplate() override;
};

// Hands the channel's value to other channels through virtual terminal KlemmeNr.
class TVirtKlemmeFunc : public TTableBlock<TVirtKlemmeFunc>
{
public:
    static constexpr float NoPreset = -999999.0f;

    TVirtKlemmeFunc();
    static TParamTable<TVirtKlemmeFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t KlemmeNr = 0; // 0 none, n = Vn
    float PresetWert = NoPreset;

    void SetInterfaceInfo() override;
    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
    void SetCaption();
};
