// The raw-data chart: gaps at error values, bars for totals, every extreme
// kept through the reduction, loading from a file and closing during a load.
#include "PrintCapture.h"
#include "comm/RohDatTestTexts.h"
#include "common/LangText.h"
#include "data/ChartReduction.h"
#include "data/DataMChildWindows.h"
#include "support/RunEventsUntil.h"
#include "support/TempDir.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLineSeries>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <random>

namespace {

QList<QLineSeries*> Lines(const TFrmDataMGrafik& form)
{
    QList<QLineSeries*> lines;
    for (QAbstractSeries* s : form.Chart()->series())
        lines.append(qobject_cast<QLineSeries*>(s));
    return lines;
}

} // namespace

TEST(DataMGrafik, ErrorValuesLeaveGapsAndTotalsDrawBars)
{
    TFrmDataMGrafik form(nullptr);
    form.resize(400, 300);
    form.PEGrf->show();
    const QList<QPointF> points{{1000, 1}, {2000, 2}, {3000, ChartErrorValue}, {4000, 3}, {5000, 4}};
    // false draws values, not totals: the error at 3000 splits the points into two line series.
    form.SetPoints(points, false);
    QList<QLineSeries*> lines = Lines(form);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->points(), (QList<QPointF>{{1000, 1}, {2000, 2}}));
    // The second series, 4000 and 5000, is named after the line method.
    EXPECT_EQ(lines[1]->objectName(), "Line");

    form.SetPoints(points, true);
    lines = Lines(form);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->objectName(), "Bars");
    EXPECT_EQ(lines[0]->points(),
              (QList<QPointF>{{1000, 0}, {1000, 1}, {1000, 0}, {2000, 0}, {2000, 2}, {2000, 0}}));
}

TEST(DataMGrafik, TheExtremesOfTheFullSeriesSurviveAndAZoomReducesAgain)
{
    TFrmDataMGrafik form(nullptr);
    form.resize(300, 200);
    form.PEGrf->show();
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-50, 50);
    QList<QPointF> points;
    for (int i = 0; i < 100000; ++i)
        points.append({1.7e12 + i * 60000.0, value(random)});
    points[77777].setY(1000);
    // Two spikes far beyond the random range of -50 to 50, to see that the reduction keeps them.
    points[12345].setY(-1000);
    form.SetPoints(points, false);
    const double half = points[50000].x();
    // Smallest and largest value drawn, and the points drawn in the second half.
    auto drawn = [&] {
        double lo = 0, hi = 0;
        qsizetype inHalf = 0;
        for (QLineSeries* l : Lines(form))
            for (const QPointF& p : l->points()) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
                inHalf += p.x() >= half;
            }
        return std::make_tuple(lo, hi, inHalf);
    };
    const auto [lo, hi, before] = drawn();
    EXPECT_EQ(lo, -1000);
    EXPECT_EQ(hi, 1000);
    // Fewer than 5000 of the 50000 points in the second half are drawn.
    EXPECT_LT(before, points.size() / 20);

    // Zoomed into the second half: reduced from the full series for the new
    // range, so that half gets about twice the points; the maximum stays.
    form.Chart()
        ->axes(Qt::Horizontal)
        .first()
        ->setRange(QDateTime::fromMSecsSinceEpoch(qint64(half)),
                   QDateTime::fromMSecsSinceEpoch(qint64(points.last().x())));
    // Redrawn once the range change is over.
    ASSERT_TRUE(RunEventsUntil([&] { return std::get<2>(drawn()) > before * 3 / 2; }));
    const auto [zlo, zhi, after] = drawn();
    EXPECT_EQ(zhi, 1000);
    EXPECT_GT(after, before * 3 / 2);
}

