#pragma once
// The modem presets of the serial-port page: a fixed table of AT
// initialisation strings, the string of a row for a port, and the reverse
// lookup that selects the row of a stored string.
#include <QByteArray>

struct TSysKomMdmPreset
{
    const char* Item;
    const char* InitStr;     // COM1 (and COM2 where InitStrCom2 is null)
    const char* InitStrCom2; // null: the same as InitStr
    bool Com2Only;
};

// In list order; the last row exists on COM2 only.
extern const TSysKomMdmPreset SysKomMdmPresetTable[10];
inline constexpr int SysKomMdmPresetEDBox = 7; // takes no SIM PIN

// Number of rows the list of a port offers (instance 1 COM1, 2 COM2).
int SysKomMdmPresetCount(int instance);
// The init string of a row (row 0's for a row outside the port's list).
QByteArray SysKomMdmPresetString(int row, int instance);
// The row an init string selects (exact, case-sensitive; the last match
// wins), or current when nothing matches.
int SysKomMdmPresetLookup(const QByteArray& init, int instance, int current);
