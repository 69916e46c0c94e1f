/*
 * Drives serial ports on Linux through termios and ioctl calls for TSerial components, and keeps
 * the program-wide port list in TCOMManager. A TSerial's Open maps its port number to a device
 * path, applies the line settings, switches its read and write calls from the inactive to the
 * active method table, and starts a line-event thread when any handler is attached. Close undoes
 * these steps in reverse. The single manager, created on first use, polls once a second, rebuilds
 * the list of existing ports and tells an attached open component when its port vanished. Settings
 * also round-trip through a fixed-width, checksummed text.
 */
#include "sensortool/model/Serial.h"

#include "platform/SerialLine.h"
#include "platform/SerialPortMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Event bits of the attached handlers.
enum : quint32 {
    EvRxChar = 0x0001,
    EvRxFlag = 0x0002,
    EvTxEmpty = 0x0004,
    EvCts = 0x0008,
    EvDsr = 0x0010,
    EvRlsd = 0x0020,
    EvBreak = 0x0040,
    EvErr = 0x0080,
    EvRing = 0x0100,
};

// Divisor base for SetBaudrate: a requested rate is turned into the rate that an integer divisor
// of this clock yields.
constexpr qint32 kBaudClock = 9216000;
// A write without a time-out of its own still gives up after this long.
constexpr int kWriteGraceMs = 2000;

// The program-wide manager behind COMManager(); empty until first use, and again after
// ResetSerialState.
std::unique_ptr<TCOMManager> manager;

// Sets (TIOCMBIS) or clears (TIOCMBIC) the single modem-control bit given; the ioctl result is not
// checked.
void SetModemLine(int fd, int bit, bool on)
{
    ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit);
}

// Waits up to ms for the descriptor to become ready for `events`.
bool WaitReady(int fd, short events, qint64 ms)
{
    // Each call waits at most one second, whatever ms asks, and a negative ms becomes a
    // non-blocking check; callers loop and recompute the time left, so a longer wait becomes
    // several polls.
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, int(std::clamp<qint64>(ms, 0, 1000))) > 0 && (p.revents & events);
}

} // namespace

// ----- TCustomSerial -----------------------------------------------------

TCustomSerial::TCustomSerial()
{
    // Starts on the first listed port, or 0 when none exists; this call creates the manager if
    // there is none yet.
    const QList<qint32> ports = COMManager().ListedPorts();
    comPort_ = ports.isEmpty() ? 0 : ports.first();
}

void TCustomSerial::SetCOMPort(qint32 value)
{
    // Extends probing up to the requested number first, so a port above those probed so far can be
    // accepted: with 1..4 probed, SetCOMPort(7) probes 5..7 before the check.
    COMManager().EnumeratePorts(value);
    if (value == 0 || COMManager().IsPortListed(value))
        comPort_ = value;
}

void TCustomSerial::SetBufSizeTrm(qint32 value)
{
    // Sizes below 4096 are raised to 4096.
    bufSizeTrm_ = qMax(4096, value);
}

void TCustomSerial::SetBufSizeRec(qint32 value)
{
    bufSizeRec_ = qMax(4096, value);
}

// ----- TSerial -----------------------------------------------------------

const TSerial::TMethods TSerial::inactiveMethods{&TSerial::InactiveReadString, &TSerial::InactiveReadBuffer,
                                                 &TSerial::InactiveWriteBuffer};
const TSerial::TMethods TSerial::activeMethods{&TSerial::ActiveReadString, &TSerial::ActiveReadBuffer,
                                               &TSerial::ActiveWriteBuffer};

TSerial::TSerial() = default;

TSerial::~TSerial()
{
    // Close stops the event thread before the object goes; ForgetSerial is only called on a
    // manager that exists.
    Close();
    if (manager)
        manager->ForgetSerial(this);
}

void TSerial::SetActive(bool on)
{
    if (on)
        Open();
    else
        Close();
}

void TSerial::SetBaudrate(qint32 value)
{
    if (value < 1 || value > kBaudClock)
        return;
    // Rounds to the clock divided by an integer divisor: 115200 gives divisor 80 and stays 115200,
    // while 100000 gives divisor 92 and becomes 100173. Only the stored value changes; the device
    // gets it from ApplyLineSettings at the next Open.
    baudrate_ = qBound(50, kBaudClock / (kBaudClock / value), 921600);
}

