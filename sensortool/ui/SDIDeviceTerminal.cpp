// The sensor page's terminal with its history and the watch for a typed
// measurement's service request, and the firmware section with the update
// sequence.
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/SDIDeviceFrame.h"
#include "sensortool/ui/SmallForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Slots 0 to 1022 of the 1024 are written.
constexpr int LastHistorySlot = 1022;
// Countdown used when a measurement answer's wait time does not parse as a number;
// ServiceRequestTimerTimer then reads arrived text six times (5 down to 0) before the next tick
// reports no service request.
constexpr int NoServiceRequestWatch = 5;
// Backgrounds for the firmware info panel: white for steps under way, red for aborts and failed
// sends, green for a finished send.
const QColor InfoWhite(255, 255, 255);
const QColor FailRed(255, 0, 0);
const QColor SuccessGreen(0, 255, 0);

// Language text index shown whenever the user, the file dialog or the wait form aborts an update.
constexpr int AbortedText = 35;

// The answer's line ends as the terminal shows them.
const QString TerminalCrLf = QStringLiteral("<cr><lf>");

// Drops the typed keys of an edit while a line is under way.
class TBusyKeyFilter : public QObject
{
public:
    // Holds a reference to the page's busy flag, not a copy, so each key event sees its current
    // value; the page is parent of the filter and owns the flag, so the flag outlives it.
    TBusyKeyFilter(QObject* parent, const bool& busy) : QObject(parent), busy_(busy) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // While a line is being sent, key presses, releases and shortcut overrides are swallowed,
        // so typing can neither change the edit nor trigger a second send; all other events pass
        // on unchanged.
        if (busy_ && (t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    const bool& busy_;
};

// The edit's Enter and arrow keys.
class TTerminalKeys : public QObject
{
public:
    TTerminalKeys(TSDIDeviceFrame* page) : QObject(page), page_(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // Enter or Return sends the line and Up and Down walk the history; returning true keeps
        // the line edit from acting on these keys itself, while every other key reaches the edit
        // as usual.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            page_->SendTerminalLine();
            return true;
        case Qt::Key_Up:
            page_->HistoryBack();
            return true;
        case Qt::Key_Down:
            page_->HistoryForward();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    TSDIDeviceFrame* page_;
};

} // namespace

void TSDIDeviceFrame::BuildTerminalControls()
{
    // Lays the terminal section out as a grid: prompt, input edit and help button on row 0, the
    // two option boxes on rows 1 and 2, and the read-only output across all three columns on row
    // 3, with column 1 taking the spare width.
    QWidget* box = Sections[sTerminal].Content;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 5, 10, 5);
    auto* label = new QLabel(box);
    SetLangTag(label, 73);
    QuickTerminalEdit = new QLineEdit(box);
    QuickTerminalEdit->setObjectName(QStringLiteral("QuickTerminalEdit"));
    SDICommandHelpButton = new QPushButton(QStringLiteral("?"), box);
    SDICommandHelpButton->setObjectName(QStringLiteral("SDICommandHelpButton"));
    // The help button is created hidden and disabled, so nothing on this page can press it.
    SDICommandHelpButton->hide();
    SDICommandHelpButton->setEnabled(false);
    TerminalAdressAutomaticCheckBox = new QCheckBox(box);
    TerminalAdressAutomaticCheckBox->setObjectName(QStringLiteral("TerminalAdressAutomaticCheckBox"));
    SetLangTag(TerminalAdressAutomaticCheckBox, 72);
    // Automatic address prefixing and uppercase conversion are both on by default.
    TerminalAdressAutomaticCheckBox->setChecked(true);
    UppercaseCheckBox = new QCheckBox(box);
    UppercaseCheckBox->setObjectName(QStringLiteral("UppercaseCheckBox"));
    SetLangTag(UppercaseCheckBox, 93);
    UppercaseCheckBox->setChecked(true);
    QuickTerminalMemo = new QPlainTextEdit(box);
    QuickTerminalMemo->setObjectName(QStringLiteral("QuickTerminalMemo"));
    QuickTerminalMemo->setReadOnly(true);
    QuickTerminalMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QuickTerminalMemo->setMinimumHeight(200);
    grid->addWidget(label, 0, 0);
    grid->addWidget(QuickTerminalEdit, 0, 1);
    grid->addWidget(SDICommandHelpButton, 0, 2);
    grid->addWidget(TerminalAdressAutomaticCheckBox, 1, 0, 1, 3);
    grid->addWidget(UppercaseCheckBox, 2, 0, 1, 3);
    grid->addWidget(QuickTerminalMemo, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    QuickTerminalEdit->installEventFilter(new TTerminalKeys(this));
    // Installed last, so it is asked first.
    QuickTerminalEdit->installEventFilter(new TBusyKeyFilter(this, TerminalBusy));
    // The service request timer is only connected here; SendTerminalLine starts it after a
    // measurement command.
    connect(ServiceRequestTimer, &QTimer::timeout, this, &TSDIDeviceFrame::ServiceRequestTimerTimer);
}

void TSDIDeviceFrame::TerminalLine(const QString& text)
{
    QuickTerminalMemo->appendPlainText(text);
}

// Builds the command from the edit, stores it in the history, echoes it, sends it through the
// connection, which fills raw with the answer, and prints that answer; the busy flag and the busy
// key filter keep a second send from starting meanwhile.
void TSDIDeviceFrame::SendTerminalLine()
{
    if (TerminalBusy)
        return;
    TerminalBusy = true;
    // Runs on every exit, including the early returns: frees the terminal, drops key events queued
    // during the send and empties the edit.
    const auto done = qScopeGuard([this] {
        TerminalBusy = false;
        DiscardKeyMessages();
        QuickTerminalEdit->clear();
    });
    QString line = QuickTerminalEdit->text().trimmed();
    if (line.isEmpty())
        return;
    // Every line except the lone query "?" gets a closing '!'. Example: with Address "0" and
    // automatic addressing, typed "M" becomes "M!" and then "0M!", while "0M!" typed in full is
    // kept as is.
    if (line != u"?" && !line.endsWith(u'!'))
        line += u'!';
    if (TerminalAdressAutomaticCheckBox->isChecked() && line != u"?" && !line.startsWith(Address))
        line = Address + line;
    // The history is grown to 1024 entries on the first send; after slot LastHistorySlot is
    // written the write index wraps to 0 and older entries are overwritten in order.
    if (TerminalHistory.size() <= LastHistorySlot)
        TerminalHistory.resize(LastHistorySlot + 2);
    TerminalHistory[HistoryWriteIndex] = line;
    if (HistoryWriteIndex == LastHistorySlot) {
        HistoryWriteIndex = 0;
    } else {
        ++HistoryWriteIndex;
        // Browsing restarts just past the newest entry, so the first Up shows the line just sent;
        // in the wrap branch the browse index is left where it was.
        HistoryBrowseIndex = HistoryWriteIndex;
    }
    // Uppercasing comes after the history write, so the history keeps the line as typed while the
    // echo and the device get the converted text.
    if (UppercaseCheckBox->isChecked())
        line = line.toUpper();
    TerminalLine(QStringLiteral("SDI-TX>") + line);

    QByteArray raw;
    if (connection_)
        connection_->SendTerminalCommand(ToAnsi(line), raw, Address.toLatin1());
    const QString answer = FromAnsi(raw);
    // Address-change commands are four characters holding the current address followed by 'A',
    // e.g. "0A1!" when Address is "0"; the check uses the line as sent.
    const bool addressChange = line.size() == 4 && line.contains(Address + u'A');
    // A measurement command has 'M' second, compared after uppercasing. Its answer, with the
    // "<cr><lf>" markers removed, is taken as address, wait time and one trailing character, so
    // mid(1, size-2) takes the wait. Example: "00052" gives "005", i.e. 5, and the timer starts; a
    // non-numeric middle falls back to NoServiceRequestWatch, and a wait of 0 starts no timer.
    if (line.size() >= 2 && line.at(1) == u'M' && answer.size() > 3) {
        SRQText.clear();
        QString plain = answer;
        plain.remove(TerminalCrLf);
        bool ok = false;
        SRQCountdown = plain.mid(1, plain.size() - 2).toInt(&ok);
        if (!ok)
            SRQCountdown = NoServiceRequestWatch;
        if (SRQCountdown > 0) {
            ServiceRequestTimer->setInterval(SensorToolTimerInterval(1000));
            ServiceRequestTimer->start();
        }
    }
    // An empty answer, which includes having no connection, prints ERROR and skips the address
    // check.
    if (answer.isEmpty()) {
        TerminalLine(QStringLiteral("SDI-RX>ERROR"));
        return;
    }
    TerminalLine(QStringLiteral("SDI-RX>") + answer);
    if (!addressChange)
        return;
    // Only one address character is taken over; anything else keeps the
    // address, so a garbled answer cannot redirect every later command.
    QString newAddress = answer;
    newAddress.remove(TerminalCrLf);
    // Example: sending "0A1!" and getting "1<cr><lf>" leaves "1", which becomes the prefix for
    // later automatic addressing.
    if (newAddress.size() == 1 && IsSdi12AddressChar(newAddress.at(0))) {
        Address = newAddress;
        TerminalLine(QStringLiteral("SDI-INFO>Device Address Changed to ") + Address);
    }
}

void TSDIDeviceFrame::DiscardKeyMessages()
{
    // Removes key events still queued for the edit, so keys pressed during a send are not applied
    // once the busy flag clears.
    QCoreApplication::removePostedEvents(QuickTerminalEdit, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(QuickTerminalEdit, QEvent::KeyRelease);
}

void TSDIDeviceFrame::HistoryBack()
{
    // Steps back toward slot 0 and stops there without wrapping; value() yields an empty string
    // for any index outside the vector.
    if (HistoryBrowseIndex <= 0)
        return;
    --HistoryBrowseIndex;
    QuickTerminalEdit->setText(TerminalHistory.value(HistoryBrowseIndex));
}

void TSDIDeviceFrame::HistoryForward()
{
    // Forward browsing never passes the write index, so the newest line is the last one shown;
    // Down from there leaves the edit unchanged.
    if (HistoryBrowseIndex >= LastHistorySlot || HistoryBrowseIndex >= HistoryWriteIndex)
        return;
    ++HistoryBrowseIndex;
    QuickTerminalEdit->setText(TerminalHistory.value(HistoryBrowseIndex));
}

// Runs on each tick after a measurement command. While the countdown is at least 0 it decrements
// and reads whatever text has arrived; once it has dropped below 0 the timer stops and the last
// text read is printed as no service request. Example: a countdown of 5 gives six reads, and the
// seventh tick reports NO SRQ.
void TSDIDeviceFrame::ServiceRequestTimerTimer()
{
    if (SRQCountdown < 0) {
        ServiceRequestTimer->stop();
        TerminalLine(QStringLiteral("-> NO SRQ ") + SRQText);
        return;
    }
    --SRQCountdown;
    QByteArray arrived;
    if (connection_)
        connection_->HasReceivedText(arrived);
    SRQText = FromAnsi(arrived);
    LogLine(QStringLiteral("Incoming: ") + SRQText);
    // A service request is the address alone, with or without CR LF; a match is echoed like an
    // answer, ends the watch and clears SRQText so NO SRQ cannot print it later.
    if (SRQText == Address + QStringLiteral("\r\n") || SRQText == Address) {
        TerminalLine(QStringLiteral("SDI-RX>") + Address + TerminalCrLf);
        ServiceRequestTimer->stop();
        SRQText.clear();
    }
}

// ---- firmware

void TSDIDeviceFrame::BuildFirmwareControls()
{
    // Uses the layout the section already has, cast to a vertical box; each widget is inserted
    // before that layout's last item, so the last item stays at the bottom while the five new
    // widgets keep their listed order.
    QWidget* box = Sections[sFirmware].Content;
    auto* rows = static_cast<QVBoxLayout*>(box->layout());
    rows->setContentsMargins(20, 5, 20, 5);
    rows->setSpacing(6);
    FirmwareUpdateInformationPanel = new QLabel(box);
    FirmwareUpdateInformationPanel->setObjectName(QStringLiteral("FirmwareUpdateInformationPanel"));
    FirmwareUpdateInformationPanel->setAlignment(Qt::AlignCenter);
    FirmwareUpdateInformationPanel->setWordWrap(true);
    FirmwareUpdateInformationPanel->setAutoFillBackground(true);
    FirmwareUpdateInformationPanel->setMinimumHeight(40);
    FirmwareupdateProgressBar = new QProgressBar(box);
    FirmwareupdateProgressBar->setObjectName(QStringLiteral("FirmwareupdateProgressBar"));
    FirmwareupdateProgressBar->setRange(0, 100);
    FirmwareupdateProgressBar->setValue(0);
    ProgressPanel = new QLabel(QStringLiteral("0/0"), box);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    ProgressPanel->setAlignment(Qt::AlignCenter);
    UpdateButton = new QPushButton(box);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    SetLangTag(UpdateButton, 71);
    // Both update buttons start hidden.
    UpdateButton->hide();
    BootloaderUpdateButton = new QPushButton(box);
    BootloaderUpdateButton->setObjectName(QStringLiteral("BootloaderUpdateButton"));
    SetLangTag(BootloaderUpdateButton, 780);
    BootloaderUpdateButton->hide();
    // The command rows follow below.
    for (QWidget* w : {static_cast<QWidget*>(FirmwareUpdateInformationPanel),
                       static_cast<QWidget*>(FirmwareupdateProgressBar), static_cast<QWidget*>(ProgressPanel),
                       static_cast<QWidget*>(UpdateButton), static_cast<QWidget*>(BootloaderUpdateButton)})
        rows->insertWidget(rows->count() - 1, w);
    connect(UpdateButton, &QPushButton::clicked, this, &TSDIDeviceFrame::UpdateButtonClick);
    connect(BootloaderUpdateButton, &QPushButton::clicked, this,
            &TSDIDeviceFrame::BootloaderUpdateButtonClick);
}

// Shows the panel, sets its text and background, and repaints at once rather than waiting for the
// next pass of the event loop.
void TSDIDeviceFrame::ShowFirmwareInfo(const QString& text, const QColor& colour)
{
    FirmwareUpdateInformationPanel->show();
    FirmwareUpdateInformationPanel->setText(text);
    QPalette pal = FirmwareUpdateInformationPanel->palette();
    pal.setColor(QPalette::Window, colour);
    // The page is disabled while an update runs: the text keeps its black
    // then too, which reads on white, red and green alike.
    pal.setColor(QPalette::WindowText, Qt::black);
    FirmwareUpdateInformationPanel->setPalette(pal);
    FirmwareUpdateInformationPanel->repaint();
}

// Same as ShowFirmwareInfo, but also logs the panel's text, so each major step, including the
// empty reset at the end of an update, reaches the log.
void TSDIDeviceFrame::ShowFirmwareStep(const QString& text, const QColor& colour)
{
    ShowFirmwareInfo(text, colour);
    LogLine(FirmwareUpdateInformationPanel->text());
}

// Progress callback for the connection's transfers: kind 0 resets the bar and sets its maximum, 1
// shows and logs a status text, 2 sets the counter caption, 3 advances the bar, 4 does what 1 and
// 2 do together, and any other kind only pumps events.
void TSDIDeviceFrame::TransferProgress(quint8 kind, const QString& text, qint32 value, const QString& caption)
{
    switch (kind) {
    case 0:
        FirmwareupdateProgressBar->setValue(0);
        // A maximum of at least 1 keeps the bar a normal bar, since a 0 to 0 range makes a
        // QProgressBar show a busy indicator.
        FirmwareupdateProgressBar->setMaximum(std::max(value, 1));
        ProgressPanel->clear();
        break;
    case 1:
        ShowFirmwareInfo(text, InfoWhite);
        LogLine(text);
        break;
    case 2:
        ProgressPanel->setText(caption);
        break;
    case 3:
        // Values of 0 or less are ignored and larger ones are clamped, e.g. 150 with a maximum of
        // 100 shows 100.
        if (value > 0)
            FirmwareupdateProgressBar->setValue(std::min(value, FirmwareupdateProgressBar->maximum()));
        break;
    case 4:
        ShowFirmwareInfo(text, InfoWhite);
        LogLine(text);
        ProgressPanel->setText(caption);
        break;
    default:
        break;
    }
    // Pumped on every callback, so the bar and texts redraw while the transfer is still running in
    // the caller.
    QCoreApplication::processEvents();
}

void TSDIDeviceFrame::RunFirmwareUpdate(TCommand* command, bool bootloader)
{
    // Whole update sequence: confirm, pick a .bin file, start the update mode, optionally ask for
    // a restart, send the file, optionally wait for a notification text, then report the outcome.
    // A null command returns before anything is shown.
    if (!command)
        return;
    const QByteArray prefix = command->GetPrefix();
    const int baud = command->GetBaudRate();
    const int block = command->GetBlockSize();
    LogLine(QStringLiteral("LoadBD: ") + QString::number(baud));

    // busyCursor records whether the wait cursor was pushed, so the guard only pops it then; on
    // every exit after this point the guard also resets the bar, counter, button, panel and page
    // enable.
    bool busyCursor = false;
    const auto finish = qScopeGuard([this, &busyCursor] {
        FirmwareupdateProgressBar->setValue(0);
        ProgressPanel->setText(QStringLiteral("0/0"));
        UpdateButton->setEnabled(true);
        ShowFirmwareStep(QString(), InfoWhite);
        if (busyCursor)
            QApplication::restoreOverrideCursor();
        setEnabled(true);
    });
    // Declining the confirmation shows the abort in red, pauses, reports it in a dialog and
    // returns before the page is disabled or the cursor changed.
    if (ShowTranslatedMessageDialog(GetLanguageText(18), mtWarning, mbYes | mbNo) != mrYes) {
        ShowFirmwareStep(GetLanguageText(AbortedText), FailRed);
        DelayMs(1500);
        ShowTranslatedMessageDialog(GetLanguageText(AbortedText), mtError, mbOK);
        return;
    }
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busyCursor = true;
    const QString fileName =
        DialogService().OpenFileName(QString(), UpdatePath, QStringLiteral("Firmware files (*.bin *.BIN)"));
    if (fileName.isEmpty()) {
        ShowFirmwareStep(GetLanguageText(AbortedText), FailRed);
        DelayMs(1500);
        ShowTranslatedMessageDialog(GetLanguageText(AbortedText), mtError, mbOK);
        return;
    }
    // The chosen folder becomes the start folder of the next file dialog.
    UpdatePath = QFileInfo(fileName).absolutePath();
    repaint();
    // The step text depends on whether the bootloader or the firmware is being updated.
    ShowFirmwareStep(GetLanguageText(bootloader ? 784 : 19), InfoWhite);
    DelayMs(500);

    const auto progress = [this](quint8 kind, const QString& text, const QString& caption, qint32 value) {
        TransferProgress(kind, text, value, caption);
    };
    const QByteArray address = Address.toLatin1();
    bool started = false;
    if (connection_) {
        // The callback is set before each of the two connection calls, so progress from both
        // UpdateFirmware and SendFirmwareFile reaches TransferProgress.
        connection_->SetProgressCallback(progress);
        started = connection_->UpdateFirmware(prefix, address, bootloader, baud, block);
    }
    // started only selects which step text is shown; the sequence goes on to the send either way.
    ShowFirmwareStep(GetLanguageText(started ? 20 : 21), InfoWhite);
    DelayMs(500);

    // The restart notice appears only for firmware updates whose command asks for it, never for
    // the bootloader.
    if (command->NeedsRestart && !bootloader) {
        ShowTranslatedMessageDialog(DeviceType + QStringLiteral(": ") + GetLanguageText(41) +
                                        QStringLiteral("\r\n") + GetLanguageText(42) +
                                        QStringLiteral("\r\n") + GetLanguageText(43),
                                    mtConfirmation, mbOK);
    }

    ShowFirmwareStep(GetLanguageText(22), InfoWhite);
    DelayMs(500);
    bool sent = false;
    if (connection_) {
        connection_->SetProgressCallback(progress);
        ProgressPanel->show();
        sent = connection_->SendFirmwareFile(fileName, bootloader, baud);
    }
    // sent can only be true when connection_ exists, so the wait loop below calls it without a
    // check.
    if (sent) {
        const QByteArray notification = command->GetNotification();
        const int timeout = command->GetNotificationTimeout();
        // The notification wait runs only with a non-empty text and a timeout of at least one; the
        // timeout counts loop passes, each one read plus a 1000 ms delay.
        if (!notification.isEmpty() && timeout >= 1) {
            ShowFirmwareInfo(GetLanguageText(971), InfoWhite);
            QByteArray received;
            const QString waitText = FromAnsi(command->GetNotificationWaitText());
            auto wait = std::make_unique<TWaitForm>(this);
            wait->SetTitle(waitText);
            wait->SetCaption(waitText);
            wait->SetCount(timeout);
            wait->SetMessage(GetLanguageText(971));
            wait->SetCancelled(false);
            wait->ShowWait();
            // Bytes accumulate across passes and are compared without regard to case, so a text
            // split over two reads still matches. Example: a timeout of 3 reads with n at 3, 2 and
            // 1, then n reaches 0 and the loop ends; a match or the wait form's cancel ends it
            // sooner.
            for (int n = timeout; n >= 1;) {
                QByteArray piece;
                connection_->ReadReceivedText(piece);
                received += piece;
                if (received.toUpper().contains(notification.toUpper())) {
                    ShowFirmwareInfo(GetLanguageText(972) + QStringLiteral(" (") + QString::number(n) + u')',
                                     InfoWhite);
                    wait->SetMessage(GetLanguageText(972));
                    DelayMs(500);
                    LogLine(QStringLiteral("Notification text found ") + FromAnsi(received));
                    wait->CloseWait();
                    break;
                }
                if (!received.isEmpty()) {
                    LogLine(QStringLiteral("Notification read: ") + FromAnsi(received));
                    ShowFirmwareInfo(GetLanguageText(973) + QString::number(received.size()) +
                                         QStringLiteral("Byte"),
                                     InfoWhite);
                }
                if (wait->Cancelled()) {
                    ShowFirmwareInfo(GetLanguageText(AbortedText), InfoWhite);
                    break;
                }
                DelayMs(1000);
                --n;
                const QString countdown =
                    GetLanguageText(971) + QStringLiteral(" (") + QString::number(n) + u')';
                wait->SetMessage(countdown);
                ShowFirmwareInfo(countdown, InfoWhite);
            }
            wait->CloseWait();
        }
        // Whether the notification was found, cancelled or timed out, a sent file is reported as
        // success; only a failed send takes the red branch.
        ShowFirmwareStep(GetLanguageText(28), SuccessGreen);
        DelayMs(1000);
        ShowTranslatedMessageDialog(GetLanguageText(29), mtInformation, mbOK);
    } else {
        ShowFirmwareStep(GetLanguageText(30), FailRed);
        DelayMs(1500);
        ShowTranslatedMessageDialog(GetLanguageText(30), mtInformation, mbOK);
    }
    // This last pause happens before the guard resets the panel and enables the page again.
    DelayMs(2000);
}

void TSDIDeviceFrame::UpdateButtonClick()
{
    RunFromUpdateButtons(false);
    // The firmware version is read again once the update call returns; the bootloader button does
    // not do this.
    ReadFirmwareVersion();
}

void TSDIDeviceFrame::BootloaderUpdateButtonClick()
{
    RunFromUpdateButtons(true);
}

// The two hidden buttons start an update without a command, which does nothing.
void TSDIDeviceFrame::RunFromUpdateButtons(bool bootloader)
{
    // Both buttons and the page are disabled for the duration of the call and enabled again after
    // it.
    UpdateButton->setEnabled(false);
    BootloaderUpdateButton->setEnabled(false);
    setEnabled(false);
    RunFirmwareUpdate(nullptr, bootloader);
    UpdateButton->setEnabled(true);
    BootloaderUpdateButton->setEnabled(true);
    setEnabled(true);
}
