#pragma once
// The page of one sensor: its identification, its command definition and
// command model, its pictures and label, and the hosted chart and binary
// parameter pages.
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/ui/SDI_MainForm.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QLabel;
class QScrollArea;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TBinaryParameterFrame;
class TChartingFrame;
class TGlobalConnectionHandler;
class TSubCommand;
class TWaitForm;

// One collapsible section of the page's left column: its panel, its button
// with two arrow pictures, and the box holder with the scroll box whose
// Content holds the rows. Open exactly when Holder is visible.
struct TDeviceSection
{
    QFrame* Panel = nullptr;
    QPushButton* Button = nullptr;
    QLabel* ArrowDown = nullptr;
    QLabel* ArrowUp = nullptr;
    QFrame* Holder = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QWidget* Content = nullptr;
};

// 0-9, A-Z, a-z.
bool IsSdi12AddressChar(QChar c);

class TSDIDeviceFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TSDIDeviceFrame(QWidget* parent = nullptr);
    ~TSDIDeviceFrame() override;

    // Not owned; either may be absent.
    void SetConnection(TGlobalConnectionHandler* connection) { connection_ = connection; }
    void SetMainForm(TSDI_MainForm* mainForm) { mainForm_ = mainForm; }

    QFrame* TitleAndStatusPanel = nullptr;
    QLabel* SmallDeviceImage = nullptr;
    QLabel* DeviceTypeLabel = nullptr;
    QScrollArea* MainPanelScrollBox = nullptr;
    QWidget* MenuPanel = nullptr;
    QFrame* SpacerPanel = nullptr;
    QFrame* ValuePanel = nullptr;
    QTabWidget* DisplayPageControl = nullptr;
    QWidget* ValueTabSheet = nullptr;
    QWidget* ChartTabSheet = nullptr;
    QWidget* BinaryTabSheet = nullptr;
    QTreeWidget* ValueListView = nullptr;
    QFrame* DetailPanel = nullptr;
    QLabel* EmptyImage = nullptr;
    QTimer* ServiceRequestTimer = nullptr;
    QLabel* ListViewExpandImage = nullptr;
    QLabel* ListViewCollapseImage = nullptr;
    QFrame* ListViewSpacerPanel = nullptr;
    QPushButton* StartCalibrationButton = nullptr;
    QPushButton* ClearListButton = nullptr;
    QPushButton* ExportToFileButton = nullptr;
    // Terminal section.
    QPlainTextEdit* QuickTerminalMemo = nullptr;
    QLineEdit* QuickTerminalEdit = nullptr;
    QCheckBox* TerminalAdressAutomaticCheckBox = nullptr;
    QCheckBox* UppercaseCheckBox = nullptr;
    QPushButton* SDICommandHelpButton = nullptr;
    // Firmware section.
    QLabel* ProgressPanel = nullptr;
    QProgressBar* FirmwareupdateProgressBar = nullptr;
    QLabel* FirmwareUpdateInformationPanel = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* BootloaderUpdateButton = nullptr;

    // The seven sections, in the order they are stacked.
    enum TSectionId {
        sBasic,
        sExtended,
        sService,
        sTerminal,
        sFirmware,
        sBinary,
        sCalibration,
        SectionCount
    };
    TDeviceSection Sections[SectionCount];
    TDeviceSection& Section(TSectionId id) { return Sections[id]; }

    QString DeviceType;
    QString Identification;
    QString Address;
    QString FirmwareText;
    int SDI12Version = 0;
    int CommandFileVariant = 0;
    bool FromOverrideFile = false;
    // The groups of the definition; BinaryGroups are the kind-5 ones.
    TCommandModel Model;
    TChartingFrame* ChartPage = nullptr;
    TBinaryParameterFrame* BinaryPage = nullptr;
    TChartingFrame* ChartFrameForKeys = nullptr;
    QStringList TerminalHistory;
    int HistoryWriteIndex = 0;
    int HistoryBrowseIndex = 0;
    bool TerminalBusy = false;
    int SRQCountdown = 0;
    QString SRQText;
    int BinaryRowTop = 0;

    void InitDevice(const TFoundDevicesRecord& record);
    void ApplyLanguage();
    void ForwardKeyToChart(int key, Qt::KeyboardModifiers shift);
    QImage GetDevicePicture() const { return picture_; }
    void BindConnectionStatusCallback();
    void StartCalibrationButtonClick();

    void ReadFirmwareVersion();
    void UpdateDeviceLabel();
    // The definition text for the page's type; empty for none.
    QByteArray ChooseCommandFile();
    void LoadDevicePicture();
    void CreateChartPage();
    void CreateBinaryPage();
    // Where the definition came from (resource name or override file).
    const QString& CommandSource() const { return commandSource_; }

    // Section building (in InitDevice's order) and layout.
    void BuildSections();
    void BuildCommandPanels(TDeviceSection& section, TCommandGroup* group);
    // Headers over the Get and Set columns (grid columns) of the row sections.
    void AddColumnHeaders(int getColumn, int setColumn);
    // Column widths from the header captions, then the section column's width.
    void FitCommandColumns();
    void FitSectionColumn();
    // One row per binary group; on a Brixomat or Zelvane connection the
    // groups are dropped.
    void BuildBinaryCommands();
    void AddBinaryCommandRow(TCommandGroup* group);
    void EnlargeMenuItem(QFrame* holder, QAbstractButton* button);
    void MinimizeMenuItem(QFrame* holder, QAbstractButton* button);
    void CollapseAllSections();
    void SectionButtonClick(TSectionId id);
    void ApplyServiceMode();
    void StackSectionPanels();
    void FrameResize();
    void ListViewExpandImageClick();
    // Section heights taken while a section opens or closes (tests).
    QList<int> SectionHeightSteps;

    // Running commands from the rows and showing their answers.
    void CommandButtonClick(QAbstractButton* button);
    void GetCheckBoxClick(QAbstractButton* box);
    void SetCheckBoxClick(QAbstractButton* box);
    void HandleAllCommandButtonClick(QAbstractButton* button);
    // One measurement; the chart calls it with false, false.
    bool RunMeasurement(TSubCommand* sub, quint8 commandType, bool withMetadata, bool showInList);
    // One value exchange; the answer, empty when nothing was sent.
    QByteArray RunValueCommand(TSubCommand* sub);
    // PREFIX plus the parameters entered, or "ERROR" when the entry was cancelled.
    QByteArray BuildCommandString(TSubCommand* sub);
    void ShowValueAnswer(const QByteArray& answer, TSubCommand* sub, const QByteArray& sentText);
    void ShowMeasurementValues(TSubCommand* sub, const QByteArray& sentText);
    void InsertValueRow(int index, const QString& name, const QByteArray& info, const QString& display,
                        const QString& raw);
    void InsertSeparatorRow();
    void InsertTimeRow();
    void InsertCommandRow(const QByteArray& sentText);
    void BinaryCommandButtonClick(QAbstractButton* button);
    void ClearListButtonClick();
    void ExportToFileButtonClick();

    // Terminal and the watch for a typed measurement's service request.
    void SendTerminalLine();
    void HistoryBack();
    void HistoryForward();
    void DiscardKeyMessages();
    void ServiceRequestTimerTimer();

    // Firmware update.
    void RunFirmwareUpdate(TCommand* command, bool bootloader);
    void ShowFirmwareInfo(const QString& text, const QColor& colour);
    void TransferProgress(quint8 kind, const QString& text, qint32 value, const QString& caption);
    void UpdateButtonClick();
    void BootloaderUpdateButtonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildValueListControls();
    void BuildTerminalControls();
    void BuildFirmwareControls();
    void ConnectRowControls(TCommand& command);
    void SyncRowBoxes(QAbstractButton* box, bool getChanged);
    void RunFromUpdateButtons(bool bootloader);
    TCommand* FindRowCommand(const QObject* control, bool withFirmware) const;
    void RunSubCommand(TCommand& command, TSubCommand* sub);
    void WaitForInterval(int seconds);
    // A wait window owned by the page, placed over the section column.
    std::unique_ptr<TWaitForm> MakeWaitDialog(int seconds, const QString& caption, const QString& title,
                                              const QString& cancelCaption);
    void TerminalLine(const QString& text);
    void LogLine(const QString& text);
    void ShowFirmwareStep(const QString& text, const QColor& colour);

    // Builds the command model; a conversion error is reported and the
    // basic definition used instead.
    void BuildModel(const QByteArray& text);
    void DisplayPageControlChange(int index);

    TGlobalConnectionHandler* connection_ = nullptr;
    QPointer<TSDI_MainForm> mainForm_;
    QImage picture_;
    QString commandSource_;
};
