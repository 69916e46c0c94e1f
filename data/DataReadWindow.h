#pragma once
// The stored-data read-out window (operation 30): identifies the logger,
// lists its sensors, proposes a period and reads the checked sensors into
// raw-data files.
#include "app/DataServices.h"

#include <QByteArray>

class QCheckBox;
class TIniFile;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTimeEdit;

// Connects the picker rule of both read-out windows: a start date after the
// end date moves the end date, an end date before the start date the start
// date, and on one day a start time after the end time moves the other time.
void KeepPeriodOrdered(QDateEdit* dateStart, QTimeEdit* timeStart, QDateEdit* dateEnd, QTimeEdit* timeEnd);

class TDataReadWindow : public TFrmKomDataRead
{
    Q_OBJECT
public:
    explicit TDataReadWindow(QWidget* owner);

    // Identifies the logger before the window shows; a failure shows its
    // message and the window does not open.
    int exec() override;
    bool FormShow();
    void SetTexts();
    bool ReadDeviceInfo();
    double LastReadDate() const;
    void ButReadClick();
    void UpdateReadButton();
    void ButCheckAllSsClick();
    void ButDataManagementClick();
    void ButEndeBreakClick();
    void ChkBoxZMLDataformatClick();

    // Every wait of the exchanges is divided by this (1 in the program).
    int WaitDivisor = 1;
    // Where LastRead is kept; nullptr: the main window's ini file.
    TIniFile* LastReadIni = nullptr;

    QGroupBox* GrpBoxDataRead = nullptr;
    QListWidget* CheckListBoxSensors = nullptr;
    QPushButton* ButCheckAllSs = nullptr;
    QLabel* LblVonBis = nullptr;
    QLabel* LblStartDate = nullptr;
    QLabel* LblEndDate = nullptr;
    QDateEdit* DatePickerStart = nullptr;
    QTimeEdit* TimePickerStart = nullptr;
    QDateEdit* DatePickerEnd = nullptr;
    QTimeEdit* TimePickerEnd = nullptr;
    QCheckBox* ChkBoxAllData = nullptr;
    QCheckBox* ChkBoxAllINFO = nullptr;
    QCheckBox* ChkBoxZMLDataformat = nullptr;
    QCheckBox* ChkBoxZMLTransmitInfoData = nullptr;
    QPushButton* ButRead = nullptr;
    QPushButton* ButEndeBreak = nullptr;
    QPushButton* ButDataManagement = nullptr;
    QStatusBar* StatusBar = nullptr;
    // The status line inside StatusBar: long requests and file names wrap
    // onto further lines in the narrow window instead of being cut.
    QLabel* LblStatusLine = nullptr;
    void ShowStatusLine(const QString& text);

    QByteArray MsNr;
    QByteArray MsName;
    bool IsMyZelvane = false, IsMyKX1k = false, IsMyKX0k5 = false;
    double EndDatumGelesen = -9999999;

private:
    void Lock(bool withCancel);
    void Unlock();
    bool ReadDeviceInfoIP();
    bool ReadDeviceInfoOP1();
    void ApplyLastRead(bool keepTime);
    double PickerValue(bool start) const;
    TIniFile* Ini() const;
    bool reading_ = false;
    bool deviceQueryFailed_ = false; // shown already: the opening ends at once
    bool chkZMLEnabled_ = false, chkInfoEnabled_ = false;
};
