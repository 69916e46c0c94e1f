// The logger's command language: one command with its answer, busy answers,
// and waking the logger and finding its rate before the first command.
#include "comm/KomObj.h"

#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/CommLibrary.h"

#include <QApplication>
#include <QCoreApplication>
#include <functional>

namespace {

// When any of these one-character lines appears in an answer,
// CheckBrixCommandErgForBusyOrPropeller reports it like BUSY, and BrixCommandError reports it as a
// device-family error.
const QByteArray PropellerLines[] = {"/\r\n", "-\r\n", "\\\r\n", "|\r\n"};

// An empty answer also counts as failed; an ERROR line is stored as empty, so it fails as well.
bool IsFailedAnswer(const QByteArray& answer)
{
    return answer.isEmpty() || answer == "ERROR" || answer == "BUSY" || answer == "ACCESS DENIED";
}

// The text between the first STX and the first ETX after it; false while
// the block is not complete.
bool StxBlock(const QByteArray& chunk, QByteArray& text)
{
    const qsizetype stx = chunk.indexOf(ChrSTX);
    if (stx < 0)
        return false;
    const qsizetype etx = chunk.indexOf(ChrETX, stx + 1);
    if (etx < 0)
        return false;
    text = chunk.mid(stx + 1, etx - stx - 1);
    return true;
}

// Only this family also tries 1200 baud in ScanV24Baud.
bool IsFirstFamily()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

} // namespace

