/*
 * Serial link library: it parses link identifiers made of slash-separated layers (TRACE, ASYNC,
 * COM), opens a raw serial device for an ASYNC/COM stack and keeps every link in a process-wide
 * map keyed by positive integer handles. Vopen makes a link with its own device, and Vpush stacks
 * a device-less link on an existing handle; reads, writes, parameters and status walk down through
 * the lower handles to the device at the bottom. Each link keeps its last error, and a global copy
 * of the last failure also serves calls that failed before any link existed. Line parameters go
 * through termios and modem-line ioctls and are read back after setting. Vwait polls all devices
 * and calls the handlers set with Vsetevent, and trace files get time-stamped lines with passwords
 * and PINs masked.
 */
#include "platform/CommLibrary.h"

#include "platform/SerialPortMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace commlib {

namespace {

// ---- link identifiers -------------------------------------------------------

struct Layer
{
    QByteArray name; // upper-cased
    QByteArray address;
    // Tells "COM:" (empty address) apart from "COM" without a colon; Vopen and Vpush reject an
    // ASYNC layer that has an address even when it is empty.
    bool hasAddress = false;
    QList<QPair<QByteArray, QByteArray>> params; // keys upper-cased
};

// Splits at `sep` outside single quotes. Returns false on an open quote.
bool SplitOutsideQuotes(const QByteArray& text, char sep, QList<QByteArray>& parts)
{
    // Quotes are kept in the parts and only removed later by Unquote. Example: "ASYNC/COM:'a/b'"
    // split at '/' gives "ASYNC" and "COM:'a/b'". An empty text still yields one empty part.
    parts.clear();
    QByteArray cur;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'')
            quoted = !quoted; // a doubled quote toggles twice and stays literal below
        if (c == sep && !quoted) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // An odd number of quotes leaves the flag set.
    if (quoted)
        return false;
    parts << cur;
    return true;
}

// A value as written: 'quoted' (a doubled quote inside stands for one) or bare.
bool Unquote(const QByteArray& raw, QByteArray& value)
{
    // A bare value may contain no quote at all; a quoted one must begin and end with one. Example:
    // "'it''s'" has the inner text "it''s" and becomes "it's", while "'a'b'" fails because its
    // inner single quote is not doubled.
    if (!raw.startsWith('\'')) {
        if (raw.contains('\''))
            return false;
        value = raw;
        return true;
    }
    // A lone "'" is rejected, while "''" gives an empty value.
    if (raw.size() < 2 || !raw.endsWith('\''))
        return false;
    value.clear();
    const QByteArray inner = raw.mid(1, raw.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\'') {
            if (i + 1 >= inner.size() || inner[i + 1] != '\'')
                return false;
            ++i;
        }
        value += inner[i];
    }
    return true;
}

