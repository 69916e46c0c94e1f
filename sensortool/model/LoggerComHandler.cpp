/*
 * Drives a data logger of one of three families (Brixomat, Zelvane, Korvo) over one link, which is
 * a serial port or, for Korvo, USB. Sensor commands are sent through the logger's transparent
 * mode. Firmware and binary blocks go over a pass-through mode with XModem. After each job the
 * logger is brought back to command mode. One family table holds each family's entry commands,
 * prompts, timeouts and pauses, and IsKorvo picks the Korvo-only flows. UpdateFirmware records in
 * inPassThrough_ whether it left the logger in pass-through, and SendFirmwareFile reads and clears
 * that flag. Status texts go to the status callback, and log texts go to the main log.
 */
#include "sensortool/model/LoggerComHandler.h"

#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/LogFile.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/PortLog.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

namespace {
// SendSDICommand sends the logger these literal characters only from transparent mode. Their
// presence marks a real sensor answer.
const QByteArray kEndMark = "<cr><lf>";
const QByteArray kCrLf = "\r\n";
// The reply accepted everywhere as proof that the logger is in command mode.
const QByteArray kCommandMode = "?08";
const QString kDevice = QStringLiteral("DEVICE");
constexpr int kWaitClosingText = 7321; // "Wait closing connection - 5 sec"

QString Text(int id)
{
    return GetLanguageText(id);
}

QByteArray WithCr(QByteArray text)
{
    // Every '!' is removed and a CR is ensured. For example, "0M!" becomes "0M\r", and "0M\r"
    // stays as it is.
    text.replace('!', QByteArray());
    if (!text.endsWith('\r'))
        text += '\r';
    return text;
}

void LogFileIn(const QString& text)
{
    // The log file is written only in service mode, and only while a main log file exists.
    if (!SensorToolServiceMode)
        return;
    if (TLogFile* log = MainLogFile())
        log->WriteIn(MaskFirmwareAccessCode(text));
}

void StatusPanel(const QString& text)
{
    if (TSensorMainWindow* window = SensorMainWindow())
        window->SetStatusPanelText(1, MaskFirmwareAccessCode(text));
}

// A list's lines from a text, as a string list takes its text: CR LF or LF
// end a line, a last line break makes no empty line.
void SetListText(QStringList& list, const QByteArray& text)
{
    list.clear();
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        list.append(FromAnsi(line));
    }
}

// Every line, the last one included, gets CR LF. This lets SetListText rebuild the same list with
// more text added.
QByteArray ListText(const QStringList& list)
{
    QByteArray text;
    for (const QString& line : list)
        text += ToAnsi(line) + kCrLf;
    return text;
}

// SDI-12 knows data commands D0 to D9 only.
constexpr int kMaxDataCommands = 10;

TLoggerFamily BrixomatFamily(const QByteArray& letter)
{
    // The terminal letter becomes part of this family's entry and SDI-12 pass-through commands.
    return {TLoggerFamilyId::Brixomat,
            "CL/SDI/TRANSP/" + letter,
            2000,
            "CL/ZAVSDI/TRANSP/" + letter,
            1200,
            "ZAV-SDI>",
            1500,
            1000,
            0,
            false,
            "cl/TRANSP/SDI12/2/" + letter + "/H",
            2500,
            "cl/TRANSP/RS485/2/" + letter + "/H",
            1500,
            20,
            10,
            QStringLiteral("USB: "),
            1000};
}

TLoggerFamily ZelvaneFamily()
{
    // This family has no SDI-12 pass-through command, so SwitchSDI12PassThrough refuses it and
    // SwitchPassThrough always picks RS-485.
    return {TLoggerFamilyId::Zelvane,
            "CL/SDI/TRANSP",
            2000,
            "CL/ZAVSDI/TRANSP",
            1000,
            "ZAV-SDI>",
            1000,
            1000,
            0,
            false,
            QByteArray(),
            0,
            "cl/transp/RS485/2/H",
            1500,
            15,
            8,
            QStringLiteral("Zelvane: "),
            500};
}

TLoggerFamily KorvoFamily()
{
    // The IP logger's pass-through commands carry the rate code ("%1").
    return {TLoggerFamilyId::Korvo,
            "CL/SDI/TRANSP",
            3000,
            "CL/ZAVSDI/TRANSP",
            3000,
            "SDI>",
            1500,
            0,
            800,
            true,
            "CL/TRANSP/SDI12/%1/",
            1500,
            "cl/transp/RS485/%1/H",
            1500,
            0,
            0,
            QStringLiteral("Korvo: "),
            0};
}

// Only a single upper-case letter is accepted. Anything else, such as "b" or "AB", is logged and
// replaced by "A".
QByteArray CheckedLetter(const QString& letter)
{
    if (letter.size() == 1 && letter[0] >= QLatin1Char('A') && letter[0] <= QLatin1Char('Z'))
        return letter.toLatin1();
    MainLogLine(QStringLiteral("Terminal letter \"") + letter +
                QStringLiteral("\" is no letter A-Z, \"A\" used"));
    return "A";
}
} // namespace

