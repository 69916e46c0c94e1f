// Memory of the raw-data exports: 1,000,000 values written to a CSV file, a
// Qys file and a workbook. For each export the peak resident memory added
// while writing is divided by the size of the written file; rows are
// streamed (the workbook in constant-memory mode), so each ratio should stay
// below 1. The series itself is loaded before the measuring starts.
#include "common/DateUtils.h"
#include "data/RawDataExport.h"
#include "data/RawDataWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

// In a sanitizer build, freed memory would wait in the sanitizer's
// quarantine and count as the export's own; the bench measures the export.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

namespace {

// A line of /proc/self/status in kB; 0 when it cannot be read.
qint64 StatusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Resets the kernel's peak mark to the current size; false where that is
// not allowed or has no effect.
bool ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        return false;
    refs.close();
    return StatusKb("VmHWM:") <= StatusKb("VmRSS:") + 1024;
}

// Runs the export and gives the peak memory it added in bytes: the kernel's
// peak mark where it can be reset, else the largest sample taken at every
// new day of the series.
qint64 PeakAdded(const std::function<bool(const TExportDayProgress&)>& run)
{
    const bool kernelPeak = ResetPeak();
    const qint64 before = StatusKb("VmRSS:");
    qint64 sampled = before;
    const bool ok = run([&sampled](double) {
        sampled = std::max(sampled, StatusKb("VmRSS:"));
        return true;
    });
    sampled = std::max(sampled, StatusKb("VmRSS:"));
    if (!ok)
        std::fprintf(stderr, "export failed\n");
    const qint64 peak = kernelPeak ? std::max(sampled, StatusKb("VmHWM:")) : sampled;
    return std::max<qint64>(0, peak - before) * 1024;
}

void Report(const char* name, qint64 added, const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    std::printf("%-9s file %10lld bytes, peak memory added %10lld bytes, ratio %.3f\n", name, size, added,
                size > 0 ? double(added) / double(size) : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TStringListTimeSeries series(true);
    const double start = EncodeDate(2024, 1, 1);
    for (int i = 0; i < 1000000; ++i)
        series.InsertValue(start + i / 1440.0, float((i % 5000) / 10.0), i % 997 == 0 ? 5 : 0);
    // One walk first: what the series sets up for stepping belongs to the
    // series, not to the first export.
    for (series.GotoFirst(); !series.Eof; series.Skip_1Val(1)) {
    }

    const QString csv = dir.filePath(QStringLiteral("bench.CSV"));
    const TCSVFormat format{"YYYY.MM.DD", "hh:nn:ss", 1, 0};
    const qint64 csvAdded = PeakAdded([&](const TExportDayProgress& progress) {
        QString error;
        return WriteCSVExportFile(csv, series, 1, format, error, progress);
    });

    const QString qys = dir.filePath(QStringLiteral("bench.QYS"));
    const qint64 qysAdded = PeakAdded([&](const TExportDayProgress& progress) {
        QString error;
        return WriteQYSExportFile(qys, series, 1, "0000012345", "0001", false, error, progress);
    });

    const QString xlsx = dir.filePath(QStringLiteral("bench.xlsx"));
    const qint64 xlsxAdded = PeakAdded([&](const TExportDayProgress& progress) {
        TExportWorkbook book(xlsx);
        return book.AddSheet() && ExcelPutSeries(book, series, 1, "0000012345 / 0001", false, progress) &&
               book.Commit();
    });

    Report("CSV", csvAdded, csv);
    Report("Qys", qysAdded, qys);
    Report("workbook", xlsxAdded, xlsx);
    return 0;
}