// Letters, digits, '.', '_' and '-' only, so "X.75" passes and reaches KindOf.
bool ValidLayerName(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Each layer reads NAME[:address][,KEY=value...]. Example: "ASYNC/COM:3,SPEED=9600" gives ASYNC
// with no address, then COM with address "3" and the parameter ("SPEED", "9600"). The first error
// found fills `error`, and the layers parsed so far are dropped by the caller.
bool ParseIdentifier(const QByteArray& text, QList<Layer>& layers, QByteArray& error)
{
    layers.clear();
    QList<QByteArray> layerTexts;
    if (text.isEmpty() || !SplitOutsideQuotes(text, '/', layerTexts)) {
        error = text.isEmpty() ? "empty link identifier" : "unbalanced quote";
        return false;
    }
    for (const QByteArray& lt : layerTexts) {
        QList<QByteArray> items;
        // The whole text split with balanced quotes, so each layer holds an even number of quotes
        // and this split cannot hit an open quote.
        SplitOutsideQuotes(lt, ',', items);
        Layer layer;
        // The split always yields at least one part, so there is always a head to take.
        const QByteArray head = items.takeFirst();
        const qsizetype colon = head.indexOf(':');
        layer.name = (colon < 0 ? head : head.left(colon)).toUpper();
        if (!ValidLayerName(layer.name)) {
            error = "layer name missing or invalid in '" + lt + "'";
            return false;
        }
        if (colon >= 0) {
            layer.hasAddress = true;
            if (!Unquote(head.mid(colon + 1), layer.address)) {
                error = "bad address in '" + lt + "'";
                return false;
            }
        }
        for (const QByteArray& item : items) {
            const qsizetype eq = item.indexOf('=');
            QByteArray value;
            // An index of 0 or less rejects both an item without '=' and one with an empty key; an
            // empty value is accepted as a bare empty string.
            if (eq <= 0 || !Unquote(item.mid(eq + 1), value)) {
                error = "bad parameter '" + item + "'";
                return false;
            }
            layer.params.append({item.left(eq).toUpper(), value});
        }
        layers << layer;
    }
    return true;
}

enum class LayerKind { Trace, Async, Com, Unavailable, Unknown };

// The text pointer is set only for Unavailable kinds; callers pass it on as the failure detail.
LayerKind KindOf(const QByteArray& name, const char** unavailableText)
{
    if (name == "TRACE")
        return LayerKind::Trace;
    if (name == "ASYNC")
        return LayerKind::Async;
    if (name == "COM")
        return LayerKind::Com;
    if (name == "CAPI" || name == "X.75") {
        *unavailableText = "ISDN (CAPI) links are not available on this system";
        return LayerKind::Unavailable;
    }
    if (name == "VOICE" || name == "ATMODEM") {
        *unavailableText = "Voice calls are not available on this system";
        return LayerKind::Unavailable;
    }
    if (name == "ROCKW" || name == "ALAW" || name == "FILE") {
        *unavailableText = "Audio file conversion is not available on this system";
        return LayerKind::Unavailable;
    }
    return LayerKind::Unknown;
}

// ---- line parameters --------------------------------------------------------

struct Speed
{
    int baud;
    speed_t code;
};

// Used in both directions: ParseItem maps a baud rate to its termios code, and BaudOf maps a code
// back. A rate not listed here is refused, and an unlisted device speed reads back as 0.
constexpr std::array kSpeeds{
    Speed{50, B50},         Speed{75, B75},         Speed{110, B110},         Speed{134, B134},
    Speed{150, B150},       Speed{200, B200},       Speed{300, B300},         Speed{600, B600},
    Speed{1200, B1200},     Speed{1800, B1800},     Speed{2400, B2400},       Speed{4800, B4800},
    Speed{9600, B9600},     Speed{19200, B19200},   Speed{38400, B38400},     Speed{57600, B57600},
    Speed{115200, B115200}, Speed{230400, B230400}, Speed{460800, B460800},   Speed{500000, B500000},
    Speed{576000, B576000}, Speed{921600, B921600}, Speed{1000000, B1000000},
};

enum class Key { Frame, Speed, Flow, Dtr, Rts };

// One parsed KEY=VALUE; only the field belonging to `key` carries a value.
struct ParamItem
{
    Key key;
    QByteArray text; // as given, for messages
    quint32 frameFlags = 0;
    speed_t speed = B9600;
    bool on = false;
};

// The bits a FRAME item owns: ApplyItems clears them before setting the new frame and compares
// only them on read-back.
constexpr tcflag_t kFrameMask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

// Expects a value that is already upper-cased.
bool ParseOnOff(const QByteArray& v, bool& on)
{
    if (v == "ON")
        on = true;
    else if (v == "OFF")
        on = false;
    else
        return false;
    return true;
}

// The key comes upper-cased from the caller, and the value is upper-cased here while the raw value
// is kept for the message. The error is preset to "not supported", so every false return except an
// unknown key carries that text.
bool ParseItem(const QByteArray& key, const QByteArray& rawValue, ParamItem& item, QByteArray& error)
{
    const QByteArray value = rawValue.toUpper();
    error = "parameter '" + key + "=" + rawValue + "' is not supported";
    if (key == "FRAME") {
        item.key = Key::Frame;
        return FrameToFlags(value, item.frameFlags);
    }
    if (key == "SPEED") {
        item.key = Key::Speed;
        // At most 9 digits, so toInt cannot overflow. "115200" finds B115200; "14400" is not in
        // the table and is refused.
        bool ok = !value.isEmpty() && value.size() <= 9;
        for (char c : value)
            ok = ok && c >= '0' && c <= '9';
        const int baud = ok ? value.toInt() : 0;
        for (const Speed& s : kSpeeds) {
            if (s.baud == baud) {
                item.speed = s.code;
                return true;
            }
        }
        return false;
    }
    if (key == "FLOW") {
        item.key = Key::Flow;
        // Any text other than RTSCTS leaves flow control off, and the return value rejects texts
        // other than RTSCTS and NONE.
        item.on = value == "RTSCTS";
        return value == "RTSCTS" || value == "NONE";
    }
    if (key == "DTR" || key == "RTS") {
        item.key = key == "DTR" ? Key::Dtr : Key::Rts;
        return ParseOnOff(value, item.on);
    }
    error = "unknown parameter '" + key + "'";
    return false;
}

// Splits on every comma without regard to quotes and stops at the first bad item. Example:
// "SPEED=19200, frame=8n1" gives two items, because keys and values are trimmed and the key is
// upper-cased.
bool ParseParameterText(const QByteArray& text, std::vector<ParamItem>& items, QByteArray& error)
{
    items.clear();
    if (text.isEmpty()) {
        error = "empty parameter text";
        return false;
    }
    for (const QByteArray& part : text.split(',')) {
        const qsizetype eq = part.indexOf('=');
        if (eq <= 0) {
            error = "parameter '" + part + "' is not KEY=VALUE";
            return false;
        }
        ParamItem item{};
        item.text = part;
        if (!ParseItem(part.left(eq).trimmed().toUpper(), part.mid(eq + 1).trimmed(), item, error))
            return false;
        items.push_back(item);
    }
    return true;
}

// ---- devices, traces and links ---------------------------------------------

struct SerialDevice
{
    // Owned descriptor; -1 until the device is open.
    int fd = -1;
    QByteArray path;
    // Devices without modem lines (pseudo-terminals) keep the requested
    // output states here, so that they read back as set.
    bool dtr = true;
    bool rts = true;
    // Sticky once set by a read, write or status check; StatConnection reports it as StateEnded.
    bool hungUp = false;

    // Drops the exclusive-use mode before closing; closing the descriptor also releases the flock
    // taken at open.
    ~SerialDevice()
    {
        if (fd >= 0) {
            ::ioctl(fd, TIOCNXCL);
            ::close(fd);
        }
    }
};

// Opened for appending, so every session adds to the same file. Each write is flushed at once, so
// the file holds all lines written so far.
class TraceFile
{
public:
    explicit TraceFile(const QString& name) : file_(name) {}
    bool Open() { return file_.open(QIODevice::WriteOnly | QIODevice::Append); }
    void Line(const QByteArray& tag, const QByteArray& bytes)
    {
        // The tag follows the stamp directly and carries its own spaces, as in " << ".
        const QByteArray stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")).toLatin1();
        file_.write(stamp + tag + bytes + "\r\n");
        file_.flush();
    }
    void Raw(const QByteArray& bytes)
    {
        file_.write(bytes);
        file_.flush();
    }

private:
    QFile file_;
};

// One open handle. A link either owns a device or names a lower handle, and all device work goes
// through DeviceOf.
struct Link
{
    QByteArray identifier;
    qint32 lower = 0; // handle this link was pushed on; 0 for a link with its own device
    std::unique_ptr<SerialDevice> device;
    std::vector<std::unique_ptr<TraceFile>> traces;
    // Indexed by event bit position 0 to 6, with `users` in parallel; DeliverEvents calls entry i
    // for bit 1 << i.
    std::array<EventHandler, 7> handlers{};
    std::array<void*, 7> users{};
    // The pointer of the latest Vsetevent call, whatever its bit; Vstat returns it for
    // StatUserPointer.
    void* user = nullptr;
    // True from creation, so a Vwait whose mask includes EvConnect reports each new link once.
    bool connectPending = true;
    qint32 lastError = 0;
    QByteArray lastErrorText;

    // Secrets are masked once and the same text goes to every trace file of the link.
    void Trace(const QByteArray& tag, const QByteArray& bytes)
    {
        if (traces.empty())
            return;
        const QByteArray shown = MaskTraceSecrets(bytes);
        for (auto& t : traces)
            t->Line(tag, shown);
    }
};

// A function-local static, ordered by handle, so Vwait scans links from the lowest handle up.
std::map<qint32, std::unique_ptr<Link>>& Links()
{
    static std::map<qint32, std::unique_ptr<Link>> links;
    return links;
}

qint32 g_nextHandle = 1;
// The last failure of any call, including calls that had no link; Verror uses it for negative
// codes.
qint32 g_lastFailureCode = 0;
QByteArray g_lastFailureText;

Link* Find(qint32 handle)
{
    const auto it = Links().find(handle);
    return it == Links().end() ? nullptr : it->second.get();
}

// Takes over the error of the link below.
qint32 Propagate(Link& link, const Link& lower)
{
    link.lastError = lower.lastError;
    link.lastErrorText = lower.lastErrorText;
    return lower.lastError;
}

// Builds "code text: detail", e.g. Fail(link, VErrSyntax, "x") records "Link identifier not
// understood: x". It records the error on the link when there is one and always globally, and it
// returns the code so callers can return it directly.
qint32 Fail(Link* link, qint32 code, const QByteArray& text)
{
    const QByteArray full = QByteArray(ErrorCodeText(code)) + (text.isEmpty() ? QByteArray() : ": " + text);
    if (link) {
        link->lastError = code;
        link->lastErrorText = full;
    }
    g_lastFailureCode = code;
    g_lastFailureText = full;
    return code;
}

QByteArray ErrnoText(int err)
{
    return QByteArray(std::strerror(err));
}

// The device at the bottom of a link; null when a link it was pushed on is
// closed.
SerialDevice* DeviceOf(Link& link)
{
    // The depth limit of 64 bounds the walk down the chain of lower handles.
    Link* l = &link;
    for (int depth = 0; l && depth < 64; ++depth) {
        if (l->device)
            return l->device.get();
        l = Find(l->lower);
    }
    return nullptr;
}

// The link of a handle and the device below it; 0, or the error code after
// recording it, when either is missing.
qint32 FindWithDevice(qint32 handle, Link*& link, SerialDevice*& dev)
{
    link = Find(handle);
    if (!link)
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(handle));
    dev = DeviceOf(*link);
    if (!dev)
        return Fail(link, VErrIO, "the link below was closed");
    return 0;
}

