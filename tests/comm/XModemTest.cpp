// XMODEM against scripted peers over a pseudo-terminal pair and a fake USB device.
#include "comm/XModem.h"

#include "LinePeer.h"
#include "comm/UsbComm.h"
#include "support/FakeUsb.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"

#include <QBuffer>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace xmodem;

namespace {

// Open calls this callback while it waits and stops once it returns false (see AbortEndsTheOpen),
// so always returning true lets only time-outs end a wait.
const NoAbortFunc NeverAbort = [] { return true; };

// Builds a byte string from byte values, so that control codes such as NAK, ACK and EOT can be
// joined with other bytes.
QByteArray Bytes(std::initializer_list<uint8_t> b)
{
    QByteArray out;
    for (uint8_t c : b)
        out.append(char(c));
    return out;
}

QByteArray Repeat(const QByteArray& b, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += b;
    return out;
}

const uint8_t* U8(const QByteArray& b)
{
    return reinterpret_cast<const uint8_t*>(b.constData());
}

// Everything the program wrote that is waiting at the peer's end.
QByteArray Written(const PtyPair& pty)
{
    // Collects up to 1 MiB that has reached the slave end, waiting at most 100 ms, so the test
    // sees every byte the object wrote when no peer answered.
    return FdReadFor(pty.slaveFd(), 1 << 20, 100);
}

} // namespace

// Each case runs one step on a fresh object with a silent peer, then compares what came out on the
// line. Open, block and end each give up after their own count of tries.
TEST(XModem, SilentPeerGivesUpAfterTheRetries)
{
    const QByteArray block = TestData(128);
    // 3 header bytes, 128 data bytes and 2 check bytes make the 133-byte frame the sender repeats
    // after each time-out.
    const QByteArray frame = XFrame(1, block).left(3) + block + XFrame(1, block).right(2);
    struct Case
    {
        const char* what;
        bool receiving;
        std::function<int(TXModem&)> run;
        int result;
        QByteArray written;
    };
    const std::vector<Case> cases = {
        {"receiver open: one C per second of the open time", true,
         [](TXModem& x) { return int(x.Open(NeverAbort)); }, 0, "CCC"},
        {"receiver block: eleven NAKs", true,
         [](TXModem& x) {
             uint8_t buf[1024];
             return x.ReadBlock(buf);
         },
         -1, Repeat(Bytes({NAK}), 11)},
        {"sender open", false, [](TXModem& x) { return int(x.Open(NeverAbort)); }, 0, ""},
        {"sender block: two time-outs", false, [&](TXModem& x) { return x.WriteBlock(U8(block), 128); }, -1,
         Repeat(frame, 2)},
        {"sender end: three EOTs", false, [](TXModem& x) { return int(x.Close(true)); }, 0,
         Repeat(Bytes({EOT}), 3)},
        {"failed transfer is cancelled", true, [](TXModem& x) { return int(x.Close(false)); }, 0,
         Repeat(Bytes({CAN}), 3)},
    };
    for (const Case& c : cases) {
        PtyPair pty;
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        x.TimeDivisor = 20;
        x.OpenTimeout = 3000;
        x.DirectionRead = c.receiving;
        // A bool result is compared as an int, so 0 is the expected false for the open, end and
        // cancel cases.
        EXPECT_EQ(c.run(x), c.result) << c.what;
        // Comparing hex with spaces makes a failure show every byte value, including control
        // bytes.
        EXPECT_EQ(Written(pty).toHex(' '), c.written.toHex(' ')) << c.what;
    }
}

