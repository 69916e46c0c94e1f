/*
 * Reads, writes and prints the alarm block's address and group records through per-family
 * parameter tables. It also converts group member lists between stored address positions and
 * names. The records live in AlarmAdressArray and AlarmGroupArray, which the block and its copies
 * share. Only the default constructor clears them. A group's Adressen holds position bytes right
 * after reading; AlarmGroupAdressenToNames turns them into CRLF name lines once the addresses are
 * read. On writing, AlarmGroupMemberBytes turns the names back into positions.
 */
#include "blocks/station/alarms/SystemAlarmFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/TableBlock.h"

namespace {

using namespace ConfigBin;
using A = AlarmAdressRec;

// The Korvo's intervals are unsigned.
template <int32_t A::*M> constexpr TParamSpec<A> u32(uint16_t nr)
{
    // Out shows the field as unsigned, and In narrows the 64-bit value back to int32, so -1 is
    // written as 4294967295 and read back as -1.
    return {.Nr = nr,
            .Tag = TagUInt32,
            .Out = [](const A& a) { return ParamVariant::fromUInt32(uint32_t(a.*M)); },
            .In = [](A& a, const ParamVariant& v) { a.*M = int32_t(v.toInt64()); }};
}

// An address record on each family, in the order of its numbers.
// clang-format off
const TParamSpec<A> KorvoAdrParams[] = {
    {.Nr = 2,  .Tag = TagStringNul, .Field = &A::Name,            .TextIn = TTextIn::Trimmed},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &A::KomWeg},
    {.Nr = 4,  .Tag = TagUInt16,    .Field = &A::InstanzNr},
    {.Nr = 5,  .Tag = TagStringNul, .Field = &A::Adresse,         .TextIn = TTextIn::Trimmed},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &A::KomArt},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &A::ProtTyp},
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &A::Repeats},
    {.Nr = 9,  .Tag = TagUInt16,    .Field = &A::RepPause},
    {.Nr = 10, .Tag = TagStringNul, .Field = &A::SMSPrefix,       .TextIn = TTextIn::Trimmed},
    u32<&A::MessIntervallXch>(11),
    u32<&A::StoreIntervallXch>(12),
    {.Nr = 13, .Tag = TagUInt16,    .Field = &A::IndexNr},
};

// The Brixomat layout is numbered 2 to 11; the Zelvane table reuses its first eight entries
// (numbers 2 to 9).
const TParamSpec<A> BrixomatAdrParams[] = {
    {.Nr = 2,  .Tag = TagStringNul, .Field = &A::Name,            .TextIn = TTextIn::Trimmed},
    {.Nr = 3,  .Tag = TagStringNul, .Field = &A::Adresse,         .TextIn = TTextIn::Trimmed},
    {.Nr = 4,  .Tag = TagUInt16,    .Field = &A::KomWeg},
    {.Nr = 5,  .Tag = TagUInt16,    .Field = &A::KomArt},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &A::ProtTyp},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &A::Repeats},
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &A::RepPause},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &A::SMSPrefix,       .TextIn = TTextIn::Trimmed},
    {.Nr = 10, .Tag = TagUInt16,    .Field = &A::VoiceAlarmNr},
    {.Nr = 11, .Tag = TagUInt16,    .Field = &A::OnlyBackupAlarm},
};

// The Zelvane's backup flag takes the place of the Brixomat's voice alarm.
const TParamSpec<A> ZelvaneBackup[] = {
    {.Nr = 10, .Tag = TagUInt16,    .Field = &A::OnlyBackupAlarm},
};

// A group stores its members as their positions among the addresses.
using G = AlarmGroupRec;
// Adressen is written as position bytes through Out, not as the edited name lines; IndexNrGrp is
// only exchanged on family 28.
const TParamSpec<G> GroupParams[] = {
    {.Nr = 2, .Tag = TagStringNul, .Field = &G::Name,       .TextIn = TTextIn::Trimmed},
    {.Nr = 3, .Tag = TagStringNul, .Field = &G::Adressen,   .Out = [](const G& g) { return ParamVariant(AlarmGroupMemberBytes(g)); }},
    {.Nr = 4, .Tag = TagUInt16,    .Field = &G::IndexNrGrp, .When = OnFamily28},
};
// clang-format on

