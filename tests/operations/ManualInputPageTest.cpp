// The manual-values page against the simulated logger: rows from
// "MANUALSENSOR.INI", values checked, formatted and stored, a refused value
// reported while the others are still sent, and the service-mode editor.
#include "operations/ManualInputPage.h"
#include "BubblerLinkFixture.h"
#include "app/FrmLP.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "operations/ManualInputValues.h"
#include "support/CaptionWalk.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>

namespace {

const QByteArray SensorIni = "[GENERAL]\r\n"
                             "CAPTION=Staff gauges\r\n"
                             "[Station_Standard]\r\n"
                             "CUSTOMER=River works\r\n"
                             "SENSOR01=1;Staff;;2;0;500\r\n"
                             "SENSOR02=2;Well;;1;-10;10\r\n"
                             "sensor03=-\r\n"
                             "SENSOR04=12;Gauge;;2;0;\r\n"
                             "SENSOR05=5;Rain;;7;0;100\r\n"
                             "SENSOR06=6;Temp;;1;-40;60\r\n";

// The main window's side of operation 21: the shown page sends.
class TManualKomWindow : public TBubblerKomWindow
{
public:
    // Sends through whatever page FrameManualInput points at; with no page shown the null check
    // makes the call do nothing.
    void KomManualInputSendData() override
    {
        if (FrameManualInput)
            FrameManualInput->ManualInput_SendData();
    }
};

// Each test gets a temporary data directory holding the sensor file, a dot as decimal separator
// and a window that routes operation 21 to the page; TearDown puts every changed global back.
class ManualInputPageTest : public BubblerLinkTest
{
protected:
    void SetUp() override
    {
        BubblerLinkTest::SetUp();
        // Without this window the link's operation 21 would not reach the page's
        // ManualInput_SendData.
        kom->Window = &manualWindow;
        // DataDir and DecimalSeparator are program-wide, so they are kept here and restored in
        // TearDown, or later tests would see this test's values.
        keptDataDir = DataDir;
        keptSeparator = DecimalSeparator;
        DecimalSeparator = '.';
        DataDir = dir.path() + u'/';
        ASSERT_TRUE(dir.write("ManualSensor.ini", SensorIni));
    }
    void TearDown() override
    {
        // Cleared before the page is destroyed, so the global never points at a freed page.
        FrameManualInput = nullptr;
        page.reset();
        DataDir = keptDataDir;
        DecimalSeparator = keptSeparator;
        // Two tests switch service mode on; it is reset so the next test starts with the editor
        // button hidden.
        ServiceMode = false;
        BubblerLinkTest::TearDown();
    }
    // Each call builds a fresh page, destroying the one before, and makes it the page
    // FrameManualInput names; the captions test relies on this to rebuild the page once per
    // language.
    TManualInputPage& Page()
    {
        page = std::make_unique<TManualInputPage>(nullptr);
        FrameManualInput = page.get();
        return *page;
    }
    // The user's values, stored at a time of yesterday.
    void Store(TManualInputPage& p, const QStringList& values)
    {
        // Only the first values.size() fields are set; the rest keep their text, so hidden or
        // later rows stay as they were.
        for (int i = 0; i < values.size(); ++i)
            p.EditW[i]->setText(values[i]);
        p.DateTimePickerDate->setDate(when.date());
        p.DateTimePickerTime->setTime(when.time());
        p.ButStoreClick();
    }
    // The request a stored value should produce, e.g. sensor "0001" with digits "+1250" gives
    // "F0024G0001W+1250M0" followed by the D…U… text of when.
    QByteArray StoreCommand(const char* sensor, const char* digits) const
    {
        return "F0024G" + QByteArray(sensor) + "W" + digits + "M0" + ManualDateTimeText(when);
    }
    // Keeps only the store requests, in the order the logger saw them and with repeats, so a
    // second try shows up as a duplicate.
    QByteArrayList StoreCommands() const
    {
        QByteArrayList commands;
        for (const QByteArray& r : logger->Requests())
            if (r.startsWith("F0024"))
                commands.append(r);
        return commands;
    }