// The peer reads one full 133-byte frame per answer and writes that answer. It stops early when a
// frame arrives short, meaning the sender has given up.
TEST(XModem, SenderFollowsTheReceiversAnswers)
{
    struct Case
    {
        const char* what;
        QList<QByteArray> answers; // one per frame received
        int result;
        int frames;
    };
    // Eleven NAKs exhaust the sender, so it fails after 11 frames. CAN ends it after one frame.
    // Bytes that are not ACK, NAK or CAN, including a 'C', are skipped until the ACK.
    const std::vector<Case> cases = {
        {"eleven NAKs", QList<QByteArray>(11, Bytes({NAK})), -1, 11},
        {"NAKs then ACK", {Bytes({NAK}), Bytes({NAK}), Bytes({ACK})}, 100, 3},
        {"cancel", {Bytes({CAN})}, -1, 1},
        {"noise before the ACK", {QByteArray("xyz\x43") + Bytes({ACK})}, 100, 1},
    };
    const QByteArray data = TestData(100, 5);
    for (const Case& c : cases) {
        PtyPair pty;
        int frames = 0;
        PeerThread peer([&] {
            for (const QByteArray& answer : c.answers) {
                if (FdReadFor(pty.slaveFd(), 133, 3000).size() < 133)
                    return;
                ++frames;
                FdWriteAll(pty.slaveFd(), answer);
            }
        });
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        x.DirectionRead = false;
        x.TimeDivisor = 10;
        // A 100-byte piece still goes as one 128-byte frame, and the result is the 100 data bytes
        // accepted.
        EXPECT_EQ(x.WriteBlock(U8(data), 100), c.result) << c.what;
        peer.Join();
        EXPECT_EQ(frames, c.frames) << c.what;
        // The block number moves on from 1 to 2 only when the frame was acknowledged, so a failed
        // block is sent again under the same number.
        EXPECT_EQ(x.BlockNummer, c.result > 0 ? 2 : 1) << c.what;
    }
}

TEST(XModem, EndAcknowledgedOrCancelled)
{
    struct Case
    {
        QByteArray answer;
        bool result;
    };
    // Close(true) sends EOT. Only an ACK makes it true; CAN or any other reply makes it false.
    for (const Case& c : std::vector<Case>{{Bytes({ACK}), true}, {Bytes({CAN}), false}, {"noise", false}}) {
        PtyPair pty;
        PeerThread peer([&] {
            if (FdReadFor(pty.slaveFd(), 1, 2000) == Bytes({EOT}))
                FdWriteAll(pty.slaveFd(), c.answer);
        });
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        x.DirectionRead = false;
        x.TimeDivisor = 10;
        EXPECT_EQ(x.Close(true), c.result) << c.answer.constData();
    }
}

// The receiver first answers a repeated block 1 with NAK and takes a second repeat with ACK. Only
// the two distinct blocks reach the caller, and the EOT then makes ReadBlock return 0.
TEST(XModem, ReceiverAcknowledgesARepeatOnlyAfterItsOwnNak)
{
    // The sender did not see the ACK of block 1 and repeats it.
    PtyPair pty;
    const QByteArray one = TestData(128, 1);
    const QByteArray two = TestData(128, 2);
    QByteArray answers;
    PeerThread peer([&] {
        const int s = pty.slaveFd();
        for (const QByteArray& f : {XFrame(1, one), XFrame(1, one), XFrame(1, one), XFrame(2, two)}) {
            FdWriteAll(s, f);
            answers += FdReadFor(s, 1, 3000);
        }
        FdWriteAll(s, Bytes({EOT}));
        answers += FdReadFor(s, 1, 3000);
    });
    FdByteStream line(pty.masterFd());
    TXModem x(&line);
    x.TimeDivisor = 10;
    uint8_t buf[1024];
    ASSERT_EQ(x.ReadBlock(buf), 128);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 128), one);
    ASSERT_EQ(x.ReadBlock(buf), 128);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 128), two);
    EXPECT_EQ(x.ReadBlock(buf), 0);
    EXPECT_TRUE(x.Close(true));
    peer.Join();
    EXPECT_EQ(answers.toHex(' '), Bytes({ACK, NAK, ACK, ACK, ACK}).toHex(' '));
}

