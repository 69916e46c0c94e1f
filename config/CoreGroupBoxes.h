#pragma once
// The group boxes of the main window on which the core channel blocks edit
// (measuring cycle, Pt100, NTC, pulse input, virtual sensor, the empty box
// of the supply voltage and the manual sensor, the two scalings, store,
// storage delta and virtual terminal), with their controls by name.
//
// The main window builds them once (TCoreGroupBoxes on its station panel),
// refills the family lists when the family changes and shows the box of the
// selected block. A block takes its box (GrpBox) from CoreGroupBox by name;
// the block base (config/TableBlock.h) fills and takes back the controls its
// table names, the rest is in config/CoreSensorBoxes.cpp,
// CoreProcessingBoxes.cpp and MesstaktBox.cpp. While no boxes exist
// (reading a file, tests of the encoding) blocks work on their fields alone.
// The set of boxes is closed: blocks added later edit in pages of their own
// (TFuncFrame subclasses), not on new boxes here.
#include <QByteArray>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QSpinBox;
class QTimeEdit;
class QWidget;

class TCoreGroupBoxes
{
public:
    // Builds every box as a hidden child of parent and installs itself in
    // CoreGroupBoxes; the widgets belong to parent.
    explicit TCoreGroupBoxes(QWidget* parent);
    ~TCoreGroupBoxes(); // uninstalls itself
    TCoreGroupBoxes(const TCoreGroupBoxes&) = delete;
    TCoreGroupBoxes& operator=(const TCoreGroupBoxes&) = delete;

    // Every box, for placing them beside the station box. Their controls
    // already report edits and exits to the page protocol.
    QList<QGroupBox*> GroupBoxes() const;

    // The lists that follow the selected family: the pulse-input terminals
    // and the two virtual-terminal lists.
    void SetFamilyItems();

    QGroupBox* GrpBoxEmpty = nullptr;

    QGroupBox* GrpBoxTakt = nullptr;
    QLabel* LblTaktIntervall = nullptr;
    QComboBox* CmbBoxTaktIntervall = nullptr;
    QLabel* LblTaktPrePostTrigger = nullptr;
    QSpinBox* SpinEditTaktPrePostTrigger = nullptr;

    QGroupBox* GrpBoxSsPt100 = nullptr;
    QComboBox* CmbBoxSsPt100Klemme = nullptr;

    QGroupBox* GrpBoxSsNTC6k = nullptr;
    QComboBox* CmbBoxSsNTC6kKlemme = nullptr;
    QComboBox* CmbBoxSsNTC6kTyp = nullptr;

    QGroupBox* GrpBoxSsImpulseingang = nullptr;
    QComboBox* CmbBoxImpulseingangKlemme = nullptr;
    QLineEdit* EditSsImpulsfaktor = nullptr;
    QLabel* LblSsImpulsEntprellung = nullptr;
    QSpinBox* SpinEditSsImpulsEntprellung = nullptr;

    QGroupBox* GrpBoxSsVirtSs = nullptr;
    QComboBox* CmbBoxSsVirtSsVirtKlNr = nullptr;

    QGroupBox* GrpBoxSkalierAXB = nullptr;
    QLineEdit* EditSkalAXB_A = nullptr;
    QLineEdit* EditSkalAXB_B = nullptr;
    QCheckBox* ChkBoxSkalNurPositiv = nullptr;

    QGroupBox* GrpBoxSkalier2Pkt = nullptr;
    QLabel* LblSkal2PktPunkt1 = nullptr;
    QLabel* LblSkal2PktPunkt2 = nullptr;
    QLineEdit* EditSkal2PktX1 = nullptr;
    QLineEdit* EditSkal2PktY1 = nullptr;
    QLineEdit* EditSkal2PktX2 = nullptr;
    QLineEdit* EditSkal2PktY2 = nullptr;
    QCheckBox* ChkBoxSkal2PktNurPositiv = nullptr;

    QGroupBox* GrpBoxSpeichern = nullptr;
    QCheckBox* ChkBoxSpeichernMitUz = nullptr;
    QLabel* LblSpeichernTimeOffset = nullptr;
    QComboBox* CmbBoxSpeichernTimeOffsetSign = nullptr;
    QTimeEdit* DateTimePickerSpeichernTimeOffset = nullptr;

    QGroupBox* GrpBoxSpDelta = nullptr;
    QCheckBox* ChkBoxSpDelta0NichtSpeichern = nullptr;
    QLabel* LblSpDeltaWert = nullptr;
    QLineEdit* EditSpDeltaWert = nullptr;

    QGroupBox* GrpBoxVirtKlemme = nullptr;
    QComboBox* CmbBoxVirtKlemmeNr = nullptr;
    QLineEdit* EditVirtKlemmePreset = nullptr;
};

// The boxes in use; nullptr while none exist.
extern TCoreGroupBoxes* CoreGroupBoxes;

// The box of that object name among the boxes in use; nullptr while none
// exist. Blocks take their GrpBox from here and find its controls by name.
QGroupBox* CoreGroupBox(const char* name);

// Handlers of the main window for two of these boxes. A nullptr sender
// refreshes the controls without counting an edit.
// Interval of the measuring cycle: on Ruv a normal cycle is at least one minute.
void CmbBoxTaktIntervallChange(QObject* sender);
// "Do NOT store zero values": the delta value is then 0 and not editable.
void ChkBoxSpDelta0NichtSpeichernClick(QObject* sender);

// Texts of the family lists, widget-free, so that printouts and terminal
// texts come out the same with or without the boxes.
QList<QByteArray> ImpulseingangKlemmeNames();         // pulse-input terminals of the family
QList<QByteArray> VirtualTerminalNames();             // "V01".. of the family
QByteArray VirtKlemmeItemText(int KlemmeNr);          // "---" for 0, else "Vnn"; empty past the list
QByteArray Skal2PktPointCaption(int point);           // caption of the point-1/point-2 label
QString SpeichernTimeOffsetCaption();                 // label of the storage time offset
inline constexpr int TaktGroupBoxHeightService = 75;  // with the pre/post trigger (type 28, service mode)
inline constexpr int TaktGroupBoxHeight = 50;         // without it
inline constexpr int TaktPrePostTriggerLimit = 32400; // seconds either side
inline constexpr int ImpulsEntprellungMin = 8;        // debounce spin range
inline constexpr int ImpulsEntprellungMax = 100;
