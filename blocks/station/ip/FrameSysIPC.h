#pragma once
// Settings page of the IP connection block. Which tabs it shows follows the
// type of the IP device the connection uses.
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPCFunc.h"

#include <array>

// The address edits of a connection type, disabled by its dynamic address.
struct TIPCAddressEdits
{
    QCheckBox* Dynamic = nullptr;
    QLineEdit* IPAdr = nullptr;
    QLineEdit* SubNetMask = nullptr;
    QLineEdit* StdGateway = nullptr;
    QLineEdit* PriDNSServer = nullptr;
    QLineEdit* SekDNSServer = nullptr;
};

class TFrameSysIPC : public TIPTabPage
{
    Q_OBJECT
public:
    explicit TFrameSysIPC(QWidget* owner = nullptr);

    // The block shown (set by DispParams).
    TSystemIPCFunc* Block = nullptr;

    QWidget* TabSheetIPCGeneral = nullptr;
    QWidget* TabSheetIPCPPP = nullptr;
    QWidget* TabSheetIPCPPPoE = nullptr;
    QWidget* TabSheetIPCLAN = nullptr;
    QWidget* TabSheetIPCProxy = nullptr;

    // General
    QLineEdit* EditIPCName = nullptr;
    QComboBox* CmbBoxDeviceName = nullptr;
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

    // PPPoE (never shown; carries the block's values)
    QLineEdit* EditPoEPassword = nullptr;

    // LAN
    QCheckBox* ChkBoxLANProxyUsed = nullptr;

    // PPP, PPPoE and LAN in this order.
    std::array<TIPCAddressEdits, 3> Addresses;

    // Proxy: HTTP, SSL, FTP, SOCKS in this order.
    QLineEdit* EditPxyPort[4] = {};
    QLineEdit* EditPxyPassword[4] = {};
    QLineEdit* EditPxyProxyExceptions = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxDeviceNameChange(QObject* sender);
    // A dynamic address of Addresses[k] disables its edits.
    void AddressDynamicClick(int k);
    void ChkBoxLANProxyUsedClick(QObject* sender);
    void ChkBoxPPPProxyUsedClick(QObject* sender);
    void TabSheetIPCPPPEnter();
    void CmbBoxPPPProviderNameChange();
    // False (with the message shown) when the tab shown may not be left.
    bool PageControlSysIPCChanging();
    // The help context of the tab shown.
    int TabHelpCtx() const;

private:
    QWidget* shownTab_ = nullptr;
};
