#pragma once
// The bubbler sensor's service window (operation 23): the sensor's status
// word, its switch settings, measuring period and firmware version through
// the logger's SDI-12 transparent mode; sets the measuring period and loads
// new sensor firmware through the logger's RS-485 pass-through. Its texts
// are English only.
#include "app/OnlineServices.h"
#include "operations/SDITransp.h"

#include <QByteArray>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;

// Size of a sensor firmware file.
constexpr qint64 VekFirmwareSize = 54016;

class TVekServiceWindow : public TFrmKomRUVVEKSDI12, public TSDITranspMonitor
{
    Q_OBJECT
public:
    explicit TVekServiceWindow(QWidget* owner);
    ~TVekServiceWindow() override;

    // The window while the operation shows it, else nullptr.
    static TVekServiceWindow* Shown();
    // A command sent or what came instead of an answer.
    void ShowStatus(const QByteArray& text) override;

    QPushButton* ButEnde = nullptr;
    QPushButton* ButRefresh = nullptr;
    QStatusBar* StatusBar = nullptr;
    QGroupBox* GroupBoxVerification = nullptr;
    // LblV1 .. LblV9 and their state labels LblV11 .. LblV91.
    QLabel* LblV[9] = {};
    QLabel* LblVState[9] = {};
    QGroupBox* GroupBoxSwitches = nullptr;
    QLabel* LblS4 = nullptr;
    QLabel* LblS56 = nullptr;
    QLabel* LblS7 = nullptr;
    QLabel* LblS8 = nullptr;
    QLabel* LblS41 = nullptr;
    QLabel* LblS561 = nullptr;
    QLabel* LblS71 = nullptr;
    QLabel* LblS81 = nullptr;
    QGroupBox* GroupBoxMeasPeriod = nullptr;
    QSpinBox* SpinEditMeasPeriod = nullptr;
    QLabel* LblMTs = nullptr;
    QPushButton* ButMeasPeriodSet = nullptr;
    QGroupBox* GroupBoxFirmware = nullptr;
    QLabel* LblFirmwareVersion = nullptr;
    QPushButton* ButFirmwareSet = nullptr;
    QTimer* MyTimer = nullptr;

    void DisableButtons();
    void EnableButtons();
    void MyTimerTimer();
    void ButEndeClick();
    void ButRefreshClick();
    void ButMeasPeriodSetClick();
    void ButFirmwareSetClick();
    // "Error" in bold red when word has the bit, else "ok".
    static void ShowStatusBit(QLabel* label, int word, int bit);
    // The switch labels for the switch bits of "OOC".
    void ShowSwitches(int bits);

    // True while a sensor exchange runs (the buttons are locked).
    bool Busy() const { return busy_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    // The period box holds a period read from the sensor or typed.
    bool MeasPeriodKnown() const;
    // After an exchange: the buttons back, a Cancel forgotten, a lost line
    // said once and the window closed.
    void EndExchange();
    // EndExchange after a refresh; a cancelled one says so.
    void EndRead();
    bool busy_ = false;
};
