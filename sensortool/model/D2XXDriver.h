#pragma once
// The USB-to-SDI-12 adapter's driver calls, one function per call of the
// vendor's D2XX interface. Here the adapter's tty of the kernel's serial
// driver carries the data; the converter list, break and the modem lines go
// through TAdapterLineSignals. One adapter is open at a time: the handle,
// the line settings, the queue counts and both buffers are module state.
#include "platform/UsbSerialConverters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>

// Status codes of the D2XX interface.
enum TFTStatus : qint32 {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
};

// Modem status bits of GetFTModemStatus.
constexpr quint32 FTModemCts = 0x10;
constexpr quint32 FTModemDsr = 0x20;
constexpr quint32 FTModemRing = 0x40;
constexpr quint32 FTModemDcd = 0x80;

constexpr int FTBufferSize = 65536;

// What a pseudo-terminal cannot carry: the converter list, the tty of a
// converter, the frame (a pseudo-terminal keeps 8 bits without parity),
// break and the modem lines. The machine's own converters serve
// unless a test installs its own.
class TAdapterLineSignals
{
public:
    virtual ~TAdapterLineSignals() = default;
    virtual QList<platform::UsbSerialConverter> ListConverters() = 0;
    // The tty of the converter with this serial number; empty when none.
    virtual QString DevicePath(const QByteArray& serialNumber) = 0;
    // Word length, parity and stop bits in the vendor's codes.
    virtual bool SetFrame(int fd, quint8 wordLength, quint8 parity, quint8 stopBits) = 0;
    virtual bool SetBreak(int fd, bool on) = 0;
    virtual bool SetRts(int fd, bool on) = 0;
    virtual bool SetDtr(int fd, bool on) = 0;
    // The modem status in the FTModem* bits.
    virtual bool ModemStatus(int fd, quint32& status) = 0;
};

// The frame through termios, as the machine's converters take it.
bool SetTermiosFrame(int fd, quint8 wordLength, quint8 parity, quint8 stopBits);

// Installs the signals (nullptr: the machine's own); returns the previous ones.
TAdapterLineSignals* SetAdapterLineSignals(TAdapterLineSignals* lines);

// Module state.
extern qint32 FTHandle;   // -1 while no adapter is open
extern qint32 FTIOStatus; // status of the last read or write
extern qint32 FTBaudRate;
extern quint8 FTWordLength; // 7 or 8
extern quint8 FTStopBits;   // 0 one, 2 two
extern quint8 FTParity;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
extern quint32 FTRxQBytes;
extern quint32 FTTxQBytes;
extern quint32 FTEventStatus;
extern quint32 FTModemStatus;
extern quint32 FTDeviceCount;
extern std::array<uint8_t, FTBufferSize> FTInBuffer;
extern std::array<uint8_t, FTBufferSize> FTOutBuffer;
extern std::array<char, 50> FTSerialNumber; // NUL-terminated
extern QByteArray FTListResult;

qint32 GetFTDeviceCount();
qint32 GetFTDeviceSerialByIndex(qint32 index);
qint32 GetFTDeviceDescriptionByIndex(qint32 index);
qint32 Open_USB_Device_By_Serial_Number(const QByteArray& serialNumber);
qint32 CloseFTDevice();
// Both return the byte count; the status is left in FTIOStatus.
qint32 ReadFTDevice(quint32 count);
qint32 WriteFTDevice(quint32 count);
qint32 SetFTBaudRate();
qint32 SetFTDataCharacteristics();
qint32 SetFTRts();
qint32 ClearFTRts();
qint32 SetFTDtr();
qint32 ClearFTDtr();
qint32 GetFTModemStatus();
qint32 PurgeFTReceive();
qint32 PurgeFTTransmit();
qint32 GetFTQueueStatus();
qint32 SetFTBreakOn();
qint32 SetFTBreakOff();
qint32 GetFTStatus();
// Waits until the written bytes have left the driver (not a D2XX call: the
// kernel's driver queues what write() takes).
qint32 DrainFTTransmit();

// Closes an open adapter and puts the module state back to its start values.
void ResetD2XXDriverState();
