/*
 * Builds the base main window entirely in code. The left column holds a tab strip of tool buttons
 * and, below it, the function tree with its template list. The right column holds the block page
 * panel with the connection and command group boxes, followed by the menus, marker images and
 * status panels. Most controls are found later by their object names, so the names set here are
 * what Ctl, Control, setVisibleByName, the caption helpers and other files' handlers look up. The
 * tree's node list feeds a TFuncTreeModel and calls back into the window on change, expand,
 * collapse and deletion; the destructor unhooks these before clearing the tree. Status texts pass
 * through ANSI conversion. An event filter hands tree key releases and key presses on marked combo
 * boxes to their handlers.
 */
#include "app/FrmLPBase.h"

#include "app/FuncTreeModel.h"
#include "app/OnlineServices.h"
#include "app/ProgramStart.h"
#include "common/LangText.h"
#include "common/Splitter.h"
#include "common/Win1252.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Stays null until set. While it is null, StoredBlockOf returns a node's own block.
TKanalXLHook* KanalXLHook = nullptr;

// Returns the block a tree node stands for. When the hook is set and Wrapped returns a channel for
// the node's block, that channel is returned; otherwise the node's own block is. A null node gives
// null.
TFuncObj* StoredBlockOf(const TTreeNode* node)
{
    TFuncObj* block = node ? node->Data() : nullptr;
    if (block && KanalXLHook)
        if (TFuncObj* channel = KanalXLHook->Wrapped(*block))
            return channel;
    return block;
}
int AdvancedOp = 1;
bool RuvServiceItemsFlag = false;
bool BootloaderItemFlag = false;
QByteArray ExchangeIDKindStored;
QByteArray ExchangeIDKindInstant;
QByteArray ExchangeIDKindObserver;

