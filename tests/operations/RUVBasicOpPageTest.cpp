// The bubbler basic-operation page on the main window: what it reads out of
// the blocks, what it writes back, the new-level line and its check.
#include "RuvPageFixture.h"
#include "app/ModalDriver.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/FuncFrame.h"
#include "operations/FrmRUVBasicOpFrame.h"
#include "operations/FrmRUVBasicOpVEK.h"
#include "support/CaptionWalk.h"

#include <QApplication>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// ValueNr1 5 appears as output row 1 and pressure unit row 1 (psi). The pressure-unit combo is
// visible, and the level-unit and mode combos are hidden. Switching to level in cm writes ValueNr1
// 2, "cm" and zero decimals. The purge channel gets an empty dimension with zero decimals, and its
// recorder keeps mode 10.
TEST_F(RuvPageTest, PressureInPsiIsReadAndLevelInCmWrittenBack)
{
    TRuvConfigOptions o;
    o.ValueNr1 = 5;
    TRUVBasicOpPage& page = ShowRuv(o);
    EXPECT_EQ(page.EditSysNr->text(), "0000004711");
    EXPECT_EQ(page.EditSysName->text(), "Weir");
    EXPECT_EQ(page.EditKanalNr->text(), "0001");
    EXPECT_EQ(page.EditKanalName->text(), "Level");
    EXPECT_EQ(page.CmbBoxSsSDIAusgabeTyp->currentIndex(), 1);
    EXPECT_EQ(page.CmbBoxSsSDIUnitDruck->currentIndex(), 1);
    EXPECT_TRUE(page.CmbBoxSsSDIUnitDruck->isVisibleTo(&page));
    EXPECT_FALSE(page.CmbBoxSsSDIUnitPegel->isVisibleTo(&page));
    EXPECT_FALSE(page.CmbBoxSsSDIMessMode->isVisibleTo(&page));
    EXPECT_EQ(page.GroupBoxDruck->title(), u' ' + LangText(6504) + u' ');
    EXPECT_EQ(page.LblWertNeuUnit->text(), "psi");
    EXPECT_EQ(page.LblWert->text(), LangText(5178));
    // Intervals are shown as hh:mm:ss.
    EXPECT_EQ(page.CmbBoxTaktIntervall->currentText(), "00:01:00");
    EXPECT_EQ(page.CmbBoxStoreIntervall->currentText(), "00:15:00");
    EXPECT_TRUE(page.CmbBoxStoreIntervall->isEnabled());
    // Reading is no change of the user's.
    EXPECT_FALSE(w->BrixParamsChanged);

    // Pick goes through the user-change path, because afterwards BrixParamsChanged is set.
    Pick(page.CmbBoxSsSDIAusgabeTyp, 0);
    Pick(page.CmbBoxSsSDIUnitPegel, 1);
    EXPECT_TRUE(w->BrixParamsChanged);
    EXPECT_EQ(page.LblKanalNachkommas2->text(), "0");
    EXPECT_EQ(page.LblWertNeuUnit->text(), "cm");
    EXPECT_FALSE(page.ButReadMom->isEnabled());
    // BasicOpWrite copies the page into the blocks of config and returns true on success.
    ASSERT_TRUE(page.BasicOpWrite());
    EXPECT_EQ(config.Recorder->ValueNr1, 2);
    EXPECT_EQ(config.Recorder->MeasurementMode, 0);
    EXPECT_EQ(config.Level->Dimension, "cm");
    EXPECT_EQ(config.Level->Nachkommas, 0);
    EXPECT_EQ(config.Purge->Dimension, "");
    EXPECT_EQ(config.Purge->Nachkommas, 0);
    EXPECT_EQ(config.PurgeRecorder->MeasurementMode, 10);
}

// On write, a channel number of 0000 does not reach the block, which ends with 0001. The slash and
// the leading space leave the station name, and '*' leaves the channel name.
TEST_F(RuvPageTest, StationAndChannelEditsAreCleanedOnWrite)
{
    TRUVBasicOpPage& page = ShowRuv();
    page.EditSysName->setText(" North/Weir ");
    page.EditKanalNr->setText("0000");
    page.EditKanalName->setText("Lev*el");
    ASSERT_TRUE(page.BasicOpWrite());
    EXPECT_EQ(config.Level->Nr, "0001");
    EXPECT_FALSE(config.Station->Name.contains('/'));
    EXPECT_FALSE(config.Station->Name.startsWith(' '));
    EXPECT_FALSE(config.Level->Name.contains('*'));
}

