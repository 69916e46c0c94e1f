#pragma once
// The three logger families' ways to a sensor: the logger's SDI-12 and vendor
// transparent modes (commands relayed, answers ended by the written-out mark
// "<cr><lf>"), its raw pass-through mode for XMODEM transfers, and the
// sensor firmware and binary block transfers through it. What the families
// share is one code path; their commands, time limits and texts are data.
#include "sensortool/model/LoggerLink.h"
#include "sensortool/model/TransferProgress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QBuffer;
class UsbBus;

enum class TLoggerFamilyId { Brixomat = 1, Zelvane = 2, Korvo = 3 };

// What tells one family's logger from another's.
struct TLoggerFamily
{
    TLoggerFamilyId Id;
    QByteArray SdiEntry; // enters the SDI-12 transparent mode (without CR)
    int SdiEntryMs;
    QByteArray VendorEntry; // enters the vendor transparent mode
    int VendorEntryMs;
    QByteArray VendorPrompt;
    int LeaveMs;          // waiting for "Transparent Mode End!"
    int ZeroMeasureMs;    // a measurement announced with 000 seconds
    int DataPauseMs;      // between data commands
    bool RemovesPrompts;  // CleanAnswer drops the transparent prompts
    QByteArray Sdi12Pass; // switch into the SDI-12 pass-through; empty: none
    int Sdi12PassMs;
    QByteArray Rs485Pass;
    int Rs485PassMs;
    int StopSteps;      // steps of the pass-through stop countdown
    int StopPauseSteps; // of them, the first that only pause
    QString BootPrefix; // of the bootloader start's log file lines
    int BootSupPauseMs; // after "sup " to the bootloader
};

class TLoggerComHandler
{
public:
    virtual ~TLoggerComHandler();
    TLoggerComHandler(const TLoggerComHandler&) = delete;
    TLoggerComHandler& operator=(const TLoggerComHandler&) = delete;

    const TLoggerFamily& Family() const { return family_; }
    TLoggerLink& Link() { return *link_; }

    bool Open();
    void ClosePort();
    bool IsPresent() { return link_->IsPresent(); }
    bool CheckLogger();
    bool IdentifyLogger();
    bool EnterSDITransparent();
    bool EnterVendorTransparent();
    bool LeaveTransparent();
    // The full command as the sensor takes it (address, command, "!").
    bool SendSDICommand(const QByteArray& command, QByteArray& answer);
    qint32 StartMeasurement(const QByteArray& command, qint32& count, const QByteArray& address);
    bool RetrieveValues(qint32 count, QStringList& values, bool withCrc, const QByteArray& address);
    bool WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address);
    bool CheckSensorAddress(const QByteArray& address);
    bool SendTerminalCommand(const QByteArray& command, QByteArray& answer, const QByteArray& address);
    bool ReadReceivedText(QByteArray& text);
    bool SwitchSDI12PassThrough(qint32 baudRate = 0);
    bool SwitchRS485PassThrough(qint32 baudRate = 0);
    bool StopPassThrough(int rounds = 1);
    QByteArray CleanAnswer(QByteArray answer) const;
    // The logger's code for a pass-through rate; 2 (4800) for unknown rates.
    static int BaudCode(qint32 baudRate);

    bool UpdateFirmware(const QByteArray& command, const QByteArray& address, bool bootloader,
                        qint32 baudRate);
    bool SendFirmwareFile(const QString& fileName, bool bootloader, qint32 blockSize, qint32 baudRate);
    bool PreparePassThrough(bool bootloader, bool check, qint32 baudRate);
    bool ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received, qint32 expectedSize);
    bool WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size, qint32 blockSize);

    void SetProgressCallback(TransferProgressCallback callback) { progress_ = std::move(callback); }
    void SetLogTarget(std::function<void(const QString&)> callback) { status_ = std::move(callback); }

protected:
    TLoggerComHandler(const TLoggerFamily& family, std::unique_ptr<TLoggerLink> link);

private:
    bool IsKorvo() const { return family_.Id == TLoggerFamilyId::Korvo; }
    // Log line (every family) and status text (IP logger family), the access code masked.
    void Log(const QString& text) const;
    void Status(const QString& text) const;
    void Progress(const QString& text) const;
    bool SendTransparentEntry(const QByteArray& command, int ms, QByteArray& answer);
    bool WaitWhileMeasuring(QByteArray answer);
    bool EnterTransparent(bool sdi12);
    bool StartBootloader(const QByteArray& command, qint32 baudRate);
    QByteArray ReadBootPiece();
    // Brings the logger into the pass-through of the bus in use.
    bool SwitchPassThrough(qint32 baudRate);
    bool LoadFirmware(const QString& fileName, QBuffer& stream, qint32& size);
    // A binary block by XMODEM through the IP logger's pass-through, which is left afterwards.
    template <typename Transfer> bool BlockTransfer(qint32 baudRate, Transfer transfer);

    TLoggerFamily family_;
    std::unique_ptr<TLoggerLink> link_;
    TransferProgressCallback progress_;
    std::function<void(const QString&)> status_;
    // This handler's firmware start left the logger in pass-through, so
    // the transfer that follows must not try to leave the transparent mode.
    bool inPassThrough_ = false;
};

class TBrixomatComHandler final : public TLoggerComHandler
{
public:
    // The terminal letter is one of A-Z; anything else becomes "A".
    TBrixomatComHandler(qint32 comPort, qint32 baudRate, const QString& terminalLetter);
};

class TZelvaneComHandler final : public TLoggerComHandler
{
public:
    TZelvaneComHandler(qint32 comPort, qint32 baudRate);
};

class TKorvoComHandler final : public TLoggerComHandler
{
public:
    // A port number of 0 or less means the logger's own USB port.
    TKorvoComHandler(qint32 comPort, qint32 baudRate, UsbBus& bus);
};
