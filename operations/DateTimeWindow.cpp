/*
 * The window reads the logger's clock over the open communication object, shows it beside the PC
 * clock, proposes a time in the date and time pickers and sends the picked time to the logger. A
 * one-second timer keeps the pickers on the PC time until a press into a picker or a change of its
 * value sets SetDTEditing, which each refresh clears again. Refresh and set run with the buttons
 * disabled and a wait cursor (busy_), and a set that succeeds is followed by a refresh. Unless the
 * check box is ticked, the pickers show the PC time plus SommerzeitKorrekturMinuten, which each
 * refresh takes from Zone at the current PC time.
 */
#include "operations/DateTimeWindow.h"

#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "common/XmlText.h"
#include "operations/OnlineTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int HelpContext = 100;
// "PC" and the label while a daylight-saving correction applies.
constexpr int TextPC = 7553;
constexpr int TextPCDaylight = 7554;
constexpr int TextWithPCTime = 7552;

// Auto-default is off, so a focused button does not become the dialog's default for the Enter key.
QPushButton* MakeButton(QWidget* parent, const char* name, int textId)
{
    auto* b = new QPushButton(LangText(textId), parent);
    b->setObjectName(QString::fromLatin1(name));
    SetLangTag(b, textId);
    b->setAutoDefault(false);
    return b;
}

// Plain text, so a device family name or a clock text is never read as rich text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The program's date-time number of a local date and time.
double DateTimeNumber(const QDateTime& local)
{
    // Whole days from EncodeDate plus whole seconds of the day, milliseconds dropped: 12:30:45.900
    // gives 45045 seconds.
    const QDate d = local.date();
    return ComposeDateTime(EncodeDate(d.year(), d.month(), d.day()),
                           local.time().msecsSinceStartOfDay() / 1000);
}

} // namespace

TDateTimeWindow::TDateTimeWindow(QWidget* owner) : TFrmDateTime(owner)
{
    // The device family name labels the logger's row and starts the window title.
    const QString family = FromAnsi(DeviceFamilyName(false));
    LblSetDTBrixZel = MakeLabel(this, "LblSetDTBrixZel", family);
    LblSetDTBrixZelZeit = MakeLabel(this, "LblSetDTBrixZelZeit", QStringLiteral("---"));
    LblSetDTPCZeitLbl = MakeLabel(this, "LblSetDTPCZeitLbl", LangText(TextPC));
    LblSetDTPCZeit = MakeLabel(this, "LblSetDTPCZeit", QStringLiteral("---"));
    DateTimePickerSetDTDate = new QDateEdit(this);
    DateTimePickerSetDTDate->setObjectName("DateTimePickerSetDTDate");
    DateTimePickerSetDTDate->setCalendarPopup(true);
    DateTimePickerSetDTTime = new QTimeEdit(this);
    DateTimePickerSetDTTime->setObjectName("DateTimePickerSetDTTime");
    DateTimePickerSetDTTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePickerSetDTTime->setToolTip(QStringLiteral("hh:mm:ss"));
    ChkBoxSetDTwithPCTime = new QCheckBox(LangText(TextWithPCTime), this);
    ChkBoxSetDTwithPCTime->setObjectName("ChkBoxSetDTwithPCTime");
    SetLangTag(ChkBoxSetDTwithPCTime, TextWithPCTime);
    ButRefresh = MakeButton(this, "ButRefresh", 649);
    ButSetDT = MakeButton(this, "ButSetDT", 5035);
    ButEnde = MakeButton(this, "ButEnde", 69);
    MyTimer = new QTimer(this);
    MyTimer->setObjectName("MyTimer");
    // The timer is started at the end of the constructor and stopped in done; its ticks do nothing
    // until the first refresh sets DTRefreshTimerEnabled.
    MyTimer->setInterval(1000);

    auto* grid = new QGridLayout;
    grid->addWidget(LblSetDTBrixZel, 0, 0);
    grid->addWidget(LblSetDTBrixZelZeit, 0, 1);
    grid->addWidget(LblSetDTPCZeitLbl, 1, 0);
    grid->addWidget(LblSetDTPCZeit, 1, 1);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(DateTimePickerSetDTDate);
    pickers->addWidget(DateTimePickerSetDTTime);
    pickers->addWidget(ChkBoxSetDTwithPCTime);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButRefresh);
    buttons->addWidget(ButSetDT);
    buttons->addStretch();
    buttons->addWidget(ButEnde);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(pickers);
    outer->addLayout(buttons);

    // A mouse press into a picker marks editing before any value changes, so the next tick cannot
    // overwrite what the user is about to pick.
    for (QWidget* picker : std::initializer_list<QWidget*>{DateTimePickerSetDTDate, DateTimePickerSetDTTime})
        picker->installEventFilter(this);
    // SetPickers blocks these signals, so only changes by the user mark editing.
    connect(DateTimePickerSetDTDate, &QDateEdit::dateChanged, this,
            &TDateTimeWindow::DateTimePickerSetDTClick);
    connect(DateTimePickerSetDTTime, &QTimeEdit::timeChanged, this,
            &TDateTimeWindow::DateTimePickerSetDTClick);
    connect(MyTimer, &QTimer::timeout, this, &TDateTimeWindow::MyTimerTimer);
    connect(ButRefresh, &QPushButton::clicked, this, &TDateTimeWindow::ButRefreshClick);
    connect(ButSetDT, &QPushButton::clicked, this, &TDateTimeWindow::ButSetDTClick);
    connect(ButEnde, &QPushButton::clicked, this, &TDateTimeWindow::ButEndeClick);

    LangTranslateForm(this);
    setProperty("HelpContext", HelpContext);
    setWindowTitle(family + QStringLiteral("  -  ") + LangText(5155));
    MyTimer->start();
}

