/*
 * Drives a logger's raw USB link through a UsbBus, which can be swapped for tests. The bus list is
 * taken as a snapshot into busses_, and busses are named by their place in it. The usual order of
 * calls is InitUsbBus, then InitUSBDevices, then listing or counting, OpenUSBDeviceByVIDPID,
 * ReserveUsbInterface, BulkWrite/BulkRead, and finally CloseUsbDeviceByHandle. Opened handles are
 * owned in open_ and handed out as raw pointers until Release removes them. The base class picks a
 * framing at open time through ModeNewZT and guards the vendor-request framing with USBBusy.
 * TSentrelUsbComm always sends pieces and claims and releases the interface around each transfer.
 */
#include "comm/UsbComm.h"

#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace {

constexpr int EndpointOut = 3;
constexpr int EndpointIn = 0x82;
constexpr int VendorRequestType = 0x40; // vendor, host to device, recipient device
constexpr int RequestAnnounceWrite = 9;
constexpr int RequestAnnounceRead = 10;
// Each piece goes out as one full 128-byte transfer: a count byte followed by up to 127 data
// bytes, with unused bytes left zero.
constexpr int PieceSize = 128;
constexpr int PieceData = 127;
// Equals the size of aByteArray, so every clamp against it keeps reads and writes inside the
// caller's array.
constexpr int BufferSize = 4096;

void Sleep(int ms)
{
    QThread::msleep(ms);
}

int ClampedMax(int MaxLen)
{
    // Zero or less means the whole buffer: 0 gives 4096, 5000 gives 4096, and 100 stays 100.
    return MaxLen <= 0 ? BufferSize : std::min(MaxLen, BufferSize);
}

// Claims interface 0 with up to `attempts` tries, letting window messages
// through between them; returns the last result.
int ClaimWithRetries(UsbDeviceHandle* h, int attempts)
{
    int r = h->ClaimInterface(0);
    // For example, 3 attempts means at most three claims with two 10 ms pauses between them.
    for (int i = 1; i < attempts && r < 0; ++i) {
        platform::ProcessMessagesSleep(10);
        r = h->ClaimInterface(0);
    }
    return r;
}

void SendVendorRequest(UsbDeviceHandle* h, int request, uint8_t first, int length)
{
    // Eight bytes: a tag byte, then the length low byte first; only 16 bits are sent, which covers
    // the 4096-byte limit.
    char data[8] = {};
    data[0] = char(first);
    data[1] = char(length & 0xFF);
    data[2] = char((length >> 8) & 0xFF);
    h->ControlMsg(VendorRequestType, request, 2, 0, data, 8, 200);
}

// A write needs an open device and fits the logger's 4096-byte buffer.
bool WriteArgumentsOk(UsbDeviceHandle* h, int DataLength, int& Errorcode)
{
    if (h == nullptr) {
        Errorcode = -ENODEV;
        return false;
    }
    if (DataLength > BufferSize) {
        Errorcode = -EINVAL;
        return false;
    }
    return true;
}

// Newer framing: the data goes in 128-byte transfers, each a count byte and up
// to 127 data bytes. The two programs differ in how hard they claim the
// interface, how long a transfer may take and whether they release it after
// each piece.
bool WritePieces(UsbDeviceHandle* h, int DataLength, const uint8_t* Data, int& Errorcode, int claimAttempts,
                 int timeout, bool releaseEachPiece)
{
    // Zero or negative lengths get here after WriteArgumentsOk and are refused with -1.
    if (DataLength <= 0) {
        Errorcode = -1;
        return false;
    }
    // For 300 bytes this sends pieces of 127, 127 and 46 bytes, and the interface is claimed again
    // before each one.
    for (int offset = 0; offset < DataLength; offset += PieceData) {
        const int n = std::min(PieceData, DataLength - offset);
        const int claim = ClaimWithRetries(h, claimAttempts);
        if (claim < 0) {
            Errorcode = claim;
            return false;
        }
        char piece[PieceSize] = {};
        piece[0] = char(n);
        std::memcpy(piece + 1, Data + offset, n);
        const int r = h->BulkWrite(EndpointOut, piece, PieceSize, timeout);
        if (releaseEachPiece)
            h->ReleaseInterface(0);
        if (r < 0) {
            Errorcode = r;
            return false;
        }
    }
    return true;
}
} // namespace

TUsbCommClass::TUsbCommClass(UsbBus& bus) : bus_(bus) {}

