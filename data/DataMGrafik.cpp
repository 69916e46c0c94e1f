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
#include <QKeyEvent>
#include <QLineSeries>
#include <QPointer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// A date-time number as local msecs since the epoch; one conversion per day.
class TDayToMSecs
{
public:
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
    double day_ = InvalidDateTime;
    double start_ = 0;
};

} // namespace

TFrmDataMGrafik::TFrmDataMGrafik(QWidget* owner) : TFrmDataMChild(owner, "FrmDataMGrafik")
{
    chart_ = new QChart();
    chart_->legend()->hide();
    axisX_ = new QDateTimeAxis(chart_);
    axisX_->setFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
    axisY_ = new QValueAxis(chart_);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    PEGrf = new QChartView(chart_, this);
    PEGrf->setObjectName("PEGrf");
    PEGrf->setRubberBand(QChartView::HorizontalRubberBand);
    PEGrf->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PEGrf);
    resize(800, 500);
    // A zoom shows the new range reduced from the full series.
    connect(axisX_, &QDateTimeAxis::rangeChanged, this, [this] {
        if (!replotting_)
            Replot();
    });
    LangTranslateForm(this);
}

TFrmDataMGrafik::~TFrmDataMGrafik()
{
    closing_ = true;
}

void TFrmDataMGrafik::showEvent(QShowEvent* event)
{
    setWindowTitle(FromAnsi(MsNr + "  /  " + SsNr + "     " + DateRange));
    TFrmDataMChild::showEvent(event);
}

void TFrmDataMGrafik::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    TFrmDataMChild::closeEvent(event);
}

void TFrmDataMGrafik::LoadChart()
{
    const QString path = FromAnsi(RawPath + RawFileName);
    if (RawFileName.isEmpty() || !QFileInfo(path).isFile())
        return;
    PEGrf->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = windowTitle();
    QPointer<TFrmDataMGrafik> self(this);
    std::unique_ptr<TStringListTimeSeries> series;
    TRawFileLoad result;
    // Closing the window while it loads stops the load; nothing of it is
    // touched after it is gone.
    LoadRawFileSeries(series, path, IsZML, result, [this, self](double day) {
        if (!self || closing_)
            return false;
        setWindowTitle(FromAnsi(RawFileDateText(day)));
        QCoreApplication::processEvents();
        return self && !closing_;
    });
    QApplication::restoreOverrideCursor();
    if (!self || closing_ || result.Stopped)
        return;
    setWindowTitle(caption);
    if (!series || series->RecCount() == 0)
        return;
    QList<QPointF> points;
    points.reserve(series->RecCount());
    TDayToMSecs toMSecs;
    series->GotoFirst();
    while (!series->Eof) {
        points.append({toMSecs(series->DateTime), double(series->Value)});
        series->Skip_1Val(1);
    }
    series.reset();
    chart_->setTitle(MsName.isEmpty() ? FromAnsi(MsNr + "  /  " + SsNr)
                                      : FromAnsi(MsName + "  /  " + SsName + "  [" + Dimension + "]"));
    // A ZAV-ML file whose reading stopped at an empty value says so.
    if (result.ReadInPart)
        setWindowTitle(caption + QStringLiteral("  -  ") + LangText(7950));
    SetPoints(std::move(points), result.IsSumme);
    PEGrf->show();
    setFocus();
}

void TFrmDataMGrafik::SetPoints(QList<QPointF> points, bool sums)
{
    points_ = std::move(points);
    sums_ = sums;
    reducedColumns_ = 0;
    UndoZoom();
}

void TFrmDataMGrafik::UndoZoom()
{
    if (points_.isEmpty())
        return;
    replotting_ = true;
    axisX_->setRange(
        QDateTime::fromMSecsSinceEpoch(qint64(points_.first().x())),
        QDateTime::fromMSecsSinceEpoch(qint64(points_.last().x()) + (points_.size() == 1 ? 1 : 0)));
    replotting_ = false;
    Replot();
}

void TFrmDataMGrafik::resizeEvent(QResizeEvent* event)
{
    TFrmDataMChild::resizeEvent(event);
    Replot();
}

void TFrmDataMGrafik::Replot()
{
    if (points_.isEmpty() || replotting_)
        return;
    const double xMin = double(axisX_->min().toMSecsSinceEpoch());
    const double xMax = double(axisX_->max().toMSecsSinceEpoch());
    const int columns =
        std::max(1, int(chart_->plotArea().width() > 0 ? chart_->plotArea().width() : width()));
    if (columns == reducedColumns_ && xMin == reducedMin_ && xMax == reducedMax_)
        return;
    reducedColumns_ = columns;
    reducedMin_ = xMin;
    reducedMax_ = xMax;
    replotting_ = true;
    const QList<TChartSegment> segments = ReduceChartPoints(points_, xMin, xMax, columns);
    chart_->removeAllSeries();
    double yMin = 0, yMax = 0;
    bool first = true;
    for (const TChartSegment& segment : segments) {
        auto* line = new QLineSeries();
        line->setColor(Qt::black);
        if (sums_) {
            // Bars from the zero line up (or down) to each value.
            line->setObjectName("Bars");
            QList<QPointF> bars;
            bars.reserve(segment.size() * 3);
            for (const QPointF& p : segment)
                bars << QPointF(p.x(), 0) << p << QPointF(p.x(), 0);
            line->replace(bars);
        } else {
            line->setObjectName("Line");
            line->replace(segment);
        }
        for (const QPointF& p : segment) {
            yMin = first ? p.y() : std::min(yMin, p.y());
            yMax = first ? p.y() : std::max(yMax, p.y());
            first = false;
        }
        chart_->addSeries(line);
        line->attachAxis(axisX_);
        line->attachAxis(axisY_);
    }
    if (sums_) {
        yMin = std::min(yMin, 0.0);
        yMax = std::max(yMax, 0.0);
    }
    if (yMax <= yMin)
        yMax = yMin + 1;
    axisY_->setRange(yMin, yMax);
    replotting_ = false;
}

void TFrmDataMGrafik::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F12:
        UndoZoom();
        return;
    default:
        TFrmDataMChild::keyPressEvent(event);
    }
}
