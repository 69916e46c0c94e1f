/*
 * Defines the Dravex discharge block. Its table maps the level sensor, the Q terminal, the
 * velocity sensor and the extrapolation flag as plain fields, and the W and k*A rows as float
 * arrays converted through Out/In lambdas. The entry without a number only places a print heading.
 * Templates use an attribute numbering of their own, and the rows travel with the table helpers.
 * CloneMore copies the two vectors, which are not plain table fields.
 */
#include "blocks/measurement/DravexQCalcFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/TableEditor.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TDravexQCalcFunc;
using namespace ConfigBin;

// clang-format off
const TParamSpec<F> DravexQCalcParams[] = {
    {.Label = 5792, .PrintAt = 1},
    {.Nr = 2, .Tag = TagUInt16,     .Field = &F::VirtSsNrPegel, .Label = 5163, .Level = 3, .Text = [](const F& f) { return VirtualSensorText(f.VirtSsNrPegel); },
     .PrintAt = 2},
    {.Nr = 3, .Tag = TagUInt16,     .Field = &F::VirtKlemmeNrQ, .Label = 5826, .Lines = VirtualLinesWithNone, .PrintAt = 4, .Control = "CmbBoxDravexQCalcVirtKlemmeNrQ"},
    {.Nr = 4, .Tag = TagArrayFloat, .Out = [](const F& f) { return TableListParam(f.WArry); }, .In = [](F& f, const ParamVariant& v) { f.WArry = TableListFromParam(v); }},
    {.Nr = 5, .Tag = TagArrayFloat, .Out = [](const F& f) { return TableListParam(f.AArry); }, .In = [](F& f, const ParamVariant& v) { f.AArry = TableListFromParam(v); }},
    {.Nr = 6, .Tag = TagUInt16,     .Field = &F::VirtSsNrFlowV,   .Label = 5820, .Level = 3, .Lines = VirtualLinesWithNone, .PrintAt = 3,
     .Control = "CmbBoxDravexQCalcVirtSsFlowV"},
    {.Nr = 7, .Tag = TagUInt16,     .Field = &F::NoExtrapolation, .Label = 5917, .Text = FlagText<&F::NoExtrapolation>, .PrintAt = 5,
     .Control = "ChkBoxDravexQCalcNoExtrapolation"},
};
// clang-format on

} // namespace

QByteArray DravexQCalcHeader(int column)
{
    // Column 0 takes text 5828; any other column takes 5829.
    return " " + LangBytes(column == 0 ? 5828 : 5829);
}

TDravexQCalcFunc::TDravexQCalcFunc()
{
    TypNr = TypDravexQCalc;
    TypText = "Dravex " + LangBytes(5825);
    FrameClass = &FrameDravexQCalcClass;
    HelpCtx = 345;
    TaskID = 2;
}

void TDravexQCalcFunc::CloneMore(TDravexQCalcFunc& c) const
{
    // The row vectors are copied here because the parameter table does not hold them as plain
    // fields.
    c.WArry = WArry;
    c.AArry = AArry;
}

TParamTable<TDravexQCalcFunc> TDravexQCalcFunc::Params()
{
    return DravexQCalcParams;
}

void TDravexQCalcFunc::PrintMore(QByteArray& s)
{
    // The first header is brought to width 11 by TrimPadRight, followed by a blank, so the second
    // header stands over the k*A column.
    const QByteArray header = TrimPadRight(DravexQCalcHeader(0), 11, ' ') + " " + DravexQCalcHeader(1);
    PrintTableRows(s, "", header, WArry, AArry);
}

void TDravexQCalcFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    // The base entries come first. Input 1 is the level (flag false), input 2 the velocity, and
    // output 1 the Q terminal.
    InputInfo[1] = VirtualInterfaceText(VirtSsNrPegel, false, LangBytes(5163));
    InputInfo[2] = VirtualInterfaceText(VirtSsNrFlowV, true, LangBytes(5820));
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrQ, true, LangBytes(5826));
}

// Template attributes: 2 water level, 3 Q, 4 flow velocity, 5 extrapolation.
void TDravexQCalcFunc::WriteTemplate()
{
    // Attribute 5 is written as true when NoExtrapolation is 0, so the stored flag is the inverse
    // of the field.
    WriteTableTemplate({{2, ParamVariant::fromInt32(VirtSsNrPegel)},
                        {3, ParamVariant::fromInt32(VirtKlemmeNrQ)},
                        {4, ParamVariant::fromInt32(VirtSsNrFlowV)},
                        {5, ParamVariant::fromBool(NoExtrapolation == 0)}},
                       WArry, AArry);
}

void TDravexQCalcFunc::ReadTemplate()
{
    int nr = 2;
    // nr runs 2, 3, 4 in the order level, Q, velocity, matching WriteTemplate. Each field's
    // current value is passed as the second argument.
    for (int32_t* field : {&VirtSsNrPegel, &VirtKlemmeNrQ, &VirtSsNrFlowV})
        *field = ReadTemplateParam(nr++, ParamVariant::fromInt32(*field)).toInt32();
    // Attribute 5 and the rows are read by the table helper into NoExtrapolation and the two
    // vectors.
    ReadTableTemplate(5, NoExtrapolation, WArry, AArry);
}

void TDravexQCalcFunc::SetCaption()
{
    QByteArray c = "[]  " + TypText;
    // The level sensor is added with the flag false and the velocity sensor with true. The Q
    // terminal is appended as a terminal list.
    c = AddTerminalTagToCaption(c, VirtSsNrPegel, "", false);
    c = AddTerminalTagToCaption(c, VirtSsNrFlowV, "", true);
    SetCurrentCaption(VirtTerminalListCaption(c, {VirtKlemmeNrQ}));
}
