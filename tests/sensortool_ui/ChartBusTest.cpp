// The chart of a sensor page measuring cyclically on the simulated bus
// through the page's own measurement, and the exports, tables and report
// of the channels such a run filled.
#include "DevicePageBus.h"
#include "common/MessageDlg.h"
#include "sensortool/ui/ChartingFrame.h"
#include "sensortool/ui/GraphValueFrame.h"
#include "sensortool/ui/SensorReport.h"
#include "sensortool/ui/ValueTableForm.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include <atomic>

namespace {
// Builds one MEASUREMENT command of the definition text with a single get sub-command. Its PREFIX
// is what the bus sends after the address: M gives "0M!" and M1 gives "0M1!". The answers are
// joined ANSWER elements, and the trailing CRLF puts each command on its own line.
QByteArray Measurement(const char* name, const char* prefix, const QByteArray& answers)
{
    return QByteArray("<COMMAND><NAME>") + name + "</NAME><TYPE>MEASUREMENT</TYPE><GETCOMMANDS><GETCOMMAND>" +
           "<NAME>g</NAME><PREFIX>" + prefix + "</PREFIX><GETANSWERS>" + answers +
           "</GETANSWERS></GETCOMMAND></GETCOMMANDS></COMMAND>\r\n";
}

// Gives one FLOAT answer. Its NAME becomes the chart channel name that Channel() searches for.
QByteArray FloatAnswer(const char* name)
{
    return QByteArray("<ANSWER><NAME>") + name + "</NAME><TYPE>FLOAT</TYPE></ANSWER>";
}

// What the sensor answers to its n-th measurement: values, data, seconds
// announced; no values at all fails the measurement, and so does a sensor
// that goes quiet after announcing its values.
struct Step
{
    int Values;
    const char* Data;
    int Seconds;
    // When true, the sensor stays silent on the data request, so values it announced never arrive.
    bool DataUnanswered = false;
};

// Runs the device page on the simulated bus with a two-command definition and a scripted sensor.
// Tests call Start first and then drive the page's chart.
class ChartBus : public DevicePageBus
{
protected:
    // The script is stored before the bus starts because BeforeMeasure reads script_ on every
    // measurement. The chart is taken from the page only after DevicePageBus::Start has built it.
    void Start(QList<Step> script)
    {
        script_ = std::move(script);
        // Measure carries Temp and Hum under M, and Measure1 carries Press under M1. This gives
        // the chart its two commands and three channels in the order Temp, Hum, Press, which is
        // also the order of the row values.
        const QByteArray definition =
            "<BASICCOMMANDS>\r\n" + Measurement("Measure", "M", FloatAnswer("Temp") + FloatAnswer("Hum")) +
            Measurement("Measure1", "M1", FloatAnswer("Press")) + "</BASICCOMMANDS>\r\n";
        DevicePageBus::Start(definition, "13ZAV     QT200 100", [this](SimSdi12Sensor& s) {
            // Only the extra request body checked here gets a fixed version text. Every other body
            // returns nullopt and is left to the simulated sensor's own handling.
            s.Extra = [](const QByteArray& body) -> std::optional<QByteArray> {
                if (body == "OOV")
                    return QByteArray("V 1.0");
                return std::nullopt;
            };
            // A measurement the adapter repeats (a late answer on a busy
            // machine) gets the same step again: the script moves on only
            // once the values of a step were fetched.
            s.OnData = [this](SimSdi12Sensor&, int) { fetched_ = true; };
            // Traced steps: on the first call next_ is 0, becomes 1, and step 0 is used. After its
            // data is fetched, fetched_ is true, so the next call makes next_ 2 and uses step 1. A
            // repeat with nothing fetched keeps next_ and uses the same step again. Past the
            // script's end it returns false, so the sensor refuses the measurement.
            s.BeforeMeasure = [this](SimSdi12Sensor& sensor) {
                if (fetched_.exchange(false) || next_ == 0)
                    ++next_;
                const int n = next_ - 1;
                if (n >= script_.size())
                    return false;
                sensor.ValueCount = script_[n].Values;
                sensor.MeasureSeconds = script_[n].Seconds;
                sensor.Data = {QByteArray(script_[n].Data)};
                // This is set on every step so that a silent step does not carry over to the next
                // one.
                sensor.Faults.SilentData = script_[n].DataUnanswered ? 0 : -1;
                return true;
            };
        });
        chart_ = page_.ChartPage;
        ASSERT_TRUE(chart_);
    }

