// The measurement chart: channels per sub-command answer, the cyclic run and
// its rows file, pages and scrolling, the Y range, gaps and the point
// reduction, and the header switch.
#include "sensortool/ui/ChartingFrame.h"
#include "common/MessageDlg.h"
#include "sensortool/model/CommandDefinition.h"
#include "sensortool/model/CommandGroup.h"
#include "sensortool/ui/GraphValueFrame.h"
#include "sensortool/ui/ValueTableForm.h"
#include "support/CaptionWalk.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

#include <optional>

namespace {
// Gives one FLOAT answer, whose NAME becomes a channel name.
QByteArray ChartAnswer(const char* name)
{
    return QByteArray("<ANSWER><NAME>") + name + "</NAME><TYPE>FLOAT</TYPE></ANSWER>";
}

// Gives one get sub-command. Measure() looks its scripted values up by PREFIX.
QByteArray ChartGet(const char* prefix, const QByteArray& answers)
{
    return QByteArray("<GETCOMMAND><NAME>g</NAME><PREFIX>") + prefix + "</PREFIX><GETANSWERS>" + answers +
           "</GETANSWERS></GETCOMMAND>";
}

// M with two values and M1 with one under one command, M2 with one under a
// second command.
QByteArray ChartDefinition()
{
    return "<BASICCOMMANDS>\r\n<COMMAND><NAME>Measure</NAME><TYPE>MEASUREMENT</TYPE><GETCOMMANDS>" +
           ChartGet("M", ChartAnswer("Temp") + ChartAnswer("Hum")) + ChartGet("M1", ChartAnswer("Press")) +
           "</GETCOMMANDS></COMMAND>\r\n<COMMAND><NAME>Other</NAME><TYPE>MEASUREMENT</TYPE><GETCOMMANDS>" +
           ChartGet("M2", ChartAnswer("Wind")) + "</GETCOMMANDS></COMMAND>\r\n</BASICCOMMANDS>\r\n";
}

// Runs a chart on its own: the measurement callback goes to Measure(), which answers from answers_
// instead of a sensor.
class Chart : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        SensorToolClockDivisor = 1000;
        // The definition has its comment lines stripped and is parsed into model_. On failure the
        // model's error text is printed.
        ASSERT_TRUE(BuildCommandModel(StripCommentLines(ChartDefinition()), model_))
            << model_.Error.toStdString();
        chart_.resize(900, 600);
        chart_.InitChart(QStringLiteral("0"));
        // Each command is added in turn. The test below relies on the last one added being the
        // current command.
        for (const auto& c : model_.Basic->Commands)
            chart_.AddCommand(c.get());
        // Every sub-command measurement of a run goes to Measure. The address and the two flags
        // are ignored.
        chart_.SetMeasureCallback([this](TSubCommand* sub, quint8, bool, bool) { return Measure(sub); });
    }

    // The next answer of the scripted sensor, by PREFIX; empty: failed.
    bool Measure(TSubCommand* sub)
    {
        // Counts failed calls too, so tests can tell how far a run got.
        ++calls_;
        // The hook runs before the answer is set. Tests use it to look at the chart during a run
        // or to stop it.
        if (onMeasure_)
            onMeasure_(sub);
        const QStringList values = answers_.value(QString::fromLatin1(sub->Prefix));
        // A prefix with no scripted values fails the measurement. The run goes on unless the
        // cancel flag is set.
        if (values.isEmpty())
            return false;
        // Cleared first so that values from an earlier answer do not remain beside the new ones.
        sub->ResetValues();
        for (qsizetype i = 0; i < values.size(); ++i)
            sub->SetValue(int(i), values[i].toLatin1());
        return true;
    }

    TGraphValueFrame* Channel(const char* name) const
    {
        for (TGraphValueFrame* f : chart_.ChartChannels)
            if (f->ChannelName == QLatin1String(name))
                return f;
        return nullptr;
    }

    // Unlike the other file's Rows, each row here keeps its date and time.
    QList<QByteArray> Rows() const
    {
        QFile f(chart_.ChartValuesFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> rows = f.readAll().split('\n');
        rows.removeAll(QByteArray());
        return rows;
    }

    // One point per call on channel Temp, value i.
    void Plot(int count)
    {
        // All points go to Temp, the first answer of prefix M, with values 0 through count-1.
        for (int i = 0; i < count; ++i)
            chart_.AddValuesToChart({QString::number(i)}, QStringLiteral("M"), QDateTime::currentDateTime());
    }

    QPair<double, double> BottomRange() const { return {chart_.BottomAxis->min(), chart_.BottomAxis->max()}; }

    TQueuedDialogService dialogs_;
    TCommandModel model_;
    TChartingFrame chart_;
    // Holds the scripted values by PREFIX. When it is empty, every measurement fails.
    QMap<QString, QStringList> answers_;
    std::function<void(TSubCommand*)> onMeasure_;
    int calls_ = 0;
};
} // namespace

