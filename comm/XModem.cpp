/*
 * Runs XMODEM transfers over a ByteStream in two flavours that share the frame helpers: BuildFrame
 * lays out each frame and FrameIntact checks a received one. A transfer calls Open, then ReadBlock
 * or WriteBlock once per block, then Close. Open fixes CRCMode and the frame sizes and may leave
 * an already consumed start byte in FirstOpenChar; BlockNummer advances on each accepted block.
 * TXModem polls byte by byte through WaitFor and CollectFrame, and TXModem2i sends each control
 * byte with its complement and times its waits with XWait.
 */
#include "comm/XModem.h"

#include "common/Crc16.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstring>

using namespace xmodem;

namespace {

// Writes start byte, number, complement, the data padded with 0x00 and the
// check; returns the frame length.
int BuildFrame(uint8_t* frame, uint8_t number, const uint8_t* data, int count, int dataSize, bool crc)
{
    std::memset(frame, 0, size_t(dataSize + 5));
    // The start byte tells the receiver the data size: 128 goes with SOH and any other size with
    // STX.
    frame[0] = dataSize == 128 ? SOH : STX;
    frame[1] = number;
    frame[2] = uint8_t(number ^ 0xFF);
    std::memcpy(frame + 3, data, size_t(count));
    if (crc) {
        const uint16_t c = CalcCRC16(frame, 3, dataSize);
        // The CRC goes high byte first. A 128-byte CRC frame is 133 bytes long and a 1024-byte one
        // is 1029, which fits the 1029-byte frame buffers of the writers.
        frame[3 + dataSize] = uint8_t(c >> 8);
        frame[4 + dataSize] = uint8_t(c & 0xFF);
        return dataSize + 5;
    }
    // In checksum mode the data bytes are summed modulo 256, so 0x80 + 0x90 gives 0x10, and the
    // frame is one byte shorter.
    uint8_t sum = 0;
    for (int i = 0; i < dataSize; ++i)
        sum = uint8_t(sum + frame[3 + i]);
    frame[3 + dataSize] = sum;
    return dataSize + 4;
}

// Complement, start byte against the frame size, and the check over the data.
bool FrameIntact(const uint8_t* frame, int frameSize, bool crc)
{
    // The data size follows from the frame size: 133 with CRC or 132 without give 128, and 1029 or
    // 1028 give 1024. Any other size fails.
    const int dataSize = frameSize - (crc ? 5 : 4);
    if (dataSize != 128 && dataSize != 1024)
        return false;
    if (frame[2] != uint8_t(frame[1] ^ 0xFF))
        return false;
    if (frame[0] != (dataSize == 128 ? SOH : STX))
        return false;
    if (crc) {
        const uint16_t c = CalcCRC16(frame, 3, dataSize);
        return frame[3 + dataSize] == uint8_t(c >> 8) && frame[4 + dataSize] == uint8_t(c & 0xFF);
    }
    uint8_t sum = 0;
    for (int i = 0; i < dataSize; ++i)
        sum = uint8_t(sum + frame[3 + i]);
    return frame[3 + dataSize] == sum;
}

int Scaled(int ms, int divisor)
{
    // With a divisor above 1 a wait never drops to 0: with divisor 4, 2 ms become 1 ms and 1000 ms
    // become 250.
    return divisor > 1 ? std::max(1, ms / divisor) : ms;
}

bool Aborted(const NoAbortFunc* abort)
{
    // A null pointer or an empty callback never aborts. Otherwise the callback returning false
    // means the user stopped.
    return abort != nullptr && *abort && !(*abort)();
}

} // namespace

// ---------------------------------------------------------------------------
// TXModem

TXModem::TXModem(ByteStream* _ComPort) : ComPort(_ComPort) {}

int TXModem::Ms(int ms) const
{
    return Scaled(ms, TimeDivisor);
}

void TXModem::SetFrameSizes()
{
    Overhead = CRCMode ? 5 : 4;
    Blk128Size = 128 + Overhead;
    Blk1KSize = 1024 + Overhead;
}

int TXModem::ReadOne()
{
    uint8_t b = 0;
    // Without a stream the result is -1 as well, so each wait simply runs into its time-out.
    return ComPort != nullptr && ComPort->Read(reinterpret_cast<char*>(&b), 1) > 0 ? b : -1;
}

