#pragma once
// What the station-block tests register and the small byte helpers they share.
#include "blocks/station/StationFuncs.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "config/CoreFuncFactory.h"
#include "config/SystemFunc.h"

#include <QByteArray>

inline void RegisterStationTestCreators()
{
    RegisterCoreFuncCreators();
    RegisterStationChannelFuncCreators();
    RegisterStationFuncCreators();
}

// s padded with NUL characters to n.
inline QByteArray NulPadded(const QByteArray& s, int n)
{
    return s + QByteArray(n - s.size(), '\0');
}