// Sends one command and leaves its answer in BrixCommandErg; the return value is false for empty,
// ERROR, BUSY or ACCESS DENIED. Over IP it is a single HTTP GET. On a line it is sent up to
// Versuche times (default 3), each try waiting timeout ms (default 1500, plus 2500 over a modem).
// Mehrzeilig chooses how the end of the answer is found: 1 allows one more line, 3 collects lines
// until one second passes without another, and any other value stops at the first line.
bool TKomObj::BrixCommand(const QByteArray& ToSend, int Versuche, int TimeoutNeu, bool WithCanCr,
                          bool MehrAlsOK, const QByteArray& CmdResEndeStr, int Mehrzeilig)
{
    THourglass hourglass;
    if (!ToSend.isEmpty())
        WriteStatusBarText(ToSend, 1);
    QByteArray answer;

    if (KomTypIPConnect) {
        QByteArray text;
        if (HTTPPortGet(ToSend, text, TimeoutNeu)) {
            answer = text;
        } else if (!(text.contains("HTTP/") && text.toLower().contains("401 unauthorized"))) {
            // A 401 was answered by the password request already.
            MessageDlgLang(QStringLiteral("HTTP GET command exception (") + QString::fromLatin1(ToSend) +
                               QStringLiteral("):\r\n") + QString::fromLatin1(text),
                           mtError, mbOK, 0);
        }
        BrixCommandErg = answer;
        return !IsFailedAnswer(answer);
    }

    // Nothing goes out on a line known to be gone.
    if (LinkLost()) {
        BrixCommandErg.clear();
        return false;
    }
    int tries = Versuche == -1 ? 3 : Versuche;
    int timeout = TimeoutNeu == -1 ? 1500 : TimeoutNeu;
    if (ModemVerbindungAktiv)
        timeout += 2500;

    // Wakes the logger with CAN (and its inverted byte on type 27) and then "A" + CR. Type 28 on a
    // plain serial line with a single try gets up to three wake attempts, each waiting 900 ms for
    // CR, '*' or '?'.
    if (WithCanCr && !ModemVerbindungAktiv) {
        QByteArray wake(1, ChrCAN);
        if (DeviceType27Flag)
            wake += ChrCANInverted;
        PortWrite(wake.constData(), int(wake.size()));
        Pause(50);
        const bool plainSerial = !KomTypUSBConnect && !KomTypModemxxx && !KomTypIrDAxxx;
        if (DeviceType28Flag && plainSerial && Versuche == 1) {
            PortCtl(commlib::CtlDiscardInput, 0);
            bool woke = false;
            for (int attempt = 0; attempt < 3 && !woke && !ExchangeAborted() && !LinkLost(); ++attempt) {
                PortWrite("A\r", 2);
                Pause(100);
                for (int waited = 0; waited < 900 && !woke;) {
                    char c = 0;
                    if (PortRead(&c, 1, 0, 1) == 1) {
                        woke = c == '\r' || c == '*' || c == '?';
                        continue;
                    }
                    Pause(100);
                    waited += 100;
                }
            }
        } else {
            PortWrite("A\r", 2);
            Pause(200);
        }
        // The wake answer is read away on USB so it is not taken as the command's answer.
        if (KomTypUSBConnect)
            ComStrRead();
    }

    // The budget limits all tries together: 3 tries at 1500 ms give 4500 ms. A single try gets
    // double, here 3000 ms, so that arriving data can extend its wait.
    int budget = timeout * tries;
    if (budget <= timeout)
        budget = 2 * timeout;
    // An empty command sends a bare CR; anything else is prefixed with "CL/".
    const QByteArray request = ToSend.isEmpty() ? QByteArray("\r") : "CL/" + ToSend + "\r";

    while (tries > 0) {
        int wait = timeout;
        int mode = Mehrzeilig;
        QByteArray chunk;
        bool done = false;
        PortCtl(commlib::CtlDiscardInput, 0);
        PortWrite(request.constData(), int(request.size()));
        PortCtl(commlib::CtlWaitSent, 10);
        if (KomTypIrDAxxx)
            PortCtl(commlib::CtlDiscardInput, 0); // the adapter's echo

        while (wait > 0 && budget > 0 && !done) {
            const QByteArray got = ComStrRead();
            chunk += got;
            // Arriving data extends the wait to 1 s in mode 2 and 2 s otherwise; mode 3 keeps the
            // 1 s it sets per line.
            if (!got.isEmpty() && mode != 3)
                wait = mode == 2 ? 1000 : 2000;

            if (!MehrAlsOK) {
                // Short answers are judged at the first CR, with OK taking precedence over ERROR.
                // A line without any of these words keeps the wait going, and ERROR ends the try
                // empty, so another try follows.
                if (chunk.contains('\r')) {
                    done = true;
                    if (chunk.contains("OK"))
                        answer = "OK";
                    else if (chunk.contains("ERROR"))
                        answer.clear();
                    else if (chunk.contains("BUSY"))
                        answer = "BUSY";
                    else if (chunk.toUpper().contains("ACCESS DENIED"))
                        answer = "ACCESS DENIED";
                    else
                        done = false;
                }
            } else if ((KomTypIrDAxxx || KomTypUSBConnect) && CmdResEndeStr.isEmpty() &&
                       chunk.contains(ChrSTX)) {
                done = StxBlock(chunk, answer);
            } else if (!CmdResEndeStr.isEmpty()) {
                answer += chunk;
                chunk.clear();
                done =
                    answer.contains(CmdResEndeStr) || (mode == 3 && answer.toUpper().startsWith("ERROR\r\n"));
            } else if (chunk.contains('\r')) {
                QByteArray block;
                if (StxBlock(chunk, block)) {
                    answer = block;
                    done = true;
                } else {
                    answer += chunk;
                    const bool denied = chunk.toUpper().contains("ACCESS DENIED!\r\n");
                    chunk.clear();
                    if (answer.toUpper().startsWith("ERROR\r\n"))
                        answer = "ERROR";
                    if (denied)
                        answer = "ACCESS DENIED";
                    if (mode == 1) {
                        wait = 500; // one more line may follow
                        mode = 2;
                    } else if (mode == 3) {
                        wait = 1000; // lines until a second passes without one
                    } else {
                        done = true;
                    }
                }
            }
            if (done)
                break;
            // Long answers wait minutes: Cancel and a hung-up line end the wait.
            if (ExchangeAborted() || LinkLost())
                break;

            // On USB, an empty read counts 200 ms and a read with data counts 20 ms.
            if (KomTypUSBConnect) {
                // The USB read itself waits up to 200 ms.
                const int step = got.isEmpty() ? 200 : 20;
                wait -= step;
                budget -= step;
            } else {
                Pause(100);
                wait -= 100;
                budget -= 100;
            }
        }
        // A new try is made only when nothing usable arrived and the exchange is neither cancelled
        // nor the link gone.
        if (!answer.isEmpty() || ExchangeAborted() || LinkLost())
            break;
        --tries;
        if (budget <= 0)
            break;
    }

    BrixCommandErg = answer;
    return !IsFailedAnswer(answer);
}

