/*
 * Writes one loaded time series as a CSV or Qys text file, and supplies the characters, column
 * letters, date patterns and file names those exports use. FormatExportDateTime expands the letter
 * codes of a pattern. CSVLine and the Qys lambda build one line per value. WriteSeries walks the
 * series in time order, reports each new day to the progress callback and hands the lines to
 * TExportWriter. TExportWriter buffers them into a QSaveFile, so the target is replaced only on
 * commit. A stop or a failure cancels the save file, so no partial file is left behind.
 */
#include "data/RawDataExport.h"

#include "common/DateUtils.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

char CSVFieldSepChar(int setting)
{
    switch (setting) {
    case 0:
        return ' ';
    case 2:
        return '\t';
    case 3:
        return ',';
    default:
        // Setting 1 and every unknown value give ";".
        return ';';
    }
}

char CSVDecimalSepChar(int setting)
{
    switch (setting) {
    case 0:
        return ' ';
    case 2:
        return ',';
    default:
        return '.';
    }
}

// At most two letters. For example, 25 gives "Z" and 27 gives "AB" ('A' + 27/26 - 1, then 'A' +
// 27%26).
QByteArray ExcelColumnName(int index)
{
    if (index < 0)
        return {};
    QByteArray name;
    if (index >= 26)
        name += char('A' + index / 26 - 1);
    name += char('A' + index % 26);
    return name;
}

namespace {

// The first character of the format that is no letter and no quote.
char FirstSeparator(const QString& format, char fallback)
{
    // Blanks and quotes are skipped. For "dd.MM.yyyy" this returns '.'; a separator outside
    // Latin-1 gives the fallback.
    for (QChar c : format)
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c.toLatin1() ? c.toLatin1() : fallback;
    return fallback;
}

} // namespace

char SystemDateSeparator()
{
    return FirstSeparator(QLocale().dateFormat(QLocale::ShortFormat), '/');
}

char SystemTimeSeparator()
{
    return FirstSeparator(QLocale().timeFormat(QLocale::ShortFormat), ':');
}

