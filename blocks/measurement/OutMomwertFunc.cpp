/*
 * Describes the instantaneous-value block with a parameter table, hand-written template and
 * printout code, and the observer channel lists. The scale fields are stored on every family,
 * while the three observer flags and the observed channels are stored only on family 28. On that
 * family the block exchanges its observer flags with the display block's shared SysDisp globals. A
 * new block reads them in its constructor, and each refresh feeds this block's flags back before
 * the base refresh runs. ChanToObserve is one string of four-character channel numbers.
 * ObservedChannels cuts it into pieces, and ObservableChannels matches those pieces against the
 * tree.
 */
#include "blocks/measurement/OutMomwertFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigReader.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

using F = TOutMomwertFunc;

// Only a stored 1 is written as set. Any other value, such as 2 or -1, goes out as 0.
ParamVariant flagOut(int32_t v)
{
    return ParamVariant::fromInt32(v == 1 ? 1 : 0);
}

using namespace ConfigBin;

// clang-format off
const TParamSpec<F> MomwertParams[] = {
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::ScaleDisplay, .Out = [](const F& f) { return flagOut(f.ScaleDisplay); }, .Control = "ChkBoxMomwertScaleDisplay"},
    {.Nr = 3, .Tag = TagFloat,     .Field = &F::FaktorA},
    {.Nr = 4, .Tag = TagFloat,     .Field = &F::OffsetB},
    {.Nr = 5, .Tag = TagString,    .Field = &F::Dimension, .Width = 10, .TextIn = TTextIn::Trimmed},
    {.Nr = 6, .Tag = TagUInt16,    .Field = &F::HandwertCalc, .When = OnFamily28, .Out = [](const F& f) { return flagOut(f.HandwertCalc); },
     .Control = "ChkBoxMomHandCalc"},
    {.Nr = 7, .Tag = TagUInt16,    .Field = &F::HandMomNichtAnzeigen, .When = OnFamily28, .Out = [](const F& f) { return flagOut(f.HandMomNichtAnzeigen); },
     .Control = "ChkBoxMomHandNichtAnzeigen"},
    {.Nr = 8, .Tag = TagUInt16,    .Field = &F::Handwert, .When = OnFamily28, .Out = [](const F& f) { return flagOut(f.Handwert); }, .Control = "ChkBoxMomHandwert"},
    // The stored text brings its 0 byte back; kept, it would grow with every
    // read and write.
    {.Nr = 9, .Tag = TagStringNul, .Field = &F::ChanToObserve, .When = OnFamily28,
     .In = [](F& f, const ParamVariant& v) { f.ChanToObserve = TrimBytes(TextWithoutTerminator(v.toString())); }},
};
// clang-format on

} // namespace

TOutMomwertFunc::TOutMomwertFunc()
{
    TypNr = TypInstantValue;
    TypText = LangBytes(5572);
    FrameClass = &FrameMomwertClass;
    HelpCtx = 337;
    TaskID = 3;
    // On family 28 a new block takes the display block's current flags instead of the field
    // defaults.
    if (DeviceType28Flag) {
        Handwert = SysDispHandwert;
        HandwertCalc = SysDispHandwertCalc;
        HandMomNichtAnzeigen = SysDispHandMomNichtAnzeigen;
    }
}

// A copy observes no channels: the channels belong to the original's place.
void TOutMomwertFunc::CloneMore(TOutMomwertFunc& c) const
{
    c.ChanToObserve.clear();
}

TParamTable<TOutMomwertFunc> TOutMomwertFunc::Params()
{
    return MomwertParams;
}

void TOutMomwertFunc::ReDispParams()
{
    // The shared flags are fed first, so they already carry this block's values when the base
    // refresh runs.
    if (DeviceType28Flag)
        FeedSysDispHandwertFlags();
    TTableBlock::ReDispParams();
}

