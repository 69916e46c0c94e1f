// The communication object's own state: status line, idle countdown, abort,
// port texts and the tables that map the main window's lists.
#include "comm/KomObj.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"

#include <gtest/gtest.h>

namespace {

class KomObjTest : public ::testing::Test
{
protected:
    // The window is attached before each test because the status-line methods write to its panels.
    void SetUp() override { kom.Window = &window; }

    TFakeKomWindow window;
    TKomObj kom;
};

} // namespace

// Constructing a TKomObj resets the shared modem globals, so the values set just before are gone;
// its port texts default to COM1 at 19200, 8N1.
TEST_F(KomObjTest, CreateDefaults)
{
    PCRufNr = {"123"};
    ATMdmInit = {"AT&F"};
    ATMdmFlowCtrl = 0;
    TKomObj fresh;
    EXPECT_TRUE(PCRufNr.isEmpty());
    EXPECT_EQ(ATMdmInit, QByteArrayList{"ATE0Q0V1S0=0"});
    EXPECT_EQ(ATMdmFlowCtrl, 1);
    EXPECT_EQ(ATMdmDialPrefix, "0W");
    EXPECT_EQ(CAPIDialPrefix, "0");
    EXPECT_EQ(PCOnlineTimeout, 60);
    EXPECT_EQ(fresh.ModemVerbindungsTimer, -1);
    EXPECT_EQ(fresh.BaudratePrefered, -1);
    QByteArray port, speed, frame;
    fresh.GetPortStrings(port, speed, frame);
    EXPECT_EQ(port + " " + speed + " " + frame, "COM1 19200 8N1");
}

TEST_F(KomObjTest, StatusLineMainTextAndDetail)
{
    // Level 1 sets the main text and level 2 replaces the detail after the "  -  " separator;
    // level 0 clears the panel whatever text it gets.
    kom.WriteStatusBarText("Reading", 1);
    kom.WriteStatusBarText("block 1", 2);
    EXPECT_EQ(window.Panels[0], "Reading  -  block 1");
    kom.WriteStatusBarText("block 2", 2);
    EXPECT_EQ(window.Panels[0], "Reading  -  block 2");
    kom.WriteStatusBarText("ignored", 0);
    EXPECT_EQ(window.Panels[0], "");
    // A detail on an empty panel stands alone; on a text without separator it is appended.
    kom.WriteStatusBarText("alone", 2);
    EXPECT_EQ(window.Panels[0], "alone");
    kom.WriteStatusBarText("more", 2);
    EXPECT_EQ(window.Panels[0], "alone  -  more");
}

TEST_F(KomObjTest, IdleCountdownReloadsOnlyWhileRunning)
{
    // The countdown reloads only while above 0: -1 (stopped) and 0 stay as they are; from 12 an
    // argument of 0 loads PCOnlineTimeout (45 here), any other argument is loaded as given (600).
    kom.RefreshModemVerbindungsTimer(600);
    EXPECT_EQ(kom.ModemVerbindungsTimer, -1);
    kom.ModemVerbindungsTimer = 0;
    kom.RefreshModemVerbindungsTimer(600);
    EXPECT_EQ(kom.ModemVerbindungsTimer, 0);
    kom.ModemVerbindungsTimer = 12;
    PCOnlineTimeout = 45;
    kom.RefreshModemVerbindungsTimer(0);
    EXPECT_EQ(kom.ModemVerbindungsTimer, 45);
    kom.RefreshModemVerbindungsTimer(600);
    EXPECT_EQ(kom.ModemVerbindungsTimer, 600);
}

TEST_F(KomObjTest, AbortStaysUntilTheNextOperation)
{
    // NoAbbruchFlag latches: once KomAbortFlag was seen it stays false after the flag is cleared,
    // until BreakFlag is reset.
    EXPECT_TRUE(kom.NoAbbruchFlag());
    KomAbortFlag = true;
    EXPECT_FALSE(kom.NoAbbruchFlag());
    KomAbortFlag = false;
    EXPECT_FALSE(kom.NoAbbruchFlag());
    kom.BreakFlag = false; // the next operation starts
    EXPECT_TRUE(kom.NoAbbruchFlag());
}

TEST_F(KomObjTest, PortTextsAndModelNames)
{
    kom.KomPar.Port.ComNr = 12;
    kom.KomPar.Port.Baudrate = 9600;
    kom.KomPar.Port.Datenbits = 7;
    kom.KomPar.Port.Parity = 'E';
    kom.KomPar.Port.Stopbits = 2;
    QByteArray port, speed, frame;
    kom.GetPortStrings(port, speed, frame);
    // The frame text is data bits, parity letter and stop bits: 7, 'E' and 2 give "7E2".
    EXPECT_EQ(port + " " + speed + " " + frame, "COM12 9600 7E2");

    const struct
    {
        int typ, sub;
        const char* name;
    } models[] = {{25, 0, "Brixomat"},  {27, 1, "Ruv"},        {27, 0, "Zelvane"},
                  {28, 1, "Korvo 500"}, {28, 0, "Korvo 1000"}, {26, 0, ""}};
    // The name depends on MsTypNr and, for types 27 and 28, on the sub-type; type 26 gives an
    // empty name.
    for (const auto& m : models) {
        kom.KomPar.MsTypNr = m.typ;
        kom.KomPar.MsTypNrSub = m.sub;
        EXPECT_EQ(kom.LoggerNameByMsTyp(), m.name) << m.typ << "/" << m.sub;
    }
}

TEST(KomTables, ConnectionListsPerFamily)
{
    const struct
    {
        int item;
        bool ip;
        int komTyp;
    } kinds[] = {{0, true, 0},  {1, true, 13},  {2, true, 14},  {3, true, 16},  {4, true, 18},
                 {5, true, 17}, {6, true, -1},  {1, false, 7},  {2, false, 15}, {3, false, 8},
                 {4, false, 9}, {5, false, 13}, {6, false, 14}, {7, false, -1}};
    // The same item index maps to a different type in each list: index 1 is 13 in the IP list but
    // 7 in the other; the entry past each list's end gives -1.
    for (const auto& k : kinds)
        EXPECT_EQ(KomTypByItemIndex(k.item, k.ip), k.komTyp) << k.item << (k.ip ? " ip" : " other");
    EXPECT_EQ(KomTypName(13), "AT-Modem/Adapter");
    EXPECT_EQ(KomTypName(18), "USB");

    // Index 8 gives 115200, or, with the second argument true, the last argument as given, e.g.
    // 4711; the third argument moves index 0 from 115200 to 19200 and index 1 from 1200 to 2400.
    EXPECT_EQ(BaudrateByItemIndex(0, true, false, 1), 115200);
    EXPECT_EQ(BaudrateByItemIndex(0, false, true, 1), 19200);
    EXPECT_EQ(BaudrateByItemIndex(1, false, false, 1), 1200);
    EXPECT_EQ(BaudrateByItemIndex(1, false, true, 1), 2400);
    EXPECT_EQ(BaudrateByItemIndex(8, false, false, 1), 115200);
    EXPECT_EQ(BaudrateByItemIndex(8, true, false, 4711), 4711);

    // A slot exists for (1, true) and (3, false), but (2, false) has none and gives -1.
    EXPECT_EQ(PCPortGroupSlot(1, true), 3);
    EXPECT_EQ(PCPortGroupSlot(3, false), 2);
    EXPECT_EQ(PCPortGroupSlot(2, false), -1);
}
