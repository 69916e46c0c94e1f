#pragma once
// The SPI link to the maker's Ombrel devices at a terminal of the Brixomat
// loggers: the sensor input takes one of up to four values of a device,
// the output sends the channel's value scaled to percent. Both can switch
// the auxiliary sensor supply through one of two relay contacts. Their
// pages are TFrameSsSPIIn and TFrameOutSPI (blocks/measurement/FrameSsSPIIn.h,
// FrameOutSPI.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsSPIInClass;
extern const TFrameClassInfo FrameOutSPIClass;

class TSsSPIInFunc : public TTableBlock<TSsSPIInFunc, TSensorFunc>
{
public:
    TSsSPIInFunc();
    static TParamTable<TSsSPIInFunc> Params();

    int32_t RelaisNr = 0;   // 0 "V 1-2", 1 "V 3-4"
    int32_t Steckplatz = 1; // value number 1..4

    // The base caption, then the relay suffix.
    void SetCaption();
};

class TOutSPIFunc : public TTableBlock<TOutSPIFunc, TSensorFunc>
{
public:
    TOutSPIFunc();
    static TParamTable<TOutSPIFunc> Params();

    int32_t RelaisNr = 0;
    int32_t Steckplatz = 1;
    int32_t IfError = 0; // 0 output zero, 1 hold the old value
    float SkalWert0 = 0.0f;
    float SkalWert100 = 100.0f;      // never equal to SkalWert0 once the page was taken
    int32_t DigitalOutCodierung = 0; // 0 BINARY, 1 BCD, 2 GRAY

    // The scaling edits; leaving the page shows the values as kept.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void PrintMore(QByteArray& s);

    void SetCaption();
};

QList<QByteArray> SPIRelayLines();
QList<QByteArray> SPIValueNoLines();
QList<QByteArray> OutSPIIfErrorLines();
QList<QByteArray> OutSPICodingLines();
// A scaling value as the page and the printout show it (at most 5 decimals).
QByteArray OutSPIScaleText(float value);
// The caption of a block with relay relaisNr: " [V 1-2]" appended (the
// letter of the family), an earlier suffix replaced.
QByteArray SPIRelayCaption(const QByteArray& caption, int relaisNr);
