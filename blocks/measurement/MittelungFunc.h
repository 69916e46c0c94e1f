#pragma once
// The mean of a channel's values over an interval, with the minimum number
// of valid values, an offset of the interval grid and the centre time
// stamp. Its page is TFrameMittel (blocks/measurement/FrameMittel.h).
#include "blocks/measurement/IntervalScheme.h"
#include "config/FuncObj.h"

extern const TFrameClassInfo FrameMittelClass;

class TMittelungFunc : public TFuncObj
{
public:
    TMittelungFunc();

    int32_t Intervall = 3600; // seconds
    int32_t AnzGutWerte = 1;
    int32_t IntervallOffset = 0; // seconds
    int32_t UhrzeitIntervallMitte = 0;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    TMeanSettings Settings() { return {Intervall, AnzGutWerte, IntervallOffset, UhrzeitIntervallMitte}; }
};
