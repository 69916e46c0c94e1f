/*
 * Declares the parameter table of the serial smart-sensor input block and the lists its printout
 * and page use. Each table entry ties a stored parameter number and tag to a field, its label, and
 * its printout text or list, and most entries also name the page control. Params hands this table
 * to the TTableBlock base. The block's picture number follows the stored interface type: the
 * constructor sets the RS-232 picture, and SetCaption recomputes it after the sensor redisplay.
 */
#include "blocks/measurement/SsZavProtFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsZavProtFunc;
using namespace ConfigBin;

// Prints "yes" when Momentanwert is 0, the value under which the header says the instantaneous
// value is requested, so the printed answer is the inverse of the stored number.
QByteArray momentanText(const F& f)
{
    return YesNoText(f.Momentanwert == 0);
}

// Only exactly 1 prints as yes; any other stored value prints as no.
QByteArray syncText(const F& f)
{
    return YesNoText(f.SyncTime == 1);
}

// clang-format off
const TParamSpec<F> ZavProtParams[] = {
    {.Nr = 2,  .Tag = TagUInt16, .Field = &F::Klemme,
     .Label = 5739, .Text = TerminalText<F>,                       .Control = "CmbBoxSsOP1Klemme"},
    {.Nr = 3,  .Tag = TagUInt16, .Field = &F::Schnittstellentyp,
     .Label = 5772, .Lines = ZavProtInterfaceLines,                .Control = "CmbBoxSsOP1Schnittstelle"},
    {.Nr = 4,  .Tag = TagUInt16, .Field = &F::OPBaudrate,
     .Label = 444,  .Lines = SerialBaudLines,                      .Control = "CmbBoxSsOP1Baudrate"},
    {.Nr = 5,  .Tag = TagUInt16, .Field = &F::Parity,
     .Label = 446,  .Lines = SerialParityLines,                    .Control = "CmbBoxSsOP1Parity"},
    {.Nr = 6,  .Tag = TagUInt16, .Field = &F::Datenbits,
     .Label = 445,                                  .LineBase = 7, .Control = "CmbBoxSsOP1Datenbits"},
    {.Nr = 7,  .Tag = TagUInt16, .Field = &F::Stopbits,
     .Label = 447,                                  .LineBase = 1, .Control = "CmbBoxSsOP1Stopbits"},
    {.Nr = 8,  .Tag = TagString, .Field = &F::GeberNr,           .TextIn = TTextIn::StationID, .Digits = 4,
     .Label = 532,                                                 .Control = "EditSsOP1GeberNr"},
    {.Nr = 9,  .Tag = TagUInt16, .Field = &F::Momentanwert,
     .Label = 5572, .Text = momentanText},
    {.Nr = 10, .Tag = TagString, .Field = &F::GeraetAdresse,     .TextIn = TTextIn::StationID, .Digits = 4,
                                                                   .Control = "EditSsOP1GeraetAdresse"},
    {.Nr = 11, .Tag = TagUInt16, .Field = &F::Versuche,
                                                                   .Control = "SpinEditSsOP1AnzVersuche"},
    {.Nr = 12, .Tag = TagUInt16, .Field = &F::Wiederholpause,
                                                                   .Control = "SpinEditSsOP1RepeatPause"},
    {.Nr = 13, .Tag = TagUInt16, .Field = &F::StabilLagTime,
     .Label = 5742,                                                .Control = "SpinEditSsOP1LagTime"},
    {.Nr = 14, .Tag = TagUInt16, .Field = &F::SyncTime,
     .Label = 5769, .Text = syncText,                              .Control = "ChkBoxSsOP1SyncTime"},
    {.Nr = 15, .Tag = TagUInt16, .Field = &F::KomTiming,
                                                    .LineBase = 1, .Control = "CmbBoxOP1KomTiming"},
};
// clang-format on

} // namespace

QList<QByteArray> ZavProtInterfaceLines()
{
    return {"RS232C / V.24", "RS485 (2-Point, hdx)", "RS485 (Multi-Point, hdx)", "RS485 (2-Point, fdx)",
            "RS485 (Multi-Point, fdx)"};
}

// Builds the fifteen factors "x1".."x15"; a KomTiming of 3 selects index 2, which is "x3".
QList<QByteArray> ZavProtTimeoutLines()
{
    QList<QByteArray> lines;
    for (int i = 1; i <= 15; ++i)
        lines.append("x" + QByteArray::number(i));
    return lines;
}

// Follows the order of ZavProtInterfaceLines: 1 and 2 are the half-duplex RS-485 kinds (9), 3 and
// 4 the full-duplex ones (11). 0 and any out-of-range value fall back to 8, the RS-232 picture.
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
    // ImageNr 8 matches the default Schnittstellentyp 0 (RS-232).
    SetBlockType(
        *this,
        {.TypNr = TypZavProt, .TypText = LangBytes(5771), .Frame = &FrameSsZavProtClass, .ImageNr = 8});
}

TParamTable<TSsZavProtFunc> TSsZavProtFunc::Params()
{
    return ZavProtParams;
}

void TSsZavProtFunc::PrintMore(QByteArray& s)
{
    // KomTiming counts from 1 while the list index counts from 0, hence the minus one.
    PrintSettingLine(s, QByteArray("Timeout der Kommunikation"),
                     LineAt(ZavProtTimeoutLines(), KomTiming - 1));
}

void TSsZavProtFunc::SetCaption()
{
    // The base redisplay runs first, and the picture is then taken from the stored
    // Schnittstellentyp through InterfaceImageNr.
    TSensorFunc::ReDispParams();
    ImageNr = InterfaceImageNr(Schnittstellentyp);
}
