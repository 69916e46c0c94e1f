#pragma once
// The transmission settings of a serial port: self-timed data transmission
// (SMS, X.31, line, GPRS) with its backup mode, the satellite, Inmarsat-C and
// ORBCOMM transmitters, the SDI-12 slave connection and the VRQ2000
// telemetry. The fields live in the port block; the port's sub-modules
// encode them. The value tables and rules here need no page.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <span>

class TTreeNodes;

// The self-timed data transmission (SMS, X.31, line) as the serial port and
// the IP family's transmission block both hold it, with the defaults of a
// new one.
struct TSTTSettings
{
    int32_t STTDataCycle = 28800;
    int32_t STTDataCycleLimitLvl1 = 7200;
    int32_t STTDataCycleLimitLvl2 = 7200;
    int32_t STTDataCycleLimitLvl3 = 7200;
    int32_t STTDataCycleLimitLvl4 = 7200;
    int32_t STTDataCycleLimitLvl5 = 7200;
    QByteArray STTDataRufNr;
    int32_t STTDataProtTyp = 0; // 1 = with CRC
    int32_t STTDataWahlversuche = 3;
    int32_t STTDataWahlpause = 5;
    int32_t STTDataMaxFolgeSMS = 0;
    QByteArray STTDataChanToSend; // 4-character channel ids, concatenated
    int32_t STTBackupXModem = 0;
    int32_t STTTimeCtrlSendezeit = 0;
    int32_t STTTimeCtrlPreTrig = 1;
    int32_t STTTimeCtrlMode = 2; // 0 none, 1 start, 2 start and duration
    int32_t STTTimeCtrlJitter = 1;
    int32_t STTTimeCtrlSlotLen = 30;
    int32_t STTTimeCtrlOffOutofDuration = 0;
    int32_t STTBlockTimeSyncKorr = 0;
    int32_t STTBlockRepeats = 0;
    QByteArray STTBlockID = "0000";
    int32_t STTBlockAckTimeout = 2;
    int32_t STTBlockACK = 1;
    int32_t STTBlockInfo = 0;
    int32_t STTBlockRedundant = 0;
    int32_t STTBlockNachholMode = 0;
    int32_t STTBlockNachholMaxAnz = 0;

    // The five limit-level cycles in level order.
    std::array<int32_t*, 5> DataCycleLevels()
    {
        return {&STTDataCycleLimitLvl1, &STTDataCycleLimitLvl2, &STTDataCycleLimitLvl3,
                &STTDataCycleLimitLvl4, &STTDataCycleLimitLvl5};
    }
};

// Transmission fields of the serial-port block, with the defaults of a new
// port. The activity flags, the VRQ2000 channel types, the mode and the GPRS
// transfer kind sit in TSysKomPort, where the configuration model reads them.
struct TSysKomTransmission : TSTTSettings
{
    int32_t STTBackupMode = 0; // 0 none, 1 uses the other port as backup, 2 is the other port's backup