TUsbCommClass::~TUsbCommClass() = default;

int TUsbCommClass::InitUsbBus(int& LocalUSBBus)
{
    // The static set is shared by every object, so Init runs once per UsbBus object however many
    // link objects use it.
    static std::set<UsbBus*> initialised;
    if (initialised.insert(&bus_).second)
        bus_.Init();
    bus_.FindBusses();
    busses_ = bus_.Busses();
    // Picks the first bus when there is one, and -1 when none.
    LocalUSBBus = busses_.isEmpty() ? -1 : 0;
    return int(busses_.size());
}

int TUsbCommClass::InitUSBDevices(int LocalUSBBus)
{
    bus_.FindDevices();
    busses_ = bus_.Busses();
    int count = 0;
    // Counting goes through the full listing, so each device on the bus is opened to read its
    // strings; a bus index outside the list gives 0.
    ListAllDevicesOnBus(count, LocalUSBBus);
    return count;
}

int TUsbCommClass::GetAllBusses(int& NrOfBusses)
{
    busses_ = bus_.Busses();
    NrOfBusses = int(busses_.size());
    // Does not search again; it only takes the bus's current list.
    return busses_.isEmpty() ? -1 : 0;
}

QList<QByteArray> TUsbCommClass::ListAllBusses(int& NrOfBusses)
{
    GetAllBusses(NrOfBusses);
    QList<QByteArray> lines;
    for (const UsbBusEntry& b : std::as_const(busses_))
        lines.append(b.DirName);
    return lines;
}

QByteArray TUsbCommClass::ReadString(UsbDeviceHandle* h, int index)
{
    char buf[64] = {};
    // At most 63 bytes are asked for, so the zeroed last byte still ends the text; the length is
    // also cut at the first NUL.
    const int r = h->GetStringSimple(index, buf, 63);
    if (r < 1 || r > 64)
        return QByteArray();
    return QByteArray(buf, qstrnlen(buf, std::min(r, 63)));
}

QList<QByteArray> TUsbCommClass::ListAllDevicesOnBus(int& NrOfDevices, int usb_bus)
{
    QList<QByteArray> lines;
    NrOfDevices = 0;
    if (usb_bus < 0 || usb_bus >= busses_.size())
        return lines;
    const UsbBusEntry& bus = busses_[usb_bus];
    for (const UsbDeviceEntry& d : bus.Devices) {
        // Gives e.g. "004:   Manufacturer 01  ProductID 0196  VendorID 1670"; the manufacturer
        // value printed here is the string index, not the string.
        QByteArray line = d.FileName + ": " + "  Manufacturer " +
                          QByteArray::number(d.ManufacturerIndex, 16).rightJustified(2, '0').toUpper() +
                          "  ProductID " +
                          QByteArray::number(d.ProductId, 16).rightJustified(4, '0').toUpper() +
                          "  VendorID " + QByteArray::number(d.VendorId, 16).rightJustified(4, '0').toUpper();
        // The handle is local and closes at the end of this block; it never joins open_.
        if (std::unique_ptr<UsbDeviceHandle> h = bus_.Open(bus, d)) {
            for (int index : {int(d.ManufacturerIndex), int(d.ProductIndex), int(d.SerialNumberIndex)}) {
                const QByteArray s = ReadString(h.get(), index);
                if (!s.isEmpty())
                    line += "  " + s;
            }
        }
        lines.append(line);
    }
    NrOfDevices = int(lines.size());
    return lines;
}

int TUsbCommClass::CountAllPIDVIDDevicesOnBus(int usb_bus, QByteArray& SerialNumberListe)
{
    if (usb_bus < 0 || usb_bus >= busses_.size())
        return 0;
    const UsbBusEntry& bus = busses_[usb_bus];
    int n = 0;
    for (const UsbDeviceEntry& d : bus.Devices) {
        if (d.VendorId != UsbLoggerVendorId || d.ProductId != UsbLoggerProductId)
            continue;
        ++n;
        // A line is "#n" on its own, or "<product>  #n#<serial>" once the serial is read; lines
        // are added to the caller's text, which is not cleared first.
        QByteArray line = "#" + QByteArray::number(n);
        if (std::unique_ptr<UsbDeviceHandle> h = bus_.Open(bus, d)) {
            // A freshly attached logger may not answer its strings at once.
            auto readRepeated = [&](int index) {
                QByteArray s;
                for (int i = 0; i < 5 && s.isEmpty(); ++i) {
                    if (i > 0)
                        Sleep(1);
                    s = ReadString(h.get(), index);
                }
                return s;
            };
            const QByteArray serial = readRepeated(d.SerialNumberIndex);
            if (!serial.isEmpty()) {
                line += "#" + serial;
                line = readRepeated(d.ProductIndex) + "  " + line;
            }
        }
        SerialNumberListe += line + "\r\n";
    }
    // Counts every matching device, including those that could not be opened.
    return n;
}

