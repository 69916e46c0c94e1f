/*
 * Adapts the serial port and the logger's USB port to the TLoggerLink interface. A template base
 * forwards the calls both ports name alike, such as opening, sending, the byte count and XMODEM,
 * and two final classes bridge the calls whose signatures differ: the serial port fills an
 * out-parameter after the time, the USB port takes the buffer first. Pattern and length reads on
 * USB are built from repeated short timed reads. The factories hand out each link as an owning
 * TLoggerLink pointer.
 */
#include "sensortool/model/LoggerLink.h"

#include "sensortool/model/ComPort.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/USBPort.h"

namespace {
// What both ports offer under the same names.
template <typename Port> class TPortLoggerLink : public TLoggerLink
{
public:
    // The arguments go straight to the port's constructor: the port number and rate for the serial
    // port, the bus for the USB port.
    template <typename... Args> explicit TPortLoggerLink(Args&&... args) : port_(std::forward<Args>(args)...)
    {
    }

    bool Open() override { return port_.Open(); }
    void Close() override { port_.Close(); }
    bool Opened() const override { return port_.Opened(); }
    quint64 ReceivedBytes() const override { return port_.ReceivedBytes(); }
    bool SendText(const QByteArray& text) override { return port_.SendText(text); }
    void SetProgressCallback(TransferProgressCallback callback) override
    {
        port_.SetProgressCallback(std::move(callback));
    }
    bool XModemStart(int cycles) override { return port_.XModemStart(cycles); }
    bool XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize) override
    {
        return port_.XModemSendStream(stream, size, blockSize);
    }
    bool XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize) override
    {
        return port_.XModemReceive(stream, received, expectedSize);
    }

protected:
    Port port_;
};

class TSerialLoggerLink final : public TPortLoggerLink<TComPort>
{
public:
    TSerialLoggerLink(qint32 comPort, qint32 baudRate) : TPortLoggerLink(comPort, baudRate) {}

    bool IsPresent() override { return true; }
    void Purge() override { port_.Purge(); }
    bool SendTextSlow(const QByteArray& text) override { return port_.SendTextSlow(text); }
    QByteArray Poll() override
    {
        QByteArray text;
        port_.Poll(true, text);
        return text;
    }
    QByteArray ReadFor(int ms) override
    {
        QByteArray text;
        port_.ReadFor(ms, text);
        return text;
    }
    QByteArray ReadUntilPattern(const QByteArray& pattern, int ms) override
    {
        QByteArray text;
        port_.ReadUntilPattern(ms, pattern, text);
        return text;
    }
    QByteArray ReadUntilLength(int length, int ms) override
    {
        QByteArray text;
        port_.ReadUntilLength(length, ms, text);
        return text;
    }
    bool SendAndWaitPattern(const QByteArray& text, const QByteArray& pattern, int ms) override
    {
        return port_.SendAndWaitPattern(text, pattern, ms);
    }
};

class TUsbLoggerLink final : public TPortLoggerLink<TUSBPort>
{
public:
    explicit TUsbLoggerLink(UsbBus& bus) : TPortLoggerLink(bus) {}

    bool IsPresent() override { return port_.IsPresent(); }
    // The USB port's Flush stands in for the purge, since the port offers no Purge of its own.
    void Purge() override { port_.Flush(); }
    // The USB link takes a text in one piece.
    bool SendTextSlow(const QByteArray& text) override
    {
        // Pending input is flushed and the logger is given 100 ms before the whole text goes out
        // with the ordinary send.
        port_.Flush();
        DelayMs(100);
        return port_.SendText(text);
    }
    // A USB poll is a timed read, so each call can take up to kPollMs even when the logger sent
    // nothing.
    QByteArray Poll() override { return ReadFor(kPollMs); }
    QByteArray ReadFor(int ms) override
    {
        QByteArray text;
        // A closed port yields an empty text instead of a read.
        if (port_.Opened())
            port_.ReadFor(text, ms);
        return text;
    }
    QByteArray ReadUntilPattern(const QByteArray& pattern, int ms) override
    {
        return ReadUntil(ms, [&](const QByteArray& t) { return t.contains(pattern); });
    }
    QByteArray ReadUntilLength(int length, int ms) override
    {
        return ReadUntil(ms, [length](const QByteArray& t) { return t.size() >= length; });
    }
    bool SendAndWaitPattern(const QByteArray& text, const QByteArray& pattern, int ms) override
    {
        QByteArray answer;
        // The answer the USB port collects is dropped; only whether the pattern came reaches the
        // caller.
        return port_.SendAndWaitPattern(text, answer, pattern, ms);
    }

private:
    static constexpr int kPollMs = 333;
    // The port's own pattern read ends at its first empty read; a logger
    // that answers after a pause is waited for here.
    template <typename Done> QByteArray ReadUntil(int ms, Done done)
    {
        QByteArray text;
        if (!port_.Opened())
            return text;
        // The condition is checked before each read, so a ms of 0 or less returns an empty text.
        // Each read lasts at most 100 ms, so the wait can overshoot ms: with ms = 250, reads start
        // at 0, 100 and 200 ms, and if each runs its full time the loop ends near 300 ms.
        const qint64 t0 = SensorToolClockMs();
        while (!done(text) && SensorToolClockMs() - t0 < ms)
            port_.ReadFor(text, qMin<int>(100, ms));
        return text;
    }
};
} // namespace

std::unique_ptr<TLoggerLink> MakeSerialLoggerLink(qint32 comPort, qint32 baudRate)
{
    return std::make_unique<TSerialLoggerLink>(comPort, baudRate);
}

// This link serves the IP logger family when it is attached by its own USB port.
std::unique_ptr<TLoggerLink> MakeUsbLoggerLink(UsbBus& bus)
{
    return std::make_unique<TUsbLoggerLink>(bus);
}
