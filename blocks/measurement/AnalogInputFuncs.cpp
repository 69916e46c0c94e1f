#include "blocks/measurement/AnalogInputFuncs.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"

namespace {

using F = TSsUIFunc;

const TParamSpec<F> VoltageParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::RangeCheck},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::StabilLagTime},
};

// The lag time moves to 5 behind the shunt.
const TParamSpec<F> Current020Params[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::RangeCheck},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::IExternalShunt},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::StabilLagTime},
};

const TParamSpec<F> Current420Params[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::RangeCheck},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::IExternalShunt},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::StabilLagTime},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::I420Relay},
};

} // namespace

QList<QByteArray> I420RelayLines()
{
    return {"---", "V 1-2", "V 3-4"};
}

TSsUIFunc::TSsUIFunc(int32_t typNr, const char* typText, TKind kind) : kind_(kind)
{
    TypNr = typNr;
    TypText = typText;
    ImageNr = kind == TKind::Voltage ? 0 : 1;
    FrameClass = &FrameSsUIClass;
    HelpCtx = 0;
    TaskID = 2;
    Klemme = 0;
    IExternalShunt = IsCurrent() ? 1 : 0;
}

TParamTable<TSsUIFunc> TSsUIFunc::params() const
{
    switch (kind_) {
    case TKind::Current020:
        return Current020Params;
    case TKind::Current420:
        return Current420Params;
    default:
        return VoltageParams;
    }
}

void TSsUIFunc::Clone()
{
    if (!CloneObj)
        CloneObj = NewOfClass();
    TSensorFunc::Clone();
    if (auto* c = dynamic_cast<TSsUIFunc*>(CloneObj.get())) {
        c->RangeCheck = RangeCheck;
        c->StabilLagTime = StabilLagTime;
        c->IExternalShunt = IExternalShunt;
        c->I420Relay = I420Relay;
    }
}

void TSsUIFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, params());
}

void TSsUIFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, params());
}

QByteArray TSsUIFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, KlemmeLetter(Klemme));
    PrintSettingLine(s, 5742, QByteArray::number(StabilLagTime));
    PrintSettingLine(s, 5743, YesNoText(RangeCheck == 1));
    if (IsCurrent())
        PrintSettingLine(s, 5744, YesNoText(IExternalShunt == 1));
    if (kind_ == TKind::Current420)
        PrintSettingLine(s, 5750, LineAt(I420RelayLines(), I420Relay));
    return s;
}

int32_t TSsUIFunc::GetImageNr()
{
    if (!IsCurrent() || IExternalShunt != 1)
        return ImageNr;
    if (kind_ == TKind::Current020)
        return 2;
    return I420Relay == 1 ? 2 : 16;
}

void TSsUIFunc::SetCaption()
{
    // The base rule leaves the caption alone outside the Brixomat loggers,
    // where the relay tag would otherwise pile up on every refresh.
    if (IsBrixomatFamily())
        TSensorFunc::ReDispParams();
    else
        SetCurrentCaption(TypText);
    if (kind_ != TKind::Current420)
        return;
    if (I420Relay == 1 || I420Relay == 2)
        SetCurrentCaption(CurrentCaption() + " [" + LineAt(I420RelayLines(), I420Relay) + "]");
}

TSsU10VFunc::TSsU10VFunc() : TSsUIFunc(TypU10V, "U  0-10V", TKind::Voltage) {}
TSsU5VFunc::TSsU5VFunc() : TSsUIFunc(TypU5V, "U  0-5V", TKind::Voltage) {}
TSsU50mVFunc::TSsU50mVFunc() : TSsUIFunc(TypU50mV, "U  0-50mV", TKind::Voltage) {}
TSsI020mAFunc::TSsI020mAFunc() : TSsUIFunc(TypI020mA, "I  0-20mA", TKind::Current020) {}
TSsI420mAFunc::TSsI420mAFunc() : TSsUIFunc(TypI420mA, "I  4-20mA", TKind::Current420) {}
