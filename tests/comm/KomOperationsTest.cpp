// The numbered logger operations through their common frame, against a
// simulated logger on a pseudo-terminal and without any peer where the
// frame must stop before a link is opened.
#include "KomTestFixture.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "support/QueuedDialogService.h"
#include "support/SimXModem.h"
#include "support/TempDir.h"

#include <mutex>

namespace {

// Builds a file image of size bytes from a fixed byte pattern, with the total size stored
// little-endian at offsets 22 to 25 and the value 28 at offset 26; e.g. 3000 is stored as B8 0B 00
// 00.
QByteArray ConfigFile(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 11 + 5) & 0xFF);
    for (int i = 0; i < 4; ++i)
        data[22 + i] = char((quint32(size) >> (8 * i)) & 0xFF);
    data[26] = 28;
    return data;
}

class KomOperationsTest : public KomPtyTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first so the port and window exist before their indexes are set;
        // every file the operations write lands in this test's own directory.
        KomPtyTest::SetUp();
        DataDir = dir.path() + u'/';
        DeviceType28Flag = true;
        window.ComIndex = PortNr - 1;
        window.BaudIndex = 4; // 19200 fixed
        kom->XModemTimeDivisor = 5;
    }
    // A Korvo that identifies itself.
    TSimLogger& Korvo()
    {
        TSimLogger& l = MakeLogger();
        l.Script["COMPILE"] = SimAnswer("V2.72.0 VIL\r\n");
        l.Script["DEVICE"] = SimAnswer("028/Korvo1000 V2.72\r\n");
        l.Script["TIME/GET"] = SimAnswer("20261212103000\r\n");
        l.Script["MAC/GET/"] = SimAnswer("00:11:22:33:44:55\r\n");
        return l;
    }

    TestTempDir dir;
};

} // namespace

TEST_F(KomOperationsTest, IdentifyLeavesDeviceStringAndLoggerClock)
{
    Korvo().Start();
    // Operation 3 returns the version answer, leaves the device line and the logger clock behind,
    // closes the port and clears the status panel.
    const QVariant result = kom->DoBrixKommunikation(3, {}, false);
    EXPECT_EQ(result.toByteArray(), "V2.72.0 VIL\r\n");
    EXPECT_EQ(kom->DeviceString, "028/Korvo1000 V2.72\r\n");
    EXPECT_NE(kom->KX1kDeviceDateTime, 0);
    EXPECT_NE(kom->KX1kDeviceDateTime, -9999999);
    EXPECT_FALSE(kom->PortIsOpen);
    EXPECT_TRUE(window.Panels[0].isEmpty());
}

TEST_F(KomOperationsTest, BusyIdentificationShowsOneMessageAndFails)
{
    TSimLogger& l = Korvo();
    // The wake-up's command test gets the version, the identification a propeller.
    l.Sequence["COMPILE"] = {SimAnswer("V2.72.0 VIL\r\n")};
    l.Script["COMPILE"] = SimAnswer("/\r\n");
    l.Start();
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    const QVariant result = kom->DoBrixKommunikation(3, {}, false);
    EXPECT_EQ(result.typeId(), QMetaType::Bool);
    EXPECT_FALSE(result.toBool());
    EXPECT_EQ(dialogs.Messages.size(), 1);
    // Two version queries: one in the wake-up's command test, one in the identification, which
    // fails on the busy answer and is not repeated.
    EXPECT_EQ(logger->Requests().count("CL/COMPILE"), 2);
}

TEST_F(KomOperationsTest, ReadConfigurationFillsFileAndWindowTexts)
{
    Korvo();
    const QByteArray data = ConfigFile(3000);
    logger->Script["PARAMETER/GET"] = SimAnswer("OK\r\n");
    // After answering PARAMETER/GET the logger sends the image by XModem on the pty master, so the
    // receive starts right after the OK.
    logger->AfterAnswer = [this, data](const QByteArray& line) {
        if (line == "PARAMETER/GET")
            SimXModemSend(pty.masterFd(), data, {});
    };
    logger->Start();
    EXPECT_TRUE(kom->DoBrixKommunikation(4, {}, false).toBool());
    // The image is stored as BRIXCNF.BIN in DataDir, and the window gets the version, the logger
    // time in day.month.year form and the MAC answer.
    EXPECT_EQ(dir.read("BRIXCNF.BIN"), data);
    EXPECT_EQ(window.DeviceInfo.value(TKomDeviceInfo::Version), "V2.72.0 VIL\r\n");
    EXPECT_EQ(window.DeviceInfo.value(TKomDeviceInfo::DateTime), "12.12.2026 10:30:00");
    EXPECT_EQ(window.DeviceInfo.value(TKomDeviceInfo::MACAddress), "00:11:22:33:44:55");
}

