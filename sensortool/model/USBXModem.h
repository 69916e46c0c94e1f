#pragma once
// XMODEM over the USB-to-SDI-12 adapter's line, through the adapter's
// buffers and queue count. One object per transfer; the caller sets the
// line speed first.
#include "sensortool/model/XModemEngine.h"

class TUSBXModem
{
public:
    explicit TUSBXModem(TransferProgressCallback callback = {});
    TUSBXModem(const TUSBXModem&) = delete;
    TUSBXModem& operator=(const TUSBXModem&) = delete;

    void SetProgressCallback(TransferProgressCallback callback)
    {
        engine_.SetProgressCallback(std::move(callback));
    }
    // Up to 30 waits of a second for the receiver's "C" or NAK.
    bool XModemStart();
    bool XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize);
    bool XModemSendBlock(const QByteArray& data) { return engine_.SendBlock(data); }
    bool XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize);
    char XModemWaitForReply(char expected, int timeoutMs, bool acceptOnSecond)
    {
        return engine_.WaitForReply(expected, timeoutMs, acceptOnSecond);
    }

private:
    class TAdapterTransport final : public TXModemTransport
    {
    public:
        void ReadAvailable(QByteArray& text) override;
        bool Write(const QByteArray& bytes) override;
        void Purge() override;
    };

    TAdapterTransport transport_;
    TXModemEngine engine_;
};
