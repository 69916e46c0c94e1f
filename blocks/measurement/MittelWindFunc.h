#pragma once
// The wind mean over an interval from two virtual sensors (speed and
// direction), each with its averaging mode, passed to two virtual
// terminals. It stands in a channel at the place of a sensor input. Its
// page is TFrameMittelWind (blocks/measurement/FrameMittelWind.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameMittelWindClass;

class TMittelWindFunc : public TTableBlock<TMittelWindFunc>
{
public:
    TMittelWindFunc();
    static TParamTable<TMittelWindFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t VirtSsNrSpeed = 0;     // 0 none
    int32_t VirtSsNrDirection = 1; // always set
    int32_t VirtKlemmeNrSpeed = 0;
    int32_t VirtKlemmeNrDirection = 0;
    int32_t AverModeSpeed = 0;     // 0 vectorial, 1 scalar
    int32_t AverModeDirection = 0; // 0 vectorial, 1 scalar, 2 dominant sector
    int32_t Intervall = 3600;      // seconds
    int32_t AnzGutWerte = 1;

    void SetInterfaceInfo() override;
    // The direction sensor (a list without "---"), the modes with their
    // rule, the interval and the valid values.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // The interval handed down to the storing block.
    void PassPrintContext(TPrintContext& pc) const override;
    void SetCaption();

    // "vectorial", "scalar".
    static QList<QByteArray> SpeedModeLines();
    // And "Dominant sector", which the Korvo loggers do not offer.
    static QList<QByteArray> DirectionModeLines();
    // "[V01,V02]  Mean wind  [V03,V04]", from the fields.
    QByteArray Caption() const;
};
