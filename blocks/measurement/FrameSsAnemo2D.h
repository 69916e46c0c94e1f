#pragma once
// The page of the 2D anemometer (blocks/measurement/SsAnemo2DThiesFunc.h).
#include "blocks/measurement/SensorPage.h"

class TFrameSsAnemo2D : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsAnemo2D(QWidget* owner = nullptr);

    QLabel* LblSsAnemo2DVirtKlemmeNrTemp = nullptr;
    QComboBox* CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte = nullptr;
    QComboBox* CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp = nullptr;

    // A change of either virtual sensor: the temperature terminal is the
    // sensor's own ("real") only when both sensors are given.
    void CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchteChange(QObject* sender);
};
