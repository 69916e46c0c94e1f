#pragma once
// The status alarm block ("Status action" on the Korvo loggers): raises an
// alarm, or runs an action, when a status bit of the channel takes the
// alarm value for a tolerance period, and sends it to one target of the
// alarm management block with an optional SMS text. It shares the target
// list of the limit value block (blocks/measurement/LimitWertFunc.h). Its
// page is TFrameLimitStatus (blocks/measurement/FrameLimitStatus.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameLimitStatusClass;

class TLimitStatusFunc : public TTableBlock<TLimitStatusFunc>
{
public:
    TLimitStatusFunc();
    static TParamTable<TLimitStatusFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t BitNr = 0; // from 0; the page shows 1..16
    int32_t BitAnzahl = 1;
    int32_t Alarmwert = 1;
    int32_t Toleranzzeit = 1; // measuring cycles
    int32_t AlarmAdrGrpID = 0;
    int32_t AlarmAtEnd = 0;
    QByteArray TextSMS{};

    // The status bit (shown from 1) and the alarm target.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The name and the target the page shows.
    void SetCaption();

    // Only the Brixomat loggers let the user choose the status bit.
    static bool BitNrShown();
};

// The page's labels and the printout's (they have no language texts).
inline constexpr const char* LimitSttsBitNrText = "Status bit";
inline constexpr const char* LimitSttsTextSMSText = "Text SMS";
