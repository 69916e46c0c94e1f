// XMODEM over a Korvo logger's own USB port, against a scripted logger.
#include "sensortool/model/USBPort.h"

#include "sensortool/model/SdiGlobal.h"
#include "support/FakeSensorMainWindow.h"
#include "support/FakeUsb.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"

#include <QBuffer>

namespace {
class UsbPortXModem : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetSensorMainWindow(&window_);
        SensorToolClockDivisor = 50; // the port's long pauses
        dev_ = bus_.Add("ZT0001");
        ASSERT_TRUE(port_.Open());
    }
    // The port's bulk writes carry pieces of up to 127 bytes behind a length byte.
    static QByteArray Payload(const QByteArray& write) { return write.mid(1, uchar(write.at(0))); }
    // Everything the port sent, cut into XMODEM frames and single bytes.
    QList<QByteArray> Writes() const
    {
        QByteArray all;
        for (const FakeUsbDevice::Transfer& t : dev_->Transfers('W'))
            all += Payload(t.Data);
        QList<QByteArray> frames;
        while (!all.isEmpty()) {
            const int n = all.startsWith('\x01') ? 133 : 1;
            frames.append(all.left(n));
            all.remove(0, n);
        }
        return frames;
    }
    // A logger that acknowledges each complete block and the EOT.
    void AckEverything()
    {
        dev_->OnBulkWrite = [pending = QByteArray()](FakeUsbDevice& d, const QByteArray& bytes) mutable {
            pending += Payload(bytes);
            if (pending == "\x04" || (pending.startsWith('\x01') && pending.size() >= 133)) {
                pending.clear();
                d.QueueRead("\x06");
            }
        };
    }

    FakeUsbBus bus_;
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
    std::shared_ptr<FakeUsbDevice> dev_;
    TUSBPort port_{bus_};
};
} // namespace

TEST_F(UsbPortXModem, SendsPaddedBlocksAndWaitsForTheEotAck)
{
    // The logger starts with an ACK (which this port takes as a start) and
    // acknowledges every block and the EOT.
    dev_->QueueRead("\x06");
    AckEverything();
    QByteArray data(300, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    QBuffer stream;
    stream.setData(data);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(port_.XModemStart(4));
    EXPECT_TRUE(port_.XModemSendStream(stream, 300, 128));
    const QList<QByteArray> writes = Writes();
    ASSERT_EQ(writes.size(), 4);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(writes[i].size(), 133);
        EXPECT_EQ(uchar(writes[i][1]), i + 1);
        EXPECT_EQ(uchar(writes[i][2]), uchar(~(i + 1)));
    }
    EXPECT_EQ(writes[2].mid(3, 44), data.mid(256));
    EXPECT_EQ(writes[2].mid(47, 84), QByteArray(84, '\xFF'));
    EXPECT_EQ(writes[3], "\x04");
}

TEST_F(UsbPortXModem, ReceiveRewindsTheStreamAndMissingAckFailsTheSend)
{
    const QByteArray data(128, 'k');
    QByteArray block = QByteArray("\x01\x01\xFE", 3) + data;
    const quint16 crc = CRC16XModem(reinterpret_cast<const uint8_t*>(data.constData()), 0, 128);
    block += char(crc >> 8);
    block += char(crc & 0xFF);
    int acks = 0;
    dev_->OnBulkWrite = [&](FakeUsbDevice& d, const QByteArray& bytes) {
        if (Payload(bytes) == "C")
            d.QueueRead(block);
        else if (Payload(bytes) == "\x06" && ++acks == 1)
            d.QueueRead("\x04");
    };
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    qint32 received = 0;
    EXPECT_TRUE(port_.XModemReceive(stream, received, 128));
    EXPECT_EQ(received, 128);
    EXPECT_EQ(stream.pos(), 0);
    EXPECT_EQ(stream.data(), data);

    // A logger that takes the block but never acknowledges: four tries.
    dev_->OnBulkWrite = nullptr;
    dev_->Log.clear();
    QBuffer out;
    out.setData(data);
    out.open(QIODevice::ReadOnly);
    EXPECT_FALSE(port_.XModemSendStream(out, 128, 128));
    EXPECT_EQ(Writes().size(), 4);
    EXPECT_EQ(window_.Received.count(QStringLiteral("No ACK received")), 4);
}
