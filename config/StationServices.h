#pragma once
// What the main window and the configuration model use of the station-wide
// system and communication blocks: the blocks' fields that the tree
// clearing, the family switch and the model change between the two Korvo
// loggers read, and the unit-global lists they empty. The blocks' pages,
// encoding and checks live with the station blocks themselves.
#include "config/FuncObj.h"

#include <QByteArray>
#include <QList>
#include <QVector>
#include <array>
#include <memory>

class TTreeNode;

// What the configuration model and the main window read of the serial-port
// block of the older families (function number 2). The block itself and its
// page live in the station blocks library; a configuration read before that
// library registers keeps the port as a stand-in of this class.
class TSysKomPort : public TFuncObj
{
public:
    explicit TSysKomPort(int instance = 1);
    int32_t SysBaudrate = 0; // index into 1200 .. 115200 (0..7)
    // Set by the configuration reader from the port's sub-functions.
    bool QivonelAktiv = false;
    bool InmarsatAktiv = false;
    bool OrbcomAktiv = false;
    bool SDISlaveAktiv = false;
    bool VRQAktiv = false;
    // Central-system channel table: 30 entries of a type byte (kind in bits
    // 5-7, number in bits 0-4) and a four-character channel number.
    QByteArray VRQKanalTypNo = QByteArray(150, '\0');
    int32_t STTDataModeAktiv = 0; // 0 none, 1 data transmission, 4 GPRS
    // The writer adds the second GPRS copy for FTP (0) with a redundant server (above 0).
    int32_t STTGPRSTransferTyp = 0;
    int32_t STTGPRSFTP2RedundantSrv = 0;

protected:
    // The fields above, into a clone of the same class.
    void clonePortFields(TSysKomPort& c) const;
};

// VRQ2000 addresses are shown and entered in hexadecimal on the serial-port
// pages (kept with the settings).
extern bool VRQAdrInHex;

// Alarm and action management (function number 3): the address book of
// addresses (older families) or actions (Korvo), and the groups of them.
// Both arrays are 0-based; a record's instance number in a file is its
// position plus 1.
struct AlarmAdressRec
{
    QByteArray Name{};
    int32_t IndexNr = 0; // Korvo: 1..99, unique among the actions
    QByteArray Adresse{};
    int32_t KomWeg = 0; // path (older families) or action kind (Korvo)
    int32_t KomArt = 0;
    int32_t ProtTyp = 0;
    int32_t Repeats = 0;
    int32_t RepPause = 0;
    QByteArray SMSPrefix{};
    int32_t VoiceAlarmNr = 0;
    int32_t OnlyBackupAlarm = 0;
    // Korvo: the referenced device, transmission or external IP device. The
    // names are never stored in a file; the numbers are.
    int32_t InstanzNr = 0;
    QByteArray InstanzName{};
    QByteArray InstanzName2{}; // external IP device: its IP transmission
    int32_t MessIntervallXch = 0;
    int32_t StoreIntervallXch = 0;
    bool operator==(const AlarmAdressRec&) const = default;
};
extern QVector<AlarmAdressRec> AlarmAdressArray;

struct AlarmGroupRec
{
    QByteArray Name{};
    // Member names, one per line (CR LF), in the user's order; while a file
    // is read, the member bytes instead.
    QByteArray Adressen{};
    int32_t IndexNrGrp = 0; // Korvo: 1..99
    bool operator==(const AlarmGroupRec&) const = default;
};
extern QVector<AlarmGroupRec> AlarmGroupArray;

// The word for the controller in the current language, with the two
// trailing blanks the PLC transmission block stores in its name.
QByteArray GetSpsLangWord();

// Keeps the actions' references when the device (227), external IP device
// (233) or IP transmission (14) OldName is renamed. Every action that refers
// to it is updated: one left on the old name would be written with instance 0.
void AlarmInstanzRename(int typNr, const QByteArray& oldName, const QByteArray& newName);

// Names of the logger interfaces by TypIdx (0 ETH, 1 COM1, 2 COM2, 3 COM3);
// the letters name the logger's terminals.
inline constexpr const char* IPInterfaceTypeNames[] = {"ETH (F)", "COM1 (O-P)", "COM2 (Q-R)", "COM3 (A-B)"};
inline constexpr int IPInterfaceTypeCount = 4;
// The name of TypIdx; empty outside 0..3.
QByteArray IPInterfaceTypeName(int typIdx);
// A logger interface block (226) of the kind typIdx with its number, made by
// the factory; and the kind of one (-1 for another block).
std::unique_ptr<TFuncObj> CreateIPInterface(int typIdx, int indexNr);
int IPInterfaceTypIdx(TFuncObj* block);

// Sub-blocks of the serial-port blocks of the older families, by kind and
// port instance (1, 2). They hang on no tree node.
enum TSysKomSubKind : int {
    SysKomQivonel,
    SysKomInmarsat,
    SysKomOrbcom,
    SysKomSDISlave,
    SysKomSTTData,
    SysKomVRQ,
    SysKomSTTGPRS,
    SysKomSubKindCount
};
extern std::array<std::array<std::unique_ptr<TFuncObj>, 3>, SysKomSubKindCount> SysKomSubFuncs;
// Frees every sub-block of both ports and clears the references.
void FreeSysKomSubFuncs();

