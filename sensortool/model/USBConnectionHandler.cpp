/*
 * Drives the USB-to-SDI-12 adapter through the vendor's adapter calls. Each SDI-12 method builds
 * the command text, sends it with a fixed timeout and trims the reply. Logging goes to the main
 * window and the log file only in service mode. Open must succeed before SendRaw or IsOvercurrent
 * do anything, and it decides once per opening whether the overcurrent line is read. Firmware work
 * runs in steps: UpdateFirmware switches the line to the transfer baud rate, then SendFirmwareFile
 * or the block transfers run XMODEM over it, and each of those ends by returning the line to the
 * sensor bus settings.
 */
#include "sensortool/model/USBConnectionHandler.h"

#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/LogFile.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SDI12IO.h"
#include "sensortool/model/USBXModem.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

namespace {
// Line end of SDI-12 answers. SendSDICommand deletes it, SendTerminalCommand shows it as text, and
// RetrieveValues puts it back after cutting off a CRC.
const QByteArray kCrLf = "\r\n";

// The sensor bus's line settings and the 8N1 of transfers, in vendor codes.
void SetBusLine()
{
    SDI12SetLineParameters(1200, 0, 2, 7);
}

// Only the rate varies here. Callers call SetBusLine once the transfer ends; otherwise the next
// SDI-12 command would go out with the transfer settings.
void SetTransferLine(qint32 baudRate)
{
    SDI12SetLineParameters(baudRate, 0, 0, 8);
}

// Protocol lines of the service mode.
void LogFileLine(const QString& text)
{
    // Outside service mode nothing is written, and a missing log file is skipped rather than
    // treated as an error.
    if (!SensorToolServiceMode)
        return;
    if (TLogFile* log = MainLogFile())
        log->WriteIn(text);
}

void LogSentText(const QString& text)
{
    if (SensorToolServiceMode)
        MainLogSent(text);
}

void LogReceivedText(const QString& text)
{
    if (SensorToolServiceMode)
        MainLogReceived(text);
}

// The text in the main window's log and, behind its prefix, in the log file.
void LogSentLine(const QString& prefix, const QString& text)
{
    LogSentText(text);
    LogFileLine(prefix + text);
}

void LogReceivedLine(const QString& prefix, const QString& text)
{
    LogReceivedText(text);
    LogFileLine(prefix + text);
}
} // namespace

void TUSBConnectionHandler::ShowStatus(const QString& text)
{
    ::ShowStatus(progress_, text);
}

bool TUSBConnectionHandler::Open()
{
    // An open handler returns true without touching the adapter. With no serial number set, a
    // closed handler stays closed and returns false.
    if (opened_ || serialNumber_.isEmpty())
        return opened_;
    // Read before opening, so IsOvercurrent follows the adapter of this opening.
    overcurrentSense_ = HasOvercurrentSense();
    if (SensorToolServiceMode)
        ShowStatus(GetLanguageText(1111));
    // Only -1 counts as failure; opened_ then stays false and a later Open tries again.
    if (SDI12OpenAdapter(serialNumber_, 7, 2, 0) == -1)
        return false;
    opened_ = true;
    if (SensorToolServiceMode) {
        ShowStatus(GetLanguageText(1112));
        LogFileLine(GetLanguageText(1112));
    }
    return true;
}

void TUSBConnectionHandler::Close()
{
    // Closes unconditionally, so calling it on a closed handler only repeats the log line.
    SDI12CloseAdapter();
    opened_ = false;
    LogFileLine(GetLanguageText(1113));
}

bool TUSBConnectionHandler::IsPresent()
{
    return GetFTStatus() == FT_OK;
}