// Rows: with a scaling block and no modem the new-value line is enabled; without a scaling block,
// or over a modem link, it is disabled. The checkbox always starts unchecked and its entry field
// disabled.
TEST_F(RuvPageTest, NewValueLineNeedsAScalingBlockAndNoModem)
{
    struct Row
    {
        bool scaling, modem, enabled;
    };
    for (const Row r : {Row{true, false, true}, Row{false, false, false}, Row{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << r.scaling << r.modem);
        KomObj->ModemVerbindungAktiv = r.modem;
        TRuvConfigOptions o;
        o.Scaling = r.scaling;
        TRUVBasicOpPage& page = ShowRuv(o);
        // The modem flag is set only while the page is built, so the state comes from that moment;
        // clearing it keeps it out of the next row and test.
        KomObj->ModemVerbindungAktiv = false;
        EXPECT_EQ(page.ChkBoxWertNeuDruck->isEnabled(), r.enabled);
        EXPECT_EQ(page.LblWert->isEnabled(), r.enabled);
        EXPECT_EQ(page.LblWertNeuUnit->isEnabled(), r.enabled);
        EXPECT_FALSE(page.ChkBoxWertNeuDruck->isChecked());
        EXPECT_FALSE(page.MaskEditWertNeuDruck->isEnabled());
    }
}

// 30 s is not in the combo, so the write leaves the cycle as it was. Afterwards a 5-minute storage
// with a 1-minute cycle is accepted, while picking a 10-minute cycle raises storage to 10 minutes.
// Both blocks then get 600.
TEST_F(RuvPageTest, SampleIntervalIsAtLeastAMinuteAndStorageNotShorter)
{
    TRuvConfigOptions o;
    o.CycleSeconds = 30;
    TRUVBasicOpPage& page = ShowRuv(o);
    // 30 s is no item of the bubbler's list.
    EXPECT_EQ(page.CmbBoxTaktIntervall->currentIndex(), -1);
    // Written unchanged, the block keeps its own interval.
    ASSERT_TRUE(page.BasicOpWrite());
    EXPECT_EQ(config.Cycle->Intervall, 30);

    Pick(page.CmbBoxStoreIntervall, "00:05:00");
    EXPECT_EQ(page.CmbBoxTaktIntervall->currentText(), "00:01:00");
    EXPECT_TRUE(w->BrixParamsChanged);
    Pick(page.CmbBoxTaktIntervall, "00:10:00");
    EXPECT_EQ(page.CmbBoxStoreIntervall->currentText(), "00:10:00");
    ASSERT_TRUE(page.BasicOpWrite());
    EXPECT_EQ(config.Cycle->Intervall, 600);
    EXPECT_EQ(config.Mean->Intervall, 600);
}

// DisableForm and EnableForm on the main window reach the page's four buttons.
TEST_F(RuvPageTest, MainWindowLockDisablesTheButtons)
{
    TRUVBasicOpPage& page = ShowRuv();
    EXPECT_TRUE(page.ButCBS->isEnabled());
    w->DisableForm();
    for (QPushButton* b : {page.ButCBS, page.ButCommunication, page.ButSetDT, page.ButReadMom})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    w->EnableForm();
    EXPECT_TRUE(page.ButCBS->isEnabled());
}

// The new level is checked and formatted with the decimals of the unit it
// is entered in, and only a valid one resets the scaling for the adjustment.
TEST_F(RuvPageTest, NewLevelIsCheckedInTheSelectedUnit)
{
    // Unit row 1 has no decimals and accepts up to 32767; row 0 has three (1.5 becomes 1.500, 40
    // is over, -33 is under); row 2 has two (327.5 becomes 327.50).
    struct Row
    {
        int unit; // level combo row
        const char* text;
        const char* pending; // "" refused
        int limitText;       // 6521/6522 or 0
    };
    const Row rows[] = {
        {1, "500", "0001500", 0},      {1, "32767", "000132767", 0},
        {1, "32768", "", 6522},        {0, "1.5", "00011.500", 0},
        {0, "40", "", 6522},           {0, "-33", "", 6521},
        {2, "327.5", "0001327.50", 0}, {0, "abc", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TRUVBasicOpPage& page = ShowRuv();
        // Cleared first, so a string left over from showing the page cannot satisfy the check.
        page.SDIWertAenderungStr.clear();
        Pick(page.CmbBoxSsSDIUnitPegel, r.unit);
        EnterNewLevel(page, r.text);
        TQueuedDialogService dialogs;
        // Up to two messages can come: a limit message and then text 5185.
        dialogs.MessageAnswers << mrOk << mrOk;
        ASSERT_TRUE(page.BasicOpWrite());
        // The pending string is the channel number followed by the formatted value. For example,
        // "1.5" in row 0 gives "0001" + "1.500" = "00011.500".
        EXPECT_EQ(page.SDIWertAenderungStr, QByteArray(r.pending));
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        if (*r.pending) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
            // A valid level resets the scaling to factor 1 and offset 0; a refused one keeps 1.5
            // and -0.25.
            EXPECT_FLOAT_EQ(config.Scaling->FaktorA, 1.0f);
            EXPECT_FLOAT_EQ(config.Scaling->OffsetB, 0.0f);
        } else {
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.last(), LangText(5185));
            // "abc" is refused without a limit message, so only text 5185 is certain.
            if (r.limitText) {
                ASSERT_EQ(texts.size(), 2);
                EXPECT_TRUE(texts.first().endsWith(LangText(r.limitText))) << texts.first().toStdString();
            }
            EXPECT_FLOAT_EQ(config.Scaling->FaktorA, 1.5f);
            EXPECT_FLOAT_EQ(config.Scaling->OffsetB, -0.25f);
        }
    }
}

