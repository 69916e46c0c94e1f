// The main window's timer, hot keys, help file choice and small menu
// commands.
#include "ModalDriver.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "comm/FrmTerminal.h"
#include "comm/KomObj.h"
#include "common/FrmInfo.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The four device families the tests switch between; Select sets the global device flags for each
// one.
enum class HotKeyFamily { Brixomat, Zelvane, Ruv, Korvo1000 };

class HotKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLP>();
        // ProgDir points at the temporary directory, so help files written there are the ones the
        // form finds.
        ProgDir = dir.path() + u'/';
        // Records each URL instead of opening it; returning true reports success to the form.
        w->OpenUrl = [this](const QUrl& url) {
            Opened.append(url);
            return true;
        };
    }
    void Select(HotKeyFamily f)
    {
        // Zelvane and Ruv both set DeviceType27Flag, Ruv also sets Subtype0271Flag, and Korvo1000
        // sets DeviceType28Flag. Brixomat leaves all of them off, and SetDeviceGUI(true) then
        // applies the flags to the window.
        DeviceType27Flag = f == HotKeyFamily::Zelvane || f == HotKeyFamily::Ruv;
        Subtype0271Flag = f == HotKeyFamily::Ruv;
        DeviceType28Flag = f == HotKeyFamily::Korvo1000;
        Subtype0252Flag = Subtype02801Flag = false;
        w->SetDeviceGUI(true);
    }
    // Calls the form's key handler directly, without going through the window system.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { w->FormKeyDown(w.get(), key, mods); }
    // Menu items are looked up by object name; visibility stands for whether the item is offered.
    bool Shown(const char* item) { return w->Ctl<QAction>(item)->isVisible(); }
    // One second of the 100 ms timer.
    void Second()
    {
        // Ten ticks of Timer1Timer make one second, the unit the countdown and clock checks count
        // in.
        for (int i = 0; i < 10; ++i)
            w->Timer1Timer();
    }
    QString Panel(int i) { return w->findChild<QLabel*>(QString("StatusBarPanel%1").arg(i))->text(); }

    TestTempDir dir;
    std::unique_ptr<TFrmLP> w;
    QList<QUrl> Opened;
};

const Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

} // namespace

// Ctrl+Alt+S toggles the global ServiceMode. On the Korvo family, turning it on shows the six
// service items and a title suffix; turning it off hides five of them again.
TEST_F(HotKeys, ServiceModeTogglesTheServiceItems)
{
    Select(HotKeyFamily::Korvo1000);
    ASSERT_FALSE(ServiceMode);
    Key(Qt::Key_S, CtrlAlt);
    EXPECT_TRUE(ServiceMode);
    for (const char* item : {"MnuExportKonfigTextfile", "MnuExportKonfigExcelCSV", "MnuIPAddressGet",
                             "MnuTerminalModusModem", "MnuBeobachtung", "MnuKorvoDataReadStorage"})
        EXPECT_TRUE(Shown(item)) << item;
    EXPECT_TRUE(w->windowTitle().endsWith("Debugging/Service ON"));
    Key(Qt::Key_S, CtrlAlt);
    EXPECT_FALSE(ServiceMode);
    for (const char* item : {"MnuExportKonfigTextfile", "MnuExportKonfigExcelCSV", "MnuIPAddressGet",
                             "MnuTerminalModusModem", "MnuBeobachtung"})
        EXPECT_FALSE(Shown(item)) << item;

    // Outside the IP family the text export stays.
    Select(HotKeyFamily::Zelvane);
    // After two presses of Ctrl+Alt+D, the text export is still shown and the BIOS download item
    // is not.
    Key(Qt::Key_D, CtrlAlt);
    Key(Qt::Key_D, CtrlAlt);
    EXPECT_TRUE(Shown("MnuExportKonfigTextfile"));
    EXPECT_FALSE(Shown("MnuProgramDownloadBIOS"));
}

// On the Ruv family the SDI-12 command item appears with service mode, and Ctrl+Alt+X hides it
// again while service mode stays on. On Zelvane, Ctrl+Alt+X leaves RuvServiceItemsFlag unchanged.
TEST_F(HotKeys, RuvServiceItemsFollowServiceModeAndCtrlAltX)
{
    TQueuedDialogService d;
    d.MessageAnswers.enqueue(mrOk); // the bubbler variant has no release of its own
    Select(HotKeyFamily::Ruv);
    EXPECT_FALSE(Shown("MnuRUVVEKSDI12Cmd"));
    Key(Qt::Key_S, CtrlAlt);
    EXPECT_TRUE(Shown("MnuRUVVEKSDI12Cmd"));
    Key(Qt::Key_X, CtrlAlt);
    EXPECT_FALSE(Shown("MnuRUVVEKSDI12Cmd"));
    EXPECT_TRUE(ServiceMode);
    // Other families ignore Ctrl+Alt+X.
    Select(HotKeyFamily::Zelvane);
    const bool before = RuvServiceItemsFlag;
    Key(Qt::Key_X, CtrlAlt);
    EXPECT_EQ(RuvServiceItemsFlag, before);
}

