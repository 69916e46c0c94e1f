/*
 * Provides the modem terminal, a TFrmTerminal subclass that switches a connected logger into
 * transparent mode so its COM port reaches a modem. It keeps its own history, COM number, baud
 * index and list index at namespace scope, and adds a row of COM, baud, relay and SIM controls.
 * Connect and Disconnect, the PIN buttons and the SMS test all go through CommandExchange, which
 * pauses the receive timer and polls for an expected reply. The busy_ flag, set by TBusy, drops
 * overlapping actions and blocks closing. TranspMode controls which controls are enabled and stops
 * the window closing while the mode is open.
 */
#include "comm/FrmTerminalMdm.h"

#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Remembered while the program runs, not stored.
std::unique_ptr<QByteArrayList> MdmHistory;
// MdmComNr is 1-based (1 to 3); the other two are indexes into the baud list and the command list.
int MdmComNr = 0;
int MdmBaudIndex = 0;
int MdmCmdIndex = 0;

// RelayInternal and Baud115200 are indexes into the relay and baud lists; ComInternal is a 1-based
// COM number.
constexpr int RelayInternal = 3;
constexpr int ComInternal = 3;
constexpr int Baud115200 = 7;

// ChooseEntry sends the first 18 characters, trimmed. The longest command, "CL/TRANSP/COM 1/7",
// has 17 characters, so none is cut off.
const struct
{
    const char* Command;
    const char* Description;
} MdmCommands[] = {
    {"CL/DEVICE", "Device info"},
    {"CL/TRANSP/COM 1/7", "Start transparent mode"},
    {"CL/TRANSP/STOP", "Stop transparent mode"},
    {"AT&V", "Display current config"},
    {"AT&F", "Restore factory settings"},
    {"ATE0", "Echo off"},
    {"AT&D0", "Ignore DTR"},
    {"AT&W", "Save config"},
    {"AT+CSQ", "Signal strength"},
    {"AT+CGMI", "Modem vendor"},
    {"AT+CGMM", "Modem type"},
    {"AT+GSN", "IMEI"},
    {"AT+CMEE?", "Mobile equipment error"},
    {"AT+CPAS", "Phone activity status"},
    {"AT+CRC", "Cellular result codes"},
    {"AT+CREG?", "Network registration status"},
    {"AT+CGREG?", "GPRS registration status"},
    {"AT+COPS?", "Active provider"},
    {"AT+CPIN?", "PIN status"},
};