TLoggerComHandler::TLoggerComHandler(const TLoggerFamily& family, std::unique_ptr<TLoggerLink> link)
    : family_(family), link_(std::move(link))
{
}

TLoggerComHandler::~TLoggerComHandler()
{
    // A vanished USB logger is not talked to.
    if (IsKorvo() && link_->Opened() && link_->IsPresent())
        LeaveTransparent();
    link_->Close();
}

TBrixomatComHandler::TBrixomatComHandler(qint32 comPort, qint32 baudRate, const QString& terminalLetter)
    : TLoggerComHandler(BrixomatFamily(CheckedLetter(terminalLetter)),
                        MakeSerialLoggerLink(comPort, baudRate))
{
}

TZelvaneComHandler::TZelvaneComHandler(qint32 comPort, qint32 baudRate)
    : TLoggerComHandler(ZelvaneFamily(), MakeSerialLoggerLink(comPort, baudRate))
{
}

TKorvoComHandler::TKorvoComHandler(qint32 comPort, qint32 baudRate, UsbBus& bus)
    : TLoggerComHandler(KorvoFamily(),
                        comPort > 0 ? MakeSerialLoggerLink(comPort, baudRate) : MakeUsbLoggerLink(bus))
{
}

void TLoggerComHandler::Log(const QString& text) const
{
    MainLogLine(MaskFirmwareAccessCode(text));
}

void TLoggerComHandler::Status(const QString& text) const
{
    // Status texts are dropped when no status callback is set.
    if (status_)
        status_(MaskFirmwareAccessCode(text));
}

void TLoggerComHandler::Progress(const QString& text) const
{
    ShowStatus(progress_, MaskFirmwareAccessCode(text));
}

bool TLoggerComHandler::Open()
{
    return link_->Open();
}

void TLoggerComHandler::ClosePort()
{
    link_->Close();
}

QByteArray TLoggerComHandler::CleanAnswer(QByteArray answer) const
{
    // Line ends go first. Then each prompt is removed, the longer "SDI-12>" before "SDI-12", so no
    // stray '>' is left behind. The text is cut at the end mark and its first character is
    // dropped. For example, "0+1.23<cr><lf>\r\n" becomes "+1.23".
    answer.replace(kCrLf, QByteArray());
    if (family_.RemovesPrompts)
        for (const char* prompt : {"SDI-12>", "SDI-12", "ZAV-SDI>", "ZAV-SDI"})
            answer.replace(prompt, QByteArray());
    const qsizetype end = answer.indexOf(kEndMark);
    if (end >= 0)
        answer.truncate(end);
    if (answer.size() > 1)
        answer.remove(0, 1);
    return answer;
}

int TLoggerComHandler::BaudCode(qint32 baudRate)
{
    // The result is the code that fills "%1" in the Korvo pass-through commands. For example, 9600
    // gives 3. Any rate not in the list gives 2, the code for 4800.
    switch (baudRate) {
    case 1200:
        return 0;
    case 2400:
        return 1;
    case 4800:
        return 2;
    case 9600:
        return 3;
    case 19200:
        return 4;
    case 38400:
        return 5;
    case 57600:
        return 6;
    case 115200:
        return 7;
    default:
        return 2;
    }
}

bool TLoggerComHandler::CheckLogger()
{
    // Up to nine probes of 1 s each, stopping at the first reply of any kind. An "Err" or "SDI"
    // reply means the logger is still in transparent mode, so it is sent quit.
    if (IsKorvo()) {
        Status(Text(607));
        QByteArray answer;
        for (int i = 0; i < 9 && answer.isEmpty(); ++i) {
            link_->SendText("A\r");
            answer = link_->ReadFor(1000);
        }
        Status(Text(610));
        bool found = false;
        if (answer.contains(kCommandMode)) {
            Status(Text(611));
            found = true;
        } else if (answer.contains("Err") || answer.contains("SDI")) {
            // Every round is made: the logger may need more than one quit.
            for (int round = 0; round < 3; ++round) {
                Status(Text(613));
                link_->SendText("quit\r");
                QByteArray collected = link_->ReadFor(333);
                // After the timed read, five polls with event processing pick up text that came in
                // late.
                for (int i = 0; i < 5; ++i) {
                    collected += link_->Poll();
                    QCoreApplication::processEvents();
                }
                if (collected.contains("End")) {
                    Status(Text(611));
                    found = true;
                }
            }
        } else {
            Status(Text(612));
        }
        if (found)
            Status(kDevice);
        return found;
    }

    // Non-Korvo loggers report to the main log instead of the status callback, and they need an
    // open link.
    Log(Text(607));
    if (!link_->Opened())
        return false;
    Log(Text(610));
    link_->SendText("A\r");
    const QByteArray answer = link_->ReadFor(750);
    if (!answer.isEmpty()) {
        // A transparent-mode reply is answered with up to five quits. A reply with "End" or "Mode"
        // means command mode was reached.
        if (answer.contains("SDI") || answer.contains("Err")) {
            for (int i = 0; i < 5; ++i) {
                link_->SendText("quit\r");
                const QByteArray quit = link_->ReadFor(1000);
                if (quit.contains("End") || quit.contains("Mode"))
                    return true;
            }
        } else if (answer.contains(kCommandMode)) {
            return true;
        }
    }
    // If nothing matched so far, two rounds of two probes each (500 ms, then 1000 ms) wait for the
    // command-mode reply.
    for (int round = 0; round < 2; ++round) {
        Log(Text(610));
        bool seen = link_->SendAndWaitPattern("A\r", kCommandMode, 500);
        if (!seen) {
            Log(Text(610));
            seen = link_->SendAndWaitPattern("A\r", kCommandMode, 1000);
        }
        if (seen) {
            Log(Text(611));
            return true;
        }
        Log(Text(612));
    }
    return false;
}

