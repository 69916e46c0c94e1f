// Redraw of the raw-data chart: a window of fixed size with a series of
// 1,000,000 points against one of 10,000 of the same curve. Each redraw is a resize (which
// reduces from the full series) and a rendering of the window into an image;
// the best of five is taken. The reduction to a few points per pixel column
// should keep the ratio at 3 or below. Run with QT_QPA_PLATFORM=offscreen.
#include "data/DataMChildWindows.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The same curve over the same year, sampled n times: three waves and a
// small jitter. Both series draw the same picture, so the time follows what
// is drawn per pixel column, not the number of points.
QList<QPointF> Series(int n)
{
    QList<QPointF> points;
    points.reserve(n);
    const double start = 1.7e12, year = 365 * 86400000.0;
    for (int i = 0; i < n; ++i)
        points.append(QPointF(start + year * i / n, 100 * std::sin(6 * M_PI * i / n) + i % 7));
    return points;
}

double BestRedraw(TFrmDataMGrafik& form, int n)
{
    form.SetPoints(Series(n), false);
    QImage image(form.size(), QImage::Format_ARGB32);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.resize(run % 2 ? 1000 : 1001, 600);
        form.render(&image);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFrmDataMGrafik form(nullptr);
    form.resize(1000, 600);
    form.PEGrf->show();
    const double large = BestRedraw(form, 1000000);
    const double small = BestRedraw(form, 10000);
    std::printf("chart redraw: 1,000,000 points %.2f ms, 10,000 points %.2f ms, ratio %.2f\n", large, small,
                small > 0 ? large / small : 0.0);
    return 0;
}
