#include "blocks/measurement/SsSerialRDIFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsSerialRDIFunc;

const TParamSpec<F> SerialRDIParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::Schnittstellentyp},
    {.Nr = 4, .Tag = ConfigBin::TagUInt16, .Field = &F::Baudrate},
    {.Nr = 5, .Tag = ConfigBin::TagUInt16, .Field = &F::Parity},
    {.Nr = 6, .Tag = ConfigBin::TagUInt16, .Field = &F::Datenbits},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::Stopbits},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &F::ValueNo},
};

} // namespace

QList<QByteArray> SerialRDIInterfaceLines()
{
    return {"RS232C / V.24", "RS422"};
}

QList<QByteArray> SerialRDIValueLines()
{
    return {"H-Volume",         "M-Volume", "L-Volume",          "Stage (water level)", "Discharge",
            "Average velocity", "Area",     "Water temperature", "Pitch angle",         "Roll angle",
            "Bad data counter"};
}

TSsSerialRDIFunc::TSsSerialRDIFunc()
{
    TypNr = TypSerialRDI;
    TypText = "RDI ChannelMaster";
    FrameClass = &FrameSsSerialRDIClass;
    ImageNr = 8;
    HelpCtx = 0;
    TaskID = 2;
}

int32_t TSsSerialRDIFunc::ImageNrOfInterface(int schnittstellentyp)
{
    return schnittstellentyp == 1 ? 12 : 8;
}

void TSsSerialRDIFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, SerialRDIParams);
}

void TSsSerialRDIFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, SerialRDIParams);
}

void TSsSerialRDIFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, SerialRDIParams);
}

QByteArray TSsSerialRDIFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, KlemmeLetter(Klemme));
    PrintSettingLine(s, 5772, LineAt(SerialRDIInterfaceLines(), Schnittstellentyp));
    PrintSettingLine(s, 444, LineAt(SerialBaudLines(), Baudrate));
    PrintSettingLine(s, 446, LineAt(SerialParityLines(), Parity));
    PrintSettingLine(s, 445, LineAt(SerialDataBitLines(), Datenbits - 7));
    PrintSettingLine(s, 447, LineAt(SerialStopBitLines(), Stopbits - 1));
    PrintSettingLine(s, 5782, LineAt(SerialRDIValueLines(), ValueNo - 1));
    return s;
}
