#pragma once
// The page of the smart-sensor protocol input (blocks/measurement/SsZavProtFunc.h).
#include "blocks/measurement/SensorPage.h"

class TFrameSsZavProt : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsZavProt(QWidget* owner = nullptr);

    QComboBox* CmbBoxSsOP1Schnittstelle = nullptr;
    QComboBox* CmbBoxSsOP1Baudrate = nullptr;
    QComboBox* CmbBoxSsOP1Datenbits = nullptr;
    QComboBox* CmbBoxSsOP1Parity = nullptr;
    QComboBox* CmbBoxSsOP1Stopbits = nullptr;
    QLineEdit* EditSsOP1GeberNr = nullptr;
    QLineEdit* EditSsOP1GeraetAdresse = nullptr;
    QComboBox* CmbBoxSsOP1ProtTyp = nullptr;
    QComboBox* CmbBoxSsOP1Preset = nullptr;
    QCheckBox* ChkBoxSsOP1MomWert = nullptr;

    // The picture of the shown block follows the interface at once.
    void CmbBoxSsOP1SchnittstelleChange(QObject* sender);
    // Fills the page (not the block) with the chosen preset.
    void CmbBoxSsOP1PresetChange(QObject* sender);
};
