#pragma once
// Reduction of a long series to what a chart of a given width can show: per
// pixel column the first, the smallest, the largest and the last point, in
// their time order. An error value (-9999999) breaks the line, also inside a
// column, so that no line is drawn across it.
#include <QList>
#include <QPointF>

// The error value of the raw-data series.
inline constexpr double ChartErrorValue = -9999999.0;

// The points of one unbroken line.
using TChartSegment = QList<QPointF>;

// Holds a series (in time order) with the first, smallest, largest and last
// point of every block of a few dozen points, so that a reduction walks the
// blocks instead of every point; it stays exact, as if each point had been
// looked at.
class TChartReducer
{
public:
    TChartReducer() = default;
    explicit TChartReducer(QList<QPointF> points);

    const QList<QPointF>& Points() const { return points_; }

    // Reduces the points between xMin and xMax to columns pixel columns.
    // Points outside the range fall into one column on either side, so that
    // lines run on past the edges. Error values split the segments; a
    // segment keeps every minimum and maximum of the points it stands for.
    QList<TChartSegment> Reduce(double xMin, double xMax, int columns) const;

private:
    struct TBlock
    {
        int min = -1, max = -1; // -1: the block holds an error value
    };
    QList<QPointF> points_;
    QList<TBlock> blocks_;
};

// The same for a series reduced once.
QList<TChartSegment> ReduceChartPoints(const QList<QPointF>& points, double xMin, double xMax, int columns);
