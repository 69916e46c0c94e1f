/*
 * Builds and converts ParamVariant values. Each factory sets the type tag and stores the payload
 * in one slot: i_ for Bool and the integer kinds, d_ for Single, Double and DateTime, s_ for text,
 * and elementType_ with elements_ for arrays. The conversions switch on that tag, and text goes
 * through parseNumber. An array refuses every scalar conversion by throwing ParamConversionError.
 */
#include "config/ParamVariant.h"

#include <cmath>

ParamVariant ParamVariant::fromBool(bool v)
{
    ParamVariant p;
    p.type_ = Type::Bool;
    // Bool shares i_ with the integers, so isInteger() counts it and toInt64 gives 0 or 1.
    p.i_ = v ? 1 : 0;
    return p;
}

// Expands to one factory per integer kind; each widens its argument into the 64-bit i_, so UInt32
// values above INT32_MAX keep their value there.
#define PV_INT_CTOR(name, T, tag)                                                                            \
    ParamVariant ParamVariant::name(T v)                                                                     \
    {                                                                                                        \
        ParamVariant p;                                                                                      \
        p.type_ = Type::tag;                                                                                 \
        p.i_ = v;                                                                                            \
        return p;                                                                                            \
    }
PV_INT_CTOR(fromInt16, int16_t, Int16)
PV_INT_CTOR(fromUInt16, uint16_t, UInt16)
PV_INT_CTOR(fromInt32, int32_t, Int32)
PV_INT_CTOR(fromUInt32, uint32_t, UInt32)
#undef PV_INT_CTOR

ParamVariant ParamVariant::fromSingle(float v)
{
    ParamVariant p;
    p.type_ = Type::Single;
    // The float is widened into d_; toString narrows it back to float, so the printed digits are
    // those of the single value.
    p.d_ = v;
    return p;
}

ParamVariant ParamVariant::fromDouble(double v)
{
    ParamVariant p;
    p.type_ = Type::Double;
    p.d_ = v;
    return p;
}

ParamVariant ParamVariant::fromDateTime(double dayNumber)
{
    ParamVariant p;
    p.type_ = Type::DateTime;
    p.d_ = dayNumber;
    return p;
}

ParamVariant ParamVariant::fromString(const QByteArray& v)
{
    ParamVariant p;
    p.type_ = Type::String;
    p.s_ = v;
    return p;
}

ParamVariant ParamVariant::fromArray(Type elementType, const QVector<ParamVariant>& elements)
{
    ParamVariant p;
    p.type_ = Type::Array;
    p.elementType_ = elementType;
    p.elements_ = elements;
    return p;
}

bool ParamVariant::isInteger() const
{
    switch (type_) {
    case Type::Bool:
    case Type::Int16:
    case Type::UInt16:
    case Type::Int32:
    case Type::UInt32:
        return true;
    default:
        return false;
    }
}

static double parseNumber(const QByteArray& s)
{
    bool ok = false;
    const QByteArray t = s.trimmed();
    double v = t.toDouble(&ok);
    if (!ok) {
        // Variant conversion also accepts a decimal comma.
        QByteArray c = t;
        c.replace(',', '.');
        v = c.toDouble(&ok);
    }
    if (!ok)
        throw ParamConversionError("cannot convert '" + s.toStdString() + "' to a number");
    return v;
}

bool ParamVariant::toBool() const
{
    switch (type_) {
    case Type::Empty:
        return false;
    case Type::String: {
        // Compared without regard to case after trimming, so " TRUE " is true; any other text must
        // be a number, where "0,0" gives false and "abc" throws.
        const QByteArray t = s_.trimmed().toLower();
        if (t == "true")
            return true;
        if (t == "false")
            return false;
        return parseNumber(s_) != 0.0;
    }
    case Type::Array:
        throw ParamConversionError("cannot convert an array to Boolean");
    default:
        return isInteger() ? i_ != 0 : d_ != 0.0;
    }
}

int64_t ParamVariant::toInt64() const
{
    switch (type_) {
    case Type::Empty:
        return 0;
    case Type::String:
        // Text rounds with llround, halves away from zero, so "2.5" gives 3; the float branch
        // below gives 2 for 2.5 in the default rounding mode.
        return int64_t(std::llround(parseNumber(s_)));
    case Type::Array:
        throw ParamConversionError("cannot convert an array to an integer");
    default:
        if (isInteger())
            return i_;
        // Rejects NaN, infinities and magnitudes near or past the 64-bit limit before the cast.
        if (!std::isfinite(d_) || std::fabs(d_) > 9.2e18)
            throw ParamConversionError("number out of integer range");
        // Variants round floats to the nearest integer, halves to even.
        return int64_t(std::nearbyint(d_));
    }
}

int32_t ParamVariant::toInt32() const
{
    const int64_t v = toInt64();
    // Only text and float sources get the 32-bit range check; integer kinds are narrowed by the
    // cast alone.
    if (isString() || isFloat()) {
        if (v < INT32_MIN || v > INT32_MAX)
            throw ParamConversionError("number out of 32-bit range");
    }
    return int32_t(v);
}

double ParamVariant::toDouble() const
{
    switch (type_) {
    case Type::Empty:
        return 0.0;
    case Type::String:
        return parseNumber(s_);
    case Type::Array:
        throw ParamConversionError("cannot convert an array to a number");
    default:
        return isInteger() ? double(i_) : d_;
    }
}

QByteArray ParamVariant::toString() const
{
    switch (type_) {
    case Type::Empty:
        return QByteArray();
    case Type::String:
        return s_;
    case Type::Bool:
        // Booleans print as "True" or "False", not as the numbers toInt64 gives them.
        return i_ ? "True" : "False";
    case Type::Array:
        throw ParamConversionError("cannot convert an array to a string");
    case Type::Single:
        return QByteArray::number(double(float(d_)), 'g', 7);
    default:
        // Integer kinds print in plain decimal, while Double and DateTime use up to 15 significant
        // digits.
        return isInteger() ? QByteArray::number(qlonglong(i_)) : QByteArray::number(d_, 'g', 15);
    }
}

// 1-based: at(1) is elements_[0] and at(highBound()) is the last element; a non-array or an index
// of 0 throws.
const ParamVariant& ParamVariant::at(int index1) const
{
    if (type_ != Type::Array || index1 < 1 || index1 > elements_.size())
        throw ParamConversionError("array index out of bounds");
    return elements_[index1 - 1];
}

bool ParamVariant::operator==(const ParamVariant& o) const
{
    // The types must match first, so fromInt32(1) and fromDouble(1.0) differ, as do Int16 and
    // Int32 holding the same number.
    if (type_ != o.type_)
        return false;
    switch (type_) {
    case Type::Empty:
        return true;
    case Type::String:
        return s_ == o.s_;
    case Type::Array:
        return elementType_ == o.elementType_ && elements_ == o.elements_;
    default:
        return isInteger() ? i_ == o.i_ : d_ == o.d_;
    }
}

int32_t ParamIntOr(const ParamVariant& v, int32_t def)
{
    if (v.isEmpty() || v.isArray())
        return def;
    try {
        // Text goes through a plain integer parse rather than toInt32, so "12" gives 12 but "12.5"
        // gives def instead of being rounded.
        if (v.isString()) {
            bool ok = false;
            const int32_t n = v.toString().trimmed().toInt(&ok);
            return ok ? n : def;
        }
        return v.toInt32();
    } catch (const ParamConversionError&) {
        return def;
    }
}
