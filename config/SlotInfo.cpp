/*
 * Compares the module type each booked terminal expects, taken from the last plausibility check's
 * terminal list, with the slot table that CheckSlotInfoCRC decodes from the logger's slot
 * information. It builds a text report of every difference, followed by the slot layout. On the
 * Korvo family it also checks the mainboard type and books error-list lines. Terminal letters come
 * from the local table on Korvo and from KlemmeNrToLetterByFamily otherwise.
 */
#include "config/SlotInfo.h"

#include "common/Crc16.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/ConfigCheckWalk.h"

namespace {

constexpr const char* LineBreak = "\r\n";

// Terminal names of the IP family from terminal index 4 on.
constexpr const char* KorvoTerminalNames[20] = {"E", "F", "G", "H", "J", "K", "L", "M", "N5-8", "N1-4",
                                                "O", "P", "Q", "R", "S", "T", "U", "V", "W",    "X"};

// Index 4 is the first table entry, so 4 gives "E" and 12 gives "N5-8"; an index below 4 or past
// 23 gives an empty name.
QByteArray korvoTerminalName(int i)
{
    const int line = i - 4;
    return line >= 0 && line < 20 ? QByteArray(KorvoTerminalNames[line]) : QByteArray();
}

QByteArray terminalName(int i)
{
    return DeviceType28Flag ? korvoTerminalName(i) : QByteArray(1, KlemmeNrToLetterByFamily(i));
}

} // namespace

QByteArray CheckSlotAssignment(const QByteArray& slotInfo)
{
    QByteArray report;
    TSlotInfoArray slotTable{};
    // An empty CRC result means the table is usable. "X" still lets the comparison run but opens
    // the report with text 6405. Any other result is returned as the whole report.
    const QByteArray crcResult = CheckSlotInfoCRC(slotInfo, slotTable);
    if (!crcResult.isEmpty() && crcResult != "X")
        return crcResult;
    if (crcResult == "X")
        report = CheckText(6405) + LineBreak;

    if (DeviceType28Flag) {
        const int c = slotTable[1];
        // A mainboard type outside 100..110 is booked as an error-list entry, at level 2 in
        // service mode and 1 otherwise, and it appears in the text only outside service mode. A
        // known type with a GSM module node present must be 101, 102, 104 or 106..110.
        if (c < 100 || c > 110) {
            const QByteArray text = "Unknown Korvo Mainboard/Display type (" + QByteArray::number(c) + ")";
            if (!ServiceMode)
                report += text + LineBreak;
            const int idx = CheckErrorLst_Add(ServiceMode ? 2 : 1, {}, text, nullptr);
            if (CheckDisplayRefNode && CheckDisplayRefNode->Data())
                CheckDisplayRefNode->Data()->CheckErrorListIdx = idx;
        } else if (CheckGsmModuleRefNode && !(c == 101 || c == 102 || c == 104 || (c >= 106 && c <= 110))) {
            QByteArray text = CheckText(6960);
            text.replace("~", CheckText(6847));
            report += text + LineBreak;
            const int idx = CheckErrorLst_Add(1, {}, text, nullptr);
            if (CheckGsmModuleRefNode->Data())
                CheckGsmModuleRefNode->Data()->CheckErrorListIdx = idx;
        }
    }

    for (int i = 0; i < PChkKlCount; ++i) {
        const TPChkKlEntry& e = PChkKlData[i];
        // Terminals past the six slotTable have no module to compare with.
        const int slot = (i < 12 ? i : i - 12) / 2;
        if (e.Typ <= 0 || slot > 5 || e.Typ == slotTable[slot])
            continue;
        const QByteArray text = CheckText(6406) + " " + terminalName(i) + " !  " + CheckText(6407) + " " +
                                IOCardTypeName(e.Typ) + "  <>  " + CheckText(6408) + " " +
                                IOCardTypeName(slotTable[slot]);
        report += text + LineBreak;
        if (DeviceType28Flag)
            CheckErrorLst_Add(1, e.CompName, text, e.Node);
    }

    // Without a finding the report stays empty, so no layout is appended.
    if (report.isEmpty())
        return report;
    report += LineBreak;
    if (DeviceType28Flag) {
        report += CheckText(6408) + ":" + LineBreak;
        report += "C-D  =>  MAINBOARD/DISPLAY (" + QByteArray::number(slotTable[1]) + ")" + LineBreak;
        // Slots 2..5 list the terminal pairs E-F, G-H, J-K and L-M, because k = 0..3 gives indexes
        // 2k+4 and 2k+5. On slots 2 and 4 the gap before "=>" is widened by one blank.
        for (int s = 2; s <= 5; ++s) {
            const int k = s - 2;
            QByteArray line = korvoTerminalName(2 * k + 4) + "-" + korvoTerminalName(2 * k + 5) + "  =>  " +
                              IOCardTypeName(slotTable[s]) + LineBreak;
            if (s == 2 || s == 4)
                line.replace(line.indexOf(" =>"), 3, "  =>");
            report += line;
        }
    } else {
        // The other families list only slots 0 and 1, with the letters of terminals 0-1 and 2-3.
        for (int k = 0; k <= 1; ++k)
            report += QByteArray(1, KlemmeNrToLetterByFamily(2 * k)) + "-" +
                      QByteArray(1, KlemmeNrToLetterByFamily(2 * k + 1)) + "  =>  " +
                      IOCardTypeName(slotTable[k]) + LineBreak;
    }
    return report;
}