    TManualKomWindow manualWindow;
    TestTempDir dir;
    std::unique_ptr<TManualInputPage> page;
    QString keptDataDir;
    char keptSeparator = '.';
    // Yesterday at 10:30 is never ahead of the clock, so the date limit leaves it unchanged; one
    // fixed value lets Store and StoreCommand agree.
    const QDateTime when{QDate::currentDate().addDays(-1), QTime(10, 30, 0)};
};

TEST_F(ManualInputPageTest, RowsFollowTheSensorLines)
{
    TManualInputPage& p = Page();
    // The file's caption is shown with a space on each side.
    EXPECT_EQ(p.GrpBoxManualInput->title(), " Staff gauges ");
    EXPECT_EQ(p.LblCustom->text(), "River works");
    // Row 3 is hidden by its "-"; the lowercase key is still read, as the service-mode test shows
    // when it gives that line real fields.
    const bool shown[] = {true, true, false, true, true, true};
    for (int i = 0; i < TManualInputPage::Rows; ++i) {
        EXPECT_EQ(p.LblW[i]->isVisibleTo(&p), shown[i]) << i;
        EXPECT_EQ(p.EditW[i]->isVisibleTo(&p), shown[i]) << i;
    }
    // The label shows the sensor number as written in the file, "12", not in the four-digit form
    // the store command uses.
    EXPECT_EQ(p.LblW[3]->text(), "12 / Gauge");
    // The editor button appears only in service mode.
    EXPECT_FALSE(p.ButEditIniFile->isVisibleTo(&p));
}

TEST_F(ManualInputPageTest, PickersFollowTheMainWindowsClockUntilTheUserEdits)
{
    // Without time zone data the Berlin offset cannot be applied, so the test is skipped rather
    // than failed.
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time zone data";
    InstallManualInputPage();
    TFrmLP main;
    DataDir = dir.path() + u'/'; // the main window's start-up sets its own
    main.PCZone = berlin;
    // 12:00:05 UTC; the pickers are expected to show the clock in the zone set above.
    main.PCClock = [] { return QDateTime(QDate(2026, 7, 15), QTime(12, 0, 5), QTimeZone::utc()); };
    main.Ctl<QAction>("MnuManualInput")->trigger();
    auto* p = dynamic_cast<TManualInputPage*>(FrameManualInput);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DateTimePickerDate, p->findChild<QDateEdit*>("DateTimePickerDate"));
    EXPECT_EQ(p->DateTimePickerTime, p->findChild<QTimeEdit*>("DateTimePickerTime"));
    const auto second = [&main] {
        for (int i = 0; i < 10; ++i)
            main.Timer1Timer();
    };
    // 14:00:05 in Berlin on summer time: one hour back.
    second();
    EXPECT_EQ(p->DateTimePickerDate->date(), QDate(2026, 7, 15));
    EXPECT_EQ(p->DateTimePickerTime->time(), QTime(13, 0, 5));
    // The clock wrote the pickers itself, so no user edit is recorded.
    EXPECT_FALSE(p->SetDTEditing);

    // The user's change keeps the clock off the pickers.
    main.show();
    // A key press needs real focus, which needs the window shown and active; the macro waits up to
    // five seconds for the platform to grant it.
    QApplication::setActiveWindow(&main);
    p->DateTimePickerTime->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(p->DateTimePickerTime->hasFocus(), 5000);
    // A step of the focused time section is a user edit and sets SetDTEditing.
    QTest::keyClick(p->DateTimePickerTime, Qt::Key_Up);
    EXPECT_TRUE(p->SetDTEditing);
    const QTime edited = p->DateTimePickerTime->time();
    EXPECT_NE(edited, QTime(13, 0, 5));
    // The clock moves five minutes on, yet the pickers must keep the user's time.
    main.PCClock = [] { return QDateTime(QDate(2026, 7, 15), QTime(12, 5, 0), QTimeZone::utc()); };
    second();
    EXPECT_EQ(p->DateTimePickerTime->time(), edited);
    // Ending the operation closes the page and leaves FrameManualInput null.
    main.ButBedienEnde->click();
    EXPECT_EQ(FrameManualInput, nullptr);
}

