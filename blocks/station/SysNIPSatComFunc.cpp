/*
 * Implements the satellite transmission block, which serves three type numbers with one class.
 * Only TypSatelliteTransmission reads and writes through the SatParams table. The other two keep
 * each record exactly as read in KeptParams and write them back unchanged. The stored() test picks
 * the path in reading, writing and the channel conversions. ChannelToPage and ChannelToStore
 * translate the channel numbering between page and stored form, and the WMO header helpers do the
 * same for the header text. Registration adds creators for all three types and a list kind that
 * picks the free COM interface.
 */
#include "blocks/station/SysNIPSatComFunc.h"

#include "blocks/station/IPLister.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using T = TSysNIPSatComFunc;
constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t U32 = ConfigBin::TagUInt32;
constexpr uint16_t Str = ConfigBin::TagString;
constexpr uint16_t Text = ConfigBin::TagStringNul;
constexpr TTextIn Trimmed = TTextIn::Trimmed;

// Parameter 7 has its own reader, which keeps only the first 8 characters and does no trimming.
// The Text entries are trimmed on read.
const TParamSpec<T> SatParams[] = {
    {.Nr = 2, .Tag = U16, .Field = &T::SatComNr},
    {.Nr = 3, .Tag = U16, .Field = &T::IndexNr},
    {.Nr = 4, .Tag = U16, .Field = &T::QivonSatellit},
    {.Nr = 5, .Tag = U32, .Field = &T::QivonSendezeit},
    {.Nr = 6, .Tag = U32, .Field = &T::QivonSendeIntervall},
    {.Nr = 7,
     .Tag = Str,
     .Field = &T::QivonPlatformID,
     .In = [](T& f, const ParamVariant& v) { f.QivonPlatformID = v.toString().left(8); }},
    {.Nr = 8, .Tag = U16, .Field = &T::QivonUTCVersatz},
    {.Nr = 9, .Tag = U16, .Field = &T::QivonStartPretrigger},
    {.Nr = 10, .Tag = Text, .Field = &T::QivonCustomString, .TextIn = Trimmed},
    {.Nr = 11, .Tag = U16, .Field = &T::QivonDevice},
    {.Nr = 12, .Tag = U16, .Field = &T::QivonProtocolTyp},
    {.Nr = 13, .Tag = U16, .Field = &T::QivonBaudrate},
    {.Nr = 14, .Tag = U16, .Field = &T::QivonChannel},
    {.Nr = 15, .Tag = U16, .Field = &T::QivonInterleaver},
    {.Nr = 16, .Tag = U16, .Field = &T::QivonPreambel},
    {.Nr = 17, .Tag = U16, .Field = &T::QivonAlarmBaudrate},
    {.Nr = 18, .Tag = U16, .Field = &T::QivonAlarmChannel},
    {.Nr = 19, .Tag = U16, .Field = &T::QivonAlarmSendeIntervall},
    {.Nr = 20, .Tag = U16, .Field = &T::QivonAlarmSendeRepeats},
    {.Nr = 21, .Tag = Text, .Field = &T::QivonAlarmCustomString, .TextIn = Trimmed},
    {.Nr = 22, .Tag = U32, .Field = &T::QivonSendezeitraum},
    {.Nr = 23, .Tag = U16, .Field = &T::QivonTimeSlotLen},
    {.Nr = 24, .Tag = U16, .Field = &T::QivonZavJuvBuild2min},
    {.Nr = 25, .Tag = Text, .Field = &T::SatChanToSend, .TextIn = Trimmed},
    {.Nr = 26, .Tag = Text, .Field = &T::QivonWMOGTSHeader, .TextIn = Trimmed},
    {.Nr = 27, .Tag = U16, .Field = &T::QivonOrvanta3AntennaType},
    {.Nr = 28, .Tag = Text, .Field = &T::QivonOrvanta3XMTROptions, .TextIn = Trimmed},
    {.Nr = 29, .Tag = Text, .Field = &T::QivonKorvoAppendOptions, .TextIn = Trimmed},
};

