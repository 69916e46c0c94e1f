#pragma once
// The page of the path velocity sensor (blocks/measurement/DravexVSensorFunc.h).
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class TFrameDravexVSs : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameDravexVSs(QWidget* owner = nullptr);

    QGroupBox* GrpBoxDravexVSensor = nullptr;
    QLabel* LblDravexVKlemme = nullptr;
    QComboBox* CmbBoxDravexVKlemme = nullptr;
    QLabel* LblDravexVKlemmeDL1k = nullptr; // the fixed pair on the Korvo loggers
    QLabel* LblDravexVPathNo = nullptr;
    QSpinBox* SpinEditDravexVPathNo = nullptr;
    QLabel* LblDravexVPathLength = nullptr;
    QLineEdit* EditDravexVPathLength = nullptr;
    QLabel* LblDravexVPathAngle = nullptr;
    QLineEdit* EditDravexVPathAngle = nullptr;
    QLabel* LblDravexVMinPglStart = nullptr;
    QLineEdit* EditDravexVMinPglStart = nullptr;
    QLabel* LblDravexVMinPglStop = nullptr;
    QLineEdit* EditDravexVMinPglStop = nullptr;
    QLabel* LblDravexVMinSignalLevel = nullptr;
    QLineEdit* EditDravexVMinSignalLevel = nullptr;
    QLabel* LblDravexVAnzHoldIfError = nullptr;
    QSpinBox* SpinEditDravexVAnzHoldIfError = nullptr;
    QLabel* LblDravexVVirtSsPegel = nullptr;
    QComboBox* CmbBoxDravexVVirtSsPegel = nullptr;
    QLabel* LblDravexVVirtKlemmeNrTextFor = nullptr;
    QLabel* LblDravexVVirtKlemmeNrFlowV = nullptr;
    QComboBox* CmbBoxDravexVVirtKlemmeNrFlowV = nullptr;
    QLabel* LblDravexVVirtKlemmeNrTAbs = nullptr;
    QComboBox* CmbBoxDravexVVirtKlemmeNrTAbs = nullptr;
    QLabel* LblDravexVVirtKlemmeNrTDiff = nullptr;
    QComboBox* CmbBoxDravexVVirtKlemmeNrTDiff = nullptr;
    QLabel* LblDravexVVirtKlemmeNrSignalLevel = nullptr;
    QComboBox* CmbBoxDravexVVirtKlemmeNrSignalLevel = nullptr;
    QCheckBox* ChkBoxSsMomWert = nullptr;
};
