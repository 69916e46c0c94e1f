#pragma once
// The mean of a channel's values over an interval, with the minimum number
// of valid values, an offset of the interval grid and the centre time
// stamp. Its page is TFrameMittel (blocks/measurement/FrameMittel.h).
#include "blocks/measurement/IntervalScheme.h"
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameMittelClass;

class TMittelungFunc : public TTableBlock<TMittelungFunc>, public TMeanSettings
{
public:
    TMittelungFunc();
    static TParamTable<TMittelungFunc> Params();
    static constexpr bool HasTemplate = true;

    // The interval list, the valid values and the offset picker.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The interval handed down to the storing block.
    void PassPrintContext(TPrintContext& pc) const override;
    // "Mean  [01:00:00]".
    void SetCaption();
};