// Without a link the adjustment cannot be made: the scaling gets its old
// factor and offset back and the user is told.
TEST_F(RuvPageTest, AdjustmentWithoutLinkKeepsTheScaling)
{
    TRUVBasicOpPage& page = ShowRuv();
    EnterNewLevel(page, "1.5");
    ASSERT_TRUE(page.BasicOpWrite());
    ASSERT_EQ(page.SDIWertAenderungStr, "00011.500");
    // The flag is cleared so the test sees only the mark the adjustment sets.
    w->BrixParamsChanged = false;
    KomObj->VerbindungIsOpen = false;
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    // Without a connection, the pending string is dropped, factor and offset go back to 1.5 and
    // -0.25, and one message containing text 7850 appears.
    page.BasicOpWriteWertaenderung();
    EXPECT_TRUE(page.SDIWertAenderungStr.isEmpty());
    EXPECT_FLOAT_EQ(config.Scaling->FaktorA, 1.5f);
    EXPECT_FLOAT_EQ(config.Scaling->OffsetB, -0.25f);
    EXPECT_TRUE(w->BrixParamsChanged);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages.first().Text.contains(LangText(7850)));
}

TEST_F(RuvPageTest, HandlersMarkAChangeOnlyForTheUser)
{
    TRUVBasicOpPage& page = ShowRuv();
    using Handler = void (TRUVBasicOpPage::*)(bool);
    // Each handler's bool says whether the change came from the user: false leaves
    // BrixParamsChanged alone, true sets it.
    for (Handler h :
         {&TRUVBasicOpPage::CmbBoxSsSDIAusgabeTypChange, &TRUVBasicOpPage::CmbBoxSsSDIUnitPegelChange,
          &TRUVBasicOpPage::CmbBoxSsSDIUnitDruckChange, &TRUVBasicOpPage::CmbBoxSsSDIMessModeChange,
          &TRUVBasicOpPage::CmbBoxIntervallChange}) {
        w->BrixParamsChanged = false;
        (page.*h)(false);
        EXPECT_FALSE(w->BrixParamsChanged);
        (page.*h)(true);
        EXPECT_TRUE(w->BrixParamsChanged);
    }
    w->BrixParamsChanged = false;
    // Setting the station name from code marks no change.
    page.EditSysName->setText("Program");
    EXPECT_FALSE(w->BrixParamsChanged);
}

