// The printout lines of the serial-port block: line, modem and GSM settings,
// then its transmissions.
#include "blocks/station/ports/SystemKomFunc.h"
#include "blocks/station/shared/SysKomLists.h"

#include "comm/WaitPeriod.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

namespace {

QByteArray lang(int id)
{
    return ToAnsi(LangText(id));
}

ParamVariant flag(int32_t v)
{
    return ParamVariant::fromBool(v == 1);
}

QByteArray tableCaption(TSysKomTable table, int index)
{
    return index >= 0 && size_t(index) < table.size() ? TrimBytes(QByteArray(table[size_t(index)].Caption))
                                                      : QByteArray();
}

QByteArray cycleCaption(int32_t seconds)
{
    return tableCaption(SysKomCycleTable, SysKomCycleIndex(seconds));
}

QByteArray listItem(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? ToAnsi(items[index]) : QByteArray();
}

// "0001 / 0002" from the concatenated 4-character ids.
QByteArray channelIds(const QByteArray& chanToSend)
{
    QByteArrayList ids;
    for (qsizetype i = 0; i + 4 <= chanToSend.size(); i += 4)
        ids << chanToSend.mid(i, 4);
    return ids.join(" / ");
}

} // namespace

QByteArray TSystemKomFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    if (DeviceType28Flag)
        return s;
    const bool brixomat = !DeviceType27Flag;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    ParamPrintLine(s, 1, "", 1, QByteArray(), ParamVariant(), 362);
    ParamPrintLine(s, 1, "", 2, SysKomBaudText(SysBaudrate) + " (8N1)", ParamVariant(), 444);
    ParamPrintLine(s, 1, "", 2, GeraetAdresse, ParamVariant(), 436);
    // The password itself stays out of printouts and exports.
    ParamPrintLine(s, 1, "", 2, TrimBytes(BedienCode1).isEmpty() ? QByteArray("-") : QByteArray("****"),
                   ParamVariant(), 5712);
    if (brixomat)
        ParamPrintLine(s, 1, "", 2, flag(IrDAdisable), ParamVariant(), 6049);
    const bool modem = ModemAktiv == 1;
    if (modem && MdmKlemmeCtrl > 0) {
        const QStringList relays = SysKomRelayItems();
        const QByteArray relay =
            MdmKlemmeCtrl < relays.size() ? relays[MdmKlemmeCtrl].toLatin1() : QByteArray();
        ParamPrintLine(s, 1, "", 2, relay, ParamVariant(), 5718);
        QByteArrayList times;
        for (int32_t t : MdmSchaltzeit)
            times << SecToMinSecStr(t / 60);
        ParamPrintLine(s, 1, "", 3, times.join(" / "), ParamVariant(), lang(5719) + " 1 - 4");
        ParamPrintLine(s, 1, "", 3, QByteArray::number(MdmSchaltDauer) + "min", ParamVariant(), 5720);
        ParamPrintLine(s, 1, "", 3, QByteArray::number(MdmLagTime) + " s", ParamVariant(), 5955);
    }
    ParamPrintLine(s, 1, "", 1, flag(ModemAktiv), ParamVariant(), 5716);
    if (modem) {
        ParamPrintLine(s, 1, "", 2, ModemInitStr, ParamVariant(), 5066);
        ParamPrintLine(s, 0, "STATIONPHONENO1", 2, MdmEigeneRufNr, MdmEigeneRufNr, 435);
        if (brixomat)
            ParamPrintLine(s, 1, "", 2, flag(MdmManagerAktiv), ParamVariant(), 5729);
        ParamPrintLine(s, 1, "", 2, flag(MdmGSMLANAktiv), ParamVariant(), 5725);
        if (MdmGSMLANAktiv == 1) {
            ParamPrintLine(s, 1, "", 2, MdmGsmEmailNo, ParamVariant(), 5726);
            ParamPrintLine(s, 1, "", 2, MdmGsmFaxNo, ParamVariant(), 5727);
            ParamPrintLine(s, 1, "", 2, MdmGsmSmsPduStr1, ParamVariant(), QByteArray(SysKomPduStr1Caption));
            ParamPrintLine(s, 1, "", 2, MdmGsmSmsPduStr2, ParamVariant(), QByteArray(SysKomPduStr2Caption));
        }
    }
    printTransmission(s);
    return s;
}

// An export of a station with the satellite platform carries its data interval.
void TSystemKomFunc::PassPrintContext(TPrintContext& pc) const
{
    if (!DeviceType28Flag && QivonelAktiv && XMLPrintMode)
        pc.SatelliteTransmission = true;
}

