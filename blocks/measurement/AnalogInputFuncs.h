#pragma once
// The analog inputs of the Brixomat loggers: 0-10 V, 0-5 V, 0-50 mV,
// 0-20 mA and 4-20 mA on one physical terminal each. The five share their
// settings and the page TFrameSsUI (blocks/measurement/FrameSsUI.h); the
// current inputs add the external shunt, the 4-20 mA input the relay that
// switches the sensor's auxiliary supply.
#include "config/FuncObj.h"
#include "config/ParamTable.h"

extern const TFrameClassInfo FrameSsUIClass;

class TSsUIFunc : public TSensorFunc
{
public:
    enum class TKind { Voltage, Current020, Current420 };

    int32_t RangeCheck = 0;     // 1: an error code instead of a value out of range
    int32_t StabilLagTime = 0;  // sensor lag time, 0..99 s
    int32_t IExternalShunt = 0; // current inputs: 1 external 100 Ohm shunt (their default)
    int32_t I420Relay = 0;      // 4-20 mA: 0 none, 1 "V 1-2", 2 "V 3-4"

    TKind Kind() const { return kind_; }
    bool IsCurrent() const { return kind_ != TKind::Voltage; }

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    int32_t GetImageNr() override;

    // The caption of the node from the fields (both caption paths).
    void SetCaption();

protected:
    TSsUIFunc(int32_t typNr, const char* typText, TKind kind);
    // A new block of the same class, for Clone.
    virtual std::unique_ptr<TSsUIFunc> NewOfClass() const = 0;

private:
    TParamTable<TSsUIFunc> params() const;
    TKind kind_;
};

class TSsU10VFunc : public TSsUIFunc
{
public:
    TSsU10VFunc();

protected:
    std::unique_ptr<TSsUIFunc> NewOfClass() const override { return std::make_unique<TSsU10VFunc>(); }
};

class TSsU5VFunc : public TSsUIFunc
{
public:
    TSsU5VFunc();

protected:
    std::unique_ptr<TSsUIFunc> NewOfClass() const override { return std::make_unique<TSsU5VFunc>(); }
};

class TSsU50mVFunc : public TSsUIFunc
{
public:
    TSsU50mVFunc();

protected:
    std::unique_ptr<TSsUIFunc> NewOfClass() const override { return std::make_unique<TSsU50mVFunc>(); }
};

class TSsI020mAFunc : public TSsUIFunc
{
public:
    TSsI020mAFunc();

protected:
    std::unique_ptr<TSsUIFunc> NewOfClass() const override { return std::make_unique<TSsI020mAFunc>(); }
};

class TSsI420mAFunc : public TSsUIFunc
{
public:
    TSsI420mAFunc();

protected:
    std::unique_ptr<TSsUIFunc> NewOfClass() const override { return std::make_unique<TSsI420mAFunc>(); }
};

// The relay list of the 4-20 mA input: "---", "V 1-2", "V 3-4".
QList<QByteArray> I420RelayLines();
