/*
 * Turns the logger's two kinds of configuration answer into a TObsConfig, checks an entered
 * observed value against its channel's range, and formats that value for sending.
 * ParseObserverConfigOP1 reads the text reader's items in one pass: a small state holds whose text
 * (station, channel name or unit) the continuation items extend, and flushes it when another item
 * starts. ParseObserverConfigXML cuts each ChannelConfiguration tag off the answer in turn and
 * takes its flags from the first InstValue module. ValidateObserverEntry's result text is what
 * ObserverValueOP1 and ObserverValueIP format for sending.
 */
#include "operations/ObserverConfig.h"

#include "comm/RohDatReader.h"
#include "common/AnsiStrings.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/XmlText.h"
#include "operations/OP1Values.h"

#include <algorithm>
#include <cmath>

namespace {

// Default for StrToFloatTolDef; a parse result exactly equal to it is treated as non-numeric.
constexpr double NoNumber = -9999999;

// Only the trimmed value exactly "true" counts; "True" or "1" give false.
bool IsTrue(const TAnsiStringList& attrs, const QByteArray& name)
{
    return attrs.Values(name).trimmed() == "true";
}

} // namespace

bool ParseObserverConfigOP1(const QByteArray& answer, TObsConfig& config)
{
    // The reader is initialized before the answer is loaded; after each GetNextItem its fields
    // (KNr, KFeld, MsNr, NurPositiv, KommaPos) describe the current item.
    TRohDatReader reader;
    reader.Initialize();
    reader.LoadString(answer);

    // collect names whose text the kind-99 items that follow extend; textKind picks which of a
    // channel's texts it is.
    enum class Collect { None, Station, Channel } collect = Collect::None;
    QByteArray text;
    char textKind = ' ';
    int voltage = 0;
    bool inChannels = false;
    TObsChannelConfig* channel = nullptr;
    // Only Channels is cleared: StationNr and StationName keep earlier contents unless a station
    // item of this answer sets them.
    config.Channels.clear();

    // Flushes the collected text when a non-99 item or the end closes it. A channel name gets its
    // number appended, e.g. " Level " on channel 0012 gives "Level  /  0012"; a textKind other
    // than '0' or '1' drops the text. The station name is stored untrimmed and trimmed only for
    // LblMs.
    auto endText = [&] {
        if (collect == Collect::Station)
            config.StationName = text;
        else if (collect == Collect::Channel && channel && textKind == '0')
            channel->Name = text.trimmed() + "  /  " + channel->Nr;
        else if (collect == Collect::Channel && channel && textKind == '1')
            channel->Dim = text.trimmed();
        collect = Collect::None;
    };

    // The loop also ends at the first item without a field (KFeldDa false), not only at the end of
    // the answer.
    while (reader.GetNextItem(3) && reader.KFeldDa) {
        const int k = reader.KNr;
        const QByteArray field = reader.KFeld.ToByteArray();
        // With nothing collecting, a kind-99 item falls through and matches none of the branches
        // below, so it is ignored.
        if (k == 99 && collect != Collect::None) {
            text += field;
            continue;
        }
        endText();
        // A kind-6 item opens a channel, and from then on every item is read as a channel item.
        // Its number is characters 5 to 8 of the field; its first character, if a digit, gives the
        // flags by bits 1, 2 and 4, e.g. '3' makes the channel observable with value change; a
        // non-digit gives no flags.
        if (k == 6) {
            inChannels = true;
            channel = nullptr;
            const QByteArray nr = field.mid(5, 4).trimmed();
            if (nr.size() != 4)
                continue; // its items follow, but it gets no row
            const char c = field.isEmpty() ? '0' : field.at(0);
            const int flags = c >= '0' && c <= '9' ? c - '0' : 0;
            TObsChannelConfig row;
            row.Nr = nr;
            row.Name = nr;
            row.Observable = flags & 1;
            row.ValueChanges = flags & 2;
            row.NoMomValue = flags & 4;
            // Unipolarity and decimals start from the reader's state at this item; a later kind-10
            // or kind-20 item of the same channel overrides them.
            row.IsUnipolar = reader.NurPositiv;
            row.KommaPos = reader.KommaPos;
            config.Channels.append(row);
            // Points into Channels; it is set to null at the next kind-6 item before any further
            // append could move the list's elements.
            channel = &config.Channels.last();
            continue;
        }
        if (!inChannels) {
            if (k == 2) {
                config.StationNr = reader.MsNr;
                collect = Collect::Station;
                text.clear();
            } else if (k == 13 && field.mid(6, 3) == "011") {
                voltage = StrToIntBlanksDef(field.mid(3, 3), 0);
            }
            continue;
        }
        if (!channel)
            continue;
        if (k == 2) {
            collect = Collect::Channel;
            // The field's fourth character picks the text that follows: '0' the name, '1' the
            // unit; a shorter field gives ' ', whose text is dropped.
            textKind = field.size() >= 4 ? field.at(3) : ' ';
            text.clear();
        } else if (k == 10 || k == 20) {
            channel->IsUnipolar = reader.NurPositiv;
            channel->KommaPos = reader.KommaPos;
        }
    }
    // Flushes text still open when the items run out.
    endText();

    config.LblMs = config.StationName.trimmed() + "  /  " + config.StationNr;
    // E.g. 125 gives "12.5 V"; any comma left in the formatted number becomes a point.
    QByteArray power = FormatDecimals(voltage / 10.0, 1, '.') + " V";
    ReplaceAll(power, ",", ".");
    config.LblPower = power;
    // Success rests on the station number alone; channels without a station item still return
    // false.
    return !config.StationNr.isEmpty();
}

