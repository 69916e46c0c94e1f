#pragma once
// The slot information of the modular loggers (which module sits in which
// card slot): its CRC check and parsing, and the comparison with the
// terminal usage that the plausibility check booked.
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

// Compares the terminal usage of the last plausibility check with the slot
// information the logger gave while it was identified; returns a report text (empty: no finding) and, on the
// IP family, adds error-list lines. Run after CheckConfiguration.
QByteArray CheckSlotAssignment(const QByteArray& slotInfo);
