#pragma once
// The IP connection block of the Korvo loggers: how the logger reaches the
// network (PPP over a modem, the LAN port, PPPoE) through which IP device,
// and the optional proxies. The fields of every connection type live side by
// side; parameters 27 and up store those of ConnectionType only. Its page is
// TFrameSysIPC (blocks/station/ip/FrameSysIPC.h).
#include "blocks/station/ip/IPResolve.h"
#include "config/TableBlock.h"

#include <QByteArray>

// Values of ConnectionType.
enum : int32_t {
    IPConnectionLAN = 0,
    IPConnectionPPP = 1,
    IPConnectionPPPoE = 2,
};

// The settings proper, apart from the block base, so a clone copies them whole.
struct TSystemIPCFields : TIPListedFields
{
    int32_t DeviceInstanz = 1;
    QByteArray DeviceName;
    int32_t ConnectionType = IPConnectionLAN;
    int32_t StayConnected = 0;

    QByteArray PxyHTTPAdr;
    int32_t PxyHTTPPort = 8080;
    QByteArray PxyHTTPUsername;
    QByteArray PxyHTTPPassword;
    QByteArray PxySSLAdr;
    int32_t PxySSLPort = 8080;
    QByteArray PxySSLUsername;
    QByteArray PxySSLPassword;
    QByteArray PxyFTPAdr;
    int32_t PxyFTPPort = 8080;
    QByteArray PxyFTPUsername;
    QByteArray PxyFTPPassword;
    QByteArray PxySOCKSAdr;
    int32_t PxySOCKSPort = 8080;
    QByteArray PxySOCKSUsername;
    QByteArray PxySOCKSPassword;
    int32_t PxySameProxy = 0;
    int32_t PxySOCKSVersion = 0; // 0 SOCKS4, 1 SOCKS4A, 2 SOCKS5
    QByteArray PxyProxyExceptions;
    QByteArray IPCReserve;

    QByteArray PPPProviderName;
    QByteArray PPPAccessPointName;
    QByteArray PPPUserName;
    QByteArray PPPPassword;
    int32_t PPPPapChap = 0; // 0 PAP or CHAP, 1 CHAP, 2 PAP
    QByteArray PPPPriDNSServer;
    QByteArray PPPSekDNSServer;
    int32_t PPPIPAdrDyn = 1;
    QByteArray PPPIPAdr = "1.0.0.0";
    QByteArray PPPSubNetMask = "255.255.255.0";
    QByteArray PPPStdGateway = "1.0.0.0";
    QByteArray PPPMdmInit;
    QByteArray PPPDialNrGPRS = "*99***1#";
    int32_t PPPProxyUsed = 0;
    int32_t PPPRetries = 0;
    QByteArray PPPReserve;

    QByteArray PoEProviderName;
    QByteArray PoEUserName;
    QByteArray PoEPassword;
    QByteArray PoEPriDNSServer;
    QByteArray PoESekDNSServer;
    int32_t PoEIPAdrDyn = 0;
    QByteArray PoEIPAdr = "1.0.0.0";
    QByteArray PoESubNetMask = "255.255.255.0";
    QByteArray PoEStdGateway = "1.0.0.0";
    QByteArray PoEDialNr = "0";
    QByteArray PoEReserve;

    int32_t LANProxyUsed = 0;
    int32_t LANIPAdrDynDHCP = 1;
    QByteArray LANIPAdr = "1.0.0.0";
    QByteArray LANSubNetMask = "255.255.255.0";
    QByteArray LANStdGateway = "1.0.0.0";
    QByteArray LANPriDNSServer;
    QByteArray LANSekDNSServer;
    int32_t LANRetries = 0;
    int32_t LANTimeout = 0;
    int32_t LANSkipPhysLayerTest = 0;
    QByteArray LANReserve;
};

class TSystemIPCFunc : public TTableBlock<TSystemIPCFunc>, public TSystemIPCFields
{
public:
    TSystemIPCFunc();
    // The common parameters and those of ConnectionType.
    TParamTable<TSystemIPCFunc> Params() const;
    // Each connection type's own parameters (27 and up), by ConnectionType.
    static std::span<const TParamTable<TSystemIPCFunc>> KindParamTables();
    static constexpr const char* RawTemplate = "IPConnection";
    static constexpr int TypLineLevel = 0;

    void CloneMore(TSystemIPCFunc& c) const { static_cast<TSystemIPCFields&>(c) = *this; }
    // The page shows every connection type's values, not only the stored type's.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetSelectedNodeCaption(this, Caption()); }

    // Tree caption from the fields: "[1]  Connection A  [Modem]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSysIPCClass;