UsbDeviceHandle* TUsbCommClass::OpenNthMatching(int VendorId, int ProductId, int SelectNr, bool checkSerial)
{
    // Reads a fresh list rather than busses_, so SelectNr counts matches across all busses: 0
    // opens the first match, 1 skips one.
    const QList<UsbBusEntry> busses = bus_.Busses();
    for (const UsbBusEntry& bus : busses) {
        for (const UsbDeviceEntry& d : bus.Devices) {
            if (d.VendorId != VendorId || d.ProductId != ProductId)
                continue;
            if (SelectNr > 0) {
                --SelectNr;
                continue;
            }
            std::unique_ptr<UsbDeviceHandle> h = bus_.Open(bus, d);
            // If the chosen device fails to open, no later match is tried.
            if (!h)
                return nullptr;
            if (checkSerial) {
                // ModeNewZT is a single flag on the object, so the framing used follows the device
                // opened last.
                ModeNewZT = false;
                QByteArray serial;
                for (int i = 0; i < 5; ++i) {
                    if (i > 0)
                        Sleep(1);
                    serial = ReadString(h.get(), d.SerialNumberIndex);
                    if (serial.startsWith("ZV") || serial.startsWith("ZT"))
                        break;
                }
                if (serial.startsWith("ZT"))
                    ModeNewZT = true;
                else if (!serial.startsWith("ZV"))
                    return nullptr; // not one of our loggers; the handle closes here
            } else {
                ModeNewZT = true;
            }
            // The unique_ptr moves into the vector but the handle object stays put, so the
            // returned pointer remains valid until Release.
            open_.push_back(std::move(h));
            return open_.back().get();
        }
    }
    return nullptr;
}

UsbDeviceHandle* TUsbCommClass::OpenUSBDeviceByVIDPID(int VendorId, int ProductId, int SelectNr)
{
    return OpenNthMatching(VendorId, ProductId, SelectNr, true);
}

bool TUsbCommClass::ReserveUsbInterface(UsbDeviceHandle* usb_device_handle, int& ErrorCode)
{
    if (usb_device_handle == nullptr)
        return false;
    int r = usb_device_handle->SetConfiguration(1);
    // Sets configuration 1 with at most three tries, 100 ms apart; a null handle returns false and
    // leaves ErrorCode untouched.
    for (int i = 1; i < 3 && r < 0; ++i) {
        Sleep(100);
        r = usb_device_handle->SetConfiguration(1);
    }
    if (r < 0)
        ErrorCode = r;
    return r >= 0;
}

bool TUsbCommClass::BulkWrite(UsbDeviceHandle* usb_dev_handle, int DataLength, const aByteArray& Data,
                              int& Errorcode, int)
{
    if (!WriteArgumentsOk(usb_dev_handle, DataLength, Errorcode))
        return false;
    // The framing was fixed when the device was opened by OpenNthMatching.
    return ModeNewZT ? WriteNew(usb_dev_handle, DataLength, Data, Errorcode)
                     : WriteOld(usb_dev_handle, DataLength, Data, Errorcode);
}

bool TUsbCommClass::WriteOld(UsbDeviceHandle* h, int DataLength, const aByteArray& Data, int& Errorcode)
{
    // Only a window message handler could re-enter here; do not wait for it forever.
    QElapsedTimer busyWait;
    busyWait.start();
    while (USBBusy) {
        if (busyWait.elapsed() > 5000) {
            Errorcode = -EBUSY;
            return false;
        }
        Sleep(1);
    }
    USBBusy = true;
    h->ClaimInterface(0);
    Sleep(5);
    // A negative length is announced and sent as zero bytes.
    const int length = std::max(DataLength, 0);
    SendVendorRequest(h, RequestAnnounceWrite, 1, length);
    // The announcement just sent carries the same length, so the logger expects exactly these
    // bytes.
    const int r = h->BulkWrite(EndpointOut, reinterpret_cast<const char*>(Data.data()), length, 2000);
    if (r < 0)
        Errorcode = r;
    h->ReleaseInterface(0);
    USBBusy = false;
    return r >= 0;
}

