#pragma once
// A logger's byte stream over its own USB port (the IP logger family), through
// the raw USB transfer. One logger at a time: opening fails while two are
// attached.
#include "comm/UsbComm.h"
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>

class QBuffer;

#include <cstdint>

class TUSBPort
{
public:
    explicit TUSBPort(UsbBus& bus = LibUsbBus());
    ~TUSBPort();
    TUSBPort(const TUSBPort&) = delete;
    TUSBPort& operator=(const TUSBPort&) = delete;

    bool Open();
    void Close();
    // The device's interface can be claimed and released.
    bool IsPresent();
    void Flush();
    bool SendText(const QByteArray& text);
    bool SendBytes(const uint8_t* buffer, qint32 count);
    bool SendAndWaitPattern(const QByteArray& text, QByteArray& answer, const QByteArray& pattern,
                            int timeoutMs);
    // Appends what arrives within the time-out; returns the bytes read.
    qint32 ReadFor(QByteArray& text, int timeoutMs);
    bool ReadUntilPattern(QByteArray& text, const QByteArray& pattern, int timeoutMs);
    bool WaitForByte(uint8_t byte, int timeoutMs);
    // Copies into buffer[0 .. highestIndex] until `wanted` bytes came.
    qint32 ReadBytesUntil(uint8_t* buffer, qint32 highestIndex, qint32 wanted, int timeoutMs);
    void SetProgressCallback(TransferProgressCallback callback) { progress_ = std::move(callback); }

    // XMODEM over this port (the caller sets the line up first).
    bool XModemStart(int cycles);
    bool XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize);
    bool XModemSendBlock(const QByteArray& data);
    bool XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize);

    bool Opened() const { return opened_; }
    // Bytes the logger sent since the port object was made.
    quint64 ReceivedBytes() const { return received_; }

private:
    // One bulk read of up to maxLength bytes; false with the error code.
    bool Read(QByteArray& bytes, int maxLength, int timeoutMs, int& error);
    bool Write(const QByteArray& bytes, int& error);

    TSentrelUsbComm usb_;
    int busList_ = -1;
    UsbDeviceHandle* handle_ = nullptr;
    bool opened_ = false;
    quint64 received_ = 0;
    // State of the XMODEM transfers over this port.
    qint32 xmodemBlockSize_ = 128;
    qint32 xmodemBlockNumber_ = 0;
    TransferProgressCallback progress_;

    // Runs one step of a transfer with this port's XMODEM state.
    template <typename Step> auto WithXModem(Step step);
};
