#pragma once
// The simulated logger's side of an XMODEM transfer, run on the program's
// own engines over the pty's master side (on the peer's thread). Included
// only by tests that link the communication library.
#include "comm/ByteStream.h"
#include "comm/XModem.h"
#include "support/SimPeer.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

struct TSimXModemOptions
{
    bool Complement = false; // the second family's variant
    bool OneK = false;
    // Sending stops after this many blocks without ending the transfer; -1 never.
    int CutAfterBlocks = -1;
    int TimeDivisor = 10;
    // Called on the peer's thread once the program has answered the start,
    // i.e. while its side of the transfer runs.
    std::function<void()> OnStarted;
};

namespace simxmodem_detail {
template <class Engine> void SetUp(Engine& x, bool read, const TSimXModemOptions& o)
{
    x.DirectionRead = read;
    x.Blocksize128 = !o.OneK;
    x.CRCMode = true;
    x.TimeDivisor = o.TimeDivisor;
}

template <class Engine> bool Send(Engine& x, const QByteArray& data, const TSimXModemOptions& o)
{
    if (!x.Open([] { return true; }))
        return false;
    if (o.OnStarted)
        o.OnStarted();
    const int size = o.OneK ? 1024 : 128;
    int blocks = 0;
    for (qsizetype at = 0; at < data.size(); at += size) {
        if (blocks++ == o.CutAfterBlocks)
            return true; // the line goes quiet
        const int n = int(std::min<qsizetype>(size, data.size() - at));
        if (x.WriteBlock(reinterpret_cast<const uint8_t*>(data.constData()) + at, n) != n)
            return x.Close(false) && false;
    }
    return x.Close(true);
}

template <class Engine> QByteArray Receive(Engine& x)
{
    QByteArray data;
    if (!x.Open([] { return true; }))
        return data;
    uint8_t buffer[1100];
    int n = 0;
    while ((n = x.ReadBlock(buffer)) > 0)
        data.append(reinterpret_cast<char*>(buffer), n);
    x.Close(n == 0);
    return data;
}
} // namespace simxmodem_detail

// Sends `data` to the program; true when the transfer ended well.
inline bool SimXModemSend(int fd, const QByteArray& data, const TSimXModemOptions& o = {})
{
    FdByteStream line(fd);
    if (o.Complement) {
        TXModem2i x(&line);
        simxmodem_detail::SetUp(x, false, o);
        return simxmodem_detail::Send(x, data, o);
    }
    TXModem x(&line);
    simxmodem_detail::SetUp(x, false, o);
    return simxmodem_detail::Send(x, data, o);
}

// Receives a file from the program; the data as they came (padded blocks).
inline QByteArray SimXModemReceive(int fd, const TSimXModemOptions& o = {})
{
    FdByteStream line(fd);
    if (o.Complement) {
        TXModem2i x(&line);
        simxmodem_detail::SetUp(x, true, o);
        return simxmodem_detail::Receive(x);
    }
    TXModem x(&line);
    simxmodem_detail::SetUp(x, true, o);
    return simxmodem_detail::Receive(x);
}

// A receiver's catch, filled on the peer's thread and read by the test's.
// The peer keeps the data only after its last acknowledgement, which the
// program may already have acted on: a test waits for it with Next().
class TSimXModemInbox
{
public:
    void ReceiveFrom(int fd, const TSimXModemOptions& o = {})
    {
        const QByteArray data = SimXModemReceive(fd, o);
        {
            std::lock_guard lock(mutex_);
            data_ = data;
            ++received_;
        }
        arrived_.notify_all();
    }
    // What the peer holds, as if received earlier.
    void Put(const QByteArray& data)
    {
        std::lock_guard lock(mutex_);
        data_ = data;
    }
    QByteArray Data() const
    {
        std::lock_guard lock(mutex_);
        return data_;
    }
    // The data of the first transfer finished since the last call (or what
    // is held, once the time-out passes without one).
    QByteArray Next(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, timeout, [this] { return received_ > taken_; });
        taken_ = received_;
        return data_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    QByteArray data_;
    int received_ = 0;
    int taken_ = 0;
};

// After the command line `command` (with or without "CL/") the logger sends
// `data` by XMODEM; `done` learns on the peer's thread whether it went well.
inline void SimSendAfter(TSimLogger& logger, int fd, const QByteArray& command, const QByteArray& data,
                         const TSimXModemOptions& o = {}, std::function<void(bool ok)> done = {})
{
    logger.AfterAnswer = [fd, command, data, o, done = std::move(done)](const QByteArray& line) {
        if (line != command && line != "CL/" + command)
            return;
        const bool ok = SimXModemSend(fd, data, o);
        if (done)
            done(ok);
    };
}

// After the command line `command` (with or without "CL/") the logger
// receives a file by XMODEM into `inbox`, which must outlive the logger's run.
inline void SimReceiveAfter(TSimLogger& logger, int fd, const QByteArray& command, const TSimXModemOptions& o,
                            TSimXModemInbox& inbox)
{
    logger.AfterAnswer = [fd, command, o, &inbox](const QByteArray& line) {
        if (line != command && line != "CL/" + command)
            return;
        inbox.ReceiveFrom(fd, o);
    };
}