// Mode row 1 switches the value caption to text 5168 and the field to three decimals. Level unit
// row 2 (ft) shows its range as a tooltip and two decimals. The write carries mode 1, unit 2 and
// two decimals into BubblerParams, and into the recorder as ValueNr1 3 with dimension "ft".
TEST_F(RuvPageTest, DepthModeAndUnitHints)
{
    TRUVBasicOpPage& page = ShowRuv();
    Pick(page.CmbBoxSsSDIMessMode, 1);
    EXPECT_EQ(page.LblWert->text(), LangText(5168));
    EXPECT_EQ(page.MaskEditWertNeuDruck->text(), "0.000");
    Pick(page.CmbBoxSsSDIUnitPegel, 2);
    EXPECT_EQ(page.CmbBoxSsSDIUnitPegel->toolTip(), LangText(1012) + QStringLiteral(": +/- 327.5 ft"));
    EXPECT_EQ(page.MaskEditWertNeuDruck->text(), "0.00");
    ASSERT_TRUE(page.BasicOpWrite());
    EXPECT_EQ(BubblerParams.MeasMode, 1);
    EXPECT_EQ(BubblerParams.LevelUnit, 2);
    EXPECT_EQ(BubblerParams.LevelDecimals, 2);
    EXPECT_EQ(config.Recorder->ValueNr1, 3);
    EXPECT_EQ(config.Level->Dimension, "ft");
}

TEST_F(RuvPageTest, NewClearsThePage)
{
    TRUVBasicOpPage& page = ShowRuv();
    // OpBasicClear empties the edits, deselects the combos, shows "-" for decimals and empties the
    // group title.
    page.OpBasicClear();
    EXPECT_TRUE(page.EditSysNr->text().isEmpty());
    EXPECT_TRUE(page.EditKanalName->text().isEmpty());
    EXPECT_EQ(page.CmbBoxSsSDIAusgabeTyp->currentIndex(), -1);
    EXPECT_EQ(page.CmbBoxTaktIntervall->currentIndex(), -1);
    EXPECT_EQ(page.LblKanalNachkommas2->text(), "-");
    EXPECT_TRUE(page.GroupBoxDruck->title().isEmpty());
}

// In each language the captions come from the text table and none is cut
// (service mode, so that the extended lines show).
class RuvPageCaptions : public RuvPageTest
{
};

TEST_F(RuvPageCaptions, CaptionsInEveryLanguage)
{
    // These controls show values from the logger or the blocks, not captions, so both checks skip
    // them.
    const QSet<QString> valueLabels = {"LblSeriennummer", "LblSysDTZeit",        "LblVersionNr",
                                       "LblLastKonfigDT", "LblLastParamDT",      "LblKanalNachkommas2",
                                       "LblWertNeuUnit",  "MaskEditWertNeuDruck"};
    // LanguageOffset and RuvServiceItemsFlag are program-wide; both are set for the loop and
    // restored at the end.
    const int kept = LanguageOffset;
    RuvServiceItemsFlag = true;
    for (int language : {0, 10000, 20000, 30000}) {
        SCOPED_TRACE(language);
        LanguageOffset = language;
        TRUVBasicOpPage& page = ShowRuv();
        // The captions and values are filled and the main window shown before measuring, so the
        // layout widths are real.
        page.UpdateGUI();
        page.BasicOpRead();
        w->show();
        QApplication::processEvents();
        const TCaptionLexicon lexicon(TLangTable::Current(), LanguageOffset, KeptCaptionNames());
        const QStringList untranslated = lexicon.Unexplained(&page, valueLabels);
        EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
        const QStringList cut = CutCaptions(&page, valueLabels);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    RuvServiceItemsFlag = false;
    LanguageOffset = kept;
}

} // namespace

// ---- the buttons that open a block's page or the sensor's settings ----

namespace {

// This minimal block page holds one line edit named EditName, which the button test finds and
// edits.
class TNamePage : public TFuncFrame
{
public:
    explicit TNamePage(QWidget* owner) : TFuncFrame(owner)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName("EditName");
        e->setGeometry(10, 10, 200, 24);
    }
};
TFuncFrame* CreateNamePage(QWidget* owner)
{
    return new TNamePage(owner);
}
// The block's FrameClass points here, and that is how the page for the block is created.
const TFrameClassInfo NamePageClass{"TNamePage", &CreateNamePage};

