/*
 * Lists the USB-serial converters that libftdi1 finds and maps a converter's serial number to its
 * ttyUSB node by walking sysfs. ListUsbSerialConverters reads only the USB string descriptors.
 * FindConverterTty searches the kernel's tty class tree under sysRoot for the same serial number,
 * so the two functions meet only through that serial number text.
 */
#include "platform/UsbSerialConverters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ftdi.h>

namespace platform {

QList<UsbSerialConverter> ListUsbSerialConverters()
{
    QList<UsbSerialConverter> result;
    ftdi_context* ctx = ftdi_new();
    if (ctx == nullptr)
        return result;
    ftdi_device_list* list = nullptr;
    // Vendor and product 0: every product id libftdi1 knows for FTDI chips.
    if (ftdi_usb_find_all(ctx, &list, 0, 0) > 0) {
        for (ftdi_device_list* d = list; d != nullptr; d = d->next) {
            char manufacturer[128] = {};
            char description[128] = {};
            char serial[128] = {};
            UsbSerialConverter c;
            // A device whose strings cannot be read still gets an entry with empty texts, so the
            // result has one entry for each device the search returned.
            if (ftdi_usb_get_strings(ctx, d->dev, manufacturer, sizeof manufacturer, description,
                                     sizeof description, serial, sizeof serial) == 0) {
                c.SerialNumber = QByteArray(serial);
                c.Description = QByteArray(description);
            }
            result.append(c);
        }
    }
    ftdi_list_free(&list);
    ftdi_free(ctx);
    return result;
}

namespace {
QByteArray ReadAttribute(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 256 bytes are read, and trimming drops the newline that sysfs attributes end with.
    return f.read(256).trimmed();
}
} // namespace

QString FindConverterTty(const QByteArray& serialNumber, const QString& sysRoot)
{
    if (serialNumber.isEmpty())
        return {};
    const QDir ttys(sysRoot + QStringLiteral("/class/tty"));
    // The canonical sysRoot bounds the upward walk, which stops on reaching it or on leaving the
    // tree beneath it.
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    for (const QString& name :
         ttys.entryList({QStringLiteral("ttyUSB*")}, QDir::Dirs | QDir::System, QDir::Name)) {
        // device -> the usb-serial port; its parents are the interface and
        // then the USB device, which carries the serial number.
        QString dir = QFileInfo(ttys.filePath(name + QStringLiteral("/device"))).canonicalFilePath();
        // The walk goes at most four levels up from the tty's device link. The first directory
        // that has an idVendor file decides the outcome: a matching serial returns the tty, and
        // any other serial skips this tty through the break.
        for (int up = 0; up < 4 && !dir.isEmpty() && dir.startsWith(root) && dir != root; ++up) {
            if (QFileInfo::exists(dir + QStringLiteral("/idVendor"))) {
                if (ReadAttribute(dir + QStringLiteral("/serial")) == serialNumber)
                    return QStringLiteral("/dev/") + name;
                break;
            }
            dir = QFileInfo(dir).path();
        }
    }
    return {};
}

} // namespace platform
