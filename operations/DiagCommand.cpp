/*
 * Turns one diagnosis command given in its IP form into the request for the open link and sends
 * it. DiagRequestFor decides everything: on IP, pages go as they are and other commands as
 * terminal requests; on other links the command is mapped if asked, and the answer's end line and
 * the wait are set. ExpandStartTime puts the time one day before DiagClock in place of ".24h." on
 * both paths. DiagCommand then sends over HTTPPortGet or BrixCommand.
 */
#include "operations/DiagCommand.h"

#include "comm/KomObj.h"

// Local time, so event start times are in the PC's local time.
std::function<QDateTime()> DiagClock = [] { return QDateTime::currentDateTime(); };

namespace {

const char* const Placeholder = ".24h.";

bool IsPageRequest(const QByteArray& command)
{
    return command.contains(".html") || command.contains(".xml");
}

} // namespace

bool CommandNeedsDone(const QByteArray& command)
{
    const QByteArray c = command.toUpper();
    // Exact matches after upper-casing: "clrtcget" needs no "DONE", "getevents.html" does, and so
    // does any command not containing "GETDATETIME".
    for (const char* shortAnswer :
         {"CLDEVICE", "CLCOMPILE", "CLRTCGET", "CLSLOT", "CLSCAN", "CLFACTORY", "CLMACGET", "CLERROR"})
        if (c == shortAnswer)
            return false;
    return !c.contains("GETDATETIME");
}

QByteArray MapDiagCommandToSerial(const QByteArray& command)
{
    static const struct
    {
        const char* IP;
        const char* Serial;
    } table[] = {
        {"getdatetime.html", "TIME/GET"},
        {"clrtcget", "TIME/GET"},
        {"clmacget", "MAC/GET"},
        {"lastvalues.xml", "LASTVALUES"},
        {"getinstvalues.html", "MOMVALUES"},
        {"getevents.html.24h.", "EVENT/GET/.24h."},
    };
    // Exact, case-sensitive match; otherwise the first two characters are dropped and the rest is
    // upper-cased, "clscan" becoming "SCAN". Event rows keep ".24h." so that it is expanded after
    // mapping.
    for (const auto& row : table)
        if (command == row.IP)
            return row.Serial;
    return command.mid(2).toUpper();
}

QByteArray DiagTimeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
}

QByteArray ExpandStartTime(const QByteArray& command, bool ipLink)
{
    // Only the first ".24h." is replaced.
    const qsizetype at = command.indexOf(Placeholder);
    if (at < 0)
        return command;
    QByteArray start = DiagTimeText(DiagClock().addDays(-1));
    if (ipLink)
        start.prepend("?start=");
    QByteArray expanded = command;
    expanded.replace(at, qsizetype(qstrlen(Placeholder)), start);
    return expanded;
}

int DiagSerialTimeoutSeconds(const QByteArray& serialCommand, int baudrate, bool usbLink)
{
    // At 9600 baud: 960 characters a second, 600000 / 960 = 625 s; at 115200 baud integer division
    // gives 52 s.
    int seconds = 60;
    // A rate below ten bits a second would divide by zero; such a port has
    // no rate we know, so it gets the fixed wait of the USB link.
    if (!usbLink && baudrate / 10 > 0)
        seconds = 600000 / (baudrate / 10);
    if (serialCommand == "LH")
        seconds += 180;
    return seconds;
}

int DiagSerialTimeoutSeconds(const TKomObj& kom, const QByteArray& serialCommand)
{
    return DiagSerialTimeoutSeconds(serialCommand, kom.KomPar.Port.Baudrate, kom.KomTypUSBConnect);
}

TDiagRequest DiagRequestFor(const TKomObj& kom, const QByteArray& command, bool mapToSerial)
{
    TDiagRequest r;
    r.IPLink = kom.KomTypIPConnect;
    // IP requests carry no end line or wait; an empty command that is no page leaves Request empty
    // and nothing is sent.
    if (r.IPLink) {
        if (IsPageRequest(command))
            r.Request = ExpandStartTime(command, true);
        else if (!command.isEmpty())
            r.Request = "terminal.html?command=" + command;
        return r;
    }
    r.NeedsDone = CommandNeedsDone(command);
    r.Request = ExpandStartTime(mapToSerial ? MapDiagCommandToSerial(command) : command, false);
    // The wait is computed from the request after mapping and expansion; answers without "DONE"
    // get a fixed three seconds.
    r.TimeoutMs = r.NeedsDone ? DiagSerialTimeoutSeconds(kom, r.Request) * 1000 : 3000;
    return r;
}

void DiagCommand(TKomObj& kom, const QByteArray& command, bool mapToSerial, QByteArray& answer)
{
    // Cleared first, so the answer is empty when nothing is sent.
    answer.clear();
    const TDiagRequest r = DiagRequestFor(kom, command, mapToSerial);
    if (r.IPLink) {
        if (!r.Request.isEmpty())
            kom.HTTPPortGet(r.Request, answer, 600);
        return;
    }
    kom.BrixCommand(r.Request, 1, r.TimeoutMs, true, true,
                    r.NeedsDone ? QByteArray("DONE\r\n") : QByteArray(), 3);
    answer = kom.BrixCommandErg;
    // The modem timer is refreshed only after a serial command.
    kom.RefreshModemVerbindungsTimer(0);
}