// A block of the given type that holds one name.
class TNameBlock : public TFuncObj
{
public:
    // TypNr is the type each button looks for among the blocks: 2, 169, 3 or 11 in the test below.
    explicit TNameBlock(int typ)
    {
        TypNr = typ;
        FrameClass = &NamePageClass;
    }
    QByteArray Value = "first";
    // DispParams fills the edit from Value; ReDispParams copies the edit back into Value.
    void DispParams() override
    {
        FindControl<QLineEdit>(Frame, "EditName")->setText(QString::fromLatin1(Value));
    }
    void ReDispParams() override { Value = FindControl<QLineEdit>(Frame, "EditName")->text().toLatin1(); }
};

} // namespace

// A button whose block type is absent opens nothing. Once the block is added, the button shows the
// block's page in a dialog titled "RUV - " followed by the button text. OK copies the edited name
// into the block, after which the block has no frame and CurrentFuncNode is null.
TEST_F(RuvPageTest, BlockButtonsShowTheirBlocksPageAndOkTakesItsValues)
{
    TRUVBasicOpPage& page = ShowRuv();
    struct Case
    {
        QPushButton* TRUVBasicOpPage::*button;
        int typ;
    };
    const Case cases[] = {{&TRUVBasicOpPage::ButCommunication, 2},
                          {&TRUVBasicOpPage::ButLimit, 169},
                          {&TRUVBasicOpPage::ButAlarmmanagement, 3},
                          {&TRUVBasicOpPage::ButObserver, 11}};
    for (const Case& c : cases) {
        QPushButton* button = page.*c.button;
        SCOPED_TRACE(button->objectName().toStdString());
        {
            // Without the block nothing opens.
            TModalDriver driver;
            button->click();
            EXPECT_EQ(driver.Shown, 0);
        }
        auto owned = std::make_unique<TNameBlock>(c.typ);
        TNameBlock* block = owned.get();
        // The block goes under the first node of the main window's tree.
        w->FuncTreeNodes.AddChildObject(w->FuncTreeNodes.GetFirstNode(), "Block", std::move(owned));
        QString title;
        QString shown;
        TModalDriver driver;
        // The modal driver runs this queued action on the shown dialog in place of a user.
        driver.Actions.enqueue([&title, &shown](QWidget* d) {
            auto* host = qobject_cast<TFrmRUVBasicOpFrame*>(d);
            ASSERT_NE(host, nullptr);
            title = host->windowTitle();
            auto* edit = host->findChild<QLineEdit*>("EditName");
            ASSERT_NE(edit, nullptr);
            shown = edit->text();
            edit->setText("second");
            host->ButtonOK->click();
        });
        button->click();
        EXPECT_EQ(driver.Shown, 1);
        EXPECT_EQ(title, "RUV - " + button->text());
        EXPECT_EQ(shown, "first");
        EXPECT_EQ(block->Value, "second");
        EXPECT_EQ(block->Frame, nullptr);
        EXPECT_EQ(CurrentFuncNode, nullptr);
    }
}

TEST_F(RuvPageTest, SensorButtonShowsTheSensorSettings)
{
    TRUVBasicOpPage& page = ShowRuv();
    // BubblerPurgeInterval is in seconds and the dialog shows days: 2 × 86400 shows as 2, and 5
    // entered becomes 432000. The old value is restored at the end.
    const int keptInterval = BubblerPurgeInterval;
    BubblerPurgeInterval = 2 * 86400;
    QString title;
    int days = -1;
    TModalDriver driver;
    driver.Actions.enqueue([&title, &days](QWidget* d) {
        auto* dialog = qobject_cast<TFrmRUVBasicOpVEK*>(d);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        days = dialog->SpinEditPurgeDay->value();
        dialog->SpinEditPurgeDay->setValue(5);
        dialog->ButtonOK->click();
    });
    page.ButCBS->click();
    EXPECT_EQ(driver.Shown, 1);
    EXPECT_EQ(title, "RUV");
    EXPECT_EQ(days, 2);
    EXPECT_EQ(BubblerPurgeInterval, 5 * 86400);
    BubblerPurgeInterval = keptInterval;
}
