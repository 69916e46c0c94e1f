/*
 * Builds the serial-port page's item lists and captions from two device-type flags. Either flag
 * selects the shorter lists, and then the stored baud index sits one above the list index.
 * SysKomBaudListIndex and SysKomBaudFromListIndex read the flags again, so the flags must not
 * change between filling a combo and mapping its index.
 */
#include "blocks/station/shared/SysKomLists.h"

#include "common/LangText.h"
#include "common/ProgramState.h"

namespace {

// Indexed by the stored baud index 0..7; BaudRateCount must match the entry count, because
// SysKomBaudText checks its bounds against it.
const char* const BaudRates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
constexpr int BaudRateCount = 8;

} // namespace

bool SysKomZelvaneRules()
{
    return DeviceType27Flag || DeviceType28Flag;
}

QStringList SysKomBaudItems()
{
    QStringList items;
    for (const char* b : BaudRates)
        items << QString::fromLatin1(b);
    // Dropping the first rate is why the list index is one less than the stored index; for
    // example, stored 3 (9600) shows at list index 2.
    if (SysKomZelvaneRules())
        items.removeFirst();
    // Type 27 also drops the last rate; the first-item offset is unchanged, so the index mapping
    // stays the same.
    if (DeviceType27Flag)
        items.removeLast();
    return items;
}

int SysKomBaudListIndex(int sysBaudrate)
{
    // Under the shorter lists, stored 1 (2400) maps to list index 0, and stored 0 maps to -1.
    return SysKomZelvaneRules() ? sysBaudrate - 1 : sysBaudrate;
}

int SysKomBaudFromListIndex(int listIndex)
{
    return SysKomZelvaneRules() ? listIndex + 1 : listIndex;
}

QByteArray SysKomBaudText(int sysBaudrate)
{
    if (sysBaudrate < 0 || sysBaudrate >= BaudRateCount)
        return {};
    return BaudRates[sysBaudrate];
}

QStringList SysKomRelayItems()
{
    // Type 28 is checked first, so it wins when both flags are set.
    if (DeviceType28Flag)
        return {"---", "N 1-2", "N 3-4"};
    if (DeviceType27Flag)
        return {"---", "M 3-4", "M 1-2"};
    return {"---", "V 1-2", "V 3-4"};
}

QStringList SysKomModeItems()
{
    QStringList items = {" ---",
                         "SMS (GSM)",
                         "X.31 (ISDN D-Kanal)",
                         "Line  (Analog/ISDN/GSM)",
                         "GPRS",
                         "LAN-Adapter  (eDevice)"};
    // Only the last mode is dropped, so items 0..4 keep the same index in both lists.
    if (SysKomZelvaneRules())
        items.removeLast();
    return items;
}

QStringList SysKomDataFormatItems()
{
    const QString binary = LangText(6013);
    if (SysKomZelvaneRules())
        return {binary, binary + " CRC"};
    return {binary, "Protocole CLS Novacom", binary + " CRC"};
}

int SysKomCrcFormatItem()
{
    // Follows SysKomDataFormatItems: the CRC entry is second in the two-item list and third in the
    // three-item one.
    return SysKomZelvaneRules() ? 1 : 2;
}

QStringList SysKomQivonBaudItems()
{
    return {"  100", "  300", "1200"};
}

QString SatBaudrateCaption(int modeTextId)
{
    return LangText(444) + " (" + LangText(modeTextId) + ")";
}

QString SatRandomChannelCaption()
{
    return LangText(5721) + " (" + LangText(7347) + ")";
}