namespace {

// Marks a combo whose key presses jump into the virtual search: true for a
// terminal the block writes, false for one it reads.
constexpr const char* VirtSearchModeProperty = "virtSearchWrites";

// One tool button: the object name of the tab page it sits on, its own object name, and the
// caption shown until the language text with that id replaces it.
struct ToolButtonDef
{
    const char* tab;
    const char* name;
    const char* caption;
    int textId; // 0: caption as it stands
};

// One tab of the tool strip. buildToolPages tags only nonzero text ids, so 0 keeps the caption
// untranslated.
struct TabDef
{
    const char* name;
    const char* caption;
    int textId;
};

// The tab order follows this table. Every tab that ToolButtons names must appear here, because
// buildToolPages uses the page it looks up without a null check.
const TabDef Tabs[] = {
    {"TabSheetKanal", "Channel", 5721},           {"TabSheetTakt", "Meas. cycle", 5730},
    {"TabSheetAnalog", "Analog", 5740},           {"TabSheetDigital", "Digital", 5760},
    {"TabSheetSeriell", "Serial", 5770},          {"TabSheetDravex", "Dravex", 0},
    {"TabSheetVerarbeitung", "Processing", 5800}, {"TabSheetAusgabe", "Output", 5795},
    {"TabSheetSpecials", "Specials", 5790},
};

// Within each tab, buttons are placed in the order of this table. Hidden buttons still get
// created, so code that shows them by name finds them.
const ToolButtonDef ToolButtons[] = {
    {"TabSheetKanal", "ToolButtonKanalNeu", "New channel", 5723},
    {"TabSheetTakt", "ToolButtonMesstakt", "Meas. cycle", 5730},
    {"TabSheetTakt", "ToolButtonMesstaktVEKPurge", "Meas. cycle Ruv purge", 0},
    {"TabSheetTakt", "ToolButtonMesstaktExtern", "Meas. cycle external", 5733},
    {"TabSheetAnalog", "ToolButtonU10V", "U  0-10V", 0},
    {"TabSheetAnalog", "ToolButtonU5V", "U  0-5V", 0},
    {"TabSheetAnalog", "ToolButtonU50mV", "U  0-50mV", 0},
    {"TabSheetAnalog", "ToolButtonI020mA", "I  0-20mA", 0},
    {"TabSheetAnalog", "ToolButtonI420mA", "I  4-20mA", 0},
    {"TabSheetAnalog", "ToolButtonPt100", "Pt100", 0},
    {"TabSheetAnalog", "ToolButtonNTC6k", "NTC", 0},
    {"TabSheetAnalog", "ToolButtonLF", "Conductivity", 5746},
    {"TabSheetAnalog", "ToolButtonZelAnalog", "U/I/Pt100/...", 0},
    {"TabSheetAnalog", "ToolButtonZelAnalogGalv", "U/I/Pt100/...galv.", 7295},
    {"TabSheetAnalog", "ToolButtonUSupply", "U  Supply", 5741},
    {"TabSheetAnalog", "ToolButtonKXIntTemp", "Interne Temperatur", 5752},
    {"TabSheetAnalog", "ToolButtonKXUSDI12", "U SDI-12", 0},
    {"TabSheetAnalog", "ToolButtonMonitoringOutI420mA", "I  4-20mA output", 5900},
    {"TabSheetDigital", "ToolButtonStatus", "Status", 5961},
    {"TabSheetDigital", "ToolButtonImpulseingang", "Pulse input", 5761},
    {"TabSheetDigital", "ToolButtonFrequenz", "Frequency", 5910},
    {"TabSheetDigital", "ToolButtonMonitoringOutSwitch", "Switch output", 5950},
    {"TabSheetDigital", "ToolButtonMonitoringOutStatus", "Status output", 5963},
    {"TabSheetSeriell", "ToolButtonZavProt", "Smart sensor", 5771},
    {"TabSheetSeriell", "ToolButtonFendralPWS", "Fendral PWS", 0},
    {"TabSheetSeriell", "ToolButtonMirevo", "MIREVO", 0},
    {"TabSheetSeriell", "ToolButtonSDIMaster", "SDI-12", 0},
    {"TabSheetSeriell", "ToolButtonZAVSDIRS485Master", "ZAV SDI RS485", 0},
    {"TabSheetSeriell", "ToolButtonSPIIn", "OMBREL SPI", 0},
    {"TabSheetSeriell", "ToolButtonZelSerialRS232", "Serial RS232", 7297},
    {"TabSheetSeriell", "ToolButtonZelBaroRS485", "Baro / RS485", 0},
    {"TabSheetSeriell", "ToolButtonSsModbus", "Modbus", 0},
    {"TabSheetDravex", "ToolButtonDravexVSensor", "V sensor", 5810},
    {"TabSheetDravex", "ToolButtonDravexQCalc", "Q calculate", 5825},
    {"TabSheetDravex", "ToolButtonDravexQCalcISO", "Q calculation ISO 6416", 0},
    {"TabSheetDravex", "ToolButtonDravexFilterLimit", "Filter Limit", 5831},
    {"TabSheetVerarbeitung", "ToolButtonSkalierungaxb", "Scaling y=ax+b", 5801},
    {"TabSheetVerarbeitung", "ToolButtonSkalierung2Pkt", "2-Point scaling", 5802},
    {"TabSheetVerarbeitung", "ToolButtonLinTabelle", "Linear. table", 5916},
    {"TabSheetVerarbeitung", "ToolButtonMittelung", "Mean", 11},
    {"TabSheetVerarbeitung", "ToolButtonSumme", "Total", 13},
    {"TabSheetVerarbeitung", "ToolButtonArithmetik4", "Arithmetic (4)", 5830},
    {"TabSheetVerarbeitung", "ToolButtonSpeicherDelta", "Storage delta", 5160},
    {"TabSheetVerarbeitung", "ToolButtonLimitWert", "Limit", 5005},
    {"TabSheetVerarbeitung", "ToolButtonFilter", "Filter", 5973},
    {"TabSheetVerarbeitung", "ToolButtonTendenz", "Tendency", 7296},
    {"TabSheetVerarbeitung", "ToolButtonTerminwerte", "Terminwerte", 6170},
    {"TabSheetVerarbeitung", "ToolButtonExtrema", "Extremes", 5920},
    {"TabSheetVerarbeitung", "ToolButtonMittelWind", "Mean wind", 5940},
    {"TabSheetVerarbeitung", "ToolButtonTaupunkt", "Dewpoint", 5970},
    {"TabSheetVerarbeitung", "ToolButtonLimitStatus", "Status Alarm", 6160},
    {"TabSheetAusgabe", "ToolButtonSpeichern", "Store", 5796},
    {"TabSheetAusgabe", "ToolButtonOutMomWert", "Instantaneous value", 5572},
    {"TabSheetAusgabe", "ToolButtonOutI420mA", "I  4-20mA output", 5900},
    {"TabSheetAusgabe", "ToolButtonOutSwitch", "Switch output", 5950},
    {"TabSheetAusgabe", "ToolButtonOutStatus", "Status output", 5963},
    {"TabSheetAusgabe", "ToolButtonOutSPI", "OMBREL SPI", 0},
    {"TabSheetAusgabe", "ToolButtonOutIPforward", "IP forward", 7299},
    {"TabSheetAusgabe", "ToolButtonImpulsausgabe", "Relay pulse output", 5798},
    {"TabSheetSpecials", "ToolButtonVirtKlemme", "Virtual Terminal", 5791},
    {"TabSheetSpecials", "ToolButtonSsVirtual", "Virtual Sensor", 5792},
    {"TabSheetSpecials", "ToolButtonSsManualIn", "Manual Sensor", 5980},
    {"TabSheetSpecials", "ToolButtonSsAnemo2DThies", "Anemometer 2D", 7301},
    {"TabSheetSpecials", "ToolButtonSsSerialRDI", "RDI ChannelMaster", 0},
    {"TabSheetSpecials", "ToolButtonSsUNIGATE", "UNIGATE", 0},
    {"TabSheetSpecials", "ToolButtonSsIPextern", "IP external", 0},
    {"TabSheetSpecials", "ToolButtonFendralPWSSpectrum", "Fendral PWS Spectrum", 7300},
    {"TabSheetSpecials", "ToolButtonSsGSMSQRSSI", "Signal Quality (RSSI)", 0},
    {"TabSheetSpecials", "ToolButtonSsIntConst", "Internal constant", 7310},
};

// Appends an action with a Latin-1 caption and sets the same kind of object name. The rest of the
// program finds the item by that name.
QAction* addItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Draws a filled triangle pointing right, with no outline, on a transparent 12×12 pixmap. It
// serves for the tree's severity images and for the page markers.
QIcon severityIcon(const QColor& color)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(11, 6), QPoint(1, 11)}));
    return QIcon(pm);
}

// Creates a hidden 16×16 label showing the severity triangle at 16 pixels. The label is owned by
// holder and deleted with it.
QLabel* makeMarker(const char* name, const QColor& color, QWidget* holder)
{
    auto* l = new QLabel(holder);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(severityIcon(color).pixmap(16, 16));
    l->resize(16, 16);
    l->hide();
    return l;
}

} // namespace

// Builds every widget first. The tree item pointer and the page host then point at this window's
// own node list and at the window itself; the destructor clears them only while they still do.
TFrmLPBase::TFrmLPBase(QWidget* parent) : QMainWindow(parent)
{
    buildWindow();
    FuncTreeItems = &FuncTreeNodes;
    PageHost = this;
}

