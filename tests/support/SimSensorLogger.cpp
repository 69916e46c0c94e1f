/*
 * Simulates a data logger between a host and a SimSdi12Bus. TSimSensorLoggerCore keeps the mode
 * (command, SDI-12 or vendor transparent, pass-through) behind its own mutex: Line answers whole
 * lines by mode and family, Relay forwards transparent lines to the bus, and Raw takes bytes
 * during pass-through until a stop command. TSimSensorLogger feeds the core from TSimLogger's line
 * handling and falls back to its scripts. AttachSimSensorLogger feeds the same core from a
 * FakeUsbDevice's bulk writes. Answers are lists of timed parts, with delays divided by
 * ClockDivisor.
 */
#include "SimSensorLogger.h"

#include "FakeUsb.h"

namespace {
// Written as literal text after each relayed answer, in place of the stripped CR LF.
const QByteArray kEndMark = "<cr><lf>";
const QByteArray kCommandMode = "\r\n?08 Logger\r\n";
} // namespace

TSimSensorLoggerCore::TSimSensorLoggerCore(SimSdi12Bus& bus, int family, char terminalLetter)
    : bus_(bus), family_(family), letter_(terminalLetter)
{
}

TSimSensorLoggerCore::Mode TSimSensorLoggerCore::CurrentMode() const
{
    std::lock_guard lock(mutex_);
    return mode_;
}

void TSimSensorLoggerCore::SetMode(Mode mode)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

int TSimSensorLoggerCore::LastBaudCode() const
{
    std::lock_guard lock(mutex_);
    return baudCode_;
}

QByteArray TSimSensorLoggerCore::PassedThrough() const
{
    std::lock_guard lock(mutex_);
    return passed_;
}

int TSimSensorLoggerCore::Scaled(double ms) const
{
    // The divisor counts as at least 1 and the result truncates: 1000 ms with divisor 3 gives 333.
    return int(ms / qMax(1, ClockDivisor));
}

TSimAnswer TSimSensorLoggerCore::Relay(const QByteArray& line, SimSdi12Sensor::Side side)
{
    const QByteArray prompt = side == SimSdi12Sensor::Side::Sdi12 ? "SDI-12>" : "ZAV-SDI>";
    // The bus records the command with "!" appended as heard.
    const std::optional<SimSdi12Bus::Relayed> r = bus_.Relay(line + '!', side);
    if (!r)
        return SimAnswer("\r\n" + prompt);
    QByteArray text = r->Line;
    // A bus line "0\r\n" comes out as "0<cr><lf>", CR LF and the prompt.
    text.replace("\r\n", QByteArray());
    TSimAnswer answer{{Scaled(r->DelayMs), text + kEndMark + "\r\n" + prompt}};
    if (r->ServiceRequestMs >= 0)
        answer.append({Scaled(r->ServiceRequestMs - r->DelayMs), line.left(1) + kEndMark + "\r\n"});
    return answer;
}

TSimAnswer TSimSensorLoggerCore::Entry(Mode mode)
{
    const QByteArray prompt = mode == Mode::Sdi12 ? "\r\nSDI-12>" : "\r\nZAV-SDI>";
    // On either refusal the mode stays unchanged.
    if (family_ == 3 && !EntryError.isEmpty())
        return SimAnswer(EntryError + "\r\n");
    if (mode == Mode::Vendor && RefuseVendorMode)
        return SimAnswer("\r\nERROR\r\n");
    SetMode(mode);
    // With BusySeconds 2, "-" goes out at 0, another "-" 1 s later, then the prompt 1 s after
    // that; the mode is already set.
    if (family_ != 3 || BusySeconds <= 0)
        return SimAnswer(prompt);
    TSimAnswer answer;
    for (int i = 0; i < BusySeconds; ++i)
        answer.append({i == 0 ? 0 : Scaled(1000), "-\r\n"});
    answer.append({Scaled(1000), prompt});
    return answer;
}

