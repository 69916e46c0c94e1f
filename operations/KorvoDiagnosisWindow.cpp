/*
 * Fills the logger diagnosis window from commands sent over the open link. A 200 ms timer reads
 * the General page first, and later each details page while its list is still empty. Page reads go
 * through Command, whose commandDepth_ lets handlers refuse a second command, and which stops
 * after a cancel, a closed window or a lost link. Task logs become one TAnsiStringList per page,
 * listed as errors and all entries under one shared task filter; pages round-trip through a
 * sectioned log file. The Expert tab runs a scripted full report, saved with a configuration copy.
 */
#include "operations/KorvoDiagnosisWindow.h"

#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/SlotInfoCrc.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "operations/DiagCommand.h"
#include "operations/DiagParsers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Texts of the window.
enum : int {
    // Ids run on from 7650 in the order listed, so inserting or moving an entry shifts the id of
    // every text after it.
    TxtDetails = 7650,
    TxtSlots,
    TxtModemStatus,
    TxtIPConfig,
    TxtConnection,
    TxtCommunication,
    TxtWebServer,
    TxtMaintWindow,
    TxtHTTP,
    TxtFTP,
    TxtCommStats,
    TxtMemory,
    TxtEvents,
    TxtValues,
    TxtMerge,
    TxtFullLegacy,
    TxtMemDump,
    TxtObjDump,
    TxtLastValues,
    TxtInstValues,
    TxtMergeLogs,
    TxtReadFullDiagnosis,
    TxtRTF,
    TxtDeviceType,
    TxtFirmwareVersion,
    TxtOptions,
    TxtLoggertime,
    TxtBatteryVoltage,
    TxtTemperature,
    TxtMacAddress,
    TxtSerialNo,
    TxtErrors,
    TxtRecentEvents,
    TxtTask,
    TxtServer,
    TxtMaintenanceWindow,
    TxtAllEntries,
    TxtSummary,
};
// Ids outside that run are set one by one.
constexpr int TxtGeneral = 362, TxtRead = 5704, TxtSave = 178, TxtExit = 69, TxtCancel = 90, TxtFile = 65,
              TxtLoad = 390, TxtDiagnosis = 6564;
// The startup timer's interval: the first read starts this long after the constructor, and each
// tab change re-arms it.
constexpr int StartupDelayMs = 200;
// Shown in a field that has no answer yet, and as the task-filter entry that means all tasks.
const char* const Unknown = "---";

// The tab caption is left empty and bound to its text id; the constructor calls LangTranslateForm
// once all widgets exist.
QWidget* MakePage(QTabWidget* tabs, const char* name, int textId)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, QString());
    SetLangTag(page, textId);
    return page;
}

QLabel* MakeCaption(QWidget* parent, int textId)
{
    auto* l = new QLabel(QStringLiteral(":"), parent);
    SetLangTag(l, textId);
    return l;
}

// A label that shows what the logger sent, never markup.
QLabel* MakeValue(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QLatin1String(Unknown), parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    // Selectable, so a value such as the MAC address can be copied.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long answers must not widen the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QListWidget* MakeList(QWidget* parent, const char* name, bool red = false)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    // Error lists show their entries in red.
    if (red) {
        QPalette p = l->palette();
        p.setColor(QPalette::Text, Qt::red);
        l->setPalette(p);
    }
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int textId)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    SetLangTag(b, textId);
    return b;
}

void SetItems(QListWidget* box, const QByteArrayList& lines)
{
    box->clear();
    for (const QByteArray& line : lines)
        box->addItem(FromAnsi(line));
}

// A label's text from an answer: its line end is no part of it.
void ShowAnswer(QLabel* label, const QByteArray& text)
{
    label->setText(FromAnsi(text.trimmed()));
}

