#pragma once
// The page of the SDI-12 master input (blocks/measurement/SsSDIMasterFunc.h)
// in the layout of the selected family: eight fixed value rows (with the
// bubbler settings on the bubbler logger), or on the Korvo loggers a
// growing value list that is built 500 ms after the page opens.
#include "blocks/measurement/SensorPage.h"

#include <QVector>

class QTimer;

// One row of the Korvo value list.
struct TValueVKlemme
{
    QSpinBox* SpinEditValueNr = nullptr;
    QComboBox* CombBoxVirtKlNr = nullptr;
};
using TValueVKlemmeArray = QVector<TValueVKlemme>;

class TFrameSDIMaster : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSDIMaster(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsSDIMaster = nullptr;
    QComboBox* CmbBoxSsSDIMasterKlemme = nullptr;
    QLabel* LblSDIMasterKlemmeText = nullptr;
    QComboBox* CmbBoxSsSDIMasterSlaveAdr = nullptr;
    QComboBox* CmbBoxSsSDIMasterMessMode = nullptr;
    QCheckBox* ChkBoxConcurrentMode = nullptr;
    QCheckBox* ChkBoxSsMomWert = nullptr;

    QSpinBox* SpinEditSsSDIMasterValNo[10] = {};            // 2 .. 9
    QComboBox* CmbBoxSsSDIMasterVirtKlemmeNrValNo[10] = {}; // 2 .. 9
    QLabel* LblSDIMasterVEKWTVal = nullptr;
    QLabel* LblSDIMasterVEKWDVal = nullptr;
    QLabel* LblSDIMasterVEKGKVal = nullptr;
    QLabel* LblSDIMasterVEKPurge = nullptr;

    QPushButton* ButPlus = nullptr;
    QLineEdit* EditSDIValueMax = nullptr;
    QLineEdit* EditSDIValueMin = nullptr;
    QComboBox* CmbBoxVKlValNo2X = nullptr;
    QTimer* TimerShowall = nullptr;
    TValueVKlemmeArray ValVKlArray;

    // Handlers; sender nullptr when the block runs them while it fills the page.
    void ChkBoxConcurrentModeClick(QObject* sender);
    void ButPlusClick();
    void CmbBoxVKlValNo2XChange(QObject* sender);
    void ButSDIMasterServiceModeChangeClick();
    void TimerShowallTimer();

    // Appends a row showing a value number and a virtual terminal.
    void AddValueRow(int valueNr, int virtKlemme);
    // Back to the first row alone.
    void RemoveAddedRows();
    // The virtual terminal of a row's list; 0 for "---".
    static int RowVirtKlemme(const TValueVKlemme& row);
    // Shows the range edits when asked to or when a limit is not its default.
    void ShowRangeControls(bool show);

private:
    QWidget* rowsHost_ = nullptr;
    QWidget* rangePanel_ = nullptr;
    void makeUnique(int rowIndex);
};
