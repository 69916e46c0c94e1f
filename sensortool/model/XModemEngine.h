#pragma once
// XMODEM-CRC with 1K blocks, as the sensor tool speaks it over its three
// transports (the adapter line, a logger's serial line, a logger's USB
// port). One engine; the waits, tries and line handling that differ per
// transport are its settings, the byte moving its transport.
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>

class QBuffer;

namespace xmodem {
inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char EOT = 0x04;
inline constexpr char ACK = 0x06;
inline constexpr char NAK = 0x15;
inline constexpr char CAN = 0x18;
inline constexpr char CrcRequest = 'C';
} // namespace xmodem

// The bytes underneath one transfer.
class TXModemTransport
{
public:
    virtual ~TXModemTransport() = default;
    // Appends what has arrived, without waiting.
    virtual void ReadAvailable(QByteArray& text) = 0;
    virtual bool Write(const QByteArray& bytes) = 0;
    // Drops what waits in both directions.
    virtual void Purge() = 0;
};

// A transport made of three calls, for ports that keep their reading private.
class TXModemCallTransport final : public TXModemTransport
{
public:
    std::function<void(QByteArray&)> Read;
    std::function<bool(const QByteArray&)> Send;
    std::function<void()> Clear;

    void ReadAvailable(QByteArray& text) override { Read(text); }
    bool Write(const QByteArray& bytes) override { return Send(bytes); }
    void Purge() override
    {
        if (Clear)
            Clear();
    }
};

struct TXModemSettings
{
    int StartCycleMs = 1000;
    bool StartAcceptsAck = false;   // an ACK also counts as the receiver's start
    bool StartShowsProgress = true; // text 15 and 16 also as progress captions
    // The adapter: queues purged at the start of a wait or send, the start
    // waits for the "C" seen twice, "Start X-Modem transmission" shown.
    bool AdapterQueues = false;
    int BlockAckMs = 5000;
    bool AckWaitKnowsNak = true; // false: only the ACK ends the wait
    int RetryPauseMs = 0;
    bool ProgressCaptionCountsBytes = false;
    int EotFlushMs = 0; // input dropped before the EOT
    int EotPauseMs = 0; // pause between EOT and the ACK wait
    int EotAckMs = 8000;
    bool FinalProgress = false; // size / size after the EOT
    int ReceivePrepPauseMs = 0;
    bool ReceivePrepPurge = false;
    int ReceivePrepDropMs = 0; // input dropped before the first reply
    int ReplyFlushMs = 0;      // input dropped before each reply
    bool ReplyPurge = false;
    int ReplyDropMs = 0; // input dropped after each reply
    int ReplyPauseMs = 0;
    bool FixedBlockRead = false; // always 133 bytes wanted
    bool ShowReadEot = false;
    bool RewindAfterReceive = false;
    int ReadTimeoutMs = 5000;
    enum class ReadEnd { LoneEotOrCan, FirstEot, Full };
    ReadEnd BlockReadEnd = ReadEnd::LoneEotOrCan;
    int NoAckReadMs = 0; // what arrives after a missing ACK is logged

    static TXModemSettings UsbAdapter();
    static TXModemSettings SerialLine();
    static TXModemSettings LoggerUsb();
};

class TXModemEngine
{
public:
    TXModemEngine(TXModemTransport& transport, const TXModemSettings& settings)
        : transport_(transport), settings_(settings)
    {
    }

    void SetProgressCallback(TransferProgressCallback callback) { progress_ = std::move(callback); }
    const TransferProgressCallback& ProgressCallback() const { return progress_; }

    // True when the receiver asked for data within the cycles.
    bool Start(int cycles);
    // True when every block and the EOT were acknowledged.
    bool SendStream(QBuffer& stream, qint32 size, qint32 blockSize);
    bool SendBlock(const QByteArray& data);
    // Writes the received data from the stream's position on; true on EOT.
    bool Receive(QBuffer& stream, qint32& received, qint32 expectedSize);
    // The expected character, NAK, CAN or empty; with acceptOnSecond the
    // expected character ends the wait only when seen the second time.
    char WaitForReply(char expected, int timeoutMs, bool acceptOnSecond);

    // The state a port keeps between transfers.
    void Restore(qint32 blockSize, qint32 blockNumber)
    {
        blockSize_ = blockSize;
        blockNumber_ = blockNumber;
    }
    qint32 BlockSize() const { return blockSize_; }
    qint32 BlockNumber() const { return blockNumber_; }

private:
    void ReadFor(int ms, QByteArray& text, int stopAfter = -1);
    QByteArray ReadBlock(int wanted);
    void SendReply(char reply);
    void ReportError(const QString& text, qint32 received);

    TXModemTransport& transport_;
    TXModemSettings settings_;
    TransferProgressCallback progress_;
    qint32 blockSize_ = 128;
    qint32 blockNumber_ = 1;
};

// One step of a transfer over a port that keeps its block size and number
// between transfers.
template <typename Step>
auto RunXModemStep(TXModemTransport& transport, const TXModemSettings& settings,
                   const TransferProgressCallback& progress, qint32& blockSize, qint32& blockNumber,
                   Step step)
{
    TXModemEngine engine(transport, settings);
    engine.SetProgressCallback(progress);
    engine.Restore(blockSize, blockNumber);
    auto result = step(engine);
    blockSize = engine.BlockSize();
    blockNumber = engine.BlockNumber();
    return result;
}
