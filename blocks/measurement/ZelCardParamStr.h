#pragma once
// The settings of an I/O module card and the packed byte string (parameter
// 5) the card's channel is configured with. Words are stored high byte
// first, floats as their IEEE bytes low byte first; each card type has its
// own layout. No widgets: the block (blocks/measurement/ZelCardFunc.h) and
// the tests use it alike.
#include <QByteArray>
#include <cstdint>

struct TZelCardFields
{
    int32_t ModulTyp = 0;     // 1 analog, 2 serial RS-232, 3 analog galv., 4 output, 8 baro / RS-485
    int32_t ModulSubTyp = 0;  // card type 4: 0 current output, 1 status output
    int32_t CardKanal = 1;    // assigned by the plausibility check; written, never read
    int32_t CardTypInOut = 1; // card type 4: 1 output, 0 monitoring
    QByteArray ParamStr;      // the string last packed or read
    int32_t MessMode = 4;
    int32_t StabilLagTime = 0; // tenths of a second; seconds for card type 4
    int32_t RangeCheck = 0;
    int32_t Baudrate = 6; // index of 300 ... 19200 baud
    int32_t Datenbits = 8;
    int32_t Parity = 0;
    int32_t Stopbits = 0; // index: 0 one, 1 two
    QByteArray GeberNr = "0001";
    int32_t Momentanwert = 2; // 1 instantaneous value, 2 not
    int32_t KomTiming = 0;    // time-out factor index, x1 ... x16
    int32_t SyncTime = 0;
    float SkalWert4mA = 0.0f;
    float SkalWert20mA = 100.0f;
    int32_t IfError = 0;
    int32_t Schaltfunktion = 0;
    int32_t DimensionDruck = 0; // 0 bar, 1 hPa
    int32_t ModbusAdr = 1;
    float Wasserdichte = 1000.0f;
    float Gravitation = 9.81f;
};

// The line word of the serial card: baud index, data bits, parity, stop
// bits and time-out factor in one 16-bit word.
uint16_t ZelSerialLineWord(const TZelCardFields& f);

// The packed string of the card's type; a card type (or output sub-type)
// without a layout gives its ParamStr unchanged.
QByteArray PackZelCardParams(const TZelCardFields& f);

// Takes the fields of the card's type out of a stored string. A field that
// does not lie wholly inside the string keeps its value.
void UnpackZelCardParams(const QByteArray& s, TZelCardFields& f);
// The output card's part of the above (its sub-type may arrive after the string).
void UnpackZelOutputParams(const QByteArray& s, TZelCardFields& f);
