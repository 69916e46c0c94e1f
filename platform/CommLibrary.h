#pragma once
// The link layer under the serial and modem links: a stack of protocol
// layers named by a link identifier ("ASYNC/COM:3", "TRACE:x.LOG/ASYNC/COM:3"),
// reached through small integer handles. Serial lines run over POSIX termios;
// an AT modem is a plain serial stream (the program speaks AT itself).
// ISDN (CAPI), voice calls and the audio converters answer VErrNotAvailable.
//
// Every call comes from the main thread; nothing here blocks longer than a
// caller's own time-out, and reads never wait for data.
#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

namespace commlib {

// Texts handed back (parameter values, error texts) fit this buffer size,
// NUL included.
constexpr int TextBufferSize = 257;

// Error codes: every failing call returns one of these (all negative).
enum ErrorCode : qint32 {
    VErrBadHandle = -10001,      // the handle is not open
    VErrSyntax = -10002,         // the link identifier cannot be parsed
    VErrUnknownLayer = -10003,   // a layer name this layer does not know
    VErrNoDevice = -10004,       // the port number has no device, or the device is missing
    VErrDeviceOpen = -10005,     // the device exists but cannot be opened (busy, rights, no tty)
    VErrBadParameter = -10006,   // a parameter text or name that is not understood or not supported
    VErrUnknownCode = -10007,    // a control or status code that is not known
    VErrIO = -10008,             // the device failed or went away while in use
    VErrTimeout = -10009,        // Vwait: nothing happened in time
    VErrDialNoRejected = -10010, // the dial number was not accepted (dial-up links)
    VErrAlreadyGone = -10017,    // closing a dial-up connection the far end had already ended
    VErrNotAvailable = -10030,   // ISDN (CAPI), voice and audio conversion are not available here
};

// Event bits of Vsetevent and Vwait.
enum EventBit : qint32 {
    EvConnect = 1,
    EvCanRead = 2,
    EvCanWrite = 4,
    EvDisconnect = 8,
    EvError = 16,
    EvNonStd = 32,
    EvProtocol = 64,
};

// Control codes of Vctl.
enum ControlCode : qint32 {
    CtlSetupEvents = 0x202011,      // after opening; argument 1
    CtlDrainBeforeClose = 0x202012, // argument: time-out in ms
    CtlSetupLine = 0x202014,        // after the line settings of a fresh port; argument 0
    CtlDiscardInput = 0x202015,     // received bytes not yet read are dropped
    CtlWaitSent = 0x202017,         // argument: time-out in ms
};

// Status codes of Vstat.
enum StatusCode : qint32 {
    StatWaiting = 0x202001,     // bytes received and not yet read
    StatConnection = 0x20200F,  // bit 1 connected, bit 16 ended; negative = error
    StatUserPointer = 0x202020, // the user pointer registered through Vsetevent
};

// Connection state bits of StatConnection.
constexpr qint32 StateConnected = 1;
constexpr qint32 StateEnded = 16;

using EventHandler = void (*)(qint32 value, void* user);

// Opens a link; returns a handle of 1 or greater, or an error code.
qint32 Vopen(const char* linkIdentifier);
// Stacks the layers of linkIdentifier (no device layer) on the open link
// `underlying`; returns the new handle or an error code. Closing the new
// handle leaves the underlying link open.
qint32 Vpush(qint32 underlying, const char* linkIdentifier);
qint32 Vclose(qint32 handle);
// Applies "KEY=VALUE,KEY=VALUE" in order; a text with any item that is not
// understood changes nothing.
qint32 Vsetpar(qint32 handle, const char* parameters);
// Writes the current value of one parameter (SPEED, FRAME, FLOW, DTR, RTS,
// CTS) into `value` (TextBufferSize bytes). Returns 0 or an error code.
qint32 Vgetpar(qint32 handle, const char* name, char* value);
// Copies at most `max` received bytes; 0 when none is waiting. Never waits.
qint32 Vread(qint32 handle, void* buffer, qint32 max);
// Hands `count` bytes to the line in order; returns the count accepted.
qint32 Vwrite(qint32 handle, const void* buffer, qint32 count);
qint32 Vctl(qint32 handle, qint32 action, qint32 argument);
// Wide enough for StatUserPointer on 64-bit machines.
std::intptr_t Vstat(qint32 handle, qint32 action);
qint32 Vsetevent(qint32 handle, qint32 eventBit, EventHandler handler, void* user);
// Waits up to `timeoutMs` for an event in `eventMask` on any open link, calls
// the handlers registered for the events found and returns that link's handle;
// VErrTimeout when none came.
qint32 Vwait(qint32 eventMask, qint32 timeoutMs);
// Writes the text of the handle's last error into `text` (TextBufferSize
// bytes) and returns its code (0: none). For a negative handle, as a failed
// Vopen leaves it, the text explains that code.
qint32 Verror(qint32 handle, char* text);

// The termios c_cflag bits of a frame text ("8N1": data bits 7 or 8, parity
// N, E, O, M or S, stop bits 1 or 2) and back.
bool FrameToFlags(const QByteArray& frame, quint32& flags);
QByteArray FlagsToFrame(quint32 flags);

// Logger passwords and SIM PINs/PUKs in a command, replaced by asterisks up
// to the end of their line, for traces.
QByteArray MaskTraceSecrets(const QByteArray& bytes);

// The fixed text of an error code (without the details of the case).
const char* ErrorCodeText(qint32 code);

// Closes every link and forgets the last failure (the start state).
void ResetLinks();

} // namespace commlib
