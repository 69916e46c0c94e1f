/*
 * Connects the USB-to-SDI-12 adapter's driver buffers to the XMODEM engine and passes each
 * transfer call to one engine built with the USB adapter settings. Reads take only as many bytes
 * as the queue count reports, writes are capped at the output buffer's size, and a purge clears
 * both directions.
 */
#include "sensortool/model/USBXModem.h"

#include "sensortool/model/D2XXDriver.h"

#include <cstring>

void TUSBXModem::TAdapterTransport::ReadAvailable(QByteArray& text)
{
    // If the queue status call fails or the queue is empty, nothing is read and text stays
    // unchanged.
    if (GetFTQueueStatus() != FT_OK || FTRxQBytes == 0)
        return;
    const qint32 n = ReadFTDevice(FTRxQBytes);
    text.append(reinterpret_cast<const char*>(FTInBuffer.data()), n);
}

bool TUSBXModem::TAdapterTransport::Write(const QByteArray& bytes)
{
    const qsizetype count = qMin<qsizetype>(bytes.size(), FTOutBuffer.size());
    std::memcpy(FTOutBuffer.data(), bytes.constData(), size_t(count));
    return WriteFTDevice(quint32(count)) == count && FTIOStatus == FT_OK;
}

void TUSBXModem::TAdapterTransport::Purge()
{
    PurgeFTReceive();
    PurgeFTTransmit();
    FTInBuffer[0] = 0;
}

TUSBXModem::TUSBXModem(TransferProgressCallback callback) : engine_(transport_, TXModemSettings::UsbAdapter())
{
    engine_.SetProgressCallback(std::move(callback));
}

bool TUSBXModem::XModemStart()
{
    return engine_.Start(30);
}

bool TUSBXModem::XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize)
{
    return engine_.SendStream(stream, size, blockSize);
}

bool TUSBXModem::XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize)
{
    return engine_.Receive(stream, received, expectedSize);
}
