/*
 * Runs the bubbler sensor's service window. The first timer tick that finds the link open, and
 * each Refresh, opens the logger's SDI-12 transparent mode, asks the sensor for its presence,
 * status word, switch settings, measuring period and firmware version, fills the labels and closes
 * the mode. Set sends a new period and then reads everything again. New firmware code checks the
 * file size, sends the load command, switches the logger to its RS-485 pass-through and sends the
 * file by XMODEM. DisableButtons and EnableButtons bracket each exchange through busy_, which also
 * owns one override cursor; EndExchange finishes each exchange by clearing the Cancel flag and
 * closing the window when the link is lost.
 */
#include "operations/VekServiceWindow.h"

#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The sensor's measuring period in seconds; one below the least stands for
// a period not read, which the box shows as "-".
constexpr int MinMeasPeriod = 30;
constexpr int MaxMeasPeriod = 300;
constexpr int UnknownMeasPeriod = MinMeasPeriod - 1;

struct TStatusLine
{
    int Bit;
    const char* Text;
};
// Pairs each bit of the sensor's status word with the row that shows it; row i of the verification
// group shows entry i, so this order is the order on screen. Example: a word of 258 (256 + 2)
// marks Overpressure and Memory defective as Error and the other seven as ok.
const TStatusLine StatusLines[9] = {
    {1, "Level too low"},
    {2, "Overpressure"},
    {4, "Voltage too low"},
    {8, "Overload"},
    {16, "Watchdog error"},
    {256, "Memory defective"},
    {512, "Data bus defective"},
    {1024, "ADC defective"},
    {2048, "Pressure cell defective"},
};

QLabel* MakeLabel(QWidget* parent, const QString& name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(name);
    return l;
}

