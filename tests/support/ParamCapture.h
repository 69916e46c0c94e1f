#pragma once
// Captures what a block's WriteParams hands to WriteParam, and hands the
// records back to a block's ReadParams the way the configuration reader
// does: a tag-20 text comes back as a tag-10 text ending in its 0 byte,
// integers in their stored width, floats as singles. Header only: used by
// test programs that link the config library.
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

class TParamCapture : public TParamWriter
{
public:
    TParamCapture() : previous_(ParamWriter) { ParamWriter = this; }
    ~TParamCapture() override { ParamWriter = previous_; }
    TParamCapture(const TParamCapture&) = delete;
    TParamCapture& operator=(const TParamCapture&) = delete;

    std::vector<TCapturedParam> Params;
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override
    {
        Params.push_back({ParamNr, Datentyp, VParam});
    }

private:
    TParamWriter* previous_;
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
    block.WriteParams();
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

inline void ReadBackParams(const std::vector<TCapturedParam>& params, TFuncObj& block)
{
    for (const TCapturedParam& p : params) {
        ReadParamNr = p.ParamNr;
        ReadInstanzNr = uint16_t(block.Instanz);
        if (p.Datentyp >= 12 && p.Datentyp <= 16) {
            ReadArrayParamVariant = p.Value;
            ReadParamVariant = ParamVariant();
        } else {
            ReadParamVariant = StoredParamValue(p.Datentyp, p.Value);
        }
        block.ReadParams();
    }
}
