/*
 * Implements XMODEM with CRC over an abstract transport, with a TXModemSettings profile choosing
 * timings, purges and read rules for each kind of link. Start waits for the receiver's "C" or NAK.
 * SendStream then cuts a QBuffer into padded blocks, sends each through SendBlock and finally
 * offers EOT. Receive runs the other side: it answers with SendReply and collects frames with
 * ReadBlock. blockNumber_ and blockSize_ carry the sender's state between calls; SendStream resets
 * the number to 1, while a lone SendBlock uses whatever number the last call left. Every wait
 * polls the transport every 200 µs and, apart from ReadBlock, processes Qt events.
 */
#include "sensortool/model/XModemEngine.h"

#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QThread>

using namespace xmodem;

namespace {
// How many times a sender offers one block or the EOT.
constexpr int kSendTries = 4;
// Counts consecutive failed rounds in Receive; a good block resets the count to 0.
constexpr int kReceiveErrors = 5;

QString Num(qint64 value)
{
    return QString::number(value);
}

QString ReplyText(char reply)
{
    // A NUL reply (a time-out) shows as nothing after the arrow or label.
    return reply ? QString(QChar(uchar(reply))) : QString();
}
} // namespace

// Fields not set here keep the TXModemSettings defaults. AdapterQueues sends Start through
// WaitForReply cycles and purges before starting and before sending the stream.
TXModemSettings TXModemSettings::UsbAdapter()
{
    TXModemSettings s;
    s.StartCycleMs = 1000;
    s.AdapterQueues = true;
    s.BlockAckMs = 10000;
    s.FinalProgress = true;
    s.ReplyPurge = true;
    return s;
}

TXModemSettings TXModemSettings::SerialLine()
{
    TXModemSettings s;
    s.StartCycleMs = 1300;
    s.BlockAckMs = 5000;
    s.RetryPauseMs = 1000;
    s.ProgressCaptionCountsBytes = true;
    s.ReceivePrepPauseMs = 1000;
    s.ReceivePrepPurge = true;
    s.ReplyDropMs = 1;
    s.ShowReadEot = true;
    s.BlockReadEnd = ReadEnd::FirstEot;
    return s;
}

// Treats an ACK as a start signal, ignores NAK and CAN while waiting for an ACK, reads fixed
// 133-byte frames and rewinds the stream after receiving.
TXModemSettings TXModemSettings::LoggerUsb()
{
    TXModemSettings s;
    s.StartCycleMs = 1300;
    s.StartAcceptsAck = true;
    s.StartShowsProgress = false;
    s.BlockAckMs = 5000;
    s.AckWaitKnowsNak = false;
    s.NoAckReadMs = 1000;
    s.EotFlushMs = 333;
    s.EotPauseMs = 10000;
    s.EotAckMs = 5000;
    s.ReceivePrepPauseMs = 1000;
    s.ReceivePrepDropMs = 2000;
    s.ReplyFlushMs = 333;
    s.ReplyPauseMs = 200;
    s.FixedBlockRead = true;
    s.ShowReadEot = true;
    s.RewindAfterReceive = true;
    s.BlockReadEnd = ReadEnd::Full;
    return s;
}

void TXModemEngine::ReadFor(int ms, QByteArray& text, int stopAfter)
{
    const qint64 t0 = SensorToolClockMs();
    do {
        transport_.ReadAvailable(text);
        if (stopAfter >= 0 && text.size() >= stopAfter)
            return;
        QCoreApplication::processEvents();
        QThread::usleep(200);
    } while (SensorToolClockMs() - t0 < ms);
}

