/*
 * Holds the unit-global state of the station's system and communication blocks: alarm records, IP
 * name lists, serial-port sub-blocks, X.31 call-number lists, display flags, and the store-channel
 * and maintenance-window lists. The helpers here create, read, clear or walk this state over the
 * function tree FuncTreeItems. Tree walks go in GetNext order and pick blocks by TypNr, while
 * transmission names come from runs of sibling nodes. The IP name resolution belongs to higher
 * blocks and is forwarded through the hook they install.
 */
#include "config/StationServices.h"

#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/CheckParams.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

#include <algorithm>

QVector<AlarmAdressRec> AlarmAdressArray;
QVector<AlarmGroupRec> AlarmGroupArray;
QByteArray IPInterfaceNames;
QByteArray IPDeviceNames;
QByteArray IPConnectionNames;
QByteArray IPServerNames;
QByteArray IPTransmissionNames;
QByteArray IPMaintenanceNames;
QByteArray IPExternDevNames;
QByteArray IPInterfaceIndexNrs;
QByteArray IPDeviceIndexNrs;
QByteArray IPConnectionIndexNrs;
QByteArray IPServerIndexNrs;
QByteArray IPTransmissionIndexNrs;
QByteArray IPMaintenanceIndexNrs;
QByteArray IPExternDevIndexNrs;
int Com1SatDataPeriodSec = -1;
bool VRQAdrInHex = false;
std::array<std::array<std::unique_ptr<TFuncObj>, 3>, SysKomSubKindCount> SysKomSubFuncs;
QVector<STTX31AddRufNrRec> STTX31AddRufNrCom1;
QVector<STTX31AddRufNrRec> STTX31AddRufNrCom2;

// A port made here is a serial-port block run by task 9 with the given instance; its other fields
// keep their declared defaults.
TSysKomPort::TSysKomPort(int instance)
{
    TypNr = TypSerialPort;
    TaskID = 9;
    Instanz = instance;
}

// Copies only the port's own fields; the base-class fields are not touched here.
void TSysKomPort::clonePortFields(TSysKomPort& c) const
{
    c.SysBaudrate = SysBaudrate;
    c.QivonelAktiv = QivonelAktiv;
    c.InmarsatAktiv = InmarsatAktiv;
    c.OrbcomAktiv = OrbcomAktiv;
    c.SDISlaveAktiv = SDISlaveAktiv;
    c.VRQAktiv = VRQAktiv;
    c.VRQKanalTypNo = VRQKanalTypNo;
    c.STTDataModeAktiv = STTDataModeAktiv;
    c.STTGPRSTransferTyp = STTGPRSTransferTyp;
    c.STTGPRSFTP2RedundantSrv = STTGPRSFTP2RedundantSrv;
}

QByteArray IPInterfaceTypeName(int typIdx)
{
    return typIdx >= 0 && typIdx < IPInterfaceTypeCount ? QByteArray(IPInterfaceTypeNames[typIdx])
                                                        : QByteArray();
}

// Parameter 2 stores the interface kind and parameter 3 the index number, which also becomes
// IndexNr and Instanz. IPInterfaceTypIdx reads parameter 2 back and gives -1 when it is missing.
std::unique_ptr<TFuncObj> CreateIPInterface(int typIdx, int indexNr)
{
    std::unique_ptr<TFuncObj> f = CreateFuncObj(TypIPInterface, false, 0);
    f->IndexNr = indexNr;
    f->Instanz = indexNr;
    SetBlockParamInt(f.get(), 2, ConfigBin::TagUInt16, typIdx);
    SetBlockParamInt(f.get(), 3, ConfigBin::TagUInt16, indexNr);
    return f;
}

int IPInterfaceTypIdx(TFuncObj* block)
{
    if (!block || block->TypNr != TypIPInterface)
        return -1;
    return TBlockParams(block).Int(2, -1);
}

namespace {

bool dataTypIn(const TTreeNode* n, std::initializer_list<int> typs)
{
    return n && n->Data() && std::find(typs.begin(), typs.end(), n->Data()->TypNr) != typs.end();
}

// The names of the transmissions of the kinds typs (see the header).
QByteArray transNames(TTreeNode* node, std::initializer_list<int> typs)
{
    TTreeNode* first = nullptr;
    if (node) {
        TTreeNode* list = node;
        // The walk back starts at the node itself, so a list node finds itself. With no list node
        // at or before it there is no first node, and the result is empty.
        while (list && !(list->Data() && list->Data()->TypNr == TypLister))
            list = list->GetPrev();
        first = list ? list->getFirstChild() : nullptr;
    } else if (FuncTreeItems) {
        // Without a node, the first node of a wanted kind in tree order starts the run. A channel
        // node ends the search first, so kinds that only appear after the first channel give an
        // empty result.
        for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n && !first; n = n->GetNext()) {
            if (n->Data() && n->Data()->TypNr == TypChannel)
                break;
            if (dataTypIn(n, typs))
                first = n;
        }
    }
    QByteArray names;
    // Only siblings of the start node are visited, and those of other kinds are skipped. A caption
    // "[2] Sat A" gives "Sat A", and a caption without "] " is trimmed whole.
    for (TTreeNode* n = first; n; n = n->getNextSibling()) {
        if (!dataTypIn(n, typs))
            continue;
        const QByteArray& text = n->Text();
        const int head = text.indexOf("] ");
        names += TrimBytes(head < 0 ? text : text.mid(head + 2)) + "\r\n";
    }
    return names;
}

} // namespace

