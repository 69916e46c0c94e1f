#pragma once
// The dew-point block: computes the dew point from a relative humidity
// (0 to 100 %) and a temperature, both read from virtual sensors. Its page
// is TFrameTaupunkt (blocks/measurement/FrameTaupunkt.h).
#include "config/FuncObj.h"

extern const TFrameClassInfo FrameTaupunktClass;

class TTaupunktFunc : public TFuncObj
{
public:
    TTaupunktFunc();

    int32_t VirtSsNrFeuchte = 0; // 0 none
    int32_t VirtSsNrTemp = 1;    // always a sensor: its list has no "---"

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // "[V03,V04]  Dewpoint" from the fields.
    void SetCaption();
};

// The row labels of the two sensors.
QByteArray TaupunktFeuchteLabel();
QByteArray TaupunktTempLabel();