// Each spoilt frame must draw exactly one NAK and nothing after it. ReadBlock returns only once
// the good frame has been ACKed.
TEST(XModem, ReceiverRefusesSpoiltFrames)
{
    const QByteArray good = TestData(128, 9);
    QByteArray badComplement = XFrame(1, good);
    // Byte 2 is the complement of the block number. Zero does not match the complement of block
    // number 1.
    badComplement[2] = char(0x00);
    QByteArray badCrc = XFrame(1, good);
    // Flipping one bit inside the data leaves the header intact but breaks the CRC check.
    badCrc[100] = char(badCrc[100] ^ 1);
    // A frame numbered 3 while block 1 is awaited is refused like a damaged one.
    const QByteArray wrongNumber = XFrame(3, good);
    QByteArray stxHeader = XFrame(1, good);
    stxHeader[0] = char(STX); // claims a 1024-byte block: incomplete, then refused
    // A frame cut to 60 bytes never completes, so the receiver waits out its time-out before it
    // NAKs.
    const QByteArray shortFrame = XFrame(1, good).left(60);
    PtyPair pty;
    QByteArray answers;
    PeerThread peer([&] {
        const int s = pty.slaveFd();
        for (const QByteArray& f :
             {badComplement, badCrc, wrongNumber, shortFrame, stxHeader, XFrame(1, good)}) {
            FdWriteAll(s, f);
            answers += FdReadFor(s, 1, 3000);
            FdReadFor(s, 100, 20); // nothing else may come
        }
    });
    FdByteStream line(pty.masterFd());
    TXModem x(&line);
    x.TimeDivisor = 10;
    uint8_t buf[1024];
    ASSERT_EQ(x.ReadBlock(buf), 128);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 128), good);
    peer.Join();
    EXPECT_EQ(answers.toHex(' '), Bytes({NAK, NAK, NAK, NAK, NAK, ACK}).toHex(' '));
}

// A CAN among noise ends the read with -1, and the receiver sends nothing back, not even a NAK or
// CAN.
TEST(XModem, CancelFromTheSenderEndsTheRead)
{
    PtyPair pty;
    FdWriteAll(pty.slaveFd(), "noise" + Bytes({CAN}));
    FdByteStream line(pty.masterFd());
    TXModem x(&line);
    uint8_t buf[1024];
    EXPECT_EQ(x.ReadBlock(buf), -1);
    EXPECT_TRUE(Written(pty).isEmpty());
}

TEST(XModem, AbortEndsTheOpen)
{
    for (bool receiving : {true, false}) {
        PtyPair pty;
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        x.DirectionRead = receiving;
        int polls = 0;
        // The callback returns false on its third call, and Open must stop then in both
        // directions, at or after that poll.
        EXPECT_FALSE(x.Open([&] { return ++polls < 3; }));
        EXPECT_GE(polls, 3);
    }
}

TEST(XModem, NoiseOnTheLineDoesNotKeepAWaitAlive)
{
    // Bytes that are never awaited do not use up the time-out; a line that
    // delivers only noise must still end the wait.
    for (bool receiving : {true, false}) {
        PtyPair pty;
        std::atomic<bool> stop{false};
        PeerThread peer([&] {
            // The peer writes only while poll reports room, with a 10 ms limit. This keeps the
            // flood going without blocking the thread, so it can see stop.
            const char noise[] = "0123456789abcdef0123456789abcdef";
            while (!stop) {
                pollfd p{pty.slaveFd(), POLLOUT, 0};
                if (::poll(&p, 1, 10) > 0)
                    (void)::write(pty.slaveFd(), noise, sizeof noise - 1);
            }
        });
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        x.DirectionRead = receiving;
        x.TimeDivisor = 10;
        // With noise arriving all the time, the wait must still end near this limit instead of
        // restarting on every byte.
        x.ReceiveTimeout = 2000;
        uint8_t buf[1024];
        if (receiving)
            EXPECT_EQ(x.ReadBlock(buf), -1);
        else
            EXPECT_FALSE(x.Open(NeverAbort));
        // stop must be set before Join, because the flooding loop only ends when it sees stop.
        stop = true;
        peer.Join();
    }
}

// ---------------------------------------------------------------------------

