#pragma once
// Small termios helpers for the sensor tool's own serial code: raw,
// exclusive, non-blocking tty lines at any baud rate.
#include <QString>

namespace platform {

// Opens a tty for reading and writing, non-blocking, without making it the
// controlling terminal, and takes it for this process alone (TIOCEXCL).
// The line is switched to raw mode. -1 when it cannot be opened.
int OpenRawSerialDevice(const QString& path);
// Sets both directions to `baud`: a standard rate through termios, any
// other through termios2. False when the driver refuses it.
bool SetSerialSpeed(int fd, int baud);
// The output baud rate the driver holds; 0 when it cannot be read.
int SerialSpeed(int fd);
// Asks the driver to hand on received bytes at once; false where the driver
// has no such mode (pseudo-terminals, most on-board ports).
bool SetSerialLowLatency(int fd);

} // namespace platform
