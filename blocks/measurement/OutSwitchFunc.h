#pragma once
// The switching output of a channel (relay or switching terminal pair, OFF
// or ON, with a lag time), and its monitoring variant of the Korvo
// loggers. Its page TFrameOutSwitchStatus
// (blocks/measurement/FrameOutSwitchStatus.h) also serves the I/O card's
// status output on the Korvo loggers.
#include "config/TableBlock.h"

#include <QList>
#include <memory>

extern const TFrameClassInfo FrameOutSwitchStatusClass;

class TOutSwitchFunc : public TTableBlock<TOutSwitchFunc>
{
public:
    // Sub-type 0 (what Clone and the configuration reader start from).
    TOutSwitchFunc();
    static TParamTable<TOutSwitchFunc> Params();
    static constexpr bool HasTemplate = true;
    // TypInOut 0 switching output, 1 monitoring.
    static std::unique_ptr<TOutSwitchFunc> CreateExt(int TypInOut);

    int32_t Klemme = 0;
    int32_t Schaltfunktion = 0; // 0 OFF, 1 ON
    int32_t LagTime = 0;        // 0..99 s; at least 1 for monitoring
    int32_t TypInOut = 0;

    // The monitoring variant: a lag time of at least 1 s and no function.
    void ShowMore(TFuncFrame& page);
    // The caption of the node: the name, " Monitoring", the terminal pair.
    void SetCaption();
};

// The output terminal pairs of the selected family.
QList<QByteArray> OutSwitchKlemmeLines();
// "OFF", "ON".
QList<QByteArray> OutSwitchFunctionLines();
