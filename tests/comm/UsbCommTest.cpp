/*
 * Checks the USB logger link against a fake bus whose devices keep a log of transfers, each tagged
 * with a kind letter that the tests inspect. Opening by vendor and product id also reads the
 * serial prefix, which picks one of two framings. With the newer framing, writes go out in counted
 * 128-byte pieces and a read is one bulk transfer. With the older framing, each transfer is
 * announced by a vendor control request, and a read takes a four-byte length before the data.
 * Interface reservation, closing, device listings and the sensor-tool variant, which claims the
 * interface around every transfer, are checked as well.
 */
#include "comm/UsbComm.h"

#include "support/FakeUsb.h"

#include <gtest/gtest.h>

namespace {

// Copies at most the buffer's size and leaves the remaining bytes zero.
TUsbCommClass::aByteArray Bytes(const QByteArray& b)
{
    TUsbCommClass::aByteArray a{};
    std::memcpy(a.data(), b.constData(), size_t(std::min<qsizetype>(b.size(), a.size())));
    return a;
}

// Bytes i*7+3, with the char wrapping, so pieces that are joined again can be compared with the
// source.
QByteArray Pattern(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(i * 7 + 3));
    return b;
}

UsbDeviceHandle* OpenFirst(TUsbCommClass& usb)
{
    int bus = -1;
    usb.InitUsbBus(bus);
    usb.InitUSBDevices(bus);
    // Opens the first device with the logger ids; a refused device gives null.
    return usb.OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, 0);
}

} // namespace

// "ZT" selects the newer framing and "ZV" the older one. Any other serial is refused and the
// device is closed again. The prefix is matched case-sensitively, and "Z" or an empty serial is
// refused.
TEST(UsbComm, SerialPrefixChoosesTheFraming)
{
    struct Case
    {
        QByteArray serial;
        bool opens;
        bool newFraming;
    };
    const std::vector<Case> cases = {
        {"ZT0042", true, true},   {"ZV0042", true, false}, {"ZX0042", false, false},
        {"zt0042", false, false}, {"Z", false, false},     {"", false, false},
    };
    for (const Case& c : cases) {
        FakeUsbBus bus;
        auto dev = bus.Add(c.serial);
        TUsbCommClass usb(bus);
        UsbDeviceHandle* h = OpenFirst(usb);
        EXPECT_EQ(h != nullptr, c.opens) << c.serial.constData();
        EXPECT_EQ(usb.ModeNewZT, c.newFraming) << c.serial.constData();
        EXPECT_EQ(dev->Open, c.opens) << "a refused device is closed again: " << c.serial.constData();
    }
}

// The first device is refused, and nothing is opened even though a "ZT" device follows it.
TEST(UsbComm, RefusedDeviceEndsTheSearch)
{
    FakeUsbBus bus;
    bus.Add("AB01");
    bus.Add("ZT02");
    TUsbCommClass usb(bus);
    EXPECT_EQ(OpenFirst(usb), nullptr);
}

// The index counts only devices with the logger ids, over both busses. Index 1 is therefore
// "ZT-second" on bus 1, the foreign-vendor device is skipped, and index 2 does not exist.
// InitUsbBus returns the bus count 2 and sets b to 0.
TEST(UsbComm, SelectNrCountsMatchingDevicesOverAllBusses)
{
    FakeUsbBus bus;
    auto other = bus.Add("ZT-other", 0);
    other->VendorId = 0x1234;
    auto first = bus.Add("ZV-first", 0);
    auto second = bus.Add("ZT-second", 1);
    TUsbCommClass usb(bus);
    int b = -1;
    EXPECT_EQ(usb.InitUsbBus(b), 2);
    EXPECT_EQ(b, 0);
    EXPECT_NE(usb.OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, 1), nullptr);
    EXPECT_TRUE(second->Open);
    EXPECT_FALSE(first->Open);
    EXPECT_FALSE(other->Open);
    EXPECT_TRUE(usb.ModeNewZT);
    EXPECT_EQ(usb.OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, 2), nullptr);
}

