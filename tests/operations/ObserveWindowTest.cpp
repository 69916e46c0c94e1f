// The observer window against the simulated loggers: the channel list from
// the block-protocol configuration and from the IP logger's configuration
// page, the entry check, the stored values on both roads, the automatic
// refresh and a closed or cut link.
#include "operations/ObserveWindow.h"
#include "OnlineLinkFixture.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "support/Op1ValueAnswer.h"
#include "support/WhenReady.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Station 0000012345 "Station North" at 12.4 V; channel 0001 observable,
// unsigned, two decimals, "Level" in cm; 0002 observable with value change,
// signed, no decimals; 0003 without instantaneous value; a channel number
// of two characters gets no row.
const QByteArray ObserverConfig = "K01000012345"
                                  "K02000000000K99Station NK99orth     "
                                  "K13000124011"
                                  "K06100000001"
                                  "K02000000000K99Level    K02000100000K99cm       "
                                  "K10000000010K20000000002"
                                  "K06300000002K10000000000K20000000000"
                                  "K0610000  12K20000000001"
                                  "K06400000003K20000000002";

// The IP logger's configuration page. Channel 0001 has a module of another type ahead of its
// InstValue module, and that other module's observer flag is false. Channel 0002 gives its name
// and unit as character references, asks for seven decimals and sets adjustValue. The first
// ChannelConfiguration has no channelId.
const QByteArray XmlConfig =
    "<Configuration><General stationId=\"0815\" name=\"Rain\" batteryVoltage=\"12.6\"/>\r\n"
    "<ChannelConfigurations>\r\n"
    "<ChannelConfiguration name=\"NoId\" unit=\"x\" decimals=\"1\"><Module type=\"InstValue\">"
    "<InstValue observerEnabled=\"true\"/></Module></ChannelConfiguration>\r\n"
    "<ChannelConfiguration channelId=\"0001\" name=\"Level\" unit=\"m\" decimals=\"2\">"
    "<Module type=\"Other\"><InstValue observerEnabled=\"false\"/></Module>"
    "<Module type=\"InstValue\"><InstValue observerEnabled=\"true\" adjustValue=\"false\"/></Module>"
    "</ChannelConfiguration>\r\n"
    "<ChannelConfiguration channelId=\"0002\" name=\"T&#228;mp\" unit=\"&#176;C\" decimals=\"7\">"
    "<Module type=\"InstValue\"><InstValue observerEnabled=\"true\" adjustValue=\"true\" "
    "suppressInstValue=\"true\"/></Module></ChannelConfiguration>\r\n"
    "</ChannelConfigurations></Configuration>\r\n";

// Each test gets the block-protocol scripts for the configuration read (F0005), the step after it
// (F0015P100) and the instantaneous values of channels 0001 and 0002. Channel 0003 gets no value
// script, and the tests expect no request for it.
class ObserveWindowTest : public OnlineLinkTest
{
protected:
    void SetUp() override
    {
        OnlineLinkTest::SetUp();
        SetFamilyFlagsFromSelDeviceNo("025");
        logger->BlockAnswers["F0005"] = {SimOp1AnswerBlock(ObserverConfig)};
        // "*\r" is the plain acknowledgement; the store scripts below use the same answer for an
        // accepted value.
        logger->BlockAnswers["F0015P100"] = {"*\r"};
        // +01234 on a channel with two decimals is what the serial test expects to see as "12,34".
        logger->BlockAnswers["F0017G0001"] = {
            SimOp1AnswerBlock(SimOp1ValueAnswer("10.12.26", "12:00:00", {SimOp1Channel("0001", "+01234")}))};
        // The block test expects this answer to show as "---", which its comment calls error code
        // 10.
        logger->BlockAnswers["F0017G0002"] = {SimOp1AnswerBlock(
            SimOp1ValueAnswer("10.12.26", "12:00:00", {SimOp1Channel("0002", "-32758", "120000", '0')}))};
    }
    void TearDown() override
    {
        // The window goes first, so it is destroyed while the communication object it may use
        // still exists; the base then closes the link and clears KomObj.
        w.reset();
        OnlineLinkTest::TearDown();
    }
    // The window is built only when a test asks for it, after the scripts are set and the link is
    // open. A second call replaces the first window.
    TObserveWindow& Window()
    {
        w = std::make_unique<TObserveWindow>(nullptr);
        return *w;
    }
    // This counts exact matches among the lines the simulated logger received, so a request with
    // different parameters does not count.
    qsizetype Count(const QByteArray& request) const { return logger->Requests().count(request); }

    std::unique_ptr<TObserveWindow> w;
};

} // namespace

