#pragma once
// One block-protocol dialogue of the online windows with an older logger:
// the protocol flags set, the logger woken with "S" (IrDA) or "S0001", the
// value or store commands, then "A" with both flags cleared. While it runs
// a window's end button only asks the running command to stop
// (OP1AbbruchFlag).
#include <QByteArray>

class QStatusBar;
class TKomObj;

// How the dialogue ended, as the flags stood before the closing "A".
struct TOP1DialogueEnd
{
    bool ProtokollWasOpen = false; // every command got its answer
    bool Cancelled = false;        // the user stopped a command
};

class TOP1Dialogue
{
public:
    // Wakes the logger. With endLeftOpenFirst a dialogue a former run left
    // open is ended first with "A" (one short try, outcome ignored) unless
    // a modem connection is up.
    explicit TOP1Dialogue(TKomObj& kom, bool endLeftOpenFirst = false);
    // Closes the dialogue when the owner did not (an error left early).
    ~TOP1Dialogue();
    TOP1Dialogue(const TOP1Dialogue&) = delete;
    TOP1Dialogue& operator=(const TOP1Dialogue&) = delete;

    // The logger answered the wake-up and no command has failed since.
    bool IsOpen() const;
    // One command (TKomObj::OP1Kommando: tries -1 and time-out below 1 are
    // the object's defaults); empty when it failed or the dialogue is closed.
    QByteArray Command(const QByteArray& command, const QByteArray& expected, int timeoutMs, int tries,
                       QStatusBar* countdown = nullptr);
    // "A" with two tries whatever the commands left; afterwards both flags
    // are cleared. Only the first call sends.
    TOP1DialogueEnd Close();
    // Ends without "A" (the logger never answered the wake-up): flags cleared.
    void Drop();

private:
    TKomObj& kom_;
    bool closed_ = false;
    TOP1DialogueEnd end_;
};
