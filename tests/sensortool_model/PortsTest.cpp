/*
 * Exercises the serial and USB port models against fakes. The serial fixture maps port 4 to the
 * slave side of a pseudo-terminal pair, so the port talks to a real tty whose other end the test
 * reads and writes, and timed writes land while a port call is waiting. The USB fixture hands the
 * port a bus that counts its searches. A queued dialog service records each message and hands out
 * answers enqueued beforehand, and a fake main window records sent, received and logged text.
 */
#include "sensortool/model/ComPort.h"
#include "sensortool/model/USBPort.h"

#include "common/MessageDlg.h"
#include "platform/SerialPortMap.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "support/FakeSensorMainWindow.h"
#include "support/FakeUsb.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QTimer>

namespace {
class ComPort : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetSensorMainWindow(&window_); // the state reset took it out
        ASSERT_TRUE(pty_.ok());
        MapOnlyPort(4, pty_.slavePath());
    }
    void TearDown() override
    {
        SensorToolTest::TearDown();
        // The port map is process-wide, so ports 4 and 9 would otherwise stay mapped in later
        // tests.
        platform::SerialPortMap::Instance().Reset();
    }
    // Writes bytes to the port's far end after `ms`, while the port waits.
    void Later(int ms, const QByteArray& bytes)
    {
        // The timer belongs to writes_, so a write still pending dies with the fixture; it fires
        // only when the event loop runs, which here happens inside the port's wait.
        QTimer::singleShot(ms, &writes_, [this, bytes] { pty_.write(bytes); });
    }

    PtyPair pty_;
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
    QObject writes_; // goes before the pty: no late write reaches a closed one
};

} // namespace

TEST_F(ComPort, OpensAtTheBaudRateOrSaysWhichPortFailed)
{
    TComPort port(4, 19200);
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(port.Serial().Baudrate(), 19200);
    EXPECT_TRUE(port.SendText("CL/VER\r"));
    EXPECT_EQ(pty_.readCount(7), "CL/VER\r");
    port.Close();
    EXPECT_FALSE(port.SendText("x"));

    // A device that exists but is no serial line.
    TestTempDir dir;
    ASSERT_TRUE(dir.write("ttyFile", "x"));
    platform::SerialPortMap::Instance().SetDevicePath(9, dir.file("ttyFile"));
    TComPort missing(9, 9600);
    dialogs_.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(missing.Open());
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    // The error names the failing port: the translated text, a blank, then 9.
    EXPECT_EQ(dialogs_.Messages[0].Text, GetLanguageText(616) + " 9");
    EXPECT_EQ(dialogs_.Messages[0].Kind, mtError);
}

TEST_F(ComPort, ReadUntilCRLFStopsAtTheWrittenOutMark)
{
    TComPort port(4, 9600);
    ASSERT_TRUE(port.Open());
    // The real CR LF at 10 ms does not end the read; only the spelled-out mark in the second chunk
    // does, so both chunks come back.
    Later(10, "0+1.5\r\n");
    Later(150, "more<cr><lf>");
    QByteArray text;
    port.ReadUntilCRLF(5000, text);
    EXPECT_EQ(text, "0+1.5\r\nmore<cr><lf>");
    // The same text is passed on to the main window as its first received entry.
    EXPECT_EQ(window_.Received.value(0), "0+1.5\r\nmore<cr><lf>");
}

TEST_F(ComPort, PatternsAreSeenOnceTheirPiecesJoin)
{
    TComPort port(4, 9600);
    ASSERT_TRUE(port.Open());
    // The pattern is split over two writes, so it is only found in the joined text.
    Later(20, "xxSDI-");
    Later(150, "OKyy");
    EXPECT_TRUE(port.SendAndWaitPattern("T\r", "SDI-OK", 5000));
    EXPECT_EQ(pty_.readCount(2), "T\r");

    QByteArray text;
    Later(20, "ab");
    Later(120, "cd");
    // The read returns all it got, including the 'd' that came after the pattern in the same
    // write.
    port.ReadUntilPattern(5000, "bc", text);
    EXPECT_EQ(text, "abcd");
    EXPECT_FALSE(port.SendAndWaitPattern("T\r", "never", 100));
}