class TBusyCursor
{
public:
    // Sets the wait cursor for its scope and restores it on every return path, early returns
    // included.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Not copyable, so one object never restores the cursor twice.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

TKorvoDiagnosisWindow::TKorvoDiagnosisWindow(QWidget* owner) : TFrmKorvoDiagnosis(owner)
{
    setMinimumSize(700, 200);
    auto* layout = new QVBoxLayout(this);

    auto* menuBar = new QMenuBar(this);
    // Menu texts, like all the others, come from their ids at LangTranslateForm.
    MnuFile = menuBar->addMenu(QString());
    MnuFile->setObjectName("MnuFile");
    SetLangTag(MnuFile, TxtFile);
    MnuLoad = MnuFile->addAction(QString());
    MnuLoad->setObjectName("MnuLoad");
    SetLangTag(MnuLoad, TxtLoad);
    MnuSave = MnuFile->addAction(QString());
    MnuSave->setObjectName("MnuSave");
    SetLangTag(MnuSave, TxtSave);
    layout->setMenuBar(menuBar);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    layout->addWidget(PageControl, 1);

    // ---- General ----
    GeneralTabSheet = MakePage(PageControl, "GeneralTabSheet", TxtGeneral);
    auto* general = new QGridLayout(GeneralTabSheet);
    // Each entry names the member to set, its object name and its caption id; the loop below
    // creates and places them.
    const struct
    {
        QLabel** Label;
        const char* Name;
        int Caption;
    } fields[] = {{&DeviceTypeLabel, "DeviceTypeLabel", TxtDeviceType},
                  {&FirmwareVersionLabel, "FirmwareVersionLabel", TxtFirmwareVersion},
                  {&OptionsLabel, "OptionsLabel", TxtOptions},
                  {&LoggertimeLabel, "LoggertimeLabel", TxtLoggertime},
                  {&BatteryVoltageLabel, "BatteryVoltageLabel", TxtBatteryVoltage},
                  {&TemperatureLabel, "TemperatureLabel", TxtTemperature},
                  {&MacAdrLabel, "MacAdrLabel", TxtMacAddress},
                  {&SerialLabel, "SerialLabel", TxtSerialNo}};
    int row = 0;
    for (const auto& f : fields) {
        *f.Label = MakeValue(GeneralTabSheet, f.Name);
        // Two fields per grid row: field i goes to row i/2, with its caption at column (i%2)*2 and
        // its value beside it. BatteryVoltageLabel (i = 4) lands in row 2, columns 0 and 1. The
        // eight fields fill rows 0 to 3, so the memos start at row 4.
        const int column = (row % 2) * 2;
        general->addWidget(MakeCaption(GeneralTabSheet, f.Caption), row / 2, column);
        general->addWidget(*f.Label, row / 2, column + 1);
        ++row;
    }
    // Only the value columns grow.
    general->setColumnStretch(1, 1);
    general->setColumnStretch(3, 1);
    ErrorsMemo = MakeMemo(GeneralTabSheet, "ErrorsMemo");
    EventsOverviewMemo = MakeMemo(GeneralTabSheet, "EventsOverviewMemo");
    general->addWidget(MakeCaption(GeneralTabSheet, TxtErrors), 4, 0, 1, 2);
    general->addWidget(MakeCaption(GeneralTabSheet, TxtRecentEvents), 4, 2, 1, 2);
    general->addWidget(ErrorsMemo, 5, 0, 1, 2);
    general->addWidget(EventsOverviewMemo, 5, 2, 1, 2);
    GeneralPageControl = new QTabWidget(GeneralTabSheet);
    GeneralPageControl->setObjectName("GeneralPageControl");
    general->addWidget(GeneralPageControl, 6, 0, 1, 4);
    general->setRowStretch(5, 1);
    general->setRowStretch(6, 1);
    const struct
    {
        QWidget** Sheet;
        QPlainTextEdit** Memo;
        const char* SheetName;
        const char* MemoName;
        int Caption;
    } generalPages[] = {
        {&SlotsTabSheet, &SlotMemo, "SlotsTabSheet", "SlotMemo", TxtSlots},
        {&ModemStatusTabSheet, &ModemStatusMemo, "ModemStatusTabSheet", "ModemStatusMemo", TxtModemStatus},
        {&IPConfigTabSheet, &IPConfigMemo, "IPConfigTabSheet", "IPConfigMemo", TxtIPConfig}};
    for (const auto& p : generalPages) {
        *p.Sheet = MakePage(GeneralPageControl, p.SheetName, p.Caption);
        *p.Memo = MakeMemo(*p.Sheet, p.MemoName);
        (new QVBoxLayout(*p.Sheet))->addWidget(*p.Memo);
    }

    // ---- Details ----
    DetailsTabSheet = MakePage(PageControl, "DetailsTabSheet", TxtDetails);
    DetailsPageControl = new QTabWidget(DetailsTabSheet);
    DetailsPageControl->setObjectName("DetailsPageControl");
    (new QVBoxLayout(DetailsTabSheet))->addWidget(DetailsPageControl);
    // Each task-log page: its TInfoPage member, the string list holding its parsed lines, its
    // widget names, its caption and the command that reads it.
    const struct
    {
        TInfoPage* Page;
        TAnsiStringList* Info;
        const char* Sheet;
        const char* Errors;
        const char* Full;
        const char* Tasks;
        int Caption;
        const char* Command;
    } infoPages[] = {
        {&Connection, &connectionInfoList, "ConnectionTabSheet", "ConnErrorsListBox", "ConnFullListBox",
         "ConnTaskComboBox", TxtConnection, "clgetipconinfo"},
        {&Communication, &communicationInfoList, "CommunicationTabSheet", "CommErrorsListBox",
         "CommFullListBox", "ComTaskComboBox", TxtCommunication, "clgetipcominfo"},
        {&WebServer, &serverInfoList, "WebServerTabSheet", "ServerErrorsListBox", "ServerFullListBox",
         "ServerTaskComboBox", TxtWebServer, "clgetwebservinfo"},
        {&Maintenance, &maintenanceInfoList, "MaintenanceTabSheet", "MaintenanceErrorsListBox",
         "MaintenanceFullListBox", "MaintTaskComboBox", TxtMaintWindow, "clgetmaintenanceinfo"},
        {&HTTP, &httpInfoList, "HTTPTabSheet", "HTTPErrorsListBox", "HTTPFullListBox", "HTTPTaskComboBox",
         TxtHTTP, "clgethttpinfo"},
        {&FTP, &ftpInfoList, "FTPTabSheet", "FTPErrorsListBox", "FTPFullListBox", "FTPTaskComboBox", TxtFTP,
         "clgetftpinfo"},
    };
    // The connected lambdas keep a reference to the page. The pages are members of the window, so
    // the reference lives as long as the connections.
    auto buildInfoPage = [this](TInfoPage& page, QWidget* sheet, const char* errors, const char* full,
                                const char* tasks) {
        page.Sheet = sheet;
        page.ErrorsListBox = MakeList(sheet, errors, true);
        page.FullListBox = MakeList(sheet, full);
        page.TaskComboBox = new QComboBox(sheet);
        page.TaskComboBox->setObjectName(QLatin1String(tasks));
        page.TaskComboBox->setMinimumContentsLength(8);
        auto* grid = new QGridLayout(sheet);
        grid->addWidget(MakeCaption(sheet, TxtTask), 0, 0);
        grid->addWidget(page.TaskComboBox, 0, 1);
        grid->setColumnStretch(2, 1);
        grid->addWidget(MakeCaption(sheet, TxtErrors), 1, 0, 1, 3);
        grid->addWidget(page.ErrorsListBox, 2, 0, 1, 3);
        grid->addWidget(MakeCaption(sheet, TxtAllEntries), 3, 0, 1, 3);
        grid->addWidget(page.FullListBox, 4, 0, 1, 3);
        grid->setRowStretch(2, 1);
        grid->setRowStretch(4, 2);
        // activated fires only on a user choice, not when ParseInfoAnswer refills the box.
        connect(page.TaskComboBox, &QComboBox::activated, this, [this, &page] { TaskComboBoxSelect(page); });
        connect(page.ErrorsListBox, &QListWidget::itemDoubleClicked, this,
                [this, &page] { ErrorsListBoxDblClick(page); });
    };
    for (const auto& p : infoPages) {
        // Command stays empty for Merge, so FetchInfoPage never sends anything for it.
        p.Page->InfoList = p.Info;
        p.Page->Command = p.Command;
        buildInfoPage(*p.Page, MakePage(DetailsPageControl, p.Sheet, p.Caption), p.Errors, p.Full, p.Tasks);
    }
    // The HTTP page also shows a hint for a clicked error line, on top of the double-click every
    // page has.
    HTTPErrorsListBox = HTTP.ErrorsListBox;
    connect(HTTPErrorsListBox, &QListWidget::itemClicked, this, [this] { HTTPErrorsListBoxClick(); });

    CommStatsTabSheet = MakePage(DetailsPageControl, "CommStatsTabSheet", TxtCommStats);
    CommStatsListBox = MakeList(CommStatsTabSheet, "CommStatsListBox");
    CommStatsFullListBox = MakeList(CommStatsTabSheet, "CommStatsFullListBox");
    {
        auto* grid = new QGridLayout(CommStatsTabSheet);
        grid->addWidget(MakeCaption(CommStatsTabSheet, TxtSummary), 0, 0);
        grid->addWidget(MakeCaption(CommStatsTabSheet, TxtAllEntries), 0, 1);
        grid->addWidget(CommStatsListBox, 1, 0);
        grid->addWidget(CommStatsFullListBox, 1, 1);
        grid->setColumnStretch(1, 2);
    }

    // The memory page starts hidden (see below) and is toggled with Ctrl+D.
    DumpTabSheet = MakePage(DetailsPageControl, "DumpTabSheet", TxtMemory);
    MemDumpButton = MakeButton(DumpTabSheet, "MemDumpButton", TxtMemDump);
    ObjDumpButton = MakeButton(DumpTabSheet, "ObjDumpButton", TxtObjDump);
    MemDumpMemo = MakeMemo(DumpTabSheet, "MemDumpMemo");
    ObjDumpMemo = MakeMemo(DumpTabSheet, "ObjDumpMemo");
    {
        auto* grid = new QGridLayout(DumpTabSheet);
        grid->addWidget(MemDumpButton, 0, 0, Qt::AlignLeft);
        grid->addWidget(ObjDumpButton, 0, 1, Qt::AlignLeft);
        grid->addWidget(MemDumpMemo, 1, 0);
        grid->addWidget(ObjDumpMemo, 1, 1);
    }
    connect(MemDumpButton, &QPushButton::clicked, this, [this] { MemDumpButtonClick(); });
    connect(ObjDumpButton, &QPushButton::clicked, this, [this] { ObjDumpButtonClick(); });

    EventsTabSheet = MakePage(DetailsPageControl, "EventsTabSheet", TxtEvents);
    EventsMemo = MakeMemo(EventsTabSheet, "EventsMemo");
    (new QVBoxLayout(EventsTabSheet))->addWidget(EventsMemo);

    ValuesTabSheet = MakePage(DetailsPageControl, "ValuesTabSheet", TxtValues);
    LastValuesButton = MakeButton(ValuesTabSheet, "LastValuesButton", TxtLastValues);
    InstValuesButton = MakeButton(ValuesTabSheet, "InstValuesButton", TxtInstValues);
    ValuesMemo = MakeMemo(ValuesTabSheet, "ValuesMemo");
    {
        auto* grid = new QGridLayout(ValuesTabSheet);
        grid->addWidget(LastValuesButton, 0, 0);
        grid->addWidget(InstValuesButton, 0, 1);
        grid->setColumnStretch(2, 1);
        grid->addWidget(ValuesMemo, 1, 0, 1, 3);
    }
    connect(LastValuesButton, &QPushButton::clicked, this, [this] { LastValuesButtonClick(); });
    connect(InstValuesButton, &QPushButton::clicked, this, [this] { InstValuesButtonClick(); });

    MergeTabSheet = MakePage(DetailsPageControl, "MergeTabSheet", TxtMerge);
    MergeCheckListBox = MakeList(MergeTabSheet, "MergeCheckListBox");
    MergeButton = MakeButton(MergeTabSheet, "MergeButton", TxtMergeLogs);
    {
        auto* column = new QVBoxLayout;
        column->addWidget(MergeCheckListBox);
        column->addWidget(MergeButton);
        auto* inner = new QWidget(MergeTabSheet);
        // Merge is built like a task-log page inside its own widget. Its Sheet is then set to the
        // tab itself, so InfoPageOf finds it from the Merge tab.
        buildInfoPage(Merge, inner, "MergeErrorsListBox", "MergeFullListBox", "MergeTaskComboBox");
        Merge.Sheet = MergeTabSheet;
        Merge.InfoList = &mergeInfoList;
        auto* row = new QHBoxLayout(MergeTabSheet);
        row->addLayout(column);
        row->addWidget(inner, 1);
    }

    // ---- full diagnosis ----
    ExpertTabSheet = MakePage(PageControl, "ExpertTabSheet", TxtFullLegacy);
    REDiag = new QTextEdit(ExpertTabSheet);
    REDiag->setObjectName("REDiag");
    REDiag->setReadOnly(true);
    REDiag->setLineWrapMode(QTextEdit::NoWrap);
    REDiag->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    REDiag->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(ExpertTabSheet))->addWidget(REDiag);

