#pragma once
// Main window of Sentrel: start-up (language, command line, settings.ini),
// the start screen with the four connection tiles, the bus scan, one tab per
// sensor, the log view, the status bar and the adapter watch.
#include "sensortool/model/MainWindowLink.h"
#include "sensortool/model/SdiGlobal.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TLogFile;
class TSDIDeviceFrame;
class ZAV_TTNTPanel;

// Where the sensor tool keeps its "registry" (the language offset).
QString SensorToolRegistryFile();
inline constexpr const char* SensorToolLanguageKey = "Software/Zav-Tellmora/Sentrel/Language";

// The command line: exactly four arguments, else nothing is set. Port and
// baud of a logger family must be whole numbers and the port 0 to 64, else
// the command line is void; false with the reason in error then.
bool ParseSensorToolCommandLine(const QStringList& arguments, QString& error);
// One letter "A" to "Z" as it stands; anything else gives "A" (the letter
// goes into logger commands).
QString CheckedTerminalLetter(const QString& letter, bool& valid);

class TSDI_MainForm : public QMainWindow, public TSensorMainWindow
{
    Q_OBJECT
public:
    // arguments: the command line without the program's name.
    explicit TSDI_MainForm(QWidget* parent = nullptr, const QStringList& arguments = {});
    ~TSDI_MainForm() override;

    enum TConnectionTile { tileUSB, tileBrixomat, tileZelvane, tileKorvo, TileCount };

    // Controls the logic refers to.
    QTabWidget* MainPageControl = nullptr;
    QFrame* ScanInfoPanel = nullptr;
    QFrame* TopPanel = nullptr;
    QLabel* TileImages[TileCount] = {};
    QLabel* BottomImage = nullptr;
    QFrame* ScanProgressPanel = nullptr;
    QLabel* ScanProgessLabel = nullptr;
    QFrame* LoggingPanel = nullptr;
    QLabel* LoggingLabel = nullptr;
    QPlainTextEdit* LoggingMemo = nullptr;
    QFrame* OptionPanels[TileCount] = {};
    QPushButton* USBOKButton = nullptr;
    QComboBox* BrixomatComPortComboBox = nullptr;
    QComboBox* BrixomatBaudRateComboBox = nullptr;
    QComboBox* BrixomatClampComboBox = nullptr;
    QPushButton* BrixomatOKButton = nullptr;
    QComboBox* ZelvaneComPortComboBox = nullptr;
    QComboBox* ZelvaneBaudRateComboBox = nullptr;
    QPushButton* ZelvaneOKButton = nullptr;
    QComboBox* KorvoComportComboBox = nullptr;
    QComboBox* KorvoBaudRateComboBox = nullptr;
    QCheckBox* KorvoUSBCommCheckBox = nullptr;
    QPushButton* KorvoOKButton = nullptr;
    QLabel* StatusPanels[4] = {};
    QTimer* StartUSBFormTimer = nullptr;
    QTimer* USBisDeviceConnectedTimer = nullptr;
    QTimer* Repainttimer = nullptr;
    QTimer* OvercurrentTimer = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* Refresh1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* ListenerMenuItem = nullptr;
    QAction* EasyUseModeFlag = nullptr;
    QAction* SDI12FirstRadioItemMenu = nullptr;
    QAction* RS485FirstRadioItemMenu = nullptr;
    QAction* oggleSDI12Flag = nullptr;
    QAction* RawFirmwareUpdateItem = nullptr;
    QAction* Info1 = nullptr;
    QAction* Help1 = nullptr;
    // The four tiles while the start screen is shown.
    QPointer<ZAV_TTNTPanel> ConnectionPanels[TileCount];

    qint32 ConnectionType = 0;
    qint32 BaudRate = -1;
    qint32 ComPort = -1;
    QString TerminalLetter = QStringLiteral("A");
    QString StartAddress = QStringLiteral("0");
    QString EndAddress = QStringLiteral("0");
    QList<QPointer<QWidget>> DeviceTabs;
    QString ProductVersion;
    QString ConnectionText;
    QPointer<TSDIDeviceFrame> ActiveDeviceFrame;
    QColor StatusNormalColor;
    QColor StatusBrushColor;
    QColor StatusFontColor;
    bool OvercurrentShown = false;
    int BlinkCounter = 0;

    // The model's main-window interface.
    void LogLine(const QString& text) override;
    void LogSent(const QString& text) override;
    void LogReceived(const QString& text) override;
    void ShowStatusText(const QString& text) override;
    void ShowScanProgress(const QString& text) override;
    bool ScanProgressVisible() const override;
    void SetScanProgressVisible(bool visible) override;
    void SetStatusPanelText(int panel, const QString& text) override;
    TLogFile* LogFile() override { return logFile_.get(); }
    std::unique_ptr<TSensorWaitWindow> CreateWaitWindow() override;

    void EnableAllMenus();
    bool ScanForDevices();
    void CreateDeviceTabs();
    void UpdateModeDisplay();
    qint32 QueryCommandFileVariant(const TFoundDevicesRecord& record);

    void InitLanguage();
    bool ReadLanguageFromRegistry();
    void Relabel();
    static QString TileCaption(int tile);
    void ReadSettings();
    void WriteSettings();
    QString SettingsFile() const;

    void BuildConnectionPanels();
    void FreeConnectionPanels();
    void HideOptionsPanels();
    void TileClick(TConnectionTile tile);
    void KorvoUSBCommCheckBoxClick();
    void USBOKButtonClick();
    void BrixomatOKButtonClick();
    void ZelvaneOKButtonClick();
    void KorvoOKButtonClick();
    void UseUSBDevice();
    void UseBrixomatDevice();
    void UseZelvaneDevice();
    void UseKorvoDevice();

    void StartUSBFormTimerTimer();
    void USBisDeviceConnectedTimerTimer();
    void OvercurrentTimerTimer();
    void RepainttimerTimer();
    void SetOvercurrent(bool on);
    void MainPageControlChange(int index);
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void RefreshClick();
    void ToggleSDI12Click();
    void RawFirmwareUpdateClick();
    void ShowListener();
    void ShowInfo();
    // The help file of the current language; empty for none.
    QString HelpFile() const;
    void ShowHelp();
    void ToggleLogView();
    void FormResize();
    // The device pages of every tab.
    QList<TSDIDeviceFrame*> DeviceFrames() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildStartScreen();
    void BuildStatusBar();
    void BuildLogPanel();
    QFrame* BuildOptionPanel(TConnectionTile tile, int titleTag);
    void ShowOptionsPanel(TConnectionTile tile);
    void ChooseConnection(qint32 type, const QString& letter, qint32 baud, qint32 port);
    void Connect(QPushButton* button);
    void ShowDeviceFace();
    void BackToStartScreen();
    void FreeDeviceTabs();
    void AddDeviceTab(const QString& name, const QString& caption, const TFoundDevicesRecord& record);
    void BindActiveFrame(TSDIDeviceFrame* frame);
    QString ConnectionNamePart(bool fromAdapter) const;
    // A line of the connection is open: only then does the status bar claim it.
    bool LineOpen() const;
    // After the line closed: the status bar no longer shows the claim.
    void ForgetConnectionClaim();
    void PaintStatusPanel();
    void ApplyCaption();
    void PlaceOptionRows();

    std::unique_ptr<TLogFile> logFile_;
    // The captioned rows of the connection options: label and its control.
    QList<std::pair<QLabel*, QWidget*>> optionRows_;
    QWidget* central_ = nullptr;
    bool shownOnce_ = false;
    TSensorMainWindow* previousMainWindow_ = nullptr;
};