TEST(DataMGrafik, LoadsAFileAndSaysWhenAZmlFileWasReadInPart)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("hex", rohdat_test::HexFixture()));
    TFrmDataMGrafik form(nullptr);
    // RawPath must end with '/', as the file name is appended to it.
    form.RawPath = dir.path().toLatin1() + '/';
    form.RawFileName = "hex";
    form.LoadChart();
    EXPECT_TRUE(form.PEGrf->isVisibleTo(&form));
    // Two error values: the last one ends the file, the other splits it.
    EXPECT_EQ(Lines(form).size(), 2);

    // The middle value has no content, leaving a gap between the two readings.
    ASSERT_TRUE(dir.write("part.ZML",
                          "<ZAV-ML><StationData stationId=\"0000012345\"><StationInfo deviceType=\"0271\"/>"
                          "<ChannelData channelId=\"0001\"><Values><VT t=\"2024-01-15T12:30:00\">1</VT>"
                          "<VT t=\"2024-01-15T12:40:00\"/><VT t=\"2024-01-15T12:50:00\">2</VT></Values>"
                          "</ChannelData></StationData></ZAV-ML>"));
    TFrmDataMGrafik zml(nullptr);
    zml.RawPath = form.RawPath;
    zml.RawFileName = "part.ZML";
    zml.IsZML = true;
    zml.LoadChart();
    // The title ends with language text 7950 when a ZML file was read only in part.
    EXPECT_TRUE(zml.windowTitle().endsWith(LangText(7950))) << zml.windowTitle().toStdString();

    // A missing file leaves the chart hidden.
    TFrmDataMGrafik missing(nullptr);
    missing.RawPath = form.RawPath;
    missing.RawFileName = "gone";
    missing.LoadChart();
    EXPECT_FALSE(missing.PEGrf->isVisibleTo(&missing));
}

TEST(DataMGrafik, ClosingWhileLoadingStopsTheLoad)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("hex", rohdat_test::HexFixture()));
    // QPointer shows when the form is deleted.
    QPointer<TFrmDataMGrafik> form = new TFrmDataMGrafik(nullptr);
    form->RawPath = dir.path().toLatin1() + '/';
    form->RawFileName = "hex";
    // The close is queued and runs inside LoadChart's event processing.
    QTimer::singleShot(0, form, [form] { form->close(); });
    form->LoadChart();
    // The form is still alive after LoadChart because its deletion is deferred.
    ASSERT_TRUE(form); // freed later, by the event loop
    // The load stopped without any series added.
    EXPECT_TRUE(form->Chart()->series().isEmpty());
    // Runs the deferred deletions, after which the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(DataMGrafik, TheKeysStepThroughMethodsGridsAndStyles)
{
    TFrmDataMGrafik form(nullptr);
    form.resize(400, 300);
    form.PEGrf->show();
    form.SetPoints({{1000, 1}, {2000, 3}, {3000, 2}}, false);
    auto seriesName = [&] { return form.Chart()->series().first()->objectName(); };

    // F9: the seven methods in turn, then the line again.
    const QStringList methods{"Bars", "Sticks", "Step", "Spline", "Bubble", "PointsPlusLine", "Line"};
    for (const QString& name : methods) {
        form.FormKeyDown(Qt::Key_F9);
        EXPECT_EQ(seriesName(), name);
    }
    // 42 is no method in the F9 order, so F9 falls back to the line.
    form.PlottingMethod = 42; // a method of no step: back to the line
    form.FormKeyDown(Qt::Key_F9);
    EXPECT_EQ(form.PlottingMethod, TFrmDataMGrafik::sgLine);

    // F8 and F7 from the start (dotted, Y grid only).
    auto* axisX = form.Chart()->axes(Qt::Horizontal).first();
    auto* axisY = form.Chart()->axes(Qt::Vertical).first();
    // From the start F8 steps the Y grid pen through dash, solid, solid of width 2, dot and back
    // to dash.
    const Qt::PenStyle styles[] = {Qt::DashLine, Qt::SolidLine, Qt::SolidLine, Qt::DotLine, Qt::DashLine};
    const int widths[] = {1, 1, 2, 1, 1};
    for (int i = 0; i < 5; ++i) {
        form.FormKeyDown(Qt::Key_F8);
        EXPECT_EQ(axisY->gridLinePen().style(), styles[i]) << i;
        EXPECT_EQ(axisY->gridLinePen().width(), widths[i]) << i;
    }
    const std::pair<bool, bool> grids[] = {
        {true, false}, {false, false}, {true, true}, {false, true}, {true, false}};
    for (const auto& [x, y] : grids) {
        form.FormKeyDown(Qt::Key_F7);
        EXPECT_EQ(axisX->isGridLineVisible(), x);
        EXPECT_EQ(axisY->isGridLineVisible(), y);
    }

    // F11: styles 1 to 11 and back to 0; white series from style 8.
    for (int i = 1; i <= 12; ++i) {
        form.FormKeyDown(Qt::Key_F11);
        // Twelve styles from 0 to 11, so the twelfth press returns to 0.
        EXPECT_EQ(form.QuickStyle, i % 12);
        const QColor expected = i % 12 < 8 ? Qt::black : Qt::white;
        EXPECT_EQ(form.SubsetColor(), expected);
        EXPECT_EQ(qobject_cast<QLineSeries*>(form.Chart()->series().first())->color(), expected) << i;
    }
}