TFrmLPBase::~TFrmLPBase()
{
    // Blocks go before the window's widgets, so that no page outlives the
    // tree state that points at it.
    FuncTreeNodes.OnChange = nullptr;
    FuncTreeNodes.OnExpanded = nullptr;
    FuncTreeNodes.OnDeletion = nullptr;
    FuncTreeNodes.OnCollapsed = nullptr;
    // The callbacks were cleared above, so deleting the nodes here calls none of the window's
    // handlers while it is being destroyed.
    ClearFuncTree();
    if (FuncTreeItems == &FuncTreeNodes)
        FuncTreeItems = nullptr;
    if (PageHost == this)
        PageHost = nullptr;
    // Qt deletes the child widgets later, in the QMainWindow destructor. The model is released
    // before that, and the global is cleared so that nothing reaches the freed model.
    funcTreeModel_.reset();
    FuncTreeModel = nullptr;
}

// Lays the central widget out as two columns, creates the command and exit buttons, then calls the
// other builders. Their order matters: each later builder uses panels made earlier, and
// buildLowerEdge adds widgets to the left column created here.
void TFrmLPBase::buildWindow()
{
    auto* central = new QWidget(this);
    central->setObjectName("PanelMain");
    setCentralWidget(central);
    auto* cols = new QHBoxLayout(central);

    // The tree side takes what the window gains; the page side keeps the
    // room of the widest page.
    auto* left = new QVBoxLayout;
    cols->addLayout(left, 1);
    PageControlFunctions = new QTabWidget(central);
    PageControlFunctions->setObjectName("PageControlFunctions");
    left->addWidget(PageControlFunctions);
    PanelTreeTemplate = new QWidget(central);
    PanelTreeTemplate->setObjectName("PanelTreeTemplate");
    // The template panel takes the stretch, so the tool tabs keep their own height and the tree
    // side takes the column's added height.
    left->addWidget(PanelTreeTemplate, 1);

    auto* right = new QVBoxLayout;
    cols->addLayout(right, 0);
    PanelPages = new QWidget(central);
    PanelPages->setObjectName("PanelPages");
    // The least width of 610 leaves room for the station group box, which buildPageHost makes 600
    // pixels wide.
    PanelPages->setMinimumWidth(610);
    right->addWidget(PanelPages, 1);
    auto* lower = new QHBoxLayout;
    right->addLayout(lower);
    GrpBoxBedienKom = new QGroupBox(central);
    GrpBoxBedienKom->setObjectName("GrpBoxBedienKom");
    lower->addWidget(GrpBoxBedienKom);
    GrpBoxBedienKonfig = new QGroupBox(central);
    GrpBoxBedienKonfig->setObjectName("GrpBoxBedienKonfig");
    lower->addWidget(GrpBoxBedienKonfig);
    auto* konfig = new QHBoxLayout(GrpBoxBedienKonfig);
    // The command captions have text ids of their own.
    const struct
    {
        const char* name;
        const char* caption;
        int textId;
    } commands[] = {{"ButEinlesen", "Read", 7005},
                    {"ButParametrieren", "Program", 7006},
                    {"ButLaden", "Load", 7007},
                    {"ButSpeichern", "Save", 7008}};
    // Each entry is unpacked into its name, caption and text id.
    for (const auto& [name, caption, textId] : commands) {
        auto* b = new QPushButton(QString::fromLatin1(caption), GrpBoxBedienKonfig);
        b->setObjectName(QString::fromLatin1(name));
        SetLangTag(b, textId);
        // Only Read and Load start enabled. Program and Save start disabled.
        b->setEnabled(QByteArray(name) == "ButEinlesen" || QByteArray(name) == "ButLaden");
        konfig->addWidget(b);
    }
    ButBedienEnde = new QPushButton(central);
    ButBedienEnde->setObjectName("ButBedienEnde");
    SetLangTag(ButBedienEnde, 69);
    // This caption shows until the language text with the tag's id replaces it. The & marks the
    // accelerator.
    ButBedienEnde->setText("&Exit");
    lower->addWidget(ButBedienEnde);
    connect(ButBedienEnde, &QPushButton::clicked, this, [this] { ButBedienEndeClick(); });

    buildMenus();
    buildToolPages();
    buildTreePanel();
    buildPageHost();
    buildLowerEdge();
}