    // Returns the chart's rows file split into lines, with empty pieces removed. Each row keeps
    // its trailing '\r', since only '\n' splits. The first 20 bytes, "dd.MM.yyyy;hh:mm:ss;"
    // (10+1+8+1), are cut off so rows compare without the clock. A missing file gives an empty
    // list.
    QList<QByteArray> Rows() const
    {
        QFile f(chart_->ChartValuesFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> rows = f.readAll().split('\n');
        rows.removeAll(QByteArray());
        for (QByteArray& r : rows)
            r = r.mid(20); // without date and time
        return rows;
    }

    // Looks a frame up by channel name. It returns null when no frame has that name, so callers
    // assert before using the result.
    TGraphValueFrame* Channel(const char* name) const
    {
        for (TGraphValueFrame* f : chart_->ChartChannels)
            if (f->ChannelName == QLatin1String(name))
                return f;
        return nullptr;
    }

    QList<Step> script_;
    // One past the index of the step in use, and 0 before the first measurement. It is atomic like
    // fetched_ because the sensor callbacks change it.
    std::atomic<int> next_{0};
    // Set once the current step's values were fetched. BeforeMeasure clears it, and it decides
    // whether the script moves on.
    std::atomic<bool> fetched_{false};
    TChartingFrame* chart_ = nullptr;
};
} // namespace

TEST_F(ChartBus, CyclesMeasureEveryChartedCommandThroughThePage)
{
    // Two cycles of M then M1. The second Measure1 answer keeps its decimal comma in the row.
    Start({{2, "+1.5-2.25", 1}, {1, "+9999999", 1}, {2, "-0.5+4", 2}, {1, "+3,5", 1}});
    ASSERT_EQ(chart_->ChartCommands.size(), 2);
    // Two repeats give two cycles. Each of the two commands is measured and then its data fetched,
    // which makes eight requests.
    chart_->RepeatEdit->setText(QStringLiteral("2"));
    chart_->StartMeasurementButtonClick();
    EXPECT_EQ(Sent(), (QList<QByteArray>{"0M!", "0D0!", "0M1!", "0D0!", "0M!", "0D0!", "0M1!", "0D0!"}));
    // Each row lists every value followed by ';', in channel order, as the sensor sent it.
    EXPECT_EQ(Rows(), (QList<QByteArray>{"+1.5;-2.25;+9999999;\r", "-0.5;+4;+3,5;\r"}));
    TGraphValueFrame* hum = Channel("Hum");
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->RecordCount(), 2);
    // Hum's values are -2.25 and +4, so index 1 is 4.
    EXPECT_EQ(hum->GetValue(1), 4.0f);
    EXPECT_EQ(chart_->PointCount, 2);
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
    EXPECT_EQ(chart_->StartMeasurementButton->text(), QStringLiteral("Start"));
}

TEST_F(ChartBus, AFailedMeasurementEndsTheRunAfterItsCycle)
{
    // The third step announces no values, so the M of the second cycle fails.
    Start({{2, "+1-2", 1}, {1, "+3", 1}, {0, "", 0}});
    dialogs_.MessageAnswers.enqueue(mrOk);
    // With the run infinite, only the failure can end it.
    chart_->InfinitecheckBox->setChecked(true);
    chart_->StartMeasurementButtonClick();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Measurement not successful"));
    // The second cycle's row holds its time alone.
    EXPECT_EQ(Rows(), (QList<QByteArray>{"+1;-2;+3;\r", "\r"}));
    EXPECT_FALSE(chart_->MeasurementRunning);
    // The cancel flag raised for the failure is cleared again once the run ends.
    EXPECT_FALSE(CancelRequested);
    // After the run, the repeat field is back at 1.
    EXPECT_EQ(chart_->RepeatEdit->text(), QStringLiteral("1"));
}

TEST_F(ChartBus, ValuesThatNeverCameAddNothingAndEndTheRun)
{
    // The sensor announces its values in the second cycle but sends none.
    Start({{2, "+20.71+47.7", 1}, {1, "+3", 1}, {2, "+20.9+48.1", 1, true}, {1, "+4", 1}});
    dialogs_.MessageAnswers.enqueue(mrOk);
    chart_->InfinitecheckBox->setChecked(true);
    chart_->StartMeasurementButtonClick();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Measurement not successful"));
    // The failed cycle's row holds its time alone; M1 was not asked.
    EXPECT_EQ(Rows(), (QList<QByteArray>{"+20.71;+47.7;+3;\r", "\r"}));
    // Only the first cycle reached M1. The failed M of the second cycle ended that cycle before
    // M1.
    EXPECT_EQ(Sent().count("0M1!"), 1);
    for (const char* name : {"Temp", "Hum", "Press"}) {
        ASSERT_TRUE(Channel(name)) << name;
        // Each channel got only the first cycle's value. The announced but unsent values of the
        // second cycle added no record.
        EXPECT_EQ(Channel(name)->RecordCount(), 1) << name;
    }
    EXPECT_EQ(chart_->PointCount, 1);
    EXPECT_FALSE(chart_->MeasurementRunning);
    EXPECT_EQ(chart_->StartMeasurementButton->text(), QStringLiteral("Start"));
}