TEST(DataMGrafik, TheCrossHairLandsOnAPointAndStepsOverErrors)
{
    TFrmDataMGrafik form(nullptr);
    form.resize(400, 300);
    form.PEGrf->show();
    const double t0 = QDateTime(QDate(2024, 1, 15), QTime(12, 30)).toMSecsSinceEpoch();
    // One minute after the first point lies an error value, the point the cursor steps over.
    form.SetPoints({{t0, 1.5}, {t0 + 60000, ChartErrorValue}, {t0 + 120000, 2.25}}, false);
    form.Decimals = 2;
    EXPECT_TRUE(form.CrossHairPrompt().isEmpty());
    // F10 turns the cross hair on at the first point; the value shows with Decimals places.
    form.FormKeyDown(Qt::Key_F10);
    const QString date = QLocale().toString(QDate(2024, 1, 15), QLocale::ShortFormat);
    EXPECT_EQ(form.CrossHairPrompt(), date + " 12:30:00,  1.50");
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &right);
    // Right moves from 12:30 straight to 12:32, skipping the error value.
    EXPECT_EQ(form.CrossHairPrompt(), date + " 12:32:00,  2.25");
    QCoreApplication::sendEvent(&form, &right); // no point further on: stays
    EXPECT_EQ(form.CrossHairPrompt(), date + " 12:32:00,  2.25");
    // A second F10 turns the cross hair off and empties the prompt.
    form.FormKeyDown(Qt::Key_F10);
    EXPECT_TRUE(form.CrossHairPrompt().isEmpty());
}

TEST(DataMGrafik, LoadingSetsTitlesAndPrintingGoesThroughTheDialog)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("hex", rohdat_test::HexFixture()));
    TFrmDataMGrafik form(nullptr);
    form.MsNr = "0000012345";
    form.SsNr = "0001";
    form.RawPath = dir.path().toLatin1() + '/';
    form.RawFileName = "hex";
    form.LoadChart();
    const QString title = form.Chart()->title();
    // The title starts with MsNr and SsNr, then a line break and bold text.
    EXPECT_TRUE(title.startsWith("0000012345  /  0001<br><b>")) << title.toStdString();
    const QString range = QLocale().toString(QDate(2024, 1, 15), QLocale::ShortFormat) + " - " +
                          QLocale().toString(QDate(2024, 1, 16), QLocale::ShortFormat);
    // The title covers the date range of the hex data, HTML-escaped.
    EXPECT_TRUE(title.contains(range.toHtmlEscaped())) << title.toStdString();

    // Printing goes through PrintCaptureDialog, which writes a PDF only when PrintCaptureFile is
    // set.
    DataMPrintDialog = PrintCaptureDialog;
    for (bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed);
        // An empty file name stands for a cancelled print dialog.
        PrintCaptureFile = confirmed ? dir.file("chart.pdf") : QString();
        form.MnuPrintClick();
        // Only a confirmed print leaves a PDF larger than 1000 bytes.
        EXPECT_EQ(QFileInfo(dir.file("chart.pdf")).size() > 1000, confirmed);
    }
    PrintCaptureFile.clear();
}

namespace {

// A minute series over two days, shown in a window of the given size.
std::unique_ptr<TFrmDataMGrafik> ShownChartOfTwoDays(QSize size, bool sums = false)
{
    auto form = std::make_unique<TFrmDataMGrafik>(nullptr);
    form->resize(size);
    form->show();
    form->PEGrf->show();
    const double t0 = QDateTime(QDate(2024, 1, 15), QTime(0, 0)).toMSecsSinceEpoch();
    QList<QPointF> points;
    for (int i = 0; i < 2 * 1440; ++i)
        points.append({t0 + i * 60000.0, 10 + (i % 97) * 0.5});
    form->SetPoints(points, sums);
    return form;
}

QDateTimeAxis* TimeAxisOf(const TFrmDataMGrafik& form)
{
    return qobject_cast<QDateTimeAxis*>(form.Chart()->axes(Qt::Horizontal).first());
}

} // namespace