void TSerial::SetParityBit(TParityBit value)
{
    parityBit_ = value;
    // Parity checking in the driver (INPCK in ApplyLineSettings) follows: it is on for any parity
    // other than none.
    parityCheck_ = value != TParityBit::none;
}

void TSerial::SetBufSizeRec(qint32 value)
{
    TCustomSerial::SetBufSizeRec(value);
    // Keeps xOnLimit_ < xOffLimit_ <= bufSizeRec_ after a shrink: with 4096 and the defaults
    // 8192/512, xOffLimit_ drops to 4096 and xOnLimit_ stays 512.
    if (xOffLimit_ > bufSizeRec_)
        xOffLimit_ = bufSizeRec_;
    if (xOnLimit_ >= xOffLimit_)
        xOnLimit_ = xOffLimit_ - 1;
}

void TSerial::SetXOffLimit(qint32 value)
{
    // The XOff limit is kept above the XOn limit, then capped at the receive buffer size; with
    // xOnLimit_ 512, asking for 100 gives 513.
    if (xOnLimit_ >= value)
        value = xOnLimit_ + 1;
    xOffLimit_ = qMin(value, bufSizeRec_);
}

void TSerial::SetXOnLimit(qint32 value)
{
    // The XOn limit is kept below the XOff limit and not negative; with xOffLimit_ 8192, asking
    // for 9000 gives 8191.
    if (value >= xOffLimit_)
        value = xOffLimit_ - 1;
    xOnLimit_ = qMax(0, value);
}

void TSerial::SetDataSize(qint32 value)
{
    // 0 turns the OnData trigger in Dispatch off.
    dataSize_ = qBound(0, value, bufSizeRec_);
}

quint32 TSerial::EventMask() const
{
    // OnRxChar and OnData share the received-bytes bit. EventLoop reads the mask once at thread
    // start, so handlers attached while the port is open take effect at the next Open.
    quint32 mask = 0;
    if (OnBreak)
        mask |= EvBreak;
    if (OnCts)
        mask |= EvCts;
    if (OnDsr)
        mask |= EvDsr;
    if (OnError)
        mask |= EvErr;
    if (OnRing)
        mask |= EvRing;
    if (OnDcd)
        mask |= EvRlsd;
    if (OnRxChar || OnData)
        mask |= EvRxChar;
    if (OnEventChar)
        mask |= EvRxFlag;
    if (OnTxEmpty)
        mask |= EvTxEmpty;
    return mask;
}