// Each piece is a 128-byte transfer with code 3. Its first byte holds the count of data bytes, at
// most 127, and the data follows. For example, 300 bytes give 127 + 127 + 46, and 128 bytes give
// 127 + 1.
TEST(UsbComm, NewFramingCutsWritesIntoCountedPieces)
{
    struct Case
    {
        int length;
        std::vector<int> counts;
    };
    const std::vector<Case> cases = {
        {300, {127, 127, 46}},
        {127, {127}},
        {128, {127, 1}},
        {1, {1}},
    };
    for (const Case& c : cases) {
        FakeUsbBus bus;
        auto dev = bus.Add("ZT1");
        TUsbCommClass usb(bus);
        UsbDeviceHandle* h = OpenFirst(usb);
        ASSERT_NE(h, nullptr);
        const QByteArray data = Pattern(c.length);
        int error = 0;
        EXPECT_TRUE(usb.BulkWrite(h, c.length, Bytes(data), error));
        const auto writes = dev->Transfers('W');
        ASSERT_EQ(writes.size(), qsizetype(c.counts.size())) << c.length;
        QByteArray joined;
        for (int i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].Code, 3);
            // Even the last, short piece is sent as a full 128 bytes.
            EXPECT_EQ(writes[i].Data.size(), 128);
            EXPECT_EQ(uint8_t(writes[i].Data[0]), c.counts[size_t(i)]);
            joined += writes[i].Data.mid(1, c.counts[size_t(i)]);
        }
        EXPECT_EQ(joined, data);
        EXPECT_TRUE(dev->Transfers('C').isEmpty()) << "the newer framing sends no vendor requests";
    }
}

TEST(UsbComm, NewFramingWritesNothingForAnEmptyBuffer)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZT1");
    TUsbCommClass usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    int error = 0;
    // Zero bytes are a failure with error -1, and nothing is written.
    EXPECT_FALSE(usb.BulkWrite(h, 0, Bytes({}), error));
    EXPECT_EQ(error, -1);
    EXPECT_TRUE(dev->Transfers('W').isEmpty());
}

TEST(UsbComm, NewFramingStopsWhenTheInterfaceStaysBusy)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZT1");
    TUsbCommClass usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    // Three failed claims give up with -EBUSY before any data is written.
    dev->ClaimFailures = 3;
    int error = 0;
    EXPECT_FALSE(usb.BulkWrite(h, 10, Bytes(Pattern(10)), error));
    EXPECT_EQ(error, -EBUSY);
    EXPECT_TRUE(dev->Transfers('W').isEmpty());
}

TEST(UsbComm, NewFramingReadIsOneBulkTransfer)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZT1");
    TUsbCommClass usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    // The read is one bulk transfer on endpoint 0x82 with the caller's time-out, and length is set
    // to the bytes received.
    dev->QueueRead("OK\r\n");
    TUsbCommClass::aByteArray data{};
    int length = -1;
    int error = 0;
    EXPECT_TRUE(usb.BulkRead(h, length, data, error, 0, 20));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data.data()), length), "OK\r\n");
    const auto reads = dev->Transfers('R');
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads[0].Code, 0x82);
    EXPECT_EQ(reads[0].Timeout, 20);

    // Nothing came within the time-out: a failure with libusb's code and no data.
    length = 99;
    // With nothing queued, the read fails with -ETIMEDOUT and length is reset to 0.
    EXPECT_FALSE(usb.BulkRead(h, length, data, error, 4096, 200));
    EXPECT_EQ(error, -ETIMEDOUT);
    EXPECT_EQ(length, 0);
}