bool TLoggerComHandler::IdentifyLogger()
{
    Status(Text(607));
    Log(Text(607));
    if (!link_->Opened()) {
        Status(kDevice);
        return false;
    }
    Status(Text(610));
    Log(Text(610));
    // When CheckLogger fails, the reply to the first extra probe is thrown away and only the
    // second one is checked. Every exit first asks for the connection text.
    if (CheckLogger()) {
        Status(kDevice);
        return true;
    }
    link_->SendText("A\r");
    link_->ReadFor(500);
    link_->SendText("A\r");
    const bool found = link_->ReadFor(1000).contains(kCommandMode);
    Status(kDevice);
    return found;
}

bool TLoggerComHandler::SendTransparentEntry(const QByteArray& command, int ms, QByteArray& answer)
{
    answer.clear();
    // Only Zelvane empties the input before the logger check. Brixomat gets an extra 500 ms pause
    // before the entry command.
    if (family_.Id == TLoggerFamilyId::Zelvane)
        link_->Purge();
    if (!CheckLogger())
        return false;
    if (family_.Id == TLoggerFamilyId::Brixomat)
        DelayMs(500);
    link_->SendText(WithCr(command));
    answer = link_->ReadFor(ms);
    // True only means the command was sent, and the answer may be empty. The caller looks for the
    // prompt.
    return true;
}

bool TLoggerComHandler::EnterTransparent(bool sdi12)
{
    const QByteArray& command = sdi12 ? family_.SdiEntry : family_.VendorEntry;
    const int ms = sdi12 ? family_.SdiEntryMs : family_.VendorEntryMs;
    // SDI-12 entry always waits for "SDI-12>". Vendor entry waits for the family's own prompt.
    const QByteArray prompt = sdi12 ? QByteArray("SDI-12>") : family_.VendorPrompt;
    if (!IsKorvo()) {
        QByteArray answer;
        return SendTransparentEntry(command, ms, answer) && answer.contains(prompt);
    }
    Status(Text(974));
    // Korvo skips the command-mode check. If the prompt is missing, the answer is handed to
    // WaitWhileMeasuring.
    link_->Purge();
    link_->SendText(WithCr(command));
    const QByteArray answer = link_->ReadFor(ms);
    if (answer.contains(prompt)) {
        if (sdi12)
            Status(kDevice);
        return true;
    }
    return WaitWhileMeasuring(answer);
}

bool TLoggerComHandler::EnterSDITransparent()
{
    return EnterTransparent(true);
}

bool TLoggerComHandler::EnterVendorTransparent()
{
    return EnterTransparent(false);
}

bool TLoggerComHandler::WaitWhileMeasuring(QByteArray answer)
{
    // Neither prompt nor busy sign: the logger refused (or said nothing).
    if (!answer.contains('-')) {
        Log(Text(974) + QStringLiteral(": ") + FromAnsi(answer));
        Status(kDevice);
        return false;
    }
    Status(Text(975));
    // A '-' in the answer means the logger is busy. Up to 60 further reads of 1 s each wait for it
    // to go away, with a countdown in the status panel and scan progress. Success returns without
    // checking for the prompt again.
    int counter = 60;
    while (answer.contains('-') && counter > 0) {
        answer = link_->ReadFor(1000);
        --counter;
        StatusPanel(QStringLiteral("Wait measurement ") + QString::number(counter));
        Log(Text(975) + FromAnsi(answer));
        TSensorMainWindow* window = SensorMainWindow();
        if (window && window->ScanProgressVisible())
            window->ShowScanProgress(QStringLiteral("Waiting for end of measurement ") +
                                     QString::number(counter));
    }
    const bool entered = counter > 0;
    if (entered)
        Status(Text(976));
    else
        StatusPanel(FromAnsi(link_->ReadFor(1000)));
    Status(kDevice);
    return entered;
}