    // GPRS.
    int32_t STTGPRSCycle = 28800;
    int32_t STTGPRSCycleLimitLvl1 = 7200;
    int32_t STTGPRSCycleLimitLvl2 = 7200;
    int32_t STTGPRSCycleLimitLvl3 = 7200;
    int32_t STTGPRSCycleLimitLvl4 = 7200;
    int32_t STTGPRSCycleLimitLvl5 = 7200;
    int32_t STTGPRSCycleOffset = 0;
    QByteArray STTGPRSChanToSend;
    int32_t STTGPRSProtTyp = 0; // 0, 1 binary, 2 custom-built, 3 ZRXP, 4 Qys
    int32_t STTGPRSInfodata = 0;
    int32_t STTGPRSDataRedundanz = 0;
    int32_t STTGPRSDataPeriod20KB = 0;
    QByteArray STTGPRSCustomString;
    QByteArray STTGPRSProvName;
    QByteArray STTGPRSProvAccessPointName;
    QByteArray STTGPRSProvPriDNSServ;
    QByteArray STTGPRSProvSekDNSServ;
    QByteArray STTGPRSProvUserName;
    QByteArray STTGPRSProvPassword;
    QByteArray STTGPRSFTPUserName;
    QByteArray STTGPRSFTPPassword;
    QByteArray STTGPRSFTPServerName;
    QByteArray STTGPRSFTPServerPath;
    int32_t STTGPRSFTPPort = 21;
    int32_t STTGPRSFTPPassiv = 0;
    QByteArray STTGPRSFTP2UserName;
    QByteArray STTGPRSFTP2Password;
    QByteArray STTGPRSFTP2ServerName;
    QByteArray STTGPRSFTP2ServerPath;
    int32_t STTGPRSFTP2Port = 21;
    int32_t STTGPRSFTP2Passiv = 0;
    QByteArray STTGPRSSMTPUserName;
    QByteArray STTGPRSSMTPPassword;
    QByteArray STTGPRSSMTPServerName;
    QByteArray STTGPRSSMTPDomainName;
    QByteArray STTGPRSSMTPSenderName;
    QByteArray STTGPRSSMTPSenderAddress;
    QByteArray STTGPRSSMTPReceiverAddress;
    QByteArray STTGPRSHTTPTsyServerName;
    QByteArray STTGPRSHTTPTsyScriptPath;
    int32_t STTGPRSHTTPTsyPort = 80;
    QByteArray STTGPRSHTTPServerName;
    QByteArray STTGPRSHTTPScriptPath;
    int32_t STTGPRSHTTPPort = 80;
    QByteArray STTGPRSHTTPUsername; // Basic authentication of "HTTP POST" only
    QByteArray STTGPRSHTTPPassword;

    // Satellite transmitter.
    int32_t QivonSatellit = 1; // 0 METEOSAT, 1 GOES, 2 International, 3 MSG
    int32_t QivonSendezeit = 0;
    int32_t QivonSendeIntervall = 3600;
    int32_t QivonSendezeitraum = 2;     // hours
    int32_t QivonSendezeitraumSec = -1; // -1: not set yet, the hours count
    int32_t QivonGroupID = 1;
    int32_t QivonErrorcode = 0;
    QByteArray QivonMessageID = "00000000"; // at most 8 characters
    QByteArray QivonFrequenz = "00000 ";    // at most 6 characters
    int32_t QivonUTCVersatz = 0;
    int32_t QivonStartPretrigger = 10;
    QByteArray QivonCustomString;
    int32_t QivonBaudrate = 0;
    int32_t QivonTimeSlotLen = 1;
    int32_t QivonDevice = 3;
    int32_t QivonProtTyp = 1;
    int32_t QivonChannel = 0;
    int32_t QivonInterleaver = 0; // passed through as read
    int32_t QivonPreambel = 0;    // passed through as read
    int32_t QivonRelayReset = 0;
    int32_t QivonZavJuvParity = 1;
    int32_t QivonZavJuvBuild2min = 0;
    QByteArray QivonChanToSend;
    int32_t QivonAlarmChannel = 0;
    int32_t QivonAlarmSendeIntervall = 15;
    int32_t QivonAlarmSendeRepeats = 3;
    int32_t QivonAlarmBaudrate = 0;
    QByteArray QivonAlarmCustomString;

    // Inmarsat-C.
    int32_t InmarsatMode = 0;
    int32_t InmarsatIntervall = 28800;
    int32_t InmarsatPermaPower = 0; // 0 = permanent power supply
    int32_t InmarsatDataNetworks = 0;
    QByteArray InmarsatChanToSend;

    // ORBCOMM.
    int32_t OrbcomGatewayID = 1;
    int32_t OrbcomSpeedDial = 1;
    int32_t OrbcomSendeIntervall = 3600;
    int32_t OrbcomErrorcode = 0;
    QByteArray OrbcomTransmitterID;

    // SDI-12 slave.
    char SDISlaveAdr = '0';
    uint8_t SDISlaveMode = 0; // 0 instantaneous value, 1 last stored value

