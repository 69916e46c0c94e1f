/*
 * Maps parameter numbers to fields of TSystemKomFunc for the seven sub-function kinds of a serial
 * port, and defines the sub-function objects that write and read these parameters. A
 * TSysKomSubFunc holds no values of its own: it looks up the serial-port block of its own instance
 * in the function tree and moves that block's fields through its table. The port's
 * UpdateSubModules creates or drops each kind from its activation flags, and
 * RegisterSysKomSubModuleCreators registers a creator for each kind's function number. GPRS has a
 * second table whose entries replace some of the main ones for a second set of server values.
 * MirrorBackupSettings copies the STT data settings to the other port when backup mode is set.
 */
#include "blocks/station/ports/SysKomSubModules.h"

#include "blocks/station/ports/SystemKomFunc.h"
#include "common/NumUtils.h"
#include "config/ConfigReader.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using K = TSystemKomFunc;
using Spec = TParamSpec<K>;
constexpr auto U16 = ConfigBin::TagUInt16;
constexpr auto U32 = ConfigBin::TagUInt32;
constexpr auto Str = ConfigBin::TagString;
constexpr auto Nul = ConfigBin::TagStringNul;
// Text read modes given to entries as TextIn: Trimmed, or NoTerminator.
constexpr auto Trim = TTextIn::Trimmed;
constexpr auto AsStored = TTextIn::NoTerminator;

// A short string of the transmitter: cut to its width when read.
template <QByteArray TSysKomTransmission::*F, int W> void shortStringIn(K& k, const ParamVariant& v)
{
    // The read value is cut to W bytes, so a 10-character message ID is stored as its first 8.
    k.*F = v.toString().left(W);
}

// clang-format off
const Spec QivonParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &K::QivonSatellit, .Control = "CmbBoxSysKomQivonSatellit"},
    {.Nr = 3, .Tag = U32, .Field = &K::QivonSendezeit},
    {.Nr = 4, .Tag = U32, .Field = &K::QivonSendeIntervall},
    {.Nr = 5, .Tag = Str, .Field = &K::QivonMessageID, .In = shortStringIn<&K::QivonMessageID, 8>, .Control = "MaskEditSysKomQivonMessageID"},
    {.Nr = 6, .Tag = Str, .Field = &K::QivonFrequenz, .In = shortStringIn<&K::QivonFrequenz, 6>},
    {.Nr = 7, .Tag = U16, .Field = &K::QivonUTCVersatz},
    {.Nr = 8, .Tag = U16, .Field = &K::QivonStartPretrigger},
    {.Nr = 9, .Tag = Nul, .Field = &K::QivonCustomString, .TextIn = Trim},
    {.Nr = 10, .Tag = U16, .Field = &K::QivonDevice, .Control = "CmbBoxSysKomQivonDevice"},
    {.Nr = 11, .Tag = U16, .Field = &K::QivonProtTyp, .Control = "CmbBoxSysKomQivonProtocolTyp"},
    {.Nr = 12, .Tag = U16, .Field = &K::QivonBaudrate, .Control = "CmbBoxSysKomQivonBaudrate"},
    {.Nr = 13, .Tag = U16, .Field = &K::QivonChannel, .Control = "SpinEditSysKomQivonChannel"},
    {.Nr = 14, .Tag = U16, .Field = &K::QivonInterleaver},
    {.Nr = 15, .Tag = U16, .Field = &K::QivonPreambel},
    {.Nr = 16, .Tag = U16, .Field = &K::QivonAlarmChannel, .Control = "SpinEditSysKomQivonAlarmChannel"},
    {.Nr = 17, .Tag = U16, .Field = &K::QivonAlarmSendeIntervall, .Control = "SpinEditSysKomQivonAlarmSendeintervall"},
    {.Nr = 18, .Tag = U16, .Field = &K::QivonAlarmSendeRepeats, .Control = "SpinEditSysKomQivonAlarmSendeRepeats"},
    {.Nr = 19, .Tag = Nul, .Field = &K::QivonAlarmCustomString, .TextIn = Trim},
    {.Nr = 20, .Tag = U16, .Field = &K::QivonSendezeitraum},
    {.Nr = 21, .Tag = U16, .Field = &K::QivonGroupID},
    {.Nr = 22, .Tag = U16, .Field = &K::QivonErrorcode},
    {.Nr = 23, .Tag = U16, .Field = &K::QivonTimeSlotLen, .Control = "SpinEditSysKomQivonTimeSlotLen"},
    {.Nr = 24, .Tag = U16, .Field = &K::QivonAlarmBaudrate, .Control = "CmbBoxSysKomQivonAlarmBaudrate"},
    {.Nr = 25, .Tag = U16, .Field = &K::QivonRelayReset, .Control = "CmbBoxSysKomQivonRelayReset"},
    {.Nr = 26, .Tag = U16, .Field = &K::QivonZavJuvParity, .Control = "ChkBoxSysKomQivonZavJuvParity"},
    {.Nr = 27, .Tag = U16, .Field = &K::QivonZavJuvBuild2min, .Control = "ChkBoxSysKomQivonZavJuvBuild2min"},
    {.Nr = 28, .Tag = Nul, .Field = &K::QivonChanToSend, .TextIn = Trim},
    {.Nr = 29, .Tag = U32, .Field = &K::QivonSendezeitraumSec},
};

