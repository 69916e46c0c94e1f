/*
 * Loads a raw-data file into a time-value chart that the user can zoom, restyle and probe.
 * LoadChart reads the file through LoadRawFileSeries and turns each record into a point of local
 * epoch milliseconds and value. It hands the points to SetPoints, which stores them in a
 * TChartReducer. Replot asks the reducer for the segments of the shown time range, one per pixel
 * column, and rebuilds the chart series from them; a resize calls it directly and a zoom reaches
 * it through a queued call. The replotting_ flag and the cached column count and range keep Replot
 * from running inside itself or redoing an unchanged view, and crossIndex_ indexes the reducer's
 * full point list for the mouse, the arrow keys and F10 alike.
 */
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "data/ChartReduction.h"
#include "data/DataMChildWindows.h"
#include "data/RawDataFiles.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QLineSeries>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// A date-time number as local msecs since the epoch; one conversion per day.
class TDayToMSecs
{
public:
    // floor gives the day, whose local midnight is computed once and cached; the fraction of a day
    // is added as rounded milliseconds. Example: a number ending in .25 lands 21600000 ms, six
    // hours, after that day's midnight. Records of one day come one after another, so the
    // QDateTime conversion runs about once per day instead of once per record.
    double operator()(double dt)
    {
        const double day = std::floor(dt);
        if (day != day_) {
            int y, m, d;
            DecodeDate(day, y, m, d);
            day_ = day;
            start_ = double(QDateTime(QDate(y, m, d), QTime(0, 0)).toMSecsSinceEpoch());
        }
        return start_ + std::round((dt - day) * 86400000.0);
    }

private:
    // The day whose midnight start_ holds; until the first call it is InvalidDateTime, meaning no
    // day is cached yet.
    double day_ = InvalidDateTime;
    double start_ = 0;
};

// Our quick styles: background and plot area; the first eight light with
// a black series, the last four dark with a white one.
struct TQuickStyle
{
    QColor background;
    QColor plotArea;
};
// Indexed by QuickStyle and cycled with F11; SubsetColor and applyGrid switch to light text and
// grid from index 8 on, so the dark entries must stay last.
const TQuickStyle QuickStyles[TFrmDataMGrafik::QuickStyleCount] = {
    {QColor(255, 255, 255), QColor(255, 255, 255)}, {QColor(240, 240, 240), QColor(255, 255, 255)},
    {QColor(255, 255, 240), QColor(255, 255, 250)}, {QColor(225, 235, 250), QColor(245, 250, 255)},
    {QColor(228, 242, 228), QColor(248, 255, 248)}, {QColor(245, 235, 215), QColor(255, 250, 240)},
    {QColor(235, 230, 245), QColor(250, 248, 255)}, {QColor(220, 240, 240), QColor(245, 255, 255)},
    {QColor(0, 0, 0), QColor(20, 20, 20)},          {QColor(10, 20, 60), QColor(0, 0, 40)},
    {QColor(60, 60, 60), QColor(35, 35, 35)},       {QColor(0, 45, 20), QColor(0, 25, 10)},
};

// The decimals a stored-data file asks for: 1, 2, 3 (for 3 to 5) or none.
int ChartDecimals(int kommaPos)
{
    // Example: 4 gives 3, while 6 or a negative value gives 0; the result sets the decimals of the
    // value axis and of the cross-hair prompt.
    return kommaPos == 1 || kommaPos == 2 ? kommaPos : (kommaPos >= 3 && kommaPos <= 5 ? 3 : 0);
}

// The first point at or after from (backwards: at or before) that is no error value; -1 when none.
int ValuePoint(const QList<QPointF>& points, int from, int step)
{
    // step is 1 or -1; a start outside the list, such as -1 after stepping back from 0, ends the
    // loop at once and yields -1.
    for (int i = from; i >= 0 && i < points.size(); i += step)
        if (points[i].y() != ChartErrorValue)
            return i;
    return -1;
}

} // namespace

