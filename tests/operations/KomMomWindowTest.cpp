// The instantaneous and stored values window against the simulated loggers:
// rows over the block protocol, the service-mode check box, channel names
// from the loaded configuration, failures over HTTP, a closed or cut link
// and the phone book fed from the logger's station name.
#include "operations/KomMomWindow.h"
#include "OnlineLinkFixture.h"
#include "comm/PhoneBook.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"
#include "support/Op1ValueAnswer.h"
#include "support/WhenReady.h"
#include "support/ZavMlAnswer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace {

// Runs the window against a simulated logger behind an online link. Each test opens the serial or
// IP link itself before it builds the window. The block answers set here give every block test
// three stored channels, 0001 to 0003, whose cells read 1.00, 2.00 and 3.00, unless a test
// replaces an answer.
class KomMomWindowTest : public OnlineLinkTest
{
protected:
    void SetUp() override
    {
        OnlineLinkTest::SetUp();
        // This is the default device family for the block protocol tests; the Korvo test calls it
        // again with its own number before it opens the link.
        SetFamilyFlagsFromSelDeviceNo("025");
        // The answer to F0000 is what the window title check and the station match in
        // ChannelNamesOnlyFromTheSameStation rely on.
        logger->BlockAnswers["F0000"] = {SimOp1AnswerBlock("K01000012345K80025000250")};
        // The stored values answer; a test that puts an empty answer here makes the logger stay
        // silent on the stored request.
        logger->BlockAnswers["F0029G0000"] = {SimOp1AnswerBlock(SimOp1ValueAnswer(
            "10.12.26", "12:00:00",
            {SimOp1Channel("0001", "+00100", "110000"), SimOp1Channel("0002", "+00200", "110000"),
             SimOp1Channel("0003", "+00300", "110000")}))};
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down the link it used.
        w.reset();
        OnlineLinkTest::TearDown();
    }
    TKomMomWindow& Window()
    {
        // Each call builds a fresh window and destroys the one before it, so a reference from an
        // earlier call must not be used after the next call.
        w = std::make_unique<TKomMomWindow>(nullptr);
        return *w;
    }
    // The value text of a cell, without its time.
    static QByteArray CellValue(const QByteArray& cell) { return cell.left(14).trimmed(); }

    // The late Korvo: its stored value at once, the instantaneous one after LateMs.
    static constexpr int LateMs = 30000;
    static QByteArray LateStored()
    {
        // One channel, 0001, with stored value 1.25; this is the only row the cancel checks
        // expect.
        return ZavMlAnswer("0815", "Weir", "VT", {ZavMlChannel("0001", "Level", "m", "1.25")});
    }
    static QByteArray LateInst()
    {
        // Its 1.30 must never show after a cancel; only a later, unstalled reading may bring it.
        return ZavMlAnswer("0815", "Weir", "VInst", {ZavMlChannel("0001", "Level", "m", "1.30")});
    }
    // The user clicks Cancel once the logger was asked for the instantaneous
    // values; the reading ends by that click, not by the answer.
    void CancelWhenAsked(const std::function<bool()>& asked)
    {
        TKomMomWindow& mom = Window();
        mom.MyTimer->setInterval(0);
        mom.show();
        bool cancelEnabled = false;
        QElapsedTimer sinceCancel;
        QObject user; // goes before what its step captures
        // The step runs while ButRefreshClick below is still waiting. It returns false until the
        // logger has seen the instantaneous request, then clicks Cancel once.
        WhenReady(user, [&] {
            if (!asked())
                return false;
            // The enabled state is recorded before the click, proving that Cancel could be pressed
            // during the reading.
            cancelEnabled = mom.ButEnde->isEnabled();
            // The clock starts at the click, so the check below measures how long the window took
            // to stop after Cancel; it must stay under LateMs, 30000 ms.
            sinceCancel.start();
            QTest::mouseClick(mom.ButEnde, Qt::LeftButton);
            return true;
        });
        // Returns only after the reading has ended, which here means after the Cancel click inside
        // the step.
        mom.ButRefreshClick();
        EXPECT_TRUE(cancelEnabled);
        ASSERT_TRUE(sinceCancel.isValid());
        EXPECT_LT(sinceCancel.elapsed(), LateMs);
        // No instantaneous value came; the stored one stays.
        ASSERT_EQ(mom.Table.Rows.size(), 1);
        EXPECT_EQ(CellValue(mom.Table.Rows[0][2]), "1.25");
        EXPECT_TRUE(mom.Table.Rows[0][1].isEmpty());
        EXPECT_FALSE(mom.Busy());
        EXPECT_TRUE(mom.isVisible());
        EXPECT_TRUE(mom.ButRefresh->isEnabled());
        EXPECT_EQ(mom.ButEnde->text(), LangText(69));
        // The abort flag must be cleared again after the cancel; the HTTP test's second reading on
        // the same window depends on that.
        EXPECT_FALSE(kom->OP1AbbruchFlag);
        // A cancelled reading is no failure.
        EXPECT_TRUE(dialogs.PlainMessages.isEmpty()) << dialogs.PlainMessages.join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
    }

