// XMODEM over a logger's serial line: TComPort against lrzsz and against
// scripted receivers and senders on a pseudo-terminal.
#include "sensortool/model/ComPort.h"

#include "platform/SerialPortMap.h"
#include "sensortool/model/SdiGlobal.h"
#include "support/FakeSensorMainWindow.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"
#include "support/PtyPeerProcess.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

namespace {
QByteArray Pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + i / 256) & 0xFF);
    return data;
}

quint16 Crc16(const QByteArray& data)
{
    return CRC16XModem(reinterpret_cast<const uint8_t*>(data.constData()), 0, int(data.size()));
}

QByteArray Block(int number, const QByteArray& data128)
{
    QByteArray b;
    b += char(0x01);
    b += char(number & 0xFF);
    b += char(~number & 0xFF);
    b += data128;
    const quint16 crc = Crc16(data128);
    b += char(crc >> 8);
    b += char(crc & 0xFF);
    return b;
}

// The far end of the line in its own thread: whatever arrives goes to the
// script, whose result is written back.
class ScriptedPeer
{
public:
    using Script = std::function<QByteArray(const QByteArray& arrived)>;
    ScriptedPeer(PtyPair& pty, Script script) : pty_(pty), script_(std::move(script))
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                const QByteArray bytes = pty_.readAvailable();
                if (!bytes.isEmpty()) {
                    const QByteArray reply = script_(bytes);
                    // A logger in pass-through answers after a moment,
                    // not within the port's own turnaround.
                    if (!reply.isEmpty()) {
                        QThread::msleep(20);
                        pty_.write(reply);
                    }
                }
                QThread::usleep(500);
            }
        });
    }
    ~ScriptedPeer()
    {
        stop_ = true;
        thread_.join();
    }

private:
    PtyPair& pty_;
    Script script_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Joins two pseudo-terminals' far ends, so that a program on one slave
// talks to the port on the other. What the port sends arrives a moment
// later, as through a logger; what the program sends is taken at once,
// before lrzsz's exit flushes its line.
class PtyBridge
{
public:
    PtyBridge(PtyPair& program, PtyPair& port)
    {
        thread_ = std::thread([this, &program, &port] {
            std::deque<std::pair<qint64, QByteArray>> delayed;
            QElapsedTimer clock;
            clock.start();
            while (!stop_) {
                const QByteArray up = program.readAvailable();
                if (!up.isEmpty())
                    port.write(up);
                const QByteArray down = port.readAvailable();
                if (!down.isEmpty())
                    delayed.emplace_back(clock.elapsed() + 20, down);
                while (!delayed.empty() && delayed.front().first <= clock.elapsed()) {
                    program.write(delayed.front().second);
                    delayed.pop_front();
                }
                QThread::usleep(100);
            }
        });
    }
    ~PtyBridge()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class XModemLrzszSentrel : public SensorToolTest
{
protected:
    void SetUp() override
    {
        SensorToolTest::SetUp();
        SetSensorMainWindow(&window_);
        ASSERT_TRUE(pty_.ok());
        MapOnlyPort(4, pty_.slavePath());
        port_.emplace(4, 115200);
        ASSERT_TRUE(port_->Open());
    }
    void TearDown() override
    {
        port_.reset();
        SensorToolTest::TearDown();
        platform::SerialPortMap::Instance().Reset();
    }
    static bool HaveLrzsz()
    {
        return QFile::exists(QStringLiteral("/usr/bin/sx")) && QFile::exists(QStringLiteral("/usr/bin/rx"));
    }

    PtyPair pty_;
    PtyPair peerPty_; // lrzsz's end
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
    std::optional<TComPort> port_;
    TestTempDir dir_;
};
} // namespace

TEST_F(XModemLrzszSentrel, SendsAFileToRx)
{
    if (!HaveLrzsz())
        GTEST_SKIP() << "lrzsz not installed";
    const QByteArray data = Pattern(300);
    PtyPeerProcess rx;
    ASSERT_TRUE(rx.Start(QStringLiteral("/usr/bin/rx"), {"-c", "out.bin"}, peerPty_.slaveFd(), dir_.path()));
    PtyBridge bridge(peerPty_, pty_);
    QBuffer stream;
    stream.setData(data);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(port_->XModemStart(10));
    // rx leaves at once after its ACK to the EOT, and leaving flushes the
    // pseudo-terminal, so that last ACK is lost at times: what counts here is
    // the file rx wrote and its exit code; the EOT handshake is covered below.
    port_->XModemSendStream(stream, qint32(data.size()), 128);
    EXPECT_EQ(rx.WaitFinished(15000), 0);
    const QByteArray written = dir_.read(QStringLiteral("out.bin"));
    ASSERT_EQ(written.size(), 384);
    EXPECT_EQ(written.left(300), data);
    EXPECT_EQ(written.mid(300), QByteArray(84, '\xFF'));
    EXPECT_TRUE(window_.Lines.contains(QStringLiteral("XModem 128 - 3")));
}

