#pragma once
// Configuration files shaped to make the reader search, in the layout of the
// selected family; the reader tests and the configuration-file benchmark
// both read them.
#include "config/ConfigBin.h"

// n channel records, each adding a top-level node, then n records of a
// function no block takes, each looked up and missed.
inline QByteArray ManyNodesConfigBin(int n)
{
    ConfigBinEncoder enc;
    enc.KonfigElement = {16, 1, -1, 0, -1};
    for (int i = 0; i < n; ++i)
        enc.WriteParam(1, ConfigBin::TagUInt16, ParamVariant(1));
    enc.KonfigElement = {200, 1, -1, 0, -1};
    for (int i = 0; i < n; ++i)
        enc.WriteParam(2, ConfigBin::TagUInt16, ParamVariant(1));
    return enc.Assemble(ConfigBinFamily::current(), 1000, 2000, "3.16.5");
}

// A station alone (number 1, name "Nord") in the layout of the given family,
// as a simulated logger hands it out.
inline QByteArray StationOnlyConfigBin(int deviceType, int subtype = 0)
{
    ConfigBinEncoder enc;
    enc.KonfigElement = {1, 1, -1, 0, -1};
    enc.WriteParam(1, 3, ParamVariant(1));
    enc.WriteParam(2, 10, ParamVariant("Nord"));
    return enc.Assemble(ConfigBinFamily::forDeviceType(uint16_t(deviceType), uint16_t(subtype)), 11, 22,
                        "3.16.5");
}
