#pragma once
// The values window's table apart from the widget: channel rows with the
// instantaneous and the last stored value, filled from the IP loggers'
// ZAV-ML answers and from the block-protocol value answers, with the rules
// that put a value into its channel's row.
#include <QByteArray>
#include <QList>
#include <array>

class TTreeNodes;

// Columns: 0 channel label, 1 instantaneous value, 2 last stored value.
using TMomRow = std::array<QByteArray, 3>;

class TMomTable
{
public:
    // Data rows, row 1 first (the header row is the window's).
    QList<TMomRow> Rows{TMomRow{}};

    // One empty data row.
    void Reset();
    // Columns 1 and 2 of every row emptied.
    void ClearValues();
    // Row r (from 1), the table grown to it when needed.
    TMomRow& Row(int r);
    // The row for a channel: the first whose label begins with the
    // channel's four characters, else the first without a label, else a
    // new one. From 1.
    int RowForChannel(const QByteArray& channel) const;
};

// Label of an IP channel: id + " / " + name, and " [" + unit + "]" when
// the unit is not empty.
QByteArray MomIPChannelLabel(const QByteArray& id, const QByteArray& name, const QByteArray& unit);
// A value cell: the value text trimmed, padded on the left to 14
// characters (cut when longer), two blanks, the time of day in the user's
// time format (nothing for no time).
QByteArray MomValueCell(const QByteArray& text, double timeStamp);

// What a "lastvalues.xml" or "LASTVALUES" answer names of the station.
struct TMomStation
{
    QByteArray Id;
    QByteArray Name;
};

// Stored values: label and column 2 per channel from row 1 on; a channel
// without a value leaves its label for the next one to overwrite.
TMomStation ParseLastValuesXML(const QByteArray& answer, TMomTable& table);
// Instantaneous values into column 1 of their channel's rows; channels
// without a value are skipped.
void ParseInstValuesXML(const QByteArray& answer, TMomTable& table);

// The channel's name in the loaded configuration: only when its station
// block (the first node) has the answer's station number; else empty.
QByteArray ChannelNameFromTree(const TTreeNodes* tree, const QByteArray& station, const QByteArray& channel);

// The table as tab-separated text for a spreadsheet, header row first,
// each row ended by CR LF.
QByteArray MomTableClipboardText(const TMomRow& header, const TMomTable& table);
