/*
 * Writes time series into an .xlsx workbook through libxlsxwriter, building it under a temporary
 * name beside the target and renaming it on commit. The order of calls is constructor, AddSheet,
 * then rows in rising order, then Commit. The rows must rise because constant-memory mode writes
 * each row as it comes. A workbook that is never committed is closed and deleted in the
 * destructor. Each failure sets a message in error_. ExcelPutSeries writes one series;
 * ExcelPutSideBySide merges several by time into shared rows.
 */
#include "data/RawDataWorkbook.h"

#include "common/LangText.h"
#include "common/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>

namespace {

// The system's short date as a workbook date format ("d", "m", "y").
QByteArray WorkbookDateFormat()
{
    // Keeps d and y, turns M into m and keeps other ASCII non-letters except quotes, so
    // "dd.MM.yyyy" becomes "dd.mm.yyyy". If d, m or y is missing, the result falls back to
    // "yyyy-mm-dd".
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QByteArray out;
    for (QChar c : format) {
        if (c == u'd' || c == u'y')
            out += char(c.unicode());
        else if (c == u'M')
            out += 'm';
        else if (c != u'\'' && c.unicode() < 128 && !c.isLetter())
            out += char(c.unicode());
    }
    return out.contains('d') && out.contains('m') && out.contains('y') ? out : QByteArray("yyyy-mm-dd");
}

} // namespace

// formats is indexed by cell kind. value is shared by Number cells and the default format of the
// value columns.
struct TExportWorkbook::TPrivate
{
    QString path;
    QTemporaryFile temp;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* formats[TExcelCell::RedErrorText + 1] = {};
    lxw_format* value = nullptr;
};