TDateTimeWindow::~TDateTimeWindow()
{
    // A wait cursor pushed by SetClockBusy would otherwise outlive the window.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void TDateTimeWindow::showEvent(QShowEvent* event)
{
    TFrmDateTime::showEvent(event);
    LblSetDTBrixZelZeit->setText(QStringLiteral("---"));
    LblSetDTPCZeit->setText(QStringLiteral("---"));
    // The check box is offered only in service mode.
    ChkBoxSetDTwithPCTime->setVisible(ServiceMode);
    // The first reading runs once the window is up.
    QTimer::singleShot(0, this, [this] {
        ButRefreshClick();
        // Focus is set after the refresh, because a refresh disables the buttons and re-enables
        // them only at its end.
        ButRefresh->setFocus();
    });
}

void TDateTimeWindow::done(int result)
{
    // Stopped so that no tick reaches the pickers after the dialog has ended.
    MyTimer->stop();
    TFrmDateTime::done(result);
}

bool TDateTimeWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == DateTimePickerSetDTDate || watched == DateTimePickerSetDTTime) &&
        event->type() == QEvent::MouseButtonPress)
        DateTimePickerSetDTClick();
    // The press is passed on, so the picker still opens or edits as usual.
    return TFrmDateTime::eventFilter(watched, event);
}

QDateTime TDateTimeWindow::PCNow() const
{
    // PCClock gives UTC; converting it to Zone yields the local time the labels and pickers show.
    return PCClock().toTimeZone(Zone);
}

int TDateTimeWindow::DaylightCorrection(const QDateTime& at) const
{
    return DaylightCorrectionMinutes(Zone, at);
}

void TDateTimeWindow::SetPickers(const QDateTime& local)
{
    // With a correction of 60 minutes and the box unticked, 14:05:00 is shown as 15:05:00; ticked,
    // 14:05:00 stays.
    const QDateTime shown =
        ChkBoxSetDTwithPCTime->isChecked() ? local : local.addSecs(qint64(SommerzeitKorrekturMinuten) * 60);
    // Set by the program: not an edit of the user's.
    const QSignalBlocker blockDate(DateTimePickerSetDTDate);
    const QSignalBlocker blockTime(DateTimePickerSetDTTime);
    DateTimePickerSetDTDate->setDate(shown.date());
    DateTimePickerSetDTTime->setTime(shown.time());
}

