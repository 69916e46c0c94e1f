#include "sensortool/ui/SDI_MainForm.h"

#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/FileVersionInfo.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "sensortool/model/BusScan.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/LogFile.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/ConnectedDevicesForm.h"
#include "sensortool/ui/SDIDeviceFrame.h"
#include "sensortool/ui/SDIListenerForm.h"
#include "sensortool/ui/SmallForms.h"
#include "sensortool/ui/ZAV_TTNTPanel.h"

#include <QActionGroup>
#include <QApplication>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {
// The choices of every baud list, slowest first; FillBaudList selects the last one, so 115200 is
// preselected.
const char* const kBaudRates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
// The label column of the connection options before any caption widens it.
constexpr int OptionLabelWidth = 90;
// Language-text tags indexed by connection type 0 to 3, used for the status caption and for the
// message that no devices were found.
const int kConnectionNames[] = {601, 602, 603, 619};
// Fixed pixel widths of status panels 0 to 3, by panel index.
const int kStatusWidths[] = {400, 275, 250, 50};

// Lets pending events run so a text changed during a long synchronous step is painted at once;
// user input and timers can also be handled during the call.
void PumpMessages()
{
    QCoreApplication::processEvents();
}

// Drops every CR and LF anywhere in the text, so a multi-line answer becomes one log line:
// "0+12.5\r\n" gives "0+12.5".
QString CleanLogText(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QComboBox* NamedCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

// Ports 1 to 64 as plain numbers, so item i holds port i + 1, which SelectComPort and ListNumber
// rely on; the clear makes refilling on each start-screen rebuild possible and returns the
// selection to COM 1.
void FillComList(QComboBox* box)
{
    box->clear();
    for (int i = 1; i <= 64; ++i)
        box->addItem(QString::number(i));
    box->setCurrentIndex(0);
}

// Appends without clearing, so each baud list is filled once, from BuildStartScreen.
void FillBaudList(QComboBox* box)
{
    for (const char* b : kBaudRates)
        box->addItem(QLatin1String(b));
    box->setCurrentIndex(box->count() - 1);
}

// The list's item equal to the value; nothing changes when none is.
void SelectItem(QComboBox* box, const QString& value)
{
    // Exact, case-sensitive match: "9600" selects item 3 of the baud list, while "9600 " or an
    // unlisted rate leaves the selection as it was.
    const int i = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        box->setCurrentIndex(i);
}

// COM n is item n - 1; a value outside the list reads as COM 1.
void SelectComPort(QComboBox* box, int port)
{
    // Port 5 selects item 4; port 0, a negative port or 65 on a 64-item list selects item 0.
    box->setCurrentIndex(port >= 1 && port <= box->count() ? port - 1 : 0);
}

int ListNumber(const QComboBox* box)
{
    // The shown text as a whole number: "115200" gives 115200, and text that is no number gives 0.
    return box->currentText().toInt();
}
} // namespace

// The per-user INI file holding the language choice, under the platform's generic configuration
// folder.
QString SensorToolRegistryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zav-Tellmora/Sentrel.ini");
}

// Accepts exactly one uppercase letter A to Z; anything else reports invalid and yields "A": "b",
// "AB" and "" all give "A" with valid false.
QString CheckedTerminalLetter(const QString& letter, bool& valid)
{
    valid = letter.size() == 1 && letter[0] >= QLatin1Char('A') && letter[0] <= QLatin1Char('Z');
    return valid ? letter : QStringLiteral("A");
}

// Expects exactly four arguments: family, port, baud, terminal letter. BM, ZL and KRV give family
// 1, 2 and 3, anything else family 0, whose port and baud are not parsed. On success the
// command-line variables are set for StartUSBFormTimerTimer; on false they are left untouched.
// Example: {"BM", "3", "9600", "x"} gives family 1, port 3, baud 9600, letter "A", returns true
// and leaves an error text about the letter.
bool ParseSensorToolCommandLine(const QStringList& arguments, QString& error)
{
    error.clear();
    // A wrong count returns false with an empty error, so the constructor logs nothing and the
    // start screen waits for a click.
    if (arguments.size() != 4)
        return false;
    const QString& family = arguments[0];
    int type = 0;
    if (family == QLatin1String("BM"))
        type = 1;
    else if (family == QLatin1String("ZL"))
        type = 2;
    else if (family == QLatin1String("KRV"))
        type = 3;
    int port = 0;
    int baud = 0;
    QString letter = QStringLiteral("A");
    // Family 0 keeps port 0, baud 0 and letter "A" whatever the other three arguments hold.
    if (type != 0) {
        bool portOk = false;
        bool baudOk = false;
        port = arguments[1].toInt(&portOk);
        baud = arguments[2].toInt(&baudOk);
        // The port must lie in 0 to 64 and both values must parse as whole numbers; the baud rate
        // has no range check here.
        if (!portOk || !baudOk || port < 0 || port > 64) {
            error = QStringLiteral(
                "Command line ignored: port and baud rate must be whole numbers, the port 0 to 64");
            return false;
        }
        // The letter is checked only for family 1; the other families keep "A" whatever the fourth
        // argument says.
        if (type == 1) {
            bool valid = true;
            letter = CheckedTerminalLetter(arguments[3], valid);
            if (!valid)
                error = QStringLiteral("Terminal letter \"%1\" is not one letter A to Z; A is used")
                            .arg(arguments[3]);
        }
    }
    // Reached for every family once the numbers are accepted, including family 0.
    StartedFromCommandLine = true;
    CommandLineFamily = type;
    CommandLinePort = port;
    CommandLineBaud = baud;
    CommandLineTerminalLetter = letter;
    return true;
}

// The widgets and menus are built before the language is set, since Relabel translates whatever
// carries a language tag and must find it all in place.
TSDI_MainForm::TSDI_MainForm(QWidget* parent, const QStringList& arguments) : QMainWindow(parent)
{
    setObjectName("SDI_MainForm");
    // Registers this window as the one the model reports to, keeping the previous registration for
    // the destructor to put back.
    previousMainWindow_ = SetSensorMainWindow(this);
    central_ = new QWidget(this);
    central_->setObjectName("ClientArea");
    setCentralWidget(central_);
    BuildMenus();
    BuildStatusBar();
    BuildStartScreen();
    BuildLogPanel();

    StartUSBFormTimer = new QTimer(this);
    StartUSBFormTimer->setObjectName("StartUSBFormTimer");
    connect(StartUSBFormTimer, &QTimer::timeout, this, &TSDI_MainForm::StartUSBFormTimerTimer);
    USBisDeviceConnectedTimer = new QTimer(this);
    USBisDeviceConnectedTimer->setObjectName("USBisDeviceConnectedTimer");
    USBisDeviceConnectedTimer->setInterval(SensorToolTimerInterval(1000));
    connect(USBisDeviceConnectedTimer, &QTimer::timeout, this,
            &TSDI_MainForm::USBisDeviceConnectedTimerTimer);
    OvercurrentTimer = new QTimer(this);
    OvercurrentTimer->setObjectName("OvercurrentTimer");
    OvercurrentTimer->setInterval(SensorToolTimerInterval(1000));
    connect(OvercurrentTimer, &QTimer::timeout, this, &TSDI_MainForm::OvercurrentTimerTimer);
    Repainttimer = new QTimer(this);
    Repainttimer->setObjectName("Repainttimer");
    connect(Repainttimer, &QTimer::timeout, this, &TSDI_MainForm::RepainttimerTimer);
    // Starts at once and runs for the window's whole life, unlike the other timers, which are
    // started on demand.
    Repainttimer->start(SensorToolTimerInterval(5000));

    // FormCreate.
    OvercurrentShown = false;
    // The language must be known before Relabel; InitLanguage may open the language dialog before
    // the window is ever shown.
    InitLanguage();
    Relabel();
    UpdatePath = QDir::currentPath();
    QString error;
    // The return value is not needed: a rejected command line only leaves StartedFromCommandLine
    // unset, and only a non-empty error is logged.
    ParseSensorToolCommandLine(arguments, error);
    if (!error.isEmpty())
        LogLine(error);
    // Service mode stays off until ReadSettings, run on the first StartUSBFormTimer tick, reads
    // the stored value.
    SensorToolServiceMode = false;
    BuildConnectionPanels();
    FormResize();
    // Reading settings and any command-line connection wait for the first tick, so they run from
    // the event loop once construction has finished.
    StartUSBFormTimer->setInterval(SensorToolTimerInterval(100));
    StartUSBFormTimer->start();
    // Gives the central area 1024 by 768 pixels, adding the menu bar's and status bar's heights to
    // the window.
    resize(1024, 768 + menuBar()->sizeHint().height() + statusBar()->height());
    // Never smaller: the start screen and the device pages are laid out for it.
    setMinimumSize(size());
    // Centres the window on the primary screen's free area; with no screen it stays where it was
    // placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Remembered so the overcurrent blinking in status panel 1 can return to the bar's own colour.
    StatusNormalColor = statusBar()->palette().color(QPalette::Window);
    StatusBrushColor = StatusNormalColor;
    StatusFontColor = Qt::black;
    BlinkCounter = 0;
    PaintStatusPanel();
    // An application-wide filter, so eventFilter sees key presses before any control handles them;
    // the destructor removes it.
    qApp->installEventFilter(this);
}

