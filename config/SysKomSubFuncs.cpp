/*
 * Maps the serial-port sub-function numbers onto the shared SysKomSubFuncs slots. It also moves
 * the additional X.31 call-number records between the COM1 and COM2 lists and the configuration
 * parameters. The reader fills records in the COM1 list only, matching them by instance number.
 * SplitX31AddRufNrByCom then moves the COM2 records out, and the writer emits each record by port
 * and position.
 */
#include "config/SysKomSubFuncs.h"

#include "common/StrUtils.h"
#include "config/ConfigBin.h"

#include <algorithm>

std::unique_ptr<TFuncObj>* SysKomSubFuncSlot(int funcNr, int instNr)
{
    int kind;
    switch (funcNr) {
    case 6:
        kind = SysKomQivonel;
        break;
    case 12:
        kind = SysKomInmarsat;
        break;
    case 10:
        kind = SysKomOrbcom;
        break;
    case 7:
        kind = SysKomSDISlave;
        break;
    case 8:
        kind = SysKomSTTData;
        break;
    case 9:
        kind = SysKomVRQ;
        break;
    case 15:
        kind = SysKomSTTGPRS;
        break;
    default:
        return nullptr;
    }
    // Only ports 1 and 2 have a slot, so index 0 of each kind's array is never returned.
    if (instNr < 1 || instNr > 2)
        return nullptr;
    return &SysKomSubFuncs[kind][instNr];
}

void SplitX31AddRufNrByCom()
{
    // COM2 is emptied first, so a repeated split does not copy records twice; the kept COM1
    // records and the moved ones both keep their order.
    STTX31AddRufNrCom2.clear();
    QVector<STTX31AddRufNrRec> kept;
    for (const STTX31AddRufNrRec& r : STTX31AddRufNrCom1)
        (r.ComNr == 2 ? STTX31AddRufNrCom2 : kept).append(r);
    STTX31AddRufNrCom1 = kept;
}

void ReadParamsX31AddRufNr(const TReadParam& p)
{
    // Parameters of an instance no record carries are not ours to guess.
    auto it = std::find_if(STTX31AddRufNrCom1.begin(), STTX31AddRufNrCom1.end(),
                           [&p](const STTX31AddRufNrRec& r) { return r.InstanzNr == p.Instanz; });
    // Only the first record with that instance is filled, and a parameter read before its record
    // exists is dropped.
    if (it == STTX31AddRufNrCom1.end())
        return;
    STTX31AddRufNrRec& r = *it;
    // A value that cannot be converted leaves the field at its previous value; parameter numbers
    // other than 2 to 8 are ignored.
    try {
        switch (p.Nr) {
        case 2:
            r.ComNr = p.Value.toInt32();
            break;
        case 3:
            r.CycleStd = p.Value.toInt32();
            break;
        case 4:
            r.RufNr = TrimBytes(p.Value.toString());
            break;
        case 5:
            r.Sendezeit = p.Value.toInt32();
            break;
        case 6:
            r.Wahlversuche = p.Value.toInt32();
            break;
        case 7:
            r.Wahlpause = p.Value.toInt32();
            break;
        case 8:
            r.ChanToSend = TrimBytes(p.Value.toString());
            break;
        default:
            break;
        }
    } catch (const ParamConversionError&) {
    }
}

void WriteParamsX31AddRufNr(TParamSink& out, int port, int k)
{
    const QVector<STTX31AddRufNrRec>* list = port == 1   ? &STTX31AddRufNrCom1
                                             : port == 2 ? &STTX31AddRufNrCom2
                                                         : nullptr;
    if (!list || k < 0 || k >= list->size())
        return;
    const STTX31AddRufNrRec& r = (*list)[k];
    // Parameter 2 is written as the port the list belongs to, not from the record's ComNr. An
    // unknown port or a k out of range writes nothing.
    out.WriteParam(2, ConfigBin::TagUInt16, ParamVariant::fromInt32(port));
    out.WriteParam(3, ConfigBin::TagUInt32, ParamVariant::fromInt32(r.CycleStd));
    out.WriteParam(4, ConfigBin::TagStringNul, ParamVariant::fromString(r.RufNr));
    out.WriteParam(5, ConfigBin::TagUInt32, ParamVariant::fromInt32(r.Sendezeit));
    out.WriteParam(6, ConfigBin::TagUInt16, ParamVariant::fromInt32(r.Wahlversuche));
    out.WriteParam(7, ConfigBin::TagUInt16, ParamVariant::fromInt32(r.Wahlpause));
    out.WriteParam(8, ConfigBin::TagStringNul, ParamVariant::fromString(r.ChanToSend));
}
