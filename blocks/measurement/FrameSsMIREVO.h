#pragma once
// The page of the radar sensor (blocks/measurement/SsMirevoFunc.h).
#include "blocks/measurement/SensorPage.h"

class TFrameSsMIREVO : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsMIREVO(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsMirevo = nullptr;
    QComboBox* CmbBoxSsMirevoKlemme = nullptr;
    QLabel* LblMirevoSchnittstelle = nullptr;
    QComboBox* CmbBoxSsMirevoModus = nullptr;
    QComboBox* CmbBoxSsMirevoDimension = nullptr;
    QLabel* LblMirevoHoehePNP = nullptr;
    QLineEdit* EditSsMirevoHoehePNP = nullptr;
    QLabel* LblMirevoGeschwWinkel = nullptr;
    QSpinBox* SpinEditSsMirevoGeschwWinkel = nullptr;
    QSpinBox* SpinEditSsMirevoDoppellaufzeit = nullptr;
    QLineEdit* EditSsMirevoMinSignalLevel = nullptr;
    QCheckBox* ChkBoxSsMomWert = nullptr;

    // The mode decides the unit lines and which of distance and angle
    // apply. Only a user's choice (a sender) proposes a minimum signal
    // level: 50 dB for flow velocity, 70 dB for the level.
    void CmbBoxSsMirevoModusChange(QObject* sender);
    // Leaving the minimum signal level puts it within 30..120 dB.
    void EditSsMirevoMinSignalLevelExit(QObject* sender);
};
