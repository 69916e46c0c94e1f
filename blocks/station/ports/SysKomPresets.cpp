/*
 * Holds the modem preset table and three functions over it. The count hides the last row except on
 * instance 2, so COM1 offers nine rows and COM2 ten. SysKomMdmPresetString falls back to row 0
 * outside the port's list, and prefers the COM2 string only on instance 2 where one exists. The
 * lookup scans every row but accepts a match only below the port's count.
 */
#include "blocks/station/ports/SysKomPresets.h"

#include <iterator>

const TSysKomMdmPreset SysKomMdmPresetTable[10] = {
    {"Hayes compatible, TA+DAA, ...", "ATE0Q0X0&D0S0=5", nullptr, false},
    {"ZAV TA+ODD", "ATE0Q0X0&D0S0=5", nullptr, false},
    {"Siemens TC35iT", "AT&FE0Q0&D0S0=5", nullptr, false},
    {"WAVECOM Fastrack / GenPro", "AT&FE0&D0S0=5+IFC=0,0", nullptr, false},
    {"WAVECOM Fastrack / GenPro (GPRS)", "AT&FE0&D0S0=0+IFC=0,0", nullptr, false},
    {"GenPro 25e", "ATE0^M~~AT&D0^M~~ATS0=0^M~~AT+IFC=0,0^M", nullptr, false},
    {"Motorola G24", "AT&F&D0E0S0=0+IFC=0,0", nullptr, false},
    {"eDevice eDBox300", "AT&FQ0E0X0&D0S0=5", nullptr, false},
    {"MicroLink 56k i", "AT&FE0X3\\T12&D0S0=5+IFC=0,0", "AT&FE0X3\\T12&D0S0=5", false},
    {"MicroLink 56k i Voice", "AT&FE0X3#CLS=8$D1S31.6=1", nullptr, true},
};

int SysKomMdmPresetCount(int instance)
{
    const int all = int(std::size(SysKomMdmPresetTable));
    // With ten rows: instance 2 gives 10, and any other value gives 9.
    return instance == 2 ? all : all - 1;
}

QByteArray SysKomMdmPresetString(int row, int instance)
{
    if (row < 0 || row >= SysKomMdmPresetCount(instance))
        row = 0;
    const TSysKomMdmPreset& p = SysKomMdmPresetTable[row];
    // Only row 8 has a COM2 string: row 8 on instance 2 gives the second string, and on instance 1
    // the first.
    return instance == 2 && p.InitStrCom2 ? p.InitStrCom2 : p.InitStr;
}

int SysKomMdmPresetLookup(const QByteArray& init, int instance, int current)
{
    int found = current;
    const int count = SysKomMdmPresetCount(instance);
    // The scan runs to the end, so a later match replaces an earlier one. Rows 0 and 1 hold the
    // same string, so that string selects row 1.
    for (int row = 0; row < int(std::size(SysKomMdmPresetTable)); ++row) {
        const TSysKomMdmPreset& p = SysKomMdmPresetTable[row];
        // Row 8 answers to either of its strings on both ports.
        const bool match = init == p.InitStr || (p.InitStrCom2 && init == p.InitStrCom2);
        // On COM1, row 9's string is not accepted, and current stays.
        if (match && row < count)
            found = row;
    }
    return found;
}