// Skips handles in use and wraps non-positive values back to 1, so handles stay positive and never
// clash with negative error codes. Closed handles are not reused until the counter wraps;
// ResetLinks starts again at 1.
qint32 NewHandle()
{
    while (Find(g_nextHandle) || g_nextHandle <= 0)
        g_nextHandle = g_nextHandle <= 0 ? 1 : g_nextHandle + 1;
    return g_nextHandle++;
}

int ModemBits(SerialDevice& dev, bool& supported)
{
    int bits = 0;
    // Fails on devices without modem lines, such as pseudo-terminals; the bits are then 0 and
    // callers fall back to the shadow states.
    supported = ::ioctl(dev.fd, TIOCMGET, &bits) == 0;
    return bits;
}

bool SetModemLine(SerialDevice& dev, int bit, bool on)
{
    // The shadow is updated before the ioctl, so it holds the request even when the device has no
    // modem lines.
    if (bit == TIOCM_DTR)
        dev.dtr = on;
    else
        dev.rts = on;
    if (::ioctl(dev.fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0)
        return true;
    // No modem lines on this device: the shadow above stands for them.
    return errno == ENOTTY || errno == EINVAL;
}

// Items are applied one at a time in order, each from a fresh tcgetattr, so earlier items stay in
// effect. Example: "SPEED=19200,FRAME=7E1" on a pseudo-terminal takes the speed, reads the frame
// back as 8N1 and undoes both, returning VErrBadParameter. 0 on success.
qint32 ApplyItems(Link* link, SerialDevice& dev, const std::vector<ParamItem>& items)
{
    termios before{};
    if (::tcgetattr(dev.fd, &before) != 0)
        return Fail(link, VErrIO, "line settings: " + ErrnoText(errno));
    const bool dtrBefore = dev.dtr, rtsBefore = dev.rts;
    // A device may take a setting without complaint and still not carry it
    // out (pseudo-terminals keep 8 bits without parity): each setting is read
    // back, and a text the device cannot follow leaves the line as it was.
    const auto undo = [&](qint32 code, const QByteArray& text) {
        ::tcsetattr(dev.fd, TCSANOW, &before);
        SetModemLine(dev, TIOCM_DTR, dtrBefore);
        SetModemLine(dev, TIOCM_RTS, rtsBefore);
        return Fail(link, code, text);
    };
    for (const ParamItem& item : items) {
        // Modem lines do not go through termios, so they have no read-back step.
        if (item.key == Key::Dtr || item.key == Key::Rts) {
            if (!SetModemLine(dev, item.key == Key::Dtr ? TIOCM_DTR : TIOCM_RTS, item.on))
                return undo(VErrIO, "modem line: " + ErrnoText(errno));
            continue;
        }
        termios t{};
        if (::tcgetattr(dev.fd, &t) != 0)
            return undo(VErrIO, "line settings: " + ErrnoText(errno));
        switch (item.key) {
        case Key::Frame:
            t.c_cflag = (t.c_cflag & ~kFrameMask) | tcflag_t(item.frameFlags);
            break;
        case Key::Speed:
            cfsetispeed(&t, item.speed);
            cfsetospeed(&t, item.speed);
            break;
        case Key::Flow:
            if (item.on)
                t.c_cflag |= CRTSCTS;
            else
                t.c_cflag &= ~CRTSCTS;
            break;
        default:
            break;
        }
        const QByteArray refused = "'" + item.text + "' is not supported by " + dev.path;
        // EINVAL means the driver refuses the value itself, which counts as an unsupported
        // parameter; any other errno is a device error.
        if (::tcsetattr(dev.fd, TCSANOW, &t) != 0)
            return errno == EINVAL ? undo(VErrBadParameter, refused)
                                   : undo(VErrIO, "line settings: " + ErrnoText(errno));
        termios now{};
        if (::tcgetattr(dev.fd, &now) != 0)
            return undo(VErrIO, "line settings: " + ErrnoText(errno));
        // Frame compares only the masked bits, speed only the output speed, and flow only CRTSCTS.
        const bool taken = item.key == Key::Frame   ? (now.c_cflag & kFrameMask) == tcflag_t(item.frameFlags)
                           : item.key == Key::Speed ? cfgetospeed(&now) == item.speed
                                                    : bool(now.c_cflag & CRTSCTS) == item.on;
        if (!taken)
            return undo(VErrBadParameter, refused);
    }
    return 0;
}

int BaudOf(const termios& t)
{
    const speed_t code = cfgetospeed(&t);
    for (const Speed& s : kSpeeds)
        if (s.code == code)
            return s.baud;
    return 0;
}

// The port number becomes a device path through SerialPortMap. On any failure after open, the
// local unique_ptr closes the descriptor. O_NONBLOCK makes reads and writes return at once, and
// O_NOCTTY keeps the port from becoming the controlling terminal.
qint32 OpenSerialDevice(Link& link, int portNr, std::unique_ptr<SerialDevice>& out)
{
    const QString path = platform::SerialPortMap::Instance().DevicePath(portNr);
    const QByteArray name = "COM:" + QByteArray::number(portNr);
    if (path.isEmpty())
        return Fail(&link, VErrNoDevice, name + " has no serial device assigned");
    auto dev = std::make_unique<SerialDevice>();
    dev->path = path.toLocal8Bit();
    dev->fd = ::open(dev->path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (dev->fd < 0) {
        const int err = errno;
        const QByteArray where = name + " (" + dev->path + ")";
        // Each errno class is turned into a message the user can act on; all other errors go out
        // with the system text.
        if (err == ENOENT || err == ENXIO || err == ENODEV)
            return Fail(&link, VErrNoDevice, where + " not found");
        if (err == EACCES || err == EPERM)
            return Fail(&link, VErrDeviceOpen, where + ": no permission (is the user in group dialout?)");
        if (err == EBUSY)
            return Fail(&link, VErrDeviceOpen, where + " is in use by another program");
        return Fail(&link, VErrDeviceOpen, where + ": " + ErrnoText(err));
    }
    if (!::isatty(dev->fd))
        return Fail(&link, VErrDeviceOpen, name + " (" + dev->path + ") is not a serial device");
    // One link per port, as on a system where ports are exclusive; flock also
    // holds against other links of this process, which TIOCEXCL does not.
    if (::flock(dev->fd, LOCK_EX | LOCK_NB) != 0)
        return Fail(&link, VErrDeviceOpen, name + " (" + dev->path + ") is in use by another link");
    ::ioctl(dev->fd, TIOCEXCL);

    // The line starts raw at 8N1, 9600 baud, with no hardware or software flow control. VMIN and
    // VTIME of 0 make a read return whatever is waiting, possibly nothing.
    termios t{};
    if (::tcgetattr(dev->fd, &t) != 0)
        return Fail(&link, VErrDeviceOpen, name + ": " + ErrnoText(errno));
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    if (::tcsetattr(dev->fd, TCSANOW, &t) != 0)
        return Fail(&link, VErrDeviceOpen, name + ": " + ErrnoText(errno));
    ::tcflush(dev->fd, TCIOFLUSH);
    // Both output lines are raised; a device without them keeps only the shadow states.
    SetModemLine(*dev, TIOCM_DTR, true);
    SetModemLine(*dev, TIOCM_RTS, true);
    out = std::move(dev);
    return 0;
}

// The trace layers of an identifier, after their check.
qint32 OpenTraces(Link& link, const QList<Layer>& traceLayers)
{
    // A trace that cannot be opened is skipped and recorded as the link's error, while the other
    // traces still open.
    qint32 result = 0;
    for (const Layer& l : traceLayers) {
        auto trace = std::make_unique<TraceFile>(QString::fromLocal8Bit(l.address));
        if (!trace->Open()) {
            // The link works without its trace; Verror tells why it is missing.
            result = Fail(&link, VErrIO, "trace file '" + l.address + "' cannot be written");
            continue;
        }
        // Blank lines separate sessions in the appended file, followed by a header line with the
        // identifier.
        trace->Raw("\r\n\r\n");
        trace->Line(" -- Open " + link.identifier + "  ", QByteArray(40, '-'));
        link.traces.push_back(std::move(trace));
    }
    return result;
}

// Checks the layers common to Vopen and Vpush: known names, nothing that is
// not available here, traces with a file name and no parameters.
qint32 CheckLayers(const QList<Layer>& layers, QList<Layer>& traces, QList<Layer>& others)
{
    // Runs as a first pass, so an unavailable layer anywhere beats an unknown one: "FOO/CAPI"
    // gives VErrNotAvailable, not VErrUnknownLayer.
    for (const Layer& l : layers) {
        const char* unavailable = nullptr;
        if (KindOf(l.name, &unavailable) == LayerKind::Unavailable)
            return Fail(nullptr, VErrNotAvailable, unavailable);
    }
    for (const Layer& l : layers) {
        const char* unavailable = nullptr;
        switch (KindOf(l.name, &unavailable)) {
        case LayerKind::Unknown:
            return Fail(nullptr, VErrUnknownLayer, "'" + l.name + "'");
        case LayerKind::Trace:
            // An empty address covers both "TRACE" and "TRACE:"; a quoted address may hold slashes
            // and commas.
            if (l.address.isEmpty())
                return Fail(nullptr, VErrSyntax, "TRACE needs a file name");
            if (!l.params.isEmpty())
                return Fail(nullptr, VErrBadParameter, "TRACE takes no parameters");
            traces << l;
            break;
        default:
            others << l;
            break;
        }
    }
    return 0;
}

// Parses an identifier and checks its layers; the trace layers and the
// others come back apart. 0, or the error code.
qint32 ParseLayers(const QByteArray& text, QList<Layer>& traces, QList<Layer>& others)
{
    // On a parse failure the raw text is scanned by '/' for a layer name ending at ':' or ','.
    // Example: "ROCKW:it's.wav" has an unbalanced quote yet still answers VErrNotAvailable.
    QList<Layer> layers;
    QByteArray error;
    if (!ParseIdentifier(text, layers, error)) {
        // File and folder names go into converter identifiers unescaped, so a
        // name with a quote must still get the "not available" answer.
        for (const QByteArray& part : text.split('/')) {
            qsizetype end = 0;
            while (end < part.size() && part[end] != ':' && part[end] != ',')
                ++end;
            const char* unavailable = nullptr;
            if (KindOf(part.left(end).trimmed().toUpper(), &unavailable) == LayerKind::Unavailable)
                return Fail(nullptr, VErrNotAvailable, unavailable);
        }
        return Fail(nullptr, VErrSyntax, "'" + text + "': " + error);
    }
    return CheckLayers(layers, traces, others);
}

// Each set bit i whose handler exists calls handlers[i], which receives all delivered bits and its
// own user pointer.
void DeliverEvents(const Link& link, qint32 bits)
{
    // Copies: a handler may close its own link.
    const auto handlers = link.handlers;
    const auto users = link.users;
    for (int i = 0; i < 7; ++i) {
        if ((bits & (1 << i)) && handlers[i])
            handlers[i](bits, users[i]);
    }
}

qint32 ReadLink(Link& link, char* buffer, qint32 max);
qint32 WriteLink(Link& link, const char* buffer, qint32 count);

// Recurses down the lower handles to the device, and each level traces the bytes that pass through
// it. An error below is copied into this link, so Verror on the upper handle gives the same text.
// 0 means no data yet.
qint32 ReadLink(Link& link, char* buffer, qint32 max)
{
    qint32 n = 0;
    if (link.lower) {
        Link* lower = Find(link.lower);
        if (!lower)
            return Fail(&link, VErrIO, "the link below was closed");
        n = ReadLink(*lower, buffer, max);
        if (n < 0)
            return Propagate(link, *lower);
    } else {
        SerialDevice& dev = *link.device;
        const ssize_t got = ::read(dev.fd, buffer, size_t(max));
        if (got < 0) {
            const int err = errno;
            if (err == EAGAIN || err == EINTR)
                return 0;
            dev.hungUp = true;
            return Fail(&link, VErrIO, "read from " + dev.path + ": " + ErrnoText(err));
        }
        n = qint32(got);
        // The non-blocking read returns 0 both when nothing is waiting and when the line is gone.
        if (n == 0) {
            // A hung-up line reads as empty too; only poll tells them apart.
            pollfd p{dev.fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
                dev.hungUp = true;
                return Fail(&link, VErrIO, dev.path + " has hung up");
            }
        }
    }
    if (n > 0)
        link.Trace(" << ", QByteArray(buffer, n));
    return n;
}

// Example limit: 960 bytes at 9600 baud give 1000 + 960 * 20000 / 9600 = 3000 ms. Without a known
// speed the limit is 1000 ms.
qint32 WriteDevice(Link& link, SerialDevice& dev, const char* buffer, qint32 count)
{
    termios t{};
    const int baud = ::tcgetattr(dev.fd, &t) == 0 ? BaudOf(t) : 0;
    // Room for the bytes at line speed, twice over, plus a second: the kernel
    // buffer normally takes them at once, a stalled handshake must not hang us.
    const qint64 limitMs = 1000 + (baud > 0 ? qint64(count) * 20000 / baud : 0);
    QElapsedTimer timer;
    timer.start();
    qint32 done = 0;
    while (done < count) {
        const ssize_t w = ::write(dev.fd, buffer + done, size_t(count - done));
        if (w > 0) {
            done += qint32(w);
            continue;
        }
        // A write of 0 bytes is treated like EAGAIN and waits for room.
        const int err = w < 0 ? errno : EAGAIN;
        if (err == EINTR)
            continue;
        if (err != EAGAIN) {
            // Only EIO marks the line as hung up; other errors leave the flag as it was.
            dev.hungUp = dev.hungUp || err == EIO;
            Fail(&link, VErrIO, "write to " + dev.path + ": " + ErrnoText(err));
            break;
        }
        const qint64 left = limitMs - timer.elapsed();
        if (left <= 0) {
            Fail(&link, VErrIO, "write to " + dev.path + " timed out");
            break;
        }
        pollfd p{dev.fd, POLLOUT, 0};
        ::poll(&p, 1, int(qMin<qint64>(left, 50)));
    }
    // A partial write returns the byte count, and a write of nothing returns the code that Fail
    // just recorded.
    return done > 0 || count == 0 ? done : link.lastError;
}

// Bytes not written are traced with " >X "; e.g. n = 3 of count = 10 traces the last 7 bytes, and
// a negative n traces the whole buffer.
qint32 WriteLink(Link& link, const char* buffer, qint32 count)
{
    qint32 n = 0;
    if (link.lower) {
        Link* lower = Find(link.lower);
        // Without a lower link, Fail's VErrIO becomes the result; Propagate runs only when a lower
        // link answered with an error.
        n = lower ? WriteLink(*lower, buffer, count) : Fail(&link, VErrIO, "the link below was closed");
        if (lower && n < 0)
            Propagate(link, *lower);
    } else {
        n = WriteDevice(link, *link.device, buffer, count);
    }
    if (n > 0)
        link.Trace(" >> ", QByteArray(buffer, n));
    if (n < count)
        link.Trace(" >X ", QByteArray(buffer + qMax(n, 0), count - qMax(n, 0)));
    return n;
}

// Waits until the output queue is empty or the time-out has passed.
void WaitOutputEmpty(SerialDevice& dev, qint32 timeoutMs)
{
    // Checks the kernel's output queue every millisecond and also returns when that query fails. A
    // time-out of 0 or less returns after the first check.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int queued = 0;
        if (::ioctl(dev.fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
            return;
        if (timer.elapsed() >= timeoutMs)
            return;
        ::usleep(1000);
    }
}

// The caller's buffer must hold TextBufferSize bytes; longer text is cut to TextBufferSize - 1
// characters plus the terminator, and a null buffer is ignored.
void CopyText(char* out, const QByteArray& text)
{
    if (!out)
        return;
    const qsizetype n = qMin<qsizetype>(text.size(), TextBufferSize - 1);
    std::memcpy(out, text.constData(), size_t(n));
    out[n] = '\0';
}

} // namespace

// ---- frames ----------------------------------------------------------------

bool FrameToFlags(const QByteArray& frame, quint32& flags)
{
    // Case-insensitive, three characters: data bits 7 or 8, parity N/E/O/M/S, stop bits 1 or 2.
    // "7E2" gives CS7|PARENB|CSTOPB, while "8M1" gives CS8|PARENB|PARODD|CMSPAR. Mark is PARODD
    // with CMSPAR, and space is CMSPAR alone.
    const QByteArray f = frame.toUpper();
    if (f.size() != 3 || (f[0] != '7' && f[0] != '8') || !QByteArray("NEOMS").contains(f[1]) ||
        (f[2] != '1' && f[2] != '2'))
        return false;
    tcflag_t c = f[0] == '7' ? CS7 : CS8;
    if (f[1] != 'N')
        c |= PARENB;
    if (f[1] == 'O' || f[1] == 'M')
        c |= PARODD;
    if (f[1] == 'M' || f[1] == 'S')
        c |= CMSPAR;
    if (f[2] == '2')
        c |= CSTOPB;
    flags = quint32(c);
    return true;
}

// The reverse of FrameToFlags for Vgetpar; it also shows 5 and 6 data bits, which FrameToFlags
// does not accept.
QByteArray FlagsToFrame(quint32 flags)
{
    const tcflag_t c = tcflag_t(flags);
    const tcflag_t size = c & CSIZE;
    QByteArray f;
    f += size == CS5 ? '5' : size == CS6 ? '6' : size == CS7 ? '7' : '8';
    const bool odd = c & PARODD;
    f += !(c & PARENB) ? 'N' : (c & CMSPAR) ? (odd ? 'M' : 'S') : (odd ? 'O' : 'E');
    f += (c & CSTOPB) ? '2' : '1';
    return f;
}

// ---- secrets in traces ------------------------------------------------------

// Logger passwords ("CODE1/...") and SIM PINs and PUKs ("AT+CPIN=...",
// "AT+CLCK=...") are replaced by asterisks up to the end of their line.
QByteArray MaskTraceSecrets(const QByteArray& bytes)
{
    // Matching runs on an upper-cased copy of the same length, so its indexes fit `out` and the
    // search ignores case. The marker stays visible and the rest of the line is masked:
    // "at+cpin=1234\r\n" becomes "at+cpin=****\r\n".
    static const QByteArray markers[] = {"CODE1/", "AT+CPIN=", "AT+CLCK="};
    QByteArray out = bytes;
    const QByteArray upper = bytes.toUpper();
    for (const QByteArray& m : markers) {
        qsizetype from = 0;
        while ((from = upper.indexOf(m, from)) >= 0) {
            qsizetype i = from + m.size();
            for (; i < out.size() && out[i] != '\r' && out[i] != '\n'; ++i)
                out[i] = '*';
            from = i;
        }
    }
    return out;
}

// ---- the functions ------------------------------------------------------------

const char* ErrorCodeText(qint32 code)
{
    // Codes without their own text give "Error"; Verror compares against that text to tell known
    // codes apart.
    switch (code) {
    case 0:
        return "No error";
    case VErrBadHandle:
        return "Link not open";
    case VErrSyntax:
        return "Link identifier not understood";
    case VErrUnknownLayer:
        return "Unknown link layer";
    case VErrNoDevice:
        return "Serial device not found";
    case VErrDeviceOpen:
        return "Serial device cannot be opened";
    case VErrBadParameter:
        return "Parameter not supported";
    case VErrUnknownCode:
        return "Unknown control or status code";
    case VErrIO:
        return "Serial device error";
    case VErrTimeout:
        return "Time-out";
    case VErrDialNoRejected:
        return "Dial number not accepted";
    case VErrAlreadyGone:
        return "Connection already ended";
    case VErrNotAvailable:
        return "Not available on this system (ISDN/CAPI, voice calls and audio file conversion are not "
               "supported)";
    default:
        return "Error";
    }
}

// Accepts only ASYNC/COM:<number>[,KEY=value...] with TRACE layers placed anywhere, e.g.
// "TRACE:log.txt/ASYNC/COM:2,SPEED=19200,FRAME=8E1". Returns a new positive handle or a negative
// code; on failure the unfinished link and its device are dropped.
qint32 Vopen(const char* linkIdentifier)
{
    const QByteArray text(linkIdentifier ? linkIdentifier : "");
    QList<Layer> traces, stack;
    if (const qint32 r = ParseLayers(text, traces, stack); r < 0)
        return r;
    if (stack.size() != 2 || stack[0].name != "ASYNC" || stack[1].name != "COM" || stack[0].hasAddress ||
        !stack[0].params.isEmpty())
        return Fail(nullptr, VErrSyntax, "'" + text + "': a serial link is ASYNC/COM:<number>");
    const Layer& com = stack[1];
    bool numeric = !com.address.isEmpty();
    for (char c : com.address)
        numeric = numeric && c >= '0' && c <= '9';
    // At most 6 digits, so toInt cannot overflow.
    const int portNr = numeric && com.address.size() <= 6 ? com.address.toInt() : -1;
    if (portNr < 0)
        return Fail(nullptr, VErrSyntax, "'" + text + "': COM needs a port number");
    std::vector<ParamItem> items;
    if (!com.params.isEmpty()) {
        QByteArray parText, error;
        // The parameter text is rebuilt from the unquoted values so that Vopen and Vsetpar share
        // one parser.
        for (const auto& [k, v] : com.params)
            parText += (parText.isEmpty() ? "" : ",") + k + "=" + v;
        if (!ParseParameterText(parText, items, error))
            return Fail(nullptr, VErrBadParameter, error);
    }

    auto link = std::make_unique<Link>();
    link->identifier = text;
    if (const qint32 r = OpenSerialDevice(*link, portNr, link->device); r < 0)
        return r;
    if (const qint32 r = ApplyItems(link.get(), *link->device, items); r < 0)
        return r;
    link->lastError = 0;
    // Runs after lastError is cleared, so a trace file that cannot be written is the error Verror
    // reports for the new handle.
    OpenTraces(*link, traces);
    const qint32 handle = NewHandle();
    Links()[handle] = std::move(link);
    return handle;
}

// The new link has no device and reads, writes and sets parameters through `underlying`. Closing
// the lower handle leaves this one open, but its device calls then fail with "the link below was
// closed".
qint32 Vpush(qint32 underlying, const char* linkIdentifier)
{
    Link* lower = Find(underlying);
    if (!lower)
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(underlying));
    const QByteArray text(linkIdentifier ? linkIdentifier : "");
    QList<Layer> traces, stack;
    if (const qint32 r = ParseLayers(text, traces, stack); r < 0)
        return r;
    for (const Layer& l : stack) {
        if (l.name != "ASYNC" || l.hasAddress || !l.params.isEmpty())
            return Fail(nullptr, VErrSyntax,
                        "'" + text + "': only TRACE and ASYNC layers can be stacked on a link");
    }
    auto link = std::make_unique<Link>();
    link->identifier = text;
    link->lower = underlying;
    OpenTraces(*link, traces);
    const qint32 handle = NewHandle();
    Links()[handle] = std::move(link);
    return handle;
}

// Destroying the links closes their devices; unlike Vclose it writes no close lines to the traces.
void ResetLinks()
{
    Links().clear();
    g_nextHandle = 1;
    g_lastFailureCode = 0;
    g_lastFailureText.clear();
}

// Links pushed on this one are not closed with it.
qint32 Vclose(qint32 handle)
{
    auto it = Links().find(handle);
    if (it == Links().end())
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(handle));
    Link& link = *it->second;
    for (auto& t : link.traces)
        t->Line(" -- Close ", QByteArray(74, '-'));
    Links().erase(it);
    return 0;
}

