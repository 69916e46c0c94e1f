/*
 * Declares the Qt settings page for the SMS, X.31 and line transmission block, derived from
 * TFuncFrame. Its controls are public pointers, each null until the constructor creates it, so
 * code outside the class can read and set them directly. Beside them it keeps three index counters
 * and six rule methods that adjust the controls to one another.
 */
#pragma once
// Settings page of the SMS, X.31 and line transmission block: path, device,
// cycles with their limit levels, call number and channels, the timing
// control and the settings of the data format with CRC.
#include "blocks/station/ports/SysNIPSTTransFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

#include <array>

class TFrameSysNIPSTTrans : public TFuncFrame
{
    Q_OBJECT
public:
    // The owner may be left null; the frame then starts without a parent widget.
    explicit TFrameSysNIPSTTrans(QWidget* owner = nullptr);

    QComboBox* CmbBoxSysNIPSTTransMode = nullptr;
    QComboBox* CmbBoxSysNIPSTTransDevice = nullptr;
    QSpinBox* SpinEditSysNIPSTTransIndexNr = nullptr;
    QTabWidget* PageControlSysKomSTT = nullptr;
    QWidget* TabSheetSysKomSTTGeneral = nullptr;
    QWidget* TabSheetSysKomSTTTimeCtrl = nullptr;
    QWidget* TabSheetSysKomSTTX31 = nullptr;
    QWidget* TabSheetSysKomSTTCRC = nullptr;

    QComboBox* CmbBoxSysKomSTTDataCycle = nullptr;
    // Five limit-level lists; the braces start all five pointers as null.
    std::array<QComboBox*, 5> CmbBoxSysKomSTTDataCycleLimitLvl{};
    QLineEdit* EditSysKomSTTDataRufNr = nullptr;
    QComboBox* CmbBoxSysKomSTTDataProtTyp = nullptr;
    QLabel* LblSysKomSTTDataMaxFolgeSMS = nullptr;
    QSpinBox* SpinEditSysKomSTTDataMaxFolgeSMS = nullptr;
    QLabel* LblSysKomSTTDataWahl = nullptr;
    QSpinBox* SpinEditSysKomSTTDataWahlversuche = nullptr;
    QSpinBox* SpinEditSysKomSTTDataWahlpause = nullptr;
    QListWidget* ChkLstBoxSysKomSTTDataChanToSend = nullptr;

    QTimeEdit* DateTimePickerSysKomSTTTCtrlSendezeit = nullptr;
    QLabel* LblSysKomSTTTCtrlMode = nullptr;
    QComboBox* CmbBoxSysKomSTTTCtrlMode = nullptr;
    QLabel* LblSysKomSTTTCtrlSlotLen = nullptr;
    QSpinBox* SpinEditSysKomSTTTCtrlSlotLen = nullptr;
    QLabel* LblSysKomSTTTCtrlJitter = nullptr;
    QSpinBox* SpinEditSysKomSTTTCtrlJitter = nullptr;
    QCheckBox* ChkBoxSysKomSTTTCtrlOffOutofDuration = nullptr;

    QCheckBox* ChkBoxSysKomSTTBlockInfoX31 = nullptr;

    QCheckBox* ChkBoxSysKomSTTBlockACK = nullptr;
    QLabel* LblSysKomSTTBlockAckTimeout = nullptr;
    QSpinBox* SpinEditSysKomSTTBlockAckTimeout = nullptr;
    QLabel* LblSysKomSTTBlockRepeats = nullptr;
    QSpinBox* SpinEditSysKomSTTBlockRepeats = nullptr;
    QCheckBox* ChkBoxSysKomSTTBlockInfoCRC = nullptr;
    QLineEdit* EditSysKomSTTBlockID = nullptr; // never shown

    // Starts at 1; the other two counters start at 0.
    int32_t Instanz = 1;
    int IndexNrOld2 = 0;
    int32_t OwnIndexNr = 0;

    void PathRule();
    void CallNumberRule();
    void DataFormatRule();
    void TimingRule();
    void AcknowledgeRule();
    void PageRule();
};
