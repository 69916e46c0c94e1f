#pragma once
// The connection through the USB-to-SDI-12 adapter: SDI-12 exchanges on the
// adapter's line (address in front, "!" behind, answers cleaned), the
// measurement steps, the overcurrent check, the sensor firmware update and
// the XMODEM transfers of firmware files and binary blocks.
#include "sensortool/model/PortLog.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>
#include <QStringList>

class QBuffer;

class TUSBConnectionHandler
{
public:
    TUSBConnectionHandler() = default;
    TUSBConnectionHandler(const TUSBConnectionHandler&) = delete;
    TUSBConnectionHandler& operator=(const TUSBConnectionHandler&) = delete;

    bool Open();
    void Close();
    bool IsPresent();
    // Appends the adapters found; returns their number.
    int GetDeviceList(TDevicesArray& devices);
    bool SendSDICommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    bool SendTerminalCommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    // Waiting time in ms; -1 on failure, 2000 when the answer is no number.
    qint32 StartMeasurement(const QByteArray& command, qint32& count, const QByteArray& address);
    void WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address);
    bool RetrieveValues(qint32 count, QStringList& values, const QByteArray& address, bool withCrc);
    bool ReadReceivedText(QByteArray& text);
    void SendRaw(const QByteArray& text);
    bool UpdateFirmware(const QByteArray& command, const QByteArray& address, bool bootloader,
                        qint32 baudRate);
    bool SendFirmwareFile(const QString& fileName);
    bool ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received, qint32 expectedSize);
    bool WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size, qint32 blockSize);
    bool IsOvercurrent();
    bool HasOvercurrentSense();
    void SetProgressCallback(TransferProgressCallback callback) { progress_ = std::move(callback); }
    void ShowStatus(const QString& text);

    void SetSerialNumber(const QByteArray& serial) { serialNumber_ = serial; }
    void SetDescription(const QByteArray& description) { description_ = description; }
    void SetXModemBlockSize(qint32 size) { xmodemBlockSize_ = size; }
    qint32 XModemBlockSize() const { return xmodemBlockSize_; }
    bool Opened() const { return opened_; }
    const TDevicesArray& DeviceList() const { return deviceList_; }

private:
    bool StartBootloader(const QByteArray& command);

    bool overcurrentSense_ = false;
    TransferProgressCallback progress_;
    TDevicesArray deviceList_;
    bool opened_ = false;
    QByteArray serialNumber_;
    qint32 xmodemBlockSize_ = 128;
    QByteArray description_;
};
