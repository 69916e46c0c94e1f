#include "config/SysKomSubFuncs.h"

#include "config/ConfigReader.h"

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
    const int last = kind == SysKomSTTGPRS ? 4 : 2;
    if (instNr < 1 || instNr > last)
        return nullptr;
    return &SysKomSubFuncs[kind][instNr];
}

void SplitX31AddRufNrByCom()
{
    STTX31AddRufNrCom2.clear();
    QVector<STTX31AddRufNrRec> kept;
    for (const STTX31AddRufNrRec& r : STTX31AddRufNrCom1)
        (r.ComNr == 2 ? STTX31AddRufNrCom2 : kept).append(r);
    STTX31AddRufNrCom1 = kept;
}

void ReadParamsX31AddRufNr()
{
    for (STTX31AddRufNrRec& r : STTX31AddRufNrCom1) {
        if (r.InstanzNr == ReadInstanzNr) {
            r.Params.append(TKeptParam{ReadParamNr, ReadParamDatentyp, ReadRawParamVariant});
            // Parameter 2 names the port; the lists are split by it after reading.
            if (ReadParamNr == 2) {
                try {
                    r.ComNr = ReadRawParamVariant.toInt32();
                } catch (const ParamConversionError&) {
                }
            }
            return;
        }
    }
}

void WriteParamsX31AddRufNr(int port, int k)
{
    const QVector<STTX31AddRufNrRec>* list = port == 1   ? &STTX31AddRufNrCom1
                                             : port == 2 ? &STTX31AddRufNrCom2
                                                         : nullptr;
    if (!list || k < 0 || k >= list->size())
        return;
    for (const TKeptParam& p : (*list)[k].Params)
        WriteParam(p.ParamNr, p.Datentyp, p.Value);
}
