#pragma once
// A block's stored parameters, declared once as a table. The helpers below
// do the block's WriteParams, ReadParams, the field copy of its Clone and,
// where the template attributes are the parameter numbers, its template:
//
//   const TParamSpec<TSsNTC6kFunc> NTCParams[] = {
//       {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &TSsNTC6kFunc::Klemme},
//       {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &TSsNTC6kFunc::NTCTyp},
//   };
//   void TSsNTC6kFunc::WriteParams(TParamSink& out) { WriteParamTable(out, *this, NTCParams); }
//   void TSsNTC6kFunc::ReadParams(const TReadParam& p) { ReadParamTable(p, *this, NTCParams); }
//
// Entries are written in table order. What a field alone cannot say goes
// into the entry: the family it is stored on (When, asked of the family the
// sink or the read parameter carries), the text rules (Width, TextIn), or
// two small functions of the block (Out, In) for values derived from more
// than one field or with side effects.
#include "config/ConfigBin.h"
#include "config/FuncObj.h"

#include <QList>
#include <QVector>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>

// Family conditions (nullptr in a table: every family).
using TFamilyCondition = bool (*)(const TLoggerFamily&);
bool OnFamily25(const TLoggerFamily& f); // Brixomat, Brixomat 2
bool OnFamily27(const TLoggerFamily& f); // Zelvane and Ruv
bool OnRuv(const TLoggerFamily& f);      // Ruv only
bool OnFamily28(const TLoggerFamily& f); // Korvo 500 and 1000
// The same of the family the program has selected (pages, printouts, checks).
bool OnFamily25();
bool OnFamily27();
bool OnRuv();
bool OnFamily28();

// How a text is taken back from a file.
enum class TTextIn {
    AsIs,
    Trimmed,      // blanks of the padding removed
    NoTerminator, // a tag-20 text without its 0 byte
    StationID,    // digits only, Digits wide (see SanitizeStationID)
};

// How a text is padded when written.
enum class TPad {
    Blank,     // blanks to exactly Width, cut there
    Nul,       // NUL to exactly Width, cut there
    NulMin,    // trimmed, NUL to at least Width
    NulMinMax, // NUL to at least MinWidth, cut at Width
};

template <class B> struct TParamSpec
{
    using FieldRef =
        std::variant<std::monostate, int16_t B::*, uint16_t B::*, int32_t B::*, uint32_t B::*, float B::*,
                     double B::*, bool B::*, QByteArray B::*, QVector<int32_t> B::*, QVector<float> B::*>;

    uint16_t Nr = 0;
    uint16_t Tag = 0; // ConfigBin::Tag...
    FieldRef Field{};
    TFamilyCondition When = nullptr;
    // Texts: written blank-padded and cut to Width (0: as they are), taken
    // back by TextIn (StationID: an identifier of Digits digits).
    int Width = 0;
    TTextIn TextIn = TTextIn::AsIs;
    int Digits = 0;
    // How a text is padded to Width; NulMinMax pads to MinWidth and cuts at Width.
    TPad Pad = TPad::Blank;
    int MinWidth = 0;
    // The stored value, when it is not the field's as it is.
    ParamVariant (*Out)(const B&) = nullptr;
    // Takes a read value back, instead of assigning it to Field.
    void (*In)(B&, const ParamVariant&) = nullptr;
    bool WriteOnly = false;     // stored, never taken back (fixed by the family or derived)
    bool ReadAnyFamily = false; // taken back also on a family where When does not hold
    // A password or code: written empty into templates, printed masked.
    bool Secret = false;
    // The value a raw template line carries when it is not the stored one
    // (no line break, no password inside a text).
    ParamVariant (*RawOut)(const B&) = nullptr;

    // Template attribute: the parameter number (TplNr when it differs),
    // NoTemplate to leave the entry out.
    int TplNr = 0;
    bool NoTemplate = false;
    // A flag written as a Boolean attribute; reading it only ever switches
    // the field on (1, or 0 when inverted), a missing or false attribute
    // leaves it.
    bool TplFlag = false;
    bool TplInverted = false;  // the flag stands for the field being 0
    bool TplAnyFamily = false; // in the template also where When does not hold
    // Printout row: label text id (0: not printed), level, and how the value
    // reads: the line of Lines at the value, Text of the block, or the number.
    int Label = 0;
    // The label when it is a text built at run time (instead of Label).
    QByteArray (*LabelOf)() = nullptr;
    int Level = 2;
    QList<QByteArray> (*Lines)() = nullptr;
    // The value of the first line of Lines and of the list control (a list
    // of data bits from 7, of numbers from 1).
    int LineBase = 0;
    QByteArray (*Text)(const B&) = nullptr;
    // Printout order when it is not the table's: every printed entry of the
    // table then has its rank. Entries with Nr 0 and no Field are headings.
    int PrintAt = 0;
    bool (*PrintIf)(const B&) = nullptr; // printed only when it holds
    // Page: the control showing the value, by object name (a list, spin box,
    // check box or edit); nullptr when the page does not show it this way.
    const char* Control = nullptr;
    // The range of a number where it has one (used when Max > Min): a value
    // set by number outside it is refused, and the page's spin box takes it.
    int Min = 0;
    int Max = 0;
};

