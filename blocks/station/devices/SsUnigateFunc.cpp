/*
 * Stores the UNIGATE input: a first value for the channel itself and up to 120 entries, each a
 * value number, a virtual terminal and a data type. In the binary file each column is one
 * CR-separated text. Its first line belongs to the first value, and its further lines are the
 * entries with a positive terminal. takeLines reads these lines back into indexes from 0.
 * Templates carry the first value as parameters and the entries as TableEntry elements. When two
 * device flags are both set, the caption and the template reading treat the interface as 1.
 */
#include "blocks/station/devices/SsUnigateFunc.h"

#include "common/AnsiStrings.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

namespace {

bool isKorvo500()
{
    // Both flags must be set; Caption and ReadTemplate then use interface 1.
    return DeviceType28Flag && Subtype02801Flag;
}

// The stored data type codes: "5" float, "2" word.
QByteArray typeCode(int32_t type)
{
    // Any type other than 1 is stored as the float code.
    return type == 1 ? "2" : "5";
}

int32_t typeOfCode(const QByteArray& item)
{
    // Only a leading '2' reads as word (1); anything else, including an empty line, reads as float
    // (0).
    return item.startsWith('2') ? 1 : 0;
}

int32_t numberOr(const QByteArray& text, int32_t fallback)
{
    bool ok = false;
    const int32_t v = text.toInt(&ok);
    return ok ? v : fallback;
}

QByteArray terminalName(int32_t v)
{
    // Example: 7 gives "V07".
    return 'V' + QByteArray::number(v).rightJustified(2, '0');
}

using namespace ConfigBin;
using F = TSsUnigateFunc;
using TEntries = std::array<int32_t, UnigateEntries>;

// The first value and the entries in use, each ended by CR.
template <class Item> ParamVariant lines(const F& f, Item item)
{
    // item(-1) stands for the first value, so a column has at least one line even without entries.
    // Example: ValueNr1 1 and used entries at indexes 0 and 2 with values 2 and 5 give
    // "1\r2\r5\r".
    QByteArray s = item(-1) + '\r';
    for (int i = 0; i < UnigateEntries; ++i)
        if (f.VKlemmeNrX[size_t(i)] > 0)
            s += item(i) + '\r';
    return ParamVariant::fromString(s);
}

// Reads such lines into the entries; first takes the first line. Items past
// the last entry are not read.
void takeLines(const ParamVariant& v, TEntries& entries, int32_t (*of)(const QByteArray&), int32_t* first)
{
    entries.fill(0);
    // Trimming the whole text first keeps the CR after the last entry from producing an empty
    // item.
    QByteArray text = TrimBytes(v.toString());
    const QByteArray line = TrimBytes(TakeLineCR(text));
    if (first)
        *first = of(line);
    for (int i = 0; i < UnigateEntries && !text.isEmpty(); ++i) {
        const QByteArray item = TrimBytes(TakeLineCR(text));
        // An empty line stops reading, and the remaining entries stay 0.
        if (item.isEmpty())
            break;
        // Each column is read on its own, so rows match across the three columns only because
        // lines() skips the same free entries in each.
        entries[size_t(i)] = of(item);
    }
}

int32_t numberOrZero(const QByteArray& text)
{
    return numberOr(text, 0);
}

// clang-format off
const TParamSpec<F> UnigateParams[] = {
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::InterfaceInstanzNr},
    {.Nr = 3, .Tag = TagStringNul,
     .Out = [](const F& f) { return lines(f, [&f](int i) { return QByteArray::number(i < 0 ? f.ValueNr1 : f.ValueNrX[size_t(i)]); }); },
     .In = [](F& f, const ParamVariant& v) { takeLines(v, f.ValueNrX, numberOrZero, &f.ValueNr1); }},
    {.Nr = 4, .Tag = TagStringNul,
     .Out = [](const F& f) { return lines(f, [&f](int i) { return QByteArray::number(i < 0 ? 0 : f.VKlemmeNrX[size_t(i)]); }); },
     .In = [](F& f, const ParamVariant& v) { takeLines(v, f.VKlemmeNrX, numberOrZero, nullptr); }},
    {.Nr = 5, .Tag = TagStringNul,
     .Out = [](const F& f) { return lines(f, [&f](int i) { return typeCode(i < 0 ? f.ValDataTyp1 : f.ValDataTypX[size_t(i)]); }); },
     .In = [](F& f, const ParamVariant& v) { takeLines(v, f.ValDataTypX, typeOfCode, &f.ValDataTyp1); }},
};
// clang-format on

} // namespace