QByteArray GetSatTransNames(TTreeNode* node)
{
    return transNames(node,
                      {TypSatelliteTransmission, TypSatelliteTransmission10, TypSatelliteTransmission12});
}

QByteArray GetSTTransNames(TTreeNode* node)
{
    return transNames(node, {TypSTTransmission});
}

QByteArray GetSpsTransNames(TTreeNode* node)
{
    return transNames(node, {TypPLCTransmission});
}

QByteArray GetUnigateTransNames(TTreeNode* node)
{
    return transNames(node, {TypGatewayTransmission});
}

QByteArray GetStorageTransNames(TTreeNode* node)
{
    return transNames(node, {TypStorageTransmission});
}

QByteArray GetSpsLangWord()
{
    if (LanguageOffset == 0)
        return "SPS  ";
    if (LanguageOffset == 20000)
        return "API  ";
    // Every offset other than 0 and 20000 gets "PLC  ".
    return "PLC  ";
}

void AlarmInstanzRename(int typNr, const QByteArray& oldName, const QByteArray& newName)
{
    for (AlarmAdressRec& a : AlarmAdressArray) {
        // Action kinds 1, 2 and 5 refer by InstanzName to a device, an IP transmission and an
        // external IP device. A kind-5 action also names its IP transmission in InstanzName2, so
        // renaming a transmission reaches kind 5 through the second branch.
        const bool byName = (a.KomWeg == 1 && typNr == TypIPDevice) ||
                            (a.KomWeg == 2 && typNr == TypIPTransmission) ||
                            (a.KomWeg == 5 && typNr == TypExternalIPDevice);
        if (byName && a.InstanzName == oldName)
            a.InstanzName = newName;
        else if (a.KomWeg == 5 && typNr == TypIPTransmission && a.InstanzName2 == oldName)
            a.InstanzName2 = newName;
    }
}

void FreeSysKomSubFuncs()
{
    // Slot 0 of each kind is reset too, though SysKomSubFuncSlot hands out only slots 1 and 2.
    for (auto& kind : SysKomSubFuncs)
        for (auto& f : kind)
            f.reset();
}

void ClearX31AddRufNrLists()
{
    STTX31AddRufNrCom1.clear();
    STTX31AddRufNrCom2.clear();
}

void ClearIPNameLists()
{
    for (QByteArray* list :
         {&IPInterfaceNames, &IPDeviceNames, &IPConnectionNames, &IPServerNames, &IPTransmissionNames,
          &IPMaintenanceNames, &IPExternDevNames, &IPInterfaceIndexNrs, &IPDeviceIndexNrs,
          &IPConnectionIndexNrs, &IPServerIndexNrs, &IPTransmissionIndexNrs, &IPMaintenanceIndexNrs,
          &IPExternDevIndexNrs})
        list->clear();
}

void SelectIPCommunicationNodes()
{
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return;
    TTreeNode* n = tree->GetFirstNode();
    // Nodes before the first list node stay unselected, and with no list node nothing is selected.
    // The time-synchronisation node ends the run and is not selected itself.
    while (n && !(n->Data() && n->Data()->TypNr == TypLister))
        n = n->GetNext();
    for (; n; n = n->GetNext()) {
        if (n->Data() && n->Data()->TypNr == TypTimeSync)
            break;
        tree->SetSelected(n);
    }
}

TIPResolveHook* IPResolveHook = nullptr;

void ResolveIPInstanzReferences()
{
    if (IPResolveHook)
        IPResolveHook->ResolveIPInstanzReferences();
}

int32_t SysDispHandwert = 0;
int32_t SysDispHandwertCalc = 0;
int32_t SysDispHandMomNichtAnzeigen = 0;

void ResetSysDispHandwertGlobals()
{
    SysDispHandwert = 0;
    SysDispHandwertCalc = 0;
    SysDispHandMomNichtAnzeigen = 0;
}

QList<QByteArray> StoreChannelList;
std::array<IPMaintenance_Device_Time_Rec, 8> MaintTimeRecs;
TFirstAcceptIPWindow FirstAcceptIPWindow;

void CollectStoreMeanChannelLists()
{
    StoreChannelList.clear();
    FirstAcceptIPWindow = {};
    // The maintenance windows are forgotten by emptying their names, which marks each record free;
    // Schaltzeit and Schaltdauer keep their old values.
    for (IPMaintenance_Device_Time_Rec& r : MaintTimeRecs)
        r.MName.clear();
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return;
    QByteArray channel;
    // Each store block is credited to the nearest channel above it in tree order, and a store seen
    // before any channel is ignored.
    for (TTreeNode* n = tree->GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* f = n->Data();
        if (!f)
            continue;
        if (f->TypNr == TypChannel) {
            // By its stored number, so a read stand-in counts as well.
            channel = TBlockParams(f).Str(2);
        } else if (f->TypNr == TypStore && !channel.isEmpty()) {
            // A second store block must not list its channel twice.
            StoreChannelList.append(channel);
            channel.clear();
        }
    }
}

void FreeStoreMeanChannelLists()
{
    // Unlike the collect step, this leaves MaintTimeRecs as they are.
    StoreChannelList.clear();
    FirstAcceptIPWindow = {};
}

void CheckAlarmMngConfig(QByteArray& text)
{
    text.clear();
}
