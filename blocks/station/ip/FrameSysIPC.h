#pragma once
// Settings page of the IP connection block. Which tabs it shows follows the
// type of the IP device the connection uses.
#include "blocks/station/ip/SystemIPCFunc.h"
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

class TFrameSysIPC : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysIPC(QWidget* owner = nullptr);

    // The block shown (set by DispParams); the last accepted index.
    TSystemIPCFunc* Block = nullptr;
    int Instanz = 0;
    int IndexNrOld2 = 0;

    QGroupBox* GrpBoxSysIPC = nullptr;
    QTabWidget* PageControlSysIPC = nullptr;
    QWidget* TabSheetIPCGeneral = nullptr;
    QWidget* TabSheetIPCPPP = nullptr;
    QWidget* TabSheetIPCPPPoE = nullptr;
    QWidget* TabSheetIPCLAN = nullptr;
    QWidget* TabSheetIPCProxy = nullptr;

    // General
    QLineEdit* EditIPCName = nullptr;
    QComboBox* CmbBoxDeviceName = nullptr;
    QLabel* LblConnectionType = nullptr;
    QComboBox* CmbBoxConnectionType = nullptr;
    QCheckBox* ChkBoxStayConnected = nullptr;
    QSpinBox* SpinEditIPCIndexNr = nullptr;

    // PPP
    QLabel* LblPPPProviderName = nullptr;
    QComboBox* CmbBoxPPPProviderName = nullptr;
    QLabel* LblPPPAccessPointName = nullptr;
    QLineEdit* EditPPPAccessPointName = nullptr;
    QLabel* LblPPPUserName = nullptr;
    QLineEdit* EditPPPUserName = nullptr;
    QLabel* LblPPPPassword = nullptr;
    QLineEdit* EditPPPPassword = nullptr;
    QLabel* LblPPPDialNrGPRS = nullptr;
    QLineEdit* EditPPPDialNrGPRS = nullptr;
    QCheckBox* ChkBoxPPPProxyUsed = nullptr;
    QLabel* LblPPPPapChap = nullptr;
    QComboBox* CmbBoxPPPPapChap = nullptr;
    QLineEdit* EditPPPMdmInit = nullptr;
    QCheckBox* ChkBoxPPPIPAdrDyn = nullptr;
    QLineEdit* EditPPPIPAdr = nullptr;
    QLineEdit* EditPPPSubNetMask = nullptr;
    QLineEdit* EditPPPStdGateway = nullptr;
    QLineEdit* EditPPPPriDNSServer = nullptr;
    QLineEdit* EditPPPSekDNSServer = nullptr;
    QSpinBox* SpinEditPPPRetries = nullptr;

    // PPPoE (never shown; carries the block's values)
    QLineEdit* EditPoEProviderName = nullptr;
    QLineEdit* EditPoEUserName = nullptr;
    QLineEdit* EditPoEPassword = nullptr;
    QLineEdit* EditPoEDialNr = nullptr;
    QLineEdit* EditPoEPriDNSServer = nullptr;
    QLineEdit* EditPoESekDNSServer = nullptr;
    QCheckBox* ChkBoxPoEIPAdrDyn = nullptr;
    QLineEdit* EditPoEIPAdr = nullptr;
    QLineEdit* EditPoESubNetMask = nullptr;
    QLineEdit* EditPoEStdGateway = nullptr;

    // LAN
    QCheckBox* ChkBoxLANIPAdrDynDHCP = nullptr;
    QLineEdit* EditLANIPAdr = nullptr;
    QLineEdit* EditLANSubNetMask = nullptr;
    QLineEdit* EditLANStdGateway = nullptr;
    QLineEdit* EditLANPriDNSServer = nullptr;
    QLineEdit* EditLANSekDNSServer = nullptr;
    QCheckBox* ChkBoxLANProxyUsed = nullptr;
    QCheckBox* ChkBoxLANSkipPhysLayerTest = nullptr;
    QSpinBox* SpinEditLANRetries = nullptr;
    QSpinBox* SpinEditLANTimeout = nullptr;

    // Proxy: HTTP, SSL, FTP, SOCKS in this order.
    QLineEdit* EditPxyAdr[4] = {};
    QLineEdit* EditPxyPort[4] = {};
    QLineEdit* EditPxyUsername[4] = {};
    QLineEdit* EditPxyPassword[4] = {};
    QLineEdit* EditPxyProxyExceptions = nullptr;
    QCheckBox* ChkBoxPxySameProxy = nullptr;
    QComboBox* CmbBoxPxySOCKSVersion = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxDeviceNameChange(QObject* sender);
    void SpinEditIPCIndexNrChange(QObject* sender);
    void ChkBoxPPPIPAdrDynClick(QObject* sender);
    void ChkBoxPoEIPAdrDynClick(QObject* sender);
    void ChkBoxLANIPAdrDynDHCPClick(QObject* sender);
    void ChkBoxLANProxyUsedClick(QObject* sender);
    void ChkBoxPPPProxyUsedClick(QObject* sender);
    void TabSheetIPCPPPEnter();
    void CmbBoxPPPProviderNameChange();
    void PageControlSysIPCChange();
    // False (with the message shown) when the tab shown may not be left.
    bool PageControlSysIPCChanging();
    // The help context of the tab shown.
    int TabHelpCtx() const;

private:
    bool tabVisible(QWidget* tab) const;
    void setTabVisible(QWidget* tab, bool visible);
    QWidget* shownTab_ = nullptr;
};
