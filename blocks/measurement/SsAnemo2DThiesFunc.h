#pragma once
// The Thies 2D ultrasonic anemometer, polled on RS-485 by its address (the
// Brixomat loggers): its own channel takes one value, the wind speed,
// direction, maximum and temperature go to virtual terminals, and two
// virtual sensors hand it the relative humidity and the temperature. Its
// page is TFrameSsAnemo2D (blocks/measurement/FrameSsAnemo2D.h).
#include "config/FuncObj.h"

#include <QList>

extern const TFrameClassInfo FrameSsAnemo2DClass;

class TSsAnemo2DThiesFunc : public TSensorFunc
{
public:
    TSsAnemo2DThiesFunc();

    int32_t SlaveAdr = 0;          // sensor address, 0..99
    int32_t SectorDirection = 0;   // 0 none, 1 eight, 2 sixteen sectors
    int32_t VirtKlemmeNrSpeed = 0; // virtual terminals, 0 none
    int32_t VirtKlemmeNrDirection = 0;
    int32_t VirtKlemmeNrSpeedMax = 0;
    int32_t VirtKlemmeNrTemp = 0;
    int32_t AverModeSpeed = 0; // 0 vectorial, 1 scalar
    int32_t AverModeDirection = 0;
    int32_t VirtSsNrRelLuftfeuchte = 0; // virtual sensors, 0 none
    int32_t VirtSsNrAbsTemp = 0;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void SetInterfaceInfo() override;

    // The caption of the node from the fields (both caption paths).
    void SetCaption();
};

QList<QByteArray> Anemo2DSectorLines();
QList<QByteArray> Anemo2DAverageLines();
// The temperature terminal's label: "(real)" when both virtual sensors
// are given, else "(virtual)".
QByteArray Anemo2DTempLabel(int virtSsNrRelLuftfeuchte, int virtSsNrAbsTemp);
