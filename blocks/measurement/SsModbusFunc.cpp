/*
 * Maps the Modbus input's thirteen stored parameters to fields and controls, and writes and reads
 * its template itself. Eleven integer fields become attributes 2 to 12 and the preset name becomes
 * 13, through TemplateFields and templateValue. List helpers supply baud rates, function codes,
 * value formats and byte orders for the page; the byte order lines depend on whether the format is
 * a double word.
 */
#include "blocks/measurement/SsModbusFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TSsModbusFunc;
using namespace ConfigBin;

// The stored text of the preset ends in its counted 0 byte, which trimming removes.
// clang-format off
const TParamSpec<F> ModbusParams[] = {
    {.Nr = 2,  .Tag = TagUInt16,    .Field = &F::Klemme,                                     .WriteOnly = true},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::SlaveAdr,                                   .Control = "SpinEditModbusSlaveAdr"},
    {.Nr = 4,  .Tag = TagUInt16,    .Field = &F::MessMode,                                   .Control = "CmbBoxModbusMessMode"},
    {.Nr = 5,  .Tag = TagUInt16,    .Field = &F::ValueAdr,                                   .Control = "SpinEditValueAdr"},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &F::ValueFormat,                                .Control = "CmbBoxValueFormat"},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &F::ValueBitOrSize,                             .Control = "SpinEditValueBit"},
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &F::ValueByteOrder,                             .Control = "CmbBoxValueByteOrder"},
    {.Nr = 9,  .Tag = TagUInt16,    .Field = &F::Baudrate,                                   .Control = "CmbBoxModbusBaudrate"},
    {.Nr = 10, .Tag = TagUInt16,    .Field = &F::Parity,                                     .Control = "CmbBoxModbusParity"},
    {.Nr = 11, .Tag = TagUInt16,    .Field = &F::Datenbits,      .LineBase = 7,              .Control = "CmbBoxModbusDatenbits"},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::Stopbits,       .LineBase = 1,              .Control = "CmbBoxModbusStopbits"},
    {.Nr = 13, .Tag = TagUInt16,    .Field = &F::Momentanwert},
    {.Nr = 14, .Tag = TagStringNul, .Field = &F::SensorPreset,   .TextIn = TTextIn::Trimmed},
};
// clang-format on

// Template attributes 2 to 12; 13 is the preset's name.
int32_t F::*const TemplateFields[11] = {
    &F::SlaveAdr, &F::MessMode,  &F::ValueAdr, &F::ValueFormat, &F::ValueBitOrSize, &F::ValueByteOrder,
    &F::Baudrate, &F::Datenbits, &F::Parity,   &F::Stopbits,    &F::Momentanwert};

// Callers keep nr within 2..13. 13 is the preset, and any other nr indexes TemplateFields[nr - 2],
// so 2 is SlaveAdr and 12 Momentanwert. Template attribute 9 is Datenbits and 10 Parity, while
// their parameter numbers are 11 and 10.
ParamVariant templateValue(const F& f, int nr)
{
    if (nr == 13)
        return ParamVariant::fromString(f.SensorPreset);
    return ParamVariant::fromInt32(f.*TemplateFields[nr - 2]);
}

} // namespace

QList<QByteArray> ModbusBaudLines(bool all)
{
    // With all set, 38400 and 57600 follow the common serial lines.
    QList<QByteArray> lines = SerialBaudLines();
    if (all)
        lines += {"38400", "57600"};
    return lines;
}

QList<QByteArray> ModbusMessModeLines()
{
    return {"(0x01) Read Coils", "(0x02) Read Discrete Input Registers", "(0x03) Read Holding Registers",
            "(0x04) Read Input Registers"};
}

QList<QByteArray> ModbusValueFormatLines()
{
    return {"unsigned word",      "signed word",         "unsigned double word",
            "signed double word", "float (double word)", "bit (of word)"};
}

QList<QByteArray> ModbusByteOrderLines(int valueFormat)
{
    // A double word format offers four orders of its four bytes; any other format offers only two.
    if (ModbusIsDoubleWord(valueFormat))
        return {"Big Endian     (AB CD)", "Little Endian   (DC BA)", "Little Endian - Word Swap (BA DC)",
                "Big Endian - Word Swap   (CD AB)"};
    return {"Big Endian", "Little Endian"};
}

TSsModbusFunc::TSsModbusFunc()
{
    SetBlockType(*this, {.TypNr = TypModbus,
                         .TypText = "Modbus",
                         .Frame = &FrameSsModbusClass,
                         .HelpCtx = 318,
                         .ImageNr = 30});
}

TParamTable<TSsModbusFunc> TSsModbusFunc::Params()
{
    return ModbusParams;
}

void TSsModbusFunc::WriteTemplate()
{
    // Without a template object nothing is written.
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    // nr takes 2, 5, 8 and 11, so the four calls write attributes 2 to 13 in threes.
    for (int nr = 2; nr <= 13; nr += 3)
        TemplateFuncObj->WrParam3(nr, templateValue(*this, nr), nr + 1, templateValue(*this, nr + 1), nr + 2,
                                  templateValue(*this, nr + 2));
    // The module is stored only after all twelve attributes are written.
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsModbusFunc::ReadTemplate()
{
    // Without a template object every field keeps its value.
    if (!TemplateFuncObj)
        return;
    for (int nr = 2; nr <= 12; ++nr) {
        // Each field's current value is passed to RdParam as the default for its attribute.
        int32_t& field = this->*TemplateFields[nr - 2];
        field = TemplateFuncObj->RdParam(nr, ParamVariant::fromInt32(field)).toInt32();
    }
    // The preset name is read on its own as attribute 13, as a string.
    SensorPreset = TemplateFuncObj->RdParam(13, ParamVariant::fromString(SensorPreset)).toString();
}

void TSsModbusFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    // Klemme is write-only in the table, so the caption is tagged with the fixed ModbusKlemmeTag
    // instead of a chosen terminal.
    TreeNodeAddTerminalTag(-1, ModbusKlemmeTag, false);
}
