/*
 * Talks to the Korvo logger with bulk transfers through the UsbBus it is given. Open finds exactly
 * one device with the logger's vendor and product IDs, reserves its interface and keeps the handle
 * until Close or destruction. Read and Write are single bulk calls, and the timed helpers loop on
 * Read until a time, a byte, a count or a pattern is reached, logging through the port log. The
 * XMODEM methods build a transport from the same Read and SendBytes and hand it to the XMODEM
 * engine along with the block size and block number members.
 */
#include "sensortool/model/USBPort.h"

#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/PortLog.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/XModemEngine.h"

#include <QBuffer>

#include <cstring>

namespace {
// Timeout of each bulk read in the polling loops, so a loop can run past its own timeout by up to
// one such read.
constexpr int kReadMs = 333;
// XMODEM polls the port in short reads so that its own waits stay exact.
constexpr int kXModemPollMs = 10;
// Number of bus scans Open makes before giving up.
constexpr int kOpenTries = 3;

QString ErrorCode(int error)
{
    return QString::number(error);
}
} // namespace

TUSBPort::TUSBPort(UsbBus& bus) : usb_(bus) {}

TUSBPort::~TUSBPort()
{
    if (handle_)
        usb_.CloseUsbDeviceByHandle(handle_);
}

bool TUSBPort::Open()
{
    if (opened_)
        return true;
    MainLogSent(usb_.LibUSBVersionText());
    for (int attempt = 0; attempt < kOpenTries; ++attempt) {
        // Each attempt rescans the bus. No device, more than one, or a failed open moves on to the
        // next attempt, and after three attempts the result is false.
        usb_.InitUsbBus(busList_);
        if (usb_.InitUSBDevices(busList_) == 0)
            continue;
        QByteArray list;
        const int count = usb_.CountAllPIDVIDDevicesOnBus(busList_, list);
        // With more than one logger the user gets a message and the scan repeats.
        if (count > 1) {
            ShowTranslatedMessageDialog(QStringLiteral("Please connect only one Korvo!"), mtError, mbOK);
            continue;
        }
        if (count != 1)
            continue;
        handle_ = usb_.OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, 0);
        if (handle_ == nullptr)
            continue;
        int error = 0;
        if (!usb_.ReserveUsbInterface(handle_, error)) {
            // A logger whose interface cannot be reserved cannot be used:
            // the port stays closed.
            ShowTranslatedMessageDialog(QStringLiteral("USB reserve Error ") + usb_.UsbErrorString(),
                                        mtInformation, mbOK);
            usb_.CloseUsbDeviceByHandle(handle_);
            handle_ = nullptr;
            return false;
        }
        opened_ = true;
        return true;
    }
    return false;
}

void TUSBPort::Close()
{
    if (handle_)
        usb_.CloseUsbDeviceByHandle(handle_);
    handle_ = nullptr;
    opened_ = false;
}

bool TUSBPort::IsPresent()
{
    // Asks the bus whether the interface is still claimed on the current handle, which is null
    // while the port is closed.
    return usb_.CheckInterfaceClaim(handle_);
}

bool TUSBPort::Read(QByteArray& bytes, int maxLength, int timeoutMs, int& error)
{
    TUsbCommClass::aByteArray data{};
    int length = 0;
    error = 0;
    if (!usb_.BulkRead(handle_, length, data, error, maxLength, timeoutMs))
        return false;
    bytes = QByteArray(reinterpret_cast<const char*>(data.data()), length);
    // error is cleared first. received_ counts every byte delivered since construction, and a
    // negative length counts as none.
    received_ += quint64(qMax(0, length));
    return true;
}

bool TUSBPort::Write(const QByteArray& bytes, int& error)
{
    TUsbCommClass::aByteArray data{};
    // Bytes beyond the transfer buffer's size are silently cut off.
    const int length = int(qMin<qsizetype>(bytes.size(), qsizetype(data.size())));
    std::memcpy(data.data(), bytes.constData(), size_t(length));
    error = 0;
    return usb_.BulkWrite(handle_, length, data, error);
}

