/*
 * Holds TSystemAlarmFunc's address and group records, which live in the arrays AlarmAdressArray
 * and AlarmGroupArray that the free functions here also use, and moves them between those arrays,
 * the parameter stream and the printout. Address parameters are mapped per family through one
 * table, so reading and writing use the same numbers. Group members travel as bytes of 1-based
 * address positions and are held in memory as CRLF-separated names. AlarmGroupAdressenToNames
 * resolves bytes against the address count, so it has to run after the addresses are read. The
 * default constructor empties both arrays; the KeepBook one leaves them as they are.
 */
#include "blocks/station/SystemAlarmFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

#include <algorithm>

namespace {

// Where a field of an address record is stored on each family (0: not
// stored there). The parameters are written in the order of the family's
// numbers.
struct TAdrParam
{
    // Parameter number of the field on families where OnFamily28 holds.
    int Korvo;
    // Number used when neither OnFamily28 nor OnFamily27 holds.
    int Brixomat;
    // Number used on OnFamily27 families.
    int Zelvane;
    // Type tag the value is written with; U32 selects the unsigned writer in WriteParamsAdresse.
    uint16_t Tag;
    // Each row sets exactly one of Text and Number; a non-null Text makes reading and writing
    // treat the field as a string.
    QByteArray AlarmAdressRec::*Text;
    int32_t AlarmAdressRec::*Number;
};

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t U32 = ConfigBin::TagUInt32;
constexpr uint16_t Str = ConfigBin::TagStringNul;

// Within a column each number occurs once, so ReadParamsAdresse can stop at the first match. The
// same number can mean different fields on different families: parameter 4 sets KomWeg on a
// Brixomat but InstanzNr on a Korvo.
const TAdrParam AdrParams[] = {
    {2, 2, 2, Str, &AlarmAdressRec::Name, nullptr},
    {3, 4, 4, U16, nullptr, &AlarmAdressRec::KomWeg},
    {4, 0, 0, U16, nullptr, &AlarmAdressRec::InstanzNr},
    {5, 3, 3, Str, &AlarmAdressRec::Adresse, nullptr},
    {6, 5, 5, U16, nullptr, &AlarmAdressRec::KomArt},
    {7, 6, 6, U16, nullptr, &AlarmAdressRec::ProtTyp},
    {8, 7, 7, U16, nullptr, &AlarmAdressRec::Repeats},
    {9, 8, 8, U16, nullptr, &AlarmAdressRec::RepPause},
    {10, 9, 9, Str, &AlarmAdressRec::SMSPrefix, nullptr},
    {0, 10, 0, U16, nullptr, &AlarmAdressRec::VoiceAlarmNr},
    {0, 11, 10, U16, nullptr, &AlarmAdressRec::OnlyBackupAlarm},
    {11, 0, 0, U32, nullptr, &AlarmAdressRec::MessIntervallXch},
    {12, 0, 0, U32, nullptr, &AlarmAdressRec::StoreIntervallXch},
    {13, 0, 0, U16, nullptr, &AlarmAdressRec::IndexNr},
};

// Picks the column: OnFamily28 wins over OnFamily27, and every other family uses the Brixomat
// numbers.
int familyNr(const TAdrParam& p, const TLoggerFamily& family)
{
    if (OnFamily28(family))
        return p.Korvo;
    return OnFamily27(family) ? p.Zelvane : p.Brixomat;
}

// A record as the reader creates it, before the values read.
AlarmAdressRec readDefaults(const TLoggerFamily& family)
{
    // KomWeg and KomArt start at 0 on OnFamily28 families and at 1 and 2 elsewhere; the other
    // values do not depend on the family.
    AlarmAdressRec a;
    a.IndexNr = 1;
    a.KomWeg = OnFamily28(family) ? 0 : 1;
    a.KomArt = OnFamily28(family) ? 0 : 2;
    a.Repeats = 3;
    a.RepPause = 3;
    a.VoiceAlarmNr = 1;
    return a;
}

// Every address name followed by CRLF, in array order, so that the line index of a name is its
// address's 0-based position.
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

void printLine(QByteArray& s, int level, const QByteArray& value, const ParamVariant& label)
{
    ParamPrintLine(s, 1, "", level, value, "", label);
}

// The addresses of a Brixomat, each with the lines of its path.
void printBrixomatAddresses(QByteArray& s)
{
    // Indexed only by KomArt 0 and 1; the code below checks the range before using it.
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
            QByteArray komArt;
            if (a.KomArt == 0 || a.KomArt == 1)
                komArt = komArtTexts[a.KomArt];
            else if (a.KomArt >= 2 && a.KomArt <= 4)
                komArt = lang(6008 + a.KomArt - 2);
            printLine(s, 3, komArt, pathLabel);
            const QByteArray prot = a.ProtTyp == 0   ? QByteArray("Text")
                                    : a.ProtTyp == 1 ? lang(6012)
                                    : a.ProtTyp == 2 ? lang(6013)
                                                     : QByteArray();
            printLine(s, 3, prot, 439);
            // For KomArt above the two modem kinds, the SMS prefix takes the place of the dialling
            // repeats and pause.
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
            // KomArt is shown 1-based here, so KomArt 0 prints lang(965) followed by " 1".
            printLine(s, 3, lang(965) + " " + QByteArray::number(a.KomArt + 1),
                      lang(6053) + " (" + lang(6041) + ")");
            printLine(s, 3, a.Repeats == 0 ? lang(6041) : QByteArray("Alarm message"), 6040);
            break;
        case 6:
            printLine(s, 3, lang(6300) + " COM2", 5052);
            printLine(s, 3, a.Adresse, 6001);
            // On this path KomArt, not OnlyBackupAlarm, holds the backup flag.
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

// Delegates the field setup, then empties both record arrays, so a block built this way starts
// with no addresses and no groups.
TSystemAlarmFunc::TSystemAlarmFunc() : TSystemAlarmFunc(KeepBook{})
{
    AlarmAdressArray.clear();
    AlarmGroupArray.clear();
}

// Sets only the block's type data and leaves the records alone; Clone uses this form.
TSystemAlarmFunc::TSystemAlarmFunc(KeepBook)
{
    TypNr = TypAlarm;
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
    // Only OnFamily28 families show counts. For example, 3 addresses and 2 groups give TypText + "
    // (3/2)", and 3 addresses with no groups give "  (3)".
    if (!OnFamily28())
        return TypText;
    QByteArray c = TypText + "  (" + QByteArray::number(AlarmAdressArray.size());
    if (!AlarmGroupArray.isEmpty())
        c += "/" + QByteArray::number(AlarmGroupArray.size());
    return c + ")";
}

QByteArray TSystemAlarmFunc::XMLPrintParams()
{
    QByteArray s;
    printLine(s, 0, "", 697);
    // Addresses are printed only for OnFamily25 families; groups follow for every family.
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
            // Only a group's first member carries the label; later members print with an empty
            // one.
            printLine(s, 3, member, first ? ParamVariant(memberLabel) : ParamVariant(QByteArray()));
            first = false;
        }
    }
    return s;
}