bool TKomObj::CheckBrixCommandErgForBusyOrPropeller() const
{
    if (BrixCommandErg.contains("BUSY") || BrixCommandErg.toUpper().contains("ACCESS DENIED"))
        return true;
    for (const QByteArray& line : PropellerLines)
        if (BrixCommandErg.contains(line))
            return true;
    return false;
}

void TKomObj::BrixCommandError(const QByteArray& command)
{
    QCoreApplication::processEvents();
    // A lost line is the reason, not the command.
    if (ReportLinkLost())
        return;
    // BrixCommandErg stays upper-cased after this call.
    BrixCommandErg = BrixCommandErg.toUpper();
    const QString family = QString::fromLatin1(DeviceFamilyName(false)) + u' ' + LangText(6539);
    bool propeller = false;
    for (const QByteArray& line : PropellerLines)
        propeller = propeller || BrixCommandErg.contains(line);
    // When several apply, BUSY is reported first, then ACCESS DENIED, then the family error, and
    // finally the generic text, which shows the command with secrets masked.
    if (BrixCommandErg.contains("BUSY"))
        MessageDlgLang(family + QStringLiteral(" - BUSY!"), mtWarning, mbOK, 0);
    else if (BrixCommandErg.contains("ACCESS DENIED"))
        MessageDlgLang(QStringLiteral("ACCESS DENIED!\r\n") + LangText(6100) + u'!', mtWarning, mbOK, 0);
    else if (propeller)
        MessageDlgLang(family + u'!', mtError, mbOK, 0);
    else
        MessageDlgLang(LangTextSubst1(5344, QString::fromLatin1(commlib::MaskTraceSecrets(command))), mtError,
                       mbOK, 0);
}

// Reads and shows incoming lines until the port is quiet: 5 s at first, then 3 s after each
// arrival. On USB each 200 ms pause counts 400 ms.
void TKomObj::WaitWhileBusy()
{
    THourglass hourglass;
    WriteStatusBarText(LangText(6534).toLocal8Bit(), 1);
    int wait = 5000;
    do {
        char buffer[2048];
        QByteArray got(buffer, PortRead(buffer, -1, 0, int(sizeof buffer)));
        if (!got.isEmpty()) {
            Pause(100);
            got += QByteArray(buffer, PortRead(buffer, -1, 0, int(sizeof buffer)));
            wait = 3000;
            const qsizetype cr = got.indexOf('\r');
            const QByteArray line = cr >= 0 ? got.left(cr + 1) : got;
            // Level 2 is used when the text has no CR or the CR comes within the first three
            // bytes.
            WriteStatusBarText(line, cr < 0 || cr < 3 ? 2 : 1);
        }
        Pause(200);
        wait -= KomTypUSBConnect ? 400 : 200;
    } while (wait > 0);
    WriteStatusBarText({}, 0);
}

