/*
 * Provides the D2XX-style adapter calls over a kernel tty, keeping all state in the module globals
 * that callers fill and read. Each call returns a TFTStatus code. Read and write return a byte
 * count and leave their status in FTIOStatus. Listing, framing, break and modem lines go through
 * Lines(), which is either an installed TAdapterLineSignals or the machine's own. The order
 * matters: GetFTDeviceCount comes before the by-index queries, and opening comes before any handle
 * call. Callers fill FTOutBuffer before WriteFTDevice and read FTInBuffer after ReadFTDevice.
 */
#include "sensortool/model/D2XXDriver.h"

#include "platform/SerialLine.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// The start values are 1200 baud, 7 data bits, even parity (code 2) and one stop bit (code 0);
// ResetD2XXDriverState writes these same values back.
qint32 FTHandle = -1;
qint32 FTIOStatus = FT_OK;
qint32 FTBaudRate = 1200;
quint8 FTWordLength = 7;
quint8 FTStopBits = 0;
quint8 FTParity = 2;
quint32 FTRxQBytes = 0;
quint32 FTTxQBytes = 0;
quint32 FTEventStatus = 0;
quint32 FTModemStatus = 0;
quint32 FTDeviceCount = 0;
std::array<uint8_t, FTBufferSize> FTInBuffer{};
std::array<uint8_t, FTBufferSize> FTOutBuffer{};
std::array<char, 50> FTSerialNumber{};
QByteArray FTListResult;

namespace {

// The default line signals, which map each request onto platform helpers or tty ioctls of the real
// device.
class TMachineAdapterLines final : public TAdapterLineSignals
{
public:
    QList<platform::UsbSerialConverter> ListConverters() override
    {
        return platform::ListUsbSerialConverters();
    }
    QString DevicePath(const QByteArray& serialNumber) override
    {
        return platform::FindConverterTty(serialNumber);
    }
    bool SetFrame(int fd, quint8 wordLength, quint8 parity, quint8 stopBits) override
    {
        return SetTermiosFrame(fd, wordLength, parity, stopBits);
    }
    bool SetBreak(int fd, bool on) override { return ::ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0; }
    bool SetRts(int fd, bool on) override { return SetLine(fd, TIOCM_RTS, on); }
    bool SetDtr(int fd, bool on) override { return SetLine(fd, TIOCM_DTR, on); }
    bool ModemStatus(int fd, quint32& status) override
    {
        int bits = 0;
        if (::ioctl(fd, TIOCMGET, &bits) != 0)
            return false;
        // Translates the kernel's modem bits into the FTModem* bits; for example, CTS and DCD
        // raised give 0x10 | 0x80 = 0x90.
        status = ((bits & TIOCM_CTS) ? FTModemCts : 0) | ((bits & TIOCM_DSR) ? FTModemDsr : 0) |
                 ((bits & TIOCM_RI) ? FTModemRing : 0) | ((bits & TIOCM_CD) ? FTModemDcd : 0);
        return true;
    }

private:
    // TIOCMBIS raises and TIOCMBIC drops only the given modem control bit, so RTS and DTR change
    // independently.
    static bool SetLine(int fd, int bit, bool on) { return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0; }
};

TMachineAdapterLines machineLines;
TAdapterLineSignals* installedLines = nullptr;
// The converters of the last count; the by-index queries read from it.
QList<platform::UsbSerialConverter> listedConverters;

TAdapterLineSignals& Lines()
{
    // An installed test double wins; with none installed, the machine's converters serve.
    return installedLines ? *installedLines : machineLines;
}

qint32 Status(bool ok)
{
    return ok ? FT_OK : FT_IO_ERROR;
}

bool Open()
{
    return FTHandle >= 0;
}

// Runs a call on the open handle; FT_INVALID_HANDLE without one.
template <typename F> qint32 OnHandle(F call)
{
    // The call reports success as a bool, which becomes FT_OK or FT_IO_ERROR.
    return Open() ? Status(call(FTHandle)) : FT_INVALID_HANDLE;
}

// Reads from the list of the last GetFTDeviceCount, so without a prior count every index is
// FT_DEVICE_NOT_FOUND. The text is cut to width: 16 for serials, 64 for descriptions.
qint32 ListedText(qint32 index, int width, bool serial)
{
    if (index < 0 || index >= listedConverters.size())
        return FT_DEVICE_NOT_FOUND;
    const platform::UsbSerialConverter& c = listedConverters[index];
    FTListResult = (serial ? c.SerialNumber : c.Description).left(width);
    return FT_OK;
}
} // namespace

