// XMODEM against lrzsz (sx, rx) as the real peer over a pseudo-terminal pair.
#include "comm/XModem.h"

#include "LinePeer.h"
#include "support/PtyPair.h"
#include "support/PtyPeerProcess.h"
#include "support/TempDir.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const NoAbortFunc NoAbort = [] { return true; };

bool HaveLrzsz()
{
    return QFile::exists(QStringLiteral("/usr/bin/sx")) && QFile::exists(QStringLiteral("/usr/bin/rx"));
}

// Sends `data` piece by piece as the communication object does, timed for
// rx: rx empties its input right after each ACK, so an EOT sent at once may
// be lost there, and it acknowledges an EOT only after a second of silence,
// which the plain one-second EOT retry races with. The pause before the end
// and the longer EOT wait of the GSM setting keep clear of both.
struct SendResult
{
    bool blocksSent = false;
    bool endAcknowledged = false;
};
SendResult SendFile(TXModem& x, const QByteArray& data)
{
    SendResult r;
    if (!x.Open(NoAbort))
        return r;
    const int piece = x.Blocksize128 ? 128 : 1024;
    for (int at = 0; at < data.size(); at += piece) {
        const int n = std::min<int>(piece, int(data.size()) - at);
        if (x.WriteBlock(reinterpret_cast<const uint8_t*>(data.constData()) + at, n) != n) {
            x.Close(false);
            return r;
        }
    }
    r.blocksSent = true;
    QThread::msleep(300);
    x.GSMModemMode = true;
    r.endAcknowledged = x.Close(true);
    return r;
}

// Receives until the end; the blocks' sizes go to `sizes`.
bool ReceiveFile(TXModem& x, QByteArray& data, QList<int>* sizes = nullptr)
{
    if (!x.Open(NoAbort))
        return false;
    uint8_t block[1024];
    for (;;) {
        const int n = x.ReadBlock(block);
        if (n < 0) {
            x.Close(false);
            return false;
        }
        if (n == 0)
            return x.Close(true);
        data.append(reinterpret_cast<const char*>(block), n);
        if (sizes != nullptr)
            sizes->append(n);
    }
}

} // namespace

TEST(XModemLrzsz, SendsToRx)
{
    if (!HaveLrzsz())
        GTEST_SKIP() << "lrzsz is not installed";
    struct Case
    {
        QStringList rxArgs;
        bool block128;
        int size;
        bool crc;
    };
    const std::vector<Case> cases = {
        {{"-c"}, true, 300, true},
        {{}, true, 300, false}, // rx without -c opens with NAK: checksum mode
        {{"-c"}, false, 3000, true},
        {{"-c"}, true, 256, true}, // exact blocks: no padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rxArgs.join(' ').toStdString() + " size " + std::to_string(c.size));
        TestTempDir dir;
        PtyPair pty;
        SetLineSpeed(pty.slaveFd());
        ASSERT_TRUE(pty.ok());
        PtyPeerProcess rx;
        ASSERT_TRUE(rx.Start(QStringLiteral("/usr/bin/rx"), c.rxArgs + QStringList{"out.bin"}, pty.slaveFd(),
                             dir.path()));
        const QByteArray data = TestData(c.size);
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        x.DirectionRead = false;
        x.Blocksize128 = c.block128;
        // rx acknowledges the end only after a second of silence and may flush
        // that acknowledgement from the pty as it exits, so whether the end
        // was acknowledged is not checked against it (scripted peers do).
        const SendResult sent = SendFile(x, data);
        EXPECT_TRUE(sent.blocksSent);
        EXPECT_EQ(x.CRCMode, c.crc);
        EXPECT_EQ(rx.WaitFinished(20000), 0);
        // rx keeps the whole last block: our 0x00 padding shows up in the file.
        const int piece = c.block128 ? 128 : 1024;
        const int padded = (c.size + piece - 1) / piece * piece;
        EXPECT_EQ(dir.read(QStringLiteral("out.bin")), data + QByteArray(padded - c.size, '\0'));
    }
}