// On Korvo, Ctrl+Alt+O shows the bootloader item labelled "New Bootloader 2" together with
// MnuKorvoDBDump; a second press hides the dump item again.
TEST_F(HotKeys, BootloaderItemOnTheIpFamily)
{
    Select(HotKeyFamily::Korvo1000);
    Key(Qt::Key_O, CtrlAlt);
    EXPECT_TRUE(Shown("MnuBiosTestDownloadBIOS"));
    EXPECT_EQ(w->Ctl<QAction>("MnuBiosTestDownloadBIOS")->text(), "New Bootloader 2");
    EXPECT_TRUE(Shown("MnuKorvoDBDump"));
    Key(Qt::Key_O, CtrlAlt);
    EXPECT_FALSE(Shown("MnuKorvoDBDump"));
}

TEST_F(HotKeys, F3CyclesTheLanguageUnlessTheSearchBoxIsShown)
{
    Select(HotKeyFamily::Zelvane);
    // LanguageOffset steps by 10000 and wraps around: 40000 goes to 0, then 10000, 20000, 30000
    // and back to 0.
    LanguageOffset = 40000;
    Key(Qt::Key_F3);
    EXPECT_EQ(LanguageOffset, 0);
    for (int expected : {10000, 20000, 30000, 0}) {
        Key(Qt::Key_F3);
        EXPECT_EQ(LanguageOffset, expected);
    }

    Select(HotKeyFamily::Korvo1000);
    w->show();
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_FALSE(w->GrpBoxFuncTreeSearch->isHidden());
    w->activateWindow();
    w->EditFuncTreeSearchChannel->setFocus();
    // Lets the activation and focus events arrive before the key is sent.
    QApplication::processEvents();
    // With the search box open and its field focused, F3 is not the language key, so the offset
    // stays at 0.
    Key(Qt::Key_F3);
    EXPECT_EQ(LanguageOffset, 0);
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w->GrpBoxFuncTreeSearch->isHidden());
}

// Real presses through the window system, as a user makes them: each one
// acts once, whatever control has the focus.
TEST_F(HotKeys, OnePressActsOnceWhateverHasTheFocus)
{
    Select(HotKeyFamily::Korvo1000);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWindow* window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    // An IP link shows the address box, an editable combo box.
    w->CmbBoxPCKomTyp->setCurrentIndex(3);
    w->CmbBoxPCKomTypChange(nullptr);
    ASSERT_TRUE(w->CmbBoxPCIPAdr->isVisible());
    ASSERT_NE(w->CmbBoxPCIPAdr->lineEdit(), nullptr);
    // The trailing nullptr runs the loop once more with no widget focused.
    QWidget* const focused[] = {w->FuncTree, w->CmbBoxPCKomTyp, w->CmbBoxPCIPAdr, w->ButBedienEnde, nullptr};
    for (QWidget* control : focused) {
        SCOPED_TRACE(control ? control->objectName().toStdString() : "no focus");
        if (control) {
            control->show();
            control->setEnabled(true);
            control->setFocus();
        } else if (QWidget* f = QApplication::focusWidget()) {
            f->clearFocus();
        }
        // Focus changes arrive asynchronously, so this waits up to 5 s until the wanted widget, or
        // none, has the focus.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == control; }, 5000));

        // English, French, Spanish, German and back: one step per press.
        LanguageOffset = 10000;
        for (int expected : {20000, 30000, 0, 10000}) {
            QTest::keyClick(window, Qt::Key_F3);
            EXPECT_EQ(LanguageOffset, expected);
        }
        const bool before = ServiceMode;
        QTest::keyClick(window, Qt::Key_S, CtrlAlt);
        EXPECT_NE(ServiceMode, before);
        EXPECT_EQ(Shown("MnuExportKonfigExcelCSV"), ServiceMode);
        // The second press restores ServiceMode, so each pass through the loop starts from the
        // same state.
        QTest::keyClick(window, Qt::Key_S, CtrlAlt);
        EXPECT_EQ(ServiceMode, before);
    }

    // Sent straight to a control (no window system in between): once as well.
    LanguageOffset = 10000;
    QTest::keyClick(w->FuncTree, Qt::Key_F3);
    QTest::keyClick(w->FuncTree, Qt::Key_F3);
    // From 10000, two clicks give 30000: each press steps exactly once.
    EXPECT_EQ(LanguageOffset, 30000);

    // Ctrl+F opens the search box and focuses its field; the same press
    // travelling on to the window does not close it again.
    w->FuncTree->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FuncTree->hasFocus(); }, 5000));
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w->GrpBoxFuncTreeSearch->isHidden());
    EXPECT_TRUE(w->EditFuncTreeSearchChannel->hasFocus());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(w->GrpBoxFuncTreeSearch->isHidden());
}