TAdapterLineSignals* SetAdapterLineSignals(TAdapterLineSignals* lines)
{
    TAdapterLineSignals* previous = installedLines;
    installedLines = lines;
    return previous;
}

qint32 GetFTDeviceCount()
{
    // Refreshes the list that the by-index queries use; this always returns FT_OK, and an empty
    // list just gives a count of 0.
    listedConverters = Lines().ListConverters();
    FTDeviceCount = quint32(listedConverters.size());
    return FT_OK;
}

qint32 GetFTDeviceSerialByIndex(qint32 index)
{
    return ListedText(index, 16, true);
}

qint32 GetFTDeviceDescriptionByIndex(qint32 index)
{
    return ListedText(index, 64, false);
}

qint32 Open_USB_Device_By_Serial_Number(const QByteArray& serialNumber)
{
    FTSerialNumber.fill(0);
    // Keeps at most 49 bytes so the 50-byte array stays NUL-terminated; the lookup below uses this
    // truncated copy.
    const QByteArray kept = serialNumber.left(int(FTSerialNumber.size()) - 1);
    std::memcpy(FTSerialNumber.data(), kept.constData(), size_t(kept.size()));
    // One adapter at a time: a handle still open would be lost otherwise.
    if (Open())
        CloseFTDevice();
    // A previous adapter is already closed here, so a failed lookup or open leaves no adapter
    // open.
    const QString path = Lines().DevicePath(QByteArray(FTSerialNumber.data()));
    if (path.isEmpty())
        return FT_DEVICE_NOT_FOUND;
    const int fd = platform::OpenRawSerialDevice(path);
    if (fd < 0)
        return FT_DEVICE_NOT_OPENED;
    // The result is not checked; opening succeeds either way.
    platform::SetSerialLowLatency(fd);
    FTHandle = fd;
    return FT_OK;
}

qint32 CloseFTDevice()
{
    if (!Open())
        return FT_INVALID_HANDLE;
    ::close(FTHandle);
    FTHandle = -1;
    return FT_OK;
}

qint32 ReadFTDevice(quint32 count)
{
    if (!Open()) {
        FTIOStatus = FT_INVALID_HANDLE;
        return 0;
    }
    // Reads at most count bytes, capped at the 65536-byte buffer. EAGAIN and EINTR yield 0 bytes
    // with FT_OK, so callers just read again.
    const ssize_t n = ::read(FTHandle, FTInBuffer.data(), qMin<size_t>(count, FTInBuffer.size()));
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        FTIOStatus = FT_IO_ERROR;
        return 0;
    }
    FTIOStatus = FT_OK;
    return n > 0 ? qint32(n) : 0;
}

