#pragma once
// The limit value block: watches the channel's value against an upper or a
// lower limit with hysteresis and a tolerance period, optionally also its
// gradient, and raises an alarm to one target of the alarm management
// block. Its page is TFrameLimit (blocks/measurement/FrameLimit.h). The
// target list is shared with the status alarm block.
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameLimitClass;

// One line of an alarm target list with the number a block stores for it:
// 0 for the headings, 1.. a group, 10001.. an address or action, 20001 the
// PLC alarm of the Korvo loggers.
struct TAlarmTargetEntry
{
    QByteArray Text;
    int32_t Nr = 0;
};

// The target list of the selected family, from the alarm management arrays.
QList<TAlarmTargetEntry> AlarmTargetEntries();
// The text of the first entry whose number is nr; empty when none has it.
QByteArray AlarmTargetText(const QList<TAlarmTargetEntry>& entries, int32_t nr);
// Whether the entry names a target (headings begin with "--- ").
bool IsAlarmTargetName(const QByteArray& text);
// The label of the target list: "Execute action (group)" on Korvo loggers,
// "Send alarm to address (group)" on the others.
int AlarmTargetLabelTextId();

class TLimitWertFunc : public TTableBlock<TLimitWertFunc>
{
public:
    TLimitWertFunc();
    static TParamTable<TLimitWertFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t Modus = 0; // only "Standard"
    int32_t AlarmAdrGrpID = 0;
    float LimitValue = 999999.0f;
    int32_t LimitDir = 0; // 0 ">=" (upper limit), 1 "<=" (lower limit)
    int32_t AlarmAtEnd = 0;
    float LimitHysterese = 0.0f;
    int32_t LimitToleranzzeit = 1; // measuring cycles
    int32_t AlarmIfError = 0;
    int32_t GradientAktiv = 0;
    float GradientValue = 1.0f;
    int32_t GradientDir = 0; // 0 rising, 1 falling, 2 both
    int32_t GradientTotzeit = 1;
    int32_t GradientBereichAktiv = 0;
    float GradientBereichOben = 999999.0f;
    float GradientBereichUnten = -999999.0f;

    // A template read without the direction's flag means "<=".
    void ReadTemplate() override;
    // The values typed in edits, mended only once edited, and the target.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();

    // The tree caption; the quick one (no page) leaves out the target.
    QByteArray Caption(bool withTarget) const;

    static QList<QByteArray> ModusLines();
    static QList<QByteArray> DirectionLines();
};

// The printout's labels, in English; the page shows them in the language of
// the text ids it gives them.
inline constexpr const char* LimitModeText = "Mode";
inline constexpr const char* LimitValueText = "Value";
inline constexpr const char* LimitHysteresisText = "Hysteresis";
inline constexpr const char* LimitToleranceText = "Tolerance period [meas.cycles]";
inline constexpr const char* LimitAlarmIfErrorText = "Alarm if value error";
inline constexpr const char* LimitAlarmAtEndText = "Alarm also at limit end";
inline constexpr const char* LimitGradientText = "Gradient limit (additional)";
inline constexpr const char* LimitDeadTimeText = "Dead time [meas.cycles]";
inline constexpr const char* LimitRangeText = "Operating range";
inline constexpr const char* LimitRangeUpperText = "Upper limit";
inline constexpr const char* LimitRangeLowerText = "Lower limit";
inline constexpr const char* LimitTargetPrintText = "Send alarm to address (group)";