TParamTable<A> adrParams(const TLoggerFamily& family)
{
    // Korvo keeps its own numbering; the other two families share the Brixomat layout up to number
    // 9.
    if (OnFamily28(family))
        return KorvoAdrParams;
    // Built once on first use: the Brixomat entries 2 to 9 plus the backup flag at 10, so a
    // Zelvane has no voice alarm number.
    static const std::vector<TParamSpec<A>> zelvane =
        JoinedParamTables<A>({TParamTable<A>(BrixomatAdrParams).first(8), ZelvaneBackup});
    // Any family that is neither 28 nor 27 gets the full Brixomat table.
    return OnFamily27(family) ? TParamTable<A>(zelvane) : TParamTable<A>(BrixomatAdrParams);
}

// One CRLF-ended line per address in array order, so a name's line index equals its address
// position.
QByteArray addressNames()
{
    QByteArray names;
    for (const AlarmAdressRec& a : AlarmAdressArray)
        names += a.Name + "\r\n";
    return names;
}

QByteArray lang(int id)
{
    return ToAnsi(LangText(id));
}

// Fixes the column at 1 and leaves the unit texts empty.
void printLine(QByteArray& s, int level, const QByteArray& value, const ParamVariant& label)
{
    ParamPrintLine(s, 1, "", level, value, "", label);
}

// The addresses of a Brixomat, each with the lines of its path.
void printBrixomatAddresses(QByteArray& s)
{
    static const char* const komArtTexts[] = {"Modem passive", "Modem active"};
    const QByteArray pathLabel = "Communication path / Switching output";
    const auto backupText = [](int32_t v) {
        return QByteArray(v == 0 ? "this always" : "only alternatively");
    };
    const auto dialling = [](const AlarmAdressRec& a) {
        return QByteArray::number(a.Repeats) + " / " + QByteArray::number(a.RepPause);
    };
    printLine(s, 1, "", 6000);
    for (const AlarmAdressRec& a : AlarmAdressArray) {
        printLine(s, 2, a.Name, 500);
        switch (a.KomWeg) {
        case 0:
            printLine(s, 3, lang(5950), pathLabel);
            printLine(s, 3, a.KomArt == 0 ? "V 1-2" : "V 3-4", 6003);
            printLine(s, 3, QByteArray::number(a.ProtTyp), 6004);
            break;
        case 1:
        case 4: {
            printLine(s, 3, lang(5065), 5052);
            printLine(s, 3, a.Adresse, 6001);
            // The text array is indexed only for 0 or 1; kinds 2 to 4 map to texts 6008 to 6010 (3
            // gives 6009), and any other kind prints empty.
            const QByteArray komArt = a.KomArt == 0 || a.KomArt == 1   ? QByteArray(komArtTexts[a.KomArt])
                                      : a.KomArt >= 2 && a.KomArt <= 4 ? lang(6008 + a.KomArt - 2)
                                                                       : QByteArray();
            printLine(s, 3, komArt, pathLabel);
            const QByteArray prot = a.ProtTyp == 0   ? QByteArray("Text")
                                    : a.ProtTyp == 1 ? lang(6012)
                                    : a.ProtTyp == 2 ? lang(6013)
                                                     : QByteArray();
            printLine(s, 3, prot, 439);
            // Kinds above 1 send by SMS and print the prefix; the modem kinds print repeats and
            // pause instead, such as "3 / 3".
            if (a.KomArt > 1)
                printLine(s, 3, a.SMSPrefix, 6018);
            else
                printLine(s, 3, dialling(a), 5561);
            printLine(s, 3, backupText(a.OnlyBackupAlarm), 6035);
            break;
        }
        case 2:
            printLine(s, 3, "METEOSAT/GOES", pathLabel);
            break;
        case 3:
        case 5:
            printLine(s, 3, lang(6050), pathLabel);
            // The stored kind is zero-based, so kind 0 prints as number 1.
            printLine(s, 3, lang(965) + " " + QByteArray::number(a.KomArt + 1),
                      lang(6053) + " (" + lang(6041) + ")");
            printLine(s, 3, a.Repeats == 0 ? lang(6041) : QByteArray("Alarm message"), 6040);
            break;
        case 6:
            printLine(s, 3, lang(6300) + " COM2", 5052);
            printLine(s, 3, a.Adresse, 6001);
            // On this path KomArt carries the backup flag, not a kind.
            printLine(s, 3, backupText(a.KomArt), 6035);
            if (!a.SMSPrefix.isEmpty())
                printLine(s, 3, a.SMSPrefix, 6038);
            printLine(s, 3, dialling(a), 5561);
            printLine(s, 3, QByteArray::number(a.VoiceAlarmNr), lang(6307) + ": " + lang(5006));
            break;
        default:
            break; // the GPRS paths have no further line
        }
    }
}

} // namespace

