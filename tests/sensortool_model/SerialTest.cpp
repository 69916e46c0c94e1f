/*
 * Exercises TSerial against a pseudo-terminal mapped as port 3: rounding and clamping in its
 * setters, port selection through the port map and COMManager, Open, I/O and Close with and
 * without event handlers, removal of a vanished device, and the settings string with its check.
 * The fixture maps the pty before each test and clears the process-wide port map afterwards.
 */
#include "sensortool/model/Serial.h"

#include "platform/SerialLine.h"
#include "platform/SerialPortMap.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <termios.h>

namespace {
class Serial : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        ASSERT_TRUE(pty_.ok());
        // Only port 3 is mapped, so a new TSerial picks it as the first listed port.
        MapOnlyPort(3, pty_.slavePath());
    }
    void TearDown() override
    {
        SensorToolTest::TearDown();
        // Cleared after the base teardown so that ports 5 and 12, mapped by single tests, do not
        // leak into later ones.
        platform::SerialPortMap::Instance().Reset();
    }
    PtyPair pty_;
};
} // namespace

TEST_F(Serial, BaudrateIsRoundedToTheDividerAndLimited)
{
    struct Case
    {
        qint32 value, stored;
    };
    // Values the rounding would divide by zero for keep the previous rate.
    const Case cases[] = {{115200, 115200}, {100000, 100173}, {20, 50},          {2000000, 921600},
                          {0, 921600},      {-5, 921600},     {9216001, 921600}, {1200, 1200}};
    TSerial s;
    // One TSerial runs all cases in order, so a rejected value shows the rate left by the case
    // before it: 0 and -5 keep 921600 from the 2000000 case.
    for (const Case& c : cases) {
        s.SetBaudrate(c.value);
        EXPECT_EQ(s.Baudrate(), c.stored) << c.value;
    }
}

// Buffers have a floor of 4096 and the flow limits follow the receive buffer: asking for 1000
// gives 4096 and pulls XOffLimit from 8192 to 4096, XOnLimit is capped one below it (5000 becomes
// 4095), and an XOffLimit of 100 is raised back to 4096.
TEST_F(Serial, BufferSizesAndFlowLimitsKeepTheirOrder)
{
    TSerial s;
    EXPECT_EQ(s.XOffLimit(), 8192);
    s.SetBufSizeRec(1000);
    EXPECT_EQ(s.BufSizeRec(), 4096);
    EXPECT_EQ(s.XOffLimit(), 4096);
    EXPECT_EQ(s.XOnLimit(), 512);
    s.SetXOnLimit(5000);
    EXPECT_EQ(s.XOnLimit(), 4095);
    s.SetXOffLimit(100);
    EXPECT_EQ(s.XOffLimit(), 4096);
    s.SetBufSizeTrm(10);
    EXPECT_EQ(s.BufSizeTrm(), 4096);
    s.SetDataSize(100000);
    EXPECT_EQ(s.DataSize(), 4096);
    s.SetRecTimeOut(-3);
    EXPECT_EQ(s.RecTimeOut(), 0);
    s.SetParityBit(TParityBit::even);
    EXPECT_TRUE(s.ParityCheck());
}

// SetCOMPort takes 0 or a mapped device and otherwise keeps the current port.
TEST_F(Serial, PortNumberNeedsAMappedDevice)
{
    TSerial s;
    EXPECT_EQ(s.COMPort(), 3); // the first listed port
    s.SetCOMPort(7);
    EXPECT_EQ(s.COMPort(), 3);
    s.SetCOMPort(0);
    EXPECT_EQ(s.COMPort(), 0);
    platform::SerialPortMap::Instance().SetDevicePath(12, pty_.slavePath());
    s.SetCOMPort(12);
    EXPECT_EQ(s.COMPort(), 12);
    EXPECT_EQ(COMManager().HighestProbed(), 12);
    EXPECT_EQ(COMManager().ListedPorts(), (QList<qint32>{3, 12}));
}

TEST_F(Serial, OpenAppliesTheLineAndStartsNoThreadWithoutHandlers)
{
    TSerial s;
    s.SetCOMPort(3);
    // Before Open, reads are empty, writes send nothing and Purge fails.
    EXPECT_EQ(s.ReadString(), QByteArray());
    EXPECT_EQ(s.WriteString("x"), 0);
    EXPECT_FALSE(s.Purge(false, false, true, true));
    struct Case
    {
        qint32 baud;
    };
    for (const Case c : {Case{9600}, Case{250000}}) {
        s.SetBaudrate(c.baud);
        ASSERT_TRUE(s.Open());
        EXPECT_FALSE(s.Open()) << "already active";
        // Compared with the stored rate, not the requested one.
        EXPECT_EQ(platform::SerialSpeed(pty_.slaveFd()), s.Baudrate());
        EXPECT_FALSE(s.EventThreadRunning());
        EXPECT_EQ(s.EventMask(), 0u);
        EXPECT_EQ(s.WriteString("ping"), 4);
        EXPECT_EQ(pty_.readCount(4), "ping");
        pty_.write("pong");
        QElapsedTimer t;
        t.start();
        // Polls for up to 2 s so that ReadString sees all four bytes.
        while (s.InQueue() < 4 && t.elapsed() < 2000) {
        }
        EXPECT_EQ(s.ReadString(), "pong");
        s.Close();
        EXPECT_FALSE(s.Active());
    }
    s.SetCOMPort(0);
    EXPECT_FALSE(s.Open());
}