// Letters are compared after clearing bit 0x20, so upper and lower case mean the same code. '/'
// and ':' are tested first and become the system separators. For 2024-03-05 09:07:02,
// "YYYYMMDD;hh:nn:ss;" gives "20240305;09" + sep + "07" + sep + "02;".
QByteArray FormatExportDateTime(const QByteArray& pattern, double dateTime)
{
    int year, month, day, hour, minute, second, msec;
    DecodeDateTime(dateTime, year, month, day, hour, minute, second, msec);
    const char dateSep = SystemDateSeparator();
    const char timeSep = SystemTimeSeparator();
    QByteArray out;
    const qsizetype n = pattern.size();
    auto run = [&](qsizetype i, char upper) {
        qsizetype k = 0;
        while (i + k < n && (pattern[i + k] & ~0x20) == upper)
            ++k;
        return k;
    };
    // One or two digits, by the length of the code.
    auto put = [&](int value, qsizetype& i, qsizetype length) {
        out += length >= 2 ? IntToStrZero(value, 2) : QByteArray::number(value);
        i += std::min<qsizetype>(length, 2);
    };
    for (qsizetype i = 0; i < n;) {
        const char c = pattern[i];
        const char upper = char(c & ~0x20);
        if (c == '/') {
            out += dateSep;
            ++i;
        } else if (c == ':') {
            out += timeSep;
            ++i;
        } else if (upper == 'Y') {
            const qsizetype k = run(i, 'Y');
            // Fewer than four Y give the two-digit year; "YYY" gives "24" twice for 2024.
            if (k >= 4) {
                out += IntToStrZero(year, 4);
                i += 4;
            } else {
                out += IntToStrZero(year % 100, 2);
                i += std::min<qsizetype>(k, 2);
            }
        } else if (upper == 'M') {
            put(month, i, run(i, 'M'));
        } else if (upper == 'D') {
            put(day, i, run(i, 'D'));
        } else if (upper == 'H') {
            put(hour, i, run(i, 'H'));
        } else if (upper == 'N') {
            put(minute, i, run(i, 'N'));
        } else if (upper == 'S') {
            put(second, i, run(i, 'S'));
        } else if (upper == 'Z') {
            const qsizetype k = run(i, 'Z');
            // Three or more Z give padded milliseconds and consume three letters; a shorter run
            // gives the bare number and consumes one.
            out += k >= 3 ? IntToStrZero(msec, 3) : QByteArray::number(msec);
            i += k >= 3 ? 3 : 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QByteArray ExportValueText(int kommaPos, float value)
{
    return FloatToStrDec(kommaPos, value);
}

QByteArray ExportErrorText(quint16 valInfo)
{
    // left(2) keeps at most two characters of the zero-padded code, for example 7 gives "[07]".
    return '[' + IntToStrZero(valInfo, 2).left(2) + ']';
}

// Each date or time field is followed by the field separator. An error value ends the line with
// "---" and skips the decimal handling. For the decimal separator, setting 2 turns the first "."
// into ",", setting 0 leaves the text unchanged, and any other setting turns "," into ".", so
// "3,5" becomes "3.5".
QByteArray CSVLine(const TCSVFormat& format, int kommaPos, double dateTime, float value, quint16 valInfo)
{
    const char sep = CSVFieldSepChar(format.FieldSep);
    QByteArray line;
    if (!format.DateFormat.isEmpty())
        line += FormatExportDateTime(format.DateFormat, dateTime) + sep;
    if (!format.TimeFormat.isEmpty())
        line += FormatExportDateTime(format.TimeFormat, dateTime) + sep;
    if (valInfo != 0)
        return line + "---";
    QByteArray text = ExportValueText(kommaPos, value);
    if (format.DecimalSep == 2)
        ReplaceFirst(text, ".", ",");
    else if (format.DecimalSep != 0)
        ReplaceFirst(text, ",", ".");
    return line + text;
}

QString FreeExportFileName(const QString& folder, const QString& base, const QString& ext)
{
    QString path = folder + base + ext;
    // folder is joined as it stands, so it must end in a separator. If "Data.csv" exists, "Data
    // 2.csv" is tried, then "Data 3.csv", and so on.
    for (int i = 2; QFileInfo::exists(path); ++i)
        path = folder + base + u' ' + QString::number(i) + ext;
    return path;
}

namespace {

// Streams lines into a temporary file that replaces path only when all went in.
class TExportWriter
{
public:
    explicit TExportWriter(const QString& path) : file_(path) {}
    bool Open() { return file_.open(QIODevice::WriteOnly); }
    // Each line gets CR LF. A flush happens only once the buffer reaches 64 KiB, because of the
    // short-circuit.
    bool Add(const QByteArray& line)
    {
        buffer_ += line;
        buffer_ += "\r\n";
        return buffer_.size() < 65536 || Flush();
    }
    bool Flush()
    {
        // The buffer is dropped even when the write falls short; the false result stops
        // WriteSeries.
        const bool ok = file_.write(buffer_) == buffer_.size();
        buffer_.clear();
        return ok;
    }
    bool Commit() { return Flush() && file_.commit(); }
    void Cancel() { file_.cancelWriting(); }
    QString Error() const { return file_.fileName() + QStringLiteral(": ") + file_.errorString(); }

private:
    QSaveFile file_;
    QByteArray buffer_;
};

// Walks the series in time order and writes a line per value.
template <class LineOf>
bool WriteSeries(const QString& path, const QByteArray& header, TStringListTimeSeries& series,
                 const LineOf& lineOf, QString& error, const TExportDayProgress& progress)
{
    // error is cleared first, so a stop by progress returns false with an empty error.
    error.clear();
    TExportWriter writer(path);
    if (!writer.Open()) {
        error = writer.Error();
        return false;
    }
    bool ok = header.isEmpty() || writer.Add(header);
    // Starts below any real day, so the first value always reports its day.
    double lastDay = -1e300;
    series.GotoFirst();
    while (ok && !series.Eof) {
        const double day = std::floor(series.DateTime);
        if (day != lastDay) {
            lastDay = day;
            if (progress && !progress(day)) {
                writer.Cancel();
                return false;
            }
        }
        ok = writer.Add(lineOf(series));
        series.Skip_1Val(1);
    }
    if (ok && writer.Commit())
        return true;
    // Reached on a failed Add or a failed commit; Cancel discards the temporary file.
    error = writer.Error();
    writer.Cancel();
    return false;
}

} // namespace

bool WriteCSVExportFile(const QString& path, TStringListTimeSeries& series, int kommaPos,
                        const TCSVFormat& format, QString& error, const TExportDayProgress& progress)
{
    return WriteSeries(
        path, {}, series,
        [&](const TStringListTimeSeries& s) {
            return CSVLine(format, kommaPos, s.DateTime, s.Value, s.ValInfo);
        },
        error, progress);
}

bool WriteQYSExportFile(const QString& path, TStringListTimeSeries& series, int kommaPos,
                        const QByteArray& msNr, const QByteArray& ssNr, bool asLogger, QString& error,
                        const TExportDayProgress& progress)
{
    const QByteArray header =
        "<STATION>" + msNr + "</STATION><SENSOR>" + ssNr + "</SENSOR><DATEFORMAT>YYYYMMDD</DATEFORMAT>";
    // The logger form writes the time without separators, for example "20240305;090702;"; the
    // other form uses the system time separator.
    const QByteArray timePattern = asLogger ? "YYYYMMDD;hhnnss;" : "YYYYMMDD;hh:nn:ss;";
    return WriteSeries(
        path, header, series,
        [&](const TStringListTimeSeries& s) {
            return FormatExportDateTime(timePattern, s.DateTime) +
                   (s.ValInfo != 0 ? ExportErrorText(s.ValInfo) : ExportValueText(kommaPos, s.Value));
        },
        error, progress);
}
