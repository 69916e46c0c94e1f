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

// Only the value 1 prints as set; 0, 2 or any other value prints as not set.
ParamVariant flag(int32_t v)
{
    return ParamVariant::fromBool(v == 1);
}

// A negative or too large index prints an empty caption instead of reading outside the table.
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
    // Bytes left over after the last whole group of four are dropped: "0001000200" gives "0001 /
    // 0002", and an empty list gives an empty text.
    QByteArrayList ids;
    for (qsizetype i = 0; i + 4 <= chanToSend.size(); i += 4)
        ids << chanToSend.mid(i, 4);
    return ids.join(" / ");
}

// A printout row of the port: the value and its label (a text id or a text).
void row(QByteArray& s, int level, const ParamVariant& value, const ParamVariant& label)
{
    ParamPrintLine(s, 1, "", level, value, ParamVariant(), label);
}

} // namespace

// Builds the port's rows top-down: its type, line settings, address and password, relay switching,
// modem and GSM settings, then the transmissions. The IP family gets an empty printout.
QByteArray TSystemKomFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    if (DeviceType28Flag)
        return s;
    // Type 28 has already returned, so this holds for every family except type 27.
    const bool brixomat = !DeviceType27Flag;
    row(s, 0, QByteArray(), TypText);
    row(s, 1, QByteArray(), 362);
    row(s, 2, SysKomBaudText(SysBaudrate) + " (8N1)", 444);
    row(s, 2, GeraetAdresse, 436);
    // The password itself stays out of printouts and exports.
    row(s, 2, TrimBytes(BedienCode1).isEmpty() ? QByteArray("-") : QByteArray("****"), 5712);
    if (brixomat)
        row(s, 2, flag(IrDAdisable), 6049);
    const bool modem = ModemAktiv == 1;
    // The relay rows need an active modem and a relay output; a relay number beyond the item list
    // prints an empty caption.
    if (modem && MdmKlemmeCtrl > 0) {
        const QStringList relays = SysKomRelayItems();
        const QByteArray relay =
            MdmKlemmeCtrl < relays.size() ? relays[MdmKlemmeCtrl].toLatin1() : QByteArray();
        row(s, 2, relay, 5718);
        QByteArrayList times;
        for (int32_t t : MdmSchaltzeit)
            times << SecToMinSecStr(t / 60);
        row(s, 3, times.join(" / "), lang(5719) + " 1 - 4");
        row(s, 3, QByteArray::number(MdmSchaltDauer) + "min", 5720);
        row(s, 3, QByteArray::number(MdmLagTime) + " s", 5955);
    }
    row(s, 1, flag(ModemAktiv), 5716);
    if (modem) {
        row(s, 2, ModemInitStr, 5066);
        // Unlike row, this passes the tag STATIONPHONENO1 and puts the number in both value slots.
        ParamPrintLine(s, 0, "STATIONPHONENO1", 2, MdmEigeneRufNr, MdmEigeneRufNr, 435);
        if (brixomat)
            row(s, 2, flag(MdmManagerAktiv), 5729);
        // Through flag, the LAN adapter setting 2 prints as not set; only the GSM value 1 adds the
        // four GSM rows.
        row(s, 2, flag(MdmGSMLANAktiv), 5725);
        if (MdmGSMLANAktiv == 1) {
            row(s, 2, MdmGsmEmailNo, 5726);
            row(s, 2, MdmGsmFaxNo, 5727);
            row(s, 2, MdmGsmSmsPduStr1, QByteArray(SysKomPduStr1Caption));
            row(s, 2, MdmGsmSmsPduStr2, QByteArray(SysKomPduStr2Caption));
        }
    }
    printTransmission(s);
    return s;
}

// An export of a station with the satellite platform carries its data interval.
void TSystemKomFunc::PassPrintContext(TPrintContext& pc) const
{
    // Only ever sets the flag and never clears it, so a port that does not qualify leaves a flag
    // set earlier in place.
    if (!DeviceType28Flag && QivonelAktiv && XMLPrintMode)
        pc.ExportSatelliteTransmission = true;
}

