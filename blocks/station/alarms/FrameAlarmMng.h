#pragma once
// Settings page of the alarm management block: the addresses (older
// families) or actions (Korvo) with the selected record's panel, and the
// groups with their members. It edits AlarmAdressArray and AlarmGroupArray
// in place and keeps the limit blocks' target references and the groups'
// member lists in step when records are renamed or deleted.
#include "blocks/station/alarms/SystemAlarmFunc.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"

class TFrameAlarmMng : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameAlarmMng(QWidget* owner = nullptr);

    // IP, then SMS / X.31 / line, then satellite transmission names (Korvo).
    QByteArray AllTransmissionNames;
    // The 4-character numbers of the tree's channels, built when first needed.
    QByteArray ChannelsExisting;
    bool ChannelsExistingBuilt = false;
    int IndexNrOld2 = 0;
    int IndexNrGrpOld2 = 0;
    // The records the panels show (-1: none); stores go there.
    int ShownAdr = -1;
    int ShownGrp = -1;

    QGroupBox* GrpBoxSysAlarmMng = nullptr;
    QTabWidget* PageControlAlarmManagement = nullptr;
    QWidget* TabSheetAlmMngAdressen = nullptr;
    QWidget* TabSheetAlmMngAdressgruppen = nullptr;
    QListWidget* ListBoxAlmMngAdressen = nullptr;
    QPushButton* ButAlmMngAdressenNeu = nullptr;

    // Address panel (older families)
    QWidget* PanelAlmMngAdresse = nullptr;
    QLineEdit* EditAlmMngAdrName = nullptr;
    QLabel* LblAlmMngAdrNr = nullptr;
    QLineEdit* EditAlmMngAdrNr = nullptr;
    QComboBox* CmbBoxAlmMngAdrComPfad = nullptr;
    QLabel* LblAlmMngAdrComTyp = nullptr;
    QComboBox* CmbBoxAlmMngAdrComTyp = nullptr;
    QLabel* LblAlmMngAdrComProtTyp = nullptr;
    QComboBox* CmbBoxAlmMngAdrComProtTyp = nullptr;
    QSpinBox* SpinEditAlmMngAdrComRelayDelay = nullptr;
    QLabel* LblAlmMngAdrWahlversSMSPrefix = nullptr;
    QSpinBox* SpinEditAlmMngAdrWahlversuche = nullptr;
    QLabel* LblAlmMngAdrSlash = nullptr;
    QSpinBox* SpinEditAlmMngAdrWahlpause = nullptr;
    QLineEdit* EditAlmMngAdrSMSPrefix = nullptr;
    QLineEdit* EditAlmMngAdrVoiceQuit = nullptr;
    QLabel* LblAlmMngAdrVoiceAlarmNr = nullptr;
    QSpinBox* SpinEditAlmMngAdrVoiceAlarmNr = nullptr;
    QComboBox* CmbBoxAlmMngAdrOnlyBackupAlarm = nullptr;

    // Action panel (Korvo)
    QWidget* PanelAlmMngAction = nullptr;
    QLineEdit* EditAlmMngActName = nullptr;
    QSpinBox* SpinEditAlmMngActIndexNr = nullptr;
    QComboBox* CmbBoxAlmMngActKomWeg = nullptr;
    QLabel* LblAlmMngActKomArt = nullptr;
    QComboBox* CmbBoxAlmMngActKomArt = nullptr;
    QLabel* LblAlmMngActComProtTypDauer = nullptr;
    QComboBox* CmbBoxAlmMngActComProtTyp = nullptr;
    QSpinBox* SpinEditAlmMngActComRelayDauer = nullptr;
    QLabel* LblAlmMngActAdresse = nullptr;
    QLineEdit* EditAlmMngActAdresse = nullptr;
    QLabel* LblAlmMngActSMSPrefix = nullptr;
    QLineEdit* EditAlmMngActSMSPrefix = nullptr;
    QLabel* LblAlmMngActWahlversuche = nullptr;
    QSpinBox* SpinEditAlmMngActWahlversuche = nullptr;
    QLabel* LblAlmMngActSlash = nullptr;
    QSpinBox* SpinEditAlmMngActWahlpause = nullptr;
    QLabel* LblAlmMngActDeviceName = nullptr;
    QComboBox* CmbBoxAlmMngActDeviceName = nullptr;
    QLabel* LblAlmMngActChanToIntXch = nullptr;
    QListWidget* ChkLstBoxAlmMngActChanToIntXch = nullptr;
    QPushButton* ButAlmMngActChanToIntXchAll = nullptr;

    // Groups
    QListWidget* ListBoxAlmMngAdrGruppen = nullptr;
    QListWidget* ListBoxAlmMngAdrGrpMembers = nullptr;
    QListWidget* ListBoxAlmMngAdrGrpAvailable = nullptr;
    QSpinBox* SpinEditAlmMngActGrpIndexNr = nullptr;

    // Handlers; sender nullptr: called while the page is filled.
    void PageControlAlarmManagementChange();
    void ButAlmMngAdressenNeuClick();
    void ListBoxAlmMngAdressenClick();
    void ListBoxAlmMngAdressenKeyUp(int key);
    void CmbBoxAlmMngAdrComPfadChange(QObject* sender);
    void CmbBoxAlmMngAdrComTypChange(QObject* sender);
    void CmbBoxAlmMngActKomWegChange(QObject* sender);
    // Either interval list of the interval action (the kind list's place).
    void CmbBoxAlmMngActComProtTypChange(QObject* sender);
    void CmbBoxAlmMngActDeviceNameChange(QObject* sender);
    void ButAlmMngActChanToIntXchAllClick();
    void SpinEditAlmMngActIndexNrChange(QObject* sender);
    void SpinEditAlmMngActGrpIndexNrChange(QObject* sender);
    void ButAlmMngAdrGruppeNeuClick();
    void ListBoxAlmMngAdrGruppenClick();
    void ListBoxAlmMngAdrGruppenKeyUp(int key);
    // Whether a drag from source may drop on the member list.
    bool ListBoxAlmMngAdrGrpMembersDragOver(QObject* source) const;
    // Inserts the available list's selected name before the member at row
    // (appended when row is beyond the last member).
    void ListBoxAlmMngAdrGrpMembersDragDrop(QObject* source, int row);
    void ListBoxAlmMngAdrGrpMembersKeyUp(int key);
    void StoreListBoxAlmMngAdrGruppen();
    // The record shown by the panel of the family (the action on Korvo).
    void StoreShownRecord();

    void FillListBoxAlmMngAdressen(int Idx);
    void FillListBoxAlmMngAdrGruppen(int Idx);
    // The help context of the tab shown.
    int TabHelpCtx() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAddressPanel(QWidget* parent);
    void buildActionPanel(QWidget* parent);
    void buildGroupTab(QWidget* parent);
    void showAddress(const AlarmAdressRec& a);
    void showAction(const AlarmAdressRec& a);
    void intervalRule();
    void fillAvailable();
    void ensureChannelsExisting();
    // Takes the shown record back from the address panel (action: the
    // Korvo's action panel), its rename first.
    void storeRecord(bool action);
    void takeAddress(AlarmAdressRec& a);
    void takeAction(AlarmAdressRec& a);
    // A name taken back from its edit: refused (false, the edit shows the old
    // name again) when empty or the name of a listed record.
    bool takeName(QLineEdit* edit, AlarmAdressRec& a);
    void renamedRecord(const QByteArray& oldName, const QByteArray& newName);
    void deleteAddress(int idx);
    void deleteGroup(int idx);

    // How far the action panel's rows below the action list moved down to
    // make room for it.
    int actionRowsDown_ = 0;
};