// Builds the menu bar. Each menu's own action gets an object name, so that whole menus can be
// found and disabled by name. Items not connected here are connected by name elsewhere; the
// derived window does this, for example, for Load, Save, Import and the exports.
void TFrmLPBase::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu("&File");
    file->menuAction()->setObjectName("MnuDatei");
    SetLangTag(file->menuAction(), 65);
    QAction* newConfig = addItem(file, "MnuNeueKonfig", "New configuration");
    SetLangTag(newConfig, 7260);
    connect(newConfig, &QAction::triggered, this, [this] { MnuNeueKonfigClick(); });
    // This item starts visible. ShowNewConfigVRQItem changes that later.
    connect(addItem(file, "MnuNeueKonfigVRQ", "Nouvelle configuration VRQ2000"), &QAction::triggered, this,
            [this] { MnuNeueKonfigVRQClick(); });
    SetLangTag(addItem(file, "MnuLaden", "Load"), 7007);
    SetLangTag(addItem(file, "MnuImportKonfig", "&Import"), 179);
    SetLangTag(addItem(file, "MnuExportKonfig", "Export"), 180);
    SetLangTag(addItem(file, "MnuParamentrieren", "Program"), 7006);
    SetLangTag(addItem(file, "MnuSpeichern", "Save"), 7008);
    SetLangTag(addItem(file, "MnuExportKonfigTextfile", "Export text file"), 7261);
    SetLangTag(addItem(file, "MnuExportUSBdrive", "Export to USB drive"), 7262);
    addItem(file, "MnuExportKonfigExcelCSV", "Export Excel");
    addItem(file, "MnuExportKonfigJx3XML", "Export Solvyn 3 (XML)");
    addItem(file, "MnuExportKonfigTPX0", "Export ZAV Com. Manager");
    // Hidden from the start; its handler is still connected by the derived window.
    addItem(file, "MnuExportKonfigJx3net", "Create/change station in Solvyn 3")->setVisible(false);
    addItem(file, "MnuPrintKlemmenplan", "Print terminal plan");
    SetLangTag(addItem(file, "MnuPrintDeviceView", "Device view"), 6561);
    // Service-mode documents.
    QAction* flowDiagram = addItem(file, "MnuShowFlowDiagram", "Data flow diagram");
    SetLangTag(flowDiagram, 7283);
    flowDiagram->setVisible(false);
    QAction* terminalList =
        addItem(file, "MnuShowVirtualTerminalSensorList", "Virtual terminals and sensors");
    SetLangTag(terminalList, 7284);
    terminalList->setVisible(false);
    SetLangTag(addItem(file, "MnuTemplates", "Templates"), 7001);
    QAction* sep = file->addSeparator();
    sep->setObjectName("MnuN1");
    MnuEnde = addItem(file, "MnuEnde", "&Exit");
    SetLangTag(MnuEnde, 69);
    connect(MnuEnde, &QAction::triggered, this, [this] { MnuEndeClick(); });

    QMenu* device = bar->addMenu("&Device");
    device->menuAction()->setObjectName("MnuDevice");
    SetLangTag(device->menuAction(), 7263);
    MnuBrixomat1 = addItem(device, "MnuBrixomat1", "Brixomat");
    MnuBrixomat2 = addItem(device, "MnuBrixomat2", "Brixomat 2");
    MnuZelvane = addItem(device, "MnuZelvane", "Zelvane");
    MnuZelvaneRUV = addItem(device, "MnuZelvaneRUV", "Ruv");
    MnuKX1000 = addItem(device, "MnuKX1000", "Korvo 1000");
    MnuRA500 = addItem(device, "MnuRA500", "Korvo 500");
    // The family items are checkable but are not in an action group, so nothing here unticks the
    // others when one is chosen.
    for (QAction* a : {MnuBrixomat1, MnuBrixomat2, MnuZelvane, MnuZelvaneRUV, MnuKX1000, MnuRA500})
        a->setCheckable(true);
    // The ZelvaneRUV item starts hidden.
    MnuZelvaneRUV->setVisible(false); // the bubbler variant has no release of its own
    connect(MnuBrixomat1, &QAction::triggered, this, [this] { MnuBrixomat1Click(); });
    connect(MnuBrixomat2, &QAction::triggered, this, [this] { MnuBrixomat2Click(); });
    connect(MnuZelvane, &QAction::triggered, this, [this] { MnuZelvaneClick(); });
    connect(MnuZelvaneRUV, &QAction::triggered, this, [this] { MnuZelvaneRUVClick(); });
    connect(MnuKX1000, &QAction::triggered, this, [this] { MnuKX1000Click(); });
    connect(MnuRA500, &QAction::triggered, this, [this] { MnuRA500Click(); });

    QMenu* logger = bar->addMenu("&Logger");
    logger->menuAction()->setObjectName("MnuLogger");
    SetLangTag(logger->menuAction(), 7264);
    SetLangTag(addItem(logger, "MnuEinlesen", "Read"), 7005);
    SetLangTag(addItem(logger, "MnuZeitGetSet", "Date / time"), 5155);
    SetLangTag(addItem(logger, "MnuBeobachtung", "Observer"), 6520);
    SetLangTag(addItem(logger, "MnuManualInput", "Manual Sensor"), 5980);
    addItem(logger, "MnuKorvoDataReadStorage", "Read Storage (NAND)");
    addItem(logger, "MnuKorvoDataReadFendral", "Read FENDRAL (NAND)");
    SetLangTag(addItem(logger, "MnuKorvoDiagnosis", "Diagnosis"), 6564);
    // In Qt captions, && shows a single ampersand, while a lone & marks the accelerator.
    addItem(logger, "MnuKorvoDBDump", "DB Dump && Analysis");
    addItem(logger, "MnuJUV1200Operation", "ZAV Juv (Astrevo)");
    // Hidden from the start, like the service documents in the File menu.
    QAction* vekCommands = addItem(logger, "MnuRUVVEKSDI12Cmd", "Vek SDI-12 status and settings");
    SetLangTag(vekCommands, 7277);
    vekCommands->setVisible(false);
    SetLangTag(addItem(logger, "MnuIPAddressGet", "IP address"), 6741);
    SetLangTag(addItem(logger, "MnuTerminalModusModem", "Terminal mode"), 5707);
    SetLangTag(addItem(logger, "MnuMomSpwEinlesenAnzeigen", "Instantaneous values"), 5017);
    SetLangTag(addItem(logger, "MnuTerminalModus", "Terminal mode"), 5707);
    SetLangTag(addItem(logger, "MnuPasswortEingeben", "Enter password"), 6100);
    SetLangTag(addItem(logger, "MnuDataRead", "Read data"), 5015);
    SetLangTag(addItem(logger, "MnuDataViewExport", "Rawdata management"), 5300);
    SetLangTag(addItem(logger, "MnuPhonebook", "Phone book"), 6565);
    SetLangTag(addItem(logger, "MnuSpeicherLoeschen", "Erase data storage"), 7271);
    SetLangTag(addItem(logger, "MnuProgramDownload", "New program code"), 5705);
    addItem(logger, "MnuProgramDownloadBIOS", "Firmware download (BIOS)");
    // Only the hot keys show the test/BIOS and bootloader item.
    QAction* biosTest = addItem(logger, "MnuBiosTestDownloadBIOS", "New Test/BIOS firmware code");
    SetLangTag(biosTest, 5706);
    biosTest->setVisible(false);

    // Voice and wizards are menus of the bar of their own: the lock disables them by name.
    QMenu* voice = bar->addMenu("&Voice");
    voice->menuAction()->setObjectName("MnuVoice");
    SetLangTag(voice->menuAction(), 7265);
    addItem(voice, "MnuVoiceOnOff", "Announcer ON/OFF");
    SetLangTag(addItem(voice, "MnuVoiceConfig", "Configuration..."), 5614);
    QMenu* wizards = bar->addMenu("&Wizard");
    wizards->menuAction()->setObjectName("MnuWizards");
    SetLangTag(wizards->menuAction(), 7266);
    addItem(wizards, "MnuWizardIPConnectionDevice", "IP  Connection && Device");
    addItem(wizards, "MnuWizardIPTransmissionServer", "IP  Transmission && Server");

    QMenu* tools = bar->addMenu("&Tools");
    tools->menuAction()->setObjectName("MnuTools");
    SetLangTag(tools->menuAction(), 7267);
    SetLangTag(addItem(tools, "MnuOptions", "Options"), 68);
    addItem(tools, "MnuSentrel", "Sentrel");
    QMenu* help = bar->addMenu("&Help");
    help->menuAction()->setObjectName("MnuHelp");
    SetLangTag(help->menuAction(), 7268);
    SetLangTag(addItem(help, "MnuHelpContent", "Contents"), 99);
    SetLangTag(addItem(help, "MnuHelpInfo", "Info"), 7269);
    SetLangTag(addItem(help, "MnuZAVHomepage", "ZAV Homepage"), 100);

    // The selected model, shown as the last entry of the menu bar.
    MnuDevicename = bar->addAction("Brixomat");
    MnuDevicename->setObjectName("MnuDevicename");
    MnuDevicename->setEnabled(false);
}

