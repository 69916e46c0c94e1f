#pragma once
// A parameter record kept exactly as it was read from a configuration file,
// for blocks whose class does not exist yet.
#include "config/ParamVariant.h"

#include <QVector>
#include <cstdint>

struct TKeptParam
{
    uint16_t ParamNr = 0;
    uint16_t Datentyp = 0;
    ParamVariant Value; // float arrays whole, including the end mark

    bool operator==(const TKeptParam& o) const
    {
        return ParamNr == o.ParamNr && Datentyp == o.Datentyp && Value == o.Value;
    }
};
using TKeptParams = QVector<TKeptParam>;
