/*
 * Defines the IP connection block's parameter tables and picks the one in force. CommonParams
 * covers numbers 2 to 26: name, index, device, connection type, the four proxies and the
 * stay-connected flag. LANParams, PPPParams and PoEParams each number their own fields from 27 up,
 * so a number from 27 on means a different field for each connection type. Params joins
 * CommonParams with the table of the current ConnectionType. KindParamTables hands out the three
 * kind tables alone, indexed by the ConnectionType values. The constructor sets the block's
 * defaults, and Caption builds its tree text.
 */
#include "blocks/station/ip/SystemIPCFunc.h"

#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"

#include <vector>

namespace {

using namespace ConfigBin;
using F = TSystemIPCFunc;

// Texts are stored NUL-padded to their width (Nul) or, trimmed, to at least
// it (NulMin), and read back trimmed.
constexpr TTextIn Trim = TTextIn::Trimmed;
// Text fields without a Width, such as the reserve texts and the LAN, PPP and PPPoE address, mask
// and gateway texts, get only the trimmed reading and no padding.
constexpr TPad Nul = TPad::Nul;

// clang-format off
const TParamSpec<F> CommonParams[] = {
    {.Nr = 2,  .Tag = TagStringNul, .Field = &F::Name,               .Width = 40, .TextIn = Trim, .Pad = Nul},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagUInt16,    .Field = &F::DeviceInstanz},
    {.Nr = 5,  .Tag = TagUInt16,    .Field = &F::ConnectionType,                                         .Control = "CmbBoxConnectionType"},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &F::PxySameProxy,                                           .Control = "ChkBoxPxySameProxy"},
    {.Nr = 7,  .Tag = TagStringNul, .Field = &F::PxyHTTPUsername,    .Width = 20, .TextIn = Trim, .Pad = Nul, .Control = "EditPxyHTTPUsername"},
    {.Nr = 8,  .Tag = TagStringNul, .Field = &F::PxyHTTPPassword,    .Width = 20, .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditPxyHTTPPassword"},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::PxyHTTPAdr,         .Width = 40, .TextIn = Trim, .Pad = Nul, .Control = "EditPxyHTTPAdr"},
    {.Nr = 10, .Tag = TagUInt16,    .Field = &F::PxyHTTPPort},
    {.Nr = 11, .Tag = TagStringNul, .Field = &F::PxySSLUsername,     .Width = 20, .TextIn = Trim, .Pad = Nul, .Control = "EditPxySSLUsername"},
    {.Nr = 12, .Tag = TagStringNul, .Field = &F::PxySSLPassword,     .Width = 20, .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditPxySSLPassword"},
    {.Nr = 13, .Tag = TagStringNul, .Field = &F::PxySSLAdr,          .Width = 40, .TextIn = Trim, .Pad = Nul, .Control = "EditPxySSLAdr"},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::PxySSLPort},
    {.Nr = 15, .Tag = TagStringNul, .Field = &F::PxyFTPUsername,     .Width = 20, .TextIn = Trim, .Pad = Nul, .Control = "EditPxyFTPUsername"},
    {.Nr = 16, .Tag = TagStringNul, .Field = &F::PxyFTPPassword,     .Width = 20, .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditPxyFTPPassword"},
    {.Nr = 17, .Tag = TagStringNul, .Field = &F::PxyFTPAdr,          .Width = 40, .TextIn = Trim, .Pad = Nul, .Control = "EditPxyFTPAdr"},
    {.Nr = 18, .Tag = TagUInt16,    .Field = &F::PxyFTPPort},
    {.Nr = 19, .Tag = TagUInt16,    .Field = &F::PxySOCKSVersion,                                        .Control = "CmbBoxPxySOCKSVersion"},
    {.Nr = 20, .Tag = TagStringNul, .Field = &F::PxySOCKSUsername,   .Width = 20, .TextIn = Trim, .Pad = Nul, .Control = "EditPxySOCKSUsername"},
    {.Nr = 21, .Tag = TagStringNul, .Field = &F::PxySOCKSPassword,   .Width = 20, .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditPxySOCKSPassword"},
    {.Nr = 22, .Tag = TagStringNul, .Field = &F::PxySOCKSAdr,        .Width = 40, .TextIn = Trim, .Pad = Nul, .Control = "EditPxySOCKSAdr"},
    {.Nr = 23, .Tag = TagUInt16,    .Field = &F::PxySOCKSPort},
    {.Nr = 24, .Tag = TagStringNul, .Field = &F::PxyProxyExceptions, .Width = 60, .TextIn = Trim, .Pad = TPad::NulMin, .Control = "EditPxyProxyExceptions"},
    {.Nr = 25, .Tag = TagUInt16,    .Field = &F::StayConnected,                                          .Control = "ChkBoxStayConnected"},
    {.Nr = 26, .Tag = TagStringNul, .Field = &F::IPCReserve,                      .TextIn = Trim},
};

// The LAN fields run from 27 to 37. Entries without a Control, such as LANRetries, LANTimeout and
// LANReserve, name no page control.
const TParamSpec<F> LANParams[] = {
    {.Nr = 27, .Tag = TagUInt16,    .Field = &F::LANProxyUsed,                                           .Control = "ChkBoxLANProxyUsed"},
    {.Nr = 28, .Tag = TagUInt16,    .Field = &F::LANIPAdrDynDHCP,                                        .Control = "ChkBoxLANIPAdrDynDHCP"},
    {.Nr = 29, .Tag = TagUInt16,    .Field = &F::LANRetries},
    {.Nr = 30, .Tag = TagUInt16,    .Field = &F::LANTimeout},
    {.Nr = 31, .Tag = TagStringNul, .Field = &F::LANIPAdr,                         .TextIn = Trim,       .Control = "EditLANIPAdr"},
    {.Nr = 32, .Tag = TagStringNul, .Field = &F::LANSubNetMask,                    .TextIn = Trim,       .Control = "EditLANSubNetMask"},
    {.Nr = 33, .Tag = TagStringNul, .Field = &F::LANStdGateway,                    .TextIn = Trim,       .Control = "EditLANStdGateway"},
    {.Nr = 34, .Tag = TagStringNul, .Field = &F::LANPriDNSServer,    .Width = 50, .TextIn = Trim, .Pad = Nul, .Control = "EditLANPriDNSServer"},
    {.Nr = 35, .Tag = TagStringNul, .Field = &F::LANSekDNSServer,    .Width = 50, .TextIn = Trim, .Pad = Nul, .Control = "EditLANSekDNSServer"},
    {.Nr = 36, .Tag = TagStringNul, .Field = &F::LANReserve,                       .TextIn = Trim},
    {.Nr = 37, .Tag = TagUInt16,    .Field = &F::LANSkipPhysLayerTest,                                   .Control = "ChkBoxLANSkipPhysLayerTest"},
};

// The PPP fields run from 27 to 42, the longest kind table. Number 27 is the proxy flag here as in
// LANParams, but 28 is PPPRetries where LAN has the DHCP flag, so a number from 27 on can only be
// read with the right ConnectionType known.
const TParamSpec<F> PPPParams[] = {
    {.Nr = 27, .Tag = TagUInt16,    .Field = &F::PPPProxyUsed,                                           .Control = "ChkBoxPPPProxyUsed"},
    {.Nr = 28, .Tag = TagUInt16,    .Field = &F::PPPRetries},
    {.Nr = 29, .Tag = TagStringNul, .Field = &F::PPPProviderName,    .Width = 30, .TextIn = Trim, .Pad = Nul},
    {.Nr = 30, .Tag = TagStringNul, .Field = &F::PPPAccessPointName, .Width = 40, .TextIn = Trim, .Pad = Nul, .Control = "EditPPPAccessPointName"},
    {.Nr = 31, .Tag = TagStringNul, .Field = &F::PPPPriDNSServer,    .Width = 50, .TextIn = Trim, .Pad = Nul, .Control = "EditPPPPriDNSServer"},
    {.Nr = 32, .Tag = TagStringNul, .Field = &F::PPPSekDNSServer,    .Width = 50, .TextIn = Trim, .Pad = Nul, .Control = "EditPPPSekDNSServer"},
    {.Nr = 33, .Tag = TagStringNul, .Field = &F::PPPUserName,        .Width = 64, .TextIn = Trim, .Pad = Nul, .Control = "EditPPPUserName"},
    {.Nr = 34, .Tag = TagStringNul, .Field = &F::PPPPassword,        .Width = 50, .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditPPPPassword"},
    {.Nr = 35, .Tag = TagStringNul, .Field = &F::PPPDialNrGPRS,      .Width = 20, .TextIn = Trim, .Pad = Nul, .Control = "EditPPPDialNrGPRS"},
    {.Nr = 36, .Tag = TagUInt16,    .Field = &F::PPPIPAdrDyn,                                            .Control = "ChkBoxPPPIPAdrDyn"},
    {.Nr = 37, .Tag = TagStringNul, .Field = &F::PPPIPAdr,                         .TextIn = Trim,       .Control = "EditPPPIPAdr"},
    {.Nr = 38, .Tag = TagStringNul, .Field = &F::PPPSubNetMask,                    .TextIn = Trim,       .Control = "EditPPPSubNetMask"},
    {.Nr = 39, .Tag = TagStringNul, .Field = &F::PPPStdGateway,                    .TextIn = Trim,       .Control = "EditPPPStdGateway"},
    {.Nr = 40, .Tag = TagStringNul, .Field = &F::PPPMdmInit,         .Width = 40, .TextIn = Trim, .Pad = Nul, .Control = "EditPPPMdmInit"},
    {.Nr = 41, .Tag = TagStringNul, .Field = &F::PPPReserve,                       .TextIn = Trim},
    {.Nr = 42, .Tag = TagUInt16,    .Field = &F::PPPPapChap,                                             .Control = "CmbBoxPPPPapChap"},
};

// The PPPoE table has no proxy-used flag and no retry count. Its number 27 is the user name, and
// it ends at 37 like LANParams.
const TParamSpec<F> PoEParams[] = {
    {.Nr = 27, .Tag = TagStringNul, .Field = &F::PoEUserName,        .Width = 20, .TextIn = Trim, .Pad = Nul, .Control = "EditPoEUserName"},
    {.Nr = 28, .Tag = TagStringNul, .Field = &F::PoEPassword,        .Width = 20, .TextIn = Trim, .Pad = Nul, .Secret = true, .Control = "EditPoEPassword"},
    {.Nr = 29, .Tag = TagStringNul, .Field = &F::PoEProviderName,    .Width = 30, .TextIn = Trim, .Pad = Nul, .Control = "EditPoEProviderName"},
    {.Nr = 30, .Tag = TagUInt16,    .Field = &F::PoEIPAdrDyn,                                            .Control = "ChkBoxPoEIPAdrDyn"},
    {.Nr = 31, .Tag = TagStringNul, .Field = &F::PoEIPAdr,                         .TextIn = Trim,       .Control = "EditPoEIPAdr"},
    {.Nr = 32, .Tag = TagStringNul, .Field = &F::PoESubNetMask,                    .TextIn = Trim,       .Control = "EditPoESubNetMask"},
    {.Nr = 33, .Tag = TagStringNul, .Field = &F::PoEStdGateway,                    .TextIn = Trim,       .Control = "EditPoEStdGateway"},
    {.Nr = 34, .Tag = TagStringNul, .Field = &F::PoEPriDNSServer,    .Width = 50, .TextIn = Trim, .Pad = Nul, .Control = "EditPoEPriDNSServer"},
    {.Nr = 35, .Tag = TagStringNul, .Field = &F::PoESekDNSServer,    .Width = 50, .TextIn = Trim, .Pad = Nul, .Control = "EditPoESekDNSServer"},
    {.Nr = 36, .Tag = TagStringNul, .Field = &F::PoEDialNr,          .Width = 30, .TextIn = Trim, .Pad = Nul, .Control = "EditPoEDialNr"},
    {.Nr = 37, .Tag = TagStringNul, .Field = &F::PoEReserve,                       .TextIn = Trim},
};
// clang-format on

} // namespace

// The defaults make the first connection: IndexNr 1 and a Name of the language text plus " A".
// TypText is the same text with " IP" added.
TSystemIPCFunc::TSystemIPCFunc()
{
    TypNr = TypIPConnection;
    TaskID = 9;
    TypText = ToAnsi(LangText(6804)) + " IP";
    FrameClass = &FrameSysIPCClass;
    HelpCtx = 221;
    IndexNr = 1;
    Name = ToAnsi(LangText(6804)) + " A";
}

QByteArray TSystemIPCFunc::Caption() const
{
    // The base text comes from the index and the name, as in "[1]  Connection A".
    QByteArray s = IPListCaption(IndexNr, Name);
    // The device name is appended only when one is known. With an empty DeviceName the caption
    // stays "[1]  Connection A".
    if (!DeviceName.isEmpty())
        s += "  [" + DeviceName + "]";
    return s;
}

std::span<const TParamTable<TSystemIPCFunc>> TSystemIPCFunc::KindParamTables()
{
    // The order must follow the ConnectionType values: LAN 0, PPP 1, PPPoE 2. The array is static,
    // so the span returned points at storage that outlives the call.
    static const TParamTable<F> kinds[] = {LANParams, PPPParams, PoEParams};
    return kinds;
}

TParamTable<TSystemIPCFunc> TSystemIPCFunc::Params() const
{
    // The three joined tables are built once, on the first call, and live as long as the program,
    // so the table returned from them stays valid. Each holds the common entries first, then those
    // of one kind. For example, ConnectionType 1 selects common 2 to 26 followed by PPP 27 to 42.
    static const std::vector<TParamSpec<F>> joined[] = {
        JoinedParamTables<F>({CommonParams, LANParams}),
        JoinedParamTables<F>({CommonParams, PPPParams}),
        JoinedParamTables<F>({CommonParams, PoEParams}),
    };
    // Any ConnectionType outside 0 to 2, such as -1 or 3, falls through to CommonParams alone. In
    // that case no parameter from 27 up is written or read.
    if (ConnectionType >= 0 && ConnectionType < 3)
        return joined[ConnectionType];
    return CommonParams;
}
