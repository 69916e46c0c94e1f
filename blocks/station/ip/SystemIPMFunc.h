#pragma once
// The maintenance window block of the Korvo loggers: when and how a logger
// can be reached for remote maintenance (incoming calls on a device, a
// connection to a server through an IP transmission on RING or SMS, or
// incoming IP connections on a connection), during up to four daily
// activation windows, with the server port, TLS mode and an optional
// dynamic-DNS update. It refers to device, transmission and connection
// blocks by name. Its page is TFrameSysIPM (blocks/station/ip/FrameSysIPM.h).
#include "blocks/station/ip/IPResolve.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <QByteArrayList>
#include <array>

// Values of ConnectMode.
enum : int32_t {
    IPMAcceptPhoneCalls = 0,
    IPMConnectOnRing = 1,
    IPMConnectOnRingSMS = 2,
    IPMAcceptIPConnections = 3,
};

// An activation time that is not set (29:59, in seconds).
inline constexpr int32_t IPMTimeUnset = 107940;
// Host of the dynamic-DNS service a new window updates by default.
inline constexpr const char* IPMDefaultDynDNSHost = "members.dyndns.org";
// The default update URL: no user, password or host name yet.
QByteArray IPMDefaultDynDNSUrl();

// The settings proper, apart from the block base, so a clone copies them whole.
struct TSystemIPMFields : TIPListedFields
{
    int32_t DeviceInstanz = 1;
    QByteArray DeviceName;
    int32_t ConnectMode = IPMAcceptPhoneCalls;
    std::array<int32_t, 4> Schaltzeit = {IPMTimeUnset, IPMTimeUnset, IPMTimeUnset, IPMTimeUnset};
    std::array<int32_t, 4> Schaltdauer = {3600, 3600, 3600, 3600};
    int32_t TransmissionInstanz = 1;
    QByteArray TransmissionName;
    int32_t AcceptUnkonwnCaller = 0;
    // Four lines, each padded with blanks to 20 characters and ended by CR LF.
    QByteArray RufNrIPAdrAcceptListe;
    int32_t Serverport = 80;
    int32_t BasicAuthentication = 0;
    // BasicAuthUserPass1 .. BasicAuthUserPass8: Base64 of "user:password".
    std::array<QByteArray, 8> BasicAuthUserPass;
    int32_t ConnectionInstanz = 1;
    QByteArray ConnectionName;
    int32_t DynDNS = 0;
    QByteArray DynDNSServerAdresse = IPMDefaultDynDNSUrl();
    int32_t SSLTLSMode = 0; // 0 none, 1 SSL 3.0, 2 TLS 1.0, 3 TLS 1.1, 4 TLS 1.2
};

class TSystemIPMFunc : public TTableBlock<TSystemIPMFunc>, public TSystemIPMFields
{
public:
    TSystemIPMFunc();
    static TParamTable<TSystemIPMFunc> Params();
    static constexpr const char* RawTemplate = "MaintenanceWindow";
    static constexpr int TypLineLevel = 0;

    void CloneMore(TSystemIPMFunc& c) const { static_cast<TSystemIPMFields&>(c) = *this; }
    // The logger's basic authentication always follows the station password.
    void WriteParams(TParamSink& out) override;
    // The accept list of a raw template comes with "$" for its line ends.
    void ReadTemplate() override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetSelectedNodeCaption(this, Caption()); }

    // Tree caption from the fields: "[1]  Maintenance window A  [Device A , Transmission A]".
    QByteArray Caption() const;
    // The connect modes that reach a server through an IP transmission.
    bool ViaTransmission() const
    {
        return ConnectMode == IPMConnectOnRing || ConnectMode == IPMConnectOnRingSMS;
    }
    // The names of the blocks of typ the window uses (device, connection or transmission).
    QByteArrayList ReferencedNames(int typ) const;
};

extern const TFrameClassInfo FrameSysIPMClass;

// The block's creator for function number 228 and its name resolution step.
void RegisterMaintenanceWindow();

// The text between the first startMark and the first endMark; to the end
// when endMark is empty or absent; empty when startMark is absent or the
// end mark stands before it.
QByteArray ExtractBetween(const QByteArray& text, const QByteArray& startMark, const QByteArray& endMark);
