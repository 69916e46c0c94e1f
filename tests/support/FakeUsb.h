#pragma once
// A fake USB bus with scripted logger devices: every transfer is logged, bulk
// reads answer from a queue (libusb's time-out code when it is empty), and a
// hook lets a test react to what the program writes.
#include "comm/UsbDevice.h"

#include <QByteArray>
#include <QList>
#include <cerrno>
#include <deque>
#include <functional>
#include <memory>

struct FakeUsbDevice
{
    uint16_t VendorId = 0x1670;
    uint16_t ProductId = 0x0196;
    QByteArray Manufacturer = "ZAV";
    QByteArray Product = "Logger";
    QByteArray Serial;

    struct Transfer
    {
        char Kind; // 'C' control, 'W' bulk write, 'R' bulk read, 'c' claim, 'r' release, 'S' configuration
        int Code;  // request or endpoint
        QByteArray Data;
        int Timeout;
    };
    QList<Transfer> Log;
    // Answers to bulk reads in order: bytes, or a negative code when Error is set.
    struct Answer
    {
        QByteArray Bytes;
        int Error = 0;
    };
    std::deque<Answer> Reads;
    int ClaimFailures = 0;  // the next claims that fail
    int ConfigFailures = 0; // the next configuration settings that fail
    bool Open = false;
    std::function<void(FakeUsbDevice&, const QByteArray&)> OnBulkWrite;

    void QueueRead(const QByteArray& bytes) { Reads.push_back({bytes, 0}); }
    void QueueError(int code) { Reads.push_back({{}, code}); }
    QList<Transfer> Transfers(char kind) const;
};

class FakeUsbBus : public UsbBus
{
public:
    // Adds a device on bus `bus` (created as needed, named "001", "002", ...).
    std::shared_ptr<FakeUsbDevice> Add(const QByteArray& serial, int bus = 0);

    void Init() override { ++InitCount; }
    int FindBusses() override { return int(busses_.size()); }
    int FindDevices() override { return 0; }
    QList<UsbBusEntry> Busses() override;
    std::unique_ptr<UsbDeviceHandle> Open(const UsbBusEntry& bus, const UsbDeviceEntry& device) override;
    QString LastError() override { return QStringLiteral("fake error"); }
    bool Versions(int[4], int[4]) override { return false; }

    int InitCount = 0;

private:
    QList<QList<std::shared_ptr<FakeUsbDevice>>> busses_;
};
