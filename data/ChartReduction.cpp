/*
 * Reduces a time-ordered series to at most four points per pixel column, split at error values.
 * The constructor stores, for each block of 32 points, the indices of its extremes, or -1 where
 * the block holds an error value. Reduce bisects each column's point range. It walks partial
 * blocks and error blocks point by point and takes clean whole blocks from the stored indices.
 */
#include "data/ChartReduction.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int BlockSize = 32;

bool IsError(double y)
{
    // Non-finite values count as errors too, so NaN or infinity also breaks the line.
    return y == ChartErrorValue || !std::isfinite(y);
}

// The run of points of one column between error values.
struct TRun
{
    int first = -1, min = -1, max = -1, last = -1;
    void Add(int i, const QPointF* p)
    {
        if (first < 0)
            first = min = max = i;
        // Strict comparisons keep the earliest of equal extremes.
        if (p[i].y() < p[min].y())
            min = i;
        if (p[i].y() > p[max].y())
            max = i;
        last = i;
    }
    // A block of points from..to whose extremes are known.
    void AddBlock(int from, int blockMin, int blockMax, int to, const QPointF* p)
    {
        if (first < 0) {
            first = from;
            min = blockMin;
            max = blockMax;
        }
        if (p[blockMin].y() < p[min].y())
            min = blockMin;
        if (p[blockMax].y() > p[max].y())
            max = blockMax;
        last = to;
    }
    // Appends the run's points once each, in time order.
    void Flush(const QPointF* p, TChartSegment& segment)
    {
        if (first < 0)
            return;
        int idx[4] = {first, min, max, last};
        // Sorting restores time order and puts duplicate indices side by side: first=min=5, max=8,
        // last=9 appends points 5, 8 and 9.
        std::sort(idx, idx + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || idx[k] != idx[k - 1])
                segment.append(p[idx[k]]);
        *this = TRun();
    }
};

} // namespace

TChartReducer::TChartReducer(QList<QPointF> points) : points_(std::move(points))
{
    const int n = int(points_.size());
    const QPointF* p = points_.constData();
    // Rounds up, so 70 points make 3 blocks, the last holding 6.
    blocks_.resize((n + BlockSize - 1) / BlockSize);
    for (int b = 0; b < blocks_.size(); ++b) {
        TBlock block;
        const int end = std::min(n, (b + 1) * BlockSize);
        for (int i = b * BlockSize; i < end; ++i) {
            if (IsError(p[i].y())) {
                // A block with any error value is reset entirely, so Reduce walks it point by
                // point.
                block = TBlock();
                break;
            }
            if (block.min < 0)
                block.min = block.max = i;
            if (p[i].y() < p[block.min].y())
                block.min = i;
            if (p[i].y() > p[block.max].y())
                block.max = i;
        }
        blocks_[b] = block;
    }
}

QList<TChartSegment> TChartReducer::Reduce(double xMin, double xMax, int columns) const
{
    QList<TChartSegment> segments;
    columns = std::max(columns, 1);
    // An empty or inverted range uses a span of 1, avoiding a division by zero.
    const double span = xMax > xMin ? xMax - xMin : 1.0;
    // Rises with x (each step rounds monotonically), so a column's points
    // are found by bisection.
    auto columnOf = [&](double x) {
        const double c = std::floor((x - xMin) / span * columns);
        // With xMin 0, xMax 100 and 10 columns, x 35 gives column 3, x -5 gives -1 and x 120 gives
        // 10.
        return c < 0 ? -1 : (c >= columns ? columns : int(c));
    };
    const QPointF* p = points_.constData();
    const int n = int(points_.size());
    TChartSegment segment;
    TRun run;
    auto addPoint = [&](int i) {
        if (!IsError(p[i].y())) {
            run.Add(i, p);
            return;
        }
        run.Flush(p, segment);
        if (!segment.isEmpty())
            segments.append(std::move(segment));
        segment = TChartSegment();
    };
    for (int from = 0; from < n;) {
        const int column = columnOf(p[from].x());
        // Needs the points sorted by x; to is one past the last point of this column.
        const int to = int(std::partition_point(p + from, p + n,
                                                [&](const QPointF& q) { return columnOf(q.x()) <= column; }) -
                           p);
        int i = from;
        for (; i < to && i % BlockSize != 0; ++i)
            addPoint(i);
        for (; i + BlockSize <= to; i += BlockSize) {
            const TBlock& block = blocks_[i / BlockSize];
            if (block.min < 0) {
                for (int k = i; k < i + BlockSize; ++k)
                    addPoint(k);
            } else {
                // A clean block inside the column adds its stored extremes and its first and last
                // index without visiting its points.
                run.AddBlock(i, block.min, block.max, i + BlockSize - 1, p);
            }
        }
        for (; i < to; ++i)
            addPoint(i);
        // Each column ends its run, so a run never spans two columns.
        run.Flush(p, segment);
        from = to;
    }
    if (!segment.isEmpty())
        segments.append(std::move(segment));
    return segments;
}

QList<TChartSegment> ReduceChartPoints(const QList<QPointF>& points, double xMin, double xMax, int columns)
{
    return TChartReducer(points).Reduce(xMin, xMax, columns);
}
