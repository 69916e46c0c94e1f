/*
 * Defines the station block: its parameter table for reading and writing, the helpers that convert
 * the UTC offset between minutes and list items, its XML print lines, and the factory registration
 * of the station and channel blocks. Table entries read and write the block's fields directly or
 * through lambdas. Some entries write program-wide values instead: the language, the display
 * banner and the customer mode. Page values come from the installed TSystemPageHost, or from a
 * default instance when none is set. Constructing a station resets the shared StationUTCLag to 0.
 */
#include "config/SystemFunc.h"

#include "common/DeviceFamily.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/ParamTable.h"

TSystemPageHost* SystemPageHost = nullptr;
QGroupBox* SystemGroupBox = nullptr;
bool ZMLExchangeIDsActive = false;

namespace {

QByteArray deviceTypeXML()
{
    // DeviceType27Flag is tested first, so it wins if both family flags are set.
    if (DeviceType27Flag)
        return "ZAV ZELVANE";
    if (DeviceType28Flag)
        return "ZAV " + DeviceFamilyName(false);
    return "ZAV BRIXOMAT";
}

ParamVariant int32(int32_t v)
{
    return ParamVariant::fromInt32(v);
}

// Everything past the display banner exists on the Korvo loggers only.
const TParamSpec<TSystemFunc> SystemParams[] = {
    {.Nr = 2,
     .Tag = ConfigBin::TagString,
     .Field = &TSystemFunc::Nr,
     .TextIn = TTextIn::StationID,
     .Digits = 10},
    {.Nr = 3,
     .Tag = ConfigBin::TagString,
     .Field = &TSystemFunc::Name,
     .Width = 40,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 4,
     .Tag = ConfigBin::TagUInt16,
     .Out = [](const TSystemFunc&) { return int32(LanguageOffset / 10000); },
     .WriteOnly = true},
    {.Nr = 5,
     .Tag = ConfigBin::TagInt16,
     .Field = &TSystemFunc::UTCLag,
     .In =
         [](TSystemFunc& f, const ParamVariant& v) {
             f.UTCLag = v.toInt32();
             // The offset is also copied into the program-wide StationUTCLag while reading, so
             // that global follows the station block read last.
             StationUTCLag = f.UTCLag;
         }},
    {.Nr = 6, .Tag = ConfigBin::TagInt16, .Field = &TSystemFunc::DSTActive, .Control = "ChkBoxSysDSTActive"},
    {.Nr = 7,
     .Tag = ConfigBin::TagStringNul,
     .When = OnRuv,
     .Out = [](const TSystemFunc&) { return ParamVariant::fromString(RuvDisplayBanner); },
     .WriteOnly = true},
    {.Nr = 7,
     .Tag = ConfigBin::TagStringNul,
     .When = OnFamily28,
     .Out = [](const TSystemFunc&) { return ParamVariant::fromString(QByteArray()); },
     .WriteOnly = true},
    {.Nr = 8,
     .Tag = ConfigBin::TagStringNul,
     .Field = &TSystemFunc::BedienCodeKX1k,
     .When = OnFamily28,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 9,
     .Tag = ConfigBin::TagString,
     .Field = &TSystemFunc::GeraetAdresseKX1k,
     .When = OnFamily28,
     .TextIn = TTextIn::StationID,
     .Digits = 4},
    {.Nr = 10,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::MirroringTransmissionInstanzNr,
     .When = OnFamily28},
    {.Nr = 11,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::SendDataAfterConfigChange,
     .When = OnFamily28,
     .Control = "ChkBoxSystemSendDataAfterConfigChange"},
    {.Nr = 12,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::MeasErrorEventLog,
     .When = OnFamily28,
     .Control = "ChkBoxSystemMeasErrorEventLog"},
    {.Nr = 13,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::LimitSettingsInXMLData,
     .When = OnFamily28,
     .Control = "ChkBoxSystemLimitSettingsInXMLData"},
    {.Nr = 14,
     .Tag = ConfigBin::TagUInt16,
     .When = OnFamily28,
     .Out = [](const TSystemFunc&) { return int32(SystemPage().CustomerMode()); },
     .WriteOnly = true},
    {.Nr = 15,
     .Tag = ConfigBin::TagStringNul,
     .Field = &TSystemFunc::ZMLxchIDSystem,
     .When = OnFamily28,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 16,
     .Tag = ConfigBin::TagStringNul,
     .Field = &TSystemFunc::ZMLxchIDChannels,
     .When = OnFamily28,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 17,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::MirroringTransmissionType,
     .When = OnFamily28,
     .Control = "CmbBoxSystemMirroringTransmissionType"},
    {.Nr = 18, .Tag = ConfigBin::TagFloat, .Field = &TSystemFunc::ModemThreshold, .When = OnFamily28},
    {.Nr = 19,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::USBHostDriveMode,
     .When = OnFamily28,
     .Control = "CmbBoxSystemUSBHostDriveMode"},
    // "longitude/latitude", five decimals each.
    {.Nr = 20,
     .Tag = ConfigBin::TagStringNul,
     .When = OnFamily28,
     .Out =
         [](const TSystemFunc& f) {
             // Longitude and latitude are written with five decimals each, joined by "/".
             return ParamVariant::fromString(FloatToStrDec(5, f.Longitude) + "/" +
                                             FloatToStrDec(5, f.Latitude));
         },
     .In =
         [](TSystemFunc& f, const ParamVariant& v) {
             QByteArray rest = v.toString();
             // The part up to '/' becomes the longitude, and what remains in rest becomes the
             // latitude, each parsed with 0 passed as the default.
             const QByteArray lon = ExtractToken(rest, '/');
             f.Longitude = StrToFloatTolDef(LocaleDecimalSep(lon), 0);
             f.Latitude = StrToFloatTolDef(LocaleDecimalSep(rest), 0);
         }},
    {.Nr = 21,
     .Tag = ConfigBin::TagStringNul,
     .Field = &TSystemFunc::UUIDStr,
     .When = OnFamily28,
     .TextIn = TTextIn::NoTerminator},
    {.Nr = 22,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TSystemFunc::WebUIdeactivate,
     .When = OnFamily28,
     .Control = "ChkBoxSystemWebUIdeactivate"},
};

} // namespace

