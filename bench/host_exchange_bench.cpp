// Writes many empty records at once to the exchange server's socket and
// times until the server has taken them all: 10,000 records as the baseline,
// then ten times as many. Taking them in linear time gives a ratio near 10.
#include "app/HostConfigExchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Seconds until the server has handled every record; -1 when it failed.
double TakeRecords(const QString& path, int records)
{
    int handled = 0;
    THostExchangeServer server([&handled](quint32, const QByteArray&) {
        ++handled;
        return 1u;
    });
    if (!server.Listen(path))
        return -1;
    const QByteArray one = EncodeCopyDataRecord(0, {});
    QByteArray stream;
    stream.reserve(one.size() * records);
    for (int i = 0; i < records; ++i)
        stream += one;

    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(2000))
        return -1;
    QObject::connect(&client, &QLocalSocket::readyRead, &client, [&client] { client.readAll(); });
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &limit, [&late] { late = true; });
    limit.start(600000);

    QElapsedTimer t;
    t.start();
    client.write(stream);
    while (handled < records && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = t.nsecsElapsed() / 1e9;
    return handled == records ? seconds : -1;
}

// The best of a few runs, which leaves out what other work on the machine adds.
double Best(const QString& path, int records)
{
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const double s = TakeRecords(path, records);
        if (s < 0)
            return -1;
        best = best < 0 ? s : std::min(best, s);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exchange"));
    const int baseline = 10000;
    TakeRecords(path, baseline); // warms up allocator and socket paths
    const double small = Best(path, baseline);
    const double large = Best(path, 10 * baseline);
    if (small <= 0 || large < 0) {
        std::printf("exchange server: a run failed (%.3f s, %.3f s)\n", small, large);
        return 1;
    }
    std::printf("empty records in one write, taken by the exchange server\n"
                "%7d records %8.3f s\n%7d records %8.3f s\nratio (10x records) %.2f\n",
                baseline, small, 10 * baseline, large, large / small);
    return 0;
}
