#pragma once
// Settings page of the PLC transmission block: connection and cycle, the
// transferred channels in their order, the PLC's identification and slot,
// the address offsets in its data block and the virtual-terminal rows.
#include "blocks/station/ports/SysNIPSpsTransFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

#include <QVector>

class TFrameSysNIPSpsTrans : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysNIPSpsTrans(QWidget* owner = nullptr);

    QGroupBox* GrpBoxSysNIPSpsTrans = nullptr;
    QTabWidget* PageControlSysSpsTrans = nullptr;
    QWidget* TabSheetNIPSpsGeneral = nullptr;
    QWidget* TabSheetNIPSpsAdvanced = nullptr;
    QWidget* TabSheetNIPSpsAdr = nullptr;
    QWidget* TabSheetNIPSpsAdr2 = nullptr;

    // General
    QComboBox* CmbBoxIPConnection = nullptr;
    QLineEdit* EditIPAdr = nullptr;
    QComboBox* CmbBoxDataCycle = nullptr;
    QTimeEdit* DTPickerDataCycleOffset = nullptr;
    QListWidget* ChkLstBoxDataChanToSend = nullptr;

    // Advanced settings
    QLineEdit* EditLoggerID = nullptr;
    QLineEdit* EditSPSID = nullptr;

    // Addresses
    QCheckBox* ChkBoxSPSTimeSync = nullptr;
    QLabel* LblSPSTimeSyncAdr = nullptr;
    QSpinBox* SpinEditSPSTimeSyncAdr = nullptr;

    // Addresses 2: the terminal rows; row 0 is CmbBoxVKlNoX / SpinEditSpsAdrX.
    QPushButton* ButPlus = nullptr;
    QVector<QComboBox*> VKlNoRows;
    QVector<QSpinBox*> SpsAdrRows;
    QComboBox* CmbBoxVKlNoX() const { return VKlNoRows.value(0); }
    QSpinBox* SpinEditSpsAdrX() const { return SpsAdrRows.value(0); }

    // Appends a row below the last one: no terminal, address 0.
    void AddVKlemmeRow();
    // "+": a row after the last one's terminal and address.
    void ButPlusClick();
    // A terminal chosen in a row: "---" removes the empty rows, a terminal
    // another row uses moves to a free one.
    void CmbBoxVKlNoXChange(QComboBox* row);
    // Removes every row without a terminal; one row always stays.
    void RemoveEmptyVKlemmeRows();
    // Back to the first row alone, empty.
    void ClearVKlemmeRows();

    // The cycle list with the stored value's entry selected, the default's
    // when the table lacks it; such a value stays until another is picked.
    void ShowCycle(int32_t& seconds);
    // The terminal rows count as shown as they are now; whether they changed since.
    void MarkTerminalRowsShown();
    bool TerminalRowsChanged() const;

    void ButDataChanToSendAllClick();
    // Moves the selected channel one place (-1 up, +1 down).
    void MoveSelectedChannel(int step);
    void ChkBoxSPSTimeSyncClick();
    // The help context of the tab shown.
    int TabHelpCtx() const;

private:
    // The first terminal number from wanted up, else down from wanted, that
    // no row other than `row` shows; wanted itself when every one is taken.
    int FreeTerminal(int wanted, int row) const;
    void placeRows();
    // Each row's terminal item and address, as text.
    QByteArray terminalRowsText() const;
    QWidget* rowsBox_ = nullptr;
    QByteArray shownTerminalRows_;
};
