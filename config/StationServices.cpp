#include "config/StationServices.h"

#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"

QVector<AlarmAdressRec> AlarmAdressArray;
QVector<AlarmGroupRec> AlarmGroupArray;
QByteArray IPTransmissionNameList;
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

TSysKomPort::TSysKomPort(int instance)
{
    TypNr = TypSerialPort;
    TaskID = 9;
    Instanz = instance;
}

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

QByteArray GetSatTransNames()
{
    return {};
}

QByteArray GetSTTransNames()
{
    return {};
}

QByteArray GetSpsLangWord()
{
    if (LanguageOffset == 0)
        return "SPS  ";
    if (LanguageOffset == 20000)
        return "API  ";
    return "PLC  ";
}

void AlarmInstanzRename(int typNr, const QByteArray& oldName, const QByteArray& newName)
{
    for (AlarmAdressRec& a : AlarmAdressArray) {
        const bool byName = (a.KomWeg == 1 && typNr == TypIPDevice) ||
                            (a.KomWeg == 2 && typNr == TypIPTransmission) ||
                            (a.KomWeg == 5 && typNr == TypExternalIPDevice);
        if (byName && a.InstanzName == oldName)
            a.InstanzName = newName;
        else if (a.KomWeg == 5 && typNr == TypIPTransmission && a.InstanzName2 == oldName)
            a.InstanzName2 = newName;
    }
}

TSysNIPSatComFunc::TSysNIPSatComFunc(int, int typNr)
{
    TypNr = typNr;
}

TSystemIPIFunc::TSystemIPIFunc()
{
    TypNr = TypIPInterface;
    TaskID = 9;
    HelpCtx = 201;
    IndexNr = 1;
    TypText = "Interface";
}

void FreeSysKomSubFuncs()
{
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
    IPTransmissionNameList.clear();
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

void CollectStoreMeanChannelLists() {}

void FreeStoreMeanChannelLists() {}

void CheckAlarmMngConfig(QByteArray& text)
{
    text.clear();
}