// A write first sends vendor request 9, whose data starts with 0x01 and the length in
// little-endian order (300 = 0x012C, so 0x2C 0x01); the data then follows in one transfer. A read
// sends request 10 with 0x02 and the maximum (4096 = 0x1000, so 0x00 0x10). It then reads a
// four-byte length with a 60 ms time-out and the data with 3000 ms, whatever time-out the caller
// gave. USBBusy is clear after both.
TEST(UsbComm, OldFramingAnnouncesEveryTransfer)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZV7");
    TUsbCommClass usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    ASSERT_NE(h, nullptr);
    const QByteArray out = Pattern(300);
    int error = 0;
    EXPECT_TRUE(usb.BulkWrite(h, 300, Bytes(out), error));
    auto controls = dev->Transfers('C');
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls[0].Code, 9);
    EXPECT_EQ(controls[0].Data.left(3), QByteArray("\x01\x2C\x01", 3));
    auto writes = dev->Transfers('W');
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].Data, out) << "the whole transfer goes in one piece";
    EXPECT_FALSE(usb.USBBusy);

    dev->Log.clear();
    // A little-endian length of 5, then the five data bytes.
    dev->QueueRead(QByteArray("\x05\x00\x00\x00", 4));
    dev->QueueRead("HELLO");
    TUsbCommClass::aByteArray data{};
    int length = 0;
    EXPECT_TRUE(usb.BulkRead(h, length, data, error, 0, 999));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data.data()), length), "HELLO");
    controls = dev->Transfers('C');
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls[0].Code, 10);
    EXPECT_EQ(controls[0].Data.left(3), QByteArray("\x02\x00\x10", 3)); // 4096 when no maximum is given
    const auto reads = dev->Transfers('R');
    ASSERT_EQ(reads.size(), 2);
    EXPECT_EQ(reads[0].Timeout, 60);
    EXPECT_EQ(reads[1].Timeout, 3000);
    EXPECT_FALSE(usb.USBBusy);
}

// No length gives -ETIMEDOUT, a length cut to two bytes gives -EPROTO, and a failing data transfer
// passes its own error on. A length of zero is success with no data. In every case USBBusy ends
// clear, and each 'c' entry in the log is matched by an 'r' entry.
TEST(UsbComm, OldFramingReadFailures)
{
    struct Case
    {
        const char* what;
        std::vector<FakeUsbDevice::Answer> answers;
        bool ok;
        int error;
        QByteArray data;
    };
    const std::vector<Case> cases = {
        {"length times out", {}, false, -ETIMEDOUT, {}},
        {"length cut short", {{QByteArray("\x05\x00", 2), 0}}, false, -EPROTO, {}},
        {"data transfer fails", {{QByteArray("\x05\x00\x00\x00", 4), 0}, {{}, -EIO}}, false, -EIO, {}},
        // A length beyond the buffer is never believed: only what fits is read.
        {"length too large",
         {{QByteArray("\xFF\xFF\xFF\x7F", 4), 0}, {Pattern(4096), 0}},
         true,
         0,
         Pattern(4096)},
        {"empty answer", {{QByteArray("\x00\x00\x00\x00", 4), 0}}, true, 0, {}},
    };
    for (const Case& c : cases) {
        FakeUsbBus bus;
        auto dev = bus.Add("ZV7");
        TUsbCommClass usb(bus);
        UsbDeviceHandle* h = OpenFirst(usb);
        for (const auto& a : c.answers)
            dev->Reads.push_back(a);
        TUsbCommClass::aByteArray data{};
        int length = -1;
        int error = 0;
        EXPECT_EQ(usb.BulkRead(h, length, data, error, 0, 200), c.ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        if (c.ok) {
            EXPECT_EQ(QByteArray(reinterpret_cast<char*>(data.data()), length), c.data) << c.what;
        }
        EXPECT_FALSE(usb.USBBusy) << c.what;
        EXPECT_EQ(dev->Transfers('c').size(), dev->Transfers('r').size()) << c.what;
    }
}

TEST(UsbComm, OldFramingRefusesAReadWhileBusy)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZV7");
    TUsbCommClass usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    // While USBBusy is set, the read is refused with error 0 and without touching the device.
    usb.USBBusy = true;
    TUsbCommClass::aByteArray data{};
    int length = 0;
    int error = 0;
    EXPECT_FALSE(usb.BulkRead(h, length, data, error, 0, 200));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(dev->Log.isEmpty());
}

TEST(UsbComm, ReserveRetriesTheConfiguration)
{
    // The configuration is tried up to three times. With 3 failures the result is -EBUSY, and the
    // 'S' entries number min(failures + 1, 3).
    for (int failures : {0, 2, 3}) {
        FakeUsbBus bus;
        auto dev = bus.Add("ZT1");
        TUsbCommClass usb(bus);
        UsbDeviceHandle* h = OpenFirst(usb);
        dev->ConfigFailures = failures;
        int error = 0;
        EXPECT_EQ(usb.ReserveUsbInterface(h, error), failures < 3) << failures;
        EXPECT_EQ(error, failures < 3 ? 0 : -EBUSY);
        EXPECT_EQ(dev->Transfers('S').size(), std::min(failures + 1, 3));
    }
}