int TXModem::ReadWaiting(uint8_t* buf, int n)
{
    if (n < 1 || ComPort == nullptr)
        return 0;
    int count = ComPort->Waiting();
    // When nothing is reported waiting, one byte is still asked for, so a stream that does not
    // report its queue can still deliver.
    if (count == 0)
        count = 1;
    return ComPort->Read(reinterpret_cast<char*>(buf), std::min(count, n));
}

void TXModem::WriteBytes(const uint8_t* buf, int n)
{
    if (ComPort != nullptr)
        ComPort->Write(reinterpret_cast<const char*>(buf), n);
}

void TXModem::PurgeInput()
{
    if (ComPort != nullptr)
        ComPort->Purge();
}

void TXModem::Flush(int timeoutMs)
{
    if (ComPort != nullptr)
        ComPort->Drain(timeoutMs);
}

bool TXModem::Gone() const
{
    return ComPort != nullptr && ComPort->Gone();
}

int TXModem::PollCost(int stepMs) const
{
    // A read that found nothing may have waited itself (a USB bulk read).
    return stepMs + (ComPort != nullptr ? ComPort->EmptyReadMs() : 0);
}

void TXModem::Idle(int stepMs)
{
    if (ComPort != nullptr)
        ComPort->Idle(stepMs);
    else
        platform::ProcessMessagesSleep(stepMs);
}

int TXModem::WaitFor(const QByteArray& wanted, int timeoutMs, int stepMs, const NoAbortFunc* abort,
                     int abortAs)
{
    const int limit = Ms(timeoutMs);
    const int step = Ms(stepMs);
    // With step 50 and no extra read wait, a 1000 ms limit ends after 20 empty polls. The clock
    // check below caps the whole wait at limit + counted.
    const int counted = PollCost(step);
    int remaining = limit;
    // Unwanted bytes do not use up the time-out; a line that only ever
    // delivers noise must still not keep the wait alive for ever.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The abort is checked before each read. Open passes CAN as abortAs, so an abort ends its
        // request loop like a cancel from the other side.
        if (Aborted(abort))
            return abortAs;
        if (Gone())
            return -1;
        const int b = ReadOne();
        if (b >= 0) {
            if (wanted.contains(char(b)))
                return b;
        } else {
            Idle(step);
            remaining -= counted;
            if (remaining <= 0)
                return -1;
        }
        if (clock.elapsed() >= limit + counted)
            return -1;
    }
}

bool TXModem::CollectFrame(uint8_t* frame, int& have, int size, int gapMs)
{
    // Only the gap between bytes is timed: each read that brings bytes restarts it, so a slow but
    // steady line still completes a 1029-byte frame.
    const int step = Ms(20);
    const int counted = PollCost(step);
    int remaining = Ms(gapMs);
    // have is the caller's count and already includes the start byte. It keeps the partial count
    // when the frame stays incomplete, including when the line is gone.
    while (have < size && !Gone()) {
        const int n = ReadWaiting(frame + have, size - have);
        if (n > 0) {
            have += n;
            remaining = Ms(gapMs);
            continue;
        }
        Idle(step);
        remaining -= counted;
        if (remaining <= 0)
            return false;
    }
    return have >= size;
}

