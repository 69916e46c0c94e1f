// The main window's small menu commands: numbered logger operations run
// inside the window lock, and the windows of other parts of the program.
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"

#include "comm/FrmKomPhoneBook.h"
#include "comm/FrmOptions.h"
#include "common/FrmInfo.h"
#include "common/ProgramState.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <memory>

// The maker's web site, set at build time.
#ifndef TAVIK_HOMEPAGE_URL
#define TAVIK_HOMEPAGE_URL "https://www.zav.example"
#endif

namespace {
// Help context of the help file's contents page.
constexpr int HelpContextContents = 111;
} // namespace

// Wires the menu actions to their handlers, finding each action by object name through Ctl, and
// sets the hooks the commands use to open links and start programs. It should run once, because a
// second run would connect every action again and each click would then run its handler twice.
void TFrmLP::setUpMenuCommands()
{
    // The commands below open links only through OpenUrl, so replacing this member changes what
    // every one of them does.
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    StartProgram = StartDetached;
    ExecutableFolder = QCoreApplication::applicationDirPath();
    // Installed on the application object, the filter is offered the events of every object in the
    // program before that object receives them.
    qApp->installEventFilter(new KeyPreviewFilter(this));
    // Items whose whole job is one numbered logger operation; each click passes its number to
    // RunLockedOperation.
    const struct
    {
        const char* item;
        int aktion;
    } operations[] = {{"MnuBeobachtung", 16},
                      {"MnuMomSpwEinlesenAnzeigen", 17},
                      {"MnuTerminalModus", 12},
                      {"MnuTerminalModusModem", 13},
                      {"MnuPasswortEingeben", 14},
                      {"MnuRUVVEKSDI12Cmd", 23},
                      {"MnuKorvoDiagnosis", 27},
                      {"MnuKorvoDBDump", 31},
                      {"MnuKorvoDataReadStorage", 28},
                      {"MnuKorvoDataReadFendral", 29},
                      {"MnuVoiceOnOff", 20}};
    for (const auto& op : operations) {
        // The number is copied because op refers into a local array that is gone once this method
        // returns, long before any click.
        const int aktion = op.aktion;
        connect(Ctl<QAction>(op.item), &QAction::triggered, this,
                [this, aktion] { RunLockedOperation(aktion); });
    }
    // Items with their own handler, called through a member-function pointer.
    const struct
    {
        const char* item;
        void (TFrmLP::*handler)();
    } commands[] = {{"MnuManualInput", &TFrmLP::MnuManualInputClick},
                    {"MnuPrintDeviceView", &TFrmLP::MnuPrintDeviceViewClick},
                    {"MnuDataRead", &TFrmLP::MnuDataReadClick},
                    {"MnuPhonebook", &TFrmLP::MnuPhonebookClick},
                    {"MnuVoiceConfig", &TFrmLP::MnuVoiceConfigClick},
                    {"MnuOptions", &TFrmLP::MnuOptionsClick},
                    {"MnuHelpContent", &TFrmLP::MnuHelpContentClick},
                    {"MnuHelpInfo", &TFrmLP::MnuHelpInfoClick},
                    {"MnuZAVHomepage", &TFrmLP::MnuZAVHomepageClick},
                    {"MnuSpeicherLoeschen", &TFrmLP::MnuSpeicherLoeschenClick},
                    {"MnuBiosTestDownloadBIOS", &TFrmLP::MnuBiosTestDownloadBIOSClick},
                    {"MnuSentrel", &TFrmLP::MnuSentrelClick}};
    for (const auto& c : commands) {
        const auto handler = c.handler;
        connect(Ctl<QAction>(c.item), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // Connected on its own because its handler takes the fromDataRead flag, which does not fit the
    // table's pointer type; the call here passes nothing, so the parameter's default is used.
    connect(Ctl<QAction>("MnuDataViewExport"), &QAction::triggered, this,
            [this] { MnuDataViewExportClick(); });
    for (const char* name : {"MnuProgramDownload", "MnuProgramDownloadBIOS"}) {
        QAction* item = Ctl<QAction>(name);
        // Both download items share one handler, which is told which of the two fired.
        connect(item, &QAction::triggered, this, [this, item] { MnuProgramDownloadClick(item); });
    }
}

// Disables the window and the end button for the whole operation and enables them again afterwards
// in reverse order. Without a communication object nothing runs, and the window is only disabled
// and enabled again. The operation's result is dropped.
void TFrmLP::RunLockedOperation(int aktion)
{
    DisableForm();
    ButBedienEnde->setEnabled(false);
    if (KomObj)
        KomObj->DoBrixKommunikation(aktion, {}, false);
    ButBedienEnde->setEnabled(true);
    EnableForm();
}

// Unlike the other commands, this one leaves the window disabled; only the manual-input page's end
// button enables it again. The page is created on the first call and reused after that.
void TFrmLP::MnuManualInputClick()
{
    DisableForm();
    // The page takes the place of the block page until the unlock.
    if (CurrentGrpBox)
        CurrentGrpBox->hide();
    // The page stays until the end button, reading Cancel, frees it.
    if (!FrameManualInput && CreateFrameManualInput)
        FrameManualInput = CreateFrameManualInput(PanelPages);
    if (FrameManualInput) {
        FrameManualInput->show();
        FrameManualInput->raise();
        FrameManualInput->setFocus();
    }
    // The refresh flag is set even when no page could be created.
    DTRefreshTimerEnabled = true;
}

void TFrmLP::MnuPrintDeviceViewClick()
{
    DisableForm();
    ButBedienEnde->setEnabled(false);
    QVariant identified;
    if (KomObj) {
        // The slot-info string is preset to "X" before operation 3, and the report later shows
        // whatever the operation left in it.
        KomObj->ZelDLSlotInfoString = "X";
        identified = KomObj->DoBrixKommunikation(3, {}, false);
    }
    // Without a communication object, identified stays an invalid QVariant and no report is shown;
    // this also ensures KomObj is non-null where the report reads it. The view is deleted when its
    // if-block ends.
    if (identified.typeId() == QMetaType::QByteArray && CreateFrmPrintSlotInfo)
        if (std::unique_ptr<TFrmPrintSlotInfo> view{CreateFrmPrintSlotInfo(this)})
            view->ShowReport(KomObj->ZelDLSlotInfoString);
    ButBedienEnde->setEnabled(true);
    EnableForm();
}

void TFrmLP::MnuDataReadClick()
{
    // The flag can only turn true while operation 30 runs, so clearing it first keeps an earlier
    // read from opening the data window; it is cleared again before the window opens.
    OpenDataManagementAfterRead = false;
    RunLockedOperation(30);
    if (OpenDataManagementAfterRead) {
        OpenDataManagementAfterRead = false;
        MnuDataViewExportClick(true);
    }
}

void TFrmLP::MnuDataViewExportClick(bool fromDataRead)
{
    if (!CreateFrmDataManagement)
        return;
    std::unique_ptr<TFrmDataManagement> window{CreateFrmDataManagement(this)};
    if (!window)
        return;
    // The file list's sort column is set to -1 only when the window is opened after a data read.
    if (fromDataRead)
        window->ListViewFilesSortCol = -1;
    window->exec();
}

void TFrmLP::MnuPhonebookClick()
{
    // Browse and edit only: nothing is taken over.
    TFrmKomPhoneBook book(this);
    // Both ways of confirming the phone book are disabled, so it can be browsed and edited but not
    // closed with OK.
    if (book.ButOK)
        book.ButOK->setEnabled(false);
    if (book.PMnuOK)
        book.PMnuOK->setEnabled(false);
    book.exec();
}

void TFrmLP::MnuVoiceConfigClick()
{
    restartIdleCountdown();
    // If the voice window is already open, it is restored when minimized and brought to the front,
    // and no second one is created.
    if (FrmVoiceMain) {
        if (FrmVoiceMain->isMinimized())
            FrmVoiceMain->showNormal();
        FrmVoiceMain->raise();
        FrmVoiceMain->activateWindow();
        FrmVoiceMain->setFocus();
        return;
    }
    if (!CreateFrmVoiceMain)
        return;
    std::unique_ptr<TFrmVoiceMain> window{CreateFrmVoiceMain(this)};
    if (!window)
        return;
    FrmVoiceMain = window.get();
    window->exec();
    // The pointer is cleared only if it still names this window, so a pointer set to another
    // window in the meantime is kept.
    if (FrmVoiceMain == window.get())
        FrmVoiceMain = nullptr;
}

void TFrmLP::MnuOptionsClick()
{
    restartIdleCountdown();
    TFrmOptions options(this);
    options.exec();
}

void TFrmLP::MnuHelpContentClick()
{
    // The contents page's context is stored in HelpContext before the help is shown.
    HelpContext = HelpContextContents;
    ShowHelpOrTellMissing(HelpContext);
}

void TFrmLP::MnuHelpInfoClick()
{
    restartIdleCountdown();
    // The about box frees itself when it closes.
    QPointer<TFrmInfo> info = new TFrmInfo(this);
    // Key requests from the box go to the main window's FormKeyDown, so its keys still work while
    // the box is open.
    connect(info, &TFrmInfo::KeyRequest, this, [this](QObject* sender, int key, Qt::KeyboardModifiers shift) {
        FormKeyDown(sender, key, shift);
    });
    info->exec();
    // QPointer turns null if the box has already deleted itself, which makes this delete do
    // nothing; otherwise the box is freed here.
    delete info.data();
}

void TFrmLP::MnuZAVHomepageClick()
{
    // Nothing opens when no OpenUrl hook is set.
    if (OpenUrl)
        OpenUrl(QUrl(QStringLiteral(TAVIK_HOMEPAGE_URL)));
}
