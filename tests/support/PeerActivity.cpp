/*
 * Holds a process-wide list of peers, each with a callback that tells whether it still has work;
 * AnyBusy asks them in order under one lock.
 */
#include "PeerActivity.h"

#include <QList>
#include <mutex>
#include <sys/ioctl.h>
#include <utility>

namespace peer_activity {
namespace {
struct Entry
{
    const void* Peer;
    std::function<bool()> Busy;
};
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}
QList<Entry>& Entries()
{
    static QList<Entry> entries;
    return entries;
}
} // namespace

void Add(const void* peer, std::function<bool()> busy)
{
    std::lock_guard lock(Lock());
    Entries().append({peer, std::move(busy)});
}

void Remove(const void* peer)
{
    std::lock_guard lock(Lock());
    Entries().removeIf([peer](const Entry& e) { return e.Peer == peer; });
}

// The callbacks run while the lock is held, so none of them may call Add, Remove or AnyBusy.
bool AnyBusy()
{
    std::lock_guard lock(Lock());
    for (const Entry& e : Entries())
        if (e.Busy())
            return true;
    return false;
}

bool HasInput(int fd)
{
    int waiting = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}
} // namespace peer_activity
