#pragma once
// The logger clock window (operation 1): the logger's clock beside the
// PC's, and the logger's clock set. While the PC keeps daylight-saving time
// the proposed time is corrected back to standard time.
#include "app/OnlineServices.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimer;

class TDateTimeWindow : public TFrmDateTime
{
    Q_OBJECT
public:
    explicit TDateTimeWindow(QWidget* owner);
    ~TDateTimeWindow() override;

    // The PC clock and the time zone it is shown in; tests put in their own.
    std::function<QDateTime()> PCClock = [] { return QDateTime::currentDateTimeUtc(); };
    QTimeZone Zone = QTimeZone::systemTimeZone();

    bool SetDTEditing = false;
    bool DTRefreshTimerEnabled = false;
    int SommerzeitKorrekturMinuten = 0;

    QLabel* LblSetDTBrixZel = nullptr;
    QLabel* LblSetDTBrixZelZeit = nullptr;
    QLabel* LblSetDTPCZeitLbl = nullptr;
    QLabel* LblSetDTPCZeit = nullptr;
    QDateEdit* DateTimePickerSetDTDate = nullptr;
    QTimeEdit* DateTimePickerSetDTTime = nullptr;
    QCheckBox* ChkBoxSetDTwithPCTime = nullptr;
    QPushButton* ButRefresh = nullptr;
    QPushButton* ButSetDT = nullptr;
    QPushButton* ButEnde = nullptr;
    QTimer* MyTimer = nullptr;

    void MyTimerTimer();
    void ButRefreshClick();
    void ButSetDTClick();
    void ButEndeClick();
    void DateTimePickerSetDTClick();
    void SetClockBusy();
    void SetClockIdle();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The PC's local time now, in Zone.
    QDateTime PCNow() const;
    // The daylight-saving correction in force at that time, in minutes.
    int DaylightCorrection(const QDateTime& utc) const;
    void SetPickers(const QDateTime& local);
    bool busy_ = false;
};
