/*
 * Builds the SDI-12 master block's stored parameter table, and gives the block its captions,
 * printout, template exchange and the mode-dependent type texts. The table is assembled once from
 * three fixed parts, each followed by generated pairs of value number and virtual terminal, so the
 * stored order is FirstPart, pairs 2..9, SecondPart, pairs 10..20, ThirdPart, pairs 21..30. Every
 * path that changes ModeZAVSDI (constructor, CreateExt, SetParam, ReadTemplate) ends in
 * SetModeTexts so the type text, picture and help context follow the mode. Identifications are
 * held without NUL padding and padded again only when written.
 */
#include "blocks/measurement/SsSDIMasterFunc.h"

#include "app/BubblerParams.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

using F = TSsSDIMasterFunc;

// Identifications travel NUL-padded to 20 characters.
constexpr int IdentificationWidth = 20;

QByteArray withoutNulPadding(QByteArray s)
{
    // Cuts at the first NUL: "ABC" followed by NULs gives "ABC", a string without NUL comes back
    // unchanged, and one starting with NUL becomes empty.
    const int nul = s.indexOf('\0');
    if (nul >= 0)
        s.truncate(nul);
    return s;
}

bool notRuv(const TLoggerFamily& family)
{
    return !OnRuv(family);
}

ParamVariant noText(const F&)
{
    // Written in place of the bubbler texts on families other than the Ruv, so parameters 23 and
    // 24 are still stored there, only empty.
    return ParamVariant::fromString(QByteArray());
}

void purgeCmdIn(F&, const ParamVariant& v)
{
    // The text goes to the bubbler settings, not to a field of the block, after its padding is
    // stripped.
    ParseBubblerPurgeCmd(withoutNulPadding(v.toString()));
}

void paramStrIn(F&, const ParamVariant& v)
{
    ParseBubblerParamStr(withoutNulPadding(v.toString()));
}

using namespace ConfigBin;

// The stored parameters in the order they are written, with the pairs
// after the first part (2 .. 9), the second (10 .. 20) and the third (21 .. 30).
// The bubbler texts are stored on the Ruv, empty elsewhere, and taken back on
// every family.
// clang-format off
const TParamSpec<F> FirstPart[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,          .Label = 5739, .Text = [](const F& f) { return IsBrixomatFamily() ? KlemmeLetter(f.Klemme) : SDIMasterKlemmeText(f.ModeZAVSDI); }},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::SlaveAdr,        .Label = 5780, .Text = [](const F& f) { return QByteArray(1, char(f.SlaveAdr)); }},
    {.Nr = 4, .Tag = TagUInt16, .Field = &F::MeasurementMode, .Label = 5781, .Text = [](const F& f) { return LineAt(SDICommandLines(f.ConcurrentMode == 1), f.MeasurementMode); }},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::ValueNr1,        .Label = 5782, .Control = "SpinEditSsSDIMasterValNo1"},
};
// Parameters 23 and 24 each have two rows with opposite conditions (OnRuv, notRuv), so exactly one
// of each applies on any family; both rows read back through the same In.
const TParamSpec<F> SecondPart[] = {
    {.Nr = 22, .Tag = TagUInt16,    .Field = &F::ModeZAVSDI},
    {.Nr = 23, .Tag = TagStringNul, .When = OnRuv,  .Out = [](const F&) { return ParamVariant::fromString(BuildBubblerPurgeCmd()); }, .In = purgeCmdIn},
    {.Nr = 23, .Tag = TagStringNul, .When = notRuv, .Out = noText,      .In = purgeCmdIn},
    {.Nr = 24, .Tag = TagStringNul, .When = OnRuv,  .Out = [](const F&) { return ParamVariant::fromString(BuildBubblerParamStr()); }, .In = paramStrIn},
    {.Nr = 24, .Tag = TagStringNul, .When = notRuv, .Out = noText,      .In = paramStrIn},
    {.Nr = 25, .Tag = TagUInt16,    .Field = &F::Momentanwert,   .When = OnFamily28},
    {.Nr = 26, .Tag = TagUInt16,    .Field = &F::ConcurrentMode, .When = OnFamily28, .Control = "ChkBoxConcurrentMode"},
};
// The identification is cut or padded to 20 characters on writing: "ABC" gets 17 NULs, a
// 25-character one loses its last 5.
const TParamSpec<F> ThirdPart[] = {
    {.Nr = 49, .Tag = TagStringNul, .Field = &F::SDIIdentification, .When = OnFamily28,
     .Out = [](const F& f) { return ParamVariant::fromString(f.SDIIdentification.left(IdentificationWidth).leftJustified(IdentificationWidth, '\0')); },
     .In = [](F& f, const ParamVariant& v) { f.SDIIdentification = withoutNulPadding(v.toString()); }},
    {.Nr = 50, .Tag = TagFloat,     .Field = &F::SDIValueMax,       .When = OnFamily28},
    {.Nr = 51, .Tag = TagFloat,     .Field = &F::SDIValueMin,       .When = OnFamily28},
};
// clang-format on

