#pragma once
// The comparison of the slot information the logger reported with the
// terminal usage that the plausibility check booked.
#include "common/SlotInfoCrc.h"

#include <QByteArray>

// Compares the terminal usage of the last plausibility check with the slot
// information the logger gave while it was identified; returns a report text (empty: no finding) and, on the
// IP family, adds error-list lines. Run after CheckConfiguration.
QByteArray CheckSlotAssignment(const QByteArray& slotInfo);