TEST_F(HotKeys, HelpFileByFamilyAndLanguage)
{
    // Writes an empty help page for a language code into ProgDir.
    auto touch = [this](const char* lang) {
        dir.write(QString("Data_Logger_Onlinehelp_%1.html").arg(lang), "<html/>");
    };
    // At offset 20000 the form prefers FR, then EN, then DE. It takes DE while only DE exists, EN
    // once EN is there, and FR once FR is there.
    LanguageOffset = 20000;
    touch("DE");
    Select(HotKeyFamily::Korvo1000);
    EXPECT_EQ(w->HelpFile, dir.file("Data_Logger_Onlinehelp_DE.html"));
    touch("EN");
    w->SelectHelpFile();
    EXPECT_EQ(w->HelpFile, dir.file("Data_Logger_Onlinehelp_EN.html"));
    touch("FR");
    w->SelectHelpFile();
    EXPECT_EQ(w->HelpFile, dir.file("Data_Logger_Onlinehelp_FR.html"));
    EXPECT_TRUE(w->Ctl<QAction>("MnuHelpContent")->isEnabled());

    w->Ctl<QAction>("MnuHelpContent")->trigger();
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0].toLocalFile(), w->HelpFile);
    // The help file is opened with the help context 111 as the URL fragment.
    EXPECT_EQ(Opened[0].fragment(), "111");

    // Zelvane gets no help file, and the help contents item is disabled.
    Select(HotKeyFamily::Zelvane);
    EXPECT_TRUE(w->HelpFile.isEmpty());
    EXPECT_FALSE(w->Ctl<QAction>("MnuHelpContent")->isEnabled());
}

// With no help file present, message 7240 names the French file for offset 20000 and the program
// directory in native separators, and no URL is opened.
TEST_F(HotKeys, HelpContentsWithoutAHelpFileSaysWhichFileAndWhere)
{
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk);
    LanguageOffset = 20000;
    Select(HotKeyFamily::Korvo1000);
    ASSERT_TRUE(w->HelpFile.isEmpty());
    w->Ctl<QAction>("MnuHelpContent")->trigger();
    EXPECT_TRUE(Opened.isEmpty());
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text,
              LangTextSubst2(7240, "Data_Logger_Onlinehelp_FR.html", QDir::toNativeSeparators(dir.path())));
}

// ModemVerbindungsTimer counts down in seconds. From 60, one second shows "59s " in panel 1 and in
// the voice window, with ONLINE in panel 2. Counting down to 1 s writes the 10-second warning into
// the terminal exactly once. The next second hangs up, clears the panel and leaves the counter at
// or below 0.
TEST_F(HotKeys, IdleCountdownWarnsTheTerminalAndHangsUp)
{
    ASSERT_NE(KomObj, nullptr);
    TFrmTerminal terminal(w.get(), *KomObj);
    terminal.show();
    TFrmVoiceMain voice(w.get());
    FrmVoiceMain = &voice;
    KomObj->ModemVerbindungsTimer = 60;
    Second();
    EXPECT_EQ(Panel(1), "59s ");
    EXPECT_EQ(Panel(2), "ONLINE");
    EXPECT_EQ(voice.StatusPanelText(1), "59s ");
    Second();
    EXPECT_EQ(Panel(1), "58s ");
    // From 58s this loop runs 57 more seconds, ending at 1s.
    for (int s = 58; s > 1; --s)
        Second();
    EXPECT_EQ(Panel(1), "1s ");
    EXPECT_EQ(terminal.MemoText().count("!!! ONLINE: Timeout in 10s !!!"), 1);
    Second();
    // Hung up: the panels are cleared and nothing counts any more.
    EXPECT_EQ(Panel(1), "");
    EXPECT_LE(KomObj->ModemVerbindungsTimer, 0);
    Second();
    EXPECT_EQ(Panel(1), "");
    FrmVoiceMain = nullptr;

    // No countdown (-1) stays as it is.
    KomObj->ModemVerbindungsTimer = -1;
    Second();
    EXPECT_EQ(KomObj->ModemVerbindungsTimer, -1);
}