// The pairs K of a part, stored as parameters 2 K + offset and 2 K + offset + 1.
template <int K> void addPair(std::vector<TParamSpec<F>>& t, int offset, TFamilyCondition when)
{
    // K is a template argument, so these lambdas need no capture; with offset 2, pair 2 lands on
    // parameters 6 and 7.
    t.push_back({.Nr = uint16_t(2 * K + offset),
                 .Tag = TagUInt16,
                 .When = when,
                 .Out = [](const F& f) { return ParamVariant::fromInt32(f.ValueNr(K)); },
                 .In = [](F& f, const ParamVariant& v) { f.ValueNr(K) = v.toInt32(); }});
    t.push_back({.Nr = uint16_t(2 * K + offset + 1),
                 .Tag = TagUInt16,
                 .When = when,
                 .Out = [](const F& f) { return ParamVariant::fromInt32(f.VirtKlemmeValueNr(K)); },
                 .In = [](F& f, const ParamVariant& v) { f.VirtKlemmeValueNr(K) = v.toInt32(); }});
}
// The fold adds addPair<First + 0>, addPair<First + 1> and so on in order; addPairs<10> with a
// sequence of 11 adds pairs 10 to 20.
template <int First, int... I>
void addPairs(std::vector<TParamSpec<F>>& t, std::integer_sequence<int, I...>, int offset,
              TFamilyCondition when)
{
    (addPair<First + I>(t, offset, when), ...);
}

const std::vector<TParamSpec<F>>& params()
{
    // A function-local static, so the table is built on the first call and shared afterwards.
    static const std::vector<TParamSpec<F>> table = [] {
        std::vector<TParamSpec<F>> t(std::begin(FirstPart), std::end(FirstPart));
        // Pairs 2..9 with offset 2 take parameters 6..21, right after FirstPart's 2..5, on every
        // family.
        addPairs<2>(t, std::make_integer_sequence<int, 8>(), 2, nullptr);
        t.insert(t.end(), std::begin(SecondPart), std::end(SecondPart));
        // Pairs 10..20 with offset 7 take 27..48, right after SecondPart's 22..26.
        addPairs<10>(t, std::make_integer_sequence<int, 11>(), 7, OnFamily28);
        t.insert(t.end(), std::begin(ThirdPart), std::end(ThirdPart));
        // Pairs 21..30 with offset 10 take 52..71, right after ThirdPart's 49..51.
        addPairs<21>(t, std::make_integer_sequence<int, 10>(), 10, OnFamily28);
        return t;
    }();
    return table;
}

// Pads to two digits for the caption list: 7 gives "07", 12 stays "12".
QByteArray twoDigitNumber(int n)
{
    return n < 10 ? "0" + QByteArray::number(n) : QByteArray::number(n);
}

} // namespace

