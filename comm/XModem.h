#pragma once
// File transfers to and from the loggers by XMODEM, block by block, for the
// communication object: TXModem is the plain protocol (128- and 1024-byte
// blocks, CRC-16 or checksum) over any byte stream (serial line, raw USB link);
// TXModem2i is the variant of the Zelvane loggers, in which every control
// character is followed by its complement.
#include "comm/ByteStream.h"
#include "comm/WaitPeriod.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace xmodem {
constexpr uint8_t SOH = 0x01;
constexpr uint8_t STX = 0x02;
constexpr uint8_t EOT = 0x04;
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
constexpr uint8_t CAN = 0x18;
constexpr uint8_t CRCREQ = 0x43; // "C"
} // namespace xmodem

// Returns false once the user has aborted.
using NoAbortFunc = std::function<bool()>;

class TXModem
{
public:
    explicit TXModem(ByteStream* _ComPort);

    ByteStream* ComPort;
    int Blocksize = 128;
    int Blk128Size = 133;
    int Blk1KSize = 1029;
    int Overhead = 5;
    bool WasOpen = false;
    uint8_t FirstOpenChar = 0;
    bool Blocksize128 = true;
    bool DirectionRead = true;
    bool GSMModemMode = false;
    bool CRCMode = true;
    int OpenTimeout = 6000;
    int ReceiveTimeout = 5000;
    uint8_t BlockNummer = 1;

    // Every wait and polling step is divided by this; tests run the protocol
    // faster with it, the program leaves it at 1.
    int TimeDivisor = 1;

    bool Open(const NoAbortFunc& FuncNoAbbruchFlag);
    // 128 or 1024 data bytes delivered, 0 at the end of the transfer, -1 on failure.
    int ReadBlock(uint8_t* Buffer);
    // Anzahl when the block was acknowledged, -1 otherwise.
    int WriteBlock(const uint8_t* Buffer, int Anzahl);
    // Ends the transfer; true only when it ended well on both sides.
    bool Close(bool ok);

private:
    int Ms(int ms) const;
    int ReadOne();                        // a byte, or -1 when none came
    int ReadWaiting(uint8_t* buf, int n); // bytes read, at most n
    void WriteBytes(const uint8_t* buf, int n);
    void WriteByte(uint8_t b) { WriteBytes(&b, 1); }
    void PurgeInput();
    void Flush(int timeoutMs);
    // The silent time one empty poll of `stepMs` counts.
    int PollCost(int stepMs) const;
    void Idle(int stepMs);
    // The line hung up: every wait ends at once.
    bool Gone() const;
    void SetFrameSizes();
    // Waits for one of `wanted`; returns it, or -1 on time-out (or abort when given).
    int WaitFor(const QByteArray& wanted, int timeoutMs, int stepMs, const NoAbortFunc* abort = nullptr,
                int abortAs = -1);
    bool CollectFrame(uint8_t* frame, int& have, int size, int gapMs);
};

class TXModem2i
{
public:
    explicit TXModem2i(ByteStream* CPort);

    ByteStream* ComPort;
    int Blocksize = 128;
    int Blk128Size = 133;
    int Blk1KSize = 1029;
    int Overhead = 5;
    bool WasOpen = false;
    uint8_t FirstOpenChar = 0;
    uint8_t XBuf[4098] = {};
    int XPtr = 0;
    bool Blocksize128 = true;
    bool DirectionRead = true;
    bool CRCMode = true;
    int OpenTimeout = 5000;
    int ReceiveTimeout = 5000;
    uint8_t BlockNummer = 1;
    bool ModemVerbindungAktiv = false;
    bool ReadBlockOhneACK = false;

    int TimeDivisor = 1;

    bool Open(const NoAbortFunc& FuncNoAbbruchFlag);
    int ReadBlock(uint8_t* Buffer);
    int WriteBlock(const uint8_t* Buffer, int Anzahl);
    bool Close(bool ok);
    void WriteQuitInv(uint8_t QChar);

private:
    int Ms(int ms) const;
    void SetFrameSizes();
    bool Gone() const { return ComPort != nullptr && ComPort->Gone(); }
    int WaitForSingle(const QByteArray& wanted, int timeoutMs, int stepMs, const NoAbortFunc& abort);
    // Reads answers into XBuf until one of `wanted` arrives followed by its complement;
    // returns that byte, or -1.
    int WaitAnswerPair(const QByteArray& wanted, int timeoutMs, int stepMs);

    TWaitPeriod XWait;
};
