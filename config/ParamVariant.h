#pragma once
// The typed value that blocks hand to WriteParam and receive in ReadParams.
// It keeps the type it was made with, because the stored Datentyp and the
// printed text of a value depend on it. Conversions follow variant rules:
// numbers convert freely, a byte string converts when it holds a number,
// anything else throws ParamConversionError.
#include <QByteArray>
#include <QVector>
#include <cstdint>
#include <stdexcept>

class ParamConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class ParamVariant
{
public:
    enum class Type { Empty, Bool, Int16, UInt16, Int32, UInt32, Single, Double, DateTime, String, Array };

    ParamVariant() = default;
    static ParamVariant fromBool(bool v);
    static ParamVariant fromInt16(int16_t v);
    static ParamVariant fromUInt16(uint16_t v);
    static ParamVariant fromInt32(int32_t v);
    static ParamVariant fromUInt32(uint32_t v);
    static ParamVariant fromSingle(float v);
    static ParamVariant fromDouble(double v);
    static ParamVariant fromDateTime(double dayNumber);
    static ParamVariant fromString(const QByteArray& v);
    // 1-based array: element i of the block's array is at(i); highBound() is c.
    static ParamVariant fromArray(Type elementType, const QVector<ParamVariant>& elements);

    // Convenience constructors for the common cases.
    ParamVariant(bool v) { *this = fromBool(v); }
    ParamVariant(int v) { *this = fromInt32(v); }
    ParamVariant(unsigned v) { *this = fromUInt32(v); }
    ParamVariant(double v) { *this = fromDouble(v); }
    ParamVariant(const QByteArray& v) { *this = fromString(v); }
    ParamVariant(const char* v) { *this = fromString(QByteArray(v)); }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isFloat() const { return type_ == Type::Single || type_ == Type::Double || type_ == Type::DateTime; }
    bool isInteger() const;

    // Variant-style conversions; throw ParamConversionError when impossible.
    bool toBool() const;
    int32_t toInt32() const;
    int64_t toInt64() const;
    double toDouble() const;
    QByteArray toString() const;

    // Arrays (1-based). lowBound() is 1, highBound() the element count.
    Type elementType() const { return elementType_; }
    int lowBound() const { return 1; }
    int highBound() const { return int(elements_.size()); }
    const ParamVariant& at(int index1) const;
    const QVector<ParamVariant>& elements() const { return elements_; }

    bool operator==(const ParamVariant& other) const;
    bool operator!=(const ParamVariant& other) const { return !(*this == other); }

private:
    Type type_ = Type::Empty;
    int64_t i_ = 0;
    double d_ = 0.0;
    QByteArray s_;
    Type elementType_ = Type::Empty;
    QVector<ParamVariant> elements_;
};

// The value as an integer, a number held as text included; `def` when it is
// empty, an array or no number.
int32_t ParamIntOr(const ParamVariant& v, int32_t def);
