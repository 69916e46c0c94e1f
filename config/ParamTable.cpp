/*
 * Holds the non-template pieces of the parameter-table helpers, together with the family
 * predicates that tables use as When conditions. textOut and textIn pad or clean texts according
 * to an entry's rules. The array functions convert between block vectors and array ParamVariants.
 * The predicates taking a family serve table entries, while the argument-free ones ask
 * TLoggerFamily::Current(). Template attributes are read and written through the global
 * TemplateFuncObj. Without that object, writes are dropped and reads return the caller's default.
 */
#include "config/ParamTable.h"

#include "common/StrUtils.h"
#include "config/ConfigReader.h"
#include "config/TemplateFunc.h"

namespace paramtable {

bool holds(TFamilyCondition when, const TLoggerFamily& family)
{
    // A null condition holds on every family.
    return !when || when(family);
}

ParamVariant textOut(const QByteArray& s, int width, TPad pad, int minWidth)
{
    // A width of zero or less writes the text unchanged, whatever the pad rule says.
    if (width <= 0)
        return ParamVariant::fromString(s);
    switch (pad) {
    case TPad::Nul:
        return ParamVariant::fromString(PadRightCut(s, width, '\0'));
    case TPad::NulMin:
        return ParamVariant::fromString(TrimPadRight(s, width, '\0'));
    case TPad::NulMinMax:
        return ParamVariant::fromString(PadMinCutMax(s, minWidth, width, '\0'));
    case TPad::Blank:
        break;
    }
    // Blank padding: "AB" with width 4 is written as "AB  ".
    return ParamVariant::fromString(PadRightCut(s, width, ' '));
}

QByteArray textIn(const ParamVariant& v, TTextIn rule, int digits)
{
    switch (rule) {
    case TTextIn::Trimmed:
        return TrimBytes(v.toString());
    case TTextIn::NoTerminator:
        return TextWithoutTerminator(v.toString());
    case TTextIn::StationID:
        return SanitizeStationID(v.toString(), digits);
    case TTextIn::AsIs:
        break;
    }
    // AsIs returns the stored text unchanged.
    return v.toString();
}

bool isArrayTag(uint16_t tag)
{
    // This relies on every array tag lying in one contiguous range from TagArrayInt16 to
    // TagArrayFloat.
    return tag >= ConfigBin::TagArrayInt16 && tag <= ConfigBin::TagArrayFloat;
}

ParamVariant intArrayOut(uint16_t tag, const QVector<int32_t>& v)
{
    QVector<ParamVariant> e;
    e.reserve(v.size());
    for (int32_t x : v) {
        // Each element is narrowed to the width of the tag, so 70000 under TagArrayInt16 is stored
        // as 70000 - 65536 = 4464.
        switch (tag) {
        case ConfigBin::TagArrayInt16:
            e.append(ParamVariant::fromInt16(int16_t(x)));
            break;
        case ConfigBin::TagArrayUInt16:
            e.append(ParamVariant::fromUInt16(uint16_t(x)));
            break;
        case ConfigBin::TagArrayUInt32:
            e.append(ParamVariant::fromUInt32(uint32_t(x)));
            break;
        default:
            e.append(ParamVariant::fromInt32(x));
            break;
        }
    }
    // Any tag other than the three listed gives Int32 elements, which matches the default branch
    // above.
    const ParamVariant::Type type = tag == ConfigBin::TagArrayInt16    ? ParamVariant::Type::Int16
                                    : tag == ConfigBin::TagArrayUInt16 ? ParamVariant::Type::UInt16
                                    : tag == ConfigBin::TagArrayUInt32 ? ParamVariant::Type::UInt32
                                                                       : ParamVariant::Type::Int32;
    return ParamVariant::fromArray(type, e);
}

ParamVariant floatArrayOut(const QVector<float>& v)
{
    QVector<ParamVariant> e;
    e.reserve(v.size());
    for (float x : v)
        e.append(ParamVariant::fromSingle(x));
    return ParamVariant::fromArray(ParamVariant::Type::Single, e);
}

QVector<int32_t> intArrayIn(const ParamVariant& v)
{
    QVector<int32_t> r;
    // A value that is not an array yields an empty vector.
    if (v.isArray())
        for (const ParamVariant& x : v.elements())
            r.append(int32_t(x.toInt64()));
    return r;
}

QVector<float> floatArrayIn(const ParamVariant& v)
{
    QVector<float> r;
    if (v.isArray())
        for (const ParamVariant& x : v.elements())
            r.append(float(x.toDouble()));
    return r;
}

} // namespace paramtable

bool OnFamily25(const TLoggerFamily& f)
{
    return f.Is25();
}

bool OnFamily27(const TLoggerFamily& f)
{
    return f.Type27;
}

bool OnRuv(const TLoggerFamily& f)
{
    return f.IsRuv();
}

bool OnFamily28(const TLoggerFamily& f)
{
    return f.Type28;
}

bool OnFamily25()
{
    return OnFamily25(TLoggerFamily::Current());
}

bool OnFamily27()
{
    return OnFamily27(TLoggerFamily::Current());
}

bool OnRuv()
{
    return OnRuv(TLoggerFamily::Current());
}

bool OnFamily28()
{
    return OnFamily28(TLoggerFamily::Current());
}

void WriteTemplateParam(int nr, const ParamVariant& value)
{
    // Without a template object the write is ignored.
    if (TemplateFuncObj)
        TemplateFuncObj->WrParam1(nr, value);
}

ParamVariant ReadTemplateParam(int nr, const ParamVariant& def)
{
    // Without a template object the caller's default is returned.
    return TemplateFuncObj ? TemplateFuncObj->RdParam(nr, def) : def;
}
