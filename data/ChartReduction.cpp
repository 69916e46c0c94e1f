#include "data/ChartReduction.h"

#include <algorithm>
#include <cmath>

namespace {

// The run of points of one column between error values.
struct TRun
{
    int first = -1, min = -1, max = -1, last = -1;
    void Add(int i, const QList<QPointF>& p)
    {
        if (first < 0)
            first = min = max = i;
        if (p[i].y() < p[min].y())
            min = i;
        if (p[i].y() > p[max].y())
            max = i;
        last = i;
    }
    // Appends the run's points once each, in time order.
    void Flush(const QList<QPointF>& p, TChartSegment& segment)
    {
        if (first < 0)
            return;
        int idx[4] = {first, min, max, last};
        std::sort(idx, idx + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || idx[k] != idx[k - 1])
                segment.append(p[idx[k]]);
        *this = TRun();
    }
};

} // namespace

QList<TChartSegment> ReduceChartPoints(const QList<QPointF>& points, double xMin, double xMax, int columns)
{
    QList<TChartSegment> segments;
    columns = std::max(columns, 1);
    const double span = xMax > xMin ? xMax - xMin : 1.0;
    auto columnOf = [&](double x) {
        const double c = std::floor((x - xMin) / span * columns);
        return c < 0 ? -1 : (c >= columns ? columns : int(c));
    };
    TChartSegment segment;
    TRun run;
    int column = -2;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF& p = points[i];
        if (p.y() == ChartErrorValue || !std::isfinite(p.y())) {
            run.Flush(points, segment);
            if (!segment.isEmpty())
                segments.append(std::move(segment));
            segment = TChartSegment();
            continue;
        }
        const int c = columnOf(p.x());
        if (c != column) {
            run.Flush(points, segment);
            column = c;
        }
        run.Add(i, points);
    }
    run.Flush(points, segment);
    if (!segment.isEmpty())
        segments.append(std::move(segment));
    return segments;
}