// Works on the device at the bottom, so the settings also apply to every other link on that
// device. The text is traced before it is applied, whatever the outcome.
qint32 Vsetpar(qint32 handle, const char* parameters)
{
    Link* link = nullptr;
    SerialDevice* dev = nullptr;
    if (const qint32 r = FindWithDevice(handle, link, dev); r < 0)
        return r;
    const QByteArray text(parameters ? parameters : "");
    std::vector<ParamItem> items;
    QByteArray error;
    if (!ParseParameterText(text, items, error))
        return Fail(link, VErrBadParameter, error);
    link->Trace(" -- ", text);
    return ApplyItems(link, *dev, items);
}

// Reads the live device state. DTR and RTS come from the modem bits when the device has them and
// from the shadows otherwise; `value` needs TextBufferSize bytes.
qint32 Vgetpar(qint32 handle, const char* name, char* value)
{
    Link* link = nullptr;
    SerialDevice* dev = nullptr;
    if (const qint32 r = FindWithDevice(handle, link, dev); r < 0)
        return r;
    const QByteArray key = QByteArray(name ? name : "").trimmed().toUpper();
    termios t{};
    if (::tcgetattr(dev->fd, &t) != 0)
        return Fail(link, VErrIO, "line settings: " + ErrnoText(errno));
    bool lines = false;
    const int bits = ModemBits(*dev, lines);
    QByteArray result;
    if (key == "SPEED") {
        result = QByteArray::number(BaudOf(t));
    } else if (key == "FRAME") {
        result = FlagsToFrame(quint32(t.c_cflag));
    } else if (key == "FLOW") {
        result = (t.c_cflag & CRTSCTS) ? "RTSCTS" : "NONE";
    } else if (key == "DTR") {
        result = (lines ? (bits & TIOCM_DTR) : dev->dtr) ? "ON" : "OFF";
    } else if (key == "RTS") {
        result = (lines ? (bits & TIOCM_RTS) : dev->rts) ? "ON" : "OFF";
    } else if (key == "CTS") {
        // A device without modem lines has no CTS input to be active.
        result = lines && (bits & TIOCM_CTS) ? "ON" : "OFF";
    } else {
        return Fail(link, VErrBadParameter, "unknown parameter name '" + key + "'");
    }
    CopyText(value, result);
    return 0;
}

