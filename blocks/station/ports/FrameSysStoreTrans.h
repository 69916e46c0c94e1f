#pragma once
// Settings page of the storage transmission block: name and index, the
// storage, the cycle, the data format with its options and the channels
// written.
#include "blocks/station/ports/SysStorageTransFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameSysStoreTrans : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysStoreTrans(QWidget* owner = nullptr);

    // The block shown (set by DispParams); the last accepted index.
    TSysStorageTransFunc* Block = nullptr;
    int IndexNrOld2 = 0;

    QTabWidget* PageControlSysStoreTrans = nullptr;
    QWidget* TabSheetSTGeneral = nullptr;
    QWidget* TabSheetSTDataCustom = nullptr;
    QWidget* TabSheetSTDataXML = nullptr;

    // General
    QLineEdit* EditSTName = nullptr;
    QSpinBox* SpinEditSTIndexNr = nullptr;

    // Data transmission
    QComboBox* CmbBoxDataCycle = nullptr;
    QTimeEdit* DTPickerDataCycleOffset = nullptr;
    QComboBox* CmbBoxDataFormat = nullptr;
    QLabel* LblDataCompression = nullptr;
    QComboBox* CmbBoxDataCompression = nullptr;
    QCheckBox* ChkBoxDataInfodata = nullptr;
    QLabel* LblDataChanToSend = nullptr;
    QListWidget* ChkLstBoxDataChanToSend = nullptr;
    QListWidget* ChkLstBoxDataChanToSendZMLxchID = nullptr;
    QPushButton* ButDataChanToSendAll = nullptr;

    // Custom-built
    QPlainTextEdit* MemoSTDataCustom = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxDataFormatChange(QObject* sender);
    void ButDataChanToSendAllClick();
    void ButDataCustomLoadClick();
    void TabSheetSTDataCustomExit();

private:
    void setTabVisible(QWidget* tab, bool visible);
    QWidget* shownTab_ = nullptr;
};