// Entries without Control name no page control.
const Spec InmarsatParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &K::InmarsatMode},
    {.Nr = 3, .Tag = U32, .Field = &K::InmarsatIntervall},
    {.Nr = 4, .Tag = U16, .Field = &K::InmarsatPermaPower},
    {.Nr = 5, .Tag = Nul, .Field = &K::InmarsatChanToSend, .TextIn = Trim},
    {.Nr = 6, .Tag = U16, .Field = &K::InmarsatDataNetworks, .Control = "SpinEditSysKomInmarsatDataNetworks"},
};

const Spec OrbcomParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &K::OrbcomGatewayID, .Control = "SpinEditSysKomOrbcomGatewayID"},
    {.Nr = 3, .Tag = U16, .Field = &K::OrbcomSpeedDial, .Control = "SpinEditSysKomOrbcomSpeedDial"},
    {.Nr = 4, .Tag = U32, .Field = &K::OrbcomSendeIntervall},
    {.Nr = 5, .Tag = U16, .Field = &K::OrbcomErrorcode, .Control = "ChkBoxSysKomOrbcomErrorCode"},
    {.Nr = 6, .Tag = Nul, .Field = &K::OrbcomTransmitterID, .TextIn = AsStored, .Control = "EditSysKomOrbcomTransmitterID"},
};

// The address is kept as a char but written as its unsigned byte, so values 128 to 255 are not
// written as negatives. Reading keeps the low 8 bits: 300 becomes 44.
const Spec SDISlaveParams[] = {
    {.Nr = 2,
     .Tag = U16,
     .Out = [](const K& k) { return ParamVariant::fromInt32(uint8_t(k.SDISlaveAdr)); },
     .In = [](K& k, const ParamVariant& v) { k.SDISlaveAdr = char(v.toInt32() & 0xFF); }},
    {.Nr = 3,
     .Tag = U16,
     .Out = [](const K& k) { return ParamVariant::fromInt32(k.SDISlaveMode); },
     .In = [](K& k, const ParamVariant& v) { k.SDISlaveMode = uint8_t(v.toInt32() & 0xFF); }},
};