// Builds the chart with a date-time axis below and a value axis on the left, the cross-hair items
// and the file menu, then applies style and grid.
TFrmDataMGrafik::TFrmDataMGrafik(QWidget* owner) : TFrmDataMChild(owner, "FrmDataMGrafik")
{
    chart_ = new QChart();
    chart_->legend()->hide();
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(11);
    chart_->setTitleFont(titleFont);
    axisX_ = new QDateTimeAxis(chart_);
    axisX_->setFormat(QStringLiteral("ddd dd MMM yyyy HH:mm"));
    axisY_ = new QValueAxis(chart_);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setBold(true);
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(axisX_), static_cast<QAbstractAxis*>(axisY_)})
        axis->setLabelsFont(labelFont);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    PEGrf = new QChartView(chart_, this);
    PEGrf->setObjectName("PEGrf");
    // Dragging selects a time range only; the chart zooms to it, and the resulting rangeChanged
    // leads to a replot.
    PEGrf->setRubberBand(QChartView::HorizontalRubberBand);
    // The window takes the keys, as its key preview did.
    PEGrf->setFocusPolicy(Qt::NoFocus);
    // Mouse tracking makes move events arrive with no button pressed, so the event filter can move
    // the cross-hair.
    PEGrf->viewport()->setMouseTracking(true);
    PEGrf->viewport()->installEventFilter(this);
    // Stays hidden until LoadChart has points to show.
    PEGrf->hide();
    // As children of the chart the cross-hair items use chart coordinates, the same ones that
    // mapToPosition returns.
    crossV_ = new QGraphicsLineItem(chart_);
    crossH_ = new QGraphicsLineItem(chart_);
    // The prompt on a box of its own above everything the chart draws,
    // so that bars or lines never cover it.
    crossBox_ = new QGraphicsRectItem(chart_);
    crossText_ = new QGraphicsSimpleTextItem(crossBox_);
    // High Z values keep the lines and the box above the series added later.
    crossV_->setZValue(1000);
    crossH_->setZValue(1000);
    crossBox_->setZValue(1001);
    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{crossV_, crossH_, crossBox_})
        item->hide();

    MainMenu = AddFileMenu("MainMenu");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(PEGrf);
    // Two whole date labels at the least width, beside the value labels.
    setMinimumWidth(2 * TimeLabelRoom() +
                    QFontMetrics(labelFont).horizontalAdvance(QStringLiteral("-00000000.000")) + 60);
    resize(800, 500);
    applyStyle();
    applyGrid();
    // A zoom shows the new range reduced from the full series. The chart
    // changes the range from inside its own zoom, while it still walks its
    // series: they are rebuilt only once it has finished.
    connect(axisX_, &QDateTimeAxis::rangeChanged, this, [this] {
        // UndoZoom and Replot set replotting_ while they change the range themselves, so their own
        // changes queue no further pass.
        if (!replotting_)
            scheduleReplot();
    });
    LangTranslateForm(this);
}

TFrmDataMGrafik::~TFrmDataMGrafik()
{
    // Read by the loading loop after each processEvents, so that a load in progress stops while
    // the window is being destroyed.
    closing_ = true;
}

void TFrmDataMGrafik::showEvent(QShowEvent* event)
{
    setWindowTitle(FromAnsi(MsNr + "  /  " + SsNr + "     " + DateRange));
    TFrmDataMChild::showEvent(event);
}

