/*
 * Reads a block's fields by parameter number and writes integer fields back. TBlockParams runs the
 * block's WriteParams once and keeps the values it hands over in a map keyed by number, so later
 * lookups never touch the block again. SetBlockParamInt edits the kept list of a TPlaceholderFunc,
 * or else builds a TReadParam for the block's own SetParam.
 */
#include "config/CheckParams.h"

#include "config/PlaceholderFunc.h"

#include <QtGlobal>

TBlockParams::TBlockParams(TFuncObj* block)
{
    if (!block)
        return;
    TFirstParams capture(TLoggerFamily::Current());
    block->WriteParams(capture);
    values_ = std::move(capture.Values);
}

const ParamVariant* TBlockParams::Get(int paramNr) const
{
    auto it = values_.constFind(paramNr);
    return it == values_.constEnd() ? nullptr : &it.value();
}

int32_t TBlockParams::Int(int paramNr, int32_t def) const
{
    const ParamVariant* v = Get(paramNr);
    return v ? ParamIntOr(*v, def) : def;
}

QByteArray TBlockParams::Str(int paramNr) const
{
    const ParamVariant* v = Get(paramNr);
    // Arrays, empty values and values whose conversion throws all give the same empty text, so
    // callers cannot tell them from a missing parameter.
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
    return ParamIntOr(v->at(index1), def);
}

namespace {

// Narrows the integer to the width of the tag: 2, 3 and 5 give Int16, UInt16 and UInt32, and every
// other tag gives Int32. For example, 70000 with tag 2 becomes the int16_t 4464.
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

} // namespace

bool SetBlockParamInt(TFuncObj* block, int paramNr, uint16_t datentyp, int32_t value)
{
    if (!block)
        return false;
    const ParamVariant typed = typedValue(datentyp, value);
    if (auto* kept = dynamic_cast<TPlaceholderFunc*>(block)) {
        for (TKeptParam& p : kept->Params)
            if (p.ParamNr == paramNr) {
                // A kept record keeps its own Datentyp; the one passed in is used only for a new
                // record.
                p.Value = typedValue(p.Datentyp, value);
                return true;
            }
        // Records are written in number order; keep it.
        int at = 0;
        while (at < kept->Params.size() && kept->Params[at].ParamNr < paramNr)
            ++at;
        // With records 1, 4 and 9 and paramNr 5, at stops at 2, so the new record goes between 4
        // and 9.
        kept->Params.insert(at, TKeptParam{uint16_t(paramNr), datentyp, typed});
        return true;
    }
    TReadParam p;
    p.Nr = uint16_t(paramNr);
    p.Instanz = uint16_t(block->Instanz);
    p.Tag = datentyp;
    p.Value = typed;
    p.Raw = typed;
    p.Family = TLoggerFamily::Current();
    const bool set = block->SetParam(p);
    // A value that silently stays unset gives a block the wrong default.
    if (!set)
        qWarning("Block type %d cannot take parameter %d (value %d)", int(block->TypNr), paramNr, int(value));
    return set;
}
