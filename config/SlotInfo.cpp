#include "config/SlotInfo.h"

#include "common/Crc16.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/ConfigCheckWalk.h"

namespace {

constexpr const char* LineBreak = "\r\n";
constexpr char STX = 0x02;

// Terminal names of the IP family from terminal index 4 on.
constexpr const char* KorvoTerminalNames[20] = {"E", "F", "G", "H", "J", "K", "L", "M", "N5-8", "N1-4",
                                                "O", "P", "Q", "R", "S", "T", "U", "V", "W",    "X"};

QByteArray korvoTerminalName(int i)
{
    const int line = i - 4;
    return line >= 0 && line < 20 ? QByteArray(KorvoTerminalNames[line]) : QByteArray();
}

QByteArray terminalName(int i)
{
    return DeviceType28Flag ? korvoTerminalName(i) : QByteArray(1, KlemmeNrToLetterByFamily(i));
}

// Three decimal digits, -1 when they are none.
int number3(const QByteArray& s)
{
    if (s.size() != 3)
        return -1;
    for (char c : s)
        if (c < '0' || c > '9')
            return -1;
    return s.toInt();
}

} // namespace

QByteArray CheckSlotInfoCRC(const QByteArray& slotInfo, TSlotInfoArray& SlotInfoData)
{
    SlotInfoData.fill(0);
    const int crcPos = slotInfo.lastIndexOf("CRC");
    if (crcPos < 0)
        return CheckText(6404);

    QByteArray digits;
    for (int i = crcPos + 3; i < slotInfo.size() && slotInfo[i] >= '0' && slotInfo[i] <= '9'; ++i)
        digits += slotInfo[i];
    bool ok = false;
    const qlonglong given = digits.isEmpty() ? -1 : digits.toLongLong(&ok);
    const QByteArray covered = slotInfo.left(crcPos);
    const QByteArray framed = covered.startsWith(STX) ? covered : QByteArray(1, STX) + covered;
    const uint16_t crc = CalcCRC16Str(framed, int(framed.size()));
    const uint16_t swapped = uint16_t((crc >> 8) | (crc << 8));
    if (!ok || given != qlonglong(swapped))
        return "CRC error in SLOT info!";

    QByteArray result;
    const int first = covered.indexOf('S');
    QByteArray rest = first >= 0 ? covered.mid(first) : QByteArray();
    while (!rest.isEmpty() && rest[0] == 'S') {
        const int slot = number3(rest.mid(1, 3));
        const int module = number3(rest.mid(5, 3));
        if (rest.size() >= 9 && rest[4] == 'M' && rest[8] == ';' && slot >= 0 && slot <= 5 && module >= 1 &&
            module <= 255)
            SlotInfoData[slot] = module;
        else
            result = "X";
        rest.remove(0, 9);
    }
    return result;
}

QByteArray CheckSlotAssignment(const QByteArray& slotInfo)
{
    QByteArray report;
    TSlotInfoArray slotTable{};
    const QByteArray crcResult = CheckSlotInfoCRC(slotInfo, slotTable);
    if (!crcResult.isEmpty() && crcResult != "X")
        return crcResult;
    if (crcResult == "X")
        report = CheckText(6405) + LineBreak;

    if (DeviceType28Flag) {
        const int c = slotTable[1];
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
                                CardTypeName(e.Typ) + "  <>  " + CheckText(6408) + " " +
                                CardTypeName(slotTable[slot]);
        report += text + LineBreak;
        if (DeviceType28Flag)
            CheckErrorLst_Add(1, e.CompName, text, e.Node);
    }

    if (report.isEmpty())
        return report;
    report += LineBreak;
    if (DeviceType28Flag) {
        report += CheckText(6408) + ":" + LineBreak;
        report += "C-D  =>  MAINBOARD/DISPLAY (" + QByteArray::number(slotTable[1]) + ")" + LineBreak;
        for (int s = 2; s <= 5; ++s) {
            const int k = s - 2;
            QByteArray line = korvoTerminalName(2 * k + 4) + "-" + korvoTerminalName(2 * k + 5) + "  =>  " +
                              CardTypeName(slotTable[s]) + LineBreak;
            if (s == 2 || s == 4)
                line.replace(line.indexOf(" =>"), 3, "  =>");
            report += line;
        }
    } else {
        for (int k = 0; k <= 1; ++k)
            report += QByteArray(1, KlemmeNrToLetterByFamily(2 * k)) + "-" +
                      QByteArray(1, KlemmeNrToLetterByFamily(2 * k + 1)) + "  =>  " +
                      CardTypeName(slotTable[k]) + LineBreak;
    }
    return report;
}
