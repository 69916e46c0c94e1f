#pragma once
// The USB-serial converters (FTDI make) attached to the machine. The list of
// serial numbers and descriptions comes from libftdi1; the data goes through
// the kernel's serial driver on the converter's tty, which sysfs ties to the
// serial number.
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

struct UsbSerialConverter
{
    QByteArray SerialNumber;
    QByteArray Description;
};

// Every attached FTDI converter in the USB library's device order. A
// converter whose strings cannot be read (no access to its device node)
// is listed with empty texts.
QList<UsbSerialConverter> ListUsbSerialConverters();

// The tty ("/dev/ttyUSB0") of the converter with this serial number; empty
// when no tty belongs to it. sysRoot lets tests stand in a folder tree for /sys.
QString FindConverterTty(const QByteArray& serialNumber, const QString& sysRoot = QStringLiteral("/sys"));

} // namespace platform