void TDateTimeWindow::SetClockBusy()
{
    // Override cursors stack in QApplication, so the cursor is pushed only once however often this
    // runs, and SetClockIdle pops it only once.
    for (QPushButton* b : {ButRefresh, ButSetDT, ButEnde})
        b->setEnabled(false);
    if (!busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TDateTimeWindow::SetClockIdle()
{
    for (QPushButton* b : {ButRefresh, ButSetDT, ButEnde})
        b->setEnabled(true);
    if (busy_)
        QApplication::restoreOverrideCursor();
    busy_ = false;
}

void TDateTimeWindow::MyTimerTimer()
{
    // No tick while a refresh or set runs (the flag is cleared there) or while the user edits;
    // ticks reuse the correction taken at the last refresh.
    if (!DTRefreshTimerEnabled || SetDTEditing)
        return;
    const QDateTime now = PCNow();
    // Date and time without a zone: the local wall-clock time as SetPickers expects it.
    SetPickers(QDateTime(now.date(), now.time()));
}

void TDateTimeWindow::DateTimePickerSetDTClick()
{
    SetDTEditing = true;
}

void TDateTimeWindow::ButRefreshClick()
{
    // A refresh already running (busy_) makes this one return at once.
    if (busy_)
        return;
    if (!KomObj || !KomObj->VerbindungIsOpen) {
        MessageDlgLang(QStringLiteral("!!! No more connection !!!"), mtWarning, mbOK, 0);
        return;
    }
    TKomObj& kom = *KomObj;
    kom.WakeupKorvoatCTS();
    kom.RefreshModemVerbindungsTimer(0);
    SetClockBusy();
    DTRefreshTimerEnabled = false;
    LblSetDTBrixZelZeit->setText(QStringLiteral("---"));
    LblSetDTPCZeit->setText(QStringLiteral("---"));
    // Painted now, because the command below blocks and the labels must show "---" meanwhile.
    repaint();

    // The IP link asks the logger's page and reads an XML attribute in ISO form; other links send
    // the command and read the trimmed answer in compact form.
    const QByteArray command = kom.KomTypIPConnect ? "getdatetime.html" : "TIME/GET";
    double logger = InvalidDateTime;
    if (kom.BrixCommand(command, 3, -1, false, true, {}, 0)) {
        if (kom.KomTypIPConnect) {
            QByteArray time;
            XMLGetAttribute("StationInfo", "time", kom.BrixCommandErg, time, false);
            logger = ISOStrToDateTime(time);
        } else {
            logger = CompactStrToDateTime(kom.BrixCommandErg.trimmed());
        }
    } else {
        kom.BrixCommandError(command);
    }
    LblSetDTBrixZelZeit->setText(logger == InvalidDateTime ? QStringLiteral("???") : DateTimeText(logger));

    const QDateTime now = PCNow();
    // The correction and the PC label's text are taken anew on each refresh, so a change into or
    // out of daylight-saving time shows up here.
    SommerzeitKorrekturMinuten = DaylightCorrection(now);
    LblSetDTPCZeitLbl->setText(LangText(SommerzeitKorrekturMinuten != 0 ? TextPCDaylight : TextPC));
    // The PC time is shown set back one second, two with an active modem connection: 10:00:05
    // becomes 10:00:03 on a modem link.
    const QDateTime pc = QDateTime(now.date(), now.time()).addSecs(kom.ModemVerbindungAktiv ? -2 : -1);
    LblSetDTPCZeit->setText(DateTimeText(DateTimeNumber(pc)));
    SetPickers(pc);

    // The refresh ends editing: the pickers follow the PC clock again.
    SetDTEditing = false;
    DTRefreshTimerEnabled = true;
    SetClockIdle();
    // The communication object said that the line is gone: the operation ends.
    if (kom.LinkLost())
        close();
}

void TDateTimeWindow::ButSetDTClick()
{
    if (busy_ || !KomObj)
        return;
    TKomObj& kom = *KomObj;
    kom.WakeupKorvoatCTS();
    kom.RefreshModemVerbindungsTimer(0);
    SetClockBusy();
    DTRefreshTimerEnabled = false;
    // The picked time goes out as fourteen digits in yyyyMMddHHmmss order, e.g. a time of 14:05:00
    // ends in "140500".
    const QDateTime wanted(DateTimePickerSetDTDate->date(), DateTimePickerSetDTTime->time());
    const QByteArray stamp = wanted.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const QByteArray command = kom.KomTypIPConnect ? "setdatetime.html?time=" + stamp : "TIME/SET/" + stamp;
    const bool ok = kom.BrixCommand(command, 3, -1, false, false, {}, 0);
    if (!ok)
        kom.BrixCommandError(command);
    DTRefreshTimerEnabled = true;
    // Idle first: ButRefreshClick returns at once while busy_ is set, so the refresh after a
    // successful set needs it cleared.
    SetClockIdle();
    if (kom.LinkLost())
        close();
    else if (ok)
        ButRefreshClick();
}

void TDateTimeWindow::ButEndeClick()
{
    // While the protocol is open the window only raises the abort flag; otherwise it closes at
    // once.
    DTRefreshTimerEnabled = false;
    if (KomObj && KomObj->VerbindungIsOpen && KomObj->ProtokollIsOpen)
        KomObj->OP1AbbruchFlag = true;
    else
        close();
}
