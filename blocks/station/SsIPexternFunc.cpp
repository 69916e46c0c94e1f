/*
 * Implements the external IP sensor block: a device, a protocol, a lag time and up to
 * IPexternEntries entries of station and channel ID, virtual terminal and validity, an entry being
 * used while its terminal is above 0. WriteParams packs the used entries into three strings of
 * fixed-width pieces, and ReadParams cuts them apart by the same widths. Templates carry the
 * entries as TableEntry tags, which ReadTemplate reads until a tag is missing or incomplete.
 */
#include "blocks/station/SsIPexternFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t Str = ConfigBin::TagStringNul;

QByteArray terminalName(int32_t nr)
{
    // Terminal 5 gives "V05", 123 gives "V123".
    return "V" + QByteArray::number(nr).rightJustified(2, '0');
}

// The complete pieces of `width` bytes of s, at most IPexternEntries; a
// shorter rest (the file's terminating zero among them) is no entry.
QList<QByteArray> pieces(const QByteArray& s, int width)
{
    QList<QByteArray> r;
    // Width 4 on 10 bytes yields the pieces at 0 and 4; the last 2 bytes are dropped.
    for (qsizetype p = 0; p + width <= s.size() && r.size() < IPexternEntries; p += width)
        r.append(s.mid(p, width));
    return r;
}

int32_t templateInt(const QByteArray& s)
{
    bool ok = false;
    const int32_t v = TrimBytes(s).toInt(&ok);
    // Text that is no number, an empty value among it, gives 1.
    return ok ? v : 1;
}

} // namespace

void TSsIPexternFields::ClearEntries()
{
    ExtMsSsNrX.fill(QByteArray());
    VKlemmeNrX.fill(0);
    ValidityX.fill(0);
}

int TSsIPexternFields::UsedEntries() const
{
    int n = 0;
    // Counts used entries wherever they stand, not only the leading ones.
    for (int32_t t : VKlemmeNrX)
        if (t > 0)
            ++n;
    return n;
}

TSsIPexternFunc::TSsIPexternFunc()
{
    TypNr = TypIPSensorExternal;
    TaskID = 2;
    TypText = ToAnsi(LangText(7313));
    FrameClass = &FrameSsIPexternClass;
}

void TSsIPexternFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsIPexternFunc>();
    TSensorFunc::Clone();
    // The entry arrays and the other TSsIPexternFields members are copied into the clone through
    // that base.
    if (auto* c = dynamic_cast<TSsIPexternFunc*>(CloneObj.get()))
        static_cast<TSsIPexternFields&>(*c) = *this;
}

QByteArray TSsIPexternFunc::Caption(const QByteArray& device, bool emptyBracket) const
{
    QByteArray list;
    for (int i = 0; i < IPexternEntries; ++i) {
        // Only an unused first entry empties the list; terminals {3, 0, 7} give "V03,V07",
        // terminals {0, 3} none.
        if (VKlemmeNrX[size_t(i)] <= 0) {
            // Without a first entry the list stays empty.
            if (i == 0)
                break;
            continue;
        }
        list += (list.isEmpty() ? "" : ",") + terminalName(VKlemmeNrX[size_t(i)]);
    }
    QByteArray s = "[" + device + "]  " + TypText;
    // With emptyBracket an empty list still shows as "  []".
    if (!list.isEmpty() || emptyBracket)
        s += "  [" + list + "]";
    return s;
}

void TSsIPexternFunc::WriteParams(TParamSink& out)
{
    QByteArray ids;
    QByteArray terminals;
    QByteArray validities;
    for (int i = 0; i < IPexternEntries; ++i) {
        const auto k = size_t(i);
        // Unused entries are skipped, so the written lists close up: with entry 2 unused, entry 3
        // reads back as entry 2.
        if (VKlemmeNrX[k] <= 0)
            continue;
        // Blank-padded so that the following entries stay in their place.
        ids += PadRightCut(ExtMsSsNrX[k], IPexternStationLen + IPexternChannelLen, ' ');
        // Two bytes per entry, the terminal's low byte followed by a zero.
        terminals += char(uint8_t(VKlemmeNrX[k]));
        terminals += '\0';
        // Four bytes, least significant first: 300 gives 2C 01 00 00.
        const auto v = uint32_t(ValidityX[k]);
        for (int b = 0; b < 4; ++b)
            validities += char(uint8_t(v >> (8 * b)));
    }
    out.WriteParam(2, U16, ParamVariant::fromInt32(DeviceInstanzNr));
    out.WriteParam(3, U16, ParamVariant::fromInt32(Protocol));
    out.WriteParam(4, Str, ParamVariant::fromString(ids));
    out.WriteParam(5, Str, ParamVariant::fromString(terminals));
    out.WriteParam(6, Str, ParamVariant::fromString(validities));
    out.WriteParam(7, U16, ParamVariant::fromInt32(LagTime));
}

