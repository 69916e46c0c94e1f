/*
 * Wraps one family-specific logger handler, picked by the family number at construction, behind a
 * single interface. Commands go through Retry and Attempts: a failed send is repeated after the
 * sensor address answers, or else after the logger is put into SDI-12 or vendor transparent mode.
 * Retry also notes when a whole exchange heard nothing, and Close then skips leaving transparent
 * mode. Progress texts go to the main window's scan progress display while it is visible, with the
 * firmware access code masked.
 */
#include "sensortool/model/SerialConnectionHandler.h"

#include "common/Win1252.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/PortLog.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>

TSerialConnectionHandler::TSerialConnectionHandler(qint32 family, const QString& terminalLetter,
                                                   qint32 comPort, qint32 baudRate, UsbBus& usbBus)
    : family_(family), comPort_(comPort), baudRate_(baudRate)
{
    // Families 1 to 3 get their own handler; any other number leaves handler_ empty, and every
    // call then returns false or 0 or does nothing.
    switch (family) {
    case 1:
        handler_ = std::make_unique<TBrixomatComHandler>(comPort, baudRate, terminalLetter);
        break;
    case 2:
        handler_ = std::make_unique<TZelvaneComHandler>(comPort, baudRate);
        break;
    case 3:
        handler_ = std::make_unique<TKorvoComHandler>(comPort, baudRate, usbBus);
        break;
    default:
        break;
    }
}

void TSerialConnectionHandler::ShowConnectionProgress(const QString& text) const
{
    TSensorMainWindow* window = SensorMainWindow();
    // Nothing is shown unless the window exists and its scan progress is visible.
    if (window && window->ScanProgressVisible())
        window->ShowScanProgress(MaskFirmwareAccessCode(text));
}

void TSerialConnectionHandler::SetLogTarget(std::function<void(const QString&)> callback)
{
    status_ = std::move(callback);
    // Only family 3 passes the log target on; other families just store it.
    if (family_ == 3 && handler_)
        handler_->SetLogTarget(status_);
}

bool TSerialConnectionHandler::Open()
{
    if (!handler_)
        return false;
    ShowConnectionProgress(GetLanguageText(608));
    // A new session starts with the logger assumed to answer.
    loggerSilent_ = false;
    return handler_->Open();
}

void TSerialConnectionHandler::Close()
{
    if (!handler_)
        return;
    ShowConnectionProgress(GetLanguageText(607) + QLatin1Char(' ') + GetLanguageText(615));
    // A USB logger that is gone is not talked to.
    if (family_ == 3 && !handler_->IsPresent())
        return;
    // A port that is not open has no logger to talk to, and a logger that
    // stopped answering would only make every step of the leave wait out.
    if (handler_->Link().Opened() && !loggerSilent_)
        handler_->LeaveTransparent();
    // A missing family-3 logger returns before this, leaving the port and loggerSilent_ as they
    // are.
    handler_->ClosePort();
    loggerSilent_ = false;
}

bool TSerialConnectionHandler::IdentifyLogger(QString& text, QString& familyName)
{
    if (!handler_)
        return false;
    // text is only cleared here, never filled, so callers get it empty.
    text.clear();
    switch (family_) {
    case 1: {
        // Family 1 names its family even when no logger answered; family 2 names it only on
        // success and otherwise leaves familyName as passed in.
        const bool found = handler_->CheckLogger();
        familyName = QStringLiteral("Brixomat");
        return found;
    }
    case 2: {
        const bool found = handler_->CheckLogger();
        if (found)
            familyName = QStringLiteral("Zelvane");
        return found;
    }
    default: {
        const bool found = handler_->IdentifyLogger();
        familyName = QStringLiteral("Korvo");
        return found;
    }
    }
}

bool TSerialConnectionHandler::GetDeviceList(TDevicesArray& devices)
{
    QString text;
    QString name;
    // Opens first; one entry is appended only when opening and identification both succeed.
    if (!Open() || !IdentifyLogger(text, name))
        return false;
    devices.append({text, name});
    return true;
}

template <typename Send>
auto TSerialConnectionHandler::Retry(const QByteArray& address, const QByteArray& bare, bool progress,
                                     Send send)
{
    // Bytes received before the first attempt are the baseline for the silence check.
    const quint64 heardBefore = handler_->Link().ReceivedBytes();
    const auto result = Attempts(address, bare, progress, send);
    // Not a byte through the whole exchange, its checks and re-entry
    // included: no logger is answering any more.
    loggerSilent_ = !result && handler_->Link().ReceivedBytes() == heardBefore;
    return result;
}

