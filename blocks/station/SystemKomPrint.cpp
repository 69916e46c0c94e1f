// The printout lines of the serial-port block's line, modem and GSM settings.
#include "blocks/station/SysKomLists.h"
#include "blocks/station/SystemKomFunc.h"

#include "comm/WaitPeriod.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

namespace {

// Language text passed through ToAnsi into the byte form that the print lines take.
QByteArray lang(int id)
{
    return ToAnsi(LangText(id));
}

// Only the value 1 prints as on; 0, 2 or any other value prints as off.
ParamVariant flag(int32_t v)
{
    return ParamVariant::fromBool(v == 1);
}

} // namespace

// Prints nothing on Type28 devices. Otherwise it prints the line settings, then the relay
// switching lines only for an active modem with a relay chosen. After that come the modem flag
// and, for an active modem, its init, number and GSM lines. The IrDA and modem-manager lines
// appear only when the device is not Type27.
QByteArray TSystemKomFunc::XMLPrintParams()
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
        // The station phone number is the only line here printed with an XML tag.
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
    // The transmission lines follow here.
    return s;
}