// Number 30 appears twice with different When filters: X-Modem on OnFamily25, and OutofDuration on
// OnFamily27, which OnFamily25 stores under 31 instead. Mode entry 8 shifts by one: stored 0 is
// read as STTDataModeAktiv 1.
const Spec STTDataParams[] = {
    {.Nr = 2, .Tag = U32, .Field = &K::STTDataCycle},
    {.Nr = 3, .Tag = U32, .Field = &K::STTDataCycleLimitLvl1},
    {.Nr = 4, .Tag = Nul, .Field = &K::STTDataRufNr, .TextIn = Trim, .Control = "EditSysKomSTTDataRufNr"},
    {.Nr = 5, .Tag = U16, .Field = &K::STTDataMaxFolgeSMS, .Control = "SpinEditSysKomSTTDataMaxFolgeSMS"},
    {.Nr = 6, .Tag = U16, .Field = &K::STTDataProtTyp, .Control = "CmbBoxSysKomSTTDataProtTyp"},
    {.Nr = 7, .Tag = Nul, .Field = &K::STTDataChanToSend, .TextIn = Trim},
    // Stored 0..4 for SMS, X.31, line, GPRS, LAN adapter.
    {.Nr = 8,
     .Tag = U16,
     .Out = [](const K& k) { return ParamVariant::fromInt32(k.STTDataModeAktiv - 1); },
     .In = [](K& k, const ParamVariant& v) { k.STTDataModeAktiv = v.toInt32() + 1; }},
    {.Nr = 9, .Tag = U32, .Field = &K::STTDataCycleLimitLvl2},
    {.Nr = 10, .Tag = U32, .Field = &K::STTDataCycleLimitLvl3},
    {.Nr = 11, .Tag = U32, .Field = &K::STTDataCycleLimitLvl4},
    {.Nr = 12, .Tag = U32, .Field = &K::STTDataCycleLimitLvl5},
    {.Nr = 13, .Tag = U16, .Field = &K::STTDataWahlversuche, .Control = "SpinEditSysKomSTTDataWahlversuche"},
    {.Nr = 14, .Tag = U16, .Field = &K::STTDataWahlpause, .Control = "SpinEditSysKomSTTDataWahlpause"},
    {.Nr = 15, .Tag = U16, .Field = &K::STTTimeCtrlMode, .Control = "CmbBoxSysKomSTTTCtrlMode"},
    {.Nr = 16, .Tag = U32, .Field = &K::STTTimeCtrlSendezeit},
    {.Nr = 17, .Tag = U16, .Field = &K::STTTimeCtrlPreTrig},
    {.Nr = 18, .Tag = U16, .Field = &K::STTTimeCtrlJitter, .Control = "SpinEditSysKomSTTTCtrlJitter"},
    {.Nr = 19, .Tag = U16, .Field = &K::STTTimeCtrlSlotLen, .Control = "SpinEditSysKomSTTTCtrlSlotLen"},
    {.Nr = 20, .Tag = Str, .Field = &K::STTBlockID},
    {.Nr = 21, .Tag = U16, .Field = &K::STTBlockACK, .Control = "ChkBoxSysKomSTTBlockACK"},
    {.Nr = 22, .Tag = U16, .Field = &K::STTBlockAckTimeout, .Control = "SpinEditSysKomSTTBlockAckTimeout"},
    {.Nr = 23, .Tag = U16, .Field = &K::STTBlockRepeats, .Control = "SpinEditSysKomSTTBlockRepeats"},
    {.Nr = 24, .Tag = U16, .Field = &K::STTBlockInfo},
    {.Nr = 25, .Tag = U16, .Field = &K::STTBlockTimeSyncKorr, .Control = "SpinEditSysKomSTTBlockTimeSyncKorr"},
    {.Nr = 26, .Tag = U16, .Field = &K::STTBlockRedundant, .Control = "ChkBoxSysKomSTTBlockRedundant"},
    {.Nr = 27, .Tag = U16, .Field = &K::STTBlockNachholMode},
    {.Nr = 28, .Tag = U16, .Field = &K::STTBlockNachholMaxAnz},
    {.Nr = 29, .Tag = U16, .Field = &K::STTBackupMode, .Control = "ChkBoxSysKomSTTBackupMode"},
    {.Nr = 30, .Tag = U16, .Field = &K::STTBackupXModem, .When = OnFamily25},
    {.Nr = 31, .Tag = U16, .Field = &K::STTTimeCtrlOffOutofDuration, .When = OnFamily25, .Control = "ChkBoxSysKomSTTTCtrlOffOutofDuration"},
    {.Nr = 30, .Tag = U16, .Field = &K::STTTimeCtrlOffOutofDuration, .When = OnFamily27},
};

