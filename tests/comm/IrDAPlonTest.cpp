/*
 * Drives SelectIrDAPlonComPort and EnumerateIrDAPlon against a bus whose chip list the tests fill,
 * with simulated adapters behind pseudo-terminals. SetUp installs the fixture's FakeFtdiBus as the
 * global FtdiBus and TearDown clears it, so each test sees only the chips it appends. AddAdapter
 * ties three things together: a peer that answers the device and serial queries, a SerialPortMap
 * entry from its COM number to the pty, and a bus entry naming the same pty path. AnswerListWindow
 * must be armed before the selection call, because that call blocks in the list window while the
 * timer polls for it.
 */
#include "comm/IrDAPlon.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Product id of the chips that get probed; the chip listed under 0x04036015 in
// OtherChipsAndOtherDevicesAreNotCounted gets no probe.
constexpr quint32 FtdiIrDAId = 0x04036001;

// Open returns Reachable, so setting it false makes the whole search fail even when adapters are
// listed.
class FakeFtdiBus final : public TFtdiBus
{
public:
    bool Reachable = true;
    QList<TFtdiDevice> List;
    bool Open() override { return Reachable; }
    QList<TFtdiDevice> Devices() override { return List; }
};

// An adapter behind a pseudo-terminal that numbers itself as port comNr.
struct SimAdapter
{
    // The peer is scripted before Start so the first probe already gets an answer: the device
    // query returns the device name, the serial query echoes its command followed by the serial,
    // and any other line gets a question mark.
    SimAdapter(int comNr, const QByteArray& device, const QByteArray& serial) : peer(pty)
    {
        peer.RawScript["CK/DEVICE/"] = SimAnswer(device + "\r\n");
        peer.RawScript["CK/SN/"] = SimAnswer("CK/SN/" + serial + "\r\n");
        peer.DefaultAnswer = SimAnswer("?\r\n");
        peer.Start();
        platform::SerialPortMap::Instance().SetDevicePath(comNr, pty.slavePath());
    }
    PtyPair pty;
    TSimLogger peer;
};

class IrDAPlonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With auto-fill off the tests depend only on the mappings AddAdapter sets, so the chip on
        // an unmapped tty in UnreachableBusOrNoPortFindsNothing must be skipped.
        platform::SerialPortMap::Instance().SetAutoFill(false);
        FtdiBus = &bus;
    }
    void TearDown() override { FtdiBus = nullptr; }

    SimAdapter& AddAdapter(int comNr, const QByteArray& ftdiSerial,
                           const QByteArray& device = "ZAV IrDA-Plon V2.1",
                           const QByteArray& reportedSerial = "PLON0001")
    {
        // unique_ptr keeps each SimAdapter at a fixed address, so references returned earlier stay
        // valid when the vector grows.
        adapters.push_back(std::make_unique<SimAdapter>(comNr, device, reportedSerial));
        // The bus entry names the same pty slave path as the map entry, which is what lets the
        // chip be tied to its COM number.
        bus.List.append({0, FtdiIrDAId, ftdiSerial, "FT232R USB UART", adapters.back()->pty.slavePath()});
        return *adapters.back();
    }

    // Answers the list window once it shows (the probes before it pump
    // events as well): picks the row holding `text`, or closes the window
    // without a choice when `text` is empty.
    void AnswerListWindow(const QString& text)
    {
        // Heap-allocated and self-deleting because it must outlive this method: it fires while
        // SelectIrDAPlonComPort runs its window.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [this, text, timer] {
            TFrmUSBIrDAPlonSelect* w = FrmUSBIrDAPlonSelect;
            if (!w || !w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            for (int i = 0; i < w->ListBoxIrDAPlon->count(); ++i)
                shownLines << w->ListBoxIrDAPlon->item(i)->text();
            // Taken before any choice is made, so it reports the window's own preselection.
            firstSelected = w->ListBoxIrDAPlon->currentRow() == 0;
            if (text.isEmpty()) {
                w->reject();
                return;
            }
            // Exactly one hit is required: "COM: 12" matches one line of the two-adapter test,
            // while "SN:" would match both and fail.
            const auto found = w->ListBoxIrDAPlon->findItems(text, Qt::MatchContains);
            if (found.size() != 1) {
                ADD_FAILURE() << "no single line with " << text.toStdString();
                w->reject();
                return;
            }
            w->ListBoxIrDAPlon->setCurrentItem(found.first());
            w->ButOKClick();
        });
        timer->start(10);
    }

    FakeFtdiBus bus;
    std::vector<std::unique_ptr<SimAdapter>> adapters;
    QStringList shownLines;
    bool firstSelected = false;
    TQueuedDialogService dialogs;
};

} // namespace

