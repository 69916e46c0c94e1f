#pragma once
// Settings page of the communication device block: the general settings,
// the GSM settings of a modem and the advanced modem settings (command and
// response strings, presets from the data folder).
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPDFunc.h"

#include <array>

class TSimPINGuard;

class TFrameSysIPD : public TIPTabPage
{
    Q_OBJECT
public:
    explicit TFrameSysIPD(QWidget* owner = nullptr);

    // The block shown (set by DispParams).
    TSystemIPDFunc* Block = nullptr;

    QWidget* TabSheetIPDGeneral = nullptr;
    QWidget* TabSheetIPDGsm = nullptr;
    QWidget* TabSheetIPDModem = nullptr;

    // General
    QLineEdit* EditIPDName = nullptr;
    QSpinBox* SpinEditIPDIndexNr = nullptr;
    QComboBox* CmbBoxDeviceTyp = nullptr;
    QComboBox* CmbBoxInterface = nullptr;
    QComboBox* CmbBoxCtrlKlemme = nullptr;
    QSpinBox* SpinEditCtrlLagTime = nullptr;
    QLineEdit* EditMdmMyRufNr = nullptr;
    QCheckBox* ChkBoxMdmSettingsAktiv = nullptr;

    // GSM - SMS
    QLineEdit* EditMdmGsmEmailNo = nullptr;
    QLineEdit* EditMdmGsmFaxNo = nullptr;
    QLineEdit* EditMdmGsmSimPIN = nullptr;
    TSimPINGuard* SimPINGuard = nullptr;
    QComboBox* CmbBoxMdmGsmRoaming = nullptr;
    QLineEdit* EditMdmGsmOperatorCode = nullptr;
    QListWidget* ListBoxOperatorCodes = nullptr;
    QLineEdit* EditMdmGsmSmsPduStr1 = nullptr;
    QLineEdit* EditMdmGsmSmsPduStr2 = nullptr;

    // Modem settings
    QComboBox* CmbBoxMdmPreset = nullptr;
    QSpinBox* SpinEditMdmRetries = nullptr;
    QSpinBox* SpinEditMdmCmdTimeout = nullptr;
    QCheckBox* ChkBoxMdmDTRCtrl = nullptr;
    QCheckBox* ChkBoxMdmRTSCTSFlowCtrl = nullptr;
    // The memos of the modem settings: command and response of initialise
    // and connect, of disconnect, of test/reset.
    std::array<QPlainTextEdit*, 6> ModemMemos{};

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxDeviceTypChange(QObject* sender);
    void CmbBoxInterfaceChange(QObject* sender);
    void CmbBoxCtrlKlemmeChange(QObject* sender);
    void ChkBoxMdmSettingsAktivClick(QObject* sender);
    void CmbBoxMdmGsmRoamingChange(QObject* sender);
    void EditMdmGsmSimPINChange();
    void EditMdmGsmOperatorCodeExit();
    void ListBoxOperatorCodesClick();
    void TabSheetIPDGsmShow();
    void TabSheetIPDModemEnter();
    void CmbBoxMdmPresetChange();
    void ModemSettingEnter(QObject* sender);
    // False (with the message shown) when the tab shown may not be left.
    bool PageControlSysIPDChanging();
    // The empty-memo rule of the modem settings tab: the memos trimmed, and
    // all of them empty unchecks the modem settings. False when some but not
    // all are shorter than 2 characters.
    bool ModemMemosComplete();
    int TabHelpCtx() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int interfaceCOM3Item() const;
    void interfaceFollowsKind(int kind);
    QWidget* shownTab_ = nullptr;
};