// A new block starts with both record arrays empty; the KeepBook constructor leaves them
// untouched.
TSystemAlarmFunc::TSystemAlarmFunc() : TSystemAlarmFunc(KeepBook{})
{
    AlarmAdressArray.clear();
    AlarmGroupArray.clear();
}

TSystemAlarmFunc::TSystemAlarmFunc(KeepBook)
{
    TypNr = TypAlarm;
    // Korvo (family 28) shows a different type text.
    TypText = lang(OnFamily28() ? 6912 : 697);
    TaskID = 9;
    HelpCtx = 270;
    FrameClass = &FrameAlarmMngClass;
}

void TSystemAlarmFunc::Clone()
{
    // The records are not the block's: a copy must leave them as they are.
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemAlarmFunc>(KeepBook{});
    TFuncObj::Clone();
}

QByteArray TSystemAlarmFunc::Caption() const
{
    if (!OnFamily28())
        return TypText;
    // On Korvo the counts follow the type text, for example 3 addresses and 2 groups give "
    // (3/2)", and no groups give "  (3)".
    QByteArray c = TypText + "  (" + QByteArray::number(AlarmAdressArray.size());
    if (!AlarmGroupArray.isEmpty())
        c += "/" + QByteArray::number(AlarmGroupArray.size());
    return c + ")";
}

QByteArray TSystemAlarmFunc::XMLPrintParams(const TPrintContext&)
{
    QByteArray s;
    printLine(s, 0, "", 697);
    // Address lines are printed only on family 25.
    if (OnFamily25() && !AlarmAdressArray.isEmpty())
        printBrixomatAddresses(s);
    if (AlarmGroupArray.isEmpty())
        return s;
    const int memberLabel = OnFamily28() ? 6900 : 6000;
    printLine(s, 1, "", OnFamily28() ? 6903 : 6000);
    for (const AlarmGroupRec& g : AlarmGroupArray) {
        printLine(s, 2, g.Name, 500);
        bool first = true;
        for (const QByteArray& member : SplitTextLines(g.Adressen)) {
            // Only a group's first member carries the label; the following members print with an
            // empty one.
            printLine(s, 3, member, first ? ParamVariant(memberLabel) : ParamVariant(QByteArray()));
            first = false;
        }
    }
    return s;
}

void TSystemAlarmFunc::ReadParamsAdresse(const TReadParam& p, int Idx)
{
    // Idx counts from 1 here, while the write methods count from 0.
    if (Idx < 1)
        return;
    if (AlarmAdressArray.size() < Idx) {
        // Growing fills the gap with default records, and only the record at Idx gets
        // NewAlarmAddress's values: size 1 and Idx 3 leave record 2 default and make record 3 new.
        AlarmAdressArray.resize(Idx);
        AlarmAdressArray[Idx - 1] = NewAlarmAddress(OnFamily28(p.Family), 1);
    }
    // Both older families take 11 as the backup flag.
    TReadParam q = p;
    // The Zelvane table keeps the flag at 10, so its 11 is moved there; on Brixomat 11 already
    // matches.
    if (OnFamily27(p.Family) && q.Nr == 11)
        q.Nr = 10;
    // A value that cannot be converted is dropped here, so it never reaches the caller.
    try {
        ReadParamTable(q, AlarmAdressArray[Idx - 1], adrParams(p.Family));
    } catch (const ParamConversionError&) {
    }
}

void TSystemAlarmFunc::ReadParamsAdrGrp(const TReadParam& p, int Idx)
{
    if (Idx < 1)
        return;
    // Gaps are filled with default groups, as with the addresses.
    if (AlarmGroupArray.size() < Idx)
        AlarmGroupArray.resize(Idx);
    try {
        ReadParamTable(p, AlarmGroupArray[Idx - 1], GroupParams);
    } catch (const ParamConversionError&) {
    }
}

