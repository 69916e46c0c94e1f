// The per-column reduction of the raw-data chart: gaps at error values and
// every extreme of the full series kept.
#include "data/ChartReduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

TEST(ChartReduction, AnErrorValueBreaksTheLineInsideAColumn)
{
    // With columns = 2 over 0..10 each column is 5 wide: the points up to 0.4 lie in column 0 and
    // x = 5 in column 1. The error value at 0.2 ends the first segment, and the second runs on
    // across the column border.
    const QList<QPointF> points{{0, 1}, {0.1, 5}, {0.2, ChartErrorValue}, {0.3, 3}, {0.4, 2}, {5, 4}};
    const QList<TChartSegment> segments = ReduceChartPoints(points, 0, 10, 2);
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0], (TChartSegment{{0, 1}, {0.1, 5}}));
    EXPECT_EQ(segments[1], (TChartSegment{{0.3, 3}, {0.4, 2}, {5, 4}}));
    // Error values at the ends and in a row leave no empty segment.
    EXPECT_EQ(ReduceChartPoints({{0, ChartErrorValue}, {1, ChartErrorValue}, {2, 1}, {3, ChartErrorValue}}, 0,
                                3, 4),
              (QList<TChartSegment>{{{2, 1}}}));
    // No points give no segments.
    EXPECT_TRUE(ReduceChartPoints({}, 0, 1, 10).isEmpty());
}

TEST(ChartReduction, EveryColumnKeepsItsExtremesInTimeOrder)
{
    // Fixed seed, so the series and its error positions are the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-100, 100);
    QList<QPointF> points;
    for (int i = 0; i < 20000; ++i)
        points.append({double(i), i % 997 == 0 ? ChartErrorValue : value(random)});
    const int columns = 150;
    const double xMin = 1000, xMax = 19000; // zoomed: points on both sides
    const QList<TChartSegment> segments = ReduceChartPoints(points, xMin, xMax, columns);

    auto column = [&](double x) {
        // Same column formula as the reduction, clamped so everything left of xMin falls in column
        // -1 and everything right of xMax in column `columns`.
        return std::clamp(int(std::floor((x - xMin) / (xMax - xMin) * columns)), -1, columns);
    };
    std::map<int, std::pair<double, double>> full, reduced;
    auto note = [](std::map<int, std::pair<double, double>>& m, int c, double y) {
        // first and second hold the smallest and largest y seen in column c.
        auto [it, added] = m.try_emplace(c, y, y);
        it->second.first = std::min(it->second.first, y);
        it->second.second = std::max(it->second.second, y);
    };
    for (const QPointF& p : points)
        if (p.y() != ChartErrorValue)
            note(full, column(p.x()), p.y());
    double lastX = -1;
    qsizetype kept = 0;
    for (const TChartSegment& s : segments)
        for (const QPointF& p : s) {
            // x grows strictly across all segments, so no point is repeated or out of time order.
            EXPECT_GT(p.x(), lastX);
            // Because x equals the index, this finds the original point and shows that it was kept
            // unchanged.
            EXPECT_EQ(points[int(p.x())], p);
            lastX = p.x();
            note(reduced, column(p.x()), p.y());
            ++kept;
        }
    // Same minimum and maximum in every column, the two outer buckets included.
    EXPECT_EQ(reduced, full);
    // At most four points per column and run between error values.
    EXPECT_LE(kept, 4 * (columns + 2 + 20000 / 997 + 1));
}

namespace {

// Every point looked at once: what the blocks must give as well.
QList<TChartSegment> ReducePointByPoint(const QList<QPointF>& points, double xMin, double xMax, int columns)
{
    QList<TChartSegment> segments;
    TChartSegment segment;
    // A zero or reversed range falls back to a span of 1, so the division stays finite; with xMin
    // == xMax the points before it go to column -1 and the rest to columns 0 and up.
    const double span = xMax > xMin ? xMax - xMin : 1.0;
    // column starts at -2, which no point maps to, so the first valid point always opens a column.
    int first = -1, lo = -1, hi = -1, last = -1, column = -2;
    auto flush = [&] {
        // Emits the first, lowest, highest and last index of the column, sorted and without
        // repeats, so a point holding several roles appears once; a rising run of five gives first
        // = lo and last = hi, two points.
        if (first < 0)
            return;
        std::vector<int> idx{first, lo, hi, last};
        std::sort(idx.begin(), idx.end());
        idx.erase(std::unique(idx.begin(), idx.end()), idx.end());
        for (int i : idx)
            segment.append(points[i]);
        first = -1;
    };
    for (int i = 0; i < points.size(); ++i) {
        const double y = points[i].y();
        // NaN breaks the line just as the error value does.
        if (y == ChartErrorValue || !std::isfinite(y)) {
            flush();
            if (!segment.isEmpty())
                segments.append(segment);
            segment.clear();
            continue;
        }
        const double c = std::floor((points[i].x() - xMin) / span * columns);
        const int col = c < 0 ? -1 : (c >= columns ? columns : int(c));
        if (col != column)
            flush();
        column = col;
        if (first < 0)
            first = lo = hi = i;
        // Strict comparisons keep the earliest of equal values as lo and hi, which the tie-heavy
        // data checks.
        if (y < points[lo].y())
            lo = i;
        if (y > points[hi].y())
            hi = i;
        last = i;
    }
    flush();
    if (!segment.isEmpty())
        segments.append(segment);
    return segments;
}

} // namespace

TEST(ChartReduction, TheBlocksGiveWhatEveryPointWouldGive)
{
    // Repeated values (ties), error values alone and in runs across block
    // borders, a NaN, and steps in time of varying length.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(-20, 20), gap(1, 90);
    QList<QPointF> points;
    double x = 0;
    for (int i = 0; i < 30000; ++i) {
        x += gap(random) / 10.0;
        double y = value(random);
        if (i % 1499 == 0 || (i >= 4090 && i < 4140))
            y = ChartErrorValue;
        if (i == 777)
            y = std::nan("");
        points.append({x, y});
    }
    // Built once from the series and asked for several views.
    const TChartReducer reducer(points);
    const double end = points.last().x();
    struct
    {
        double xMin, xMax;
        int columns;
    } views[] = {
        {points.first().x(), end, 800},
        {points.first().x(), end, 1},
        {end / 3, end / 2, 333},
        {end * 0.9, end * 0.90001, 50},
        {-end, 2 * end, 1000},
        {end / 2, end / 2, 10},
        {0, end, 40000},
    };
    // Views: the whole range, one column, a zoomed middle, a tiny range, a range wider than the
    // data on both sides, a zero span, and more columns than points.
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << v.xMin << ".." << v.xMax << " in " << v.columns);
        EXPECT_EQ(reducer.Reduce(v.xMin, v.xMax, v.columns),
                  ReducePointByPoint(points, v.xMin, v.xMax, v.columns));
    }
    // A default-built reducer has no points.
    EXPECT_TRUE(TChartReducer().Reduce(0, 1, 10).isEmpty());
}