constexpr int SatInternational = 2;
constexpr int SatTD16 = 5;
constexpr int DevJuvM3 = 4;

// True only for the base satellite type; the 10 and 12 types take the kept-record path everywhere
// this is tested.
bool stored(const T& f)
{
    return f.TypNr == TypSatelliteTransmission;
}

} // namespace

// The type number comes from the caller, so one constructor serves all three registered types.
TSysNIPSatComFunc::TSysNIPSatComFunc(int instanzNr, int sysKomType)
{
    Instanz = instanzNr;
    TypNr = sysKomType;
    TaskID = 9;
    HelpCtx = 245;
    IndexNr = 1;
    FrameClass = &FrameSysNIPSatComClass;
}

void TSysNIPSatComFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSysNIPSatComFunc>(Instanz, TypNr);
    TFuncObj::Clone();
    auto* c = dynamic_cast<TSysNIPSatComFunc*>(CloneObj.get());
    if (!c)
        return;
    CopyParamFields<T>(*this, *c, SatParams);
    c->IndexNrOld = IndexNrOld;
    // KeptParams is copied too, so a clone of a 10 or 12 block writes back the same records.
    c->KeptParams = KeptParams;
}

void TSysNIPSatComFunc::WriteParams(TParamSink& out)
{
    if (stored(*this))
        WriteParamTable(out, *this, SatParams);
    else
        // 10 and 12 have no encoding of their own: their records go back as read.
        for (const TKeptParam& k : KeptParams)
            out.WriteParam(k.ParamNr, k.Datentyp, k.Value);
}

void TSysNIPSatComFunc::ReadParams(const TReadParam& p)
{
    if (stored(*this))
        ReadParamTable(p, *this, SatParams);
    else
        KeptParams.append(TKeptParam{p.Nr, p.Tag, p.Raw});
}

QByteArray TSysNIPSatComFunc::XMLPrintParams()
{
    QByteArray s;
    // Nothing is printed outside XML print mode, or for a SatComNr other than 0 or 1.
    if (!XMLPrintMode || (SatComNr != 0 && SatComNr != 1))
        return s;
    static const char* const bauds[] = {"100", "300", "1200"};
    // Baud index 0, 1 and 2 give 100, 300 and 1200. Any other value prints an empty baud line.
    const QByteArray baud = QivonBaudrate >= 0 && QivonBaudrate <= 2 ? bauds[QivonBaudrate] : "";
    const QByteArray period = QByteArray::number(QivonSendezeitraum);
    const QByteArray time = SecToTimeStr24(QivonSendezeit);
    const QByteArray interval = QByteArray::number(QivonSendeIntervall);
    ParamPrintLine(s, 2, "STATIONPLATFORMID", 2, QivonPlatformID, QivonPlatformID, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMBAUDRATE", 2, baud, baud, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMDATAPERIOD", 2, period, period, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONTIME", 2, time, time, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONINTERVAL", 2, interval, interval, QByteArray());
    // The channel list line appears only when QivonProtocolTyp is not 0.
    if (QivonProtocolTyp != 0)
        ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONCHANNELS", 2, SatChanToSend, SatChanToSend,
                       QByteArray());
    return s;
}

void TSysNIPSatComFunc::ChannelToPage()
{
    if (stored(*this) && QivonSatellit == SatInternational && QivonDevice == DevJuvM3 && QivonChannel >= 1 &&
        QivonChannel <= 11) {
        // Example: with SatInternational and DevJuvM3, stored channel 3 becomes page channel 5 on
        // SatTD16. Channels 1 to 11 land on the odd numbers 1 to 21.
        QivonChannel = 2 * QivonChannel - 1;
        QivonSatellit = SatTD16;
    }
}

