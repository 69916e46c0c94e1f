#pragma once
// The directory of a configuration file as a list: function, instance and
// parameter number of each entry in file order, with its link and value.
// Header only: used by test programs that link the config library.
#include "config/ConfigBin.h"

#include <vector>

struct Entry
{
    int funcNr, instNr, paramNr;
    TADDRINFO link;
    bool hasLink;
    ParamVariant value;
};

// The directory of a written file with each entry's link and value.
inline std::vector<Entry> entries(const QByteArray& f)
{
    std::vector<Entry> out;
    ConfigBinHeader h;
    if (!ConfigBinReadHeader(f, &h))
        return out;
    const int base = h.deviceType == 25 ? int(ConfigBin::Type25PointerBase) : 0;
    for (qint64 o = 256; o + 12 <= h.directoryEnd - base; o += 12) {
        TPARAM_ELEMENT e;
        ConfigBinReadEntry(f, o, &e);
        Entry x{e.FuncNr, e.InstNr, e.ParamNr, {}, e.AddrInfoPtr != 0, {}};
        if (x.hasLink) {
            const qint64 a = e.AddrInfoPtr - base;
            auto b = [&](int i) { return uint8_t(f[a + i]); };
            x.link = {{b(0), b(1), b(2)}, {b(3), b(4), b(5)}};
        }
        ConfigBinValue v;
        if (e.ParamAddrPtr && ConfigBinDecodeValue(f, e.ParamAddrPtr - base, &v) == ConfigBinValueStatus::Ok)
            x.value = v.isArray ? v.wholeArray : v.scalar;
        out.push_back(x);
    }
    return out;
}

inline const Entry* findEntry(const std::vector<Entry>& es, int funcNr, int instNr, int paramNr)
{
    for (const Entry& e : es)
        if (e.funcNr == funcNr && e.instNr == instNr && e.paramNr == paramNr)
            return &e;
    return nullptr;
}
