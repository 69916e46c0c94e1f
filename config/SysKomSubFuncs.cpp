#include "config/SysKomSubFuncs.h"

#include "config/ConfigReader.h"

TSysKomSubFuncTables SysKomSubFuncs;
std::array<QVector<STTX31AddRufNrRec>, 3> STTX31AddRufNrLst;

std::unique_ptr<TFuncObj>* TSysKomSubFuncTables::Slot(int funcNr, int instNr)
{
    if (instNr < 1)
        return nullptr;
    auto pick = [instNr](auto& table) -> std::unique_ptr<TFuncObj>* {
        return instNr < int(table.size()) ? &table[instNr] : nullptr;
    };
    switch (funcNr) {
    case 6:
        return pick(Qivonel);
    case 12:
        return pick(Inmarsat);
    case 10:
        return pick(Orbcom);
    case 7:
        return pick(SDISlave);
    case 8:
        return pick(STTData);
    case 9:
        return pick(VRQ);
    case 15:
        return pick(STTGPRS);
    default:
        return nullptr;
    }
}

void TSysKomSubFuncTables::Clear()
{
    for (auto* t : {&Qivonel, &Inmarsat, &Orbcom, &SDISlave, &STTData, &VRQ})
        for (auto& p : *t)
            p.reset();
    for (auto& p : STTGPRS)
        p.reset();
}

void ClearX31AddRufNrLists()
{
    for (auto& l : STTX31AddRufNrLst)
        l.clear();
}

void SplitX31AddRufNrByCom()
{
    QVector<STTX31AddRufNrRec>& com1 = STTX31AddRufNrLst[1];
    QVector<STTX31AddRufNrRec>& com2 = STTX31AddRufNrLst[2];
    com2.clear();
    QVector<STTX31AddRufNrRec> kept;
    for (const STTX31AddRufNrRec& r : com1)
        (r.ComNr == 2 ? com2 : kept).append(r);
    com1 = kept;
}

void ReadParamsX31AddRufNr()
{
    for (STTX31AddRufNrRec& r : STTX31AddRufNrLst[1]) {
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
    if (port < 1 || port > 2 || k < 0 || k >= STTX31AddRufNrLst[port].size())
        return;
    for (const TKeptParam& p : STTX31AddRufNrLst[port][k].Params)
        WriteParam(p.ParamNr, p.Datentyp, p.Value);
}