// Parameters 14 to 17, 25 and 26 of the main GPRS function; the second copy
// stores the redundant server's values under the same numbers.
const Spec GPRSParams[] = {
    {.Nr = 2, .Tag = U32, .Field = &K::STTGPRSCycle},
    {.Nr = 3, .Tag = Nul, .Field = &K::STTGPRSChanToSend, .TextIn = Trim},
    {.Nr = 4, .Tag = U16, .Field = &K::STTGPRSProtTyp, .Control = "CmbBoxSysKomSTTGPRSProtTyp"},
    {.Nr = 5, .Tag = U16, .Field = &K::STTGPRSTransferTyp, .Control = "CmbBoxSysKomSTTGPRSCommTyp"},
    {.Nr = 6, .Tag = U16, .Field = &K::STTGPRSInfodata, .Control = "ChkBoxSysKomSTTGPRSInfodata"},
    {.Nr = 7, .Tag = Nul, .Field = &K::STTGPRSCustomString, .TextIn = AsStored},
    {.Nr = 8, .Tag = Nul, .Field = &K::STTGPRSProvName, .TextIn = Trim},
    {.Nr = 9, .Tag = Nul, .Field = &K::STTGPRSProvAccessPointName, .TextIn = Trim},
    {.Nr = 10, .Tag = Nul, .Field = &K::STTGPRSProvPriDNSServ, .TextIn = Trim},
    {.Nr = 11, .Tag = Nul, .Field = &K::STTGPRSProvSekDNSServ, .TextIn = Trim},
    {.Nr = 12, .Tag = Nul, .Field = &K::STTGPRSProvUserName, .TextIn = Trim},
    {.Nr = 13, .Tag = Nul, .Field = &K::STTGPRSProvPassword, .TextIn = Trim},
    {.Nr = 14, .Tag = Nul, .Field = &K::STTGPRSFTPUserName, .TextIn = Trim},
    {.Nr = 15, .Tag = Nul, .Field = &K::STTGPRSFTPPassword, .TextIn = Trim},
    {.Nr = 16, .Tag = Nul, .Field = &K::STTGPRSFTPServerName, .TextIn = Trim},
    {.Nr = 17, .Tag = Nul, .Field = &K::STTGPRSFTPServerPath, .TextIn = Trim},
    {.Nr = 18, .Tag = Nul, .Field = &K::STTGPRSSMTPUserName, .TextIn = Trim},
    {.Nr = 19, .Tag = Nul, .Field = &K::STTGPRSSMTPPassword, .TextIn = Trim},
    {.Nr = 20, .Tag = Nul, .Field = &K::STTGPRSSMTPServerName, .TextIn = Trim},
    {.Nr = 21, .Tag = Nul, .Field = &K::STTGPRSSMTPDomainName, .TextIn = Trim},
    {.Nr = 22, .Tag = Nul, .Field = &K::STTGPRSSMTPSenderName, .TextIn = Trim},
    {.Nr = 23, .Tag = Nul, .Field = &K::STTGPRSSMTPSenderAddress, .TextIn = Trim},
    {.Nr = 24, .Tag = Nul, .Field = &K::STTGPRSSMTPReceiverAddress, .TextIn = Trim},
    {.Nr = 25, .Tag = U16, .Field = &K::STTGPRSFTPPort},
    {.Nr = 26, .Tag = U16, .Field = &K::STTGPRSFTPPassiv, .Control = "ChkBoxSysKomSTTGPRSFTPPassiv"},
    {.Nr = 27, .Tag = U32, .Field = &K::STTGPRSCycleOffset},
    {.Nr = 28, .Tag = U32, .Field = &K::STTGPRSCycleLimitLvl1},
    {.Nr = 29, .Tag = U32, .Field = &K::STTGPRSCycleLimitLvl2},
    {.Nr = 30, .Tag = U32, .Field = &K::STTGPRSCycleLimitLvl3},
    {.Nr = 31, .Tag = U32, .Field = &K::STTGPRSCycleLimitLvl4},
    {.Nr = 32, .Tag = U32, .Field = &K::STTGPRSCycleLimitLvl5},
    {.Nr = 33, .Tag = Nul, .Field = &K::STTGPRSHTTPTsyServerName, .TextIn = Trim},
    {.Nr = 34, .Tag = U16, .Field = &K::STTGPRSHTTPTsyPort},
    {.Nr = 35, .Tag = Nul, .Field = &K::STTGPRSHTTPTsyScriptPath, .TextIn = Trim},
    {.Nr = 36, .Tag = Nul, .Field = &K::STTGPRSHTTPServerName, .TextIn = Trim},
    {.Nr = 37, .Tag = U16, .Field = &K::STTGPRSHTTPPort},
    {.Nr = 38, .Tag = Nul, .Field = &K::STTGPRSHTTPScriptPath, .TextIn = Trim},
    {.Nr = 39,
     .Tag = Nul,
     .Out = [](const K& k) { return ParamVariant::fromString(EncodeSTTGPRSHTTPPostString(k)); },
     .In =
         [](K& k, const ParamVariant& v) {
             // The inverse of EncodeSTTGPRSHTTPPostString in Out; the whole string is decoded into
             // several fields of the block.
             DecodeSTTGPRSHTTPPostString(k, paramtable::textIn(v, TTextIn::NoTerminator, 0));
         }},
    {.Nr = 40, .Tag = U16, .Field = &K::STTGPRSDataRedundanz, .Control = "ChkBoxSysKomSTTGPRSDataRedundanz"},
    {.Nr = 41, .Tag = U16, .Field = &K::STTGPRSFTP2RedundantSrv},
    // Recomputed by the port from the tree; never taken back.
    {.Nr = 42, .Tag = U32, .Field = &K::STTGPRSDataPeriod20KB, .WriteOnly = true},
};

