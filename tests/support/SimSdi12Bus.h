#pragma once
// A simulated SDI-12 / RS-485 sensor bus on the far end of a pseudo-terminal.
// It runs in its own thread, so it answers while the code under test
// busy-waits. Sensors sit at an address on one side of the adapter; the side
// that listens follows the adapter's RTS line (on: SDI-12, off: RS-485).
// What a pseudo-terminal cannot carry (break, RTS, DTR, CTS) reaches the bus
// through the adapter's line seam, which records it here.
//
// Commands are heard after a break, at 1200 baud 7E1 (the rate read back
// from the pseudo-terminal, the frame handed over by the seam), and answered
// with CR LF. Commands the bus does not know
// go to a sensor's Extra handler, which later tests use for their own
// protocol steps.
#include "PtyPair.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct SimSdi12Faults
{
    bool OtherAddress = false;     // answers carry another address
    bool Noise = false;            // NUL and 0xFF between the characters
    bool WrongCrc = false;         // data answers after MC/CC/RC carry a wrong CRC
    bool LettersInTime = false;    // the time field of M/C/V answers holds letters
    bool NoLineFeed = false;       // answers end with CR only
    bool Silent = false;           // no answer at all
    int DelayMs = 0;               // answers start this late after the command
    int SilentData = -1;           // the data command of this index goes unanswered
    bool NoServiceRequest = false; // M measurements never send their service request
    int ServiceRequestMs = -1;     // the service request this soon, whatever was announced
    bool SilentIdent = false;      // the identification "I" goes unanswered
    // Answered to aAb! in place of the new address, which then stays as it was.
    QByteArray AddressChangeAnswer = {};
};

struct SimSdi12Sensor
{
    enum class Side { Sdi12, Rs485 };

    char Address = '0';
    Side BusSide = Side::Sdi12;
    // The identification after the address: version, vendor (8), model (6),
    // model version (3), optional serial.
    QByteArray Ident = "13ZAV-SENSTEST01100SN4711";
    // Seconds announced by M, C and V; values announced by M and C.
    int MeasureSeconds = 1;
    int ValueCount = 2;
    // The data answers after the address: D0 .. D9 and R0 .. R9.
    QList<QByteArray> Data = {"+1.25-3.5"};
    QList<QByteArray> Continuous = {"+21.7"};
    // Metadata answers after the address by number: IM_001 -> ",TA,degC,air;".
    QMap<int, QByteArray> Metadata;
    SimSdi12Faults Faults;
    // Answers (without address and CR LF) commands the bus does not know;
    // the body is the command without address and "!".
    std::function<std::optional<QByteArray>(const QByteArray& body)> Extra;
    // Called on the bus's thread before an M, C or V is answered; may change
    // the sensor (its data, timing, value count). False: no answer.
    std::function<bool(SimSdi12Sensor& sensor)> BeforeMeasure;
    // Called on the bus's thread when a data command D0 .. D9 arrives.
    std::function<void(SimSdi12Sensor& sensor, int index)> OnData;
};

class SimSdi12Bus
{
public:
    SimSdi12Bus();
    ~SimSdi12Bus();
    SimSdi12Bus(const SimSdi12Bus&) = delete;
    SimSdi12Bus& operator=(const SimSdi12Bus&) = delete;

    bool ok() const { return pty_.ok(); }
    // The adapter's tty for the code under test.
    QString DevicePath() const { return pty_.slavePath(); }

    // Sensors may be added and changed while the bus runs.
    void AddSensor(const SimSdi12Sensor& sensor);
    void ChangeSensor(char address, const std::function<void(SimSdi12Sensor&)>& change);
    QList<SimSdi12Sensor> Sensors() const;

