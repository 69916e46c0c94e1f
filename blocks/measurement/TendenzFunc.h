#pragma once
// The tendency block: within a sliding window of values the mean of a basic
// width is compared with the mean of a comparison width, with a hysteresis
// on their difference and a minimum share of valid values; with a virtual
// terminal chosen, the tendency goes to that terminal only. Its page is
// TFrameTendenz (blocks/measurement/FrameTendenz.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameTendenzClass;

class TTendenzFunc : public TTableBlock<TTendenzFunc>
{
public:
    TTendenzFunc();
    static TParamTable<TTendenzFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t AnzTotal = 10;  // values, 2 to 360
    int32_t AnzCompare = 4; // 1 to AnzTotal - 1
    int32_t AnzBasic = 6;   // 1 to AnzTotal - 1
    float Hysteresis = 1.0f;
    int32_t GutWertePrz = 40; // percent
    int32_t VirtKlemme_Only = 0;

    void SetInterfaceInfo() override;
    // The widths: basic and comparison below the total; the hysteresis as
    // typed, kept as read until it is edited.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();
};

// A width of the comparison or basic mean within the total width: at most
// total - 1, at least 1.
int32_t TendenzClampWidth(int32_t width, int32_t total);

// The page's labels (those without a language text keep their English).
inline constexpr const char* TendenzPeriodWidthText = "Width of sliding arithmetic mean [values]";
inline constexpr const char* TendenzAnzTotalText = "Total width [values]";
inline constexpr const char* TendenzAnzBasicText = "Basic width [values]";
inline constexpr const char* TendenzAnzCompareText = "Comparison width [values]";
QByteArray TendenzGutWertePrzLabel();
