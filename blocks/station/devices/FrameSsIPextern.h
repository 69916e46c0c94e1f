#pragma once
// The page of the external IP input (blocks/station/devices/SsIPexternFunc.h): the
// device, protocol and lag time, and the value rows. Row 1 is part of the
// page; the further rows are built 500 ms after the page opens, so that
// selecting the block shows its page at once.
#include "blocks/station/devices/SsIPexternFunc.h"
#include "config/FuncFrame.h"

#include <QVector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

// One value row: station and channel number, terminal, validity.
struct TMsSsNrVKlValid
{
    QLineEdit* EditExtMsNr = nullptr;
    QLineEdit* EditExtSsNr = nullptr;
    QComboBox* CmbBoxVKlValNr = nullptr;
    QSpinBox* SpinEditValidity = nullptr;
};

class TFrameSsIPextern : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsIPextern(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsIPextern = nullptr;
    QComboBox* CmbBoxDevice = nullptr;
    QComboBox* CmbBoxProtocol = nullptr;
    QSpinBox* SpinEditLagTime = nullptr;
    QPushButton* ButPlus = nullptr;
    QScrollArea* ScrollBoxValues = nullptr;
    QLineEdit* EditExtMsNr1 = nullptr;
    QLineEdit* EditExtSsNr1 = nullptr;
    QComboBox* CmbBoxVKlValNr1 = nullptr;
    QSpinBox* SpinEditValidity1 = nullptr;
    QTimer* TimerShowall = nullptr;
    QVector<TMsSsNrVKlValid> MsSsNrVKlValidArray;

    // Appends an empty row below the last one.
    void AddValueRow();
    // Drops every row but row 1.
    void RemoveAddedRows();
    void ButPlusClick();
    // The exit of a station or channel edit of any row.
    void EditExtMsSsNr1Exit(QLineEdit* edit);
    // The terminal choice of any row: a terminal serves one row at most.
    void CmbBoxVKlValNr1Change(QComboBox* combo);
    void TimerShowallTimer();
    // False until the further rows were built.
    bool RowsComplete() const;

private:
    QWidget* rowsHost_ = nullptr;
};
