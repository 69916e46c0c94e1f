#pragma once
// Processing and storing blocks of a channel that belong to the
// configuration model: scaling y = a x + b, two-point scaling, store,
// storage delta and virtual terminal. They edit on group boxes of the main
// window (config/CoreGroupBoxes.h); their DispParams and ReDispParams are in
// config/CoreProcessingBoxes.cpp.
#include "config/FuncObj.h"

class TSkalierAXBFunc : public TFuncObj
{
public:
    TSkalierAXBFunc();

    float FaktorA = 1.0f;
    float OffsetB = 0.0f;
    int32_t SkalNurPositiv = 0; // 1: results are positive only

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

class TSkalier2PktFunc : public TFuncObj
{
public:
    TSkalier2PktFunc();

    float SkalWertX1 = 0.0f;
    float SkalWertY1 = 0.0f;
    float SkalWertX2 = 100.0f;
    float SkalWertY2 = 100.0f;
    int32_t SkalNurPositiv = 0;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

class TSpeichernFunc : public TFuncObj
{
public:
    TSpeichernFunc();

    int32_t MitUhrzeit = 0;        // 1: always transmit with time
    int32_t TimeOffsetStorage = 0; // seconds

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

// Stores only when the value changed by at least DeltaWert.
class TSpeicherDeltaFunc : public TFuncObj
{
public:
    TSpeicherDeltaFunc();

    int32_t Mode0NichtSpeichern = 0; // 1: zero values are not stored
    float DeltaWert = 0.001f;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void PassPrintContext(TPrintContext& pc) const override;
    void WriteTemplate() override;
    void ReadTemplate() override;
};

// Hands the channel's value to other channels through virtual terminal KlemmeNr.
class TVirtKlemmeFunc : public TFuncObj
{
public:
    static constexpr float NoPreset = -999999.0f;

    TVirtKlemmeFunc();

    int32_t KlemmeNr = 0; // 0 none, n = Vn
    float PresetWert = NoPreset;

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
