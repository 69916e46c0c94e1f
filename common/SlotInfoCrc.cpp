/*
 * Checks the CRC that ends a slot-information text, then parses the nine-byte records of the form
 * "S000M001;" into the per-slot array. The CRC covers everything before the last "CRC", with an
 * STX in front. Two further helpers turn a card type into its printed name and a parsed array into
 * the variant code.
 */
#include "common/SlotInfoCrc.h"

#include "common/Crc16.h"
#include "common/LangText.h"
#include "common/Win1252.h"

namespace {

constexpr char STX = 0x02;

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
    // Cleared first so that every return, errors included, leaves only the slots this call
    // reported.
    SlotInfoData.fill(0);
    const int crcPos = slotInfo.lastIndexOf("CRC");
    if (crcPos < 0)
        return ToAnsi(LangText(6404));

    QByteArray digits;
    // Only the digit run right after the last "CRC" counts; an empty run leaves ok false and so
    // ends in the CRC error.
    for (int i = crcPos + 3; i < slotInfo.size() && slotInfo[i] >= '0' && slotInfo[i] <= '9'; ++i)
        digits += slotInfo[i];
    bool ok = false;
    const qlonglong given = digits.isEmpty() ? -1 : digits.toLongLong(&ok);
    const QByteArray covered = slotInfo.left(crcPos);
    // The STX is added only when the covered text lacks one, so the CRC is always taken over
    // exactly one leading STX plus the covered bytes.
    const QByteArray framed = covered.startsWith(STX) ? covered : QByteArray(1, STX) + covered;
    const uint16_t crc = CalcCRC16Str(framed, int(framed.size()));
    // The number sent must equal the CRC with its two bytes swapped: a computed 0x1234 has to
    // appear as 13330 (0x3412).
    const uint16_t swapped = uint16_t((crc >> 8) | (crc << 8));
    if (!ok || given != qlonglong(swapped))
        return "CRC error in SLOT info!";

    QByteArray result;
    const int first = covered.indexOf('S');
    QByteArray rest = first >= 0 ? covered.mid(first) : QByteArray();
    // Each step drops nine bytes, even after a bad record, so parsing ends once the remaining text
    // no longer begins with 'S'.
    while (!rest.isEmpty() && rest[0] == 'S') {
        const int slot = number3(rest.mid(1, 3));
        const int module = number3(rest.mid(5, 3));
        // Slot must be 0..5 and module 1..255; number3 gives -1 for anything but three digits,
        // which fails both ranges, and a bad record only sets "X" while the good ones are still
        // stored.
        if (rest.size() >= 9 && rest[4] == 'M' && rest[8] == ';' && slot >= 0 && slot <= 5 && module >= 1 &&
            module <= 255)
            SlotInfoData[slot] = module;
        else
            result = "X";
        rest.remove(0, 9);
    }
    return result;
}

QByteArray CardTypeName(int cardType)
{
    switch (cardType) {
    case 1:
        return "ANALOG";
    case 2:
        return "SERIAL (RS232)";
    case 3:
        return "ANALOG (galv.)";
    case 4:
        return "OUT STATUS";
    case 8:
        return "BARO / RS485";
    case 103:
        return "COM/LAN/IMPULS/STATUS";
    case -4:
        return "OUT 4-20mA";
    default:
        return {};
    }
}

QByteArray SlotInfoToCardString(const TSlotInfoArray& SlotInfoData)
{
    QByteArray code;
    switch (SlotInfoData[1]) {
    case 100:
    case 105:
        code = "A";
        break;
    case 101:
    case 106:
        code = "B";
        break;
    case 102:
    case 107:
    case 110:
        code = "C";
        break;
    case 108:
        code = "D";
        break;
    case 109:
        code = "E";
        break;
    default:
        code = "?";
        break;
    }
    // Element 2 equal to 103 adds a third position, element 5; otherwise only elements 3 and 4 are
    // coded.
    const int positions = SlotInfoData[2] == 103 ? 3 : 2;
    for (int i = 0; i < positions; ++i) {
        switch (SlotInfoData[3 + i]) {
        case 1:
            code += '1';
            break;
        case 2:
            code += '3';
            break;
        case 3:
            code += '2';
            break;
        case 4:
            code += '4';
            break;
        case 8:
            code += '5';
            break;
        default:
            code += '0';
            break;
        }
    }
    return code;
}
