#pragma once
// Settings page of the serial-port block: the tabs of the port and the
// device on it, with the "General" and "Modem / Adapter" tabs and the rules
// that show a tab for the device that is connected.
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"
#include "config/StationServices.h"

#include <array>
#include <utility>

class TSimPINGuard;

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

    // "General"
    QComboBox* CmbBoxSysKomBaudrate = nullptr;
    QLineEdit* MaskEditSysKomGeraetAdresse = nullptr;
    QLineEdit* MaskEditSysKomBedienCode1 = nullptr;
    QCheckBox* ChkBoxSysKomIrDAdisable = nullptr;
    QComboBox* CmbBoxSysKomMdmCtrlKlemme = nullptr;
    QLineEdit* MaskEditSysKomMdmCtrlActTime[4] = {};

    // "Modem / Adapter"
    QCheckBox* ChkBoxSysKomModemAktiv = nullptr;
    QLineEdit* EditSysKomMdmInit = nullptr;
    QComboBox* CmbBoxSysKomMdmPreset = nullptr;
    QLineEdit* EditSysKomMdmRufNr = nullptr;
    QCheckBox* ChkBoxSysKomMdmManagerAktiv = nullptr;
    QCheckBox* ChkBoxSysKomMdmGSMAktiv = nullptr;
    QCheckBox* ChkBoxSysKomMdmLANAktiv = nullptr;
    QWidget* PanelSysKomMdmGSMAktiv = nullptr;
    QLineEdit* EditSysKomMdmGSMSmsNo = nullptr;
    QLineEdit* EditSysKomMdmGsmSimPIN = nullptr;
    TSimPINGuard* SimPINGuard = nullptr;
    QLineEdit* EditSysKomMdmGSMPDUStr1 = nullptr;
    QLineEdit* EditSysKomMdmGSMPDUStr2 = nullptr;
    QWidget* PanelSysKomMdmLANAktiv = nullptr;
    QCheckBox* ChkBoxSysKomMdmLANIPDHCP = nullptr;
    QLineEdit* EditSysKomMdmLANIPAdr = nullptr;
    QLineEdit* EditSysKomMdmLANIPSubnetMask = nullptr;
    QLineEdit* EditSysKomMdmLANIPGateway = nullptr;

    // "Data transmission"
    QComboBox* CmbBoxSysKomSTTDataMode = nullptr;
    QCheckBox* ChkBoxSysKomSTTBackupMode = nullptr;
    QTabWidget* PageControlSysKomSTT = nullptr;
    // Indices of its inner tabs. The backlog tab is never shown: its values
    // only pass through the block.
    enum TSTTTab {
        STTGeneral,
        STTTimeSlotCtrl,
        STTX31AddTrans,
        STTProtCRC,
        STTBackup,
        STTGPRSGeneral,
        STTGPRSGeneral2,
        STTGPRSProvider,
        STTGPRSFTP,
        STTGPRSFTP2,
        STTGPRSSMTP,
        STTGPRSHTTP,
        STTGPRSTCPSocket,
        STTGPRSTSync
    };
    QComboBox* CmbBoxSysKomSTTDataCycle = nullptr;
    QComboBox* CmbBoxSysKomSTTDataCycleLimitLvl[5] = {};
    QLineEdit* EditSysKomSTTDataRufNr = nullptr;
    QComboBox* CmbBoxSysKomSTTDataProtTyp = nullptr;
    QListWidget* ChkLstBoxSysKomSTTDataChanToSend = nullptr;
    QTimeEdit* DateTimePickerSysKomSTTTCtrlSendezeit = nullptr;
    QComboBox* CmbBoxSysKomSTTTCtrlMode = nullptr;
    QCheckBox* ChkBoxSysKomSTTTCtrlOffOutofDuration = nullptr;
    QListWidget* ListBoxSysKomSTTX31AddRufNr = nullptr;
    QPushButton* ButSysKomSTTX31AddRufNrNeu = nullptr;
    QWidget* PanelX31AddAdresse = nullptr;
    QComboBox* CmbBoxSysKomSTTX31AddCycle = nullptr;
    QTimeEdit* DateTimePickerSysKomSTTX31AddSendezeit = nullptr;
    QSpinBox* SpinEditSysKomSTTX31AddWahlversuche = nullptr;
    QSpinBox* SpinEditSysKomSTTX31AddWahlpause = nullptr;
    QListWidget* ChkListBoxSysKomSTTX31AddChanToSend = nullptr;
    QCheckBox* ChkBoxSysKomSTTBlockInfoX31 = nullptr;
    QCheckBox* ChkBoxSysKomSTTBlockACK = nullptr;
    QCheckBox* ChkBoxSysKomSTTBlockInfoCRC = nullptr;
    QLineEdit* EditSysKomSTTDataRufNrBU = nullptr;
    QSpinBox* SpinEditSysKomSTTDataWahlversucheBU = nullptr;
    QSpinBox* SpinEditSysKomSTTDataWahlpauseBU = nullptr;
    QComboBox* CmbBoxSysKomSTTGPRSCycle = nullptr;
    QComboBox* CmbBoxSysKomSTTGPRSCycleLimitLvl[5] = {};
    QTimeEdit* DTPickerSysKomSTTGPRSCycleOffset = nullptr;
    QListWidget* ChkLstBoxSysKomSTTGPRSChanToSend = nullptr;
    QComboBox* CmbBoxSysKomSTTGPRSCommTyp = nullptr;
    QComboBox* CmbBoxSysKomSTTGPRSProtTyp = nullptr;
    QPlainTextEdit* MemoSysKomSTTGPRSCustom = nullptr;
    QComboBox* CmbBoxSysKomSTTGPRSProvName = nullptr;
    QLineEdit* EditSysKomSTTGPRSFTPPort = nullptr;
    QCheckBox* ChkBoxSysKomSTTGPRSFTP2RedundantSrv = nullptr;
    QLineEdit* EditSysKomSTTGPRSFTP2Port = nullptr;
    QComboBox* CmbBoxSysKomSTTGPRSFTP2RedundantSrv = nullptr;
    QLineEdit* EditSysKomSTTGPRSHTTPScriptURL = nullptr;
    QLineEdit* EditSysKomSTTGPRSHTTPPort = nullptr;
    QCheckBox* ChkBoxSysKomSTTGPRSHTTPBasicAuthentication = nullptr;
    QLineEdit* EditSysKomSTTGPRSHTTPUsername = nullptr;
    QLineEdit* EditSysKomSTTGPRSHTTPPassword = nullptr;
    QLineEdit* EditSysKomSTTGPRSTCPSocketIPAdr = nullptr;
    QLineEdit* EditSysKomSTTGPRSTCPSocketIPPort = nullptr;
    QLineEdit* EditSysKomSTTGPRSHTTPTsyScriptURL = nullptr;
    QLineEdit* EditSysKomSTTGPRSHTTPTsyPort = nullptr;
    QLabel* LblSysKomSTTGPRSHTTPTSyHint = nullptr;

    // "METEOSAT/GOES". Time lag, pre-activation, group ID and error code
    // are never shown: the block keeps their values.
    QCheckBox* ChkBoxSysKomQivonelAktiv = nullptr;
    QTabWidget* PageControlSysKomQivon = nullptr;
    enum TQivonTab { QivonAllgemein, QivonSelfTimed, QivonAlarm };
    QComboBox* CmbBoxSysKomQivonSatellit = nullptr;
    QComboBox* CmbBoxSysKomQivonDevice = nullptr;
    QLineEdit* MaskEditSysKomQivonMessageID = nullptr;
    QLabel* LblSysKomQivonFrequenzChannel = nullptr;
    QLineEdit* MaskEditSysKomQivonFrequenz = nullptr;
    QSpinBox* SpinEditSysKomQivonChannel = nullptr;
    QComboBox* CmbBoxSysKomQivonBaudrate = nullptr;
    QComboBox* CmbBoxSysKomQivonProtocolTyp = nullptr;
    QTimeEdit* DateTimePickerSysKomQivonSendezeit = nullptr;
    QComboBox* CmbBoxSysKomQivonSendeintervall = nullptr;
    QComboBox* CmbBoxSysKomQivonSendezeitraum = nullptr;
    QComboBox* CmbBoxSysKomQivonRelayReset = nullptr;
    QCheckBox* ChkBoxSysKomQivonZavJuvParity = nullptr;
    QCheckBox* ChkBoxSysKomQivonZavJuvBuild2min = nullptr;
    QListWidget* ChkLstBoxSysKomQivonChanToSend = nullptr;
    QPushButton* ButSysKomQivonLoadCustomFile = nullptr;
    QPlainTextEdit* MemoSysKomQivonCustom = nullptr;
    QSpinBox* SpinEditSysKomQivonAlarmChannel = nullptr;
    QComboBox* CmbBoxSysKomQivonAlarmBaudrate = nullptr;
    QPushButton* ButSysKomQivonAlarmLoadCustomFile = nullptr;
    QPlainTextEdit* MemoSysKomQivonAlarmCustom = nullptr;

    // "Inmarsat-C" (its single mode is never shown), "ORBCOMM", "SDI-12 Sensor".
    QCheckBox* ChkBoxSysKomInmarsatAktiv = nullptr;
    QComboBox* CmbBoxSysKomInmarsatIntervall = nullptr;
    QCheckBox* ChkBoxSysKomInmarsatPermaPower = nullptr;
    QListWidget* ChkLstBoxSysKomInmarsatChanToSend = nullptr;
    QCheckBox* ChkBoxSysKomOrbcomAktiv = nullptr;
    QComboBox* CmbBoxSysKomOrbcomSendeintervall = nullptr;
    QLineEdit* EditSysKomOrbcomTransmitterID = nullptr;
    QCheckBox* ChkBoxSysKomSDISlaveAktiv = nullptr;
    QComboBox* CmbBoxSysKomSDISlaveAdr = nullptr;

    // "VRQ2000"
    QCheckBox* ChkBoxSysKomVRQAktiv = nullptr;
    QTabWidget* PageControlSysKomVRQ = nullptr;
    // The station address and the five authorised addresses.
    QLineEdit* MaskEditSysKomVRQAdr[6] = {};
    QCheckBox* ChkBoxSysKomVRQAdrHex = nullptr;
    QTableWidget* StrGridSysKomVRQ = nullptr;
    QMenu* PopupMenuSysKomVRQ = nullptr;

    // Handlers. A user action passes its control as sender (its connection
    // has reported the change); without one (the page or the block) they
    // only apply their rules.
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
    void CmbBoxSysKomMdmCtrlKlemmeChange(QObject* sender);
    void MskEdiSysKomMdmCtrlActTimeXExit(QObject* sender);
    void EditSysKomMdmLANIPExit(QLineEdit* edit);

    // "Data transmission"
    void CmbBoxSysKomSTTDataProtTypChange(QObject* sender);
    void CmbBoxSysKomSTTTCtrlModeChange(QObject* sender);
    void ChkBoxSysKomSTTBlockACKClick(QObject* sender);
    void EditSysKomSTTDataRufNrChange(QObject* sender);
    void EditSysKomSTTDataRufNrBUChange(QObject* sender);
    void CmbBoxSysKomSTTGPRSProtTypChange(QObject* sender);
    void CmbBoxSysKomSTTGPRSCommTypChange(QObject* sender);
    void ChkBoxSysKomSTTGPRSFTP2RedundantSrvClick(QObject* sender);
    void ChkBoxSysKomSTTGPRSHTTPBasicAuthenticationClick(QObject* sender);
    void ButSysKomSTTGPRSCustomClick();
    void TabSheetSysKomSTTGPRSGeneral2Exit();
    // The numbers of the channel blocks of the tree, in its order.
    static QByteArrayList channelNumbers();
    // One item per channel block of the tree, checked when its number is
    // one of the text's 4-character ids.
    static void SysKomFillChannelList(QListWidget* list, const QByteArray& chanToSend);
    static QByteArray SysKomCheckedChannels(const QListWidget* list);
    // The port's X.31 numbers, `index` selected (clamped).
    void SysKomRefreshX31List(int index);
    void ButSysKomSTTX31AddRufNrNeuClick();
    void ListBoxSysKomSTTX31AddRufNrKeyUp(int key);
    void StoreListBoxSysKomSTTX31AddRufNr();
    // Before the top-level tab changes: false refuses the change.
    bool PageControlSysKomChanging();
    bool STTTabShown(TSTTTab tab) const;
    void setSTTTabShown(TSTTTab tab, bool shown);
    // The page's data transmission: backup role of the shown block.
    bool BackupRole = false;

    // Satellite, VRQ2000
    void CmbBoxSysKomQivonSatellitChange(QObject* sender);
    void CmbBoxSysKomQivonDeviceChange(QObject* sender);
    void CmbBoxSysKomQivonProtocolTypChange(QObject* sender);
    void CmbBoxSysKomQivonBaudrateChange(QObject* sender);
    void CmbBoxSysKomQivonAlarmBaudrateChange(QObject* sender);
    void CmbBoxSysKomQivonSendeintervallChange(QObject* sender);
    void SpinEditSysKomQivonChannelExit();
    void SpinEditSysKomQivonAlarmChannelExit();
    void MaskEditSysKomQivonMessageIDExit();
    void PageControlSysKomQivonChange();
    void TabSheetSysKomQivonSelfTimedExit();
    void TabSheetSysKomQivonAlarmExit();
    // Fills the Inmarsat channel list from the block's channel list text.
    void TabSheetSysKomInmarsatEnter(const QByteArray& inmarsatChanToSend);
    void TabSheetSysKomVRQEnter(const QByteArray& vrqKanalTypNo);
    void PopupSysKomVRQMenuClick(const QString& caption);
    // Rebuilds the grid menu for a cell; null outside the type and number columns.
    QMenu* StrGridSysKomVRQMenu(int row, int column);
    bool MaskEditSysKomVRQAdr1Exit(QLineEdit* edit);
    void ChkBoxSysKomVRQAdrHexClick(QObject* sender);
    // Loads a custom-built code file into a memo (cut to 10000 characters).
    void LoadCustomCode(QPlainTextEdit* memo);

    bool TabShown(TTab tab) const;
    // Every device's rules once, then those of the checked devices again,
    // so the rules of the connected device decide the tabs.
    void ApplyAllDeviceRules();
    QWidget* tabSheet(TTab tab) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralTab();
    void buildModemTab();
    void buildDeviceTabs();
    void buildSTTTabs();
    void buildSatelliteTab();
    void buildOtherDeviceTabs();
    void buildVRQTab();
    // The control's clicks or picks report the change and run its handler,
    // the control as sender.
    void onClick(QCheckBox* box, void (TFrameSysKom::*handler)(QObject*));
    void onChange(QComboBox* list, void (TFrameSysKom::*handler)(QObject*));
    void connectHandlers();
    void connectTransmissionHandlers();
    void reportPlainChanges();
    int qivonChannelLimit(const QComboBox* baud) const;
    void qivonRangeCheck(QSpinBox* channel, bool alarm, int limit);
    // The X.31 numbers of the shown port.
    QVector<STTX31AddRufNrRec>& x31List() const;
    int X31Selected = -1;
    bool X31Filling = false;
    int LastTopTab = 0;
    int LastSTTTab = 0;
    int LastQivonTab = 0;
    void setTabShown(TTab tab, bool shown);
    // The tab and port rules a device box applies after its own controls.
    void applyDeviceRules(QCheckBox* box, TTab ownTab);
    // The device boxes with their rules, the modem first.
    using TBoxRule = std::pair<QCheckBox*, void (TFrameSysKom::*)(QObject*)>;
    std::array<TBoxRule, 6> deviceBoxes() const;
    void deviceBoxClick(QCheckBox* box, TTab ownTab);
};
