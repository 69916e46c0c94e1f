#pragma once
// One acoustic measuring path of the Dravex flow system: the logger
// measures the flow velocity along a path of given length and angle while
// the water level (from a virtual sensor) is high enough, and hands the
// velocity, the transit times and the signal level to virtual terminals.
// On the Korvo loggers the sensor sits on the terminal pair C 1-2. Its page
// is TFrameDravexVSs (blocks/measurement/FrameDravexVSs.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameDravexVSsClass;

class TDravexVSensorFunc : public TTableBlock<TDravexVSensorFunc, TSensorFunc>
{
public:
    TDravexVSensorFunc();
    static TParamTable<TDravexVSensorFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t PfadNummer = 1;        // 1..16
    float PfadLaenge = 20.0f;      // 2..1600 (m or ft)
    float Winkel = 45.0f;          // degrees, 1..89
    float MinPegelStart = 0.0f;    // water level the measurement starts at
    float MinPegelStop = 0.0f;     // ... stops at, never above the start once taken from the page
    int32_t MinSignalPegel = 50;   // dB, 0..120
    int32_t AnzHoldIfError = 2;    // measuring cycles, 0..99
    int32_t VirtSsNrPegel = 1;     // water level, 1 = V01
    int32_t VirtKlemmeNrFlowV = 0; // the virtual terminals below: 0 none
    int32_t VirtKlemmeNrTAbs = 0;  // mean absolute transit time, 10 us
    int32_t VirtKlemmeNrTDiff = 0; // transit-time difference, 100 ns
    int32_t VirtKlemmeNrSignalLevel = 0;
    // The Doppler settings have no control: kept as read and written back.
    int32_t VirtKlemmeNrDopplerFDelta = 0;
    int32_t DopplerModus = 0;
    int32_t DopplerMinSignalLevel = 50;
    int32_t Momentanwert = 1; // Korvo: 0 the value is among the instantaneous values

    void SetInterfaceInfo() override;
    // The values typed in edits, mended only once edited; the water level
    // (a list without "---"); the terminal pair and the instantaneous
    // value on the Korvo loggers.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The caption of the node from the fields (both caption paths).
    void SetCaption();
};

// The terminal the printout shows: the fixed pair on the Korvo loggers.
QByteArray DravexVTerminalText(int klemme);