TEST_F(IrDAPlonTest, OneAdapterGivesItsPortWithoutWindow)
{
    SimAdapter& a = AddAdapter(7, "ZV00A1B2");
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), 7);
    // Both queries in this order: a matching device answer is what leads on to the serial query.
    EXPECT_EQ(a.peer.Requests(), (QByteArrayList{"CK/DEVICE/", "CK/SN/"}));
    int count = 0;
    // count comes back through the reference and agrees with the number of nodes here.
    const TInfoNodeArray nodes = EnumerateIrDAPlon(bus, count);
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(nodes[0].CommPort, 7);
    EXPECT_EQ(nodes[0].ZAVSerialNo, "PLON0001");
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
}

TEST_F(IrDAPlonTest, TwoAdaptersAreListedSortedAndPicked)
{
    AddAdapter(12, "ZV0000B2", "ZAV IrDA-Plon", "PLON0002");
    AddAdapter(3, "ZV0000A1", "ZAV IrDA-Plon", "PLON0009");

    AnswerListWindow("COM: 12");
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), 12);
    // Each line holds the reported serial and the COM number; IrDAPlonLineComNr reads the number
    // back from such a line.
    EXPECT_EQ(shownLines, (QStringList{"  SN: PLON0002    COM: 12", "  SN: PLON0009    COM: 3"}));
    EXPECT_TRUE(firstSelected);

    shownLines.clear();
    // An empty text closes the window without a choice, which yields -1 although both lines were
    // shown.
    AnswerListWindow({});
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), -1);
    EXPECT_EQ(shownLines.size(), 2);
}

TEST_F(IrDAPlonTest, OtherChipsAndOtherDevicesAreNotCounted)
{
    SimAdapter& foreign = AddAdapter(4, "FT9XK2L1");
    // This device answer names another product, so its probe stops after the first query, as the
    // Requests check below shows.
    SimAdapter& other = AddAdapter(5, "ZV00C3D4", "ZAV ZelLink V1.0");
    // An FTDI chip of another product id is not probed either.
    bus.List.append({0, 0x04036015, "ZV00E5F6", "FT231X", QString()});
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), -1);
    // The chip listed under FT9XK2L1 is never probed: its peer receives no bytes at all.
    EXPECT_TRUE(foreign.peer.Received().isEmpty());
    EXPECT_EQ(other.peer.Requests(), QByteArrayList{"CK/DEVICE/"});
}

TEST_F(IrDAPlonTest, UnreachableBusOrNoPortFindsNothing)
{
    // A chip whose tty the map does not know is skipped.
    bus.List.append({0, FtdiIrDAId, "ZV00A1B2", "FT232R USB UART", QStringLiteral("/dev/nonexistent-tty")});
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), -1);
    // The adapter added after this would be found on a reachable bus; with Open failing the result
    // stays -1.
    bus.Reachable = false;
    AddAdapter(7, "ZV00A1B3");
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), -1);
}

TEST_F(IrDAPlonTest, ServiceModeListsEveryChip)
{
    // In service mode the selection also shows one plain message listing every chip: a probed
    // adapter with its bus serial, reported serial and COM, the other chip with its bus serial
    // alone.
    ServiceMode = true;
    AddAdapter(7, "ZV00A1B2");
    bus.List.append({0, FtdiIrDAId, "FT9XK2L1", "FT232R USB UART", QString()});
    EXPECT_EQ(SelectIrDAPlonComPort(nullptr), 7);
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_EQ(dialogs.PlainMessages[0], "ZV00A1B2     PLON0001    COM: 7\r\n\r\nFT9XK2L1\r\n\r\n");
}

TEST(IrDAPlonLine, ComNumberAfterItsMark)
{
    // The number after the COM mark is read whole, past two digits; lines without the mark, and
    // the empty line, give -1.
    EXPECT_EQ(IrDAPlonLineComNr("  SN: PLON0002    COM: 12"), 12);
    EXPECT_EQ(IrDAPlonLineComNr("  SN: X    COM: 256"), 256);
    EXPECT_EQ(IrDAPlonLineComNr("  SN: X"), -1);
    EXPECT_EQ(IrDAPlonLineComNr(""), -1);
}
