#pragma once
// The measuring cycle of a channel: the interval at which the channel's
// measurement starts, with an optional pre/post trigger, and the daily
// purge cycle of the bubbler logger Ruv.
#include "config/TableBlock.h"

#include <memory>

// Purge interval of the bubbler operation in seconds, a multiple of 86400;
// the daily cycle shows and sets it.
extern int32_t BubblerPurgeInterval;

class TMesstaktFunc : public TTableBlock<TMesstaktFunc>
{
public:
    // The plain constructor leaves the base defaults (Clone starts from it);
    // blocks are made with CreateExt.
    TMesstaktFunc();
    // Mode 0: normal cycle; mode 1: daily purge cycle of Ruv.
    static std::unique_ptr<TMesstaktFunc> CreateExt(int Mode);
    static TParamTable<TMesstaktFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t Intervall = 0;      // seconds
    int32_t PrePostTrigger = 0; // seconds before (< 0) or after (> 0) the interval boundary
    int32_t Tagesoffset = 0;    // Ruv only
    int32_t ExtraMode = 0;      // 0 normal, 1 daily purge cycle

    // Taken only where the family stores it (the offset is kept from files
    // of any family, never set by number there).
    bool SetParam(const TReadParam& p) override { return TFuncObj::SetParam(p); }
    void ShowBox(QGroupBox& box);
    // The caption follows the interval as the box shows it.
    void ReDispParams() override;
    void PassPrintContext(TPrintContext& pc) const override;
    void ReadTemplate() override;

    // Caption from the fields alone: TypText + "  [hh:mm:ss]".
    QByteArray QuickCaption() const;
    // The trigger limited to less than one interval either side.
    static int32_t LimitPrePostTrigger(int32_t trigger, int32_t intervall);
};
