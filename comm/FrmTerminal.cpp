/*
 * Runs an interactive terminal dialog on a TKomObj link: a read-only memo, a command edit with
 * history, a list of prepared commands and a status bar. Keys are caught by eventFilter and passed
 * to EditCmdKeyDown or TermMemoKeyPress. Characters and lines go through SendChar or SendLine into
 * SendBytes, which either writes to the byte link or, on IP links, builds an HTTP request in
 * SendIP. On byte links, a 20 ms timer polls for received bytes. The command history and the list
 * index live at namespace scope, so they outlast each window. History, list filling, entry choice
 * and close checks are virtual, so the modem terminal can replace them.
 */
#include "comm/FrmTerminal.h"

#include "comm/FrmTerminalMdm.h"
#include "comm/KomObj.h"
#include "comm/TerminalCommands.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {

// Kept for the program's lifetime, shared by every opening of the window.
std::unique_ptr<QByteArrayList> TerminalHistory;
// The command-list index saved by FormClose and restored on the next opening.
int TerminalCmdIndex = 0;

const QString NoMoreConnection = QStringLiteral("!!! No more connection !!!");

} // namespace

void FreeTerminalHistory()
{
    TerminalHistory.reset();
}

// Clears this window's history and index, then the modem terminal's state.
void ResetTerminalState()
{
    FreeTerminalHistory();
    TerminalCmdIndex = 0;
    ResetTerminalMdmState();
}

// exec blocks until the window closes; the window is destroyed at the end of its scope.
void ShowTerminalWindow(QWidget* owner, TKomObj& kom, bool modemTerminal)
{
    if (modemTerminal) {
        TFrmTerminalMdm window(owner, kom);
        window.exec();
    } else {
        TFrmTerminal window(owner, kom);
        window.exec();
    }
}

// Operations 12 and 13 of the dispatcher show the terminal windows on the
// dispatcher's link; a main window that shows other operation windows
// passes these two on to here.
void TKomWindow::KomOperationWindow(int aktion, bool usbTransparent)
{
    Q_UNUSED(usbTransparent);
    // Operation 13 opens the modem terminal, and 12 the plain one. dynamic_cast gives a null owner
    // when this object is not a QWidget.
    if (KomObj && (aktion == 12 || aktion == 13))
        ShowTerminalWindow(dynamic_cast<QWidget*>(this), *KomObj, aktion == 13);
}

TFrmTerminal::TFrmTerminal(QWidget* owner, TKomObj& kom) : QDialog(owner), kom_(kom)
{
    setObjectName(QStringLiteral("FrmTerminal"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(300, 200);
    resize(640, 420);

    // The defaults for the replaceable time, pause and picture-viewer hooks.
    Clock = [] { return QDateTime::currentDateTime(); };
    Wait = [](int ms) { platform::ProcessMessagesSleep(ms); };
    // Handed over as an image by its extension, never run.
    OpenPicture = [](const QString& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };

    TermMemo = new QPlainTextEdit(this);
    TermMemo->setObjectName(QStringLiteral("TermMemo"));
    // Read-only, so typed keys are not inserted; eventFilter sends them to the logger instead.
    TermMemo->setReadOnly(true);
    // Lets the read-only memo take keyboard focus, so its keys reach eventFilter.
    TermMemo->setFocusPolicy(Qt::StrongFocus);
    TermMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TermMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TermMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TermMemo->setFont(QFont(QStringLiteral("Monospace")));
    TermMemo->installEventFilter(this);

    PanelOp = new QWidget(this);
    PanelOp->setObjectName(QStringLiteral("PanelOp"));
    EditCmd = new QLineEdit(PanelOp);
    EditCmd->setObjectName(QStringLiteral("EditCmd"));
    EditCmd->setMaxLength(999);
    EditCmd->installEventFilter(this);
    CmbBoxCmd = new QComboBox(PanelOp);
    CmbBoxCmd->setObjectName(QStringLiteral("CmbBoxCmd"));
    CmbBoxCmd->installEventFilter(this);
    // activated fires only on a user choice, not on setCurrentIndex, so restoring the remembered
    // index sends nothing.
    connect(CmbBoxCmd, &QComboBox::activated, this, [this] { CmbBoxCmdSelect(); });
    auto* panelLayout = new QHBoxLayout(PanelOp);
    panelLayout->setContentsMargins(4, 4, 10, 4);
    panelLayout->addWidget(EditCmd, 1);
    panelLayout->addWidget(CmbBoxCmd);

    TermStatusBar = new QStatusBar(this);
    TermStatusBar->setObjectName(QStringLiteral("TermStatusBar"));
    TermStatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TermMemo, 1);
    layout->addWidget(PanelOp);
    layout->addWidget(TermStatusBar);

    MyTimer = new QTimer(this);
    MyTimer->setObjectName(QStringLiteral("MyTimer"));
    // The timer is created stopped; FormActivate starts it through StartTimer.
    MyTimer->setInterval(20);
    connect(MyTimer, &QTimer::timeout, this, [this] { MyTimerTimer(); });
}

TFrmTerminal::~TFrmTerminal() = default;

QByteArrayList& TFrmTerminal::History()
{
    // Created on first use; after FreeTerminalHistory the next call starts a new, empty list.
    if (!TerminalHistory)
        TerminalHistory = std::make_unique<QByteArrayList>();
    return *TerminalHistory;
}

int& TFrmTerminal::RememberedCmdIndex()
{
    return TerminalCmdIndex;
}

void TFrmTerminal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent can come again, for example after the window is restored, but setup runs only
    // once.
    if (!activated_)
        FormActivate();
}

