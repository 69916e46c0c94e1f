#include "platform/UsbSerialConverters.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// A /sys tree as the kernel lays out a USB-serial converter: the tty class
// entry links to the usb-serial port below the interface below the device,
// which carries the serial number.
void AddConverter(const TestTempDir& sys, const QString& tty, const QString& usbDevice,
                  const QByteArray& serial)
{
    const QString device = sys.path() + "/devices/pci0000:00/usb1/" + usbDevice;
    const QString port = device + "/" + usbDevice + ":1.0/" + tty;
    ASSERT_TRUE(QDir().mkpath(port));
    if (!serial.isNull()) {
        QFile f(device + "/serial");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(serial + "\n");
        QFile v(device + "/idVendor");
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("0403\n");
    }
    const QString classDir = sys.path() + "/class/tty/" + tty;
    ASSERT_TRUE(QDir().mkpath(classDir));
    ASSERT_TRUE(QFile::link(port, classDir + "/device"));
}
} // namespace

TEST(UsbSerialConverters, TtyIsFoundByTheConvertersSerialNumber)
{
    TestTempDir sys;
    AddConverter(sys, "ttyUSB0", "1-1", "FT4ABCDE");
    AddConverter(sys, "ttyUSB1", "1-2", "ZV000123");
    AddConverter(sys, "ttyUSB2", "1-3", QByteArray()); // a converter without serial number
    ASSERT_TRUE(QDir().mkpath(sys.path() + "/class/tty/ttyS0"));

    struct Case
    {
        QByteArray serial;
        QString tty;
    };
    const Case cases[] = {
        {"ZV000123", "/dev/ttyUSB1"},
        {"FT4ABCDE", "/dev/ttyUSB0"},
        {"ZV00012", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FindConverterTty(c.serial, sys.path()), c.tty) << c.serial.constData();
}