TSDI_MainForm::~TSDI_MainForm()
{
    qApp->removeEventFilter(this);
    // The pages go before the connection they point to, and the connection
    // no longer reports to this window.
    FreeDeviceTabs();
    // An empty target stops the connection from logging into this window once it is gone.
    if (GlobalConnection)
        GlobalConnection->SetLogTarget({});
    // Restores the earlier registration only while this window is still the registered one,
    // leaving a later registration alone.
    if (SensorMainWindow() == this)
        SetSensorMainWindow(previousMainWindow_);
}

// The caption of a connection tile: the adapter or the logger family.
QString TSDI_MainForm::TileCaption(int tile)
{
    // Valid for tiles 0 to 3: tile 0 takes its caption from the language texts, tiles 1 to 3 from
    // this array, whose first entry is never used.
    static const char* const families[] = {"", "Brixomat", "Zelvane", "Korvo 1000/500"};
    return tile == 0 ? GetLanguageText(7267) : QLatin1String(families[tile]);
}

// ---- building ----

void TSDI_MainForm::BuildMenus()
{
    // Menus are created without text; Relabel fills every action that carries a LangTagProperty
    // tag.
    FileMenu = menuBar()->addMenu(QString());
    FileMenu->setObjectName("File1");
    FileMenu->menuAction()->setProperty(LangTagProperty, 9);
    Refresh1 = FileMenu->addAction(QString(), this, &TSDI_MainForm::RefreshClick);
    Refresh1->setObjectName("Refresh1");
    Refresh1->setProperty(LangTagProperty, 45);
    Exit1 = FileMenu->addAction(QString(), this, &QWidget::close);
    Exit1->setObjectName("Exit1");
    Exit1->setProperty(LangTagProperty, 10);

    // The literal titles here are replaced by Relabel and showEvent; the two scan-order items
    // carry no tag and keep their literal text.
    ToolsMenu = menuBar()->addMenu(QStringLiteral("Tools"));
    ToolsMenu->setObjectName("ToolsMenu");
    ListenerMenuItem =
        ToolsMenu->addAction(QStringLiteral("SDI-12 Listener Mode"), this, &TSDI_MainForm::ShowListener);
    ListenerMenuItem->setProperty(LangTagProperty, 7261);
    EasyUseModeFlag = ToolsMenu->addAction(QStringLiteral("EasyUseMode"));
    EasyUseModeFlag->setObjectName("EasyUseModeFlag");
    EasyUseModeFlag->setProperty(LangTagProperty, 7262);
    EasyUseModeFlag->setCheckable(true);
    // An exclusive group: exactly one scan order is checked, SDI-12 first until ReadSettings reads
    // the stored choice.
    auto* order = new QActionGroup(this);
    SDI12FirstRadioItemMenu = ToolsMenu->addAction(QStringLiteral("SDI-12 -> RS485"));
    RS485FirstRadioItemMenu = ToolsMenu->addAction(QStringLiteral("RS485 -> SDI-12"));
    for (QAction* a : {SDI12FirstRadioItemMenu, RS485FirstRadioItemMenu}) {
        a->setCheckable(true);
        order->addAction(a);
    }
    SDI12FirstRadioItemMenu->setChecked(true);
    // UpdateModeDisplay shows this item and the two scan-order items only in service mode.
    oggleSDI12Flag =
        ToolsMenu->addAction(QStringLiteral("Toggle SDI-12/RS485"), this, &TSDI_MainForm::ToggleSDI12Click);
    oggleSDI12Flag->setProperty(LangTagProperty, 7264);
    RawFirmwareUpdateItem = ToolsMenu->addAction(QStringLiteral("RAW Firmware Update"), this,
                                                 &TSDI_MainForm::RawFirmwareUpdateClick);
    // Checkable so RawFirmwareUpdateClick can keep the check mark in step with
    // RawFirmwareUpdateMode.
    RawFirmwareUpdateItem->setCheckable(true);
    RawFirmwareUpdateItem->setProperty(LangTagProperty, 7265);

    // The help menu's title carries no tag and stays "?" in every language.
    HelpMenu = menuBar()->addMenu(QStringLiteral("?"));
    Info1 = HelpMenu->addAction(QString(), this, &TSDI_MainForm::ShowInfo);
    Info1->setObjectName("Info1");
    Info1->setProperty(LangTagProperty, 779);
    Help1 = HelpMenu->addAction(QString(), this, &TSDI_MainForm::ShowHelp);
    Help1->setObjectName("Help1");
    Help1->setProperty(LangTagProperty, 778);
    Help1->setShortcut(Qt::Key_F1);
}