// The valid range is -327,50 to 327,67 for signed channels with two decimals and 0 to 65519 for
// unsigned ones. Above the top the check gives message 6522, below the bottom 6521. Text that is
// not a number, or is empty, counts as valid, with empty shown text and no message.
TEST(ObserverEntry, RangeAndDecimals)
{
    // DecimalSeparator is program-wide, so each test sets it before it compares shown texts.
    DecimalSeparator = ',';
    struct Case
    {
        QByteArray text;
        int kommaPos;
        bool unipolar;
        bool valid;
        QByteArray shown;
        // An expected id is matched with endsWith, because the message starts with the entered
        // text (as in "40000 " followed by text 6522).
        int messageId; // 0: none
    };
    const Case cases[] = {
        {"12,5", 2, false, true, "12,50", 0},
        {"327,67", 2, false, true, "327,67", 0},
        {"327,68", 2, false, false, "327,68", 6522},
        {"-327,50", 2, false, true, "-327,50", 0},
        {"-327,51", 2, false, false, "-327,51", 6521},
        {"65519", 0, true, true, "65519", 0},
        {"65520", 0, true, false, "65520", 6522},
        {"0", 0, true, true, "0", 0},
        {"-1", 0, true, false, "-1", 6521},
        // More than five decimals count as five.
        {"0,123456", 7, false, true, "0,12346", 0},
        {"0,32768", 9, false, false, "0,32768", 6522},
        {"abc", 2, false, true, "", 0},
        {"", 2, false, true, "", 0},
    };
    // SCOPED_TRACE labels a failure with the row's text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TObsEntryCheck check = ValidateObserverEntry(c.text, c.kommaPos, c.unipolar);
        EXPECT_EQ(check.Valid, c.valid);
        EXPECT_EQ(check.Text, c.shown);
        // A message is present exactly when the row expects an id.
        EXPECT_EQ(check.Message.isEmpty(), c.messageId == 0);
        if (c.messageId != 0) {
            EXPECT_TRUE(check.Message.endsWith(LangText(c.messageId))) << check.Message.toStdString();
        }
    }
}