bool TXModem::Open(const NoAbortFunc& FuncNoAbbruchFlag)
{
    WasOpen = false;
    if (DirectionRead) {
        PurgeInput();
        // One request is sent per second of OpenTimeout, so 6000 gives six. In GSM mode each
        // request waits 5 s and uses up five, so 6000 gives two requests (6, 1, -4).
        int cycles = OpenTimeout / 1000;
        int c = -1;
        while (cycles > 0 && !Gone()) {
            QCoreApplication::processEvents();
            cycles -= GSMModemMode ? 5 : 1;
            // The receiver always asks for CRC, so CRCMode is set before each request.
            CRCMode = true;
            WriteByte(CRCREQ);
            Flush(1);
            const QByteArray starts = QByteArray::fromRawData("\x01\x02\x18", 3);
            // Any byte of the set ends the wait. An abort comes back as CAN so that the check
            // below stops the loop.
            c = WaitFor(starts, GSMModemMode ? 5000 : 1000, 50, &FuncNoAbbruchFlag, CAN);
            if (c == SOH || c == STX || c == CAN)
                break;
        }
        // Only a start byte opens the transfer; a cancel, an abort or running out of cycles
        // returns false.
        if (c == SOH || c == STX) {
            SetFrameSizes();
            // The start byte is already consumed here, so ReadBlock takes it from FirstOpenChar
            // instead of waiting for it again.
            FirstOpenChar = uint8_t(c);
            WasOpen = true;
        }
        return WasOpen;
    }
    const QByteArray openers = QByteArray::fromRawData("\x15\x18\x43", 3);
    // The sender waits the whole OpenTimeout at once for the receiver's opener. An abort returns
    // -1 and so false.
    const int c = WaitFor(openers, OpenTimeout, 100, &FuncNoAbbruchFlag, -1);
    if (c != CRCREQ && c != NAK)
        return false;
    CRCMode = c == CRCREQ; // a NAK opener asks for the additive checksum
    SetFrameSizes();
    platform::ProcessMessagesSleep(Ms(200));
    WasOpen = true;
    return true;
}

int TXModem::ReadBlock(uint8_t* Buffer)
{
    // Room above the largest frame of 1029 bytes.
    uint8_t frame[1537] = {};
    int tries = 0;
    bool nakSent = false;
    const QByteArray starts = QByteArray::fromRawData("\x01\x02\x04\x18", 4);
    auto nak = [&] {
        WriteByte(NAK);
        nakSent = true;
        ++tries;
    };
    // The block is given up after eleven tries; NAKs and repeated frames both count as tries.
    while (tries <= 10 && !Gone()) {
        int c;
        if (FirstOpenChar != 0) {
            c = FirstOpenChar;
            FirstOpenChar = 0;
        } else {
            c = WaitFor(starts, ReceiveTimeout, 20);
        }
        if (c == CAN)
            return -1;
        // Silence until the time-out: a NAK asks for the block again.
        if (c < 0) {
            nak();
            continue;
        }
        // End of the transfer. The EOT is not acknowledged here; Close(true) sends that ACK.
        if (c == EOT)
            return 0;
        if (c != SOH && c != STX)
            continue;
        // The start byte picks the frame size: SOH for 128 data bytes, STX for 1024.
        Blocksize = c == SOH ? Blk128Size : Blk1KSize;
        std::memset(frame, 0, sizeof frame);
        frame[0] = uint8_t(c);
        int have = 1;
        // The gap allowed between bytes is 2 s, or 4 s in GSM mode. An incomplete frame is
        // answered with a NAK.
        if (!CollectFrame(frame, have, Blocksize, GSMModemMode ? 4000 : 2000)) {
            nak();
            continue;
        }
        bool good = false;
        bool repeat = false;
        // The previous block number is accepted only while the last answer was a NAK. BlockNummer
        // - 1 wraps with uint8_t, so after 0 it is 255.
        if (FrameIntact(frame, Blocksize, CRCMode)) {
            if (frame[1] == BlockNummer)
                good = true;
            else if (nakSent && frame[1] == uint8_t(BlockNummer - 1))
                good = repeat = true;
        }
        // nakSent covers only the frame read directly after a NAK.
        nakSent = false;
        if (!good) {
            nak();
            continue;
        }
        WriteByte(ACK);
        // A repeated frame is acknowledged again, but its data are dropped. It counts as a try, so
        // a sender that keeps repeating still ends the block.
        if (repeat) {
            ++tries;
            continue;
        }
        // Either 128 or 1024, since Blocksize was chosen from the start byte.
        const int dataSize = Blocksize - Overhead;
        std::memcpy(Buffer, frame + 3, size_t(dataSize));
        ++BlockNummer;
        return dataSize;
    }
    return -1;
}

