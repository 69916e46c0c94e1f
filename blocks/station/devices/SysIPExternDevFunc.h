#pragma once
// An external IP device of the Korvo loggers: another logger whose values
// page it reads, or a camera whose picture it loads, reached over one of the
// IP connections and optionally switched on through a switching output
// before each request. Its page is TFrameSysIPExternDev
// (blocks/station/devices/FrameSysIPExternDev.h).
#include "blocks/station/ip/IPResolve.h"
#include "config/TableBlock.h"

#include <QByteArray>

// Values of ProtocolTyp.
enum : int32_t {
    ExternDevHTTP = 0,
    ExternDevTCP = 1,
    ExternDevUDP = 2,
};

// The kinds of device, in the order of the page's list.
enum : int32_t {
    ExternDevUnspecific = 0,
    ExternDevDLink = 1,
    ExternDevKorvo = 2,
    ExternDevCamera = 3,
    ExternDevMobotix = 4,
    ExternDevHikvision = 5,
};

inline constexpr int ExternDevMaxIndexNr = 8;

// The settings proper, apart from the block base, so a clone copies them whole.
struct TSysIPExternDevFields
{
    QByteArray Name = "External IP device A";
    QByteArray NameOld;
    int32_t IndexNrOld = 0;
    int32_t ConnectionInstanz = 1;
    QByteArray ConnectionName;
    QByteArray IPAdr;
    int32_t IPPort = 80;
    int32_t ProtocolTyp = ExternDevHTTP;
    bool HTTPBasicAuthentication = false;
    QByteArray HTTPUsername;
    QByteArray HTTPPassword;
    QByteArray ScriptPath = "/cgi-bin/viewer/video.jpg?resolution=1024x575";
    int32_t ConnectionTimeout = 10;
    int32_t CtrlKlemme = 0;  // 0 none, 1 "N 1-2", 2 "N 3-4"
    int32_t CtrlLagTime = 0; // seconds
    int32_t Dataformat = 0;  // 0 "-auto-", 1 "JPG", 2 "GIF", 3 "PNG"
    int32_t DeviceType = ExternDevDLink;
};

class TSysIPExternDevFunc : public TTableBlock<TSysIPExternDevFunc>, public TSysIPExternDevFields
{
public:
    TSysIPExternDevFunc();
    static TParamTable<TSysIPExternDevFunc> Params();
    static constexpr const char* RawTemplate = "ExternalIPDevice";
    static constexpr int TypLineLevel = 0;

    void CloneMore(TSysIPExternDevFunc& c) const { static_cast<TSysIPExternDevFields&>(c) = *this; }
    // Without basic authentication the log-in goes.
    void WriteParams(TParamSink& out) override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetSelectedNodeCaption(this, Caption()); }

    // Tree caption from the fields: "[1]  Cam  [Connection A, ZAV Korvo]".
    QByteArray Caption() const;
};

// The device list of the page, one text per DeviceType.
QByteArray ExternDevTypeText(int deviceType);
inline constexpr int ExternDevTypeCount = 6;

extern const TFrameClassInfo FrameSysIPExternDevClass;

// The creators of the external IP device and of the external IP input, the
// device's New and Delete reference on the list pages, and their steps of
// the name resolution.
void RegisterIPExternFuncCreators();