void TSDI_MainForm::BuildStatusBar()
{
    // Four label panels of fixed width from kStatusWidths: panel 0 shows the connection claim or a
    // status text, panel 1 the last log line and the overcurrent blinking, panels 2 and 3 the last
    // received and sent text in service mode.
    QStatusBar* bar = statusBar();
    bar->setObjectName("StausBar");
    bar->setSizeGripEnabled(false);
    QFont f = bar->font();
    f.setPointSize(10);
    bar->setFont(f);
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(bar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(kStatusWidths[i]);
        StatusPanels[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        bar->addWidget(StatusPanels[i]);
    }
    // At least 20 pixels, more where the font needs it.
    bar->setMinimumHeight(std::max(20, QFontMetrics(f).height() + 6));
    // Only panel 1 paints its own background, so the colours PaintStatusPanel sets there become
    // visible.
    StatusPanels[1]->setAutoFillBackground(true);
}

// Each options panel starts hidden as a child of ScanInfoPanel with its title at the top;
// ShowOptionsPanel later places it under its tile and grows it into view.
QFrame* TSDI_MainForm::BuildOptionPanel(TConnectionTile tile, int titleTag)
{
    auto* panel = new QFrame(ScanInfoPanel);
    panel->setFrameStyle(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* title = new QLabel(panel);
    title->setProperty(LangTagProperty, titleTag);
    title->setGeometry(20, 5, 300, 20);
    panel->hide();
    OptionPanels[tile] = panel;
    return panel;
}

void TSDI_MainForm::BuildStartScreen()
{
    ScanInfoPanel = new QFrame(central_);
    ScanInfoPanel->setObjectName("ScanInfoPanel");
    TopPanel = new QFrame(ScanInfoPanel);
    TopPanel->setObjectName("TopPanel");
    BottomImage = new QLabel(ScanInfoPanel);
    BottomImage->setObjectName("BottomImage");
    MainPageControl = new QTabWidget(central_);
    MainPageControl->setObjectName("MainPageControl");
    MainPageControl->hide();
    connect(MainPageControl, &QTabWidget::currentChanged, this, &TSDI_MainForm::MainPageControlChange);

    ScanProgressPanel = new QFrame(central_);
    ScanProgressPanel->setObjectName("ScanProgressPanel");
    ScanProgressPanel->setFrameStyle(QFrame::Box);
    ScanProgessLabel = new QLabel(ScanProgressPanel);
    ScanProgessLabel->setObjectName("ScanProgessLabel");
    ScanProgessLabel->setAlignment(Qt::AlignCenter);
    ScanProgressPanel->hide();

    // Row label tags by row index; the serial-line panels share the first two.
    const int labelTags[] = {604, 605, 606};
    // Rows lie 28 pixels apart from y 30, the label at x 20 and the control 5 pixels right of the
    // label column: row 2 sits at y 86 with its control at x 115. Each pair is kept in optionRows_
    // so PlaceOptionRows can widen the column later.
    auto addRow = [&](QFrame* panel, int row, int tag, QWidget* w) {
        auto* l = new QLabel(panel);
        l->setProperty(LangTagProperty, tag);
        l->setGeometry(20, 30 + row * 28, OptionLabelWidth, 24);
        w->setGeometry(25 + OptionLabelWidth, 30 + row * 28, 90, 24);
        optionRows_.append({l, w});
    };
    QFrame* usb = BuildOptionPanel(tileUSB, 700);
    USBOKButton = new QPushButton(usb);
    USBOKButton->setObjectName("USBOKButton");

    QFrame* brix = BuildOptionPanel(tileBrixomat, 701);
    BrixomatComPortComboBox = NamedCombo(brix, "BrixomatComPortComboBox");
    BrixomatBaudRateComboBox = NamedCombo(brix, "BrixomatBaudRateComboBox");
    BrixomatClampComboBox = NamedCombo(brix, "BrixomatClampComboBox");
    addRow(brix, 0, labelTags[0], BrixomatComPortComboBox);
    addRow(brix, 1, labelTags[1], BrixomatBaudRateComboBox);
    addRow(brix, 2, labelTags[2], BrixomatClampComboBox);
    // The terminal list holds exactly the letters CheckedTerminalLetter accepts.
    for (char c = 'A'; c <= 'Z'; ++c)
        BrixomatClampComboBox->addItem(QString(QLatin1Char(c)));
    BrixomatOKButton = new QPushButton(brix);
    BrixomatOKButton->setObjectName("BrixomatOKButton");

    QFrame* zel = BuildOptionPanel(tileZelvane, 702);
    ZelvaneComPortComboBox = NamedCombo(zel, "ZelvaneComPortComboBox");
    ZelvaneBaudRateComboBox = NamedCombo(zel, "ZelvaneBaudRateComboBox");
    addRow(zel, 0, labelTags[0], ZelvaneComPortComboBox);
    addRow(zel, 1, labelTags[1], ZelvaneBaudRateComboBox);
    ZelvaneOKButton = new QPushButton(zel);
    ZelvaneOKButton->setObjectName("ZelvaneOKButton");

    QFrame* korvo = BuildOptionPanel(tileKorvo, 703);
    korvo->setObjectName("KorvoOptionspanel");
    KorvoComportComboBox = NamedCombo(korvo, "KorvoComportComboBox");
    KorvoBaudRateComboBox = NamedCombo(korvo, "KorvoBaudRateComboBox");
    addRow(korvo, 0, labelTags[0], KorvoComportComboBox);
    addRow(korvo, 1, labelTags[1], KorvoBaudRateComboBox);
    KorvoUSBCommCheckBox = new QCheckBox(korvo);
    KorvoUSBCommCheckBox->setObjectName("KorvoUSBCommCheckBox");
    KorvoUSBCommCheckBox->setProperty(LangTagProperty, 704);
    // The checkbox takes the third row's place at y 86, where the terminal row sits on the other
    // panel.
    KorvoUSBCommCheckBox->setGeometry(20, 30 + 2 * 28, 180, 24);
    // Fires only when the state changes; ReadSettings therefore calls the handler itself after
    // setting the stored value.
    connect(KorvoUSBCommCheckBox, &QCheckBox::toggled, this, &TSDI_MainForm::KorvoUSBCommCheckBoxClick);
    KorvoOKButton = new QPushButton(korvo);
    KorvoOKButton->setObjectName("KorvoOKButton");

    usb->setObjectName("USBOptionsPanel");
    brix->setObjectName("BrixomatOptionsPanel");
    zel->setObjectName("ZelvaneOptionsPanel");
    // The baud lists are filled once here; the port lists are refilled by BuildConnectionPanels on
    // every rebuild of the start screen.
    for (QComboBox* b : {BrixomatBaudRateComboBox, ZelvaneBaudRateComboBox, KorvoBaudRateComboBox})
        FillBaudList(b);
    for (QPushButton* b : {USBOKButton, BrixomatOKButton, ZelvaneOKButton, KorvoOKButton})
        b->setProperty(LangTagProperty, 7);
    connect(USBOKButton, &QPushButton::clicked, this, &TSDI_MainForm::USBOKButtonClick);
    connect(BrixomatOKButton, &QPushButton::clicked, this, &TSDI_MainForm::BrixomatOKButtonClick);
    connect(ZelvaneOKButton, &QPushButton::clicked, this, &TSDI_MainForm::ZelvaneOKButtonClick);
    connect(KorvoOKButton, &QPushButton::clicked, this, &TSDI_MainForm::KorvoOKButtonClick);
}

// The log panel starts hidden at 400 by 200; StartUSBFormTimerTimer later gives it back that size
// and shows it only in service mode, and FormResize keeps it at the central area's bottom right.
void TSDI_MainForm::BuildLogPanel()
{
    LoggingPanel = new QFrame(central_);
    LoggingPanel->setObjectName("LoggingPanel");
    LoggingPanel->setFrameStyle(QFrame::Box);
    LoggingLabel = new QLabel(GetLanguageText(7268), LoggingPanel);
    LoggingLabel->setObjectName("LoggingLabel");
    // A click on the label arrives in eventFilter and folds or unfolds the panel.
    LoggingLabel->installEventFilter(this);
    LoggingMemo = new QPlainTextEdit(LoggingPanel);
    LoggingMemo->setObjectName("LoggingMemo");
    LoggingMemo->setReadOnly(true);
    LoggingPanel->resize(400, 200);
    LoggingPanel->hide();
}

// ---- the model's main-window interface ----

void TSDI_MainForm::LogLine(const QString& text)
{
    // The log memo gets a time-stamped line only for non-empty text, but panel 1 is set even for
    // empty text, which SetOvercurrent uses to clear it.
    QString t = CleanLogText(text);
    if (t.contains(QLatin1String("sending")))
        t += QStringLiteral("ST");
    if (!t.isEmpty()) {
        LoggingMemo->appendPlainText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) +
                                     QStringLiteral(": ") + t);
        // logFile_ exists only in service mode, so only then do lines also reach the log file.
        if (logFile_)
            logFile_->WriteLine(t);
    }
    StatusPanels[1]->setText(t);
}

// Received text also appears in panel 2 with "In: " in service mode; text empty after cleaning is
// dropped and leaves the panels as they were.
void TSDI_MainForm::LogReceived(const QString& text)
{
    QString t = CleanLogText(text);
    if (t.contains(QLatin1String("sending")))
        t += QStringLiteral("ST");
    if (t.isEmpty())
        return;
    if (SensorToolServiceMode)
        StatusPanels[2]->setText(QStringLiteral("In: ") + t);
    LogLine(t);
}

// Sent text also appears in panel 3 with "Out: " in service mode; empty text is dropped.
void TSDI_MainForm::LogSent(const QString& text)
{
    const QString t = CleanLogText(text);
    if (t.isEmpty())
        return;
    if (SensorToolServiceMode)
        StatusPanels[3]->setText(QStringLiteral("Out: ") + t);
    LogLine(t);
}

void TSDI_MainForm::ShowStatusText(const QString& text)
{
    // The old text is cleared and painted away before the new one is set, so even the same text
    // visibly refreshes.
    StatusPanels[0]->clear();
    statusBar()->repaint();
    // "DEVICE" stands for the connection, which is claimed only while its
    // line is open and the logger behind it still answers.
    if (text == QLatin1String("DEVICE"))
        StatusPanels[0]->setText(LineOpen() && !GlobalConnection->LoggerLost() ? ConnectionText : QString());
    else
        StatusPanels[0]->setText(text);
    // Paints the new text at once, since this is called from long synchronous work.
    PumpMessages();
}

bool TSDI_MainForm::LineOpen() const
{
    // False when there is no connection at all.
    return GlobalConnection && GlobalConnection->LineOpen();
}

void TSDI_MainForm::ForgetConnectionClaim()
{
    // Clears panel 0 only while it still shows the current claim, leaving any other status text
    // there; with no claim built yet nothing changes.
    if (!ConnectionText.isEmpty() && StatusPanels[0]->text() == ConnectionText)
        StatusPanels[0]->clear();
}

void TSDI_MainForm::ShowScanProgress(const QString& text)
{
    // Repaints and pumps events so the text shows while the scan keeps the thread busy.
    ScanProgessLabel->setText(text);
    ScanProgessLabel->repaint();
    PumpMessages();
    DelayMs(5);
}

bool TSDI_MainForm::ScanProgressVisible() const
{
    return ScanProgressPanel->isVisible();
}

void TSDI_MainForm::SetScanProgressVisible(bool visible)
{
    // Raised so the strip lies above both the start screen and the device tabs.
    ScanProgressPanel->setVisible(visible);
    if (visible)
        ScanProgressPanel->raise();
}

void TSDI_MainForm::SetStatusPanelText(int panel, const QString& text)
{
    // Panel numbers outside 0 to 3 are ignored.
    if (panel >= 0 && panel < 4)
        StatusPanels[panel]->setText(text);
}

// Returned as the model's wait-window type; the caller owns the window.
std::unique_ptr<TSensorWaitWindow> TSDI_MainForm::CreateWaitWindow()
{
    auto w = std::make_unique<TWaitForm>(this);
    return w;
}

void TSDI_MainForm::EnableAllMenus()
{
    // These are the top-level menu titles; the items inside the menus keep their own state.
    for (QAction* a : menuBar()->actions())
        a->setEnabled(true);
}

