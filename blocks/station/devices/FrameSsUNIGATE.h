#pragma once
// The page of the gateway input (blocks/station/devices/SsUnigateFunc.h): the
// interface, the first value and a growing list of value rows, each with
// its virtual terminal and data type.
#include "blocks/station/devices/DevicePage.h"
#include "common/WidgetsFwd.h"

#include <QVector>

// One value row: value index, virtual terminal ("---" = none), data type.
struct TUnigateRow
{
    QSpinBox* SpinEditValNo = nullptr;
    QComboBox* CmbBoxVKlValNo = nullptr;
    QComboBox* CmbBoxValDataTyp = nullptr;
};

class TFrameSsUNIGATE : public TValueRowsPage
{
    Q_OBJECT
public:
    explicit TFrameSsUNIGATE(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsUNIGATE = nullptr;
    QComboBox* CmbBoxInterface = nullptr;
    QSpinBox* SpinEditValNo1 = nullptr;
    QComboBox* CmbBoxValDataTyp1 = nullptr;
    QSpinBox* SpinEditValNo2 = nullptr;
    QComboBox* CmbBoxVKlValNo2 = nullptr;
    QComboBox* CmbBoxValDataTyp2 = nullptr;
    QVector<TUnigateRow> ValVKlArray;

    void AddUnigateRow();
    // Back to row 1 alone.
    void RemoveAddedRows();
    void ButPlusClick() override;
    void CmbBoxVKlValNo2Change(QObject* sender);
    // The terminal a row holds; 0 for "---".
    static int RowTerminal(const TUnigateRow& row);
};
