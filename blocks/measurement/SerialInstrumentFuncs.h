#pragma once
// What the serial instrument inputs (radar, disdrometer, 2D anemometer,
// current profiler) share: the fixed terminal pair of their RS-485 line on
// the newer families, its caption tag, and the terminal list's hint.
#include <QByteArray>

class QComboBox;

// "A 1-2" on the Zelvane loggers, "C 1-2" on the Korvo loggers, empty on
// the Brixomat loggers, where the user picks the terminal.
QByteArray SerialTerminalPair();
// Puts the fixed pair in front of the caption of the node being refreshed
// ("[A 1-2] ..."); nothing on the Brixomat loggers.
void AddSerialTerminalPairTag();
// The terminal letters, with the hint on terminal F that the serial and
// SPI inputs give.
void FillSerialTerminalList(QComboBox* c);

// Registers the radar, disdrometer, 2D anemometer and current profiler
// blocks by their function numbers.
void RegisterSerialInstrumentFuncCreators();
