#pragma once
// The analog inputs of the Brixomat loggers: 0-10 V, 0-5 V, 0-50 mV,
// 0-20 mA and 4-20 mA on one physical terminal each. The five share their
// settings and the page TFrameSsUI (blocks/measurement/FrameSsUI.h); the
// current inputs add the external shunt, the 4-20 mA input the relay that
// switches the sensor's auxiliary supply.
#include "config/FuncTypes.h"
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameSsUIClass;

// What the five share; each class below stores the table of its kind.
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

    int32_t GetImageNr() override;
    // The shunt's box is the current inputs' only, and always on on the Brixomat 2.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The caption of the node from the fields (both caption paths).
    void SetCaption();

protected:
    void SetKind(int32_t typNr, const char* typText, TKind kind);

private:
    TKind kind_ = TKind::Voltage;
};

// The five classes, one for each function number.
template <int32_t Typ> class TSsUIKindFunc : public TTableBlock<TSsUIKindFunc<Typ>, TSsUIFunc>
{
public:
    TSsUIKindFunc();
    static TParamTable<TSsUIKindFunc> Params();
};
using TSsU10VFunc = TSsUIKindFunc<TypU10V>;
using TSsU5VFunc = TSsUIKindFunc<TypU5V>;
using TSsU50mVFunc = TSsUIKindFunc<TypU50mV>;
using TSsI020mAFunc = TSsUIKindFunc<TypI020mA>;
using TSsI420mAFunc = TSsUIKindFunc<TypI420mA>;

// The relay list of the 4-20 mA input: "---", "V 1-2", "V 3-4".
QList<QByteArray> I420RelayLines();