qint32 WriteFTDevice(quint32 count)
{
    if (!Open()) {
        FTIOStatus = FT_INVALID_HANDLE;
        return 0;
    }
    // Partial writes continue from where they stopped; for example, with count 100 and a first
    // write of 60, the next write sends the remaining 40 from offset 60.
    const size_t total = qMin<size_t>(count, FTOutBuffer.size());
    size_t done = 0;
    FTIOStatus = FT_OK;
    while (done < total) {
        const ssize_t w = ::write(FTHandle, FTOutBuffer.data() + done, total - done);
        if (w > 0) {
            done += size_t(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) {
            FTIOStatus = FT_IO_ERROR;
            break;
        }
        // The driver's queue is full: wait for room, but not forever.
        pollfd p{FTHandle, POLLOUT, 0};
        // The wait is 1000 ms. A timeout or poll error ends the loop with FT_IO_ERROR and returns
        // only the bytes already written.
        if (::poll(&p, 1, 1000) <= 0) {
            FTIOStatus = FT_IO_ERROR;
            break;
        }
    }
    return qint32(done);
}

qint32 DrainFTTransmit()
{
    return OnHandle([](int fd) { return ::tcdrain(fd) == 0; });
}

qint32 SetFTBaudRate()
{
    if (!Open())
        return FT_INVALID_HANDLE;
    // Uses the rate the caller stored in FTBaudRate beforehand.
    return platform::SetSerialSpeed(FTHandle, FTBaudRate) ? FT_OK : FT_INVALID_BAUD_RATE;
}

bool SetTermiosFrame(int fd, quint8 wordLength, quint8 parity, quint8 stopBits)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    // Clears size, parity and stop-bit flags first, so nothing of the previous frame survives.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    // Any word length other than 7 gives 8 bits.
    t.c_cflag |= wordLength == 7 ? CS7 : CS8;
    switch (parity) {
    case 1:
        t.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        t.c_cflag |= PARENB;
        break;
    case 3:
        // Mark and space use CMSPAR: with PARODD the parity bit is always 1 (mark), without it
        // always 0 (space). Codes 0 and unknown values leave parity off.
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 4:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

qint32 SetFTDataCharacteristics()
{
    // The frame comes from the FTWordLength, FTParity and FTStopBits globals, so callers set those
    // first.
    return OnHandle([](int fd) { return Lines().SetFrame(fd, FTWordLength, FTParity, FTStopBits); });
}

qint32 SetFTRts()
{
    return OnHandle([](int fd) { return Lines().SetRts(fd, true); });
}

qint32 ClearFTRts()
{
    return OnHandle([](int fd) { return Lines().SetRts(fd, false); });
}

qint32 SetFTDtr()
{
    return OnHandle([](int fd) { return Lines().SetDtr(fd, true); });
}

qint32 ClearFTDtr()
{
    return OnHandle([](int fd) { return Lines().SetDtr(fd, false); });
}

qint32 GetFTModemStatus()
{
    return OnHandle([](int fd) { return Lines().ModemStatus(fd, FTModemStatus); });
}

qint32 PurgeFTReceive()
{
    return OnHandle([](int fd) { return ::tcflush(fd, TCIFLUSH) == 0; });
}

qint32 PurgeFTTransmit()
{
    return OnHandle([](int fd) { return ::tcflush(fd, TCOFLUSH) == 0; });
}

qint32 GetFTQueueStatus()
{
    int waiting = 0;
    // FIONREAD gives the bytes waiting in the receive queue.
    const qint32 status = OnHandle([&waiting](int fd) { return ::ioctl(fd, FIONREAD, &waiting) == 0; });
    // A failed query counts as an empty queue.
    FTRxQBytes = status == FT_OK && waiting > 0 ? quint32(waiting) : 0;
    return status;
}

qint32 SetFTBreakOn()
{
    return OnHandle([](int fd) { return Lines().SetBreak(fd, true); });
}

qint32 SetFTBreakOff()
{
    return OnHandle([](int fd) { return Lines().SetBreak(fd, false); });
}

qint32 GetFTStatus()
{
    int waiting = 0;
    int queued = 0;
    const qint32 status = OnHandle(
        [&](int fd) { return ::ioctl(fd, FIONREAD, &waiting) == 0 && ::ioctl(fd, TIOCOUTQ, &queued) == 0; });
    FTRxQBytes = status == FT_OK && waiting > 0 ? quint32(waiting) : 0;
    FTTxQBytes = status == FT_OK && queued > 0 ? quint32(queued) : 0;
    FTEventStatus = 0;
    return status;
}

void ResetD2XXDriverState()
{
    // With no adapter open this returns FT_INVALID_HANDLE, which is harmless here. Clearing
    // installedLines brings back the machine's own signals.
    CloseFTDevice();
    installedLines = nullptr;
    listedConverters.clear();
    FTIOStatus = FT_OK;
    FTBaudRate = 1200;
    FTWordLength = 7;
    FTStopBits = 0;
    FTParity = 2;
    FTRxQBytes = FTTxQBytes = FTEventStatus = FTModemStatus = FTDeviceCount = 0;
    FTInBuffer.fill(0);
    FTOutBuffer.fill(0);
    FTSerialNumber.fill(0);
    FTListResult.clear();
}