// The table as the helpers take it (B is deduced from the block alone).
template <class B> using TParamTable = std::type_identity_t<std::span<const TParamSpec<B>>>;

// Non-template pieces of the helpers (config/ParamTable.cpp).
namespace paramtable {
bool holds(TFamilyCondition when, const TLoggerFamily& family);
ParamVariant textOut(const QByteArray& s, int width, TPad pad, int minWidth);
QByteArray textIn(const ParamVariant& v, TTextIn rule, int digits);
ParamVariant intArrayOut(uint16_t tag, const QVector<int32_t>& v);
ParamVariant floatArrayOut(const QVector<float>& v);
QVector<int32_t> intArrayIn(const ParamVariant& v);
QVector<float> floatArrayIn(const ParamVariant& v);
bool isArrayTag(uint16_t tag);

template <class B> ParamVariant valueOf(const B& b, const TParamSpec<B>& p)
{
    if (p.Out)
        return p.Out(b);
    return std::visit(
        [&](auto field) -> ParamVariant {
            using F = decltype(field);
            if constexpr (std::is_same_v<F, std::monostate>) {
                return ParamVariant();
            } else {
                const auto& v = b.*field;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QByteArray>)
                    return textOut(v, p.Width, p.Pad, p.MinWidth);
                else if constexpr (std::is_same_v<T, QVector<int32_t>>)
                    return intArrayOut(p.Tag, v);
                else if constexpr (std::is_same_v<T, QVector<float>>)
                    return floatArrayOut(v);
                else if constexpr (std::is_same_v<T, bool>)
                    return ParamVariant::fromInt32(v ? 1 : 0);
                else if constexpr (std::is_floating_point_v<T>)
                    return p.Tag == ConfigBin::TagFloat ? ParamVariant::fromSingle(float(v))
                                                        : ParamVariant::fromDouble(double(v));
                else if constexpr (std::is_same_v<T, uint32_t>)
                    return ParamVariant::fromUInt32(v);
                else
                    return ParamVariant::fromInt32(int32_t(v));
            }
        },
        p.Field);
}

template <class B> void takeValue(B& b, const TParamSpec<B>& p, const ParamVariant& value)
{
    if (p.In) {
        p.In(b, value);
        return;
    }
    std::visit(
        [&](auto field) {
            using F = decltype(field);
            if constexpr (!std::is_same_v<F, std::monostate>) {
                auto& v = b.*field;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QByteArray>)
                    v = textIn(value, p.TextIn, p.Digits);
                else if constexpr (std::is_same_v<T, QVector<int32_t>>)
                    v = intArrayIn(value);
                else if constexpr (std::is_same_v<T, QVector<float>>)
                    v = floatArrayIn(value);
                else if constexpr (std::is_same_v<T, bool>)
                    v = value.toInt32() != 0;
                else if constexpr (std::is_floating_point_v<T>)
                    v = T(value.toDouble());
                else if constexpr (std::is_same_v<T, uint32_t>)
                    v = uint32_t(value.toInt64());
                else
                    v = T(value.toInt32());
            }
        },
        p.Field);
}

// The value written into out: a raw template carries no secret, and a text
// there in its raw form.
template <class B> ParamVariant sinkValue(const TParamSink& out, const B& b, const TParamSpec<B>& p)
{
    if (out.RawTemplate() && p.Secret)
        return ParamVariant::fromString(QByteArray());
    if (out.RawTemplate() && p.RawOut)
        return p.RawOut(b);
    return valueOf(b, p);
}

template <class B> bool readable(const TParamSpec<B>& p, const TLoggerFamily& family)
{
    return p.Nr && !p.WriteOnly && (p.ReadAnyFamily || holds(p.When, family));
}