bool TLoggerComHandler::LeaveTransparent()
{
    if (!IsKorvo()) {
        if (link_->SendAndWaitPattern("quit\r", "Transparent Mode End!", family_.LeaveMs))
            return true;
        return CheckLogger();
    }
    Status(Text(977));
    if (!link_->Opened())
        return true;
    bool left = false;
    // Each of up to five rounds first tries quit (success on "End"), then a command-mode probe in
    // case transparent mode had already ended. From the third round on, a pass-through stop is
    // tried as well, since the logger may be in pass-through instead.
    for (int round = 0; round < 5 && !left; ++round) {
        Status(Text(613));
        if (link_->SendAndWaitPattern("quit\r", "End", 1500)) {
            Status(Text(978));
            left = true;
            break;
        }
        if (SensorToolServiceMode)
            Status(Text(979));
        if (link_->SendAndWaitPattern("A\r", kCommandMode, 1500)) {
            Status(Text(978));
            Log(QStringLiteral("Transparent Mode (normal) already closed"));
            left = true;
            break;
        }
        if (round >= 2)
            StopPassThrough(1);
    }
    if (!left) {
        Status(Text(980));
        StopPassThrough(1);
        return false;
    }
    Status(Text(978));
    // A short pause lets the logger settle before the next command.
    DelayMs(100);
    Status(kDevice);
    return true;
}

bool TLoggerComHandler::SendSDICommand(const QByteArray& command, QByteArray& answer)
{
    const QByteArray text = WithCr(command);
    // The log shows the command without its CR.
    const QString shown = FromAnsi(text.chopped(1));
    switch (family_.Id) {
    case TLoggerFamilyId::Brixomat:
        Log(Text(613));
        break;
    case TLoggerFamilyId::Zelvane:
        Log(Text(613));
        Log(Text(613) + shown);
        break;
    case TLoggerFamilyId::Korvo:
        Log(Text(613) + shown);
        break;
    }
    QByteArray reply;
    if (IsKorvo()) {
        // Korvo empties the input twice around a 200 ms pause, so nothing late is mixed into the
        // reply. It then collects for up to five reads of 500 ms until the end mark comes in.
        link_->Purge();
        DelayMs(200);
        Log(Text(614));
        link_->Purge();
        link_->SendText(text);
        for (int i = 0; i < 5 && !reply.contains(kEndMark); ++i)
            reply += link_->ReadFor(500);
    } else {
        link_->Purge();
        link_->SendText(text);
        Log(Text(614));
        // Brixomat always waits the full 1500 ms. Zelvane stops at the first CR LF.
        reply = family_.Id == TLoggerFamilyId::Brixomat ? link_->ReadFor(1500) : link_->ReadUntilCRLF(1500);
    }
    if (reply.isEmpty())
        return false;
    // Only the transparent mode writes the end mark: anything else came
    // from the logger itself (still in command mode), not from the sensor.
    if (!reply.contains(kEndMark)) {
        Log(QStringLiteral("No sensor answer: ") + FromAnsi(reply));
        return false;
    }
    Log(IsKorvo() ? QStringLiteral("T: Resp: ") + FromAnsi(reply) : Text(7));
    answer = CleanAnswer(reply);
    return true;
}

qint32 TLoggerComHandler::StartMeasurement(const QByteArray& command, qint32& count,
                                           const QByteArray& address)
{
    // The '!' in the command is removed later by WithCr.
    const QByteArray text = address + command + '\r';
    QByteArray answer;
    // Korvo tries up to twice, with 500 ms pauses.
    if (IsKorvo()) {
        link_->Purge();
        DelayMs(500);
        if (!SendSDICommand(text, answer)) {
            DelayMs(500);
            if (!SendSDICommand(text, answer))
                DelayMs(500);
        }
    } else {
        SendSDICommand(text, answer);
    }
    // The cleaned answer must be exactly three digits of seconds followed by a count digit. For
    // example, "0052" gives 5000 ms and count 2. A count that is not a digit reads as 7, and
    // seconds that are not a number give 2000 ms. 0 s becomes the family's zero-measurement wait.
    // Any other length returns 0 and leaves count as it was.
    if (answer.size() != 4)
        return 0;
    const char countDigit = answer[3];
    count = countDigit >= '0' && countDigit <= '9' ? countDigit - '0' : 7;
    bool isNumber = false;
    const int seconds = answer.left(3).toInt(&isNumber);
    const qint32 waitMs = isNumber ? seconds * 1000 : 2000;
    return waitMs == 0 ? family_.ZeroMeasureMs : waitMs;
}

