/*
 * Puts the table rules of TTableCells onto a 20×2 QTableWidget with "+" and "-" buttons. Every
 * operation copies the widget into a TTableCells with Cells, changes that copy, and writes it back
 * with SetCells. The filling_ flag suppresses change reports and normalising while the program
 * itself writes cells or moves the current cell. The normalisePending_ flag records user edits
 * that still need a pass. A pass runs when the current cell changes, when focus leaves the grid,
 * and in Commit.
 */
#include "blocks/measurement/TableGrid.h"

#include "common/ControlUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(TableRows, 2, parent)
{
    // Fixed 16-pixel rows.
    verticalHeader()->setDefaultSectionSize(16);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // An item is created for every cell, so item(r, c) used by Cells and SetCells always exists.
    for (int r = 0; r < TableRows; ++r)
        for (int c = 0; c < 2; ++c)
            setItem(r, c, new QTableWidgetItem());
}

void TStringGrid::CommitEdit()
{
    // Works only while an editor is open. commitData writes the editor's text into the cell, and
    // closeEditor then closes the editor.
    if (state() != QAbstractItemView::EditingState)
        return;
    // The delegate's editors are the viewport's own children.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isHidden())
            continue;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

TTableGrid::TTableGrid(QWidget* parent, const char* gridName, TTablePage page, QRect gridRect, int inWidth,
                       int outWidth, QPoint plusAt, QPoint minusAt)
    : QObject(parent), page_(page)
{
    // The folder is set only when still empty, so a folder chosen earlier for the page survives
    // new grids.
    if (TableImportDir(page).isEmpty())
        TableImportDir(page) = PageImExportFolder();
    Grid = MakeControl<TStringGrid>(parent, gridName, gridRect.x(), gridRect.y(), gridRect.width(),
                                    gridRect.height());
    Grid->setColumnWidth(0, inWidth);
    Grid->setColumnWidth(1, outWidth);
    ButTabPlus = MakeControl<QPushButton>(parent, "ButTabPlus", plusAt.x(), plusAt.y(), 25, 25);
    ButTabPlus->setText("+");
    ButTabMinus = MakeControl<QPushButton>(parent, "ButTabMinus", minusAt.x(), minusAt.y(), 25, 25);
    ButTabMinus->setText("-");
    // A user edit marks a pass as due and reports the change to the page.
    connect(Grid, &QTableWidget::cellChanged, this, [this](int, int) {
        if (filling_)
            return;
        normalisePending_ = true;
        PageAnyParameterChange(Grid);
    });
    // Moving to another cell runs the pass at once.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        if (!filling_)
            NormaliseTable();
    });
    // Leaving the grid, or the cell editor inside it, normalises.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Children of the grid count as inside, so focus moving from the grid into its own cell
        // editor does not normalise.
        const auto inGrid = [this](const QWidget* w) { return w && (w == Grid || Grid->isAncestorOf(w)); };
        if (!filling_ && inGrid(old) && !inGrid(now))
            NormaliseTable();
    });
    connect(ButTabPlus, &QPushButton::clicked, this, &TTableGrid::PlusClick);
    connect(ButTabMinus, &QPushButton::clicked, this, &TTableGrid::MinusClick);
}

void TTableGrid::SetHeaders(const QString& in, const QString& out)
{
    Grid->setHorizontalHeaderLabels({in, out});
}

QString TTableGrid::Header(int column) const
{
    const QTableWidgetItem* h = Grid->horizontalHeaderItem(column);
    return h ? h->text() : QString();
}

TTableCells TTableGrid::Cells() const
{
    TTableCells cells;
    for (int r = 1; r <= TableRows; ++r) {
        cells.In[r] = ToAnsi(Grid->item(r - 1, 0)->text());
        cells.Out[r] = ToAnsi(Grid->item(r - 1, 1)->text());
    }
    // The button states travel with the cells, so a round trip keeps them unless an operation
    // changes them.
    cells.PlusEnabled = ButTabPlus->isEnabled();
    cells.MinusEnabled = ButTabMinus->isEnabled();
    return cells;
}