QByteArray TakeLineCR(QByteArray& s)
{
    const qsizetype cr = s.indexOf('\r');
    if (cr < 0) {
        QByteArray rest = s;
        s.clear();
        return rest;
    }
    const QByteArray line = s.left(cr);
    // cr + 1 removes the CR as well; a CR at the very end leaves s empty.
    s.remove(0, cr + 1);
    return line;
}

QByteArray UnigateTerminalList(const QList<int32_t>& terminals)
{
    QByteArrayList names;
    for (int i = 0; i < terminals.size(); ++i) {
        // With more than seven terminals, indexes 6 up to the one before last are skipped.
        // Example: nine terminals keep indexes 0 to 5 and 8, seven names in all.
        if (terminals.size() > 7 && i >= 6 && i < terminals.size() - 1)
            continue;
        names << terminalName(terminals[i]);
    }
    if (terminals.size() > 7)
        return "  [" + names.mid(0, 6).join(',') + ",...," + names.last() + "]";
    return "  [" + names.join(',') + "]";
}

TSsUnigateFunc::TSsUnigateFunc()
{
    TypNr = TypUnigateInput;
    TaskID = 2;
    TypText = "UNIGATE";
    HelpCtx = 350;
    ImageNr = 28;
    FrameClass = &FrameSsUNIGATEClass;
}

TParamTable<TSsUnigateFunc> TSsUnigateFunc::Params()
{
    return UnigateParams;
}

void TSsUnigateFunc::ClearEntries()
{
    ValueNrX.fill(0);
    VKlemmeNrX.fill(0);
    ValDataTypX.fill(0);
}

QList<int32_t> TSsUnigateFunc::UsedTerminals() const
{
    QList<int32_t> used;
    for (int32_t v : VKlemmeNrX)
        if (v > 0)
            used << v;
    return used;
}

QByteArray TSsUnigateFunc::Caption() const
{
    // COM2 appears only for instance 2 when the flags are not both set; any other number shows as
    // COM1.
    const QByteArray port = InterfaceInstanzNr == 2 && !isKorvo500() ? "COM2" : "COM1";
    const QList<int32_t> used = UsedTerminals();
    return "[" + port + "]  " + TypText + (used.isEmpty() ? QByteArray() : UnigateTerminalList(used));
}

void TSsUnigateFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    t.WrModulStart("", true);
    // The first value's number and type go as template parameters 3 and 4, while the binary file
    // keeps them as the first lines of the column texts.
    t.WrParam3(2, ParamVariant::fromInt32(InterfaceInstanzNr), 3, ParamVariant::fromInt32(ValueNr1), 4,
               ParamVariant::fromInt32(ValDataTyp1));
    QByteArray table = " <TableEntries>\r\n";
    for (int i = 0; i < UnigateEntries; ++i)
        if (VKlemmeNrX[size_t(i)] > 0)
            table += "  <TableEntry valueIndex=\"" + QByteArray::number(ValueNrX[size_t(i)]) +
                     "\" virtualTerminalValue=\"" + QByteArray::number(VKlemmeNrX[size_t(i)]) +
                     "\" valueDataTypeIndex=\"" + QByteArray::number(ValDataTypX[size_t(i)]) + "\" />\r\n";
    table += " </TableEntries>\r\n";
    t.WrModulStore(table, true, "");
}

void TSsUnigateFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    InterfaceInstanzNr = t.RdParam(2, ParamVariant::fromInt32(InterfaceInstanzNr)).toInt32();
    ValueNr1 = t.RdParam(3, ParamVariant::fromInt32(ValueNr1)).toInt32();
    ValDataTyp1 = t.RdParam(4, ParamVariant::fromInt32(ValDataTyp1)).toInt32();
    // Setting 1 after reading overrides a template that names the second interface.
    if (isKorvo500())
        InterfaceInstanzNr = 1;
    // The template's table replaces the whole table.
    ClearEntries();
    QByteArray rest = t.ModuleValue;
    for (int i = 0; i < UnigateEntries; ++i) {
        TAnsiStringList attributes;
        t.XMLExtractAndRemoveTag("TableEntry", rest, false, &attributes);
        // No attributes means no further TableEntry was found.
        if (attributes.Count() == 0)
            break;
        const int value = attributes.IndexOfName("valueIndex");
        const int terminal = attributes.IndexOfName("virtualTerminalValue");
        const int type = attributes.IndexOfName("valueDataTypeIndex");
        if (value < 0 || terminal < 0 || type < 0)
            break;
        // A missing or bad number gives 1 for the value and the terminal and 0 (float) for the
        // type.
        ValueNrX[size_t(i)] = numberOr(attributes.ValueFromIndex(value), 1);
        VKlemmeNrX[size_t(i)] = numberOr(attributes.ValueFromIndex(terminal), 1);
        ValDataTypX[size_t(i)] = numberOr(attributes.ValueFromIndex(type), 0);
    }
}
