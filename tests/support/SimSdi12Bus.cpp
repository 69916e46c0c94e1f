/*
 * Simulates an SDI-12 / RS-485 sensor bus behind a pseudo-terminal. A background thread polls the
 * master side and splits incoming bytes into commands ending in "!". Sensors whose side and
 * address match build answers, which are queued with a due time and written once that time has
 * passed. One mutex guards all shared state: public methods take it, while the private helpers run
 * with it already held. Break, RTS, DTR and the frame arrive through setters, since the
 * pseudo-terminal cannot carry them, and the baud rate is read back from the tty. Off 1200 7E1,
 * the raw handler and idle callback replace the command parser.
 */
#include "SimSdi12Bus.h"

#include "PeerActivity.h"

#include "platform/SerialLine.h"

#include <chrono>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// SDI-12's CRC-16 (reflected 0xA001, start 0) and its three characters.
QByteArray CrcChars(const QByteArray& bytes)
{
    // Each byte is XORed into the low byte, then shifted out bit by bit, XORing 0xA001 whenever
    // the bit shifted out was 1.
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    // The 16 bits split 4 + 6 + 6, each ORed with 0x40 so it is printable; a CRC of 0 gives "@@@".
    QByteArray s;
    s += char(0x40 | (crc >> 12));
    s += char(0x40 | ((crc >> 6) & 0x3F));
    s += char(0x40 | (crc & 0x3F));
    return s;
}