TSystemPageHost& SystemPage()
{
    // Without an installed host, a static default host answers, so callers such as the
    // customer-mode entry always get a reference.
    static TSystemPageHost defaults;
    return SystemPageHost ? *SystemPageHost : defaults;
}

const QStringList& SystemUTCList()
{
    // These 40 entries match the UTCLagToItem form. Zero is written " 00:00" with a leading blank,
    // matching the blank sign that function gives for 0.
    static const QStringList items = {
        "-12:00", "-11:00", "-10:00", "-09:30", "-09:00", "-08:00", "-07:00", "-06:00", "-05:00", "-04:30",
        "-04:00", "-03:30", "-03:00", "-02:00", "-01:00", " 00:00", "+01:00", "+02:00", "+03:00", "+03:30",
        "+04:00", "+04:30", "+05:00", "+05:30", "+05:45", "+06:00", "+06:30", "+07:00", "+08:00", "+08:30",
        "+09:00", "+09:30", "+10:00", "+10:30", "+11:00", "+11:30", "+12:00", "+12:45", "+13:00", "+14:00"};
    return items;
}

QByteArray UTCLagToItem(int32_t minutes)
{
    // The absolute value is taken in 64 bits so the lowest int32 value cannot overflow. For
    // example, 345 gives "+" with hours 345/60 = 5 and minutes 345%60 = 45, and -570 gives "-"
    // with 9 and 30.
    const int64_t a = std::llabs(int64_t(minutes));
    const char sign = minutes > 0 ? '+' : (minutes < 0 ? '-' : ' ');
    return sign + IntToStrZero(int(a / 60), 2) + ":" + IntToStrZero(int(a % 60), 2);
}