// ---- language, settings, command line ----

void TSDI_MainForm::InitLanguage()
{
    // The English offset 10000 is used when no offset of zero or more could be read or chosen.
    if (!ReadLanguageFromRegistry())
        SensorToolLanguageOffset = 10000;
}

// Reads the stored language offset; when none can be read, the language dialog runs and its choice
// is stored. Returns true only for an offset of zero or more.
bool TSDI_MainForm::ReadLanguageFromRegistry()
{
    const QString file = SensorToolRegistryFile();
    const QString key = QLatin1String(SensorToolLanguageKey) + QStringLiteral("/Offset");
    SensorToolLanguageOffset = -1;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QLatin1String(SensorToolLanguageKey));
    // The group counts as present when it holds any key or subgroup at all, even without an Offset
    // key.
    const bool keyExists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    bool read = false;
    if (keyExists) {
        const QVariant v = s.value(key);
        // A stored value that is no whole number, such as "de", counts as unread and brings up the
        // dialog.
        const int offset = v.toString().toInt(&read);
        if (read)
            SensorToolLanguageOffset = offset;
    }
    if (!read) {
        // Held by QPointer so the delete after exec is harmless if the dialog was already deleted
        // while it ran.
        QPointer<TLanguageSelectionForm> form = new TLanguageSelectionForm(this);
        form->exec();
        delete form.data();
        // Stores whatever offset the dialog left, then limits the file to owner read and write.
        s.setValue(key, SensorToolLanguageOffset);
        s.sync();
        if (QFile::exists(file))
            QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return SensorToolLanguageOffset >= 0;
}

QString TSDI_MainForm::ConnectionNamePart(bool fromAdapter) const
{
    // Returns " (name)" for the status caption, or nothing without a connection or for a type
    // outside 0 to 3.
    if (!GlobalConnection)
        return {};
    const qint32 type = GlobalConnection->ConnectionType;
    if (type == 0) {
        // Only for the adapter case called from CreateDeviceTabs, and only when the adapter
        // description contains that word, is the description itself shown; otherwise tag 601's
        // text is used.
        if (fromAdapter && GlobalConnection->AdapterDescription.contains(QLatin1String("Kestra")))
            return QStringLiteral(" (") + GlobalConnection->AdapterDescription + QLatin1Char(')');
        return QStringLiteral(" (") + GetLanguageText(601) + QLatin1Char(')');
    }
    if (type >= 1 && type <= 3)
        return QStringLiteral(" (") + GetLanguageText(kConnectionNames[type]) + QLatin1Char(')');
    return {};
}

// The option rows' label column is as wide as its longest caption in the
// language shown, the controls stand right of it.
void TSDI_MainForm::PlaceOptionRows()
{
    // The column is never narrower than OptionLabelWidth: captions 70 and 110 pixels wide give a
    // column of 110, with controls at x 135.
    int width = OptionLabelWidth;
    for (const auto& [label, control] : optionRows_)
        width = std::max(width, label->sizeHint().width());
    for (const auto& [label, control] : optionRows_) {
        label->resize(width, label->height());
        control->move(25 + width, control->y());
    }
}

void TSDI_MainForm::Relabel()
{
    // Captions are translated before PlaceOptionRows, since the label column's width follows the
    // new captions.
    setWindowTitle(GetLanguageText(65));
    TranslateComponentTexts(this);
    PlaceOptionRows();
    // Actions without a positive tag, such as the scan-order items, keep their literal text.
    for (QAction* a : findChildren<QAction*>())
        if (const int tag = a->property(LangTagProperty).toInt(); tag > 0)
            a->setText(GetMenuLanguageText(tag));
    FileMenu->setTitle(GetMenuLanguageText(9));
    ToolsMenu->setTitle(GetMenuLanguageText(7260));
    // The caption follows the panel's state: tag 7268 while unfolded above 20 pixels, 7269 while
    // folded, as ToggleLogView sets it.
    LoggingLabel->setText(GetLanguageText(LoggingPanel->height() > 20 ? 7268 : 7269));
    for (int i = 0; i < TileCount; ++i)
        if (auto* caption = findChild<QLabel*>(QStringLiteral("PanelCaption%1").arg(i)))
            caption->setText(TileCaption(i));
    // New captions may wrap to another height, so the layout is redone before the device pages are
    // relabelled.
    FormResize();
    repaint();
    for (TSDIDeviceFrame* f : DeviceFrames()) {
        f->ApplyLanguage();
        f->FrameResize();
    }
    // The claim is rebuilt for the current bus mode and shown again if the line is open; here the
    // adapter's own description is never used.
    ConnectionText = GetLanguageText(SDI12Mode ? 91 : 92) + ConnectionNamePart(false);
    ShowStatusText(QStringLiteral("DEVICE"));
}

namespace {
// The folders the file dialogs last used, by kind of file.
const QByteArray FileDialogsSection = "FILEDIALOGS";
} // namespace

QString TSDI_MainForm::SettingsFile() const
{
    // Changed settings go to the data folder; the program folder's file is
    // only the shipped default.
    return SideFileInDataFolder(SensorToolDataDir, SensorToolProgDir, QStringLiteral("settings.ini"));
}

void TSDI_MainForm::ReadSettings()
{
    // No program folder (a window built for a test): nothing to read.
    if (SensorToolProgDir.isEmpty())
        return;
    // The ini falls back to the defaults given in each call, so a missing file yields COM 1,
    // 115200 baud, no USB link and terminal A.
    TIniFile ini(SettingsFile());
    // A command-line start leaves the family lists at their defaults, as the command line supplies
    // the connection itself.
    if (!StartedFromCommandLine) {
        SelectComPort(KorvoComportComboBox, ini.ReadInteger("KORVO", "COM", 1));
        SelectItem(KorvoBaudRateComboBox, QString::number(ini.ReadInteger("KORVO", "BAUD", 115200)));
        KorvoUSBCommCheckBox->setChecked(ini.ReadBool("KORVO", "USB", false));
        // Called directly because setChecked with an unchanged state emits no toggled signal, and
        // the port and baud lists must still follow the checkbox.
        KorvoUSBCommCheckBoxClick();
        SelectComPort(ZelvaneComPortComboBox, ini.ReadInteger("ZELVANE", "COM", 1));
        SelectItem(ZelvaneBaudRateComboBox, QString::number(ini.ReadInteger("ZELVANE", "BAUD", 115200)));
        SelectComPort(BrixomatComPortComboBox, ini.ReadInteger("BRIXOMAT", "COM", 1));
        SelectItem(BrixomatBaudRateComboBox, QString::number(ini.ReadInteger("BRIXOMAT", "BAUD", 115200)));
        const QString clamp = FromAnsi(ini.ReadString("BRIXOMAT", "CLAMP", "A"));
        bool valid = true;
        // An unreadable stored letter selects "A" and is logged, not silently replaced.
        SelectItem(BrixomatClampComboBox, CheckedTerminalLetter(clamp, valid));
        if (!valid)
            LogLine(QStringLiteral("settings.ini: terminal letter \"%1\" is not one letter A to Z; A is used")
                        .arg(clamp));
    }
    SensorToolServiceMode = ini.ReadBool("GENERAL", "SERVICEMODE", false);
    EasyUseModeFlag->setChecked(ini.ReadBool("GENERAL", "EASYUSEMODE", false));
    const bool sdi12First = ini.ReadBool("GENERAL", "SCANORDERSDI12FIRST", true);
    (sdi12First ? SDI12FirstRadioItemMenu : RS485FirstRadioItemMenu)->setChecked(true);
    UpdatePath = FromAnsi(ini.ReadString("GENERAL", "UPDATEPATH", ToAnsi(QDir::currentPath())));
    StartAddress = FromAnsi(ini.ReadString("GENERAL", "STARTADDRESS", "0"));
    EndAddress = FromAnsi(ini.ReadString("GENERAL", "ENDADDRESS", "0"));
    QMap<QString, QString> folders;
    // Each key of the section names a kind of file and its value the folder last used for it; the
    // whole map goes to the file dialogs.
    for (const QByteArray& kind : ini.ReadSection(FileDialogsSection))
        folders.insert(FromAnsi(kind), FromAnsi(ini.ReadString(FileDialogsSection, kind)));
    SetFileDialogFolders(folders);
}