// Reads the file named by RawPath and RawFileName; an empty name or a missing file leaves the
// window as it is. During the load the window title serves as progress display, showing the day or
// record time being read, and it is restored at the end.
void TFrmDataMGrafik::LoadChart()
{
    const QString path = FromAnsi(RawPath + RawFileName);
    if (RawFileName.isEmpty() || !QFileInfo(path).isFile())
        return;
    PEGrf->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = windowTitle();
    QPointer<TFrmDataMGrafik> self(this);
    // Closing the window while it loads stops the load; nothing of it is
    // touched after it is gone.
    auto goOn = [this, self](const QByteArray& shown) {
        if (!self || closing_)
            return false;
        setWindowTitle(FromAnsi(shown));
        QCoreApplication::processEvents();
        return self && !closing_;
    };
    std::unique_ptr<TStringListTimeSeries> series;
    TRawFileLoad result;
    LoadRawFileSeries(series, path, IsZML, result,
                      [&goOn](double day) { return goOn(RawFileDateText(day)); });
    QList<QPointF> points;
    // Records are converted only when the file load itself ran to its end.
    bool stopped = !self || closing_ || result.Stopped;
    if (!stopped && series && series->RecCount() > 0) {
        points.reserve(series->RecCount());
        TDayToMSecs toMSecs;
        series->GotoFirst();
        while (!series->Eof) {
            // Checks every 1000 points, starting with the first, so the window stays responsive
            // without handling events at every record.
            if (points.size() % 1000 == 0 && !goOn(RawFileDateTimeText(series->DateTime))) {
                stopped = true;
                break;
            }
            points.append({toMSecs(series->DateTime), double(series->Value)});
            series->Skip_1Val(1);
        }
    }
    // The series is released before the chart is built, so its memory is not held alongside the
    // points.
    series.reset();
    QApplication::restoreOverrideCursor();
    // A stopped load returns without touching the title or the chart again.
    if (stopped)
        return;
    setWindowTitle(caption);
    if (points.isEmpty())
        return;
    // ZAV-ML files carry their own names and dimension and give a range with times; other files
    // keep the names already set and show dates only.
    if (IsZML) {
        MsName = result.MsName;
        SsName = result.SsName;
        Dimension = result.Dimension;
        DateRange = RawFileDateTimeText(result.OldestDate) + "  -  " + RawFileDateTimeText(result.NewestDate);
    } else {
        DateRange = RawFileDateText(result.OldestDate) + " - " + RawFileDateText(result.NewestDate);
    }
    const QString main = MsName.isEmpty() ? FromAnsi(MsNr + "  /  " + SsNr)
                                          : FromAnsi(MsName + "  /  " + SsName + "  [" + Dimension + "]");
    // The date range below the main title, bold.
    chart_->setTitle(main.toHtmlEscaped() + QStringLiteral("<br><b>") + FromAnsi(DateRange).toHtmlEscaped() +
                     QStringLiteral("</b>"));
    Decimals = ChartDecimals(result.KommaPos);
    // Sum data is shown as bars.
    if (result.IsSumme)
        PlottingMethod = sgBar;
    // A ZAV-ML file whose reading stopped at an empty value says so.
    if (result.ReadInPart)
        setWindowTitle(caption + QStringLiteral("  -  ") + LangText(7950));
    SetPoints(std::move(points), result.IsSumme);
    PEGrf->show();
    setFocus();
}

// Replaces all data. Bars are forced for sums and changed back to lines otherwise. The reduction
// cache is cleared so the next Replot draws even at the same size and range, and the cross-hair
// index is dropped because it pointed into the old points; UndoZoom then shows the full range.
void TFrmDataMGrafik::SetPoints(QList<QPointF> points, bool sums)
{
    reducer_ = TChartReducer(std::move(points));
    if (sums)
        PlottingMethod = sgBar;
    else if (PlottingMethod == sgBar)
        PlottingMethod = sgLine;
    reducedColumns_ = 0;
    crossIndex_ = -1;
    UndoZoom();
}

void TFrmDataMGrafik::UndoZoom()
{
    const QList<QPointF>& points = reducer_.Points();
    if (points.isEmpty())
        return;
    // Set while the range changes so that rangeChanged queues nothing; Replot is called directly
    // afterwards instead.
    replotting_ = true;
    axisX_->setRange(
        QDateTime::fromMSecsSinceEpoch(qint64(points.first().x())),
        QDateTime::fromMSecsSinceEpoch(qint64(points.last().x()) + (points.size() == 1 ? 1 : 0)));
    replotting_ = false;
    Replot();
}

void TFrmDataMGrafik::scheduleReplot()
{
    // Several range changes before the event loop runs again collapse into one Replot.
    if (replotQueued_)
        return;
    replotQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            replotQueued_ = false;
            Replot();
        },
        Qt::QueuedConnection);
}

// Returns the pixel room one date label needs on the time axis.
int TFrmDataMGrafik::TimeLabelRoom() const
{
    // The widest label any date can give in this locale: day and month names
    // differ in width.
    const QFontMetrics metrics(axisX_->labelsFont());
    const QLocale locale;
    int widest = 0;
    // The first seven days of each month bring every weekday name together with every month name,
    // so the widest combination is found.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 7; ++day)
            widest =
                std::max(widest, metrics.horizontalAdvance(locale.toString(
                                     QDateTime(QDate(2024, month, day), QTime(20, 48)), axisX_->format())));
    // Adds 24 pixels of space between neighbouring labels.
    return widest + 24;
}

void TFrmDataMGrafik::resizeEvent(QResizeEvent* event)
{
    TFrmDataMChild::resizeEvent(event);
    // A new size gives a new column count, which Replot takes as reason to reduce again.
    Replot();
}

