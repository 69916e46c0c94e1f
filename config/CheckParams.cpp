#include "config/CheckParams.h"

#include "config/PlaceholderFunc.h"

#include <QtGlobal>
#include <map>
#include <stdexcept>

namespace {

class CaptureWriter : public TParamSink
{
public:
    explicit CaptureWriter(QMap<int, ParamVariant>& target)
        : TParamSink(TLoggerFamily::Current()), target_(target)
    {
    }
    void WriteParam(uint16_t ParamNr, uint16_t, const ParamVariant& VParam) override
    {
        // The first record of a number counts, as the reader would see it first.
        if (!target_.contains(ParamNr))
            target_.insert(ParamNr, VParam);
    }

private:
    QMap<int, ParamVariant>& target_;
};

std::map<int, TBlockParamSetter>& setters()
{
    static std::map<int, TBlockParamSetter> table;
    return table;
}

int32_t toIntOr(const ParamVariant& v, int32_t def)
{
    if (v.isEmpty() || v.isArray())
        return def;
    try {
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

} // namespace

TBlockParams::TBlockParams(TFuncObj* block)
{
    if (!block)
        return;
    CaptureWriter capture(values_);
    block->WriteParams(capture);
}

const ParamVariant* TBlockParams::Get(int paramNr) const
{
    auto it = values_.constFind(paramNr);
    return it == values_.constEnd() ? nullptr : &it.value();
}

int32_t TBlockParams::Int(int paramNr, int32_t def) const
{
    const ParamVariant* v = Get(paramNr);
    return v ? toIntOr(*v, def) : def;
}

QByteArray TBlockParams::Str(int paramNr) const
{
    const ParamVariant* v = Get(paramNr);
    if (!v || v->isArray() || v->isEmpty())
        return {};
    try {
        return v->toString();
    } catch (const ParamConversionError&) {
        return {};
    }
}

int TBlockParams::ArrayCount(int paramNr) const
{
    const ParamVariant* v = Get(paramNr);
    return v && v->isArray() ? v->highBound() : 0;
}

int32_t TBlockParams::ArrayInt(int paramNr, int index1, int32_t def) const
{
    const ParamVariant* v = Get(paramNr);
    if (!v || !v->isArray() || index1 < 1 || index1 > v->highBound())
        return def;
    return toIntOr(v->at(index1), def);
}

void RegisterBlockParamSetter(int typNr, TBlockParamSetter setter)
{
    setters()[typNr] = std::move(setter);
}

void ResetBlockParamSetters()
{
    setters().clear();
}

namespace {

ParamVariant typedValue(uint16_t datentyp, int32_t value)
{
    switch (datentyp) {
    case 2:
        return ParamVariant::fromInt16(int16_t(value));
    case 3:
        return ParamVariant::fromUInt16(uint16_t(value));
    case 5:
        return ParamVariant::fromUInt32(uint32_t(value));
    default:
        return ParamVariant::fromInt32(value);
    }
}

// Hands the value to the block as the configuration reader would, and tells
// from what the block writes back whether it took it.
bool setThroughReadParams(TFuncObj& block, int paramNr, uint16_t datentyp, const ParamVariant& value)
{
    TReadParam p;
    p.Nr = uint16_t(paramNr);
    p.Instanz = uint16_t(block.Instanz);
    p.Tag = datentyp;
    p.Value = value;
    p.Raw = value;
    p.Family = TLoggerFamily::Current();
    try {
        block.ReadParams(p);
    } catch (const std::exception&) {
        return false;
    }
    const TBlockParams written(&block);
    return written.Has(paramNr) && written.Int(paramNr) == toIntOr(value, 0);
}

} // namespace

bool SetBlockParamInt(TFuncObj* block, int paramNr, uint16_t datentyp, int32_t value)
{
    if (!block)
        return false;
    const ParamVariant typed = typedValue(datentyp, value);
    if (auto* kept = dynamic_cast<TPlaceholderFunc*>(block)) {
        for (TKeptParam& p : kept->Params)
            if (p.ParamNr == paramNr) {
                p.Value = typedValue(p.Datentyp, value);
                return true;
            }
        // Records are written in number order; keep it.
        int at = 0;
        while (at < kept->Params.size() && kept->Params[at].ParamNr < paramNr)
            ++at;
        kept->Params.insert(at, TKeptParam{uint16_t(paramNr), datentyp, typed});
        return true;
    }
    auto it = setters().find(block->TypNr);
    const bool set = it != setters().end() ? it->second(*block, paramNr, value)
                                           : setThroughReadParams(*block, paramNr, datentyp, typed);
    // A value that silently stays unset gives a block the wrong default.
    if (!set)
        qWarning("Block type %d cannot take parameter %d (value %d)", int(block->TypNr), paramNr, int(value));
    return set;
}
