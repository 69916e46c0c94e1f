#pragma once
// A communication object on an IP link to the simulated IP logger, opened
// as an operation opens it; nullptr when the link did not open.
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "support/SimIPLogger.h"

#include <memory>

inline std::unique_ptr<TKomObj> OpenSimIPLink(TSimIPLogger& logger, TKomWindow& window)
{
    SetFamilyFlagsFromSelDeviceNo("02800");
    OptIPHTTPChunked = false;
    auto kom = std::make_unique<TKomObj>();
    kom->Window = &window;
    kom->KomPar.Port.KomTyp = KomTypIP;
    kom->DeriveKomTypFlags();
    kom->PCIPAdrAktiv = logger.Address();
    if (!kom->OpenPort() || !kom->OpenVerbindung(false))
        return nullptr;
    return kom;
}
