/*
 * Maps the status input's fields to its stored parameters, page controls and template attributes,
 * family by family. Parameter 3 holds the input count on families 25 and 27 (on 27 only written)
 * but the event log flag on family 28, and the four outputs and four inversions travel as two
 * arrays through the member-pointer tables. Rows without a number only reach the page and the
 * clone. The template uses its own list of ten fields, and the caption adds the further terminals
 * a Brixomat group spans.
 */
#include "blocks/measurement/SsStatusFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TSsStatusFunc;
using namespace ConfigBin;

// Entry i is output i + 1; arrayOut and arrayIn keep this order for the stored arrays.
int32_t F::*const OutFields[4] = {&F::SsSttsOutKlemme1, &F::SsSttsOutKlemme2, &F::SsSttsOutKlemme3,
                                  &F::SsSttsOutKlemme4};
int32_t F::*const InvFields[4] = {&F::SsSttsOutInv1, &F::SsSttsOutInv2, &F::SsSttsOutInv3, &F::SsSttsOutInv4};

ParamVariant arrayOut(const F& f, int32_t F::*const (&fields)[4])
{
    QVector<int32_t> v;
    for (auto field : fields)
        v.append(f.*field);
    return paramtable::intArrayOut(TagArrayUInt16, v);
}

// Items 1 to 4, as far as the stored array reaches.
void arrayIn(F& f, int32_t F::*const (&fields)[4], const ParamVariant& value)
{
    // A shorter array leaves the remaining fields as they were; items beyond the fourth are
    // ignored.
    const QVector<int32_t> v = paramtable::intArrayIn(value);
    for (int i = 0; i < 4 && i < v.size(); ++i)
        f.*fields[i] = v[i];
}

// The page shows the first line for a terminal beyond its list.
QByteArray terminalText(const F& f)
{
    const QList<QByteArray> lines = SsStatusKlemmeLines();
    return LineAt(lines, f.Klemme >= 0 && f.Klemme < lines.size() ? f.Klemme : 0);
}

QByteArray countText(const F& f)
{
    // On a Brixomat, 5 inputs from the first terminal give "5 (A-C)"; elsewhere only the number
    // and a trailing space.
    const QByteArray range = IsBrixomatFamily()
                                 ? "(" + F::SsStatusKlemmenBereichStr(f.Klemme, f.SttsKanalzahl) + ")"
                                 : QByteArray();
    return QByteArray::number(f.SttsKanalzahl) + " " + range;
}

// The outputs are stored as two arrays; their entries without a number
// only reach the page and the clone. The Zelvane loggers store the count
// but never take it back.
// clang-format off
const TParamSpec<F> StatusParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme, .Label = 5739, .Text = terminalText, .Control = "CmbBoxSsSttsKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::SttsKanalzahl, .When = OnFamily25, .Control = "SpinEditSsSttsKanalzahl"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::SttsKanalzahl, .When = OnFamily27, .WriteOnly = true},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::SsSttsEventLog, .When = OnFamily28, .Control = "ChkBoxSsSttsEventLog"},
    {.Nr = 4, .Tag = TagArrayUInt16, .When = OnFamily28,
     .Out = [](const F& f) { return arrayOut(f, OutFields); },
     .In = [](F& f, const ParamVariant& v) { arrayIn(f, OutFields, v); }},
    {.Nr = 5, .Tag = TagArrayUInt16, .When = OnFamily28,
     .Out = [](const F& f) { return arrayOut(f, InvFields); },
     .In = [](F& f, const ParamVariant& v) { arrayIn(f, InvFields, v); }},
    {.Field = &F::SsSttsOutKlemme1, .Control = "CmbBoxSsSttsOutKlemme1"},
    {.Field = &F::SsSttsOutKlemme2, .Control = "CmbBoxSsSttsOutKlemme2"},
    {.Field = &F::SsSttsOutKlemme3, .Control = "CmbBoxSsSttsOutKlemme3"},
    {.Field = &F::SsSttsOutKlemme4, .Control = "CmbBoxSsSttsOutKlemme4"},
    {.Field = &F::SsSttsOutInv1,    .Control = "ChkBoxSsSttsOutInv1"},
    {.Field = &F::SsSttsOutInv2,    .Control = "ChkBoxSsSttsOutInv2"},
    {.Field = &F::SsSttsOutInv3,    .Control = "ChkBoxSsSttsOutInv3"},
    {.Field = &F::SsSttsOutInv4,    .Control = "ChkBoxSsSttsOutInv4"},
    {.Label = 5962, .Text = countText},
};
// clang-format on

