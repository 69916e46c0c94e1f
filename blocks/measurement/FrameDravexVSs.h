#pragma once
// The page of the path velocity sensor (blocks/measurement/DravexVSensorFunc.h).
#include "blocks/measurement/SensorPage.h"

class TFrameDravexVSs : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexVSs(QWidget* owner = nullptr);

    QComboBox* CmbBoxDravexVKlemme = nullptr;
    QLabel* LblDravexVKlemmeDL1k = nullptr; // the fixed pair on the Korvo loggers
    QLineEdit* EditDravexVPathLength = nullptr;
    QLineEdit* EditDravexVPathAngle = nullptr;
    QLineEdit* EditDravexVMinPglStart = nullptr;
    QLineEdit* EditDravexVMinPglStop = nullptr;
    QLineEdit* EditDravexVMinSignalLevel = nullptr;
    QCheckBox* ChkBoxSsMomWert = nullptr;
};