    // ---- bottom panel ----
    auto* bottom = new QHBoxLayout;
    ButRefresh = MakeButton(this, "ButRefresh", TxtRead);
    ButStore = MakeButton(this, "ButStore", TxtSave);
    FullDiagnosisButton = MakeButton(this, "FullDiagnosisButton", TxtReadFullDiagnosis);
    // Hidden unless the Expert tab is in front (PageControlChange); when checked, the report is
    // saved as RTF.
    ChkBoxRTF = new QCheckBox(QStringLiteral("RTF"), this);
    ChkBoxRTF->setObjectName("ChkBoxRTF");
    SetLangTag(ChkBoxRTF, TxtRTF);
    ChkBoxRTF->setChecked(true);
    ChkBoxRTF->setVisible(false);
    ButEnde = MakeButton(this, "ButEnde", TxtExit);
    bottom->addWidget(ButRefresh);
    bottom->addWidget(ButStore);
    bottom->addWidget(FullDiagnosisButton);
    bottom->addWidget(ChkBoxRTF);
    bottom->addStretch();
    bottom->addWidget(ButEnde);
    layout->addLayout(bottom);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    connect(ButRefresh, &QPushButton::clicked, this, [this] { ButRefreshClick(); });
    connect(FullDiagnosisButton, &QPushButton::clicked, this, [this] { FullDiagnosisButtonClick(); });
    connect(ButEnde, &QPushButton::clicked, this, [this] { ButEndeClick(); });
    // The Expert tab's refresh runs the full scripted report.
    FullDiagnosisReport = [this] { ButRefreshClick_old(); };
    connect(ButStore, &QPushButton::clicked, this, [this] { ButStoreClick(); });
    connect(MnuSave, &QAction::triggered, this, [this] { SaveMenuItemClick(); });
    connect(MnuLoad, &QAction::triggered, this, [this] { LoadMenuItemClick(); });
    connect(MergeButton, &QPushButton::clicked, this, [this] { HTTPMergeButtonClick(); });
    // eventFilter catches Ctrl+A in the check list.
    MergeCheckListBox->installEventFilter(this);

    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        // quiet_ is set while ShowPageQuietly switches tabs, so a switch made by code starts no
        // fetch.
        if (!quiet_)
            PageControlChange();
    });
    connect(DetailsPageControl, &QTabWidget::currentChanged, this, [this] {
        if (!quiet_)
            DetailsPageControlChange();
    });
    connect(GeneralPageControl, &QTabWidget::currentChanged, this, [this] {
        if (!quiet_)
            GeneralPageControlChange();
    });

    // Started at the end of the constructor: its first tick reads the General page once the window
    // is up.
    StartupTimer = new QTimer(this);
    StartupTimer->setObjectName("StartupTimer");
    StartupTimer->setInterval(StartupDelayMs);
    connect(StartupTimer, &QTimer::timeout, this, [this] { StartupTimerTimer(); });

    // ---- creation ----
    initialLoadDone = false;
    DetailsPageControl->setTabVisible(DetailsPageControl->indexOf(DumpTabSheet), false);
    // The current year as four digits, handed to ParseInfoLines for the log lines.
    yearStr = QByteArray::number(DiagClock().date().year()).rightJustified(4, '0');
    setProperty("HelpContext", 401);
    SetControlsIdle();

    QString caption =
        QString::fromLatin1(DeviceFamilyName(false)) + QStringLiteral("  -  ") + LangText(TxtDiagnosis);
    // With an IP link, the caption names the first entry of PCIPAdr.
    if (KomObj && KomObj->KomTypIPConnect)
        caption += QStringLiteral("  (") + QString::fromLatin1(PCIPAdr.value(0)) + u')';
    else if (KomObj && KomObj->KomTypUSBConnect)
        caption += QStringLiteral("  (USB)");
    setWindowTitle(caption);

    for (const auto& [text, info] : {std::pair{TxtConnection, &connectionInfoList},
                                     {TxtCommunication, &communicationInfoList},
                                     {TxtServer, &serverInfoList},
                                     {TxtMaintenanceWindow, &maintenanceInfoList},
                                     {TxtHTTP, &httpInfoList},
                                     {TxtFTP, &ftpInfoList}}) {
        auto* item = new QListWidgetItem(LangText(text), MergeCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Each entry carries a pointer to its page's string list. HTTPMergeButtonClick compares it
        // with the pages' InfoList to find the page to read.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(info)));
    }

    LangTranslateForm(this);
    // Every tab shows whole: the tab rows take the room their captions
    // need in the language shown, and the window opens wide enough. Should a
    // row still not fit, its arrows reach every tab, none is cut short.
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        // The scroll buttons back up the minimum widths that FitToTabs sets.
        tabs->setUsesScrollButtons(true);
        tabs->setElideMode(Qt::ElideNone);
    }
    FitToTabs();
    // At least 900 × 640, or larger if FitToTabs asked for more.
    resize(size().expandedTo(QSize(900, 640)));
    StartupTimer->start();
}

TKorvoDiagnosisWindow::~TKorvoDiagnosisWindow()
{
    // Restores the cursor SetControlsBusy set, in case the window goes while a report runs.
    if (busyCursor_)
        QGuiApplication::restoreOverrideCursor();
}

QByteArray TKorvoDiagnosisWindow::Command(const QByteArray& command, bool mapToSerial)
{
    QByteArray answer;
    // After a Cancel or a lost line the rest of a read sends nothing.
    if (!KomObj || lineLost_ || closed_ || KomObj->OP1AbbruchFlag)
        return answer;
    // CommandRunning reads this depth; handlers that check it refuse to send while a command is
    // under way.
    ++commandDepth_;
    DiagCommand(*KomObj, command, mapToSerial, answer);
    --commandDepth_;
    // The break was the closed window's; the link's next user starts clean.
    if (closed_ && !CommandRunning())
        KomObj->OP1AbbruchFlag = false;
    // Checked after every command. A lost link closes the window, and every later call returns
    // empty at once.
    CheckLineLost();
    return answer;
}

bool TKorvoDiagnosisWindow::CheckLineLost()
{
    // Once set, lineLost_ stays set, so the loss is reported and the window closed only once.
    if (lineLost_)
        return true;
    if (!KomObj || !KomObj->LinkLost())
        return false;
    lineLost_ = true;
    KomObj->ReportLinkLost();
    // Nothing more can be read: the operation ends and frees the main window.
    close();
    return true;
}

// ---- General page ----

void TKorvoDiagnosisWindow::ParseDeviceAnswer(const QByteArray& answer)
{
    // Each label is set only when the parser found its field; otherwise it keeps its text, "---"
    // at first.
    const TDeviceFields f = ::ParseDeviceAnswer(answer);
    if (f.DeviceType)
        DeviceTypeLabel->setText(FromAnsi(*f.DeviceType));
    if (f.Firmware)
        FirmwareVersionLabel->setText(FromAnsi(*f.Firmware));
    if (f.Options)
        OptionsLabel->setText(FromAnsi(*f.Options));
}