bool TSerial::ApplyLineSettings()
{
    termios t{};
    // Starts from the device's current attributes so unrelated flags stay as the driver had them;
    // the size, parity, stop and hardware-flow bits are cleared first so old values cannot
    // survive.
    if (::tcgetattr(handle_, &t) != 0)
        return false;
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (DataBits) {
    // A 4-bit frame makes the whole setup fail, and with it Open.
    case TDataBits::db_4:
        return false; // no termios frame carries 4 bits
    case TDataBits::db_5:
        t.c_cflag |= CS5;
        break;
    case TDataBits::db_6:
        t.c_cflag |= CS6;
        break;
    case TDataBits::db_7:
        t.c_cflag |= CS7;
        break;
    case TDataBits::db_8:
        t.c_cflag |= CS8;
        break;
    }
    switch (parityBit_) {
    case TParityBit::none:
        break;
    case TParityBit::odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case TParityBit::even:
        t.c_cflag |= PARENB;
        break;
    case TParityBit::mark:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case TParityBit::space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    // Both 1.5 and 2 stop bits map to CSTOPB, as termios knows only one or two stop bits.
    if (StopBits != TStopBits::sb_1)
        t.c_cflag |= CSTOPB;
    if (HandshakeRtsCts)
        t.c_cflag |= CRTSCTS;
    // IXANY is always cleared; software flow control uses XOnChar and XOffChar as the start and
    // stop characters.
    t.c_iflag &= ~tcflag_t(INPCK | IXON | IXOFF | IXANY);
    if (parityCheck_)
        t.c_iflag |= INPCK;
    if (HandshakeXOnXOff)
        t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = cc_t(XOnChar);
    t.c_cc[VSTOP] = cc_t(XOffChar);
    // The speed is set by a platform call after tcsetattr; a failure of either fails the setup.
    if (::tcsetattr(handle_, TCSANOW, &t) != 0 || !platform::SetSerialSpeed(handle_, baudrate_))
        return false;
    // DTR is raised when DTR/DSR handshake is on or DTRActive is set; RTS is driven by hand only
    // when RTS/CTS handshake is off, otherwise the driver owns it.
    SetModemLine(handle_, TIOCM_DTR, HandshakeDtrDsr || DTRActive);
    if (!HandshakeRtsCts)
        SetModemLine(handle_, TIOCM_RTS, RTSActive);
    return true;
}

bool TSerial::Open()
{
    // An open component, or a port number below 1, is refused; a second Open does not reopen.
    if (active_ || comPort_ < 1)
        return false;
    handle_ = platform::OpenRawSerialDevice(platform::SerialPortMap::Instance().DevicePath(comPort_));
    // Settings that cannot be applied close the new descriptor again, so a failed Open leaves
    // handle_ at -1.
    if (handle_ >= 0 && !ApplyLineSettings()) {
        ::close(handle_);
        handle_ = -1;
    }
    const bool open = handle_ >= 0;
    // The event thread starts only when at least one handler is attached.
    if (open && EventMask() != 0) {
        stopEvents_ = false;
        eventThread_ = std::make_unique<std::thread>([this] { EventLoop(); });
    }
    // Read and write calls switch to the device only now; until then they return empty results.
    methods_ = open ? &activeMethods : &inactiveMethods;
    active_ = open;
    // Being recorded in the manager lets Rescan call COMRemoved if the device vanishes.
    if (open)
        COMManager().AttachSerial(this);
    return active_;
}

void TSerial::StopEventThread()
{
    if (!eventThread_)
        return;
    // EventLoop checks the flag once per pass of its 20 ms poll; join also waits for any handler
    // running on that thread.
    stopEvents_ = true;
    eventThread_->join();
    eventThread_.reset();
}

void TSerial::Close()
{
    if (!active_)
        return;
    // The thread is joined before the descriptor is closed, so it never polls a closed or reused
    // descriptor.
    StopEventThread();
    ::close(handle_);
    handle_ = -1;
    methods_ = &inactiveMethods;
    active_ = false;
    // With active_ now false, this clears the manager's entry for the port.
    COMManager().AttachSerial(this);
}

void TSerial::COMRemoved()
{
    // Same teardown as Close minus the manager call, as Rescan has already rebuilt its list;
    // OnCOMRemoved runs last, on the thread that ran Rescan.
    StopEventThread();
    // The device is gone; the descriptor is released all the same.
    if (handle_ >= 0)
        ::close(handle_);
    handle_ = -1;
    methods_ = &inactiveMethods;
    active_ = false;
    if (OnCOMRemoved)
        OnCOMRemoved(*this);
}

qint32 TSerial::InQueue() const
{
    int waiting = 0;
    // 0 both for an inactive component and when the ioctl fails, so callers cannot tell an error
    // from an empty queue.
    if (!active_ || ::ioctl(handle_, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

bool TSerial::Purge(bool abortTransmit, bool abortReceive, bool clearTransmit, bool clearReceive)
{
    if (!active_)
        return false;
    // Abort and clear are not told apart: each side just flushes the driver queue. Asking for
    // nothing succeeds without a call.
    const bool transmit = abortTransmit || clearTransmit;
    const bool receive = abortReceive || clearReceive;
    if (!transmit && !receive)
        return true;
    return ::tcflush(handle_, transmit && receive ? TCIOFLUSH : transmit ? TCOFLUSH : TCIFLUSH) == 0;
}

QByteArray TSerial::ActiveReadString()
{
    // Snapshots the count of waiting bytes and reads at most that many; a read error or nothing
    // waiting gives an empty array.
    QByteArray out(InQueue(), Qt::Uninitialized);
    const ssize_t n = out.isEmpty() ? 0 : ::read(handle_, out.data(), size_t(out.size()));
    out.resize(n > 0 ? n : 0);
    return out;
}

qint32 TSerial::ActiveReadBuffer(char* buffer, qint32 count)
{
    if (count <= 0)
        return 0;
    // Without SyncWait the request is cut to what is already queued: 100 asked with 30 waiting
    // reads at most 30.
    if (!SyncWait)
        count = qMin(count, InQueue());
    qint32 done = 0;
    // With a read time-out the read waits for the bytes asked for within
    // it; without one it takes what the driver holds.
    const qint64 total = recTimeOut_ > 0 ? qint64(qMax(1, 12000 / baudrate_)) * count + recTimeOut_ : 0;
    QElapsedTimer t;
    t.start();
    while (done < count) {
        const ssize_t n = ::read(handle_, buffer + done, size_t(count - done));
        if (n > 0) {
            done += qint32(n);
            continue;
        }
        // EAGAIN and EINTR mean no bytes yet and lead to a wait; any other error ends the read
        // with what was read so far.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        const qint64 left = total - t.elapsed();
        // With no read time-out total is 0, so the first empty read ends the loop.
        if (left <= 0 || !WaitReady(handle_, POLLIN, left))
            break;
    }
    return done;
}

qint32 TSerial::ActiveWriteBuffer(const char* buffer, qint32 count)
{
    if (count <= 0)
        return 0;
    // Writes always get a deadline: the same per-byte allowance plus TrmTimeOut, or kWriteGraceMs
    // when it is 0; 50 bytes at 9600 baud with no time-out give 2050 ms.
    const qint64 total =
        qint64(qMax(1, 12000 / baudrate_)) * count + (trmTimeOut_ > 0 ? trmTimeOut_ : kWriteGraceMs);
    qint32 done = 0;
    QElapsedTimer t;
    t.start();
    while (done < count) {
        const ssize_t n = ::write(handle_, buffer + done, size_t(count - done));
        if (n > 0) {
            done += qint32(n);
            continue;
        }
        // Without SyncWait the first write that takes nothing ends the call, so the count returned
        // may be below count.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || !SyncWait)
            break;
        const qint64 left = total - t.elapsed();
        if (left <= 0 || !WaitReady(handle_, POLLOUT, left))
            break;
    }
    return done;
}

void TSerial::EventLoop()
{
    // The thread's nice value stands in for its priority.
    static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -20};
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), kNice[int(ThreadPriority)]);
    // The mask stays fixed for the thread's lifetime.
    const quint32 mask = EventMask();
    int lines = 0;
    ::ioctl(handle_, TIOCMGET, &lines);
    // Baselines for modem lines and error counters, so the first pass reports only changes since
    // the thread started; without TIOCGICOUNT, break and error events are not raised.
    serial_icounter_struct counts{};
    const bool haveCounts = ::ioctl(handle_, TIOCGICOUNT, &counts) == 0;
    int queued = 0;
    int lastWaiting = 0;
    while (!stopEvents_) {
        pollfd p{handle_, POLLIN, 0};
        ::poll(&p, 1, 20);
        quint32 events = 0;
        int waiting = 0;
        // Compared with the previous pass: 0 to 5 waiting bytes reports a receive, 5 to 5 does
        // not, and 5 to 3 after a read only lowers the baseline.
        if (::ioctl(handle_, FIONREAD, &waiting) == 0 && waiting > lastWaiting)
            events |= EvRxChar;
        lastWaiting = waiting;
        int nowLines = 0;
        if (::ioctl(handle_, TIOCMGET, &nowLines) == 0) {
            const int changed = nowLines ^ lines;
            if (changed & TIOCM_CTS)
                events |= EvCts;
            if (changed & TIOCM_DSR)
                events |= EvDsr;
            if (changed & TIOCM_CD)
                events |= EvRlsd;
            // Ring is reported on its rising edge only; the other lines on any change.
            if ((changed & TIOCM_RI) && (nowLines & TIOCM_RI))
                events |= EvRing;
            lines = nowLines;
        }
        serial_icounter_struct nowCounts{};
        if (haveCounts && ::ioctl(handle_, TIOCGICOUNT, &nowCounts) == 0) {
            if (nowCounts.brk != counts.brk)
                events |= EvBreak;
            if (nowCounts.frame != counts.frame || nowCounts.overrun != counts.overrun ||
                nowCounts.parity != counts.parity || nowCounts.buf_overrun != counts.buf_overrun)
                events |= EvErr;
            counts = nowCounts;
        }
        int nowQueued = 0;
        if (::ioctl(handle_, TIOCOUTQ, &nowQueued) == 0) {
            // Transmit empty is the output queue going from non-empty to empty between passes; a
            // queue that fills and drains within one pass reports nothing.
            if (queued > 0 && nowQueued == 0)
                events |= EvTxEmpty;
            queued = nowQueued;
        }
        // Only events some attached handler asked for are passed on.
        events &= mask;
        if (events == 0)
            continue;
        if (SyncEventHandling && QCoreApplication::instance()) {
            // Queued, not blocking: Close waits for this thread in the main thread.
            const std::weak_ptr<int> alive = alive_;
            // The lambda holds a weak copy; once the component is destroyed, alive_ is gone,
            // lock() fails and the queued dispatch is dropped.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, alive, events] {
                    if (alive.lock())
                        Dispatch(events);
                },
                Qt::QueuedConnection);
        } else {
            // Otherwise handlers run on the event thread itself.
            Dispatch(events);
        }
    }
}