void TTableGrid::SetCells(const TTableCells& cells)
{
    // The previous flag is restored rather than cleared, so a call from NormaliseTable, which
    // already holds the guard, keeps it.
    const bool was = filling_;
    filling_ = true;
    for (int r = 1; r <= TableRows; ++r) {
        Grid->item(r - 1, 0)->setText(FromAnsi(cells.In[r]));
        Grid->item(r - 1, 1)->setText(FromAnsi(cells.Out[r]));
    }
    ButTabPlus->setEnabled(cells.PlusEnabled);
    ButTabMinus->setEnabled(cells.MinusEnabled);
    filling_ = was;
}

void TTableGrid::ShowRows(const QVector<double>& in, const QVector<double>& out)
{
    TTableCells cells = Cells();
    TableToCells(in, out, cells);
    SetCells(cells);
}

void TTableGrid::TakeRows(QVector<double>& in, QVector<double>& out)
{
    // The editor and any due pass are committed first, so the lists get the final texts.
    Commit();
    TableFromCells(Cells(), in, out);
}

void TTableGrid::NormaliseTable()
{
    // The warning of the pass can move the focus: no second pass meanwhile.
    Grid->CommitEdit();
    const bool was = filling_;
    filling_ = true;
    TTableCells cells = Cells();
    // Cleared after CommitEdit, because committing an open editor raises cellChanged, which sets
    // the flag again.
    normalisePending_ = false;
    cells.NormaliseTable();
    SetCells(cells);
    filling_ = was;
}

void TTableGrid::Commit()
{
    Grid->CommitEdit();
    // The grid is normalised when edits are pending or when it still has the focus.
    if (normalisePending_ || Grid->hasFocus())
        NormaliseTable();
}

void TTableGrid::PlusClick()
{
    PageAnyParameterChange(ButTabPlus);
    TTableCells cells = Cells();
    // The widget row is 0-based and the table row 1-based; with no current row (-1), row 1 is
    // used.
    const int row = std::max(Grid->currentRow(), 0) + 1;
    cells.InsertTableRow(row);
    // Without the guard, moving the current cell would run a pass that drops the new empty row.
    filling_ = true;
    Grid->setCurrentCell(row - 1, 0);
    filling_ = false;
    SetCells(cells);
    focusGrid();
}

void TTableGrid::MinusClick()
{
    TTableCells cells = Cells();
    const int row = std::max(Grid->currentRow(), 0) + 1;
    // A refused "-" reports no change.
    if (!cells.MinusAllowed(row))
        return;
    cells.DeleteTableRow(row);
    SetCells(cells);
    filling_ = true;
    Grid->setCurrentCell(row - 1, std::max(Grid->currentColumn(), 0));
    filling_ = false;
    focusGrid();
    PageAnyParameterChange(ButTabMinus);
}

template <class Import> void TTableGrid::runImport(Import import)
{
    TTableCells cells = Cells();
    // The import fills a copy, which reaches the grid only when the result says it changed.
    const TTableImportResult result = import(cells);
    if (result.Changed) {
        SetCells(cells);
        PageAnyParameterChange(Grid);
    }
    if (result.FocusGrid)
        focusGrid();
}

void TTableGrid::ImportText()
{
    runImport([this](TTableCells& cells) { return ImportTextTable(page_, cells); });
}

void TTableGrid::ImportXml()
{
    runImport([this](TTableCells& cells) { return ImportQuintelXmlTable(page_, cells); });
}

void TTableGrid::ImportParadox()
{
    // This import uses no page folder, so the bare function fits.
    runImport(ImportQuintelParadoxTable);
}

void TTableGrid::focusGrid()
{
    Grid->setFocus();
    // Offscreen or in an inactive window the focus may not arrive; leaving
    // the page normalises all the same.
    normalisePending_ = true;
}
