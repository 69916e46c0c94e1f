#include "blocks/measurement/SsSerialRDIFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsSerialRDIFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> SerialRDIParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,
     .Label = 5739, .Text = TerminalText<F>,                         .Control = "CmbBoxSsRDIKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::Schnittstellentyp,
     .Label = 5772, .Lines = SerialRDIInterfaceLines,                .Control = "CmbBoxSsRDISchnittstelle"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::Baudrate,
     .Label = 444,  .Lines = SerialBaudLines,                        .Control = "CmbBoxSsRDIBaudrate"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::Parity,
     .Label = 446,  .Lines = SerialParityLines,                      .Control = "CmbBoxSsRDIParity"},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::Datenbits,
     .Label = 445,  .Lines = SerialDataBitLines,      .LineBase = 7, .Control = "CmbBoxSsRDIDatenbits"},
    {.Nr = 7, .Tag = TagUInt16, .Field = &F::Stopbits,
     .Label = 447,  .Lines = SerialStopBitLines,      .LineBase = 1, .Control = "CmbBoxSsRDIStopbits"},
    {.Nr = 8, .Tag = TagUInt16, .Field = &F::ValueNo,
     .Label = 5782, .Lines = SerialRDIValueLines,     .LineBase = 1, .Control = "CmbBoxSsRDIValueNo"},
};
// clang-format on

} // namespace

QList<QByteArray> SerialRDIInterfaceLines()
{
    // The line index is the stored Schnittstellentyp: 0 RS-232, 1 RS-422.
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
    SetBlockType(*this, {.TypNr = TypSerialRDI,
                         .TypText = "RDI ChannelMaster",
                         .Frame = &FrameSsSerialRDIClass,
                         .ImageNr = 8});
}

int32_t TSsSerialRDIFunc::ImageNrOfInterface(int schnittstellentyp)
{
    // Any value other than 1, including out-of-range ones, gives picture 8.
    return schnittstellentyp == 1 ? 12 : 8;
}

TParamTable<TSsSerialRDIFunc> TSsSerialRDIFunc::Params()
{
    return SerialRDIParams;
}

void TSsSerialRDIFunc::SetCaption()
{
    // The picture is set from the stored interface before the base caption rule runs.
    ImageNr = ImageNrOfInterface(Schnittstellentyp);
    TSensorFunc::ReDispParams();
}
