#pragma once
// The Fendral PWS disdrometer and present-weather sensor on RS-485: the
// value block brings one value of the sensor's telegram, picked by its
// number, into a channel; the spectrum block (Korvo only) takes the drop
// spectrum and has no settings. Both show the page TFrameSsFendralPWS
// (blocks/measurement/FrameSsFendralPWS.h).
#include "config/FuncObj.h"

#include <QList>

extern const TFrameClassInfo FrameSsFendralPWSClass;

class TSsFendralPWSFunc : public TSensorFunc
{
public:
    TSsFendralPWSFunc();

    int32_t ValueNr = 30; // number of the value in the sensor's telegram

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // The caption of the node from the fields (both caption paths).
    void SetCaption();
};

class TSsFendralPWSSpectrumFunc : public TSensorFunc
{
public:
    TSsFendralPWSSpectrumFunc();

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink&) override {}
    void ReadParams(const TReadParam&) override {}
    QByteArray XMLPrintParams() override;
    void WriteTemplate() override;
    void ReadTemplate() override {}
};

// The value lines, each beginning with the two-digit value number; on the
// Korvo loggers the two 32-bit lines come first.
QList<QByteArray> FendralPWSValueLines();
// The value number a line begins with, or -1.
int FendralPWSLineValueNr(const QByteArray& line);
// The line settings, with the fixed terminal pair in front on the Zelvane
// and Korvo loggers.
QByteArray FendralPWSInterfaceText();
