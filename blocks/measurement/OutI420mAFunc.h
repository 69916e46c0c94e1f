#pragma once
// The 4-20 mA current output of a channel: a linear scale from the value
// that gives 4 mA to the value that gives 20 mA, and what the output does
// while the value is in error. Its output terminal is fixed ("U 3-4").
// Its page TFrameOutI420mA (blocks/measurement/FrameOutI420mA.h) also serves
// the I/O card's current output on the Korvo loggers.
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameOutI420mAClass;

class TOutI420mAFunc : public TTableBlock<TOutI420mAFunc>
{
public:
    TOutI420mAFunc();
    static TParamTable<TOutI420mAFunc> Params();

    float SkalWert4mA = 0.0f;
    float SkalWert20mA = 100.0f;
    int32_t IfError = 0; // 0 below 3.6 mA, 1 4 mA, 2 hold the old value
    int32_t LagTime = 0; // kept and taken from the page, not stored

    // The fixed terminal; the scale as typed, kept as read until edited.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();
};

// The error choices of the family (the Korvo loggers' first one without "< ").
QList<QByteArray> OutIIfErrorLines();
// The terminal text of the output.
inline constexpr const char* OutI420mAKlemmeText = "U 3-4";