// Substitutes for main GPRS entries with the same numbers, holding the FTP2 fields. Entry 33
// always writes an empty string and is write-only.
const Spec GPRSCopyParams[] = {
    {.Nr = 14, .Tag = Nul, .Field = &K::STTGPRSFTP2UserName, .TextIn = Trim},
    {.Nr = 15, .Tag = Nul, .Field = &K::STTGPRSFTP2Password, .TextIn = Trim},
    {.Nr = 16, .Tag = Nul, .Field = &K::STTGPRSFTP2ServerName, .TextIn = Trim},
    {.Nr = 17, .Tag = Nul, .Field = &K::STTGPRSFTP2ServerPath, .TextIn = Trim},
    {.Nr = 25, .Tag = U16, .Field = &K::STTGPRSFTP2Port},
    {.Nr = 26, .Tag = U16, .Field = &K::STTGPRSFTP2Passiv},
    {.Nr = 33,
     .Tag = Nul,
     .Out = [](const K&) { return ParamVariant::fromString(QByteArray()); },
     .WriteOnly = true},
};
// clang-format on

// VRQ2000 addresses: three decimal digit groups of 2, 4 and 4 digits.
constexpr int VRQGroupStart[3] = {0, 2, 6};
// Starts and lengths give ten digits: "0512345678" splits into "05", "1234" and "5678".
constexpr int VRQGroupLen[3] = {2, 4, 4};

int32_t vrqGroup(const QByteArray& adr, int g)
{
    // A group that does not parse gives a default of 16 for the first group and 0 for the others.
    // "0512345678" yields 5, 1234 and 5678.
    return StrToIntBlanksDef(adr.mid(VRQGroupStart[g], VRQGroupLen[g]), g == 0 ? 16 : 0);
}

