/*
 * Builds the program's main window on top of the base window's widgets. The constructor publishes
 * the window, its station group box, its station page host and the template object through
 * globals, then wires the read, program, load, save, import, export and printout controls to their
 * handlers by object name. Several export and printout items share one handler, which receives the
 * item that fired so it can tell them apart. The first show the program itself causes starts the
 * exchange server and the show handler once, and closing runs the close handler before the base
 * class. The destructor clears each global only while it still points at this window's object.
 */
#include "app/FrmLP.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "app/ExchangeIDs.h"
#include "app/HostConfigExchange.h"
#include "app/MainHelpers.h"
#include "app/SmallDialogs.h"
#include "config/CoreGroupBoxes.h"
#include "config/EngineeringUnits.h"
#include "config/SystemFunc.h"
#include "config/SystemPage.h"
#include "config/TemplateFunc.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QStatusBar>

// Set by the constructor and cleared by the destructor, and then only while it still names this
// window.
TFrmLP* FrmLP = nullptr;

namespace {
// The one template writer and reader, as long as the main window lives.
std::unique_ptr<TTemplateFunc> templateFunc;
} // namespace

TFrmLP::TFrmLP(QWidget* parent) : TFrmLPBase(parent)
{
    setObjectName("FrmLP");
    setWindowTitle("TAVIK0");
    resize(1000, 700);
    statusBar();
    FrmLP = this;
    // The station edits on the station group box.
    BuildSystemGroupBox(GrpBoxSystem);
    SystemGroupBox = GrpBoxSystem;
    // Each owned object lives in a member or in the file's unique_ptr, and the matching global
    // gets only the raw pointer. The destructor compares the two before clearing the global.
    systemPageHost_ = CreateMainWindowSystemPageHost(*this);
    SystemPageHost = systemPageHost_.get();
    templateFunc = std::make_unique<TTemplateFunc>();
    TemplateFuncObj = templateFunc.get();
    buildTemplateList();
    connectLoggerCommands();
    FormCreate();
    // Ctl finds the control by object name. The button and the menu item of one command call the
    // same handler.
    connect(Ctl<QPushButton>("ButEinlesen"), &QPushButton::clicked, this, [this] { ButEinlesenClick(); });
    connect(Ctl<QAction>("MnuEinlesen"), &QAction::triggered, this, [this] { ButEinlesenClick(); });
    connect(Ctl<QPushButton>("ButParametrieren"), &QPushButton::clicked, this,
            [this] { ButParametrierenClick(); });
    connect(Ctl<QAction>("MnuParamentrieren"), &QAction::triggered, this,
            [this] { ButParametrierenClick(); });
    connect(Ctl<QPushButton>("ButLaden"), &QPushButton::clicked, this, [this] { ButLadenClick(); });
    connect(Ctl<QAction>("MnuLaden"), &QAction::triggered, this, [this] { ButLadenClick(); });
    connect(Ctl<QPushButton>("ButSpeichern"), &QPushButton::clicked, this, [this] { ButSpeichernClick(); });
    connect(Ctl<QAction>("MnuSpeichern"), &QAction::triggered, this, [this] { ButSpeichernClick(); });
    // The import handler is given its own action as the sender.
    QAction* import = Ctl<QAction>("MnuImportKonfig");
    connect(import, &QAction::triggered, this, [this, import] { MnuImportKonfigClick(import); });
    // The three export items share one handler. Each lambda captures its own item, so the handler
    // can tell which one fired.
    for (const char* name : {"MnuExportKonfig", "MnuExportUSBdrive", "MnuExportKonfigTPX0"}) {
        QAction* item = Ctl<QAction>(name);
        connect(item, &QAction::triggered, this, [this, item] { MnuExportKonfigClick(item); });
    }
    connect(Ctl<QAction>("MnuExportKonfigJx3net"), &QAction::triggered, this,
            [this] { MnuExportKonfigJx3netClick(); });
    // The print, text and XML items are told apart the same way, by the captured item.
    for (const char* name : {"MnuPrintKlemmenplan", "MnuExportKonfigTextfile", "MnuExportKonfigJx3XML"}) {
        QAction* item = Ctl<QAction>(name);
        connect(item, &QAction::triggered, this, [this, item] { MnuPrintKlemmenplanClick(item); });
    }
    connect(Ctl<QAction>("MnuShowFlowDiagram"), &QAction::triggered, this,
            [this] { MnuShowFlowDiagramClick(); });
    connect(Ctl<QAction>("MnuShowVirtualTerminalSensorList"), &QAction::triggered, this,
            [this] { MnuShowVirtualTerminalSensorListClick(); });
    connect(Ctl<QAction>("MnuExportKonfigExcelCSV"), &QAction::triggered, this,
            [this] { MnuExportKonfigExcelCSVClick(); });
    // MnuDateiClick runs each time the File menu is about to open. Nothing is connected when the
    // item or its menu is missing.
    if (auto* file = Ctl<QAction>("MnuDatei"); file && file->menu())
        connect(file->menu(), &QMenu::aboutToShow, this, [this] { MnuDateiClick(); });
    // The form is a child of this window, so Qt deletes it with the window. The destructor clears
    // the global in that case.
    ConfirmCommandForm = new TConfirmCommandForm(this);
    setUpMenuCommands();
}

TFrmLP::~TFrmLP()
{
    if (SystemGroupBox == GrpBoxSystem)
        SystemGroupBox = nullptr;
    if (SystemPageHost == systemPageHost_.get())
        SystemPageHost = nullptr;
    // The template object is released only while the global still points at it. Otherwise the
    // global is left to the object it names.
    if (TemplateFuncObj == templateFunc.get()) {
        TemplateFuncObj = nullptr;
        templateFunc.reset();
    }
    FreeEngineeringUnits();
    // Qt deletes the form as a child of this window, so the global must not keep pointing at it.
    if (ConfirmCommandForm && ConfirmCommandForm->parent() == this)
        ConfirmCommandForm = nullptr;
    if (FrmLP == this)
        FrmLP = nullptr;
}

void TFrmLP::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shown_ makes the start-up run only once. Spontaneous show events come from the window
    // system, for example when a minimized window is restored, so only the program's own first
    // show starts the exchange server and FormShow.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        // Drops are accepted only from this first show on, when the exchange server is running
        // too.
        setAcceptDrops(true);
        StartExchangeServer();
        FormShow();
    }
}

void TFrmLP::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base class handles the close.
    FormClose();
    QMainWindow::closeEvent(event);
}

bool TFrmLP::IsSensorFuncTyp(int typ, const TFuncObj* block, int mode) const
{
    // The leading :: calls the free function, not this member, which would otherwise call itself.
    return ::IsSensorFuncTyp(typ, block, mode);
}

void TFrmLP::StartModemTerminal()
{
    // Triggering the item runs whatever is connected to it. When no item of that name exists,
    // nothing happens.
    if (auto* item = Ctl<QAction>("MnuTerminalModusModem"))
        item->trigger();
}

void TFrmLP::ShowNewConfigVRQItem(bool visible)
{
    if (auto* item = Ctl<QAction>("MnuNeueKonfigVRQ"))
        item->setVisible(visible);
}

void TFrmLP::MarkParamsChanged(bool config)
{
    // A configuration change always counts as a parameter change too. A plain parameter change
    // leaves BrixConfigChanged as it was.
    BrixParamsChanged = true;
    if (config)
        BrixConfigChanged = true;
}