// Builds a new series for one reduced segment in the shape of PlottingMethod; the caller adds it
// to the chart.
QXYSeries* TFrmDataMGrafik::makeSeries(const TChartSegment& segment) const
{
    switch (PlottingMethod) {
    case sgBar:
    case sgStick: {
        // Bars from the zero line up (or down) to each value.
        auto* bars = new QLineSeries();
        bars->setObjectName(PlottingMethod == sgBar ? "Bars" : "Sticks");
        QList<QPointF> points;
        points.reserve(segment.size() * 3);
        for (const QPointF& p : segment)
            points << QPointF(p.x(), 0) << p << QPointF(p.x(), 0);
        bars->replace(points);
        return bars;
    }
    case sgStep: {
        auto* step = new QLineSeries();
        step->setObjectName("Step");
        QList<QPointF> points;
        points.reserve(segment.size() * 2);
        for (qsizetype i = 0; i < segment.size(); ++i) {
            // A corner point holds the previous value up to the next time: (1,2),(3,5) gives
            // (1,2),(3,2),(3,5).
            if (i > 0)
                points << QPointF(segment[i].x(), segment[i - 1].y());
            points << segment[i];
        }
        step->replace(points);
        return step;
    }
    case sgSpline: {
        auto* spline = new QSplineSeries();
        spline->setObjectName("Spline");
        spline->replace(segment);
        return spline;
    }
    case sgBubble: {
        auto* bubbles = new QScatterSeries();
        bubbles->setObjectName("Bubble");
        bubbles->replace(segment);
        bubbles->setMarkerSize(8);
        return bubbles;
    }
    // Line and points-plus-line differ only in the visible points; any other method also lands
    // here as a plain line.
    default: {
        auto* line = new QLineSeries();
        line->setObjectName(PlottingMethod == sgPointsPlusLine ? "PointsPlusLine" : "Line");
        line->replace(segment);
        line->setPointsVisible(PlottingMethod == sgPointsPlusLine);
        return line;
    }
    }
}

// Redraws the visible range; it is skipped with no data, during a range change made by this
// window, or when column count and range equal those of the last pass.
void TFrmDataMGrafik::Replot()
{
    if (reducer_.Points().isEmpty() || replotting_)
        return;
    const double xMin = double(axisX_->min().toMSecsSinceEpoch());
    const double xMax = double(axisX_->max().toMSecsSinceEpoch());
    // One column per pixel of plot area; before the first layout the plot area has no width, and
    // the window width stands in.
    const int columns =
        std::max(1, int(chart_->plotArea().width() > 0 ? chart_->plotArea().width() : width()));
    if (columns == reducedColumns_ && xMin == reducedMin_ && xMax == reducedMax_)
        return;
    reducedColumns_ = columns;
    reducedMin_ = xMin;
    reducedMax_ = xMax;
    // Keeps the axis changes made below from queuing another pass.
    replotting_ = true;
    const QList<TChartSegment> segments = reducer_.Reduce(xMin, xMax, columns);
    const QColor color = SubsetColor();
    chart_->removeAllSeries();
    // The value range is taken over the reduced points of the visible range only.
    double yMin = 0, yMax = 0;
    bool first = true;
    for (const TChartSegment& segment : segments) {
        for (const QPointF& p : segment) {
            yMin = first ? p.y() : std::min(yMin, p.y());
            yMax = first ? p.y() : std::max(yMax, p.y());
            first = false;
        }
        QXYSeries* series = makeSeries(segment);
        chart_->addSeries(series);
        // After adding: the chart gives a new series its theme's colour.
        // Lines of one pixel, as the series is drawn with few points per column.
        series->setPen(QPen(color, PlottingMethod == sgBar ? 3 : 1));
        if (auto* bubbles = qobject_cast<QScatterSeries*>(series))
            bubbles->setBorderColor(color);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
    }
    // Bars and sticks start at zero, so zero must lie inside the value axis.
    if (PlottingMethod == sgBar || PlottingMethod == sgStick) {
        yMin = std::min(yMin, 0.0);
        yMax = std::max(yMax, 0.0);
    }
    // A flat or empty range gets one unit of height: all values 4 give an axis from 4 to 5.
    if (yMax <= yMin)
        yMax = yMin + 1;
    axisY_->setRange(yMin, yMax);
    // As many date labels as fit: the chart gives each label an equal share
    // of the axis and cuts one that is wider.
    axisX_->setTickCount(std::clamp(columns / TimeLabelRoom(), 2, 12));
    // Decimals 2 gives the format %.2f.
    axisY_->setLabelFormat(QStringLiteral("%.%1f").arg(Decimals));
    replotting_ = false;
    // The cross-hair is placed again because its point moved on screen with the new axes.
    if (CrossHair)
        placeCrossHair(crossIndex_);
}