void setVrqGroup(QByteArray& adr, int g, int32_t value)
{
    // All three groups are rebuilt, so the others keep their text; the new value is zero-padded to
    // its width and the result is cut to 10. Setting group 1 of "0512345678" to 42 gives
    // "0500425678".
    QByteArray groups[3];
    for (int i = 0; i < 3; ++i)
        groups[i] = adr.mid(VRQGroupStart[i], VRQGroupLen[i]);
    groups[g] = IntToStrZero(value, VRQGroupLen[g]);
    adr = (groups[0] + groups[1] + groups[2]).left(10);
}

template <int G> Spec vrqAdr1Group()
{
    // Groups 0, 1 and 2 of VRQAdr1 become parameters 3, 4 and 5.
    return {.Nr = uint16_t(3 + G),
            .Tag = U16,
            .Out = [](const K& k) { return ParamVariant::fromInt32(vrqGroup(k.VRQAdr1, G)); },
            .In = [](K& k, const ParamVariant& v) { setVrqGroup(k.VRQAdr1, G, v.toInt32()); }};
}

// clang-format off
const Spec VRQParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &K::VRQAktiv, .Control = "ChkBoxSysKomVRQAktiv"},
    vrqAdr1Group<0>(),
    vrqAdr1Group<1>(),
    vrqAdr1Group<2>(),
    {.Nr = 6,
     .Tag = ConfigBin::TagArrayUInt16,
     .Out =
         [](const K& k) {
             QVector<int32_t> items;
             // Each address adds its three groups in turn, so the array holds three items per
             // address.
             for (const QByteArray& adr : k.VRQAdr5)
                 for (int g = 0; g < 3; ++g)
                     items.append(vrqGroup(adr, g));
             return paramtable::intArrayOut(ConfigBin::TagArrayUInt16, items);
         },
     // A shorter array sets the items it holds.
     .In =
         [](K& k, const ParamVariant& v) {
             const QVector<int32_t> items = paramtable::intArrayIn(v);
             // Item i sets group i % 3 of address i / 3, and at most 15 items are read: item 7
             // sets group 1 of address 2.
             for (int i = 0; i < items.size() && i < 15; ++i)
                 setVrqGroup(k.VRQAdr5[size_t(i / 3)], i % 3, items[i]);
         }},
    {.Nr = 7, .Tag = U16, .Field = &K::VRQMom, .Control = "CmbBoxSysKomVRQMom"},
    {.Nr = 8, .Tag = U16, .Field = &K::VRQCRC, .Control = "ChkBoxSysKomVRQCRC"},
    {.Nr = 9, .Tag = U16, .Field = &K::VRQQuit, .Control = "ChkBoxSysKomVRQQuit"},
    {.Nr = 10, .Tag = U16, .Field = &K::VRQRep, .Control = "SpinEditSysKomVRQRep"},
    {.Nr = 11, .Tag = U16, .Field = &K::VRQQuitTime, .Control = "SpinEditSysKomVRQQuitTime"},
    {.Nr = 12, .Tag = U16, .Field = &K::VRQMaxTime, .Control = "SpinEditSysKomVRQMaxTime"},
    {.Nr = 13, .Tag = U16, .Field = &K::VRQRTSTime, .Control = "SpinEditSysKomVRQRTSTime"},
    {.Nr = 14,
     .Tag = Str,
     .Out =
         [](const K& k) {
             // Written and read as exactly 150 bytes, cut or padded with NULs.
             return ParamVariant::fromString(k.VRQKanalTypNo.left(150).leftJustified(150, '\0'));
         },
     .In = [](K& k,
              const ParamVariant& v) { k.VRQKanalTypNo = v.toString().left(150).leftJustified(150, '\0'); }},
    {.Nr = 15, .Tag = U16, .Field = &K::VRQQuitMldg, .Control = "SpinEditSysKomVRQQuitMldg"},
    {.Nr = 16, .Tag = U16, .Field = &K::VRQTiefeSammeldatei, .Control = "SpinEditSysKomVRQTiefeSammeldatei"},
};
// clang-format on

} // namespace