int TUSBConnectionHandler::GetDeviceList(TDevicesArray& devices)
{
    TInfoNodeArray list;
    qint32 count = 0;
    // count comes from the vendor call. The loop also stops at the list's end, but the return
    // value is still that count.
    SDI12ListAdapters(list, count);
    if (count <= 0)
        return 0;
    QString text;
    for (qint32 i = 0; i < count && i < list.size(); ++i) {
        const TInfoRecord record{FromAnsi(list[i].SerialText()), FromAnsi(list[i].DescriptionText())};
        devices.append(record);
        // deviceList_ is only ever appended to here, so each call adds the found adapters again
        // behind the earlier ones.
        deviceList_.append(record);
        text += QStringLiteral("Device ") + QString::number(i) + QLatin1Char(' ') + record.Description +
                QLatin1Char(' ') + record.SerialNumber + QStringLiteral("\r\n");
    }
    if (SensorToolServiceMode) {
        ShowStatus(GetLanguageText(1114) + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ') +
                   text);
        LogFileLine(GetLanguageText(1114) + QLatin1Char(' ') + QString::number(count));
    }
    return count;
}

bool TUSBConnectionHandler::SendSDICommand(const QByteArray& command, QByteArray& answer,
                                           const QByteArray& address)
{
    QByteArray text = address + command;
    // The '!' terminator is added only when none occurs anywhere in the text.
    if (!text.contains('!'))
        text += '!';
    LogSentLine(QStringLiteral("USB: SendSDICommand: "), FromAnsi(text));
    QByteArray reply;
    // Nonzero means the exchange failed; whatever partial reply came is still logged.
    if (SDI12SendCommand(text, reply, 950) != 0) {
        LogReceivedText(FromAnsi(reply));
        LogFileLine(QStringLiteral("USB: SendSDICommand: SDI Fail"));
        return false;
    }
    // Fewer than three bytes cannot hold an address plus CR LF, so the reply counts as no answer.
    if (reply.size() < 3)
        return false;
    // Every CR LF is removed. The echoed address is then cut off unless the reply is the address
    // alone: for address "0", "0+12.3\r\n" becomes "+12.3", while "0\r\n" stays "0".
    reply.replace(kCrLf, QByteArray());
    // The sensor echoes its address in front.
    if (reply != address && reply.size() > 1)
        reply.remove(0, 1);
    answer = reply;
    LogReceivedLine(QStringLiteral("USB: Recieved: "), FromAnsi(reply));
    return true;
}

bool TUSBConnectionHandler::SendTerminalCommand(const QByteArray& command, QByteArray& answer,
                                                const QByteArray&)
{
    // The address parameter is unused, so the command must already carry any address.
    QByteArray text = command;
    if (!text.contains('!'))
        text += '!';
    QByteArray reply;
    if (SDI12SendCommand(text, reply, 750) != 0)
        return false;
    // The sent text is logged only after a successful exchange, so a failed terminal command
    // leaves no log line.
    LogSentLine(QStringLiteral("USB: SendTerminal: "), FromAnsi(text));
    if (reply.size() < 3)
        return false;
    // Line ends become the literal text <cr><lf>, so a terminal answer keeps its structure on one
    // line.
    reply.replace(kCrLf, QByteArrayLiteral("<cr><lf>"));
    answer = reply;
    LogReceivedLine(QStringLiteral("USB: Receive Terminal: "), FromAnsi(reply));
    return true;
}

qint32 TUSBConnectionHandler::StartMeasurement(const QByteArray& command, qint32& count,
                                               const QByteArray& address)
{
    QByteArray text = address + command;
    // Unlike SendSDICommand, '!' is added unless it is already the last byte.
    if (!text.endsWith('!'))
        text += '!';
    QByteArray reply;
    if (SDI12SendCommand(text, reply, 750) != 0)
        return -1;
    LogSentLine(QStringLiteral("USB: Send measurement: "), FromAnsi(text));
    // Shorter replies count as failure before any parsing.
    if (reply.size() < 4)
        return -1;
    LogReceivedLine(QStringLiteral("USB: Receive measurement: "), FromAnsi(reply));
    // Address, three digits of seconds, one digit of values, CR LF.
    bool timeOk = false;
    bool countOk = false;
    // For "00105\r\n" (size 7), mid(1, 3) gives "010", which is 10 seconds, and mid(4, 1) gives
    // "5" values, so count becomes 5 and 10000 is returned.
    const qint32 seconds = reply.mid(1, reply.size() - 4).toInt(&timeOk);
    const qint32 values = reply.mid(reply.size() - 3, 1).toInt(&countOk);
    // An unparsable answer still yields a 2000 ms wait and leaves count unchanged.
    if (!timeOk || !countOk)
        return 2000;
    count = values;
    return seconds * 1000;
}