void TSerial::Dispatch(quint32 events)
{
    // EnableEvents is read at dispatch time, so events detected while it is false are lost, not
    // delayed.
    if (!EnableEvents)
        return;
    auto call = [this](const TNotifyEvent& e) {
        if (e)
            e(*this);
    };
    if (events & EvBreak)
        call(OnBreak);
    if (events & EvCts)
        call(OnCts);
    if (events & EvDsr)
        call(OnDsr);
    if (events & EvErr)
        call(OnError);
    if (events & EvRing)
        call(OnRing);
    if (events & EvRlsd)
        call(OnDcd);
    if (events & EvRxChar) {
        call(OnRxChar);
        // OnData fires only with DataSize above 0 and at least that many bytes waiting at dispatch
        // time; with DataSize 10 and 4 bytes waiting it waits for a later receive event.
        if (OnData && dataSize_ > 0 && InQueue() >= dataSize_)
            OnData(*this);
    }
    if (events & EvRxFlag)
        call(OnEventChar);
    if (events & EvTxEmpty)
        call(OnTxEmpty);
}

void TSerial::GetSettings(TSerialSettings& s) const
{
    // Reading settings always yields a record marked valid, holding the current values.
    s.Valid = true;
    s.COMPort = comPort_;
    s.Baudrate = baudrate_;
    s.DataBits = quint8(DataBits);
    s.ParityBit = quint8(parityBit_);
    s.StopBits = quint8(StopBits);
    s.BufSizeTrm = bufSizeTrm_;
    s.BufSizeRec = bufSizeRec_;
    s.HandshakeRtsCts = HandshakeRtsCts;
    s.HandshakeDtrDsr = HandshakeDtrDsr;
    s.HandshakeXOnXOff = HandshakeXOnXOff;
    s.RTSActive = RTSActive;
    s.DTRActive = DTRActive;
    s.XOnChar = XOnChar;
    s.XOffChar = XOffChar;
    s.XOffLimit = xOffLimit_;
    s.XOnLimit = xOnLimit_;
    s.ErrorChar = ErrorChar;
    s.EofChar = EofChar;
    s.EventChar = EventChar;
    s.ContinueOnXOff = ContinueOnXOff;
    s.UseErrorChar = UseErrorChar;
    s.EliminateNullChar = EliminateNullChar;
    s.AbortOnError = AbortOnError;
    s.RecTimeOut = recTimeOut_;
    s.TrmTimeOut = trmTimeOut_;
}

