#pragma once
// The bubbler logger's basic-operation page: the few settings a technician
// needs (station, measuring channel, output type and unit, intervals) read
// from and written back into the blocks of the function tree, and the level
// adjustment that follows programming.
#include "app/OnlineServices.h"
#include "operations/RUVBasicOpBlocks.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

class TRUVBasicOpPage : public TFrameRUVBasicOp
{
    Q_OBJECT
public:
    explicit TRUVBasicOpPage(QWidget* owner);

    void UpdateGUI() override;
    void OpBasicClear() override;
    void BasicOpRead() override;
    void BasicOpCheck();
    bool BasicOpWrite() override;
    void BasicOpWriteWertaenderung() override;

    // byUser: the user changed the control (marks a parameter change).
    void CmbBoxSsSDIAusgabeTypChange(bool byUser);
    void CmbBoxSsSDIUnitPegelChange(bool byUser);
    void CmbBoxSsSDIUnitDruckChange(bool byUser);
    void CmbBoxSsSDIMessModeChange(bool byUser);
    void CmbBoxIntervallChange(bool byUser);
    void ChkBoxWertNeuDruckClick();
    void ButSetDTClick();
    void ButCommunicationClick();
    void ButLimitClick();
    void ButAlarmmanagementClick();
    void ButObserverClick();
    void ButCBSClick();
    void ButReadMomClick();

    QLabel* LblSysNr = nullptr;
    QLineEdit* EditSysNr = nullptr;
    QLabel* LblSysName = nullptr;
    QLineEdit* EditSysName = nullptr;
    QLabel* LblSeriennr = nullptr;
    QLabel* LblVersion = nullptr;
    QLabel* LblVersionNr = nullptr;
    QLabel* LblSysDT = nullptr;
    QGroupBox* GroupBoxDruck = nullptr;
    QLabel* LblWertNeuUnit = nullptr;
    QLabel* LblTaktIntervallWarnung = nullptr;
    QLabel* LblKanalNachkommas2 = nullptr;
    QComboBox* CmbBoxTaktIntervall = nullptr;
    QComboBox* CmbBoxStoreIntervall = nullptr;
    QComboBox* CmbBoxSsSDIUnitDruck = nullptr;
    QComboBox* CmbBoxSsSDIUnitPegel = nullptr;
    QComboBox* CmbBoxSsSDIAusgabeTyp = nullptr;
    QComboBox* CmbBoxSsSDIMessMode = nullptr;
    QLineEdit* EditKanalName = nullptr;
    QLineEdit* EditKanalNr = nullptr;
    QLabel* LblKanalNr = nullptr;
    QLabel* LblKanalName = nullptr;
    QLabel* LblSsSDIAusgabeTyp = nullptr;
    QLabel* LblKanalDimension = nullptr;
    QLabel* LblKanalNachkommas = nullptr;
    QLabel* LblTaktIntervall = nullptr;
    QLabel* LblMittelIntervall = nullptr;
    QGroupBox* GroupBoxSettings = nullptr;
    QLineEdit* MaskEditWertNeuDruck = nullptr;
    QLabel* LblWert = nullptr;

    // The blocks found by the last read.
    TRUVBlocks Blocks;

private:
    // Factor and offset of the scaling block before a pending adjustment
    // reset them; put back when the adjustment cannot be made.
    struct TKeptScaling
    {
        bool Kept = false;
        float FaktorA = 1;
        float OffsetB = 0;
    };
    TKeptScaling keptScaling_;

    void SetLevelUnitHint();
    void SetPressureUnitHint();
    // The decimals of the unit selected in the visible unit combo.
    bool PressureShown() const;
    int SelectedUnitDecimals() const;
    QByteArray SelectedUnitName() const;
    QByteArray CheckNewLevelValue(int decimals);
    void SetStatusBarBold(bool on);
    void MarkChanged(QObject* sender);
    void OpenBlockDialog(int typNr, QPushButton* button);
    // The adjustment could not be made: the old scaling goes back.
    void RestoreScaling(bool linkOpen);
    QByteArray ChannelNr() const;
};

// Puts the page on the main window in place of the plain one.
void InstallRUVBasicOpPage();