void TKorvoDiagnosisWindow::ParseStatusAttributes(const QByteArray& answer)
{
    // Any field found here overwrites its label, so over IP a device type or firmware in this
    // answer replaces what cldevice gave.
    const TStatusAttributes a = ::ParseStatusAttributes(answer);
    const struct
    {
        const std::optional<QByteArray>& Value;
        QLabel* Label;
    } fields[] = {{a.Time, LoggertimeLabel},
                  {a.DeviceType, DeviceTypeLabel},
                  {a.Firmware, FirmwareVersionLabel},
                  {a.BatteryVoltage, BatteryVoltageLabel},
                  {a.Temperature, TemperatureLabel}};
    for (const auto& f : fields)
        if (f.Value)
            f.Label->setText(FromAnsi(*f.Value));
}

void TKorvoDiagnosisWindow::FetchGeneralInfo()
{
    ParseDeviceAnswer(Command("cldevice"));
    // Lets the window repaint and take input between the commands of the General page.
    QCoreApplication::processEvents();

    if (KomObj && KomObj->KomTypIPConnect) {
        ParseStatusAttributes(Command("getdatetime.html"));
    } else {
        // Over a serial link the logger time is read first; it is also the start time of the
        // status request.
        QDateTime t = ParseLoggerTimeStamp(Command("getdatetime.html"));
        // An unreadable time shows as unknown rather than as the year 1899.
        LoggertimeLabel->setText(t.isValid() ? QString::fromLatin1(FormatLoggerTime(t))
                                             : QLatin1String(Unknown));
        if (!t.isValid())
            t = DiagClock();
        // Uses the logger's time, or the PC clock when none could be read.
        ParseStatusAttributes(Command("EVENT/GET/" + DiagTimeText(t), false));
    }
    QCoreApplication::processEvents();

    const QByteArray slotInfo = Command("clslot");
    if (KomObj) {
        // The slot string is stored on the link object before the check; the FrmLP variant takes
        // no string.
        KomObj->ZelDLSlotInfoString = slotInfo;
        TSlotInfoArray slotData{};
        if (FrmLP)
            FrmLP->CheckSlotInfoCRC(slotData);
        else
            ::CheckSlotInfoCRC(slotInfo, slotData);
        const QByteArray card = SlotInfoToCardString(slotData);
        // The card text derived from the checked slot data is added in brackets after the device
        // type.
        if (!card.isEmpty())
            DeviceTypeLabel->setText(DeviceTypeLabel->text() + QStringLiteral(" (") +
                                     QString::fromLatin1(card) + u')');
    }
    QCoreApplication::processEvents();

    ErrorsMemo->setPlainText(FromAnsi(Command("clerror")));
    QCoreApplication::processEvents();
    SlotMemo->setPlainText(FromAnsi(Command("clscan")));
    QCoreApplication::processEvents();
    ShowAnswer(MacAdrLabel, Command("clmacget"));
    QCoreApplication::processEvents();
    // The serial label changes only when the factory answer holds a serial number.
    if (const auto serial = FactorySerialNumber(Command("clfactory")))
        SerialLabel->setText(FromAnsi(*serial));
    QCoreApplication::processEvents();
    // Runs last because it starts an hour before the logger time the label now shows.
    FetchEventsOverview();
}

void TKorvoDiagnosisWindow::FetchEventsOverview()
{
    const QDateTime t = ParseLogTime(LoggertimeLabel->text().toLatin1());
    // A logger time of 12:30 asks for events since 11:30. With no readable time, the start is two
    // hours before the PC clock.
    const QDateTime start = t.isValid() ? t.addSecs(-3600) : DiagClock().addSecs(-2 * 3600);
    QByteArray answer;
    if (KomObj && KomObj->KomTypIPConnect)
        answer = Command("getevents.html?start=" + DiagTimeText(start));
    else
        answer = Command("EVENT/GET/" + DiagTimeText(start), false);
    // Only the event lines are kept; an answer without any shows "---".
    const QByteArrayList lines = EventLines(answer);
    EventsOverviewMemo->setPlainText(lines.isEmpty() ? QString::fromLatin1(Unknown)
                                                     : FromAnsi(lines.join("\r\n")));
}

void TKorvoDiagnosisWindow::FetchModemStatus()
{
    const QByteArray quality = Command("clgetcsq");
    // Both answers go into one memo, status first.
    const QByteArray status = Command("clmodemstatus");
    ModemStatusMemo->setPlainText(FromAnsi(status + "\r\n" + quality));
}

void TKorvoDiagnosisWindow::FetchIPConfig()
{
    IPConfigMemo->setPlainText(FromAnsi(Command("clipconfig")));
}

void TKorvoDiagnosisWindow::RefreshGeneralPage()
{
    // A refresh of the General page reads only the modem status and the IP configuration; device
    // fields, errors and events stay as read at startup.
    FetchModemStatus();
    FetchIPConfig();
}

// ---- task logs ----

void TKorvoDiagnosisWindow::FetchInfoPage(TInfoPage& page)
{
    // A page without a command (Merge) is not read.
    if (!page.Command.isEmpty())
        ParseInfoAnswer(Command(page.Command), false, page);
}

void TKorvoDiagnosisWindow::ParseInfoAnswer(const QByteArray& text, bool stored, TInfoPage& page)
{
    // The blocker keeps the box silent while it is cleared and refilled.
    const QSignalBlocker detached(page.TaskComboBox);
    page.TaskComboBox->clear();
    page.InfoList->Clear();
    // stored is true for text from a log file or a merge, and false for a fresh answer from the
    // logger.
    const TInfoLines parsed = ParseInfoLines(text, stored, yearStr);
    page.InfoList->AddStrings(parsed.Lines);
    // Entry 0, "---", means all tasks; the task numbers found follow it.
    page.TaskComboBox->addItem(QLatin1String(Unknown));
    for (const QByteArray& task : parsed.TaskNumbers)
        page.TaskComboBox->addItem(FromAnsi(task));
    page.TaskComboBox->setCurrentIndex(0);
    // The lists follow the current filterTaskNr; callers that read anew clear it first.
    FillInfoListBoxes(*page.InfoList, page.ErrorsListBox, page.FullListBox);
}

void TKorvoDiagnosisWindow::FillInfoListBoxes(const TAnsiStringList& info, QListWidget* errorsListBox,
                                              QListWidget* fullListBox)
{
    QByteArrayList full, errors;
    // One filter, filterTaskNr, serves every page.
    FillInfoLists(info, filterTaskNr, full, errors);
    SetItems(errorsListBox, errors);
    SetItems(fullListBox, full);
}

TKorvoDiagnosisWindow::TInfoPage* TKorvoDiagnosisWindow::InfoPageOf(QWidget* control)
{
    // Maps any of a page's widgets to its page, or returns null for other widgets. Merge is found
    // by its tab, since its Sheet was set to MergeTabSheet.
    for (TInfoPage* p : {&Connection, &Communication, &WebServer, &Maintenance, &HTTP, &FTP, &Merge})
        if (control == p->Sheet || control == p->ErrorsListBox || control == p->FullListBox ||
            control == p->TaskComboBox)
            return p;
    return nullptr;
}

void TKorvoDiagnosisWindow::TaskComboBoxSelect(TInfoPage& page)
{
    const QString chosen = page.TaskComboBox->currentText();
    // Choosing "---" clears the filter, and any other entry filters by that task number. The
    // filter stays set for the other pages until a refresh clears it.
    filterTaskNr = chosen == QLatin1String(Unknown) ? QByteArray() : ToAnsi(chosen);
    FillInfoListBoxes(*page.InfoList, page.ErrorsListBox, page.FullListBox);
}

void TKorvoDiagnosisWindow::ErrorsListBoxDblClick(TInfoPage& page)
{
    const QList<QListWidgetItem*> selected = page.ErrorsListBox->selectedItems();
    if (selected.isEmpty())
        return;
    const QString line = selected.first()->text();
    // Selects the first full-list line equal to the error line, so the entries around it can be
    // seen; nothing changes if none matches.
    for (int i = 0; i < page.FullListBox->count(); ++i)
        if (page.FullListBox->item(i)->text() == line) {
            page.FullListBox->setCurrentRow(i);
            return;
        }
}

