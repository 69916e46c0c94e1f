/*
 * Describes the SPI input and output blocks through parameter tables and supplies their list
 * lines, the scale text and the relay caption rule. Both constructors go through SetBlockType.
 * Both SetCaption methods first run the base refresh, then read the node's caption back and give
 * it a relay suffix. The output prints its rows from the 0 % value on in PrintMore, after the
 * table rows.
 */
#include "blocks/measurement/SPIFuncs.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

#include <QRegularExpression>

namespace {

using I = TSsSPIInFunc;
using O = TOutSPIFunc;
using namespace ConfigBin;

QByteArray scale100Text(const O& f)
{
    // The value is padded to ten columns so that "=> 100%" lines up with the "=>   0%" row that
    // PrintMore writes.
    return TrimPadRight(OutSPIScaleText(f.SkalWert100), 10, ' ') + "=> 100%";
}

// clang-format off
const TParamSpec<I> SPIInParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &I::Klemme,     .Label = 5739, .Text = TerminalText<I>,                 .Control = "CmbBoxSsSPIInKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &I::RelaisNr,   .Label = 5750, .Lines = SPIRelayLines,                  .Control = "CmbBoxSsSPIRelay"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &I::Steckplatz, .Label = 5782, .Lines = SPIValueNoLines, .LineBase = 1, .Control = "CmbBoxSsSPIValueNo"},
};

// The rows from the 0 % scaling value on are printed by PrintMore.
const TParamSpec<O> OutSPIParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &O::Klemme,              .Label = 5739, .Text = TerminalText<O>,   .Control = "CmbBoxKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &O::RelaisNr,            .Label = 5750, .Lines = SPIRelayLines,    .Control = "CmbBoxRelay"},
    {.Nr = 4, .Tag = TagUInt16, .Field = &O::Steckplatz,                                       .LineBase = 1, .Control = "CmbBoxValueNo"},
    {.Nr = 5, .Tag = TagUInt16, .Field = &O::IfError,                                                         .Control = "CmbBoxIfError"},
    {.Nr = 6, .Tag = TagFloat,  .Field = &O::SkalWert0},
    {.Nr = 7, .Tag = TagFloat,  .Field = &O::SkalWert100,         .Label = 5906, .Text = scale100Text},
    {.Nr = 8, .Tag = TagUInt16, .Field = &O::DigitalOutCodierung,                                             .Control = "CmbBoxDigitalCoding"},
};
// clang-format on

char relayFamilyLetter()
{
    if (DeviceType27Flag)
        return 'M';
    if (DeviceType28Flag)
        return 'N';
    return 'V';
}

} // namespace

QList<QByteArray> SPIRelayLines()
{
    // The list lines always carry V. Only the captions use the family letter from
    // relayFamilyLetter.
    return {"V 1-2", "V 3-4"};
}

QList<QByteArray> SPIValueNoLines()
{
    return {"1", "2", "3", "4"};
}

QList<QByteArray> OutSPIIfErrorLines()
{
    return {LangBytes(5905), LangBytes(5904)};
}

QList<QByteArray> OutSPICodingLines()
{
    return {"BINARY", "BCD", "GRAY"};
}

QByteArray OutSPIScaleText(float value)
{
    return FloatToStrDec(5, value);
}

QByteArray SPIRelayCaption(const QByteArray& caption, int relaisNr)
{
    // Outside the Brixomat loggers the base rule leaves the caption as it
    // was, suffix included: it must not grow with every refresh.
    static const QRegularExpression suffix(QStringLiteral(" \\[[MNV] [13]-[24]\\]$"));
    // One trailing suffix such as " [N 3-4]" is removed before the new one is added. For example,
    // "SPI [V 1-2]" with relaisNr 1 on family 27 becomes "SPI [M 3-4]". Any relay number other
    // than 0 or 1 leaves the caption without a suffix.
    QByteArray c = QString::fromLatin1(caption).remove(suffix).toLatin1();
    if (relaisNr == 0 || relaisNr == 1)
        c += " [" + QByteArray(1, relayFamilyLetter()) + (relaisNr == 0 ? " 1-2]" : " 3-4]");
    return c;
}

// ---- the SPI input ----

TSsSPIInFunc::TSsSPIInFunc()
{
    // Fields not named here take TBlockType's defaults: help topic 0 and task 2.
    SetBlockType(*this,
                 {.TypNr = TypSPIInput, .TypText = "OMBREL SPI", .Frame = &FrameSsSPIInClass, .ImageNr = 15});
}

TParamTable<TSsSPIInFunc> TSsSPIInFunc::Params()
{
    return SPIInParams;
}

void TSsSPIInFunc::SetCaption()
{
    // The base refresh runs first, so CurrentCaption returns the caption it leaves, which then
    // gets the relay suffix.
    TSensorFunc::ReDispParams();
    SetCurrentCaption(SPIRelayCaption(CurrentCaption(), RelaisNr));
}

// ---- the SPI output ----

TOutSPIFunc::TOutSPIFunc()
{
    SetBlockType(*this, {.TypNr = TypSPIOutput,
                         .TypText = "OMBREL SPI " + LangBytes(5795),
                         .Frame = &FrameOutSPIClass,
                         .ImageNr = 15,
                         .TaskID = 3});
}

TParamTable<TOutSPIFunc> TOutSPIFunc::Params()
{
    return OutSPIParams;
}

void TOutSPIFunc::PrintMore(QByteArray& s)
{
    // The label is empty. The padded text and the spaces in "=>   0%" make this row align with the
    // 100 % row.
    PrintSettingLine(s, QByteArray(), TrimPadRight(OutSPIScaleText(SkalWert0), 10, ' ') + "=>   0%");
    PrintSettingLine(s, 5901, LineAt(OutSPIIfErrorLines(), IfError));
    PrintSettingLine(s, 5907, LineAt(OutSPICodingLines(), DigitalOutCodierung));
    // Steckplatz counts from 1 and the list from 0, so slot 1 prints "1".
    PrintSettingLine(s, 5782, LineAt(SPIValueNoLines(), Steckplatz - 1));
}

void TOutSPIFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    SetCurrentCaption(SPIRelayCaption(CurrentCaption(), RelaisNr));
}
