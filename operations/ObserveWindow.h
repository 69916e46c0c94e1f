#pragma once
// The observer window (operation 16): the instantaneous values of the
// channels the logger offers for observation, and observed values entered
// by the user that the logger stores, plain or with value change.
#include "app/OnlineServices.h"
#include "operations/ObserverConfig.h"

#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTimer;

// One row of the window.
struct TObsChannel
{
    QByteArray Nr;
    QLabel* LblNrName = nullptr;
    QLabel* LblDim = nullptr;
    bool NoMomValue = false;
    QLabel* LblMomValue = nullptr;
    QLineEdit* EditValue = nullptr;
    bool ValueChanges = false;
    QLabel* LblValueChanges = nullptr;
    bool IsUnipolar = false;
    int KommaPos = 0;
};

class TObserveWindow : public TFrmObserve
{
    Q_OBJECT
public:
    explicit TObserveWindow(QWidget* owner);
    ~TObserveWindow() override;

    QTimer* MyTimer = nullptr;
    QFrame* PanelTop = nullptr;
    QLabel* LblMs = nullptr;
    QLabel* LblPower = nullptr;
    QLabel* LblDateTime = nullptr;
    QFrame* PanelBot = nullptr;
    QLabel* LblSsXch = nullptr;
    QPushButton* ButStore = nullptr;
    QPushButton* ButRefresh = nullptr;
    QCheckBox* ChkBoxAutoRead = nullptr;
    QPushButton* ButEnde = nullptr;
    QStatusBar* MyStatusBar = nullptr;
    QScrollArea* ScrollBoxSs = nullptr;
    // Timer ticks until the next automatic reading; 0: none.
    int MyAutoCounter = 0;
    std::vector<TObsChannel> ObsArray;

    void MyTimerTimer();
    void ChkBoxAutoReadClick();
    void ButEndeClick();
    void ButRefreshClick();
    void ButStoreClick();
    void ObsEditChange();
    void ObsEditExit(int row);

    void LockButtons();
    void UpdateButtons();
    bool ValidateEntry(int row);
    void SendObservedValue(int row);

    bool Busy() const { return busy_; }
    // The station labels and a row per channel of the configuration.
    void ShowConfig(const TObsConfig& config);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddChannelRow(const TObsChannelConfig& config);
    void ReadIP();
    void ReadBlockProtocol();
    void StoreBlockProtocol();
    bool IsIP() const;
    QByteArray Placeholder(const TObsChannel& row) const;
    void SetBusyCursor(bool on);

    QWidget* rows_ = nullptr;
    bool busy_ = false;
};
