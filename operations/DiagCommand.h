#pragma once
// The diagnosis commands of the IP logger: one request in its IP form (a
// page of the logger's web server, or a "cl..." terminal command), sent
// over IP as it is or as a terminal request, over a serial, USB or modem
// link as a command of the command language, with the answer's end line,
// the time-out and the start time of event requests filled in.
#include <QByteArray>
#include <QDateTime>
#include <functional>

class TKomObj;

// The PC clock the diagnosis reads (tests put a fixed time here).
extern std::function<QDateTime()> DiagClock;

// Whether the serial answer ends with "DONE\r\n".
bool CommandNeedsDone(const QByteArray& command);
// The serial form of a command given in its IP form.
QByteArray MapDiagCommandToSerial(const QByteArray& command);
// ".24h." replaced by the time one day before the PC clock, as
// "YYYYMMDDhhnnss", preceded by "?start=" on an IP link.
QByteArray ExpandStartTime(const QByteArray& command, bool ipLink);
// The PC clock as "YYYYMMDDhhnnss", the form of the event requests.
QByteArray DiagTimeText(const QDateTime& t);

// Seconds the serial link waits for an answer that ends with "DONE\r\n": the
// time 600000 characters of ten bits take at the port's rate, 60 s on USB,
// 180 s more for "LH".
int DiagSerialTimeoutSeconds(const QByteArray& serialCommand, int baudrate, bool usbLink);
// The same for the link the communication object has open.
int DiagSerialTimeoutSeconds(const TKomObj& kom, const QByteArray& serialCommand);

// What one command becomes on the open link.
struct TDiagRequest
{
    bool IPLink = false;
    QByteArray Request;     // the page with its query, or the serial command
    bool NeedsDone = false; // serial: the answer ends with "DONE\r\n"
    int TimeoutMs = 0;      // serial: the wait for the answer
};
TDiagRequest DiagRequestFor(const TKomObj& kom, const QByteArray& command, bool mapToSerial);

// Sends one command over the open link; answer is what came back: the page,
// the error text of a failed request, the serial answer or empty.
void DiagCommand(TKomObj& kom, const QByteArray& command, bool mapToSerial, QByteArray& answer);
