#pragma once
// The diagnosis window of the IP logger (operation 27): identity, clock,
// supply, errors, slots, modem and IP settings, the logger's task logs,
// communication statistics, dumps, events and values, read over the open
// link page by page through DiagCommand.
#include "app/OnlineServices.h"
#include "common/AnsiStrings.h"
#include "operations/DiagLogFile.h"
#include "operations/DiagReport.h"

#include <QByteArray>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class TKomObj;

class TKorvoDiagnosisWindow : public TFrmKorvoDiagnosis
{
    Q_OBJECT
public:
    explicit TKorvoDiagnosisWindow(QWidget* owner);
    ~TKorvoDiagnosisWindow() override;

    // One task-log page: its lists, its task drop-down and its info list.
    struct TInfoPage
    {
        QWidget* Sheet = nullptr;
        QListWidget* ErrorsListBox = nullptr;
        QListWidget* FullListBox = nullptr;
        QComboBox* TaskComboBox = nullptr;
        TAnsiStringList* InfoList = nullptr;
        QByteArray Command; // empty: the page is filled from files (merge)
    };

    QByteArray MsNr;
    QByteArray yearStr;
    QByteArray filterTaskNr;
    TAnsiStringList connectionInfoList, communicationInfoList, serverInfoList, maintenanceInfoList,
        httpInfoList, ftpInfoList, mergeInfoList;
    bool initialLoadDone = false;

    QTabWidget* PageControl = nullptr;
    QWidget* GeneralTabSheet = nullptr;
    QLabel *DeviceTypeLabel = nullptr, *FirmwareVersionLabel = nullptr, *OptionsLabel = nullptr,
           *LoggertimeLabel = nullptr, *BatteryVoltageLabel = nullptr, *TemperatureLabel = nullptr,
           *MacAdrLabel = nullptr, *SerialLabel = nullptr;
    QPlainTextEdit* ErrorsMemo = nullptr;
    QPlainTextEdit* EventsOverviewMemo = nullptr;
    QTabWidget* GeneralPageControl = nullptr;
    QWidget *SlotsTabSheet = nullptr, *ModemStatusTabSheet = nullptr, *IPConfigTabSheet = nullptr;
    QPlainTextEdit *SlotMemo = nullptr, *ModemStatusMemo = nullptr, *IPConfigMemo = nullptr;

    QWidget* DetailsTabSheet = nullptr;
    QTabWidget* DetailsPageControl = nullptr;
    TInfoPage Connection, Communication, WebServer, Maintenance, HTTP, FTP, Merge;
    QListWidget* HTTPErrorsListBox = nullptr; // = HTTP.ErrorsListBox
    QWidget* CommStatsTabSheet = nullptr;
    QListWidget *CommStatsListBox = nullptr, *CommStatsFullListBox = nullptr;
    QWidget* DumpTabSheet = nullptr;
    QPushButton *MemDumpButton = nullptr, *ObjDumpButton = nullptr;
    QPlainTextEdit *MemDumpMemo = nullptr, *ObjDumpMemo = nullptr;
    QWidget* EventsTabSheet = nullptr;
    QPlainTextEdit* EventsMemo = nullptr;
    QWidget* ValuesTabSheet = nullptr;
    QPushButton *LastValuesButton = nullptr, *InstValuesButton = nullptr;
    QPlainTextEdit* ValuesMemo = nullptr;
    QWidget* MergeTabSheet = nullptr;
    QListWidget* MergeCheckListBox = nullptr;
    QPushButton* MergeButton = nullptr;
    QWidget* ExpertTabSheet = nullptr;
    QTextEdit* REDiag = nullptr;

    QPushButton *ButRefresh = nullptr, *ButStore = nullptr, *FullDiagnosisButton = nullptr,
                *ButEnde = nullptr;
    QCheckBox* ChkBoxRTF = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* MnuFile = nullptr;
    QAction *MnuLoad = nullptr, *MnuSave = nullptr;
    QTimer* StartupTimer = nullptr;

    // The full diagnosis report behind Refresh on its page; set by the report.
    std::function<void()> FullDiagnosisReport;