namespace {

// Function number, task and parameters of each kind, in the order of TSysKomSubKind.
struct TSubKind
{
    // The function number under which the kind's creator is registered.
    int32_t TypNr;
    int32_t TaskID;
    TSysKomParamTable Params;
};
// clang-format off
const TSubKind SubKinds[SysKomSubKindCount] = {
    {6,  9, QivonParams},
    {12, 9, InmarsatParams},
    {10, 9, OrbcomParams},
    {7,  7, SDISlaveParams},
    {8,  9, STTDataParams},
    {9,  9, VRQParams},
    {15, 9, GPRSParams},
};
// clang-format on

} // namespace

// A kind out of range gives an empty table.
TSysKomParamTable SysKomSubModuleParams(int kind)
{
    return kind >= 0 && kind < SysKomSubKindCount ? SubKinds[kind].Params : TSysKomParamTable();
}

// The kind is not checked here; CreateSysKomSubModule checks the range before it constructs.
TSysKomSubFunc::TSysKomSubFunc(int kind) : Params(SubKinds[kind].Params)
{
    TypNr = SubKinds[kind].TypNr;
    TaskID = SubKinds[kind].TaskID;
}

TSystemKomFunc* TSysKomSubFunc::portBlock() const
{
    // Without a function tree there is no port, and writing and reading then do nothing.
    if (!FuncTreeItems)
        return nullptr;
    // Finds the serial-port node with this sub-function's own Instanz; a node whose data is not a
    // TSystemKomFunc gives null.
    TTreeNode* n = SuchNodeTyp(*FuncTreeItems, TypSerialPort, Instanz);
    return n ? dynamic_cast<TSystemKomFunc*>(n->Data()) : nullptr;
}

void TSysKomSubFunc::WriteParams(TParamSink& out)
{
    // With no port block, no parameter is written.
    if (const TSystemKomFunc* port = portBlock())
        WriteParamTable(out, *port, Params);
}

void TSysKomSubFunc::ReadParams(const TReadParam& p)
{
    // The read goes to readPort, which the STT data kind defines again with a try block.
    if (TSystemKomFunc* port = portBlock())
        readPort(p, *port);
}

void TSysKomSubFunc::readPort(const TReadParam& p, TSystemKomFunc& port)
{
    ReadParamTable(p, port, Params);
}

TSysKomSTTDataFunc::TSysKomSTTDataFunc() : TSysKomSubFunc(SysKomSTTData) {}

void TSysKomSTTDataFunc::readPort(const TReadParam& p, TSystemKomFunc& port)
{
    // A value that does not convert skips its parameter only.
    try {
        ReadParamTable(p, port, Params);
    } catch (const ParamConversionError&) {
    }
}

TSysKomSTTGPRSFunc::TSysKomSTTGPRSFunc() : TSysKomSubFunc(SysKomSTTGPRS) {}

void TSysKomSTTGPRSFunc::WriteParamsGPRS34(TParamSink& out)
{
    const TSystemKomFunc* port = portBlock();
    if (!port)
        return;
    // For each main entry, a copy entry with the same number takes its place, and entries are
    // written one at a time in main order. Number 14 writes STTGPRSFTP2UserName, number 33 writes
    // an empty string, and number 2 still writes STTGPRSCycle.
    for (const Spec& p : GPRSParams) {
        const Spec* copy = &p;
        for (const Spec& c : GPRSCopyParams)
            if (c.Nr == p.Nr)
                copy = &c;
        WriteParamTable(out, *port, TParamTable<K>(copy, 1));
    }
}

void TSysKomSTTGPRSFunc::ReadParamsGPRS34(const TReadParam& p)
{
    // Reads through the copy table alone, so only its numbers reach the FTP2 fields.
    if (TSystemKomFunc* port = portBlock())
        ReadParamTable(p, *port, GPRSCopyParams);
}

