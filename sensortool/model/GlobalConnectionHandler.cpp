/*
 * Holds one connection of the sensor tool and passes each request on to the handler that fits its
 * type. The USB adapter handler (type 0) or the serial logger handler (types 1 to 3) is built in
 * the constructor, and a connection keeps it for its whole life. Methods try the serial handler
 * first and the USB handler second. A connection with neither handler answers every request with
 * false or 0. Closed records only what Open and Close last did.
 */
#include "sensortool/model/GlobalConnectionHandler.h"

#include "common/Win1252.h"
#include "sensortool/model/SerialConnectionHandler.h"
#include "sensortool/model/USBConnectionHandler.h"

#include <QThread>

// Passes a default USB bus to the full constructor, so the serial logger handler is built the same
// way on both paths.
TGlobalConnectionHandler::TGlobalConnectionHandler(qint32 connectionType, const QString& terminalLetter,
                                                   qint32 comPort, qint32 baudRate)
    : TGlobalConnectionHandler(connectionType, terminalLetter, comPort, baudRate, LibUsbBus())
{
}

TGlobalConnectionHandler::TGlobalConnectionHandler(qint32 connectionType, const QString& terminalLetter,
                                                   qint32 comPort, qint32 baudRate, UsbBus& usbBus)
    : ConnectionType(connectionType)
{
    // The type picks the display name. Only type 0 gets the USB handler here. An unknown type gets
    // no handler, so every later call finds both pointers empty.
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
    // Types 1 to 3 each get a serial handler, which is given the terminal letter, port, rate and
    // bus it needs for its logger family.
    if (IsLoggerLink())
        serialHandler_ = std::make_unique<TSerialConnectionHandler>(connectionType, terminalLetter, comPort,
                                                                    baudRate, usbBus);
}

TGlobalConnectionHandler::~TGlobalConnectionHandler()
{
    // The adapter is closed only when it is open. It has its own opened state, separate from
    // Closed, because it can be opened on demand.
    if (usbHandler_ && usbHandler_->Opened())
        usbHandler_->Close();
    // The logger goes back to command mode before its port is let go.
    if (serialHandler_ && !Closed)
        serialHandler_->Close();
}

void TGlobalConnectionHandler::SetLogTarget(TStatusCallback callback)
{
    // The callback is stored for this object and a copy goes to the serial handler. The USB
    // handler is not given it.
    StatusCallback = std::move(callback);
    if (serialHandler_)
        serialHandler_->SetLogTarget(StatusCallback);
}

bool TGlobalConnectionHandler::Open()
{
    bool ok = false;
    // Only one handler exists at a time. Closed is the inverse of the result, so a failed Open (or
    // an unknown type) leaves it true.
    if (usbHandler_)
        ok = usbHandler_->Open();
    else if (serialHandler_)
        ok = serialHandler_->Open();
    Closed = !ok;
    return ok;
}

void TGlobalConnectionHandler::Close()
{
    // Both handlers are closed, whatever state they are in, and Closed is set even if nothing was
    // open.
    if (usbHandler_)
        usbHandler_->Close();
    if (serialHandler_)
        serialHandler_->Close();
    Closed = true;
}

bool TGlobalConnectionHandler::IsConnected()
{
    // For loggers the serial handler decides. For the adapter it is enough that the device is
    // present, and it need not be open.
    if (serialHandler_)
        return serialHandler_->IsConnected();
    return usbHandler_ && usbHandler_->IsPresent();
}

bool TGlobalConnectionHandler::LineOpen() const
{
    if (usbHandler_)
        return usbHandler_->Opened();
    // A logger's line is open when its family handler's link is open. If there is no family
    // handler, the line counts as closed.
    TLoggerComHandler* logger = serialHandler_ ? serialHandler_->FamilyHandler() : nullptr;
    return logger && logger->Link().Opened();
}

bool TGlobalConnectionHandler::LoggerLost() const
{
    return serialHandler_ && serialHandler_->LoggerSilent();
}

bool TGlobalConnectionHandler::IsOvercurrent()
{
    return usbHandler_ && usbHandler_->IsOvercurrent();
}

int TGlobalConnectionHandler::GetDeviceList(TDevicesArray& devices)
{
    // The serial handler's bool becomes 1 or 0. The USB handler's int result is passed through
    // unchanged.
    if (serialHandler_)
        return serialHandler_->GetDeviceList(devices) ? 1 : 0;
    return usbHandler_ ? usbHandler_->GetDeviceList(devices) : 0;
}

void TGlobalConnectionHandler::SetUSBSerialNumber(const QString& serial)
{
    if (!usbHandler_)
        return;
    // The adapter gets the text as Windows-1252 bytes. The stored copy changes only when an
    // adapter exists, so the field keeps the last value that was actually applied.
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
    if (serialHandler_)
        return serialHandler_->SendSDICommand(command, answer, address);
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
    // A usable answer is longer than 4 characters. Its last 3 are the CRC. For example, an
    // 8-character answer splits into 5 data characters and 3 CRC characters, and the address is
    // put back in front of the data for the check.
    if (!sent || answer.size() <= 4)
        return false;
    crc = answer.right(3);
    answer.chop(3);
    return CheckSDICRC(address + answer, crc);
}