bool TLoggerComHandler::RetrieveValues(qint32 count, QStringList& values, bool withCrc,
                                       const QByteArray& address)
{
    // Every answer's CRC must match, not only the last one's.
    bool crcMatched = true;
    // D0 to D9 are sent in turn until enough values have come in.
    for (int i = 0; values.size() < count && i < kMaxDataCommands; ++i) {
        QCoreApplication::processEvents();
        QByteArray answer;
        // A bare address carries no values (and would read as one).
        if (!SendSDICommand(address + 'D' + QByteArray::number(i) + '\r', answer) || answer == address)
            break;
        // The address is put back so that the CRC covers address plus data. The last 3 characters
        // are the received CRC, and at most 127 characters are checked against it.
        QByteArray data = address + answer;
        if (withCrc) {
            const QByteArray received = data.right(3);
            data.chop(3);
            crcMatched = crcMatched && EncodeSDI12CRC(SDI12CRC(data.left(127))) == FromAnsi(received);
            data += kCrLf;
        }
        // The address and then the first sign are cut off. A line break goes before each later '+'
        // or '-'. For example, "0+1.23-4.5" adds the values "+1.23" and "-4.5".
        data.remove(0, 1);
        const QByteArray sign = data.left(1);
        data.remove(0, 1);
        QByteArray rest;
        for (const char c : std::as_const(data)) {
            if (c == '-' || c == '+')
                rest += kCrLf;
            rest += c;
        }
        // The existing values are joined to text, the new ones are added, and the whole text is
        // split again into the list.
        SetListText(values, ListText(values) + sign + rest);
        if (family_.DataPauseMs > 0)
            DelayMs(quint32(family_.DataPauseMs));
    }
    // More values than asked for count as a failure, just like fewer.
    return values.size() == count && (!withCrc || crcMatched);
}

bool TLoggerComHandler::WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address)
{
    QByteArray text;
    if (IsKorvo()) {
        const qint64 t0 = SensorToolClockMs();
        // Korvo collects in 100 ms steps until the address and end mark arrive or the time runs
        // out. The other families read a fixed length. Either way, only a cleaned text equal to
        // the address counts.
        while (!text.contains(address + kEndMark) && SensorToolClockMs() - t0 < timeoutMs)
            text += link_->ReadFor(100);
    } else {
        text = link_->ReadUntilLength(19, timeoutMs);
    }
    return CleanAnswer(text) == address;
}

bool TLoggerComHandler::CheckSensorAddress(const QByteArray& address)
{
    if (address.isEmpty())
        return false;
    // The other families need the address echoed back within 1500 ms. For Korvo, an "Error" reply
    // also counts as an answer, or else the whole reply must equal the address.
    if (!IsKorvo())
        return link_->SendAndWaitPattern(address + '\r', address, 1500);
    link_->Purge();
    DelayMs(200);
    link_->SendText(address + '\r');
    const QByteArray text = link_->ReadFor(1500);
    return text.contains("Error") || text == address;
}

bool TLoggerComHandler::SendTerminalCommand(const QByteArray& command, QByteArray& answer, const QByteArray&)
{
    const QByteArray text = WithCr(command);
    QByteArray reply;
    link_->Purge();
    // Each family has its own wait: Brixomat up to the first CR LF within 2200 ms, Zelvane up to
    // "<lf>", and Korvo up to CR LF after a 150 ms pause.
    switch (family_.Id) {
    case TLoggerFamilyId::Brixomat:
        Log(QStringLiteral("Sending Terminal command"));
        Log(QStringLiteral("Sending command: ") + FromAnsi(text));
        link_->SendText(text);
        Log(QStringLiteral("Waiting for Answer..."));
        reply = link_->ReadUntilCRLF(2200);
        if (!reply.isEmpty())
            Log(QStringLiteral("Answer Received: ") + FromAnsi(reply));
        Log(QStringLiteral("Done"));
        break;
    case TLoggerFamilyId::Zelvane:
        link_->SendText(text);
        reply = link_->ReadUntilPattern("<lf>", 2200);
        break;
    case TLoggerFamilyId::Korvo:
        link_->SendText(text);
        DelayMs(150);
        reply = link_->ReadUntilCRLF(2500);
        break;
    }
    if (reply.isEmpty())
        return false;
    reply.replace(kCrLf, QByteArray());
    const qsizetype end = reply.indexOf(kEndMark);
    // The answer is set only when the end mark is present, and it keeps the mark. Otherwise it
    // stays untouched even though the result is true.
    if (end >= 0)
        answer = reply.left(end + kEndMark.size());
    return true;
}

bool TLoggerComHandler::ReadReceivedText(QByteArray& text)
{
    // Whatever came in since the last read is polled without waiting and then cleaned.
    text = CleanAnswer(link_->Poll());
    return !text.isEmpty();
}

bool TLoggerComHandler::SwitchSDI12PassThrough(qint32 baudRate)
{
    if (family_.Sdi12Pass.isEmpty())
        return false;
    if (IsKorvo()) {
        // Korvo sends "CL/TS/1" first, whose result is not used, and then the rate code. For
        // example, 9600 gives "CL/TRANSP/SDI12/3/". StopPassThrough undoes this with "CL/TS/0".
        link_->SendAndWaitPattern("CL/TS/1\r", "OK", 1500);
        const QByteArray command = QString::fromLatin1(family_.Sdi12Pass).arg(BaudCode(baudRate)).toLatin1();
        return link_->SendAndWaitPattern(command + '\r', "OK SDI12", family_.Sdi12PassMs);
    }
    // The other families must leave transparent mode first, and then 1 s passes before the switch.
    if (!LeaveTransparent())
        return false;
    DelayMs(1000);
    return link_->SendAndWaitPattern(family_.Sdi12Pass + '\r', "OK SDI12", family_.Sdi12PassMs);
}

