// The main window's housekeeping outside single commands: the 100 ms timer,
// the hot keys with the hidden service items, the language cycle and the
// choice of the help file.
#include "app/FrmLP.h"
#include "app/OnlineServices.h"

#include "comm/FrmTerminal.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>

namespace {

bool KorvoSelected()
{
    return DeviceType28Flag;
}

bool BrixomatSelected()
{
    return !DeviceType27Flag && !DeviceType28Flag;
}

// Base name of the help file of a language offset.
const char* HelpFileBaseName(int offset)
{
    switch (offset) {
    case 40000:
        return "Data_Logger_Onlinehelp_RU";
    case 30000:
        return "Data_Logger_Onlinehelp_ES";
    case 20000:
        return "Data_Logger_Onlinehelp_FR";
    case 10000:
        return "Data_Logger_Onlinehelp_EN";
    default:
        return "Data_Logger_Onlinehelp_DE";
    }
}

QString ExistingHelpFile(int offset)
{
    const QString path = ProgDir + QString::fromLatin1(HelpFileBaseName(offset)) + QStringLiteral(".html");
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

// ---- help ----

void TFrmLPBase::SelectHelpFile()
{
    if (!KorvoSelected()) {
        HelpFile.clear();
    } else if (QString f = ExistingHelpFile(LanguageOffset); !f.isEmpty()) {
        HelpFile = f;
    } else if (f = ExistingHelpFile(10000); !f.isEmpty()) {
        HelpFile = f;
    } else if (f = ExistingHelpFile(0); !f.isEmpty()) {
        HelpFile = f;
    }
    if (auto* item = Ctl<QAction>("MnuHelpContent"))
        item->setEnabled(KorvoSelected());
}

void TFrmLPBase::ShowHelp(int context)
{
    if (HelpFile.isEmpty() || !OpenUrl)
        return;
    QUrl url = QUrl::fromLocalFile(HelpFile);
    if (context > 0)
        url.setFragment(QString::number(context));
    OpenUrl(url);
}

void TFrmLPBase::ShowHelpOrTellMissing(int context)
{
    if (!HelpFile.isEmpty() && QFileInfo(HelpFile).isFile()) {
        ShowHelp(context);
        return;
    }
    // The help files are not shipped: say which one is missing and where it is looked for.
    const QString file = QString::fromLatin1(HelpFileBaseName(LanguageOffset)) + QStringLiteral(".html");
    MessageDlgLang(LangTextSubst2(7240, file, QDir::toNativeSeparators(QDir::cleanPath(ProgDir))), mtWarning,
                   mbOK, 0);
}

void TFrmLPBase::SetMainFormHelpCtx(int HelpCtxt)
{
    if (CurrentFuncObj)
        CurrentFuncObj->HelpCtx = HelpCtxt;
    HelpContext = HelpCtxt;
}

// ---- timer ----

void TFrmLPBase::Timer1Timer()
{
    TimerJumpStep();
    if (++TimerDivider10 < 10)
        return;
    TimerDivider10 = 0;

    if (DTRefreshTimerEnabled && FrameManualInput && !FrameManualInput->SetDTEditing) {
        // Plus the summer-time correction: the values go to the logger on standard time.
        const QDateTime local = PCClock().toTimeZone(PCZone);
        const QDateTime wall(local.date(), local.time(), QTimeZone::utc());
        FrameManualInput->SetPickers(wall.addSecs(qint64(DaylightCorrectionMinutes(PCZone, local)) * 60));
    }

    // -1 means no countdown runs; only a running one counts down.
    if (!KomObj || KomObj->ModemVerbindungsTimer <= 0)
        return;
    const int left = --KomObj->ModemVerbindungsTimer;
    SetStatusText(1, QByteArray::number(left) + "s ");
    SetStatusText(2, "ONLINE");
    if (FrmVoiceMain) {
        FrmVoiceMain->SetStatusPanelText(1, StatusText(1));
        FrmVoiceMain->SetStatusPanelText(2, StatusText(2));
    }
    if (left == 10)
        for (auto* terminal : findChildren<TFrmTerminal*>())
            if (terminal->isVisible() && terminal->TermMemo) {
                terminal->TermMemo->moveCursor(QTextCursor::End);
                terminal->TermMemo->insertPlainText(QStringLiteral("\n!!! ") + FromAnsi(StatusText(2)) +
                                                    QStringLiteral(": Timeout in 10s !!!\n\n"));
            }
    if (left == 0) {
        statusBar()->repaint();
        KomObj->BreakModemVerbindung();
    }
}

// ---- service items and language ----

void TFrmLPBase::ApplyServiceItems()
{
    const bool korvo = KorvoSelected(), brix = BrixomatSelected(), ruv = Subtype0271Flag;
    if (ServiceMode) {
        setVisibleByName("MnuExportKonfigTextfile", true);
        setVisibleByName("MnuProgramDownloadBIOS", true);
        if (brix) {
            setVisibleByName("MnuBiosTestDownloadBIOS", true);
            setVisibleByName("MnuShowFlowDiagram", true);
        }
        if (korvo) {
            setVisibleByName("MnuExportKonfigExcelCSV", true);
            setVisibleByName("MnuShowVirtualTerminalSensorList", true);
        }
        CmbBoxPCKomTypChange(nullptr);
        if (ruv)
            RuvServiceItemsFlag = false;
    } else {
        if (korvo)
            setVisibleByName("MnuExportKonfigTextfile", false);
        else
            setVisibleByName("MnuProgramDownloadBIOS", false);
        for (const char* n : {"MnuExportKonfigExcelCSV", "MnuBiosTestDownloadBIOS",
                              "MnuShowVirtualTerminalSensorList", "MnuShowFlowDiagram", "MnuGUIRecorder"})
            setVisibleByName(n, false);
        if (ruv)
            RuvServiceItemsFlag = true;
    }
    ToggleRuvServiceItems();
    SetWindowCaption({});
    const bool service = ServiceMode && korvo;
    setVisibleByName("ToolButtonKXIntTemp", korvo);
    for (const char* n :
         {"ToolButtonKXUSDI12", "ToolButtonMonitoringOutSwitch", "ToolButtonMonitoringOutStatus",
          "ToolButtonMonitoringOutI420mA", "MnuIPAddressGet", "MnuTerminalModusModem", "EditXchIDReplaceFrom",
          "EditXchIDReplaceTo", "ButXchIDReplace"})
        setVisibleByName(n, service);
    setVisibleByName("MnuBeobachtung", korvo && (ServiceMode || CustomerMode == 1));
    setVisibleByName("MnuKorvoDataReadStorage", korvo && (ServiceMode || CustomerMode == 1));
    setVisibleByName("MnuKorvoDataReadFendral", korvo);
}

void TFrmLPBase::ToggleRuvServiceItems()
{
    if (!Subtype0271Flag)
        return;
    RuvServiceItemsFlag = !RuvServiceItemsFlag;
    setVisibleByName("MnuRUVVEKSDI12Cmd", RuvServiceItemsFlag);
    if (AdvancedOp == 0) {
        ButOpMode->setVisible(RuvServiceItemsFlag);
        if (FrameRUVBasicOp)
            for (QLabel* l : {FrameRUVBasicOp->LblLastKonfig, FrameRUVBasicOp->LblLastKonfigDT,
                              FrameRUVBasicOp->LblLastParam, FrameRUVBasicOp->LblLastParamDT})
                if (l)
                    l->setVisible(RuvServiceItemsFlag);
        // The service lines make the page taller: nothing may overlap.
        FitFormToControls();
    }
}

void TFrmLPBase::CycleLanguage()
{
    LanguageOffset = LanguageOffset >= 30000 ? 0 : LanguageOffset + 10000;
    UpdateGUI();
    setVisibleByName("MnuNeueKonfigVRQ", LanguageOffset == 20000 && BrixomatSelected());
    if (TTreeNode* first = FuncTreeNodes.GetFirstNode())
        FuncTreeNodes.SetSelected(first);
    // Selecting the node already shown builds no new page: the shown one
    // gives its captions the room of their new texts here.
    if (QWidget* editor = CurrentFrame ? static_cast<QWidget*>(CurrentFrame) : CurrentGrpBox)
        FitCaptions(editor);
    SelectHelpFile();
}

// ---- hot keys ----

void TFrmLP::FormKeyDown(QObject*, int key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift & Qt::ControlModifier, alt = shift & Qt::AltModifier;
    const bool korvo = KorvoSelected();
    if (ctrl && alt && (key == Qt::Key_S || key == Qt::Key_D)) {
        ServiceMode = !ServiceMode;
        ApplyServiceItems();
    }
    if (ctrl && alt && key == Qt::Key_X)
        ToggleRuvServiceItems();
    if (ctrl && alt && key == Qt::Key_O && korvo) {
        BootloaderItemFlag = !BootloaderItemFlag;
        if (auto* item = Ctl<QAction>("MnuBiosTestDownloadBIOS")) {
            item->setVisible(BootloaderItemFlag);
            item->setText(LangText(7272));
        }
        if (auto* dump = Ctl<QAction>("MnuKorvoDBDump"))
            dump->setVisible(BootloaderItemFlag);
    }
    if (ctrl && !alt && key == Qt::Key_F && korvo) {
        if (!GrpBoxFuncTreeSearch->isHidden()) {
            GrpBoxFuncTreeSearch->hide();
            FocusFuncTree();
        } else {
            GrpBoxFuncTreeSearch->show();
            EditFuncTreeSearchChannel->clear();
            EditFuncTreeSearchChannel->setFocus();
        }
    }
    if (key == Qt::Key_Escape && korvo &&
        (EditFuncTreeSearchChannel->hasFocus() || EditFuncTreeSearchVirtual->hasFocus())) {
        GrpBoxFuncTreeSearch->hide();
        FocusFuncTree();
    }
    if (key == Qt::Key_F3) {
        if (!GrpBoxFuncTreeSearch->isHidden()) {
            if (EditFuncTreeSearchChannel->hasFocus())
                EditFuncTreeSearchChannelChange(EditFuncTreeSearchChannel);
            else if (EditFuncTreeSearchVirtual->hasFocus())
                EditFuncTreeSearchVirtualChange(EditFuncTreeSearchVirtual);
        } else {
            CycleLanguage();
        }
    }
    if (key == Qt::Key_F1)
        ShowHelp(HelpContext);
}

bool TFrmLP::KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A release, or a real press arriving at a window, ends the travel of the
    // press before; a release within a dialog that a hot key opened does not.
    if ((type == QEvent::KeyRelease && handling_ == 0) ||
        (type == QEvent::KeyPress && watched->isWindowType())) {
        travelling_ = nullptr;
        reached_ = nullptr;
        return false;
    }
    if (type != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_)
        return false;
    if (event == travelling_ && reached_ && widget == reached_->parentWidget()) {
        reached_ = widget; // the same press, handed on to the parent
        return false;
    }
    const QPointer<QWidget> at = widget; // a hot key may take the control away
    travelling_ = event;
    reached_ = at;
    const auto* key = static_cast<QKeyEvent*>(event);
    ++handling_;
    window_->FormKeyDown(watched, key->key(), key->modifiers());
    --handling_;
    // The hot key took the control away (a language switch builds the page
    // anew): the press has no one left to reach.
    if (!at) {
        travelling_ = nullptr;
        reached_ = nullptr;
        return true;
    }
    // Presses handled meanwhile (in a dialog's loop) have ended; this one travels on.
    travelling_ = event;
    reached_ = at;
    return false;
}