template <typename Send>
auto TSerialConnectionHandler::Attempts(const QByteArray& address, const QByteArray& bare, bool progress,
                                        Send send)
{
    auto showSending = [&] {
        if (progress)
            ShowConnectionProgress(GetLanguageText(613) + QLatin1Char(' ') + FromAnsi(bare));
    };
    // The first try goes out unchanged; a result that converts to true ends the attempts.
    const auto first = send();
    if (first)
        return first;
    if (progress)
        ShowConnectionProgress(GetLanguageText(607));
    // If the sensor address answers, one more send follows without changing mode.
    if (handler_->CheckSensorAddress(address)) {
        showSending();
        return send();
    }
    if (progress)
        ShowConnectionProgress(family_ == 2 ? GetLanguageText(608) + QLatin1Char(' ') + FromAnsi(bare)
                                            : GetLanguageText(608));
    // SDI12Mode picks the transparent mode; if entering it fails, a default value (false or 0) is
    // returned without a third send.
    const bool entered = SDI12Mode ? handler_->EnterSDITransparent() : handler_->EnterVendorTransparent();
    if (!entered)
        return decltype(first){};
    showSending();
    return send();
}

bool TSerialConnectionHandler::SendSDICommand(const QByteArray& command, QByteArray& answer,
                                              const QByteArray& address)
{
    if (!handler_)
        return false;
    QByteArray full = address + command;
    // The terminator is appended only when no '!' appears anywhere: address 0 and command M give
    // 0M!.
    if (!full.contains('!'))
        full += '!';
    MainLogSent(MaskFirmwareAccessCode(FromAnsi(full)));
    ShowConnectionProgress(GetLanguageText(613) + QLatin1Char(' ') + FromAnsi(command));
    // The bare command is shown in progress texts; the full one is what is sent and logged.
    return Retry(address, command, true, [&] { return handler_->SendSDICommand(full, answer); });
}

bool TSerialConnectionHandler::RetrieveValues(qint32 count, QStringList& values, bool withCrc,
                                              const QByteArray& address)
{
    if (!handler_)
        return false;
    // The retry starts from the list as it came, not from the first try's values.
    const QStringList before = values;
    return Retry(address, QByteArray(), false, [&] {
        // Each attempt restores the list, so values from a failed try do not mix in.
        values = before;
        return handler_->RetrieveValues(count, values, withCrc, address);
    });
}

qint32 TSerialConnectionHandler::StartMeasurement(const QByteArray& command, qint32& count,
                                                  const QByteArray& address)
{
    if (!handler_)
        return 0;
    // count is written by every attempt; the last attempt's value is kept.
    return Retry(address, QByteArray(), false,
                 [&] { return handler_->StartMeasurement(command, count, address); });
}

bool TSerialConnectionHandler::WaitForServiceRequest(qint32 timeoutMs, const QByteArray& address)
{
    return handler_ && handler_->WaitForServiceRequest(timeoutMs, address);
}

bool TSerialConnectionHandler::SendTerminalCommand(const QByteArray& command, QByteArray& answer,
                                                   const QByteArray& address)
{
    if (!handler_)
        return false;
    return Retry(address, QByteArray(), false,
                 [&] { return handler_->SendTerminalCommand(command, answer, address); });
}

bool TSerialConnectionHandler::ReadReceivedText(QByteArray& text)
{
    return handler_ && handler_->ReadReceivedText(text);
}

bool TSerialConnectionHandler::IsConnected()
{
    if (!handler_)
        return false;
    // Families other than 3 are reported connected as soon as a handler exists.
    return family_ != 3 || handler_->IsPresent();
}

bool TSerialConnectionHandler::UpdateFirmware(const QByteArray& command, const QByteArray& address, qint32,
                                              bool bootloader, qint32 baudRate)
{
    // The unnamed parameter is ignored; the baud rate is passed only for family 3, others get 0.
    return handler_ && handler_->UpdateFirmware(command, address, bootloader, family_ == 3 ? baudRate : 0);
}

bool TSerialConnectionHandler::SendFirmwareFile(const QString& fileName, bool bootloader, qint32 baudRate)
{
    return handler_ && handler_->SendFirmwareFile(fileName, bootloader, xmodemBlockSize_, baudRate);
}

void TSerialConnectionHandler::SetProgressCallback(TransferProgressCallback callback)
{
    if (handler_)
        handler_->SetProgressCallback(std::move(callback));
}

bool TSerialConnectionHandler::ReadBinaryBlock(QBuffer& stream, qint32 baudRate, qint32& received,
                                               qint32 expectedSize)
{
    // Binary blocks go through only for family 3; others return false.
    return family_ == 3 && handler_ && handler_->ReadBinaryBlock(stream, baudRate, received, expectedSize);
}

bool TSerialConnectionHandler::WriteBinaryBlock(QBuffer& stream, qint32 baudRate, qint32 size,
                                                qint32 blockSize)
{
    return family_ == 3 && handler_ && handler_->WriteBinaryBlock(stream, baudRate, size, blockSize);
}
