#pragma once
// Raw USB link to the loggers with a USB device port. Two framings exist,
// chosen per device by its serial number: "ZV" loggers want a vendor request
// before every transfer, "ZT" loggers take pieces of at most 127 bytes, each
// led by a count byte.
#include "comm/UsbDevice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int UsbLoggerVendorId = 0x1670;
constexpr int UsbLoggerProductId = 0x0196;

class TUsbCommClass
{
public:
    using aByteArray = std::array<uint8_t, 4096>;

    explicit TUsbCommClass(UsbBus& bus = LibUsbBus());
    virtual ~TUsbCommClass();
    TUsbCommClass(const TUsbCommClass&) = delete;
    TUsbCommClass& operator=(const TUsbCommClass&) = delete;

    bool USBBusy = false;
    bool ModeNewZT = false;

    // A bus is given by its place in the current bus list (0 = first).
    int InitUsbBus(int& LocalUSBBus);
    int InitUSBDevices(int LocalUSBBus);
    int GetAllBusses(int& NrOfBusses);
    QList<QByteArray> ListAllBusses(int& NrOfBusses);
    QList<QByteArray> ListAllDevicesOnBus(int& NrOfDevices, int usb_bus);
    virtual int CountAllPIDVIDDevicesOnBus(int usb_bus, QByteArray& SerialNumberListe);

    // The handle stays owned by this object until CloseUsbDeviceByHandle.
    virtual UsbDeviceHandle* OpenUSBDeviceByVIDPID(int VendorId, int ProductId, int SelectNr);
    virtual bool ReserveUsbInterface(UsbDeviceHandle* usb_device_handle, int& ErrorCode);
    virtual bool BulkWrite(UsbDeviceHandle* usb_dev_handle, int DataLength, const aByteArray& Data,
                           int& Errorcode, int MaxLen = 0);
    virtual bool BulkRead(UsbDeviceHandle* usb_dev_handle, int& DataLength, aByteArray& Data, int& Errorcode,
                          int MaxLen, int Timeout);
    virtual void CloseUsbDeviceByHandle(UsbDeviceHandle* usb_dev_handle);
    QString UsbErrorString();

protected:
    UsbDeviceHandle* OpenNthMatching(int VendorId, int ProductId, int SelectNr, bool checkSerial);
    QByteArray ReadString(UsbDeviceHandle* h, int index);
    std::unique_ptr<UsbDeviceHandle> Release(UsbDeviceHandle* h);

    UsbBus& bus_;
    QList<UsbBusEntry> busses_;
    std::vector<std::unique_ptr<UsbDeviceHandle>> open_;

private:
    bool WriteOld(UsbDeviceHandle* h, int DataLength, const aByteArray& Data, int& Errorcode);
    bool WriteNew(UsbDeviceHandle* h, int DataLength, const aByteArray& Data, int& Errorcode);
    bool ReadOld(UsbDeviceHandle* h, int& DataLength, aByteArray& Data, int& Errorcode, int MaxLen);
    bool ReadNew(UsbDeviceHandle* h, int& DataLength, aByteArray& Data, int& Errorcode, int MaxLen,
                 int Timeout);
};

// The variant the sensor tool uses: newer framing only, claims and releases
// the interface around every transfer.
class TSentrelUsbComm : public TUsbCommClass
{
public:
    using TUsbCommClass::TUsbCommClass;

    int CountAllPIDVIDDevicesOnBus(int usb_bus, QByteArray& SerialNumberListe) override;
    UsbDeviceHandle* OpenUSBDeviceByVIDPID(int VendorId, int ProductId, int SelectNr) override;
    bool ReserveUsbInterface(UsbDeviceHandle* usb_device_handle, int& ErrorCode) override;
    bool BulkWrite(UsbDeviceHandle* usb_dev_handle, int DataLength, const aByteArray& Data, int& Errorcode,
                   int MaxLen = 0) override;
    bool BulkRead(UsbDeviceHandle* usb_dev_handle, int& DataLength, aByteArray& Data, int& Errorcode,
                  int MaxLen, int Timeout) override;
    void CloseUsbDeviceByHandle(UsbDeviceHandle* usb_dev_handle) override;

    // True when interface 0 could be claimed and released again.
    bool CheckInterfaceClaim(UsbDeviceHandle* usb_dev_handle);
    // "libUSB Version: a.b.c.d Driver: a.b.c.d", empty when the library gives none.
    QString LibUSBVersionText();
};