void TSysNIPSatComFunc::ChannelToStore()
{
    if (stored(*this) && QivonSatellit == SatTD16 && QivonDevice == DevJuvM3 && QivonChannel >= 1 &&
        QivonChannel <= 21 && QivonChannel % 2 == 1) {
        // The reverse mapping: odd channel 5 becomes 3 and the satellite returns to
        // SatInternational. Even channels and channels above 21 are left as they are.
        QivonChannel = (QivonChannel + 1) / 2;
        QivonSatellit = SatInternational;
    }
}

// The family switch moves a transmission off COM2 on the Korvo 500, also
// where the block keeps its records as read.
bool TSysNIPSatComFunc::SetParam(const TReadParam& p)
{
    // Only parameter 2 is taken, and the false return tells the caller any other number was not
    // handled. stored() is not checked, so this works for all three types.
    if (p.Nr != 2)
        return false;
    SatComNr = p.Value.toInt32();
    return true;
}

void RegisterSysNIPSatComFunc()
{
    for (int typ : {TypSatelliteTransmission, TypSatelliteTransmission10, TypSatelliteTransmission12})
        RegisterFuncCreator(typ, false, [typ](int) { return std::make_unique<TSysNIPSatComFunc>(1, typ); });
    // The cap is 1 when Subtype02801Flag is set, else 2. All three satellite types count toward it
    // through SameKindTyps.
    RegisterIPListerNewKind(
        {.ListTyp = TypIPTransmission,
         .FuncNr = TypSatelliteTransmission,
         .MenuPos = IPTransMenuSatellite,
         .MenuCaption = [] { return QByteArray("Satellite"); },
         .Limit = [] { return Subtype02801Flag ? 1 : 2; },
         .LimitMessage = "No more Satellite transmission possible!",
         .SameKindTyps = {TypSatelliteTransmission, TypSatelliteTransmission10, TypSatelliteTransmission12},
         .Create = [](TTreeNode* listNode, QByteArray& kindText) -> std::unique_ptr<TFuncObj> {
             // A second one takes the interface the first leaves free.
             const QByteArray first = SplitTextLines(GetSatTransNames(listNode)).value(0);
             auto sat = std::make_unique<TSysNIPSatComFunc>(1, TypSatelliteTransmission);
             // Example: if the first existing transmission's line contains "[COM1]", the new one
             // gets SatComNr 1 and shows COM2. Otherwise, including an empty list, it gets 0 and
             // shows COM1.
             sat->SatComNr = first.contains("[COM1]") ? 1 : 0;
             kindText = sat->SatComNr == 1 ? "Satellite - METEOSAT/GOES  [COM2]"
                                           : "Satellite - METEOSAT/GOES  [COM1]";
             return sat;
         }});
}

// Returns the index of the entry whose value equals seconds, or 8 when none does.
int SatDataPeriodIndex(int32_t seconds)
{
    for (size_t i = 0; i < QivonDataPeriodTable.size(); ++i)
        if (QivonDataPeriodTable[i].Value == seconds)
            return int(i);
    return 8;
}

QByteArray WMOHeaderShown(const QByteArray& stored)
{
    if (stored.isEmpty())
        return stored;
    QByteArray s = stored;
    // Example: a 23-byte stored header loses byte 6, then the 8 bytes originally at 11 to 18,
    // leaving 14 bytes. QByteArray::remove does nothing at a position past the end and truncates
    // when the length runs past it.
    s.remove(6, 1);
    s.remove(10, 8);
    return s;
}

QByteArray WMOHeaderStored(const QByteArray& shown)
{
    // Blank input stores as empty. Otherwise this reverses WMOHeaderShown: a 14-byte shown header
    // gets one space at 6 and eight at 11, giving 23 bytes. The inserted bytes are always spaces,
    // whatever was removed.
    if (TrimBytes(shown).isEmpty())
        return QByteArray();
    QByteArray s = shown;
    if (s.size() >= 6)
        s.insert(6, ' ');
    if (s.size() >= 11)
        s.insert(11, QByteArray(8, ' '));
    return s;
}