TEST_F(HotKeys, ManualInputClockAndPage)
{
    const QTimeZone berlin("Europe/Berlin");
    w->PCZone = berlin;
    // Manual input opens FrameManualInput and sets ButEndeModeCancel.
    w->Ctl<QAction>("MnuManualInput")->trigger();
    ASSERT_NE(FrameManualInput, nullptr);
    EXPECT_TRUE(w->ButEndeModeCancel);
    // The plain page has no pickers: the clock leaves it alone.
    Second();
    auto* date = new QDateEdit(FrameManualInput);
    auto* time = new QTimeEdit(FrameManualInput);
    FrameManualInput->DateTimePickerDate = date;
    FrameManualInput->DateTimePickerTime = time;
    // The pickers follow the PC clock moved back to standard time.
    struct Case
    {
        QDateTime utc;
        QDateTime shown;
    };
    // Berlin standard time is UTC+1 all year, so 12:00:05 UTC shows as 13:00:05 in both January
    // and July.
    const Case cases[] = {
        {QDateTime(QDate(2026, 1, 15), QTime(12, 0, 5), QTimeZone::utc()),
         QDateTime(QDate(2026, 1, 15), QTime(13, 0, 5))},
        {QDateTime(QDate(2026, 7, 15), QTime(12, 0, 5), QTimeZone::utc()),
         QDateTime(QDate(2026, 7, 15), QTime(13, 0, 5))},
        // Just after midnight in summer the date goes back as well.
        {QDateTime(QDate(2026, 7, 15), QTime(22, 30, 0), QTimeZone::utc()),
         QDateTime(QDate(2026, 7, 15), QTime(23, 30, 0))},
        // The first hour of summer time shows the standard hour the clock skipped.
        {QDateTime(QDate(2026, 3, 29), QTime(1, 30, 0), QTimeZone::utc()),
         QDateTime(QDate(2026, 3, 29), QTime(2, 30, 0))},
        // The hour repeated in autumn, its second time: standard time already.
        {QDateTime(QDate(2026, 10, 25), QTime(1, 30, 0), QTimeZone::utc()),
         QDateTime(QDate(2026, 10, 25), QTime(2, 30, 0))},
    };
    // (Without time zone data on the machine the table is left out.)
    for (const Case& c : cases) {
        // Checked inside the loop, so the whole table is skipped when the zone has no data.
        if (!berlin.isValid())
            break;
        SCOPED_TRACE(c.utc.toString(Qt::ISODate).toStdString());
        // PCClock is replaced so the timer reads a fixed UTC instant.
        w->PCClock = [utc = c.utc] { return utc; };
        Second();
        EXPECT_EQ(date->date(), c.shown.date());
        EXPECT_EQ(time->time(), c.shown.time());
    }
    // While the user edits them the pickers keep the user's values.
    FrameManualInput->SetDTEditing = true;
    date->setDate(QDate(2001, 1, 1));
    Second();
    EXPECT_EQ(date->date(), QDate(2001, 1, 1));
    // Ending the page with ButBedienEnde clears the FrameManualInput pointer.
    w->ButBedienEnde->click();
    EXPECT_EQ(FrameManualInput, nullptr);
}

// With a voice window already open, the item restores that window instead of creating one. With
// none open, CreateFrmVoiceMain builds a dialog that is published as FrmVoiceMain while shown and
// reset to nullptr once it closes.
TEST_F(HotKeys, VoiceConfigurationFocusesAnOpenWindow)
{
    int created = 0;
    CreateFrmVoiceMain = [&created](QWidget* owner) {
        ++created;
        return new TFrmVoiceMain(owner);
    };
    TFrmVoiceMain open(w.get());
    FrmVoiceMain = &open;
    open.showMinimized();
    w->Ctl<QAction>("MnuVoiceConfig")->trigger();
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(open.isMinimized());
    FrmVoiceMain = nullptr;

    TModalDriver driver;
    bool published = false;
    // The queued action receives the dialog while it is shown, so the published pointer can be
    // compared with it there.
    driver.Actions.enqueue([&](QWidget* d) {
        published = FrmVoiceMain == d;
        static_cast<QDialog*>(d)->reject();
    });
    w->Ctl<QAction>("MnuVoiceConfig")->trigger();
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(published);
    EXPECT_EQ(FrmVoiceMain, nullptr);
}