void TSerial::SetSettings(const TSerialSettings& s)
{
    if (!s.Valid)
        return;
    // Order matters: the receive buffer size is set before the XOff and XOn limits are clamped
    // against it, and XOff before XOn.
    SetCOMPort(s.COMPort);
    SetBaudrate(s.Baudrate);
    // Out-of-range ordinals are cut to the last enumerator rather than refused: DataBits 9 becomes
    // db_8.
    DataBits = TDataBits(qMin<quint8>(s.DataBits, 4));
    SetParityBit(TParityBit(qMin<quint8>(s.ParityBit, 4)));
    StopBits = TStopBits(qMin<quint8>(s.StopBits, 2));
    SetBufSizeTrm(s.BufSizeTrm);
    SetBufSizeRec(s.BufSizeRec);
    HandshakeRtsCts = s.HandshakeRtsCts;
    HandshakeDtrDsr = s.HandshakeDtrDsr;
    HandshakeXOnXOff = s.HandshakeXOnXOff;
    RTSActive = s.RTSActive;
    DTRActive = s.DTRActive;
    XOnChar = s.XOnChar;
    XOffChar = s.XOffChar;
    SetXOffLimit(s.XOffLimit);
    SetXOnLimit(s.XOnLimit);
    ErrorChar = s.ErrorChar;
    EofChar = s.EofChar;
    EventChar = s.EventChar;
    ContinueOnXOff = s.ContinueOnXOff;
    UseErrorChar = s.UseErrorChar;
    EliminateNullChar = s.EliminateNullChar;
    AbortOnError = s.AbortOnError;
    SetRecTimeOut(s.RecTimeOut);
    SetTrmTimeOut(s.TrmTimeOut);
}

