/*
 * Runs each simulated peer on its own thread. Loop polls the pty's master side and records every
 * byte, then drops input the peer does not hear. It lets TakeRaw take the rest, or else strips
 * loose bytes and passes each CR-ended line, noted, to HandleLine. Send writes answer parts after
 * their pauses, and held parts only after the test's Release. busy_ feeds the activity check that
 * Start registers and Stop removes.
 */
#include "SimPeer.h"

#include "PeerActivity.h"
#include "PtyPair.h"
#include "common/Crc16.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char CR = '\r';

// Maps the termios speed constants to baud; any other speed gives 0, which LineSpeed reports as
// unknown.
int SpeedOf(speed_t s)
{
    switch (s) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Looks every millisecond whether `ready` holds; false once `until` passed.
bool WaitUntil(std::chrono::steady_clock::time_point until, const std::function<bool()>& ready)
{
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        SleepMs(1);
    }
    return true;
}

} // namespace

TSimPeer::TSimPeer(PtyPair& pty) : pty_(pty) {}

TSimPeer::~TSimPeer()
{
    Stop();
}

void TSimPeer::Start()
{
    // Clearing stop_ lets a stopped peer run again; the peer counts as busy while it handles input
    // or while the program's bytes wait unread on the master side.
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
    peer_activity::Add(this, [this] { return busy_ || peer_activity::HasInput(pty_.masterFd()); });
}

