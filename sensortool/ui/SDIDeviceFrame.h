#pragma once
// The page of one sensor: its identification, its command definition and
// command model, its pictures and label, and the hosted chart and binary
// parameter pages.
#include "sensortool/model/CommandGroup.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/ui/SDI_MainForm.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QScrollArea;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TBinaryParameterFrame;
class TChartingFrame;
class TGlobalConnectionHandler;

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

private:
    // Builds the command model; a conversion error is reported and the
    // basic definition used instead.
    void BuildModel(const QByteArray& text);
    void DisplayPageControlChange(int index);

    TGlobalConnectionHandler* connection_ = nullptr;
    QPointer<TSDI_MainForm> mainForm_;
    QImage picture_;
    QString commandSource_;
};