int TXModem::WriteBlock(const uint8_t* Buffer, int Anzahl)
{
    // Anzahl below the block size is allowed; BuildFrame pads the rest with 0x00.
    const int dataSize = Blocksize128 ? 128 : 1024;
    if (Buffer == nullptr || Anzahl <= 0 || Anzahl > dataSize)
        return -1;
    uint8_t frame[1029];
    const int length = BuildFrame(frame, BlockNummer, Buffer, Anzahl, dataSize, CRCMode);
    const QByteArray answers = QByteArray::fromRawData("\x06\x15\x18", 3);
    int errors = 0;
    while (errors <= 10 && !Gone()) {
        // Input left over from before this frame is purged, so an old answer is not taken as the
        // answer to this one.
        PurgeInput();
        WriteBytes(frame, length);
        Flush(5000);
        const int c = WaitFor(answers, GSMModemMode ? 5000 : 2000, 20);
        if (c == ACK) {
            ++BlockNummer;
            return Anzahl;
        }
        if (c == CAN)
            return -1;
        // A NAK costs 1 and a time-out costs 6, so eleven NAKs or two time-outs (0, 6, 12) give
        // up.
        errors += c == NAK ? 1 : 6;
    }
    return -1;
}

bool TXModem::Close(bool ok)
{
    if (!ok) {
        // Three CANs cancel the transfer. The result is false whatever the direction.
        const uint8_t cancel[3] = {CAN, CAN, CAN};
        WriteBytes(cancel, 3);
        Flush(100);
        return false;
    }
    if (DirectionRead) {
        // Acknowledges the EOT that ReadBlock reported by returning 0.
        WriteByte(ACK);
        Flush(100);
        return true;
    }
    // The receiver has the file only once it acknowledged the end.
    const QByteArray answers = QByteArray::fromRawData("\x06\x18", 2);
    // The EOT is sent up to three times; a time-out sends it again.
    for (int i = 0; i < 3; ++i) {
        WriteByte(EOT);
        Flush(100);
        const int c = WaitFor(answers, GSMModemMode ? 5000 : 1000, 100);
        if (c == ACK)
            return true;
        if (c == CAN)
            return false;
    }
    return false;
}

// ---------------------------------------------------------------------------
// TXModem2i

TXModem2i::TXModem2i(ByteStream* CPort) : ComPort(CPort) {}

int TXModem2i::Ms(int ms) const
{
    return Scaled(ms, TimeDivisor);
}

void TXModem2i::SetFrameSizes()
{
    Overhead = CRCMode ? 5 : 4;
    Blk128Size = 128 + Overhead;
    Blk1KSize = 1024 + Overhead;
}

void TXModem2i::WriteQuitInv(uint8_t QChar)
{
    // Each pair is preceded by a 2 ms pause (scaled). Then the byte goes out, followed by its
    // complement.
    platform::ProcessMessagesSleep(Ms(2));
    const uint8_t inverse = uint8_t(QChar ^ 0xFF);
    ComPort->Write(reinterpret_cast<const char*>(&QChar), 1);
    ComPort->Write(reinterpret_cast<const char*>(&inverse), 1);
}

int TXModem2i::WaitForSingle(const QByteArray& wanted, int timeoutMs, int stepMs, const NoAbortFunc& abort)
{
    // XWait is shared by WaitForSingle, WaitAnswerPair and ReadBlock, and each of them restarts
    // it, so these waits must not run inside one another.
    XWait.SetPeriodAndStart(Ms(timeoutMs));
    const int step = Ms(stepMs);
    while (XWait.WaitPeriod() && !Gone()) {
        // An abort returns -2, kept apart from the -1 of a time-out; Open maps it to CAN.
        if (Aborted(&abort))
            return -2;
        uint8_t b = 0;
        if (ComPort->Read(reinterpret_cast<char*>(&b), 1) > 0) {
            if (wanted.contains(char(b)))
                return b;
        } else {
            ComPort->Idle(step);
        }
    }
    return -1;
}

