#pragma once
// The slot information of the modular loggers (which module sits in which
// card slot) as the logger reports it: its CRC check and parsing. Both the
// link layer (GSM module check) and the plausibility check read it.
#include <QByteArray>
#include <array>
#include <cstdint>

// Module identifier per slot 0..5; 0 when the slot was not reported.
using TSlotInfoArray = std::array<int32_t, 6>;

// Checks the CRC of `slotInfo` and parses its records into `SlotInfoData`.
// Result: empty when correct; "X" when the CRC was right but a record was
// malformed (the others are stored); "CRC error in SLOT info!" on a CRC
// mismatch; text 6404 when the text holds no "CRC".
QByteArray CheckSlotInfoCRC(const QByteArray& slotInfo, TSlotInfoArray& SlotInfoData);

// Name of a card type in the printouts and the diagnosis: "ANALOG",
// "SERIAL (RS232)", "ANALOG (galv.)", "OUT STATUS", "BARO / RS485",
// "COM/LAN/IMPULS/STATUS", and "OUT 4-20mA" for -4 (the current output of a
// type-4 card); empty for any other type.
QByteArray CardTypeName(int cardType);

// The logger variant the slot information describes: the slot letter from
// the slot type (element 1), then one digit per card position (elements 3
// to 5; three positions when the slot kind, element 2, is 103, else two).
QByteArray SlotInfoToCardString(const TSlotInfoArray& SlotInfoData);
