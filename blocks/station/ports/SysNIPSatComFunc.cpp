/*
 * Describes the satellite transmission block for function numbers 6, 10 and 12, all built by one
 * class whose TypNr picks the path. Type 6 decodes its records into fields through SatParams,
 * while types 10 and 12 hold each record raw in KeptParams and write it back unchanged. Clone,
 * ReadParams and WriteParams all branch on stored(). ChannelToPage and ChannelToStore convert the
 * ZAV Juv M3 channel numbering between the stored and shown forms. Free helpers map the data
 * period to a list index and convert the WMO header between its stored and edit forms.
 */
#include "blocks/station/ports/SysNIPSatComFunc.h"

#include "blocks/station/ip/IPLister.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/ConfigReader.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSysNIPSatComFunc;
using namespace ConfigBin;
constexpr TTextIn Trimmed = TTextIn::Trimmed;

// Keeps at most the first 8 characters, so "123456789" is read as "12345678"; a shorter ID stays
// as read.
void platformIn(F& f, const ParamVariant& v)
{
    f.QivonPlatformID = v.toString().left(8);
}

// clang-format off
const TParamSpec<F> SatParams[] = {
    // Set by number by the family switch (off COM2 on the Korvo 500), also
    // where the block keeps its records as read.
    {.Nr = 2,  .Tag = TagUInt16,    .Field = &F::SatComNr},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagUInt16,    .Field = &F::QivonSatellit},
    {.Nr = 5,  .Tag = TagUInt32,    .Field = &F::QivonSendezeit},
    {.Nr = 6,  .Tag = TagUInt32,    .Field = &F::QivonSendeIntervall},
    {.Nr = 7,  .Tag = TagString,    .Field = &F::QivonPlatformID,          .In = platformIn, .Control = "MaskEditSysKomQivonPlatformID"},
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &F::QivonUTCVersatz},
    {.Nr = 9,  .Tag = TagUInt16,    .Field = &F::QivonStartPretrigger,     .Control = "SpinEditSysKomQivonPreStart"},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::QivonCustomString,        .TextIn = Trimmed},
    {.Nr = 11, .Tag = TagUInt16,    .Field = &F::QivonDevice},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::QivonProtocolTyp,         .Control = "CmbBoxSysKomQivonProtocolTyp"},
    {.Nr = 13, .Tag = TagUInt16,    .Field = &F::QivonBaudrate},
    {.Nr = 14, .Tag = TagUInt16,    .Field = &F::QivonChannel},
    {.Nr = 15, .Tag = TagUInt16,    .Field = &F::QivonInterleaver},
    {.Nr = 16, .Tag = TagUInt16,    .Field = &F::QivonPreambel},
    {.Nr = 17, .Tag = TagUInt16,    .Field = &F::QivonAlarmBaudrate},
    {.Nr = 18, .Tag = TagUInt16,    .Field = &F::QivonAlarmChannel},
    {.Nr = 19, .Tag = TagUInt16,    .Field = &F::QivonAlarmSendeIntervall},
    {.Nr = 20, .Tag = TagUInt16,    .Field = &F::QivonAlarmSendeRepeats},
    {.Nr = 21, .Tag = TagStringNul, .Field = &F::QivonAlarmCustomString,   .TextIn = Trimmed},
    {.Nr = 22, .Tag = TagUInt32,    .Field = &F::QivonSendezeitraum},
    {.Nr = 23, .Tag = TagUInt16,    .Field = &F::QivonTimeSlotLen,         .Control = "SpinEditSysKomQivonTimeSlotLen"},
    {.Nr = 24, .Tag = TagUInt16,    .Field = &F::QivonZavJuvBuild2min,     .Control = "ChkBoxSysKomQivonZavJuvBuild2min"},
    {.Nr = 25, .Tag = TagStringNul, .Field = &F::SatChanToSend,            .TextIn = Trimmed},
    {.Nr = 26, .Tag = TagStringNul, .Field = &F::QivonWMOGTSHeader,        .TextIn = Trimmed},
    {.Nr = 27, .Tag = TagUInt16,    .Field = &F::QivonOrvanta3AntennaType, .Control = "CmbBoxSysKomQivonOrvantaAntennaType"},
    {.Nr = 28, .Tag = TagStringNul, .Field = &F::QivonOrvanta3XMTROptions, .TextIn = Trimmed},
    {.Nr = 29, .Tag = TagStringNul, .Field = &F::QivonKorvoAppendOptions,  .TextIn = Trimmed},
    // Not stored, copied with the block.
    {.Field = &F::IndexNrOld},
};
// clang-format on

constexpr int SatInternational = 2;
// These match the field comments: QivonSatellit 2 is International and 5 is METEOSAT TD 16, and
// QivonDevice 4 is ZAV Juv M3.
constexpr int SatTD16 = 5;
constexpr int DevJuvM3 = 4;

// Only type 6 maps records onto fields; types 10 and 12 take the kept-record path everywhere this
// is tested.
bool stored(const F& f)
{
    return f.TypNr == TypSatelliteTransmission;
}

} // namespace

// sysKomType becomes TypNr, which alone decides whether records are decoded or kept.
TSysNIPSatComFunc::TSysNIPSatComFunc(int instanzNr, int sysKomType)
{
    Instanz = instanzNr;
    TypNr = sysKomType;
    TaskID = 9;
    HelpCtx = 245;
    IndexNr = 1;
    FrameClass = &FrameSysNIPSatComClass;
}

TParamTable<TSysNIPSatComFunc> TSysNIPSatComFunc::Params()
{
    return SatParams;
}