    // VRQ2000 telemetry: addresses are 10 decimal digits in groups of 2, 4 and 4.
    QByteArray VRQAdr1 = "1600000000";
    std::array<QByteArray, 5> VRQAdr5{"1600000000", "1600000000", "1600000000", "1600000000", "1600000000"};
    int32_t VRQMom = 1;
    int32_t VRQCRC = 1;
    int32_t VRQQuit = 1;
    int32_t VRQRep = 3;
    int32_t VRQQuitTime = 500;
    int32_t VRQMaxTime = 60000;
    int32_t VRQRTSTime = 1000;
    int32_t VRQQuitMldg = 1;
    int32_t VRQTiefeSammeldatei = 5;
};

// A value table: the seconds and the caption the page shows for each.
struct TSysKomTableEntry
{
    int32_t Value;
    const char* Caption;
};
using TSysKomTable = std::span<const TSysKomTableEntry>;

extern const std::array<TSysKomTableEntry, 20> SysKomCycleTable;
extern const std::array<TSysKomTableEntry, 16> QivonIntervalTable;
extern const std::array<TSysKomTableEntry, 16> QivonDataPeriodTable;
extern const std::array<TSysKomTableEntry, 20> InmarsatIntervalTable;
// The PLC transmission's data cycles: the same as the other transmissions'.
extern const std::array<TSysKomTableEntry, 20> SpsCycleTable;
extern const std::array<TSysKomTableEntry, 8> OrbcomIntervalTable;

// Index of a value in the cycle table; -1 when absent.
int SysKomCycleIndex(int32_t value);
// The list indices the page selects for a stored value.
int QivonIntervalIndex(int32_t value);   // exact, else "  1h"
int QivonDataPeriodIndex(int32_t value); // first value not below it, else "  2h"
int InmarsatIntervalIndex(int32_t value);
int OrbcomIntervalIndex(int32_t value);
// The captions of a table, in order.
QStringList SysKomTableCaptions(TSysKomTable table);

// The index rule of a cycle list: the field's value (the default when the
// value is none of the table's), lowered to the upper level's index when that
// level is above 0 and shorter. The field takes the selected table value, so
// a limit level is never longer than the level above it.
int SysKomFillCycleIndex(int32_t& field, int32_t def, int32_t upperLevel,
                         TSysKomTable table = SysKomCycleTable);

// VRQ2000 addresses: 10 decimal digits (2, 4, 4) and 8 hexadecimal digits (2, 3, 3).
QByteArray VRQAdrDecToHex(const QByteArray& dec);
QByteArray VRQAdrHexToDec(const QByteArray& hex);

// One row of the VRQ2000 channel-type grid: type, number and channel column.
struct TVRQGridRow
{
    QString Type;
    QString Number;
    QString Channel;
};
// The 150 channel-type bytes from the grid rows below its header.
QByteArray VRQKanalTypNoFromRows(std::span<const TVRQGridRow> rows);

// The working table of the GPRS estimate, one row per channel of the tree.
struct GPRSChkKanalRec
{
    QByteArray Nr;
    int32_t Int = -1;
    bool Store = false;
    bool MitUz = false;
    bool Aktiv = false;
    int32_t RunInt = 0;
    int32_t AnzMW = 0;
};
extern QVector<GPRSChkKanalRec> GPRSChkKanalTable;

// Seconds of data that fill one GPRS transfer of about 20000 bytes; 0 for the
// custom-built format. Walks the tree for the channels' intervals.
int32_t CalcGPRSDataPeriod20KB(TTreeNodes& tree, const TSysKomTransmission& t);

// The POST header of parameter 39 with Basic authentication; empty without a user name.
QByteArray EncodeSTTGPRSHTTPPostString(const TSysKomTransmission& t);
// Takes user name and password back from a stored header.
void DecodeSTTGPRSHTTPPostString(TSysKomTransmission& t, const QByteArray& stored);

// Empties the channel table of the last data-volume estimate.
void ResetSysKomTransmissionState();
