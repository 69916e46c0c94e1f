#include "config/CheckParams.h"

#include "config/ConfigReader.h"
#include "config/PlaceholderFunc.h"
#include "config/TemplateFunc.h"

#include <QtGlobal>
#include <map>
#include <stdexcept>

namespace {

class CaptureWriter : public TParamWriter
{
public:
    QMap<int, ParamVariant>* target = nullptr;
    void WriteParam(uint16_t ParamNr, uint16_t, const ParamVariant& VParam) override
    {
        // The first record of a number counts, as the reader would see it first.
        if (!target->contains(ParamNr))
            target->insert(ParamNr, VParam);
    }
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
    CaptureWriter capture;
    capture.target = &values_;
    TParamWriter* previous = ParamWriter;
    const bool raw = TemplateFuncObj && TemplateFuncObj->RawMode;
    if (raw)
        TemplateFuncObj->RawMode = false;
    ParamWriter = &capture;
    block->WriteParams();
    ParamWriter = previous;
    if (raw)
        TemplateFuncObj->RawMode = true;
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
    const uint16_t nr = ReadParamNr, inst = ReadInstanzNr, typ = ReadParamDatentyp;
    const ParamVariant scalar = ReadParamVariant, array = ReadArrayParamVariant, raw = ReadRawParamVariant;
    const int32_t task = ReadLinkTaskID;
    ReadParamNr = uint16_t(paramNr);
    ReadInstanzNr = uint16_t(block.Instanz);
    ReadParamDatentyp = datentyp;
    ReadParamVariant = value;
    ReadArrayParamVariant = ParamVariant();
    ReadRawParamVariant = value;
    ReadLinkTaskID = -1;
    bool read = true;
    try {
        block.ReadParams();
    } catch (const std::exception&) {
        read = false;
    }
    ReadParamNr = nr;
    ReadInstanzNr = inst;
    ReadParamDatentyp = typ;
    ReadParamVariant = scalar;
    ReadArrayParamVariant = array;
    ReadRawParamVariant = raw;
    ReadLinkTaskID = task;
    if (!read)
        return false;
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