TEST_F(Chart, ChannelsOfTheLastCommandWithHeaders)
{
    // The current command is the last one added: M2 only.
    ASSERT_EQ(chart_.ChartCommands.size(), 2);
    // There is one series per answer of both commands: Temp, Hum, Press and Wind.
    EXPECT_EQ(chart_.ChartChannels.size(), 4);
    EXPECT_TRUE(chart_.ChartCommands[0]->Charted);
    EXPECT_EQ(chart_.ChartSeriesList.size(), 4u);
    TGraphValueFrame* hum = Channel("Hum");
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->ChannelPrefix, QStringLiteral("M"));
    // Hum is the second answer of M, so its value index is 1.
    EXPECT_EQ(hum->ValueIndex, 1);
    EXPECT_EQ(hum->ChannelColour, chart_.ChartSeriesList[size_t(hum->SeriesIndex)].Colour);
    EXPECT_TRUE(hum->objectName().startsWith(QStringLiteral("ValueFrame")));
    // A new channel starts switched off.
    EXPECT_EQ(hum->ClickLabel->text(), QStringLiteral("OFF"));
    EXPECT_EQ(chart_.StartMeasurementButton->text(), QStringLiteral("Start"));
    EXPECT_EQ(chart_.RepeatLabel->text(), QStringLiteral("Number measurements"));
    EXPECT_EQ(chart_.PopupItems[TChartingFrame::piCopyBitmap]->text(), QStringLiteral("Copy as Bitmap"));
    EXPECT_EQ(chart_.PopupItems[TChartingFrame::piZoomOutFull]->text(), QStringLiteral("Zoom Out Full"));
    EXPECT_FALSE(chart_.PopupItems[TChartingFrame::piSeriesInfo]->isVisible());

    chart_.ClearAllButtonClick();
    // After Clear All only the current command's channel, Wind, remains.
    ASSERT_EQ(chart_.ChartChannels.size(), 1);
    EXPECT_EQ(chart_.ChartChannels[0]->ChannelName, QStringLiteral("Wind"));
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("1/1"));
}

TEST_F(Chart, RepeatCountsThatRunNothing)
{
    const struct
    {
        const char* repeat;
        // A null message means that count is accepted but starts nothing.
        const char* message;
    } rows[] = {
        {"0", nullptr},
        {"-1", "Number measurements: Invalid input (Value >= 0): -1"},
        {"abc", "Number measurements: Invalid input (Value >= 0): abc"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.repeat);
        dialogs_.Messages.clear();
        if (row.message)
            dialogs_.MessageAnswers.enqueue(mrOk);
        chart_.RepeatEdit->setText(QString::fromLatin1(row.repeat));
        chart_.StartMeasurementButtonClick();
        EXPECT_EQ(calls_, 0);
        EXPECT_EQ(chart_.StartMeasurementButton->text(), QStringLiteral("Start"));
        EXPECT_FALSE(chart_.MeasurementRunning);
        EXPECT_TRUE(chart_.RepeatEdit->isEnabled());
        EXPECT_TRUE(chart_.NavPagePanel->isEnabled());
        // Whatever was typed, the field is reset to 1 afterwards.
        EXPECT_EQ(chart_.RepeatEdit->text(), QStringLiteral("1"));
        ASSERT_EQ(dialogs_.Messages.size(), row.message ? 1 : 0);
        if (row.message) {
            EXPECT_EQ(dialogs_.Messages[0].Text, QString::fromLatin1(row.message));
        }
        EXPECT_TRUE(Rows().isEmpty());
    }
}