qint32 TUSBPort::ReadFor(QByteArray& text, int timeoutMs)
{
    qint32 total = 0;
    const qint64 t0 = SensorToolClockMs();
    // Reads for the whole timeout even after data has arrived. The return value is the number of
    // bytes added by this call, not the full size of text.
    while (SensorToolClockMs() - t0 < timeoutMs) {
        QByteArray part;
        int error = 0;
        if (Read(part, 4096, kReadMs, error)) {
            text += part;
            total += qint32(part.size());
        } else {
            PortServiceLogLine(QStringLiteral("ReadUSBData(Errorcode) ->  ") + ErrorCode(error));
        }
    }
    PortServiceLogLine(QStringLiteral("ReadUSBData(AT) -> ") + FromAnsi(text));
    if (SensorToolServiceMode)
        PortLogReceived(text);
    return total;
}

void TUSBPort::Flush()
{
    QByteArray scratch;
    // Drains whatever arrives within one read period and only logs it.
    ReadFor(scratch, kReadMs);
    if (!scratch.isEmpty())
        PortServiceLogLine(QStringLiteral("Flush -> ") + FromAnsi(scratch));
}

bool TUSBPort::WaitForByte(uint8_t byte, int timeoutMs)
{
    const qint64 t0 = SensorToolClockMs();
    while (SensorToolClockMs() - t0 < timeoutMs) {
        QByteArray part;
        int error = 0;
        // A failed read is logged and the wait goes on. Bytes read are discarded, including those
        // around the matched byte.
        if (!Read(part, 4096, kReadMs, error)) {
            PortServiceLogLine(QStringLiteral("ReadUSBData(PT) -> Errorcode ") + ErrorCode(error) +
                               QStringLiteral(" ") +
                               QStringLiteral("%1").arg(quint32(error), 8, 16, QLatin1Char('0')).toUpper());
            continue;
        }
        if (part.contains(char(byte)))
            return true;
    }
    PortServiceLogLine(QStringLiteral("ReadUSBData(PT) -> No Match ") + FromAnsiChar(char(byte)));
    return false;
}

qint32 TUSBPort::ReadBytesUntil(uint8_t* buffer, qint32 highestIndex, qint32 wanted, int timeoutMs)
{
    qint32 count = 0;
    const qint64 t0 = SensorToolClockMs();
    while (count < wanted && SensorToolClockMs() - t0 < timeoutMs) {
        QByteArray part;
        int error = 0;
        if (!Read(part, 4096, kReadMs, error))
            continue;
        // highestIndex is the last writable index, so capacity is highestIndex + 1. With 127 and
        // 100 bytes held, a 40-byte chunk would exceed 128, so the read stops and that chunk is
        // dropped. Because the loop ends only once wanted is reached, count can end above wanted
        // but never above capacity.
        if (count + part.size() > highestIndex + 1) {
            ShowStatus(progress_, QStringLiteral("Overflow warning"));
            break;
        }
        std::memcpy(buffer + count, part.constData(), size_t(part.size()));
        count += qint32(part.size());
    }
    return count;
}

bool TUSBPort::ReadUntilPattern(QByteArray& text, const QByteArray& pattern, int timeoutMs)
{
    bool found = false;
    const qint64 t0 = SensorToolClockMs();
    while (SensorToolClockMs() - t0 < timeoutMs) {
        QByteArray part;
        int error = 0;
        // Unlike ReadFor, any failed read ends the wait, and each read is capped at 128 bytes. The
        // pattern is searched in all of text, including what it held before the call.
        if (!Read(part, 128, kReadMs, error)) {
            PortServiceLogLine(QStringLiteral("ReadUSBData2(Errorcode) ->  ") + ErrorCode(error));
            break;
        }
        text += part;
        if (text.contains(pattern)) {
            found = true;
            break;
        }
    }
    PortServiceLogLine(QStringLiteral("ReadUSBData(APT) -> ") + FromAnsi(text));
    return found;
}

