#pragma once
// The page of the external IP input (blocks/station/devices/SsIPexternFunc.h): the
// device, protocol and lag time, and the value rows.
#include "blocks/station/devices/DevicePage.h"
#include "blocks/station/devices/SsIPexternFunc.h"
#include "common/WidgetsFwd.h"

#include <QVector>

// One value row: station and channel number, terminal, validity.
struct TMsSsNrVKlValid
{
    QLineEdit* EditExtMsNr = nullptr;
    QLineEdit* EditExtSsNr = nullptr;
    QComboBox* CmbBoxVKlValNr = nullptr;
    QSpinBox* SpinEditValidity = nullptr;
};

class TFrameSsIPextern : public TValueRowsPage
{
    Q_OBJECT
public:
    explicit TFrameSsIPextern(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSsIPextern = nullptr;
    QComboBox* CmbBoxDevice = nullptr;
    QLineEdit* EditExtMsNr1 = nullptr;
    QLineEdit* EditExtSsNr1 = nullptr;
    QComboBox* CmbBoxVKlValNr1 = nullptr;
    QSpinBox* SpinEditValidity1 = nullptr;
    QVector<TMsSsNrVKlValid> MsSsNrVKlValidArray;

    // Appends an empty row below the last one.
    void AddValueRow();
    // Drops every row but row 1.
    void RemoveAddedRows();
    void ButPlusClick() override;
    // The exit of a station or channel edit of any row.
    void EditExtMsSsNr1Exit(QLineEdit* edit);
    // The terminal choice of any row: a terminal serves one row at most.
    void CmbBoxVKlValNr1Change(QComboBox* combo);
};