TEST_F(Chart, CyclesWriteOneRowEachAndFeedTheChannels)
{
    // The comma value, the non-number, and M2's second value test how row and channels each treat
    // a value.
    answers_ = {{"M", {"+1,5", "abc"}}, {"M1", {"-7"}}, {"M2", {"+3", "+4"}}};
    QStringList shown;
    onMeasure_ = [&](TSubCommand*) { shown.append(chart_.RepeatEdit->text()); };
    chart_.RepeatEdit->setText(QStringLiteral("2"));
    chart_.StartMeasurementButtonClick();
    // Three sub-commands times two cycles gives 6 calls.
    EXPECT_EQ(calls_, 6);
    // During a cycle the repeat field shows the cycles still to run: 2 during the first three
    // calls and 1 during the second three.
    EXPECT_EQ(shown, (QStringList{"2", "2", "2", "1", "1", "1"}));
    const QList<QByteArray> rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    static const QRegularExpression row(
        QStringLiteral(R"(^\d\d\.\d\d\.\d{4};\d\d:\d\d:\d\d;\+1,5;abc;-7;\+3;\+4;\r$)"));
    for (const QByteArray& r : rows)
        EXPECT_TRUE(row.match(QString::fromLatin1(r)).hasMatch()) << r.constData();

    // The decimal comma becomes a point; the value that is no number a gap.
    TGraphValueFrame* temp = Channel("Temp");
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->RecordCount(), 2);
    EXPECT_EQ(temp->GetValueText(0), QStringLiteral("+1.5"));
    EXPECT_EQ(temp->GetValue(0), 1.5f);
    const TChartSeries& hum = chart_.ChartSeriesList[size_t(Channel("Hum")->SeriesIndex)];
    ASSERT_EQ(hum.Points.size(), 2u);
    EXPECT_TRUE(hum.Points[0].Gap);
    // LastValue returns the latest value as a number, here -7 from M1.
    EXPECT_EQ(Channel("Press")->LastValue(), -7.0f);
    // Values beyond the channels only reach the row.
    EXPECT_EQ(Channel("Wind")->RecordCount(), 2);
    EXPECT_EQ(Channel("Wind")->GetValueText(1), QStringLiteral("+3"));
    EXPECT_EQ(chart_.StartMeasurementButton->text(), QStringLiteral("Start"));
    EXPECT_EQ(chart_.RepeatEdit->text(), QStringLiteral("1"));
}

TEST_F(Chart, ACycleWithoutAnyValueStillWritesItsTime)
{
    chart_.StartMeasurementButtonClick();
    // All three sub-commands fail, but with no cancel the cycle still asks each of them.
    EXPECT_EQ(calls_, 3);
    const QList<QByteArray> rows = Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d\.\d\d\.\d{4};\d\d:\d\d:\d\d;\r$)"))
                    .match(QString::fromLatin1(rows[0]))
                    .hasMatch())
        << rows[0].constData();
}

TEST_F(Chart, StopAndCancelEndTheRun)
{
    answers_ = {{"M", {"1", "2"}}, {"M1", {"3"}}, {"M2", {"4"}}};
    // Runs without end until Stop is clicked or the cancel flag is raised.
    chart_.InfinitecheckBox->setChecked(true);
    QString shown;
    onMeasure_ = [&](TSubCommand* sub) {
        shown = chart_.RepeatEdit->text();
        EXPECT_FALSE(chart_.NavPagePanel->isEnabled());
        EXPECT_EQ(chart_.StartMeasurementButton->text(), QStringLiteral("Stop"));
        // "Stop" on the third measurement.
        if (calls_ == 3 && sub->Prefix == "M2")
            chart_.StartMeasurementButtonClick();
    };
    chart_.StartMeasurementButtonClick();
    EXPECT_EQ(shown, QStringLiteral("INF"));
    EXPECT_EQ(calls_, 3);
    // The run ended inside its first cycle, and that cycle still wrote its row.
    EXPECT_EQ(Rows().size(), 1);
    EXPECT_EQ(chart_.StartMeasurementButton->text(), QStringLiteral("Start"));

    // A failed measurement sets the cancel flag (the device page does).
    calls_ = 0;
    onMeasure_ = [&](TSubCommand* sub) {
        if (sub->Prefix == "M1")
            CancelRequested = true;
    };
    chart_.StartMeasurementButtonClick();
    // The flag is checked between measurements, so M2 is never asked.
    EXPECT_EQ(calls_, 2); // M and M1 of the first command, not M2
    EXPECT_FALSE(CancelRequested);
    EXPECT_FALSE(chart_.MeasurementRunning);
    // The rows file is not emptied between runs: one row from each run.
    EXPECT_EQ(Rows().size(), 2);
}