TSimAnswer TSimSensorLoggerCore::Line(const QByteArray& line)
{
    if (Deaf)
        return {};
    const Mode mode = CurrentMode();
    if (mode == Mode::Sdi12 || mode == Mode::Vendor) {
        if (line == "quit") {
            // With QuitUnconfirmed the logger stays in transparent mode and stays silent.
            if (QuitUnconfirmed)
                return {};
            SetMode(Mode::Command);
            return SimAnswer("\r\nTransparent Mode End!\r\n");
        }
        return Relay(line, mode == Mode::Sdi12 ? SimSdi12Sensor::Side::Sdi12 : SimSdi12Sensor::Side::Rs485);
    }
    if (line == "A")
        return SimAnswer(kCommandMode);
    if (line == "quit")
        return SimAnswer("\r\nERROR\r\n");
    // Family 1 needs the terminal letter: with 'B', "CL/SDI/TRANSP/B".
    const QByteArray suffix = family_ == 1 ? QByteArray("/") + letter_ : QByteArray();
    if (line == "CL/SDI/TRANSP" + suffix)
        return Entry(Mode::Sdi12);
    if (line == "CL/ZAVSDI/TRANSP" + suffix)
        return Entry(Mode::Vendor);
    if (line == "CL/TS/1" || line == "CL/TS/0")
        return family_ == 3 ? SimAnswer("OK\r\n") : TSimAnswer{};

    // The pass-through switches, in each family's own letter case.
    QByteArray ok;
    int code = -1;
    const bool bubbler = family_ == 2 && line == "CL/TRANSP/RS485/2";
    if (bubbler)
        ok = "OK RS485 4800";
    else if (family_ == 1 && line == "cl/TRANSP/SDI12/2/" + QByteArray(1, letter_) + "/H")
        ok = "OK SDI12";
    else if (family_ == 1 && line == "cl/TRANSP/RS485/2/" + QByteArray(1, letter_) + "/H")
        ok = "OK RS485";
    else if (family_ == 2 && line == "cl/transp/RS485/2/H")
        ok = "OK RS485";
    else if (family_ == 3 && (line == "CL/TRANSP/COM 1/3" || line == "CL/TRANSP/COM 2/3"))
        ok = "OK COM " + line.mid(14, 1) + " 9600";
    else if (family_ == 3 && line.startsWith("CL/TRANSP/SDI12/") && line.size() == 18 && line.endsWith('/')) {
        ok = "OK SDI12";
        // Index 16 follows the 16-character prefix: "CL/TRANSP/SDI12/3/" gives code 3.
        code = line[16] - '0';
    } else if (family_ == 3 && line.startsWith("cl/transp/RS485/") && line.endsWith("/H") &&
               line.size() == 19) {
        ok = "OK RS485";
        // "cl/transp/RS485/4/H" gives code 4.
        code = line[16] - '0';
    }
    if (ok.isEmpty())
        return {};
    if (RefusePassThrough)
        return SimAnswer("\r\nERROR\r\n");
    {
        std::lock_guard lock(mutex_);
        // Set together so readers never see the new mode with the old code; code stays -1 for
        // forms without one.
        mode_ = Mode::PassThrough;
        baudCode_ = code;
        bubblerPassThrough_ = bubbler;
    }
    return SimAnswer("\r\n" + ok + "\r\n");
}

int TSimSensorLoggerCore::StopCommands() const
{
    std::lock_guard lock(mutex_);
    return stops_;
}