// Waits up to firstWaitMs for the first byte. After that, only 100 ms of further silence is
// allowed, because waited grows only during pauses. Reading stops at CR, at ETX when stopAtEtx is
// set, or at '*' or '?' when stopAtMark is set. Whatever is still buffered is then appended, with
// a 40 ms pause first unless the text ended on CR.
QByteArray TKomObj::CollectWakeAnswer(int firstWaitMs, bool stopAtMark, bool stopAtEtx)
{
    QByteArray text;
    int waited = 0;
    int limit = firstWaitMs;
    bool any = false;
    for (;;) {
        char c = 0;
        if (PortRead(&c, 1, 0, 1) == 1) {
            text += c;
            if (!any) {
                any = true;
                limit = waited + 100;
            }
            if (c == '\r' || (stopAtEtx && c == ChrETX) ||
                (stopAtMark && (text.contains('*') || text.contains('?'))))
                break;
            continue;
        }
        if (waited >= limit || KomAbortFlag)
            break;
        Pause(50);
        waited += 50;
    }
    if (text.isEmpty() || text.back() != '\r')
        Pause(40);
    for (char c = 0; PortRead(&c, 1, 0, 1) == 1;)
        text += c;
    return text;
}

// Only ever sets CTS_ON, never clears it; ScanV24Baud clears it before probing.
void TKomObj::ProbeCTS(bool& CTS_ON)
{
    if (!DeviceType28Flag || !ComPort)
        return;
    QByteArray value;
    if (ComPort->Vgetpar("CTS", value) >= 0 && value.toUpper().contains("ON"))
        CTS_ON = true;
}

// Returns -1 when nothing answered, 0 when the logger woke, and 1 when, with MitCL, it also
// answered CL/COMPILE. The wake phase runs first; the command phase follows only with MitCL, and
// the probe lambda changes its request through the shared phaseCL. A failed scan restores the
// previous rate and clears BaudratePrefered; a successful one remembers the rate that worked.
int TKomObj::ScanV24Baud(bool MitCL, bool& CTS_ON)
{
    CTS_ON = false;
    int result = -1;
    bool phaseCL = false;
    const int remembered = KomPar.Port.Baudrate;
    const QByteArray wake = QByteArray(1, ChrCAN) + ChrCANInverted;

    auto lineText = [this] {
        QByteArray portName, speed, frame;
        GetPortStrings(portName, speed, frame);
        return speed + "," + frame;
    };
    // One probe at the current rate; true when the logger answered.
    auto probe = [&](bool slowLine) {
        if (phaseCL) {
            ComStrWriteNoFlush("CL/COMPILE\r");
        } else {
            PortWrite("A", 1);
            Pause(10);
            PortWrite("\r", 1);
        }
        if (slowLine)
            Pause(100);
        const QByteArray t = CollectWakeAnswer(500, true, false);
        // A wake answer needs '*' or '?' together with CR; a command answer needs CR LF.
        return phaseCL ? t.contains("\r\n") : (t.contains('*') || t.contains('?')) && t.contains('\r');
    };

    // The wake phase and then the command phase; `phase` runs one and says
    // whether the logger answered.
    auto runPhases = [&](const std::function<bool()>& phase) {
        for (;;) {
            if (KomAbortFlag)
                return;
            if (phase()) {
                result = 0;
                if (!MitCL)
                    return;
                if (phaseCL) {
                    result = 1;
                    return;
                }
            }
            if (phaseCL)
                return;
            phaseCL = true;
        }
    };

    if (SelectedBaudrate < 1) {
        const int preferred = BaudratePrefered >= 1 ? BaudratePrefered : KomPar.Port.Baudrate;
        // The preferred rate is listed twice so that it gets a second probe before the other rates
        // are tried.
        QList<int> candidates{preferred, preferred, 19200, 57600, 2400, 115200, 9600, 38400, 4800};
        if (IsFirstFamily())
            candidates.append(1200);
        runPhases([&] {
            for (int rate : std::as_const(candidates)) {
                // Cancel ends the attempt before the next rate.
                if (KomAbortFlag)
                    return false;
                KomPar.Port.Baudrate = rate;
                PortSetPar("SPEED=" + QByteArray::number(rate));
                PortCtl(commlib::CtlDiscardInput, 0);
                PortWrite(wake.constData(), int(wake.size()));
                Pause(100);
                ProbeCTS(CTS_ON);
                const bool answered = probe(false);
                WriteStatusBarText(lineText(), 1);
                if (answered) {
                    WriteStatusBarText({}, 0);
                    // The command phase starts at the rate that answered.
                    candidates[0] = candidates[1] = rate;
                    return true;
                }
            }
            return false;
        });
    } else {
        const int rate = KomPar.Port.Baudrate;
        PortSetPar("SPEED=" + QByteArray::number(rate));
        PortCtl(commlib::CtlDiscardInput, 0);
        WriteStatusBarText(lineText() + " CL", 1);
        PortWrite(wake.constData(), int(wake.size()));
        Pause(100);
        ProbeCTS(CTS_ON);
        // At a fixed rate, each phase gets five probes, with an extra 100 ms before reading on
        // lines of 4800 baud or slower.
        runPhases([&] {
            for (int i = 0; i < 5 && !KomAbortFlag; ++i)
                if (probe(rate <= 4800))
                    return true;
            return false;
        });
    }

    if (result < 0) {
        BaudratePrefered = -1;
        if (KomPar.Port.Baudrate != remembered) {
            KomPar.Port.Baudrate = remembered;
            PortSetPar("SPEED=" + QByteArray::number(remembered));
        }
    } else {
        BaudratePrefered = KomPar.Port.Baudrate;
    }
    return result;
}