// The logger form is a sign and five digits with the decimal point removed; the IP form is a
// dot-separated number. For example, "-0,05" becomes "-00005" and "-0.05".
TEST(ObserverEntry, ValueForTheLogger)
{
    DecimalSeparator = ',';
    const struct
    {
        const char* shown;
        const char* op1;
        const char* ip;
    } cases[] = {
        {"12,50", "+01250", "12.50"},
        // Five decimals: the leading zero must not push a digit out.
        {"0,12345", "+12345", "0.12345"},
        {"-0,05", "-00005", "-0.05"},
        {"0,00", "+00000", "0.00"},
        {"65519", "+65519", "65519"},
        {"-327,50", "-32750", "-327.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ObserverValueOP1(c.shown), c.op1) << c.shown;
        EXPECT_EQ(ObserverValueIP(c.shown), c.ip) << c.shown;
    }
}

// This is the serial road. The first timer tick reads the configuration and each listed channel's
// value in one dialogue, which "A" closes. Storing an edited value then writes it and reads the
// values again.
TEST_F(ObserveWindowTest, BlockProtocolListsReadsAndStores)
{
    DecimalSeparator = ',';
    // The store script for channel 0001 holds +01250, the logger form of "12,5" at two decimals.
    logger->BlockAnswers["F0016G0001P101W+01250"] = {"*\r"};
    OpenSerial();
    TObserveWindow& obs = Window();
    obs.MyTimerTimer(); // the first tick reads
    ASSERT_EQ(obs.ObsArray.size(), 3u);
    EXPECT_EQ(obs.LblMs->text(), "Station North  /  00012345");
    EXPECT_EQ(obs.LblPower->text(), "12.4 V");
    const TObsChannel& level = obs.ObsArray[0];
    EXPECT_EQ(level.LblNrName->text(), "Level  /  0001");
    EXPECT_EQ(level.LblDim->text(), "cm");
    // The configuration describes channel 0001 as unsigned with two decimals.
    EXPECT_TRUE(level.IsUnipolar);
    EXPECT_EQ(level.KommaPos, 2);
    EXPECT_FALSE(level.EditValue->isHidden());
    EXPECT_EQ(level.LblMomValue->text(), "12,34");
    EXPECT_FALSE(obs.ObsArray[1].IsUnipolar);
    EXPECT_EQ(obs.ObsArray[1].LblValueChanges->text(), "#");
    EXPECT_EQ(obs.ObsArray[1].LblMomValue->text(), "---"); // error code 10
    EXPECT_TRUE(obs.ObsArray[2].EditValue->isHidden());
    // Channel 0003 has no instantaneous value, so it gets a placeholder instead of a reading, no
    // edit field, and no F0017G0003 request.
    EXPECT_EQ(obs.ObsArray[2].LblMomValue->text(), "*.**");
    EXPECT_FALSE(obs.LblSsXch->isHidden());
    EXPECT_EQ(Count("F0017G0003"), 0);
    // BlockRequests leaves out the empty prompt answers, so this is the exact order: wake,
    // configuration, F0015P100, one value request per readable channel, then "A".
    EXPECT_EQ(BlockRequests(),
              (QByteArrayList{"S0001", "F0005", "F0015P100", "F0017G0001", "F0017G0002", "A"}));

    level.EditValue->setText("12,5");
    // The edit handler is what shows the store button.
    obs.ObsEditChange();
    EXPECT_FALSE(obs.ButStore->isHidden());
    obs.ButStoreClick();
    EXPECT_EQ(Count("F0016G0001P101W+01250"), 1);
    // An accepted value clears its edit.
    EXPECT_TRUE(level.EditValue->text().isEmpty());
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << MessageTexts().join(u'\n').toStdString();
    // A reading follows the store; the channel list is not read again.
    EXPECT_EQ(Count("F0005"), 1);
    EXPECT_EQ(Count("F0017G0001"), 2);
    // The protocol is closed again once the store and the reading after it are done.
    EXPECT_FALSE(kom->ProtokollIsOpen);
}

// Channel 0001's store is refused with "?". The user gets one message with the formatted value and
// text 6523, the edit keeps "1.00", and the name label turns red. Channel 0002's value is still
// sent and its edit cleared.
TEST_F(ObserveWindowTest, RefusedValueTurnsTheNameRedAndOthersAreSent)
{
    logger->BlockAnswers["F0016G0001P101W+00100"] = {"?\r"};
    logger->BlockAnswers["F0016G0002P001W+00007"] = {"*\r"};
    OpenSerial();
    TObserveWindow& obs = Window();
    // The refresh button loads the list without a timer tick.
    obs.ButRefreshClick();
    ASSERT_EQ(obs.ObsArray.size(), 3u);
    obs.ObsArray[0].EditValue->setText("1");
    obs.ObsArray[1].EditValue->setText("7");
    // One OK is queued for the single refusal message.
    dialogs.MessageAnswers.enqueue(mrOk);
    obs.ButStoreClick();
    EXPECT_EQ(MessageTexts(), QStringList{"1.00  " + LangText(6523)});
    EXPECT_EQ(obs.ObsArray[0].EditValue->text(), "1.00");
    EXPECT_EQ(obs.ObsArray[0].LblNrName->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(obs.ObsArray[1].EditValue->text().isEmpty());
    EXPECT_EQ(Count("F0016G0002P001W+00007"), 1);
}

// 40000 is beyond channel 0002's signed limit. Two messages appear, the limit and then text 6524,
// and no F0016 line at all is sent. The other channel has no entry here.
TEST_F(ObserveWindowTest, OutOfRangeEntryStoresNothing)
{
    OpenSerial();
    TObserveWindow& obs = Window();
    obs.ButRefreshClick();
    obs.ObsArray[1].EditValue->setText("40000");
    dialogs.MessageAnswers.enqueue(mrOk); // the limit
    dialogs.MessageAnswers.enqueue(mrOk); // nothing written
    obs.ButStoreClick();
    EXPECT_EQ(MessageTexts(), (QStringList{"40000 " + LangText(6522), LangText(6524)}));
    for (const QByteArray& line : logger->Requests())
        EXPECT_FALSE(line.startsWith("F0016")) << line.constData();
}

// Checking the box sets MyAutoCounter to 5, and the fifth tick reads. After each reading the next
// one comes forty ticks later. Once the user types, automatic reading is switched off and ticks
// read nothing.
TEST_F(ObserveWindowTest, AutomaticRefreshFollowsEachReadingUntilTyping)
{
    OpenSerial();
    TObserveWindow& obs = Window();
    obs.ButRefreshClick();
    ASSERT_EQ(Count("F0017G0001"), 1);
    // click() toggles the box and runs its handler, the same as a user's click.
    obs.ChkBoxAutoRead->click();
    EXPECT_EQ(obs.MyAutoCounter, 5);
    for (int i = 0; i < 5; ++i)
        obs.MyTimerTimer();
    EXPECT_EQ(Count("F0017G0001"), 2);
    // 4 s after that reading: 39 ticks read nothing, the 40th reads.
    for (int i = 0; i < 39; ++i)
        obs.MyTimerTimer();
    EXPECT_EQ(Count("F0017G0001"), 2);
    obs.MyTimerTimer();
    EXPECT_EQ(Count("F0017G0001"), 3);

    obs.ObsArray[0].EditValue->setText("1");
    obs.ObsEditChange();
    // Typing unchecks the box and also disables it, so automatic reading cannot be turned back on.
    EXPECT_FALSE(obs.ChkBoxAutoRead->isChecked());
    EXPECT_FALSE(obs.ChkBoxAutoRead->isEnabled());
    for (int i = 0; i < 100; ++i)
        obs.MyTimerTimer();
    EXPECT_EQ(Count("F0017G0001"), 3);
}

// With the connection flag false, a refresh only writes the status-bar message and sends nothing.
// The second half cuts the pseudo-terminal while the configuration is being read, and expects the
// window to end idle and usable with an empty list.
TEST_F(ObserveWindowTest, ClosedAndCutLink)
{
    OpenSerial();
    TObserveWindow& obs = Window();
    kom->VerbindungIsOpen = false;
    obs.ButRefreshClick();
    EXPECT_EQ(obs.MyStatusBar->currentMessage(), "!!! No more connection !!!");
    EXPECT_TRUE(logger->Requests().isEmpty());

    // The link goes while the channel list is read.
    kom->VerbindungIsOpen = true;
    // An empty answer leaves F0005 unanswered, so the read waits until the callback cuts the link.
    logger->BlockAnswers["F0005"] = {QByteArray()};
    // The callback returns false until the logger has seen F0005. It then closes the master side,
    // which ends the link during the read.
    WhenReady(obs, [this] {
        if (!logger->Requests().contains("F0005"))
            return false;
        pty.closeMaster();
        return true;
    });
    obs.ButRefreshClick();
    EXPECT_FALSE(obs.Busy());
    EXPECT_TRUE(obs.ButRefresh->isEnabled());
    EXPECT_TRUE(obs.ButEnde->isEnabled());
    EXPECT_TRUE(obs.ObsArray.empty());
    EXPECT_FALSE(kom->ProtokollIsOpen);
}

// This is the IP road. The configuration comes from xmlconfig.xml, the values from
// getinstvalues.html, and the store goes through terminal.html with command clsetobserver.
// Readings show with a dot even though DecimalSeparator is a comma.
TEST_F(ObserveWindowTest, IPListReadAndStore)
{
    DecimalSeparator = ',';
    OpenIP();
    // The pages are set after OpenIP; the fixture allows either order.
    ipLogger.SetPage("xmlconfig.xml", SimHttpStatus(200, "OK", XmlConfig));
    ipLogger.SetPage("terminal.html", SimHttpStatus(200, "OK", "done"));
    ipLogger.SetPage(
        "getinstvalues.html",
        SimHttpStatus(200, "OK",
                      "<ZAV-ML><StationData stationId=\"0815\">"
                      "<ChannelData channelId=\"0001\"><VInst t=\"2026-12-10T12:00:00\">1.25</VInst>"
                      "</ChannelData><ChannelData channelId=\"0002\"><VInst>7</VInst></ChannelData>"
                      "</StationData></ZAV-ML>"));
    TObserveWindow& obs = Window();
    obs.ButRefreshClick();
    ASSERT_EQ(obs.ObsArray.size(), 2u); // the element without channelId is left out
    // On this road the station line shows the id before the name, where the serial road shows the
    // name before the number.
    EXPECT_EQ(obs.LblMs->text(), "0815  /  Rain");
    EXPECT_EQ(obs.LblPower->text(), "12.6 V");
    EXPECT_EQ(obs.ObsArray[0].LblNrName->text(), "Level  /  0001");
    EXPECT_EQ(obs.ObsArray[0].LblMomValue->text(), "1.25");
    EXPECT_EQ(obs.ObsArray[0].KommaPos, 2);
    // adjustValue decides the value-change mark: false for 0001, true for 0002.
    EXPECT_FALSE(obs.ObsArray[0].ValueChanges);
    // The character references in the page come out as the decoded characters.
    EXPECT_EQ(obs.ObsArray[1].LblNrName->text(), QString::fromUtf8("Tämp  /  0002"));
    EXPECT_EQ(obs.ObsArray[1].LblDim->text(), QString::fromUtf8("°C"));
    EXPECT_TRUE(obs.ObsArray[1].ValueChanges);
    EXPECT_EQ(obs.ObsArray[1].LblMomValue->text(), "*.*****"); // decimals above 5 count as 5

    obs.ObsArray[0].EditValue->setText("12,5");
    obs.ButStoreClick();
    QByteArrayList targets = IPTargets();
    // "12,5" is sent as "12.50", with two decimals and mode 101, for channel 0001.
    EXPECT_TRUE(targets.contains("/terminal.html?command=clsetobserver&mode=101&value=12.50&channel=0001"))
        << targets.join('\n').constData();
    // No reading follows a store over IP.
    EXPECT_EQ(targets.count("/getinstvalues.html"), 1);
    // As on the serial road, a sent value clears its edit.
    EXPECT_TRUE(obs.ObsArray[0].EditValue->text().isEmpty());
}