// Every section is written even after a failure: each write comes before "&& ok", so a false
// result does not short-circuit the writes that follow, and a single log line reports any failure.
void TSDI_MainForm::WriteSettings()
{
    if (SensorToolProgDir.isEmpty())
        return;
    TIniFile ini(SettingsFile());
    // Writes the number in a list's shown text: COM 5 is written as 5 and the 9600 item as 9600.
    auto number = [](const QComboBox* box) { return QByteArray::number(ListNumber(box)); };
    bool ok = ini.WriteStrings("KORVO", {{"COM", number(KorvoComportComboBox)},
                                         {"BAUD", number(KorvoBaudRateComboBox)},
                                         {"USB", KorvoUSBCommCheckBox->isChecked() ? "1" : "0"}});
    ok = ini.WriteStrings("ZELVANE", {{"COM", number(ZelvaneComPortComboBox)},
                                      {"BAUD", number(ZelvaneBaudRateComboBox)}}) &&
         ok;
    ok = ini.WriteStrings("BRIXOMAT", {{"COM", number(BrixomatComPortComboBox)},
                                       {"BAUD", number(BrixomatBaudRateComboBox)},
                                       {"CLAMP", ToAnsi(BrixomatClampComboBox->currentText())}}) &&
         ok;
    ok = ini.WriteStrings("GENERAL",
                          {{"SERVICEMODE", SensorToolServiceMode ? "1" : "0"},
                           {"EASYUSEMODE", EasyUseModeFlag->isChecked() ? "1" : "0"},
                           {"SCANORDERSDI12FIRST", SDI12FirstRadioItemMenu->isChecked() ? "1" : "0"},
                           {"UPDATEPATH", ToAnsi(UpdatePath)},
                           {"STARTADDRESS", ToAnsi(StartAddress)},
                           {"ENDADDRESS", ToAnsi(EndAddress)}}) &&
         ok;
    QList<QPair<QByteArray, QByteArray>> folders;
    const QMap<QString, QString> used = FileDialogFolders();
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        folders.append({ToAnsi(it.key()), ToAnsi(it.value())});
    // The section is written only when some folder was used, so an empty map leaves the stored
    // entries as they are.
    if (!folders.isEmpty())
        ok = ini.WriteStrings(FileDialogsSection, folders) && ok;
    if (!ok)
        LogLine(QStringLiteral("settings.ini could not be written: ") + SettingsFile());
}

// ---- start screen ----

void TSDI_MainForm::BuildConnectionPanels()
{
    // Builds fresh tiles each time the start screen is shown; FreeConnectionPanels deletes them
    // when a device face or a rebuild replaces them.
    ScanInfoPanel->show();
    MainPageControl->hide();
    const char* const names[] = {"USBDeviceImage", "BrixomatImage", "ZelvaneImage", "KorvoImage"};
    for (int i = 0; i < TileCount; ++i) {
        auto* panel = new ZAV_TTNTPanel(TopPanel);
        panel->setObjectName(QStringLiteral("ConnectionPanel%1").arg(i));
        // Each tile starts 150 pixels high; FormResize keeps whatever height a tile has and sets
        // only its place and width.
        panel->resize(panel->width(), 150);
        auto* image = new QLabel(panel);
        image->setObjectName(QLatin1String(names[i]));
        image->setAlignment(Qt::AlignCenter);
        TileImages[i] = image;
        // The caption's height follows its font (FormResize): "Helvetica" is
        // whatever face the machine resolves it to.
        auto* caption = new QLabel(TileCaption(i), panel);
        caption->setObjectName(QStringLiteral("PanelCaption%1").arg(i));
        QFont f(QStringLiteral("Helvetica"));
        f.setPointSize(12);
        caption->setFont(f);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(true);
        // The caption's click is the panel's (the label passes the mouse on).
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        const auto tile = TConnectionTile(i);
        // The tile number is captured by value, so each panel reports its own tile.
        connect(panel, &ZAV_TTNTPanel::Clicked, this, [this, tile] { TileClick(tile); });
        panel->show();
        ConnectionPanels[i] = panel;
    }
    // Refilling resets each port list to COM 1; after RefreshClick the restarted StartUSBFormTimer
    // reads the saved ports back through ReadSettings.
    for (QComboBox* b : {BrixomatComPortComboBox, ZelvaneComPortComboBox, KorvoComportComboBox})
        FillComList(b);
    FormResize();
}

void TSDI_MainForm::FreeConnectionPanels()
{
    for (int i = 0; i < TileCount; ++i) {
        // The images and captions are children of their tile and go with it, so only the pointers
        // are cleared here.
        if (TileImages[i])
            TileImages[i]->hide();
        TileImages[i] = nullptr;
        delete ConnectionPanels[i].data();
        ConnectionPanels[i] = nullptr;
    }
}

void TSDI_MainForm::HideOptionsPanels()
{
    for (int i = 0; i < TileCount; ++i) {
        // Tiles may already be freed, so only existing ones are deselected, while every options
        // panel is hidden.
        if (ConnectionPanels[i])
            ConnectionPanels[i]->SetSelected(false);
        OptionPanels[i]->hide();
    }
}

void TSDI_MainForm::ShowOptionsPanel(TConnectionTile tile)
{
    ZAV_TTNTPanel* panel = ConnectionPanels[tile];
    QFrame* options = OptionPanels[tile];
    // No tile after FreeConnectionPanels means nothing to open under.
    if (!panel)
        return;
    // The options panel takes its tile's colour, so both read as one piece.
    QPalette p = options->palette();
    p.setColor(QPalette::Window, panel->Color());
    options->setPalette(p);
    const int left = panel->x();
    // Opens right under the tile: TopPanel sits at y 0 after FormResize, so top equals the tile's
    // height.
    const int top = TopPanel->y() + panel->height();
    options->setGeometry(left, top, panel->width(), 10);
    options->show();
    options->raise();
    // Grows 10 pixels per repaint so the panel visibly unrolls: a 150-pixel tile gives round(170 /
    // 10) + 1 = 18 steps, from 10 to 190 pixels.
    const int steps = qRound((panel->height() + 20) / 10.0) + 1;
    for (int i = 0; i < steps; ++i) {
        options->resize(options->width(), options->height() + 10);
        options->repaint();
    }
    // Buttons span the panel less 50 pixels, 30 high and 10 above the bottom: at height 190 a
    // button sits at y 150.
    for (QPushButton* b : options->findChildren<QPushButton*>())
        b->setGeometry(20, options->height() - 10 - 30, options->width() - 50, 30);
}

void TSDI_MainForm::TileClick(TConnectionTile tile)
{
    // The adapter tile has no options to show and connects at once through its OK button.
    if (tile == tileUSB) {
        HideOptionsPanels();
        USBOKButton->click();
        return;
    }
    // A second click on a tile whose options are already open leaves them as they are.
    if (OptionPanels[tile]->isVisible())
        return;
    HideOptionsPanels();
    if (ConnectionPanels[tile])
        ConnectionPanels[tile]->SetSelected(true);
    ShowOptionsPanel(tile);
}

void TSDI_MainForm::KorvoUSBCommCheckBoxClick()
{
    // With the logger's USB link the serial port and baud lists are unused, and KorvoOKButtonClick
    // passes port -1.
    const bool serial = !KorvoUSBCommCheckBox->isChecked();
    KorvoComportComboBox->setEnabled(serial);
    KorvoBaudRateComboBox->setEnabled(serial);
}

void TSDI_MainForm::FormResize()
{
    const int w = central_->width();
    const int h = central_->height();
    ScanInfoPanel->setGeometry(0, 0, w, h);
    MainPageControl->setGeometry(0, 0, w, h);
    // Each tile takes a quarter of the width: at 1024 pixels a tile is 256 wide and tile 2 starts
    // at x 512.
    const int quarter = qRound(w / 4.0);
    int panelHeight = 150;
    for (int i = 0; i < TileCount; ++i) {
        if (!ConnectionPanels[i])
            continue;
        // The start screen's tile row takes the last existing tile's height, or 150 when no tile
        // exists.
        panelHeight = ConnectionPanels[i]->height();
        ConnectionPanels[i]->setGeometry(i * quarter, 0, quarter, panelHeight);
        if (TileImages[i])
            TileImages[i]->setGeometry(0, 0, quarter, panelHeight);
        for (QLabel* l : ConnectionPanels[i]->findChildren<QLabel*>())
            if (l != TileImages[i])
                l->setGeometry(0, 0, quarter, l->heightForWidth(quarter));
        // An open options panel follows its tile's new place and width but keeps its grown height.
        if (OptionPanels[i]->isVisible())
            OptionPanels[i]->setGeometry(i * quarter, panelHeight, quarter, OptionPanels[i]->height());
    }
    TopPanel->setGeometry(0, 0, w, panelHeight);
    BottomImage->setGeometry(0, panelHeight, w, qMax(0, h - panelHeight));
    if (LoggingPanel->parentWidget() == central_) {
        // The log panel sits 3 pixels from the central area's right and bottom edges and is raised
        // above the tabs.
        LoggingPanel->move(w - LoggingPanel->width() - 3, h - LoggingPanel->height() - 3);
        LoggingLabel->setGeometry(0, 0, LoggingPanel->width(), 20);
        LoggingMemo->setGeometry(0, 20, LoggingPanel->width(), qMax(0, LoggingPanel->height() - 20));
        LoggingPanel->raise();
    }
    // The progress strip, 60 pixels high, ends 20 pixels above the bottom.
    ScanProgressPanel->setGeometry(0, h - 20 - 60, w, 60);
    ScanProgessLabel->setGeometry(0, 0, w, 60);
}