    // Without a break before it a command is not heard (default on).
    void SetRequireBreak(bool on);
    // Paces answers: each character after this many ms (0: all at once).
    void SetCharDelayMs(double ms);
    // While the line is away from the sensor bus's settings (a transfer at
    // 8N1), what arrives goes to this handler and its result goes back on
    // the line: a bootloader, an XMODEM peer.
    void SetRawHandler(std::function<QByteArray(const QByteArray& bytes)> handler);
    // Asked on every turn of the bus while the line is away from the sensor
    // bus's settings; what it returns goes on the line (a receiver's "C").
    void SetRawIdle(std::function<QByteArray()> idle);
    // Writes bytes on the line as a sensor would, unasked.
    void Inject(const QByteArray& bytes, int delayMs = 0);

    // A command ("!" included) that reaches one side of the bus another way
    // than through the adapter's line (a logger's transparent mode): the
    // answer line as the sensors put it on the bus, when any.
    struct Relayed
    {
        QByteArray Line;              // CR LF included
        double DelayMs = 0;           // after the command
        double ServiceRequestMs = -1; // the service request after the command; -1 none
    };
    std::optional<Relayed> Relay(const QByteArray& command, SimSdi12Sensor::Side side);

    // The seam's side of the line.
    void SetBreak(bool on);
    void SetRts(bool on);
    void SetDtr(bool on);
    void SetCts(bool on);
    // Linux pseudo-terminals keep 8 data bits without parity whatever is
    // asked, so the frame comes through the seam; the baud rate is read
    // back from the pseudo-terminal.
    void SetFrame(int dataBits, char parity, int stopBits);
    bool Rts() const;
    bool Dtr() const;
    bool Cts() const;

    struct Break
    {
        double StartMs;
        double LengthMs; // negative while it lasts
    };
    struct Command
    {
        double AtMs;      // when its "!" came
        QByteArray Bytes; // as received, "!" included
        bool Heard;       // a sensor could take it (break, line settings)
        bool Rts;
    };
    struct Line
    {
        int Baud;
        int DataBits;
        char Parity; // 'N', 'E', 'O'
        int StopBits;
    };
    QList<Break> Breaks() const;
    QList<Command> Commands() const;
    // The commands' bytes alone, in order.
    QList<QByteArray> CommandTexts() const;
    // Waits until `count` commands came (or `timeoutMs` passed).
    bool WaitForCommands(int count, int timeoutMs = 5000) const;
    QList<bool> RtsHistory() const;
    QList<bool> DtrHistory() const;
    // The line settings the code under test left on the tty.
    Line LineSettings() const;
    // The settings under which the raw handler took bytes, each change once.
    QList<Line> RawLines() const;
    // ms on the bus's clock (the same for every record).
    static double NowMs();

private:
    struct Pending
    {
        double DueMs;
        QByteArray Bytes;
    };

    void Run();
    void TakeWaiting();
    void Take(const QByteArray& bytes);
    void Handle(const QByteArray& command);
    std::optional<Relayed> AnswerLocked(const QByteArray& command, SimSdi12Sensor::Side side);
    std::optional<QByteArray> Answer(SimSdi12Sensor& sensor, const QByteArray& body, bool& serviceRequest);
    QByteArray Dress(const SimSdi12Sensor& sensor, QByteArray answer, bool withCrc) const;
    void Queue(double dueMs, const QByteArray& bytes);
    void Flush();
    bool LineIsSdi12() const;
    Line LineLocked() const;

    PtyPair pty_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QList<SimSdi12Sensor> sensors_;
    QMap<char, bool> crcNext_; // per address: D answers carry a CRC
    QList<Break> breaks_;
    QList<Command> commands_;
    QList<bool> rtsHistory_, dtrHistory_;
    std::deque<Pending> pending_;
    QByteArray received_;
    bool rts_ = false, dtr_ = false, cts_ = false;
    int dataBits_ = 8, stopBits_ = 1;
    char parity_ = 'N';
    bool requireBreak_ = true;
    bool breakSinceCommand_ = false;
    double charDelayMs_ = 0;
    std::function<QByteArray(const QByteArray&)> rawHandler_;
    std::function<QByteArray()> rawIdle_;
    QList<Line> rawLines_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
