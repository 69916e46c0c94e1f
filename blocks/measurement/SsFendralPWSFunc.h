#pragma once
// The Fendral PWS disdrometer and present-weather sensor on RS-485: the
// value block brings one value of the sensor's telegram, picked by its
// number, into a channel; the spectrum block (Korvo only) takes the drop
// spectrum and has no settings. Both show the page TFrameSsFendralPWS
// (blocks/measurement/FrameSsFendralPWS.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsFendralPWSClass;

class TSsFendralPWSFunc : public TTableBlock<TSsFendralPWSFunc, TSensorFunc>
{
public:
    TSsFendralPWSFunc();
    static TParamTable<TSsFendralPWSFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t ValueNr = 30; // number of the value in the sensor's telegram

    // The value list shows lines by the number they begin with.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The caption of the node from the fields (both caption paths).
    void SetCaption();
};

class TSsFendralPWSSpectrumFunc : public TTableBlock<TSsFendralPWSSpectrumFunc, TSensorFunc>
{
public:
    TSsFendralPWSSpectrumFunc();
    // Nothing stored: the table holds the printout's fixed terminal only.
    static TParamTable<TSsFendralPWSSpectrumFunc> Params();
    static constexpr bool HasTemplate = true;

    void ShowMore(TFuncFrame& page);
    void SetCaption();
};

// The value lines, each beginning with the two-digit value number; on the
// Korvo loggers the two 32-bit lines come first.
QList<QByteArray> FendralPWSValueLines();
// The value number a line begins with, or -1.
int FendralPWSLineValueNr(const QByteArray& line);
// The line settings, with the fixed terminal pair in front on the Zelvane
// and Korvo loggers.
QByteArray FendralPWSInterfaceText();
