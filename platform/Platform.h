#pragma once
// Small Linux layers for services the original platform provided.
#include <QString>

namespace platform {
// Sleeps in short steps while letting pending events run (for polled waits).
void ProcessMessagesSleep(int milliseconds);
} // namespace platform

// Puts back everything this library keeps for the whole program: closes
// every link, forgets the serial port numbers (used by tests).
void ResetPlatformState();
