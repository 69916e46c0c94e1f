/*
 * Fills TTableCells from three kinds of file: a plain text table, a Quintel2 XML export, and a
 * Quintel Paradox index with its values table. Each function returns a TTableImportResult that
 * tells the grid whether the cells changed and whether to focus the grid. Failures show a message
 * dialog and return an empty result. The text and XML dialogs open in a per-page folder that
 * follows the last chosen file. Values pass through NotEndMarker so that no imported value ends a
 * stored list.
 */
#include "blocks/measurement/TableImports.h"

#include "common/DialogService.h"
#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "common/XMLSimpleFunctions.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"
#include "platform/ParadoxTable.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <memory>

namespace {

// Module-wide folders, one per page; ResetMeasurementBlocksState clears both.
QString linTabImportDir;
QString dravexImportDir;

constexpr const char* TooManyValues = "Max. 20 values possible (imported values ignored)!";

void importWarning(const QString& text)
{
    MessageDlgLang(text, mtWarning, mbOK, 0);
}

void importError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

// The file's bytes, or false when it cannot be read.
bool readFile(const QString& path, QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    data = f.readAll();
    // A read error after opening still counts as failure.
    return f.error() == QFile::NoError;
}

QList<QByteArray> fileLines(const QByteArray& data)
{
    // Splitting on LF and dropping a trailing CR accepts both LF and CRLF files.
    QList<QByteArray> lines = data.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

double singleValue(const QByteArray& text)
{
    // Rounds through float, as the stored single lists do, and then avoids the end marker.
    return NotEndMarker(double(float(StrToFloatTol(text))));
}

// The station's number when the tree has its station block first.
bool stationNr(QByteArray& nr)
{
    if (!FuncTreeItems || !FuncTreeItems->GetFirstNode())
        return false;
    // A first node that is not a TSystemFunc gives false, and no station comparison is made.
    auto* station = dynamic_cast<TSystemFunc*>(FuncTreeItems->GetFirstNode()->Data());
    if (!station)
        return false;
    nr = station->Nr;
    return true;
}

void tableError()
{
    importError(QStringLiteral("Table error occured !"));
}

// A numeric field of a Paradox table, by name; -1 when there is none.
int numberField(const platform::ParadoxTable& table, const QByteArray& name)
{
    const int f = table.FieldIndex(name);
    return f >= 0 && table.IsNumberField(f) ? f : -1;
}

// A field's number; false for a failed read or an empty field.
bool numberAt(const platform::ParadoxTable& table, int record, int field, double& value)
{
    QByteArray text;
    QString why;
    if (!table.Text(record, field, text, why) || text.isEmpty())
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    // Non-numeric text and infinite or NaN values are rejected.
    return ok && std::isfinite(value);
}

// The file dialog of the text and XML imports, in the page's folder, which
// then follows the chosen file; empty when cancelled.
QString chooseFile(TTablePage page, const QString& title, const QString& filter)
{
    const QString path = DialogService().OpenFileName(title, TableImportDir(page), filter);
    if (!path.isEmpty())
        TableImportDir(page) = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

QString& TableImportDir(TTablePage page)
{
    // Any page other than LinTab uses the second folder.
    return page == TTablePage::LinTab ? linTabImportDir : dravexImportDir;
}

void ResetMeasurementBlocksState()
{
    linTabImportDir.clear();
    dravexImportDir.clear();
}

QByteArray QuintelValuesTableName(qint64 index)
{
    const QByteArray digits = QByteArray::number(index);
    // The index is zero-padded to three digits, or cut to its first three: 7 gives "STABT007", 42
    // "STABT042", 1234 "STABT123".
    return "STABT" + (digits.size() < 3 ? QByteArray(3 - digits.size(), '0') + digits : digits.left(3));
}

TTableImportResult ImportTextTable(TTablePage page, TTableCells& cells)
{
    QString title = LangText(6260);
    // The title is cut at its first '('.
    if (const qsizetype p = title.indexOf('('); p >= 0)
        title.truncate(p);
    const QString path = chooseFile(page, title, QString());
    return path.isEmpty() ? TTableImportResult() : ImportTextTableFile(path, cells);
}

TTableImportResult ImportTextTableFile(const QString& path, TTableCells& cells)
{
    QByteArray data;
    if (!readFile(path, data)) {
        importError(QStringLiteral("Error occured !"));
        return {};
    }
    // The cells are cleared before parsing, so a shorter file replaces the whole table.
    cells.Clear();
    int row = 0;
    for (const QByteArray& line : fileLines(data)) {
        const QByteArray l = TrimBytes(line);
        if (l.isEmpty())
            continue;
        // Takes the first ';', else the first tab, else the first space. "1.5;2" gives IN "1.5"
        // and OUT "2"; a line with none of them puts the whole line into OUT and leaves IN empty.
        qsizetype sep = l.indexOf(';');
        if (sep < 0)
            sep = l.indexOf('\t');
        if (sep < 0)
            sep = l.indexOf(' ');
        const QByteArray in = sep < 0 ? QByteArray() : l.left(sep);
        const QByteArray out = sep < 0 ? l : TrimBytes(l.mid(sep + 1));
        // Only non-empty lines count; the 21st shows the warning and stops, keeping rows 1..20.
        if (++row > TableRows) {
            importWarning(QString::fromLatin1(TooManyValues));
            break;
        }
        cells.In[row] = TableValueText(singleValue(in));
        cells.Out[row] = TableValueText(singleValue(out));
    }
    return {true, true};
}

TTableImportResult ImportQuintelXmlTable(TTablePage page, TTableCells& cells)
{
    QString title = LangText(5836);
    if (const qsizetype p = title.indexOf(QStringLiteral("QUINTEL")); p >= 0)
        title.replace(p, 7, QStringLiteral("Quintel2 XML"));
    const QString path = chooseFile(page, title, QStringLiteral("*.XML (*.XML *.xml)"));
    return path.isEmpty() ? TTableImportResult() : ImportQuintelXmlFile(path, cells);
}

TTableImportResult ImportQuintelXmlFile(const QString& path, TTableCells& cells)
{
    QByteArray data;
    if (!readFile(path, data)) {
        importError(QStringLiteral("Error occured !"));
        return {};
    }
    // Line breaks are removed so that tags spanning lines can be extracted.
    data.replace("\r", "").replace("\n", "");
    const TXMLSimpleFunctions xml;
    QByteArray table = xml.ExtractTag("TABLE", data);
    // A TABLE element shorter than 100 bytes is rejected before any check of its content.
    if (table.size() < 100) {
        importError(QStringLiteral("File length not correct!"));
        return {};
    }
    // The match is case-sensitive and rejects the file outright.
    if (!xml.ExtractAndRemoveTag("DESCRIPTION", table, "").contains("Quintel")) {
        importError(QStringLiteral("File not generated by Quintel2!"));
        return {};
    }
    const QByteArray inValue = xml.ExtractAndRemoveTag("INVALUE", table, "");
    // The IN description is upper-cased before the check; a mismatch here or on OUT only warns,
    // and the import goes on.
    if (!AnsiUpperCase(xml.ExtractTag("DESCRIPTION", inValue)).contains("WATER LEVEL"))
        importWarning(QStringLiteral("IN value is not WATER LEVEL!"));
    const QByteArray outValue = xml.ExtractAndRemoveTag("OUTVALUE", table, "");
    if (!xml.ExtractTag("DESCRIPTION", outValue).contains("k*A"))
        importWarning(QStringLiteral("OUT value is not k*A!"));
    const QByteArray stationId = xml.ExtractAndRemoveTag("STATIONID", table, "");
    QByteArray nr;
    // The comparison runs only when a station block was found; a mismatch warns but imports
    // anyway.
    if (stationNr(nr) && TrimBytes(stationId) != TrimBytes(nr))
        importWarning(LangText(501) + "  " + FromAnsi(stationId) + " <=> " + FromAnsi(nr));
    cells.Clear();
    QByteArray values = xml.ExtractAndRemoveTag("VALUES", table, "");
    // VALUE elements are consumed one by one; a missing IN or OUT reads as 0.
    for (int row = 1; row <= TableRows; ++row) {
        const QByteArray value = xml.ExtractAndRemoveTag("VALUE", values, "");
        if (value.isEmpty())
            break;
        cells.In[row] = TableValueText(NotEndMarker(StrToFloatTolDef(xml.ExtractTag("IN", value), 0)));
        cells.Out[row] = TableValueText(NotEndMarker(StrToFloatTolDef(xml.ExtractTag("OUT", value), 0)));
        // After row 20 it only looks for a further VALUE, to warn that the rest is ignored.
        if (row == TableRows && !xml.ExtractTag("VALUE", values).isEmpty())
            importWarning(QString::fromLatin1(TooManyValues));
    }
    return {true, false};
}

TTableImportResult ImportQuintelParadoxTable(TTableCells& cells)
{
    const QString path = DialogService().OpenFileName(
        LangText(5836), QString(), QStringLiteral("STABxxxx.DB (STAB????.DB stab????.db)"));
    if (path.isEmpty())
        return {};
    return ImportQuintelParadoxFile(path, cells);
}

TTableImportResult ImportQuintelParadoxFile(const QString& path, TTableCells& cells)
{
    QString why;
    const std::unique_ptr<platform::ParadoxTable> index = platform::OpenParadoxTable(path, why);
    const int indexField = index ? numberField(*index, "INDEX") : -1;
    double k = 0;
    // The last record's INDEX selects the values table. A magnitude above 1e15 is refused, which
    // keeps the qint64 conversion in range.
    if (indexField < 0 || index->RecordCount() < 1 ||
        !numberAt(*index, index->RecordCount() - 1, indexField, k) || std::fabs(k) > 1e15) {
        tableError();
        return {};
    }
    // Searched for in the index file's folder without regard to case: an INDEX of 42 looks for
    // STABT042.DB.
    const QString valuesPath = FindFileNoCase(QFileInfo(path).absolutePath(),
                                              QString::fromLatin1(QuintelValuesTableName(qint64(k)) + ".DB"));
    const std::unique_ptr<platform::ParadoxTable> values =
        valuesPath.isEmpty() ? nullptr : platform::OpenParadoxTable(valuesPath, why);
    const int inField = values ? numberField(*values, "INVAL") : -1;
    const int outField = values ? numberField(*values, "OUTVAL") : -1;
    if (inField < 0 || outField < 0) {
        tableError();
        return {};
    }
    // Read whole before the grid is touched, so that a failure loses nothing.
    TTableCells read;
    // Only the first 20 records are read; further records are ignored without warning.
    for (int r = 0; r < values->RecordCount() && r < TableRows; ++r) {
        double in = 0;
        double out = 0;
        if (!numberAt(*values, r, inField, in) || !numberAt(*values, r, outField, out)) {
            tableError();
            return {};
        }
        read.In[r + 1] = TableValueText(NotEndMarker(in));
        read.Out[r + 1] = TableValueText(NotEndMarker(out));
    }
    // Only the texts are copied; the cells' button flags stay as they were.
    cells.In = read.In;
    cells.Out = read.Out;
    return {true, true};
}
