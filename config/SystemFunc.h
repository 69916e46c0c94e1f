#pragma once
// The station block: the first node of every configuration, holding the
// station's number and name, its time zone and the station-wide settings of
// the IP loggers. It edits on the main window's station group box, whose
// controls BuildSystemGroupBox creates (see config/SystemPage.h).
#include "config/TableBlock.h"

#include <QByteArray>
#include <QStringList>

class QGroupBox;

// What the station page uses of the main window. The main window installs
// its own in SystemPageHost; without one the defaults below hold (no
// customer mode, no workspace station, unset times, and the channel
// exchange identifiers kept as they are).
class TSystemPageHost
{
public:
    virtual ~TSystemPageHost() = default;
    virtual int CustomerMode() const { return 0; }
    virtual QByteArray Jx3netStationID() const { return QByteArray(); }
    // Seconds since 2000-01-01 00:00; -9999999 when unset.
    virtual double ZeitLastConfig() const { return -9999999; }
    virtual double ZeitLastParam() const { return -9999999; }
    // Shows the channel exchange identifiers in the page's tree.
    virtual void BuildZMLxchIDTree(const QByteArray& channels);
    // Writes the page's tree back into the identifier text.
    virtual void RebuildZMLxchIDTree(QByteArray& channels);

    // Handlers of the page's controls. A sender counts as an edit; the
    // defaults filter the password, step the modem threshold and switch the
    // exchange tab; the coordinates calculator and the tab help are the
    // main window's own.
    virtual void PasswordEditChange(QObject* sender);
    // The eye button: shows the password in plain text or masked again.
    virtual void EyeSpeedButtonClick();
    virtual void SpinButtonSystemModemThresholdUpClick(QObject* sender);
    virtual void SpinButtonSystemModemThresholdDownClick(QObject* sender);
    virtual void ChkBoxSysZAVMLClick(QObject* sender);
    virtual void ButSysLatLongCalcClick(QObject*) {}
    virtual void PageControlSystemChange(QObject*) {}
};
extern TSystemPageHost* SystemPageHost;
TSystemPageHost& SystemPage();

// The group box the station edits on (the main window's GrpBoxSystem).
extern QGroupBox* SystemGroupBox;
// The channel exchange identifiers are in use (set from the station and by
// the page's check box).
extern bool ZMLExchangeIDsActive;

// The 40 time-zone items of the page, "-12:00" .. " 00:00" .. "+14:00".
const QStringList& SystemUTCList();
// The item of an offset in minutes: sign (blank for 0), hours, ":", minutes.
QByteArray UTCLagToItem(int32_t minutes);
// Minutes of an item; characters that are no number count as 0.
int32_t UTCItemToLag(const QByteArray& item);

class TSystemFunc : public TTableBlock<TSystemFunc>
{
public:
    TSystemFunc();
    static TParamTable<TSystemFunc> Params();

    QByteArray Nr = "0000000001";
    QByteArray Name;
    int32_t UTCLag = 0;
    int32_t DSTActive = 0;
    QByteArray GeraetAdresseKX1k = "0000";
    QByteArray BedienCodeKX1k;
    double Latitude = 0;
    double Longitude = 0;
    int32_t MirroringTransmissionInstanzNr = 0;
    int32_t MirroringTransmissionType = 1;
    QByteArray MirroringTransmissionName; // kept in memory only
    int32_t WebUIdeactivate = 0;
    int32_t SendDataAfterConfigChange = 0;
    int32_t MeasErrorEventLog = 0;
    int32_t LimitSettingsInXMLData = 0;
    QByteArray ZMLxchIDSystem;
    QByteArray ZMLxchIDChannels;
    float ModemThreshold = 10.5f;
    int32_t USBHostDriveMode = 0;
    QByteArray UUIDStr;

    // The station is copied as a plain block and set by number only where the
    // family stores the value, as before its table.
    void Clone() override { TFuncObj::Clone(); }
    bool SetParam(const TReadParam& p) override { return TFuncObj::SetParam(p); }
    void ShowBox(QGroupBox& box);
    void TakeBox(QGroupBox& box);
    void SetCaption();
    // Lines and station description at once, with the coordinates.
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void PassPrintContext(TPrintContext& pc) const override;
};

// Registers the station (1) and the channel (16) with the configuration
// reader's factory.
void RegisterStationChannelFuncCreators();

// "ZAV   R U V" banner of the Ruv display.
inline constexpr const char* RuvDisplayBanner = "\r\n\r\n\r\n  Z A V   R U V\r\n\r\n   X0.00";
