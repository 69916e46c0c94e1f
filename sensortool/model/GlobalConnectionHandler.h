#pragma once
// The one way from the sensor tool's windows to a sensor: opens and closes
// the chosen connection and forwards each request to its handler. Adds
// opening on demand for the adapter, the pauses around CRC commands on
// logger links, the SDI-12 CRC check and the open/closed flag.
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>

class QBuffer;
class TSerialConnectionHandler;
class TUSBConnectionHandler;
class UsbBus;

// Receives status texts; "DEVICE" asks for the connection text.
using TStatusCallback = std::function<void(const QString& text)>;

class TGlobalConnectionHandler
{
public:
    // Type 0 USB adapter, 1 Brixomat, 2 Zelvane, 3 Korvo logger.
    TGlobalConnectionHandler(qint32 connectionType, const QString& terminalLetter, qint32 comPort,
                             qint32 baudRate);
    // A logger connection whose IP logger is reached over the given USB bus.
    TGlobalConnectionHandler(qint32 connectionType, const QString& terminalLetter, qint32 comPort,
                             qint32 baudRate, UsbBus& usbBus);
    // Closes and frees its handler.
    ~TGlobalConnectionHandler();
    TGlobalConnectionHandler(const TGlobalConnectionHandler&) = delete;
    TGlobalConnectionHandler& operator=(const TGlobalConnectionHandler&) = delete;

    void SetLogTarget(TStatusCallback callback);
    bool Open();
    void Close();
    bool IsConnected();
    // A port or adapter of the connection is open now (Closed is what the
    // main window asked for; a scan opens the line without it).
    bool LineOpen() const;
    // The logger behind the connection stopped answering altogether at its
    // last exchange (the adapter has no such state).
    bool LoggerLost() const;
    bool IsOvercurrent();
    int GetDeviceList(TDevicesArray& devices);
    void SetUSBSerialNumber(const QString& serial);
    void SetUSBDescription(const QString& description);
    bool SendSDICommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    bool SendSDICommandCRC(const QByteArray& command, QByteArray& answer, QByteArray& crc,
                           const QByteArray& address);
    qint32 StartMeasurement(const QByteArray& command, qint32& count, const QByteArray& address);
    void WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address);
    bool RetrieveValues(qint32 count, QStringList& values, bool withCrc, const QByteArray& address);
    bool SendTerminalCommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    void ReadReceivedText(QByteArray& text);
    bool HasReceivedText(QByteArray& text);
    bool UpdateFirmware(const QByteArray& command, const QByteArray& address, bool bootloader,
                        qint32 baudRate, qint32 blockSize);
    bool SendFirmwareFile(const QString& fileName, bool bootloader, qint32 baudRate);
    void SetProgressCallback(TransferProgressCallback callback);
    bool ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received, qint32 expectedSize);
    bool WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size, qint32 blockSize);
    // Address plus data as the sensor sent them, against the three CRC characters.
    static bool CheckSDICRC(const QByteArray& text, const QByteArray& crc);

    QString AdapterSerialNumber;
    QString AdapterDescription;
    QString ConnectionName;
    qint32 ConnectionType = 0;
    bool Closed = true;
    TStatusCallback StatusCallback;

    TUSBConnectionHandler* USBHandler() const { return usbHandler_.get(); }
    TSerialConnectionHandler* SerialHandler() const { return serialHandler_.get(); }

private:
    bool IsLoggerLink() const { return ConnectionType >= 1 && ConnectionType <= 3; }

    std::unique_ptr<TUSBConnectionHandler> usbHandler_;
    std::unique_ptr<TSerialConnectionHandler> serialHandler_;
};