void TSsIPexternFunc::ReadParams(const TReadParam& p)
{
    switch (p.Nr) {
    case 2:
        DeviceInstanzNr = p.Value.toInt32();
        // A read number replaces the name, which the page or the resolution must supply again.
        DeviceName.clear();
        break;
    case 3:
        Protocol = p.Value.toInt32();
        break;
    case 4: {
        ExtMsSsNrX.fill(QByteArray());
        QByteArray s = p.Value.toString();
        // Trailing zeros are chopped before the ID pieces are cut; the blank padding inside them
        // is trimmed per piece.
        while (s.endsWith('\0'))
            s.chop(1);
        int i = 0;
        for (const QByteArray& piece : pieces(s, IPexternStationLen + IPexternChannelLen))
            ExtMsSsNrX[size_t(i++)] = TrimBytes(piece);
        break;
    }
    case 5: {
        VKlemmeNrX.fill(0);
        int i = 0;
        // Only the first byte of each two-byte piece is the terminal.
        for (const QByteArray& piece : pieces(p.Value.toString(), 2))
            VKlemmeNrX[size_t(i++)] = uint8_t(piece[0]);
        break;
    }
    case 6: {
        ValidityX.fill(0);
        int i = 0;
        for (const QByteArray& piece : pieces(p.Value.toString(), 4)) {
            uint32_t v = 0;
            for (int b = 0; b < 4; ++b)
                v |= uint32_t(uint8_t(piece[b])) << (8 * b);
            ValidityX[size_t(i++)] = int32_t(v);
        }
        break;
    }
    case 7:
        LagTime = p.Value.toInt32();
        break;
    default:
        break;
    }
}

QByteArray TSsIPexternFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 1, "", "", TypText);
    return s;
}

void TSsIPexternFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    QByteArray entries = " <TableEntries>\r\n";
    for (int i = 0; i < IPexternEntries; ++i) {
        const auto k = size_t(i);
        if (VKlemmeNrX[k] <= 0)
            continue;
        entries += "  <TableEntry stationChannelID=\"" + TemplateEscape(ExtMsSsNrX[k]) +
                   "\" virtualTerminalValue=\"" + QByteArray::number(VKlemmeNrX[k]) + "\" validityPeriod=\"" +
                   QByteArray::number(ValidityX[k]) + "\" />\r\n";
    }
    entries += " </TableEntries>\r\n";
    TemplateFuncObj->WrModulStart("", true);
    // Template parameters 2 to 4 are device name, protocol and lag time, numbered unlike the
    // binary parameters.
    TemplateFuncObj->WrParam3(2, ParamVariant::fromString(shownDeviceName()), 3,
                              ParamVariant::fromInt32(Protocol), 4, ParamVariant::fromInt32(LagTime));
    TemplateFuncObj->WrModulStore(entries, true, "");
}

void TSsIPexternFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    DeviceName = t.RdParam(2, ParamVariant::fromString(DeviceName)).toString();
    Protocol = t.RdParam(3, ParamVariant::fromInt32(Protocol)).toInt32();
    LagTime = t.RdParam(4, ParamVariant::fromInt32(LagTime)).toInt32();
    // A template's list replaces the whole list, never mixes with the old one.
    ClearEntries();
    QByteArray text = t.ModuleValue;
    TAnsiStringList a;
    for (int i = 0; i < IPexternEntries; ++i) {
        const qsizetype before = text.size();
        t.XMLExtractAndRemoveTag("TableEntry", text, false, &a);
        // The extraction removes the tag it finds, so an unchanged text means no further tag.
        if (text.size() == before)
            break;
        // An entry missing any of the three attributes ends the reading; the entries after it are
        // lost.
        if (a.IndexOfName("stationChannelID") < 0 || a.IndexOfName("virtualTerminalValue") < 0 ||
            a.IndexOfName("validityPeriod") < 0)
            break;
        const auto k = size_t(i);
        ExtMsSsNrX[k] = TrimBytes(a.Values("stationChannelID"));
        VKlemmeNrX[k] = templateInt(a.Values("virtualTerminalValue"));
        ValidityX[k] = templateInt(a.Values("validityPeriod"));
    }
}
