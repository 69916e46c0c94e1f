#pragma once
// The page of the Modbus input (blocks/measurement/SsModbusFunc.h). It keeps
// the sensor presets file open while it lives and only reads it.
#include "blocks/measurement/SensorPage.h"

#include <memory>

class TIniFile;
class TSsModbusFunc;

class TFrameSsModbus : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsModbus(QWidget* owner = nullptr);
    ~TFrameSsModbus() override;

    QComboBox* CmbBoxModbusPresetSensor = nullptr;
    QComboBox* CmbBoxModbusPresetValue = nullptr;
    QComboBox* CmbBoxModbusBaudrate = nullptr;
    QComboBox* CmbBoxModbusDatenbits = nullptr;
    QComboBox* CmbBoxModbusParity = nullptr;
    QComboBox* CmbBoxModbusStopbits = nullptr;
    QComboBox* CmbBoxModbusMessMode = nullptr;
    QSpinBox* SpinEditValueAdr = nullptr;
    QComboBox* CmbBoxValueFormat = nullptr;
    QSpinBox* SpinEditValueBit = nullptr;
    QComboBox* CmbBoxValueByteOrder = nullptr;
    QCheckBox* ChkBoxModbusMomWert = nullptr;

    // The block shown; set when it fills the page.
    TSsModbusFunc* Block = nullptr;

    // Rule handlers: with a sender for a user's choice, without one while
    // the block fills the page.
    void CmbBoxModbusMessModeChange(QObject* sender);
    void CmbBoxValueFormatChange(QObject* sender);
    void CmbBoxModbusPresetSensorChange(QObject* sender);
    void CmbBoxModbusPresetValueChange(QObject* sender);

    // The sensor names of the presets file, "---" first; only "---" without the file.
    void FillPresetSensors();
    bool HasPresets() const { return presets_ != nullptr; }
    // Switches the baud list to all seven rates (keeping the selection).
    void ExtendBaudList();

private:
    // Applies one key of a presets section to its control; false when the
    // key gives no number.
    bool applySetting(const QByteArray& section, const QByteArray& key, QWidget* control, int& value);
    void selectBaud(const QByteArray& rate);
    // The bit spin and the byte-order lines of a value format.
    void showFormat(int format, int byteOrder);

    std::unique_ptr<TIniFile> presets_;
};