bool TUSBPort::SendText(const QByteArray& text)
{
    if (!opened_)
        return false;
    int error = 0;
    if (!Write(text, error)) {
        PortServiceLogLine(QStringLiteral("SendUSBCommandC(Errorcode) ->  ") + ErrorCode(error));
        return false;
    }
    // Logged only after a successful write.
    PortLogSent(text);
    PortServiceLogLine(QStringLiteral("SendUSBCommand(C) -> ") + FromAnsi(text));
    return true;
}

bool TUSBPort::SendBytes(const uint8_t* buffer, qint32 count)
{
    if (!opened_)
        return false;
    int error = 0;
    if (!Write(QByteArray(reinterpret_cast<const char*>(buffer), count), error)) {
        PortServiceLogLine(QStringLiteral("SendUSBCommandBS(Errorcode) ->  ") + ErrorCode(error));
        return false;
    }
    PortServiceLogLine(QStringLiteral("SendUSBCommand(BS) -> OK"));
    return true;
}

bool TUSBPort::SendAndWaitPattern(const QByteArray& text, QByteArray& answer, const QByteArray& pattern,
                                  int timeoutMs)
{
    if (!opened_)
        return false;
    QByteArray dropped;
    int error = 0;
    // Pending input is drained with one 500 ms read first, so old bytes cannot match the pattern;
    // the read's result is ignored. answer is appended to, not cleared.
    Read(dropped, 4096, 500, error);
    if (!Write(text, error)) {
        PortServiceLogLine(QStringLiteral("SendUSBCommandCAPT(Errorcode) ->  ") + ErrorCode(error));
        return false;
    }
    PortLogSent(text);
    PortServiceLogLine(QStringLiteral("SendUSBCommand(CAPT) -> ") + FromAnsi(text));
    const bool found = ReadUntilPattern(answer, pattern, timeoutMs);
    if (found) {
        PortLogReceived(answer);
        PortServiceLogLine(QStringLiteral("SendUSBCommand(CAPT) -> ") + FromAnsi(answer));
    }
    return found;
}

template <typename Step> auto TUSBPort::WithXModem(Step step)
{
    TXModemCallTransport transport;
    // XMODEM reads are 10 ms polls and add nothing once the port is closed. Sends go through
    // SendBytes, which also refuses while the port is closed.
    transport.Read = [this](QByteArray& text) {
        QByteArray part;
        int error = 0;
        if (opened_ && Read(part, 4096, kXModemPollMs, error))
            text += part;
    };
    transport.Send = [this](const QByteArray& bytes) {
        return SendBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), qint32(bytes.size()));
    };
    // A fresh transport is built for each step, and the block size and block number members are
    // handed to every step.
    return RunXModemStep(transport, TXModemSettings::LoggerUsb(), progress_, xmodemBlockSize_,
                         xmodemBlockNumber_, step);
}

bool TUSBPort::XModemStart(int cycles)
{
    return WithXModem([cycles](TXModemEngine& e) { return e.Start(cycles); });
}

bool TUSBPort::XModemSendStream(QBuffer& stream, qint32 size, qint32 blockSize)
{
    return WithXModem([&](TXModemEngine& e) { return e.SendStream(stream, size, blockSize); });
}

bool TUSBPort::XModemSendBlock(const QByteArray& data)
{
    return WithXModem([&](TXModemEngine& e) { return e.SendBlock(data); });
}

bool TUSBPort::XModemReceive(QBuffer& stream, qint32& received, qint32 expectedSize)
{
    return WithXModem([&](TXModemEngine& e) { return e.Receive(stream, received, expectedSize); });
}
