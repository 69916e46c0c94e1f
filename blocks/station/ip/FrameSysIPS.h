#pragma once
// Settings page of the IP server block, with the workspace check against
// the data-management server on its script tab.
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPSFunc.h"

class TFrameSysIPS : public TIPTabPage
{
    Q_OBJECT
public:
    explicit TFrameSysIPS(QWidget* owner = nullptr);

    // The block shown (set by DispParams).
    TSystemIPSFunc* Block = nullptr;

    QWidget* TabSheetIPSGeneral = nullptr;
    QWidget* TabSheetIPSHTTP = nullptr;
    QWidget* TabSheetIPSHTTPScript = nullptr;
    QWidget* TabSheetIPSFTP = nullptr;
    QWidget* TabSheetIPSFTPPath = nullptr;
    QWidget* TabSheetIPSSMTP = nullptr;
    QWidget* TabSheetIPSSocket = nullptr;
    QWidget* TabSheetIPSMQTT = nullptr;

    // General
    QComboBox* CmbBoxServerType = nullptr;
    QLineEdit* EditIPSName = nullptr;
    QSpinBox* SpinEditIPSIndexNr = nullptr;

    // HTTP(S)
    QLabel* LblHTTPScheme = nullptr;
    QLineEdit* EditHTTPServerAdr = nullptr;
    QLineEdit* EditHTTPServerPort = nullptr;
    QCheckBox* ChkBoxHTTPBasicAuthentication = nullptr;
    QLineEdit* EditHTTPUsername = nullptr;
    QLineEdit* EditHTTPPassword = nullptr;
    QSpinBox* SpinEditHTTPTimeout = nullptr;
    QComboBox* CmbBoxHTTPSSLTLSMode = nullptr;

    // HTTP(S) scripts and the data-management server
    QLineEdit* EditHTTPDataScript = nullptr;
    QLineEdit* EditHTTPAlarmScript = nullptr;
    QLineEdit* EditHTTPCommandScript = nullptr;
    QCheckBox* ChkBoxHTTPJx3net = nullptr;
    QCheckBox* ChkBoxHTTPJx3netData = nullptr;
    QCheckBox* ChkBoxHTTPJx3netAlarms = nullptr;
    QCheckBox* ChkBoxHTTPJx3netCommands = nullptr;
    QLabel* LblHTTPJx3netWorkspaceSel = nullptr;
    QComboBox* CmbBoxHTTPJx3netWorkspaceSel = nullptr;
    QLabel* LblHTTPJx3netWorkspace = nullptr;
    QSpinBox* SpinEditHTTPJx3netWorkspace = nullptr;
    QLineEdit* EditHTTPJx3netUid = nullptr;
    QPushButton* ButHTTPJx3netWorkspaceCheck = nullptr;

    // FTP(S)
    QLineEdit* EditFTPServerPort = nullptr;
    QLineEdit* EditFTPPassword = nullptr;
    QCheckBox* ChkBoxFTPActive = nullptr;

    // SMTP
    QLineEdit* EditSMTPPassword = nullptr;

    // MQTT(S)
    QLineEdit* EditMQTTServerPort = nullptr;
    QCheckBox* ChkBoxMQTTBasicAuthentication = nullptr;
    QLineEdit* EditMQTTUsername = nullptr;
    QLineEdit* EditMQTTPrivateKey = nullptr;
    QLabel* LblMQTTTimeout = nullptr;
    QComboBox* CmbBoxMQTTSTLSMode = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxServerTypeChange(QObject* sender);
    void ChkBoxHTTPBasicAuthenticationClick();
    void ChkBoxMQTTBasicAuthenticationClick();
    void ChkBoxHTTPJx3netClick(QObject* sender);
    void ChkBoxHTTPJx3netDataClick();
    void ChkBoxHTTPJx3netAlarmsClick();
    void ChkBoxHTTPJx3netCommandsClick();
    void CmbBoxHTTPJx3netWorkspaceSelChange();
    // The help context of the tab shown.
    int TabHelpCtx() const;

    // The workspace check of the script tab.
    void WorkspaceUidCheck();
    // One request to the server named on the page: the answer body, and an
    // error text when something failed.
    void WorkspaceUidRequest(const QByteArray& Action, QByteArray& ErrorText, QByteArray& Answer);

private:
    // Host, port and scheme the check uses, from the page (the port edit is
    // corrected in place).
    struct Target
    {
        bool Https = false;
        QByteArray Host;
        int Port = 0;
    };
    Target CheckTarget();
    QByteArray CheckPrefix(const Target& t) const;
};