// Here LblMs puts the identifier before the name, the reverse of the block-protocol order, and the
// battery voltage is shown as the answer gives it.
void ParseObserverConfigXML(const QByteArray& answer, TObsConfig& config)
{
    QByteArray battery;
    XMLGetAttribute("General", "stationId", answer, config.StationNr, false);
    XMLGetAttribute("General", "name", answer, config.StationName, false);
    XMLGetAttribute("General", "batteryVoltage", answer, battery, false);
    config.LblMs = config.StationNr + "  /  " + config.StationName;
    config.LblPower = battery + " V";

    QByteArray channels;
    XMLGetTag("ChannelConfigurations", answer, false, channels);
    config.Channels.clear();
    // Each XMLExtractTag takes the found tag out of channels; when the size stays the same no tag
    // was left and the loop ends.
    for (;;) {
        QByteArray content;
        TAnsiStringList attrs;
        const qsizetype before = channels.size();
        XMLExtractTag("ChannelConfiguration", channels, false, content, &attrs);
        if (channels.size() == before)
            break;
        if (attrs.IndexOfName("channelId") < 0)
            continue;
        TObsChannelConfig row;
        row.Nr = attrs.Values("channelId");
        row.Name = DecodeNumCharRefs(attrs.Values("name")) + "  /  " + row.Nr;
        row.Dim = DecodeNumCharRefs(attrs.Values("unit"));
        // Missing or non-numeric decimals give 0.
        row.KommaPos = StrToIntBlanksDef(attrs.Values("decimals"), 0);
        // Only the first module of type InstValue sets the three flags; without one they all stay
        // false.
        for (;;) {
            QByteArray module;
            TAnsiStringList moduleAttrs;
            const qsizetype left = content.size();
            XMLExtractTag("Module", content, false, module, &moduleAttrs);
            if (content.size() == left)
                break;
            if (moduleAttrs.Values("type") != "InstValue")
                continue;
            QByteArray inst;
            TAnsiStringList instAttrs;
            XMLGetTag("InstValue", module, false, inst, &instAttrs);
            row.Observable = IsTrue(instAttrs, "observerEnabled");
            row.ValueChanges = IsTrue(instAttrs, "adjustValue");
            row.NoMomValue = IsTrue(instAttrs, "suppressInstValue");
            break;
        }
        config.Channels.append(row);
    }
}

TObsEntryCheck ValidateObserverEntry(const QByteArray& text, int kommaPos, bool unipolar)
{
    TObsEntryCheck check;
    check.Text = text;
    if (text.isEmpty())
        return check;
    const int d = std::clamp(kommaPos, 0, 5);
    const double p = std::pow(10.0, d);
    const double c = StrToFloatTolDef(text.trimmed(), NoNumber);
    // A non-numeric entry stays Valid but its text is cleared, so the edit ends up empty.
    if (c == NoNumber) {
        check.Text.clear();
        return check;
    }
    const double lower = unipolar ? 0 : -32750 / p;
    const double upper = unipolar ? 65519 / p : 32767 / p;
    // Out of range: Valid is false, Text keeps the entry as typed, and Message is the value with
    // five decimals plus the below- or above-range text of the bound that was crossed.
    if (c < lower || c > upper) {
        check.Valid = false;
        check.Message = QString::fromLatin1(FloatToStrDec(5, c)) + u' ' + LangText(c < lower ? 6521 : 6522);
        return check;
    }
    // A valid value is rewritten with exactly d decimals, the form ObserverValueOP1 counts units
    // of the last decimal from.
    check.Text = FormatDecimals(c, d, DecimalSeparator);
    return check;
}

// Removes one point and one comma, the sign and the leading zeros, then pads to five digits; e.g.
// "-3.50" leaves "350" and gives "-00350".
QByteArray ObserverValueOP1(const QByteArray& text)
{
    QByteArray digits = text.trimmed();
    const qsizetype dot = digits.indexOf('.');
    if (dot >= 0)
        digits.remove(dot, 1);
    const qsizetype comma = digits.indexOf(',');
    if (comma >= 0)
        digits.remove(comma, 1);
    const bool negative = digits.startsWith('-');
    if (negative)
        digits.remove(0, 1);
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == '0')
        ++zeros;
    digits.remove(0, zeros);
    return (negative ? "-" : "+") + PadLeftCut(digits, 5, '0');
}

// Only the first comma becomes a point; apart from trimming the text is unchanged.
QByteArray ObserverValueIP(const QByteArray& text)
{
    QByteArray value = text.trimmed();
    const qsizetype comma = value.indexOf(',');
    if (comma >= 0)
        value[comma] = '.';
    return value;
}
