#pragma once
// The instantaneous and stored values window (operation 17): for every
// channel of the connected logger the last stored and the instantaneous
// value with their times, over HTTP pages, the IP family's text commands
// or the older loggers' block protocol.
#include "app/OnlineServices.h"
#include "operations/MomValues.h"

class QCheckBox;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;

// The service-mode check box, kept for the program run.
extern bool MomWithoutInstValues;

class TKomMomWindow : public TFrmKomMom
{
    Q_OBJECT
public:
    explicit TKomMomWindow(QWidget* owner);
    ~TKomMomWindow() override;

    QTimer* MyTimer = nullptr;
    QTableWidget* StrGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    QWidget* PanelBut = nullptr;
    QPushButton* ButRefresh = nullptr;
    QPushButton* ButEnde = nullptr;
    QPushButton* ButServiceSaveToFile = nullptr;
    QCheckBox* ChkBoxMOMohneInstValues = nullptr;

    // The table the grid shows.
    TMomTable Table;
    // The configuration whose channel names label the block-protocol rows:
    // the main window's function tree.
    const TTreeNodes* FunctionTree = nullptr;

    void UpdateGUI();
    void DisableButtons();
    void EnableButtons();
    void MyTimerTimer();
    void ButEndeClick();
    void StatusBarClick();
    void ButRefreshClick();
    void ButServiceSaveToFileClick();

    // True while a reading runs.
    bool Busy() const { return busy_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTable();
    void ReadIP();
    void ReadTextCommands(int measuringSeconds);
    void ReadBlockProtocol(int measuringSeconds);
    int MeasuringSeconds();
    QByteArray ChannelLabel(const QByteArray& station, const QByteArray& channel) const;
    void SetCaption(const QString& tail);

    bool busy_ = false;
};
