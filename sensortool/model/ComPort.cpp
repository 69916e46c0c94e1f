/*
 * Wraps one serial port for talking to sensors. The constructor sets 8 data bits, 1 stop bit and
 * no parity, Open reports a port that will not open, and each read and write first checks opened_.
 * Text reads share Collect, which polls, appends and tests a completion condition until a timeout,
 * pumping events between polls; each public read chooses only the condition and the logging.
 * XModem calls wrap one engine step over Poll, WriteBytes and Purge, passing progress_ and the
 * block-size and block-number members to each step. received_ adds up every byte read.
 */
#include "sensortool/model/ComPort.h"

#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/PortLog.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/XModemEngine.h"

#include "sensortool/model/WideLanguageHandler.h"
#include <QBuffer>

#include <QCoreApplication>
#include <QThread>

namespace {
// A buffer whose first byte is this ends ReadBytesUntil at once, whatever count was wanted.
constexpr uint8_t kEot = 0x04;

// Handles GUI events, then sleeps 500 µs so the poll loops do not spin.
void PollPause()
{
    QCoreApplication::processEvents();
    QThread::usleep(500);
}
} // namespace

TComPort::TComPort(qint32 comPort, qint32 baudRate)
{
    serial_.SetCOMPort(comPort);
    serial_.SetBaudrate(baudRate);
    serial_.DataBits = TDataBits::db_8;
    serial_.StopBits = TStopBits::sb_1;
    serial_.SetParityBit(TParityBit::none);
    serial_.SyncWait = true;
    serial_.EnableEvents = true;
}

// Calling it again while open returns true without reopening. A failure shows an error naming the
// port number and returns false.
bool TComPort::Open()
{
    if (!opened_)
        opened_ = serial_.Open();
    if (opened_)
        return true;
    ShowTranslatedMessageDialog(
        GetLanguageText(616) + QStringLiteral(" ") + QString::number(serial_.COMPort()), mtError, mbOK);
    return false;
}

void TComPort::Close()
{
    serial_.Close();
    opened_ = false;
}

bool TComPort::Purge()
{
    return serial_.Purge(false, false, true, true);
}

bool TComPort::SendText(const QByteArray& text)
{
    if (!opened_)
        return false;
    // Succeeds only when every byte was written. In service mode the text is logged either way,
    // with any firmware access code masked.
    const bool ok = serial_.WriteString(text) == text.size();
    if (SensorToolServiceMode)
        MainLogSent(QStringLiteral("Out: ") + MaskFirmwareAccessCode(FromAnsi(text)));
    return ok;
}

bool TComPort::SendTextSlow(const QByteArray& text)
{
    if (!opened_)
        return false;
    // One byte every 3 ms, so a 10-character command takes about 30 ms.
    for (const char c : text) {
        serial_.WriteString(QByteArray(1, c));
        DelayMs(3);
    }
    if (SensorToolServiceMode)
        MainLogSent(MaskFirmwareAccessCode(FromAnsi(text)));
    return true;
}

bool TComPort::WriteBytes(const char* buffer, qint32 count)
{
    return opened_ && serial_.WriteBuffer(buffer, count) == count;
}

void TComPort::Poll(bool log, QByteArray& text)
{
    text.clear();
    if (!opened_)
        return;
    // received_ is a running total across calls and is never reset here.
    text = serial_.ReadString();
    received_ += quint64(text.size());
    if (log && !text.isEmpty())
        PortServiceLogLine(QStringLiteral("ComPortPoll -> ") + FromAnsi(text));
}

template <typename Done> bool TComPort::Collect(int timeoutMs, QByteArray& text, Done done)
{
    text.clear();
    // Example: with timeoutMs 1000 the condition is tested after every poll, including the first,
    // so data already there is accepted even with a timeout of 0. After 1000 ms it returns false,
    // and text keeps everything received.
    const qint64 t0 = SensorToolClockMs();
    for (;;) {
        QByteArray part;
        Poll(false, part);
        text += part;
        if (done(text))
            return true;
        if (SensorToolClockMs() - t0 >= timeoutMs)
            return false;
        PollPause();
    }
}

void TComPort::ReadFor(int timeoutMs, QByteArray& text)
{
    // The condition is never met, so the call reads for the whole timeout and keeps what arrived.
    Collect(timeoutMs, text, [](const QByteArray&) { return false; });
}

void TComPort::ReadUntilCRLF(int timeoutMs, QByteArray& text)
{
    // Stops at the end marker or the timeout; the text is logged in both cases.
    Collect(timeoutMs, text, [](const QByteArray& t) { return t.contains("<cr><lf>"); });
    PortLogReceived(text);
}