void TUSBConnectionHandler::WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address)
{
    // Waits in one-second slices, each counted as a full 1000 ms. A timeout of 2500 gives three
    // tries, and zero or less gives none. Nothing reports whether a request came, so callers
    // cannot tell a timeout from a success.
    qint32 remaining = timeoutMs;
    while (remaining > 0) {
        // Pending events are processed on each slice so the window keeps responding during the
        // wait.
        QCoreApplication::processEvents();
        QByteArray text;
        if (SDI12WaitForText(text, 1000, address) == 0) {
            LogReceivedText(QStringLiteral("Service Request received"));
            LogFileLine(QStringLiteral("Service Request OK ") + FromAnsi(text));
            return;
        }
        remaining -= 1000;
        LogReceivedText(QStringLiteral("SRQ Incoming:") + FromAnsi(text));
        LogFileLine(QStringLiteral("USB: WaitforServiceRequest: ") + FromAnsi(text));
    }
}

bool TUSBConnectionHandler::RetrieveValues(qint32 count, QStringList& values, const QByteArray& address,
                                           bool withCrc)
{
    qint32 taken = 0;
    int index = 0;
    // Every answer's CRC must match, not only the last one's.
    bool allCrcMatched = true;
    while (taken < count) {
        // Requests D0, D1 and so on in turn, with a 200 ms pause before each. It stops when count
        // values are taken, a send fails or a reply has four bytes or fewer.
        DelayMs(200);
        const QByteArray command = address + 'D' + QByteArray::number(index) + '!';
        QByteArray reply;
        if (SDI12SendCommand(command, reply, 750) != 0 || reply.size() <= 4)
            break;
        LogSentText(FromAnsi(command));
        LogReceivedText(FromAnsi(reply));
        LogFileLine(QStringLiteral("USB: SendRetrieveValue: ") + FromAnsi(command));
        LogFileLine(QStringLiteral("USB: SendRetrieveValue: ") + FromAnsi(reply));
        if (withCrc) {
            // The CRC is the three bytes before CR LF, and the covered part is everything before
            // it, address included. The reply is rebuilt without the CRC, so the parsing below is
            // the same in both modes.
            const QByteArray received = reply.mid(reply.size() - 5, 3);
            const QByteArray covered = reply.left(reply.size() - 5);
            allCrcMatched = allCrcMatched && EncodeSDI12CRC(SDI12CRC(covered)) == FromAnsi(received);
            reply = covered + kCrLf;
        }
        // Address and CR LF are cut off, then a line break goes before each sign. "0+1.5-2.25\r\n"
        // gives body "+1.5-2.25", split into "\r", "+1.5\r" and "-2.25". The first piece is
        // skipped and the trailing CR removed, yielding +1.5 and -2.25.
        QByteArray body = reply.mid(1, reply.size() - 3);
        body.replace("+", "\r\n+");
        body.replace("-", "\r\n-");
        const QList<QByteArray> lines = body.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray value = lines[i];
            if (value.endsWith('\r'))
                value.chop(1);
            values.append(FromAnsi(value));
            ++taken;
        }
        ++index;
    }
    // Success needs the list size to equal count exactly, so a reply with more values than asked
    // for also fails.
    const bool complete = values.size() == count;
    return withCrc ? complete && allCrcMatched : complete;
}

bool TUSBConnectionHandler::ReadReceivedText(QByteArray& text)
{
    // Updates FTRxQBytes, the number of waiting bytes; with none, text is left untouched.
    GetFTQueueStatus();
    if (FTRxQBytes == 0)
        return false;
    const qint32 n = ReadFTDevice(FTRxQBytes);
    text.append(reinterpret_cast<const char*>(FTInBuffer.data()), n);
    // The consumed part of the shared input buffer is zeroed after copying.
    std::memset(FTInBuffer.data(), 0, size_t(n));
    return true;
}

