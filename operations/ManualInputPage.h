#pragma once
// The manual-values page: up to six manual sensors described in
// "MANUALSENSOR.INI", each value checked against its sensor's limits and
// stored into the logger in one block-protocol exchange; in service mode
// the INI file is edited in place.
#include "app/OnlineServices.h"
#include "common/IniFile.h"

#include <QMap>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TManualInputPage : public TFrameManualInput
{
    Q_OBJECT
public:
    explicit TManualInputPage(QWidget* owner);
    ~TManualInputPage() override;

    static constexpr int Rows = 6;

    void LoadIni();
    // The row's value checked and formatted into the edit; false when out of
    // the sensor's limits (the user was told).
    bool CheckValue(int row, QByteArray& text);
    void ButStoreClick();
    void ManualInput_SendData() override;
    void ButEditIniFileClick();

    QGroupBox* GrpBoxManualInput = nullptr;
    QLabel* LblCustom = nullptr;
    QLabel* LblW[Rows] = {};
    QLineEdit* EditW[Rows] = {};
    QLabel* LblDateTime = nullptr;
    QPushButton* ButStore = nullptr;
    QPushButton* ButEditIniFile = nullptr;
    QPlainTextEdit* MemoEditIni = nullptr;

    QByteArray W[Rows];
    QDateTime WDT;
    bool EditIni = false;
    // The sensor line of each shown row (rows from 0).
    QMap<int, QByteArray> SsList;

private:
    QString iniPath_;
    std::unique_ptr<TIniFile> IniFile;
};

// Puts the page on the main window in place of the plain one.
void InstallManualInputPage();
