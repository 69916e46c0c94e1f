#pragma once
// The SDI-12 line of the USB adapter: the adapter list, opening and closing
// with the sensor bus's line settings, line settings for transfers, and the
// timed exchange (break, marking, command, answer). Waits are busy loops on
// a monotonic clock so that no scheduler delay falls between break, marking
// and command.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>

// One entry of the adapter list in the layout of the vendor's device-list
// node (100 bytes); only the serial number and the description are filled.
struct TInfoNode
{
    quint32 Flags = 0;
    quint32 Type = 0;
    quint32 ID = 0;
    quint32 LocId = 0;
    std::array<char, 16> SerialNumber{};
    std::array<char, 64> Description{};
    quint32 ftHandle = 0;

    // The fields as text (up to their first NUL).
    QByteArray SerialText() const;
    QByteArray DescriptionText() const;
};
static_assert(sizeof(TInfoNode) == 100);
using TInfoNodeArray = QList<TInfoNode>;

// Line timing of the exchange, in ms.
inline constexpr int SDI12BreakMs = 20;
inline constexpr double SDI12MarkingMs = 8.33;
inline constexpr int SDI12Attempts = 3;
// An answer is collected for this long from its first byte...
inline constexpr int SDI12CollectMs = 600;
// ...and longer while bytes keep coming (gaps below this; a character takes
// 8.3 ms at 1200 baud, the converter may hold bytes back for its latency
// timer), up to the hard limit.
inline constexpr int SDI12CharGapMs = 200;
inline constexpr int SDI12CollectLimitMs = 1200;

// The maker's adapters among the attached converters: the list has one node
// per converter, the first `count` of them are the adapters in device order.
void SDI12ListAdapters(TInfoNodeArray& list, qint32& count);
QByteArray SDI12GetAdapterDescription(const QByteArray& serialNumber);
// The handle, or -1.
qint32 SDI12OpenAdapter(const QByteArray& serialNumber, quint8 wordLength, quint8 parity, quint8 stopBits);
void SDI12CloseAdapter();
// Reopens the adapter opened last with these settings (vendor codes).
void SDI12SetLineParameters(qint32 baudRate, quint8 stopBits, quint8 parity, quint8 wordLength);
// 0, or -1 when a break call failed.
qint32 SDI12SendBreak(int ms);
void SDI12Marking();
// One exchange with up to three attempts: 0 with the answer (CR LF kept,
// NUL and 0xFF dropped), or -1 with an empty answer. An empty command is
// refused with -1.
qint32 SDI12SendCommand(const QByteArray& command, QByteArray& answer, int firstByteTimeoutMs);
// Listens without sending until `expected` followed by CR LF came (0, with
// everything received in text), the time-out passed or CancelRequested was
// set (-1).
qint32 SDI12WaitForText(QByteArray& text, int timeoutMs, const QByteArray& expected);

// The serial number of the adapter opened last.
QByteArray SDI12LastAdapterSerial();
void ResetSDI12IOState();