// Creates one scroll area per Tabs entry, each holding a strip whose row ends in a stretch. It
// then inserts each tool button before that stretch, so the buttons sit left-aligned in table
// order.
void TFrmLPBase::buildToolPages()
{
    // A page's buttons scroll sideways when they do not fit, so that the
    // widest page does not set the window's least width.
    for (const TabDef& t : Tabs) {
        auto* page = new QScrollArea(PageControlFunctions);
        page->setObjectName(QString::fromLatin1(t.name));
        page->setFrameShape(QFrame::NoFrame);
        page->setWidgetResizable(true);
        page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* strip = new QWidget(page);
        strip->setObjectName(QString::fromLatin1(t.name) + "Buttons");
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(2, 2, 2, 2);
        // The stretch goes in first and the buttons go in at count() - 1, so it stays last. For
        // example, an empty row has count 1 and the first button goes to index 0; after two
        // buttons the count is 3 and the third goes to index 2.
        row->addStretch(1);
        page->setWidget(strip);
        PageControlFunctions->addTab(page, QString::fromLatin1(t.caption));
        if (t.textId)
            SetLangTag(page, t.textId);
    }
    for (const ToolButtonDef& b : ToolButtons) {
        // findChild searches all descendants by object name. The tab name in ToolButtons must
        // match a Tabs entry, or page is null here.
        auto* page = PageControlFunctions->findChild<QScrollArea*>(QString::fromLatin1(b.tab));
        QWidget* strip = page->widget();
        auto* button = new QToolButton(strip);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.caption));
        if (b.textId)
            SetLangTag(button, b.textId);
        auto* row = static_cast<QHBoxLayout*>(strip->layout());
        row->insertWidget(row->count() - 1, button);
    }
    // As high as a row of buttons and the scroll bar, never more.
    const int rowHeight = Ctl<QToolButton>("ToolButtonKanalNeu")->sizeHint().height() + 4;
    for (const TabDef& t : Tabs) {
        auto* page = PageControlFunctions->findChild<QScrollArea*>(QString::fromLatin1(t.name));
        // The scroll bar's height is added, so a strip that scrolls sideways does not clip its
        // buttons.
        page->setMinimumHeight(rowHeight + page->horizontalScrollBar()->sizeHint().height());
    }
    // Ignored in width, so the tab strip never forces the window wider. Maximum in height, so it
    // does not grow past its size hint.
    PageControlFunctions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    // Never offered.
    setVisibleByName("ToolButtonImpulsausgabe", false);
    // Disabled as well as hidden, so it stays inactive even if it is shown by name later.
    Ctl<QToolButton>("ToolButtonImpulsausgabe")->setEnabled(false);
    setVisibleByName("ToolButtonSsIntConst", false);
    setVisibleByName("ToolButtonMesstaktVEKPurge", false);
    setVisibleByName("ToolButtonTerminwerte", false);
}