QColor TFrmDataMGrafik::SubsetColor() const
{
    // Styles 0 to 7 have light backgrounds and take black; 8 and up take white.
    return QuickStyle < 8 ? QColor(Qt::black) : QColor(Qt::white);
}

void TFrmDataMGrafik::applyStyle()
{
    // The clamp keeps a stored QuickStyle out of range from indexing past the table.
    const TQuickStyle& style = QuickStyles[std::clamp(QuickStyle, 0, QuickStyleCount - 1)];
    const QColor text = SubsetColor();
    chart_->setBackgroundBrush(style.background);
    chart_->setPlotAreaBackgroundBrush(style.plotArea);
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setTitleBrush(text);
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(axisX_), static_cast<QAbstractAxis*>(axisY_)}) {
        axis->setLabelsColor(text);
        axis->setLinePenColor(text);
    }
    crossV_->setPen(QPen(text, 1));
    crossH_->setPen(QPen(text, 1));
    crossText_->setBrush(text);
    crossBox_->setBrush(style.plotArea);
    crossBox_->setPen(QPen(text, 1));
    applyGrid();
}

void TFrmDataMGrafik::applyGrid()
{
    // The grid colour follows the same light and dark split; GridStyle picks thick, dotted, dashed
    // or thin solid lines, and GridLineControl picks which axes show grid lines.
    QPen pen(QuickStyle < 8 ? QColor(150, 150, 150) : QColor(110, 110, 110));
    pen.setWidth(GridStyle == sgThick ? 2 : 1);
    pen.setStyle(GridStyle == sgDot ? Qt::DotLine : (GridStyle == sgDash ? Qt::DashLine : Qt::SolidLine));
    axisX_->setGridLinePen(pen);
    axisY_->setGridLinePen(pen);
    axisX_->setGridLineVisible(GridLineControl == sgYPlusXAxis || GridLineControl == sgXAxis);
    axisY_->setGridLineVisible(GridLineControl == sgYPlusXAxis || GridLineControl == sgYAxis);
}

// Shows the cross-hair at that index of the full point list; an index out of range or on an error
// value hides it and sets crossIndex_ to -1, which also empties the prompt.
void TFrmDataMGrafik::placeCrossHair(int index)
{
    const QList<QPointF>& points = reducer_.Points();
    if (index < 0 || index >= points.size() || points[index].y() == ChartErrorValue) {
        crossIndex_ = -1;
        for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{crossV_, crossH_, crossBox_})
            item->hide();
        return;
    }
    crossIndex_ = index;
    const QRectF area = chart_->plotArea();
    const QPointF at = chart_->mapToPosition(points[index]);
    crossV_->setLine(at.x(), area.top(), at.x(), area.bottom());
    crossH_->setLine(area.left(), at.y(), area.right(), at.y());
    crossText_->setText(CrossHairPrompt());
    const QRectF textRect = crossText_->boundingRect();
    constexpr qreal pad = 3, gap = 6;
    crossText_->setPos(pad, pad);
    QRectF box(0, 0, textRect.width() + 2 * pad, textRect.height() + 2 * pad);
    // Right of and above the point; on the other side where the plot ends.
    QPointF topLeft(at.x() + gap, at.y() - gap - box.height());
    // Example: with the plot ending at 700, a point at 680 and a box 120 wide, the box would span
    // 686 to 806, so it moves to 554, left of the point.
    if (topLeft.x() + box.width() > area.right())
        topLeft.setX(at.x() - gap - box.width());
    if (topLeft.y() < area.top())
        topLeft.setY(at.y() + gap);
    // The upper bound is kept at or above the lower one, as std::clamp requires, even when the box
    // is wider or taller than the plot.
    topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - box.width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - box.height())));
    crossBox_->setRect(box);
    crossBox_->setPos(topLeft);
    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{crossV_, crossH_, crossBox_})
        item->show();
}