namespace {
QByteArray Field(qint64 value, int width)
{
    // Zero-padded to width; a longer number is cut to its first width digits, so 1234 in width 3
    // becomes 123.
    return QByteArray::number(value).rightJustified(width, '0', true);
}

QByteArray Flag(bool on)
{
    return on ? "1" : "0";
}

// Reads the settings string field by field; every step fails once one did.
class TSettingsReader
{
public:
    // Holds a reference, so the text must outlive the reader.
    explicit TSettingsReader(const QByteArray& text) : text_(text) {}
    // Once false, every later Number, Ranged, Boolean or Character call returns its fallback.
    bool ok = true;

    qint32 Number(int pos, int width, qint32 fallback)
    {
        if (!ok)
            return fallback;
        bool isNumber = false;
        const qint32 v = text_.mid(pos, width).toInt(&isNumber);
        ok = isNumber;
        return isNumber ? v : fallback;
    }
    qint32 Ranged(int pos, int width, qint32 fallback, qint32 low, qint32 high)
    {
        const qint32 v = Number(pos, width, fallback);
        // A number outside low..high fails the chain like a non-number.
        if (ok && (v < low || v > high))
            ok = false;
        return ok ? v : fallback;
    }
    bool Boolean(int pos, bool fallback)
    {
        const qint32 v = Number(pos, 1, fallback);
        // Any positive digit reads as true; a non-digit fails the chain.
        return ok ? v > 0 : fallback;
    }
    // Character fields are read as numbers without failing the chain.
    char Character(int pos, char fallback) const
    {
        if (!ok)
            return fallback;
        bool isNumber = false;
        const qint32 v = text_.mid(pos, 3).toInt(&isNumber);
        return isNumber ? char(v) : fallback;
    }

private:
    const QByteArray& text_;
};

quint8 Check(const QByteArray& text)
{
    quint8 x = 0;
    // XOR of the first 92 bytes, the fields before the check; as a quint8 it fits the three digits
    // it is written with.
    for (int i = 0; i < 92 && i < text.size(); ++i)
        x ^= quint8(text[i]);
    return x;
}
} // namespace