// Run only after all addresses are read, because a position beyond the current count is dropped.
// With 3 addresses, the bytes 2, 0, 5 give just the second address's name.
void TSystemAlarmFunc::AlarmGroupAdressenToNames()
{
    const int count = int(AlarmAdressArray.size());
    for (AlarmGroupRec& g : AlarmGroupArray) {
        const QByteArray bytes = g.Adressen.left(255);
        g.Adressen.clear();
        for (char c : bytes) {
            const int b = static_cast<unsigned char>(c);
            if (b != 0 && b <= count)
                g.Adressen += AlarmAdressArray[b - 1].Name + "\r\n";
        }
    }
}

int TSystemAlarmFunc::AlarmAdressCount() const
{
    return int(AlarmAdressArray.size());
}

int TSystemAlarmFunc::AlarmGroupCount() const
{
    return int(AlarmGroupArray.size());
}

int32_t TSystemAlarmFunc::AdresseKomWeg(int Idx) const
{
    // Out-of-range indexes give path 0 instead of failing.
    return Idx >= 0 && Idx < AlarmAdressArray.size() ? AlarmAdressArray[Idx].KomWeg : 0;
}

void TSystemAlarmFunc::WriteParamsAdresse(TParamSink& out, int Idx) const
{
    // An index outside the array writes nothing.
    if (Idx >= 0 && Idx < AlarmAdressArray.size())
        WriteParamTable(out, AlarmAdressArray[Idx], adrParams(out.Family));
}

void TSystemAlarmFunc::WriteParamsAdrGrp(TParamSink& out, int Idx) const
{
    if (Idx >= 0 && Idx < AlarmGroupArray.size())
        WriteParamTable(out, AlarmGroupArray[Idx], GroupParams);
}

AlarmAdressRec NewAlarmAddress(bool korvo, int32_t indexNr)
{
    AlarmAdressRec a;
    a.IndexNr = indexNr;
    // Korvo starts on path 0 with kind 0; the older families start on path 1 with SMS kind 2.
    a.KomWeg = korvo ? 0 : 1;
    a.KomArt = korvo ? 0 : 2;
    a.Repeats = 3;
    a.RepPause = 3;
    a.VoiceAlarmNr = 1;
    return a;
}

QByteArray AlarmGroupMemberBytes(const AlarmGroupRec& group)
{
    // Inverse of AlarmGroupAdressenToNames. A member found at line p becomes byte p+1, so the
    // third address gives 3. Names not among the addresses are skipped, and the result stops at
    // 255 bytes.
    const QByteArray names = addressNames();
    QByteArray bytes;
    for (const QByteArray& member : SplitTextLines(group.Adressen)) {
        if (bytes.size() >= 255)
            break;
        const int p = TextLineIndex(names, member);
        // A member beyond the 255th address has no byte; the check reports it.
        if (p >= 0 && p < 255)
            bytes += char(p + 1);
    }
    return bytes;
}

void RestoreAlarmInstanzNames()
{
    for (AlarmAdressRec& a : AlarmAdressArray) {
        if (!a.InstanzName.isEmpty())
            continue;
        const int line = a.InstanzNr - 1;
        if (a.KomWeg == 1) {
            a.InstanzName = GetTextLine(IPDeviceNames, line);
        } else if (a.KomWeg == 2) {
            bool isNumber = false;
            // On path 2 Adresse holds the transmission kind: text that is not a number, or the IP
            // kind, selects the IP list, 6 the satellite list and 8 the ST list. Any other kind
            // gives an empty name.
            const int kind = TrimBytes(a.Adresse).toInt(&isNumber);
            const QByteArray list = !isNumber || kind == TypIPTransmission ? IPTransmissionNames
                                    : kind == 6                            ? GetSatTransNames()
                                    : kind == 8                            ? GetSTTransNames()
                                                                           : QByteArray();
            a.InstanzName = GetTextLine(list, line);
        } else if (a.KomWeg == 5) {
            // Path 5 also names the IP transmission, taking line KomArt-1 of its list.
            a.InstanzName2 = GetTextLine(IPTransmissionNames, a.KomArt - 1);
            a.InstanzName = GetTextLine(IPExternDevNames, line);
        }
    }
}
