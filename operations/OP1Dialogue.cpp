/*
 * Wraps one block-protocol dialogue over the shared TKomObj. The constructor sets the protocol and
 * cancel flags and sends the wake-up. Command passes commands through until the dialogue is
 * closed. Close sends "A" once and clears both flags. Drop clears them without sending. The
 * destructor calls Close, so an early exit still ends the dialogue.
 */
#include "operations/OP1Dialogue.h"

#include "comm/KomObj.h"

TOP1Dialogue::TOP1Dialogue(TKomObj& kom, bool endLeftOpenFirst) : kom_(kom)
{
    kom_.ProtokollIsOpen = true;
    kom_.OP1AbbruchFlag = false;
    if (kom_.KomTypIrDAxxx) {
        // IrDA wakes with "S" (ten tries, 1000 ms) and skips the ending of a dialogue left open.
        kom_.OP1Kommando("S", "*", {}, 10, 1000, nullptr);
        return;
    }
    if (endLeftOpenFirst && !kom_.ModemVerbindungAktiv) {
        kom_.OP1Kommando("A", "?", {}, 1, 300, nullptr);
        // Set again after the "A", whose outcome is ignored.
        kom_.ProtokollIsOpen = true;
    }
    kom_.OP1Kommando("S0001", "*", {}, -1, -1, nullptr);
}

TOP1Dialogue::~TOP1Dialogue()
{
    Close();
}

bool TOP1Dialogue::IsOpen() const
{
    return !closed_ && kom_.ProtokollIsOpen;
}

QByteArray TOP1Dialogue::Command(const QByteArray& command, const QByteArray& expected, int timeoutMs,
                                 int tries, QStatusBar* countdown)
{
    if (closed_)
        return {};
    return kom_.OP1Kommando(command, expected, {}, tries, timeoutMs, countdown);
}

TOP1DialogueEnd TOP1Dialogue::Close()
{
    if (closed_)
        return end_;
    closed_ = true;
    // Read before the flags are reset, so the result tells how the commands went.
    end_.ProtokollWasOpen = kom_.ProtokollIsOpen;
    end_.Cancelled = kom_.OP1AbbruchFlag;
    // The logger is told the dialogue ends even when a command failed or
    // the user cancelled, so it does not wait in the protocol.
    kom_.ProtokollIsOpen = true;
    kom_.OP1AbbruchFlag = false;
    kom_.OP1Kommando("A", "*", {}, 2, -1, nullptr);
    kom_.ProtokollIsOpen = false;
    kom_.OP1AbbruchFlag = false;
    return end_;
}

void TOP1Dialogue::Drop()
{
    if (closed_)
        return;
    closed_ = true;
    // Records the same as Close would, without sending "A".
    end_ = {kom_.ProtokollIsOpen, kom_.OP1AbbruchFlag};
    kom_.ProtokollIsOpen = false;
    kom_.OP1AbbruchFlag = false;
}
