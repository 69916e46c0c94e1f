/*
 * Fills the values window's table from the IP loggers' ZAV-ML answers and turns the table into
 * clipboard text. ForEachChannelData cuts the ChannelData elements out one at a time, builds each
 * channel's label and value text, and hands them to a visitor. ParseLastValuesXML writes rows in
 * answer order. ParseInstValuesXML finds each channel's row through RowForChannel. Rows are
 * addressed from 1 through Row, which grows the list as needed.
 */
#include "operations/MomValues.h"

#include "common/AnsiStrings.h"
#include "common/DateUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "common/XmlText.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"
#include "operations/OP1Values.h"

#include <cmath>

namespace {

// The value text of a ZAV-ML value element: "0" with an error code above 0
// is that error.
QByteArray XmlValueText(const QByteArray& content, const TAnsiStringList& attrs)
{
    // A missing or non-numeric errorcode becomes -1, so only a parsed positive code turns the
    // content "0" into an error text; errorcode="12" with content "0" gives "Err.12".
    bool ok = false;
    int code = attrs.Values("errorcode").trimmed().toInt(&ok);
    if (!ok)
        code = -1;
    const QByteArray text = content.trimmed();
    return text == "0" && code > 0 ? OP1ErrorText(code) : text;
}

// Steps through the ChannelData elements: label, value text and time of
// the element `valueTag` inside.
template <class Visit> void ForEachChannelData(QByteArray text, const QByteArray& valueTag, Visit visit)
{
    // text is a copy taken by value, so cutting elements out of it leaves the caller's answer
    // unchanged.
    for (;;) {
        QByteArray content;
        TAnsiStringList attrs;
        const qsizetype before = text.size();
        XMLExtractTag("ChannelData", text, false, content, &attrs);
        if (text.size() == before)
            return; // no further element could be cut out
        const QByteArray id = attrs.Values("channelId");
        const QByteArray label = MomIPChannelLabel(id, DecodeNumCharRefs(attrs.Values("name")),
                                                   DecodeNumCharRefs(attrs.Values("unit")));
        QByteArray value;
        TAnsiStringList valueAttrs;
        XMLGetTag(valueTag, content, false, value, &valueAttrs);
        // The time comes from the "t" attribute of the value element, read as ISO text.
        visit(label, XmlValueText(value, valueAttrs), ISOStrToDateTime(valueAttrs.Values("t")));
    }
}

} // namespace

void TMomTable::Reset()
{
    // Reset keeps one empty row, as the field's initializer does, never zero rows.
    Rows = {TMomRow{}};
}

void TMomTable::ClearValues()
{
    for (TMomRow& row : Rows) {
        // Column 0 keeps the labels, so rows keep their channels across reads.
        row[1].clear();
        row[2].clear();
    }
}

TMomRow& TMomTable::Row(int r)
{
    // r counts from 1: Row(3) on a one-row table appends two empty rows and returns Rows[2].
    while (Rows.size() < r)
        Rows.append(TMomRow{});
    return Rows[r - 1];
}

int TMomTable::RowForChannel(const QByteArray& channel) const
{
    // Only the first four characters are compared; a label "0012 / Level [m]" finds the row whose
    // label starts with "0012". An empty key skips this search.
    const QByteArray key = channel.left(4);
    for (int i = 0; i < Rows.size() && !key.isEmpty(); ++i)
        if (Rows[i][0].startsWith(key))
            return i + 1;
    for (int i = 0; i < Rows.size(); ++i)
        if (Rows[i][0].isEmpty())
            return i + 1;
    // One past the last row; Row() appends it when asked for it.
    return int(Rows.size()) + 1;
}

QByteArray MomIPChannelLabel(const QByteArray& id, const QByteArray& name, const QByteArray& unit)
{
    QByteArray label = id + " / " + name;
    if (!unit.isEmpty())
        label += " [" + unit + "]";
    return label;
}

QByteArray MomValueCell(const QByteArray& text, double timeStamp)
{
    // "3.25" becomes ten blanks, "3.25" and two blanks (14 - 4 = 10 blanks of padding).
    QByteArray cell = PadLeftCut(text.trimmed(), 14, ' ') + "  ";
    if (timeStamp != InvalidDateTime && timeStamp >= 0) {
        // The day fraction gives the seconds of the day: a stamp ending in .75 gives 64800, shown
        // as 18:00:00. The modulo turns a fraction that rounds to 86400 into 0.
        const double fraction = timeStamp - std::floor(timeStamp);
        cell += ToAnsi(LongTimeOfDayText(int(std::lround(fraction * 86400)) % 86400));
    }
    return cell;
}

TMomStation ParseLastValuesXML(const QByteArray& answer, TMomTable& table)
{
    TMomStation station;
    XMLGetAttribute("StationData", "stationId", answer, station.Id, false);
    XMLGetAttribute("StationData", "name", answer, station.Name, false);
    // r moves on only after a value is written, so the next channel overwrites the label of a
    // channel that had no value.
    int r = 1;
    ForEachChannelData(answer, "VT", [&](const QByteArray& label, const QByteArray& value, double time) {
        table.Row(r)[0] = label;
        if (value.isEmpty())
            return;
        table.Row(r)[2] = MomValueCell(value, time);
        ++r;
    });
    return station;
}

void ParseInstValuesXML(const QByteArray& answer, TMomTable& table)
{
    ForEachChannelData(answer, "VInst", [&](const QByteArray& label, const QByteArray& value, double time) {
        if (value.isEmpty())
            return;
        // The label begins with the channel id, and RowForChannel matches on its first four
        // characters.
        TMomRow& row = table.Row(table.RowForChannel(label));
        row[0] = label;
        row[1] = MomValueCell(value, time);
    });
}

QByteArray ChannelNameFromTree(const TTreeNodes* tree, const QByteArray& station, const QByteArray& channel)
{
    const TTreeNode* first = tree ? tree->GetFirstNode() : nullptr;
    const auto* system = first ? dynamic_cast<const TSystemFunc*>(first->Data()) : nullptr;
    if (!system || system->TypNr != TypStation || system->Nr != station)
        return {};
    // Only the direct children of the station node are searched.
    for (const TTreeNode* node = first->getFirstChild(); node; node = node->getNextSibling()) {
        const auto* kanal = dynamic_cast<const TKanalFunc*>(node->Data());
        if (kanal && kanal->TypNr == TypChannel && kanal->Nr == channel)
            return kanal->Name;
    }
    return {};
}

QByteArray MomTableClipboardText(const TMomRow& header, const TMomTable& table)
{
    QByteArray text;
    auto addRow = [&text](const TMomRow& row) {
        for (const QByteArray& cell : row) {
            const QByteArray t = cell.trimmed();
            // MomValueCell separates the value from the time with two blanks, so each cell gives
            // two tab-ended columns. A cell without that gap gives its text and an empty column.
            // The time part is limited to 99 characters.
            const qsizetype gap = t.indexOf("  ");
            if (gap >= 0)
                text += t.left(gap).trimmed() + '\t' + t.mid(gap, 99).trimmed() + '\t';
            else
                text += t + "\t\t";
        }
        text += "\r\n";
    };
    addRow(header);
    for (const TMomRow& row : table.Rows)
        addRow(row);
    return text;
}