bool TSimSensorLoggerCore::Raw(const QByteArray& bytes, TSimAnswer& reply)
{
    static const QByteArray stop = "cl/transp/stop";
    std::unique_lock lock(mutex_);
    if (mode_ != Mode::PassThrough)
        return false;
    pending_ += bytes;
    // The stop is matched in any letter case and counts only once a CR follows it; until then
    // nothing passes.
    const QByteArray lower = pending_.toLower();
    const qsizetype at = lower.indexOf(stop);
    QByteArray passed;
    if (at >= 0 && lower.indexOf('\r', at) >= 0) {
        // Bytes after the stop, even past the CR, are dropped.
        passed = pending_.left(at);
        pending_.clear();
        mode_ = Mode::Command;
        ++stops_;
        reply = SimAnswer(bubblerPassThrough_ ? "\r\nRESET\r\n" : "\r\nSTOP\r\n");
    } else if (at < 0) {
        // Keeps only what may be the start of a stop command.
        qsizetype keep = qMin(pending_.size(), stop.size() - 1);
        // Holds back the longest tail that could begin the stop: "abcl/tr" keeps "cl/tr" and
        // passes "ab".
        while (keep > 0 && !stop.startsWith(lower.right(keep)))
            --keep;
        passed = pending_.left(pending_.size() - keep);
        pending_.remove(0, passed.size());
    }
    passed_ += passed;
    const auto peer = PassThroughPeer;
    // The peer runs without the lock, so it may call back into the core.
    lock.unlock();
    if (peer && !passed.isEmpty()) {
        const QByteArray answer = peer(passed);
        if (!answer.isEmpty())
            reply.prepend({0, answer});
    }
    return true;
}

TSimSensorLogger::TSimSensorLogger(PtyPair& pty, SimSdi12Bus& bus, int family, char terminalLetter)
    : TSimLogger(pty), Core(bus, family, terminalLetter)
{
    WakeAnswer = SimAnswer(kCommandMode);
}

void TSimSensorLogger::HandleLine(const QByteArray& line)
{
    // "A" answers "*\r" only right after a wake opened the dialogue; otherwise Line answers it.
    if (!Core.Deaf && Core.CurrentMode() == TSimSensorLoggerCore::Mode::Command) {
        if (line == "S" || line == "S0001") {
            if (WakeUnanswered)
                return;
            dialogueOpen_ = true;
            TSimLogger::HandleLine(line);
            return;
        }
        if (line == "A" && dialogueOpen_) {
            dialogueOpen_ = false;
            Send(SimAnswer("*\r"));
            return;
        }
    }
    const TSimAnswer answer = Core.Line(line);
    if (answer.isEmpty()) {
        // What this logger does not know, the shared logger's scripts answer.
        if (!Core.Deaf && Core.CurrentMode() == TSimSensorLoggerCore::Mode::Command)
            TSimLogger::HandleLine(line);
        return;
    }
    Send(answer);
    // Runs after each answered line that leaves the logger in pass-through.
    if (Core.CurrentMode() == TSimSensorLoggerCore::Mode::PassThrough && Core.OnPassThrough)
        Core.OnPassThrough();
}

bool TSimSensorLogger::TakeRaw(QByteArray& pending)
{
    TSimAnswer reply;
    // Outside pass-through the bytes stay pending for line handling; inside, all are consumed and
    // the core keeps its own tail.
    if (!Core.Raw(pending, reply))
        return false;
    pending.clear();
    if (!reply.isEmpty())
        Send(reply);
    return true;
}

void AttachSimSensorLogger(FakeUsbDevice& device, std::shared_ptr<TSimSensorLoggerCore> core)
{
    device.OnBulkWrite = [core, line = QByteArray()](FakeUsbDevice& d, const QByteArray& bytes) mutable {
        // The port's bulk writes carry their piece behind a length byte.
        const QByteArray payload = bytes.mid(1, uchar(bytes.at(0)));
        auto queue = [&d](const TSimAnswer& answer) {
            // The parts' delays are ignored; all parts go into one read.
            QByteArray all;
            for (const TSimPart& part : answer)
                all += part.Bytes;
            if (!all.isEmpty())
                d.QueueRead(all);
        };
        TSimAnswer reply;
        // In pass-through the whole payload goes to Raw and none of it is split into lines.
        if (core->Raw(payload, reply)) {
            queue(reply);
            return;
        }
        line += payload;
        // Each CR ends a line; any rest waits for the next write. Unknown lines queue nothing, as
        // there are no scripts here.
        for (qsizetype cr = line.indexOf('\r'); cr >= 0; cr = line.indexOf('\r')) {
            const QByteArray one = line.left(cr);
            line.remove(0, cr + 1);
            queue(core->Line(one));
        }
    };
}