// The box text: local short date, time to the second and the value with Decimals decimals; empty
// when the cross-hair is off or has no point.
QString TFrmDataMGrafik::CrossHairPrompt() const
{
    const QList<QPointF>& points = reducer_.Points();
    if (!CrossHair || crossIndex_ < 0 || crossIndex_ >= points.size())
        return {};
    const QPointF& p = points[crossIndex_];
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(p.x()));
    return QLocale().toString(at.date(), QLocale::ShortFormat) + u' ' + at.time().toString(u"HH:mm:ss") +
           QStringLiteral(",  ") + QString::number(p.y(), 'f', Decimals);
}

bool TFrmDataMGrafik::eventFilter(QObject* watched, QEvent* event)
{
    // The cross-hair follows the mouse to the nearest point in time.
    if (watched == PEGrf->viewport() && event->type() == QEvent::MouseMove && CrossHair) {
        const QList<QPointF>& points = reducer_.Points();
        const QPointF scene = PEGrf->mapToScene(static_cast<QMouseEvent*>(event)->position().toPoint());
        const double x = chart_->mapToValue(chart_->mapFromScene(scene)).x();
        // Relies on the points being in ascending time; lower_bound finds the first one at or
        // after the mouse time.
        auto it = std::lower_bound(points.begin(), points.end(), x,
                                   [](const QPointF& p, double v) { return p.x() < v; });
        int index = int(it - points.begin());
        // The nearer neighbour wins: with points at 100 and 200, 140 goes to 100 and 160 to 200;
        // past the last point the last one is taken.
        if (index > 0 && (index == points.size() || x - points[index - 1].x() < points[index].x() - x))
            --index;
        // On an error value the cross-hair moves to the next valid point forward, or backward if
        // none follows.
        const int after = ValuePoint(points, index, 1);
        placeCrossHair(after >= 0 ? after : ValuePoint(points, index, -1));
    }
    // Move events are still passed on, so the rubber band keeps working.
    return TFrmDataMChild::eventFilter(watched, event);
}

void TFrmDataMGrafik::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The arrows step to the next point without an error value; at either end the cross-hair
    // stays. Right with no cross-hair point starts the search at index 0.
    if (CrossHair && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const int step = key == Qt::Key_Right ? 1 : -1;
        const int next = ValuePoint(reducer_.Points(), crossIndex_ + step, step);
        if (next >= 0)
            placeCrossHair(next);
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12:
        FormKeyDown(key);
        return;
    default:
        TFrmDataMChild::keyPressEvent(event);
    }
}

void TFrmDataMGrafik::FormKeyDown(int key)
{
    // Each key changes one display setting and forces a redraw; Escape and F12 return early since
    // they need no forced redraw.
    switch (key) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F12:
        UndoZoom();
        return;
    case Qt::Key_F11:
        QuickStyle = (QuickStyle + 1) % QuickStyleCount;
        applyStyle();
        break;
    case Qt::Key_F10:
        CrossHair = !CrossHair;
        if (CrossHair) {
            // It lands on the first point shown.
            const QList<QPointF>& points = reducer_.Points();
            const double xMin = double(axisX_->min().toMSecsSinceEpoch());
            auto it = std::lower_bound(points.begin(), points.end(), xMin,
                                       [](const QPointF& p, double v) { return p.x() < v; });
            // The first valid point at or after the left edge of the view; when there is none, -1
            // shows no cross-hair.
            crossIndex_ = ValuePoint(points, int(it - points.begin()), 1);
        }
        placeCrossHair(CrossHair ? crossIndex_ : -1);
        break;
    case Qt::Key_F9:
        // Cycles from sgLine up to sgPointsPlusLine and back; any value outside that span goes to
        // sgLine.
        PlottingMethod =
            PlottingMethod >= sgLine && PlottingMethod < sgPointsPlusLine ? PlottingMethod + 1 : sgLine;
        break;
    case Qt::Key_F8:
        // Four grid styles, cycled with wrap-around.
        GridStyle = (GridStyle + 1) % 4;
        applyGrid();
        break;
    case Qt::Key_F7:
        // Four choices of grid lines, cycled with wrap-around.
        GridLineControl = (GridLineControl + 1) % 4;
        applyGrid();
        break;
    default:
        return;
    }
    // Drawn anew with the new setting.
    reducedColumns_ = 0;
    Replot();
}

void TFrmDataMGrafik::MnuPrintClick()
{
    // Landscape at printer resolution; the chart view as shown is rendered onto the page, and a
    // painter that fails to start prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!DataMPrintDialog(printer, this))
        return;
    QPainter painter(&printer);
    if (painter.isActive())
        PEGrf->render(&painter);
}