TEST(XModem2i, SendsFramesToAComplementingReceiver)
{
    // In this variant every control byte travels with its complement, each pair adding to 0xFF:
    // ACK 0x06 with 0xF9, EOT 0x04 with 0xFB, NAK 0x15 with 0xEA and CAN 0x18 with 0xE7.
    PtyPair pty;
    const QByteArray data = TestData(300, 11);
    QList<QByteArray> frames;
    PeerThread peer([&] {
        const int s = pty.slaveFd();
        FdWriteAll(s, "C");
        bool first = true;
        for (;;) {
            const QByteArray start = FdReadFor(s, 1, 3000);
            if (start == Bytes({SOH})) {
                frames.append(start + FdReadFor(s, 132, 3000));
                // A lone ACK, or one followed by anything but its complement, is no answer.
                FdWriteAll(s, first ? Bytes({ACK, 0x00, ACK}) : Bytes({ACK, 0xF9}));
                first = false;
            } else if (start == Bytes({EOT})) {
                // The end counts only when EOT is followed by 0xFB. The peer then answers with the
                // ACK pair.
                if (FdReadFor(s, 1, 3000) == Bytes({0xFB}))
                    FdWriteAll(s, Bytes({ACK, 0xF9}));
                return;
            } else if (start.isEmpty()) {
                return;
            }
        }
    });
    FdByteStream line(pty.masterFd());
    TXModem2i x(&line);
    x.DirectionRead = false;
    x.TimeDivisor = 10;
    ASSERT_TRUE(x.Open(NeverAbort));
    for (int at = 0; at < 300; at += 128) {
        const int n = std::min(128, 300 - at);
        EXPECT_EQ(x.WriteBlock(U8(data) + at, n), n);
    }
    EXPECT_TRUE(x.Close(true));
    peer.Join();
    ASSERT_EQ(frames.size(), 4); // the first frame went twice: its answer was no ACK pair
    EXPECT_EQ(frames[0], frames[1]);
    // The first frame's expected bytes are compared against the frame the peer captured.
    EXPECT_EQ(frames[1], XFrame(1, data.left(128)).left(131) + XFrame(1, data.left(128)).right(2));
    // The last piece carries 44 data bytes and 84 bytes 0x00.
    const QByteArray last = data.mid(256) + QByteArray(84, '\0');
    const uint16_t crc = CalcCRC16Str(last, 128);
    // 300 bytes split as 128, 128 and 44, so block 3 carries 44 data bytes and 84 zero bytes. Its
    // header holds 3 and 0xFC (255 - 3), and the CRC follows high byte first.
    EXPECT_EQ(frames[3], Bytes({SOH, 3, 0xFC}) + last + Bytes({uint8_t(crc >> 8), uint8_t(crc & 0xFF)}));
}

// Each answer is read as two bytes, so the test checks both the control byte and its complement.
TEST(XModem2i, ReceivesFromAComplementingSender)
{
    PtyPair pty;
    const QByteArray one = TestData(128, 21);
    const QByteArray two = TestData(128, 22);
    QList<QByteArray> answers;
    PeerThread peer([&] {
        const int s = pty.slaveFd();
        if (FdReadFor(s, 1, 3000) != "C")
            return;
        FdWriteAll(s, XFrame(1, one, true));
        answers.append(FdReadFor(s, 2, 3000));
        // A start byte with the wrong number and other noise before the block.
        FdWriteAll(s, Bytes({SOH, 7, 0x55, EOT, 0x00}) + XFrame(2, two, true));
        answers.append(FdReadFor(s, 2, 3000));
        // An EOT without its complement is no end: the receiver times out and NAKs.
        FdWriteAll(s, Bytes({EOT, 0x00}));
        answers.append(FdReadFor(s, 2, 3000));
        FdWriteAll(s, Bytes({EOT, 0xFB}));
        answers.append(FdReadFor(s, 2, 3000));
    });
    FdByteStream line(pty.masterFd());
    TXModem2i x(&line);
    x.TimeDivisor = 10;
    ASSERT_TRUE(x.Open(NeverAbort));
    uint8_t buf[1024];
    ASSERT_EQ(x.ReadBlock(buf), 128);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 128), one);
    ASSERT_EQ(x.ReadBlock(buf), 128);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 128), two);
    EXPECT_EQ(x.ReadBlock(buf), 0);
    EXPECT_TRUE(x.Close(true));
    peer.Join();
    // Both blocks get ACK 0xF9. The junk header before block 2 is skipped. The EOT with 0x00 is no
    // end, so after the time-out it gets NAK 0xEA, and only EOT 0xFB gets the final ACK pair.
    const QList<QByteArray> expected = {Bytes({ACK, 0xF9}), Bytes({ACK, 0xF9}), Bytes({NAK, 0xEA}),
                                        Bytes({ACK, 0xF9})};
    EXPECT_EQ(answers, expected);
}

