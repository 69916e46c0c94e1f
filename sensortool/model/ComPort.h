#pragma once
// A logger's byte stream over a serial line (the serial-port component).
// Every wait polls the line on the sensor tool's clock and lets the
// program's events run between polls.
#include "sensortool/model/Serial.h"
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>

class QBuffer;

#include <array>
#include <cstdint>

class TComPort
{
public:
    using TByteBuffer = std::array<uint8_t, 4097>;

    // 8N1 at the baud rate; the port number stays the serial component's
    // previous one when no such port exists.
    TComPort(qint32 comPort, qint32 baudRate);
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    // Shows text 616 with the port number when the port cannot be opened.
    bool Open();
    void Close();
    bool Purge();
    bool SendText(const QByteArray& text);
    // Character by character, 3 ms apart.
    bool SendTextSlow(const QByteArray& text);
    bool WriteBytes(const char* buffer, qint32 count);
    void Poll(bool log, QByteArray& text);
    void ReadFor(int timeoutMs, QByteArray& text);
    // Until the written-out end mark "<cr><lf>" of the loggers' transparent mode.
    void ReadUntilCRLF(int timeoutMs, QByteArray& text);
    void ReadUntilPattern(int timeoutMs, const QByteArray& pattern, QByteArray& text);
    void ReadUntilLength(int length, int timeoutMs, QByteArray& text);
    void SendAndReadFor(const QByteArray& text, int timeoutMs, QByteArray& answer);
    bool SendAndWaitPattern(const QByteArray& text, const QByteArray& pattern, int timeoutMs);
    qint32 ReadByte(uint8_t* buffer);
    // Stops after a first byte EOT, at `wanted` bytes or at the time-out.
    qint32 ReadBytesUntil(TByteBuffer& buffer, qint32 wanted, int timeoutMs);
    void SetProgressCallback(TransferProgressCallback callback) { progress_ = std::move(callback); }

    // XMODEM over this port (the caller sets the line up first).
    bool XModemStart(int cycles);
    bool XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize);
    bool XModemSendBlock(const QByteArray& data);
    bool XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize);
    char XModemWaitForReply(char expected, int timeoutMs, bool acceptOnSecond);

    bool Opened() const { return opened_; }
    TSerial& Serial() { return serial_; }
    // Bytes the logger sent since the port object was made.
    quint64 ReceivedBytes() const { return received_; }

private:
    // Collects Poll results until `done` says so or the time-out passed;
    // true when `done` ended it.
    template <typename Done> bool Collect(int timeoutMs, QByteArray& text, Done done);

    bool opened_ = false;
    quint64 received_ = 0;
    TSerial serial_;
    // State of the XMODEM transfers over this port.
    qint32 xmodemBlockSize_ = 128;
    qint32 xmodemBlockNumber_ = 0;
    TransferProgressCallback progress_;

    // Runs one step of a transfer with this port's XMODEM state.
    template <typename Step> auto WithXModem(Step step);
};