TEST_F(Chart, DelayCountsDownInTheInfoPanel)
{
    answers_ = {{"M", {"1", "2"}}};
    // Sets a one-second pause before each measurement, shown in the info panel.
    chart_.DelayCombobox->setCurrentText(QStringLiteral("1"));
    QString counter;
    bool infoShown = true;
    onMeasure_ = [&](TSubCommand*) {
        counter = chart_.CounterLabel->text();
        // The info panel is hidden again while the measurement itself runs.
        infoShown = chart_.InfoPanel->isVisible();
    };
    chart_.show();
    chart_.StartMeasurementButtonClick();
    // Two one-second steps, each lowering the counter.
    EXPECT_EQ(counter, QStringLiteral("-1"));
    EXPECT_FALSE(infoShown);
    EXPECT_EQ(chart_.InfoHeaderPanel->text(), QStringLiteral("New measurement in: "));

    dialogs_.MessageAnswers.enqueue(mrOk);
    // A delay that is no number gives a message and puts the box back to 0.
    chart_.DelayCombobox->setCurrentText(QStringLiteral("x"));
    chart_.StartMeasurementButtonClick();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    // The message is "invalid input" joined directly to what was typed.
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Delay time: invalid inputx"));
    EXPECT_EQ(chart_.DelayCombobox->currentText(), QStringLiteral("0"));
}

TEST_F(Chart, ARowThatCannotBeWrittenEndsTheRunCleanly)
{
    answers_ = {{"M", {"1", "2"}}};
    // Placed in a folder that does not exist, so writing the first row fails.
    chart_.ChartValuesFile = QStringLiteral("/nonexistent-folder/_chartvalues_x.tmp");
    chart_.RepeatEdit->setText(QStringLiteral("3"));
    dialogs_.MessageAnswers.enqueue(mrOk);
    chart_.StartMeasurementButtonClick();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_TRUE(dialogs_.Messages[0].Text.startsWith(chart_.ChartValuesFile + QStringLiteral(": ")))
        << dialogs_.Messages[0].Text.toStdString();
    // After "path: " comes a non-empty reason from the failed write.
    EXPECT_GT(dialogs_.Messages[0].Text.size(), chart_.ChartValuesFile.size() + 2);
    // All three measurements of the first cycle ran before the write failed. The run ended there
    // despite the three repeats.
    EXPECT_EQ(calls_, 3);
    EXPECT_FALSE(chart_.MeasurementRunning);
    EXPECT_EQ(chart_.StartMeasurementButton->text(), QStringLiteral("Start"));
    EXPECT_TRUE(chart_.RepeatEdit->isEnabled());
    EXPECT_TRUE(chart_.NavPagePanel->isEnabled());
}

TEST_F(Chart, PagesAndScrolling)
{
    ASSERT_EQ(chart_.ValuesPerPage, 10);
    // Pages as these steps show: 19 points give 1 page, 20 give 2, and 25 still give 2.
    Plot(19);
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("1/1"));
    Plot(1);
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("2/2"));
    // New points move the window to the latest ones.
    EXPECT_EQ(BottomRange(), qMakePair(9.0, 19.0));
    Plot(5);
    EXPECT_EQ(chart_.PointCount, 25);
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("2/2"));

    chart_.FullBackButton->click();
    EXPECT_EQ(BottomRange(), qMakePair(0.0, 10.0));
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("1/2"));
    chart_.SimpleForwardButton->click();
    // A simple step moves the window by one point, and a page step by ValuesPerPage.
    EXPECT_EQ(BottomRange(), qMakePair(1.0, 11.0));
    chart_.SimpleBackButton->click();
    EXPECT_EQ(BottomRange(), qMakePair(0.0, 10.0));
    chart_.PageForwardButton->click();
    EXPECT_EQ(BottomRange(), qMakePair(10.0, 20.0));
    chart_.FullForwardButton->click();
    // The full step forward stops at page 2's window, 10 through 20.
    EXPECT_EQ(BottomRange(), qMakePair(10.0, 20.0));
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("2/2"));

    // "ALL" shows every point, one page.
    chart_.ValuesperpageCombobox->setCurrentIndex(0);
    chart_.ValuesperpageComboboxChange();
    EXPECT_EQ(chart_.ValuesPerPage, 0);
    EXPECT_EQ(BottomRange(), qMakePair(0.0, 24.0));
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("1/1"));

    chart_.ClearAllButtonClick();
    EXPECT_EQ(chart_.CurrentPageLabel->text(), QStringLiteral("1/1"));
    // Clear All also puts the page size back to 10.
    EXPECT_EQ(chart_.ValuesperpageCombobox->currentText(), QStringLiteral("10"));
    EXPECT_EQ(chart_.PointCount, 0);
}

