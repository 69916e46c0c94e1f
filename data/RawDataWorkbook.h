#pragma once
// The workbook export of raw-data management: a worksheet per series, or up
// to 100 series side by side on one sheet, written row by row (constant
// memory) into a temporary file beside the target that replaces nothing
// until the workbook is complete. Every cell is typed: numbers, date cells
// and text cells; a text is never taken as a formula.
#include "data/RawDataExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// One cell of a row.
struct TExcelCell
{
    enum Kind { Empty, Number, Date, Time, DateTime, Header, ErrorText, RedErrorText };
    Kind kind = Empty;
    double number = 0;
    QByteArray text; // Windows-1252
};

class TExportWorkbook
{
public:
    // Starts the workbook that Commit puts at path.
    explicit TExportWorkbook(const QString& path);
    ~TExportWorkbook();
    TExportWorkbook(const TExportWorkbook&) = delete;
    TExportWorkbook& operator=(const TExportWorkbook&) = delete;

    // A new worksheet, current from now on.
    bool AddSheet();
    // Gives the value columns from first to last (0-based) the value format.
    bool SetValueColumns(int first, int last);
    // Writes row (0-based) from column A; rows go in ascending order.
    bool ExcelPutRow(int row, const QList<TExcelCell>& cells);
    // Closes the workbook and puts it at the path; false with Error set.
    bool Commit();
    QString Error() const { return error_; }

private:
    struct TPrivate;
    std::unique_ptr<TPrivate> d_;
    QString error_;
};

// The value rounded to kommaPos decimals as a number cell, or its error text.
TExcelCell ExcelValueCell(int kommaPos, float value, quint16 valInfo, bool red);

// One series on the current sheet: the header row and a row per value.
bool ExcelPutSeries(TExportWorkbook& book, TStringListTimeSeries& series, int kommaPos,
                    const QByteArray& title, bool timeCol, const TExportDayProgress& progress);

// Up to 100 series side by side on the current sheet: a row per time that
// any of them holds, an empty cell where a series has no value at that time.
struct TSideBySideSeries
{
    TStringListTimeSeries* Series = nullptr;
    int KommaPos = 0;
    QByteArray Title;
};
bool ExcelPutSideBySide(TExportWorkbook& book, const QList<TSideBySideSeries>& series, bool timeCol,
                        const TExportDayProgress& progress);