// collected accumulates over the whole wait, so the checks see every byte that has arrived so far.
// With acceptOnSecond, the first sighting only marks the byte as seen, and the next poll returns
// it, unless NAK or CAN is present by then. If the time runs out after a single sighting, the
// expected byte is still returned; if it was never seen, 0 is returned.
char TXModemEngine::WaitForReply(char expected, int timeoutMs, bool acceptOnSecond)
{
    char reply = 0;
    bool seen = false;
    QByteArray collected;
    const qint64 t0 = SensorToolClockMs();
    while (SensorToolClockMs() - t0 <= timeoutMs) {
        transport_.ReadAvailable(collected);
        if (collected.contains(expected)) {
            if (seen || !acceptOnSecond)
                return expected;
            seen = true;
            reply = expected;
        }
        // When AckWaitKnowsNak is false and the wait is for an ACK, NAK and CAN are ignored, so
        // the wait ends only on ACK or time-out.
        if (settings_.AckWaitKnowsNak || expected != ACK) {
            if (collected.contains(NAK))
                return NAK;
            if (collected.contains(CAN))
                return CAN;
        }
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return reply;
}

bool TXModemEngine::Start(int cycles)
{
    if (settings_.AdapterQueues) {
        SetRange(progress_, 100);
        ShowStatus(progress_, GetLanguageText(15));
        transport_.Purge();
    } else {
        ShowStatus(progress_, GetLanguageText(15));
        if (settings_.StartShowsProgress)
            ShowProgress(progress_, GetLanguageText(15), 0);
    }
    bool started = false;
    QByteArray collected;
    // Each cycle takes about StartCycleMs; for example, 30 cycles of 1000 ms give up to about 30
    // s. On the non-adapter path, bytes pile up across cycles only when StartAcceptsAck is set.
    for (int cycle = 0; cycle < cycles && !started; ++cycle) {
        if (settings_.AdapterQueues) {
            const char reply = WaitForReply(CrcRequest, settings_.StartCycleMs, true);
            ShowStatus(progress_, QStringLiteral("Xmodem received: ") + ReplyText(reply));
            started = reply == CrcRequest || reply == NAK;
            continue;
        }
        if (!settings_.StartAcceptsAck)
            collected.clear();
        ReadFor(settings_.StartCycleMs, collected);
        started = collected.contains(CrcRequest) || collected.contains(NAK) ||
                  (settings_.StartAcceptsAck && collected.contains(ACK));
    }
    if (!started)
        return false;
    ShowStatus(progress_, GetLanguageText(16));
    if (settings_.StartShowsProgress)
        ShowProgress(progress_, GetLanguageText(16), 0);
    return true;
}

bool TXModemEngine::SendBlock(const QByteArray& data)
{
    const qint32 count = qint32(data.size());
    // The CRC covers the data as given; SendStream has already padded it. For 128 bytes the frame
    // is SOH, number, complement, data, then the CRC with its high byte first: 133 bytes in all.
    const quint16 crc = CRC16XModem(reinterpret_cast<const uint8_t*>(data.constData()), 0, count);
    for (int attempt = 0; attempt < kSendTries; ++attempt) {
        // Any block shorter than 1024 bytes goes with SOH; the size is not checked against 128.
        const bool small = count < 1024;
        MainLogLine((small ? QStringLiteral("XModem 128 - ") : QStringLiteral("XModem 1k - ")) +
                    Num(blockNumber_));
        QByteArray frame;
        frame.reserve(count + 5);
        frame.append(small ? SOH : STX);
        frame.append(char(blockNumber_ & 0xFF));
        frame.append(char(~blockNumber_ & 0xFF));
        frame.append(data);
        frame.append(char(crc >> 8));
        frame.append(char(crc & 0xFF));
        char reply = 0;
        if (transport_.Write(frame))
            reply = WaitForReply(ACK, settings_.BlockAckMs, false);
        if (reply == ACK) {
            // The number wraps from 255 to 0. After kSendTries failures, false is returned and the
            // number stays unchanged.
            blockNumber_ = (blockNumber_ + 1) & 0xFF;
            return true;
        }
        MainLogLine(QStringLiteral("No ACK - ") + Num(blockNumber_) + QStringLiteral(" ->") +
                    ReplyText(reply));
        if (settings_.NoAckReadMs > 0) {
            QByteArray late;
            ReadFor(settings_.NoAckReadMs, late);
            if (SensorToolServiceMode && !late.isEmpty())
                MainLogLine(QString::fromLatin1(late.toHex(' ')));
            MainLogReceived(QStringLiteral("No ACK received"));
        }
        if (settings_.RetryPauseMs > 0)
            DelayMs(quint32(settings_.RetryPauseMs));
    }
    return false;
}

bool TXModemEngine::SendStream(QBuffer& stream, qint32 size, qint32 blockSize)
{
    blockSize_ = blockSize;
    blockNumber_ = 1;
    if (settings_.AdapterQueues) {
        ShowStatus(progress_, QStringLiteral("Start X-Modem transmission"));
        transport_.Purge();
    }
    SetRange(progress_, size);
    stream.seek(0);
    ShowProgress(progress_, Num(stream.pos()) + QStringLiteral(" / ") + Num(size), 0);
    qint64 sent = 0;
    for (;;) {
        QByteArray block = stream.read(blockSize_);
        if (block.isEmpty())
            break;
        sent += block.size();
        // For example, with size 300 and block size 128, three blocks go out, and the last holds
        // 44 data bytes followed by 84 bytes of 0xFF.
        if (block.size() < blockSize_)
            block.append(QByteArray(blockSize_ - block.size(), char(0xFF)));
        if (!SendBlock(block)) {
            ShowStatus(progress_, GetLanguageText(17));
            return false;
        }
        const qint64 shown = settings_.ProgressCaptionCountsBytes ? sent : stream.pos();
        ShowProgress(progress_, Num(shown) + QStringLiteral(" / ") + Num(size), qint32(stream.pos()));
    }
    // A receiver may ask for the EOT again (NAK) before it acknowledges it.
    bool acknowledged = false;
    // Only a NAK repeats the EOT. Any other reply, or none, ends the loop, and a failed write ends
    // it with false.
    for (int attempt = 0; attempt < kSendTries && !acknowledged; ++attempt) {
        if (settings_.EotFlushMs > 0) {
            QByteArray dropped;
            ReadFor(settings_.EotFlushMs, dropped);
        }
        if (!transport_.Write(QByteArray(1, EOT)))
            break;
        if (settings_.EotPauseMs > 0)
            DelayMs(quint32(settings_.EotPauseMs));
        const char reply = WaitForReply(ACK, settings_.EotAckMs, false);
        acknowledged = reply == ACK;
        if (reply != NAK)
            break;
    }
    // Shows the full count even when the EOT was not acknowledged.
    if (settings_.FinalProgress)
        ShowProgress(progress_, Num(size) + QStringLiteral(" / ") + Num(size), size);
    return acknowledged;
}

void TXModemEngine::SendReply(char reply)
{
    // The order is: drain stale input, optionally purge, write the single reply byte, then
    // optionally drop the echo and pause. The result of the write is not checked.
    if (settings_.ReplyFlushMs > 0) {
        QByteArray dropped;
        ReadFor(settings_.ReplyFlushMs, dropped);
    }
    if (settings_.ReplyPurge)
        transport_.Purge();
    transport_.Write(QByteArray(1, reply));
    if (settings_.ReplyDropMs > 0) {
        QByteArray dropped;
        ReadFor(settings_.ReplyDropMs, dropped);
    }
    if (settings_.ReplyPauseMs > 0)
        DelayMs(quint32(settings_.ReplyPauseMs));
}

// Stops at ReadTimeoutMs or once wanted bytes have arrived. FirstEot ends as soon as the first
// byte is EOT, LoneEotOrCan only when that byte is the only one, and Full waits for the whole
// frame. With a fixed 133-byte read, an STX frame cannot reach the 1029 bytes the length check
// then requires.
QByteArray TXModemEngine::ReadBlock(int wanted)
{
    QByteArray block;
    const qint64 t0 = SensorToolClockMs();
    while (SensorToolClockMs() - t0 < settings_.ReadTimeoutMs && block.size() < wanted) {
        transport_.ReadAvailable(block);
        if (!block.isEmpty()) {
            const char first = block.at(0);
            if (settings_.BlockReadEnd == TXModemSettings::ReadEnd::FirstEot && first == EOT)
                break;
            if (settings_.BlockReadEnd == TXModemSettings::ReadEnd::LoneEotOrCan && block.size() == 1 &&
                (first == EOT || first == CAN))
                break;
        }
        QThread::usleep(200);
    }
    // Whatever came beyond the block belongs to no one; the next reply starts clean.
    return block.left(wanted);
}

void TXModemEngine::ReportError(const QString& text, qint32 received)
{
    ShowProgress(progress_, text, received);
}

bool TXModemEngine::Receive(QBuffer& stream, qint32& received, qint32 expectedSize)
{
    DelayMs(200);
    qint32 blockSize = 128;
    received = 0;
    bool accepted = false;
    int expected = 1;
    int errors = 0;
    char reply = NAK;
    SetRange(progress_, expectedSize);
    ShowStatus(progress_, GetLanguageText(22));
    ShowProgress(progress_, GetLanguageText(22), 0);
    if (settings_.ReceivePrepPauseMs > 0)
        DelayMs(quint32(settings_.ReceivePrepPauseMs));
    if (settings_.ReceivePrepPurge)
        transport_.Purge();
    if (settings_.ReceivePrepDropMs > 0) {
        QByteArray dropped;
        ReadFor(settings_.ReceivePrepDropMs, dropped, 20);
    }
    while (errors < kReceiveErrors) {
        // Until a first good block arrives, each round pauses 1 s and sends "C". The initial NAK
        // value is therefore replaced before the first send.
        if (!accepted) {
            DelayMs(1000);
            reply = CrcRequest;
        }
        SendReply(reply);
        const QByteArray block = ReadBlock(settings_.FixedBlockRead ? 133 : blockSize + 5);
        // After a time-out, reply is left as it was, so the last answer is sent again.
        if (block.isEmpty()) {
            ShowStatus(progress_, GetLanguageText(1105) + QStringLiteral(" ") + Num(expected));
            ReportError(GetLanguageText(1105), received);
            ++errors;
            continue;
        }
        ShowStatus(progress_, QStringLiteral("Read ") + Num(block.size()));
        const char header = block.at(0);
        // Any header other than STX, SOH included, counts as a 128-byte block. The next read
        // length follows from it unless FixedBlockRead is set.
        blockSize = header == STX ? 1024 : 128;
        if (header == EOT) {
            if (settings_.ShowReadEot)
                ShowStatus(progress_, QStringLiteral("Read EOT"));
            ShowStatus(progress_, GetLanguageText(1100) + QStringLiteral(" ") + Num(received));
            ShowProgress(progress_, Num(received), received);
            SendReply(ACK);
            DelayMs(150);
            ShowProgress(progress_, GetLanguageText(1100), received);
            if (settings_.RewindAfterReceive)
                stream.seek(0);
            return true;
        }
        if (header == CAN) {
            ShowStatus(progress_, GetLanguageText(1101) + Num(received));
            ShowProgress(progress_, GetLanguageText(1101), received);
            SendReply(ACK);
            return false;
        }
        reply = NAK;
        // In a short frame the number is -1, and the complement check then fails, because ~(-1) &
        // 0xFF is 0.
        const int number = block.size() > 1 ? uchar(block.at(1)) : -1;
        const int complement = block.size() > 2 ? uchar(block.at(2)) : -1;
        ShowStatus(progress_, QStringLiteral("Read Block ") + Num(number));
        // The sender missed our ACK and offers the last block again.
        const bool repeat = accepted && number == ((expected - 1) & 0xFF);
        // Block 1 must carry 0x01 and 0xFE. For a repeat: after block 4 is accepted, expected is
        // 5, so a resent block 4 is acknowledged again but not written a second time.
        if (complement != (~number & 0xFF) || (number != expected && !repeat)) {
            ShowStatus(progress_, GetLanguageText(1104) + QStringLiteral(" ") + Num(expected));
            ReportError(GetLanguageText(1104), received);
            ++errors;
            continue;
        }
        ShowStatus(progress_, QStringLiteral("Blockcounter check OK ") + Num(number));
        if (block.size() != blockSize + 5) {
            ShowStatus(progress_, GetLanguageText(1103) + QStringLiteral(" ") + Num(block.size()));
            ReportError(GetLanguageText(1103), received);
            ++errors;
            continue;
        }
        ShowStatus(progress_, QStringLiteral("Check CRC on block ") + Num(number));
        const QByteArray data = block.mid(3, blockSize);
        const quint16 crc = CRC16XModem(reinterpret_cast<const uint8_t*>(data.constData()), 0, blockSize);
        // Read high byte first, matching the order SendBlock writes.
        const quint16 sentCrc = quint16(uchar(block.at(3 + blockSize)) << 8 | uchar(block.at(4 + blockSize)));
        if (crc != sentCrc) {
            ShowStatus(progress_, GetLanguageText(1102) + QStringLiteral(" ") + Num(expected));
            ReportError(GetLanguageText(1102), received);
            ++errors;
            continue;
        }
        accepted = true;
        errors = 0;
        reply = ACK;
        ShowStatus(progress_, GetLanguageText(1108) + QStringLiteral(" ") + Num(number));
        if (repeat)
            continue;
        // Wraps from 255 to 0, matching the sender's numbering.
        expected = (expected + 1) & 0xFF;
        stream.write(data);
        // Counts whole blocks including their padding, so the total can exceed the real data size.
        // expectedSize only sets the progress range.
        received += blockSize;
        ShowStatus(progress_, GetLanguageText(1107) + QStringLiteral(" ") + Num(received));
        ShowProgress(progress_, Num(received), received);
    }
    return false;
}