TEST_F(Chart, YRangeFields)
{
    const struct
    {
        const char* min;
        const char* max;
        bool automatic;
        bool valid;
    } rows[] = {
        {"2", "8", false, true},    {"0", "100", true, true}, {"5", "1", true, false},
        {"-3,5", "4", false, true}, {"x", "4", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE((QByteArray(row.min) + " " + row.max).toStdString());
        // Preset to the opposite value so that a valid row must have written LeftAuto itself.
        chart_.LeftAuto = !row.automatic; // the row must set it
        chart_.YMinEdit->setText(QString::fromLatin1(row.min));
        chart_.YMaxEdit->setText(QString::fromLatin1(row.max));
        // A Shift key press runs the fields' check without changing their text.
        QTest::keyClick(chart_.YMaxEdit, Qt::Key_Shift);
        if (row.valid) {
            EXPECT_EQ(chart_.LeftAuto, row.automatic);
        }
        const QColor base = chart_.YMaxEdit->palette().color(QPalette::Base);
        // The maximum field's background shows the verdict: white for valid, red for invalid.
        EXPECT_EQ(base, row.valid ? QColor(Qt::white) : QColor(Qt::red));
    }
    chart_.YMinEdit->setText(QStringLiteral("2"));
    chart_.YMaxEdit->setText(QStringLiteral("8"));
    QTest::keyClick(chart_.YMinEdit, Qt::Key_Shift);
    EXPECT_EQ(chart_.LeftAxis->min(), 2.0);
    EXPECT_EQ(chart_.LeftAxis->max(), 8.0);
    // Ctrl+F4 switches the Y range back to automatic.
    chart_.HandleChartKey(Qt::Key_F4, Qt::ControlModifier); // AutoScaling
    EXPECT_TRUE(chart_.LeftAuto);
}

TEST_F(Chart, GapsSplitTheLineAndLongSeriesAreReduced)
{
    TGraphValueFrame* temp = Channel("Temp");
    ASSERT_TRUE(temp);
    temp->SwitchDisplay();
    const QDateTime t = QDateTime::currentDateTime();
    // "x" is no number and "+9999999" is the sensor's mark for no value, so points 2 and 3 are
    // gaps.
    for (const char* v : {"1", "2", "x", "+9999999", "3", "4"})
        chart_.AddValuesToChart({QString::fromLatin1(v)}, QStringLiteral("M"), t);
    const TChartSeries& s = chart_.ChartSeriesList[size_t(temp->SeriesIndex)];
    ASSERT_EQ(s.Lines.size(), 2);
    // The gaps split the series into two lines. Their points keep their own x values, with 2 and 3
    // left out.
    EXPECT_EQ(s.Lines[0]->points(), (QList<QPointF>{{0, 1}, {1, 2}}));
    EXPECT_EQ(s.Lines[1]->points(), (QList<QPointF>{{4, 3}, {5, 4}}));
    EXPECT_TRUE(s.Lines[0]->isVisible());
    // Only the first point's label carries the date. Later points of the same time show the clock
    // only.
    EXPECT_EQ(s.Points[2].Label, t.toString(QStringLiteral("hh:mm:ss")));
    EXPECT_EQ(s.Points[0].Label, t.toString(QStringLiteral("dd.MM.yy hh:mm:ss")));

    // Many points: a few per pixel column while all are shown, every one
    // again once the view narrows to a page.
    chart_.ClearAllButtonClick();
    chart_.CurrentChartCommand = model_.Basic->Commands[0].get();
    chart_.RebuildChannels();
    temp = Channel("Temp");
    temp->SwitchDisplay();
    chart_.ValuesperpageCombobox->setCurrentIndex(0);
    chart_.ValuesperpageComboboxChange();
    for (int i = 0; i < 20000; ++i)
        temp->AddRecord(QString::number(i % 7), t);
    TChartSeries& big = chart_.ChartSeriesList[size_t(temp->SeriesIndex)];
    // The points are pushed straight into the series to skip 20000 separate chart updates.
    for (int i = 0; i < 20000; ++i)
        big.Points.push_back({double(i % 7), false, QString::number(i)});
    chart_.ApplyValuesPerPage();
    ASSERT_EQ(big.Lines.size(), 1);
    // With every point shown, the line holds a reduced set of points: fewer than a quarter but
    // more than 100.
    EXPECT_LT(big.Lines[0]->count(), 20000 / 4);
    EXPECT_GT(big.Lines[0]->count(), 100);
    chart_.SetBottomRange(110, 100);
    // The narrowed window keeps every point from 100 to 110, plus one beyond each end: 99 through
    // 111, 13 points.
    EXPECT_EQ(big.Lines[0]->count(), 13); // 99 .. 111
}

TEST_F(Chart, HeaderSwitchTakesASubCommandOutOfTheRun)
{
    chart_.ClearAllButtonClick();
    chart_.CurrentChartCommand = model_.Basic->Commands[0].get();
    chart_.RebuildChannels();
    TGraphValueFrame* header = nullptr;
    // Header frames also live among the chart's children. Each is found by IsHeader and its
    // sub-command's prefix.
    for (TGraphValueFrame* f : chart_.findChildren<TGraphValueFrame*>())
        if (f->IsHeader && f->ChannelPrefix == QLatin1String("M1"))
            header = f;
    ASSERT_TRUE(header);
    chart_.show();
    QTest::mouseClick(header->RightPanel, Qt::LeftButton);
    EXPECT_FALSE(header->HeaderActive());
    // Only M1's channel is hidden. Temp, under M, stays visible.
    EXPECT_FALSE(Channel("Press")->isVisible());
    EXPECT_TRUE(Channel("Temp")->isVisible());
    // Switching one sub-command out clears its command's Charted flag. Switching it back on sets
    // the flag again.
    EXPECT_FALSE(model_.Basic->Commands[0]->Charted);
    QTest::mouseClick(header->RightPanel, Qt::LeftButton);
    EXPECT_TRUE(header->HeaderActive());
    EXPECT_TRUE(model_.Basic->Commands[0]->Charted);
}

TEST_F(Chart, ValueLabelOpensOneTableWindow)
{
    chart_.show();
    TGraphValueFrame* temp = Channel("Temp");
    ASSERT_TRUE(temp);
    QTest::mouseClick(temp->ValueLabel, Qt::LeftButton);
    // A channel without values opens no table.
    EXPECT_FALSE(temp->TableWindow); // no values yet
    Plot(3);
    QTest::mouseClick(temp->ValueLabel, Qt::LeftButton);
    QTest::mouseClick(temp->ValueNameLabel, Qt::LeftButton);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<TValueTableForm*>(w) && w->isVisible() ? 1 : 0;
    // The click on the value and the click on the name reuse the same window, so only one table
    // window is open.
    EXPECT_EQ(open, 1);
    ASSERT_TRUE(temp->TableWindow);
    EXPECT_EQ(temp->TableWindow->ValueGrid->rowCount(), 3);
    EXPECT_EQ(temp->TableWindow->windowTitle(), QStringLiteral("Table Temp"));
    temp->TableWindow->close();
    // Closing the window clears the frame's link to it.
    EXPECT_FALSE(temp->TableWindow);

    // The display switch shows the line and names it in the legend.
    QTest::mouseClick(temp->ClickLabel, Qt::LeftButton);
    EXPECT_TRUE(temp->Displayed);
    EXPECT_EQ(temp->ClickLabel->text(), QStringLiteral("ON"));
    EXPECT_TRUE(chart_.ChartSeriesList[size_t(temp->SeriesIndex)].Lines[0]->isVisible());
}

TEST_F(Chart, ZoomKeysAndTheirUndo)
{
    Plot(25);
    // With 25 points the page window is 14 through 24, centred on 19.
    EXPECT_EQ(BottomRange(), qMakePair(14.0, 24.0));
    chart_.HandleChartKey(Qt::Key_Plus, Qt::KeypadModifier);
    // Keypad plus narrows the view by 1.1 around its centre, so the half width goes from 5 to
    // 5/1.1.
    EXPECT_NEAR(chart_.BottomAxis->min(), 19 - 5 / 1.1, 1e-9);
    EXPECT_NEAR(chart_.BottomAxis->max(), 19 + 5 / 1.1, 1e-9);
    EXPECT_FALSE(chart_.LeftAuto);
    // F12 undoes the zoom, bringing back both the range and the automatic Y scale.
    chart_.HandleChartKey(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(BottomRange(), qMakePair(14.0, 24.0));
    EXPECT_TRUE(chart_.LeftAuto);
    chart_.HandleChartKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chart_.BottomAxis->min(), 0.0);
}

TEST_F(Chart, ClickingAPointShowsItsHint)
{
    TGraphValueFrame* temp = Channel("Temp");
    ASSERT_TRUE(temp);
    temp->SwitchDisplay();
    chart_.ValuesperpageCombobox->setCurrentIndex(0);
    chart_.ValuesperpageComboboxChange();
    const QDateTime t(QDate(2024, 5, 1), QTime(12, 30, 5));
    for (const char* v : {"1", "5.25", "2"})
        chart_.AddValuesToChart({QString::fromLatin1(v)}, QStringLiteral("M"), t);
    chart_.show();
    QCoreApplication::processEvents();
    const TChartSeries& s = chart_.ChartSeriesList[size_t(temp->SeriesIndex)];
    // Maps the point (1, 5.25) from chart values to a viewport pixel, so the click lands on it.
    const QPointF inChart = chart_.ValuesChart->mapToPosition(QPointF(1, 5.25), s.Lines.first());
    const QPoint at = chart_.ChartView->mapFromScene(chart_.ValuesChart->mapToScene(inChart));
    QTest::mouseClick(chart_.ChartView->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(chart_.HintPanel->isVisible());
    EXPECT_EQ(chart_.HintTitelLabel->text(), QStringLiteral("Temp"));
    EXPECT_EQ(chart_.HintTextLabel->text(),
              QStringLiteral("\r\nValue:5.25\r\nTimestamp:01.05.24 12:30:05\r\nValueindex:1\r\n"));
    EXPECT_EQ(chart_.ClickedIndex, 1);
    EXPECT_TRUE(chart_.PopupItems[TChartingFrame::piSeriesInfo]->isVisible());

    // A click 40 pixels below, away from every point, hides the hint.
    QTest::mouseClick(chart_.ChartView->viewport(), Qt::LeftButton, {}, at + QPoint(0, 40));
    EXPECT_FALSE(chart_.HintPanel->isVisible());
}

// The hint grows with what it shows: every line of it whole, in each
// language, the panel never smaller than its resting size.
TEST_F(Chart, PointHintShowsItsTimeStampWhole)
{
    TGraphValueFrame* temp = Channel("Temp");
    ASSERT_TRUE(temp);
    temp->SwitchDisplay();
    chart_.ValuesperpageCombobox->setCurrentIndex(0);
    chart_.ValuesperpageComboboxChange();
    const QDateTime t(QDate(2026, 12, 14), QTime(20, 0, 0));
    for (const char* v : {"1", "-12345.6789", "2"})
        chart_.AddValuesToChart({QString::fromLatin1(v)}, QStringLiteral("M"), t);
    chart_.show();
    QCoreApplication::processEvents();
    const TChartSeries& s = chart_.ChartSeriesList[size_t(temp->SeriesIndex)];
    const QPointF inChart = chart_.ValuesChart->mapToPosition(QPointF(1, -12345.6789), s.Lines.first());
    const QPoint at = chart_.ChartView->mapFromScene(chart_.ValuesChart->mapToScene(inChart));
    // These offsets select the languages. The same point is clicked once for each of them.
    for (int offset : {0, 10000, 20000}) {
        SensorToolLanguageOffset = offset;
        SCOPED_TRACE(offset);
        QTest::mouseClick(chart_.ChartView->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(chart_.HintPanel->isVisible());
        QCoreApplication::processEvents();
        const QLabel* label = chart_.HintTextLabel;
        ASSERT_TRUE(label->text().contains(QStringLiteral("14.12.26 20:00:00")));
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect();
        for (const QString& line : label->text().split(QStringLiteral("\r\n")))
            EXPECT_LE(fm.horizontalAdvance(line), room.width()) << line.toStdString();
        // Splitting on CRLF gives five pieces, counting the empty first and last, and all five
        // lines must fit the label's height.
        EXPECT_LE(fm.lineSpacing() * 5, room.height());
        EXPECT_TRUE(chart_.HintPanel->rect().contains(label->geometry()));
        EXPECT_TRUE(chart_.HintPanel->rect().contains(chart_.HintTitelLabel->geometry()));
        EXPECT_GE(chart_.HintPanel->width(), 170);
        EXPECT_GE(chart_.HintPanel->height(), 90);
    }
}

// Saving the shown values extends an existing file: the save dialog itself
// does not offer to replace it (the program asks what it will do).
TEST_F(Chart, SaveDialogOfTheShownValuesDoesNotOfferToReplace)
{
    Channel("Temp")->SwitchDisplay();
    Plot(2);
    std::optional<bool> confirmsReplace;
    QTimer watch;
    // Polls every 20 ms for a visible file dialog, records whether it would confirm replacing a
    // file, and then closes it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            confirmsReplace = !d->testOption(QFileDialog::DontConfirmOverwrite);
            d->reject();
        }
    });
    watch.start(20);
    // The queued service is taken out for this one call and put back right after it. The rejected
    // dialog leaves dialogs_ without messages.
    TDialogService* queued = SetDialogService(nullptr);
    chart_.SaveVisibleValues();
    SetDialogService(queued);
    ASSERT_TRUE(confirmsReplace.has_value());
    EXPECT_FALSE(*confirmsReplace);
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(Chart, SeriesInfoOfTheClickedPoint)
{
    TGraphValueFrame* temp = Channel("Temp");
    ASSERT_TRUE(temp);
    const QDateTime t0(QDate(2024, 5, 1), QTime(12, 0, 0));
    const char* const values[] = {"1.5", "-2", "x", "7.25", "3"};
    for (int i = 0; i < 5; ++i)
        chart_.AddValuesToChart({QString::fromLatin1(values[i])}, QStringLiteral("M"), t0.addSecs(60 * i));
    chart_.ClickedSeries = temp->SeriesIndex;
    // Index 3 is the point 7.25 at 12:03.
    chart_.ClickedIndex = 3;
    chart_.PopupItems[TChartingFrame::piSeriesInfo]->setVisible(true);
    dialogs_.MessageAnswers.enqueue(mrOk);
    // Ctrl+F8 shows the series info of the clicked point and hides the menu item again.
    chart_.HandleChartKey(Qt::Key_F8, Qt::ControlModifier);
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Kind, int(mtInformation));
    // The gap counts as a point but has no value.
    EXPECT_EQ(dialogs_.Messages[0].Text,
              QStringLiteral("Temp\r\nNumber of values:5\r\nMaximum:7.25\r\nMinimum:-2\r\n"
                             "Starttime:01.05.24 12:00:00\r\nEndtime:01.05.24 12:04:00\r\n"
                             "Selected value:01.05.24 12:03:00: 7.25\r\n"));
    EXPECT_FALSE(chart_.PopupItems[TChartingFrame::piSeriesInfo]->isVisible());

    // The end time is that of the last point in view.
    chart_.SetBottomRange(2, 0);
    EXPECT_TRUE(chart_.SeriesInfoText().contains(QStringLiteral("\r\nEndtime:12:02:00\r\n")))
        << chart_.SeriesInfoText().toStdString();
}

