#pragma once
// The Modbus input: the logger reads one value of one slave as Modbus RTU
// master on its RS-485 terminal "C 1-2". Known sensors can be preset from
// the side file "ModBus_Sensor_Settings.INI" in the program folder; the
// block stores the resulting settings and the preset's name. Its page is
// TFrameSsModbus (blocks/measurement/FrameSsModbus.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsModbusClass;

class TSsModbusFunc : public TTableBlock<TSsModbusFunc, TSensorFunc>
{
public:
    TSsModbusFunc();
    static TParamTable<TSsModbusFunc> Params();

    // The block's own terminal number, stored but never taken back; the
    // base class's terminal stays 0.
    int32_t Klemme = 1;
    int32_t SlaveAdr = 1;
    int32_t MessMode = 3;
    int32_t ValueAdr = 0;
    int32_t ValueFormat = 0;
    int32_t ValueBitOrSize = 0;
    int32_t ValueByteOrder = 0;
    int32_t Baudrate = 4; // index of ModbusBaudLines
    int32_t Datenbits = 8;
    int32_t Parity = 0;
    int32_t Stopbits = 1;
    int32_t Momentanwert = 1; // 0 when "Instantaneous value" is ticked
    QByteArray SensorPreset;  // sensor + "$" + value, empty for none

    // Attributes 2 to 13, three to a call, in an order of their own.
    void WriteTemplate() override;
    void ReadTemplate() override;

    void SetCaption();
    // A preset from the side file is shown first; the block's own fields win.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
};

inline constexpr const char* ModbusKlemmeTag = "C 1-2";
inline constexpr const char* ModbusPresetsFileName = "ModBus_Sensor_Settings.INI";

// The baud rates: the first five, or all seven.
QList<QByteArray> ModbusBaudLines(bool all);
QList<QByteArray> ModbusMessModeLines();
QList<QByteArray> ModbusValueFormatLines();
// The byte orders of a value format.
QList<QByteArray> ModbusByteOrderLines(int valueFormat);
inline bool ModbusIsDoubleWord(int valueFormat)
{
    return valueFormat >= 2 && valueFormat <= 4;
}
inline constexpr int ModbusBitFormat = 5;