// Additional X.31 call numbers of COM1 and COM2.
struct STTX31AddRufNrRec
{
    int32_t InstanzNr = 0; // instance read (3..12); 0 for a record entered on the page
    int32_t ComNr = 0;
    QByteArray RufNr{};
    int32_t CycleStd = 86400; // seconds
    int32_t Sendezeit = 0;    // start offset, seconds of the day
    int32_t Wahlversuche = 3;
    int32_t Wahlpause = 5;   // seconds
    QByteArray ChanToSend{}; // 4-character channel ids, concatenated
    bool operator==(const STTX31AddRufNrRec&) const = default;
};
extern QVector<STTX31AddRufNrRec> STTX31AddRufNrCom1;
extern QVector<STTX31AddRufNrRec> STTX31AddRufNrCom2;
void ClearX31AddRufNrLists();

// Korvo: names of the transmission blocks other than the IP transmissions,
// one per line (CR LF), each the node caption after its "] ", trimmed:
// satellite (6, 10, 12), SMS/X.31/line (8), PLC (230), gateway (231) and
// storage (232). With a node, the transmissions of the list node it belongs
// to; without one, the first run of sibling nodes that holds one of the
// kinds (none before the first channel: empty).
QByteArray GetSatTransNames(TTreeNode* node = nullptr);
QByteArray GetSTTransNames(TTreeNode* node = nullptr);
QByteArray GetSpsTransNames(TTreeNode* node = nullptr);
QByteArray GetUnigateTransNames(TTreeNode* node = nullptr);
QByteArray GetStorageTransNames(TTreeNode* node = nullptr);
// Data period in seconds of the satellite transmitter of the first serial
// port block: 0 with its send interval off, -1 when it is not active.
extern int Com1SatDataPeriodSec;

// The name lists the communication list nodes keep: block names in tree
// order, and the index numbers in use, one per line (CR LF).
extern QByteArray IPInterfaceNames;
extern QByteArray IPDeviceNames;
extern QByteArray IPConnectionNames;
extern QByteArray IPServerNames;
extern QByteArray IPTransmissionNames;
extern QByteArray IPMaintenanceNames;
extern QByteArray IPExternDevNames;
extern QByteArray IPInterfaceIndexNrs;
extern QByteArray IPDeviceIndexNrs;
extern QByteArray IPConnectionIndexNrs;
extern QByteArray IPServerIndexNrs;
extern QByteArray IPTransmissionIndexNrs;
extern QByteArray IPMaintenanceIndexNrs;
extern QByteArray IPExternDevIndexNrs;
void ClearIPNameLists();

// Selects every node from the first list node up to the time
// synchronisation, so each communication block's page is built and committed.
// The main window installs the selection (it owns the tree view).
void SelectIPCommunicationNodes();

// Preparation of the IP family's configuration before it is checked and
// written: name references between the communication blocks become instance
// numbers, the display block's gathered flags are cleared, and the store and
// mean channel lists the alarm check reads are built and freed again.
void ResolveIPInstanzReferences();
// The name resolution proper belongs to the communication blocks; they
// install it at start-up. Without one there is nothing to resolve.
class TIPResolveHook
{
public:
    virtual ~TIPResolveHook() = default;
    virtual void ResolveIPInstanzReferences() = 0;
};
extern TIPResolveHook* IPResolveHook;
// The display block's observer flags (manual input, calculated back through
// the scaling, instantaneous value hidden before the input), shared with the
// instantaneous-value blocks; 0 or 1.
extern int32_t SysDispHandwert;
extern int32_t SysDispHandwertCalc;
extern int32_t SysDispHandMomNichtAnzeigen;
void ResetSysDispHandwertGlobals();
// Numbers (4 characters) of the channels that hold a store block, each once,
// in tree order; built before the checks that test transmitted channels
// against it, emptied after them.
extern QList<QByteArray> StoreChannelList;
// One maintenance window's activation times on its device, kept while the
// communication check runs so later windows on that device are compared
// with it; a record is free while MName is empty.
struct IPMaintenance_Device_Time_Rec
{
    QByteArray MName;
    QByteArray DName;
    std::array<int32_t, 4> Schaltzeit{};  // seconds of the day; above 86399 = not set
    std::array<int32_t, 4> Schaltdauer{}; // seconds
};
extern std::array<IPMaintenance_Device_Time_Rec, 8> MaintTimeRecs;
// The first maintenance window of a check run that accepts IP connections
// through a LAN or GSM device (not owned).
struct TFirstAcceptIPWindow
{
    QByteArray Name;
    TFuncObj* Block = nullptr;
};
extern TFirstAcceptIPWindow FirstAcceptIPWindow;
// Builds StoreChannelList and forgets the maintenance windows of the last run.
void CollectStoreMeanChannelLists();
void FreeStoreMeanChannelLists();
// Alarm and action check of the IP family: adds its own error-list lines and
// returns "H" hints, "W" warnings, "E" errors (each part only when found);
// empty when nothing was found.
void CheckAlarmMngConfig(QByteArray& text);
