// The logger clock window on a chosen PC clock in a zone with daylight-
// saving time: the proposed time, the PC label, the picker edits, reading
// and setting the clock over serial and IP, and a closed link.
#include "operations/DateTimeWindow.h"
#include "OnlineLinkFixture.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "operations/OnlineTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// Each test builds the clock window on a PC clock it controls and a fixed Berlin zone, so the
// daylight-saving case and every second shown follow from the test's values, not the machine's
// clock.
class DateTimeWindowTest : public OnlineLinkTest
{
protected:
    void SetUp() override
    {
        OnlineLinkTest::SetUp();
        SetFamilyFlagsFromSelDeviceNo("025");
        // Offset 10000 gives the label "PC  (DST)" and offset 0 gives "PC  (MESZ)", as the first
        // test's cases check.
        LanguageOffset = 10000;
    }
    void TearDown() override
    {
        // The window goes first, before the base fixture tears down the link it was built on.
        w.reset();
        OnlineLinkTest::TearDown();
    }
    // The window on a PC clock that shows `utc` in Berlin.
    TDateTimeWindow& Window(const QDateTime& utc)
    {
        clock = utc;
        // Each call replaces the previous window. The lambda reads `clock` at every call, so a
        // test moves time by changing `clock` and then driving the timer.
        w = std::make_unique<TDateTimeWindow>(nullptr);
        w->Zone = QTimeZone("Europe/Berlin");
        w->PCClock = [this] { return clock; };
        return *w;
    }
    QDateTime Proposed() const
    {
        return QDateTime(w->DateTimePickerSetDTDate->date(), w->DateTimePickerSetDTTime->time());
    }
    static QString Shown(int y, int mo, int d, int h, int mi, int s)
    {
        // Builds the expected label from a day number plus the fraction of the day. For example,
        // 14:30:00 adds 52200 / 86400 ≈ 0.604 to the date.
        return DateTimeText(EncodeDate(y, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0);
    }

    QDateTime clock;
    std::unique_ptr<TDateTimeWindow> w;
};

// Berlin is UTC+2 in July and UTC+1 in January, so the two moments fall on either side of daylight
// saving.
const QDateTime Summer(QDate(2026, 7, 15), QTime(12, 0, 0), Qt::UTC); // 14:00 in Berlin
const QDateTime Winter(QDate(2026, 1, 15), QTime(12, 0, 0), Qt::UTC); // 13:00 in Berlin

} // namespace