// Template attributes 2 to 11; the count is not part of the template.
int32_t F::*const TemplateFields[10] = {&F::Klemme,           &F::SsSttsEventLog,   &F::SsSttsOutKlemme1,
                                        &F::SsSttsOutKlemme2, &F::SsSttsOutKlemme3, &F::SsSttsOutKlemme4,
                                        &F::SsSttsOutInv1,    &F::SsSttsOutInv2,    &F::SsSttsOutInv3,
                                        &F::SsSttsOutInv4};

} // namespace

QByteArray TSsStatusFunc::SsStatusKlemmenBereichStr(int First, int Count)
{
    // Two inputs share a terminal, so the last letter is First + (Count - 1) / 2; a count of 1 or
    // 2 gives the same letter twice, as "A-A".
    return KlemmeLetter(First) + "-" + KlemmeLetter(First + (Count - 1) / 2);
}

QList<QByteArray> SsStatusKlemmeLines()
{
    if (DeviceType27Flag)
        return {"B 1-2", "B 3-4"};
    if (DeviceType28Flag) {
        if (IsKorvo1000())
            return {"D 1-2", "D 3-4", "E 1-2", "E 3-4"};
        return {"D 1-2", "D 3-4"};
    }
    return TerminalLetterLines();
}

QList<QByteArray> SsStatusOutLines()
{
    QList<QByteArray> lines = {"---", "G 1-2", "G 3-4", "H 1-2", "H 3-4", "J 1-2", "J 3-4", "K 1-2", "K 3-4"};
    if (IsKorvo1000())
        lines += {"L 1-2", "L 3-4", "M 1-2", "M 3-4"};
    return lines;
}

int SsStatusClampCount(int first, int count)
{
    // When the last terminal would pass 15 the count is cut to 32 - 2 first: first 14 with count 6
    // reaches 16, so the count becomes 4 and ends at 15.
    return first + (count - 1) / 2 > 15 ? 32 - 2 * first : count;
}

TSsStatusFunc::TSsStatusFunc()
{
    SetBlockType(*this, {.TypNr = TypStatusInput,
                         .TypText = LangBytes(5961),
                         .Frame = &FrameSsStatusClass,
                         .HelpCtx = 308,
                         .ImageNr = 14});
    // Overrides the field's default of 2 on families other than the Brixomat.
    SttsKanalzahl = IsBrixomatFamily() ? 2 : 1;
}

TParamTable<TSsStatusFunc> TSsStatusFunc::Params()
{
    return StatusParams;
}

void TSsStatusFunc::PrintMore(QByteArray& s)
{
    // The count goes out in a CHANNELS tag with its own line breaks and indentation.
    const QByteArray channels = "\r\n   <CHANNELS>" + QByteArray::number(SttsKanalzahl) + "</CHANNELS>\r\n  ";
    ParamPrintLine(s, 2, "STATUS", 0, "", channels, "");
}

void TSsStatusFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    // Field i goes to attribute i + 2, so attribute 3 is the event log and 4 to 7 the outputs.
    for (int i = 0; i < 10; ++i)
        TemplateFuncObj->WrParam1(i + 2, ParamVariant::fromInt32(this->*TemplateFields[i]));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsStatusFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    for (int i = 0; i < 10; ++i) {
        int32_t& field = this->*TemplateFields[i];
        // The current value is the default, so a missing attribute leaves the field unchanged.
        field = TemplateFuncObj->RdParam(i + 2, ParamVariant::fromInt32(field)).toInt32();
    }
}

void TSsStatusFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    if (!IsBrixomatFamily()) {
        TreeNodeAddTerminalTag(-1, LineAt(SsStatusKlemmeLines(), Klemme), false);
        return;
    }
    // Every terminal the group uses: from A, 5 inputs give [A,B,C].
    for (int b = 2; b <= SttsKanalzahl - 1; b += 2)
        TreeNodeAddTerminalTag(1000 + Klemme + b / 2, "", false);
}