int32_t UTCItemToLag(const QByteArray& item)
{
    bool ok = false;
    // Hours sit at positions 1-2 and minutes at 4-5, after the sign: "-09:30" gives 9*60+30 = 570,
    // negated to -570. A part that is not a number counts as 0, and any first character other than
    // '-' gives a positive offset.
    int h = item.mid(1, 2).toInt(&ok);
    if (!ok)
        h = 0;
    int m = item.mid(4, 2).toInt(&ok);
    if (!ok)
        m = 0;
    const int32_t v = h * 60 + m;
    return item.startsWith('-') ? -v : v;
}

TSystemFunc::TSystemFunc()
{
    TypNr = TypStation;
    GrpBox = SystemGroupBox;
    HelpCtx = 300;
    TaskID = 0;
    // The type text and default name follow the family flags, and the subtype flag chooses between
    // the two models of a family. StationUTCLag is reset so a new station starts at offset 0 until
    // parameter 5 is read.
    if (DeviceType27Flag) {
        TypText = Subtype0271Flag ? "Ruv" : "Zelvane";
        Name = Subtype0271Flag ? "Ruv_1" : "ZELVANE_1";
    } else if (DeviceType28Flag) {
        TypText = Subtype02801Flag ? "Korvo 500" : "Korvo 1000";
        Name = Subtype02801Flag ? "Korvo500_1" : "Korvo1000_1";
    } else {
        TypText = "Brixomat";
        Name = "BRIXOMAT_1";
    }
    StationUTCLag = 0;
}

TParamTable<TSystemFunc> TSystemFunc::Params()
{
    return SystemParams;
}

QByteArray TSystemFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    const QByteArray utc = UTCLagToItem(UTCLag);
    ParamPrintLine(s, 0, "DEVICETYPE", 0, QByteArray(), deviceTypeXML(), TypText);
    ParamPrintLine(s, 0, "STATIONID", 2, Nr, Nr, 501);
    ParamPrintLine(s, 0, "STATIONNAME", 2, Name, Name, 500);
    ParamPrintLine(s, 0, "STATIONUTC", 2, "UTC/GMT " + utc, utc, 845);
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(DSTActive == 1), ParamVariant(), 5709);
    // The other families print only the device type, station id, name, UTC offset and
    // daylight-saving flag.
    if (!DeviceType28Flag)
        return s;
    // Coordinates are printed only when both are non-zero, and a decimal comma is turned into a
    // point: "12,34567" becomes "12.34567".
    if (Longitude != 0 && Latitude != 0) {
        auto coord = [](double v) {
            QByteArray t = FloatToStrDec(5, v);
            const qsizetype p = t.indexOf(',');
            if (p >= 0)
                t[p] = '.';
            return t;
        };
        ParamPrintLine(s, 2, "COORDINATEX", 0, ParamVariant(), coord(Longitude), ParamVariant());
        ParamPrintLine(s, 2, "COORDINATEY", 0, ParamVariant(), coord(Latitude), ParamVariant());
    }
    // The exchange id line is left out when the id is empty.
    if (!ZMLxchIDSystem.isEmpty())
        ParamPrintLine(s, 2, "STATIONEXCHANGEID", 2, ParamVariant(), ZMLxchIDSystem, ParamVariant());
    return s;
}

// The channels' exchange ids go with the station's own, on the Korvo loggers.
void TSystemFunc::PassPrintContext(TPrintContext& pc) const
{
    // Other families, or a station without its own exchange id, pass an empty channel id on.
    pc.XMLExchangeIDChannels =
        DeviceType28Flag && !ZMLxchIDSystem.isEmpty() ? ZMLxchIDChannels : QByteArray();
}

void RegisterStationChannelFuncCreators()
{
    // Both creators ignore their int argument and make a fresh block on each call.
    RegisterFuncCreator(TypStation, false, [](int) { return std::make_unique<TSystemFunc>(); });
    RegisterFuncCreator(TypChannel, false, [](int) { return std::make_unique<TKanalFunc>(); });
}