// Puts the tree panel above the template panel in a vertical splitter. It adds the hidden F7 and
// F8 buttons and the hidden search box above the tree, then ties the tree's node list to the model
// and to the window's handlers.
void TFrmLPBase::buildTreePanel()
{
    auto* col = new QVBoxLayout(PanelTreeTemplate);
    col->setContentsMargins(0, 0, 0, 0);
    // The tree above the template list; the bar between them is the
    // splitter's handle with its grip of dots.
    auto* split = new TSplitter(Qt::Vertical, PanelTreeTemplate);
    split->setObjectName("SplitTreeTemplate");
    split->setChildrenCollapsible(false);
    split->setHandleWidth(6);
    col->addWidget(split);
    PanelTree = new QWidget(split);
    PanelTree->setObjectName("PanelTree");
    split->addWidget(PanelTree);
    PanelTemplate = new QWidget(split);
    PanelTemplate->setObjectName("PanelTemplate");
    split->addWidget(PanelTemplate);
    // Equal stretch factors let both panels share added height evenly once the template panel
    // shows.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // Handle 1 lies between the two panels; QSplitter never shows handle 0. It is hidden together
    // with the template panel, so the tree fills the splitter until both are shown.
    SplitterTreeTemplate = split->handle(1);
    SplitterTreeTemplate->setObjectName("SplitterTreeTemplate");
    SplitterTreeTemplate->hide();
    PanelTemplate->hide();

    auto* treeCol = new QVBoxLayout(PanelTree);
    treeCol->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    treeCol->addLayout(buttons);
    ButFuncTreeF7 = new QPushButton("F7", PanelTree);
    ButFuncTreeF7->setObjectName("ButFuncTreeF7");
    ButFuncTreeF8 = new QPushButton("F8", PanelTree);
    ButFuncTreeF8->setObjectName("ButFuncTreeF8");
    buttons->addWidget(ButFuncTreeF7);
    buttons->addWidget(ButFuncTreeF8);
    buttons->addStretch(1);
    ButFuncTreeF7->hide();
    ButFuncTreeF8->hide();
    connect(ButFuncTreeF7, &QPushButton::clicked, this, [this] { ButFuncTreeF7Click(); });
    connect(ButFuncTreeF8, &QPushButton::clicked, this, [this] { ButFuncTreeF8Click(); });

    GrpBoxFuncTreeSearch = new QGroupBox(" Find... ", PanelTree);
    GrpBoxFuncTreeSearch->setObjectName("GrpBoxFuncTreeSearch");
    SetLangTag(GrpBoxFuncTreeSearch, 7278);
    GrpBoxFuncTreeSearch->hide();
    treeCol->addWidget(GrpBoxFuncTreeSearch);
    auto* search = new QHBoxLayout(GrpBoxFuncTreeSearch);
    auto* channelLabel = new QLabel("Channel No/Name", GrpBoxFuncTreeSearch);
    SetLangTag(channelLabel, 7279);
    search->addWidget(channelLabel);
    EditFuncTreeSearchChannel = new QLineEdit(GrpBoxFuncTreeSearch);
    EditFuncTreeSearchChannel->setObjectName("EditFuncTreeSearchChannel");
    // The search edits cap input at 12 and 3 characters, so the change handlers never see longer
    // text.
    EditFuncTreeSearchChannel->setMaxLength(12);
    search->addWidget(EditFuncTreeSearchChannel);
    auto* virtualLabel = new QLabel("Virtual", GrpBoxFuncTreeSearch);
    SetLangTag(virtualLabel, 7280);
    search->addWidget(virtualLabel);
    EditFuncTreeSearchVirtual = new QLineEdit(GrpBoxFuncTreeSearch);
    EditFuncTreeSearchVirtual->setObjectName("EditFuncTreeSearchVirtual");
    EditFuncTreeSearchVirtual->setMaxLength(3);
    search->addWidget(EditFuncTreeSearchVirtual);
    connect(EditFuncTreeSearchChannel, &QLineEdit::textChanged, this,
            [this] { EditFuncTreeSearchChannelChange(EditFuncTreeSearchChannel); });
    connect(EditFuncTreeSearchVirtual, &QLineEdit::textChanged, this,
            [this] { EditFuncTreeSearchVirtualChange(EditFuncTreeSearchVirtual); });
    ButFuncTreeSearchVirtual = new QPushButton(GrpBoxFuncTreeSearch);
    ButFuncTreeSearchVirtual->setObjectName("ButFuncTreeSearchVirtual");
    SetVirtualSearchReaders(true);
    search->addWidget(ButFuncTreeSearchVirtual);
    connect(ButFuncTreeSearchVirtual, &QPushButton::clicked, this,
            [this] { ButFuncTreeSearchVirtualClick(); });

    FuncTree = new QTreeView(PanelTree);
    FuncTree->setObjectName("FuncTree");
    FuncTree->setHeaderHidden(true);
    FuncTree->setIndentation(20);
    FuncTree->setRootIsDecorated(false);
    FuncTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FuncTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection stays visible while the page has the focus.
    QPalette pal = FuncTree->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    FuncTree->setPalette(pal);
    treeCol->addWidget(FuncTree, 1);
    // Installing the filter routes the tree's key releases through eventFilter to FuncTreeKeyUp.
    FuncTree->installEventFilter(this);

    // The model works over the window's own node list. funcTreeModel_ owns it, and FuncTreeModel
    // is the pointer other code uses.
    funcTreeModel_ = std::make_unique<TFuncTreeModel>(&FuncTreeNodes, FuncTree);
    FuncTreeModel = funcTreeModel_.get();
    // The model asks FuncTreeNodeImage for each node's image index into Images.
    FuncTreeModel->NodeImage = [this](const TTreeNode* n) { return FuncTreeNodeImage(n); };
    // Image 0 is unused: images 1..3 are the severities.
    FuncTreeModel->Images = {QIcon(), severityIcon(Qt::red), severityIcon(QColor(230, 190, 0)),
                             severityIcon(Qt::blue)};
    FuncTreeNodes.OnChange = [this](TTreeNode* n) { FuncTreeChange(n); };
    FuncTreeNodes.OnExpanded = [this](TTreeNode* n) { FuncTreeExpanded(n); };
    // Node deletions reach ForgetDeletedNode, so the window can drop what it holds about a node
    // before the node goes.
    FuncTreeNodes.OnDeletion = [this](TTreeNode* n) { ForgetDeletedNode(n); };
    // Calls Timer1Timer every 100 ms for as long as the window lives. The timer is a child of the
    // window, so it is deleted with it.
    auto* timer1 = new QTimer(this);
    timer1->setObjectName("Timer1");
    connect(timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    timer1->start(100);
    FuncTreeNodes.OnCollapsed = [this](TTreeNode* n) { FuncTreeCollapsed(n); };
    setUpTreeEditing();
}

// Creates the station group box on the page panel, hidden and at fixed geometry. It also creates
// the three marker labels as children of a hidden holder: children of a hidden widget stay
// invisible even when shown, until they are moved out of it.
void TFrmLPBase::buildPageHost()
{
    GrpBoxSystem = new QGroupBox(PanelPages);
    GrpBoxSystem->setObjectName("GrpBoxSystem");
    GrpBoxSystem->setGeometry(0, 0, 600, 480);
    GrpBoxSystem->hide();

    markerHolder_ = new QWidget(this);
    markerHolder_->setObjectName("MarkerHolder");
    markerHolder_->hide();
    ImagePfeilRrot = makeMarker("ImagePfeilRrot", Qt::red, markerHolder_);
    ImagePfeilRgelb = makeMarker("ImagePfeilRgelb", QColor(230, 190, 0), markerHolder_);
    ImagePfeilRblau = makeMarker("ImagePfeilRblau", Qt::blue, markerHolder_);
}

// Fills the connection group box with the type, port, baud rate and address controls. It adds the
// mode button and the progress gauge under the left column and creates three status bar panels.
void TFrmLPBase::buildLowerEdge()
{
    auto* kom = new QHBoxLayout(GrpBoxBedienKom);
    CmbBoxPCKomTyp = new QComboBox(GrpBoxBedienKom);
    CmbBoxPCKomTyp->setObjectName("CmbBoxPCKomTyp");
    CmbBoxPCComNr = new QComboBox(GrpBoxBedienKom);
    CmbBoxPCComNr->setObjectName("CmbBoxPCComNr");
    // Fills in COM1: to COM99:, so item index i holds port i + 1.
    for (int i = 1; i <= 99; ++i)
        CmbBoxPCComNr->addItem(QString("COM%1:").arg(i));
    CmbBoxPCBaudrate = new QComboBox(GrpBoxBedienKom);
    CmbBoxPCBaudrate->setObjectName("CmbBoxPCBaudrate");
    CmbBoxPCIPAdr = new QComboBox(GrpBoxBedienKom);
    CmbBoxPCIPAdr->setObjectName("CmbBoxPCIPAdr");
    CmbBoxPCIPAdr->setEditable(true);
    // The address list is editable, starts with the loopback address as its text, and starts
    // hidden along with its book button.
    CmbBoxPCIPAdr->setEditText("127.0.0.1");
    CmbBoxPCIPAdr->hide();
    BitBtnIPAdrBook = new QPushButton("...", GrpBoxBedienKom);
    BitBtnIPAdrBook->setObjectName("BitBtnIPAdrBook");
    BitBtnIPAdrBook->hide();
    // Each pointer is cast to QWidget* so that the initializer list has a single element type.
    for (QWidget* w : {static_cast<QWidget*>(CmbBoxPCKomTyp), static_cast<QWidget*>(CmbBoxPCComNr),
                       static_cast<QWidget*>(CmbBoxPCBaudrate), static_cast<QWidget*>(CmbBoxPCIPAdr),
                       static_cast<QWidget*>(BitBtnIPAdrBook)})
        kom->addWidget(w);
    // The lists are filled per family: they ask for the room of the entries
    // they hold, not of the empty list they started as.
    for (QComboBox* c : {CmbBoxPCKomTyp, CmbBoxPCComNr, CmbBoxPCBaudrate})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connectConnectionControls();

    // Parented to the central widget, which is the parent of PanelTreeTemplate, and then placed
    // into the left column below.
    ButOpMode = new QPushButton(LangText(6536), PanelTreeTemplate->parentWidget());
    ButOpMode->setObjectName("ButOpMode");
    ButOpMode->hide();
    connect(ButOpMode, &QPushButton::clicked, this, [this] { ButOpModeClick(ButOpMode); });
    GaugeLP = new QProgressBar(PanelTreeTemplate->parentWidget());
    GaugeLP->setObjectName("GaugeLP");
    // The gauge runs from 0 to 100; the style sheet colours its filled part blue.
    GaugeLP->setRange(0, 100);
    GaugeLP->setStyleSheet("QProgressBar::chunk { background: blue; }");
    GaugeLP->hide();
    // The first item of the central layout is the left column added in buildWindow. If the cast
    // fails, the two widgets stay outside any layout.
    if (auto* left = qobject_cast<QVBoxLayout*>(
            static_cast<QBoxLayout*>(centralWidget()->layout())->itemAt(0)->layout())) {
        left->addWidget(ButOpMode);
        left->addWidget(GaugeLP);
    }

    // Panel 0 takes the free width, while panels 1 and 2 keep their own size. StatusText and
    // SetStatusText find them by the names StatusBarPanel0 to StatusBarPanel2.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QString("StatusBarPanel%1").arg(i));
        statusBar()->addWidget(panel, i == 0 ? 1 : 0);
    }
}