// A handler set before Open makes Open start the event thread; the wait pumps events for up to 3
// s.
TEST_F(Serial, AnAttachedHandlerRunsTheLineEventThread)
{
    TSerial s;
    s.SetCOMPort(3);
    std::atomic<int> calls{0};
    s.OnRxChar = [&](TSerial&) { ++calls; };
    ASSERT_TRUE(s.Open());
    EXPECT_TRUE(s.EventThreadRunning());
    pty_.write("x");
    QElapsedTimer t;
    t.start();
    while (calls == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents();
    EXPECT_GT(calls.load(), 0);
    s.Close();
    EXPECT_FALSE(s.EventThreadRunning());
}

TEST_F(Serial, APortThatDisappearsSwitchesItsComponentOff)
{
    TestTempDir dir;
    // A symlink to the pty slave lets the device vanish while the pty itself stays open.
    const QString link = dir.file("ttyGone");
    ASSERT_TRUE(QFile::link(pty_.slavePath(), link));
    platform::SerialPortMap::Instance().SetDevicePath(5, link);
    TSerial s;
    s.SetCOMPort(5);
    int removed = 0;
    s.OnCOMRemoved = [&](TSerial&) { ++removed; };
    ASSERT_TRUE(s.Open());
    EXPECT_FALSE(COMManager().Rescan());
    QFile::remove(link);
    // With the path gone, Rescan reports a change, fires OnCOMRemoved once and closes the port.
    EXPECT_TRUE(COMManager().Rescan());
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(s.WriteString("x"), 0);
    EXPECT_FALSE(COMManager().IsPortListed(5));
}

TEST_F(Serial, SettingsStringCarriesEverySettingUnderItsCheck)
{
    TSerial s;
    s.SetBaudrate(19200);
    s.DataBits = TDataBits::db_7;
    s.SetParityBit(TParityBit::even);
    s.HandshakeXOnXOff = true;
    s.SetTrmTimeOut(1500);
    TSerialSettings settings;
    s.GetSettings(settings);
    const QByteArray text = TSerial::SettingsToString(settings);
    // Characters 82 to 91 carry TrmTimeOut as ten zero-padded digits; the last three hold the
    // check.
    ASSERT_EQ(text.size(), 95);
    EXPECT_TRUE(text.startsWith("RRS1003019200320"));
    EXPECT_EQ(text.mid(82, 10), "0000001500");

    TSerialSettings back;
    s.SettingsFromString(text, back);
    EXPECT_TRUE(back.Valid);
    EXPECT_EQ(back.Baudrate, 19200);
    EXPECT_EQ(back.DataBits, 3);
    EXPECT_EQ(back.ParityBit, 2);
    EXPECT_TRUE(back.HandshakeXOnXOff);
    EXPECT_EQ(back.XOffChar, 19);
    EXPECT_EQ(back.TrmTimeOut, 1500);

    // Rewrites the check, the XOR of the first 92 characters as three decimal digits at position
    // 92, so these cases fail on their content and not on the check.
    auto withCheck = [](QByteArray t) {
        quint8 x = 0;
        for (int i = 0; i < 92; ++i)
            x ^= quint8(t[i]);
        t.replace(92, 3, QByteArray::number(x).rightJustified(3, '0'));
        return t;
    };
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    QByteArray changed = text;
    changed[20] = '9';
    const Case invalid[] = {
        {"one character changed", changed},
        {"baud rate 49", withCheck(QByteArray(text).replace(7, 6, "000049"))},
        {"stop bits 3", withCheck(QByteArray(text).replace(15, 1, "3"))},
        {"cut short", text.left(60)},
        {"only the mark", "RRS1"},
        {"other mark", withCheck(QByteArray(text).replace(0, 4, "RRS2"))},
    };
    for (const Case& c : invalid) {
        TSerialSettings r;
        s.SettingsFromString(c.text, r);
        EXPECT_FALSE(r.Valid) << c.name;
    }
    // Invalid settings serialize to an empty string.
    settings.Valid = false;
    EXPECT_EQ(TSerial::SettingsToString(settings), QByteArray());
}
