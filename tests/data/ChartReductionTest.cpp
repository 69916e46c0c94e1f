// The per-column reduction of the raw-data chart: gaps at error values and
// every extreme of the full series kept.
#include "data/ChartReduction.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

TEST(ChartReduction, AnErrorValueBreaksTheLineInsideAColumn)
{
    const QList<QPointF> points{{0, 1}, {0.1, 5}, {0.2, ChartErrorValue}, {0.3, 3}, {0.4, 2}, {5, 4}};
    const QList<TChartSegment> segments = ReduceChartPoints(points, 0, 10, 2);
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0], (TChartSegment{{0, 1}, {0.1, 5}}));
    EXPECT_EQ(segments[1], (TChartSegment{{0.3, 3}, {0.4, 2}, {5, 4}}));
    // Error values at the ends and in a row leave no empty segment.
    EXPECT_EQ(ReduceChartPoints({{0, ChartErrorValue}, {1, ChartErrorValue}, {2, 1}, {3, ChartErrorValue}}, 0,
                                3, 4),
              (QList<TChartSegment>{{{2, 1}}}));
    EXPECT_TRUE(ReduceChartPoints({}, 0, 1, 10).isEmpty());
}

TEST(ChartReduction, EveryColumnKeepsItsExtremesInTimeOrder)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-100, 100);
    QList<QPointF> points;
    for (int i = 0; i < 20000; ++i)
        points.append({double(i), i % 997 == 0 ? ChartErrorValue : value(random)});
    const int columns = 150;
    const double xMin = 1000, xMax = 19000; // zoomed: points on both sides
    const QList<TChartSegment> segments = ReduceChartPoints(points, xMin, xMax, columns);

    auto column = [&](double x) {
        return std::clamp(int(std::floor((x - xMin) / (xMax - xMin) * columns)), -1, columns);
    };
    std::map<int, std::pair<double, double>> full, reduced;
    auto note = [](std::map<int, std::pair<double, double>>& m, int c, double y) {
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
            EXPECT_GT(p.x(), lastX);
            EXPECT_EQ(points[int(p.x())], p);
            lastX = p.x();
            note(reduced, column(p.x()), p.y());
            ++kept;
        }
    EXPECT_EQ(reduced, full);
    // At most four points per column and run between error values.
    EXPECT_LE(kept, 4 * (columns + 2 + 20000 / 997 + 1));
}