int TXModem2i::WaitAnswerPair(const QByteArray& wanted, int timeoutMs, int stepMs)
{
    // Each wait starts with an empty XBuf, so bytes of an earlier wait are not considered.
    XPtr = 0;
    XWait.SetPeriodAndStart(Ms(timeoutMs));
    const int step = Ms(stepMs);
    constexpr int Keep = 10;
    while (XWait.WaitPeriod() && !Gone()) {
        // When the buffer is full, its last ten bytes are kept, so a pair split across two reads
        // is still found.
        if (XPtr == int(sizeof XBuf)) {
            std::memmove(XBuf, XBuf + XPtr - Keep, Keep);
            XPtr = Keep;
        }
        const int n = ComPort->Read(reinterpret_cast<char*>(XBuf + XPtr), int(sizeof XBuf) - XPtr);
        if (n <= 0) {
            ComPort->Idle(step);
            continue;
        }
        XPtr += n;
        // After a long read only its last ten bytes stay, so only pairs near its end are scanned.
        if (n > Keep) {
            std::memmove(XBuf, XBuf + XPtr - Keep, Keep);
            XPtr = Keep;
        }
        // The scan runs backwards from the second-last byte, so the latest wanted byte that is
        // followed by its complement wins.
        for (int i = XPtr - 2; i >= 0; --i) {
            const uint8_t b = XBuf[i];
            if (wanted.contains(char(b)) && XBuf[i + 1] == uint8_t(b ^ 0xFF))
                return b;
        }
    }
    return -1;
}

bool TXModem2i::Open(const NoAbortFunc& FuncNoAbbruchFlag)
{
    WasOpen = false;
    if (DirectionRead) {
        ComPort->Purge();
        // One request is sent per second of OpenTimeout, so 5000 gives five.
        int cycles = OpenTimeout / 1000;
        int c = -1;
        // The loop below breaks only on SOH or CAN, and ReadBlock collects Blk128Size bytes, so
        // this receiver takes 128-byte blocks only.
        const QByteArray starts = QByteArray::fromRawData("\x01\x18", 2);
        while (cycles-- > 0 && !Gone()) {
            QCoreApplication::processEvents();
            const uint8_t request = CRCREQ;
            ComPort->Write(reinterpret_cast<const char*>(&request), 1);
            ComPort->Drain(1);
            c = WaitForSingle(starts, 1000, 50, FuncNoAbbruchFlag);
            if (c == -2)
                c = CAN;
            if (c == SOH || c == CAN)
                break;
        }
        if (c == SOH) {
            CRCMode = true;
            SetFrameSizes();
            // The SOH is consumed here; ReadBlock puts it back at the head of its buffer.
            FirstOpenChar = SOH;
            WasOpen = true;
        }
        return WasOpen;
    }
    // This variant runs in CRC mode only: a NAK opener is not taken.
    const QByteArray openers = QByteArray::fromRawData("\x43\x18", 2);
    const int c = WaitForSingle(openers, OpenTimeout, 100, FuncNoAbbruchFlag);
    if (c != CRCREQ)
        return false;
    CRCMode = true;
    SetFrameSizes();
    platform::ProcessMessagesSleep(Ms(200));
    WasOpen = true;
    return true;
}

