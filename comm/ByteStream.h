#pragma once
// A byte stream the XMODEM transfers run over: a serial line, a pseudo-terminal,
// the raw USB link or any other link that can read without waiting for long.
#include <QByteArray>
#include <QString>

class QIODevice;
class TUsbCommClass;
class UsbDeviceHandle;
class Vport;

class ByteStream
{
public:
    virtual ~ByteStream() = default;
    // Copies at most `max` waiting bytes; never waits. Returns the count, 0 when none.
    virtual int Read(char* buffer, int max) = 0;
    // Number of received bytes waiting to be read; 0 when none or unknown.
    virtual int Waiting() = 0;
    // Queues the bytes for sending; false when they could not all be sent.
    virtual bool Write(const char* buffer, int count) = 0;
    // Drops received bytes not yet read.
    virtual void Purge() = 0;
    // Returns once the written bytes have left or `timeoutMs` has passed.
    virtual void Drain(int timeoutMs) = 0;
    // Waits up to `ms` (less when input arrives), letting window messages through.
    virtual void Idle(int ms);
    // How long a read that finds nothing may itself take; waits count it as
    // silent time besides their own steps.
    virtual int EmptyReadMs() const { return 0; }
    // The far end hung up (logger unplugged, adapter gone): nothing more
    // will come, so no wait needs to run out.
    virtual bool Gone() { return false; }
};

// A byte stream over an open file descriptor (a tty or a pty master); the
// descriptor stays owned by the caller.
class FdByteStream : public ByteStream
{
public:
    explicit FdByteStream(int fd) : fd_(fd) {}
    int Read(char* buffer, int max) override;
    int Waiting() override;
    bool Write(const char* buffer, int count) override;
    void Purge() override;
    void Drain(int timeoutMs) override;
    void Idle(int ms) override;

private:
    int fd_;
};

// A byte stream over an open port of the serial link layer; the port stays
// owned by the caller.
class VportByteStream : public ByteStream
{
public:
    explicit VportByteStream(Vport* port) : port_(port) {}
    int Read(char* buffer, int max) override;
    int Waiting() override;
    bool Write(const char* buffer, int count) override;
    void Purge() override;
    void Drain(int timeoutMs) override;
    bool Gone() override;

private:
    Vport* port_;
};

// A byte stream over the raw USB link to a logger; the link and its open
// device stay owned by the caller. A bulk read brings whatever the logger has
// sent: what the reader does not take yet is kept for the next read.
class UsbByteStream : public ByteStream
{
public:
    UsbByteStream(TUsbCommClass* usb, UsbDeviceHandle* device) : usb_(usb), device_(device) {}

    // Time-out of one bulk read in ms.
    int ReadTimeout = 200;
    // When set, every transfer is written there: time stamp, " << " (read),
    // " >> " (written) or " >X " (write failed), the bytes as they are, CR LF.
    QIODevice* TraceFile = nullptr;

    int Read(char* buffer, int max) override;
    // The bytes kept from the last bulk read; the link cannot tell more without reading.
    int Waiting() override { return int(readAhead_.size()); }
    bool Write(const char* buffer, int count) override;
    void Purge() override { readAhead_.clear(); }
    // A bulk write has left once it returns.
    void Drain(int) override {}
    int EmptyReadMs() const override { return ReadTimeout; }

private:
    void Trace(const char* direction, const QByteArray& bytes);

    TUsbCommClass* usb_;
    UsbDeviceHandle* device_;
    QByteArray readAhead_;
};
