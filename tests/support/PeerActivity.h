#pragma once
// Simulated peers say here whether they hold work they have not done yet: a
// request not read, an answer due and not written. A program clock that
// stands still meanwhile (the sensor tool's test clock) keeps a loaded
// machine from running a time-out out before the peer could answer, while
// the peers' own pauses still count.
#include <functional>

namespace peer_activity {
void Add(const void* peer, std::function<bool()> busy);
void Remove(const void* peer);
bool AnyBusy();
// Bytes written on a pseudo-terminal's other side and not read yet.
bool HasInput(int fd);
} // namespace peer_activity
