#pragma once
// The connection to the sensors through a logger of one of the three
// families: opens only the port and enters the logger's transparent mode on
// demand, when a command goes unanswered and the sensor's address does not
// answer either; then the command goes out once more.
#include "comm/UsbDevice.h"
#include "sensortool/model/LoggerComHandler.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

class QBuffer;

class TSerialConnectionHandler
{
public:
    // Family 1 Brixomat, 2 Zelvane, 3 Korvo (port 0 or less: its USB port);
    // any other family makes every operation fail quietly.
    TSerialConnectionHandler(qint32 family, const QString& terminalLetter, qint32 comPort, qint32 baudRate,
                             UsbBus& usbBus = LibUsbBus());
    TSerialConnectionHandler(const TSerialConnectionHandler&) = delete;
    TSerialConnectionHandler& operator=(const TSerialConnectionHandler&) = delete;

    void SetLogTarget(std::function<void(const QString&)> callback);
    bool Open();
    void Close();
    bool IdentifyLogger(QString& text, QString& familyName);
    bool GetDeviceList(TDevicesArray& devices);
    bool SendSDICommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    bool RetrieveValues(qint32 count, QStringList& values, bool withCrc, const QByteArray& address);
    qint32 StartMeasurement(const QByteArray& command, qint32& count, const QByteArray& address);
    bool WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address);
    bool SendTerminalCommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    bool ReadReceivedText(QByteArray& text);
    bool IsConnected();
    bool UpdateFirmware(const QByteArray& command, const QByteArray& address, qint32 family, bool bootloader,
                        qint32 baudRate);
    bool SendFirmwareFile(const QString& fileName, bool bootloader, qint32 baudRate);
    void SetProgressCallback(TransferProgressCallback callback);
    bool ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received, qint32 expectedSize);
    bool WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size, qint32 blockSize);
    void SetXModemBlockSize(qint32 size) { xmodemBlockSize_ = size; }

    qint32 Family() const { return family_; }
    // The last exchange got no byte at all from the logger, not even
    // through its retry: the logger is gone (unplugged, switched off).
    bool LoggerSilent() const { return loggerSilent_; }
    TLoggerComHandler* FamilyHandler() const { return handler_.get(); }

private:
    // Sends; unanswered, checks the address or enters the transparent mode
    // of the bus in use, and sends once more.
    template <typename Send>
    auto Retry(const QByteArray& address, const QByteArray& bare, bool progress, Send send);
    template <typename Send>
    auto Attempts(const QByteArray& address, const QByteArray& bare, bool progress, Send send);
    void ShowConnectionProgress(const QString& text) const;

    std::function<void(const QString&)> status_;
    std::unique_ptr<TLoggerComHandler> handler_;
    qint32 family_ = 0;
    qint32 comPort_ = 0;
    qint32 baudRate_ = 0;
    qint32 xmodemBlockSize_ = 128;
    bool loggerSilent_ = false;
};