void TUSBConnectionHandler::SendRaw(const QByteArray& text)
{
    if (!opened_)
        return;
    // Ignored when the adapter is closed. Both directions are purged so stale bytes neither go out
    // before the text nor are read as its answer. Text longer than the output buffer is cut to the
    // buffer's size.
    PurgeFTReceive();
    PurgeFTTransmit();
    const qsizetype count = qMin<qsizetype>(text.size(), FTOutBuffer.size());
    std::memcpy(FTOutBuffer.data(), text.constData(), size_t(count));
    WriteFTDevice(quint32(count));
}

bool TUSBConnectionHandler::UpdateFirmware(const QByteArray& command, const QByteArray& address,
                                           bool bootloader, qint32 baudRate)
{
    LogFileLine(QStringLiteral("Restroring USB Device"));
    LogReceivedText(QStringLiteral("Restroring USB Device"));
    bool result = false;
    if (!bootloader) {
        const QByteArray text = address + command + '!';
        QByteArray reply;
        // Without the bootloader, the update command goes out as an SDI-12 command. It succeeds
        // only when the sensor acknowledges with exactly its address and CR LF.
        if (SDI12SendCommand(text, reply, 300) == 0) {
            // The access code in the command is masked before it reaches any log.
            const QString shown = MaskFirmwareAccessCode(FromAnsi(text));
            LogSentLine(QStringLiteral("USB: SendFWUpdate: "), shown);
            result = reply == address + kCrLf;
        }
        LogSentText(QStringLiteral("Update Baudrate is ") + QString::number(baudRate));
        LogFileLine(QStringLiteral("Update Baudrate is ") + QString::number(baudRate));
        // The line is switched even when the command failed. It stays at the transfer rate until
        // SendFirmwareFile or a block transfer restores the bus settings.
        SetTransferLine(baudRate);
    } else {
        // With the bootloader, the line is switched first, so the whole dialogue in
        // StartBootloader runs with the transfer settings.
        SetTransferLine(baudRate);
        result = StartBootloader(command);
    }
    LogFileLine(QStringLiteral("Restroring USB Device done"));
    LogReceivedText(QStringLiteral("Restroring USB Device DONE"));
    return result;
}

bool TUSBConnectionHandler::StartBootloader(const QByteArray& command)
{
    ShowTranslatedMessageDialog(GetLanguageText(781), 3, mbOK);
    TSensorMainWindow* window = SensorMainWindow();
    std::unique_ptr<TSensorWaitWindow> wait = window ? window->CreateWaitWindow() : nullptr;
    if (wait) {
        wait->SetTitle(GetLanguageText(780));
        wait->SetCaption(GetLanguageText(780));
        wait->SetMessage(GetLanguageText(781));
        wait->SetCount(50000);
        wait->SetCancelled(false);
        wait->ShowWait();
        wait->StartCountdown();
    }
    QByteArray collected;
    bool announced = false;
    bool first = true;
    // Polls up to 5000 times, about every 100 ms, and collects all text so a "LOADER" marker split
    // across reads is still found. The first text changes the wait message, and cancelling the
    // wait window ends the search. Without a main window there is no wait window, so the search
    // cannot be cancelled.
    for (int pass = 0; pass < 5000; ++pass) {
        QByteArray reply;
        ReadReceivedText(reply);
        if (!reply.isEmpty()) {
            if (first && wait)
                wait->SetMessage(GetLanguageText(784));
            first = false;
            collected += reply;
            LogReceivedLine(QStringLiteral("USB: Bootloader Answer "), FromAnsi(reply));
        }
        if (collected.contains("LOADER")) {
            if (wait)
                wait->SetMessage(GetLanguageText(785) + QLatin1Char(' ') + FromAnsi(collected));
            LogFileLine(QStringLiteral("USB: Bootloader Answer OK ") + FromAnsi(collected));
            PurgeFTReceive();
            PurgeFTTransmit();
            announced = true;
            break;
        }
        if (wait && wait->Cancelled())
            break;
        DelayMs(100);
    }
    if (announced) {
        // "*" is sent only after the marker was seen and both buffers were purged.
        SendRaw("*");
        LogSentText(QStringLiteral("*\r"));
        LogFileLine(QStringLiteral("USB: SendBootloaderUpdate: * -> Answer "));
    }
    if (wait)
        wait->CloseWait();
    wait.reset();
    if (!announced)
        return false;
    LogFileLine(QStringLiteral("USB: Bootloader Update - waiting for answer"));
    // Then polls up to 100 times, roughly ten seconds, for the '#' prompt.
    for (int pass = 0; pass < 100; ++pass) {
        QByteArray reply;
        ReadReceivedText(reply);
        if (reply.contains('#')) {
            PurgeFTReceive();
            PurgeFTTransmit();
            QByteArray code = command;
            // Every "OXU+" is removed from the command, and the rest goes out as "sup " plus the
            // code and a CR.
            code.replace("OXU+", QByteArray());
            const QByteArray sent = "sup " + code + '\r';
            SendRaw(sent);
            DelayMs(1000);
            QByteArray answer;
            ReadReceivedText(answer);
            const QString shown = MaskFirmwareAccessCode(FromAnsi(sent));
            LogSentText(shown);
            LogFileLine(QStringLiteral("USB: Bootloader Update: ") + shown + QStringLiteral(" -> Answer ") +
                        FromAnsi(answer));
            // The answer read after one second is only logged; true is returned whatever it says.
            return true;
        }
        DelayMs(100);
    }
    return false;
}

