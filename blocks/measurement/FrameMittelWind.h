#pragma once
// The page of the wind mean block (blocks/measurement/MittelWindFunc.h): a
// small table of the rows wind speed and wind direction against virtual
// sensor, virtual terminal and averaging mode.
#include "config/FuncFrame.h"

class QComboBox;
class QSpinBox;

class TFrameMittelWind : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMittelWind(QWidget* owner = nullptr);

    QComboBox* CmbBoxMeanWindAverageModeSpeed = nullptr;
    QComboBox* CmbBoxMeanWindAverageModeDirection = nullptr;
    QComboBox* CmbBoxMeanWindIntervall = nullptr;
    QSpinBox* SpinEditMeanWindAnzGutWerte = nullptr;

    bool Filling = false; // the block fills the page: no rules run

    // The dominant sector of the direction takes a scalar speed.
    void CmbBoxMeanWindAverageModeSpeedChange();
};
