#pragma once
// The few USB operations the raw logger link needs, so that the link logic can
// run against a fake device in tests and against libusb 0.1 in the program.
// Results follow libusb 0.1: 0 or a byte count on success, a negative errno
// value on failure.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

struct UsbDeviceEntry
{
    QByteArray FileName; // device file name on its bus, "004"
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    uint8_t ManufacturerIndex = 0;
    uint8_t ProductIndex = 0;
    uint8_t SerialNumberIndex = 0;
    const void* Native = nullptr; // backend's own device record
};

struct UsbBusEntry
{
    QByteArray DirName; // "001"
    QList<UsbDeviceEntry> Devices;
};

class UsbDeviceHandle
{
public:
    virtual ~UsbDeviceHandle() = default;
    virtual int SetConfiguration(int configuration) = 0;
    virtual int ClaimInterface(int interface) = 0;
    virtual int ReleaseInterface(int interface) = 0;
    virtual int ControlMsg(int requestType, int request, int value, int index, char* bytes, int size,
                           int timeout) = 0;
    virtual int BulkWrite(int endpoint, const char* bytes, int size, int timeout) = 0;
    virtual int BulkRead(int endpoint, char* bytes, int size, int timeout) = 0;
    virtual int GetStringSimple(int index, char* buf, std::size_t buflen) = 0;
};

class UsbBus
{
public:
    virtual ~UsbBus() = default;
    // Initialises the library; the caller keeps this to once per process.
    virtual void Init() = 0;
    // Search the busses and devices anew; results as usb_find_busses/devices.
    virtual int FindBusses() = 0;
    virtual int FindDevices() = 0;
    // The current bus list in the library's order.
    virtual QList<UsbBusEntry> Busses() = 0;
    // Opens a device of the current list; nullptr when it cannot be opened
    // (LastError() then says why).
    virtual std::unique_ptr<UsbDeviceHandle> Open(const UsbBusEntry& bus, const UsbDeviceEntry& device) = 0;
    // Text of the last error.
    virtual QString LastError() = 0;
    // Library and driver versions, four parts each; false when the library gives none.
    virtual bool Versions(int library[4], int driver[4]) = 0;
};

// The process's libusb 0.1 bus.
UsbBus& LibUsbBus();