void TKorvoDiagnosisWindow::HTTPErrorsListBoxClick()
{
    const QList<QListWidgetItem*> selected = HTTPErrorsListBox->selectedItems();
    if (selected.isEmpty())
        return;
    // The tooltip keeps the last hint found; a line with no hint leaves it unchanged.
    if (const auto hint = HTTPErrorHint(ToAnsi(selected.first()->text())))
        HTTPErrorsListBox->setToolTip(*hint);
}

// ---- other pages ----

void TKorvoDiagnosisWindow::ShowCommStats(const QByteArray& text)
{
    // The full list gets every answer line, and the summary gets the lines CommStatsSummary
    // derives from them.
    CommStatsListBox->clear();
    const QByteArrayList lines = AnswerLines(text);
    SetItems(CommStatsFullListBox, lines);
    SetItems(CommStatsListBox, CommStatsSummary(lines));
}

void TKorvoDiagnosisWindow::FetchCommStats()
{
    ShowCommStats(Command("clcommstats"));
}

void TKorvoDiagnosisWindow::ShowMemoText(QPlainTextEdit* memo, const QByteArray& command, bool mapToSerial)
{
    // A click while another command is under way is ignored, not queued.
    if (CommandRunning())
        return;
    TBusyCursor hourglass;
    memo->setPlainText(FromAnsi(Command(command, mapToSerial)));
}

void TKorvoDiagnosisWindow::FetchEvents()
{
    // IP uses the HTTP request and serial uses the EVENT command; both ask for the last 24 hours.
    if (KomObj && KomObj->KomTypIPConnect)
        ShowMemoText(EventsMemo, "getevents.html.24h.");
    else
        ShowMemoText(EventsMemo, "EVENT/GET/.24h.", false);
}

void TKorvoDiagnosisWindow::MemDumpButtonClick()
{
    ShowMemoText(MemDumpMemo, "clmemdump");
}

void TKorvoDiagnosisWindow::ObjDumpButtonClick()
{
    ShowMemoText(ObjDumpMemo, "clobjdump");
}

void TKorvoDiagnosisWindow::LastValuesButtonClick()
{
    ShowMemoText(ValuesMemo, "lastvalues.xml");
}

void TKorvoDiagnosisWindow::InstValuesButtonClick()
{
    ShowMemoText(ValuesMemo, "getinstvalues.html");
}

// ---- timer, pages, buttons ----

TKorvoDiagnosisWindow::TInfoPage* TKorvoDiagnosisWindow::FrontInfoPage()
{
    // Merge is not a logger page and is left out; any other non-task page gives null through
    // InfoPageOf.
    QWidget* front = DetailsPageControl->currentWidget();
    if (front == MergeTabSheet)
        return nullptr;
    return InfoPageOf(front);
}

void TKorvoDiagnosisWindow::StartupTimerTimer()
{
    // One command at a time on the line: a page shown meanwhile is read
    // once the running command is done.
    if (CommandRunning())
        return;
    TBusyCursor hourglass;
    // Stopping only past the running check keeps the timer firing every 200 ms until the page can
    // be read.
    StartupTimer->stop();
    if (!initialLoadDone) {
        // The first tick reads the General page, whatever tab is in front.
        initialLoadDone = true;
        FetchGeneralInfo();
        return;
    }
    // A newly read page starts unfiltered.
    filterTaskNr.clear();
    if (PageControl->currentWidget() != DetailsTabSheet)
        return;
    if (TInfoPage* page = FrontInfoPage()) {
        // Only an empty page is read; a page already filled needs the refresh button.
        if (page->FullListBox->count() == 0)
            FetchInfoPage(*page);
    } else if (DetailsPageControl->currentWidget() == CommStatsTabSheet &&
               CommStatsFullListBox->count() == 0) {
        FetchCommStats();
    }
}

void TKorvoDiagnosisWindow::UpdateRefreshVisible()
{
    QWidget* sub = DetailsPageControl->currentWidget();
    const bool ownButtons =
        PageControl->currentWidget() == DetailsTabSheet && (sub == MergeTabSheet || sub == ValuesTabSheet);
    ButRefresh->setVisible(!ownButtons);
}

void TKorvoDiagnosisWindow::PageControlChange()
{
    ChkBoxRTF->setVisible(PageControl->currentWidget() == ExpertTabSheet);
    if (PageControl->currentWidget() == DetailsTabSheet)
        StartupTimer->start();
    UpdateRefreshVisible();
}

void TKorvoDiagnosisWindow::DetailsPageControlChange()
{
    StartupTimer->start();
    UpdateRefreshVisible();
}

void TKorvoDiagnosisWindow::GeneralPageControlChange()
{
    // A General sub-page is read once, when first shown with an empty memo.
    if (CommandRunning())
        return;
    QWidget* front = GeneralPageControl->currentWidget();
    if (front == ModemStatusTabSheet && ModemStatusMemo->toPlainText().isEmpty()) {
        TBusyCursor hourglass;
        FetchModemStatus();
    } else if (front == IPConfigTabSheet && IPConfigMemo->toPlainText().isEmpty()) {
        TBusyCursor hourglass;
        FetchIPConfig();
    }
}

void TKorvoDiagnosisWindow::ButRefreshClick()
{
    if (CommandRunning())
        return;
    // A refresh shows the whole new list, with no task filter.
    filterTaskNr.clear();
    TBusyCursor hourglass;
    QWidget* front = PageControl->currentWidget();
    if (front == GeneralTabSheet) {
        RefreshGeneralPage();
    } else if (front == DetailsTabSheet) {
        QWidget* sub = DetailsPageControl->currentWidget();
        if (TInfoPage* page = FrontInfoPage())
            FetchInfoPage(*page);
        else if (sub == CommStatsTabSheet)
            FetchCommStats();
        else if (sub == EventsTabSheet)
            FetchEvents();
    } else if (front == ExpertTabSheet && FullDiagnosisReport) {
        // The other detail pages (Merge, Values, Memory) have nothing to refresh here.
        FullDiagnosisReport();
    }
}

void TKorvoDiagnosisWindow::ShowPageQuietly(QTabWidget* tabs, QWidget* page)
{
    // With quiet_ set the change handlers are skipped, so the report starts from ButRefreshClick
    // alone and no page fetch runs first.
    quiet_ = true;
    tabs->setCurrentWidget(page);
    quiet_ = false;
}

void TKorvoDiagnosisWindow::FullDiagnosisButtonClick()
{
    ShowPageQuietly(PageControl, ExpertTabSheet);
    ButRefreshClick();
}

void TKorvoDiagnosisWindow::ButEndeClick()
{
    // While a report runs, the refresh button is disabled and this button reads Cancel. It then
    // only raises the link's break flag, which the report loop checks after each row.
    if (ButRefresh->isEnabled())
        close();
    else if (KomObj)
        KomObj->OP1AbbruchFlag = true;
}

void TKorvoDiagnosisWindow::ToggleMemoryPage()
{
    const int index = DetailsPageControl->indexOf(DumpTabSheet);
    // Toggles the tab's visibility; the row widths are fitted again because the tab row changed.
    DetailsPageControl->setTabVisible(index, !DetailsPageControl->isTabVisible(index));
    FitToTabs();
}

void TKorvoDiagnosisWindow::FitToTabs()
{
    ensurePolished();
    // Each tab row, also of a page not in front, gets its whole length
    // (with the room the tab frame takes beside it). A least width set on a
    // tab widget stands for its pages' too: the inner ones are settled
    // first and the outer take the larger of their row and their pages.
    QList<QTabWidget*> inwards = findChildren<QTabWidget*>();
    const auto depth = [this](const QWidget* w) {
        int d = 0;
        for (; w && w != this; w = w->parentWidget())
            ++d;
        return d;
    };
    std::stable_sort(inwards.begin(), inwards.end(),
                     [&](const QTabWidget* a, const QTabWidget* b) { return depth(a) > depth(b); });
    for (QTabWidget* tabs : inwards) {
        // Reset first, so the old minimum does not feed into minimumSizeHint below.
        tabs->setMinimumWidth(0);
        // The pages not in front count with their new widths now.
        RenewSizeHints(tabs);
        // The tab row plus two frame widths and 16 pixels: a 600-pixel row with a 1-pixel frame
        // needs 618. The larger of that and the pages' own minimum is kept.
        const int row = tabs->tabBar()->sizeHint().width() +
                        2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs) + 16;
        tabs->setMinimumWidth(std::max(row, tabs->minimumSizeHint().width()));
    }
    RenewSizeHints(this);
    // Never below 700 × 200, the constructor's minimum.
    setMinimumSize(QSize(700, 200).expandedTo(minimumSizeHint()));
    resize(size().expandedTo(minimumSize()));
}