TEST_F(DateTimeWindowTest, DaylightSavingCorrectionAndPCLabel)
{
    if (!QTimeZone("Europe/Berlin").isValid())
        GTEST_SKIP() << "no time zone data";
    // The answer is a fourteen-digit year-to-second stamp, which the label check below expects as
    // 15 March 2024, 14:30:00.
    logger->Script["TIME/GET"] = SimAnswer("20240315143000\r\n");
    OpenSerial();
    struct Case
    {
        QDateTime utc;
        int language;
        bool withPCTime;
        QTime proposed;
        const char* label;
        int correction;
    };
    // The proposal is the PC's local time less one second, and also less the daylight-saving hour
    // unless the PC-time box is ticked. Summer 14:00:00 gives 12:59:59, or 13:59:59 when ticked.
    // Winter 13:00:00, with no correction, gives 12:59:59.
    const Case cases[] = {
        {Summer, 10000, false, QTime(12, 59, 59), "PC  (DST)", -60},
        {Summer, 0, false, QTime(12, 59, 59), "PC  (MESZ)", -60},
        {Summer, 10000, true, QTime(13, 59, 59), "PC  (DST)", -60},
        {Winter, 10000, false, QTime(12, 59, 59), "PC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utc.toString().toStdString() + " " + std::to_string(c.language));
        LanguageOffset = c.language;
        ServiceMode = c.withPCTime;
        TDateTimeWindow& dt = Window(c.utc);
        dt.ChkBoxSetDTwithPCTime->setChecked(c.withPCTime);
        dt.ButRefreshClick();
        EXPECT_EQ(dt.SommerzeitKorrekturMinuten, c.correction);
        EXPECT_EQ(dt.LblSetDTPCZeitLbl->text(), c.label);
        EXPECT_EQ(Proposed().time(), c.proposed);
        EXPECT_EQ(dt.LblSetDTBrixZelZeit->text(), Shown(2024, 3, 15, 14, 30, 0));
        // The timer follows the PC clock without the second taken off.
        clock = clock.addSecs(10);
        dt.MyTimerTimer();
        // For example, 12:59:59 plus 11 s is 13:00:10, which is the summer PC time of 14:00:10
        // less the hour.
        EXPECT_EQ(Proposed().time(), c.proposed.addSecs(11));
    }
}

TEST_F(DateTimeWindowTest, PCTimeBehindByLinkAndInvalidAnswer)
{
    if (!QTimeZone("Europe/Berlin").isValid())
        GTEST_SKIP() << "no time zone data";
    logger->Script["TIME/GET"] = SimAnswer("20241345143000\r\n"); // month 13
    OpenSerial();
    TDateTimeWindow& dt = Window(Winter);
    dt.ButRefreshClick();
    EXPECT_EQ(dt.LblSetDTBrixZelZeit->text(), "???");
    EXPECT_EQ(dt.LblSetDTPCZeit->text(), Shown(2026, 1, 15, 12, 59, 59));
    // With a modem link marked active, the PC time shown drops one more second, to 12:59:58.
    kom->ModemVerbindungAktiv = true;
    dt.ButRefreshClick();
    EXPECT_EQ(dt.LblSetDTPCZeit->text(), Shown(2026, 1, 15, 12, 59, 58));
    EXPECT_TRUE(dt.ButRefresh->isEnabled());
}

TEST_F(DateTimeWindowTest, ClickIntoAPickerHoldsItUntilRefresh)
{
    logger->Script["TIME/GET"] = SimAnswer("20240315143000\r\n");
    OpenSerial();
    TDateTimeWindow& dt = Window(Winter);
    dt.ButRefreshClick();
    const QDateTime before = Proposed();
    // A press inside the time picker marks the proposal as being edited, so timer ticks stop
    // overwriting it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(dt.DateTimePickerSetDTTime, &press);
    EXPECT_TRUE(dt.SetDTEditing);
    clock = clock.addSecs(30);
    dt.MyTimerTimer();
    EXPECT_EQ(Proposed(), before);
    // Refresh ends the edit and proposes afresh from the clock, which is now 30 s on.
    dt.ButRefreshClick();
    EXPECT_FALSE(dt.SetDTEditing);
    EXPECT_EQ(Proposed(), before.addSecs(30));
}

TEST_F(DateTimeWindowTest, SettingSendsFourteenDigitsAndReadsBack)
{
    logger->Script["TIME/GET"] = SimAnswer("20260101070509\r\n");
    // The read answer repeats the stamp just set, so the read-back label shows the new time.
    logger->Script["TIME/SET/20260101070509"] = SimAnswer("OK\r\n");
    OpenSerial();
    TDateTimeWindow& dt = Window(Winter);
    dt.DateTimePickerSetDTDate->setDate(QDate(2026, 1, 1));
    dt.DateTimePickerSetDTTime->setTime(QTime(7, 5, 9));
    dt.ButSetDTClick();
    const QByteArrayList requests = logger->Requests();
    // The set request carries the pickers as fourteen digits behind the "CL/" prefix and is
    // followed at once by a read of the clock.
    EXPECT_EQ(requests, (QByteArrayList{"CL/TIME/SET/20260101070509", "CL/TIME/GET"}));
    EXPECT_EQ(dt.LblSetDTBrixZelZeit->text(), Shown(2026, 1, 1, 7, 5, 9));
}

TEST_F(DateTimeWindowTest, IPReadAndSet)
{
    OpenIP();
    ipLogger.SetPage("getdatetime.html",
                     SimHttpStatus(200, "OK", "<StationInfo time=\"2024-03-15T14:30:00\" name=\"x\"/>"));
    ipLogger.SetPage("setdatetime.html", SimHttpStatus(200, "OK", "OK"));
    TDateTimeWindow& dt = Window(Winter);
    dt.ButRefreshClick();
    EXPECT_EQ(dt.LblSetDTBrixZelZeit->text(), Shown(2024, 3, 15, 14, 30, 0));
    dt.DateTimePickerSetDTDate->setDate(QDate(2026, 1, 1));
    dt.DateTimePickerSetDTTime->setTime(QTime(7, 5, 9));
    dt.ButSetDTClick();
    // Over IP the same fourteen digits go out as the time parameter of the set page.
    EXPECT_TRUE(IPTargets().contains("/setdatetime.html?time=20260101070509"))
        << IPTargets().join('\n').constData();
}

TEST_F(DateTimeWindowTest, ClosedLinkSendsNothing)
{
    OpenSerial();
    TDateTimeWindow& dt = Window(Winter);
    // Only the link flag is cleared and the port stays open. Even so, the window sends nothing,
    // shows one message answered by the queued OK, and labels the logger time "---".
    kom->VerbindungIsOpen = false;
    dialogs.MessageAnswers.enqueue(mrOk);
    dt.ButRefreshClick();
    EXPECT_EQ(MessageTexts(), QStringList{"!!! No more connection !!!"});
    EXPECT_TRUE(logger->Requests().isEmpty());
    EXPECT_EQ(dt.LblSetDTBrixZelZeit->text(), "---");
}
