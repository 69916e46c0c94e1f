#pragma once
// The date-values block: takes a channel's value at up to six fixed times
// of day and passes these values to consecutive virtual terminals from a
// first one on. Its page is TFrameTerminwerte (blocks/measurement/FrameTerminwerte.h).
#include "config/TableBlock.h"

#include <array>

extern const TFrameClassInfo FrameTerminwerteClass;

// Seconds after midnight; 86400 is midnight, 86401 and more a blank entry.
using TZeitpunkte = std::array<int32_t, 6>;
inline constexpr int32_t TerminwerteBlank = 107940; // 29:59, what an empty time field gives

class TTerminwerteFunc : public TTableBlock<TTerminwerteFunc>
{
public:
    TTerminwerteFunc();
    static TParamTable<TTerminwerteFunc> Params();

    int32_t VirtKlemme_1 = 0; // first virtual terminal, 0 none
    TZeitpunkte Zeitpunkte = {TerminwerteBlank, TerminwerteBlank, TerminwerteBlank,
                              TerminwerteBlank, TerminwerteBlank, TerminwerteBlank};

    void CloneMore(TTerminwerteFunc& c) const;
    void SetInterfaceInfo() override;
    // The times up to the first blank one; reading takes all six
    // attributes, each defaulting to what the block holds.
    void WriteTemplate() override;
    void ReadTemplate() override;
    // The six time fields and the range of terminals they fill.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);

    // The number of leading times that are set (0 to 6).
    int TimeCount() const;
    // "Date values  [V05,V06,V07]" from the fields.
    void SetCaption();
};

// A stored time as the page shows it ("06:00"; midnight "00:00").
QByteArray TerminwerteTimeText(int32_t seconds);
// A time field's text as stored: 00:00 and 24:00 are midnight (86400); an
// unreadable or late time is blank.
int32_t TerminwerteTimeFromText(const QByteArray& text);