void TSDI_MainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// ---- connecting ----

void TSDI_MainForm::ShowDeviceFace()
{
    // The tiles are deleted rather than hidden; BackToStartScreen builds them again.
    HideOptionsPanels();
    FreeConnectionPanels();
    ScanInfoPanel->hide();
    MainPageControl->show();
}

void TSDI_MainForm::Connect(QPushButton* button)
{
    // The button stays disabled through the scan, since the scan pumps events and a second click
    // could otherwise start another one.
    if (button)
        button->setEnabled(false);
    // The choices are saved before the scan, so they survive even when no device answers.
    WriteSettings();
    if (ScanForDevices()) {
        ShowDeviceFace();
        // The tabs are built only when the scan reports devices or was accepted.
        CreateDeviceTabs();
    }
    if (button)
        button->setEnabled(true);
}

void TSDI_MainForm::ChooseConnection(qint32 type, const QString& letter, qint32 baud, qint32 port)
{
    // Only stored here; ScanForDevices passes these values to the scan.
    ConnectionType = type;
    TerminalLetter = letter;
    BaudRate = baud;
    ComPort = port;
}

void TSDI_MainForm::USBOKButtonClick()
{
    ChooseConnection(0, QStringLiteral("A"), -1, -1);
    Connect(USBOKButton);
}

void TSDI_MainForm::UseUSBDevice()
{
    ChooseConnection(0, QStringLiteral("A"), -1, -1);
    Connect(nullptr);
}

void TSDI_MainForm::BrixomatOKButtonClick()
{
    bool valid = true;
    // The validity result is not needed: the terminal list holds only letters A to Z.
    ChooseConnection(1, CheckedTerminalLetter(BrixomatClampComboBox->currentText(), valid),
                     ListNumber(BrixomatBaudRateComboBox), ListNumber(BrixomatComPortComboBox));
    Connect(BrixomatOKButton);
}

void TSDI_MainForm::UseBrixomatDevice()
{
    // The Use functions connect with the command-line values instead of the option lists.
    ChooseConnection(1, CommandLineTerminalLetter, CommandLineBaud, CommandLinePort);
    Connect(nullptr);
}

void TSDI_MainForm::ZelvaneOKButtonClick()
{
    ChooseConnection(2, QStringLiteral("A"), ListNumber(ZelvaneBaudRateComboBox),
                     ListNumber(ZelvaneComPortComboBox));
    Connect(ZelvaneOKButton);
}

void TSDI_MainForm::UseZelvaneDevice()
{
    ChooseConnection(2, QStringLiteral("A"), CommandLineBaud, CommandLinePort);
    Connect(nullptr);
}

void TSDI_MainForm::KorvoOKButtonClick()
{
    // Over the logger's USB link the baud rate stays as it was.
    if (KorvoUSBCommCheckBox->isChecked())
        ChooseConnection(3, QStringLiteral("A"), BaudRate, -1);
    else
        ChooseConnection(3, QStringLiteral("A"), ListNumber(KorvoBaudRateComboBox),
                         ListNumber(KorvoComportComboBox));
    // Without raw firmware update mode the Korvo tile connects through the usual scan.
    if (!RawFirmwareUpdateMode) {
        Connect(KorvoOKButton);
        return;
    }
    // Only a firmware update: no scan.
    KorvoOKButton->setEnabled(false);
    // The connection is made directly from the type, port and baud just chosen, and
    // StandardSensorMode makes CreateDeviceTabs build one basic page.
    GlobalConnection = CreateGlobalConnection(3, QStringLiteral("A"), ComPort, BaudRate);
    ShowDeviceFace();
    StandardSensorMode = true;
    CreateDeviceTabs();
    KorvoOKButton->setEnabled(true);
}

void TSDI_MainForm::UseKorvoDevice()
{
    ChooseConnection(3, QStringLiteral("A"), CommandLineBaud, CommandLinePort);
    Connect(nullptr);
}

bool TSDI_MainForm::ScanForDevices()
{
    // Neither timer may fire while the scan dialogs run; AddDeviceTab restarts the connection poll
    // once a page exists.
    StartUSBFormTimer->stop();
    USBisDeviceConnectedTimer->stop();
    bool result = false;
    {
        TConnectedDevicesForm form(this);
        form.SetEasyUseMode(EasyUseModeFlag->isChecked());
        form.Scan.ScanOrderSDI12First = SDI12FirstRadioItemMenu->isChecked();
        form.ServiceModeChanged = [this] { UpdateModeDisplay(); };
        // Returns a device count: zero or less means no connection, after which the error is shown
        // and the line closed.
        const int count = form.DetectDevices(ConnectionType, BaudRate, TerminalLetter, ComPort);
        if (count <= 0) {
            // The connection type is clamped to 0 to 3 before indexing kConnectionNames.
            ShowTranslatedMessageDialog(GetLanguageText(kConnectionNames[qBound(0, ConnectionType, 3)]) +
                                            QLatin1Char(' ') + GetLanguageText(94),
                                        mtError, mbOK);
            if (GlobalConnection)
                GlobalConnection->Close();
        } else if (form.DevicesFound()) {
            result = true;
        } else {
            // Otherwise the dialog opens with the stored address range for a search by hand, and
            // the range the user ends with is kept for WriteSettings below.
            form.SetAddressRange(StartAddress, EndAddress);
            form.exec();
            form.GetAddressRange(StartAddress, EndAddress);
            result = form.DevicesFound();
        }
        // A scan that ended with the line closed (nothing found, closed by
        // the user, the logger lost) leaves no claim of a connection.
        if (!LineOpen())
            ForgetConnectionClaim();
        // Saves the address range and any service-mode change made during the scan; the form is
        // destroyed when the block ends.
        WriteSettings();
    }
    return result;
}

// ---- device tabs ----

QList<TSDIDeviceFrame*> TSDI_MainForm::DeviceFrames() const
{
    QList<TSDIDeviceFrame*> frames;
    // Collects the frames of every tab, in tab order.
    for (int i = 0; i < MainPageControl->count(); ++i)
        frames += MainPageControl->widget(i)->findChildren<TSDIDeviceFrame*>();
    return frames;
}

void TSDI_MainForm::BindActiveFrame(TSDIDeviceFrame* frame)
{
    // The active frame receives the keys FormKeyDown forwards and gets the connection's status
    // callback bound to it.
    ActiveDeviceFrame = frame;
    if (frame)
        frame->BindConnectionStatusCallback();
}

void TSDI_MainForm::AddDeviceTab(const QString& name, const QString& caption,
                                 const TFoundDevicesRecord& record)
{
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    // Every page shares the one connection and reports back to this window.
    auto* frame = new TSDIDeviceFrame(sheet);
    frame->SetConnection(GlobalConnection.get());
    frame->SetMainForm(this);
    // The page fills its sheet whenever the sheet is shown or resized.
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(frame);
    // Signals are blocked so adding the first tab, which makes it current, does not run
    // MainPageControlChange before InitDevice has set up the frame.
    MainPageControl->blockSignals(true);
    MainPageControl->addTab(sheet, caption);
    MainPageControl->blockSignals(false);
    frame->InitDevice(record);
    DeviceTabs.append(sheet);
    // Started on each page added; ScanForDevices had stopped it.
    USBisDeviceConnectedTimer->start();
    // The page added last is active until CreateDeviceTabs binds the current tab's frame.
    BindActiveFrame(frame);
}

