#pragma once
// The wind mean over an interval from two virtual sensors (speed and
// direction), each with its averaging mode, passed to two virtual
// terminals. It stands in a channel at the place of a sensor input. Its
// page is TFrameMittelWind (blocks/measurement/FrameMittelWind.h).
#include "config/FuncObj.h"

#include <QList>

extern const TFrameClassInfo FrameMittelWindClass;

class TMittelWindFunc : public TFuncObj
{
public:
    TMittelWindFunc();

    int32_t VirtSsNrSpeed = 0;     // 0 none
    int32_t VirtSsNrDirection = 1; // always set
    int32_t VirtKlemmeNrSpeed = 0;
    int32_t VirtKlemmeNrDirection = 0;
    int32_t AverModeSpeed = 0;     // 0 vectorial, 1 scalar
    int32_t AverModeDirection = 0; // 0 vectorial, 1 scalar, 2 dominant sector
    int32_t Intervall = 3600;      // seconds
    int32_t AnzGutWerte = 1;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void SetInterfaceInfo() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // "vectorial", "scalar".
    static QList<QByteArray> SpeedModeLines();
    // And "Dominant sector", which the Korvo loggers do not offer.
    static QList<QByteArray> DirectionModeLines();
    // "[V01,V02]  Mean wind  [V03,V04]", from the fields.
    QByteArray Caption() const;
};