    // ---- readers ----
    void FetchGeneralInfo();
    void RefreshGeneralPage();
    void FetchModemStatus();
    void FetchIPConfig();
    void FetchEventsOverview();
    void FetchConnectionInfo() { FetchInfoPage(Connection); }
    void FetchCommunicationInfo() { FetchInfoPage(Communication); }
    void FetchWebServerInfo() { FetchInfoPage(WebServer); }
    void FetchMaintenanceInfo() { FetchInfoPage(Maintenance); }
    void FetchHTTPInfo() { FetchInfoPage(HTTP); }
    void FetchFTPInfo() { FetchInfoPage(FTP); }
    void FetchCommStats();
    void FetchEvents();
    void MemDumpButtonClick();
    void ObjDumpButtonClick();
    void LastValuesButtonClick();
    void InstValuesButtonClick();

    // ---- answer parsers on the window's controls ----
    void ParseDeviceAnswer(const QByteArray& answer);
    void ParseStatusAttributes(const QByteArray& answer);
    void ParseInfoAnswer(const QByteArray& text, bool stored, TInfoPage& page);
    void FillInfoListBoxes(const TAnsiStringList& info, QListWidget* errorsListBox, QListWidget* fullListBox);
    void ShowCommStats(const QByteArray& text);
    // The page whose lists these are.
    TInfoPage* InfoPageOf(QWidget* control);

    // ---- user actions ----
    void StartupTimerTimer();
    void PageControlChange();
    void DetailsPageControlChange();
    void GeneralPageControlChange();
    void TaskComboBoxSelect(TInfoPage& page);
    void ErrorsListBoxDblClick(TInfoPage& page);
    void HTTPErrorsListBoxClick();
    void ButRefreshClick();
    void FullDiagnosisButtonClick();
    void ButEndeClick();
    // The window's least size: what its tab rows and pages need.
    void FitToTabs();
    void ToggleMemoryPage();

    // ---- log file and merge ----
    // What the window shows, as the sections of a diagnosis log.
    TDiagLogSections DiagLogSections() const;
    // Fills the window from a loaded log; missing sections empty their controls.
    void ShowDiagLogSections(const TDiagLogSections& sections);
    void SaveDiagnosisLog();
    void ButStoreClick();
    void SaveMenuItemClick();
    void LoadDiagnosisLog();
    void LoadMenuItemClick() { LoadDiagnosisLog(); }
    void FetchMissingInfo();
    void HTTPMergeButtonClick();
    void MergeCheckListBoxKeyDown(QKeyEvent* event);
    // The page log of the page in front.
    TDiagLogPage FrontLogPage() const;

    // ---- full diagnosis report ----
    void ButRefreshClick_old();
    void AppendReportLine(const QString& text, TReportStyle style);
    // Scrolls the full report to its last line.
    void ShowReportEnd();
    // Saves the report as RTF or text with the configuration it read beside it.
    void SaveDiagnosisReport();
    // The configuration the last complete report read; the main window's
    // work file stays untouched.
    static QString ReportConfigFileName();
    QList<TReportLine> reportLines;

    void SetControlsBusy();
    void SetControlsIdle();

    // One command over the open link (empty without one).
    QByteArray Command(const QByteArray& command, bool mapToSerial = true);
    // A command waits for its answer (and lets the user's clicks through).
    bool CommandRunning() const { return commandDepth_ > 0; }
    // The serial line was lost: said once, the window closes and the
    // operation ends.
    bool LineLost() const { return lineLost_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FetchInfoPage(TInfoPage& page);
    // The task-log page in front of the Details page, or nullptr.
    TInfoPage* FrontInfoPage();
    void UpdateRefreshVisible();
    void ShowMemoText(QPlainTextEdit* memo, const QByteArray& command, bool mapToSerial = true);
    // Brings a page to the front without running the change handlers.
    void ShowPageQuietly(QTabWidget* tabs, QWidget* page);
    // Notices a lost line after an exchange; true when it is gone.
    bool CheckLineLost();
    bool quiet_ = false;
    bool lineLost_ = false;
    // Closed while a command waited: the rest of that read sends nothing.
    bool closed_ = false;
    bool busyCursor_ = false;
    int commandDepth_ = 0;
};
