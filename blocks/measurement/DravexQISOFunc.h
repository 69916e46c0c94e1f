#pragma once
// Discharge by the mean-section method of ISO 6416 from the flow
// velocities of up to four acoustic paths at known heights: the section is
// split into five panels (bed to path 1, ..., path 4 to the surface), and
// the logger writes each panel's discharge and the velocities calculated
// at the bed and the surface to virtual terminals. Its page is
// TFrameDravexQISO (blocks/measurement/FrameDravexQISO.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameDravexQISOClass;

class TDravexQISOFunc : public TTableBlock<TDravexQISOFunc>
{
public:
    TDravexQISOFunc();
    static TParamTable<TDravexQISOFunc> Params();
    static constexpr bool HasTemplate = true;

    // Virtual sensors: the water level and the path velocities (V1 always
    // set; V2 to V4 0 = none).
    int32_t VirtSsPegel = 1;
    int32_t VirtSsV1 = 2;
    int32_t VirtSsV2 = 3;
    int32_t VirtSsV3 = 4;
    int32_t VirtSsV4 = 5;
    // Heights and widths in metres.
    float HeightBed = 0.0f;
    float Height1 = 1.0f;
    float Height2 = 2.0f;
    float Height3 = 3.0f;
    float Height4 = 4.0f;
    float WidthBed = 1.0f;
    float Width1 = 2.0f;
    float Width2 = 3.0f;
    float Width3 = 4.0f;
    float Width4 = 5.0f;
    float kFactorBed = 0.6f; // 0..1
    float kFactorSurface = 0.6f;
    // Virtual terminals, 0 = none: the panels' discharges and the
    // calculated velocities at the bed and the surface.
    int32_t VirtKlQ1 = 0;
    int32_t VirtKlQ2 = 0;
    int32_t VirtKlQ3 = 0;
    int32_t VirtKlQ4 = 0;
    int32_t VirtKlQ5 = 0;
    int32_t VirtKlVBed = 0;
    int32_t VirtKlVSurface = 0;

    // The water level and path 1 (lists without "---"), heights, widths
    // and k factors as typed: a value read from a file stays until edited.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The tree caption from the fields (both caption paths).
    void SetCaption();
    // Whether the bed and the four paths lie strictly one above the other.
    bool HeightsRise() const;
};