bool TLoggerComHandler::SwitchRS485PassThrough(qint32 baudRate)
{
    if (IsKorvo()) {
        link_->SendAndWaitPattern("CL/TS/1\r", "OK", 1500);
        const QByteArray command = QString::fromLatin1(family_.Rs485Pass).arg(BaudCode(baudRate)).toLatin1();
        return link_->SendAndWaitPattern(command + '\r', "OK RS485", family_.Rs485PassMs);
    }
    // Unlike the SDI-12 switch, the RS-485 switch goes ahead even when leaving transparent mode
    // fails.
    LeaveTransparent();
    DelayMs(1000);
    return link_->SendAndWaitPattern(family_.Rs485Pass + '\r', "OK RS485", family_.Rs485PassMs);
}

bool TLoggerComHandler::SwitchPassThrough(qint32 baudRate)
{
    // SDI-12 is used only in SDI-12 mode and never for Zelvane.
    if (SDI12Mode && family_.Id != TLoggerFamilyId::Zelvane)
        return SwitchSDI12PassThrough(baudRate);
    return SwitchRS485PassThrough(baudRate);
}

bool TLoggerComHandler::StopPassThrough(int rounds)
{
    // The flag is cleared first, so a failed stop also counts as not in pass-through.
    inPassThrough_ = false;
    if (!IsKorvo()) {
        link_->SendText("cl/transp/stop\r");
        link_->SendText("cl/transp/stop\r");
        const QString countdown =
            family_.Id == TLoggerFamilyId::Brixomat ? QStringLiteral("Standyby :") : Text(615);
        // Steps up to StopPauseSteps only wait 1 s each. The remaining steps probe for command
        // mode. With Brixomat's 20 and 10, that is 11 waits and then up to 10 probes.
        for (int i = 0; i <= family_.StopSteps; ++i) {
            ShowStatus(progress_, countdown + QString::number(15 - i));
            if (i <= family_.StopPauseSteps)
                DelayMs(1000);
            else if (link_->SendAndWaitPattern("A\r", kCommandMode, 1000))
                return true;
        }
        return false;
    }
    // Korvo first tries two quick probes. Only if both fail does it wait 5 s and send the slow
    // stop rounds+1 times, so StopPassThrough(3) makes four tries.
    bool stopped = link_->SendAndWaitPattern("A\r", kCommandMode, 500) ||
                   link_->SendAndWaitPattern("A\r", kCommandMode, 500);
    if (!stopped) {
        Log(Text(kWaitClosingText));
        DelayMs(5000);
        for (int round = 0; round <= rounds && !stopped; ++round) {
            link_->SendTextSlow("CL/TRANSP/STOP\r");
            stopped = link_->ReadFor(3000).contains("STOP");
            if (!stopped)
                DelayMs(2000);
        }
    }
    if (stopped)
        link_->SendAndWaitPattern("CL/TS/0\r", "OK", 1500);
    return stopped;
}

bool TLoggerComHandler::UpdateFirmware(const QByteArray& command, const QByteArray& address, bool bootloader,
                                       qint32 baudRate)
{
    inPassThrough_ = false;
    // The bootloader path reports only whether the bootloader was reached. Its result also becomes
    // the pass-through flag.
    if (bootloader) {
        inPassThrough_ = StartBootloader(command, baudRate);
        return inPassThrough_;
    }
    const QByteArray text = WithCr(address + command);
    QByteArray reply;
    if (IsKorvo()) {
        // Up to two rounds are made. After a silent round in which the sensor address does not
        // answer either, pass-through is stopped and transparent mode entered again before
        // retrying.
        for (int round = 0; round < 2; ++round) {
            link_->Purge();
            link_->SendText(text);
            reply = link_->ReadFor(2200);
            if (!reply.isEmpty()) {
                StatusPanel(QStringLiteral("Update: ") + FromAnsi(reply));
                break;
            }
            if (!CheckSensorAddress(address)) {
                StopPassThrough(1);
                EnterTransparent(SDI12Mode);
            }
        }
    } else {
        const bool sdi12 = SDI12Mode && family_.Id == TLoggerFamilyId::Brixomat;
        // Transparent mode is entered only when the address does not answer already. Up to four
        // sends of the command follow.
        if (!CheckSensorAddress(address) && !EnterTransparent(sdi12))
            return false;
        DelayMs(1500);
        for (int i = 0; i < 4 && reply.isEmpty(); ++i) {
            link_->SendText(text);
            if (family_.Id == TLoggerFamilyId::Brixomat)
                DelayMs(500);
            reply = link_->ReadFor(2200);
        }
    }
    QByteArray answer = CleanAnswer(reply);
    answer.replace(kCrLf, QByteArray());
    const qsizetype end = answer.indexOf(kEndMark);
    if (end >= 0)
        answer.truncate(end);
    if (answer != address)
        return false;
    // Korvo switches to pass-through later, in SendFirmwareFile. The other families switch now and
    // record it so SendFirmwareFile does not switch again.
    if (IsKorvo())
        return true;
    inPassThrough_ = SwitchPassThrough(baudRate);
    return inPassThrough_;
}