bool TUsbCommClass::WriteNew(UsbDeviceHandle* h, int DataLength, const aByteArray& Data, int& Errorcode)
{
    Sleep(20);
    return WritePieces(h, DataLength, Data.data(), Errorcode, 3, 5000, false);
}

bool TUsbCommClass::BulkRead(UsbDeviceHandle* usb_dev_handle, int& DataLength, aByteArray& Data,
                             int& Errorcode, int MaxLen, int Timeout)
{
    DataLength = 0;
    if (usb_dev_handle == nullptr) {
        Errorcode = -ENODEV;
        return false;
    }
    return ModeNewZT ? ReadNew(usb_dev_handle, DataLength, Data, Errorcode, MaxLen, Timeout)
                     : ReadOld(usb_dev_handle, DataLength, Data, Errorcode, MaxLen);
}

bool TUsbCommClass::ReadOld(UsbDeviceHandle* h, int& DataLength, aByteArray& Data, int& Errorcode, int MaxLen)
{
    // When the link is busy, the read returns false at once without waiting and leaves Errorcode
    // as it was.
    if (USBBusy)
        return false;
    USBBusy = true;
    h->ClaimInterface(0);
    Sleep(5);
    const int max = ClampedMax(MaxLen);
    // The announcement carries the largest amount the caller can take.
    SendVendorRequest(h, RequestAnnounceRead, 2, max);
    bool ok = false;
    char lengthBytes[4] = {};
    const int r = h->BulkRead(EndpointIn, lengthBytes, 4, 60);
    if (r < 0) {
        Errorcode = r;
    } else if (r < 4) {
        Errorcode = -EPROTO; // the length prefix came short
    } else {
        // Little-endian: the bytes 10 01 00 00 give 0x110, which is 272.
        const uint32_t announced =
            uint32_t(uint8_t(lengthBytes[0])) | uint32_t(uint8_t(lengthBytes[1])) << 8 |
            uint32_t(uint8_t(lengthBytes[2])) << 16 | uint32_t(uint8_t(lengthBytes[3])) << 24;
        // The logger's length is never trusted beyond our buffer.
        const int wanted = int(std::min<uint32_t>(announced, uint32_t(max)));
        const int got =
            wanted > 0 ? h->BulkRead(EndpointIn, reinterpret_cast<char*>(Data.data()), wanted, 3000) : 0;
        if (got < 0) {
            Errorcode = got;
        } else {
            DataLength = got;
            ok = true;
        }
    }
    h->ReleaseInterface(0);
    USBBusy = false;
    return ok;
}

bool TUsbCommClass::ReadNew(UsbDeviceHandle* h, int& DataLength, aByteArray& Data, int& Errorcode, int MaxLen,
                            int Timeout)
{
    ClaimWithRetries(h, 3); // the read goes on even when the claim failed
    // The interface stays claimed after the read; only CloseUsbDeviceByHandle releases it.
    const int r = h->BulkRead(EndpointIn, reinterpret_cast<char*>(Data.data()), ClampedMax(MaxLen), Timeout);
    if (r < 0) {
        // A time-out without data is libusb's negative time-out code, and reported as such.
        Errorcode = r;
        DataLength = 0;
        return false;
    }
    DataLength = r;
    return true;
}

std::unique_ptr<UsbDeviceHandle> TUsbCommClass::Release(UsbDeviceHandle* h)
{
    // A handle not found in open_, including null, yields nullptr; the caller's unique_ptr closes
    // the handle when it is dropped.
    auto it = std::find_if(open_.begin(), open_.end(), [h](const auto& p) { return p.get() == h; });
    if (it == open_.end())
        return nullptr;
    std::unique_ptr<UsbDeviceHandle> owned = std::move(*it);
    open_.erase(it);
    return owned;
}

void TUsbCommClass::CloseUsbDeviceByHandle(UsbDeviceHandle* usb_dev_handle)
{
    std::unique_ptr<UsbDeviceHandle> h = Release(usb_dev_handle);
    // The interface is released before the handle is destroyed at the end of this scope.
    if (h)
        h->ReleaseInterface(0);
}

QString TUsbCommClass::UsbErrorString()
{
    return bus_.LastError();
}

// ---------------------------------------------------------------------------

