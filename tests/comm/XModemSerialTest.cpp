// XMODEM through the serial link layer's port object on a pseudo-terminal,
// the way the communication object runs it over a COM port.
#include "comm/XModem.h"

#include "LinePeer.h"
#include "platform/SerialPortMap.h"
#include "platform/Vport.h"
#include "support/PortMapOnly.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

using namespace xmodem;

namespace {

// One number chooses both the port-map entry and the identifier given to Vopen, so the two must
// match.
constexpr int PortNr = 9;

class XModemSerial : public ::testing::Test
{
protected:
    // PortNr must be mapped to the pty slave before Vopen, so that opening the COM identifier
    // opens the pty. Vopen returns a positive value on success and Vsetpar returns 0.
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        MapOnlyPort(PortNr, pty.slavePath());
        ASSERT_GT(port.Vopen(ComLinkIdentifier(PortNr, false)), 0);
        ASSERT_EQ(port.Vsetpar("FRAME=8N1,SPEED=115200"), 0);
    }
    void TearDown() override
    {
        port.Vclose();
        // The map is reached through Instance(), so its entry is cleared here; otherwise later
        // tests would still see it.
        platform::SerialPortMap::Instance().Reset();
    }

    PtyPair pty;
    Vport port;
};

} // namespace

TEST_F(XModemSerial, SendsAndReceivesThroughThePort)
{
    const QByteArray data = TestData(300, 61);
    // The peer receives three frames, then sends them back as a sender.
    QList<QByteArray> frames;
    // The peer first acts as a CRC receiver: it sends "C", keeps each 133-byte SOH frame and
    // acknowledges every frame and the EOT. Then it waits for the second object's "C" and replays
    // the same frames as a sender.
    PeerThread peer([&] {
        const int m = pty.masterFd();
        FdWriteAll(m, "C");
        for (;;) {
            const QByteArray start = FdReadFor(m, 1, 3000);
            if (start == QByteArray(1, char(SOH))) {
                frames.append(start + FdReadFor(m, 132, 3000));
                FdWriteAll(m, QByteArray(1, char(ACK)));
            } else {
                if (start == QByteArray(1, char(EOT)))
                    FdWriteAll(m, QByteArray(1, char(ACK)));
                break;
            }
        }
        if (FdReadFor(m, 1, 3000) != "C")
            return;
        for (const QByteArray& f : frames) {
            FdWriteAll(m, f);
            if (FdReadFor(m, 1, 3000) != QByteArray(1, char(ACK)))
                return;
        }
        FdWriteAll(m, QByteArray(1, char(EOT)));
        FdReadFor(m, 1, 3000);
    });

    // Both transfers share one byte stream. The sending object is destroyed before the receiving
    // one is made on the same port.
    VportByteStream line(&port);
    {
        TXModem x(&line);
        x.DirectionRead = false;
        ASSERT_TRUE(x.Open([] { return true; }));
        for (int at = 0; at < 300; at += 128) {
            const int n = std::min(128, 300 - at);
            EXPECT_EQ(x.WriteBlock(reinterpret_cast<const uint8_t*>(data.constData()) + at, n), n);
        }
        EXPECT_TRUE(x.Close(true));
    }
    QByteArray got;
    {
        TXModem x(&line);
        ASSERT_TRUE(x.Open([] { return true; }));
        uint8_t block[1024];
        int n = 0;
        while ((n = x.ReadBlock(block)) > 0)
            got.append(reinterpret_cast<const char*>(block), n);
        EXPECT_EQ(n, 0);
        EXPECT_TRUE(x.Close(true));
    }
    peer.Join();
    // 300 bytes go as 128, 128 and 44. The sender pads the last block with 84 zero bytes, and the
    // receiver hands back all 128 bytes of it.
    EXPECT_EQ(got, data + QByteArray(84, '\0'));
}
