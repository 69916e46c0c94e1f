#pragma once
// The value table of the linearisation and discharge pages without its
// grid: 20 rows of IN and OUT texts, the "+" and "-" rules, the normalising
// pass, and the block side of the table (lists padded with the end marker,
// template entries, printout rows). The grid (blocks/measurement/TableGrid.h)
// copies its cells in and out of TTableCells around each operation.
#include "config/ParamVariant.h"

#include <QByteArray>
#include <QVector>
#include <array>
#include <initializer_list>
#include <utility>

inline constexpr int TableRows = 20;
// Ends a stored list; never taken from the page or an import.
inline constexpr double TableEndMarker = -999999;

struct TTableCells
{
    // Rows 1..20; element 0 is the header row and stays unused.
    std::array<QByteArray, TableRows + 1> In;
    std::array<QByteArray, TableRows + 1> Out;
    bool PlusEnabled = true;
    bool MinusEnabled = true;

    void Clear();
    void UpdatePlusButton();
    // Row 1..20; other rows do nothing.
    void InsertTableRow(int row);
    void DeleteTableRow(int row);
    // Clean pass, sort, removal of equal IN values, with the warning when
    // rows were removed as equal. Returns the number of those rows.
    int NormaliseTable();
    // "-" on the current row: only a filled row, and never the last one.
    bool MinusAllowed(int row) const;
};

// A value as the table shows it: at most 5 decimals, the user's separator.
QByteArray TableValueText(double x);
// A value taken from the page or an import: the end marker becomes -999998.
double NotEndMarker(double x);

// The block side: the rows as stored lists.
// Cells to lists: the rows up to the first empty IN cell, 0 for what is no number.
void TableFromCells(const TTableCells& cells, QVector<double>& in, QVector<double>& out);
// Lists to cells: each column up to its end or its first end marker.
void TableToCells(const QVector<double>& in, const QVector<double>& out, TTableCells& cells);
// A list stored with exactly 20 singles, padded with the end marker.
ParamVariant TableListParam(const QVector<double>& v);
// A stored list up to its first end marker.
QVector<double> TableListFromParam(const ParamVariant& v);
// A table block's template: its attributes by number, the rows inside the
// TableEntries element (read back: at most 20 entries; an entry lacking
// either value ends the table).
void WriteTableTemplate(std::initializer_list<std::pair<int, ParamVariant>> attributes,
                        const QVector<double>& in, const QVector<double>& out);
// Reading it: the "no extrapolation" flag from attribute flagNr (only a
// template that asks for extrapolation allows it) and the rows.
void ReadTableTemplate(int flagNr, int32_t& noExtrapolation, QVector<double>& in, QVector<double>& out);
// Printout: the header line under label and one line per row.
void PrintTableRows(QByteArray& s, const QByteArray& label, const QByteArray& header,
                    const QVector<double>& in, const QVector<double>& out);
