/*
 * Adapts libusb 0.1 to the program's UsbBus and UsbDeviceHandle interfaces. LibUsb copies libusb's
 * bus and device lists into UsbBusEntry and UsbDeviceEntry values, keeping libusb's own device
 * struct in Native. Open turns such an entry back into a LibUsbHandle, which owns the libusb
 * handle. Busses reflects only what the last FindBusses and FindDevices found, so Init and those
 * scans come first. LastError prefers the permission message Open wrote over libusb's own text.
 */
#include "comm/UsbDevice.h"

#include <QFileInfo>
#include <unistd.h>
#include <usb.h>

namespace {

// Each method forwards to the libusb 0.1 call of the same purpose and returns its result
// unchanged, so callers see libusb's negative error codes and transferred byte counts.
class LibUsbHandle : public UsbDeviceHandle
{
public:
    explicit LibUsbHandle(usb_dev_handle* h) : h_(h) {}
    // The handle is closed exactly when this object is destroyed; Open hands it out as a
    // unique_ptr so there is one owner.
    ~LibUsbHandle() override { usb_close(h_); }
    int SetConfiguration(int configuration) override { return usb_set_configuration(h_, configuration); }
    int ClaimInterface(int interface) override { return usb_claim_interface(h_, interface); }
    int ReleaseInterface(int interface) override { return usb_release_interface(h_, interface); }
    int ControlMsg(int requestType, int request, int value, int index, char* bytes, int size,
                   int timeout) override
    {
        return usb_control_msg(h_, requestType, request, value, index, bytes, size, timeout);
    }
    int BulkWrite(int endpoint, const char* bytes, int size, int timeout) override
    {
        return usb_bulk_write(h_, endpoint, bytes, size, timeout);
    }
    int BulkRead(int endpoint, char* bytes, int size, int timeout) override
    {
        return usb_bulk_read(h_, endpoint, bytes, size, timeout);
    }
    int GetStringSimple(int index, char* buf, std::size_t buflen) override
    {
        return usb_get_string_simple(h_, index, buf, buflen);
    }

private:
    usb_dev_handle* h_;
};

class LibUsb : public UsbBus
{
public:
    void Init() override { usb_init(); }
    int FindBusses() override { return usb_find_busses(); }
    int FindDevices() override { return usb_find_devices(); }

    // Copies the descriptor fields callers filter on (vendor, product, string indexes), so they
    // can pick a device without touching libusb structs; Native keeps the device for usb_open.
    QList<UsbBusEntry> Busses() override
    {
        QList<UsbBusEntry> list;
        for (usb_bus* bus = usb_get_busses(); bus != nullptr; bus = bus->next) {
            UsbBusEntry b;
            b.DirName = QByteArray(bus->dirname);
            for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next) {
                UsbDeviceEntry d;
                d.FileName = QByteArray(dev->filename);
                d.VendorId = dev->descriptor.idVendor;
                d.ProductId = dev->descriptor.idProduct;
                d.ManufacturerIndex = dev->descriptor.iManufacturer;
                d.ProductIndex = dev->descriptor.iProduct;
                d.SerialNumberIndex = dev->descriptor.iSerialNumber;
                d.Native = dev;
                b.Devices.append(d);
            }
            list.append(b);
        }
        return list;
    }

    std::unique_ptr<UsbDeviceHandle> Open(const UsbBusEntry& bus, const UsbDeviceEntry& device) override
    {
        // Cleared first, so LastError falls back to libusb's text unless this call sets its own
        // message.
        ownError_.clear();
        // libusb 0.1 falls back to a read-only open when the node is not
        // writable, and every transfer then fails without a useful text; say
        // plainly which permission is missing instead.
        const QString node = QStringLiteral("/dev/bus/usb/%1/%2")
                                 .arg(QString::fromLatin1(bus.DirName), QString::fromLatin1(device.FileName));
        // The permission check runs only when this device node exists; otherwise usb_open alone
        // decides.
        if (QFileInfo::exists(node)) {
            const QByteArray path = node.toLocal8Bit();
            const bool canRead = ::access(path.constData(), R_OK) == 0;
            const bool canWrite = ::access(path.constData(), W_OK) == 0;
            if (!canRead || !canWrite) {
                // Example: a node that is readable but not writable gives "no write access to
                // /dev/bus/usb/001/004; ...".
                const QString missing = !canRead && !canWrite ? QStringLiteral("read and write")
                                        : !canRead            ? QStringLiteral("read")
                                                              : QStringLiteral("write");
                ownError_ = QStringLiteral("no %1 access to %2; install the udev rule "
                                           "share/udev/60-tavik-loggers.rules and replug the logger")
                                .arg(missing, node);
                // Returns before usb_open, so LastError reports ownError_ rather than libusb's
                // text.
                return nullptr;
            }
        }
        // Native travels as const void* through the generic entry and is cast back to libusb's
        // device struct here.
        usb_dev_handle* h = usb_open(static_cast<struct usb_device*>(const_cast<void*>(device.Native)));
        // On this failure ownError_ is still empty, so LastError gives usb_strerror's text.
        if (h == nullptr)
            return nullptr;
        return std::make_unique<LibUsbHandle>(h);
    }

    QString LastError() override
    {
        if (!ownError_.isEmpty())
            return ownError_;
        const char* text = usb_strerror();
        return text != nullptr ? QString::fromLocal8Bit(text) : QString();
    }

    // libusb 0.1 on Linux reports no versions.
    bool Versions(int[4], int[4]) override { return false; }

private:
    // The message from the last Open's permission check; empty when that check passed or did not
    // run.
    QString ownError_;
};

} // namespace

UsbBus& LibUsbBus()
{
    // Function-local static: one bus object, created on first call and shared by every caller.
    static LibUsb bus;
    return bus;
}