// Sets the flag for the length of a scope and clears it on every way out, including early returns.
class TBusy
{
public:
    explicit TBusy(bool& flag) : flag_(flag) { flag_ = true; }
    ~TBusy() { flag_ = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    bool& flag_;
};

// Wraps in double quotes, so 1234 becomes "1234".
QByteArray Quoted(const QByteArray& s)
{
    return '"' + s + '"';
}

void ErrorMessage(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

} // namespace

void ResetTerminalMdmState()
{
    MdmHistory.reset();
    MdmComNr = 0;
    MdmBaudIndex = 0;
    MdmCmdIndex = 0;
}

// The constructor still replaces values that are out of range.
void PresetTerminalMdm(int comNr, int baudIndex)
{
    MdmComNr = comNr;
    MdmBaudIndex = baudIndex;
}

int TerminalMdmComNr()
{
    return MdmComNr;
}

int TerminalMdmBaudIndex()
{
    return MdmBaudIndex;
}

TFrmTerminalMdm::TFrmTerminalMdm(QWidget* owner, TKomObj& kom) : TFrmTerminal(owner, kom)
{
    setObjectName(QStringLiteral("FrmTerminalMdm"));
    // A COM number outside 1 to 3 becomes COM3. A baud index outside 1 to 6 becomes 7, so both the
    // reset value 0 and 7 end up at 115200.
    if (MdmComNr < 1 || MdmComNr > 3)
        MdmComNr = ComInternal;
    if (MdmBaudIndex < 1 || MdmBaudIndex > 6)
        MdmBaudIndex = Baud115200;

    auto* panel = new QWidget(PanelOp);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    auto label = [panel](const char* name, const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [panel](const char* name, const QString& text) {
        auto* b = new QPushButton(text, panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    auto edit = [panel](const char* name, int maxLength, const QString& text) {
        auto* e = new QLineEdit(text, panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };

    CmbBoxComNr = new QComboBox(panel);
    CmbBoxComNr->setObjectName(QStringLiteral("CmbBoxComNr"));
    CmbBoxComNr->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3 (intern.)")});
    connect(CmbBoxComNr, &QComboBox::activated, this, [this] { CmbBoxComNrChange(); });
    LblBaudrate = label("LblBaudrate", QStringLiteral("Baudrate"));
    CmbBoxBaudrate = new QComboBox(panel);
    CmbBoxBaudrate->setObjectName(QStringLiteral("CmbBoxBaudrate"));
    LblRelais = label("LblRelais", QStringLiteral("Relais"));
    CmbBoxRelais = new QComboBox(panel);
    CmbBoxRelais->setObjectName(QStringLiteral("CmbBoxRelais"));
    CmbBoxRelais->addItems({QStringLiteral(" ---"), QStringLiteral("1  N1-2"), QStringLiteral("2  N3-4"),
                            QStringLiteral("3  internal")});
    Label1 = label("Label1", QStringLiteral("Relais / wait [ s ]"));
    SpinEditRelaisTime = new QSpinBox(panel);
    SpinEditRelaisTime->setObjectName(QStringLiteral("SpinEditRelaisTime"));
    SpinEditRelaisTime->setRange(1, 20);
    SpinEditRelaisTime->setValue(3);
    ButConnect = button("ButConnect", QStringLiteral("Connect to Korvo ..."));
    connect(ButConnect, &QPushButton::clicked, this, [this] { ButConnectClick(); });

    LblPIN = label("LblPIN", QStringLiteral("PIN"));
    // Room beyond the 4 and 10 digits: the buttons drop what is no digit.
    EditPIN = edit("EditPIN", 10, QStringLiteral("0"));
    ButSetPIN = button("ButSetPIN", QStringLiteral("Set PIN"));
    connect(ButSetPIN, &QPushButton::clicked, this, [this] { ButSetPINClick(); });
    ButUnlockPIN = button("ButUnlockPIN", QStringLiteral("Unlock PIN"));
    connect(ButUnlockPIN, &QPushButton::clicked, this, [this] { ButUnlockPINClick(); });
    LblPUK = label("LblPUK", QStringLiteral("PUK"));
    EditPUK = edit("EditPUK", 20, QStringLiteral("0"));
    ButSetPUK = button("ButSetPUK", QStringLiteral("Set PUK + PIN"));
    connect(ButSetPUK, &QPushButton::clicked, this, [this] { ButSetPUKClick(); });
    SMSNrEdit = edit("SMSNrEdit", 30, {});
    SMSNrEdit->setPlaceholderText(QStringLiteral("Phone nr"));
    SMSNrEdit->setToolTip(QStringLiteral("Phone nr"));
    // Every change of the number re-checks whether the SMS button may be used.
    connect(SMSNrEdit, &QLineEdit::textChanged, this, [this] { ApplyEnabling(); });
    SendSMSButton = button("SendSMSButton", QStringLiteral("Send Test SMS"));
    SendSMSButton->setEnabled(false);
    connect(SendSMSButton, &QPushButton::clicked, this, [this] { SendSMSButtonClick(); });

    grid->addWidget(CmbBoxComNr, 0, 0);
    grid->addWidget(LblBaudrate, 0, 1);
    grid->addWidget(CmbBoxBaudrate, 0, 2);
    grid->addWidget(LblRelais, 0, 3);
    grid->addWidget(CmbBoxRelais, 0, 4);
    grid->addWidget(Label1, 0, 5);
    grid->addWidget(SpinEditRelaisTime, 0, 6);
    grid->addWidget(ButConnect, 0, 7);
    grid->addWidget(LblPIN, 1, 0);
    grid->addWidget(EditPIN, 1, 1);
    grid->addWidget(ButSetPIN, 1, 2);
    grid->addWidget(ButUnlockPIN, 1, 3);
    grid->addWidget(LblPUK, 1, 4);
    grid->addWidget(EditPUK, 1, 5);
    grid->addWidget(ButSetPUK, 1, 6);
    grid->addWidget(SMSNrEdit, 2, 0, 1, 2);
    grid->addWidget(SendSMSButton, 2, 2);

    // The command edit and list keep their row; the modem controls go below.
    const QMargins margins = PanelOp->layout()->contentsMargins();
    delete PanelOp->layout();
    auto* rows = new QVBoxLayout(PanelOp);
    rows->setContentsMargins(margins);
    auto* commandRow = new QHBoxLayout;
    rows->addLayout(commandRow);
    commandRow->addWidget(EditCmd, 1);
    commandRow->addWidget(CmbBoxCmd);
    rows->addWidget(panel);
}

QByteArrayList& TFrmTerminalMdm::History()
{
    if (!MdmHistory)
        MdmHistory = std::make_unique<QByteArrayList>();
    return *MdmHistory;
}

int& TFrmTerminalMdm::RememberedCmdIndex()
{
    return MdmCmdIndex;
}

void TFrmTerminalMdm::FormActivate()
{
    TFrmTerminal::FormActivate();
    // The base started a 20 ms timer. It stays stopped on IP links and restarts at 100 ms for byte
    // links.
    MyTimer->stop();
    QString caption = FromAnsi(DeviceFamilyName(false)) + QStringLiteral("  -  ") + LangText(5707);
    if (kom_.KomTypIPConnect) {
        setWindowTitle(caption + QStringLiteral("  (") + FromAnsi(kom_.PCIPAdrAktiv) + u')');
        PanelOp->setEnabled(false);
        ErrorMessage(
            QStringLiteral("Korvo Transparent Mode over IP is not possible!\r\n"
                           "Please close this window and select another communication type (RS232, USB)."));
        return;
    }
    setWindowTitle(
        caption + QStringLiteral(" - Modem Transparent  ") +
        (kom_.KomTypUSBConnect ? QStringLiteral("(USB -> Korvo)") : QStringLiteral("(RS232 -> Korvo)")));
    // COM numbers 1 to 3 map to list indexes 0 to 2.
    CmbBoxComNr->setCurrentIndex(MdmComNr - 1);
    if (MdmComNr == ComInternal) {
        CmbBoxRelais->setCurrentIndex(RelayInternal);
        SpinEditRelaisTime->setValue(3);
    }
    // The list is filled before the remembered index is selected, so the index refers to these
    // eight entries.
    CmbBoxBaudrate->clear();
    CmbBoxBaudrate->addItems({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                              QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                              QStringLiteral("57600"), QStringLiteral("115200")});
    CmbBoxBaudrate->setCurrentIndex(MdmBaudIndex);
    // Each opening starts outside transparent mode.
    TranspMode = false;
    ApplyEnabling();
    StartTimer(100);
}

void TFrmTerminalMdm::FillCommandList()
{
    CmbBoxCmd->clear();
    for (const auto& c : MdmCommands)
        CmbBoxCmd->addItem(QString::fromLatin1(c.Command).leftJustified(25) +
                           QString::fromLatin1(c.Description));
}

void TFrmTerminalMdm::ChooseEntry(const QByteArray& entry)
{
    // Drops the description padded in by FillCommandList.
    SendLine(entry.left(18).trimmed());
    TermMemo->setFocus();
}

void TFrmTerminalMdm::ApplyEnabling()
{
    for (QWidget* w : {static_cast<QWidget*>(CmbBoxComNr), static_cast<QWidget*>(CmbBoxBaudrate),
                       static_cast<QWidget*>(CmbBoxRelais)})
        w->setEnabled(!TranspMode);
    for (QWidget* w : {ButSetPIN, ButSetPUK, ButUnlockPIN})
        w->setEnabled(TranspMode);
    // A test SMS needs the modem and a number.
    SendSMSButton->setEnabled(TranspMode && !SMSNrEdit->text().trimmed().isEmpty());
}

void TFrmTerminalMdm::CmbBoxComNrChange()
{
    // Choosing COM3 sets 115200 and the internal relay. Leaving COM3 while the internal relay is
    // set resets the relay to " ---".
    if (CmbBoxComNr->currentIndex() + 1 == ComInternal) {
        CmbBoxBaudrate->setCurrentIndex(Baud115200);
        CmbBoxRelais->setCurrentIndex(RelayInternal);
    } else if (CmbBoxRelais->currentIndex() == RelayInternal) {
        CmbBoxRelais->setCurrentIndex(0);
    }
}

int TFrmTerminalMdm::ChosenRelay() const
{
    const int relay = CmbBoxRelais->currentIndex();
    // 0 means no relay is switched.
    return relay >= 1 && relay <= 3 ? relay : 0;
}

void TFrmTerminalMdm::Memo(const QByteArray& line)
{
    AppendMemo(line + "\r\n");
}

QByteArray TFrmTerminalMdm::CommandExchange(const QByteArray& command, const QByteArray& expected, int tries,
                                            int timeoutMs)
{
    // The timer is stopped so it does not read away the reply being waited for.
    const bool timerWasOn = MyTimer->isActive();
    MyTimer->stop();
    QByteArray answer;
    for (int i = 0; i < tries && kom_.VerbindungIsOpen; ++i) {
        SendLine(command);
        bool found = false;
        // Polls every 200 ms while fewer than timeoutMs have passed. With 500, it polls at 200,
        // 400 and 600 ms.
        for (int waited = 0; !found && waited < timeoutMs && kom_.VerbindungIsOpen;) {
            Wait(200);
            waited += 200;
            answer += kom_.ComStrRead();
            found = answer.contains(expected);
        }
        // After a match, one more 200 ms read collects the rest of the reply.
        if (found) {
            Wait(200);
            answer += kom_.ComStrRead();
            Memo(answer);
            break;
        }
        // A try that failed still shows its reply, then clears it, so a call without a match
        // returns empty.
        Memo(answer);
        answer.clear();
    }
    if (timerWasOn)
        MyTimer->start();
    return answer;
}

void TFrmTerminalMdm::ButConnectClick()
{
    // Clicks that arrive while another action is still running are ignored.
    if (busy_)
        return;
    TBusy busy(busy_);
    if (TranspMode)
        Disconnect();
    else
        Connect();
}

void TFrmTerminalMdm::Connect()
{
    // Waits up to 500 ms for "Korvo". The reply is kept, because the test SMS text includes it.
    DeviceResponse = CommandExchange("cl/device", "Korvo", 1, 500);
    if (DeviceResponse.isEmpty()) {
        Memo(">>> Korvo doesn't response!");
        return;
    }
    const QByteArray relay = QByteArray::number(ChosenRelay());
    // The chosen relay is switched with "/e", then the window waits the chosen seconds while the
    // button stays disabled.
    if (ChosenRelay() > 0) {
        ButConnect->setEnabled(false);
        CommandExchange("cl/relais" + relay + "/e", "OK", 1, 3000);
        const int seconds = SpinEditRelaisTime->value();
        Memo(">>> Waiting after Relais on (time out " + QByteArray::number(seconds) + "s)\r\n");
        for (int i = 0; i < seconds; ++i)
            Wait(1000);
        ButConnect->setEnabled(true);
    }
    // Sends the baud list index, not the rate; for example COM3 at index 7 gives "cl/transp/COM
    // 3/7".
    const QByteArray answer =
        CommandExchange("cl/transp/COM " + QByteArray::number(CmbBoxComNr->currentIndex() + 1) + "/" +
                            QByteArray::number(CmbBoxBaudrate->currentIndex()),
                        "OK", 1, 1000);
    Wait(500);
    if (!answer.isEmpty()) {
        TranspMode = true;
        ButConnect->setText(QStringLiteral("DISCONNECT from ..."));
        ApplyEnabling();
        Memo(">>> Transparent mode activated!");
        // A missing reply to AT is only reported; transparent mode stays on.
        if (CommandExchange("AT", "OK", 1, 1000).isEmpty())
            Memo(">>> No Modem response to an 'AT'");
    } else {
        Memo(">>> Transparent mode not activated!");
        // If the mode failed, a relay that was switched with "/e" is switched again with "/o".
        if (ChosenRelay() > 0)
            CommandExchange("cl/relais" + relay + "/o", "OK", 1, 3000);
    }
}

void TFrmTerminalMdm::Disconnect()
{
    // TranspMode is cleared even when the stop is not confirmed, so the window can close.
    if (CommandExchange("cl/transp/stop", "STOP", 1, 2000).isEmpty())
        Memo(">>> Transparent mode couldn't be stopped!");
    TranspMode = false;
    if (ChosenRelay() > 0)
        CommandExchange("cl/relais" + QByteArray::number(ChosenRelay()) + "/o", "OK", 1, 5000);
    ButConnect->setText(QStringLiteral("Connect to Korvo ..."));
    ApplyEnabling();
    Memo(">>> Transparent mode closed!");
}

QByteArray TFrmTerminalMdm::TakeDigits(QLineEdit* edit, int n)
{
    // The filtered digits are written back into the edit, so it shows exactly what is sent.
    const QByteArray digits = DigitsOnly(ToAnsi(edit->text()), n);
    edit->setText(FromAnsi(digits));
    return digits;
}

bool TFrmTerminalMdm::Refused(const QByteArray& digits, int least, const char* what)
{
    // Too few digits shows the message and returns true.
    if (digits.size() >= least)
        return false;
    ErrorMessage(QString::fromLatin1(what) + QStringLiteral(" is not correct!"));
    return true;
}

void TFrmTerminalMdm::SimCommand(const QByteArray& command, const QByteArray& failure)
{
    if (CommandExchange(command, "OK", 1, 3000).isEmpty())
        Memo(failure);
}

void TFrmTerminalMdm::ButSetPINClick()
{
    if (busy_)
        return;
    TBusy busy(busy_);
    const QByteArray pin = TakeDigits(EditPIN, 4);
    if (!Refused(pin, 4, "PIN"))
        SimCommand("AT+CPIN=" + Quoted(pin), ">>> PIN not set correctly!");
}

void TFrmTerminalMdm::ButSetPUKClick()
{
    if (busy_)
        return;
    TBusy busy(busy_);
    const QByteArray pin = TakeDigits(EditPIN, 4);
    const QByteArray puk = TakeDigits(EditPUK, 10);
    // The PUK needs at least 8 digits and the PIN at least 4. The PUK is checked first, so when
    // both are short only its message shows.
    if (!Refused(puk, 8, "PUK") && !Refused(pin, 4, "PIN"))
        SimCommand("AT+CPIN=" + Quoted(puk) + "," + Quoted(pin), ">>> PUK / PIN not set correctly!");
}

void TFrmTerminalMdm::ButUnlockPINClick()
{
    if (busy_)
        return;
    TBusy busy(busy_);
    const QByteArray pin = TakeDigits(EditPIN, 4);
    if (!Refused(pin, 4, "PIN"))
        SimCommand("AT+CLCK=" + Quoted("SC") + ",0," + Quoted(pin), ">>> PIN unlock not correct!");
}

void TFrmTerminalMdm::SendSMSButtonClick()
{
    const QByteArray number = ToAnsi(SMSNrEdit->text()).trimmed();
    // An empty number returns before busy_ is set, and nothing is sent.
    if (busy_ || number.isEmpty())
        return;
    TBusy busy(busy_);
    const QByteArray mode = CommandExchange("AT+CMGF=1", "OK", 1, 3000);
    // Only an explicit ERROR stops the test; an empty reply goes on to AT+CMGS.
    if (mode.contains("ERROR")) {
        ErrorMessage(QStringLiteral("AT+CMGF=1\r\n") + FromAnsi(mode));
        return;
    }
    CommandExchange("AT+CMGS=" + Quoted(number), ">", 1, 3000);
    // The message text is the fixed prefix, the cl/device reply kept by Connect, and the byte
    // \x1A; "CMGS:" is awaited.
    const QByteArray sent =
        CommandExchange("ZAV Test-SMS Korvo " + DeviceResponse + '\x1A', "CMGS:", 1, 3000);
    // Shows whatever came back, even when it is empty.
    MessageDlgLang(FromAnsi(sent), mtInformation, mbOK, 0);
}

bool TFrmTerminalMdm::CanClose()
{
    // Closing during an action is refused without a message.
    if (busy_)
        return false;
    if (!TranspMode)
        return true;
    ErrorMessage(QStringLiteral("Korvo Transparent Mode is still open!\r\n"
                                "Please DISCONNECT before closing this window."));
    return false;
}

void TFrmTerminalMdm::FormClose()
{
    TFrmTerminal::FormClose();
    // The COM and baud choices are remembered only when the window closes.
    MdmComNr = CmbBoxComNr->currentIndex() + 1;
    MdmBaudIndex = CmbBoxBaudrate->currentIndex();
}
