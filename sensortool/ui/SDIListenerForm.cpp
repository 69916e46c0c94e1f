/*
 * Runs a separate window that listens on its own connection to a chosen USB adapter and prints
 * what passes on the line. Start opens the adapter and begins a 10 ms poll; each tick appends
 * received characters to the view, opening each line with a timestamp and ending it after '!' as a
 * command in red or at a line feed as an answer in green. Each finished line can also go to a log
 * file the user picks, and the whole view can be copied or saved. Stop, closing and destruction
 * all end the poll and close the adapter.
 */
#include "sensortool/ui/SDIListenerForm.h"

#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace {
// Language text indexes for the window title, the missing-adapter message and the three log
// buttons.
enum : int {
    TextListener = 650,
    TextNoAdapter = 651,
    TextClearLog = 78,
    TextActivateLog = 47,
    TextDeactivateLog = 48,
};

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QString LogFilter = QStringLiteral("Text files (*.txt *.TXT)");
// Once the view holds more than this many lines it is cleared before the next read.
constexpr int MaxLines = 3000;
// "dd.mm.yyyy hh:nn:ss.zzz:" in front of every line.
constexpr int StampLength = 24;

QTextCharFormat Coloured(const QColor& colour)
{
    QTextCharFormat f;
    f.setForeground(colour);
    return f;
}

// Single-byte text with CR LF line ends, as the log file holds it.
QByteArray AnsiLines(QString text)
{
    // Turns the view's \n line ends into CR LF before the single-byte conversion; used when the
    // whole view is saved.
    text.replace(u'\n', QStringLiteral("\r\n"));
    return ToAnsi(text);
}
} // namespace

