#pragma once
// Main window of TAVIK0.
#include "app/FrmLPBase.h"
#include "app/PrintTreeData.h"
#include "app/Volumes.h"
#include "common/IniFile.h"
#include "config/Configuration.h"
#include "config/SlotInfo.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QToolButton;
class TCoreGroupBoxes;
class TFuncObj;
class TSystemFunc;
class TSystemPageHost;
class THostExchangeServer;

class TFrmLP : public TFrmLPBase
{
    Q_OBJECT
public:
    explicit TFrmLP(QWidget* parent = nullptr);
    ~TFrmLP() override;

    // Start-up and shut-down (app/ProgramStart.cpp).
    void FormCreate();
    void FormShow();
    void FormClose();
    bool CloseHandlerRun = false;
    bool StartRefused = false; // a third instance that closes again at once
    // Start folders of the file dialogs, kept with the settings.
    QString ImExportDialogPath;

    // What the block pages ask of the program's window (a bare TFrmLPBase,
    // as tests stand it up, keeps the host's defaults).
    QString ImExportFolder() const override { return ImExportDialogPath; }
    void SetImExportFolder(const QString& folder) override { ImExportDialogPath = folder; }
    void SetPageHelpCtx(int context) override { SetMainFormHelpCtx(context); }
    int HostCustomerMode() const override { return CustomerMode; }
    void JumpToNode(TTreeNode* node) override { JumpToNewFuncTreeNode = node; }
    void StartModemTerminal() override;
    void ShowNewConfigVRQItem(bool visible) override;
    void MarkParamsChanged(bool config) override;
    QString ImExportTPX0DialogPath;
    QString FirmwarePath;
    QString TemplateImExportDialogPath;
    QLabel* LblDisplayOnlyMode = nullptr;

    // Group boxes of the core channel blocks, on the page panel.
    std::unique_ptr<TCoreGroupBoxes> CoreBoxes;