void TFrmTerminal::FormActivate()
{
    activated_ = true;
    setProperty("HelpContext", 110);
    QString caption = FromAnsi(DeviceFamilyName(false)) + QStringLiteral("  -  ") + LangText(5707);
    if (kom_.KomTypIPConnect)
        caption += QStringLiteral("  (") + FromAnsi(PCIPAdr.value(0)) + u')';
    else if (kom_.KomTypUSBConnect)
        caption += QStringLiteral("  (USB)");
    setWindowTitle(caption);
    // Started on every link type; MyTimerTimer itself returns at once on IP links.
    StartTimer(20);
    TermMemo->clear();
    SetStatus(LangText(5852));
    FillCommandList();
    SelectRememberedCmdIndex();
    SetupCommandHistory();
}

void TFrmTerminal::StartTimer(int intervalMs)
{
    MyTimer->setInterval(intervalMs);
    MyTimer->start();
}

void TFrmTerminal::FillCommandList()
{
    CmbBoxCmd->clear();
    QByteArrayList entries = TerminalCommandList(DeviceType28Flag);
    // Lines from the data directory's extra command file follow the built-in commands. A file that
    // cannot be opened is skipped, and empty lines are dropped.
    QFile extra(DataDir + QStringLiteral("TerminalAdditionalCommands.txt"));
    if (extra.open(QIODevice::ReadOnly))
        for (const QByteArray& line : SplitTextLines(extra.readAll()))
            if (!line.isEmpty())
                entries.append(line);
    for (const QByteArray& entry : entries)
        CmbBoxCmd->addItem(FromAnsi(entry));
}

void TFrmTerminal::SelectRememberedCmdIndex()
{
    const int index = RememberedCmdIndex();
    // Falls back to 0 when the index is out of range; for example, a remembered 40 with 30 entries
    // selects entry 0.
    CmbBoxCmd->setCurrentIndex(index >= 0 && index < 256 && index < CmbBoxCmd->count() ? index : 0);
}

void TFrmTerminal::SetupCommandHistory()
{
    const QByteArrayList& history = History();
    // Points at the newest entry, so the first Up shows it; the newest command is also placed in
    // the edit.
    CmdEditBufferIdx = int(history.size()) - 1;
    if (!history.isEmpty())
        EditCmd->setText(FromAnsi(history.last()));
}

void TFrmTerminal::reject()
{
    // Lets a subclass veto closing; the base CanClose always allows it.
    if (!CanClose())
        return;
    FormClose();
    QDialog::reject();
}

void TFrmTerminal::FormClose()
{
    MyTimer->stop();
    // Saves the list index before the dialog goes away.
    RememberedCmdIndex() = CmbBoxCmd->currentIndex();
}