bool TUSBConnectionHandler::SendFirmwareFile(const QString& fileName)
{
    TUSBXModem xmodem(progress_);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    bool result = false;
    // The XMODEM start runs over the line that UpdateFirmware left at the transfer rate.
    if (!xmodem.XModemStart()) {
        ShowStatus(GetLanguageText(33));
        DelayMs(1500);
        ShowTranslatedMessageDialog(GetLanguageText(34), 1, mbOK);
    } else {
        ShowStatus(GetLanguageText(23));
        DelayMs(800);
        ShowStatus(GetLanguageText(24));
        DelayMs(500);
        // A size of 0 means nothing was loaded, and nothing is sent.
        const qint32 size = LoadFileToStream(fileName, stream);
        if (size == 0) {
            ShowStatus(GetLanguageText(31));
            DelayMs(1500);
            ShowTranslatedMessageDialog(GetLanguageText(32), 2, mbOK);
        } else {
            ShowStatus(GetLanguageText(25));
            DelayMs(500);
            ShowStatus(GetLanguageText(26));
            DelayMs(1500);
            ShowStatus(QFileInfo(fileName).fileName() + QLatin1Char(' ') + GetLanguageText(27));
            DelayMs(1500);
            result = xmodem.XModemSendStream(stream, size, xmodemBlockSize_);
        }
    }
    // Runs on every path, so the bus settings return even after a failed start or an empty file.
    SetBusLine();
    return result;
}

bool TUSBConnectionHandler::ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received,
                                            qint32 expectedSize)
{
    // Switches to the transfer rate only for this transfer and returns to the bus settings
    // whatever the outcome.
    SetTransferLine(baudRate);
    TUSBXModem xmodem(progress_);
    const bool result = xmodem.XModemReceive(stream, received, expectedSize);
    SetBusLine();
    return result;
}

bool TUSBConnectionHandler::WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size, qint32 blockSize)
{
    SetTransferLine(baudRate);
    TUSBXModem xmodem(progress_);
    // The outcome of the transfer itself, not only of its start.
    const bool result = xmodem.XModemStart() && xmodem.XModemSendStream(stream, size, blockSize);
    SetBusLine();
    return result;
}

bool TUSBConnectionHandler::IsOvercurrent()
{
    // Always false when the adapter has no sense line or is closed. Otherwise a set CTS bit in the
    // modem status signals overcurrent.
    if (!overcurrentSense_ || !opened_)
        return false;
    GetFTModemStatus();
    return (FTModemStatus & FTModemCts) != 0;
}

bool TUSBConnectionHandler::HasOvercurrentSense()
{
    if (serialNumber_.isEmpty())
        return false;
    // Only adapters whose description contains "SDI12 Adapter" are treated as having the
    // overcurrent line.
    return SDI12GetAdapterDescription(serialNumber_).contains("SDI12 Adapter");
}
