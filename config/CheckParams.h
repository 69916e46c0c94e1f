#pragma once
// How the plausibility check reads and sets the fields of a block without
// knowing its class: every block stores its fields as numbered parameters
// (WriteParams), so the check reads them by parameter number. This works
// alike for finished blocks and for the stand-ins that keep a function's
// parameters as they were read.
#include "config/FuncObj.h"

#include <QMap>

class TBlockParams
{
public:
    TBlockParams() = default;
    // Runs the block's WriteParams into a private sink (nothing reaches a file or template).
    explicit TBlockParams(TFuncObj* block);

    bool Has(int paramNr) const { return values_.contains(paramNr); }
    // The value of a parameter; `def` when it is missing or not a number.
    int32_t Int(int paramNr, int32_t def = 0) const;
    QByteArray Str(int paramNr) const;
    // Element i (1-based) of an array parameter; `def` when missing.
    int32_t ArrayInt(int paramNr, int index1, int32_t def = 0) const;
    int ArrayCount(int paramNr) const;
    const ParamVariant* Get(int paramNr) const;

private:
    QMap<int, ParamVariant> values_;
};

// Stores an integer field of a block by its parameter number: a stand-in
// block gets its kept record changed (or added with `datentyp`), a finished
// block sets it through its table (TFuncObj::SetParam). False, with a
// warning naming block type and parameter, when the block cannot take it.
bool SetBlockParamInt(TFuncObj* block, int paramNr, uint16_t datentyp, int32_t value);