void TKorvoDiagnosisWindow::showEvent(QShowEvent* event)
{
    // Shown, the controls have the style's and the font's final sizes.
    FitToTabs();
    TFrmKorvoDiagnosis::showEvent(event);
}

void TKorvoDiagnosisWindow::keyPressEvent(QKeyEvent* event)
{
    // The modifier must match exactly, so Ctrl+Shift+D and the like pass on.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_D) {
        ToggleMemoryPage();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_S) {
        // Ctrl+S saves all sections and Ctrl+L loads a saved log; both do nothing while a command
        // runs.
        SaveDiagnosisLog();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_L) {
        LoadDiagnosisLog();
        return;
    }
    TFrmKorvoDiagnosis::keyPressEvent(event);
}

void TKorvoDiagnosisWindow::closeEvent(QCloseEvent* event)
{
    // Stopped so no new read starts while the window closes.
    StartupTimer->stop();
    // A command still waiting ends at once, so the operation ends with the window.
    if (CommandRunning() && KomObj) {
        // closed_ makes Command return empty at once for the rest of the running read.
        closed_ = true;
        KomObj->OP1AbbruchFlag = true;
    }
    TFrmKorvoDiagnosis::closeEvent(event);
}

void TKorvoDiagnosisWindow::SetControlsBusy()
{
    // While a report runs, the start, save and RTF controls are off.
    for (QWidget* w : std::initializer_list<QWidget*>{ButRefresh, ButStore, FullDiagnosisButton, ChkBoxRTF})
        w->setEnabled(false);
    ButEnde->setText(LangText(TxtCancel));
    StatusBar1->showMessage(LangText(TxtRead) + QStringLiteral("..."));
    // busyCursor_ keeps the override at one level, matched by one restore in SetControlsIdle or
    // the destructor.
    if (!busyCursor_)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    busyCursor_ = true;
}

void TKorvoDiagnosisWindow::SetControlsIdle()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ButRefresh, ButStore, FullDiagnosisButton, ChkBoxRTF})
        w->setEnabled(true);
    ButEnde->setText(LangText(TxtExit));
    StatusBar1->clearMessage();
    if (busyCursor_)
        QGuiApplication::restoreOverrideCursor();
    busyCursor_ = false;
}

// ---- log file and merge ----

namespace {

QByteArray MemoText(const QPlainTextEdit* memo)
{
    // The plain text has LF line ends; the file format uses CR LF.
    return ToAnsi(memo->toPlainText()).replace('\n', "\r\n");
}

QByteArray ListText(const TAnsiStringList& list)
{
    QByteArrayList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.append(list.Strings(i));
    return DiagListText(lines);
}

QByteArray ListBoxText(const QListWidget* box)
{
    QByteArrayList lines;
    for (int i = 0; i < box->count(); ++i)
        lines.append(ToAnsi(box->item(i)->text()));
    return DiagListText(lines);
}

QString ProposedLogName(const QByteArray& msNr, const char* ext)
{
    // MsNr comes from the logger: it must not lead the name out of the folder.
    return QStringLiteral("Korvo Diagnosis ") + FromAnsi(RemoveInvalidFileChars(msNr)) + u' ' +
           DiagClock().toString(QStringLiteral("yyyyMMdd HHmmss")) + QLatin1String(ext);
}

QString StoreDialogCaption(const QPushButton* store)
{
    return QString::fromLatin1(DeviceFamilyName(false)) + QStringLiteral("  -  ") + LangText(TxtDiagnosis) +
           QStringLiteral(" - ") + store->text();
}

bool SaveLogFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {})
{
    QString error;
    // On failure the path and the error are shown and false is returned, so callers can stop.
    if (WriteDiagnosisFile(path, bytes, error, permissions))
        return true;
    DialogService().ShowMessage(path + QStringLiteral("\r\n") + error);
    return false;
}

} // namespace

TDiagLogSections TKorvoDiagnosisWindow::DiagLogSections() const
{
    TDiagLogSections s;
    const QLabel* labels[] = {DeviceTypeLabel,     FirmwareVersionLabel, OptionsLabel, LoggertimeLabel,
                              BatteryVoltageLabel, TemperatureLabel,     MacAdrLabel,  SerialLabel};
    // The eight labels map to consecutive tags from dtDeviceType in this order, so the array order
    // must match the tag order.
    for (int i = 0; i < 8; ++i)
        s[dtDeviceType + i] = ToAnsi(labels[i]->text());
    s[dtClErrors] = MemoText(ErrorsMemo);
    s[dtSlots] = MemoText(SlotMemo);
    s[dtModemStatus] = MemoText(ModemStatusMemo);
    s[dtIPConfig] = MemoText(IPConfigMemo);
    s[dtLastEvents] = MemoText(EventsOverviewMemo);
    s[dtConnectionInfo] = ListText(connectionInfoList);
    s[dtCommunicationInfo] = ListText(communicationInfoList);
    s[dtWebServerInfo] = ListText(serverInfoList);
    s[dtMaintenanceInfo] = ListText(maintenanceInfoList);
    s[dtHTTPInfo] = ListText(httpInfoList);
    s[dtFTPInfo] = ListText(ftpInfoList);
    s[dtMergeInfo] = ListText(mergeInfoList);
    s[dtLastValues] = MemoText(ValuesMemo);
    // Comm stats have no string list and are taken from the full list box.
    s[dtCommStats] = ListBoxText(CommStatsFullListBox);
    s[dtMemoryDump] = MemoText(MemDumpMemo);
    s[dtObjectDump] = MemoText(ObjDumpMemo);
    return s;
}

void TKorvoDiagnosisWindow::ShowDiagLogSections(const TDiagLogSections& s)
{
    QLabel* labels[] = {DeviceTypeLabel,     FirmwareVersionLabel, OptionsLabel, LoggertimeLabel,
                        BatteryVoltageLabel, TemperatureLabel,     MacAdrLabel,  SerialLabel};
    for (int i = 0; i < 8; ++i)
        labels[i]->setText(FromAnsi(s[dtDeviceType + i]));
    ErrorsMemo->setPlainText(FromAnsi(s[dtClErrors]));
    SlotMemo->setPlainText(FromAnsi(s[dtSlots]));
    ModemStatusMemo->setPlainText(FromAnsi(s[dtModemStatus]));
    IPConfigMemo->setPlainText(FromAnsi(s[dtIPConfig]));
    EventsOverviewMemo->setPlainText(FromAnsi(s[dtLastEvents]));
    // The task boxes and lists are rebuilt from the saved lines as stored text.
    ParseInfoAnswer(s[dtConnectionInfo], true, Connection);
    ParseInfoAnswer(s[dtCommunicationInfo], true, Communication);
    ParseInfoAnswer(s[dtWebServerInfo], true, WebServer);
    ParseInfoAnswer(s[dtMaintenanceInfo], true, Maintenance);
    ParseInfoAnswer(s[dtHTTPInfo], true, HTTP);
    ParseInfoAnswer(s[dtFTPInfo], true, FTP);
    ParseInfoAnswer(s[dtMergeInfo], true, Merge);
    ValuesMemo->setPlainText(FromAnsi(s[dtLastValues]));
    // Rebuilds both comm stat lists from the saved full list.
    ShowCommStats(s[dtCommStats]);
    MemDumpMemo->setPlainText(FromAnsi(s[dtMemoryDump]));
    ObjDumpMemo->setPlainText(FromAnsi(s[dtObjectDump]));
}

