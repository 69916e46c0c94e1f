/*
 * Drives the SDI-12 adapter through the driver's shared FT* globals: a setting is written to its
 * global, then the matching call applies it, and results come back in FTListResult, FTRxQBytes and
 * FTInBuffer. Opening remembers the serial so that new line settings can reopen the same adapter.
 * An exchange runs break, marking, send and answer collection in one busy-waiting stretch at
 * raised priority, on the sensor tool's clock, with up to SDI12Attempts tries. SDI12WaitForText
 * only listens, and lets the program's events run between polls.
 */
#include "sensortool/model/SDI12IO.h"

#include "sensortool/model/D2XXDriver.h"
#include "sensortool/model/SdiGlobal.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Set by every SDI12OpenAdapter call, even a failing one; SDI12SetLineParameters reopens this
// serial.
QByteArray lastAdapterSerial;

// Milliseconds on a monotonic clock, fine enough for the 8.33 ms marking;
// runs faster with the sensor tool's test clock.
double NowMs()
{
    return SensorToolClockPreciseMs();
}

void BusyWaitUntilPassed(double startMs, double ms)
{
    // Spins without yielding. The <= means at least ms has passed on return; with a clock divisor
    // above 1 the real wait is shorter.
    while (NowMs() - startMs <= ms) {
    }
}

// Raises the calling thread to the highest priority the system grants it and
// puts the previous one back when it goes out of scope, on every path.
class TTimeCriticalSection
{
public:
    TTimeCriticalSection() : tid_(::gettid())
    {
        // errno is cleared first because getpriority can return -1 as a real value, so only errno
        // reports a failure; after a failure nothing is raised and the destructor does nothing.
        errno = 0;
        const int before = ::getpriority(PRIO_PROCESS, id_t(tid_));
        if (errno != 0)
            return;
        before_ = before;
        // -20 is the lowest nice value. Without the right to set it the call fails, raised_ stays
        // false and the thread keeps its old priority.
        raised_ = ::setpriority(PRIO_PROCESS, id_t(tid_), -20) == 0;
    }
    ~TTimeCriticalSection()
    {
        if (raised_)
            ::setpriority(PRIO_PROCESS, id_t(tid_), before_);
    }
    TTimeCriticalSection(const TTimeCriticalSection&) = delete;
    TTimeCriticalSection& operator=(const TTimeCriticalSection&) = delete;

private:
    pid_t tid_;
    int before_ = 0;
    bool raised_ = false;
};

void PurgeBoth()
{
    PurgeFTReceive();
    PurgeFTTransmit();
}

QByteArray FieldText(const char* field, size_t size)
{
    // strnlen stops at size, so a field filled to its end without a NUL gives all size bytes.
    return QByteArray(field, qsizetype(strnlen(field, size)));
}

void CopyField(char* field, size_t size, const QByteArray& text)
{
    // No NUL is written: a shorter text ends at the node's zeroed bytes, and a longer one is cut
    // to size bytes.
    std::memcpy(field, text.constData(), qMin(size, size_t(text.size())));
}

// Collects one answer after its first byte came: for SDI12CollectMs from the
// first byte and on while bytes keep coming, up to the line feed.
QByteArray CollectAnswer()
{
    QByteArray collected;
    const double first = NowMs();
    double last = first;
    for (;;) {
        GetFTQueueStatus();
        if (FTRxQBytes > 0) {
            const qint32 n = ReadFTDevice(FTRxQBytes);
            if (n > 0)
                last = NowMs();
            for (qint32 i = 0; i < n; ++i) {
                const uint8_t b = FTInBuffer[size_t(i)];
                FTInBuffer[size_t(i)] = 0;
                if (b == 0x00 || b == 0xFF)
                    continue;
                collected.append(char(b));
                if (b == '\n') {
                    // Bytes after the line feed in the same read are dropped along with it.
                    std::memset(FTInBuffer.data(), 0, size_t(n));
                    return collected;
                }
            }
        }
        const double now = NowMs();
        if (now - first >= SDI12CollectLimitMs)
            return collected;
        // Example: bytes keep coming until 700 ms after the start, with no line feed; at 900 ms
        // the 200 ms gap has passed and the answer returns. A steady stream ends at 1200 ms.
        if (now - first >= SDI12CollectMs && now - last >= SDI12CharGapMs)
            return collected;
    }
}

} // namespace

QByteArray TInfoNode::SerialText() const
{
    return FieldText(SerialNumber.data(), SerialNumber.size());
}

QByteArray TInfoNode::DescriptionText() const
{
    return FieldText(Description.data(), Description.size());
}

void SDI12ListAdapters(TInfoNodeArray& list, qint32& count)
{
    count = 0;
    list.clear();
    GetFTDeviceCount();
    if (FTDeviceCount == 0)
        return;
    // The nodes start zeroed, which CopyField relies on to end shorter texts; serial numbers
    // without "ZV" are skipped.
    list.resize(qsizetype(FTDeviceCount));
    for (quint32 i = 0; i < FTDeviceCount; ++i) {
        if (GetFTDeviceSerialByIndex(qint32(i)) != FT_OK || !FTListResult.contains("ZV"))
            continue;
        TInfoNode& node = list[count];
        CopyField(node.SerialNumber.data(), node.SerialNumber.size(), FTListResult);
        if (GetFTDeviceDescriptionByIndex(qint32(i)) == FT_OK)
            CopyField(node.Description.data(), node.Description.size(), FTListResult);
        ++count;
    }
}