int TSentrelUsbComm::CountAllPIDVIDDevicesOnBus(int usb_bus, QByteArray& SerialNumberListe)
{
    if (usb_bus < 0 || usb_bus >= busses_.size())
        return 0;
    const UsbBusEntry& bus = busses_[usb_bus];
    int n = 0;
    for (const UsbDeviceEntry& d : bus.Devices) {
        if (d.VendorId != UsbLoggerVendorId || d.ProductId != UsbLoggerProductId)
            continue;
        ++n;
        QByteArray line = "#" + QByteArray::number(n);
        if (std::unique_ptr<UsbDeviceHandle> h = bus_.Open(bus, d)) {
            // A single read with no retries, unlike the base class.
            const QByteArray serial = ReadString(h.get(), d.SerialNumberIndex);
            if (!serial.isEmpty()) {
                line += "#" + serial;
                line = ReadString(h.get(), d.ProductIndex) + "  " + line;
            }
        }
        SerialNumberListe += line + "\r\n";
    }
    return n;
}

UsbDeviceHandle* TSentrelUsbComm::OpenUSBDeviceByVIDPID(int VendorId, int ProductId, int SelectNr)
{
    // Without the serial check, ModeNewZT is set, although this class's transfers never consult
    // it.
    return OpenNthMatching(VendorId, ProductId, SelectNr, false);
}

bool TSentrelUsbComm::ReserveUsbInterface(UsbDeviceHandle* usb_device_handle, int& ErrorCode)
{
    if (usb_device_handle == nullptr)
        return false;
    // A single attempt, with no retries.
    const int r = usb_device_handle->SetConfiguration(1);
    if (r < 0)
        ErrorCode = r;
    return r >= 0;
}

bool TSentrelUsbComm::BulkWrite(UsbDeviceHandle* usb_dev_handle, int DataLength, const aByteArray& Data,
                                int& Errorcode, int)
{
    if (!WriteArgumentsOk(usb_dev_handle, DataLength, Errorcode))
        return false;
    Sleep(20);
    // Up to 100 claims per piece, each failed one waiting 10 ms while messages are processed, a
    // 2500 ms transfer limit, and the interface released after every piece.
    if (!WritePieces(usb_dev_handle, DataLength, Data.data(), Errorcode, 100, 2500, true))
        return false;
    Sleep(15);
    return true;
}

bool TSentrelUsbComm::BulkRead(UsbDeviceHandle* usb_dev_handle, int& DataLength, aByteArray& Data,
                               int& Errorcode, int MaxLen, int Timeout)
{
    DataLength = 0;
    if (usb_dev_handle == nullptr) {
        Errorcode = -ENODEV;
        return false;
    }
    const int claim = ClaimWithRetries(usb_dev_handle, 100);
    if (claim < 0) {
        Errorcode = claim;
        return false;
    }
    const int r = usb_dev_handle->BulkRead(EndpointIn, reinterpret_cast<char*>(Data.data()),
                                           ClampedMax(MaxLen), Timeout);
    // The release comes before the result is checked, so the interface is freed on failure as
    // well.
    usb_dev_handle->ReleaseInterface(0);
    if (r < 0) {
        Errorcode = r;
        return false;
    }
    DataLength = r;
    return true;
}

void TSentrelUsbComm::CloseUsbDeviceByHandle(UsbDeviceHandle* usb_dev_handle)
{
    Release(usb_dev_handle); // closes it, without releasing the interface first
}

bool TSentrelUsbComm::CheckInterfaceClaim(UsbDeviceHandle* usb_dev_handle)
{
    if (usb_dev_handle == nullptr)
        return false;
    int r = usb_dev_handle->ClaimInterface(0);
    for (int i = 1; i < 5 && r < 0; ++i) {
        platform::ProcessMessagesSleep(10);
        r = usb_dev_handle->ClaimInterface(0);
    }
    if (r < 0)
        return false;
    // Success needs both the claim and the release, leaving the interface free as it was before.
    return usb_dev_handle->ReleaseInterface(0) >= 0;
}

QString TSentrelUsbComm::LibUSBVersionText()
{
    int library[4] = {};
    int driver[4] = {};
    if (!bus_.Versions(library, driver))
        return QString();
    auto join = [](const int parts[4]) {
        return QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
    };
    return QStringLiteral("libUSB Version: ") + join(library) + QStringLiteral(" Driver: ") + join(driver);
}
