#include "sensortool/model/GlobalConnectionHandler.h"

#include "common/Win1252.h"
#include "sensortool/model/USBConnectionHandler.h"

#include <QThread>

TGlobalConnectionHandler::TGlobalConnectionHandler(qint32 connectionType, const QString&, qint32, qint32)
    : ConnectionType(connectionType)
{
    switch (connectionType) {
    case 0:
        ConnectionName = QStringLiteral("USB Connection");
        usbHandler_ = std::make_unique<TUSBConnectionHandler>();
        break;
    case 1:
        ConnectionName = QStringLiteral("Brixomat Connection");
        break;
    case 2:
        ConnectionName = QStringLiteral("Zelvane Connection");
        break;
    case 3:
        ConnectionName = QStringLiteral("Korvo Connection");
        break;
    default:
        ConnectionName = QStringLiteral("Unknown connection");
        break;
    }
}

TGlobalConnectionHandler::~TGlobalConnectionHandler()
{
    if (usbHandler_ && usbHandler_->Opened())
        usbHandler_->Close();
}

void TGlobalConnectionHandler::SetLogTarget(TStatusCallback callback)
{
    StatusCallback = std::move(callback);
}

bool TGlobalConnectionHandler::Open()
{
    const bool ok = usbHandler_ && usbHandler_->Open();
    Closed = !ok;
    return ok;
}

void TGlobalConnectionHandler::Close()
{
    if (usbHandler_)
        usbHandler_->Close();
    Closed = true;
}

bool TGlobalConnectionHandler::IsConnected()
{
    return usbHandler_ && usbHandler_->IsPresent();
}

bool TGlobalConnectionHandler::IsOvercurrent()
{
    return usbHandler_ && usbHandler_->IsOvercurrent();
}

int TGlobalConnectionHandler::GetDeviceList(TDevicesArray& devices)
{
    return usbHandler_ ? usbHandler_->GetDeviceList(devices) : 0;
}

void TGlobalConnectionHandler::SetUSBSerialNumber(const QString& serial)
{
    if (!usbHandler_)
        return;
    usbHandler_->SetSerialNumber(ToAnsi(serial));
    AdapterSerialNumber = serial;
}

void TGlobalConnectionHandler::SetUSBDescription(const QString& description)
{
    if (!usbHandler_)
        return;
    usbHandler_->SetDescription(ToAnsi(description));
    AdapterDescription = description;
}

bool TGlobalConnectionHandler::SendSDICommand(const QByteArray& command, QByteArray& answer,
                                              const QByteArray& address)
{
    if (!usbHandler_)
        return false;
    // Opened on demand; the flag is the main window's and stays as it was.
    if (!usbHandler_->Opened())
        usbHandler_->Open();
    return usbHandler_->SendSDICommand(command, answer, address);
}

bool TGlobalConnectionHandler::SendSDICommandCRC(const QByteArray& command, QByteArray& answer,
                                                 QByteArray& crc, const QByteArray& address)
{
    // Loggers in transparent mode need quiet time around a CRC command.
    if (IsLoggerLink())
        QThread::msleep(250);
    const bool sent = SendSDICommand(command, answer, address);
    if (IsLoggerLink())
        QThread::msleep(250);
    if (!sent || answer.size() <= 4)
        return false;
    crc = answer.right(3);
    answer.chop(3);
    return CheckSDICRC(address + answer, crc);
}

bool TGlobalConnectionHandler::CheckSDICRC(const QByteArray& text, const QByteArray& crc)
{
    return EncodeSDI12CRC(SDI12CRC(text)) == FromAnsi(crc);
}

qint32 TGlobalConnectionHandler::StartMeasurement(const QByteArray& command, qint32& count,
                                                  const QByteArray& address)
{
    return usbHandler_ ? usbHandler_->StartMeasurement(command, count, address) : 0;
}

void TGlobalConnectionHandler::WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address)
{
    if (usbHandler_)
        usbHandler_->WaitForServiceRequest(timeoutMs, address);
}

bool TGlobalConnectionHandler::RetrieveValues(qint32 count, QStringList& values, bool withCrc,
                                              const QByteArray& address)
{
    return usbHandler_ && usbHandler_->RetrieveValues(count, values, address, withCrc);
}

bool TGlobalConnectionHandler::SendTerminalCommand(const QByteArray& command, QByteArray& answer,
                                                   const QByteArray& address)
{
    return usbHandler_ && usbHandler_->Open() && usbHandler_->SendTerminalCommand(command, answer, address);
}

void TGlobalConnectionHandler::ReadReceivedText(QByteArray& text)
{
    text.clear();
    QByteArray arrived;
    if (usbHandler_ && usbHandler_->ReadReceivedText(arrived))
        text = arrived;
}

bool TGlobalConnectionHandler::HasReceivedText(QByteArray& text)
{
    return usbHandler_ && usbHandler_->ReadReceivedText(text);
}

bool TGlobalConnectionHandler::UpdateFirmware(const QByteArray& command, const QByteArray& address,
                                              bool bootloader, qint32 baudRate, qint32 blockSize)
{
    if (!usbHandler_)
        return false;
    usbHandler_->SetXModemBlockSize(blockSize);
    return usbHandler_->UpdateFirmware(command, address, bootloader, baudRate);
}

bool TGlobalConnectionHandler::SendFirmwareFile(const QString& fileName, bool, qint32)
{
    return usbHandler_ && usbHandler_->SendFirmwareFile(fileName);
}

void TGlobalConnectionHandler::SetProgressCallback(TransferProgressCallback callback)
{
    if (usbHandler_)
        usbHandler_->SetProgressCallback(std::move(callback));
}

bool TGlobalConnectionHandler::ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received,
                                               qint32 expectedSize)
{
    return usbHandler_ && usbHandler_->ReadBinaryBlock(stream, baudRate, received, expectedSize);
}

bool TGlobalConnectionHandler::WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size,
                                                qint32 blockSize)
{
    return usbHandler_ && usbHandler_->WriteBinaryBlock(stream, baudRate, size, blockSize);
}