    // The current window, built by Window() and destroyed in TearDown.
    std::unique_ptr<TKomMomWindow> w;
};

} // namespace

// Rows are the union of the stored channels (0001 to 0003) and the instantaneous channels (0002,
// 0009, 0001), sorted by number. That gives 0003 no instantaneous value and 0009 no stored value;
// for example "+00222" reads as 2.22.
TEST_F(KomMomWindowTest, BlockProtocolRowsFollowTheChannels)
{
    // Channel 0002 comes first; 0009 was not in the stored answer.
    logger->BlockAnswers["F0017G0000"] = {
        SimOp1AnswerBlock(SimOp1ValueAnswer("10.12.26", "12:01:00",
                                            {SimOp1Channel("0002", "+00222"), SimOp1Channel("0009", "+00999"),
                                             SimOp1Channel("0001", "+00111")}))};
    OpenSerial();
    TKomMomWindow& mom = Window();
    mom.ButRefreshClick();

    ASSERT_EQ(mom.Table.Rows.size(), 4);
    const QByteArrayList labels{"0001", "0002", "0003", "0009"};
    const QByteArrayList inst{"1.11", "2.22", "", "9.99"};
    const QByteArrayList stored{"1.00", "2.00", "3.00", ""};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(mom.Table.Rows[r][0], labels[r]);
        EXPECT_EQ(CellValue(mom.Table.Rows[r][1]), inst[r]);
        EXPECT_EQ(CellValue(mom.Table.Rows[r][2]), stored[r]);
    }
    // The value is right-aligned in 14 characters, and two spaces separate it from the time.
    EXPECT_EQ(mom.Table.Rows[1][1].left(16), PadLeftCut("2.22", 14, ' ') + "  ");
    // The visible grid mirrors Table row for row.
    EXPECT_EQ(mom.StrGrid->rowCount(), 4);
    EXPECT_EQ(mom.StrGrid->item(1, 0)->text(), "0002");
    // The stored values (F0029G0000) are asked before the instantaneous ones (F0017G0000), and the
    // exchange opens and closes with "A".
    EXPECT_EQ(BlockRequests(), (QByteArrayList{"A", "S0001", "F0000", "F0029G0000", "F0017G0000", "A"}));
    EXPECT_TRUE(mom.windowTitle().endsWith(":  0000012345")) << mom.windowTitle().toStdString();
    EXPECT_FALSE(kom->ProtokollIsOpen);
    EXPECT_TRUE(mom.ButRefresh->isEnabled());
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
}

TEST_F(KomMomWindowTest, ServiceModeWithoutInstantaneousValues)
{
    // The check box only counts in service mode; with both set, the instantaneous request is never
    // sent.
    ServiceMode = true;
    OpenSerial();
    TKomMomWindow& mom = Window();
    mom.ChkBoxMOMohneInstValues->setChecked(true);
    mom.ButRefreshClick();
    EXPECT_TRUE(MomWithoutInstValues);
    ASSERT_EQ(mom.Table.Rows.size(), 3);
    for (const TMomRow& row : mom.Table.Rows) {
        EXPECT_TRUE(row[1].isEmpty());
        EXPECT_FALSE(row[2].isEmpty());
    }
    EXPECT_FALSE(BlockRequests().contains("F0017G0000"));
}

