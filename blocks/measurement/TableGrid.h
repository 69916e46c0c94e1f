#pragma once
// The value-table grid with its "+" and "-" buttons, shared by the
// linearisation page and the discharge page: it runs the table rules of
// blocks/measurement/TableEditor.h on its cells and the imports of
// blocks/measurement/TableImports.h, and reports the user's edits.
#include "blocks/measurement/TableImports.h"

#include <QObject>
#include <QTableWidget>

class QPushButton;

// A string grid: rows 1..20 of the table are the widget's rows 0..19.
class TStringGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent);
    // Takes the text of an open cell editor into its cell.
    void CommitEdit();
};

class TTableGrid : public QObject
{
    Q_OBJECT
public:
    // Builds the grid (named gridName, two columns of the given widths) and
    // the buttons "ButTabPlus" and "ButTabMinus" below it on parent; the
    // page's import folder starts at the main window's import/export folder.
    TTableGrid(QWidget* parent, const char* gridName, TTablePage page, QRect gridRect, int inWidth,
               int outWidth, QPoint plusAt, QPoint minusAt);

    TStringGrid* Grid = nullptr;
    QPushButton* ButTabPlus = nullptr;
    QPushButton* ButTabMinus = nullptr;

    void SetHeaders(const QString& in, const QString& out);
    QString Header(int column) const;

    TTableCells Cells() const;
    // Fills the cells by program: no change is reported.
    void SetCells(const TTableCells& cells);

    // A block's rows shown, and taken back after Commit.
    void ShowRows(const QVector<double>& in, const QVector<double>& out);
    void TakeRows(QVector<double>& in, QVector<double>& out);

    void NormaliseTable();
    // Before the page is taken over: an open cell editor is committed, and a
    // grid that was being worked in is normalised.
    void Commit();

    void PlusClick();
    void MinusClick();
    void ImportText();
    void ImportXml();
    void ImportParadox();

private:
    template <class Import> void runImport(Import import);
    void focusGrid();

    TTablePage page_;
    bool filling_ = false;
    bool normalisePending_ = false;
};
