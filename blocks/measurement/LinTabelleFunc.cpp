/*
 * Defines the linearisation table's stored form, its printout and its template form. The table is
 * two float arrays plus the extrapolation flag. The input and output columns are separate arrays
 * matched by index, so cloning, printing and template writing always handle them together. The
 * column headers come from the first word of two language texts.
 */
#include "blocks/measurement/LinTabelleFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/TableEditor.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TLinTabelleFunc;

using namespace ConfigBin;

// clang-format off
const TParamSpec<F> LinTabParams[] = {
    {.Nr = 2, .Tag = TagArrayFloat, .Out = [](const F& f) { return TableListParam(f.InArry); }, .In = [](F& f, const ParamVariant& v) { f.InArry = TableListFromParam(v); }},
    {.Nr = 3, .Tag = TagArrayFloat, .Out = [](const F& f) { return TableListParam(f.OutArry); }, .In = [](F& f, const ParamVariant& v) { f.OutArry = TableListFromParam(v); }},
    {.Nr = 4, .Tag = TagUInt16,     .Field = &F::NoExtrapolation, .Control = "ChkBoxLinTabNoExtrapolation"},
};
// clang-format on

// The first word of a column header's text: "IN" of "IN (Water level)".
QByteArray headerWord(int textId)
{
    // Example: "IN (Water level)" is cut at " (" to "IN", and a text without " (" is only trimmed.
    QByteArray t = LangBytes(textId);
    if (const qsizetype p = t.indexOf(" ("); p >= 0)
        t.truncate(p);
    return t.trimmed();
}

} // namespace

QByteArray LinTabHeader(int column)
{
    // Column 0 takes the input text and any other column takes the output text.
    return "     " + headerWord(column == 0 ? 5828 : 5829);
}

TLinTabelleFunc::TLinTabelleFunc()
{
    TypNr = TypLinTable;
    TypText = LangBytes(5915);
    FrameClass = &FrameLinTabClass;
    HelpCtx = 323;
    TaskID = 3;
}

void TLinTabelleFunc::CloneMore(TLinTabelleFunc& c) const
{
    // Both columns are copied together so that the clone's rows stay paired by index.
    c.InArry = InArry;
    c.OutArry = OutArry;
}

TParamTable<TLinTabelleFunc> TLinTabelleFunc::Params()
{
    return LinTabParams;
}

QByteArray TLinTabelleFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    PrintSettingLine(s, 5917, YesNoText(NoExtrapolation == 1));
    // The first header is brought to width 11 by TrimPadRight, and the second follows, trimmed,
    // after one blank.
    const QByteArray header = TrimPadRight(LinTabHeader(0), 11, ' ') + " " + LinTabHeader(1).trimmed();
    PrintTableRows(s, TypText, header, InArry, OutArry);
    return s;
}

void TLinTabelleFunc::WriteTemplate()
{
    // Attribute 2 is written true when extrapolation is allowed (NoExtrapolation 0), which is the
    // inverse of the stored field.
    WriteTableTemplate({{2, ParamVariant::fromBool(NoExtrapolation == 0)}}, InArry, OutArry);
}

void TLinTabelleFunc::ReadTemplate()
{
    // Attribute 2 and the rows are read back into NoExtrapolation and the two columns.
    ReadTableTemplate(2, NoExtrapolation, InArry, OutArry);
}