TEST_F(KomMomWindowTest, ChannelNamesOnlyFromTheSameStation)
{
    // An empty instantaneous answer leaves only the three stored rows.
    logger->BlockAnswers["F0017G0000"] = {SimOp1AnswerBlock(SimOp1ValueAnswer("10.12.26", "12:01:00", {}))};
    OpenSerial();
    // The first number matches the logger's station and the second does not; only the match may
    // lend channel 0002 its name.
    for (const QByteArray& stationNr : {QByteArray("0000012345"), QByteArray("0000099999")}) {
        SCOPED_TRACE(stationNr.toStdString());
        TTreeNodes tree;
        auto station = std::make_unique<TSystemFunc>();
        station->Nr = stationNr;
        TTreeNode* top = tree.AddObject(nullptr, "Station", std::move(station));
        auto channel = std::make_unique<TKanalFunc>();
        channel->Nr = "0002";
        channel->Name = "Level";
        tree.AddChildObject(top, "Level", std::move(channel));
        TKomMomWindow& mom = Window();
        // The window only borrows the tree; the tree is a local of this loop body.
        mom.FunctionTree = &tree;
        mom.ButRefreshClick();
        ASSERT_EQ(mom.Table.Rows.size(), 3);
        EXPECT_EQ(mom.Table.Rows[1][0], stationNr == "0000012345" ? "0002 / Level" : "0002");
        EXPECT_EQ(mom.Table.Rows[0][0], "0001");
        // The window is destroyed before the tree it points to goes out of scope.
        w.reset();
    }
}

TEST_F(KomMomWindowTest, SilentLoggerAndCancelledReading)
{
    // An empty answer is how the simulated logger stays silent.
    logger->BlockAnswers["F0017G0000"] = {QByteArray()}; // the logger stays silent
    OpenSerial();
    TKomMomWindow& mom = Window();
    // The end button cancels the running command; nothing is reported then.
    WhenReady(mom, [this, &mom] {
        if (!logger->Requests().contains("F0017G0000"))
            return false;
        mom.ButEnde->click();
        return true;
    });
    mom.ButRefreshClick();
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty()) << dialogs.PlainMessages.join(u'\n').toStdString();
    // Even after a cancel, the window still sends the closing "A".
    EXPECT_EQ(BlockRequests().back(), "A");
    EXPECT_FALSE(mom.Busy());
    EXPECT_EQ(CellValue(mom.Table.Rows[2][2]), "3.00");

    // A command without answer is reported when nobody cancelled.
    logger->BlockAnswers["F0029G0000"] = {QByteArray()};
    mom.ButRefreshClick();
    EXPECT_EQ(dialogs.PlainMessages, QStringList{LangText(5349) + " (" + LangText(5017) + "?)"});
    EXPECT_FALSE(kom->ProtokollIsOpen);
    EXPECT_FALSE(kom->OP1AbbruchFlag);
}

// A Korvo whose instantaneous values come half a minute late, on each road
// of the window: the user's Cancel ends the wait long before the answer.
TEST_F(KomMomWindowTest, CancelEndsTheWaitForALateKorvoAnswerOnASerialLine)
{
    // This switches to the Korvo device family, which reads its values through the LASTVALUES and
    // MOMVALUES scripts.
    SetFamilyFlagsFromSelDeviceNo("02800");
    logger->Script["LASTVALUES"] = SimAnswer(LateStored() + "DONE\r\n");
    // The instantaneous answer arrives only after LateMs ms.
    logger->Script["MOMVALUES"] = {{LateMs, LateInst() + "DONE\r\n"}};
    OpenSerial();
    CancelWhenAsked([this] { return logger->Requests().contains("CL/MOMVALUES"); });
}