// Mode 0, or any mode outside 1 to 3, prints the mode row only. Modes 1 to 3 add the cycle, send
// time, the five limit-level cycles, number, format and channels. Modes 2 and 3 also print the
// dial attempts and pause, and mode 1 prints STTDataMaxFolgeSMS.
void TSystemKomFunc::printTransmission(QByteArray& s)
{
    const int mode = STTDataModeAktiv;
    row(s, 1, listItem(SysKomModeItems(), mode), 6051);
    if (mode >= 1 && mode <= 3) {
        row(s, 2, cycleCaption(STTDataCycle), 5564);
        row(s, 2, SecToMinSecStr(STTTimeCtrlSendezeit / 60), 6059);
        // Each of the five levels prints a row under the same label 5565, in level order.
        for (int32_t level : {STTDataCycleLimitLvl1, STTDataCycleLimitLvl2, STTDataCycleLimitLvl3,
                              STTDataCycleLimitLvl4, STTDataCycleLimitLvl5})
            row(s, 2, cycleCaption(level), 5565);
        row(s, 2, STTDataRufNr, 435);
        row(s, 2, listItem(SysKomDataFormatItems(), STTDataProtTyp), 6723);
        if (mode == 2 || mode == 3)
            row(s, 2, QByteArray::number(STTDataWahlversuche) + " / " + QByteArray::number(STTDataWahlpause),
                6065);
        if (mode == 1)
            row(s, 2, QByteArray::number(STTDataMaxFolgeSMS), 6061);
        row(s, 2, channelIds(STTDataChanToSend), 6062);
    }
    // Each satellite row is a named line with the value in both slots; the baud caption is trimmed
    // before printing.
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
    row(s, 1, ParamVariant::fromBool(InmarsatAktiv), QByteArray("Inmarsat-C transceiver connected to RS232"));
    if (InmarsatAktiv) {
        row(s, 2, tableCaption(InmarsatIntervalTable, InmarsatIntervalIndex(InmarsatIntervall)),
            QByteArray("Interval"));
        // The row prints as set when InmarsatPermaPower is 0 and as not set for any other value.
        row(s, 2, ParamVariant::fromBool(InmarsatPermaPower == 0), QByteArray("Permanent power supply"));
        row(s, 2, QByteArray::number(InmarsatDataNetworks), QByteArray("Data Networks entry (DNID)"));
        row(s, 2, channelIds(InmarsatChanToSend), 6062);
    }
    row(s, 1, ParamVariant::fromBool(OrbcomAktiv), QByteArray("ORBCOMM transmitter connected to RS232"));
    if (OrbcomAktiv) {
        row(s, 2, QByteArray::number(OrbcomGatewayID), QByteArray("Gateway ID"));
        row(s, 2, QByteArray::number(OrbcomSpeedDial), QByteArray("Speed dial (Internet e-mail)"));
        row(s, 2, tableCaption(OrbcomIntervalTable, OrbcomIntervalIndex(OrbcomSendeIntervall)),
            QByteArray("Transmission interval"));
        row(s, 2, flag(OrbcomErrorcode), QByteArray("Error code if value error"));
        ParamPrintLine(s, 0, "ORBCOMMTRANSMITTERID", 2, OrbcomTransmitterID, OrbcomTransmitterID,
                       QByteArray("Transmitter ID (e-mail address)"));
    }
    row(s, 1, ParamVariant::fromBool(SDISlaveAktiv), 5724);
    if (SDISlaveAktiv) {
        // The address is printed as a single byte made from SDISlaveAdr.
        row(s, 2, QByteArray(1, SDISlaveAdr), 5780);
        // Mode 0 prints text 5572, any other mode text 5571.
        row(s, 2, lang(SDISlaveMode == 0 ? 5572 : 5571), 5009);
    }
}