TEST(UsbComm, CloseReleasesTheInterfaceFirst)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZT1");
    TUsbCommClass usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    dev->Log.clear();
    // Closing logs exactly one entry, the 'r', before the device is closed.
    usb.CloseUsbDeviceByHandle(h);
    ASSERT_EQ(dev->Log.size(), 1);
    EXPECT_EQ(dev->Log[0].Kind, 'r');
    EXPECT_FALSE(dev->Open);
}

// Four devices are on the bus, three of them with the logger ids. The count lists those three with
// their index. The devices named "Logger" get that name and their serial, while the one without a
// serial shows only "#2". The full listing holds every device with its ids in hex, whatever its
// vendor.
TEST(UsbComm, DeviceLines)
{
    FakeUsbBus bus;
    bus.Add("ZT100");
    auto other = bus.Add("X");
    other->VendorId = 0x046D;
    other->ProductId = 0xC52B;
    other->Product.clear();
    auto noSerial = bus.Add("");
    bus.Add("ZV200");
    TUsbCommClass usb(bus);
    int b = -1;
    usb.InitUsbBus(b);
    EXPECT_EQ(usb.InitUSBDevices(b), 4);

    QByteArray list;
    EXPECT_EQ(usb.CountAllPIDVIDDevicesOnBus(b, list), 3);
    EXPECT_EQ(list, "Logger  #1#ZT100\r\n#2\r\nLogger  #3#ZV200\r\n");

    int n = 0;
    const QList<QByteArray> lines = usb.ListAllDevicesOnBus(n, b);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(lines[0], "001:   Manufacturer 01  ProductID 0196  VendorID 1670  ZAV  Logger  ZT100");
    EXPECT_EQ(lines[1], "002:   Manufacturer 01  ProductID C52B  VendorID 046D  ZAV  X");
    EXPECT_EQ(usb.ListAllBusses(n), QList<QByteArray>{"001"});
}

TEST(SentrelUsbComm, NewFramingOnlyWithClaimAroundEveryTransfer)
{
    FakeUsbBus bus;
    // The sensor-tool variant opens any serial and always uses the newer framing.
    auto dev = bus.Add("whatever"); // the sensor tool does not look at the serial number
    TSentrelUsbComm usb(bus);
    UsbDeviceHandle* h = OpenFirst(usb);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(usb.ModeNewZT);

    dev->Log.clear();
    int error = 0;
    EXPECT_TRUE(usb.BulkWrite(h, 200, Bytes(Pattern(200)), error));
    QByteArray kinds;
    for (const auto& t : dev->Log)
        kinds.append(t.Kind);
    // 200 bytes make two pieces, each wrapped in claim, write and release, and each write has a
    // 2500 ms time-out.
    EXPECT_EQ(kinds, "cWrcWr");
    EXPECT_EQ(dev->Transfers('W')[0].Timeout, 2500);

    dev->Log.clear();
    dev->ClaimFailures = 100; // the claim never succeeds: no read is made
    TUsbCommClass::aByteArray data{};
    int length = 0;
    // When the claim never succeeds, the read fails without a transfer; a successful read ends
    // with a release.
    EXPECT_FALSE(usb.BulkRead(h, length, data, error, 0, 200));
    EXPECT_TRUE(dev->Transfers('R').isEmpty());

    dev->Log.clear();
    dev->QueueRead("x");
    EXPECT_TRUE(usb.BulkRead(h, length, data, error, 0, 200));
    EXPECT_EQ(dev->Log.last().Kind, 'r');

    dev->Log.clear();
    dev->ConfigFailures = 1;
    // The configuration is tried only once, so a single failure makes the reservation fail.
    EXPECT_FALSE(usb.ReserveUsbInterface(h, error)) << "the sensor tool tries once";

    EXPECT_TRUE(usb.CheckInterfaceClaim(h));
    EXPECT_EQ(usb.LibUSBVersionText(), QString());

    dev->Log.clear();
    // Closing logs no release and only closes the handle.
    usb.CloseUsbDeviceByHandle(h);
    EXPECT_TRUE(dev->Log.isEmpty()) << "closing only closes the handle";
    EXPECT_FALSE(dev->Open);
}
