/*
 * Opens tty devices as raw, exclusive, non-blocking lines and sets their baud rate: standard rates
 * through the termios speed codes in the table, any other rate through the termios2 helper.
 */
#include "platform/SerialLine.h"

#include <QFile>

#include <array>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

// In SerialSpeed.cpp, which can include the termios2 headers.
bool SetSerialSpeedTermios2(int fd, int baud);

namespace {
struct StandardSpeed
{
    int baud;
    speed_t code;
};
constexpr std::array kStandardSpeeds{
    StandardSpeed{50, B50},         StandardSpeed{75, B75},         StandardSpeed{110, B110},
    StandardSpeed{134, B134},       StandardSpeed{150, B150},       StandardSpeed{200, B200},
    StandardSpeed{300, B300},       StandardSpeed{600, B600},       StandardSpeed{1200, B1200},
    StandardSpeed{1800, B1800},     StandardSpeed{2400, B2400},     StandardSpeed{4800, B4800},
    StandardSpeed{9600, B9600},     StandardSpeed{19200, B19200},   StandardSpeed{38400, B38400},
    StandardSpeed{57600, B57600},   StandardSpeed{115200, B115200}, StandardSpeed{230400, B230400},
    StandardSpeed{460800, B460800}, StandardSpeed{921600, B921600},
};
} // namespace

int OpenRawSerialDevice(const QString& path)
{
    if (path.isEmpty())
        return -1;
    // O_NONBLOCK keeps the open from waiting on the carrier line.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios t{};
    // TIOCEXCL makes later opens by other processes fail; on any failure the descriptor is closed
    // before returning.
    if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return -1;
    }
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver; VMIN and VTIME of 0
    // let read return at once, with zero bytes when none are waiting.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SetSerialSpeed(int fd, int baud)
{
    // 9600 finds B9600 here; 250000 matches no entry and goes to termios2.
    for (const StandardSpeed& s : kStandardSpeeds) {
        if (s.baud != baud)
            continue;
        termios t{};
        if (::tcgetattr(fd, &t) != 0)
            return false;
        ::cfsetispeed(&t, s.code);
        ::cfsetospeed(&t, s.code);
        return ::tcsetattr(fd, TCSANOW, &t) == 0;
    }
    return SetSerialSpeedTermios2(fd, baud);
}

} // namespace platform