TEST_F(ManualInputPageTest, ValuesAreCheckedFormattedAndStored)
{
    StartLogger(0, [this](TSimSensorLogger& l) {
        l.BlockAnswers["F0000"] = {SimOp1Block("K0100001", 0, true, false)};
        // Only the first store of sensor 1 is answered "?", the refusal the page reports and tries
        // once more.
        l.BlockAnswers[StoreCommand("0001", "+1250")] = {"?\r"}; // refused
        l.BlockAnswers[StoreCommand("0012", "+12345600")] = {"*\r"};
        l.BlockAnswers[StoreCommand("0005", "+123457")] = {"*\r"};
        l.BlockAnswers[StoreCommand("0006", "-125")] = {"*\r"};
    });
    OpenLink();
    TManualInputPage& p = Page();
    // One answer for the single message box the refusal raises.
    dialogs.MessageAnswers.enqueue(mrOk);
    // Letters only are cleared and not sent; an empty field 6 sets no upper
    // limit. Store takes the values; operation 21 then sends them on the link.
    KomObj = nullptr;
    // Sensor 1 with two decimals gives "12.50" and digits "+1250"; "123456" on sensor 12, which
    // has no upper limit, gives "123456.00"; sensor 5's seven decimals give "1.23457"; sensor 6
    // with one decimal keeps "-12.5", sent as "-125".
    Store(p, {"12.5", "abc", "", "123456", "1.234567", "-12.5"});
    KomObj = kom.get();
    p.ManualInput_SendData();
    EXPECT_EQ(p.EditW[0]->text(), "12.50");
    EXPECT_EQ(p.EditW[1]->text(), "");
    EXPECT_EQ(p.EditW[3]->text(), "123456.00");
    EXPECT_EQ(p.EditW[4]->text(), "1.23457");
    EXPECT_EQ(p.EditW[5]->text(), "-12.5");
    EXPECT_EQ(StoreCommands().join(' ').toStdString(),
              // The refused value has its second try.
              (QByteArrayList{StoreCommand("0001", "+1250"), StoreCommand("0001", "+1250"),
                              StoreCommand("0012", "+12345600"), StoreCommand("0005", "+123457"),
                              StoreCommand("0006", "-125")})
                  .join(' ')
                  .toStdString());
    // The only message is text 5985 with its "~" replaced by the refused value as formatted.
    EXPECT_EQ(MessageTexts(), QStringList{LangText(5985).replace(u'~', "12.50")});
    // Once sending is over every row label is enabled.
    for (QLabel* l : p.LblW)
        EXPECT_TRUE(l->isEnabled());
    // Sending leaves the protocol closed.
    EXPECT_FALSE(kom->ProtokollIsOpen);
}

TEST_F(ManualInputPageTest, NothingIsSentForAValueOutOfItsLimitsOrADateAhead)
{
    StartLogger();
    OpenLink();
    TManualInputPage& p = Page();
    struct Row
    {
        QStringList values;
        QDate date;
        QList<int> texts; // the messages, in order
    };
    // "600" exceeds sensor 1's upper limit 500 and "-11" is below sensor 2's lower limit -10; each
    // gives its own message followed by 5987. All fields empty give 5988 and a date of tomorrow
    // gives 5989.
    const Row rows[] = {
        {{"600"}, when.date(), {5984, 5987}},
        {{"", "-11"}, when.date(), {5983, 5987}},
        {{}, when.date(), {5988}},
        {{"1"}, QDate::currentDate().addDays(1), {5989}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.values.join(',').toStdString());
        // Every field is cleared each round, so a value from the previous case cannot be stored
        // again.
        for (QLineEdit* e : p.EditW)
            e->clear();
        dialogs.Messages.clear();
        // One answer per expected message, so no message box waits for input.
        for (int i = 0; i < r.texts.size(); ++i)
            dialogs.MessageAnswers.enqueue(mrOk);
        for (int i = 0; i < r.values.size(); ++i)
            p.EditW[i]->setText(r.values[i]);
        p.DateTimePickerDate->setDate(r.date);
        p.DateTimePickerTime->setTime(when.time());
        p.ButStoreClick();
        const QStringList shown = MessageTexts();
        ASSERT_EQ(shown.size(), r.texts.size()) << shown.join('|').toStdString();
        for (int i = 0; i < r.texts.size(); ++i)
            EXPECT_TRUE(shown[i].endsWith(LangText(r.texts[i]))) << shown[i].toStdString();
    }
    // The date ahead was set back to today's end.
    EXPECT_EQ(p.DateTimePickerDate->date(), QDate::currentDate());
    EXPECT_EQ(p.DateTimePickerTime->time(), QTime(23, 59, 59));
    // No case may send a store request.
    EXPECT_TRUE(StoreCommands().isEmpty());
}

