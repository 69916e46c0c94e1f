#pragma once
// The satellite transmission block of the Korvo loggers (function numbers 6,
// 10 and 12): a self-timed transmission and a random alarm transmission
// through a METEOSAT or GOES transmitter on one of the serial interfaces.
// Its page is TFrameSysNIPSatCom.
#include "blocks/station/shared/SysKomTransmission.h"
#include "config/FuncTypes.h"
#include "config/KeptParam.h"
#include "config/TableBlock.h"

#include <QByteArray>

class TSysNIPSatComFunc : public TTableBlock<TSysNIPSatComFunc>
{
public:
    explicit TSysNIPSatComFunc(int instanzNr = 1, int sysKomType = TypSatelliteTransmission);
    static TParamTable<TSysNIPSatComFunc> Params();

    int32_t SatComNr = 0;   // 0 COM1, 1 COM2, -1 none chosen
    int32_t IndexNrOld = 0; // IndexNr as last shown or stored
    // 0 METEOSAT, 1 GOES, 2 International, 3 MSG, 4 GOES DCPRS CS V2.0, 5 METEOSAT TD 16
    int32_t QivonSatellit = 0;
    int32_t QivonSendezeit = 0; // seconds after midnight UTC
    int32_t QivonSendeIntervall = 3600;
    int32_t QivonSendezeitraum = 7200;
    QByteArray QivonPlatformID = "00000000";
    int32_t QivonUTCVersatz = 0;       // minutes 0..1439, from the station
    int32_t QivonStartPretrigger = 10; // minutes
    QByteArray QivonCustomString;
    int32_t QivonBaudrate = 0; // 0 = 100, 1 = 300, 2 = 1200 bit/s
    int32_t QivonTimeSlotLen = 1;
    // 0 ZAV Juv 1200, 1 ZAV Juv, 2 ZAV Juv 1200 Astrevo2, 3 ZAV Juv G3, 4 ZAV Juv M3, 5 Orvanta3 XMTR
    int32_t QivonDevice = 0;
    int32_t QivonProtocolTyp = 1; // 0 custom-built, 1 ZAV protocol DCP, 2 SHEF
    int32_t QivonOrvanta3AntennaType = 0;
    QByteArray QivonOrvanta3XMTROptions; // digits "0".."8"
    QByteArray QivonKorvoAppendOptions;  // "0" serial number, "1" first UUID
    int32_t QivonChannel = 1;
    int32_t QivonInterleaver = 0;
    int32_t QivonPreambel = 0;
    int32_t QivonZavJuvBuild2min = 0;
    QByteArray SatChanToSend; // 4-character channel numbers run together
    QByteArray QivonWMOGTSHeader;
    int32_t QivonAlarmChannel = 0;
    int32_t QivonAlarmSendeIntervall = 15; // minutes
    int32_t QivonAlarmSendeRepeats = 3;
    int32_t QivonAlarmBaudrate = 0;
    QByteArray QivonAlarmCustomString;
    // Types 10 and 12: the records as read, written back unchanged.
    TKeptParams KeptParams;

    // Types 10 and 12 keep their records; the printout is the station
    // description's platform only.
    void Clone() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    // "[1] Satellite ...  [COM1] [1h]" from the page.
    void SetCaption();

    // "ZAV Juv M3" on METEOSAT TD 16 channels 1, 3, .., 21 is stored as
    // International channels 1..11; the page shows the TD 16 form.
    void ChannelToPage();
    void ChannelToStore();
};

extern const TFrameClassInfo FrameSysNIPSatComClass;

// The data-period list's index of a value; a value the table lacks shows "  2h".
int SatDataPeriodIndex(int32_t seconds);
// The WMO header edit's text of the stored form ("aaaaaa aaaa DDhhmm | aaaaa"
// without its literal characters), and the stored form of the edit's text.
QByteArray WMOHeaderShown(const QByteArray& stored);
QByteArray WMOHeaderStored(const QByteArray& shown);

// The block's creators for 6, 10 and 12 and its interface setter.
void RegisterSysNIPSatComFunc();
