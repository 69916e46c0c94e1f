#pragma once
// Captures what a block's WriteParams writes into its sink, and hands the
// records back to a block's ReadParams the way the configuration reader
// does (both on the family the program has selected): a tag-20 text comes back as a tag-10 text ending in its
// 0 byte, integers in their stored width, floats as singles. Header only: used by test programs that link the
// config library.
#include "config/FuncObj.h"

#include <ostream>
#include <vector>

struct TCapturedParam
{
    uint16_t ParamNr = 0;
    uint16_t Datentyp = 0;
    ParamVariant Value;

    bool operator==(const TCapturedParam& o) const
    {
        return ParamNr == o.ParamNr && Datentyp == o.Datentyp && Value == o.Value;
    }
};

// Expected records: a text (tag 20) and a 16-bit number (tag 3).
inline TCapturedParam TextParam(uint16_t nr, const QByteArray& s)
{
    return {nr, 20, ParamVariant::fromString(s)};
}
inline TCapturedParam U16Param(uint16_t nr, int v)
{
    return {nr, 3, ParamVariant::fromInt32(v)};
}

inline std::ostream& operator<<(std::ostream& os, const TCapturedParam& p)
{
    os << "(" << p.ParamNr << ", " << p.Datentyp << ", ";
    if (p.Value.isString())
        os << '"' << p.Value.toString().toPercentEncoding(" /$:._-").constData() << '"';
    else if (!p.Value.isEmpty() && !p.Value.isArray())
        os << p.Value.toDouble();
    return os << ")";
}

class TParamCapture : public TParamSink
{
public:
    TParamCapture() : TParamSink(TLoggerFamily::Current()) {}

    std::vector<TCapturedParam> Params;
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override
    {
        Params.push_back({ParamNr, Datentyp, VParam});
    }
};

// The parameter numbers in the order written.
inline std::vector<uint16_t> CapturedParamNumbers(const std::vector<TCapturedParam>& params)
{
    std::vector<uint16_t> r;
    for (const TCapturedParam& p : params)
        r.push_back(p.ParamNr);
    return r;
}

// The first record of a parameter number, or nullptr.
inline const TCapturedParam* FindCapturedParam(const std::vector<TCapturedParam>& params, uint16_t nr)
{
    for (const TCapturedParam& p : params)
        if (p.ParamNr == nr)
            return &p;
    return nullptr;
}

inline std::vector<TCapturedParam> CaptureWriteParams(TFuncObj& block)
{
    TParamCapture capture;
    block.WriteParams(capture);
    return capture.Params;
}

// The value as the reader returns it from the file.
inline ParamVariant StoredParamValue(uint16_t Datentyp, const ParamVariant& v)
{
    switch (Datentyp) {
    case 2:
        return ParamVariant::fromInt16(int16_t(v.toInt32()));
    case 3:
        return ParamVariant::fromUInt16(uint16_t(v.toInt32()));
    case 4:
        return ParamVariant::fromInt32(v.toInt32());
    case 5:
        return ParamVariant::fromUInt32(uint32_t(v.toInt64()));
    case 6:
        return ParamVariant::fromSingle(float(v.toDouble()));
    case 20:
        return ParamVariant::fromString(v.toString() + QByteArray(1, '\0'));
    default:
        return ParamVariant::fromString(v.toString());
    }
}

// The parameter the reader hands over for a record of the block.
inline TReadParam ReadParamOf(const TCapturedParam& c, const TFuncObj& block)
{
    TReadParam p;
    p.Nr = c.ParamNr;
    p.Instanz = uint16_t(block.Instanz);
    p.Tag = c.Datentyp;
    p.Family = TLoggerFamily::Current();
    if (c.Datentyp >= 12 && c.Datentyp <= 16)
        p.Array = c.Value;
    else
        p.Value = StoredParamValue(c.Datentyp, c.Value);
    p.Raw = p.Array.isArray() ? p.Array : p.Value;
    return p;
}

// A scalar parameter as the reader hands it over (no record behind it).
inline TReadParam ReadParamOf(uint16_t nr, const ParamVariant& value)
{
    TReadParam p;
    p.Nr = nr;
    p.Value = value;
    p.Raw = value;
    p.Family = TLoggerFamily::Current();
    return p;
}

// An array parameter as the reader hands it over.
inline TReadParam ReadArrayParamOf(uint16_t nr, const ParamVariant& array)
{
    TReadParam p = ReadParamOf(nr, ParamVariant());
    p.Array = array;
    p.Raw = array;
    return p;
}

inline void ReadBackParams(const std::vector<TCapturedParam>& params, TFuncObj& block)
{
    for (const TCapturedParam& c : params)
        block.ReadParams(ReadParamOf(c, block));
}