TEST_F(ManualInputPageTest, ServiceModeEditsTheIniFile)
{
    ServiceMode = true;
    TManualInputPage& p = Page();
    ASSERT_TRUE(p.ButEditIniFile->isVisibleTo(&p));
    // The first click opens the file's text in the editor and hides Store; the button then offers
    // to store the file.
    p.ButEditIniFile->click();
    EXPECT_TRUE(p.MemoEditIni->isVisibleTo(&p));
    EXPECT_FALSE(p.ButStore->isVisibleTo(&p));
    EXPECT_EQ(p.ButEditIniFile->text(), "Store  MANUALSENSOR.INI");
    EXPECT_TRUE(p.MemoEditIni->toPlainText().contains("SENSOR04=12;Gauge"));
    QString text = p.MemoEditIni->toPlainText();
    text.replace("sensor03=-", "sensor03=3;Pond;;0;0;9");
    p.MemoEditIni->setPlainText(text);
    // The second click writes the editor's text to the file and rebuilds the rows from it.
    p.ButEditIniFile->click();
    EXPECT_FALSE(p.MemoEditIni->isVisibleTo(&p));
    EXPECT_TRUE(p.ButStore->isVisibleTo(&p));
    EXPECT_EQ(p.ButEditIniFile->text(), "Edit  MANUALSENSOR.INI");
    EXPECT_TRUE(p.LblW[2]->isVisibleTo(&p));
    EXPECT_EQ(p.LblW[2]->text(), "3 / Pond");
    QFile f(dir.file("ManualSensor.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file on disk keeps CRLF line endings.
    EXPECT_TRUE(f.readAll().contains("sensor03=3;Pond;;0;0;9\r\n"));
}

// In each language the captions come from the text table and none is cut
// (service mode, so that the editor's button shows; without a caption in the
// file the group box takes its own).
class ManualInputPageCaptions : public ManualInputPageTest
{
};

TEST_F(ManualInputPageCaptions, CaptionsInEveryLanguage)
{
    // With no CAPTION the group box has to take its title from the text table, so that title is
    // checked too.
    ASSERT_TRUE(dir.write("ManualSensor.ini", QByteArray(SensorIni).replace("CAPTION=Staff gauges", "")));
    ServiceMode = true;
    // Kept so the language offset is restored after the loop.
    const int kept = LanguageOffset;
    // Texts from the file and the file's name.
    const QSet<QString> fromFile = {"LblCustom", "LblW1", "LblW2",         "LblW4",
                                    "LblW5",     "LblW6", "ButEditIniFile"};
    // Each language's texts start at its own offset of 10000.
    for (int language : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(language);
        LanguageOffset = language;
        TManualInputPage& p = Page();
        // The page is shown and events are processed before the captions are checked for cuts.
        p.show();
        QApplication::processEvents();
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
        const QStringList untranslated = lexicon.Unexplained(&p, fromFile);
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
        const QStringList cut = CutCaptions(&p, fromFile);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    LanguageOffset = kept;
}

} // namespace