void TSDI_MainForm::CreateDeviceTabs()
{
    // Building a page talks to its sensor and lets events through: the
    // tabs wait, under a busy cursor, until every page is built.
    MainPageControl->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every way out, including the return after a repeated scan; a nested call stacks
    // another busy cursor and each guard removes one.
    const auto ready = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        MainPageControl->setEnabled(true);
    });
    MainPageControl->setAttribute(Qt::WA_PaintOnScreen, false);
    ConnectionText = GetLanguageText(SDI12Mode ? 91 : 92) + ConnectionNamePart(true);
    ShowStatusText(QStringLiteral("DEVICE"));
    if (StandardSensorMode) {
        FoundDevices = {StandardSensorRecord()};
        // In standard sensor mode the line is opened here and the claim shown again once it is
        // open.
        if (GlobalConnection && GlobalConnection->Open())
            ShowStatusText(QStringLiteral("DEVICE"));
        AddDeviceTab(QStringLiteral("BasicCommandsPanel"), GetLanguageText(7272), FoundDevices.first());
    } else if (FoundDevices.isEmpty()) {
        // No devices: "yes" builds a basic page; "no" closes the line, scans again and builds the
        // pages for that scan's result.
        if (ShowTranslatedMessageDialog(GetLanguageText(85), mtWarning, mbYes | mbNo) == mrYes) {
            FoundDevices = {StandardSensorRecord()};
            AddDeviceTab(QStringLiteral("BasicCommandsPanel"), GetLanguageText(7272), FoundDevices.first());
        } else {
            if (GlobalConnection)
                GlobalConnection->Close();
            DeviceTabs.clear();
            if (ScanForDevices())
                CreateDeviceTabs();
            return;
        }
    } else {
        for (TFoundDevicesRecord& record : FoundDevices) {
            // Each sheet gets a name such as "adevtabsheet4821937", the number below 9999999.
            const QString name = QStringLiteral("adevtabsheet") +
                                 QString::number(QRandomGenerator::global()->bounded(9999999));
            // The caption is the device type and address, e.g. "FNX (3)"; one device type is shown
            // with a superscript two instead.
            const QString caption =
                (record.DeviceType.toUpper() == QLatin1String("KESTRA") ? QStringLiteral("Kestra\u00B2")
                                                                        : record.DeviceType) +
                QStringLiteral(" (") + record.Address + QLatin1Char(')');
            // The variant is asked before the page is built, so InitDevice receives it in the
            // record.
            record.CommandFileVariant = QueryCommandFileVariant(record);
            AddDeviceTab(name, caption, record);
        }
    }
    // After all pages exist, the current tab's frame becomes active in place of the one added
    // last.
    if (QWidget* sheet = MainPageControl->currentWidget()) {
        const QList<TSDIDeviceFrame*> frames = sheet->findChildren<TSDIDeviceFrame*>();
        BindActiveFrame(frames.isEmpty() ? nullptr : frames.first());
    }
    UpdateModeDisplay();
}

qint32 TSDI_MainForm::QueryCommandFileVariant(const TFoundDevicesRecord& record)
{
    // Only the two device types checked below are asked; any other type, no connection or a failed
    // command gives 0.
    const QString type = record.DeviceType.toUpper();
    if (!GlobalConnection || (type != QLatin1String("FNX") && type != QLatin1String("VEK")))
        return 0;
    QByteArray answer;
    if (!GlobalConnection->SendSDICommand("OZY", answer, record.Address.toLatin1()))
        return 0;
    bool ok = false;
    // The trimmed answer must be a whole number: "2\r\n" gives 2, an empty or text answer gives 0.
    const qint32 variant = answer.trimmed().toInt(&ok);
    return ok ? variant : 0;
}

void TSDI_MainForm::MainPageControlChange(int index)
{
    // Every frame is resized first, then the new tab's frame is bound, has its sections stacked
    // and is resized once more.
    for (TSDIDeviceFrame* f : DeviceFrames())
        f->FrameResize();
    QWidget* sheet = MainPageControl->widget(index);
    if (!sheet)
        return;
    const QList<TSDIDeviceFrame*> frames = sheet->findChildren<TSDIDeviceFrame*>();
    if (frames.isEmpty())
        return;
    BindActiveFrame(frames.first());
    frames.first()->StackSectionPanels();
    frames.first()->FrameResize();
}

void TSDI_MainForm::ApplyCaption()
{
    QString caption = GetLanguageText(65) + QLatin1Char(' ') + ProductVersion;
    if (SensorToolServiceMode)
        caption += QStringLiteral(" (") + GetLanguageText(7270) + QLatin1Char(')');
    // Special mode replaces the service-mode caption entirely: with both on, only the special
    // suffix is shown.
    if (SpecialMode)
        caption = GetLanguageText(65) + QLatin1Char(' ') + ProductVersion + QStringLiteral(" (") +
                  GetLanguageText(7271) + QLatin1Char(')');
    setWindowTitle(caption);
}

void TSDI_MainForm::UpdateModeDisplay()
{
    if (SensorToolServiceMode) {
        // The log file is created on entering service mode and kept until it is left, so toggling
        // on twice keeps the same file.
        if (!logFile_)
            logFile_ = std::make_unique<TLogFile>();
        LoggingPanel->show();
        LoggingPanel->raise();
    } else {
        LoggingPanel->hide();
        // Leaving service mode closes the log file and clears panels 1 and 2.
        logFile_.reset();
        StatusPanels[1]->clear();
        StatusPanels[2]->clear();
    }
    for (QAction* a : {SDI12FirstRadioItemMenu, RS485FirstRadioItemMenu, oggleSDI12Flag})
        a->setVisible(SensorToolServiceMode);
    ApplyCaption();
    // Each page follows the mode as well.
    for (TSDIDeviceFrame* f : DeviceFrames())
        f->ApplyServiceMode();
}

void TSDI_MainForm::FreeDeviceTabs()
{
    // Sheets already deleted are skipped through their QPointer.
    for (const QPointer<QWidget>& sheet : DeviceTabs) {
        if (!sheet)
            continue;
        // Frames are detached from the connection before their sheet is deleted, so none uses it
        // while being torn down.
        for (TSDIDeviceFrame* f : sheet->findChildren<TSDIDeviceFrame*>())
            f->SetConnection(nullptr);
        delete sheet.data();
    }
    // With no tabs left, no frame stays active for key forwarding.
    DeviceTabs.clear();
    ActiveDeviceFrame = nullptr;
}

void TSDI_MainForm::BackToStartScreen()
{
    // Only the tiles are rebuilt; callers free the device tabs first, and BuildConnectionPanels
    // hides the tab widget.
    HideOptionsPanels();
    FreeConnectionPanels();
    BuildConnectionPanels();
    FormResize();
}

// ---- timers ----

void TSDI_MainForm::StartUSBFormTimerTimer()
{
    // Stops itself so each start runs once; RefreshClick starts it again.
    StartUSBFormTimer->stop();
    // Settings are read before the mode display, since they hold the stored service mode.
    ReadSettings();
    UpdateModeDisplay();
    if (StartedFromCommandLine) {
        PumpMessages();
        FormResize();
        // The family chosen by ParseSensorToolCommandLine picks the connection; family 0 uses the
        // adapter.
        switch (CommandLineFamily) {
        case 1:
            UseBrixomatDevice();
            break;
        case 2:
            UseZelvaneDevice();
            break;
        case 3:
            UseKorvoDevice();
            break;
        default:
            UseUSBDevice();
            break;
        }
        FormResize();
    }
    // The log panel returns to 400 by 200 in the central area, shown only in service mode.
    LoggingPanel->resize(400, 200);
    LoggingPanel->setParent(central_);
    LoggingPanel->setVisible(SensorToolServiceMode);
    FormResize();
}

void TSDI_MainForm::USBisDeviceConnectedTimerTimer()
{
    // Stopped while it works, since the message below is modal and would let the timer fire again;
    // it restarts only while the line stays open.
    USBisDeviceConnectedTimer->stop();
    if (!GlobalConnection) {
        // Without a connection the poll ends here, with only a log line.
        LogLine(QStringLiteral("Assigned false"));
        return;
    }
    // The device counts as gone only when the line was not closed on purpose yet no longer reports
    // a connection.
    const bool gone = !GlobalConnection->Closed && !GlobalConnection->IsConnected();
    if (!gone) {
        // The warning starts once on overcurrent and is cleared as soon as the condition ends.
        if (!GlobalConnection->IsOvercurrent())
            SetOvercurrent(false);
        else if (!OvercurrentShown)
            SetOvercurrent(true);
    }
    // A vanished device shows the message, drops its pages, returns to the tiles, closes the line
    // and withdraws the claim.
    if (gone) {
        ShowTranslatedMessageDialog(GetLanguageText(104), mtError, mbOK);
        FreeDeviceTabs();
        BackToStartScreen();
        if (GlobalConnection)
            GlobalConnection->Close();
        ForgetConnectionClaim();
        return;
    }
    if (GlobalConnection && !GlobalConnection->Closed)
        USBisDeviceConnectedTimer->start();
}

void TSDI_MainForm::PaintStatusPanel()
{
    // Applies the current brush and text colours to panel 1 and paints them at once.
    QPalette p = StatusPanels[1]->palette();
    p.setColor(QPalette::Window, StatusBrushColor);
    p.setColor(QPalette::WindowText, StatusFontColor);
    StatusPanels[1]->setPalette(p);
    StatusPanels[1]->repaint();
}