// Tries the wake request up to 20 times, with a growing row of dots as progress. With MitCL, it
// then tries CL/COMPILE twice, accepting CR or ETX. Returns -1, 0 or 1 as ScanV24Baud does.
int TKomObj::ScanIrDA(bool MitCL)
{
    int result = -1;
    for (int i = 1; i <= 20 && result < 0 && !KomAbortFlag; ++i) {
        WriteStatusBarText(QByteArray(i, '.'), 1);
        PortWrite("A", 1);
        PortWrite("\r", 1);
        PortCtl(commlib::CtlWaitSent, 1);
        PortCtl(commlib::CtlDiscardInput, 0);
        const QByteArray t = CollectWakeAnswer(500, false, false);
        if ((t.contains('*') || t.contains('?')) && t.contains('\r')) {
            result = 0;
            WriteStatusBarText(QByteArray(20, '!'), 1);
        }
    }
    if (MitCL && result >= 0 && !KomAbortFlag) {
        WriteStatusBarText("CL", 2);
        for (int i = 0; i < 2; ++i) {
            ComStrWrite("CL/COMPILE\r");
            const QByteArray t = CollectWakeAnswer(500, false, true);
            if (t.contains('\r') || t.contains(ChrETX)) {
                result = 1;
                WriteStatusBarText("CL OK", 2);
                break;
            }
        }
    }
    return result;
}

bool TKomObj::WakeupOnlyModem()
{
    Pause(200);
    const QByteArray wake = QByteArray(1, ChrCAN) + ChrCANInverted;
    PortWrite(wake.constData(), int(wake.size()));
    Pause(100);
    PortWrite("A\r", 2);
    // Waits through up to 4 s of silence for CR, '*' or '?'; the return value is true either way.
    for (int waited = 0; waited < 4000;) {
        char c = 0;
        if (PortRead(&c, 1, 0, 1) == 1) {
            if (c == '\r' || c == '*' || c == '?')
                break;
            continue;
        }
        Pause(100);
        waited += 100;
    }
    return true;
}

// Only type 28 on a plain serial line: with flow control off, a blank goes out without waiting for
// CTS, and then RTS/CTS handshaking is restored.
void TKomObj::WakeupKorvoatCTS()
{
    if (!DeviceType28Flag || KomTypIrDAxxx || KomTypModemxxx || KomTypIPConnect || KomTypUSBConnect)
        return;
    PortSetPar("FLOW=NONE");
    ComStrWriteNoFlush(" ");
    PortSetPar("FLOW=RTSCTS");
    Pause(200);
}
