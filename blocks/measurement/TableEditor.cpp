/*
 * Implements the rules of the 20-row value table on text cells, without any widget, and converts
 * between those cells and the block's stored lists. NormaliseTable re-formats every cell, drops
 * rows that hold no number, sorts by IN and removes rows with equal IN. Insert and delete shift
 * rows inside the fixed 20-row arrays, and the "+" and "-" flags say when these are allowed. On
 * the block side, lists end at the end marker and are padded with it to 20 singles. Template I/O
 * reads and writes TableEntry elements, and printout writes one line per row.
 */
#include "blocks/measurement/TableEditor.h"

#include "common/AnsiStrings.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "config/FuncObj.h"
#include "config/TemplateFunc.h"

#include <utility>

namespace {

// What a cell holds when it holds no number: such a row is dropped.
constexpr double NoNumber = -9999999;

// Sorts in ascending order and repeats every swap on out, so each OUT stays with its IN. This is
// Hoare partitioning around the middle element, which is not stable.
void quickSort(QVector<double>& in, QVector<double>& out, int lo, int hi)
{
    int i = lo;
    int j = hi;
    const double pivot = in[(lo + hi) / 2];
    do {
        while (in[i] < pivot)
            ++i;
        while (in[j] > pivot)
            --j;
        if (i <= j) {
            std::swap(in[i], in[j]);
            std::swap(out[i], out[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    // Each half recurses only when it has two or more elements.
    if (lo < j)
        quickSort(in, out, lo, j);
    if (i < hi)
        quickSort(in, out, i, hi);
}

QByteArray templateFloat(double x)
{
    return TTemplateFunc::VariantToXMLStr(ParamVariant::fromDouble(x));
}

// Ascending by IN, each OUT with its IN; equal IN values end in the order
// this quicksort leaves them, which decides the row the equal-values pass keeps.
void SortTableRows(QVector<double>& in, QVector<double>& out)
{
    if (in.size() > 1 && out.size() == in.size())
        quickSort(in, out, 0, int(in.size()) - 1);
}

// Rows stop at the first end marker; an IN without a matching OUT is written with outValue 0.
QByteArray TableTemplateEntries(const QVector<double>& in, const QVector<double>& out)
{
    QByteArray s = " <TableEntries>\r\n";
    for (int i = 0; i < in.size() && in[i] != TableEndMarker; ++i)
        s += "  <TableEntry inValue=\"" + templateFloat(in[i]) + "\" outValue=\"" +
             templateFloat(i < out.size() ? out[i] : 0) + "\" />\r\n";
    return s + " </TableEntries>\r\n";
}

void TableFromTemplate(const QByteArray& moduleValue, QVector<double>& in, QVector<double>& out)
{
    in.clear();
    out.clear();
    // The text is upper-cased first, so tag and attribute names match in any case.
    QByteArray text = AnsiUpperCase(moduleValue);
    TAnsiStringList attributes;
    while (in.size() < TableRows) {
        const qsizetype before = text.size();
        TemplateFuncObj->XMLExtractAndRemoveTag("TABLEENTRY", text, true, &attributes);
        // The loop ends when no tag was removed (no entries left), after 20 rows, or at an entry
        // that lacks INVALUE or OUTVALUE.
        if (text.size() == before)
            break;
        const QByteArray inText = attributes.Values("INVALUE");
        const QByteArray outText = attributes.Values("OUTVALUE");
        if (inText.isEmpty() || outText.isEmpty())
            break;
        in.append(StrToFloatTol(inText));
        out.append(StrToFloatTol(outText));
    }
}

} // namespace

QByteArray TableValueText(double x)
{
    return FloatToStrDec(5, x);
}

double NotEndMarker(double x)
{
    // Moves a real -999999 off the end marker, so that the value cannot end a stored list early.
    return x == TableEndMarker ? -999998 : x;
}

void TTableCells::Clear()
{
    for (int r = 1; r <= TableRows; ++r) {
        In[r].clear();
        Out[r].clear();
    }
}

void TTableCells::UpdatePlusButton()
{
    // Inserting pushes row 20 out, so "+" is allowed only while row 20 is empty.
    PlusEnabled = In[TableRows].isEmpty();
}

void TTableCells::InsertTableRow(int row)
{
    if (row < 1 || row > TableRows)
        return;
    // Copies from the bottom up; the old row 20 is overwritten and lost.
    for (int r = TableRows; r > row; --r) {
        In[r] = In[r - 1];
        Out[r] = Out[r - 1];
    }
    In[row].clear();
    Out[row].clear();
    UpdatePlusButton();
    // Stays off until NormaliseTable turns it back on.
    MinusEnabled = false;
}

void TTableCells::DeleteTableRow(int row)
{
    if (row < 1 || row > TableRows)
        return;
    for (int r = row; r < TableRows; ++r) {
        In[r] = In[r + 1];
        Out[r] = Out[r + 1];
    }
    In[TableRows].clear();
    Out[TableRows].clear();
    UpdatePlusButton();
}

bool TTableCells::MinusAllowed(int row) const
{
    // Row 2 must be filled, so "-" can never empty the table down to no rows.
    return row >= 1 && row <= TableRows && !In[row].isEmpty() && !In[2].isEmpty();
}

int TTableCells::NormaliseTable()
{
    // Clean pass: every value re-formatted, rows without a numeric IN dropped.
    int removed = 0;
    for (int r = 1; r <= TableRows;) {
        // Rounds through float so that the text shows what a single-precision stored list keeps.
        // Empty cells also parse as NoNumber.
        double in = double(float(StrToFloatTolDef(In[r], NoNumber)));
        if (in == TableEndMarker)
            in = -999998;
        In[r] = TableValueText(in);
        Out[r] = TableValueText(StrToFloatTolDef(Out[r], 0));
        // After a delete the next row has moved into r, so r is not advanced. Because empty
        // trailing rows delete again and again at the same r, the counter ends the loop after 21
        // deletions.
        if (in == NoNumber) {
            DeleteTableRow(r);
            if (++removed > TableRows)
                break;
        } else {
            ++r;
        }
    }
    int equal = 0;
    // Sorting and the equality check need at least two filled rows.
    if (!In[2].isEmpty()) {
        QVector<double> in;
        QVector<double> out;
        for (int r = 1; r <= TableRows && !In[r].isEmpty(); ++r) {
            in.append(StrToFloatTolDef(In[r], 0));
            out.append(StrToFloatTolDef(Out[r], 0));
        }
        SortTableRows(in, out);
        for (int i = 0; i < in.size(); ++i) {
            In[i + 1] = TableValueText(in[i]);
            Out[i + 1] = TableValueText(out[i]);
        }
        // Equal at 5 decimals: of two rows, one whose OUT is "0" goes first.
        for (int r = 1; r < TableRows && !In[r + 1].isEmpty();) {
            if (In[r] == In[r + 1]) {
                ++equal;
                DeleteTableRow(Out[r] == "0" ? r : r + 1);
            } else {
                ++r;
            }
        }
        if (equal > 0)
            MessageDlgLang("IN values are identical!\r\n" + QString::number(equal) +
                               " value(s)/row(s) removed!",
                           mtWarning, mbOK, 0);
    }
    UpdatePlusButton();
    MinusEnabled = true;
    return equal;
}

void TableFromCells(const TTableCells& cells, QVector<double>& in, QVector<double>& out)
{
    in.clear();
    out.clear();
    // Reads up to the first empty IN; end-marker values in either column become -999998.
    for (int r = 1; r <= TableRows && !cells.In[r].isEmpty(); ++r) {
        in.append(NotEndMarker(StrToFloatTolDef(cells.In[r], 0)));
        out.append(NotEndMarker(StrToFloatTolDef(cells.Out[r], 0)));
    }
}

void TableToCells(const QVector<double>& in, const QVector<double>& out, TTableCells& cells)
{
    cells.Clear();
    // Each column is filled on its own, so an OUT list longer than its IN list still fills OUT
    // cells.
    for (int i = 0; i < in.size() && i < TableRows && in[i] != TableEndMarker; ++i)
        cells.In[i + 1] = TableValueText(in[i]);
    for (int i = 0; i < out.size() && i < TableRows && out[i] != TableEndMarker; ++i)
        cells.Out[i + 1] = TableValueText(out[i]);
    // A full table must not lose its last row to "+".
    cells.UpdatePlusButton();
}

ParamVariant TableListParam(const QVector<double>& v)
{
    QVector<ParamVariant> e;
    // Always 20 singles: 3 rows give 3 values and 17 end markers, and values beyond row 20 are
    // dropped.
    for (int i = 0; i < TableRows; ++i)
        e.append(ParamVariant::fromSingle(float(i < v.size() ? v[i] : TableEndMarker)));
    return ParamVariant::fromArray(ParamVariant::Type::Single, e);
}

QVector<double> TableListFromParam(const ParamVariant& v)
{
    QVector<double> r;
    // A value that is not an array gives an empty list.
    if (!v.isArray())
        return r;
    for (const ParamVariant& x : v.elements()) {
        const double d = x.toDouble();
        if (d == TableEndMarker)
            break;
        r.append(d);
    }
    return r;
}

void WriteTableTemplate(std::initializer_list<std::pair<int, ParamVariant>> attributes,
                        const QVector<double>& in, const QVector<double>& out)
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    for (const auto& [nr, value] : attributes)
        TemplateFuncObj->WrParam1(nr, value);
    TemplateFuncObj->WrModulStore(TableTemplateEntries(in, out), true, "");
}

void ReadTableTemplate(int flagNr, int32_t& noExtrapolation, QVector<double>& in, QVector<double>& out)
{
    if (!TemplateFuncObj)
        return;
    // The default is false, so a template without the attribute yields noExtrapolation 1.
    noExtrapolation = TemplateFuncObj->RdParam(flagNr, ParamVariant::fromBool(false)).toBool() ? 0 : 1;
    TableFromTemplate(TemplateFuncObj->ModuleValue, in, out);
}

void PrintTableRows(QByteArray& s, const QByteArray& label, const QByteArray& header,
                    const QVector<double>& in, const QVector<double>& out)
{
    ParamPrintLine(s, 1, "", 1, header, "", label);
    // IN is padded or cut to 12 characters, then OUT follows; the row number is right-aligned to
    // two places.
    for (int i = 0; i < in.size() && in[i] != TableEndMarker; ++i) {
        const QByteArray outText = i < out.size() ? TableValueText(out[i]) : QByteArray();
        ParamPrintLine(s, 1, "", 2, PadRightCut(TableValueText(in[i]), 12, ' ') + outText, "",
                       PadLeftCut(QByteArray::number(i + 1), 2, ' '));
    }
}