int TXModem2i::ReadBlock(uint8_t* Buffer)
{
    uint8_t buf[1536] = {};
    int count = 0;
    int tries = 0;
    bool nakSent = false;
    enum Found { None, Block, Repeat, End, Cancel };

    // A block start is recognised as a pair: SOH followed by the expected block number. End and
    // Cancel need a fixed second byte, so a stray control byte alone never matches.
    auto scan = [&]() {
        for (int i = 0; i + 1 < count; ++i) {
            const uint8_t b = buf[i];
            const uint8_t next = buf[i + 1];
            Found f = None;
            if (b == SOH && next == BlockNummer)
                f = Block;
            else if (b == SOH && nakSent && next == uint8_t(BlockNummer - 1))
                f = Repeat;
            else if (b == EOT && next == 0xFB)
                f = End;
            else if (b == CAN && next == 0xE7)
                f = Cancel;
            // The hit is moved to buf[0] and the noise before it is dropped, so the frame is
            // always collected from index 0.
            if (f != None) {
                if (i > 0) {
                    std::memmove(buf, buf + i, size_t(count - i));
                    count -= i;
                }
                return f;
            }
        }
        return None;
    };
    auto nak = [&] {
        WriteQuitInv(NAK);
        nakSent = true;
        ++tries;
    };

    while (tries <= 10 && !Gone()) {
        count = 0;
        // The SOH left by Open becomes the first byte; its block number is still read from the
        // line.
        if (FirstOpenChar != 0) {
            buf[0] = FirstOpenChar;
            count = 1;
            FirstOpenChar = 0;
        }
        XWait.SetPeriodAndStart(Ms(ReceiveTimeout));
        Found found = scan();
        while (found == None && XWait.WaitPeriod() && !Gone()) {
            if (count == int(sizeof buf)) {
                // Only noise so far; its last byte may still start a pair.
                buf[0] = buf[count - 1];
                count = 1;
            }
            const int n = ComPort->Read(reinterpret_cast<char*>(buf + count), int(sizeof buf) - count);
            if (n > 0)
                count += n;
            else
                ComPort->Idle(Ms(10));
            found = scan();
        }
        // nakSent covers only the search that follows directly after a NAK.
        nakSent = false;
        if (found == Cancel)
            return -1;
        if (found == None) {
            nak();
            continue;
        }
        // End of the transfer. It is not acknowledged here; Close(true) sends the ACK pair.
        if (found == End)
            return 0;

        const int size = Blk128Size;
        // The 2 s gap between bytes restarts with each read that brings bytes. An incomplete frame
        // is answered with a NAK.
        int remaining = Ms(2000);
        while (count < size && remaining > 0 && !Gone()) {
            const int n = ComPort->Read(reinterpret_cast<char*>(buf + count), size - count);
            if (n > 0) {
                count += n;
                remaining = Ms(2000);
            } else {
                ComPort->Idle(Ms(20));
                remaining -= Ms(20);
            }
        }
        if (count < size) {
            nak();
            continue;
        }
        const uint8_t expected = found == Repeat ? uint8_t(BlockNummer - 1) : BlockNummer;
        // FrameIntact checks the start byte, the complement and the CRC over the 133 bytes. The
        // number is checked against the block that scan found.
        if (!FrameIntact(buf, size, CRCMode) || buf[1] != expected) {
            nak();
            continue;
        }
        // With ReadBlockOhneACK set, no ACK is sent here; WriteQuitInv is public for sending it.
        if (!ReadBlockOhneACK)
            WriteQuitInv(ACK);
        // A repeated block is acknowledged but not delivered, and it counts as a try.
        if (found == Repeat) {
            ++tries;
            continue;
        }
        std::memcpy(Buffer, buf + 3, 128);
        ++BlockNummer;
        return 128;
    }
    return -1;
}

int TXModem2i::WriteBlock(const uint8_t* Buffer, int Anzahl)
{
    const int dataSize = Blocksize128 ? 128 : 1024;
    if (Buffer == nullptr || Anzahl <= 0 || Anzahl > dataSize)
        return -1;
    uint8_t frame[1029];
    const int length = BuildFrame(frame, BlockNummer, Buffer, Anzahl, dataSize, CRCMode);
    const QByteArray answers = QByteArray::fromRawData("\x06\x15\x18", 3);
    int errors = 0;
    while (errors <= 10 && !Gone()) {
        platform::ProcessMessagesSleep(Ms(2));
        ComPort->Purge();
        ComPort->Write(reinterpret_cast<const char*>(frame), length);
        ComPort->Drain(1000);
        // Answers come as pairs. ModemVerbindungAktiv allows 4 s instead of 2 s.
        const int c = WaitAnswerPair(answers, ModemVerbindungAktiv ? 4000 : 2000, 20);
        if (c == ACK) {
            ++BlockNummer;
            return Anzahl;
        }
        if (c == CAN)
            return -1;
        // As in TXModem, eleven NAKs or two time-outs end the block with -1.
        errors += c == NAK ? 1 : 6;
    }
    return -1;
}

bool TXModem2i::Close(bool ok)
{
    if (DirectionRead) {
        // The receiver ends with the ACK pair for the EOT, or with a CAN pair when the transfer
        // failed; it returns ok as given.
        WriteQuitInv(ok ? ACK : CAN);
        ComPort->Drain(100);
        return ok;
    }
    if (!ok) {
        WriteQuitInv(CAN);
        ComPort->Drain(100);
        return false;
    }
    const QByteArray answers = QByteArray::fromRawData("\x06\x18", 2);
    // The EOT pair is sent up to three times, each time waiting 1 s for an ACK or CAN pair.
    for (int i = 0; i < 3; ++i) {
        WriteQuitInv(EOT);
        const int c = WaitAnswerPair(answers, 1000, 100);
        if (c == ACK)
            return true;
        if (c == CAN)
            return false;
    }
    return false;
}