QByteArray SDI12GetAdapterDescription(const QByteArray& serialNumber)
{
    GetFTDeviceCount();
    for (quint32 i = 0; i < FTDeviceCount; ++i) {
        if (GetFTDeviceSerialByIndex(qint32(i)) != FT_OK || FTListResult != serialNumber)
            continue;
        if (GetFTDeviceDescriptionByIndex(qint32(i)) == FT_OK)
            return FTListResult;
        return {};
    }
    return {};
}

qint32 SDI12OpenAdapter(const QByteArray& serialNumber, quint8 wordLength, quint8 parity, quint8 stopBits)
{
    // The rate is 1200 here whatever was set before; SDI12SetLineParameters applies its own rate
    // afterwards.
    FTBaudRate = 1200;
    FTWordLength = wordLength;
    FTStopBits = stopBits;
    FTParity = parity;
    lastAdapterSerial = serialNumber;
    if (Open_USB_Device_By_Serial_Number(serialNumber) != FT_OK) {
        CloseFTDevice();
        FTHandle = -1;
        return -1;
    }
    SetFTDataCharacteristics();
    SetFTBaudRate();
    // RTS follows SDI12Mode, set for SDI-12 and cleared otherwise; DTR is set in both cases.
    if (SDI12Mode)
        SetFTRts();
    else
        ClearFTRts();
    SetFTDtr();
    return FTHandle;
}

void SDI12CloseAdapter()
{
    ClearFTRts();
    ClearFTDtr();
    CloseFTDevice();
    FTHandle = -1;
}

void SDI12SetLineParameters(qint32 baudRate, quint8 stopBits, quint8 parity, quint8 wordLength)
{
    SDI12CloseAdapter();
    FTBaudRate = baudRate;
    FTStopBits = stopBits;
    FTParity = parity;
    FTWordLength = wordLength;
    // Reopening sets FTBaudRate back to 1200, so the wanted rate is assigned and applied again
    // afterwards.
    SDI12OpenAdapter(lastAdapterSerial, wordLength, parity, stopBits);
    FTBaudRate = baudRate;
    SetFTBaudRate();
    SetFTDataCharacteristics();
}

qint32 SDI12SendBreak(int ms)
{
    if (SetFTBreakOn() != FT_OK)
        return -1;
    BusyWaitUntilPassed(NowMs(), ms);
    return SetFTBreakOff() == FT_OK ? 0 : -1;
}

void SDI12Marking()
{
    BusyWaitUntilPassed(NowMs(), SDI12MarkingMs);
}

qint32 SDI12SendCommand(const QByteArray& command, QByteArray& answer, int firstByteTimeoutMs)
{
    answer.clear();
    if (command.isEmpty())
        return -1;
    // Raised for the whole call and lowered again by the destructor on every return.
    const TTimeCriticalSection timeCritical;
    qint32 result = -1;
    PurgeBoth();
    FTInBuffer.fill(0);
    FTOutBuffer.fill(0);
    const qsizetype length = qMin<qsizetype>(command.size(), FTBufferSize);
    std::memcpy(FTOutBuffer.data(), command.constData(), size_t(length));
    for (int attempt = 0; attempt < SDI12Attempts && result != 0; ++attempt) {
        SDI12SendBreak(SDI12BreakMs);
        SDI12Marking();
        // Purged again after break and marking, so that only bytes arriving after this send are
        // read as the answer.
        PurgeBoth();
        WriteFTDevice(quint32(length));
        DrainFTTransmit();
        GetFTQueueStatus();
        // The first-byte time-out counts from the end of sending.
        const double t0 = NowMs();
        bool firstByte = false;
        for (;;) {
            GetFTQueueStatus();
            if (FTRxQBytes > 0) {
                firstByte = true;
                break;
            }
            if (NowMs() - t0 > firstByteTimeoutMs)
                break;
        }
        if (!firstByte)
            continue;
        const QByteArray collected = CollectAnswer();
        // An empty collection, for example one holding only NUL or 0xFF bytes, counts as a failed
        // attempt and the loop tries again.
        if (!collected.isEmpty()) {
            PurgeBoth();
            answer = collected;
            result = 0;
        }
    }
    return result;
}

qint32 SDI12WaitForText(QByteArray& text, int timeoutMs, const QByteArray& expected)
{
    text.clear();
    FTInBuffer.fill(0);
    // The match needs the trailing CR LF and may sit anywhere in text: expected "OK" matches
    // "xOK\r\n", but not "OK" alone.
    const QByteArray wanted = expected + "\r\n";
    const double t0 = NowMs();
    for (;;) {
        GetFTStatus();
        if (FTRxQBytes > 0) {
            const qint32 n = ReadFTDevice(FTRxQBytes);
            for (qint32 i = 0; i < n; ++i) {
                // A NUL the line brings in is dropped, never the bytes after it.
                if (FTInBuffer[size_t(i)] != 0)
                    text.append(char(FTInBuffer[size_t(i)]));
                FTInBuffer[size_t(i)] = 0;
            }
        }
        if (text.contains(wanted)) {
            PurgeBoth();
            return 0;
        }
        if (NowMs() - t0 > timeoutMs) {
            PurgeBoth();
            return -1;
        }
        // Events run between polls, so CancelRequested can be set while this waits.
        QCoreApplication::processEvents();
        if (CancelRequested) {
            PurgeBoth();
            return -1;
        }
    }
}

QByteArray SDI12LastAdapterSerial()
{
    return lastAdapterSerial;
}

void ResetSDI12IOState()
{
    lastAdapterSerial.clear();
    ResetD2XXDriverState();
}