// KeptParams is not in the parameter table, so the base copy leaves it out; it is copied here so
// that a clone of type 10 or 12 writes the same records. If the cast yields null, nothing more is
// copied.
void TSysNIPSatComFunc::Clone()
{
    TTableBlock::Clone();
    if (auto* c = dynamic_cast<TSysNIPSatComFunc*>(CloneObj.get()))
        c->KeptParams = KeptParams;
}

// Kept records are written in the order they were read, each with its own number and data type.
void TSysNIPSatComFunc::WriteParams(TParamSink& out)
{
    if (stored(*this))
        TTableBlock::WriteParams(out);
    else
        // 10 and 12 have no encoding of their own: their records go back as read.
        for (const TKeptParam& k : KeptParams)
            out.WriteParam(k.ParamNr, k.Datentyp, k.Value);
}

// For types 10 and 12, each record is appended in arrival order; a repeated number is kept again,
// not replaced.
void TSysNIPSatComFunc::ReadParams(const TReadParam& p)
{
    if (stored(*this))
        TTableBlock::ReadParams(p);
    else
        KeptParams.append(TKeptParam{p.Nr, p.Tag, p.Raw});
}

QByteArray TSysNIPSatComFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    // With SatComNr -1 (none chosen), or with XMLPrintMode off, the result is empty.
    if (!XMLPrintMode || (SatComNr != 0 && SatComNr != 1))
        return s;
    static const char* const bauds[] = {"100", "300", "1200"};
    // Baudrate index 0, 1 or 2 gives "100", "300" or "1200"; any other value, such as 3, prints an
    // empty value.
    const QByteArray baud = QivonBaudrate >= 0 && QivonBaudrate <= 2 ? bauds[QivonBaudrate] : "";
    const QByteArray period = QByteArray::number(QivonSendezeitraum);
    const QByteArray time = SecToTimeStr24(QivonSendezeit);
    const QByteArray interval = QByteArray::number(QivonSendeIntervall);
    ParamPrintLine(s, 2, "STATIONPLATFORMID", 2, QivonPlatformID, QivonPlatformID, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMBAUDRATE", 2, baud, baud, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMDATAPERIOD", 2, period, period, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONTIME", 2, time, time, QByteArray());
    ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONINTERVAL", 2, interval, interval, QByteArray());
    // The channel list is printed only when the protocol is not 0 (custom-built).
    if (QivonProtocolTyp != 0)
        ParamPrintLine(s, 2, "STATIONPLATFORMTRANSMISSIONCHANNELS", 2, SatChanToSend, SatChanToSend,
                       QByteArray());
    return s;
}

// For type 6 only, International channel n on ZAV Juv M3 becomes TD 16 channel 2n-1, so 6 becomes
// 11 and 11 becomes 21.
void TSysNIPSatComFunc::ChannelToPage()
{
    if (stored(*this) && QivonSatellit == SatInternational && QivonDevice == DevJuvM3 && QivonChannel >= 1 &&
        QivonChannel <= 11) {
        QivonChannel = 2 * QivonChannel - 1;
        QivonSatellit = SatTD16;
    }
}

// This reverses ChannelToPage: odd TD 16 channel c from 1 to 21 becomes (c+1)/2, so 11 becomes 6
// and 21 becomes 11. Even channels and other satellites stay unchanged.
void TSysNIPSatComFunc::ChannelToStore()
{
    if (stored(*this) && QivonSatellit == SatTD16 && QivonDevice == DevJuvM3 && QivonChannel >= 1 &&
        QivonChannel <= 21 && QivonChannel % 2 == 1) {
        QivonChannel = (QivonChannel + 1) / 2;
        QivonSatellit = SatInternational;
    }
}

void RegisterSysNIPSatComFunc()
{
    // All three type numbers build the same class; the type passed in decides later whether
    // records are decoded.
    for (int typ : {TypSatelliteTransmission, TypSatelliteTransmission10, TypSatelliteTransmission12})
        RegisterFuncCreator(typ, false, [typ](int) { return std::make_unique<TSysNIPSatComFunc>(1, typ); });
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
             // If the first existing transmission is on COM1, the new one takes COM2 (1);
             // otherwise it takes COM1 (0).
             sat->SatComNr = first.contains("[COM1]") ? 1 : 0;
             kindText = sat->SatComNr == 1 ? "Satellite - METEOSAT/GOES  [COM2]"
                                           : "Satellite - METEOSAT/GOES  [COM1]";
             return sat;
         }});
}

// This is an exact linear search, and the first match wins; a value not found in the table gives
// index 8.
int SatDataPeriodIndex(int32_t seconds)
{
    for (size_t i = 0; i < QivonDataPeriodTable.size(); ++i)
        if (QivonDataPeriodTable[i].Value == seconds)
            return int(i);
    return 8;
}

// For "ABCDEF GHIJ 010203 KLMNO", index 6 is removed first; then 8 characters from index 10, which
// are original indices 11 to 18, are removed. The result is "ABCDEFGHIJKLMNO".
QByteArray WMOHeaderShown(const QByteArray& stored)
{
    if (stored.isEmpty())
        return stored;
    QByteArray s = stored;
    s.remove(6, 1);
    s.remove(10, 8);
    return s;
}

// Text that is blank after trimming is stored as empty. Otherwise the untrimmed text gets a space
// at index 6 and 8 spaces at index 11, so "ABCDEFGHIJKLMNO" becomes "ABCDEF GHIJ" followed by 8
// spaces and "KLMNO". A text shorter than 6 or 11 characters skips the matching insert.
QByteArray WMOHeaderStored(const QByteArray& shown)
{
    if (TrimBytes(shown).isEmpty())
        return QByteArray();
    QByteArray s = shown;
    if (s.size() >= 6)
        s.insert(6, ' ');
    if (s.size() >= 11)
        s.insert(11, QByteArray(8, ' '));
    return s;
}