void TKorvoDiagnosisWindow::SaveDiagnosisLog()
{
    // A command under way owns the link and the pages: these wait for it.
    if (CommandRunning())
        return;
    const QString path =
        DialogService().SaveFileName(windowTitle(), ProposedLogName(MsNr, ".TXT"), QStringLiteral("*.TXT"));
    if (!path.isEmpty())
        SaveLogFile(path, DiagnosisLogText(DiagLogSections()));
}

TDiagLogPage TKorvoDiagnosisWindow::FrontLogPage() const
{
    // A General tab in front saves the General page log; the Expert tab is handled by the callers.
    if (PageControl->currentWidget() == GeneralTabSheet)
        return TDiagLogPage::General;
    const QWidget* front = DetailsPageControl->currentWidget();
    const std::pair<const QWidget*, TDiagLogPage> pages[] = {
        {Connection.Sheet, TDiagLogPage::Connection},
        {Communication.Sheet, TDiagLogPage::Communication},
        {WebServer.Sheet, TDiagLogPage::WebServer},
        {Maintenance.Sheet, TDiagLogPage::Maintenance},
        {HTTP.Sheet, TDiagLogPage::HTTP},
        {FTP.Sheet, TDiagLogPage::FTP},
        {CommStatsTabSheet, TDiagLogPage::CommStats},
        {ValuesTabSheet, TDiagLogPage::Values},
        {MergeTabSheet, TDiagLogPage::Merge},
        {DumpTabSheet, TDiagLogPage::Memory}};
    for (const auto& [sheet, page] : pages)
        if (sheet == front)
            return page;
    // The Events page, and any other page not listed, falls back to Events.
    return TDiagLogPage::Events;
}

void TKorvoDiagnosisWindow::ButStoreClick()
{
    if (CommandRunning())
        return;
    // On the Expert tab the button saves the report; elsewhere it saves only the page in front.
    if (PageControl->currentWidget() == ExpertTabSheet) {
        SaveDiagnosisReport();
        return;
    }
    const QString caption = StoreDialogCaption(ButStore);
    const QString path = DialogService().SaveFileName(caption, QString(), QStringLiteral("*.TXT"));
    if (!path.isEmpty())
        SaveLogFile(path, DiagnosisPageLogText(DiagLogSections(), FrontLogPage()));
}

void TKorvoDiagnosisWindow::SaveMenuItemClick()
{
    if (CommandRunning())
        return;
    if (PageControl->currentWidget() == ExpertTabSheet) {
        SaveDiagnosisReport();
        return;
    }
    const TDiagLogSections s = DiagLogSections();
    bool missing = false;
    // Every section from dtClErrors on counts except merge info, which stays empty until a merge
    // runs. The label fields before dtClErrors are not checked.
    for (int tag = dtClErrors; tag < dtCount; ++tag)
        missing = missing || (tag != dtMergeInfo && s[tag].isEmpty());
    if (missing) {
        const QString question =
            LanguageOffset != 0
                ? QStringLiteral("Not all logs from Korvo are available.\r\nDo you want to retrieve them "
                                 "before saving?")
                : QStringLiteral("Es sind noch nicht alle Infos vom Korvo verfügbar.\r\nSollen diese vor dem "
                                 "Speichern noch geholt werden?");
        if (MessageDlgLang(question, mtConfirmation, mbYes | mbNo, 0) == mrYes) {
            TBusyCursor hourglass;
            FetchMissingInfo();
        }
    }
    // Saves whether or not the missing parts were fetched.
    SaveDiagnosisLog();
}

void TKorvoDiagnosisWindow::FetchMissingInfo()
{
    const auto empty = [](const QPlainTextEdit* memo) { return memo->toPlainText().isEmpty(); };
    // Only empty sections are read, so what is already shown is kept.
    if (empty(ErrorsMemo))
        ErrorsMemo->setPlainText(FromAnsi(Command("clerror")));
    if (empty(SlotMemo))
        SlotMemo->setPlainText(FromAnsi(Command("clscan")));
    if (empty(ModemStatusMemo))
        FetchModemStatus();
    if (empty(IPConfigMemo))
        FetchIPConfig();
    if (empty(EventsOverviewMemo))
        FetchEventsOverview();
    // Merge is left out because it has no command.
    for (TInfoPage* page : {&Connection, &Communication, &WebServer, &Maintenance, &HTTP, &FTP})
        if (page->InfoList->Count() == 0)
            FetchInfoPage(*page);
    if (empty(ValuesMemo))
        ValuesMemo->setPlainText(FromAnsi(Command("lastvalues.xml")));
    if (CommStatsFullListBox->count() == 0)
        FetchCommStats();
    if (empty(MemDumpMemo))
        MemDumpMemo->setPlainText(FromAnsi(Command("clmemdump")));
    if (empty(ObjDumpMemo))
        ObjDumpMemo->setPlainText(FromAnsi(Command("clobjdump")));
}

void TKorvoDiagnosisWindow::LoadDiagnosisLog()
{
    if (CommandRunning())
        return;
    const QString path = DialogService().OpenFileName(windowTitle(), QString(), QStringLiteral("*.TXT"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DialogService().ShowMessage(path + QStringLiteral("\r\n") + file.errorString());
        return;
    }
    // The whole file is parsed and every section shown, replacing what the window held.
    ShowDiagLogSections(ReadDiagnosisLog(file.readAll()));
}

void TKorvoDiagnosisWindow::HTTPMergeButtonClick()
{
    if (CommandRunning())
        return;
    filterTaskNr.clear();
    TBusyCursor hourglass;
    QList<QByteArrayList> sources;
    for (int i = 0; i < MergeCheckListBox->count(); ++i) {
        const QListWidgetItem* item = MergeCheckListBox->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // The item's pointer identifies its page's list.
        auto* info = static_cast<TAnsiStringList*>(item->data(Qt::UserRole).value<void*>());
        TInfoPage* pages[] = {&Connection, &Communication, &WebServer, &Maintenance, &HTTP, &FTP};
        for (TInfoPage* page : pages)
            if (page->InfoList == info && info->Count() == 0)
                FetchInfoPage(*page);
        QByteArrayList lines;
        for (int n = 0; n < info->Count(); ++n)
            lines.append(info->Strings(n));
        sources.append(lines);
    }
    // The merged lines go to the Merge page as stored text, and its task list is rebuilt.
    ParseInfoAnswer(DiagListText(MergeTaskLogs(sources)), true, Merge);
}

void TKorvoDiagnosisWindow::MergeCheckListBoxKeyDown(QKeyEvent* event)
{
    // Ctrl+A ticks every item, or unticks all of them when all are already ticked; with 3 of 6
    // ticked, all 6 become ticked.
    bool allTicked = true;
    for (int i = 0; i < MergeCheckListBox->count(); ++i)
        allTicked = allTicked && MergeCheckListBox->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < MergeCheckListBox->count(); ++i)
        MergeCheckListBox->item(i)->setCheckState(allTicked ? Qt::Unchecked : Qt::Checked);
    event->accept();
}

bool TKorvoDiagnosisWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MergeCheckListBox && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_A) {
            MergeCheckListBoxKeyDown(key);
            // Returning true stops the list's own Ctrl+A handling.
            return true;
        }
    }
    return TFrmKorvoDiagnosis::eventFilter(watched, event);
}

// ---- full diagnosis report ----

namespace {

constexpr int TxtUserBreak = 626, TxtNoConfigCopy = 8000, TxtConfigNotPrivate = 8140, TxtLinkLost = 8200;

QTextCharFormat ReportFormat(TReportStyle style)
{
    const TReportFont font = ReportFont(style);
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(font.Family)});
    format.setFontPointSize(font.PointSize);
    // Every line of one style gets the same font, weight and slant.
    format.setFontWeight(font.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Italic);
    return format;
}

void RenderReportLine(QTextEdit* edit, const TReportLine& line)
{
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the document's initial empty block; every later line opens a new
    // block.
    if (!edit->document()->isEmpty() || edit->document()->blockCount() > 1)
        cursor.insertBlock();
    QString text = line.Text;
    // Carriage returns are dropped from the logger's CR LF line ends.
    text.remove(u'\r');
    cursor.insertText(text, ReportFormat(line.Style));
}