// An empty or null buffer returns 0 without touching the device or the link's error.
qint32 Vread(qint32 handle, void* buffer, qint32 max)
{
    Link* link = Find(handle);
    if (!link)
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(handle));
    if (max <= 0 || !buffer)
        return 0;
    return ReadLink(*link, static_cast<char*>(buffer), max);
}

qint32 Vwrite(qint32 handle, const void* buffer, qint32 count)
{
    Link* link = Find(handle);
    if (!link)
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(handle));
    if (count <= 0 || !buffer)
        return 0;
    return WriteLink(*link, static_cast<const char*>(buffer), count);
}

// `argument` is used only as the time-out in milliseconds of the two wait actions.
qint32 Vctl(qint32 handle, qint32 action, qint32 argument)
{
    Link* link = nullptr;
    SerialDevice* dev = nullptr;
    if (const qint32 r = FindWithDevice(handle, link, dev); r < 0)
        return r;
    switch (action) {
    case CtlDiscardInput:
        ::tcflush(dev->fd, TCIFLUSH);
        return 0;
    case CtlWaitSent:
    case CtlDrainBeforeClose:
        WaitOutputEmpty(*dev, argument);
        return 0;
    case CtlSetupLine:
    case CtlSetupEvents:
        // A serial line needs no further set-up here: the device is raw and
        // events are delivered by Vwait.
        return 0;
    default:
        return Fail(link, VErrUnknownCode, "control code 0x" + QByteArray::number(action, 16));
    }
}