TEST_F(KomMomWindowTest, CancelEndsTheWaitForALateKorvoAnswerOverHttp)
{
    OpenIP();
    ipLogger.SetPage("lastvalues.xml", SimHttpStatus(200, "OK", LateStored()));
    TSimHttpAnswer late = SimHttpStatus(200, "OK", LateInst());
    // The server holds the instantaneous page for LateMs ms before it answers.
    late.StallMs = LateMs;
    ipLogger.SetPage("getinstvalues.html", late);
    CancelWhenAsked([this] { return ipLogger.RequestedTargets().contains("getinstvalues.html"); });
    // The next reading gets its answer.
    ipLogger.SetPage("getinstvalues.html", SimHttpStatus(200, "OK", LateInst()));
    // This is the same window as the cancelled one, showing that the cancel left nothing in the
    // way of the next reading.
    w->ButRefreshClick();
    EXPECT_EQ(CellValue(w->Table.Rows[0][1]), "1.30");
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty()) << dialogs.PlainMessages.join(u'\n').toStdString();
}

TEST_F(KomMomWindowTest, ClosedAndCutLink)
{
    OpenSerial();
    TKomMomWindow& mom = Window();
    // With the link marked closed, the window only writes to its status bar and sends nothing.
    kom->VerbindungIsOpen = false;
    mom.ButRefreshClick();
    EXPECT_EQ(mom.StatusBar->currentMessage(), "!!! No more connection !!!");
    EXPECT_TRUE(logger->Requests().isEmpty());

    kom->VerbindungIsOpen = true;
    // The stored request stays unanswered, so the window is still waiting when the line is cut.
    logger->BlockAnswers["F0029G0000"] = {QByteArray()};
    WhenReady(mom, [this] {
        if (!logger->Requests().contains("F0029G0000"))
            return false;
        // Closing the pty master cuts the serial line under the running request.
        pty.closeMaster();
        return true;
    });
    // This answers the single message box that the lost line brings up.
    dialogs.MessageAnswers.enqueue(mrOk);
    mom.ButRefreshClick();
    EXPECT_FALSE(mom.Busy());
    EXPECT_TRUE(mom.ButRefresh->isEnabled());
    EXPECT_TRUE(mom.ButEnde->isEnabled());
    EXPECT_FALSE(kom->ProtokollIsOpen);
    // The lost line is named once.
    EXPECT_EQ(MessageTexts(), QStringList{LangText(8200)});
}

TEST_F(KomMomWindowTest, IPFailingInstantaneousPageKeepsStoredValues)
{
    OpenIP();
    ipLogger.SetPage("lastvalues.xml",
                     SimHttpStatus(200, "OK",
                                   ZavMlAnswer("0815", "Rain", "VT",
                                               {ZavMlChannel("0001", "Level", "m", "1.25"),
                                                ZavMlChannel("0002", "Temp", "", "0", "5")})));
    // A 500 status on the instantaneous page counts as a failed command, but the stored values
    // already read stay in the table.
    ipLogger.SetPage("getinstvalues.html", SimHttpStatus(500, "Internal", "busy"));
    TKomMomWindow& mom = Window();
    mom.ButRefreshClick();
    ASSERT_EQ(mom.Table.Rows.size(), 2);
    // The label is "number / name", with the unit in brackets only when one is given; channel 0002
    // has no unit and so no brackets.
    EXPECT_EQ(mom.Table.Rows[0][0], "0001 / Level [m]");
    EXPECT_EQ(CellValue(mom.Table.Rows[0][2]), "1.25");
    EXPECT_EQ(mom.Table.Rows[1][0], "0002 / Temp");
    // Channel 0002's fifth argument makes its stored cell read Err.05 instead of its value.
    EXPECT_EQ(CellValue(mom.Table.Rows[1][2]), "Err.05");
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    const QString shown = dialogs.PlainMessages[0];
    // The message begins like the one for a silent logger, then adds the HTTP response, whose body
    // "busy" must appear in it.
    EXPECT_TRUE(shown.startsWith(LangText(5349) + " (" + LangText(5017) + "?)\r\nError! Response: "))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("busy")) << shown.toStdString();
    // Each page is fetched once, the stored one first.
    EXPECT_EQ(IPTargets(), (QByteArrayList{"/lastvalues.xml", "/getinstvalues.html"}));
    EXPECT_TRUE(mom.ButEnde->isEnabled());
}

