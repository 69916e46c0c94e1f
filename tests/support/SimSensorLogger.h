#pragma once
// A logger of one of the sensor tool's three families in front of the
// simulated sensor bus. In command mode it answers "A" with "?08" (within
// a block-protocol dialogue, after "S0001", with "*"); its two
// transparent modes relay each line as a sensor command to one side of the
// bus (SDI-12 mode: the SDI-12 side, vendor mode: the RS-485 side) and write
// the answer out with the end mark "<cr><lf>" and the prompt; "quit" ends
// them. The pass-through commands answer "OK ..." and hand raw bytes on
// until a stop command comes.
//
// The bubbler logger (family 2) has a form of its own for the RS-485
// pass-through: "CL/TRANSP/RS485/2" answers "OK RS485 4800", and the stop
// command that ends it answers "RESET".
//
// The logic is the same over a pseudo-terminal (TSimSensorLogger, a peer
// of the shared simulated logger) and over the fake USB bus (the IP logger
// family's own port, AttachSimSensorLogger).
#include "SimPeer.h"
#include "SimSdi12Bus.h"

#include <QByteArray>
#include <QByteArrayList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

struct FakeUsbDevice;

class TSimSensorLoggerCore
{
public:
    enum class Mode { Command, Sdi12, Vendor, PassThrough };

    // Family 1 Brixomat (with its terminal letter), 2 Zelvane, 3 Korvo.
    TSimSensorLoggerCore(SimSdi12Bus& bus, int family, char terminalLetter = 'A');

    // The parts to send back for a line (CR stripped).
    TSimAnswer Line(const QByteArray& line);
    // Raw bytes in pass-through; false when the logger is not in pass-through.
    bool Raw(const QByteArray& bytes, TSimAnswer& reply);

    Mode CurrentMode() const;
    void SetMode(Mode mode);
    // The rate code of the last IP logger pass-through switch; -1 none.
    int LastBaudCode() const;
    // Pass-through bytes received, stop commands excluded.
    QByteArray PassedThrough() const;

    // Seconds the IP logger answers "-" after a transparent entry (a
    // measurement of its own), on the sensor tool's clock.
    int BusySeconds = 0;
    // Milliseconds of the sensor tool's clock per real millisecond.
    int ClockDivisor = 1;
    // The IP logger answers the entry with this text at once, no prompt.
    QByteArray EntryError;
    // The pass-through switch answers "ERROR".
    bool RefusePassThrough = false;
    // The vendor transparent mode is refused with "ERROR" (any family).
    bool RefuseVendorMode = false;
    // "quit" goes unanswered and the transparent mode stays.
    bool QuitUnconfirmed = false;
    // Nothing is answered at all.
    std::atomic<bool> Deaf{false};
    // Runs after a pass-through switch was answered (on the peer's thread).
    std::function<void()> OnPassThrough;
    // The device on the far side of the pass-through (a satellite
    // transmitter on COM1 or COM2): its reply to the bytes passed on.
    std::function<QByteArray(const QByteArray&)> PassThroughPeer;
    // Stop commands received in pass-through.
    int StopCommands() const;

private:
    TSimAnswer Relay(const QByteArray& line, SimSdi12Sensor::Side side);
    TSimAnswer Entry(Mode mode);
    int Scaled(double ms) const;

    SimSdi12Bus& bus_;
    int family_;
    char letter_;
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Command;
    int baudCode_ = -1;
    bool bubblerPassThrough_ = false; // stopped with "RESET"
    QByteArray passed_;
    QByteArray pending_;
    int stops_ = 0;
};

// The logger on a pseudo-terminal: a peer of the shared simulated logger,
// whose script answers the "CL/" commands this logger does not know.
class TSimSensorLogger : public TSimLogger
{
public:
    TSimSensorLogger(PtyPair& pty, SimSdi12Bus& bus, int family, char terminalLetter = 'A');
    ~TSimSensorLogger() override { Stop(); }

    TSimSensorLoggerCore Core;
    // The block-protocol wake-up ("S", "S0001") goes unanswered.
    std::atomic<bool> WakeUnanswered{false};

protected:
    void HandleLine(const QByteArray& line) override;
    bool TakeRaw(QByteArray& pending) override;

private:
    // A block-protocol dialogue is open: its closing "A" answers "*".
    bool dialogueOpen_ = false;
};

// The IP logger on a fake USB device: answers what the program writes.
void AttachSimSensorLogger(FakeUsbDevice& device, std::shared_ptr<TSimSensorLoggerCore> core);