namespace {
// Parameterised by a language offset, a multiple of 10000.
class ChartCaptions : public Chart, public ::testing::WithParamInterface<int>
{
};

std::string ChartCaptionsLanguage(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"German", "English", "French", "Spanish"};
    // The offset divided by 10000 picks the name: 0 is German, 10000 English, 20000 French and
    // 30000 Spanish.
    return names[info.param / 10000];
}
} // namespace

// Each channel's switch shows its word whole and uncovered, off and on.
TEST_P(ChartCaptions, ChannelSwitchesShowTheirWordWhole)
{
    SensorToolLanguageOffset = GetParam();
    // SetUp built the chart before the offset was set. Building it again makes its captions come
    // out in this language.
    chart_.InitChart(QStringLiteral("0"));
    for (const auto& c : model_.Basic->Commands)
        chart_.AddCommand(c.get());
    chart_.show();
    QApplication::processEvents();
    ASSERT_FALSE(chart_.ChartChannels.isEmpty());
    QStringList cut;
    // All non-header channels are switched off first and then on. Captions cut in either state are
    // collected.
    for (bool on : {false, true}) {
        for (TGraphValueFrame* f : chart_.ChartChannels) {
            if (!f->IsHeader && f->Displayed != on)
                f->SwitchDisplay();
        }
        QApplication::processEvents();
        for (TGraphValueFrame* f : chart_.ChartChannels)
            cut << CutCaptions(f->RightPanel);
    }
    // A caption cut in both states is reported only once.
    cut.removeDuplicates();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// Runs the caption test once for each of the four language offsets.
INSTANTIATE_TEST_SUITE_P(Languages, ChartCaptions, ::testing::Values(0, 10000, 20000, 30000),
                         ChartCaptionsLanguage);
