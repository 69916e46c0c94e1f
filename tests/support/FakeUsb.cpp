/*
 * Opens scripted fake devices through a handle that logs each call as a lettered Transfer in the
 * device's Log. Setting a configuration or claiming an interface fails with -EBUSY while the
 * device's failure counters last. Bulk reads take queued answers in order and split any answer
 * longer than the buffer, and bulk writes call the device's hook. The bus lists its devices in
 * numbered directories with fixed string indices. Open finds the device again through the Native
 * pointer it carries.
 */
#include "FakeUsb.h"

#include <cstring>

namespace {

class FakeHandle : public UsbDeviceHandle
{
public:
    // Open is true only while a handle on the device lives, so a test can check that the program
    // closed it.
    explicit FakeHandle(std::shared_ptr<FakeUsbDevice> d) : d_(std::move(d)) { d_->Open = true; }
    ~FakeHandle() override { d_->Open = false; }

    int SetConfiguration(int configuration) override
    {
        d_->Log.append({'S', configuration, {}, 0});
        // Each failing call uses up one count: with ConfigFailures 2, the first two calls return
        // -EBUSY and the third returns 0. Every call is logged, whether it fails or not.
        if (d_->ConfigFailures > 0) {
            --d_->ConfigFailures;
            return -EBUSY;
        }
        return 0;
    }
    int ClaimInterface(int interface) override
    {
        d_->Log.append({'c', interface, {}, 0});
        if (d_->ClaimFailures > 0) {
            --d_->ClaimFailures;
            return -EBUSY;
        }
        return 0;
    }
    int ReleaseInterface(int interface) override
    {
        d_->Log.append({'r', interface, {}, 0});
        return 0;
    }
    int ControlMsg(int requestType, int request, int value, int index, char* bytes, int size,
                   int timeout) override
    {
        Q_UNUSED(requestType);
        Q_UNUSED(value);
        Q_UNUSED(index);
        // Only the request number is logged as the code; the whole size is reported as
        // transferred.
        d_->Log.append({'C', request, QByteArray(bytes, size), timeout});
        return size;
    }
    int BulkWrite(int endpoint, const char* bytes, int size, int timeout) override
    {
        const QByteArray data(bytes, size);
        d_->Log.append({'W', endpoint, data, timeout});
        // The hook runs after the write is logged, so it can queue the answer the next bulk read
        // will get.
        if (d_->OnBulkWrite)
            d_->OnBulkWrite(*d_, data);
        return size;
    }
    int BulkRead(int endpoint, char* bytes, int size, int timeout) override
    {
        // An empty queue is logged as a read with no data and returns libusb's time-out code.
        if (d_->Reads.empty()) {
            d_->Log.append({'R', endpoint, {}, timeout});
            return -ETIMEDOUT;
        }
        FakeUsbDevice::Answer a = d_->Reads.front();
        d_->Reads.pop_front();
        if (a.Error != 0) {
            d_->Log.append({'R', endpoint, {}, timeout});
            return a.Error;
        }
        // A real device cannot hand over more than the host asked for.
        if (a.Bytes.size() > size) {
            // Example: 10 queued bytes read with size 4 return 4 now and leave the other 6 at the
            // front of the queue for the next read.
            d_->Reads.push_front({a.Bytes.mid(size), 0});
            a.Bytes.truncate(size);
        }
        std::memcpy(bytes, a.Bytes.constData(), size_t(a.Bytes.size()));
        d_->Log.append({'R', endpoint, a.Bytes, timeout});
        return int(a.Bytes.size());
    }
    int GetStringSimple(int index, char* buf, std::size_t buflen) override
    {
        // Indices 1 and 2 match ManufacturerIndex and ProductIndex from Busses(); any other index
        // gives the serial.
        const QByteArray s = index == 1 ? d_->Manufacturer : index == 2 ? d_->Product : d_->Serial;
        // An empty string is reported as the error -EPIPE, never as a zero-length string.
        if (s.isEmpty())
            return -EPIPE;
        // One byte is kept for the terminator: "Logger" with buflen 4 copies "Log" and returns 3.
        const std::size_t n = std::min<std::size_t>(size_t(s.size()), buflen - 1);
        std::memcpy(buf, s.constData(), n);
        buf[n] = 0;
        return int(n);
    }

private:
    std::shared_ptr<FakeUsbDevice> d_;
};

} // namespace

QList<FakeUsbDevice::Transfer> FakeUsbDevice::Transfers(char kind) const
{
    QList<Transfer> out;
    // Keeps Log's order, so a test can check the sequence of one kind of transfer.
    for (const Transfer& t : Log)
        if (t.Kind == kind)
            out.append(t);
    return out;
}

std::shared_ptr<FakeUsbDevice> FakeUsbBus::Add(const QByteArray& serial, int bus)
{
    // Buses are created up to the requested one: Add("x", 2) on an empty bus list creates buses 0,
    // 1 and 2.
    while (busses_.size() <= bus)
        busses_.append(QList<std::shared_ptr<FakeUsbDevice>>());
    auto d = std::make_shared<FakeUsbDevice>();
    d->Serial = serial;
    busses_[bus].append(d);
    return d;
}

QList<UsbBusEntry> FakeUsbBus::Busses()
{
    QList<UsbBusEntry> list;
    for (int b = 0; b < busses_.size(); ++b) {
        UsbBusEntry entry;
        // Bus 0 is named "001", bus 9 is named "010"; devices inside a bus are numbered the same
        // way.
        entry.DirName = QByteArray::number(b + 1).rightJustified(3, '0');
        for (int i = 0; i < busses_[b].size(); ++i) {
            const auto& d = busses_[b][i];
            UsbDeviceEntry e;
            e.FileName = QByteArray::number(i + 1).rightJustified(3, '0');
            e.VendorId = d->VendorId;
            e.ProductId = d->ProductId;
            e.ManufacturerIndex = 1;
            e.ProductIndex = 2;
            e.SerialNumberIndex = 3;
            // The raw pointer identifies the device for Open; the shared_ptr in busses_ keeps it
            // alive.
            e.Native = d.get();
            entry.Devices.append(e);
        }
        list.append(entry);
    }
    return list;
}

std::unique_ptr<UsbDeviceHandle> FakeUsbBus::Open(const UsbBusEntry&, const UsbDeviceEntry& device)
{
    // The device is searched for by identity; an entry whose Native is on no bus gives null.
    for (const auto& bus : busses_)
        for (const auto& d : bus)
            if (d.get() == device.Native)
                return std::make_unique<FakeHandle>(d);
    return nullptr;
}