// The Ruv test comes first, so the bubbler logger gets "-" in either mode; mode 1 gives pair 1-2,
// any other mode pair 3-4.
QByteArray SDIMasterKlemmeText(int mode)
{
    if (OnRuv())
        return "-";
    if (DeviceType28Flag)
        return mode == 1 ? "C 1-2" : "C 3-4";
    return mode == 1 ? "A 1-2" : "A 3-4";
}

// 10 digits, then 26 capitals, then 26 small letters, so a line index maps to its character; index
// 36 is "a".
QList<QByteArray> SDIAddressLines()
{
    QList<QByteArray> lines;
    for (char c = '0'; c <= '9'; ++c)
        lines.append(QByteArray(1, c));
    for (char c = 'A'; c <= 'Z'; ++c)
        lines.append(QByteArray(1, c));
    for (char c = 'a'; c <= 'z'; ++c)
        lines.append(QByteArray(1, c));
    return lines;
}

// Ten lines; on the Ruv an eleventh, "VEK-Cmd", sits at index 10, which is BubblerCommand.
QList<QByteArray> SDICommandLines(bool concurrent)
{
    const QByteArray letter = concurrent ? "C" : "M";
    QList<QByteArray> lines = {letter + "!"};
    for (int i = 1; i <= 9; ++i)
        lines.append(letter + QByteArray::number(i) + "!");
    if (OnRuv())
        lines.append("VEK-Cmd");
    return lines;
}

TSsSDIMasterFunc::TSsSDIMasterFunc()
{
    SetBlockType(*this, {.TypNr = TypSDIMaster, .Frame = &FrameSDIMasterClass});
    SetModeTexts();
}

// The constructor already set the texts for mode 0, so they are set again once the mode is
// changed.
std::unique_ptr<TSsSDIMasterFunc> TSsSDIMasterFunc::CreateExt(int mode)
{
    auto f = std::make_unique<TSsSDIMasterFunc>();
    f->ModeZAVSDI = mode;
    f->SetModeTexts();
    return f;
}

// TypText is rebuilt from scratch on each call, so " VEK" never piles up; mode 1 on a Brixomat
// gives picture 10 and help context 315.
void TSsSDIMasterFunc::SetModeTexts()
{
    TypText = ModeZAVSDI == 1 ? QByteArray("ZAV SDI RS485") : LangBytes(7316);
    if (OnRuv())
        TypText += " VEK";
    if (ModeZAVSDI == 1)
        ImageNr = IsBrixomatFamily() ? 10 : 30;
    else
        ImageNr = IsBrixomatFamily() ? 13 : 31;
    HelpCtx = ModeZAVSDI == 1 ? 315 : 314;
}

int TSsSDIMasterFunc::LastPair() const
{
    // Only a type-28 logger in concurrent mode reaches pair 30.
    return DeviceType28Flag && ConcurrentMode == 1 ? 30 : 9;
}

QByteArray TSsSDIMasterFunc::VendorModel() const
{
    // Characters 3 .. 10 are the vendor, 11 .. 16 the model; a short
    // identification simply gives less.
    const QByteArray id = withoutNulPadding(SDIIdentification);
    // A blank or all-space identification yields an empty result, so the caption adds no brackets
    // for it.
    if (id.trimmed().isEmpty())
        return QByteArray();
    return id.mid(2, 8).trimmed() + " " + id.mid(10, 6).trimmed();
}

