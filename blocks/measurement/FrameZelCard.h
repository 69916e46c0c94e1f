#pragma once
// The pages of the I/O card's input cards (blocks/measurement/ZelCardFunc.h):
// analog (also galvanically isolated), serial RS-232 and barometric /
// RS-485. The output card fills the pages of the current and the switching
// output instead.
#include "blocks/measurement/SensorPage.h"

class TFrameZelAnalog : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameZelAnalog(QWidget* owner = nullptr);

    QGroupBox* GrpBoxZelAnalog = nullptr;
    QComboBox* CmbBoxZelAnalogKlemme = nullptr;
    QComboBox* CmbBoxZelAnalogMessMode = nullptr;

    // Switches the card between the plain and the galvanically isolated input.
    void ButZelAnalogServiceModeChangeClick();
};

class TFrameZelSerialRS232 : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameZelSerialRS232(QWidget* owner = nullptr);

    QComboBox* CmbBoxZelSerialKlemme = nullptr;
    QLineEdit* EditZelSerialGeberNr = nullptr;
    QComboBox* CmbBoxZelSerialPreset = nullptr;
    QCheckBox* ChkBoxZelSerialMomWert = nullptr;
    QComboBox* CmbBoxZelSerialBaudrate = nullptr;
    QComboBox* CmbBoxZelSerialParity = nullptr;
    QComboBox* CmbBoxZelSerialDatenbits = nullptr;
    QComboBox* CmbBoxZelSerialStopbits = nullptr;

    // A preset chosen: the line settings and sensor number of the device.
    void CmbBoxZelSerialPresetChange(QObject* sender);
};

class TFrameZelBaroRS485 : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameZelBaroRS485(QWidget* owner = nullptr);

    QGroupBox* GrpBoxZelBaroRS485 = nullptr;
    QComboBox* CmbBoxZelBaroRS485Klemme = nullptr;
    QComboBox* CmbBoxZelBaroRS485MessMode = nullptr;
    QComboBox* CmbBoxZelBaroRS485BaroDimension = nullptr;
    QSpinBox* SpinEditZelBaroRS485ModBusAdr = nullptr;
    QLineEdit* EditZelBaroRS485Wasserdichte = nullptr;
    QLineEdit* EditZelBaroRS485Gravitation = nullptr;
    QPushButton* ButZelBaroRS485CalcGravitation = nullptr;

    // Without a sender (the block filling the page) they only enable and
    // correct controls; a user choice reports a change first.
    void CmbBoxZelBaroRS485MessModeChange(QObject* sender);
    // Offers the measured quantity's unit and decimals to the channel.
    void CmbBoxZelBaroRS485BaroDimensionChange(QObject* sender);
    void ButGFormelClick();
};
