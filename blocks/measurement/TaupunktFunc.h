#pragma once
// The dew-point block: computes the dew point from a relative humidity
// (0 to 100 %) and a temperature, both read from virtual sensors. Its page
// is TFrameTaupunkt (blocks/measurement/FrameTaupunkt.h).
#include "config/TableBlock.h"

extern const TFrameClassInfo FrameTaupunktClass;

class TTaupunktFunc : public TTableBlock<TTaupunktFunc>
{
public:
    TTaupunktFunc();
    static TParamTable<TTaupunktFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t VirtSsNrFeuchte = 0; // 0 none
    int32_t VirtSsNrTemp = 1;    // always a sensor: its list has no "---"

    void SetInterfaceInfo() override;
    // The temperature list has no "---": line n - 1 shows sensor n.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // "[V03,V04]  Dewpoint" from the fields.
    void SetCaption();
};

// The row labels of the two sensors.
QByteArray TaupunktFeuchteLabel();
QByteArray TaupunktTempLabel();