bool TGlobalConnectionHandler::CheckSDICRC(const QByteArray& text, const QByteArray& crc)
{
    // The CRC of the text is encoded as three characters and compared with the received ones after
    // they are turned from Windows-1252 into a string.
    return EncodeSDI12CRC(SDI12CRC(text)) == FromAnsi(crc);
}

qint32 TGlobalConnectionHandler::StartMeasurement(const QByteArray& command, qint32& count,
                                                  const QByteArray& address)
{
    if (serialHandler_)
        return serialHandler_->StartMeasurement(command, count, address);
    // The result is whatever the handler returns. Without a handler it is 0.
    return usbHandler_ ? usbHandler_->StartMeasurement(command, count, address) : 0;
}

void TGlobalConnectionHandler::WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address)
{
    if (serialHandler_)
        serialHandler_->WaitForServiceRequest(timeoutMs, address);
    else if (usbHandler_)
        usbHandler_->WaitForServiceRequest(timeoutMs, address);
}

bool TGlobalConnectionHandler::RetrieveValues(qint32 count, QStringList& values, bool withCrc,
                                              const QByteArray& address)
{
    if (serialHandler_)
        return serialHandler_->RetrieveValues(count, values, withCrc, address);
    // The USB handler takes the address before the CRC flag, which is the reverse of this method's
    // order.
    return usbHandler_ && usbHandler_->RetrieveValues(count, values, address, withCrc);
}

bool TGlobalConnectionHandler::SendTerminalCommand(const QByteArray& command, QByteArray& answer,
                                                   const QByteArray& address)
{
    // The port or adapter is opened before each terminal command. Closed is not changed, so the
    // main window's flag stays as it was.
    if (serialHandler_)
        return serialHandler_->Open() && serialHandler_->SendTerminalCommand(command, answer, address);
    return usbHandler_ && usbHandler_->Open() && usbHandler_->SendTerminalCommand(command, answer, address);
}

bool TGlobalConnectionHandler::HasReceivedText(QByteArray& text)
{
    if (serialHandler_)
        return serialHandler_->ReadReceivedText(text);
    return usbHandler_ && usbHandler_->ReadReceivedText(text);
}

void TGlobalConnectionHandler::ReadReceivedText(QByteArray& text)
{
    // The output is cleared first, so it is empty unless new text came in.
    text.clear();
    QByteArray arrived;
    if (HasReceivedText(arrived))
        text = arrived;
}

bool TGlobalConnectionHandler::UpdateFirmware(const QByteArray& command, const QByteArray& address,
                                              bool bootloader, qint32 baudRate, qint32 blockSize)
{
    // The serial path also needs the connection type to choose its family behaviour. The block
    // size is set before the update starts on both paths.
    if (serialHandler_) {
        serialHandler_->SetXModemBlockSize(blockSize);
        return serialHandler_->UpdateFirmware(command, address, ConnectionType, bootloader, baudRate);
    }
    if (!usbHandler_)
        return false;
    usbHandler_->SetXModemBlockSize(blockSize);
    return usbHandler_->UpdateFirmware(command, address, bootloader, baudRate);
}

bool TGlobalConnectionHandler::SendFirmwareFile(const QString& fileName, bool bootloader, qint32 baudRate)
{
    if (serialHandler_)
        return serialHandler_->SendFirmwareFile(fileName, bootloader, baudRate);
    // The adapter path ignores the bootloader flag and the rate.
    return usbHandler_ && usbHandler_->SendFirmwareFile(fileName);
}

void TGlobalConnectionHandler::SetProgressCallback(TransferProgressCallback callback)
{
    // The callback is moved into exactly one handler.
    if (serialHandler_)
        serialHandler_->SetProgressCallback(std::move(callback));
    else if (usbHandler_)
        usbHandler_->SetProgressCallback(std::move(callback));
}

bool TGlobalConnectionHandler::ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received,
                                               qint32 expectedSize)
{
    // Among the logger types, only Korvo (type 3) does binary block transfers. The other logger
    // types return false without touching the stream.
    if (serialHandler_)
        return ConnectionType == 3 &&
               serialHandler_->ReadBinaryBlock(stream, baudRate, received, expectedSize);
    return usbHandler_ && usbHandler_->ReadBinaryBlock(stream, baudRate, received, expectedSize);
}

bool TGlobalConnectionHandler::WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size,
                                                qint32 blockSize)
{
    // Like reading, writing over a logger link is limited to type 3.
    if (serialHandler_)
        return ConnectionType == 3 && serialHandler_->WriteBinaryBlock(stream, baudRate, size, blockSize);
    return usbHandler_ && usbHandler_->WriteBinaryBlock(stream, baudRate, size, blockSize);
}