TEST_F(KomMomWindowTest, IPInstantaneousValuesFindTheirRows)
{
    OpenIP();
    ipLogger.SetPage("lastvalues.xml", SimHttpStatus(200, "OK",
                                                     ZavMlAnswer("0815", "Rain", "VT",
                                                                 {ZavMlChannel("0001", "A", "", "1"),
                                                                  ZavMlChannel("0002", "B", "", ""),
                                                                  ZavMlChannel("0003", "C", "", "3")})));
    ipLogger.SetPage("getinstvalues.html", SimHttpStatus(200, "OK",
                                                         ZavMlAnswer("0815", "Rain", "VInst",
                                                                     {ZavMlChannel("0003", "C", "", "33"),
                                                                      ZavMlChannel("0004", "D", "", "44"),
                                                                      ZavMlChannel("0001", "A", "", "")})));
    TKomMomWindow& mom = Window();
    // Channel 0004 is known only from the instantaneous page but still gets a row. Channel 0001's
    // empty instantaneous value leaves its cell empty, and the rows stay in number order although
    // the page lists 0003 first.
    mom.ButRefreshClick();
    // 0002 had no stored value: its label gave way to 0003.
    ASSERT_EQ(mom.Table.Rows.size(), 3);
    EXPECT_EQ(mom.Table.Rows[0][0], "0001 / A");
    EXPECT_EQ(mom.Table.Rows[1][0], "0003 / C");
    EXPECT_EQ(CellValue(mom.Table.Rows[1][1]), "33");
    EXPECT_EQ(mom.Table.Rows[2][0], "0004 / D");
    EXPECT_EQ(CellValue(mom.Table.Rows[2][1]), "44");
    EXPECT_TRUE(mom.Table.Rows[0][1].isEmpty());
}

// A station name "Rain<CR><LF>[X]" must not become a section of the phone book.
TEST_F(KomMomWindowTest, IPStationNameReachesThePhoneBookCleaned)
{
    OpenIP();
    ipLogger.SetPage("lastvalues.xml", SimHttpStatus(200, "OK",
                                                     ZavMlAnswer("0815", "Rain\r\n[X]", "VT",
                                                                 {ZavMlChannel("0001", "A", "", "1")})));
    // An empty instantaneous answer is enough; this test checks only the phone book.
    ipLogger.SetPage("getinstvalues.html", SimHttpStatus(200, "OK", ZavMlAnswer("0815", "", "VInst", {})));
    Window().ButRefreshClick();
    // The store reads the phone book written by the reading above.
    TPhoneBookIniFile store;
    // A single entry proves that the name's "[X]" did not start a section of its own.
    EXPECT_EQ(store.SLMsNr, QByteArrayList{"0815"});
    TPhoneBookRec rec;
    store.ReadPB("0815", rec);
    EXPECT_FALSE(rec.MsName.contains('\n'));
    QFile file(PhoneBookPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The raw file is checked as well, since a line starting with "[X]" would read as a section
    // header.
    EXPECT_FALSE(text.contains("\n[X]")) << text.constData();
}

TEST(MomValues, ClipboardTextSplitsValueAndTime)
{
    TMomTable table;
    // Inst and Stored cells hold the value and the time separated by spaces; the empty Stored cell
    // stays empty.
    table.Row(1) = {"0001 / Level", "          1.25  12:00:00", ""};
    const QByteArray text = MomTableClipboardText({"Sensor", "Inst", "Stored"}, table);
    // Each header text is followed by two tabs. A cell is split into value, tab, time, tab, while
    // an empty cell gives two tabs, so the row ends "12:00:00" plus three tabs.
    EXPECT_EQ(text, "Sensor\t\tInst\t\tStored\t\t\r\n0001 / Level\t\t1.25\t12:00:00\t\t\t\r\n");
}