// Returns intptr_t so the user pointer fits; errors are the usual negative codes. StatUserPointer
// answers even when the link below was closed.
std::intptr_t Vstat(qint32 handle, qint32 action)
{
    Link* link = Find(handle);
    if (!link)
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(handle));
    if (action == StatUserPointer)
        return reinterpret_cast<std::intptr_t>(link->user);
    SerialDevice* dev = DeviceOf(*link);
    if (!dev)
        return Fail(link, VErrIO, "the link below was closed");
    switch (action) {
    case StatWaiting: {
        int waiting = 0;
        if (::ioctl(dev->fd, FIONREAD, &waiting) != 0)
            return Fail(link, VErrIO, "waiting count: " + ErrnoText(errno));
        return waiting;
    }
    case StatConnection: {
        pollfd p{dev->fd, POLLIN, 0};
        // A hang-up seen once stays recorded in the device.
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            dev->hungUp = true;
        return dev->hungUp ? StateEnded : StateConnected;
    }
    default:
        return Fail(link, VErrUnknownCode, "status code 0x" + QByteArray::number(action, 16));
    }
}

// The bit must be exactly one of bits 0 to 6, e.g. 4 selects index 2; a mask with several bits is
// refused. A null handler clears that entry.
qint32 Vsetevent(qint32 handle, qint32 eventBit, EventHandler handler, void* user)
{
    Link* link = Find(handle);
    if (!link)
        return Fail(nullptr, VErrBadHandle, "handle " + QByteArray::number(handle));
    for (int i = 0; i < 7; ++i) {
        if (eventBit == (1 << i)) {
            link->handlers[i] = handler;
            link->users[i] = user;
            link->user = user;
            return 0;
        }
    }
    return Fail(link, VErrBadParameter, "event bit " + QByteArray::number(eventBit));
}