// Builds the base caption, adds the terminal tag, writes the address (and in the full form the
// command) into the first bracket, then appends the routed virtual terminals of pairs 2..LastPair.
void TSsSDIMasterFunc::SetCaption(bool full, const QByteArray& command)
{
    SetModeTexts();
    const bool terminalTag = DeviceType28Flag || (DeviceType27Flag && !OnRuv());
    if (full && IsBrixomatFamily())
        TSensorFunc::ReDispParams();
    else
        SetCurrentCaption(TypText);
    if (terminalTag)
        TreeNodeAddTerminalTag(-1, SDIMasterKlemmeText(ModeZAVSDI), false);
    QByteArray caption = CurrentCaption();
    const int bracket = caption.indexOf(']');
    if (bracket >= 0) {
        // SlaveAdr holds a character code, so char(SlaveAdr) is the address character itself;
        // address '0' with command "M!" turns "]" into " /0/M!]".
        QByteArray tag = " /" + QByteArray(1, char(SlaveAdr));
        if (full)
            tag += "/" + command;
        caption.replace(bracket, 1, tag + "]");
    }
    QVector<int> routed;
    for (int k = 2; k <= LastPair(); ++k)
        routed.append(VirtKlemmeValueNr(k));
    if (full) {
        caption = VirtTerminalListCaption(caption, routed);
        const QByteArray vm = VendorModel();
        if (!vm.isEmpty())
            caption += " (" + vm + ")";
    } else if (DeviceType28Flag) {
        // Short form on type-28 loggers: routed values 3 and 12 give "  [V03,V12]"; the leading
        // comma is dropped by the replace, and with none routed the caption ends in "  []".
        QByteArray list;
        for (int v : routed)
            if (v > 0)
                list += ",V" + twoDigitNumber(v);
        caption += "  [" + list + "]";
        caption.replace(" [,", " [");
    }
    SetCurrentCaption(caption);
}

TParamTable<TSsSDIMasterFunc> TSsSDIMasterFunc::Params()
{
    return params();
}

void TSsSDIMasterFunc::Clone()
{
    // After the base clone, both pair arrays are copied across and the clone's identification is
    // cleared.
    TTableBlock::Clone();
    if (auto* c = dynamic_cast<F*>(CloneObj.get())) {
        std::copy(std::begin(ValueNrs), std::end(ValueNrs), c->ValueNrs);
        std::copy(std::begin(VirtKlemmeValueNrs), std::end(VirtKlemmeValueNrs), c->VirtKlemmeValueNrs);
        c->SDIIdentification.clear();
    }
}

// The main window sets the mode of the blocks it makes for templates and the
// bubbler skeleton, and the bubbler command, by parameter number.
bool TSsSDIMasterFunc::SetParam(const TReadParam& p)
{
    const int32_t value = p.Value.toInt32();
    // Only 0 and 1 are accepted as a mode; any other value for parameter 22, like any other number
    // but 4, returns false.
    if (p.Nr == 22 && (value == 0 || value == 1)) {
        ModeZAVSDI = value;
        SetModeTexts();
        return true;
    }
    if (p.Nr == 4) {
        MeasurementMode = value;
        return true;
    }
    return false;
}

void TSsSDIMasterFunc::PrintMore(QByteArray& s)
{
    const QList<QByteArray> virt = VirtualListLines(true);
    // Prints only pairs that have a virtual terminal: the value number padded to 13 columns, then
    // the terminal's line.
    auto pairLines = [&](int from, int to) {
        for (int k = from; k <= to; ++k)
            if (VirtKlemmeValueNr(k) > 0)
                PrintSettingLine(s, QByteArray(),
                                 QByteArray::number(ValueNr(k)).leftJustified(13, ' ') +
                                     LineAt(virt, VirtKlemmeValueNr(k)));
    };
    int routedSum = 0;
    for (int k = 2; k <= 9; ++k)
        routedSum += VirtKlemmeValueNr(k);
    // The heading for pairs 2..9 is printed only when their virtual terminals add up to more than
    // 0.
    if (routedSum > 0) {
        PrintSettingLine(s, QByteArray(), LangBytes(5782).leftJustified(12, ' ') + " " + LangBytes(5794));
        pairLines(2, 9);
    }
    if (DeviceType28Flag) {
        PrintSettingLine(s, 5572, YesNoText(Momentanwert == 0));
        PrintSettingLine(s, QByteArray("Concurrent Mode"), YesNoText(ConcurrentMode == 1));
        pairLines(10, 30);
    }
}

void TSsSDIMasterFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    // Pair k fills OutputInfo[k - 1], so pair 2 goes to slot 1.
    for (int k = 2; k <= 9; ++k)
        OutputInfo[k - 1] = VirtualInterfaceText(VirtKlemmeValueNr(k), true,
                                                 LangBytes(5782) + " " + QByteArray::number(ValueNr(k)));
}

void TSsSDIMasterFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    // Template numbering is its own: address 2, mode 3, value 1 at 4, pair k at 2k+1 and 2k+2
    // (pair 2 at 5 and 6, pair 9 at 19 and 20), flags at 21 and 22.
    t.WrParam1(2, ParamVariant::fromInt32(SlaveAdr));
    t.WrParam1(3, ParamVariant::fromInt32(MeasurementMode));
    t.WrParam1(4, ParamVariant::fromInt32(ValueNr1));
    for (int k = 2; k <= 9; ++k)
        if (VirtKlemmeValueNr(k) > 0) {
            t.WrParam1(2 * k + 1, ParamVariant::fromInt32(ValueNr(k)));
            t.WrParam1(2 * k + 2, ParamVariant::fromInt32(VirtKlemmeValueNr(k)));
        }
    t.WrParam1(21, ParamVariant::fromBool(Momentanwert == 0));
    t.WrParam1(22, ParamVariant::fromBool(ConcurrentMode == 1));
    QByteArrayList extra;
    // Pairs 10..20 go out as named attributes such as valueIndex10, and only when routed; pairs
    // 21..30 are not written.
    for (int k = 10; k <= 20; ++k)
        if (VirtKlemmeValueNr(k) > 0) {
            const QByteArray n = QByteArray::number(k);
            extra.append("valueIndex" + n + "=\"" + QByteArray::number(ValueNr(k)) + "\"");
            extra.append("virtualTerminalValue" + n + "=\"" + QByteArray::number(VirtKlemmeValueNr(k)) +
                         "\"");
        }
    t.WrModulStore("", true, extra.join(' '));
}

void TSsSDIMasterFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    auto read = [&](int nr, int32_t& field) {
        // The current value is the default, so a missing attribute leaves the field as it is.
        field = t.RdParam(nr, ParamVariant::fromInt32(field)).toInt32();
    };
    read(2, SlaveAdr);
    read(3, MeasurementMode);
    read(4, ValueNr1);
    for (int k = 2; k <= 9; ++k) {
        read(2 * k + 1, ValueNr(k));
        read(2 * k + 2, VirtKlemmeValueNr(k));
    }
    // The flags only set Momentanwert to 0 and ConcurrentMode to 1; a false flag leaves the fields
    // unchanged.
    if (t.RdParam(21, ParamVariant::fromBool(false)).toBool())
        Momentanwert = 0;
    if (t.RdParam(22, ParamVariant::fromBool(false)).toBool())
        ConcurrentMode = 1;
    // A named attribute is read only when present, so pairs without one keep their values.
    for (int k = 10; k <= 20; ++k) {
        const QByteArray n = QByteArray::number(k);
        for (const auto& [name, field] : {std::pair{"valueIndex" + n, &ValueNr(k)},
                                          std::pair{"virtualTerminalValue" + n, &VirtKlemmeValueNr(k)}})
            if (t.AttribList.IndexOfName(name) >= 0)
                *field = t.RdParam(0, ParamVariant::fromInt32(0), name).toInt32();
    }
    // The element gave the mode.
    if (t.ModuleType2 == 1 || t.ModuleType2 == 2)
        ModeZAVSDI = t.ModuleType2 - 1;
    // Runs last so the texts follow a mode taken from ModuleType2, whose 1 or 2 are the mode plus
    // one as TemplateModuleType2 writes it.
    SetModeTexts();
}
