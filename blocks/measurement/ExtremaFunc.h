#pragma once
// The maximum or minimum of a channel's values per interval, or the daily
// minimum and maximum of the ZAV protocol, optionally with the value of a
// parallel virtual sensor at the moment of the extreme. Its page is
// TFrameExtrema (blocks/measurement/FrameExtrema.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameExtremaClass;

class TExtremaFunc : public TTableBlock<TExtremaFunc>
{
public:
    TExtremaFunc();
    static TParamTable<TExtremaFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t Mode = 2;         // 0 maximum, 1 minimum, 2 daily min/max of the ZAV protocol
    int32_t Intervall = 3600; // seconds
    int32_t StoreIntervalTime = 0;
    int32_t VirtKlemmeUhrzeit = 0; // 0 none
    int32_t VirtSsParallelSs = 0;
    int32_t VirtKlemmeParallelSs = 0;

    void SetInterfaceInfo() override;
    // The lists whose rules run once they are all shown.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The interval handed down to the storing block.
    void PassPrintContext(TPrintContext& pc) const override;
    void SetCaption();

    // "Maximum", "Minimum", "Min/Max ZAV protocol".
    static QList<QByteArray> ModeLines();
};