QByteArray TLoggerComHandler::ReadBootPiece()
{
    if (!IsKorvo())
        return link_->ReadFor(100);
    // Raw, so that an announcement split over two reads stays whole; the
    // prompts and line ends go when the collected text is searched.
    return link_->Poll();
}

bool TLoggerComHandler::StartBootloader(const QByteArray& command, qint32 baudRate)
{
    const QString& prefix = family_.BootPrefix;
    // Korvo is put into pass-through here and its input emptied before waiting for the bootloader.
    if (IsKorvo()) {
        LeaveTransparent();
        SwitchPassThrough(baudRate);
        DelayMs(1000);
        link_->Purge();
    }
    TSensorMainWindow* window = SensorMainWindow();
    // Without a main window there is no wait window, so no cancelling is possible either.
    std::unique_ptr<TSensorWaitWindow> wait = window ? window->CreateWaitWindow() : nullptr;
    if (wait) {
        wait->SetTitle(Text(780));
        wait->SetCaption(Text(780));
        wait->SetCount(50000);
        wait->SetMessage(Text(781));
        wait->SetCancelled(false);
        wait->ShowWait();
    }
    // Rate 0 has no effect here, because only Korvo's switch uses the rate.
    if (!IsKorvo())
        SwitchPassThrough(0);

    QByteArray collected;
    QByteArray piece;
    bool found = false;
    // Up to 5000 rounds with 100 ms pauses. A copy of everything collected, with line ends and
    // prompts removed, is searched, so "LOADER" is found even when split over two reads. The wait
    // window can cancel the loop.
    for (int round = 0; round < 5000; ++round) {
        const QByteArray arrived = ReadBootPiece();
        if (!arrived.isEmpty()) {
            piece = arrived;
            if (wait)
                wait->SetMessage(Text(784));
            if (SensorToolServiceMode)
                MainLogReceived(FromAnsi(piece));
            LogFileIn(prefix + QStringLiteral("Bootloader Answer ") + FromAnsi(piece));
            collected += piece;
        }
        QByteArray searched = collected;
        searched.replace(kCrLf, QByteArray());
        if (family_.RemovesPrompts)
            for (const char* prompt : {"SDI-12>", "SDI-12", "ZAV-SDI>", "ZAV-SDI"})
                searched.replace(prompt, QByteArray());
        if (searched.contains("LOADER")) {
            if (wait)
                wait->SetMessage(Text(785) + QLatin1Char(' ') + FromAnsi(collected));
            if (SensorToolServiceMode)
                MainLogReceived(FromAnsi(collected));
            LogFileIn(prefix + QStringLiteral("Bootloader Answer OK ") + FromAnsi(collected));
            link_->Purge();
            found = true;
            break;
        }
        if (wait && wait->Cancelled())
            break;
        DelayMs(100);
    }
    if (found) {
        // Once the bootloader has announced itself, it is sent a single '*', with no CR.
        link_->SendText("*");
        if (SensorToolServiceMode)
            MainLogSent(QStringLiteral("*\r"));
        LogFileIn(prefix + QStringLiteral("SendBootloaderUpdate: * -> Answer ") + FromAnsi(piece));
    }
    if (wait)
        wait->CloseWait();
    wait.reset();
    if (!found)
        return false;
    const QString waiting = prefix + QStringLiteral("Bootloader Update - waiting for answer");
    if (SensorToolServiceMode)
        MainLogLine(waiting);
    LogFileIn(waiting);
    // Up to 100 reads, with 10 ms pauses, wait for '#'. The "sup" command then gets the update
    // command without its "OXU+" part. Its answer is only logged, and the start counts as
    // successful regardless.
    for (int round = 0; round < 100; ++round) {
        const QByteArray text = ReadBootPiece();
        if (text.contains('#')) {
            if (SensorToolServiceMode)
                MainLogLine(prefix + QStringLiteral("Bootloader Update  Answer OK:") + FromAnsi(text));
            LogFileIn(prefix + QStringLiteral("Bootloader Update  Answer OK:") + FromAnsi(text));
            link_->Purge();
            QByteArray code = command;
            code.replace("OXU+", QByteArray());
            const QByteArray sent = "sup " + code + '\r';
            link_->SendText(sent);
            if (family_.BootSupPauseMs > 0)
                DelayMs(quint32(family_.BootSupPauseMs));
            const QByteArray answer = ReadBootPiece();
            const QString shown = MaskFirmwareAccessCode(FromAnsi(sent));
            if (SensorToolServiceMode)
                MainLogSent(shown);
            LogFileIn(prefix + QStringLiteral("Bootloader Update: ") + shown + QStringLiteral(" -> Answer ") +
                      FromAnsi(answer));
            return true;
        }
        DelayMs(10);
    }
    return false;
}

