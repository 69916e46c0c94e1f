#pragma once
// The limit filter: the logger drops values beyond an upper and a lower
// limit or changing by more than a gradient from the value before, and
// holds the previous value for some measuring cycles after such an event
// (and, on the Korvo loggers, after an error). Its page is
// TFrameFilterLimit (blocks/measurement/FrameFilterLimit.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameFilterLimitClass;

class TFilterLimitFunc : public TTableBlock<TFilterLimitFunc>
{
public:
    TFilterLimitFunc();
    static TParamTable<TFilterLimitFunc> Params();
    static constexpr bool HasTemplate = true;

    float LimitMax = 999999.0f;
    float LimitMin = -999999.0f;
    float LimitGrad = 999999.0f; // largest change between two values, kept positive
    int32_t AnzHoldIfLimit = 2;  // measuring cycles
    int32_t AnzHoldIfError = 0;  // measuring cycles, Korvo only

    // The limits as typed: an upper limit above the lower one, a positive
    // gradient; values read from a file stay until they are edited.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
};
