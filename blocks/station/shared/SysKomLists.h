#pragma once
// The family-dependent lists of the serial-port block that its page offers
// and its printout names: baud rates and the relay outputs that switch the
// modem's power.
#include <QByteArray>
#include <QStringList>

// The port rules of the Zelvane family hold for the IP family too.
bool SysKomZelvaneRules();

// The baud list of the page: Brixomat 1200..115200, Zelvane 2400..57600,
// IP family 2400..115200.
QStringList SysKomBaudItems();
// The list index of a stored baud index and back (the Zelvane-rule lists
// start at 2400).
int SysKomBaudListIndex(int sysBaudrate);
int SysKomBaudFromListIndex(int listIndex);
// The rate of a stored baud index ("19200"); empty outside 0..7.
QByteArray SysKomBaudText(int sysBaudrate);

// "---" and the two relay outputs of the family.
QStringList SysKomRelayItems();

// The self-timed data transmission modes, before the GSM and LAN rules
// rewrite items 1, 4 and 5 (the Zelvane rules lack the LAN adapter).
QStringList SysKomModeItems();
// The data formats of SMS, X.31 and line: binary, (Brixomat) CLS Novacom, binary with CRC.
QStringList SysKomDataFormatItems();
// The index of the CRC format in that list.
int SysKomCrcFormatItem();
// The satellite baud rates, self-timed and alarm.
QStringList SysKomQivonBaudItems();

// Captions of the page that the printout repeats.
inline constexpr const char* SysKomPduStr1Caption = "PDU send string 1 (first 3 octets/SMSC)  [octets]";
inline constexpr const char* SysKomPduStr2Caption = "PDU send string 2 ( PDU-PID / -DCS / -VP )  [3 octets]";

// Captions of the satellite transmitter's settings, shared by the port page
// and the IP family's satellite page: the baud rate of a transmission mode
// ("Baudrate (self timed)") and the channel of the random alarm transmission.
QString SatBaudrateCaption(int modeTextId);
QString SatRandomChannelCaption();