namespace {
// Three cycles of M (Temp, Hum) and M1 (Press); the last Hum value is the
// sensor's mark for no value.
const QList<Step> ThreeCycles = {{2, "+1.5-2.25", 1}, {1, "+3", 1},           {2, "+2.5-3.25", 1},
                                 {1, "+4", 1},        {2, "-0.5+9999999", 1}, {1, "+5", 1}};

// Splits a file on '\n' and drops only the last empty piece. Inner blank lines stay, and each line
// keeps its '\r'. An unreadable file gives an empty list.
QList<QByteArray> FileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Collects the visible value-table windows among the top-level widgets, so a table that was closed
// does not count.
QList<TValueTableForm*> OpenTables()
{
    QList<TValueTableForm*> tables;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TValueTableForm*>(w); t && t->isVisible())
            tables.append(t);
    return tables;
}

// Keeps the test's working folder, which the save dialogs move.
struct KeepCurrentFolder
{
    // The folder is taken at construction. The destructor restores it even when an ASSERT leaves
    // the test early.
    QString Folder = QDir::currentPath();
    ~KeepCurrentFolder() { QDir::setCurrent(Folder); }
};
} // namespace

TEST_F(ChartBus, SavingAllCyclesAndTheShownChannels)
{
    Start(ThreeCycles);
    KeepCurrentFolder keep;
    TestTempDir dir;
    // A proposed name is the prefix, twelve digits and ".txt". Only this pattern is checked
    // against the start path the save dialog was given.
    static const QRegularExpression proposedAll(QStringLiteral(R"(/AllValues_\d{12}\.txt$)"));
    static const QRegularExpression proposedVisible(QStringLiteral(R"(/VisibleValues_\d{12}\.txt$)"));

    // No cycle has run: there is no rows file to copy.
    dialogs_.FileAnswers.enqueue(dir.file(QStringLiteral("all.txt")));
    dialogs_.MessageAnswers.enqueue(mrOk);
    // Ctrl+F3 saves all values. This runs before any cycle, when the rows file does not exist yet.
    chart_->HandleChartKey(Qt::Key_F3, Qt::ControlModifier);
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Export failed"));
    EXPECT_EQ(dialogs_.Messages[0].Kind, int(mtError));
    EXPECT_TRUE(proposedAll.match(dialogs_.FileStarts.last()).hasMatch())
        << dialogs_.FileStarts.last().toStdString();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("all.txt"))));

    chart_->RepeatEdit->setText(QStringLiteral("3"));
    chart_->StartMeasurementButtonClick();
    ASSERT_EQ(Channel("Temp")->RecordCount(), 3);
    ASSERT_EQ(Channel("Hum")->RecordCount(), 3);

    // A copy of the rows file over an older, longer file; no message.
    ASSERT_TRUE(dir.write(QStringLiteral("all.txt"), QByteArray(500, 'x')));
    dialogs_.FileAnswers.enqueue(dir.file(QStringLiteral("all.txt")));
    chart_->SaveAllValues();
    EXPECT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(FileLines(dir.file(QStringLiteral("all.txt"))), FileLines(chart_->ChartValuesFile));
    EXPECT_EQ(FileLines(dir.file(QStringLiteral("all.txt"))).size(), 3);
    // The save moved the working folder to the chosen file's folder, which is why
    // KeepCurrentFolder restores it.
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(dir.path()));

    // Nothing shown: nothing written, and still a success.
    dialogs_.Messages.clear();
    dialogs_.FileAnswers.enqueue(dir.file(QStringLiteral("none.txt")));
    dialogs_.MessageAnswers.enqueue(mrOk);
    // No channel is displayed yet, so there are no visible values to write.
    chart_->SaveVisibleValues();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("none.txt"))));
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Export succesful"));

    // Temp and Hum are now displayed. Press stays off, so its values are not saved.
    Channel("Temp")->SwitchDisplay();
    Channel("Hum")->SwitchDisplay();
    const QString visible = dir.file(QStringLiteral("visible.txt"));
    // Round 1 creates the file. Round 2 finds it present, so a question comes before the success
    // message, and the count of messages equals the round number.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        dialogs_.Messages.clear();
        dialogs_.FileAnswers.enqueue(visible);
        // Into the existing file: the question says the values go to its end.
        if (round == 2)
            dialogs_.MessageAnswers.enqueue(mrYes);
        dialogs_.MessageAnswers.enqueue(mrOk);
        chart_->HandleChartKey(Qt::Key_F2, Qt::ControlModifier);
        EXPECT_TRUE(proposedVisible.match(dialogs_.FileStarts.last()).hasMatch());
        ASSERT_EQ(dialogs_.Messages.size(), round);
        if (round == 2) {
            EXPECT_EQ(dialogs_.Messages[0].Text,
                      QDir::toNativeSeparators(visible) +
                          QStringLiteral(" already exists.\r\nThe values will be added to the end of this "
                                         "file. Add them?"));
            EXPECT_EQ(dialogs_.Messages[0].Kind, int(mtConfirmation));
            EXPECT_EQ(dialogs_.Messages[0].Buttons, mbYes | mbNo);
        }
        EXPECT_EQ(dialogs_.Messages.last().Text, QStringLiteral("Export succesful"));
        EXPECT_EQ(dialogs_.Messages.last().Kind, int(mtInformation));
        const QList<QByteArray> lines = FileLines(visible);
        // Each save writes Temp's 3 values and then Hum's 3. The first round gives 6 lines and the
        // second appends 6 more, for 12.
        ASSERT_EQ(lines.size(), 6 * round);
        // Temp's values, then Hum's, no heading line; the next save appends.
        static const char* const values[] = {"+1.5", "+2.5", "-0.5", "-2.25", "-3.25", "+9999999"};
        for (int i = 0; i < 6; ++i) {
            const QByteArray& line = lines[6 * (round - 1) + i];
            // Each line starts with the point index and ends with the value. For i=4 that is Hum's
            // point 1, "1;" at the start and ";-3.25\r" at the end.
            EXPECT_TRUE(line.startsWith(QByteArray::number(i % 3) + ';')) << line.constData();
            EXPECT_TRUE(line.endsWith(QByteArray(";") + values[i] + '\r')) << line.constData();
        }
    }

    // No to the question: the file stays as it was, nothing more is said.
    const QList<QByteArray> before = FileLines(visible);
    dialogs_.Messages.clear();
    dialogs_.FileAnswers.enqueue(visible);
    // Answering No leaves only the question. No success message follows and the file is not
    // touched.
    dialogs_.MessageAnswers.enqueue(mrNo);
    chart_->SaveVisibleValues();
    EXPECT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(FileLines(visible), before);

    // A file that cannot be written.
    dialogs_.Messages.clear();
    // The folder "missing" does not exist inside the temporary folder, so the file cannot be
    // created.
    dialogs_.FileAnswers.enqueue(dir.file(QStringLiteral("missing/visible.txt")));
    dialogs_.MessageAnswers.enqueue(mrOk);
    chart_->SaveVisibleValues();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Export failed"));

    // Cancelled: nothing asked, nothing changed.
    dialogs_.Messages.clear();
    // An empty file answer stands for a cancelled dialog.
    dialogs_.FileAnswers.enqueue(QString());
    chart_->SaveAllValues();
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(ChartBus, TablesOfTheClickedAndOfTheShownChannels)
{
    Start(ThreeCycles);
    chart_->RepeatEdit->setText(QStringLiteral("3"));
    chart_->StartMeasurementButtonClick();
    ASSERT_EQ(Channel("Hum")->RecordCount(), 3);

    // The clicked series' channel.
    chart_->ClickedSeries = Channel("Hum")->SeriesIndex;
    chart_->ClickedIndex = 1;
    chart_->PopupItems[TChartingFrame::piSeriesTable]->setVisible(true);
    // Ctrl+F6 opens the table of the clicked series and hides the menu item again.
    chart_->HandleChartKey(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_FALSE(chart_->PopupItems[TChartingFrame::piSeriesTable]->isVisible());
    QList<TValueTableForm*> tables = OpenTables();
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0]->windowTitle(), QStringLiteral("Table Hum"));
    EXPECT_EQ(tables[0]->ValueGrid->rowCount(), 3);
    // Column 3 holds the value, after Index, Date and Time. Row 2 holds Hum's third value, the
    // mark, as it was recorded.
    EXPECT_EQ(tables[0]->ValueGrid->item(2, 3)->text(), QStringLiteral("+9999999"));
    tables[0]->close();

    // Nothing shown: no table.
    chart_->ShowVisibleSeriesTable();
    EXPECT_TRUE(OpenTables().isEmpty());

    Channel("Temp")->SwitchDisplay();
    Channel("Hum")->SwitchDisplay();
    // Temp gets one value more than Hum: its row has an empty Hum cell.
    const QDateTime late(QDate(2024, 5, 1), QTime(12, 30, 5));
    // A single value for prefix M reaches only Temp, the first answer of M, so Temp has 4 records
    // against Hum's 3.
    chart_->AddValuesToChart({QStringLiteral("+7")}, QStringLiteral("M"), late);
    ASSERT_EQ(Channel("Temp")->RecordCount(), 4);
    chart_->HandleChartKey(Qt::Key_F7, Qt::ControlModifier);
    tables = OpenTables();
    ASSERT_EQ(tables.size(), 1);
    TValueTableForm* table = tables[0];
    EXPECT_EQ(table->windowTitle(), QStringLiteral("Table Visible values"));
    EXPECT_EQ(table->HeaderTexts(), (QStringList{"Index", "Date", "Time", "Temp", "Hum"}));
    ASSERT_EQ(table->ValueGrid->rowCount(), 4);
    EXPECT_EQ(table->ValueGrid->item(0, 3)->text(), QStringLiteral("+1.5"));
    EXPECT_EQ(table->ValueGrid->item(0, 4)->text(), QStringLiteral("-2.25"));
    // The fourth row ends at Temp's value with an empty Hum cell after the ';'. The first row has
    // both values and no trailing ';'.
    EXPECT_TRUE(table->RowsText.endsWith(QStringLiteral("3;01.05.2024;12:30:05;+7;\r\n")))
        << table->RowsText.toStdString();
    static const QRegularExpression first(
        QStringLiteral(R"(^0;\d\d\.\d\d\.\d{4};\d\d:\d\d:\d\d;\+1\.5;-2\.25\r\n)"));
    EXPECT_TRUE(first.match(table->RowsText).hasMatch()) << table->RowsText.toStdString();
    table->close();
}