TSDIListenerForm::TSDIListenerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SDIListenerForm"));
    SetLangTag(this, TextListener);
    resize(951, 624);
    setAutoFillBackground(true);
    // White background for the whole dialog; when a parent is given, the dialog is centred on it.
    QPalette p = palette();
    p.setColor(QPalette::Window, White);
    setPalette(p);
    if (parent)
        move(parent->geometry().center() - rect().center());

    SDItestRTF = new QTextEdit(this);
    SDItestRTF->setObjectName(QStringLiteral("SDItestRTF"));
    SDItestRTF->setReadOnly(true);
    SDItestRTF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = SDItestRTF->font();
    font.setPixelSize(16);
    font.setBold(true);
    SDItestRTF->setFont(font);
    // The custom menu replaces the text edit's own context menu; the request position is mapped
    // from the viewport, where the scroll area reports it.
    SDItestRTF->setContextMenuPolicy(Qt::CustomContextMenu);
    richEditContextMenu = new QMenu(this);
    richEditContextMenu->setObjectName(QStringLiteral("richEditContextMenu"));
    SelectPopUp = richEditContextMenu->addAction(QStringLiteral("Select All"));
    CopyPopUp = richEditContextMenu->addAction(QStringLiteral("Copy"));
    SaveToFilePopUp = richEditContextMenu->addAction(QStringLiteral("Save To File..."));
    ClearPopUp = richEditContextMenu->addAction(QStringLiteral("Clear"));
    connect(SDItestRTF, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        richEditContextMenu->popup(SDItestRTF->viewport()->mapToGlobal(at));
    });
    connect(SelectPopUp, &QAction::triggered, this, &TSDIListenerForm::SelectPopUpClick);
    connect(CopyPopUp, &QAction::triggered, this, &TSDIListenerForm::CopyPopUpClick);
    connect(SaveToFilePopUp, &QAction::triggered, this, &TSDIListenerForm::SaveToFilePopUpClick);
    connect(ClearPopUp, &QAction::triggered, this, &TSDIListenerForm::ClearPopUpClick);

    OperaterPanel = new QFrame(this);
    OperaterPanel->setObjectName(QStringLiteral("OperaterPanel"));
    SDI12CheckBox = new QCheckBox(QStringLiteral("SDI-12"), OperaterPanel);
    SDI12CheckBox->setObjectName(QStringLiteral("SDI12CheckBox"));
    SDI12CheckBox->setChecked(true);
    RS485CheckBox = new QCheckBox(QStringLiteral("RS485"), OperaterPanel);
    RS485CheckBox->setObjectName(QStringLiteral("RS485CheckBox"));
    auto button = [this](const QString& text, const char* name, int textId) {
        auto* b = new QPushButton(text, OperaterPanel);
        b->setObjectName(QLatin1String(name));
        SetLangTag(b, textId);
        return b;
    };
    StartButton = button(QStringLiteral("Start"), "StartButton", 0);
    StopButton = button(QStringLiteral("Stop"), "StopButton", 0);
    ClearLogButton = button(QString(), "ClearLogButton", TextClearLog);
    StartLogButton = button(QString(), "StartLogButton", TextActivateLog);
    StopLogButton = button(QString(), "StopLogButton", TextDeactivateLog);
    ChosenUSBDeviceCombobox = new QComboBox(OperaterPanel);
    ChosenUSBDeviceCombobox->setObjectName(QStringLiteral("ChosenUSBDeviceCombobox"));
    DataPanel = new QLabel(OperaterPanel);
    DataPanel->setObjectName(QStringLiteral("DataPanel"));
    DataPanel->setAlignment(Qt::AlignCenter);
    DataPanel->setFrameShape(QFrame::Box);
    DataPanel->setAutoFillBackground(true);
    DataPanel->resize(57, 57);

    ReadTimer = new QTimer(this);
    // Polls every 10 ms once started; ReadTimerTimer makes overlapping ticks return at once.
    ReadTimer->setInterval(10);

    connect(StartButton, &QPushButton::clicked, this, &TSDIListenerForm::StartButtonClick);
    connect(StopButton, &QPushButton::clicked, this, &TSDIListenerForm::StopButtonClick);
    connect(SDI12CheckBox, &QCheckBox::clicked, this, &TSDIListenerForm::SDI12CheckBoxClick);
    connect(RS485CheckBox, &QCheckBox::clicked, this, &TSDIListenerForm::RS485CheckBoxClick);
    connect(ClearLogButton, &QPushButton::clicked, this, &TSDIListenerForm::ClearLogButtonClick);
    connect(StartLogButton, &QPushButton::clicked, this, &TSDIListenerForm::StartLogButtonClick);
    connect(StopLogButton, &QPushButton::clicked, this, &TSDIListenerForm::StopLogButtonClick);
    connect(ReadTimer, &QTimer::timeout, this, &TSDIListenerForm::ReadTimerTimer);

    // FormCreate
    SDI12Mode = true;
    // The window creates and owns its own connection handler, through which all its opens, reads
    // and closes go.
    ListenerConnection = std::make_unique<TGlobalConnectionHandler>(0, QString(), 0, 0);
    // Called for its side effects: initial button states, a white empty data panel, and closing
    // the connection if it reports open.
    StopButtonClick();
    LogFileName.clear();
    LogFileOn = false;
    TranslateComponentTexts(this);
    StopLogButton->setEnabled(false);
    TDevicesArray devices;
    // The adapter list is read once, here; an empty list leaves the combo box unselected and makes
    // Start show the no-adapter message.
    ListenerConnection->GetDeviceList(devices);
    for (const TInfoRecord& d : devices)
        ChosenUSBDeviceCombobox->addItem(d.SerialNumber);
    ChosenUSBDeviceCombobox->setCurrentIndex(ChosenUSBDeviceCombobox->count() > 0 ? 0 : -1);
    FormResize();
}

TSDIListenerForm::~TSDIListenerForm()
{
    // FormClose also runs from closeEvent, so it can run twice; the second pass finds the
    // connection already released and logging off and only stops the timer again.
    FormClose();
}

void TSDIListenerForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TSDIListenerForm::FormClose()
{
    // The timer stops first, so no tick reads while the connection is being closed and released.
    ReadTimer->stop();
    if (ListenerConnection) {
        if (!ListenerConnection->Closed)
            ListenerConnection->Close();
        ListenerConnection.reset();
    }
    StopLogButtonClick();
}

void TSDIListenerForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TSDIListenerForm::FormResize()
{
    const int panelHeight = 90;
    // Manual layout: the text view fills everything above a 90 pixel panel at the bottom. Example:
    // a 951 by 624 window gives a 534 pixel high view and puts the panel at y 534.
    SDItestRTF->setGeometry(0, 0, width(), qMax(0, height() - panelHeight));
    OperaterPanel->setGeometry(0, height() - panelHeight, width(), panelHeight);
    const int w = OperaterPanel->width();
    auto fit = [](QWidget* c) { c->resize(c->sizeHint().expandedTo(QSize(c->width(), 0))); };
    for (QWidget* c : {static_cast<QWidget*>(SDI12CheckBox), static_cast<QWidget*>(RS485CheckBox)})
        c->resize(c->sizeHint());
    // Each button keeps at least its current width and at least 120 pixels, growing to its size
    // hint if that is wider.
    for (QPushButton* b : {StartButton, StopButton, ClearLogButton, StartLogButton, StopLogButton}) {
        fit(b);
        b->resize(qMax(b->width(), 120), b->height());
    }
    SDI12CheckBox->move(5, 12);
    RS485CheckBox->move(5, 50);
    DataPanel->setGeometry(w - 5 - 57, (panelHeight - 57) / 2, 57, 57);
    const int startLeft = SDI12CheckBox->width() + 30;
    StartButton->move(startLeft, 10);
    StopButton->move(startLeft, 48);
    const int logLeft = DataPanel->x() - 30 - StartLogButton->width();
    StartLogButton->move(logLeft, 10);
    StopLogButton->move(logLeft, 48);
    const int startRight = StartButton->x() + StartButton->width();
    // The clear button is centred between the Start column's right edge and the log buttons' left
    // edge; the device box sits above it, at least 150 pixels wide.
    const int clearLeft = startRight + (logLeft - startRight) / 2 - ClearLogButton->width() / 2;
    ClearLogButton->move(clearLeft, 48);
    ChosenUSBDeviceCombobox->setGeometry(clearLeft, 10, qMax(ClearLogButton->width(), 150),
                                         ChosenUSBDeviceCombobox->sizeHint().height());
}

void TSDIListenerForm::SetDataPanel(const QColor& colour, const QString& caption)
{
    QPalette p = DataPanel->palette();
    p.setColor(QPalette::Window, colour);
    DataPanel->setPalette(p);
    DataPanel->setText(caption);
}

void TSDIListenerForm::StartButtonClick()
{
    if (ChosenUSBDeviceCombobox->count() == 0) {
        ShowTranslatedMessageDialog(GetLanguageText(TextNoAdapter), mtError, mbOK);
        return;
    }
    if (!ListenerConnection)
        return;
    ListenerConnection->SetUSBSerialNumber(ChosenUSBDeviceCombobox->currentText());
    if (!ListenerConnection->Open())
        return;
    StartButton->setEnabled(false);
    StopButton->setEnabled(true);
    SDI12CheckBox->setEnabled(false);
    RS485CheckBox->setEnabled(false);
    ReadTimer->start();
}

void TSDIListenerForm::StopButtonClick()
{
    ReadTimer->stop();
    StartButton->setEnabled(true);
    StopButton->setEnabled(false);
    SDI12CheckBox->setEnabled(true);
    RS485CheckBox->setEnabled(true);
    SetDataPanel(White, QString());
    // Only an adapter this window opened: the line is shared program-wide.
    if (ListenerConnection && !ListenerConnection->Closed)
        ListenerConnection->Close();
}

void TSDIListenerForm::SDI12CheckBoxClick()
{
    // The two boxes act as a pair: clicking one sets the other to the opposite state, so exactly
    // one stays checked, and SDI12Mode follows the SDI-12 box.
    RS485CheckBox->setChecked(!SDI12CheckBox->isChecked());
    SDI12Mode = SDI12CheckBox->isChecked();
}

void TSDIListenerForm::RS485CheckBoxClick()
{
    SDI12CheckBox->setChecked(!RS485CheckBox->isChecked());
    SDI12Mode = SDI12CheckBox->isChecked();
}

void TSDIListenerForm::ReadTimerTimer()
{
    // ReadBusy makes a tick return at once while the previous one has not finished.
    if (ReadBusy || !ListenerConnection)
        return;
    ReadBusy = true;
    if (SDItestRTF->document()->blockCount() > MaxLines)
        SDItestRTF->clear();
    QByteArray bytes;
    ListenerConnection->ReadReceivedText(bytes);
    // Nothing is shown for an empty read or a read of a single NUL byte.
    if (!bytes.isEmpty() && bytes != QByteArray(1, '\0')) {
        SetDataPanel(Red, QStringLiteral("DATA"));
        const QString text = FromAnsi(bytes);
        QTextCursor end(SDItestRTF->document());
        // CR and NUL are dropped; a line feed ends the current line as an answer, and '!' is
        // written and then ends it as a command, so "0M!" and its answer land on separate lines
        // even without line ends between them.
        for (const QChar ch : text) {
            if (ch == u'\r' || ch == u'\0')
                continue;
            end.movePosition(QTextCursor::End);
            if (ch == u'\n') {
                ColourLastLine(true);
                end.movePosition(QTextCursor::End);
                end.insertBlock();
                continue;
            }
            // A block length of 1 or less means the current line holds no text yet, so each new
            // line opens with the timestamp before its first character.
            if (end.block().length() <= 1)
                end.insertText(
                    QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")) +
                        QStringLiteral(": "),
                    Coloured(Black));
            end.insertText(QString(ch), Coloured(Black));
            if (ch == u'!') {
                ColourLastLine(false);
                end.movePosition(QTextCursor::End);
                end.insertBlock();
            }
        }
    }
    // The panel reads DATA only while received text is being written and WAIT after every tick.
    SetDataPanel(White, QStringLiteral("WAIT"));
    ReadBusy = false;
}