TEST_F(ComPort, ReadBytesUntilEndsAtEotTheCountOrTheTimeOut)
{
    TComPort port(4, 9600);
    ASSERT_TRUE(port.Open());
    QStringList captions;
    port.SetProgressCallback([&](quint8 kind, const QString&, const QString& caption, qint32) {
        if (kind == 2)
            captions << caption;
    });
    struct Case
    {
        QByteArray sent;
        qint32 wanted;
        QByteArray read;
    };
    // EOT ends the read and is kept while the rest is not; a wanted count of 3 takes three of five
    // bytes; two bytes of 133 wanted end at the 300 ms time-out.
    const Case cases[] = {
        {"\x04"
         "ABC",
         133, "\x04"},
        {"12345", 3, "123"},
        {"12", 133, "12"}, // time-out
    };
    for (const Case& c : cases) {
        pty_.write(c.sent);
        TComPort::TByteBuffer buffer{};
        const qint32 n = port.ReadBytesUntil(buffer, c.wanted, 300);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), n), c.read) << c.sent.constData();
        // Drops the unread rest so it cannot leak into the next case.
        port.Purge();
    }
    EXPECT_EQ(captions, QStringList{"received EOT"});
}

namespace {
class CountingUsbBus : public FakeUsbBus
{
public:
    int Searches = 0;
    int FindBusses() override
    {
        ++Searches;
        return FakeUsbBus::FindBusses();
    }
};

class UsbPort : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetSensorMainWindow(&window_);
    }
    CountingUsbBus bus_;
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
};
} // namespace

TEST_F(UsbPort, OpenWithoutLoggerTriesThreeTimesSilently)
{
    TUSBPort port(bus_);
    EXPECT_FALSE(port.Open());
    // With no device, each of three tries searches the bus, and no dialog is shown.
    EXPECT_EQ(bus_.Searches, 3);
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(UsbPort, TwoLoggersAreRefusedOncePerTry)
{
    bus_.Add("ZT0001");
    bus_.Add("ZT0002");
    for (int i = 0; i < 3; ++i)
        dialogs_.MessageAnswers.enqueue(mrOk);
    TUSBPort port(bus_);
    EXPECT_FALSE(port.Open());
    ASSERT_EQ(dialogs_.Messages.size(), 3);
    EXPECT_EQ(dialogs_.Messages[0].Text, "Please connect only one Korvo!");
}

TEST_F(UsbPort, AFailedReservationLeavesThePortClosed)
{
    auto dev = bus_.Add("ZT0001");
    // The device fails its setup once: the reserve error shows as information and the device stays
    // closed.
    dev->ConfigFailures = 1;
    dialogs_.MessageAnswers.enqueue(mrOk);
    TUSBPort port(bus_);
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.Opened());
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, "USB reserve Error fake error");
    EXPECT_EQ(dialogs_.Messages[0].Kind, mtInformation);
    EXPECT_FALSE(dev->Open);
    EXPECT_FALSE(port.SendText("x"));
}

TEST_F(UsbPort, SendsAndReadsThroughTheOneLogger)
{
    auto dev = bus_.Add("ZT0001");
    TUSBPort port(bus_);
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.IsPresent());
    SensorToolServiceMode = true;
    EXPECT_TRUE(port.SendText("CL/VER\r"));
    EXPECT_TRUE(window_.Sent.contains("CL/VER\r"));
    EXPECT_TRUE(window_.Lines.contains("SendUSBCommand(C) -> CL/VER\r"));

    SensorToolClockDivisor = 20;
    dev->QueueRead("V1.2");
    dev->QueueRead("3\r\n");
    QByteArray text = "<";
    // ReadFor appends to the text and returns only the new byte count: 4 + 3 = 7.
    EXPECT_EQ(port.ReadFor(text, 1000), 7);
    EXPECT_EQ(text, "<V1.23\r\n");

    dev->QueueRead("ab");
    dev->QueueRead("cOK");
    QByteArray answer;
    dev->Reads.push_front({}); // the read that is dropped before sending
    EXPECT_TRUE(port.SendAndWaitPattern("X\r", answer, "OK", 2000));
    EXPECT_EQ(answer, "abcOK");

    uint8_t buffer[4] = {};
    dev->QueueRead("12345");
    EXPECT_EQ(port.ReadBytesUntil(buffer, 3, 4, 1000), 0);
    port.Close();
    EXPECT_FALSE(dev->Open);
}
