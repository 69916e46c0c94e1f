#pragma once
// The frequency input of the Brixomat loggers: a terminal measuring a
// frequency, a duty cycle or a pulse width, with a sensor lag time. It has
// no template element. Its page is TFrameSsFreq (blocks/measurement/FrameSsFreq.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsFreqClass;

class TSsFrequenzFunc : public TTableBlock<TSsFrequenzFunc, TSensorFunc>
{
public:
    TSsFrequenzFunc();
    static TParamTable<TSsFrequenzFunc> Params();

    int32_t StabilLagTime = 0; // seconds, 0..99
    int32_t BetriebsMode = 0;  // 0 frequency, 1 duty cycle, 2 pulse width
};

QList<QByteArray> SsFreqModeLines();
