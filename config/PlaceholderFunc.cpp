#include "config/PlaceholderFunc.h"

#include "config/ConfigReader.h"

namespace {

TKeptParam currentRecord()
{
    return TKeptParam{ReadParamNr, ReadParamDatentyp, ReadRawParamVariant};
}

void writeKept(const TKeptParams& params)
{
    for (const TKeptParam& p : params)
        WriteParam(p.ParamNr, p.Datentyp, p.Value);
}

} // namespace

QByteArray PlaceholderCaption(int32_t funcNr)
{
    return "Function " + QByteArray::number(funcNr);
}

TPlaceholderFunc::TPlaceholderFunc(int32_t funcNr, int32_t taskID)
{
    TypNr = funcNr;
    TypText = PlaceholderCaption(funcNr);
    TaskID = taskID;
}

void TPlaceholderFunc::copyTo(TPlaceholderFunc& other) const
{
    other.Params = Params;
}

void TPlaceholderFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderFunc>(TypNr, TaskID);
    TFuncObj::Clone();
    if (auto* c = dynamic_cast<TPlaceholderFunc*>(CloneObj.get()))
        copyTo(*c);
}

void TPlaceholderFunc::WriteParams()
{
    writeKept(Params);
}

void TPlaceholderFunc::ReadParams()
{
    Params.append(currentRecord());
}

TPlaceholderSysKomFunc::TPlaceholderSysKomFunc(int32_t instanz) : TPlaceholderFunc(2, 9)
{
    Instanz = instanz;
}

void TPlaceholderSysKomFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderSysKomFunc>(Instanz);
    TPlaceholderFunc::Clone();
    if (auto* c = dynamic_cast<TPlaceholderSysKomFunc*>(CloneObj.get()))
        static_cast<TSysKomActivity&>(*c) = *this;
}

TPlaceholderListerFunc::TPlaceholderListerFunc(int32_t kind) : TPlaceholderFunc(0, 0), ftTyp(kind)
{
    TypText = PlaceholderCaption(kind) + " list";
}

void TPlaceholderListerFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderListerFunc>(ftTyp);
    TPlaceholderFunc::Clone();
}

TPlaceholderAlarmFunc::TPlaceholderAlarmFunc() : TPlaceholderFunc(3, 9) {}

void TPlaceholderAlarmFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderAlarmFunc>();
    TPlaceholderFunc::Clone();
    if (auto* c = dynamic_cast<TPlaceholderAlarmFunc*>(CloneObj.get())) {
        c->Adressen = Adressen;
        c->Gruppen = Gruppen;
    }
}

static void readRecord(QVector<TPlaceholderAlarmFunc::Record>& records, int Idx)
{
    if (Idx < 1)
        return;
    if (records.size() < Idx)
        records.resize(Idx);
    TPlaceholderAlarmFunc::Record& r = records[Idx - 1];
    if (r.Params.isEmpty() && ReadLinkTaskID >= 0)
        r.TaskID = ReadLinkTaskID;
    r.Params.append(currentRecord());
}

void TPlaceholderAlarmFunc::ReadParamsAdresse(int Idx)
{
    readRecord(Adressen, Idx);
}

void TPlaceholderAlarmFunc::ReadParamsAdrGrp(int Idx)
{
    readRecord(Gruppen, Idx);
}

int32_t TPlaceholderAlarmFunc::AdresseKomWeg(int Idx) const
{
    if (Idx >= 0 && Idx < Adressen.size() && Adressen[Idx].TaskID == 11)
        return 4;
    return 0;
}

void TPlaceholderAlarmFunc::WriteParamsAdresse(int Idx) const
{
    if (Idx >= 0 && Idx < Adressen.size())
        writeKept(Adressen[Idx].Params);
}

void TPlaceholderAlarmFunc::WriteParamsAdrGrp(int Idx) const
{
    if (Idx >= 0 && Idx < Gruppen.size())
        writeKept(Gruppen[Idx].Params);
}

TPlaceholderGPRSFunc::TPlaceholderGPRSFunc(int32_t taskID) : TPlaceholderFunc(15, taskID) {}

void TPlaceholderGPRSFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TPlaceholderGPRSFunc>(TaskID);
    TPlaceholderFunc::Clone();
    if (auto* c = dynamic_cast<TPlaceholderGPRSFunc*>(CloneObj.get()))
        c->Params34 = Params34;
}

void TPlaceholderGPRSFunc::ReadParamsGPRS34()
{
    Params34.append(currentRecord());
}

void TPlaceholderGPRSFunc::WriteParamsGPRS34()
{
    writeKept(Params34);
}
