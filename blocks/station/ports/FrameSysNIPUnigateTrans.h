#pragma once
// Settings page of the gateway transmission block: the interface, the
// cycle with its start offset and the channels sent, in their order.
#include "blocks/station/ports/SysNIPUnigateTransFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameSysNIPUnigateTrans : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysNIPUnigateTrans(QWidget* owner = nullptr);

    QComboBox* CmbBoxInterface = nullptr;
    QComboBox* CmbBoxDataCycle = nullptr;
    QTimeEdit* DTPickerDataCycleOffset = nullptr;
    QListWidget* ChkLstBoxDataChanToSend = nullptr;
    QPushButton* ButDataChanToSendAll = nullptr;
    QPushButton* BitBtnDataChanSortUp = nullptr;
    QPushButton* BitBtnDataChanSortDown = nullptr;

    void ButDataChanToSendAllClick();
    void BitBtnDataChanSortUpClick();
    void BitBtnDataChanSortDownClick();
};