QByteArray TSerial::SettingsToString(const TSerialSettings& s)
{
    if (!s.Valid)
        return {};
    // Layout by offset: tag 0-3, port 4-6, baud 7-12, data, parity and stop bits 13-15, buffer
    // sizes 16-31, five flags 32-36, XOn and XOff characters 37-42, limits 43-58, error, EOF and
    // event characters 59-67, four flags 68-71, time-outs 72-91, check 92-94, 95 bytes in all.
    // SettingsFromString reads the same offsets, so both must change together.
    QByteArray t = "RRS1";
    t += Field(s.COMPort, 3) + Field(s.Baudrate, 6) + Field(s.DataBits, 1) + Field(s.ParityBit, 1) +
         Field(s.StopBits, 1) + Field(s.BufSizeTrm, 8) + Field(s.BufSizeRec, 8);
    t += Flag(s.HandshakeRtsCts) + Flag(s.HandshakeDtrDsr) + Flag(s.HandshakeXOnXOff) + Flag(s.RTSActive) +
         Flag(s.DTRActive);
    t += Field(quint8(s.XOnChar), 3) + Field(quint8(s.XOffChar), 3) + Field(s.XOffLimit, 8) +
         Field(s.XOnLimit, 8);
    t += Field(quint8(s.ErrorChar), 3) + Field(quint8(s.EofChar), 3) + Field(quint8(s.EventChar), 3);
    t += Flag(s.ContinueOnXOff) + Flag(s.UseErrorChar) + Flag(s.EliminateNullChar) + Flag(s.AbortOnError);
    t += Field(s.RecTimeOut, 10) + Field(s.TrmTimeOut, 10);
    t += Field(Check(t), 3);
    return t;
}

void TSerial::SettingsFromString(const QByteArray& text, TSerialSettings& s) const
{
    // Every field falls back to the component's current value. On a failure, earlier fields are
    // already overwritten but Valid stays false, which SetSettings ignores.
    GetSettings(s);
    s.Valid = false;
    // At most 127 bytes are considered; anything after the check is ignored.
    const QByteArray t = text.left(127);
    // Shorter texts lack fields or the check: nothing past the text is read.
    if (t.size() < 95 || !t.startsWith("RRS1"))
        return;
    bool checkIsNumber = false;
    // The check must be a number equal to the XOR of the first 92 bytes, so a change to any single
    // one of those bytes fails it.
    if (t.mid(92, 3).toInt(&checkIsNumber) != Check(t) || !checkIsNumber)
        return;
    TSettingsReader r(t);
    // Port, buffer sizes and limits are not range-checked here; SetSettings' setters deal with
    // them when applied.
    s.COMPort = r.Number(4, 3, s.COMPort);
    s.Baudrate = r.Ranged(7, 6, s.Baudrate, 50, 921600);
    s.DataBits = quint8(r.Ranged(13, 1, s.DataBits, 0, 4));
    s.ParityBit = quint8(r.Ranged(14, 1, s.ParityBit, 0, 4));
    s.StopBits = quint8(r.Ranged(15, 1, s.StopBits, 0, 2));
    s.BufSizeTrm = r.Number(16, 8, s.BufSizeTrm);
    s.BufSizeRec = r.Number(24, 8, s.BufSizeRec);
    s.HandshakeRtsCts = r.Boolean(32, s.HandshakeRtsCts);
    s.HandshakeDtrDsr = r.Boolean(33, s.HandshakeDtrDsr);
    s.HandshakeXOnXOff = r.Boolean(34, s.HandshakeXOnXOff);
    s.RTSActive = r.Boolean(35, s.RTSActive);
    s.DTRActive = r.Boolean(36, s.DTRActive);
    s.XOnChar = r.Character(37, s.XOnChar);
    s.XOffChar = r.Character(40, s.XOffChar);
    s.XOffLimit = r.Number(43, 8, s.XOffLimit);
    s.XOnLimit = r.Number(51, 8, s.XOnLimit);
    s.ErrorChar = r.Character(59, s.ErrorChar);
    s.EofChar = r.Character(62, s.EofChar);
    s.EventChar = r.Character(65, s.EventChar);
    s.ContinueOnXOff = r.Boolean(68, s.ContinueOnXOff);
    s.UseErrorChar = r.Boolean(69, s.UseErrorChar);
    s.EliminateNullChar = r.Boolean(70, s.EliminateNullChar);
    s.AbortOnError = r.Boolean(71, s.AbortOnError);
    s.RecTimeOut = r.Number(72, 10, s.RecTimeOut);
    s.TrmTimeOut = r.Number(82, 10, s.TrmTimeOut);
    s.Valid = r.ok;
}

// ----- TCOMManager -------------------------------------------------------

TCOMManager::TCOMManager()
{
    // Ports 1 to 4 are probed at creation.
    EnumeratePorts(4);
    // The machine's serial devices are polled in place of device-change
    // notifications.
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    // One tick per second; ticks only come while the Qt event loop of the creating thread runs.
    poll_.start(1000);
}

