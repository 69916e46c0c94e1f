#pragma once
// Simulated peers on the far end of a pseudo-terminal, each on its own test
// thread: a logger that speaks the command language and an AT modem. The
// code under test opens the pty's slave side as its COM port.
//
// Answers are scripts: for a request, a list of parts, each sent after its
// pause, so a test can shape busy and propeller lines, multi-line answers
// with gaps, end strings and STX/ETX blocks. Later protocols (block
// protocol, XMODEM, terminal) extend the peers by their HandleLine hooks.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QMap>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class PtyPair;

// One piece of an answer: `Bytes` sent after `PauseMs`. A `Held` piece
// waits, after its pause, for the test's Release(): a line that must come
// too late for the program's wait comes after that wait has ended, however
// slow the machine.
struct TSimPart
{
    int PauseMs = 0;
    QByteArray Bytes;
    bool Held = false;
};
using TSimAnswer = QList<TSimPart>;

// An answer sent at once.
inline TSimAnswer SimAnswer(const QByteArray& bytes)
{
    return {{0, bytes}};
}

// Runs a peer loop on the pty's master side until stopped.
class TSimPeer
{
public:
    explicit TSimPeer(PtyPair& pty);
    // Derived peers stop the thread in their own destructor.
    virtual ~TSimPeer();
    TSimPeer(const TSimPeer&) = delete;
    TSimPeer& operator=(const TSimPeer&) = delete;

    void Start();
    void Stop();

    // Everything the program sent, in order.
    QByteArray Received() const;
    // The lines (up to CR, without it) the peer took as requests.
    QByteArrayList Requests() const;
    // The line speed the program set on its side; 0 when unknown.
    int LineSpeed() const;
    // Lets the next held piece go and returns once the program's side of
    // the line can read it (false when that did not happen within seconds).
    bool Release();

protected:
    // A complete line (CR stripped) arrived; answer through Send.
    virtual void HandleLine(const QByteArray& line) = 0;
    // Bytes that come before a line and are not part of it (wake-up bytes).
    virtual bool TakeLoose(char c)
    {
        Q_UNUSED(c);
        return false;
    }
    // Input is taken only while this holds (a logger deaf at the wrong rate).
    virtual bool Hears() const { return true; }
    // Raw bytes before they are split into lines; true when taken here.
    virtual bool TakeRaw(QByteArray& pending)
    {
        Q_UNUSED(pending);
        return false;
    }
    void Send(const TSimAnswer& answer);
    void Note(const QByteArray& line);
    bool Stopping() const { return stop_; }

    PtyPair& pty_;

private:
    void Loop();

    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Input taken and not answered yet (pauses of an answer do not count).
    std::atomic<bool> busy_{false};
    std::atomic<int> released_{0};
    std::atomic<int> heldSent_{0};
    mutable std::mutex mutex_;
    QByteArray received_;
    QByteArrayList requests_;
};

// One block of the older block protocol as a logger sends it: the body's
// items, then the K23 check item (block counter, check value over the block
// with the value blanked: 16-bit sum, or the byte-swapped CRC-16 in CRC
// mode; `checkDelta` spoils it) and CR. The last block carries "1" before
// the CR.
QByteArray SimOp1Block(const QByteArray& body, int counter, bool last, bool crcMode, int checkDelta = 0);

// A logger: "A" + CR answers the prompt, "CL/" + command + CR the script's
// answer for the command (the default for commands not in the script), a
// bare CR the answer for "". CAN and its complement wake it up. Scripts are
// set before Start: the peer's thread reads them.
class TSimLogger : public TSimPeer
{
public:
    using TSimPeer::TSimPeer;
    // The thread stops before the script goes.
    ~TSimLogger() override { Stop(); }

    // Answer per command (without "CL/").
    QMap<QByteArray, TSimAnswer> Script;
    // Further answers per command, used in turn before the script's one.
    QMap<QByteArray, QList<TSimAnswer>> Sequence;
    TSimAnswer DefaultAnswer = SimAnswer("ERROR\r\n");
    TSimAnswer WakeAnswer = SimAnswer("*\r\n");
    // The rate the logger listens at; 0 any.
    int Baudrate = 0;
    // CAN bytes and their complements received.
    std::atomic<int> WakeBytes{0};

    // Block protocol: "S" and "S0001" answer "*"; a request listed here
    // starts its answer, and every "*" or "?" after it gets the next entry
    // (the last one again once the list is used up).
    QMap<QByteArray, QList<QByteArray>> BlockAnswers;
    // Answers to lines without "CL/" (boot loaders, addresses).
    QMap<QByteArray, TSimAnswer> RawScript;
    // Runs on the peer's thread after a command (without "CL/") or a raw
    // line was answered: the transfers that follow a command run here.
    std::function<void(const QByteArray& line)> AfterAnswer;

protected:
    void HandleLine(const QByteArray& line) override;
    bool TakeLoose(char c) override;
    bool Hears() const override;

private:
    void SendNextBlock();
    QList<QByteArray> pendingBlocks_;
    QByteArray lastBlock_;
};

// An AT modem: result codes in verbose form, "+++" back to command mode,
// silence when told. Once connected, lines go to the far end's handler.
class TSimModem : public TSimPeer
{
public:
    using TSimPeer::TSimPeer;
    ~TSimModem() override { Stop(); }

    // Result per command ("OK" when not listed); a dial command matches the
    // key "ATD" by its prefix "ATX?DT".
    QMap<QByteArray, QByteArray> Results;
    QByteArray DialResult = "CONNECT 19200";
    // The modem says nothing at all.
    std::atomic<bool> Silent{false};
    // Pause before a result, as a modem takes time to dial.
    int ResultPauseMs = 0;
    // Data mode: the far end's answer to a line.
    std::function<TSimAnswer(const QByteArray&)> FarEnd;

    bool Connected() const { return connected_; }
    QByteArray Dialled() const;
    int HangUps() const { return hangUps_; }

protected:
    void HandleLine(const QByteArray& line) override;
    bool TakeRaw(QByteArray& pending) override;

private:
    void Result(const QByteArray& code);
    std::atomic<bool> connected_{false};
    std::atomic<int> hangUps_{0};
    mutable std::mutex dialMutex_;
    QByteArray dialled_;
};
