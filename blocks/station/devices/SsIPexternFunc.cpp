/*
 * Stores the external IP input block: a device reference and up to 20 entries, each a
 * station/channel id, a virtual terminal and a validity period. In the binary file the three
 * per-entry columns are three separate NUL-terminated strings of fixed-width pieces. They hold
 * only entries whose terminal is positive and are read back by cutting the strings into pieces
 * again. In a template the device goes by name and the entries become TableEntry elements. Caption
 * builds the tree text from the terminals in use.
 */
#include "blocks/station/devices/SsIPexternFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

QByteArray terminalName(int32_t nr)
{
    // Zero-padded to two digits: 5 gives "V05", while 123 stays "V123" because rightJustified does
    // not truncate here.
    return "V" + QByteArray::number(nr).rightJustified(2, '0');
}

// The complete pieces of `width` bytes of s, at most IPexternEntries; a
// shorter rest (the file's terminating zero among them) is no entry.
QList<QByteArray> pieces(const QByteArray& s, int width)
{
    QList<QByteArray> r;
    // Example: width 4 and 9 bytes give pieces at 0 and 4, and the ninth byte is dropped; the
    // count cap keeps the index inside the fixed arrays.
    for (qsizetype p = 0; p + width <= s.size() && r.size() < IPexternEntries; p += width)
        r.append(s.mid(p, width));
    return r;
}

int32_t templateInt(const QByteArray& s)
{
    bool ok = false;
    const int32_t v = TrimBytes(s).toInt(&ok);
    // An empty or non-numeric attribute falls back to 1.
    return ok ? v : 1;
}

using namespace ConfigBin;
using F = TSsIPexternFunc;

// The entries in use, each as bytes of its own width, one after the other.
template <class Bytes> ParamVariant packed(const F& f, Bytes bytes)
{
    QByteArray s;
    // Free entries are skipped, so used entries are stored packed. Reading fills indexes from 0,
    // so a gap between used entries closes up after a round trip.
    for (int i = 0; i < IPexternEntries; ++i)
        if (f.VKlemmeNrX[size_t(i)] > 0)
            s += bytes(size_t(i));
    return ParamVariant::fromString(s);
}

// Ids blank-padded so that the following entries stay in their place;
// terminals as two bytes, validities as four, low byte first.
ParamVariant ids(const F& f)
{
    return packed(f, [&f](size_t k) {
        // Each id takes 14 bytes, the same stride takeIds cuts by.
        return PadRightCut(f.ExtMsSsNrX[k], IPexternStationLen + IPexternChannelLen, ' ');
    });
}

ParamVariant terminals(const F& f)
{
    // The terminal's low byte followed by a zero byte, so a terminal above 255 keeps only its low
    // byte.
    return packed(f, [&f](size_t k) { return QByteArray(1, char(uint8_t(f.VKlemmeNrX[k]))) + '\0'; });
}

ParamVariant validities(const F& f)
{
    return packed(f, [&f](size_t k) {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b += char(uint8_t(uint32_t(f.ValidityX[k]) >> (8 * i)));
        return b;
    });
}

void takeIds(F& f, const ParamVariant& v)
{
    f.ExtMsSsNrX.fill(QByteArray());
    QByteArray s = v.toString();
    // Trailing zeros are removed so they can neither form nor extend an id piece.
    while (s.endsWith('\0'))
        s.chop(1);
    int i = 0;
    for (const QByteArray& piece : pieces(s, IPexternStationLen + IPexternChannelLen))
        f.ExtMsSsNrX[size_t(i++)] = TrimBytes(piece);
}

void takeTerminals(F& f, const ParamVariant& v)
{
    f.VKlemmeNrX.fill(0);
    int i = 0;
    for (const QByteArray& piece : pieces(v.toString(), 2))
        f.VKlemmeNrX[size_t(i++)] = uint8_t(piece[0]);
}

void takeValidities(F& f, const ParamVariant& v)
{
    f.ValidityX.fill(0);
    int i = 0;
    for (const QByteArray& piece : pieces(v.toString(), 4)) {
        uint32_t n = 0;
        for (int b = 0; b < 4; ++b)
            n |= uint32_t(uint8_t(piece[b])) << (8 * b);
        f.ValidityX[size_t(i++)] = int32_t(n);
    }
}

// clang-format off
const TParamSpec<F> IPexternParams[] = {
    // A file names the device by its number only.
    {.Nr = 2, .Tag = TagUInt16,    .Field = &F::DeviceInstanzNr, .In = [](F& f, const ParamVariant& v) {
         f.DeviceInstanzNr = v.toInt32();
         // After a file is read, the number is the only reference the block holds.
         f.DeviceName.clear();
     }},
    {.Nr = 3, .Tag = TagUInt16,    .Field = &F::Protocol,        .Control = "CmbBoxProtocol"},
    {.Nr = 4, .Tag = TagStringNul, .Out = ids,        .In = takeIds},
    {.Nr = 5, .Tag = TagStringNul, .Out = terminals,  .In = takeTerminals},
    {.Nr = 6, .Tag = TagStringNul, .Out = validities, .In = takeValidities},
    {.Nr = 7, .Tag = TagUInt16,    .Field = &F::LagTime,         .Control = "SpinEditLagTime"},
};
// clang-format on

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

TParamTable<TSsIPexternFunc> TSsIPexternFunc::Params()
{
    return IPexternParams;
}

QByteArray TSsIPexternFunc::Caption(const QByteArray& device, bool emptyBracket) const
{
    QByteArray list;
    for (int i = 0; i < IPexternEntries; ++i) {
        // A free first entry ends the list even when later entries are used, while a free later
        // entry is only skipped. Example: terminals 0,5 give no list, and 5,0,7 give "V05,V07".
        if (VKlemmeNrX[size_t(i)] <= 0) {
            // Without a first entry the list stays empty.
            if (i == 0)
                break;
            continue;
        }
        list += (list.isEmpty() ? "" : ",") + terminalName(VKlemmeNrX[size_t(i)]);
    }
    QByteArray s = "[" + device + "]  " + TypText;
    // With emptyBracket set and no terminal listed, the caption ends in "  []".
    if (!list.isEmpty() || emptyBracket)
        s += "  [" + list + "]";
    return s;
}

void TSsIPexternFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    // The entries go into one TableEntries block stored as the module's text, and ids pass through
    // TemplateEscape because they sit inside attribute quotes.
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
    // Here the device goes by name as parameter 2, unlike the binary file, which stores the
    // instance number.
    TemplateFuncObj->WrParam3(2, ParamVariant::fromString(shownDeviceName()), 3,
                              ParamVariant::fromInt32(Protocol), 4, ParamVariant::fromInt32(LagTime));
    TemplateFuncObj->WrModulStore(entries, true, "");
}

void TSsIPexternFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    TTemplateFunc& t = *TemplateFuncObj;
    // Each RdParam gets the current value as its default, so a parameter missing from the template
    // leaves its field unchanged.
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
        // The tag is cut out of text, so an unchanged size means no TableEntry was left.
        if (text.size() == before)
            break;
        // An entry lacking any of the three attributes ends reading, and the entries read before
        // it stay.
        if (a.IndexOfName("stationChannelID") < 0 || a.IndexOfName("virtualTerminalValue") < 0 ||
            a.IndexOfName("validityPeriod") < 0)
            break;
        const auto k = size_t(i);
        ExtMsSsNrX[k] = TrimBytes(a.Values("stationChannelID"));
        VKlemmeNrX[k] = templateInt(a.Values("virtualTerminalValue"));
        ValidityX[k] = templateInt(a.Values("validityPeriod"));
    }
}
