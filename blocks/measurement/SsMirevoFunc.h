#pragma once
// The MIREVO radar sensor on RS-485: the water level (a distance related to
// the level reference point) or the surface flow velocity (with the radar's
// angle), its signal level on a virtual terminal and a minimum signal level
// below which readings are rejected. On the Zelvane and Korvo loggers it
// sits on a fixed terminal pair. Its page is TFrameSsMIREVO
// (blocks/measurement/FrameSsMIREVO.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameSsMIREVOClass;

class TSsMirevoFunc : public TTableBlock<TSsMirevoFunc, TSensorFunc>
{
public:
    TSsMirevoFunc();
    static TParamTable<TSsMirevoFunc> Params();

    int32_t BetriebsMode = 0;                 // 0 level ("Gauge"), 1 flow velocity
    int32_t DimensionsMode = 0;               // 0 metre, 1 foot
    float HoeheUeberPNP = 0.0f;               // distance over the level reference point
    int32_t Winkel = 45;                      // angle in degrees, 1..89
    int32_t DoppellaufzeitUnterdrueckung = 0; // percent: 0 off or 50..89
    int32_t VirtKlemmeNrSignalPegel = 0;      // virtual terminal of the signal level, 0 none
    int32_t MinSignalPegel = 70;              // dB, 30..120
    int32_t Momentanwert = 1;                 // Korvo: 0 the instantaneous value is requested

    // Attributes 2 to 8, the instantaneous value on every family.
    static constexpr bool HasTemplate = true;
    void SetInterfaceInfo() override;
    // The mode decides the unit lines; the numbers are edits.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);

    // The caption of the node from the fields (both caption paths).
    void SetCaption();
};

// The mode lines and the unit lines of a mode.
QList<QByteArray> MirevoModeLines();
QList<QByteArray> MirevoUnitLines(int betriebsMode);
// The line settings, with the fixed terminal pair in front on the Zelvane
// and Korvo loggers.
QByteArray MirevoInterfaceText();
// The integer of a minimum signal level text, 70 when it is none, within 30..120.
int MirevoMinSignalLevel(const QByteArray& text);