TEST(XModem2i, WaitsForCAndRefusesANakOpener)
{
    // The peer sends ten NAKs about 30 ms apart. This variant does not take NAK as the opening, so
    // Open succeeds only when a "C" follows within OpenTimeout.
    for (bool thenC : {false, true}) {
        PtyPair pty;
        PeerThread peer([&] {
            for (int i = 0; i < 10; ++i) {
                FdWriteAll(pty.slaveFd(), Bytes({NAK}));
                FdReadFor(pty.slaveFd(), 1, 30);
            }
            if (thenC)
                FdWriteAll(pty.slaveFd(), "C");
        });
        FdByteStream line(pty.masterFd());
        TXModem2i x(&line);
        x.DirectionRead = false;
        x.OpenTimeout = 1500;
        // CRCMode starts false so the check shows that the "C" is what switches it on.
        x.CRCMode = false;
        EXPECT_EQ(x.Open(NeverAbort), thenC);
        EXPECT_EQ(x.CRCMode, thenC);
        peer.Join();
    }
}

TEST(XModem2i, FailureIsReportedAndCancelled)
{
    struct Case
    {
        bool receiving;
        QByteArray written;
    };
    // In both directions a failed Close sends CAN with its complement 0xE7 and returns false.
    for (const Case& c : std::vector<Case>{{true, Bytes({CAN, 0xE7})}, {false, Bytes({CAN, 0xE7})}}) {
        PtyPair pty;
        FdByteStream line(pty.masterFd());
        TXModem2i x(&line);
        x.DirectionRead = c.receiving;
        EXPECT_FALSE(x.Close(false));
        EXPECT_EQ(Written(pty), c.written);
    }
    // A receiver that hears nothing sends eleven NAK pairs and gives up.
    PtyPair pty;
    FdByteStream line(pty.masterFd());
    TXModem2i x(&line);
    x.TimeDivisor = 50;
    uint8_t buf[1024];
    EXPECT_EQ(x.ReadBlock(buf), -1);
    // Eleven NAK pairs are the receiver's full count of tries before ReadBlock returns -1.
    EXPECT_EQ(Written(pty), Repeat(Bytes({NAK, 0xEA}), 11));
}

// ---------------------------------------------------------------------------

namespace {

// A logger on the newer USB framing that answers XMODEM as a receiver.
struct UsbReceiver
{
    // Each bulk write starts with a count byte, and only that many following bytes are payload.
    // pending joins these payloads until a whole frame or a lone EOT has arrived.
    QByteArray pending;
    QList<QByteArray> frames;

    void OnWrite(FakeUsbDevice& d, const QByteArray& piece)
    {
        pending += piece.mid(1, uint8_t(piece[0]));
        if (pending == Bytes({EOT})) {
            pending.clear();
            d.QueueRead(Bytes({ACK}));
        } else if (pending.size() >= 133) {
            frames.append(pending);
            pending.clear();
            d.QueueRead(Bytes({ACK}));
        }
    }
};

} // namespace