bool TFrmTerminal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == EditCmd)
        return EditCmdKeyDown(key->key());
    if (watched == TermMemo)
        return TermMemoKeyPress(key->key(), key->modifiers(), key->text());
    if (watched == CmbBoxCmd) {
        // Esc in the list moves focus to the memo instead of closing the dialog.
        if (key->key() == Qt::Key_Escape) {
            TermMemo->setFocus();
            return true;
        }
        // Enter sends the chosen entry rather than triggering a default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CmbBoxCmdSelect();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmTerminal::EditCmdKeyDown(int key)
{
    QByteArrayList& history = History();
    switch (key) {
    case Qt::Key_Escape:
        TermMemo->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // An empty line is neither stored nor sent, but the edit is still cleared.
        const QByteArray line = ToAnsi(EditCmd->text()).trimmed();
        if (!line.isEmpty()) {
            // Repeats are stored again, and the history has no size limit.
            history.append(line);
            CmdEditBufferIdx = int(history.size()) - 1;
            SendLine(line);
        }
        // A command keeps its "CL/" for the next one.
        if (line.left(3).toUpper() == "CL/") {
            EditCmd->setText(FromAnsi(line.left(3)));
            EditCmd->end(false);
        } else {
            EditCmd->clear();
        }
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        // Shows the entry first, then steps back. With history [a, b, c] and index 2, Up shows c,
        // b, a, and then does nothing once the index is -1.
        if (CmdEditBufferIdx >= 0 && CmdEditBufferIdx < history.size()) {
            EditCmd->setText(FromAnsi(history.at(CmdEditBufferIdx)));
            --CmdEditBufferIdx;
        }
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        // Steps forward first, then shows. After Up showed c (index now 1), Down shows c again at
        // index 2.
        if (CmdEditBufferIdx < history.size() - 1) {
            ++CmdEditBufferIdx;
            EditCmd->setText(FromAnsi(history.at(CmdEditBufferIdx)));
        }
        return true;
    default:
        // Other keys return false, so the edit handles them itself.
        return false;
    }
}

bool TFrmTerminal::TermMemoKeyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Esc goes through reject, so CanClose can still keep the window open.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_A) {
            TermMemo->selectAll();
            return true;
        }
        if (key == Qt::Key_C) {
            if (TermMemo->textCursor().hasSelection())
                TermMemo->copy();
            return true;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        SendChar('\r');
        return true;
    }
    if (text.isEmpty())
        return false; // arrows and the like move in the memo
    // Only the first character of the key's text is sent.
    SendChar(ToAnsiChar(text.at(0)));
    return true;
}

void TFrmTerminal::CmbBoxCmdSelect()
{
    const int index = CmbBoxCmd->currentIndex();
    if (index >= 0)
        ChooseEntry(ToAnsi(CmbBoxCmd->itemText(index)));
}

void TFrmTerminal::ChooseEntry(const QByteArray& entry)
{
    bool sendNow = true;
    // When TerminalDateEntry clears sendNow, the line goes into the edit for the user to finish
    // instead of being sent.
    QByteArray line = TerminalDateEntry(entry, Clock(), sendNow);
    if (!sendNow) {
        EditCmd->setText(FromAnsi(line));
        EditCmd->setFocus();
        EditCmd->end(false);
        return;
    }
    // On IP links the picture request is also put in the edit; on other links a note is added and
    // the line is still sent.
    if (line == "GetPicture") {
        line = "extipdevice.html?extipinst=1";
        if (kom_.KomTypIPConnect)
            EditCmd->setText(FromAnsi(line));
        else
            line += "  (HTTP(S) only)";
    }
    SendLine(line);
    TermMemo->setFocus();
}

bool TFrmTerminal::LinkLost()
{
    // Every send on a closed link sets the status and beeps, and nothing is sent.
    if (kom_.VerbindungIsOpen)
        return false;
    SetStatus(NoMoreConnection);
    QApplication::beep();
    return true;
}

void TFrmTerminal::SendChar(char c)
{
    SendBytes(QByteArray(1, c), false);
}

void TFrmTerminal::SendLine(const QByteArray& line)
{
    SendBytes(line, true);
}

void TFrmTerminal::SendBytes(const QByteArray& bytes, bool isLine)
{
    if (LinkLost())
        return;
    // Lines starting with "cl/data/get", in any case, get the long-wait status; everything else
    // gets the normal status.
    SetStatus(isLine && bytes.left(11).toLower() == "cl/data/get"
                  ? QStringLiteral("Processing data! This may take several minutes, please wait...")
                  : LangText(5852));
    // On IP links, typed characters collect in IPLineBuf and are echoed. Enter sends the buffer,
    // Backspace removes one character from the buffer and the memo, and whole lines are sent
    // directly.
    if (kom_.KomTypIPConnect) {
        if (isLine) {
            SendIP(bytes);
        } else if (bytes == "\r") {
            AppendMemo("\r\n");
            SendIP({});
        } else if (bytes == "\b") {
            if (!IPLineBuf.isEmpty()) {
                IPLineBuf.chop(1);
                TermMemo->textCursor().deletePreviousChar();
            }
        } else {
            IPLineBuf += bytes;
            AppendMemo(bytes);
        }
    } else if (!isLine) {
        kom_.ComStrWriteNoFlush(bytes);
        AppendMemo(bytes == "\r" ? QByteArray("\r\n") : bytes);
    } else {
        // The blank wakes a sleeping logger before a command.
        if (!kom_.KomTypUSBConnect && bytes.left(3).toLower() == "cl/") {
            kom_.ComStrWriteNoFlush(" ");
            Wait(200);
        }
        kom_.ComStrWriteNoFlush(bytes + '\r');
        AppendMemo(bytes + "\r\n");
    }
    // Every send on an open link refreshes the connection timer.
    kom_.RefreshModemVerbindungsTimer(0);
}

