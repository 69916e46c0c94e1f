/*
 * Implements the byte streams the XMODEM transfers use over three links: a POSIX descriptor polled
 * without blocking, a serial link-layer port forwarded to its Vread, Vwrite, Vstat and Vctl calls,
 * and the raw USB link. On USB, bulk reads fill a read-ahead buffer that later reads drain. Reads
 * never wait for data; waiting happens only in Idle, which keeps window messages flowing, and in
 * the time-limited Write and Drain loops.
 */
#include "comm/ByteStream.h"

#include "comm/UsbComm.h"
#include "common/MessageDlg.h"
#include "platform/CommLibrary.h"
#include "platform/Platform.h"
#include "platform/Vport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

void ByteStream::Idle(int ms)
{
    platform::ProcessMessagesSleep(ms);
}

int FdByteStream::Read(char* buffer, int max)
{
    if (fd_ < 0 || max <= 0)
        return 0;
    pollfd p{fd_, POLLIN, 0};
    // A zero-timeout poll runs first, so read() is called only when data is there and a blocking
    // descriptor cannot stall the caller.
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
        return 0;
    const ssize_t n = ::read(fd_, buffer, size_t(max));
    return n > 0 ? int(n) : 0;
}

int FdByteStream::Waiting()
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0)
        return 0;
    return n > 0 ? n : 0;
}

bool FdByteStream::Write(const char* buffer, int count)
{
    if (fd_ < 0)
        return false;
    // A peer that stops reading must not hang the program: give up after a while.
    QElapsedTimer t;
    t.start();
    int done = 0;
    // A partial write continues from `done`. A zero write, EAGAIN, EWOULDBLOCK or EINTR waits up
    // to 10 ms for room and retries; any other error fails at once.
    while (done < count) {
        const ssize_t n = ::write(fd_, buffer + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // The 5000 ms limit counts from the first attempt across all chunks, not per chunk.
        if (t.elapsed() > 5000)
            return false;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
    return true;
}

void FdByteStream::Purge()
{
    if (fd_ < 0)
        return;
    // tcflush drops what the tty input queue holds, and the read loop below then takes whatever is
    // still readable.
    if (::isatty(fd_))
        ::tcflush(fd_, TCIFLUSH);
    // A pty master keeps its input apart from the line discipline's queue.
    char scratch[512];
    while (Read(scratch, sizeof scratch) > 0) {
    }
}

void FdByteStream::Drain(int timeoutMs)
{
    if (fd_ < 0 || !::isatty(fd_))
        return;
    QElapsedTimer t;
    t.start();
    int queued = 0;
    // Checks the driver's output queue every 200 µs until it is empty, the timeout passes or the
    // ioctl fails.
    while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && t.elapsed() < timeoutMs)
        QThread::usleep(200);
}

void FdByteStream::Idle(int ms)
{
    // Window events are processed first, for at most 5 ms, so the interface stays responsive even
    // when the wait below is short.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (fd_ < 0) {
        QThread::msleep(ms);
        return;
    }
    QElapsedTimer t;
    t.start();
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, ms);
    // A hung-up line reports at once; still let the step pass so time-outs keep their length.
    if (r > 0 && !(p.revents & POLLIN)) {
        // Example: with ms = 100 and poll reporting a hang-up after 3 ms, the rest of the step,
        // about 97 ms, is slept; input instead returns at once.
        const qint64 left = ms - t.elapsed();
        if (left > 0)
            QThread::msleep(quint64(left));
    }
}

int VportByteStream::Read(char* buffer, int max)
{
    if (port_ == nullptr || max <= 0)
        return 0;
    const qint32 n = port_->Vread(buffer, max);
    // The count is clamped to `max`, so it never exceeds what the caller asked for.
    return n > 0 ? std::min<int>(n, max) : 0;
}

int VportByteStream::Waiting()
{
    const qint32 n = port_ != nullptr ? port_->Vstat(commlib::StatWaiting) : 0;
    return n > 0 ? n : 0;
}

bool VportByteStream::Write(const char* buffer, int count)
{
    return port_ != nullptr && port_->Vwrite(buffer, count) >= 0;
}

void VportByteStream::Purge()
{
    if (port_ != nullptr)
        port_->Vctl(commlib::CtlDiscardInput, 0);
}

void VportByteStream::Drain(int timeoutMs)
{
    if (port_ != nullptr)
        port_->Vctl(commlib::CtlWaitSent, timeoutMs);
}

bool VportByteStream::Gone()
{
    if (port_ == nullptr || port_->port < 0)
        return false;
    const qint32 state = port_->Vstat(commlib::StatConnection);
    // A negative state counts as unknown, not as hung up.
    return state >= 0 && (state & commlib::StateEnded);
}

void UsbByteStream::Trace(const char* direction, const QByteArray& bytes)
{
    if (TraceFile == nullptr)
        return;
    const QByteArray stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")).toLatin1();
    TraceFile->write(stamp + direction + bytes + "\r\n");
}

int UsbByteStream::Read(char* buffer, int max)
{
    if (max <= 0)
        return 0;
    // A new bulk read happens only when the read-ahead is empty, so a byte-wise scan takes one
    // transfer over many calls.
    if (readAhead_.isEmpty() && usb_ != nullptr) {
        TUsbCommClass::aByteArray buf;
        int length = 0;
        int error = 0;
        usb_->BulkRead(device_, length, buf, error, int(buf.size()), ReadTimeout);
        readAhead_ =
            QByteArray(reinterpret_cast<const char*>(buf.data()), std::clamp(length, 0, int(buf.size())));
        Trace(" << ", readAhead_);
    }
    // A byte-wise scan takes a transfer one byte at a time; a block read that
    // cannot take all that came means the logger sent more than the block
    // holds. The surplus stays for the next read rather than being lost.
    if (max > 1 && readAhead_.size() > max)
        MessageDlgLang(QStringLiteral("USB: Receive buffer overflow!!!"), mtError, mbOK, 0);
    // Example: a 10-byte transfer read with max = 4 returns 4 and keeps 6 for the next calls.
    const int n = std::min(max, int(readAhead_.size()));
    std::memcpy(buffer, readAhead_.constData(), size_t(n));
    readAhead_.remove(0, n);
    return n;
}

bool UsbByteStream::Write(const char* buffer, int count)
{
    TUsbCommClass::aByteArray data{};
    // Data longer than one transfer buffer is cut to that size; the check n == count then makes
    // the result false.
    const int n = std::clamp(count, 0, int(data.size()));
    std::memcpy(data.data(), buffer, size_t(n));
    int error = 0;
    const bool ok = usb_ != nullptr && usb_->BulkWrite(device_, n, data, error, int(data.size()));
    Trace(ok ? " >> " : " >X ", QByteArray(buffer, n));
    return ok && n == count;
}