void TSystemAlarmFunc::ReadParamsAdresse(const TReadParam& p, int Idx)
{
    // Idx is 1-based here, unlike the 0-based index of the writers; 0 or a negative value is
    // ignored.
    if (Idx < 1)
        return;
    // When the array grows to Idx, the record at Idx gets the reader defaults before any value is
    // read; a record already present keeps its values.
    if (AlarmAdressArray.size() < Idx) {
        AlarmAdressArray.resize(Idx);
        AlarmAdressArray[Idx - 1] = readDefaults(p.Family);
    }
    AlarmAdressRec& a = AlarmAdressArray[Idx - 1];
    int nr = p.Nr;
    // Both older families take 11 as the backup flag.
    if (OnFamily27(p.Family) && nr == 11)
        nr = 10;
    // The first entry whose number for this family matches wins. An unknown number changes
    // nothing, and 0 never matches because it marks a field not stored on that family.
    for (const TAdrParam& e : AdrParams) {
        if (familyNr(e, p.Family) != nr || nr == 0)
            continue;
        // A value that fails to convert leaves the field unchanged, and the loop ends either way.
        try {
            if (e.Text)
                a.*e.Text = TrimBytes(p.Value.toString());
            else
                a.*e.Number = int32_t(p.Value.toInt64());
        } catch (const ParamConversionError&) {
        }
        return;
    }
}

