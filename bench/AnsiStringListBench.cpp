// How long the byte-string list takes for the jobs callers give it in bulk:
// sorting, name lookups and loading a large listing, with and without the
// locale's collation.
#include "common/AnsiStrings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

namespace {

// Prints the wall time of job in milliseconds, with the label padded to 40 columns so the times
// line up.
void Time(const char* what, const std::function<void()>& job)
{
    QElapsedTimer timer;
    timer.start();
    job();
    std::printf("%-40s %8.1f ms\n", what, static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

QByteArrayList RandomLines(int count)
{
    // Seed 1 gives the same lines on every run, so timings can be compared across runs.
    QRandomGenerator random(1);
    QByteArrayList lines;
    for (int i = 0; i < count; ++i)
        lines.append("Key" + QByteArray::number(random.bounded(1000000)) + "=" + QByteArray::number(i));
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArrayList lines = RandomLines(20000);
    // Each job runs once without and once with locale collation, which shows what the locale
    // costs.
    for (bool useLocale : {false, true}) {
        std::printf("UseLocale %s\n", useLocale ? "on" : "off");
        Time("sort 20000 lines", [&] {
            TAnsiStringList list;
            list.SetUseLocale(useLocale);
            list.AddStrings(lines);
            // Sorting is switched on only after all 20,000 lines are in.
            list.SetSorted(true);
        });
        Time("2000 Values lookups in 2000 lines", [&] {
            TAnsiStringList list;
            list.SetUseLocale(useLocale);
            list.AddStrings(lines.mid(0, 2000));
            // Each lookup uses the name of line i, so every one has a match in the list.
            for (int i = 0; i < 2000; ++i)
                list.Values(list.Names(i));
        });
    }
    // The 100 copies make 2 million lines: CRLF inside a copy and a bare LF after it, so the load
    // sees both line ends.
    QByteArray big;
    for (int i = 0; i < 100; ++i)
        big += lines.join("\r\n") + "\n";
    Time("load and save 2 million lines", [&] {
        // In-memory buffers keep disk time out of the load and the save.
        QBuffer in(&big);
        in.open(QIODevice::ReadOnly);
        TAnsiStringList list;
        list.LoadFromStream(in);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        list.SaveToStream(out);
    });
    return 0;
}