void TFrmTerminal::SendIP(const QByteArray& line)
{
    // An empty argument keeps the characters typed into the buffer.
    if (!line.isEmpty())
        IPLineBuf = line;
    bool noPage = false;
    // A command without a matching page is reported and dropped. An empty request means the buffer
    // itself is used as the request.
    QByteArray request = TerminalPageRequest(IPLineBuf, OptIPHTTPChunked, &noPage);
    if (noPage) {
        AppendMemo(" ( No HTTP page for \"" + IPLineBuf.trimmed() +
                   "\": use cl/md/start/length or cl/mdf/start/length. Nothing sent. )\r\n");
        IPLineBuf.clear();
        return;
    }
    if (!request.isEmpty()) {
        AppendMemo(" ( => HTTP.Get: " + request + " )\r\n");
    } else {
        request = IPLineBuf;
        AppendMemo(request + "\r\n");
    }
    // Empty only when the buffer was empty; then nothing goes out.
    if (!request.isEmpty()) {
        THourglass hourglass;
        QByteArray answer;
        const bool ok =
            kom_.HTTPPortGet(request, answer, TerminalHttpTimeout(request, kom_.KomTypIPConHTTPS));
        if (!ok)
            answer = "Error! Response: " + answer;
        // Matches the request that GetPicture is replaced by, in any case.
        const bool picture = request.toLower().contains("extipdevice.html");
        // A failed picture request says why instead of storing the error as a picture.
        if (!picture || !ok)
            AppendMemo(answer + "\r\n");
        if (picture && ok)
            SavePicture(answer);
    }
    // The buffer is cleared after every attempt, whether it succeeded or not.
    IPLineBuf.clear();
}

void TFrmTerminal::SavePicture(const QByteArray& picture)
{
    // The address may hold a port after ':'; the type only picks an image extension.
    const QString file = DataDir + QStringLiteral("PictureTmp") +
                         FromAnsi(MakeWindowsName(kom_.PCIPAdrAktiv)) + u'.' +
                         QString::fromLatin1(TerminalPictureExtension(kom_.HTTPPortContentType));
    QSaveFile out(file);
    // Any failure to open, a short write, or a failed commit is reported in the memo, and the
    // viewer is not opened.
    if (!out.open(QIODevice::WriteOnly) || out.write(picture) != picture.size() || !out.commit()) {
        AppendMemo("Error! The picture could not be written to " + file.toLocal8Bit() + ": " +
                   out.errorString().toLocal8Bit() + "\r\n");
        return;
    }
    OpenPicture(file);
}

void TFrmTerminal::MyTimerTimer()
{
    // IP links are never polled. TimerRunning stops a tick from starting while another is still
    // running.
    if (TimerRunning || kom_.KomTypIPConnect)
        return;
    TimerRunning = true;
    const QByteArray bytes = kom_.VerbindungIsOpen ? kom_.ComStrRead() : QByteArray();
    const QByteArray text = TerminalReceiveText(bytes, CRgemerkt);
    if (!text.isEmpty())
        AppendMemo(text);
    // The connection timer is refreshed only when bytes arrived.
    if (!bytes.isEmpty())
        kom_.RefreshModemVerbindungsTimer(0);
    TimerRunning = false;
}

void TFrmTerminal::AppendMemo(const QByteArray& text)
{
    QString shown = FromAnsi(text);
    // "\r\n" is replaced before a lone "\r", so "a\r\nb\rc" becomes "a\nb\nc" with no doubled
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    // Inserts at the document end wherever the user's caret is, then moves the caret there and
    // scrolls to the bottom.
    QTextCursor cursor(TermMemo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    TermMemo->setTextCursor(cursor);
    TermMemo->verticalScrollBar()->setValue(TermMemo->verticalScrollBar()->maximum());
}

QString TFrmTerminal::MemoText() const
{
    return TermMemo->toPlainText();
}

void TFrmTerminal::SetStatus(const QString& text)
{
    TermStatusBar->showMessage(text);
}