void RenderReport(QTextEdit* edit, const QList<TReportLine>& lines)
{
    // Clears and draws all lines again; it is used after lines were inserted in the middle.
    edit->clear();
    for (const TReportLine& line : lines)
        RenderReportLine(edit, line);
}

} // namespace

QString TKorvoDiagnosisWindow::ReportConfigFileName()
{
    // A fixed name: each report run removes and replaces this file.
    return DataDir + QStringLiteral("DiagnosisReportConfig.BIN");
}

void TKorvoDiagnosisWindow::AppendReportLine(const QString& text, TReportStyle style)
{
    // ReportLines may split one text into several lines of the same style; each is kept for saving
    // and drawn at once.
    for (const TReportLine& line : ReportLines(text, style)) {
        reportLines.append(line);
        RenderReportLine(REDiag, line);
    }
    ShowReportEnd();
}

void TKorvoDiagnosisWindow::ShowReportEnd()
{
    // The report follows its last line as it grows, the break line too.
    QTextCursor end = REDiag->textCursor();
    end.movePosition(QTextCursor::End);
    REDiag->setTextCursor(end);
    REDiag->ensureCursorVisible();
    REDiag->verticalScrollBar()->setValue(REDiag->verticalScrollBar()->maximum());
}

void TKorvoDiagnosisWindow::ButRefreshClick_old()
{
    // Runs only with a link and when no other command is under way.
    if (!KomObj || CommandRunning())
        return;
    reportLines.clear();
    REDiag->clear();
    SetControlsBusy();
    bool wakeUp = true;
    QByteArray lastValues;
    // MsNr is reset, so a run without a LASTVALUES answer does not propose the previous station's
    // name.
    MsNr.clear();
    // Our own file: the main window's work file keeps the tree's configuration.
    QFile::remove(ReportConfigFileName());
    AppendReportLine(QStringLiteral("Korvo ") + LangText(TxtDiagnosis) + QString(7, u' ') +
                         QLocale::system().toString(DiagClock(), QLocale::ShortFormat),
                     TReportStyle::Title);
    bool aborted = false;
    // The report sends through KomObj directly, not through Command; raising the depth by hand
    // still makes other handlers see a command running.
    ++commandDepth_;
    for (const TLegacyRow& row : LegacyDiagnosisTable) {
        QByteArray command, answer;
        // A CHAPTER row sends nothing; its IP field holds the heading.
        if (qstrcmp(row.Serial, "CHAPTER") == 0) {
            AppendReportLine(QString::fromLatin1(row.IP), TReportStyle::Chapter);
        } else {
            if (KomObj->KomTypIPConnect) {
                command = row.IP;
                // HTML and XML requests get their start time filled in, and any other non-empty
                // command is wrapped in the terminal page. Over IP, a row with no command sends
                // nothing, and its answer stays empty.
                if (command.contains(".html") || command.contains(".xml"))
                    command = ExpandStartTime(command, true);
                else if (!command.isEmpty())
                    command = "terminal.html?command=" + command;
                if (!command.isEmpty()) {
                    AppendReportLine(FromAnsi(command), TReportStyle::Command);
                    KomObj->HTTPPortGet(command, answer, 600);
                }
            } else {
                command = ExpandStartTime(row.Serial, false);
                AppendReportLine(FromAnsi(command), TReportStyle::Command);
                // Rows that wait for DONE get the time DiagSerialTimeoutSeconds gives for the
                // command and end on "DONE\r\n"; other rows wait 3 s with no end mark.
                const int timeoutMs =
                    row.WaitsDone ? DiagSerialTimeoutSeconds(*KomObj, command) * 1000 : 3000;
                // wakeUp is true for the first row and after any empty answer.
                KomObj->BrixCommand(command, 1, timeoutMs, wakeUp, true,
                                    row.WaitsDone ? QByteArray("DONE\r\n") : QByteArray(), 3);
                answer = KomObj->BrixCommandErg;
                // A logger that said nothing may have fallen asleep again.
                wakeUp = answer.isEmpty();
                if (KomObj->LinkLost()) {
                    AppendReportLine(QStringLiteral(">>> ") + LangText(TxtLinkLost) + QStringLiteral(" <<<"),
                                     TReportStyle::Chapter);
                    aborted = true;
                    break;
                }
            }
            KomObj->RefreshModemVerbindungsTimer(0);
            // An answer ending in CR alone gets the LF, so its last line ends like the others.
            if (!row.WaitsDone && answer.endsWith('\r'))
                answer += '\n';
            AppendReportLine(FromAnsi(answer), TReportStyle::Answer);
            // A short pause that keeps the window alive and lets Cancel through.
            QEventLoop pause;
            QTimer::singleShot(100, &pause, &QEventLoop::quit);
            pause.exec();
        }
        // Checked after every row, chapters included, so a Cancel ends the loop after the row
        // under way.
        if (KomObj->OP1AbbruchFlag) {
            AppendReportLine(QStringLiteral(">>> ") + LangText(TxtUserBreak) + QStringLiteral(" <<<"),
                             TReportStyle::Chapter);
            aborted = true;
            break;
        }
        // The sent command decides, not the row; in IP mode this matches the expanded HTTP
        // request.
        if (command.toUpper().contains("LASTVALUES"))
            lastValues = answer;
    }
    --commandDepth_;
    if (!lastValues.isEmpty()) {
        MsNr = GetXMLAttribute("stationId", lastValues);
        const QString station = QStringLiteral("Station:  ") + FromAnsi(MsNr) + QStringLiteral("  /  ") +
                                FromAnsi(GetXMLAttribute("name", lastValues));
        // The station line goes right after the title with a blank line before it, and the whole
        // report is drawn again.
        reportLines.insert(1, {QString(), TReportStyle::Answer});
        reportLines.insert(2, {station, TReportStyle::Station});
        RenderReport(REDiag, reportLines);
        // A finished report opens at its top and a broken one at its break line.
        if (!aborted)
            REDiag->verticalScrollBar()->setValue(0);
        else
            ShowReportEnd();
    }
    // The configuration is read only after a complete run.
    if (!aborted) {
        // It holds the logger's passwords: owner-only before the first byte
        // comes. The download replaces it keeping that mode.
        const QString config = ReportConfigFileName();
        QString error;
        if (!CreateOwnerOnlyFile(config, error))
            DialogService().ShowMessage(LangText(TxtConfigNotPrivate) + QStringLiteral("\r\n") + config +
                                        QStringLiteral("\r\n") + error);
        else if (!KomObj->BrixConfigFileIO(config, 'R', ""))
            QFile::remove(config); // an empty file is no configuration to copy
    }
    // The break is cleared here, so the next command on the link is not cancelled.
    KomObj->OP1AbbruchFlag = false;
    SetControlsIdle();
    StatusBar1->clearMessage();
    // A link loss seen during the report also closes the window.
    CheckLineLost();
}

void TKorvoDiagnosisWindow::SaveDiagnosisReport()
{
    // RTF by default; the check box is shown only on the Expert tab.
    const bool rtf = ChkBoxRTF->isChecked();
    const QString caption = StoreDialogCaption(ButStore);
    const QString path = DialogService().SaveFileName(
        caption, QDir(ProgDir).filePath(ProposedLogName(MsNr, rtf ? ".RTF" : ".TXT")),
        rtf ? QStringLiteral("*.RTF") : QStringLiteral("*.TXT"));
    if (path.isEmpty())
        return;
    // The configuration copy is made only once the report itself was saved.
    if (!SaveLogFile(path, rtf ? ReportRtf(reportLines) : ReportText(reportLines)))
        return;
    QFile config(ReportConfigFileName());
    // The file is missing after a broken run or a failed download; the report then stays saved
    // without a copy.
    if (!config.open(QIODevice::ReadOnly)) {
        DialogService().ShowMessage(LangText(TxtNoConfigCopy));
        return;
    }
    // Saved beside the report under the same name with a BIN extension, readable and writable by
    // the owner only.
    SaveLogFile(ReplaceFileExt(path, QStringLiteral("BIN")), config.readAll(),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
