#pragma once
// The page of the 2D anemometer (blocks/measurement/SsAnemo2DThiesFunc.h).
#include "config/FuncFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

class TFrameSsAnemo2D : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsAnemo2D(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsAnemo2D = nullptr;
    QComboBox* CmbBoxSsAnemo2DKlemme = nullptr;
    QLabel* LblSsAnemo2DSlaveAdr = nullptr;
    QSpinBox* SpinEditSsAnemo2DSlaveAdr = nullptr;
    QLabel* LblSsAnemo2DSectorDirection = nullptr;
    QComboBox* CmbBoxSsAnemo2DSectorDirection = nullptr;
    QComboBox* CmbBoxSsAnemo2DAverageModeSpeed = nullptr;
    QComboBox* CmbBoxSsAnemo2DAverageModeDirection = nullptr;
    QComboBox* CmbBoxSsAnemo2DVirtKlemmeNrSpeed = nullptr;
    QComboBox* CmbBoxSsAnemo2DVirtKlemmeNrDirection = nullptr;
    QComboBox* CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax = nullptr;
    QLabel* LblSsAnemo2DVirtKlemmeNrTemp = nullptr;
    QComboBox* CmbBoxSsAnemo2DVirtKlemmeNrTemp = nullptr;
    QLabel* LblSsAnemo2DAdrVirtSsNrRelLuftfeuchte = nullptr;
    QComboBox* CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte = nullptr;
    QLabel* LblSsAnemo2DAdrVirtSsNrAbsTemp = nullptr;
    QComboBox* CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp = nullptr;

    // A change of either virtual sensor: the temperature terminal is the
    // sensor's own ("real") only when both sensors are given.
    void CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchteChange(QObject* sender);
};
