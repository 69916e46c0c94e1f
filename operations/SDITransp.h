#pragma once
// The bubbler sensor behind the bubbler logger, reached through the
// logger's vendor SDI-12 transparent mode: "ZAVSDI/TRANSP" switches the
// logger into the mode, sensor commands go out as plain lines ("0" +
// command + CR), the logger writes the sensor's answer with its line end
// spelled out ("<cr><lf>"), and "quit" ends the mode. Each operation enters
// and leaves the mode itself.
#include <QByteArray>

class TKomObj;

// The service window shows each command sent and what came instead of an
// answer; the access finds it as the window of operation 23.
class TSDITranspMonitor
{
public:
    virtual ~TSDITranspMonitor() = default;
    virtual void ShowStatus(const QByteArray& text) = 0;
};

// What ParseSDIInt gives for an answer without a number.
constexpr int SDINoNumber = -9999999;

// Every wait of the transparent-mode access is divided by this (tests run
// the sensor's time-outs faster); 1 in the program.
extern int SDITranspTimeDivisor;
// Waits ms / SDITranspTimeDivisor, letting window messages through.
void SDITranspWait(int ms);

// Enters the transparent mode; false after its message (link not open, mode refused).
bool OpenSDITransp(TKomObj& kom);
// Leaves the mode with up to `tries` quit lines; after ten vain tries says so.
void CloseSDITransp(TKomObj& kom, int tries);
// One sensor command inside an open mode, three attempts; the answer from
// its first "0" on, empty when none came.
QByteArray SDITranspSend(TKomObj& kom, const QByteArray& command);
// Open, send, close; empty (after "Command ... not successful!") when the
// sensor did not answer.
QByteArray SDITranspRequest(TKomObj& kom, const QByteArray& command);

// The characters after the first "0" of the answer up to the first "<" as
// an integer; SDINoNumber when there is no "0" or they are no integer.
int ParseSDIInt(const QByteArray& answer);
// The same characters as text; empty when there is no "0".
QByteArray ParseSDIText(const QByteArray& answer);
