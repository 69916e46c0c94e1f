#pragma once
// Settings page of the IP server block, with the workspace check against
// the data-management server on its script tab.
#include "blocks/station/ip/SystemIPSFunc.h"
#include "config/FuncFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFrameSysIPS : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameSysIPS(QWidget* owner = nullptr);

    // The block shown (set by DispParams); the last accepted index.
    TSystemIPSFunc* Block = nullptr;
    int IndexNrOld2 = 0;

    QGroupBox* GrpBoxSysIPS = nullptr;
    QTabWidget* PageControlSysIPS = nullptr;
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
    QSpinBox* SpinEditServerRetries = nullptr;

    // HTTP(S)
    QLabel* LblHTTPScheme = nullptr;
    QLineEdit* EditHTTPServerAdr = nullptr;
    QLineEdit* EditHTTPServerPort = nullptr;
    QCheckBox* ChkBoxHTTPBasicAuthentication = nullptr;
    QLabel* LblHTTPUsername = nullptr;
    QLineEdit* EditHTTPUsername = nullptr;
    QLabel* LblHTTPPassword = nullptr;
    QLineEdit* EditHTTPPassword = nullptr;
    QSpinBox* SpinEditHTTPTimeout = nullptr;
    QLabel* LblHTTPSSLTLSMode = nullptr;
    QComboBox* CmbBoxHTTPSSLTLSMode = nullptr;
    QComboBox* CmbBoxHTTPMode = nullptr;
    QCheckBox* ChkBoxHTTPIsProxySSL = nullptr;
    QCheckBox* ChkBoxHTTPPostWithURLParams = nullptr;

    // HTTP(S) scripts and the data-management server
    QLabel* LblHTTPScript[7] = {};
    QLineEdit* EditHTTPDataScript = nullptr;
    QLineEdit* EditHTTPAlarmScript = nullptr;
    QLineEdit* EditHTTPCommandScript = nullptr;
    QLineEdit* EditHTTPACKScript = nullptr;
    QLineEdit* EditHTTPConfigScript = nullptr;
    QLineEdit* EditHTTPFirmwareScript = nullptr;
    QLineEdit* EditHTTPExtDataScript = nullptr;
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
    QLineEdit* EditFTPServerAdr = nullptr;
    QLineEdit* EditFTPServerPort = nullptr;
    QLineEdit* EditFTPPassword = nullptr;
    QCheckBox* ChkBoxFTPActive = nullptr;
    QCheckBox* ChkBoxFTPSecure = nullptr;
    QLineEdit* EditFTPAlarmPath = nullptr;
    QLineEdit* EditFTPCommandPath = nullptr;
    QLineEdit* EditFTPACKPath = nullptr;
    QLineEdit* EditFTPConfigPath = nullptr;
    QLineEdit* EditFTPFirmwarePath = nullptr;

    // SMTP
    QLineEdit* EditSMTPServerAdr = nullptr;
    QLineEdit* EditSMTPServerPort = nullptr;
    QLineEdit* EditPOP3ServerAdr = nullptr;
    QLineEdit* EditPOP3ServerPort = nullptr;
    QLineEdit* EditSMTPPassword = nullptr;
    QSpinBox* SpinEditSMTPMaxMessageSize = nullptr;

    // Socket
    QLineEdit* EditSocketIPAdr = nullptr;
    QLineEdit* EditSocketIPPort = nullptr;

    // MQTT(S)
    QLineEdit* EditMQTTServerAdr = nullptr;
    QLineEdit* EditMQTTServerPort = nullptr;
    QLineEdit* EditMQTTSASexpiration = nullptr;
    QCheckBox* ChkBoxMQTTBasicAuthentication = nullptr;
    QLabel* LblMQTTUsername = nullptr;
    QLineEdit* EditMQTTUsername = nullptr;
    QLabel* LblMQTTPrivateKey = nullptr;
    QLineEdit* EditMQTTPrivateKey = nullptr;
    QLabel* LblMQTTTimeout = nullptr;
    QSpinBox* SpinEditMQTTTimeout = nullptr;
    QLabel* LblMQTTSTLSMode = nullptr;
    QComboBox* CmbBoxMQTTSTLSMode = nullptr;

    // Handlers; sender nullptr: called while the block fills the page.
    void CmbBoxServerTypeChange(QObject* sender);
    void ChkBoxHTTPBasicAuthenticationClick();
    void ChkBoxMQTTBasicAuthenticationClick();
    void SpinEditIPSIndexNrChange(QObject* sender);
    void ChkBoxHTTPJx3netClick(QObject* sender);
    void ChkBoxHTTPJx3netDataClick();
    void ChkBoxHTTPJx3netAlarmsClick();
    void ChkBoxHTTPJx3netCommandsClick();
    void CmbBoxHTTPJx3netWorkspaceSelChange();
    void PageControlSysIPSChange();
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
