#pragma once
// Names and lists that follow the selected logger family (the family flags
// of common/ProgramState.h).
#include <QByteArray>

// "Ruv", "Zelvane", "Korvo 500", "Korvo 1000", "Brixomat 2" or "Brixomat";
// short: without the blank, and both Brixomat families as "Brixomat".
QByteArray DeviceFamilyName(bool shortName);

// Local configuration file (without folder): "BRIXCNF2.BIN" in the
// display-only instance, else "BRIXCNF.BIN".
QByteArray ConfigBinFileName();

// Selectable measuring intervals "hh:mm:ss", each line ended by CR LF.
QByteArray MeasuringIntervalList();
// Virtual terminal names "V01".. of the family, one per line.
QByteArray VirtualTerminalNameList();

// Sets the five family flags from a family code ("025", "0252", "027",
// "0271", "02800", "02801"); an unknown code leaves Brixomat 2.
void SetFamilyFlagsFromSelDeviceNo(const QByteArray& code);
