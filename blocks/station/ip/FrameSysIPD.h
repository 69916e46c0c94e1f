#pragma once
// Settings page of the communication device block: the general settings,
// the GSM settings of a modem and the advanced modem settings (command and
// response strings, presets from the data folder).
#include "blocks/station/ip/SystemIPDFunc.h"
#include "config/FuncFrame.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class TSimPINGuard;

class TFrameSysIPD : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysIPD(QWidget* owner = nullptr);

    // The block shown (set by DispParams); the last accepted index.
    TSystemIPDFunc* Block = nullptr;
    int IndexNrOld2 = 0;

    QGroupBox* GrpBoxSysIPD = nullptr;
    QTabWidget* PageControlSysIPD = nullptr;
    QWidget* TabSheetIPDGeneral = nullptr;
    QWidget* TabSheetIPDGsm = nullptr;
    QWidget* TabSheetIPDModem = nullptr;

    // General
    QLineEdit* EditIPDName = nullptr;
    QSpinBox* SpinEditIPDIndexNr = nullptr;
    QComboBox* CmbBoxDeviceTyp = nullptr;
    QLabel* LblInterface = nullptr;
    QComboBox* CmbBoxInterface = nullptr;
    QLabel* LblCtrlKlemme = nullptr;
    QComboBox* CmbBoxCtrlKlemme = nullptr;
    QLabel* LblCtrlLagTime = nullptr;
    QSpinBox* SpinEditCtrlLagTime = nullptr;
    QLabel* LblMdmMyRufNr = nullptr;
    QLineEdit* EditMdmMyRufNr = nullptr;
    QCheckBox* ChkBoxMdmSettingsAktiv = nullptr;

    // GSM - SMS
    QLineEdit* EditMdmGsmEmailNo = nullptr;
    QLineEdit* EditMdmGsmFaxNo = nullptr;
    QLineEdit* EditMdmGsmSimPIN = nullptr;
    TSimPINGuard* SimPINGuard = nullptr;
    QComboBox* CmbBoxMdmGsmRoaming = nullptr;
    QLabel* LblMdmGsmOperatorCode = nullptr;
    QLineEdit* EditMdmGsmOperatorCode = nullptr;
    QListWidget* ListBoxOperatorCodes = nullptr;
    QLabel* LblMdmGsmSmsPduStr1 = nullptr;
    QLineEdit* EditMdmGsmSmsPduStr1 = nullptr;
    QLabel* LblMdmGsmSmsPduStr2 = nullptr;
    QLineEdit* EditMdmGsmSmsPduStr2 = nullptr;

    // Modem settings
    QLabel* LblMdmPreset = nullptr;
    QComboBox* CmbBoxMdmPreset = nullptr;
    QSpinBox* SpinEditMdmRetries = nullptr;
    QLabel* LblMdmCmdTimeout = nullptr;
    QSpinBox* SpinEditMdmCmdTimeout = nullptr;
    QCheckBox* ChkBoxMdmDTRCtrl = nullptr;
    QCheckBox* ChkBoxMdmRTSCTSFlowCtrl = nullptr;
    QLabel* LblMdmInitConnect = nullptr;
    QLabel* LblMdmCommand = nullptr;
    // Commands left, responses right: initialise and connect, disconnect, test/reset.
    QPlainTextEdit* MemoMdmInitConnectCmd = nullptr;
    QPlainTextEdit* MemoMdmInitConnectRsp = nullptr;
    QPlainTextEdit* MemoMdmDisconnectCmd = nullptr;
    QPlainTextEdit* MemoMdmDisconnectRsp = nullptr;
    QPlainTextEdit* MemoMdmResetCmd = nullptr;
    QPlainTextEdit* MemoMdmResetRsp = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxDeviceTypChange(QObject* sender);
    void CmbBoxInterfaceChange(QObject* sender);
    void CmbBoxCtrlKlemmeChange(QObject* sender);
    void SpinEditIPDIndexNrChange(QObject* sender);
    void ChkBoxMdmSettingsAktivClick(QObject* sender);
    void CmbBoxMdmGsmRoamingChange(QObject* sender);
    void EditMdmGsmSimPINChange();
    void EditMdmGsmOperatorCodeExit();
    void ListBoxOperatorCodesClick();
    void TabSheetIPDGsmShow();
    void TabSheetIPDModemEnter();
    void CmbBoxMdmPresetChange();
    void ModemSettingEnter(QObject* sender);
    void PageControlSysIPDChange();
    // False (with the message shown) when the tab shown may not be left.
    bool PageControlSysIPDChanging();
    // The empty-memo rule of the modem settings tab: the memos trimmed, and
    // all of them empty unchecks the modem settings. False when some but not
    // all are shorter than 2 characters.
    bool ModemMemosComplete();
    int TabHelpCtx() const;
    // The memos of the modem settings: command and response of initialise
    // and connect, of disconnect, of test/reset.
    std::array<QPlainTextEdit*, 6> ModemMemos() const;
    // The controls whose entry clears the preset choice.
    std::vector<QWidget*> ModemSettingControls() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int interfaceCOM3Item() const;
    void interfaceFollowsKind(int kind);
    bool tabVisible(QWidget* tab) const;
    void setTabVisible(QWidget* tab, bool visible);
    QWidget* shownTab_ = nullptr;
};