QByteArray TOutMomwertFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    // With a display scale the printout gets a block line, a yes row, the formula with FaktorA and
    // OffsetB at five decimals, and the unit. Without a scale there is a single first-level yes
    // row under the block name.
    if (ScaleDisplay == 1) {
        PrintBlockLine(s, TypText);
        PrintSettingLine(s, 5956, YesNoText(true));
        PrintSettingLine(s, TypText,
                         "Y = " + FloatToStrDec(5, FaktorA) + " * X + " + FloatToStrDec(5, OffsetB));
        PrintSettingLine(s, 5157, Dimension);
    } else {
        ParamPrintLine(s, 1, "", 1, YesNoText(true), "", TypText);
    }
    if (DeviceType28Flag) {
        // The observer rows are printed on family 28 only. The two detail rows appear only when
        // manual input is on.
        ParamPrintLine(s, 1, "", 1, YesNoText(Handwert == 1), "", 6251);
        if (Handwert == 1) {
            PrintSettingLine(s, 6252, YesNoText(HandwertCalc == 1));
            PrintSettingLine(s, 6253, YesNoText(HandMomNichtAnzeigen == 1));
        }
    }
    return s;
}

// The template numbers the observer flags in the order of its keyword row,
// not as they are stored; the observed channels are not part of it.
void TOutMomwertFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    t.WrParam1(2, ParamVariant::fromBool(ScaleDisplay == 1));
    t.WrParam1(3, ParamVariant::fromSingle(FaktorA));
    t.WrParam1(4, ParamVariant::fromSingle(OffsetB));
    t.WrParam1(5, ParamVariant::fromString(Dimension));
    t.WrParam1(6, ParamVariant::fromBool(Handwert == 1));
    t.WrParam1(7, ParamVariant::fromBool(HandwertCalc == 1));
    t.WrParam1(8, ParamVariant::fromBool(HandMomNichtAnzeigen == 1));
    t.WrModulStore("", true, "");
}

void TOutMomwertFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    // ScaleDisplay can only be raised to 1 here. A false or missing entry leaves the current
    // value, unlike the other flags, which are overwritten.
    if (t.RdParam(2, ParamVariant::fromBool(false)).toBool())
        ScaleDisplay = 1;
    FaktorA = float(t.RdParam(3, ParamVariant::fromSingle(FaktorA)).toDouble());
    OffsetB = float(t.RdParam(4, ParamVariant::fromSingle(OffsetB)).toDouble());
    Dimension = t.RdParam(5, ParamVariant::fromString(Dimension)).toString();
    // A missing entry 6 reads as true, which matches the field default Handwert = 1. Entries 7 and
    // 8 default to false.
    Handwert = t.RdParam(6, ParamVariant::fromBool(true)).toBool() ? 1 : 0;
    HandwertCalc = t.RdParam(7, ParamVariant::fromBool(false)).toBool() ? 1 : 0;
    HandMomNichtAnzeigen = t.RdParam(8, ParamVariant::fromBool(false)).toBool() ? 1 : 0;
}

QList<QByteArray> TOutMomwertFunc::ObservedChannels() const
{
    QList<QByteArray> pieces;
    // Only whole groups of four are taken. Ten characters give two pieces and the last two are
    // dropped; fewer than four give none.
    for (qsizetype i = 0; i + 4 <= ChanToObserve.size(); i += 4)
        pieces.append(ChanToObserve.mid(i, 4));
    return pieces;
}

QList<std::pair<QByteArray, bool>> TOutMomwertFunc::ObservableChannels(const TTreeNodes& tree) const
{
    const QList<QByteArray> observed = ObservedChannels();
    QList<std::pair<QByteArray, bool>> lines;
    QByteArray channel;
    // Walks the tree in order and remembers the number of the last channel node seen. Each later
    // instant-value node other than this block reports that number. Before any channel node the
    // number is empty, and a channel node that is not a TKanalFunc keeps the previous number.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* b = n->Data();
        if (!b)
            continue;
        if (b->TypNr == TypChannel) {
            if (auto* k = dynamic_cast<const TKanalFunc*>(b))
                channel = k->Nr;
        } else if (b->TypNr == TypInstantValue && b != this) {
            lines.append({channel, observed.contains(channel)});
        }
    }
    return lines;
}

void TOutMomwertFunc::FeedSysDispHandwertFlags() const
{
    // Only flags that are still 0 take this block's value. The first block to feed a nonzero flag
    // sets it, and later blocks cannot lower it.
    if (SysDispHandwert == 0)
        SysDispHandwert = Handwert;
    if (SysDispHandwertCalc == 0)
        SysDispHandwertCalc = HandwertCalc;
    if (SysDispHandMomNichtAnzeigen == 0)
        SysDispHandMomNichtAnzeigen = HandMomNichtAnzeigen;
}