void TSystemKomFunc::printTransmission(QByteArray& s)
{
    const int mode = STTDataModeAktiv;
    ParamPrintLine(s, 1, "", 1, listItem(SysKomModeItems(), mode), ParamVariant(), 6051);
    if (mode >= 1 && mode <= 3) {
        ParamPrintLine(s, 1, "", 2, cycleCaption(STTDataCycle), ParamVariant(), 5564);
        ParamPrintLine(s, 1, "", 2, SecToMinSecStr(STTTimeCtrlSendezeit / 60), ParamVariant(), 6059);
        for (int32_t level : {STTDataCycleLimitLvl1, STTDataCycleLimitLvl2, STTDataCycleLimitLvl3,
                              STTDataCycleLimitLvl4, STTDataCycleLimitLvl5})
            ParamPrintLine(s, 1, "", 2, cycleCaption(level), ParamVariant(), 5565);
        ParamPrintLine(s, 1, "", 2, STTDataRufNr, ParamVariant(), 435);
        ParamPrintLine(s, 1, "", 2, listItem(SysKomDataFormatItems(), STTDataProtTyp), ParamVariant(), 6723);
        if (mode == 2 || mode == 3)
            ParamPrintLine(s, 1, "", 2,
                           QByteArray::number(STTDataWahlversuche) + " / " +
                               QByteArray::number(STTDataWahlpause),
                           ParamVariant(), 6065);
        if (mode == 1)
            ParamPrintLine(s, 1, "", 2, QByteArray::number(STTDataMaxFolgeSMS), ParamVariant(), 6061);
        ParamPrintLine(s, 1, "", 2, channelIds(STTDataChanToSend), ParamVariant(), 6062);
    }
    if (QivonelAktiv) {
        const QByteArray baud = TrimBytes(listItem(SysKomQivonBaudItems(), QivonBaudrate));
        const QByteArray period = QByteArray::number(QivonSendezeitraum);
        const QByteArray time = SecToTimeStr24(QivonSendezeit);
        const QByteArray interval = QByteArray::number(QivonSendeIntervall);
        ParamPrintLine(s, 2, "STATIONPLATFORMID", 2, QivonMessageID, QivonMessageID, QByteArray());
        ParamPrintLine(s, 2, "STATIONPLATFORMBAUDRATE", 2, baud, baud, QByteArray());
        ParamPrintLine(s, 2, "STATIONPLATFORMDATAPERIOD", 2, period, period, QByteArray());
        ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONTIME", 2, time, time, QByteArray());
        ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONINTERVAL", 2, interval, interval, QByteArray());
        // The satellite channel list exists on Zelvane and Brixomat 2 only.
        if (DeviceType27Flag || (!DeviceType28Flag && Subtype0252Flag))
            ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONCHANNELS", 2, QivonChanToSend, QivonChanToSend,
                           QByteArray());
        // Only an export carries these lines.
        if (XMLPrintMode && QivonSendezeitraum == 0)
            MessageDlgLang("Please check parameter  STATIONPLATFORMDATAPERIOD ! (is zero)", mtWarning, mbOK,
                           0);
    }
    ParamPrintLine(s, 1, "", 1, ParamVariant::fromBool(InmarsatAktiv), ParamVariant(),
                   QByteArray("Inmarsat-C transceiver connected to RS232"));
    if (InmarsatAktiv) {
        ParamPrintLine(s, 1, "", 2,
                       tableCaption(InmarsatIntervalTable, InmarsatIntervalIndex(InmarsatIntervall)),
                       ParamVariant(), QByteArray("Interval"));
        ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(InmarsatPermaPower == 0), ParamVariant(),
                       QByteArray("Permanent power supply"));
        ParamPrintLine(s, 1, "", 2, QByteArray::number(InmarsatDataNetworks), ParamVariant(),
                       QByteArray("Data Networks entry (DNID)"));
        ParamPrintLine(s, 1, "", 2, channelIds(InmarsatChanToSend), ParamVariant(), 6062);
    }
    ParamPrintLine(s, 1, "", 1, ParamVariant::fromBool(OrbcomAktiv), ParamVariant(),
                   QByteArray("ORBCOMM transmitter connected to RS232"));
    if (OrbcomAktiv) {
        ParamPrintLine(s, 1, "", 2, QByteArray::number(OrbcomGatewayID), ParamVariant(),
                       QByteArray("Gateway ID"));
        ParamPrintLine(s, 1, "", 2, QByteArray::number(OrbcomSpeedDial), ParamVariant(),
                       QByteArray("Speed dial (Internet e-mail)"));
        ParamPrintLine(s, 1, "", 2,
                       tableCaption(OrbcomIntervalTable, OrbcomIntervalIndex(OrbcomSendeIntervall)),
                       ParamVariant(), QByteArray("Transmission interval"));
        ParamPrintLine(s, 1, "", 2, flag(OrbcomErrorcode), ParamVariant(),
                       QByteArray("Error code if value error"));
        ParamPrintLine(s, 0, "ORBCOMMTRANSMITTERID", 2, OrbcomTransmitterID, OrbcomTransmitterID,
                       QByteArray("Transmitter ID (e-mail address)"));
    }
    ParamPrintLine(s, 1, "", 1, ParamVariant::fromBool(SDISlaveAktiv), ParamVariant(), 5724);
    if (SDISlaveAktiv) {
        ParamPrintLine(s, 1, "", 2, QByteArray(1, SDISlaveAdr), ParamVariant(), 5780);
        ParamPrintLine(s, 1, "", 2, lang(SDISlaveMode == 0 ? 5572 : 5571), ParamVariant(), 5009);
    }
}