    // Hot keys.
    void FormKeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift);

    // Small menu commands (app/FrmLPMenuCommands.cpp). Most run one numbered
    // operation inside the window lock.
    void RunLockedOperation(int aktion);
    void MnuManualInputClick();
    void MnuPrintDeviceViewClick();
    void MnuDataReadClick();
    void MnuDataViewExportClick(bool fromDataRead = false);
    void MnuPhonebookClick();
    void MnuVoiceConfigClick();
    void MnuOptionsClick();
    void MnuHelpContentClick();
    void MnuHelpInfoClick();
    void MnuZAVHomepageClick();

    // Program code and data memory (app/FrmLPFirmware.cpp). The sender tells
    // the two program-code items apart.
    void MnuSpeicherLoeschenClick();
    void MnuProgramDownloadClick(QObject* sender);
    void MnuBiosTestDownloadBIOSClick();
    // True when the file's header fits the selected family; says why not.
    bool CheckFirmwareFileHeader(const QString& path);

    // The sensor tool (app/FrmLPSentrel.cpp).
    void MnuSentrelClick();
    // Newest executable file in the folder whose upper-cased name contains
    // the name upper-cased; empty when none.
    static QString FindNewestProgram(const QString& folder, const QString& name);
    // Starts a program detached; false with the reason when refused (tests replace it).
    std::function<bool(const QString& program, const QStringList& args, QString& error)> StartProgram;
    static bool StartDetached(const QString& program, const QStringList& args, QString& error);
    // The running executable's folder, searched after the program folder.
    QString ExecutableFolder;

    // Configuration files (app/FrmLPConfigFiles.cpp): Load and Save through
    // the configuration database, Import, and the three exports, told apart
    // by the sender.
    void ButLadenClick();
    void ButSpeichernClick();
    void MnuImportKonfigClick(QObject* sender);
    void MnuExportKonfigClick(QObject* sender);
    // Clock of the export file names, and the volumes offered to the USB
    // export in place of the mounted ones (tests).
    std::function<QDateTime()> ExportClock = [] { return QDateTime::currentDateTime(); };
    std::optional<TVolumeList> VolumesOverride;
    // Copies the file over the local file and reads it into the tree; a
    // file counted as saved leaves the change flags cleared. False when it
    // could not be read: the tree and the local file then stay as they were.
    bool ImportConfigFile(const QString& source, bool countsAsSaved);

    // Exchange with the data-management software and dropped files
    // (app/FrmLPExchange.cpp). The window's socket listens from the first
    // show on; WMCopyData answers one received record.
    void StartExchangeServer();
    quint32 WMCopyData(quint32 dwData, const QByteArray& message);
    void MnuExportKonfigJx3netClick();
    void MnuDateiClick();
    void WMDropFiles(const QStringList& paths);
    void ImportDroppedConfig(const QString& path);
    // A block template dropped on an IP logger's configuration.
    void ImportDroppedTemplate(const QString& path);
    // Template list (app/FrmLPTemplates.cpp), reloaded at start and after
    // every change: one file "<name>.XML" per entry in the data folder's
    // "Templates".
    QListWidget* ListBoxTemplate = nullptr;
    QLabel* LblTemplateHeadline = nullptr;
    QToolButton* ImageRefresh = nullptr;
    void RefreshTemplateList();
    static QString TemplateFolder();
    void LblTemplateHeadlineClick();
    bool CanSaveAsTemplate(QObject* source) const;
    bool ListBoxTemplateDragOver(QObject* source) const;
    // Saves the block selected in the tree (a channel with its blocks) as a new template.
    void ListBoxTemplateDragDrop(QObject* source, Qt::KeyboardModifiers keys);
    // Loads the selected template into TemplateFuncObj; false when it is missing.
    bool ListBoxTemplateStartDrag();
    void ListBoxTemplateDblClick();
    void ListBoxTemplateKeyDown(int key);
    void ListBoxTemplateMouseUp(Qt::KeyboardModifiers keys);
    // False when the user chose Cancel.
    bool ImportTemplateFile(const QString& path);
    void MnuTemplatesImportClick();
    void MnuTemplatesExportClick();
    // The production end test, looked for at the end of start-up: builds
    // "EndTestKonfig.BIN" from "EndtestKonfig.txt" and reports into
    // "EndtestErgebnis.txt" (app/FrmLPEndTest.cpp).
    void RunProductionEndTest();
    static QByteArray getProgVersion();
    // Logger menu commands: date and time, IP address, satellite transmitter operation.
    void MnuZeitGetSetClick();
    void MnuIPAddressGetClick();
    void MnuJUV1200OperationClick();
    // Open the IP set-up wizard on one of its paths, or bring the open one forward.
    void MnuWizardIPConnectionDeviceClick();
    void MnuWizardIPTransmissionServerClick();
    // Read the logger's configuration into the tree; program the tree into
    // the logger (app/FrmLPReadProgram.cpp).
    void ButEinlesenClick();
    void ButParametrierenClick();
    // After a Program: the station page and the bubbler page show the header
    // times of the file the logger received.
    void ShowProgrammedTimes();

    // Configuration file (app/FrmLPConfigBin.cpp). The encoding state and the
    // header times live in Config; these forward to it.
    TConfiguration Config;
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam);
    bool AddParamList(uint16_t Datentyp, const ParamVariant& Value);
    void AddLinkList(const TADDRINFO& info);
    // Builds the (cleared) function tree from the local file; false when the
    // file cannot be read, holds no block or is damaged.
    bool ReadConfigBin();
    TTreeNode* SuchNodeTyp(int32_t TypNr, int32_t InstanzNr);
    // Writes the local file from the tree after the checks and the user's
    // decisions; true when written (or up to date) and the satellite volume
    // check, when it ran, agreed. The second flag has no effect.
    bool WriteConfigBin(bool SkipWarningQuestion, bool unused = false);
    bool ZeitLastConfigAufLoggerZeit = false; // the last write renewed the time
    bool ZeitLastParamAufLoggerZeit = false;
    bool CheckMeteosatGoesTransmissionVolume(int Modus, int& MinIntervallX);

    // Plausibility check and its markers (app/FrmLPCheck.cpp); the checks
    // themselves are config/ConfigCheck.h and config/SlotInfo.h.
    void CheckConfiguration(QByteArray& ResultText);
    void CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText,
                           TTreeNode* ErrNode);
    QByteArray CheckSlotInfoCRC(TSlotInfoArray& SlotInfoData);
    QByteArray CheckSlotAssignment();

    // "BrixCnf.INI" of the program folder, from the show handler to the
    // close handler.
    std::unique_ptr<TIniFile> BrixIniFile;
    // A user-given name made usable as a file name.
    static QByteArray MakeWindowsName(const QByteArray& name);

    // Configuration printouts and exports (app/FrmLPPrintouts.cpp): the
    // print, text and XML items share one handler, told apart by the sender.
    void MnuPrintKlemmenplanClick(QObject* sender);
    void CollectVirtualSensorsAndActionChannelsForJx3XML();
    void MnuShowFlowDiagramClick();
    void MnuShowVirtualTerminalSensorListClick();
    void MnuExportKonfigExcelCSVClick();
    // The channel list of the tree as the CSV file holds it.
    static QByteArray ChannelListCSV(const TTreeNodes& tree);
    // One row of the printed terminal plan; row 0 surveys the card slots
    // (app/FrmLPTerminalPlan.cpp).
    void GetPrintTreeData(int KlemmenPtr, TPrintTreeDataRec& TreeDataRec, TSlotInfoArray& SlotInfoData);
    int32_t KX1kAnalogMessModeMerk = -1;
    // Korvo options the configuration written last uses (bit value 2: PLC).
    int32_t KX1kOptionsUsed = 0;

    // Whether a block type counts as a sensor (app/MainHelpers.h).
    bool IsSensorFuncTyp(int typ, const TFuncObj* block, int mode) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Hands the keys of the window's controls to FormKeyDown first, once per
    // press: a press travels from the widget it is sent to up through the
    // parents that leave it unaccepted, and only its first stop counts.
    class KeyPreviewFilter : public QObject
    {
    public:
        explicit KeyPreviewFilter(TFrmLP* window) : QObject(window), window_(window) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        TFrmLP* window_;
        const QEvent* travelling_ = nullptr; // the press handed on last
        QPointer<QWidget> reached_;          // the widget it reached last
        int handling_ = 0;                   // FormKeyDown runs (it may open a dialog)
    };
    void setUpMenuCommands();
    void switchToRs232();
    void runFirmwareOperation(int aktion, const QString& path);
    // Configuration files.
    static QString localConfigFile();
    // 0 when the bytes read into a configuration of the family their header
    // names; else the id of the message saying why not (6401, 429). Without
    // familyRequired a header naming no family is read as the selected family.
    static int configFileRefusal(const QByteArray& bytes, bool familyRequired);
    // The local file as it was before a read that may fail, and putting it back.
    struct TKeptLocalFile
    {
        bool existed = false;
        QByteArray bytes;
    };
    static TKeptLocalFile keepLocalFile();
    static void restoreLocalFile(const TKeptLocalFile& kept);
    // Puts the family a logger read started with back, with the window's set-up for it.
    void restoreFamily(const TFamilyFlags& family);
    static void restartIdleCountdown();
    void loadLocalConfigFile(bool countsAsSaved);
    void commitBasicOpPage();
    TSystemFunc* stationBlock();
    // Copies the local file to the target; a failure is reported and keeps the change flags.
    bool copyLocalConfigTo(const QString& target);
    void exportToUsbDrive();
    void exportToCommunicationManager();
    void exportToFile();
    void buildTemplateList();
    void connectLoggerCommands();

    bool shown_ = false;
    // The communication object, from the create handler to the close handler.
    std::unique_ptr<TKomObj> komObj_;
    std::unique_ptr<THostExchangeServer> exchangeServer_;
    // The station page's handlers (app/FrmLPStationPage.cpp).
    std::unique_ptr<TSystemPageHost> systemPageHost_;
};

extern TFrmLP* FrmLP;
