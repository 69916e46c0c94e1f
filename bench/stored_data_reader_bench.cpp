// How long reading a stored-data text takes against reading its file
// plainly: about 1,000,000 hex value records with status and time (one a
// minute, a K30 per day, blocks of 40 records closed by their K23 item) are
// written to a temporary file. LoadFile plus GetNextItem over the whole text
// is timed against reading the file whole and scanning it once for CR. Best
// of five runs each; prints both times and reader / plain (goal: at most 4).
//
// A second line does the same for a ZAV-ML file of about 1,000,000 values
// (one a minute, every 50th an error value) read with the ZAV-ML reader;
// its ratio is printed for information.
//
// A third line loads 3,000 days of 15-minute values into a time series in
// reverse day order, as appended read-outs or days stored after a clock
// change come, against the same days in order (goal: at most 3).
#include "comm/RohDatReader.h"
#include "common/DateUtils.h"
#include "data/StringListTimeSeries.h"
#include "data/ZMLDataReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int Records = 1000000;
constexpr int PerBlock = 40;

char Hex(int v)
{
    return "0123456789ABCDEF"[v & 15];
}

void PutHex(QByteArray& out, int v, int digits)
{
    for (int i = digits - 1; i >= 0; --i)
        out += Hex(v >> (4 * i));
}

QByteArray BenchText()
{
    QByteArray text;
    text.reserve(Records * 11 + Records / PerBlock * 16 + 4096);
    text += "K01000012345K01200000099K80028010271K85000010000K06000001234K23000000000\r\n";
    text += "K10001011000K20000000001K18000:01:00";
    QDate day(2020, 1, 1);
    int inBlock = 0;
    for (int i = 0; i < Records; ++i) {
        const int minute = i % 1440;
        if (minute == 0) {
            text += "K300" + day.toString(QStringLiteral("dd.MM.yy")).toLatin1();
            day = day.addDays(1);
        }
        PutHex(text, i % 7 == 0 ? 1 : 0, 2);
        PutHex(text, (i * 37) % 4000 - 1000, 4);
        PutHex(text, minute / 60, 2);
        PutHex(text, minute % 60, 2);
        if (++inBlock == PerBlock) {
            text += "K23000000000\r\n";
            inBlock = 0;
        }
    }
    text += "K23000000000\r\n";
    return text;
}

template <typename F> double BestOfFive(F&& run)
{
    double best = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = i == 0 ? ms : std::min(best, ms);
    }
    return best;
}

QByteArray ZmlBenchText()
{
    QByteArray text;
    text.reserve(Records * 48 + 4096);
    text += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ZAV-ML version=\"1.0\">\r\n"
            "<StationData stationId=\"9900012345\" name=\"Bench\">\r\n<StationInfo deviceType=\"0271\"/>\r\n"
            "<ChannelData channelId=\"0001\" name=\"Level\" unit=\"cm\">\r\n<Values>\r\n";
    QDate day(2020, 1, 1);
    QByteArray date = day.toString(Qt::ISODate).toLatin1();
    char time[9] = "00:00:00";
    for (int i = 0; i < Records; ++i) {
        const int minute = i % 1440;
        if (minute == 0 && i > 0) {
            day = day.addDays(1);
            date = day.toString(Qt::ISODate).toLatin1();
        }
        time[0] = char('0' + minute / 600);
        time[1] = char('0' + minute / 60 % 10);
        time[3] = char('0' + minute % 60 / 10);
        time[4] = char('0' + minute % 10);
        text += "<VT t=\"" + date + 'T' + time + '"';
        if (i % 50 == 0)
            text += " errorcode=\"15\"";
        text += '>' + QByteArray::number((i * 37) % 4000 - 1000) + '.' + char('0' + i % 10) + "</VT>\r\n";
    }
    text += "</Values>\r\n</ChannelData>\r\n</StationData>\r\n</ZAV-ML>\r\n";
    return text;
}

bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Reading the file whole and scanning it once for CR.
double PlainRead(const QString& path, qint64& lines)
{
    return BestOfFive([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        lines = std::count(bytes.cbegin(), bytes.cend(), '\r');
    });
}

// One series of `days` days of 15-minute values, the days in order or reversed.
int LoadSeries(bool reversed, int days)
{
    const double first = EncodeDate(2015, 1, 1);
    TStringListTimeSeries series(true);
    for (int i = 0; i < days; ++i) {
        const int day = reversed ? days - 1 - i : i;
        for (int q = 0; q < 96; ++q)
            series.InsertValue(ComposeDateTime(first + day, q * 900.0), float((day * 96 + q) % 5000) / 10.0f,
                               q % 97 == 5 ? 3 : 0);
    }
    series.RefreshTimeRange();
    return series.RecCount();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Big blocks stay with the process between runs, so that every run
    // pays for reading and not for the kernel handing out fresh pages.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZV bench.txt"));
    const QByteArray text = BenchText();
    if (!dir.isValid() || !WriteFile(path, text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    int values = 0;
    const double reader = BestOfFive([&] {
        TRohDatReader r;
        r.Initialize();
        r.LoadFile(path);
        values = 0;
        while (r.GetNextItem(1))
            values += r.MwDa ? 1 : 0;
    });
    if (values != Records) {
        std::fprintf(stderr, "read %d values of %d\n", values, Records);
        return 1;
    }

    qint64 lines = 0;
    const double plain = PlainRead(path, lines);
    if (lines == 0) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }

    std::printf("stored-data text %lld bytes, %d values: reader %.2f ms, plain read %.2f ms, ratio %.2f\n",
                static_cast<long long>(text.size()), values, reader, plain, reader / plain);

    const QString zmlPath = dir.filePath(QStringLiteral("ZVM bench.ZML"));
    const QByteArray zml = ZmlBenchText();
    if (!WriteFile(zmlPath, zml)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(zmlPath));
        return 1;
    }
    int zmlValues = 0;
    const double zmlReader = BestOfFive([&] {
        TZMLDataReader r;
        r.LoadFile(zmlPath);
        r.AnalyzeAndGetFirstValue();
        zmlValues = 0;
        while (!r.MwValueStr.isEmpty()) {
            ++zmlValues;
            r.GetNextValue();
        }
    });
    if (zmlValues != Records) {
        std::fprintf(stderr, "read %d ZAV-ML values of %d\n", zmlValues, Records);
        return 1;
    }
    lines = 0;
    const double zmlPlain = PlainRead(zmlPath, lines);
    if (lines == 0) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(zmlPath));
        return 1;
    }
    std::printf("ZAV-ML text %lld bytes, %d values: reader %.2f ms, plain read %.2f ms, ratio %.2f\n",
                static_cast<long long>(zml.size()), zmlValues, zmlReader, zmlPlain, zmlReader / zmlPlain);

    constexpr int SeriesDays = 3000;
    int inOrderCount = 0;
    int reversedCount = 0;
    const double inOrder = BestOfFive([&] { inOrderCount = LoadSeries(false, SeriesDays); });
    const double reversed = BestOfFive([&] { reversedCount = LoadSeries(true, SeriesDays); });
    if (inOrderCount != SeriesDays * 96 || reversedCount != inOrderCount) {
        std::fprintf(stderr, "series hold %d and %d values of %d\n", inOrderCount, reversedCount,
                     SeriesDays * 96);
        return 1;
    }
    std::printf(
        "time series of %d days, %d values: reverse day order %.2f ms, in order %.2f ms, ratio %.2f\n",
        SeriesDays, inOrderCount, reversed, inOrder, reversed / inOrder);
    return 0;
}
