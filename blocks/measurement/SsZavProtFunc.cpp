#include "blocks/measurement/SsZavProtFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsZavProtFunc;

const TParamSpec<F> ZavProtParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::Schnittstellentyp},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::OPBaudrate},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::Parity},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::Datenbits},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::Stopbits},
    {.Nr = 8, .Tag = ConfigBin::TagString, .Field = &F::GeberNr, .TextIn = TTextIn::StationID, .Digits = 4},
    {.Nr = 9, .Tag = ConfigBin::TagUInt16, .Field = &F::Momentanwert},
    {.Nr = 10,
     .Tag = ConfigBin::TagString,
     .Field = &F::GeraetAdresse,
     .TextIn = TTextIn::StationID,
     .Digits = 4},
    {.Nr = 11, .Tag = ConfigBin::TagUInt16, .Field = &F::Versuche},
    {.Nr = 12, .Tag = ConfigBin::TagUInt16, .Field = &F::Wiederholpause},
    {.Nr = 13, .Tag = ConfigBin::TagUInt16, .Field = &F::StabilLagTime},
    {.Nr = 14, .Tag = ConfigBin::TagUInt16, .Field = &F::SyncTime},
    {.Nr = 15, .Tag = ConfigBin::TagUInt16, .Field = &F::KomTiming},
};

} // namespace

QList<QByteArray> ZavProtInterfaceLines()
{
    return {"RS232C / V.24", "RS485 (2-Point, hdx)", "RS485 (Multi-Point, hdx)", "RS485 (2-Point, fdx)",
            "RS485 (Multi-Point, fdx)"};
}

QList<QByteArray> ZavProtTimeoutLines()
{
    QList<QByteArray> lines;
    for (int i = 1; i <= 15; ++i)
        lines.append("x" + QByteArray::number(i));
    return lines;
}

int32_t TSsZavProtFunc::InterfaceImageNr(int schnittstellentyp)
{
    if (schnittstellentyp == 1 || schnittstellentyp == 2)
        return 9;
    if (schnittstellentyp == 3 || schnittstellentyp == 4)
        return 11;
    return 8;
}

TSsZavProtFunc::TSsZavProtFunc()
{
    TypNr = TypZavProt;
    TypText = LangBytes(5771);
    FrameClass = &FrameSsZavProtClass;
    ImageNr = 8;
    TaskID = 2;
    HelpCtx = 0;
    Klemme = 0;
}

void TSsZavProtFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, ZavProtParams);
}

void TSsZavProtFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, ZavProtParams);
}

void TSsZavProtFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, ZavProtParams);
}

QByteArray TSsZavProtFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, KlemmeLetter(Klemme));
    PrintSettingLine(s, 5772, LineAt(ZavProtInterfaceLines(), Schnittstellentyp));
    PrintSettingLine(s, 444, LineAt(SerialBaudLines(), OPBaudrate));
    PrintSettingLine(s, 446, LineAt(SerialParityLines(), Parity));
    PrintSettingLine(s, 445, QByteArray::number(Datenbits));
    PrintSettingLine(s, 447, QByteArray::number(Stopbits));
    PrintSettingLine(s, 532, GeberNr);
    PrintSettingLine(s, 5572, YesNoText(Momentanwert == 0));
    PrintSettingLine(s, 5742, QByteArray::number(StabilLagTime));
    PrintSettingLine(s, 5769, YesNoText(SyncTime == 1));
    PrintSettingLine(s, QByteArray("Timeout der Kommunikation"),
                     LineAt(ZavProtTimeoutLines(), KomTiming - 1));
    return s;
}
