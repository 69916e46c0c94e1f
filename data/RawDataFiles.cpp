/*
 * Recognises raw-data files by their name layout, lists the matching ones in a folder, formats
 * their dates for display and loads one into a new time series. The ZAV-ML reader and the
 * stored-data reader feed the same insert step. Error entries are stored as ErrorValue with their
 * code as value info, and values the series refuses are counted. A progress callback runs once for
 * each new day read and can stop either load.
 */
#include "data/RawDataFiles.h"

#include "comm/RohDatReader.h"
#include "common/DateUtils.h"
#include "common/FileUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "data/ZMLDataReader.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr float ErrorValue = -9999999.0f;

// A value info from an error code text; 0 when it is no number that fits.
quint16 ErrorInfo(QByteArrayView code)
{
    bool ok = false;
    const uint n = code.trimmed().toUInt(&ok);
    return ok && n <= 0xFFFF ? quint16(n) : 0;
}

} // namespace

bool ParseRawFileName(const QByteArray& fileName, TRawFileName& name)
{
    // Everything below reads positions 1 to 33 only.
    if (fileName.size() < 50 || !fileName.startsWith("ZV"))
        return false;
    // 0-based offsets: the station is at 3..12 and the sensor at 13..16, matching positions 4-13
    // and 14-17 of the layout.
    const QByteArray msNr = fileName.mid(3, 10);
    const QByteArray ssNr = fileName.mid(13, 4);
    // An ID is accepted only if SanitizeStationID leaves it unchanged.
    if (SanitizeStationID(msNr, 10) != msNr || SanitizeStationID(ssNr, 4) != ssNr)
        return false;
    const QByteArray period = fileName.mid(17, 16);
    // The number reader would take blanks and a sign ("  2401012" as the
    // year 240); a period is digits only.
    if (!std::all_of(period.cbegin(), period.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const double von = CompactStrToDateTime(period.left(8));
    const double bis = CompactStrToDateTime(period.mid(8, 8));
    // Sixteen zeros mark a file without period; both dates are then stored as InvalidDateTime
    // instead of being rejected.
    const bool noPeriod = period == QByteArray(16, '0');
    if (!noPeriod && (von == InvalidDateTime || bis == InvalidDateTime))
        return false;
    name.MsNr = msNr;
    name.SsNr = ssNr;
    name.VonDat = noPeriod ? InvalidDateTime : von;
    name.BisDat = noPeriod ? InvalidDateTime : bis;
    name.IsZML = fileName.startsWith("ZVM");
    return true;
}

// Used when DateText gives no text. Each run of a pattern letter is replaced as a whole, and a run
// of y always gives four zeros, so "dd.MM.yyyy" becomes "00.00.0000". Other characters are copied.
QByteArray RawFileDateText(double date)
{
    const QByteArray text = TRohDatReader::DateText(date);
    if (!text.isEmpty())
        return text;
    // The short date's layout with zeros: the year always four of them.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    QByteArray zeros;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        if (c == u'y')
            zeros += "0000";
        else if (c == u'M' || c == u'd')
            zeros += "00";
        else if (c == u'\'')
            ; // quoting marks of the pattern
        else
            zeros += ToAnsi(format.mid(i, n));
        i += n;
    }
    return zeros;
}

QList<TRawFileEntry> ListRawFileEntries(const QString& folder, const std::function<void(int)>& onFile)
{
    QList<TRawFileEntry> entries;
    // A missing or empty folder gives an empty list.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return entries;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    int examined = 0;
    for (const QFileInfo& file : files) {
        ++examined;
        // The count includes files whose names are then rejected, so it follows every file
        // examined.
        if (onFile)
            onFile(examined);
        const QByteArray fileName = ToAnsi(file.fileName());
        TRawFileEntry entry;
        if (!ParseRawFileName(fileName, entry.Name))
            continue;
        entry.Filename = fileName;
        entry.LastWrite = file.lastModified();
        entries.append(entry);
    }
    return entries;
}

QByteArray RawFileDateTimeText(double dateTime)
{
    const double day = std::floor(dateTime);
    // The clamp stops a fraction that rounds up to 86400 from reading as the next day. For
    // example, 45000.5 gives day 45000 and 43200 s, and a fraction of 0.999999 gives 86399.9,
    // which rounds to 86400 and is held at 86399.
    const int seconds = std::clamp(int(std::lround((dateTime - day) * 86400.0)), 0, 86399);
    return RawFileDateText(day) + ' ' + SecToTimeStr(seconds);
}

bool LoadRawFileSeries(std::unique_ptr<TStringListTimeSeries>& series, const QString& path, bool isZML,
                       TRawFileLoad& result, const std::function<bool(double)>& progress)
{
    // result is reset even when the file is missing; series is replaced only after the file check.
    result = TRawFileLoad();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    series = std::make_unique<TStringListTimeSeries>(true);
    const auto insert = [&](double dt, float value, quint16 info) {
        if (series->InsertValue(dt, value, info) == TStringListTimeSeries::TInsertResult::NotStorable)
            ++result.Unreadable;
    };
    if (isZML) {
        TZMLDataReader reader;
        reader.LoadFile(path);
        reader.AnalyzeAndGetFirstValue();
        double lastDay = InvalidDateTime;
        // An empty value text ends the ZAV-ML read, whether at the file's end or earlier.
        while (!reader.MwValueStr.isEmpty()) {
            if (reader.AktDate != lastDay) {
                lastDay = reader.AktDate;
                if (progress && !progress(lastDay)) {
                    result.Stopped = true;
                    break;
                }
            }
            if (reader.ErrorCode.isEmpty())
                insert(reader.MwZeit, reader.MwValue, 0);
            else
                insert(reader.MwZeit, ErrorValue, ErrorInfo(reader.ErrorCode));
            reader.GetNextValue();
        }
        // A negative decimal count from the reader becomes 1.
        result.KommaPos = reader.KommaPos < 0 ? 1 : reader.KommaPos;
        result.OldestDate = reader.OldestDT;
        result.NewestDate = reader.NewestDT;
        result.MsName = reader.MsName;
        result.SsName = reader.SsName;
        result.Dimension = reader.Dimension;
        // A stopped load is never reported as read in part.
        result.ReadInPart = !result.Stopped && reader.UnreadValues > 0;
    } else {
        TRohDatReader reader;
        reader.Initialize();
        reader.LoadFile(path);
        // A failed device-type test comes back as an item without text; the
        // reader stands after it and the load goes on.
        while (reader.GetNextItem(1)) {
            // Progress runs only on items with a key field of number 30, using the reader's
            // current date.
            if (reader.KFeldDa && reader.KNr == 30 && progress && !progress(reader.AktDatum)) {
                result.Stopped = true;
                break;
            }
            if (!reader.MwDa)
                continue;
            // An 'E' as the second character marks an error value; two characters from offset 5
            // are taken as its code.
            if (reader.MwValueStr.At(1) == 'E')
                insert(reader.MwZeit, ErrorValue, ErrorInfo(reader.MwValueStr.Mid(5, 2)));
            else
                insert(reader.MwZeit, reader.MwValue, 0);
        }
        result.KommaPos = reader.KommaPos;
        result.IsSumme = reader.IsSumme;
        result.OldestDate = reader.OldestDate;
        result.NewestDate = reader.NewestDate;
    }
    // True only when at least one value was stored; series is set either way.
    return series->RecCount() > 0;
}

bool ZmlFileReadInPart(const QString& path)
{
    // Reads the whole file the same way as the load, only to learn whether values were left
    // unread.
    TZMLDataReader reader;
    reader.LoadFile(path);
    reader.AnalyzeAndGetFirstValue();
    while (!reader.MwValueStr.isEmpty())
        reader.GetNextValue();
    return reader.UnreadValues > 0;
}
