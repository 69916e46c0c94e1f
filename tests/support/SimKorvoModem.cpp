/*
 * Simulates a logger and its modem on one pty. TakeRaw takes all input itself: it cuts it into
 * trimmed lines at CR, records each one and routes it to Logger or, in transparent mode, to Modem.
 * During an SMS it collects the text up to 0x1A instead. The mutex guards the lists that tests
 * read from their own thread.
 */
#include "SimKorvoModem.h"

namespace {

QByteArray Result(const QByteArray& code)
{
    return "\r\n" + code + "\r\n";
}

// The quoted values of an AT command ("AT+CPIN=\"1\",\"2\"" gives 1 and 2).
QByteArrayList QuotedValues(const QByteArray& line)
{
    QByteArrayList values;
    const QByteArrayList parts = line.split('"');
    for (qsizetype i = 1; i < parts.size(); i += 2)
        values.append(parts.at(i));
    return values;
}

} // namespace

QByteArray TSimKorvoModem::TransparentPort() const
{
    std::lock_guard lock(stateMutex_);
    return port_;
}

QByteArrayList TSimKorvoModem::ModemLines() const
{
    std::lock_guard lock(stateMutex_);
    return modemLines_;
}

QByteArrayList TSimKorvoModem::Sms() const
{
    std::lock_guard lock(stateMutex_);
    return sms_;
}

bool TSimKorvoModem::TakeRaw(QByteArray& pending)
{
    for (;;) {
        // After AT+CMGS the input is message text, not lines: nothing is taken until the 0x1A byte
        // arrives, then the text before it is stored and the send result follows.
        if (smsText_) {
            const qsizetype end = pending.indexOf('\x1A');
            if (end < 0)
                return true;
            {
                std::lock_guard lock(stateMutex_);
                sms_.append(pending.left(end));
            }
            pending.remove(0, end + 1);
            smsText_ = false;
            Send(SimAnswer(Result("+CMGS: 17") + Result("OK")));
            continue;
        }
        const qsizetype cr = pending.indexOf('\r');
        if (cr < 0)
            return true;
        // The blank that wakes the logger and an LF of the line before are no part of a line.
        const QByteArray line = pending.left(cr).trimmed();
        pending.remove(0, cr + 1);
        if (line.isEmpty())
            continue;
        Note(line);
        // Only the stop command leaves the modem's path, compared case-insensitively; in
        // transparent mode every other line, logger commands included, goes to the modem.
        if (transparent_ && line.toLower() != "cl/transp/stop")
            Modem(line);
        else
            Logger(line);
    }
}

void TSimKorvoModem::Logger(const QByteArray& line)
{
    const QByteArray command = line.toLower();
    if (command == "cl/device") {
        Send(SimAnswer(DeviceAnswer));
    } else if (command.startsWith("cl/relais") && command.size() == 12 && command[10] == '/') {
        // Index 9 is the relay digit and index 11 the action, so "cl/relais2/e" sets bit 4 and any
        // letter but e clears it.
        const int bit = 1 << (command[9] - '0');
        if (command[11] == 'e')
            relays_ |= bit;
        else
            relays_ &= ~bit;
        Send(SimAnswer("OK\r\n"));
    } else if (command.startsWith("cl/transp/com ")) {
        {
            std::lock_guard lock(stateMutex_);
            // "cl/transp/" is 10 characters, so "cl/transp/COM 3/7" stores "COM 3/7" in its
            // original case.
            port_ = line.mid(10);
        }
        transparent_ = true;
        Send(SimAnswer("OK\r\n"));
    } else if (command == "cl/transp/stop") {
        transparent_ = false;
        Send(SimAnswer("STOP\r\n"));
    } else {
        Send(SimAnswer("ERROR\r\n"));
    }
}

void TSimKorvoModem::Modem(const QByteArray& line)
{
    {
        std::lock_guard lock(stateMutex_);
        modemLines_.append(line);
    }
    // The line is stored before this check, so tests still see what a silent modem got.
    if (ModemSilent)
        return;
    const QByteArray command = line.toUpper();
    const QByteArrayList values = QuotedValues(line);
    QByteArray result = "OK";
    if (command.startsWith("AT+CPIN=")) {
        // Two quoted values are the PUK and a new PIN, which replaces Pin on success; otherwise
        // the first value must equal the PIN.
        const bool ok = values.size() == 2 ? values[0] == Puk : values.value(0) == Pin;
        if (ok && values.size() == 2)
            Pin = values[1];
        result = ok ? "OK" : "+CME ERROR: 16";
    } else if (command.startsWith("AT+CLCK=")) {
        result = values.value(1) == Pin ? "OK" : "+CME ERROR: 16";
    } else if (command.startsWith("AT+CMGS=")) {
        smsText_ = true;
        Send(SimAnswer("\r\n> "));
        return;
    } else if (!command.startsWith("AT")) {
        result = "ERROR";
    }
    Send(SimAnswer(Result(result)));
}