// Auto-default is off, so a focused button does not become the dialog's default button that Enter
// would press.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* title)
{
    auto* g = new QGroupBox(QString::fromLatin1(title), parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// Room for the widest text a state label can show (in bold, as an error
// shows), so the window keeps its width while the labels read "-".
void HoldWidth(QLabel* label, const QStringList& texts)
{
    // The current text and font are put back at the end; only the minimum width stays changed.
    const QString text = label->text();
    const QFont regular = label->font();
    QFont bold = regular;
    bold.setBold(true);
    int width = 0;
    // Each text is measured in both fonts because ShowStatusBit makes Error bold. For {"Error",
    // "ok"} the reserved width is that of whichever text is widest, usually the bold "Error".
    for (const QFont& font : {regular, bold}) {
        label->setFont(font);
        for (const QString& t : texts) {
            label->setText(t);
            width = std::max(width, label->sizeHint().width());
        }
    }
    label->setFont(regular);
    label->setText(text);
    label->setMinimumWidth(width);
}

// A state label back to "-" in the normal font and colour.
void ShowUnknown(QLabel* label)
{
    label->setText(QStringLiteral("-"));
    // Font and palette come from the parent group box, which undoes the bold font and red colour
    // that ShowStatusBit may have set.
    label->setFont(label->parentWidget()->font());
    label->setPalette(label->parentWidget()->palette());
}

// The plain XMODEM variant for a transfer through the logger to the sensor:
// the second family's flag selects the logger's own variant otherwise.
class TPlainXModemVariant
{
public:
    // Clears DeviceType27Flag for the lifetime of this object. The destructor puts back the value
    // found here, also when the scope is left by an exception.
    TPlainXModemVariant() : saved_(DeviceType27Flag) { DeviceType27Flag = false; }
    ~TPlainXModemVariant() { DeviceType27Flag = saved_; }
    TPlainXModemVariant(const TPlainXModemVariant&) = delete;
    TPlainXModemVariant& operator=(const TPlainXModemVariant&) = delete;

private:
    bool saved_;
};

void ShowError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

} // namespace

// Builds the four groups, the buttons and the status bar in code, connects them and leaves every
// state label at "-". The first reading waits for showEvent and the timer.
TVekServiceWindow::TVekServiceWindow(QWidget* owner) : TFrmKomRUVVEKSDI12(owner)
{
    setWindowTitle(QStringLiteral("VEK status and settings"));
    // Kept above the other windows of the program while the operation runs.
    setWindowFlag(Qt::WindowStaysOnTopHint);

    GroupBoxVerification = MakeGroup(this, "GroupBoxVerification", " Verification ");
    auto* verification = new QGridLayout(GroupBoxVerification);
    for (int i = 0; i < 9; ++i) {
        const QString n = QString::number(i + 1);
        LblV[i] = MakeLabel(GroupBoxVerification, QStringLiteral("LblV") + n, StatusLines[i].Text);
        // Object names follow the field names: row 0 gets LblV1, and its state label gets LblV11.
        LblVState[i] = MakeLabel(GroupBoxVerification, QStringLiteral("LblV") + n + u'1', "-");
        verification->addWidget(LblV[i], i, 0);
        verification->addWidget(LblVState[i], i, 1);
        // Reserves room for "Error" in bold, so later readings do not widen the fixed-size window.
        HoldWidth(LblVState[i], {QStringLiteral("Error"), QStringLiteral("ok")});
    }

    GroupBoxSwitches = MakeGroup(this, "GroupBoxSwitches", " 4 - 20 mA interface");
    auto* switches = new QGridLayout(GroupBoxSwitches);
    // Each row names the two label fields to fill and lists every text ShowSwitches can put into
    // its state label, so HoldWidth can reserve the widest of them.
    const struct
    {
        QLabel** Name;
        QLabel** State;
        const char* NameText;
        const char* StateName;
        const char* ObjectName;
        QStringList Texts;
    } switchRows[] = {
        {&LblS4, &LblS41, "Switch 4", "LblS41", "LblS4", {"Inverted  (on)", "Normal  (off)"}},
        {&LblS56,
         &LblS561,
         "Switch 5-6",
         "LblS561",
         "LblS56",
         {"15 m / 50 ft  (on on)", "8 m / 25 ft  (off on)", "4 m / 12 ft  (on off)", "2 m / 6 ft  (off off)"}},
        {&LblS7, &LblS71, "Switch 7", "LblS71", "LblS7", {"Imperial (feet/psi) (on)", "Metric (m/mbar)  (off)"}},
        {&LblS8, &LblS81, "Switch 8", "LblS81", "LblS8", {"Pressure  (on)", "Level  (off)"}}};
    int row = 0;
    for (const auto& r : switchRows) {
        *r.Name = MakeLabel(GroupBoxSwitches, QString::fromLatin1(r.ObjectName), r.NameText);
        *r.State = MakeLabel(GroupBoxSwitches, QString::fromLatin1(r.StateName), "-");
        switches->addWidget(*r.Name, row, 0);
        switches->addWidget(*r.State, row++, 1);
        HoldWidth(*r.State, r.Texts);
    }

    GroupBoxMeasPeriod = MakeGroup(this, "GroupBoxMeasPeriod", " Measurement period ");
    auto* period = new QHBoxLayout(GroupBoxMeasPeriod);
    SpinEditMeasPeriod = new QSpinBox(GroupBoxMeasPeriod);
    SpinEditMeasPeriod->setObjectName("SpinEditMeasPeriod");
    // The range is 29 .. 300. The lowest value, UnknownMeasPeriod, displays the special text "-".
    // QSpinBox clamps a period read from the sensor into this range, so 10 s shows "-" and 400 s
    // shows 300.
    SpinEditMeasPeriod->setRange(UnknownMeasPeriod, MaxMeasPeriod);
    SpinEditMeasPeriod->setSpecialValueText(QStringLiteral("-"));
    // Nothing is known of the sensor before it is read.
    SpinEditMeasPeriod->setValue(UnknownMeasPeriod);
    LblMTs = MakeLabel(GroupBoxMeasPeriod, QStringLiteral("LblMTs"), "s");
    ButMeasPeriodSet = MakeButton(GroupBoxMeasPeriod, "ButMeasPeriodSet", "Set meas. period");
    period->addWidget(SpinEditMeasPeriod);
    period->addWidget(LblMTs);
    period->addStretch();
    period->addWidget(ButMeasPeriodSet);

    GroupBoxFirmware = MakeGroup(this, "GroupBoxFirmware", " Firmware ");
    auto* firmware = new QHBoxLayout(GroupBoxFirmware);
    LblFirmwareVersion = MakeLabel(GroupBoxFirmware, QStringLiteral("LblFirmwareVersion"), "-");
    // The sensor's own characters, never markup.
    LblFirmwareVersion->setTextFormat(Qt::PlainText);
    ButFirmwareSet = MakeButton(GroupBoxFirmware, "ButFirmwareSet", "New firmware code");
    // The width is reserved for a version of the form "V d.dd", the format ButRefreshClick builds.
    HoldWidth(LblFirmwareVersion, {QStringLiteral("V 8.88")});
    firmware->addWidget(LblFirmwareVersion);
    firmware->addStretch();
    firmware->addWidget(ButFirmwareSet);

    ButRefresh = MakeButton(this, "ButRefresh", "Refresh");
    ButEnde = MakeButton(this, "ButEnde", "Cancel");
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);

    auto* outer = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    // Verification takes column 0 across rows 0 and 1. Switches, period and firmware are stacked
    // in column 1.
    groups->addWidget(GroupBoxVerification, 0, 0, 2, 1);
    groups->addWidget(GroupBoxSwitches, 0, 1);
    groups->addWidget(GroupBoxMeasPeriod, 1, 1);
    groups->addWidget(GroupBoxFirmware, 2, 1);
    outer->addLayout(groups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButRefresh);
    buttons->addWidget(ButEnde);
    outer->addLayout(buttons);
    outer->addWidget(StatusBar);
    // The window is fixed to its size hint and cannot be resized; the widths reserved by HoldWidth
    // keep that size from jumping when the texts change.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    MyTimer = new QTimer(this);
    MyTimer->setObjectName("MyTimer");
    // Ticks every 100 ms from showEvent until MyTimerTimer finds the link open.
    MyTimer->setInterval(100);

    connect(MyTimer, &QTimer::timeout, this, &TVekServiceWindow::MyTimerTimer);
    connect(ButEnde, &QPushButton::clicked, this, &TVekServiceWindow::ButEndeClick);
    connect(ButRefresh, &QPushButton::clicked, this, &TVekServiceWindow::ButRefreshClick);
    connect(ButMeasPeriodSet, &QPushButton::clicked, this, &TVekServiceWindow::ButMeasPeriodSetClick);
    connect(ButFirmwareSet, &QPushButton::clicked, this, &TVekServiceWindow::ButFirmwareSetClick);
    // While an exchange runs, Set stays locked whatever the box holds. Otherwise Set follows
    // MeasPeriodKnown, so moving the box down to "-" disables it.
    connect(SpinEditMeasPeriod, &QSpinBox::valueChanged, this, [this] {
        if (!busy_)
            ButMeasPeriodSet->setEnabled(MeasPeriodKnown());
    });
    EnableButtons();
}