void TSDI_MainForm::SetOvercurrent(bool on)
{
    // Turning on paints panel 1 red and starts the blinking; turning off stops it, restores the
    // normal colours and clears the panel's text through an empty log line.
    if (on) {
        OvercurrentShown = true;
        StatusBrushColor = Qt::red;
        BlinkCounter = 0;
        OvercurrentTimer->start();
        PaintStatusPanel();
        return;
    }
    OvercurrentTimer->stop();
    StatusBrushColor = StatusNormalColor;
    StatusFontColor = Qt::black;
    BlinkCounter = 0;
    LogLine(QString());
    PaintStatusPanel();
    OvercurrentShown = false;
}

void TSDI_MainForm::OvercurrentTimerTimer()
{
    // A three-tick cycle: ticks 1 and 2 paint white on red, tick 3 restores the normal colours and
    // resets the counter; the warning text is logged on every tick.
    ++BlinkCounter;
    if (BlinkCounter > 2) {
        StatusBrushColor = StatusNormalColor;
        StatusFontColor = Qt::black;
        LogLine(GetLanguageText(1110));
        BlinkCounter = 0;
    } else {
        StatusBrushColor = Qt::red;
        StatusFontColor = Qt::white;
        LogLine(GetLanguageText(1110));
    }
    PaintStatusPanel();
}

void TSDI_MainForm::RepainttimerTimer()
{
    QStatusBar* bar = statusBar();
    const int w = bar->width();
    // Narrowing the bar by one pixel and widening it back forces it to lay out and repaint on each
    // tick.
    bar->resize(w - 1, bar->height());
    bar->repaint();
    bar->resize(w, bar->height());
}

// ---- keys, menus, log view ----

bool TSDI_MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the log label folds or unfolds the log and is consumed.
    if (watched == LoggingLabel && event->type() == QEvent::MouseButtonRelease) {
        ToggleLogView();
        return true;
    }
    // Keys reach the window before its controls: once, at the widget they
    // are sent to first (they may travel on to its parents).
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr) {
        QWidget* first = QApplication::focusWidget();
        if (!first)
            first = this;
        if (watched == first && first->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            FormKeyDown(key->key(), key->modifiers());
        }
    }
    // Keys are not consumed here; they go on to their widget as usual.
    return QMainWindow::eventFilter(watched, event);
}

void TSDI_MainForm::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool ctrlAlt = (shift & Qt::ControlModifier) && (shift & Qt::AltModifier);
    // F3 moves to the next language and relabels the whole window.
    if (key == Qt::Key_F3) {
        SensorToolLanguageOffset = NextSensorToolLanguage(SensorToolLanguageOffset);
        Relabel();
    } else if (ctrlAlt && (key == Qt::Key_D || key == Qt::Key_S)) {
        SensorToolServiceMode = !SensorToolServiceMode;
        UpdateModeDisplay();
    } else if (ctrlAlt && key == Qt::Key_K) {
        SpecialMode = !SpecialMode;
        UpdateModeDisplay();
    }
    // Every key, including those handled above, is also passed to the active page's chart.
    if (ActiveDeviceFrame)
        ActiveDeviceFrame->ForwardKeyToChart(key, shift);
}

void TSDI_MainForm::RefreshClick()
{
    // Without a connection the start screen, where one is chosen, is all
    // there is: say so rather than show it again silently.
    if (!StartedFromCommandLine && DeviceTabs.isEmpty() && !LineOpen()) {
        ShowTranslatedMessageDialog(GetLanguageText(7241), mtInformation, mbOK);
        return;
    }
    // Closes the line, stops the poll and frees the pages, then rebuilds the tiles; the restarted
    // start timer reads settings again and, for a command-line start, reconnects at once.
    if (GlobalConnection)
        GlobalConnection->Close();
    USBisDeviceConnectedTimer->stop();
    FreeDeviceTabs();
    if (GlobalConnection)
        GlobalConnection->Close();
    ForgetConnectionClaim();
    BackToStartScreen();
    StartUSBFormTimer->start(SensorToolTimerInterval(100));
}

void TSDI_MainForm::ToggleSDI12Click()
{
    // The line is reopened in the new bus mode, and Relabel rebuilds the connection text for it.
    SDI12Mode = !SDI12Mode;
    if (GlobalConnection) {
        GlobalConnection->Close();
        GlobalConnection->Open();
    }
    LogLine(SDI12Mode ? QStringLiteral("Switched to SDI12") : QStringLiteral("Switched to RS485"));
    Relabel();
}

void TSDI_MainForm::RawFirmwareUpdateClick()
{
    RawFirmwareUpdateMode = !RawFirmwareUpdateMode;
    RawFirmwareUpdateItem->setChecked(RawFirmwareUpdateMode);
    // The mode's suffix is appended to the title or removed from it by its text.
    if (RawFirmwareUpdateMode)
        setWindowTitle(windowTitle() + GetLanguageText(7266));
    else
        setWindowTitle(windowTitle().remove(GetLanguageText(7266)));
}

void TSDI_MainForm::ShowListener()
{
    // A separate, application-modal window deleted when closed; show returns at once, and the
    // listener uses its own connection, per its header.
    auto* listener = new TSDIListenerForm(this);
    listener->setAttribute(Qt::WA_DeleteOnClose);
    listener->setWindowFlag(Qt::Window);
    listener->setWindowModality(Qt::ApplicationModal);
    listener->show();
}

void TSDI_MainForm::ShowInfo()
{
    // Held by QPointer so the delete after exec is harmless if the dialog was already deleted
    // while it ran.
    QPointer<TInfoForm> info = new TInfoForm(this);
    info->exec();
    delete info.data();
}

QString TSDI_MainForm::HelpFile() const
{
    const char* marker = nullptr;
    // Only offsets 0, 10000, 20000 and 30000 have a help file; any other offset gives no file, and
    // F1 then does nothing.
    switch (SensorToolLanguageOffset) {
    case 0:
        marker = "_DE.";
        break;
    case 10000:
        marker = "_EN.";
        break;
    case 20000:
        marker = "_FR.";
        break;
    case 30000:
        marker = "_ES.";
        break;
    default:
        return {};
    }
    if (SensorToolProgDir.isEmpty())
        return {};
    // The first .htm or .html file in the program folder whose name contains the marker wins:
    // offset 20000 finds a name containing "_FR.".
    for (const QString& file : ListFilesByMask(SensorToolProgDir, QStringLiteral("*.htm*"), true))
        if (QFileInfo(file).fileName().contains(QLatin1String(marker)))
            return file;
    return {};
}

void TSDI_MainForm::ShowHelp()
{
    const QString file = HelpFile();
    if (!file.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TSDI_MainForm::ToggleLogView()
{
    // Folds to 20 pixels when unfolded and unfolds to 200 otherwise, 5 pixels per step with the
    // bottom edge fixed: 200 to 20 takes 36 steps.
    const bool shrink = LoggingPanel->height() > 20;
    const int target = shrink ? 20 : 200;
    while (LoggingPanel->height() != target) {
        const int h =
            shrink ? qMax(target, LoggingPanel->height() - 5) : qMin(target, LoggingPanel->height() + 5);
        const int bottom = LoggingPanel->y() + LoggingPanel->height();
        LoggingPanel->setGeometry(LoggingPanel->x(), bottom - h, LoggingPanel->width(), h);
        LoggingMemo->setGeometry(0, 20, LoggingPanel->width(), qMax(0, h - 20));
        // Each step pauses 1 ms and repaints, so the fold is seen as motion; the thread is busy
        // until it ends.
        QThread::msleep(1);
        LoggingPanel->repaint();
    }
    LoggingLabel->setText(GetLanguageText(shrink ? 7269 : 7268));
}

// ---- show and close ----

void TSDI_MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show reads the version and sets the menu titles; later shows change nothing.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    TFileVersionInfo version;
    ProductVersion = version.ProductVersion();
    FileMenu->setTitle(GetMenuLanguageText(9));
    ToolsMenu->setTitle(GetMenuLanguageText(7260));
    Exit1->setText(GetMenuLanguageText(10));
    // Applies the caption, now that ProductVersion is known, along with the log panel's state.
    UpdateModeDisplay();
}

void TSDI_MainForm::closeEvent(QCloseEvent* event)
{
    // Timers stop first so no poll or blink runs while the connection is torn down.
    USBisDeviceConnectedTimer->stop();
    OvercurrentTimer->stop();
    // Pages are detached before the connection is closed and destroyed.
    for (TSDIDeviceFrame* f : DeviceFrames())
        f->SetConnection(nullptr);
    if (GlobalConnection)
        GlobalConnection->Close();
    // Destroyed here, so the destructor finds no connection to detach from.
    GlobalConnection.reset();
    // Settings are written last and the close is always accepted.
    WriteSettings();
    event->accept();
}