TCOMManager::~TCOMManager() = default;

QList<qint32> TCOMManager::Probe(qint32 from, qint32 to)
{
    QList<qint32> found;
    // An empty range, such as 5 to 4, returns no ports.
    if (from > to)
        return found;
    // A port counts as existing when the map names a device path for it and that path exists in
    // the file system.
    const QMap<int, QString> ports = platform::SerialPortMap::Instance().Ports();
    for (qint32 n = from; n <= to; ++n)
        if (ports.contains(n) && QFileInfo::exists(ports.value(n)))
            found.append(n);
    return found;
}

void TCOMManager::EnumeratePorts(qint32 n)
{
    // Capped at 99, and only the range above the highest probed is probed; a lower number does
    // nothing and calls no listener. Listeners are called after each extension, even when no new
    // port was found.
    n = qMin(n, 99);
    if (n <= highestProbed_)
        return;
    for (const qint32 port : Probe(highestProbed_ + 1, n))
        ports_.append({port, nullptr});
    highestProbed_ = n;
    CallChangeListeners();
}

bool TCOMManager::Rescan()
{
    QList<TPort> fresh;
    for (const qint32 port : Probe(1, highestProbed_))
        fresh.append({port, nullptr});
    // changed is true when the count differs or any old port is missing, so one port replacing
    // another at equal count still counts as a change.
    bool changed = fresh.size() != ports_.size();
    const QList<TPort> old = ports_;
    ports_ = fresh;
    for (const TPort& p : old) {
        const qint32 i = IndexOfPort(p.Number);
        if (i >= 0) {
            // Attached components carry over to ports still present; a vanished port's component
            // gets COMRemoved after ports_ already holds the new list.
            ports_[i].Serial = p.Serial;
            continue;
        }
        changed = true;
        if (p.Serial)
            p.Serial->COMRemoved();
    }
    return changed;
}

void TCOMManager::Poll()
{
    const QList<qint32> before = ListedPorts();
    if (!Rescan())
        return;
    const QList<qint32> after = ListedPorts();
    // Any number not there before counts as an arrival, even when another port vanished in the
    // same poll; OnRemoval is then skipped.
    const bool arrived =
        std::any_of(after.cbegin(), after.cend(), [&](qint32 n) { return !before.contains(n); });
    auto& handler = arrived ? OnArrival : OnRemoval;
    if (handler) {
        try {
            handler(*this);
        } catch (...) {
            // A handler that throws is cleared, so it is not called again until reassigned; the
            // listeners still run.
            handler = nullptr;
        }
    }
    CallChangeListeners();
}

void TCOMManager::CallChangeListeners()
{
    // An exception from one listener stops the rest for this round and is swallowed.
    try {
        for (const auto& listener : ChangeListeners)
            if (listener)
                listener(*this);
    } catch (...) {
    }
}

qint32 TCOMManager::IndexOfPort(qint32 n) const
{
    for (qsizetype i = 0; i < ports_.size(); ++i)
        if (ports_[i].Number == n)
            return qint32(i);
    return -1;
}

void TCOMManager::AttachSerial(TSerial* serial)
{
    const qint32 i = IndexOfPort(serial->COMPort());
    if (i >= 0)
        ports_[i].Serial = serial->Active() ? serial : nullptr;
}

void TCOMManager::ForgetSerial(TSerial* serial)
{
    for (TPort& p : ports_)
        if (p.Serial == serial)
            p.Serial = nullptr;
}

QList<qint32> TCOMManager::ListedPorts() const
{
    QList<qint32> numbers;
    for (const TPort& p : ports_)
        numbers.append(p.Number);
    return numbers;
}

TCOMManager& COMManager()
{
    // After ResetSerialState the next call builds a fresh manager, probing ports 1 to 4 again.
    if (!manager)
        manager = std::make_unique<TCOMManager>();
    return *manager;
}

QString TAVIK0SerialPortMapFile()
{
    // A path inside the user's generic writable data folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/ZAV/TAVIK0/SerialPorts.ini");
}

void ResetSerialState()
{
    // Destroys the manager and its timer; a TSerial destroyed afterwards skips ForgetSerial.
    manager.reset();
}
