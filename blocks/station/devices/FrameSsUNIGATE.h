#pragma once
// The page of the gateway input (blocks/station/devices/SsUnigateFunc.h): the
// interface, the first value and a growing list of value rows, each with
// its virtual terminal and data type. Rows past the first are built 500 ms
// after the page opens, so that selecting the block stays quick.
#include "config/FuncFrame.h"

#include <QVector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;

// One value row: value index, virtual terminal ("---" = none), data type.
struct TUnigateRow
{
    QSpinBox* SpinEditValNo = nullptr;
    QComboBox* CmbBoxVKlValNo = nullptr;
    QComboBox* CmbBoxValDataTyp = nullptr;
};

class TFrameSsUNIGATE : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSsUNIGATE(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsUNIGATE = nullptr;
    QComboBox* CmbBoxInterface = nullptr;
    QSpinBox* SpinEditValNo1 = nullptr;
    QComboBox* CmbBoxValDataTyp1 = nullptr;
    QPushButton* ButPlus = nullptr;
    QScrollArea* ScrollBoxValVKl = nullptr;
    QSpinBox* SpinEditValNo2 = nullptr;
    QComboBox* CmbBoxVKlValNo2 = nullptr;
    QComboBox* CmbBoxValDataTyp2 = nullptr;
    QTimer* TimerShowall = nullptr;
    QVector<TUnigateRow> ValVKlArray;

    // True once the rows past the first may be built.
    bool ShowallDone() const { return showallDone_; }

    void AddUnigateRow();
    // Back to row 1 alone.
    void RemoveAddedRows();
    void ButPlusClick();
    void CmbBoxVKlValNo2Change(QObject* sender);
    void TimerShowallTimer();
    // The terminal a row holds; 0 for "---".
    static int RowTerminal(const TUnigateRow& row);

private:
    QWidget* rowsHost_ = nullptr;
    bool showallDone_ = false;
};