TEST(XModemUsb, SendsThroughCountedPiecesWithATrace)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZT55");
    TUsbCommClass usb(bus);
    int b = -1;
    usb.InitUsbBus(b);
    // The fake bus gets one device, which is then opened by the logger's vendor and product IDs.
    UsbDeviceHandle* h = usb.OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, 0);
    ASSERT_NE(h, nullptr);
    UsbReceiver receiver;
    dev->OnBulkWrite = [&](FakeUsbDevice& d, const QByteArray& p) { receiver.OnWrite(d, p); };
    // The queued "C" opens the transfer in CRC mode as soon as Open reads from the device.
    dev->QueueRead("C");

    QBuffer trace;
    trace.open(QIODevice::WriteOnly);
    UsbByteStream line(&usb, h);
    line.TraceFile = &trace;
    TXModem x(&line);
    x.DirectionRead = false;
    x.TimeDivisor = 10;
    const QByteArray data = TestData(300, 31);
    ASSERT_TRUE(x.Open(NeverAbort));
    for (int at = 0; at < 300; at += 128)
        EXPECT_EQ(x.WriteBlock(U8(data) + at, std::min(128, 300 - at)), std::min(128, 300 - at));
    EXPECT_TRUE(x.Close(true));

    ASSERT_EQ(receiver.frames.size(), 3);
    EXPECT_EQ(receiver.frames[2].mid(3, 128), data.mid(256) + QByteArray(84, '\0'));
    // 133 bytes go as one piece of 127 and one of 6.
    const auto writes = dev->Transfers('W');
    ASSERT_GE(writes.size(), 2);
    EXPECT_EQ(uint8_t(writes[0].Data[0]), 127);
    EXPECT_EQ(uint8_t(writes[1].Data[0]), 6);

    // Each transfer is traced as a time stamp, the direction, the bytes as they are and CR LF.
    const QString text = QString::fromLatin1(trace.data());
    // The pattern matches the date, the time with milliseconds and ">>" for a written transfer;
    // read transfers use "<<".
    const QRegularExpression entry(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} >> "));
    EXPECT_EQ(text.count(entry), 4); // three frames and the EOT
    EXPECT_TRUE(trace.data().contains(" << C\r\n"));
    for (const QByteArray& f : receiver.frames)
        EXPECT_TRUE(trace.data().contains(" >> " + f + "\r\n"));
    // The last traced transfer is the ACK (0x06) read back for the EOT.
    EXPECT_TRUE(trace.data().endsWith(" << \x06\r\n"));
}

TEST(XModemUsb, ReadAheadKeepsBytesBeyondTheFrame)
{
    FakeUsbBus bus;
    auto dev = bus.Add("ZT56");
    TUsbCommClass usb(bus);
    int b = -1;
    usb.InitUsbBus(b);
    UsbDeviceHandle* h = usb.OpenUSBDeviceByVIDPID(UsbLoggerVendorId, UsbLoggerProductId, 0);
    const QByteArray one = TestData(128, 41);
    // One bulk transfer brings the whole frame and the EOT behind it.
    dev->OnBulkWrite = [&](FakeUsbDevice& d, const QByteArray& p) {
        if (p.mid(1, uint8_t(p[0])) == "C")
            d.QueueRead(XFrame(1, one) + Bytes({EOT}));
    };
    TQueuedDialogService dialogs;
    // One OK answer is queued for a message box. The test expects exactly the overflow report,
    // shown while the EOT behind the frame still reaches the next ReadBlock, which returns 0.
    dialogs.MessageAnswers.enqueue(mrOk);
    UsbByteStream line(&usb, h);
    TXModem x(&line);
    x.TimeDivisor = 10;
    ASSERT_TRUE(x.Open(NeverAbort));
    uint8_t buf[1024];
    ASSERT_EQ(x.ReadBlock(buf), 128);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 128), one);
    EXPECT_EQ(x.ReadBlock(buf), 0);
    EXPECT_TRUE(x.Close(true));
    QStringList messages;
    for (const TMessageDlgRequest& m : dialogs.Messages)
        messages.append(m.Text);
    EXPECT_EQ(messages, QStringList{QStringLiteral("USB: Receive buffer overflow!!!")});
}