TEST(XModemLrzsz, ReceivesFromSx)
{
    if (!HaveLrzsz())
        GTEST_SKIP() << "lrzsz is not installed";
    struct Case
    {
        QStringList sxArgs;
        int size;
        bool expectLargeBlocks;
    };
    const std::vector<Case> cases = {
        {{}, 300, false},
        {{"-k"}, 2500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sxArgs.join(' ').toStdString() + " size " + std::to_string(c.size));
        TestTempDir dir;
        const QByteArray data = TestData(c.size, 7);
        ASSERT_TRUE(dir.write(QStringLiteral("in.bin"), data));
        PtyPair pty;
        SetLineSpeed(pty.slaveFd());
        PtyPeerProcess sx;
        ASSERT_TRUE(sx.Start(QStringLiteral("/usr/bin/sx"), c.sxArgs + QStringList{"in.bin"}, pty.slaveFd(),
                             dir.path()));
        FdByteStream line(pty.masterFd());
        TXModem x(&line);
        QByteArray got;
        QList<int> sizes;
        EXPECT_TRUE(ReceiveFile(x, got, &sizes));
        EXPECT_EQ(sx.WaitFinished(20000), 0);
        // sx pads its last block with 0x1A; the caller cuts the file to its length.
        EXPECT_EQ(got.left(c.size), data);
        EXPECT_EQ(got.mid(c.size), QByteArray(got.size() - c.size, '\x1A'));
        EXPECT_EQ(sizes.contains(1024), c.expectLargeBlocks);
    }
}

TEST(XModemLrzsz, RecoversFromASpoiltLine)
{
    if (!HaveLrzsz())
        GTEST_SKIP() << "lrzsz is not installed";
    // Receiving: bytes of the first three frames from sx are duplicated, dropped and garbled.
    {
        TestTempDir dir;
        const QByteArray data = TestData(700, 3);
        ASSERT_TRUE(dir.write(QStringLiteral("in.bin"), data));
        PtyPair pty;
        SetLineSpeed(pty.slaveFd());
        PtyPeerProcess sx;
        ASSERT_TRUE(sx.Start(QStringLiteral("/usr/bin/sx"), {"in.bin"}, pty.slaveFd(), dir.path()));
        FaultyLine line(pty.masterFd(),
                        {{40, FaultyLine::Duplicate},
                         {133 + 77, FaultyLine::Drop},
                         {266 + 5, FaultyLine::Garble},
                         {266 + 131, FaultyLine::Garble}},
                        {});
        TXModem x(&line);
        x.TimeDivisor = 4;
        QByteArray got;
        EXPECT_TRUE(ReceiveFile(x, got));
        EXPECT_EQ(sx.WaitFinished(20000), 0);
        EXPECT_EQ(got.left(data.size()), data);
    }
    // Sending: a data byte and a check byte garbled on the way to rx.
    {
        TestTempDir dir;
        const QByteArray data = TestData(500, 4);
        PtyPair pty;
        SetLineSpeed(pty.slaveFd());
        PtyPeerProcess rx;
        ASSERT_TRUE(rx.Start(QStringLiteral("/usr/bin/rx"), {"-c", "out.bin"}, pty.slaveFd(), dir.path()));
        FaultyLine line(pty.masterFd(), {},
                        {{133 + 60, FaultyLine::Garble}, {3 * 133 + 132, FaultyLine::Garble}});
        TXModem x(&line);
        x.DirectionRead = false;
        const SendResult sent = SendFile(x, data);
        EXPECT_TRUE(sent.blocksSent);
        EXPECT_EQ(rx.WaitFinished(20000), 0);
        EXPECT_EQ(dir.read(QStringLiteral("out.bin")).left(data.size()), data);
    }
}
