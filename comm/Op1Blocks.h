#pragma once
// The block protocol of the older loggers, apart from the exchange: the
// 12-character K items of an answer, the K23 check in sum and CRC mode, the
// completeness scan of a received block, and the fields the program takes
// from answers and from configuration headers. Everything here works on
// bytes only, so tests feed it whatever a logger might send.
#include <QByteArray>
#include <QList>

constexpr int Op1ItemLen = 12;
constexpr double Op1NoDate = -9999999;

// The items of an answer in order: a "K" with 11 more bytes is an item;
// other bytes (CR between blocks) are skipped.
QList<QByteArray> Op1Items(const QByteArray& answer);
// Where those items start, in order.
QList<qsizetype> Op1ItemStarts(const QByteArray& answer);
// The first item beginning with `prefix`; empty when there is none.
QByteArray Op1FirstItem(const QByteArray& answer, const QByteArray& prefix);
// Where that item starts in the answer; -1 when there is none.
qsizetype Op1FirstItemAt(const QByteArray& answer, const QByteArray& prefix);

// Station number: characters 5-12 of the first "K01" item, preceded by
// characters 11-12 of the "K012" item or by "00"; empty without K01.
QByteArray Op1StationNumber(const QByteArray& answer);
// The sensor numbers of the K06 items whose flag is not '1', joined.
QByteArray Op1SensorList(const QByteArray& answer);
// Widens [first, last] by the K30 dates and, unless `sensor` is "INFO", by
// the K32 dates.
void Op1DateRange(const QByteArray& answer, const QByteArray& sensor, double& first, double& last);
// Station type, subtype and program version of the K80 item of a station
// header; all reset first.
void Op1ParseK80(const QByteArray& answer, qint32& typ, qint32& sub, QByteArray& version);

// The K23 check of a text block: false without "K23". `counter` gets the
// block-counter digit (CRC mode; 1 to 9, else -1).
bool Op1TextCheckOK(const QByteArray& s, bool crcMode, qint32& counter);
// The K23 check of a byte block ending with its K23 item and CR; the check
// value is blanked in `bytes` as the logger computed it.
bool Op1ArrayCheckOK(QByteArray& bytes, bool crcMode, qint32& counter);
// The check value a logger writes into K23 (tests and the simulated logger).
quint16 Op1CheckValue(const QByteArray& blockWithBlankedValue, bool crcMode);

// Completeness of received bytes: a CR outside an item ends the block.
// `length` gets the block's length up to and with that CR, `binary` whether
// a K6010 item came.
bool Op1BlockComplete(const QByteArray& bytes, int& length, bool& binary);
// A complete binary block (after the check) as text: up to its final CR,
// each K6010 item replaced by its data as upper-case hexadecimal.
QByteArray Op1BinaryAsText(const QByteArray& block);

// The logger's firmware version from a "COMPILE" answer ("V2.71" gives
// "0271"); empty without "V".
QByteArray FirmwareVersionOfCompile(const QByteArray& answer);
// The version in an IP-family firmware file name: the 4 characters after
// "7310448826_"; empty when the name has none.
QByteArray FirmwareVersionOfFileName(const QByteArray& name);

// Configuration header fields (bytes counted from 0).
qint32 ConfigHeaderLength(const QByteArray& block);                             // bytes 22-25, -1 when short
bool ConfigHeaderDeviceType(const QByteArray& block, qint32& typ, qint32& sub); // 26-27, 28-29
// The size a transfer's progress runs against, from the header's length:
// values outside 1001..32768 (second family) or 1001..131072 become 4096 or 8192.
qint32 ConfigTransferSize(qint32 headerLength, bool secondFamily);