std::unique_ptr<TFuncObj> CreateSysKomSubModule(int kind, int instanz)
{
    // A kind out of range gives null.
    if (kind < 0 || kind >= SysKomSubKindCount)
        return nullptr;
    std::unique_ptr<TFuncObj> f;
    // STT data and GPRS get their own classes; the other kinds use the base class.
    if (kind == SysKomSTTData)
        f = std::make_unique<TSysKomSTTDataFunc>();
    else if (kind == SysKomSTTGPRS)
        f = std::make_unique<TSysKomSTTGPRSFunc>();
    else
        f = std::make_unique<TSysKomSubFunc>(kind);
    f->Instanz = instanz;
    return f;
}

void RegisterSysKomSubModuleCreators()
{
    for (int kind = 0; kind < SysKomSubKindCount; ++kind) {
        // A temporary object at instance 1 is built only to learn the kind's function number; the
        // registered lambda captures the kind and builds one for each instance asked for.
        const int typNr = CreateSysKomSubModule(kind, 1)->TypNr;
        RegisterFuncCreator(typNr, true,
                            [kind](int instanz) { return CreateSysKomSubModule(kind, instanz); });
    }
}

void TSystemKomFunc::UpdateSubModules()
{
    // Only ports 1 and 2 have sub-function slots.
    if (Instanz < 1 || Instanz > 2)
        return;
    // In the order of SubKinds. Modes 1 to 3 want STT data and 4 or 5 want GPRS: stored 3 is read
    // as 4 and stored 4 as 5, so both use the GPRS kind, and stored 0 selects neither kind.
    const bool wanted[SysKomSubKindCount] = {
        QivonelAktiv,
        InmarsatAktiv,
        OrbcomAktiv,
        SDISlaveAktiv,
        STTDataModeAktiv >= 1 && STTDataModeAktiv <= 3,
        VRQAktiv,
        STTDataModeAktiv == 4 || STTDataModeAktiv == 5,
    };
    for (int kind = 0; kind < SysKomSubKindCount; ++kind) {
        // An existing object is kept, so only missing kinds are created and unwanted ones are
        // dropped.
        std::unique_ptr<TFuncObj>& slot = SysKomSubFuncs[size_t(kind)][size_t(Instanz)];
        if (!wanted[kind])
            slot.reset();
        else if (!slot)
            slot = CreateSysKomSubModule(kind, Instanz);
    }
}

void TSystemKomFunc::MirrorBackupSettings()
{
    // Only modes 0 and 1 act here; a port in mode 2 leaves the other port alone.
    if (STTBackupMode > 1 || !FuncTreeItems)
        return;
    // The other port is instance 2 for instance 1, and instance 1 for any other value.
    TTreeNode* n = SuchNodeTyp(*FuncTreeItems, TypSerialPort, Instanz == 1 ? 2 : 1);
    auto* other = n ? dynamic_cast<TSystemKomFunc*>(n->Data()) : nullptr;
    if (!other || other == this)
        return;
    if (STTBackupMode == 1) {
        // The backup port keeps its own mode, dial number, attempts, pause and X-Modem choice.
        const TSysKomTransmission own = *other;
        // Copies every field of the STT data table from this port, including the mode.
        CopyParamFields<K>(*this, *other, STTDataParams);
        other->STTDataRufNr = own.STTDataRufNr;
        other->STTDataWahlversuche = own.STTDataWahlversuche;
        other->STTDataWahlpause = own.STTDataWahlpause;
        other->STTBackupXModem = own.STTBackupXModem;
        // Mode 2 marks the other port as the backup, so its own MirrorBackupSettings returns at
        // once.
        other->STTBackupMode = 2;
    } else if (STTBackupMode == 0 && other->STTBackupMode == 2) {
        other->STTBackupMode = 0;
    }
}