TEST_F(ChartBus, ReportWithTheChartAndOnePagePerShownChannel)
{
    Start(ThreeCycles);
    KeepCurrentFolder keep;
    TestTempDir dir;
    chart_->RepeatEdit->setText(QStringLiteral("3"));
    chart_->StartMeasurementButtonClick();
    // Set beforehand so that the check after the PDF export shows the export left the clipboard as
    // it found it.
    QApplication::clipboard()->setText(QStringLiteral("kept"));

    // Heading page with the chart only.
    EXPECT_EQ(chart_->BuildReport()->PageCount(), 1);

    Channel("Temp")->SwitchDisplay();
    Channel("Hum")->SwitchDisplay();
    // Ctrl+F5 opens the report preview with Temp and Hum displayed.
    chart_->HandleChartKey(Qt::Key_F5, Qt::ControlModifier);
    TReportPreviewForm* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TReportPreviewForm*>(w); p && p->isVisible())
            preview = p;
    ASSERT_TRUE(preview);
    const QString pdf = dir.file(QStringLiteral("report.pdf"));
    dialogs_.FileAnswers.enqueue(pdf);
    preview->PdfExportButton->click();
    preview->close();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));

    QProcess text;
    // Uses the external pdftotext tool to turn the PDF into text. Form feeds separate the pages.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30 seconds. If the tool is missing or hangs, the test fails here.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList pages = out.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << out.toStdString();
    // The summary heading uses the sensor name from the identification given to Start.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("QT200 - Summary")));
    EXPECT_TRUE(pages[0].contains(SensorReportWebAddress()));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Temp")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Hum")));
    // Matches each table line of a channel page by its date and time, then captures the value that
    // follows.
    static const QRegularExpression row(QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\s+(\S+))"));
    const auto values = [](const QString& page) {
        QStringList found;
        for (auto it = row.globalMatch(page); it.hasNext();)
            found.append(it.next().captured(1));
        return found;
    };
    // Temp's recorded values "+1.5" and "+2.5" are printed without their plus sign.
    EXPECT_EQ(values(pages[1]), (QStringList{"1.5", "2.5", "-0.5"}));
    // The sensor's mark for no value is printed as it was recorded.
    EXPECT_EQ(values(pages[2]), (QStringList{"-2.25", "-3.25", "+9999999"}));
    for (const QString& page : pages.mid(1)) {
        EXPECT_TRUE(page.contains(QStringLiteral("Date")));
        EXPECT_TRUE(page.contains(QStringLiteral("Value")));
    }
}
