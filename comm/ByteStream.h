#pragma once
// A byte stream the XMODEM transfers run over: a serial line, a pseudo-terminal
// or any other link that can read without waiting.
#include <QString>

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

private:
    Vport* port_;
};
