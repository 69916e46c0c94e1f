#pragma once
// The communication device block of the Korvo loggers: a LAN device, a
// GSM/GPRS modem (external or internal), a Hayes modem, an unspecific device
// or a Tetra radio, the interface it hangs on, how it is switched on, its GSM
// settings and optionally the modem's own command and response strings.
// Connections, maintenance windows, SMS transmissions and the signal-strength
// input name it. Its page is TFrameSysIPD (blocks/station/ip/FrameSysIPD.h).
#include "blocks/station/ip/IPResolve.h"
#include "config/TableBlock.h"

#include <QByteArray>

// Values of DeviceTyp, the item index of the page's kind combo.
enum : int32_t {
    IPDeviceLAN = 0,
    IPDeviceModemExternal = 1,
    IPDeviceModemInternal = 2,
    IPDeviceHayes = 3,
    IPDeviceUnspecific = 4,
    IPDeviceTetra = 5,
};

// The internal modem's interface, which exists while a device is of kind 2.
inline constexpr const char* IPInterfaceCOM3Name = "COM3 (A-B)";

// The settings proper, apart from the block base, so a clone copies them whole.
struct TSystemIPDFields : TIPListedFields
{
    QByteArray NameIntern; // "eth" or "ppp" + IndexNr; derived when the page is applied
    int32_t DeviceTyp = IPDeviceUnspecific;
    int32_t DeviceTypOld = 0;
    QByteArray InterfaceName;
    int32_t InterfaceInstanz = 1;
    int32_t CtrlKlemme = 0;   // 0 none, 1 "N 1-2", 2 "N 3-4", 3 "GSM int."
    int32_t CtrlLagTime = 10; // seconds, 0..199
    int32_t MdmCmdTimeout = 10;
    QByteArray MdmMyRufNr;
    QByteArray MdmGsmSmsNo;
    QByteArray MdmGsmEmailNo;
    QByteArray MdmGsmFaxNo;
    QByteArray MdmGsmSimPIN;   // four characters or empty
    int32_t MdmGsmRoaming = 0; // 0 on, 1 off, 2 manually
    QByteArray MdmGsmOperatorCode;
    QByteArray MdmGsmSmsPduStr1 = "001100";
    QByteArray MdmGsmSmsPduStr2 = "00F6AA";
    QByteArray IPDReserve;
    int32_t MdmSettingsAktiv = 0;
    // Command and response lines alternating, each ended by CR.
    QByteArray MdmReset;
    QByteArray MdmInitConnect;
    QByteArray MdmDisconnect;
    int32_t MdmRetries = 0;
    int32_t MdmDTRCtrl = 0;
    int32_t MdmRTSCTSFlowCtrl = 0;
};

class TSystemIPDFunc : public TTableBlock<TSystemIPDFunc>, public TSystemIPDFields
{
public:
    TSystemIPDFunc();
    static TParamTable<TSystemIPDFunc> Params();
    static constexpr const char* RawTemplate = "Device";
    static constexpr int TypLineLevel = 0;

    void CloneMore(TSystemIPDFunc& c) const { static_cast<TSystemIPDFields&>(c) = *this; }
    void ReadTemplate() override;
    void PrintMore(QByteArray& s) const;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetSelectedNodeCaption(this, Caption()); }

    // Tree caption from the fields: "[1]  Device A  [COM1 (O-P)]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSysIPDClass;

// Whether the interface name list holds the internal modem's interface.
bool IPInterfaceNamesHoldCOM3();

// The internal modem's interface block: AddIPInterfaceCOM3 puts "COM3 (A-B)"
// into IPInterfaceNames and under the interface list node;
// DeleteIPInterfaceCOM3 removes both again (nothing when the list lacks it).
void AddIPInterfaceCOM3();
void DeleteIPInterfaceCOM3();

// The device block for the configuration reader and the list page.
void RegisterIPDevice();