// Each round reports a pending EvConnect first, otherwise it polls every device and takes the
// first handle in map order whose events fall in the mask. Links stacked on one device get a poll
// entry each, so the lowest handle wins. Handlers run before the handle is returned.
qint32 Vwait(qint32 eventMask, qint32 timeoutMs)
{
    if ((eventMask & 127) == 0)
        return Fail(nullptr, VErrBadParameter, "empty event mask");
    if (Links().empty())
        return Fail(nullptr, VErrBadHandle, "no link is open");
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        std::vector<qint32> handles;
        std::vector<pollfd> fds;
        qint32 found = 0;
        qint32 foundBits = 0;
        for (auto& [h, link] : Links()) {
            if ((eventMask & EvConnect) && link->connectPending) {
                link->connectPending = false;
                found = h;
                foundBits = EvConnect;
                break;
            }
            if (SerialDevice* dev = DeviceOf(*link)) {
                handles.push_back(h);
                short events = 0;
                if (eventMask & EvCanRead)
                    events |= POLLIN;
                if (eventMask & EvCanWrite)
                    events |= POLLOUT;
                fds.push_back({dev->fd, events, 0});
            }
        }
        if (!found) {
            // The remaining time never drops below 0, so a negative time-out makes a single
            // non-blocking poll rather than an endless wait.
            const qint64 left = qMax<qint64>(0, timeoutMs - timer.elapsed());
            const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(left));
            if (ready < 0 && errno == EINTR)
                continue;
            for (size_t i = 0; ready > 0 && i < fds.size() && !found; ++i) {
                const short r = fds[i].revents;
                qint32 bits = 0;
                if (r & POLLIN)
                    bits |= EvCanRead;
                if (r & POLLOUT)
                    bits |= EvCanWrite;
                if (r & POLLHUP)
                    bits |= EvDisconnect;
                if (r & (POLLERR | POLLNVAL))
                    bits |= EvError;
                if (bits & eventMask) {
                    found = handles[i];
                    foundBits = bits & eventMask;
                }
            }
            // With a time-out of 0, one poll that finds nothing returns VErrTimeout.
            if (!found && timer.elapsed() >= timeoutMs)
                return Fail(nullptr, VErrTimeout, QByteArray());
            if (!found && ready <= 0)
                continue;
            if (!found) {
                // Only events outside the mask: do not spin on them.
                ::usleep(1000);
                continue;
            }
        }
        if (Link* link = Find(found))
            DeliverEvents(*link, foundBits);
        return found;
    }
}

// A negative handle is read as an error code. If it matches the last failure, the full text with
// its detail is given, e.g. "Serial device not found: COM:3 has no serial device assigned";
// otherwise only the code's own text is given. Any other value is looked up as a handle.
qint32 Verror(qint32 handle, char* text)
{
    if (handle < 0 && (handle == g_lastFailureCode || std::strcmp(ErrorCodeText(handle), "Error") != 0)) {
        CopyText(text, handle == g_lastFailureCode ? g_lastFailureText : QByteArray(ErrorCodeText(handle)));
        return handle;
    }
    Link* link = Find(handle);
    if (!link) {
        CopyText(text, ErrorCodeText(VErrBadHandle));
        return VErrBadHandle;
    }
    CopyText(text, link->lastError ? link->lastErrorText : QByteArray(ErrorCodeText(0)));
    return link->lastError;
}

} // namespace commlib