// Colours the whole last line, writes its plain text, timestamp included, to the log, then turns
// the first StampLength characters back to black; qMin keeps that range inside a shorter line.
// Finally it moves the caret to the end and scrolls it into view.
void TSDIListenerForm::ColourLastLine(bool isAnswer)
{
    QTextDocument* doc = SDItestRTF->document();
    const QTextBlock last = doc->lastBlock();
    QTextCursor line(doc);
    line.setPosition(last.position());
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    line.mergeCharFormat(Coloured(isAnswer ? Green : Red));
    WriteLogLine(last.text());
    QTextCursor stamp(doc);
    stamp.setPosition(last.position());
    stamp.setPosition(last.position() + qMin(StampLength, last.length() - 1), QTextCursor::KeepAnchor);
    stamp.mergeCharFormat(Coloured(Black));
    QTextCursor caret(doc);
    caret.movePosition(QTextCursor::End);
    SDItestRTF->setTextCursor(caret);
    SDItestRTF->setFocus();
    SDItestRTF->ensureCursorVisible();
}

void TSDIListenerForm::WriteLogLine(const QString& text)
{
    // Each line is flushed at once, so the file holds every finished line even if the program
    // stops afterwards.
    if (!LogFileOn)
        return;
    logFile_.write(ToAnsi(text) + "\r\n");
    logFile_.flush();
}

QString TSDIListenerForm::ProposedLogFile() const
{
    // Suggested name built from the current day, month and year, then hour, minute and second,
    // between "Logfile" and ".txt".
    return QStringLiteral("Logfile") +
           QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmmss")) + QStringLiteral(".txt");
}

void TSDIListenerForm::StartLogButtonClick()
{
    const QString name = DialogService().SaveFileName(QString(), ProposedLogFile(), LogFilter);
    // Cancelling the dialog leaves a running log untouched; otherwise the running log is closed
    // before the new file is opened, and an existing file of that name is truncated.
    if (name.isEmpty())
        return;
    if (LogFileOn)
        StopLogButtonClick();
    logFile_.setFileName(name);
    // If opening fails, logging stays off, since the previous log has already been closed.
    if (!logFile_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowTranslatedMessageDialog(QStringLiteral("Could not create the log file ") + name +
                                        QStringLiteral(": ") + logFile_.errorString(),
                                    mtError, mbOK);
        return;
    }
    LogFileName = name;
    LogFileOn = true;
    StartLogButton->setEnabled(false);
    StopLogButton->setEnabled(true);
}

void TSDIListenerForm::StopLogButtonClick()
{
    // Does nothing when no log is open, which lets FormClose call it unconditionally.
    if (!LogFileOn)
        return;
    logFile_.flush();
    logFile_.close();
    LogFileOn = false;
    StopLogButton->setEnabled(false);
    StartLogButton->setEnabled(true);
}

void TSDIListenerForm::ClearLogButtonClick()
{
    // Clears only the view; the log file keeps what was already written.
    SDItestRTF->clear();
}

void TSDIListenerForm::ClearPopUpClick()
{
    SDItestRTF->clear();
}

void TSDIListenerForm::SelectPopUpClick()
{
    SDItestRTF->selectAll();
}

void TSDIListenerForm::CopyPopUpClick()
{
    SDItestRTF->copy();
}

void TSDIListenerForm::SaveToFilePopUpClick()
{
    const QString name = DialogService().SaveFileName(QString(), ProposedLogFile(), LogFilter);
    if (name.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // open, write or commit leaves any existing file as it was and shows the error instead.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(AnsiLines(SDItestRTF->toPlainText())) < 0 ||
        !file.commit())
        ShowTranslatedMessageDialog(QStringLiteral("Could not write ") + name + QStringLiteral(": ") +
                                        file.errorString(),
                                    mtError, mbOK);
}