void TSimPeer::Stop()
{
    // Unregisters before joining, and the joinable check makes a second Stop, such as the base
    // destructor's after a derived one, do nothing.
    peer_activity::Remove(this);
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

QByteArray TSimPeer::Received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

QByteArrayList TSimPeer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int TSimPeer::LineSpeed() const
{
    termios t{};
    if (::tcgetattr(pty_.slaveFd(), &t) != 0)
        return 0;
    return SpeedOf(::cfgetospeed(&t));
}

void TSimPeer::Note(const QByteArray& line)
{
    std::lock_guard lock(mutex_);
    requests_.append(line);
}

void TSimPeer::Send(const TSimAnswer& answer)
{
    for (const TSimPart& part : answer) {
        // A pause is the peer's own timing, not work it owes.
        if (part.PauseMs > 0 || part.Held)
            busy_ = false;
        // The pause runs on the clock, not as a count of short sleeps: on a
        // loaded machine each sleep overruns, and the sum would make every
        // gap of a script longer than the test meant.
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(part.PauseMs);
        while (!stop_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            SleepMs(int(std::min<qint64>(10, left.count())));
        }
        if (part.Held) {
            // Held pieces are numbered in order: with none sent yet, mine is 1 and the piece waits
            // for the first Release.
            const int mine = heldSent_ + 1;
            while (!stop_ && released_ < mine)
                SleepMs(1);
        }
        busy_ = true;
        qsizetype done = 0;
        // Writes may be partial; EAGAIN, EINTR and zero bytes are retried after 1 ms, while any
        // other error abandons the rest of the answer.
        while (done < part.Bytes.size() && !stop_) {
            const ssize_t n =
                ::write(pty_.masterFd(), part.Bytes.constData() + done, size_t(part.Bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            else
                SleepMs(1);
        }
        // Counted only after all its bytes are written, which is what Release waits for.
        if (part.Held)
            ++heldSent_;
    }
    busy_ = false;
}

bool TSimPeer::Release()
{
    const int mine = ++released_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The pty hands written bytes on a moment later; the program's next
    // discard must find them there.
    return WaitUntil(until, [&] { return heldSent_ >= mine; }) &&
           WaitUntil(until, [&] { return peer_activity::HasInput(pty_.slaveFd()); });
}

void TSimPeer::Loop()
{
    QByteArray pending;
    while (!stop_) {
        pollfd p{pty_.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[4096];
        const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
        if (n <= 0) {
            SleepMs(5);
            continue;
        }
        busy_ = true;
        // Clears busy_ at the end of every pass, including each continue.
        struct Done
        {
            std::atomic<bool>& Busy;
            ~Done() { Busy = false; }
        } done{busy_};
        {
            std::lock_guard lock(mutex_);
            received_.append(buf, n);
        }
        // Everything is recorded above, but a deaf peer drops the bytes without keeping them for a
        // later line.
        if (!Hears())
            continue;
        pending.append(buf, n);
        if (TakeRaw(pending))
            continue;
        for (;;) {
            // Loose bytes are only skipped at the start of a line, so a blank inside a line stays
            // part of it.
            while (!pending.isEmpty() && TakeLoose(pending.front()))
                pending.remove(0, 1);
            const qsizetype cr = pending.indexOf(CR);
            if (cr < 0)
                break;
            const QByteArray line = pending.left(cr);
            pending.remove(0, cr + 1);
            Note(line);
            busy_ = true;
            HandleLine(line);
        }
    }
}

// ---- logger ----

bool TSimLogger::TakeLoose(char c)
{
    // CAN and its complement are counted as wake-up bytes; LF and blank are dropped without
    // counting.
    if (c == 0x18 || c == char(0xE7)) {
        ++WakeBytes;
        return true;
    }
    // A blank before a line is the wake-up byte of the IP loggers' serial line.
    return c == '\n' || c == ' ';
}

bool TSimLogger::Hears() const
{
    // With a rate set, an unknown line speed (0) also leaves the logger deaf.
    return Baudrate == 0 || LineSpeed() == Baudrate;
}

QByteArray SimOp1Block(const QByteArray& body, int counter, bool last, bool crcMode, int checkDelta)
{
    // The six blanks after the counter digit hold the check value: it is computed with them in
    // place, then written over them, so 1234 becomes "001234"; counter 12 gives digit 2.
    QByteArray block = body + "K23" + QByteArray::number(counter % 10) + "      0" + (last ? '1' : '0');
    int value = 0;
    if (crcMode) {
        const uint16_t crc = CalcCRC16Str(block, int(block.size()));
        value = ((crc & 0xFF) << 8) | (crc >> 8);
    } else {
        for (char c : block)
            value = (value + uint8_t(c)) & 0xFFFF;
    }
    value += checkDelta;
    block.replace(block.size() - 8, 6, QByteArray::number(value).rightJustified(6, '0'));
    return block + '\r';
}

void TSimLogger::SendNextBlock()
{
    if (!pendingBlocks_.isEmpty())
        lastBlock_ = pendingBlocks_.takeFirst();
    Send(SimAnswer(lastBlock_));
}

void TSimLogger::HandleLine(const QByteArray& line)
{
    if (line == "A") {
        Send(WakeAnswer);
        return;
    }
    if (line == "S" || line == "S0001") {
        Send(SimAnswer("*\r"));
        return;
    }
    if (BlockAnswers.contains(line)) {
        pendingBlocks_ = BlockAnswers.value(line);
        lastBlock_.clear();
        SendNextBlock();
        return;
    }
    if ((line == "*" || line == "?") && !lastBlock_.isEmpty()) {
        SendNextBlock();
        return;
    }
    QByteArray command;
    // An empty line skips both branches and looks up the command "", the bare CR's answer; any
    // other line without "CL/" gets no answer.
    if (line.startsWith("CL/")) {
        command = line.mid(3);
    } else if (RawScript.contains(line)) {
        Send(RawScript.value(line));
        if (AfterAnswer)
            AfterAnswer(line);
        return;
    } else if (!line.isEmpty()) {
        return; // not a request the logger knows
    }
    auto seq = Sequence.find(command);
    // An emptied sequence falls through to the script, so each queued answer is used once.
    if (seq != Sequence.end() && !seq->isEmpty())
        Send(seq->takeFirst());
    else
        Send(Script.value(command, DefaultAnswer));
    // Runs only after Send has returned, so the whole answer, pauses included, is on the line
    // first.
    if (AfterAnswer)
        AfterAnswer(command);
}

// ---- modem ----

QByteArray TSimModem::Dialled() const
{
    std::lock_guard lock(dialMutex_);
    return dialled_;
}

void TSimModem::Result(const QByteArray& code)
{
    if (Silent || code.isEmpty())
        return;
    Send({{ResultPauseMs, "\r\n" + code + "\r\n"}});
}

bool TSimModem::TakeRaw(QByteArray& pending)
{
    // The escape: "+++" alone on the line brings the modem back to command mode.
    const qsizetype at = pending.indexOf("+++");
    if (at < 0)
        return false;
    pending.remove(at, 3);
    Note("+++");
    if (connected_) {
        connected_ = false;
        Result("OK");
    }
    // "+++" is taken anywhere in the buffer and, outside data mode, only noted; whatever remains
    // is left for line splitting by returning false.
    return pending.isEmpty();
}

void TSimModem::HandleLine(const QByteArray& line)
{
    if (connected_) {
        if (FarEnd)
            Send(FarEnd(line));
        return;
    }
    const QByteArray command = line.trimmed().toUpper();
    if (!command.startsWith("AT"))
        return;
    // The original trimmed text is kept for Dialled; a Results entry for "ATD" overrides
    // DialResult, and a silent modem never connects.
    if (command.startsWith("ATX3DT") || command.startsWith("ATX4DT") || command.startsWith("ATD")) {
        {
            std::lock_guard lock(dialMutex_);
            dialled_ = line.trimmed();
        }
        const QByteArray result = Results.value("ATD", DialResult);
        if (result.startsWith("CONNECT") && !Silent)
            connected_ = true;
        Result(result);
        return;
    }
    if (command == "ATH" || command == "ATH0")
        ++hangUps_;
    Result(Results.value(command, "OK"));
}