TExportWorkbook::TExportWorkbook(const QString& path) : d_(std::make_unique<TPrivate>())
{
    d_->path = path;
    // The workbook grows under a temporary name in the target's folder, so
    // that the finished file only has to be renamed.
    d_->temp.setFileTemplate(QFileInfo(path).absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
    // The temporary file is opened only to claim a unique name and then closed, so libxlsxwriter
    // can create the workbook under that name.
    if (!d_->temp.open()) {
        error_ = path + QStringLiteral(": ") + d_->temp.errorString();
        return;
    }
    d_->temp.close();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(d_->temp.fileName());
    d_->book = workbook_new_opt(name.constData(), &options);
    // With no book, every later call returns false.
    if (!d_->book) {
        error_ = path + QStringLiteral(": ") + QStringLiteral("cannot start the workbook");
        return;
    }
    auto make = [this](const char* numFormat) {
        lxw_format* f = workbook_add_format(d_->book);
        if (numFormat)
            format_set_num_format(f, numFormat);
        return f;
    };
    const QByteArray date = WorkbookDateFormat();
    d_->formats[TExcelCell::Date] = make(date.constData());
    d_->formats[TExcelCell::Time] = make("hh:mm:ss");
    d_->formats[TExcelCell::DateTime] = make((date + " hh:mm:ss").constData());
    d_->formats[TExcelCell::Header] = make("@");
    format_set_bold(d_->formats[TExcelCell::Header]);
    d_->formats[TExcelCell::ErrorText] = make("@");
    d_->formats[TExcelCell::RedErrorText] = make("@");
    format_set_font_color(d_->formats[TExcelCell::RedErrorText], 0xC80000);
    // The file holds "."; the viewer shows the user's own separator.
    d_->value = make("0.0####");
    d_->formats[TExcelCell::Number] = d_->value;
}

TExportWorkbook::~TExportWorkbook()
{
    // An unfinished workbook is dropped with its temporary file.
    if (d_->book) {
        workbook_close(d_->book);
        QFile::remove(d_->temp.fileName());
    }
}

bool TExportWorkbook::AddSheet()
{
    if (!d_->book)
        return false;
    // Each call starts a new sheet, and later rows go to it.
    d_->sheet = workbook_add_worksheet(d_->book, nullptr);
    if (!d_->sheet)
        error_ = d_->path + QStringLiteral(": ") + QStringLiteral("cannot add a worksheet");
    return d_->sheet;
}

bool TExportWorkbook::SetValueColumns(int first, int last)
{
    if (!d_->sheet)
        return false;
    // Width 12 and the value format become the default for columns first..last.
    worksheet_set_column(d_->sheet, lxw_col_t(first), lxw_col_t(last), 12, d_->value);
    return true;
}

bool TExportWorkbook::ExcelPutRow(int row, const QList<TExcelCell>& cells)
{
    if (!d_->sheet)
        return false;
    for (qsizetype col = 0; col < cells.size(); ++col) {
        const TExcelCell& cell = cells[col];
        lxw_format* format = d_->formats[cell.kind];
        lxw_error result = LXW_NO_ERROR;
        switch (cell.kind) {
        // An empty cell is skipped; its format slot is null.
        case TExcelCell::Empty:
            continue;
        case TExcelCell::Header:
        case TExcelCell::ErrorText:
        case TExcelCell::RedErrorText:
            // A string cell: a text beginning "=" stays text.
            result = worksheet_write_string(d_->sheet, lxw_row_t(row), lxw_col_t(col),
                                            FromAnsi(cell.text).toUtf8().constData(), format);
            break;
        default:
            // Date, time and number cells are written as numbers; their format decides how they
            // show.
            result = worksheet_write_number(d_->sheet, lxw_row_t(row), lxw_col_t(col), cell.number, format);
            break;
        }
        if (result != LXW_NO_ERROR) {
            error_ = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
    }
    return true;
}

bool TExportWorkbook::Commit()
{
    if (!d_->book)
        return false;
    const lxw_error result = workbook_close(d_->book);
    // Cleared at once, so the destructor does not close the book a second time, even after a
    // failure.
    d_->book = nullptr;
    if (result != LXW_NO_ERROR) {
        error_ = d_->path + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(result));
        QFile::remove(d_->temp.fileName());
        return false;
    }
    // QFile::rename does not overwrite an existing file, so a target that already exists makes
    // this fail.
    if (!d_->temp.rename(d_->path)) {
        error_ = d_->path + QStringLiteral(": ") + d_->temp.errorString();
        QFile::remove(d_->temp.fileName());
        return false;
    }
    // Without this, the temporary file object would delete the renamed workbook.
    d_->temp.setAutoRemove(false);
    return true;
}

TExcelCell ExcelValueCell(int kommaPos, float value, quint16 valInfo, bool red)
{
    if (valInfo != 0)
        return {red ? TExcelCell::RedErrorText : TExcelCell::ErrorText, 0, ExportErrorText(valInfo)};
    // Decimals are clamped to 0..9; 3.14159 with kommaPos 2 gives round(314.159) / 100 = 3.14.
    const double scale = std::pow(10.0, std::clamp(kommaPos, 0, 9));
    return {TExcelCell::Number, std::round(double(value) * scale) / scale, {}};
}

namespace {

// The date columns of a row: date and time apart, or one date-time.
void PutTimeCells(QList<TExcelCell>& row, double dateTime, bool timeCol)
{
    // Splits the day number from its fraction: 45000.25 gives a date cell of 45000 and a time cell
    // of 0.25 (06:00:00).
    if (timeCol) {
        const double day = std::floor(dateTime);
        row.append({TExcelCell::Date, day, {}});
        row.append({TExcelCell::Time, dateTime - day, {}});
    } else {
        row.append({TExcelCell::DateTime, dateTime, {}});
    }
}

QList<TExcelCell> HeaderRow(bool timeCol)
{
    QList<TExcelCell> row;
    if (timeCol) {
        row.append({TExcelCell::Header, 0, ToAnsi(LangText(143))});
        row.append({TExcelCell::Header, 0, ToAnsi(LangText(144))});
    } else {
        row.append({TExcelCell::Header, 0, ToAnsi(LangText(956))});
    }
    return row;
}

} // namespace

bool ExcelPutSeries(TExportWorkbook& book, TStringListTimeSeries& series, int kommaPos,
                    const QByteArray& title, bool timeCol, const TExportDayProgress& progress)
{
    // The value column follows one or two time columns; the header is row 0 and data starts at row
    // 1.
    const int valueCol = timeCol ? 2 : 1;
    QList<TExcelCell> header = HeaderRow(timeCol);
    header.append({TExcelCell::Header, 0, title});
    if (!book.SetValueColumns(valueCol, valueCol) || !book.ExcelPutRow(0, header))
        return false;
    int row = 1;
    double lastDay = -1e300;
    for (series.GotoFirst(); !series.Eof; series.Skip_1Val(1), ++row) {
        const double day = std::floor(series.DateTime);
        if (day != lastDay) {
            lastDay = day;
            // A stop returns false without setting an error message.
            if (progress && !progress(day))
                return false;
        }
        QList<TExcelCell> cells;
        PutTimeCells(cells, series.DateTime, timeCol);
        cells.append(ExcelValueCell(kommaPos, series.Value, series.ValInfo, false));
        if (!book.ExcelPutRow(row, cells))
            return false;
    }
    return true;
}

// Each row takes the earliest current time among the series not yet at their end. Every series
// whose current value has that time, to the millisecond, adds its value and advances; the others
// get an empty cell. For example, A at 10:00 and 10:10 with B at 10:05 gives three rows, each with
// one blank. Error values are written as red text.
bool ExcelPutSideBySide(TExportWorkbook& book, const QList<TSideBySideSeries>& series, bool timeCol,
                        const TExportDayProgress& progress)
{
    const int firstValueCol = timeCol ? 2 : 1;
    QList<TExcelCell> header = HeaderRow(timeCol);
    for (const TSideBySideSeries& s : series)
        header.append({TExcelCell::Header, 0, s.Title});
    if (!book.SetValueColumns(firstValueCol, firstValueCol + int(series.size()) - 1) ||
        !book.ExcelPutRow(0, header))
        return false;
    for (const TSideBySideSeries& s : series)
        s.Series->GotoFirst();
    // Times compare to the millisecond.
    auto msOf = [](double dateTime) { return std::llround(dateTime * 86400000.0); };
    double lastDay = -1e300;
    for (int row = 1;; ++row) {
        const TStringListTimeSeries* earliest = nullptr;
        for (const TSideBySideSeries& s : series)
            if (!s.Series->Eof && (!earliest || msOf(s.Series->DateTime) < msOf(earliest->DateTime)))
                earliest = s.Series;
        // All series are past their last value, which is the only way the loop ends successfully.
        if (!earliest)
            return true;
        const double t = earliest->DateTime;
        const double day = std::floor(t);
        if (day != lastDay) {
            lastDay = day;
            if (progress && !progress(day))
                return false;
        }
        QList<TExcelCell> cells;
        PutTimeCells(cells, t, timeCol);
        const long long ms = msOf(t);
        for (const TSideBySideSeries& s : series) {
            TStringListTimeSeries& x = *s.Series;
            if (x.Eof || msOf(x.DateTime) != ms) {
                cells.append(TExcelCell{});
                continue;
            }
            cells.append(ExcelValueCell(s.KommaPos, x.Value, x.ValInfo, true));
            x.Skip_1Val(1);
        }
        if (!book.ExcelPutRow(row, cells))
            return false;
    }
}