TEST_F(XModemLrzszSentrel, ReceivesFromSxIn128AndIn1kBlocks)
{
    if (!HaveLrzsz())
        GTEST_SKIP() << "lrzsz not installed";
    const struct
    {
        QStringList Args;
        int Size;
        int Received; // sx ends with a 128-byte block where the rest fits
    } cases[] = {{{}, 300, 384}, {{"-k"}, 2100, 2176}};
    for (const auto& c : cases) {
        const QByteArray data = Pattern(c.Size);
        ASSERT_TRUE(dir_.write(QStringLiteral("in.bin"), data));
        PtyPeerProcess sx;
        ASSERT_TRUE(sx.Start(QStringLiteral("/usr/bin/sx"), c.Args + QStringList{"in.bin"},
                             peerPty_.slaveFd(), dir_.path()));
        PtyBridge bridge(peerPty_, pty_);
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        qint32 received = 0;
        EXPECT_TRUE(port_->XModemReceive(stream, received, c.Size)) << c.Args.join(' ').toStdString();
        EXPECT_EQ(received, c.Received);
        EXPECT_EQ(stream.data().left(c.Size), data);
        EXPECT_EQ(sx.WaitFinished(15000), 0);
    }
}

TEST_F(XModemLrzszSentrel, EndOfTransferSurvivesCAndNakBeforeTheAck)
{
    struct Case
    {
        const char* Name;
        QByteArray FirstEotAnswer; // the second EOT, if any, is acknowledged
        bool Result;
    };
    const Case cases[] = {
        {"C before the ACK", "CCC", true},
        {"NAK asks for the EOT again", "\x15", true},
        {"CAN", "\x18", false},
    };
    SensorToolClockDivisor = 4;
    for (const Case& c : cases) {
        int eots = 0;
        ScriptedPeer peer(pty_, [&](const QByteArray& arrived) -> QByteArray {
            if (arrived.startsWith('\x01'))
                return "\x06";
            if (arrived == "\x04" && ++eots == 1) {
                if (c.FirstEotAnswer == "CCC") {
                    pty_.write("CC");
                    QThread::msleep(100);
                    pty_.write("C");
                    QThread::msleep(100);
                    return "\x06";
                }
                return c.FirstEotAnswer;
            }
            return arrived == "\x04" ? QByteArray("\x06") : QByteArray();
        });
        QBuffer stream;
        stream.setData(Pattern(100));
        stream.open(QIODevice::ReadOnly);
        EXPECT_EQ(port_->XModemSendStream(stream, 100, 128), c.Result) << c.Name;
    }
}

TEST_F(XModemLrzszSentrel, ReceiveStoresARepeatedBlockOnceAndStopsAtCan)
{
    struct Case
    {
        const char* Name;
        QList<QByteArray> Sends; // one per request (C or ACK)
        bool Result;
        QByteArray Stored;
        bool AckAfterLast;
    };
    const QByteArray a(128, 'a'), b(128, 'b');
    const Case cases[] = {
        {"block 1 again after a lost ACK",
         {Block(1, a), Block(1, a), Block(2, b), "\x04"},
         true,
         a + b,
         true},
        {"CAN after block 1", {Block(1, a), "\x18"}, false, a, true},
    };
    SensorToolClockDivisor = 4;
    for (const Case& c : cases) {
        int next = 0;
        QByteArray answers;
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        qint32 received = 0;
        {
            ScriptedPeer peer(pty_, [&](const QByteArray& arrived) -> QByteArray {
                answers += arrived;
                if ((arrived.contains('C') || arrived.contains('\x06')) && next < c.Sends.size())
                    return c.Sends[next++];
                return {};
            });
            EXPECT_EQ(port_->XModemReceive(stream, received, 256), c.Result) << c.Name;
            QThread::msleep(50);
        }
        EXPECT_EQ(stream.data(), c.Stored) << c.Name;
        EXPECT_EQ(received, c.Stored.size()) << c.Name;
        EXPECT_TRUE(answers.endsWith('\x06')) << c.Name;
        EXPECT_FALSE(answers.contains('\x15')) << c.Name;
    }
}
