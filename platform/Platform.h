#pragma once
// Small Linux layers for services the original platform provided.
#include <QString>

namespace platform {
// Sleeps in short steps while letting pending events run (for polled waits).
void ProcessMessagesSleep(int milliseconds);
} // namespace platform