// Searches every descendant for the Latin-1 object name. It returns null when none matches, and
// one of them when several share the name.
QObject* TFrmLPBase::Control(const char* name) const
{
    return findChild<QObject*>(QString::fromLatin1(name));
}

// Resolves the name to an action, a tab page or any other widget, checked in that order. Unknown
// names and objects of other kinds are ignored.
void TFrmLPBase::setVisibleByName(const char* name, bool visible)
{
    QObject* o = Control(name);
    if (!o)
        return;
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setVisible(visible);
        return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return;
    // A tab page shows or hides its tab.
    if (PageControlFunctions && w->parentWidget() && PageControlFunctions->indexOf(w) >= 0) {
        PageControlFunctions->setTabVisible(PageControlFunctions->indexOf(w), visible);
        return;
    }
    w->setVisible(visible);
}

// Checks for an action, a button, a label and a group box, in that order. QAbstractButton covers
// both push and tool buttons. A missing object or one of another kind is left unchanged.
void TFrmLPBase::setCaptionByName(const char* name, const QString& text)
{
    QObject* o = Control(name);
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
}

// The reverse of setCaptionByName, using the same order. It returns an empty string when no kind
// matches, and action and button texts keep their & accelerators.
QString TFrmLPBase::captionByName(const char* name) const
{
    QObject* o = Control(name);
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    return QString();
}

// Converts the panel label's text to ANSI bytes. A panel number outside 0 to 2 finds no label and
// gives empty bytes.
QByteArray TFrmLPBase::StatusText(int panel) const
{
    auto* l = findChild<QLabel*>(QString("StatusBarPanel%1").arg(panel));
    return l ? ToAnsi(l->text()) : QByteArray();
}