TEST(DataMGrafik, AMouseDragZoomsTheTimeAxisAndF12UndoesIt)
{
    auto form = ShownChartOfTwoDays({800, 500});
    QDateTimeAxis* axis = TimeAxisOf(*form);
    const QDateTime fullMin = axis->min(), fullMax = axis->max();
    const QRectF area = form->Chart()->plotArea();
    QWidget* view = form->PEGrf->viewport();
    // Tracks the first drawn series so its replacement after the zoom can be seen.
    const QPointer<QLineSeries> drawnBefore = Lines(*form).value(0);
    ASSERT_TRUE(drawnBefore);
    // The drag runs from a quarter of the plot width left of the centre to the centre.
    const QPoint from = form->PEGrf->mapFromScene(form->Chart()->mapToScene(area.center())) -
                        QPoint(int(area.width() / 4), 0);
    const QPoint to = from + QPoint(int(area.width() / 4), 0);
    // As the user drags: press, moves across the plot, release.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(view, from + (to - from) * step / 4);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    // The range narrows on both ends once the events have run.
    ASSERT_TRUE(RunEventsUntil([&] { return axis->max() < fullMax && axis->min() > fullMin; }));
    // The series is drawn anew for the narrower range, once the zoom is over.
    ASSERT_TRUE(RunEventsUntil([&] { return drawnBefore.isNull() && !Lines(*form).isEmpty(); }));
    // F12 restores the full range exactly.
    QTest::keyClick(form.get(), Qt::Key_F12);
    EXPECT_EQ(axis->min(), fullMin);
    EXPECT_EQ(axis->max(), fullMax);
}

TEST(DataMGrafik, TheCrossHairPromptLiesOnTopInsideThePlotInBarStyle)
{
    auto form = std::make_unique<TFrmDataMGrafik>(nullptr);
    form->resize(800, 500);
    form->show();
    form->PEGrf->show();
    const double t0 = QDateTime(QDate(2024, 1, 15), QTime(12, 0)).toMSecsSinceEpoch();
    QList<QPointF> points;
    // Six hourly values alternating 100 and 80.
    for (int i = 0; i < 6; ++i)
        points.append({t0 + i * 3600000.0, i % 2 ? 80.0 : 100.0});
    form->SetPoints(points, true);
    // Totals switch the chart to bars.
    ASSERT_EQ(form->PlottingMethod, TFrmDataMGrafik::sgBar);
    QTest::keyClick(form.get(), Qt::Key_F10);
    // First point (top left corner of the bars), then the last one (right edge).
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        if (step == 1)
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(form.get(), Qt::Key_Right);
        QGraphicsRectItem* box = form->CrossHairBox();
        ASSERT_TRUE(box->isVisible());
        const QRectF area = form->Chart()->mapRectToScene(form->Chart()->plotArea());
        const QRectF shown = box->sceneBoundingRect();
        // One pixel of slack on each side of the plot area.
        EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // Nothing of the chart is drawn over it.
        const QList<QGraphicsItem*> atCentre = form->Chart()->scene()->items(shown.center());
        ASSERT_FALSE(atCentre.isEmpty());
        // The topmost item at the box's centre is the box or one of its children.
        EXPECT_TRUE(atCentre.first() == box || atCentre.first()->parentItem() == box);
    }
}

class DataMGrafikCaptions : public ::testing::Test
{
};

// The time axis' labels are drawn whole, at the opening size as at a small
// and a large one; the chart elides a label that does not fit its room.
TEST_F(DataMGrafikCaptions, TheTimeAxisIsLabelledWholeAtEverySize)
{
    // Day and month names follow the machine's locale.
    for (const QLocale::Language language :
         {QLocale::English, QLocale::German, QLocale::French, QLocale::Spanish}) {
        // The default locale sets the day and month names of the labels.
        QLocale::setDefault(QLocale(language));
        // The form's minimum width is one of the sizes tried, at two heights.
        const int least = TFrmDataMGrafik(nullptr).minimumWidth();
        for (const QSize size : {QSize(800, 500), QSize(least, 300), QSize(least, 180), QSize(1600, 1000)}) {
            SCOPED_TRACE(testing::Message()
                         << QLocale().name().toStdString() << " " << size.width() << "x" << size.height());
            auto form = ShownChartOfTwoDays(size);
            ASSERT_TRUE(RunEventsUntil([&] { return form->Chart()->plotArea().width() > 0; }));
            QCoreApplication::processEvents();
            const QRectF area = form->Chart()->mapRectToScene(form->Chart()->plotArea());
            QStringList whole, cut;
            for (QGraphicsItem* item : form->Chart()->scene()->items()) {
                auto* label = dynamic_cast<QGraphicsTextItem*>(item);
                // Only visible text items wholly below the plot area, the time axis labels, are
                // looked at.
                if (!label || !label->isVisible() || label->sceneBoundingRect().top() < area.bottom())
                    continue;
                const QString text = label->toPlainText();
                (text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026)) ? cut : whole) << text;
            }
            EXPECT_EQ(cut, QStringList());
            EXPECT_GE(whole.size(), 2);
        }
    }
    // Restores the C locale for later tests.
    QLocale::setDefault(QLocale::c());
}
