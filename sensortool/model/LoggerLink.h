#pragma once
// The byte stream to a logger as its family handlers use it: the serial port
// or, for the IP logger family, its own USB port. Every wait runs on the
// sensor tool's clock and lets the program's events run.
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>

#include <memory>

class QBuffer;
class TComPort;
class TUSBPort;
class UsbBus;

class TLoggerLink
{
public:
    virtual ~TLoggerLink() = default;

    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool Opened() const = 0;
    // A serial port always is; the USB port only while the logger is attached.
    virtual bool IsPresent() = 0;
    // Discards pending input (and output where the port has any).
    virtual void Purge() = 0;
    virtual bool SendText(const QByteArray& text) = 0;
    // Character by character where the line allows it.
    virtual bool SendTextSlow(const QByteArray& text) = 0;
    // What has arrived without asking (the USB port reads briefly).
    virtual QByteArray Poll() = 0;
    // Everything that arrives within ms.
    virtual QByteArray ReadFor(int ms) = 0;
    // Until the pattern came or ms passed.
    virtual QByteArray ReadUntilPattern(const QByteArray& pattern, int ms) = 0;
    // Until length characters came or ms passed.
    virtual QByteArray ReadUntilLength(int length, int ms) = 0;
    // True when the pattern arrived within ms after sending.
    virtual bool SendAndWaitPattern(const QByteArray& text, const QByteArray& pattern, int ms) = 0;
    // Bytes that came from the logger so far, whatever read took them.
    virtual quint64 ReceivedBytes() const = 0;

    virtual void SetProgressCallback(TransferProgressCallback callback) = 0;
    virtual bool XModemStart(int cycles) = 0;
    virtual bool XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize) = 0;
    virtual bool XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize) = 0;

    QByteArray ReadUntilCRLF(int ms) { return ReadUntilPattern("<cr><lf>", ms); }
};

std::unique_ptr<TLoggerLink> MakeSerialLoggerLink(qint32 comPort, qint32 baudRate);
std::unique_ptr<TLoggerLink> MakeUsbLoggerLink(UsbBus& bus);
