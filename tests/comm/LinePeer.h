/*
 * Supplies the pieces the link tests build their peers from. FdReadFor and FdWriteAll move bytes
 * over a file descriptor with poll-based waits, XFrame builds a complete XMODEM block with CRC or
 * checksum, and TestData gives repeatable pseudo-random bytes. A peer runs its script inside
 * PeerThread, which joins when destroyed, so the peer's reads must time out for a test to end.
 * FaultyLine wraps an FdByteStream and applies fixed drop, garble or duplicate faults by byte
 * position, counted separately for each direction.
 */
#pragma once
// Helpers for link tests: XMODEM frames as a peer sends them, a peer running
// on a thread, and a line that drops, garbles or duplicates chosen bytes.
#include "comm/ByteStream.h"
#include "common/Crc16.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// Reads what arrives at `fd` until `count` bytes came or `timeoutMs` passed.
inline QByteArray FdReadFor(int fd, int count, int timeoutMs)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // Each pass polls with what is left of the time-out and reads no more than is still missing,
    // so at most `count` bytes come back. Fewer come back when time runs out, and failed polls
    // just repeat until then.
    while (got.size() < count) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, std::min<size_t>(sizeof buf, size_t(count - got.size())));
        if (n > 0)
            got.append(buf, n);
    }
    return got;
}

inline bool FdWriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // On EINTR or EAGAIN it waits up to 10 ms for room and retries. Any other error, or a
        // zero-byte write, ends with false, possibly after part of the data was sent.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
            continue;
        }
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// lrzsz derives its time-outs from the line speed; a pty starts at 0 baud.
inline void SetLineSpeed(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        ::cfsetispeed(&t, B115200);
        ::cfsetospeed(&t, B115200);
        ::tcsetattr(fd, TCSANOW, &t);
    }
}

inline QByteArray XFrame(uint8_t number, QByteArray data, bool crc = true, int size = 128)
{
    // Data is padded with 0x1A to the block size, and longer data is cut to it. The header is SOH
    // for 128 bytes and STX otherwise, then the number and its complement: block 1 starts 01 01
    // FE.
    data = data.leftJustified(size, '\x1A', true);
    QByteArray f;
    f.append(char(size == 128 ? 0x01 : 0x02));
    f.append(char(number));
    f.append(char(number ^ 0xFF));
    f.append(data);
    if (crc) {
        // The CRC is appended high byte first; checksum mode appends a single byte, the sum of the
        // data modulo 256.
        const uint16_t c = CalcCRC16Str(data, int(data.size()));
        f.append(char(c >> 8));
        f.append(char(c & 0xFF));
    } else {
        uint8_t sum = 0;
        for (char ch : data)
            sum = uint8_t(sum + uint8_t(ch));
        f.append(char(sum));
    }
    return f;
}

inline QByteArray TestData(int n, int seed = 1)
{
    QByteArray b;
    // A linear congruential generator. Each byte is bits 16-23 of the state, so the same seed
    // always gives the same bytes.
    uint32_t x = uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b.append(char(x >> 16));
    }
    return b;
}

// Runs a peer on its own thread; the peer must end by itself (its reads time out).
class PeerThread
{
public:
    explicit PeerThread(std::function<void()> f) : t_(std::move(f)) {}
    ~PeerThread() { Join(); }
    void Join()
    {
        if (t_.joinable())
            t_.join();
    }

private:
    std::thread t_;
};

// A line between the program and its peer that spoils chosen bytes, counted
// from 0 in each direction.
class FaultyLine : public ByteStream
{
public:
    enum Kind { Drop, Garble, Duplicate };
    struct Fault
    {
        qint64 at;
        Kind kind;
    };

    FaultyLine(int fd, QList<Fault> incoming, QList<Fault> outgoing)
        : inner_(fd), in_(std::move(incoming)), out_(std::move(outgoing))
    {
    }

    int Read(char* buffer, int max) override
    {
        // New bytes are pulled from the inner stream only when the previous batch is used up, and
        // the faults are applied once per batch. Bytes held in pending_ beyond `max` are served
        // unchanged on later calls.
        if (pending_.isEmpty()) {
            char raw[4096];
            const int n = inner_.Read(raw, sizeof raw);
            pending_ = Apply(QByteArray(raw, n), in_, inPos_);
        }
        const int n = std::min<int>(max, int(pending_.size()));
        std::memcpy(buffer, pending_.constData(), size_t(n));
        pending_.remove(0, n);
        return n;
    }
    // Counts bytes already spoilt and held here as well as those still waiting in the inner
    // stream.
    int Waiting() override { return int(pending_.size()) + inner_.Waiting(); }
    bool Write(const char* buffer, int count) override
    {
        // Outgoing faults change the bytes before they are written, so a dropped byte never
        // reaches the peer and a duplicated one is written twice.
        const QByteArray spoilt = Apply(QByteArray(buffer, count), out_, outPos_);
        return inner_.Write(spoilt.constData(), int(spoilt.size()));
    }
    void Purge() override
    {
        pending_.clear();
        inner_.Purge();
    }
    void Drain(int timeoutMs) override { inner_.Drain(timeoutMs); }
    void Idle(int ms) override
    {
        // Waits only when nothing is held here, so a caller is not delayed while bytes are ready.
        if (pending_.isEmpty())
            inner_.Idle(ms);
    }

private:
    static QByteArray Apply(const QByteArray& bytes, const QList<Fault>& faults, qint64& pos)
    {
        QByteArray out;
        for (char c : bytes) {
            Kind kind = Kind(-1);
            // Positions count every byte of the direction since construction and are kept in `pos`
            // across calls. When two faults share a position, the later one in the list wins. For
            // example, a Drop at 2 turns "ABC" into "AB", and a Garble XORs the byte with 0x5A.
            for (const Fault& f : faults)
                if (f.at == pos)
                    kind = f.kind;
            ++pos;
            if (kind == Drop)
                continue;
            if (kind == Garble)
                c = char(c ^ 0x5A);
            out.append(c);
            if (kind == Duplicate)
                out.append(c);
        }
        return out;
    }

    FdByteStream inner_;
    QList<Fault> in_;
    QList<Fault> out_;
    qint64 inPos_ = 0;
    qint64 outPos_ = 0;
    QByteArray pending_;
};
