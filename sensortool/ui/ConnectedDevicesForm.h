#pragma once
// The bus-scan dialog: lists the adapters (or the logger), scans a chosen
// address range on one bus or opens a standard sensor without a scan. The
// scan itself is TBusScan; this window shows it.
#include "sensortool/model/BusScan.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

// F3 steps German, English, French, Spanish and back; a Chinese offset
// goes to German.
int NextSensorToolLanguage(int offset);

class TConnectedDevicesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TConnectedDevicesForm(QWidget* owner = nullptr);

    QLabel* TitlePanel = nullptr;
    QComboBox* StartAddressComboBox = nullptr;
    QComboBox* StopAddressComboBox = nullptr;
    QPushButton* SDI12ScanButton = nullptr;
    QPushButton* RS485ScanButton = nullptr;
    QPushButton* StandardCommandButton = nullptr;
    QProgressBar* ScanProgressBar = nullptr;
    QTreeWidget* USBDeviceListview = nullptr;
    QTreeWidget* SDIDevicesListview = nullptr;
    QTimer* USBDevicesSearchTimer = nullptr;

    TBusScan Scan;
    bool ClosedByProgram = false;
    bool ClosedByUser = false;
    // Runs after Ctrl+Alt+D/S switched the service mode (the main window's display).
    std::function<void()> ServiceModeChanged;

    void SetEasyUseMode(bool on) { Scan.EasyUseMode = on; }
    int DetectDevices(qint32 connectionType, qint32 baudRate, const QString& terminalLetter, qint32 comPort);
    bool DevicesFound() const { return Scan.DevicesFound; }
    void SetAddressRange(const QString& startAddress, const QString& endAddress);
    void GetAddressRange(QString& startAddress, QString& endAddress) const;
    bool OpenSelectedAdapter(const QString& serialNumber);
    // The serial number of the adapter list's current row; empty for none.
    QString CurrentRowSerial() const;

    void RefreshAdapterList();
    void ScanButtonClick(QPushButton* button);
    void StandardCommandButtonClick();
    void StartAddressComboBoxChange();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Translate();
    void SetCaption();
    void ShowAdapterList();
    void ShowSensorList();
    void AdapterRowChanged();
    void LayoutColumns();
    void EndByProgram();

    bool inRowChange_ = false;
    // An address-range scan holds the connection.
    bool scanning_ = false;
    // The user closed the dialog while the scan ran: it stops at its next
    // address and the connection is closed after it.
    bool closedDuringScan_ = false;
};