// The about box must be a TFrmInfo, and the homepage item passes an http(s) URL to OpenUrl.
TEST_F(HotKeys, InfoShowsTheAboutBoxAndHomepageOpensTheBrowser)
{
    TModalDriver driver;
    bool about = false;
    driver.Actions.enqueue([&](QWidget* d) {
        about = qobject_cast<TFrmInfo*>(d) != nullptr;
        static_cast<QDialog*>(d)->accept();
    });
    w->Ctl<QAction>("MnuHelpInfo")->trigger();
    EXPECT_TRUE(about);
    w->Ctl<QAction>("MnuZAVHomepage")->trigger();
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].scheme().startsWith("http"));
}

// Exactly one dialog is shown, and its ButOK starts disabled.
TEST_F(HotKeys, PhoneBookOpensWithOkDisabled)
{
    TModalDriver driver;
    bool okEnabled = true;
    driver.Actions.enqueue([&](QWidget* d) {
        if (auto* ok = d->findChild<QPushButton*>("ButOK"))
            okEnabled = ok->isEnabled();
        static_cast<QDialog*>(d)->reject();
    });
    w->Ctl<QAction>("MnuPhonebook")->trigger();
    EXPECT_EQ(driver.Shown, 1);
    EXPECT_FALSE(okEnabled);
}

namespace {
class TSeenDataManagement : public TFrmDataManagement
{
public:
    using TFrmDataManagement::TFrmDataManagement;
    // Records ListViewFilesSortCol and rejects at once, so no dialog blocks the test.
    int exec() override
    {
        SortCols.append(ListViewFilesSortCol);
        return Rejected;
    }
    static inline QList<int> SortCols;
};
} // namespace

// Opened from the menu, the dialog gets sort column 0; opened through
// MnuDataViewExportClick(true), it gets -1.
TEST_F(HotKeys, RawDataManagementFromReadDataHasNoSortColumn)
{
    TSeenDataManagement::SortCols.clear();
    CreateFrmDataManagement = [](QWidget* owner) { return new TSeenDataManagement(owner); };
    w->Ctl<QAction>("MnuDataViewExport")->trigger();
    w->MnuDataViewExportClick(true);
    EXPECT_EQ(TSeenDataManagement::SortCols, (QList<int>{0, -1}));
}

// The test/BIOS (bootloader) item and the bubbler sensor's window show only
// as the hot keys of the family shown have shown them, whatever was used
// before: chosen from the menu as a user does, keys pressed in the window.
TEST_F(HotKeys, HiddenItemsFollowTheHotKeysOfTheFamilyShown)
{
    TQueuedDialogService d;
    for (int i = 0; i < 4; ++i)
        d.MessageAnswers.enqueue(mrOk); // the bubbler's release warning, once per choice
    // Presses go to the tree widget with Ctrl+Alt, so they pass through its event handling and not
    // through FormKeyDown.
    const auto press = [this](int key) { QTest::keyClick(w->FuncTree, key, CtrlAlt); };
    const auto choose = [this](QAction* family) {
        family->setVisible(true); // the bubbler's item is hidden from users
        family->trigger();
    };
    struct Step
    {
        const char* what;
        QAction* family; // chosen from the menu first, or none
        int key;         // then pressed, or 0
        bool biosTest;
        bool vekWindow;
    };
    // The steps run in order and keep the state of earlier steps, and each row gives what both
    // items must show afterwards. Thus the Brixomat row after the Ruv service mode expects the
    // BIOS item, and the last Korvo row expects it because of the bootloader key pressed earlier.
    const Step steps[] = {
        {"at start", nullptr, 0, false, false},
        {"Ruv chosen", w->MnuZelvaneRUV, 0, false, false},
        {"Ruv service mode", nullptr, Qt::Key_S, false, true},
        {"Brixomat after the Ruv", w->MnuBrixomat1, 0, true, false},
        {"service mode off", nullptr, Qt::Key_S, false, false},
        {"Korvo 1000", w->MnuKX1000, 0, false, false},
        {"Korvo bootloader key", nullptr, Qt::Key_O, true, false},
        {"Zelvane after the bootloader key", w->MnuZelvane, 0, false, false},
        {"Brixomat", w->MnuBrixomat1, 0, false, false},
        {"Brixomat service mode", nullptr, Qt::Key_S, true, false},
        {"Korvo, its bootloader key still on", w->MnuKX1000, 0, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.family)
            choose(s.family);
        if (s.key)
            press(s.key);
        EXPECT_EQ(Shown("MnuBiosTestDownloadBIOS"), s.biosTest);
        EXPECT_EQ(Shown("MnuRUVVEKSDI12Cmd"), s.vekWindow);
    }
}