TVekServiceWindow::~TVekServiceWindow()
{
    // Balances the wait cursor that DisableButtons pushed, when the window is destroyed during an
    // exchange.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

TVekServiceWindow* TVekServiceWindow::Shown()
{
    // Gives nullptr when FrmKomRUVVEKSDI12 is null or holds a window of another type.
    return dynamic_cast<TVekServiceWindow*>(FrmKomRUVVEKSDI12);
}

void TVekServiceWindow::ShowStatus(const QByteArray& text)
{
    // simplified() turns the CR/LF and runs of blanks in a sensor line into single spaces for the
    // one-line status bar.
    StatusBar->showMessage(QString::fromLatin1(text).simplified());
}

void TVekServiceWindow::showEvent(QShowEvent* event)
{
    TFrmKomRUVVEKSDI12::showEvent(event);
    // The first reading runs once the window is up.
    MyTimer->start();
}

void TVekServiceWindow::done(int result)
{
    // Stopped first, so a pending tick cannot start a refresh while the dialog closes.
    MyTimer->stop();
    TFrmKomRUVVEKSDI12::done(result);
}

// The abort flag is raised before the base class rejects, so the running SDI exchange can see it.
void TVekServiceWindow::reject()
{
    // A sensor exchange still running ends at once; the window does not wait for it.
    if (busy_ && KomObj)
        KomObj->OP1AbbruchFlag = true;
    TFrmKomRUVVEKSDI12::reject();
}

// Pushes the wait cursor only on the step from idle to busy, so the single restore in
// EnableButtons or in the destructor matches it.
void TVekServiceWindow::DisableButtons()
{
    // Cancel stays: it ends the running exchange.
    for (QWidget* w : std::initializer_list<QWidget*>{ButRefresh, ButMeasPeriodSet, ButFirmwareSet,
                                                      SpinEditMeasPeriod})
        w->setEnabled(false);
    if (!busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TVekServiceWindow::EnableButtons()
{
    // Unlike DisableButtons, this list includes ButEnde, which ButFirmwareSetClick disables
    // separately.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ButRefresh, ButEnde, ButFirmwareSet, SpinEditMeasPeriod})
        w->setEnabled(true);
    // A period not read or typed is not sent.
    ButMeasPeriodSet->setEnabled(MeasPeriodKnown());
    if (busy_)
        QApplication::restoreOverrideCursor();
    busy_ = false;
}

void TVekServiceWindow::MyTimerTimer()
{
    // Each tick returns at once until the link is open. The first tick that finds it open stops
    // the timer, so the automatic refresh runs once per show.
    if (!KomObj || !KomObj->VerbindungIsOpen || MyTimer->interval() == 0)
        return;
    MyTimer->stop();
    ButRefreshClick();
}

void TVekServiceWindow::ButEndeClick()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
    // While an exchange runs, or while the link and the protocol are both open, Cancel raises the
    // abort flag instead of closing. The window closes here only when neither holds.
    if (KomObj && (busy_ || (KomObj->VerbindungIsOpen && KomObj->ProtokollIsOpen)))
        KomObj->OP1AbbruchFlag = true;
    else
        close();
}

bool TVekServiceWindow::MeasPeriodKnown() const
{
    // False for 29, the "-" value; true for 30 .. 300.
    return SpinEditMeasPeriod->value() >= MinMeasPeriod;
}

void TVekServiceWindow::EndExchange()
{
    if (!KomObj)
        return;
    TKomObj& kom = *KomObj;
    // A Cancel ends this exchange only; the next click starts afresh.
    kom.OP1AbbruchFlag = false;
    EnableButtons();
    // ReportLinkLost is asked only after the buttons are back; when it returns true the window
    // closes.
    if (kom.ReportLinkLost())
        close(); // nothing more can be read: the operation ends
}

void TVekServiceWindow::ShowStatusBit(QLabel* label, int word, int bit)
{
    // Example: word 6 with bit 4 shows Error, and with bit 1 it shows ok.
    const bool error = (word & bit) != 0;
    label->setText(error ? QStringLiteral("Error") : QStringLiteral("ok"));
    QFont font = label->parentWidget()->font();
    font.setBold(error);
    label->setFont(font);
    QPalette palette = label->parentWidget()->palette();
    if (error)
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    label->setPalette(palette);
}

void TVekServiceWindow::ShowSwitches(int bits)
{
    LblS41->setText(bits & 0x40 ? QStringLiteral("Inverted  (on)") : QStringLiteral("Normal  (off)"));
    // Bits 0x06 give switches 5-6: 6 means 15 m, 4 means 8 m, 2 means 4 m and 0 means 2 m.
    // Example: bits 0x34 show Normal, 8 m / 25 ft, Imperial and Pressure.
    switch (bits & 0x06) {
    case 6:
        LblS561->setText(QStringLiteral("15 m / 50 ft  (on on)"));
        break;
    case 4:
        LblS561->setText(QStringLiteral("8 m / 25 ft  (off on)"));
        break;
    case 2:
        LblS561->setText(QStringLiteral("4 m / 12 ft  (on off)"));
        break;
    default:
        LblS561->setText(QStringLiteral("2 m / 6 ft  (off off)"));
        break;
    }
    LblS71->setText(bits & 0x10 ? QStringLiteral("Imperial (feet/psi) (on)")
                                : QStringLiteral("Metric (m/mbar)  (off)"));
    LblS81->setText(bits & 0x20 ? QStringLiteral("Pressure  (on)") : QStringLiteral("Level  (off)"));
}

void TVekServiceWindow::ButRefreshClick()
{
    if (busy_ || !KomObj)
        return;
    TKomObj& kom = *KomObj;
    // Cleared first, so a mode that cannot be opened also leaves the version at "-".
    LblFirmwareVersion->setText(QStringLiteral("-"));
    // Locked from the start: a second click while the mode opens would
    // interleave two exchanges on the line.
    DisableButtons();
    // A refused mode still gets up to two quit lines before EndRead gives the buttons back.
    if (!OpenSDITransp(kom)) {
        CloseSDITransp(kom, 2);
        EndRead();
        return;
    }
    try {
        for (QLabel* l : LblVState)
            ShowUnknown(l);
        // The status word is asked for only after "V" has answered. Switches, period and version
        // are asked for in every case.
        const QByteArray there = SDITranspSend(kom, "V");
        // One second, divided by SDITranspTimeDivisor, between the presence check and the next
        // command.
        SDITranspWait(1000);
        if (!there.isEmpty()) {
            // An answer without a number gives SDINoNumber and leaves all nine rows at "-".
            const int word = ParseSDIInt(SDITranspSend(kom, "D0"));
            if (word != SDINoNumber)
                for (int i = 0; i < 9; ++i)
                    ShowStatusBit(LblVState[i], word, StatusLines[i].Bit);
        }
        for (QLabel* l : {LblS41, LblS561, LblS71, LblS81})
            ShowUnknown(l);
        const int bits = ParseSDIInt(SDITranspSend(kom, "OOC"));
        if (bits != SDINoNumber)
            ShowSwitches(bits);
        // Reset to "-" first, so a failed "OXM" does not leave the previous reading on screen.
        SpinEditMeasPeriod->setValue(UnknownMeasPeriod);
        const int seconds = ParseSDIInt(SDITranspSend(kom, "OXM"));
        if (seconds != SDINoNumber)
            SpinEditMeasPeriod->setValue(seconds);
        const QByteArray version = SDITranspSend(kom, "OOV");
        if (!version.isEmpty()) {
            const QByteArray v = ParseSDIText(version);
            // The first digit becomes the major part and the next two the minor part: ParseSDIText
            // giving "123" shows "V 1.23".
            LblFirmwareVersion->setText(QStringLiteral("V ") + QString::fromLatin1(v.left(1)) + u'.' +
                                        QString::fromLatin1(v.mid(1, 2)));
        }
        SDITranspWait(200);
    } catch (...) {
        // What the sensor did not answer stays "-".
    }
    // Up to ten quit lines, whether the reading finished or threw.
    CloseSDITransp(kom, 10);
    EndRead();
}

void TVekServiceWindow::EndRead()
{
    // The abort state is taken before EndExchange resets OP1AbbruchFlag.
    const bool cancelled = KomObj && KomObj->ExchangeAborted();
    EndExchange();
    // Otherwise the "-" of a cancelled read looks like the sensor's silence.
    if (cancelled)
        StatusBar->showMessage(LangText(8320));
}

void TVekServiceWindow::ButMeasPeriodSetClick()
{
    if (busy_ || !KomObj || !MeasPeriodKnown())
        return;
    TKomObj& kom = *KomObj;
    DisableButtons();
    if (!OpenSDITransp(kom)) {
        CloseSDITransp(kom, 2);
        EndExchange();
        return;
    }
    // A box at 60 sends "OXM+60".
    const QByteArray command = "OXM+" + QByteArray::number(SpinEditMeasPeriod->value());
    QByteArray answer;
    try {
        // Up to three sends, and SDITranspSend itself makes three attempts each, so at most nine
        // tries. An exception counts as no answer.
        for (int i = 0; i < 3 && answer.isEmpty(); ++i)
            answer = SDITranspSend(kom, command);
    } catch (...) {
        answer.clear();
    }
    SDITranspWait(200);
    CloseSDITransp(kom, 10);
    // Taken before EndExchange clears the flag: after a Cancel or a lost link there is neither an
    // error message nor a re-read.
    const bool ended = kom.OP1AbbruchFlag || kom.LinkLost();
    EndExchange();
    if (ended)
        return;
    // On success the re-read can run because EndExchange has already cleared busy_; it shows the
    // period the sensor now holds.
    if (answer.isEmpty())
        ShowError(QStringLiteral("Setting of measurement period not successful!"));
    else
        ButRefreshClick();
}

void TVekServiceWindow::ButFirmwareSetClick()
{
    if (busy_ || !KomObj)
        return;
    TKomObj& kom = *KomObj;
    kom.RefreshModemVerbindungsTimer(0);
    const QString path = DialogService().OpenFileName(
        QStringLiteral("VEK firmware file"), FrmLP ? FrmLP->ImExportDialogPath : QString(),
        QStringLiteral("VEK*.BIN (VEK*.BIN vek*.bin);;*.* (*)"));
    if (path.isEmpty())
        return;
    // A file whose size cannot be read gets -1. It then fails the check like any size other than
    // VekFirmwareSize (54016 bytes).
    qint64 size = -1;
    try {
        size = FileSizeByName(path);
    } catch (...) {
        size = -1;
    }
    if (size != VekFirmwareSize) {
        ShowError(QStringLiteral("Size of file is not correct!"));
        return;
    }

    // Locked until the sensor has restarted: a transfer cut off halfway
    // would leave the sensor without firmware.
    DisableButtons();
    // Cancel is locked as well. The early returns below give it back through EnableButtons.
    ButEnde->setEnabled(false);
    const QByteArray answer = SDITranspRequest(kom, "OXU+8472");
    // An answer without the spelled-out line end counts as no answer. The user may still go on to
    // the RS-485 step; any answer but Yes gives the buttons back.
    if (!answer.contains("<cr><lf>") &&
        MessageDlgLang(QStringLiteral("VEK firmware load command (OXU+8472) not successful! Try directly?"),
                       mtError, mbYes | mbNo, 0) != mrYes) {
        EnableButtons();
        return;
    }
    kom.BrixCommand("TRANSP/RS485/2", 3, -1, false, true, "OK RS485", 0);
    // Nothing is sent unless the logger's answer contains "OK RS485 4800".
    if (!kom.BrixCommandErg.contains("OK RS485 4800")) {
        EnableButtons();
        ShowError(QStringLiteral("RS485 (4800Bd) transparent mode not possible!"));
        return;
    }

    bool transferred = false;
    {
        // This scope closes before the stop commands, so DeviceType27Flag has its old value again
        // when they are sent.
        TPlainXModemVariant plain;
        try {
            transferred = kom.FileIOXModem(path, 'W', qint32(size), true, false);
        } catch (...) {
            transferred = false;
        }
    }
    bool reset = false;
    // TRANSP/STOP is sent even after a failed transfer, up to three times, until an answer
    // contains "RESET".
    for (int i = 0; i < 3 && !reset; ++i) {
        kom.BrixCommand("TRANSP/STOP", 1, -1, false, true, "RESET", 0);
        reset = kom.BrixCommandErg.contains("RESET");
    }
    if (!transferred)
        ShowError(QStringLiteral("VEK firmware upload was NOT successful!"));
    // The five-second wait happens only once the logger has answered "RESET"; a failed transfer
    // has already been reported above.
    if (reset)
        SDITranspWait(5000); // the sensor restarts
    else
        ShowError(QStringLiteral("RS485 Transparent Mode could NOT be closed successfully!"));
    // Ends the exchange as every other path does: the buttons come back and a lost link closes the
    // window.
    EndExchange();
}