// An entry a value can be taken back into.
template <class B> bool settable(const TParamSpec<B>& p)
{
    return p.In || !std::holds_alternative<std::monostate>(p.Field);
}

// A value within the entry's range, where it has one.
template <class B> bool inRange(const TParamSpec<B>& p, const ParamVariant& v)
{
    if (p.Max <= p.Min)
        return true;
    const int32_t n = ParamIntOr(v, p.Min - 1);
    return n >= p.Min && n <= p.Max;
}

// The value a template flag stands for.
template <class B> int32_t flagOn(const TParamSpec<B>& p)
{
    return p.TplInverted ? 0 : 1;
}

template <class B> bool templated(const TParamSpec<B>& p, const TLoggerFamily& family)
{
    return p.Nr && !p.WriteOnly && !p.NoTemplate && (p.TplAnyFamily || holds(p.When, family));
}
} // namespace paramtable

// WriteParams: every entry whose family condition holds on the sink's
// family, in table order.
template <class B> void WriteParamTable(TParamSink& out, const B& b, TParamTable<B> table)
{
    for (const TParamSpec<B>& p : table)
        if (p.Nr && paramtable::holds(p.When, out.Family))
            out.WriteParam(p.Nr, p.Tag, paramtable::sinkValue(out, b, p));
}

// ReadParams: takes the value of rp (its array for an array tag) back into
// the entry numbered rp.Nr; false when no entry takes it.
template <class B> bool ReadParamTable(const TReadParam& rp, B& b, TParamTable<B> table)
{
    for (const TParamSpec<B>& p : table) {
        if (p.Nr != rp.Nr || !paramtable::readable(p, rp.Family))
            continue;
        paramtable::takeValue(b, p, paramtable::isArrayTag(p.Tag) ? rp.Array : rp.Value);
        return true;
    }
    return false;
}

// Copies every field of the table, on any family.
template <class B> void CopyParamFields(const B& from, B& to, TParamTable<B> table)
{
    for (const TParamSpec<B>& p : table)
        std::visit(
            [&](auto field) {
                if constexpr (!std::is_same_v<decltype(field), std::monostate>)
                    to.*field = from.*field;
            },
            p.Field);
}

// The Clone of a block with a table: creates a B when no derived class did,
// runs Base's Clone (the inherited one), copies the table's fields:
//   void TSsNTC6kFunc::Clone() { CloneByParamTable<TSensorFunc>(*this, NTCParams); } Returns the clone for
//   the
// fields the table does not hold (nullptr when CloneObj is no B).
template <class Base, class B> B* CloneByParamTable(B& self, TParamTable<B> table)
{
    if (!self.CloneObj)
        self.CloneObj = std::make_unique<B>();
    self.Base::Clone();
    auto* c = dynamic_cast<B*>(self.CloneObj.get());
    if (c)
        CopyParamFields<B>(self, *c, table);
    return c;
}

// Template attributes numbered like the parameters: every entry the block
// takes back whose family condition holds on the program's family, with the
// stored value. The caller opens and stores the module.
void WriteTemplateParam(int nr, const ParamVariant& value);
ParamVariant ReadTemplateParam(int nr, const ParamVariant& def);
template <class B> void WriteTemplateParamTable(const B& b, TParamTable<B> table)
{
    const TLoggerFamily family = TLoggerFamily::Current();
    for (const TParamSpec<B>& p : table)
        if (paramtable::templated(p, family))
            WriteTemplateParam(p.TplNr ? p.TplNr : p.Nr,
                               p.Secret    ? ParamVariant::fromString(QByteArray())
                               : p.TplFlag ? ParamVariant::fromBool(paramtable::valueOf(b, p).toInt32() ==
                                                                    paramtable::flagOn(p))
                                           : paramtable::valueOf(b, p));
}
template <class B> void ReadTemplateParamTable(B& b, TParamTable<B> table)
{
    const TLoggerFamily family = TLoggerFamily::Current();
    for (const TParamSpec<B>& p : table) {
        if (!paramtable::templated(p, family))
            continue;
        const int nr = p.TplNr ? p.TplNr : p.Nr;
        if (!p.TplFlag)
            paramtable::takeValue(b, p, ReadTemplateParam(nr, paramtable::valueOf(b, p)));
        else if (ReadTemplateParam(nr, ParamVariant::fromBool(false)).toBool())
            paramtable::takeValue(b, p, ParamVariant::fromInt32(paramtable::flagOn(p)));
    }
}