bool TLoggerComHandler::LoadFirmware(const QString& fileName, QBuffer& stream, qint32& size)
{
    // A file that is empty or cannot be read gives size 0 and a failure.
    stream.open(QIODevice::ReadWrite);
    size = LoadFileToStream(fileName, stream);
    return size > 0;
}

bool TLoggerComHandler::PreparePassThrough(bool bootloader, bool check, qint32 baudRate)
{
    // A bootloader start is already in pass-through. With check, a short XModem start of 4 proves
    // pass-through is active before any switch is made.
    if (bootloader)
        return true;
    if (check && link_->XModemStart(4))
        return true;
    LeaveTransparent();
    return SwitchPassThrough(baudRate);
}

bool TLoggerComHandler::SendFirmwareFile(const QString& fileName, bool bootloader, qint32 blockSize,
                                         qint32 baudRate)
{
    // The start of this handler's own update may have left the logger in pass-through already.
    const bool alreadyPassing = inPassThrough_;
    // The flag is used once: it is read, then cleared, whatever happens next.
    inPassThrough_ = false;
    QBuffer stream;
    qint32 size = 0;
    switch (family_.Id) {
    case TLoggerFamilyId::Brixomat: {
        // Brixomat and Zelvane always send 128-byte blocks. Only Korvo uses blockSize.
        if (!LoadFirmware(fileName, stream, size))
            return false;
        if (!alreadyPassing && (!LeaveTransparent() || !SwitchPassThrough(baudRate)))
            return false;
        DelayMs(1000);
        link_->SetProgressCallback(progress_);
        // The XModem start's result is not checked here. The stream send decides success.
        link_->SendText("\r");
        link_->XModemStart(30);
        const bool sent = link_->XModemSendStream(stream, size, 128);
        StopPassThrough();
        return sent;
    }
    case TLoggerFamilyId::Zelvane: {
        // Zelvane has no SDI-12 pass-through, so it refuses in SDI-12 mode.
        if (SDI12Mode)
            return false;
        link_->SetProgressCallback(progress_);
        if (!LoadFirmware(fileName, stream, size))
            return false;
        if (!alreadyPassing) {
            LeaveTransparent();
            if (!SwitchRS485PassThrough(baudRate))
                return false;
        }
        DelayMs(1000);
        bool sent = false;
        if (link_->XModemStart(30))
            sent = link_->XModemSendStream(stream, size, 128);
        // Also after a failure: the logger is not left in pass-through.
        StopPassThrough();
        return sent;
    }
    case TLoggerFamilyId::Korvo:
        break;
    }
    if (!LoadFirmware(fileName, stream, size))
        return false;
    Progress(Text(25));
    DelayMs(500);
    Progress(Text(26));
    DelayMs(1500);
    // A bootloader start, or an update start that already switched, skips the switch.
    if (!PreparePassThrough(bootloader || alreadyPassing, false, baudRate)) {
        Progress(Text(34));
        DelayMs(1500);
        ShowTranslatedMessageDialog(Text(34), mtInformation, mbOK);
        return false;
    }
    link_->SetProgressCallback(progress_);
    // The receiver is given up to 60 for XModem to start. If it does not start, the logger is
    // still brought out of pass-through.
    if (!link_->XModemStart(60)) {
        Progress(Text(33));
        ShowTranslatedMessageDialog(Text(34), mtError, mbOK);
        StopPassThrough(3);
        return false;
    }
    Progress(Text(23));
    DelayMs(800);
    Progress(Text(24));
    DelayMs(500);
    Progress(QFileInfo(fileName).fileName() + QLatin1Char(' ') + Text(27));
    DelayMs(1500);
    const bool sent = link_->XModemSendStream(stream, size, blockSize);
    if (sent)
        Progress(Text(977));
    // Also after a failure: the logger is not left in pass-through.
    StopPassThrough(3);
    return sent;
}

template <typename Transfer> bool TLoggerComHandler::BlockTransfer(qint32 baudRate, Transfer transfer)
{
    // Only Korvo does block transfers. The transfer runs only after pass-through was reached.
    // Afterwards a final progress call with kind 2 is made and pass-through is stopped, whether
    // the transfer worked or not.
    if (!IsKorvo())
        return false;
    link_->SetProgressCallback(progress_);
    const bool ok = PreparePassThrough(false, false, baudRate) && transfer();
    Progress(Text(977));
    if (progress_)
        progress_(2, QString(), Text(977), 0);
    StopPassThrough(3);
    return ok;
}

bool TLoggerComHandler::ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received,
                                        qint32 expectedSize)
{
    // The received byte count is written through received.
    return BlockTransfer(baudRate, [&] { return link_->XModemReceive(stream, received, expectedSize); });
}

bool TLoggerComHandler::WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size, qint32 blockSize)
{
    // The transfer gives the receiver up to 5 to start before the stream is sent in blocks of
    // blockSize.
    return BlockTransfer(
        baudRate, [&] { return link_->XModemStart(5) && link_->XModemSendStream(stream, size, blockSize); });
}
