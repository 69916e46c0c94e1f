#pragma once
// Settings page of the serial-port block: the tabs of the port and the
// device on it, with the "General" and "Modem / Adapter" tabs and the rules
// that show a tab for the device that is connected.
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The top-level tab shown last on the page of COM1 and COM2, for the rest
// of the program's run.
extern int SysKomLastPage[2];
// Forgets the last shown tab of each port's page (tests).
void ResetFrameSysKomState();

class TFrameSysKom : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysKom(QWidget* owner = nullptr);

    int Instanz = 1; // 1 COM1, 2 COM2

    // Indices of the top-level tabs.
    enum TTab { TabAllgemein, TabVRQ, TabModem, TabSTTData, TabQivonel, TabInmarsat, TabOrbcom, TabSDISlave };

    QGroupBox* GrpBoxSysKom = nullptr;
    QTabWidget* PageControlSysKom = nullptr;
    QWidget* TabSheetSysKomAllgemein = nullptr;
    QWidget* TabSheetSysKomVRQ = nullptr;
    QWidget* TabSheetSysKomModem = nullptr;
    QWidget* TabSheetSysKomSTTData = nullptr;
    QWidget* TabSheetSysKomQivonel = nullptr;
    QWidget* TabSheetSysKomInmarsat = nullptr;
    QWidget* TabSheetSysKomOrbcom = nullptr;
    QWidget* TabSheetSysKomSDISlave = nullptr;

    // "General"
    QLabel* LblSysKomBaudrate = nullptr;
    QComboBox* CmbBoxSysKomBaudrate = nullptr;
    QLabel* LblSysKomDatenbits = nullptr;
    QComboBox* CmbBoxSysKomDatenbits = nullptr;
    QLabel* LblSysKomParity = nullptr;
    QComboBox* CmbBoxSysKomParity = nullptr;
    QLabel* LblSysKomStopbits = nullptr;
    QComboBox* CmbBoxSysKomStopbits = nullptr;
    QLabel* LblSysKomGeraetAdresse = nullptr;
    QLineEdit* MaskEditSysKomGeraetAdresse = nullptr;
    QLabel* LblSysKomBedienCode1 = nullptr;
    QLineEdit* MaskEditSysKomBedienCode1 = nullptr;
    QCheckBox* ChkBoxSysKomIrDAdisable = nullptr;
    QLabel* LblSysKomMdmCtrlKlemme = nullptr;
    QComboBox* CmbBoxSysKomMdmCtrlKlemme = nullptr;
    QLabel* LblSysKomMdmCtrlActTime12 = nullptr;
    QLabel* LblSysKomMdmCtrlActTimeSlash1 = nullptr;
    QLabel* LblSysKomMdmCtrlActTime34 = nullptr;
    QLabel* LblSysKomMdmCtrlActTimeSlash2 = nullptr;
    QLineEdit* MaskEditSysKomMdmCtrlActTime[4] = {};
    QLabel* LblSysKomMdmCtrlActDauer = nullptr;
    QSpinBox* SpinEditSysKomMdmCtrlActDauer = nullptr;
    QLabel* LblSysKomMdmCtrlActLagTime = nullptr;
    QSpinBox* SpinEditSysKomMdmCtrlActLagTime = nullptr;

    // "Modem / Adapter"
    QCheckBox* ChkBoxSysKomModemAktiv = nullptr;
    QLabel* LblSysKomMdmInit = nullptr;
    QLineEdit* EditSysKomMdmInit = nullptr;
    QLabel* LblSysKomMdmPreset = nullptr;
    QComboBox* CmbBoxSysKomMdmPreset = nullptr;
    QLabel* LblSysKomMdmRufNr = nullptr;
    QLineEdit* EditSysKomMdmRufNr = nullptr;
    QCheckBox* ChkBoxSysKomMdmManagerAktiv = nullptr;
    QCheckBox* ChkBoxSysKomMdmGSMAktiv = nullptr;
    QCheckBox* ChkBoxSysKomMdmLANAktiv = nullptr;
    QWidget* PanelSysKomMdmGSMAktiv = nullptr;
    QLabel* LblSysKomMdmGSMSmsNo = nullptr;
    QLineEdit* EditSysKomMdmGSMSmsNo = nullptr;
    QPushButton* ButCountryCodeHelp = nullptr;
    QLabel* LblSysKomMdmGSMEmailNo = nullptr;
    QLineEdit* EditSysKomMdmGSMEmailNo = nullptr;
    QLabel* LblSysKomMdmGSMFAXNo = nullptr;
    QLineEdit* EditSysKomMdmGSMFAXNo = nullptr;
    QLabel* LblSysKomMdmGSMSimPIN = nullptr;
    QLineEdit* EditSysKomMdmGsmSimPIN = nullptr;
    QLabel* LblSysKomMdmGSMSimPIN2 = nullptr;
    QLabel* LblSysKomMdmGSMPDUStr1 = nullptr;
    QLineEdit* EditSysKomMdmGSMPDUStr1 = nullptr;
    QLabel* LblSysKomMdmGSMPDUStr2 = nullptr;
    QLineEdit* EditSysKomMdmGSMPDUStr2 = nullptr;
    QWidget* PanelSysKomMdmLANAktiv = nullptr;
    QCheckBox* ChkBoxSysKomMdmLANIPDHCP = nullptr;
    QLabel* LblSysKomMdmLANIPAdr = nullptr;
    QLineEdit* EditSysKomMdmLANIPAdr = nullptr;
    QLabel* LblSysKomMdmLANIPSubnetMask = nullptr;
    QLineEdit* EditSysKomMdmLANIPSubnetMask = nullptr;
    QLabel* LblSysKomMdmLANIPGateway = nullptr;
    QLineEdit* EditSysKomMdmLANIPGateway = nullptr;

    // "Data transmission": its top; the inner tabs come with the
    // transmission settings.
    QLabel* LblSysKomSTTDataMode = nullptr;
    QComboBox* CmbBoxSysKomSTTDataMode = nullptr;
    QCheckBox* ChkBoxSysKomSTTBackupMode = nullptr;

    // The device boxes of the satellite, Inmarsat-C, ORBCOMM, SDI-12 and
    // VRQ2000 tabs.
    QCheckBox* ChkBoxSysKomQivonelAktiv = nullptr;
    QCheckBox* ChkBoxSysKomInmarsatAktiv = nullptr;
    QCheckBox* ChkBoxSysKomOrbcomAktiv = nullptr;
    QCheckBox* ChkBoxSysKomSDISlaveAktiv = nullptr;
    QCheckBox* ChkBoxSysKomVRQAktiv = nullptr;

    // Handlers. With a sender (a user action) they report the change
    // first; without one (the page or the block) they only apply their rules.
    void ChkBoxSysKomModemAktivClick(QObject* sender);
    void ChkBoxSysKomMdmGSMAktivClick(QObject* sender);
    void ChkBoxSysKomMdmLANAktivClick(QObject* sender);
    void ChkBoxSysKomMdmLANIPDHCPClick(QObject* sender);
    void ChkBoxSysKomQivonelAktivClick(QObject* sender);
    void ChkBoxSysKomInmarsatAktivClick(QObject* sender);
    void ChkBoxSysKomOrbcomAktivClick(QObject* sender);
    void ChkBoxSysKomSDISlaveAktivClick(QObject* sender);
    void ChkBoxSysKomVRQAktivClick(QObject* sender);
    void CmbBoxSysKomSTTDataModeChange(QObject* sender);
    void CmbBoxSysKomMdmPresetChange(QObject* sender);
    void EditSysKomMdmInitChange();
    void EditSysKomMdmGsmSimPINChange(QObject* sender);
    void ButCountryCodeHelpClick();
    void CmbBoxSysKomMdmCtrlKlemmeChange(QObject* sender);
    void MskEdiSysKomMdmCtrlActTimeXExit(QObject* sender);
    void EditSysKomMdmLANIPAdrExit();
    void EditSysKomMdmLANIPSubnetMaskExit();
    void EditSysKomMdmLANIPGatewayExit();

    bool TabShown(TTab tab) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralTab();
    void buildModemTab();
    void buildDeviceTabs();
    void connectHandlers();
    void setTabShown(TTab tab, bool shown);
    // The tab and port rules a device box applies after its own controls.
    void applyDeviceRules(QCheckBox* box, TTab ownTab);
};
