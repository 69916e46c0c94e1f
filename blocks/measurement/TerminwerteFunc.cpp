/*
 * Stores the date-values block: a first virtual terminal and six time slots in seconds after
 * midnight, of which only the leading set ones count. TimeCount finds that leading run, and the
 * run drives the parameter file (the count as write-only attribute 3, the times as array 4), the
 * template and the caption's list of terminals. Reading a file or a template fills the slots by
 * position without sorting them.
 */
#include "blocks/measurement/TerminwerteFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "comm/WaitPeriod.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TTerminwerteFunc;

using namespace ConfigBin;

// Only the leading set times go into attribute 4; slots after the first blank are left out.
QVector<int32_t> setTimes(const F& f)
{
    return QVector<int32_t>(f.Zeitpunkte.begin(), f.Zeitpunkte.begin() + f.TimeCount());
}

// Never more than the six entries, whatever a file holds.
void takeTimes(F& f, const ParamVariant& v)
{
    const QVector<int32_t> times = paramtable::intArrayIn(v);
    for (qsizetype i = 0; i < times.size() && i < qsizetype(f.Zeitpunkte.size()); ++i)
        f.Zeitpunkte[size_t(i)] = times[i];
}

// clang-format off
const TParamSpec<F> TerminwerteParams[] = {
    {.Nr = 2, .Tag = TagUInt16,      .Field = &F::VirtKlemme_1, .Label = 5794, .Lines = VirtualLinesWithNone, .Control = "CmbBoxTerminwerteVirtKlemme1"},
    {.Nr = 3, .Tag = TagUInt16,      .Out = [](const F& f) { return ParamVariant::fromInt32(f.TimeCount()); }, .WriteOnly = true},
    {.Nr = 4, .Tag = TagArrayUInt32, .Out = [](const F& f) { return paramtable::intArrayOut(TagArrayUInt32, setTimes(f)); }, .In = takeTimes},
};
// clang-format on

} // namespace

QByteArray TerminwerteTimeText(int32_t seconds)
{
    // 86400 is shown as 0, and seconds become whole minutes, e.g. 21600 gives 360 minutes and
    // "06:00".
    return SecToMinSecStr((seconds == 86400 ? 0 : seconds) / 60);
}

int32_t TerminwerteTimeFromText(const QByteArray& text)
{
    const int32_t seconds = int32_t(HourMinStrToMinutes(text)) * 60;
    // A typed 00:00 gives 0 seconds and is stored as 86400, the single value kept for midnight.
    return seconds == 0 ? 86400 : seconds;
}

TTerminwerteFunc::TTerminwerteFunc()
{
    TypNr = TypDateValues;
    TypText = LangBytes(6170);
    FrameClass = &FrameTerminwerteClass;
    HelpCtx = 331;
    TaskID = 3;
}

int TTerminwerteFunc::TimeCount() const
{
    int n = 0;
    // Counting stops at the first value above 86400: {21600, 43200, 107940, 3600, …} gives 2, and
    // the later 3600 is not counted.
    while (n < int(Zeitpunkte.size()) && Zeitpunkte[size_t(n)] <= 86400)
        ++n;
    return n;
}

void TTerminwerteFunc::CloneMore(TTerminwerteFunc& c) const
{
    c.Zeitpunkte = Zeitpunkte;
}

TParamTable<TTerminwerteFunc> TTerminwerteFunc::Params()
{
    return TerminwerteParams;
}

void TTerminwerteFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam1(2, ParamVariant::fromInt32(VirtKlemme_1));
    // Times go to attributes 3 up to 8 and stop at the first blank. A later read then finds those
    // attributes absent, and those slots keep the block's values.
    for (int i = 0; i < TimeCount(); ++i)
        TemplateFuncObj->WrParam1(i + 3, ParamVariant::fromInt32(Zeitpunkte[size_t(i)]));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TTerminwerteFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    VirtKlemme_1 = TemplateFuncObj->RdParam(2, ParamVariant::fromInt32(VirtKlemme_1)).toInt32();
    // All six slots are read, and each missing attribute defaults to the slot's current value.
    for (size_t i = 0; i < Zeitpunkte.size(); ++i)
        Zeitpunkte[i] =
            TemplateFuncObj->RdParam(int(i) + 3, ParamVariant::fromInt32(Zeitpunkte[i])).toInt32();
}

void TTerminwerteFunc::SetInterfaceInfo()
{
    TFuncObj::SetInterfaceInfo();
    OutputInfo[1] = VirtualInterfaceText(VirtKlemme_1, true, LangBytes(5794));
}

void TTerminwerteFunc::SetCaption()
{
    SetCurrentCaption(TypText);
    // The terminal list is skipped on a quick redisplay, without a page, or when no first terminal
    // is set.
    if (tableblock::QuickReDisp() || !Frame || VirtKlemme_1 <= 0)
        return;
    QVector<int> terminals;
    // Consecutive terminals, one per set time: VirtKlemme_1 5 with three times gives 5, 6, 7.
    for (int i = 0; i < TimeCount(); ++i)
        terminals.append(VirtKlemme_1 + i);
    TreeNodeSetVirtTerminalList(TypText, terminals);
}