// A panel number that finds no label is ignored.
void TFrmLPBase::SetStatusText(int panel, const QByteArray& text)
{
    if (auto* l = findChild<QLabel*>(QString("StatusBarPanel%1").arg(panel)))
        l->setText(FromAnsi(text));
}

QByteArray TFrmLPBase::KomStatusText(int panel) const
{
    return StatusText(panel);
}

// Also passes the text to the voice window when it exists. It repaints the label at once, so the
// text shows even while a long operation keeps the event loop from painting.
void TFrmLPBase::SetKomStatusText(int panel, const QByteArray& text)
{
    SetStatusText(panel, text);
    if (FrmVoiceMain)
        FrmVoiceMain->SetStatusPanelText(panel, text);
    if (auto* l = findChild<QLabel*>(QString("StatusBarPanel%1").arg(panel)))
        l->repaint();
}

bool TFrmLPBase::KomEndButtonEnabled() const
{
    return ButBedienEnde->isEnabled();
}

void TFrmLPBase::SetKomEndButtonEnabled(bool on)
{
    ButBedienEnde->setEnabled(on);
}

// Nested calls are counted. Only the first call with on saves the exit button's state and, when
// ButEndeModeCancel is set, enables the button; only the matching last call with off restores the
// saved state. For example, on, on, off leaves the count at 1 and the button unchanged, and a
// second off restores it. An off at count 0 does nothing.
void TFrmLPBase::KomConnecting(bool on)
{
    if (on) {
        if (connecting_++ == 0) {
            endButtonBeforeConnecting_ = ButBedienEnde->isEnabled();
            if (ButEndeModeCancel)
                ButBedienEnde->setEnabled(true);
        }
    } else if (connecting_ > 0 && --connecting_ == 0) {
        ButBedienEnde->setEnabled(endButtonBeforeConnecting_);
    }
}

void TFrmLPBase::SetKomEndButtonText(const QString& text)
{
    ButBedienEnde->setText(text);
}

// Enabling re-runs CmbBoxPCKomTypChange for the current type; disabling touches only the type
// combo.
void TFrmLPBase::SetKomConnectionControlsEnabled(bool on)
{
    CmbBoxPCKomTyp->setEnabled(on);
    if (on)
        CmbBoxPCKomTypChange(CmbBoxPCKomTyp);
}

void TFrmLPBase::SetKomConnectionTypeItem(int itemIndex)
{
    // The link already follows the new kind: no change handler.
    const QSignalBlocker blocker(CmbBoxPCKomTyp);
    // The blocker releases the signals again when it goes out of scope at the end of the method.
    CmbBoxPCKomTyp->setCurrentIndex(itemIndex);
}

void TFrmLPBase::SetKomBiosItemsEnabled(bool on)
{
    // Items not found by name are skipped.
    for (const char* name : {"MnuProgramDownloadBIOS", "MnuBiosTestDownloadBIOS"})
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setEnabled(on);
}

QString TFrmLPBase::KomBiosMenuCaption() const
{
    // The menu text without its accelerator, as the user finds it.
    const auto* a = findChild<QAction*>(QStringLiteral("MnuProgramDownloadBIOS"));
    return a ? QString(a->text()).remove(QLatin1Char('&')) : QString();
}

// The flag is stored before every row is refreshed, so that FuncTreeNodeImage sees the new
// setting.
void TFrmLPBase::SetFuncTreeImages(bool on)
{
    FuncTreeImagesOn = on;
    FuncTreeModel->RefreshAll();
}

// Turning the marks off clears the check error list and status panel 0. In both cases panel 0's
// bold font and the tree images follow the flag, while turning them on keeps the list as it was
// filled.
void TFrmLPBase::ShowCheckErrorMarks(bool on)
{
    if (!on) {
        PCheckErrorLst.Clear();
        SetStatusText(0, QByteArray());
    }
    if (auto* panel = findChild<QLabel*>(QStringLiteral("StatusBarPanel0"))) {
        QFont f = panel->font();
        f.setBold(on);
        panel->setFont(f);
    }
    SetFuncTreeImages(on);
}

// Moves a block's group box onto the page panel hidden, as the station group box is, and connects
// its page protocol.
void TFrmLPBase::AddBlockGroupBox(QGroupBox* box)
{
    box->setParent(PanelPages);
    box->hide();
    ConnectPageProtocol(box);
}

// Hands key releases on the tree to FuncTreeKeyUp. Key presses on a combo carrying the mark
// property go to the writer or the reader handler, chosen by the property's value. The event is
// always passed on to QMainWindow::eventFilter, so nothing here consumes it.
bool TFrmLPBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FuncTree && event->type() == QEvent::KeyRelease)
        FuncTreeKeyUp(static_cast<QKeyEvent*>(event)->key(), static_cast<QKeyEvent*>(event)->modifiers());
    if (event->type() == QEvent::KeyPress) {
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            const QVariant mode = combo->property(VirtSearchModeProperty);
            // The property is invalid on combos that were never attached, and their key presses
            // are ignored.
            if (mode.isValid()) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (mode.toBool())
                    CmbBoxVirtKlemmeNrKeyPress(combo, key);
                else
                    CmbBoxVirtSsKlNrKeyPress(combo, key);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Marks the combo as a terminal a block writes and routes its key presses through eventFilter to
// CmbBoxVirtKlemmeNrKeyPress.
void TFrmLPBase::AttachVirtKlemmeNrKeyPress(QComboBox* combo)
{
    combo->setProperty(VirtSearchModeProperty, true);
    combo->installEventFilter(this);
}

// Marks the combo as a terminal a block reads and routes its key presses through eventFilter to
// CmbBoxVirtSsKlNrKeyPress.
void TFrmLPBase::AttachVirtSsKlNrKeyPress(QComboBox* combo)
{
    combo->setProperty(VirtSearchModeProperty, false);
    combo->installEventFilter(this);
}