// "M", "MC3", "C", "CC", "V": the measurement kind, with CRC or not.
bool ParseMeasure(const QByteArray& body, char& kind, bool& withCrc)
{
    // Accepts a kind letter, an optional C and then one digit 1..9; V takes no suffix. "MC3" gives
    // M with CRC, "M0" and "VC" are refused, and "CC" gives C with CRC.
    if (body.isEmpty() || (body[0] != 'M' && body[0] != 'C' && body[0] != 'V'))
        return false;
    kind = body[0];
    QByteArray rest = body.mid(1);
    withCrc = kind != 'V' && rest.startsWith('C');
    if (withCrc)
        rest = rest.mid(1);
    return kind == 'V' ? rest.isEmpty()
                       : (rest.isEmpty() || (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9'));
}

// "D3" -> 3, "R0" / "RC0" -> 0 (withCrc); -1 for anything else.
int ParseIndexed(const QByteArray& body, char letter, bool allowCrc, bool& withCrc)
{
    // Cleared first, so every -1 return leaves withCrc false. "RC0" with allowCrc gives 0 and sets
    // withCrc; "D10" gives -1 because only one digit is taken.
    withCrc = false;
    if (body.size() < 2 || body[0] != letter)
        return -1;
    QByteArray rest = body.mid(1);
    if (allowCrc && rest.startsWith('C')) {
        withCrc = true;
        rest = rest.mid(1);
    }
    return rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9' ? rest[0] - '0' : -1;
}

// The new address that an aAb! command may set: ASCII digits and letters only.
bool ValidAddress(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

SimSdi12Bus::SimSdi12Bus()
{
    // Without a pseudo-terminal no thread starts and no activity probe is added; ok() reports
    // false.
    if (!pty_.ok())
        return;
    thread_ = std::thread([this] { Run(); });
    // Busy while a command waits to be read or an answer is due and not on
    // the line yet.
    peer_activity::Add(this, [this] {
        // The probe takes the mutex itself for the pending list, but checks the master's unread
        // input first, without it.
        if (peer_activity::HasInput(pty_.masterFd()))
            return true;
        std::lock_guard lock(mutex_);
        const double now = NowMs();
        for (const auto& p : pending_)
            if (p.DueMs <= now)
                return true;
        return false;
    });
}

SimSdi12Bus::~SimSdi12Bus()
{
    // The probe goes first, then Run sees stop_ within one 1 ms poll turn, so the join returns
    // promptly.
    peer_activity::Remove(this);
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

double SimSdi12Bus::NowMs()
{
    // Every record, due time and Break uses this steady clock in fractional ms, so they compare
    // directly.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return double(ns) / 1e6;
}

void SimSdi12Bus::AddSensor(const SimSdi12Sensor& sensor)
{
    std::lock_guard lock(mutex_);
    // Duplicate addresses are allowed; such sensors then answer together and garble each other.
    sensors_.append(sensor);
}

void SimSdi12Bus::ChangeSensor(char address, const std::function<void(SimSdi12Sensor&)>& change)
{
    std::lock_guard lock(mutex_);
    // Every sensor with that address is changed; none when the address is unknown.
    for (SimSdi12Sensor& s : sensors_)
        if (s.Address == address)
            change(s);
}

QList<SimSdi12Sensor> SimSdi12Bus::Sensors() const
{
    std::lock_guard lock(mutex_);
    return sensors_;
}

void SimSdi12Bus::SetRequireBreak(bool on)
{
    std::lock_guard lock(mutex_);
    requireBreak_ = on;
}

void SimSdi12Bus::SetCharDelayMs(double ms)
{
    std::lock_guard lock(mutex_);
    charDelayMs_ = ms;
}

void SimSdi12Bus::Inject(const QByteArray& bytes, int delayMs)
{
    std::lock_guard lock(mutex_);
    // Queued like an answer, so the per-character delay applies to it too.
    Queue(NowMs() + delayMs, bytes);
}

void SimSdi12Bus::SetBreak(bool on)
{
    std::lock_guard lock(mutex_);
    // What was written before the break counts before it, even when this
    // thread had no time to read it yet.
    TakeWaiting();
    const double now = NowMs();
    if (on) {
        // A repeated "on" opens another record; an "off" without an open break records nothing.
        breaks_.append({now, -1});
    } else if (!breaks_.isEmpty() && breaks_.last().LengthMs < 0) {
        breaks_.last().LengthMs = now - breaks_.last().StartMs;
        // A break wakes the sensors; what came before it is dropped.
        breakSinceCommand_ = true;
        received_.clear();
    }
}

void SimSdi12Bus::SetRts(bool on)
{
    std::lock_guard lock(mutex_);
    // Every call is recorded, even one that does not change the line.
    rts_ = on;
    rtsHistory_.append(on);
}

void SimSdi12Bus::SetDtr(bool on)
{
    std::lock_guard lock(mutex_);
    dtr_ = on;
    dtrHistory_.append(on);
}

void SimSdi12Bus::SetCts(bool on)
{
    std::lock_guard lock(mutex_);
    // CTS keeps no history, unlike RTS and DTR.
    cts_ = on;
}

bool SimSdi12Bus::Rts() const
{
    std::lock_guard lock(mutex_);
    return rts_;
}

bool SimSdi12Bus::Dtr() const
{
    std::lock_guard lock(mutex_);
    return dtr_;
}

bool SimSdi12Bus::Cts() const
{
    std::lock_guard lock(mutex_);
    return cts_;
}

QList<SimSdi12Bus::Break> SimSdi12Bus::Breaks() const
{
    std::lock_guard lock(mutex_);
    return breaks_;
}

QList<SimSdi12Bus::Command> SimSdi12Bus::Commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

QList<QByteArray> SimSdi12Bus::CommandTexts() const
{
    QList<QByteArray> texts;
    // Commands() copies the list under the lock once; the loop runs on that copy.
    for (const Command& c : Commands())
        texts.append(c.Bytes);
    return texts;
}

bool SimSdi12Bus::WaitForCommands(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // Returns true at once if enough commands exist, otherwise on the first notify_all (from
    // Handle or Relay) that reaches the count; false after the timeout.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return commands_.size() >= count; });
}

QList<bool> SimSdi12Bus::RtsHistory() const
{
    std::lock_guard lock(mutex_);
    return rtsHistory_;
}

QList<bool> SimSdi12Bus::DtrHistory() const
{
    std::lock_guard lock(mutex_);
    return dtrHistory_;
}

void SimSdi12Bus::SetFrame(int dataBits, char parity, int stopBits)
{
    std::lock_guard lock(mutex_);
    // Until this is called the frame is 8N1, so LineIsSdi12 stays false and no command is heard.
    dataBits_ = dataBits;
    parity_ = parity;
    stopBits_ = stopBits;
}

SimSdi12Bus::Line SimSdi12Bus::LineSettings() const
{
    std::lock_guard lock(mutex_);
    return LineLocked();
}

SimSdi12Bus::Line SimSdi12Bus::LineLocked() const
{
    // The baud rate is queried from the slave tty on each call, so a rate change by the code under
    // test shows at once.
    return {platform::SerialSpeed(pty_.slaveFd()), dataBits_, parity_, stopBits_};
}

bool SimSdi12Bus::LineIsSdi12() const
{
    const Line l = LineLocked();
    // All four must match; 1200 baud at 8N1 is not SDI-12.
    return l.Baud == 1200 && l.DataBits == 7 && l.Parity == 'E' && l.StopBits == 1;
}

void SimSdi12Bus::Run()
{
    // A sensor answers in time even while the code under test busy-waits at
    // raised priority; best effort where the system permits.
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), -20);
    // The 1 ms poll timeout bounds how late a due answer goes out when no input arrives.
    while (!stop_) {
        pollfd p{pty_.masterFd(), POLLIN, 0};
        ::poll(&p, 1, 1);
        std::lock_guard lock(mutex_);
        TakeWaiting();
        // The idle callback runs only off SDI-12 settings; an empty result queues nothing.
        if (rawIdle_ && !LineIsSdi12()) {
            const QByteArray bytes = rawIdle_();
            if (!bytes.isEmpty())
                Queue(NowMs(), bytes);
        }
        Flush();
    }
}

void SimSdi12Bus::TakeWaiting()
{
    const QByteArray bytes = pty_.readAvailable();
    if (!bytes.isEmpty())
        Take(bytes);
}

void SimSdi12Bus::SetRawHandler(std::function<QByteArray(const QByteArray& bytes)> handler)
{
    std::lock_guard lock(mutex_);
    // Handlers and sensor callbacks run on the bus thread with the mutex held, so they must not
    // call the bus's locking methods, or the same thread would lock a std::mutex twice.
    rawHandler_ = std::move(handler);
}

void SimSdi12Bus::SetRawIdle(std::function<QByteArray()> idle)
{
    std::lock_guard lock(mutex_);
    rawIdle_ = std::move(idle);
}

QList<SimSdi12Bus::Line> SimSdi12Bus::RawLines() const
{
    std::lock_guard lock(mutex_);
    return rawLines_;
}

void SimSdi12Bus::Take(const QByteArray& bytes)
{
    if (rawHandler_ && !LineIsSdi12()) {
        const Line line = LineLocked();
        // A record is added only when a field differs from the last one; two 115200 8N1 batches
        // give one record.
        if (rawLines_.isEmpty() || rawLines_.last().Baud != line.Baud ||
            rawLines_.last().DataBits != line.DataBits || rawLines_.last().Parity != line.Parity ||
            rawLines_.last().StopBits != line.StopBits)
            rawLines_.append(line);
        const QByteArray reply = rawHandler_(bytes);
        if (!reply.isEmpty())
            Queue(NowMs(), reply);
        return;
    }
    // Bytes gather in received_ across calls and each "!" ends one command: "0M!0D0!" gives two,
    // and a tail without "!" waits. Off SDI-12 without a raw handler, commands still land here but
    // are not heard.
    for (const char c : bytes) {
        received_.append(c);
        if (c == '!') {
            const QByteArray command = received_;
            received_.clear();
            Handle(command);
        }
    }
}

void SimSdi12Bus::Handle(const QByteArray& command)
{
    // Every command is recorded, heard or not; hearing needs a break since the last command
    // (unless that rule is off) and SDI-12 settings.
    const bool heard = (!requireBreak_ || breakSinceCommand_) && LineIsSdi12();
    commands_.append({NowMs(), command, heard, rts_});
    // Cleared per command, so after break, "0M!", "0D0!" only the first is heard.
    breakSinceCommand_ = false;
    changed_.notify_all();
    if (!heard)
        return;
    // RTS on selects the SDI-12 side, off the RS-485 side.
    const SimSdi12Sensor::Side side = rts_ ? SimSdi12Sensor::Side::Sdi12 : SimSdi12Sensor::Side::Rs485;
    const double now = NowMs();
    if (const std::optional<Relayed> r = AnswerLocked(command, side)) {
        Queue(now + r->DelayMs, r->Line);
        if (r->ServiceRequestMs >= 0)
            Queue(now + r->ServiceRequestMs, QByteArray(1, command[0]) + "\r\n");
    }
}

std::optional<SimSdi12Bus::Relayed> SimSdi12Bus::Relay(const QByteArray& command, SimSdi12Sensor::Side side)
{
    std::lock_guard lock(mutex_);
    // Relayed commands skip the break and line checks and count as heard; RTS records the side.
    // The answer is returned, not queued.
    commands_.append({NowMs(), command, true, side == SimSdi12Sensor::Side::Sdi12});
    changed_.notify_all();
    return AnswerLocked(command, side);
}

std::optional<SimSdi12Bus::Relayed> SimSdi12Bus::AnswerLocked(const QByteArray& command,
                                                              SimSdi12Sensor::Side side)
{
    // The command needs an address and a final character; "0M!" gives address '0' and body "M".
    if (command.size() < 2)
        return std::nullopt;
    const char address = command[0];
    const QByteArray body = command.mid(1, command.size() - 2);

    // Every sensor that answers; more than one garble each other on the line.
    QList<QByteArray> answers;
    double delay = 0;
    double serviceRequest = -1;
    for (SimSdi12Sensor& s : sensors_) {
        // "?" matches every sensor on that side, but only as "?!" with an empty body.
        if (s.BusSide != side || (address != '?' && s.Address != address) ||
            (address == '?' && !body.isEmpty()))
            continue;
        if (s.Faults.Silent)
            continue;
        bool wantsServiceRequest = false;
        // Answer may change the address (aAb!) or run callbacks, so the CRC choice and Dress use
        // this copy from before.
        const SimSdi12Sensor before = s;
        std::optional<QByteArray> a = Answer(s, body, wantsServiceRequest);
        if (!a)
            continue;
        char kind = 0;
        bool withCrc = false;
        // A D answer carries a CRC when the sensor's last measurement asked for one (MC, CC); an R
        // answer only when the command itself is RC.
        const bool crcAnswer =
            (ParseIndexed(body, 'D', false, withCrc) >= 0 && crcNext_.value(before.Address)) ||
            (ParseIndexed(body, 'R', true, withCrc) >= 0 && withCrc);
        answers.append(Dress(before, *a, crcAnswer));
        // The line starts after the slowest answering sensor's delay.
        delay = qMax(delay, double(s.Faults.DelayMs));
        if (ParseMeasure(body, kind, withCrc))
            crcNext_[s.Address] = withCrc;
        if (wantsServiceRequest)
            serviceRequest = delay + (s.Faults.ServiceRequestMs >= 0 ? s.Faults.ServiceRequestMs
                                                                     : s.MeasureSeconds * 1000.0);
    }
    if (answers.isEmpty())
        return std::nullopt;
    // Garbling ANDs the answers byte by byte and appends a longer tail: '0' (0x30) AND '1' (0x31)
    // stays '0'.
    QByteArray line = answers[0];
    for (qsizetype i = 1; i < answers.size(); ++i) {
        for (qsizetype k = 0; k < answers[i].size(); ++k) {
            if (k < line.size())
                line[k] = char(line[k] & answers[i][k]);
            else
                line.append(answers[i][k]);
        }
    }
    return Relayed{line, delay, serviceRequest};
}

std::optional<QByteArray> SimSdi12Bus::Answer(SimSdi12Sensor& s, const QByteArray& body, bool& serviceRequest)
{
    const QByteArray a(1, s.Address);
    // An empty body (the acknowledge "a!") answers with the address alone.
    if (body.isEmpty())
        return a;
    if (body == "I")
        return s.Faults.SilentIdent ? std::nullopt : std::optional<QByteArray>(a + s.Ident);
    // "0A3!" moves the sensor to address '3' and answers "3"; an invalid new address gets no
    // answer.
    if (body.size() == 2 && body[0] == 'A') {
        if (!ValidAddress(body[1]))
            return std::nullopt;
        if (!s.Faults.AddressChangeAnswer.isEmpty())
            return a + s.Faults.AddressChangeAnswer;
        s.Address = body[1];
        return QByteArray(1, s.Address);
    }
    char kind = 0;
    bool withCrc = false;
    if (ParseMeasure(body, kind, withCrc)) {
        // BeforeMeasure runs before any field is read, so its changes show in this answer.
        if (s.BeforeMeasure && !s.BeforeMeasure(s))
            return std::nullopt;
        const QByteArray time = s.Faults.LettersInTime
                                    ? QByteArray("0A5")
                                    : QByteArray::number(s.MeasureSeconds).rightJustified(3, '0');
        // The count field is one digit for M and V and two for C, keeping only the last digits:
        // for M and C, 1 s and 2 values give "00012" and "000102"; 12 values under M give "2".
        const int width = kind == 'C' ? 2 : 1;
        // C, and M or V with the NoServiceRequest fault, send no service request.
        serviceRequest = kind != 'C' && !s.Faults.NoServiceRequest;
        return a + time + QByteArray::number(s.ValueCount).rightJustified(width, '0').right(width);
    }
    if (const int d = ParseIndexed(body, 'D', false, withCrc); d >= 0) {
        // OnData runs even for the silenced index, before the silence check.
        if (s.OnData)
            s.OnData(s, d);
        if (d == s.Faults.SilentData)
            return std::nullopt;
        // An index past the list gives an empty value, so the answer is the address alone.
        return a + s.Data.value(d);
    }
    if (const int r = ParseIndexed(body, 'R', true, withCrc); r >= 0)
        return a + s.Continuous.value(r);
    // "IM_001" reads key 1; a missing key answers with the address alone.
    if (body.startsWith("IM_") && body.size() == 6)
        return a + s.Metadata.value(body.mid(3).toInt());
    // With three metadata entries, "IM" answers "a00003".
    if (body == "IM" || body == "IMC")
        return a + "000" + QByteArray::number(s.Metadata.size()).rightJustified(2, '0');
    // Extra is asked last, only for bodies none of the above took.
    if (s.Extra) {
        if (std::optional<QByteArray> extra = s.Extra(body))
            return a + *extra;
    }
    return std::nullopt;
}

QByteArray SimSdi12Bus::Dress(const SimSdi12Sensor& s, QByteArray answer, bool withCrc) const
{
    if (withCrc) {
        // The CRC covers address and answer, before the address fault and CR LF.
        QByteArray crc = CrcChars(answer);
        if (s.Faults.WrongCrc)
            crc[2] = char(crc[2] == 'A' ? 'B' : 'A');
        answer += crc;
    }
    if (s.Faults.OtherAddress && !answer.isEmpty())
        answer[0] = answer[0] == '9' ? '8' : char(answer[0] + 1);
    answer += s.Faults.NoLineFeed ? "\r" : "\r\n";
    if (!s.Faults.Noise)
        return answer;
    QByteArray noisy;
    // NUL and 0xFF alternate between characters: "0\r\n" becomes "0", NUL, CR, 0xFF, LF.
    for (qsizetype i = 0; i < answer.size(); ++i) {
        noisy += answer[i];
        if (i + 1 < answer.size())
            noisy += (i % 2 == 0) ? '\0' : '\xFF';
    }
    return noisy;
}

void SimSdi12Bus::Queue(double dueMs, const QByteArray& bytes)
{
    if (charDelayMs_ <= 0) {
        pending_.push_back({dueMs, bytes});
        return;
    }
    // With a per-character delay each byte is its own piece: three bytes due at 100 with 10 ms go
    // out at 100, 110 and 120.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        pending_.push_back({dueMs + double(i) * charDelayMs_, bytes.mid(i, 1)});
}

void SimSdi12Bus::Flush()
{
    const double now = NowMs();
    QByteArray out;
    // Due pieces are written in queue order, not sorted by due time, in a single write per turn.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->DueMs <= now) {
            out += it->Bytes;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (!out.isEmpty())
        pty_.write(out);
}