void TSystemAlarmFunc::ReadParamsAdrGrp(const TReadParam& p, int Idx)
{
    if (Idx < 1)
        return;
    if (AlarmGroupArray.size() < Idx)
        AlarmGroupArray.resize(Idx);
    AlarmGroupRec& g = AlarmGroupArray[Idx - 1];
    try {
        // Members are kept untrimmed because they are the position bytes that
        // AlarmGroupAdressenToNames later turns into names; number 4 is taken only on OnFamily28
        // families.
        if (p.Nr == 2)
            g.Name = TrimBytes(p.Value.toString());
        else if (p.Nr == 3)
            g.Adressen = p.Value.toString();
        else if (p.Nr == 4 && OnFamily28(p.Family))
            g.IndexNrGrp = p.Value.toInt32();
    } catch (const ParamConversionError&) {
    }
}

// Each byte b from 1 to the address count becomes the name of address b followed by CRLF; bytes of
// 0 or above the count are dropped. With three addresses, the bytes 2 and 5 leave only the second
// address's name. Only the first 255 bytes are looked at.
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
    // Idx is 0-based; outside the array the result is 0.
    return Idx >= 0 && Idx < AlarmAdressArray.size() ? AlarmAdressArray[Idx].KomWeg : 0;
}

void TSystemAlarmFunc::WriteParamsAdresse(TParamSink& out, int Idx) const
{
    if (Idx < 0 || Idx >= AlarmAdressArray.size())
        return;
    const AlarmAdressRec& a = AlarmAdressArray[Idx];
    const TLoggerFamily& family = out.Family;
    auto nrOf = [&family](const TAdrParam& p) { return familyNr(p, family); };
    // Only fields stored on this family are written, sorted so the sink gets them in ascending
    // number order. On a Brixomat the order starts Name (2), Adresse (3), KomWeg (4).
    QVector<const TAdrParam*> params;
    for (const TAdrParam& p : AdrParams)
        if (nrOf(p) != 0)
            params.append(&p);
    std::sort(params.begin(), params.end(),
              [&](const TAdrParam* x, const TAdrParam* y) { return nrOf(*x) < nrOf(*y); });
    for (const TAdrParam* p : params) {
        const auto nr = uint16_t(nrOf(*p));
        if (p->Text)
            out.WriteParam(nr, p->Tag, ParamVariant(a.*p->Text));
        else if (p->Tag == U32)
            out.WriteParam(nr, p->Tag, ParamVariant::fromUInt32(uint32_t(a.*p->Number)));
        else
            out.WriteParam(nr, p->Tag, ParamVariant(int(a.*p->Number)));
    }
}

void TSystemAlarmFunc::WriteParamsAdrGrp(TParamSink& out, int Idx) const
{
    if (Idx < 0 || Idx >= AlarmGroupArray.size())
        return;
    const AlarmGroupRec& g = AlarmGroupArray[Idx];
    out.WriteParam(2, Str, ParamVariant(g.Name));
    // Members go out as position bytes, the form ReadParamsAdrGrp reads back.
    out.WriteParam(3, Str, ParamVariant(AlarmGroupMemberBytes(g)));
    if (OnFamily28(out.Family))
        out.WriteParam(4, U16, ParamVariant(int(g.IndexNrGrp)));
}

// Stores each member's line position in addressNames plus 1, so no byte is 0 and byte b means
// AlarmAdressArray[b - 1]. A negative position adds no byte, and at most 255 bytes are built. With
// addresses A, B and C, the members C and A give the bytes 3 and 1.
QByteArray AlarmGroupMemberBytes(const AlarmGroupRec& group)
{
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

// Fills only empty InstanzName fields, from line InstanzNr - 1 of a name list chosen by KomWeg;
// addresses with a KomWeg other than 1, 2 and 5 are left as they are.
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
            const int kind = TrimBytes(a.Adresse).toInt(&isNumber);
            // The trimmed Adresse picks the list. A value that is not a number, or is
            // TypIPTransmission, takes IPTransmissionNames; 6 and 8 take their own lists; any
            // other number gives an empty list.
            const QByteArray list = !isNumber || kind == TypIPTransmission ? IPTransmissionNames
                                    : kind == 6                            ? GetSatTransNames()
                                    : kind == 8                            ? GetSTTransNames()
                                                                           : QByteArray();
            a.InstanzName = GetTextLine(list, line);
        } else if (a.KomWeg == 5) {
            // KomWeg 5 also sets InstanzName2, from line KomArt - 1 of IPTransmissionNames.
            a.InstanzName2 = GetTextLine(IPTransmissionNames, a.KomArt - 1);
            a.InstanzName = GetTextLine(IPExternDevNames, line);
        }
    }
}
