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

// Reduces points (in time order) between xMin and xMax to columns pixel
// columns. Points outside the range fall into one column on either side, so
// that lines run on past the edges. Error values split the segments; a
// segment keeps every minimum and maximum of the points it stands for.
QList<TChartSegment> ReduceChartPoints(const QList<QPointF>& points, double xMin, double xMax, int columns);
