// The IP links (HTTP and HTTPS to the IP loggers). The HTTP client plugs in
// here; until it does, an IP link does not open and no request is sent.
#include "comm/KomObj.h"

bool TKomObj::OpenPortIP()
{
    return false;
}

bool TKomObj::OpenVerbindungIP(bool)
{
    return false;
}

void TKomObj::CloseVerbindungIP() {}

void TKomObj::ClosePortIP() {}

bool TKomObj::HTTPPortGet(const QByteArray&, int, QByteArray& answer)
{
    answer.clear();
    return false;
}
