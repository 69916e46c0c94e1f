// The command language against a simulated logger on a serial line and a
// fake USB device.
#include "KomTestFixture.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "support/FakeUsb.h"
#include "support/QueuedDialogService.h"
#include "support/WhenReady.h"

#include <QTest>

namespace {

class BrixCommandTest : public KomPtyTest
{
protected:
    // A serial line up, with the logger answering from its script.
    void Connect()
    {
        OpenSerial();
        ASSERT_TRUE(kom->OpenVerbindung(false));
        logger->Start();
    }
};

} // namespace

TEST_F(BrixCommandTest, SimpleModeAndCollectedAnswers)
{
    MakeLogger();
    logger->Script["COMPILE"] = SimAnswer("V3.16 Brixomat\r\n");
    logger->Script["LOGGING/STARTC"] = SimAnswer("LOGGING/STARTC OK\r\n");
    logger->Script["DOIT"] = SimAnswer("BUSY\r\n");
    logger->Script["LOCKED"] = SimAnswer("Access denied!\r\n");
    logger->Script["BAD"] = SimAnswer("ERROR\r\n");
    Connect();

    struct Case
    {
        const char* command;
        bool collect;
        bool result;
        QByteArray answer;
    };
    const Case cases[] = {
        {"LOGGING/STARTC", false, true, "OK"},
        {"BAD", false, false, ""},
        {"BAD", true, false, "ERROR"},
        {"DOIT", false, false, "BUSY"},
        {"LOCKED", false, false, "ACCESS DENIED"},
        {"LOCKED", true, false, "ACCESS DENIED"},
        {"COMPILE", true, true, "V3.16 Brixomat\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.collect ? " collected" : " simple"));
        EXPECT_EQ(kom->BrixCommand(c.command, -1, -1, false, c.collect, "", 0), c.result);
        EXPECT_EQ(kom->BrixCommandErg, c.answer);
    }
    // An ERROR answer in simple mode counts as no answer: all three tries are
    // made; collected, "ERROR" ends the command after one.
    EXPECT_EQ(logger->Requests().count("CL/BAD"), 4);
}

TEST_F(BrixCommandTest, MultiLineModesAndEndString)
{
    MakeLogger();
    // Lines that must come too late are held until the command has returned;
    // the others come well within the windows (half a second after a line in
    // mode 1, a second in mode 3).
    // Mode 1: a second line may follow within half a second, a third is not waited for.
    logger->Script["INFO"] = {{0, "LINE1\r\n"}, {100, "LINE2\r\n"}, {0, "LINE3\r\n", true}};
    logger->Script["IPCONFIG"] = {{0, "IP 10.0.0.1\r\n"},
                                  {100, "MASK 255.0.0.0\r\n"},
                                  {100, "GW\r\n"},
                                  {100, "DONE\r\n"},
                                  {0, "LATE\r\n", true}};
    // Mode 3 without an end string waits longer than mode 1 would.
    logger->Script["LIST"] = {{0, "A\r\n"}, {650, "B\r\n"}, {0, "C\r\n", true}};
    Connect();

    EXPECT_TRUE(kom->BrixCommand("INFO", 1, 1500, false, true, "", 1));
    EXPECT_EQ(kom->BrixCommandErg, "LINE1\r\nLINE2\r\n");
    ASSERT_TRUE(logger->Release()); // the third line comes; the next command drops it

    // Mode 3 with an end string: everything up to the line with it.
    EXPECT_TRUE(kom->BrixCommand("IPCONFIG", 1, 1500, false, true, "DONE", 3));
    EXPECT_TRUE(kom->BrixCommandErg.startsWith("IP 10.0.0.1\r\nMASK 255.0.0.0\r\nGW\r\nDONE"));
    EXPECT_FALSE(kom->BrixCommandErg.contains("LATE"));
    ASSERT_TRUE(logger->Release());

    // Mode 3 without one: lines until a second passes without a line.
    EXPECT_TRUE(kom->BrixCommand("LIST", 1, 1500, false, true, "", 3));
    EXPECT_EQ(kom->BrixCommandErg, "A\r\nB\r\n");
    ASSERT_TRUE(logger->Release());
}

TEST_F(BrixCommandTest, EmptyCommandSendsOnlyCRAndWakeUpComesFirst)
{
    MakeLogger();
    logger->Script[""] = SimAnswer("*\r\n");
    DeviceType27Flag = true;
    Connect();

    EXPECT_TRUE(kom->BrixCommand("", 1, 500, true, true, "", 0));
    EXPECT_EQ(kom->BrixCommandErg, "*\r\n");
    const QByteArray sent = logger->Received();
    // CAN and its complement for the second family, "A" + CR, then the bare CR.
    EXPECT_EQ(sent, QByteArray("\x18\xE7") + "A\r" + "\r");
    EXPECT_EQ(logger->WakeBytes, 2);
}

TEST_F(BrixCommandTest, StatusTextMasksThePassword)
{
    MakeLogger();
    logger->Script["CODE1/SECRET7"] = SimAnswer("OK\r\n");
    Connect();
    EXPECT_TRUE(kom->BrixCommand("CODE1/SECRET7", 2, -1, false, false, "", 0));
    for (const QByteArray& shown : window.StatusHistory)
        EXPECT_FALSE(shown.contains("SECRET7")) << shown.toStdString();
    EXPECT_TRUE(window.StatusHistory.contains("CODE1/*******"));
    // The wire carries the password unchanged.
    EXPECT_TRUE(logger->Received().contains("CL/CODE1/SECRET7\r"));
}

TEST_F(BrixCommandTest, BusyAnswersAndTheirMessages)
{
    DeviceType27Flag = true; // Zelvane
    TQueuedDialogService dialogs;
    struct Case
    {
        const char* name;
        QByteArray answer;
        bool busy;
        int kind;
        QString text;
    };
    const Case cases[] = {
        {"busy", "BUSY\r\n", true, mtWarning, "Zelvane function not possible at the moment - BUSY!"},
        {"propeller", "|\r\n", true, mtError, "Zelvane function not possible at the moment!"},
        {"locked", "access denied", true, mtWarning, "ACCESS DENIED!\r\nEnter password!"},
        {"other", "?\r\n", false, mtError, "The command SLOT/INFO/ALL was not accepted!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kom->BrixCommandErg = c.answer;
        EXPECT_EQ(kom->CheckBrixCommandErgForBusyOrPropeller(), c.busy);
        dialogs.MessageAnswers.enqueue(mrOk);
        kom->BrixCommandError("SLOT/INFO/ALL");
        ASSERT_FALSE(dialogs.Messages.isEmpty());
        EXPECT_EQ(dialogs.Messages.last().Text, c.text);
        EXPECT_EQ(dialogs.Messages.last().Kind, c.kind);
    }
}

TEST(BrixCommandUsb, StxBlockGivesTheTextBetween)
{
    FakeUsbBus bus;
    auto logger = bus.Add("ZT0042");
    logger->OnBulkWrite = [](FakeUsbDevice& d, const QByteArray& piece) {
        if (piece.mid(1, uchar(piece[0])).contains("CL/COMPILE\r"))
            d.QueueRead("\x02V4.01 Korvo\x03\r\nOK\r\n");
    };
    TFakeKomWindow window;
    TKomObj kom;
    kom.Window = &window;
    kom.UsbBusInUse = &bus;
    kom.KomPar.Port.KomTyp = KomTypUSB;
    kom.DeriveKomTypFlags();
    ASSERT_TRUE(kom.OpenPort());
    ASSERT_TRUE(kom.OpenVerbindung(false));
    EXPECT_TRUE(kom.BrixCommand("COMPILE", -1, -1, false, true, "", 0));
    EXPECT_EQ(kom.BrixCommandErg, "V4.01 Korvo");
    kom.CloseVerbindung();
    kom.ClosePort();
    EXPECT_FALSE(logger->Open);
}

TEST_F(BrixCommandTest, WaitWhileBusyShowsTheLoggerOutputUntilItIsQuiet)
{
    MakeLogger();
    // Each busy line is let go once the one before it is shown, so no two
    // reach one read however the machine is loaded.
    logger->Script["ERASE/ALL"] = {
        {0, "OK\r\n"}, {0, "-\r\n", true}, {0, "Erasing block 7\r\n", true}, {0, "|\r\n", true}};
    Connect();
    ASSERT_TRUE(kom->BrixCommand("ERASE/ALL", 1, -1, false, false, "", 0));
    window.StatusHistory.clear();
    const QList<QByteArray> before = {"Waiting for end of command execution...",
                                      "Waiting for end of command execution...  -  -\r", "Erasing block 7\r"};
    int next = 0;
    bool released = true;
    QObject scope;
    WhenReady(scope, [&] {
        if (!window.StatusHistory.contains(before[next]))
            return false;
        released = released && logger->Release();
        return ++next == before.size();
    });
    kom->WaitWhileBusy();
    EXPECT_TRUE(released);
    EXPECT_EQ(next, before.size());
    const QList<QByteArray>& shown = window.StatusHistory;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), "Waiting for end of command execution...");
    // Short busy lines go in as detail, longer ones replace the main text.
    EXPECT_TRUE(shown.contains("Waiting for end of command execution...  -  -\r"));
    EXPECT_TRUE(shown.contains("Erasing block 7\r"));
    EXPECT_TRUE(shown.contains("Erasing block 7\r  -  |\r"));
    EXPECT_EQ(shown.last(), "");
}