void TComPort::ReadUntilPattern(int timeoutMs, const QByteArray& pattern, QByteArray& text)
{
    // "OK" is logged only on a match; in service mode the received text is logged as well.
    if (Collect(timeoutMs, text, [&](const QByteArray& t) { return t.contains(pattern); }))
        PortServiceLogLine(QStringLiteral("ComPortPoll(TP) OK -> ") + FromAnsi(text));
    if (SensorToolServiceMode)
        PortLogReceived(text);
}

void TComPort::ReadUntilLength(int length, int timeoutMs, QByteArray& text)
{
    // Whole poll results are appended, so text can exceed length. For example, 3 bytes and then 4
    // bytes stop the wait for 5 bytes with 7 bytes.
    Collect(timeoutMs, text, [length](const QByteArray& t) { return t.size() >= length; });
    PortServiceLogLine(QStringLiteral("ComPortPoll(ET) -> ") + FromAnsi(text));
}

void TComPort::SendAndReadFor(const QByteArray& text, int timeoutMs, QByteArray& answer)
{
    // When the send fails, nothing is read and answer stays empty.
    answer.clear();
    if (SendText(text))
        ReadFor(timeoutMs, answer);
}

bool TComPort::SendAndWaitPattern(const QByteArray& text, const QByteArray& pattern, int timeoutMs)
{
    SendText(text);
    QByteArray collected;
    const bool seen = Collect(timeoutMs, collected,
                              [&](const QByteArray& t) { return !t.isEmpty() && t.contains(pattern); });
    PortServiceLogLine(QStringLiteral("ComPortSend(Pattern) -> ") + FromAnsi(collected));
    return seen;
}

qint32 TComPort::ReadByte(uint8_t* buffer)
{
    if (!opened_)
        return 0;
    // Reaches the line at the next opening only.
    serial_.SetRecTimeOut(1);
    const qint32 n = serial_.ReadBuffer(reinterpret_cast<char*>(buffer), 1);
    // The clamp keeps a negative read result from reducing the counter.
    received_ += quint64(qMax(0, n));
    return n;
}

qint32 TComPort::ReadBytesUntil(TByteBuffer& buffer, qint32 wanted, int timeoutMs)
{
    qint32 count = 0;
    const qint64 t0 = SensorToolClockMs();
    for (;;) {
        uint8_t b = 0;
        const qint32 n = ReadByte(&b);
        // count never exceeds the buffer size; extra bytes are dropped.
        if (n > 0 && count < qint32(buffer.size()))
            buffer[size_t(count++)] = b;
        if (count > 0 && buffer[0] == kEot) {
            ShowProgress(progress_, QStringLiteral("received EOT"), 0);
            return count;
        }
        if (count >= wanted) {
            PortServiceLogLine(QStringLiteral("ComPortPoll(byin recv) OK -> ") + QString::number(n));
            return count;
        }
        if (SensorToolClockMs() - t0 >= timeoutMs)
            return count;
        // Sleeps only when no byte arrived, so a stream in progress is drained without pauses.
        if (n == 0)
            PollPause();
    }
}

template <typename Step> auto TComPort::WithXModem(Step step)
{
    // Read appends without logging, Send writes raw bytes and Clear purges; each call builds a new
    // transport, so the engine's state between calls lives in the members passed along.
    TXModemCallTransport transport;
    transport.Read = [this](QByteArray& text) {
        QByteArray part;
        Poll(false, part);
        text += part;
    };
    transport.Send = [this](const QByteArray& bytes) {
        return WriteBytes(bytes.constData(), qint32(bytes.size()));
    };
    transport.Clear = [this] { Purge(); };
    return RunXModemStep(transport, TXModemSettings::SerialLine(), progress_, xmodemBlockSize_,
                         xmodemBlockNumber_, step);
}

bool TComPort::XModemStart(int cycles)
{
    return WithXModem([cycles](TXModemEngine& e) { return e.Start(cycles); });
}

bool TComPort::XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize)
{
    return WithXModem([&](TXModemEngine& e) { return e.SendStream(stream, size, blockSize); });
}

bool TComPort::XModemSendBlock(const QByteArray& data)
{
    return WithXModem([&](TXModemEngine& e) { return e.SendBlock(data); });
}

bool TComPort::XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize)
{
    return WithXModem([&](TXModemEngine& e) { return e.Receive(stream, received, expectedSize); });
}

char TComPort::XModemWaitForReply(char expected, int timeoutMs, bool acceptOnSecond)
{
    return WithXModem([&](TXModemEngine& e) { return e.WaitForReply(expected, timeoutMs, acceptOnSecond); });
}
