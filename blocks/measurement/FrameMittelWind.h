#pragma once
// The page of the wind mean block (blocks/measurement/MittelWindFunc.h): a
// small table of the rows wind speed and wind direction against virtual
// sensor, virtual terminal and averaging mode.
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class TFrameMittelWind : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameMittelWind(QWidget* owner = nullptr);

    QGroupBox* GrpBoxMittelWind = nullptr;
    QLabel* LblMeanWindAdrVirtSsNrTextFor = nullptr;
    QLabel* LblMeanWindAdrVirtKlemmeNrTextFor = nullptr;
    QLabel* LblMeanWindAverageModeTextFor = nullptr;
    QLabel* LblMeanWindVirtSsNrSpeed = nullptr;
    QLabel* LblMeanWindVirtSsNrDirection = nullptr;
    QLabel* LblMeanWindVirtKlemmeNrSpeed = nullptr;
    QLabel* LblMeanWindVirtKlemmeNrDirection = nullptr;
    QLabel* LblMeanWindAverageModeSpeed = nullptr;
    QLabel* LblMeanWindAverageModeDirection = nullptr;
    QComboBox* CmbBoxMeanWindVirtSsNrSpeed = nullptr;
    QComboBox* CmbBoxMeanWindVirtSsNrDirection = nullptr;
    QComboBox* CmbBoxMeanWindVirtKlemmeNrSpeed = nullptr;
    QComboBox* CmbBoxMeanWindVirtKlemmeNrDirection = nullptr;
    QComboBox* CmbBoxMeanWindAverageModeSpeed = nullptr;
    QComboBox* CmbBoxMeanWindAverageModeDirection = nullptr;
    QLabel* LblMeanWindIntervall = nullptr;
    QComboBox* CmbBoxMeanWindIntervall = nullptr;
    QLabel* LblMeanWindGutWerte = nullptr;
    QSpinBox* SpinEditMeanWindAnzGutWerte = nullptr;

    bool Filling = false; // the block fills the page: no rules run

    // The dominant sector of the direction takes a scalar speed.
    void CmbBoxMeanWindAverageModeSpeedChange();
};