TEST_F(KomOperationsTest, WriteSendsStartCommandThenTheFile)
{
    struct Case
    {
        int aktion;
        bool serviceWithS;
        const char* start;
    };
    const Case cases[] = {
        {5, false, "CL/LOGGING/STARTC"},
        {5, true, "CL/LOGGING/STARTS"},
        {6, false, "CL/LOGGING/STARTS"},
    };
    const QByteArray data = ConfigFile(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The fixture is rebuilt for each case, so each gets a fresh directory, logger and port.
        TearDown();
        SetUp();
        ASSERT_TRUE(dir.write("BRIXCNF.BIN", data));
        Korvo();
        for (const char* start : {"LOGGING/STARTC", "LOGGING/STARTS", "BUSY/GET"})
            logger->Script[start] = SimAnswer("OK\r\n");
        logger->Script["PARAMETER/SET"] = SimAnswer("OK\r\n");
        // Collects what the logger receives after PARAMETER/SET, which must begin with the file's
        // bytes.
        ReceiveAfter("PARAMETER/SET");
        logger->Start();
        ServiceMode = c.serviceWithS;
        kom->FlagStartWithS = c.serviceWithS;
        EXPECT_TRUE(kom->DoBrixKommunikation(c.aktion, {}, false).toBool());
        EXPECT_TRUE(logger->Requests().contains(c.start));
        EXPECT_EQ(Received().left(data.size()), data);
        // The write consumes the flag: it is false afterwards whatever it was before.
        EXPECT_FALSE(kom->FlagStartWithS);
    }
}

TEST_F(KomOperationsTest, IPLinkStopsBeforeOpeningWithoutAddressOrForDump)
{
    struct Case
    {
        int aktion;
        QByteArrayList address;
        QString message;
    };
    // Operation 4 without an address gets the two-part no-address text; operation 31 (dump) is
    // refused on IP even with an address.
    const Case cases[] = {
        {4, {}, LangText(6741) + LangText(6935)},
        {31, {"10.0.0.1"}, QStringLiteral("Only RS232 direct or USB connection possible!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aktion);
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk);
        window.ConnectionTypeIndex = 3; // IP
        window.AddressLines = c.address;
        window.Panels[0] = "kept";
        // Both stop before any link opens: no port is open and the status panel keeps its text.
        EXPECT_FALSE(kom->DoBrixKommunikation(c.aktion, {}, false).toBool());
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.message);
        EXPECT_FALSE(kom->PortIsOpen);
        EXPECT_EQ(window.Panels[0], "kept");
    }
}

TEST_F(KomOperationsTest, AddressIsNormalisedIntoTheBox)
{
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    window.ConnectionTypeIndex = 3;
    window.AddressLines = {"  10.0.0.1  ", "b"};
    // The first address line is trimmed in the box, becomes the active address and is stored with
    // the other lines in PCIPAdr.
    kom->DoBrixKommunikation(31, {}, false);
    EXPECT_EQ(window.AddressLines[0], "10.0.0.1");
    EXPECT_EQ(kom->PCIPAdrAktiv, "10.0.0.1");
    EXPECT_EQ(PCIPAdr, (QByteArrayList{"10.0.0.1", "b"}));
}

TEST_F(KomOperationsTest, SilentLoggerGivesOneNotFoundMessage)
{
    // The logger answers only at 1200 while the window fixes 19200, so detection fails: one
    // message naming the expected model, no ErrorText, port closed.
    MakeLogger().Baudrate = 1200; // deaf at the chosen rate
    logger->Start();
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_FALSE(kom->DoBrixKommunikation(4, {}, false).toBool());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("Korvo")));
    EXPECT_TRUE(kom->ErrorText.isEmpty());
    EXPECT_FALSE(kom->PortIsOpen);
}

TEST_F(KomOperationsTest, WindowOperationsShowTheirWindowOnTheOpenLink)
{
    Korvo().Start();
    // Operations 1, 27 and 30 each ask the window to show its own operation window, in call order.
    for (int aktion : {1, 27, 30})
        kom->DoBrixKommunikation(aktion, {}, false);
    EXPECT_EQ(window.OperationWindows, (QList<int>{1, 27, 30}));
}
