/*
 * Opens a pseudo-terminal pair in raw mode and lets a test play the far end through the
 * non-blocking master. write retries until every byte is sent or two seconds pass. The read calls
 * take whatever is waiting and poll in 10 ms steps until a count, an ending or the time-out is
 * reached.
 */
#include "PtyPair.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    // On failure both descriptors are -1, so ok() is false and write and readAvailable return at
    // once.
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
}

bool PtyPair::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    QElapsedTimer t;
    t.start();
    while (master_ >= 0 && done < bytes.size() && t.elapsed() < 2000) {
        const ssize_t w = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (w > 0) {
            done += w;
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
    // A write left partial after two seconds returns false.
    return done == bytes.size();
}

QByteArray PtyPair::readAvailable()
{
    QByteArray out;
    char buf[4096];
    for (;;) {
        const ssize_t n = master_ >= 0 ? ::read(master_, buf, sizeof buf) : -1;
        // Zero or an error, EAGAIN included, ends the drain with what has been gathered so far.
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

QByteArray PtyPair::readCount(int count, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (out.size() < count && t.elapsed() < timeoutMs) {
        out += readAvailable();
        if (out.size() < count) {
            pollfd p{master_, POLLIN, 0};
            ::poll(&p, 1, 10);
        }
    }
    return out;
}

QByteArray PtyPair::readUntil(const QByteArray& end, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.endsWith(end) && t.elapsed() < timeoutMs) {
        out += readAvailable();
        if (!out.endsWith(end)) {
            pollfd p{master_, POLLIN, 0};
            ::poll(&p, 1, 10);
        }
    }
    return out;
}

void PtyPair::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}
