// The conductivity calibration page against a simulated "PQV-C" sensor on
// the simulated bus through the USB adapter: the steps' judgements, the unit
// setting it restores, the solution it writes and the calibration log.
#include "sensortool/ui/PQVCCalibrationFrame.h"

#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "support/FakeAdapterLines.h"
#include "support/QueuedDialogService.h"
#include "support/RunEventsUntil.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimPqvcSensor.h"
#include "support/SimSdi12Bus.h"
#include "support/WhenReady.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// The adapter's USB serial: SetUp gives it to the fake adapter line (mapped to the simulated bus's
// device path) and to the facade, so the facade finds the bus. It is not the sensor's serial,
// which the log records separately as 4711 or as N/A when the simulated sensor has none.
const QByteArray kPqvcSerial = "ZV0061";

// The text is stored exactly as given, so tests can feed values that are not numbers, such as
// "+x1". The default temperature is the one the log lines expect after "Temperature->".
SimPqvcReading Reading(const char* conductivity, const char* temperature = "+21.30")
{
    SimPqvcReading r;
    r.Conductivity = conductivity;
    r.Temperature = temperature;
    return r;
}

// A user who reads each message while its window is up: events run (the
// page's timers tick) until `done` holds, then the queued answer is given.
class TReadingDialogService final : public TDialogService
{
public:
    // Installs itself as the global dialog service and keeps the one it replaced; the destructor
    // puts that one back. Copies are deleted so the old service is restored exactly once, and the
    // object must not outlive the test that creates it.
    TReadingDialogService(TQueuedDialogService& answers, std::function<bool()> done)
        : answers_(answers), done_(std::move(done))
    {
        previous_ = SetDialogService(this);
    }
    ~TReadingDialogService() override { SetDialogService(previous_); }
    TReadingDialogService(const TReadingDialogService&) = delete;
    TReadingDialogService& operator=(const TReadingDialogService&) = delete;

    // Events run until `done_` holds or the 10000 limit passes. The result of RunEventsUntil is
    // ignored, so the queued answer is given either way, even if the page never settles.
    int MessageDlg(const TMessageDlgRequest& request) override
    {
        RunEventsUntil(done_, 10000);
        return answers_.MessageDlg(request);
    }
    // Every call except MessageDlg goes straight to the queue, without running any events first.
    void ShowMessage(const QString& text) override { answers_.ShowMessage(text); }
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        return answers_.InputQuery(caption, prompt, value);
    }
    QString AskOpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return answers_.AskOpenFileName(caption, dir, filter);
    }
    QString AskSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter) override
    {
        return answers_.AskSaveFileName(caption, dir, filter, selectedFilter);
    }
    QString AskExistingDirectory(const QString& caption, const QString& dir) override
    {
        return answers_.AskExistingDirectory(caption, dir);
    }
    QStringList AskOpenFileNames(const QString& caption, const QString& dir, const QString& filter) override
    {
        return answers_.AskOpenFileNames(caption, dir, filter);
    }

private:
    // Held by reference, so the queue must outlive this service. In the test the fixture's member
    // does.
    TQueuedDialogService& answers_;
    std::function<bool()> done_;
    TDialogService* previous_ = nullptr;
};

// Relative luminance and contrast as the accessibility guidelines define them.
double PqvcLuminance(QRgb c)
{
    // Each 0..255 channel is scaled to 0..1 and linearised: values up to 0.03928 are divided by
    // 12.92, and larger ones are raised to the power 2.4. Both 255 and 0 map unchanged, to 1 and
    // 0.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives luminance 1 and black gives 0.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast between a rendered label's background (its corner) and the
// pixel that differs from it most (its text).
double PqvcRenderedContrast(QWidget* widget)
{
    // The corner pixel (1, 1) is taken as the background, which assumes no text is drawn there.
    const QImage image = widget->grab().toImage();
    const double background = PqvcLuminance(image.pixel(1, 1));
    // The ratio runs from 1, for equal colours, up to 21, for black against white: (1 + 0.05) / (0
    // + 0.05). Starting at 1 means a uniform image returns 1.
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double l = PqvcLuminance(image.pixel(x, y));
            const double ratio = (qMax(l, background) + 0.05) / (qMin(l, background) + 0.05);
            best = qMax(best, ratio);
        }
    }
    return best;
}

// Each test gets a fresh program folder, bus, simulated sensor, facade and page inside a shown
// window. Tests drive the page by calling its click handlers directly, or through its buttons.
class PqvcCalibration : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        dir_.Install();
        // A fatal assertion in SetUp stops the test before its body runs, so no test runs without
        // the simulated bus.
        ASSERT_TRUE(bus_.ok());
        lines_.Add(kPqvcSerial, "ZAV SDI12 Adapter", bus_.DevicePath());
        SDI12Mode = true;
        SensorToolClockDivisor = 20;
        facade_.SetUSBSerialNumber(QString::fromLatin1(kPqvcSerial));
        // The sensor is put on the bus before the page exists, so the page can reach it as soon as
        // it is initialised.
        bus_.AddSensor(sensor_.Sensor());
        window_.resize(900, 400);
        // The window owns the page through Qt parenting; `frame_` is never deleted by the fixture.
        // Members are destroyed in reverse order, so `window_` (and with it the page) goes before
        // the sensor, facade and bus.
        frame_ = new TPQVCCalibrationFrame(&window_);
        // The page fills its window, as the device page puts it there.
        auto* fill = new QVBoxLayout(&window_);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(frame_);
        // Opening a URL is replaced by recording it and reporting success, so the log-folder
        // button opens nothing outside the test.
        frame_->OpenUrl = [this](const QUrl& url) {
            opened_.append(url);
            return true;
        };
        window_.show();
    }

    // The "0" passed here is the sensor address the page uses; the commands seen on the bus then
    // begin with it, as in 0OSL+3!.
    void Init() { frame_->InitializeCalibrationFrame(&facade_, QStringLiteral("0")); }

    // Returns an empty list when the log can't be opened, for example when no log was made. Empty
    // lines are skipped, so a trailing newline adds no line.
    QStringList LogLines() const
    {
        QFile f(frame_->LogFileName);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    int LinesStartingWith(const QString& prefix) const
    {
        int n = 0;
        for (const QString& l : LogLines())
            n += l.startsWith(prefix);
        return n;
    }

    // Step 1 with its instructions dialog answered.
    void ZeroPointCheck()
    {
        dialogs_.MessageAnswers.enqueue(mrOk);
        frame_->NullPointCalibrationButtonClick();
    }

    TSensorProgramFolder dir_;
    TQueuedDialogService dialogs_;
    SimSdi12Bus bus_;
    // Built from `&bus_`, so `bus_` must stay declared above it and is thus constructed first.
    TFakeAdapterLines lines_{&bus_};
    TGlobalConnectionHandler facade_{0, {}, 0, 0};
    SimPqvcSensor sensor_;
    QDialog window_;
    TPQVCCalibrationFrame* frame_ = nullptr;
    QList<QUrl> opened_;
};
} // namespace

TEST_F(PqvcCalibration, ZeroPointLimitsAreInclusive)
{
    const struct
    {
        const char* conductivity;
        bool passes;
    } rows[] = {{"+100.1", false}, {"+100.0", true}, {"-100.0", true}};
    Init();
    // All rows share one page. The handler is called directly, not through the button, so the
    // check can run again after a pass has disabled the button.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.conductivity);
        sensor_.Steady(Reading(row.conductivity));
        const int before = sensor_.Measurements();
        ZeroPointCheck();
        EXPECT_EQ(frame_->ZeroPointPassed, row.passes);
        EXPECT_EQ(frame_->SetCalibrationSolutionButton->isEnabled(), row.passes);
        EXPECT_EQ(frame_->NullPointCalibrationButton->isEnabled(), !row.passes);
        // A passing value ends the check with its first measurement; a failing one is measured six
        // times, the maximum, before the check gives up.
        EXPECT_EQ(sensor_.Measurements() - before, row.passes ? 1 : 6);
        EXPECT_EQ(frame_->DynamicStatusLabel->text(), row.passes
                                                          ? QStringLiteral("Zero point check successful")
                                                          : QStringLiteral("Zero point check failed"));
        // The calibration switches the sensor's unit setting to 2 whether the check passes or
        // fails.
        EXPECT_EQ(sensor_.UnitSetting(), 2);
    }
}

TEST_F(PqvcCalibration, MeasurementsWithoutTwoNumbersAreNotCounted)
{
    SimPqvcReading none = Reading("+0.0");
    none.ValueCount = 0;
    SimPqvcReading three = Reading("+0.0");
    three.ValueCount = 3;
    SimPqvcReading silent = Reading("+0.0");
    silent.Silent = true;
    SimPqvcReading slow = Reading("+500.0");
    slow.Seconds = 1;
    // Five scripted readings, then +0.0 for every further measurement. The first four do not give
    // two numbers in time, so they are not judged as values; they still count as measurements,
    // which makes six in all.
    sensor_.Script({none, three, Reading("+x1"), silent, slow}, Reading("+0.0"));
    Init();
    ZeroPointCheck();

    EXPECT_TRUE(frame_->ZeroPointPassed);
    EXPECT_EQ(sensor_.Measurements(), 6);
    // The slow one is counted (and fails), the last one passes.
    const QStringList lines = LogLines();
    // The number in brackets follows the attempt, so the skipped readings still advance it. The
    // fifth reading (the slow +500.0) is logged as (4) and fails; the sixth is logged as (5) and
    // passes.
    EXPECT_EQ(LinesStartingWith(QStringLiteral("Zero point check (")), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Zero point check (4) Value->+500.0  Temperature->+21.30")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Zero point check (5) Value->+0.0  Temperature->+21.30")));
    EXPECT_EQ(LinesStartingWith(QStringLiteral("Measurement ")), 6);
}

TEST_F(PqvcCalibration, ToleranceBandsAroundTheReference)
{
    Init();
    frame_->SetToleranceRanges(1412, 1412);
    // With reference 1412 the acceptance band is ±170.6 and the warning band is ±284.33. The axis
    // spans ±341.2, twice the acceptance band, giving 1070.8 to 1753.2.
    EXPECT_NEAR(frame_->LowerAcceptanceLimit, 1241.4, 0.01);
    EXPECT_NEAR(frame_->UpperAcceptanceLimit, 1582.6, 0.01);
    EXPECT_NEAR(frame_->LowerWarningLimit, 1127.67, 0.01);
    EXPECT_NEAR(frame_->UpperWarningLimit, 1696.33, 0.01);
    EXPECT_NEAR(frame_->BottomAxis->min(), 1070.8, 0.01);
    EXPECT_NEAR(frame_->BottomAxis->max(), 1753.2, 0.01);
    const QList<QPointF> green = frame_->AcceptanceSeries->upperSeries()->points();
    ASSERT_EQ(green.size(), 2);
    EXPECT_NEAR(green[0].x(), 1241.4, 0.01);
    EXPECT_NEAR(green[1].x(), 1582.6, 0.01);
    EXPECT_DOUBLE_EQ(green[0].y(), 3.5);
    EXPECT_NEAR(frame_->UpperWarningSeries->upperSeries()->points().at(1).x(), 1696.33, 0.01);

    // A value inside the bands goes into the value series. A value beyond the upper warning limit,
    // such as 2000, goes into the out-of-range series instead, and the value series is emptied, so
    // only one point shows.
    frame_->ShowValuePoint(1500);
    EXPECT_EQ(frame_->ValuePointSeries->count(), 1);
    EXPECT_EQ(frame_->OutOfRangePointSeries->count(), 0);
    frame_->ShowValuePoint(2000);
    EXPECT_EQ(frame_->ValuePointSeries->count(), 0);
    EXPECT_EQ(frame_->OutOfRangePointSeries->count(), 1);

    // A value beyond the chart widens it on both sides.
    frame_->SetToleranceRanges(2000, 1412);
    // 2000 lies 246.8 past the axis maximum, so each side widens by 1.05 × 246.8 = 259.14, giving
    // 811.66 to 2012.34.
    const double widen = 1.05 * (2000 - 1753.2);
    EXPECT_NEAR(frame_->BottomAxis->min(), 1070.8 - widen, 0.05);
    EXPECT_NEAR(frame_->BottomAxis->max(), 1753.2 + widen, 0.05);
}

TEST_F(PqvcCalibration, TemperatureUnitFromTheSensor)
{
    const struct
    {
        QByteArray answer;
        const char* unit;
    } rows[] = {{"+0", "°C"}, {"+1", "°F"}, {"+2", "°K"}, {"A", "°C"}, {QByteArray(), "°C"}};
    Init();
    // The temperature text is set directly, so ShowValues has something to print without taking a
    // measurement.
    frame_->LastTemperatureText = QStringLiteral("+21.30");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer.constData());
        sensor_.SetTemperatureUnit(row.answer);
        frame_->ShowValues();
        EXPECT_EQ(frame_->TemperatureLabel->text(),
                  QStringLiteral("Temperature\r\n+21.30 ") + QString::fromUtf8(row.unit));
    }
}

TEST_F(PqvcCalibration, CancelBeforeTheZeroPointSendsNothing)
{
    Init();
    const int sent = bus_.CommandTexts().size();
    // The first answer, No, keeps the page open with its log. Only the second click, answered Yes,
    // closes it.
    dialogs_.MessageAnswers.enqueue(mrNo);
    frame_->ExitButton->click();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_TRUE(frame_->LogOpen);

    dialogs_.MessageAnswers.enqueue(mrYes);
    frame_->ExitButton->click();
    ASSERT_EQ(dialogs_.Messages.size(), 2);
    EXPECT_EQ(dialogs_.Messages[1].Text, QStringLiteral("Cancel PQV-C calibration?"));
    // Nothing was sent because the zero point check never ran, so the unit setting was never
    // changed and there is nothing to restore.
    EXPECT_EQ(bus_.CommandTexts().size(), sent);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(frame_->CancelFlag);
    EXPECT_TRUE(LogLines().constLast().startsWith(QStringLiteral("------------------------- Log closed: ")));
}

TEST_F(PqvcCalibration, CancelAfterTheZeroPointRestoresTheUnitSetting)
{
    // Setting 3 is read at the zero point check and replaced by 2 during it. Cancelling writes 3
    // back with 0OSL+3!.
    sensor_.SetUnitSetting(3);
    sensor_.Steady(Reading("+0.0"));
    Init();
    ZeroPointCheck();
    EXPECT_EQ(sensor_.UnitSetting(), 2);
    dialogs_.MessageAnswers.enqueue(mrYes);
    frame_->ExitButtonClick();
    EXPECT_EQ(sensor_.UnitSetting(), 3);
    EXPECT_EQ(bus_.CommandTexts().constLast(), QByteArray("0OSL+3!"));
}

// A zero point check done again (after a failed one) reads the sensor's
// setting no more: by then it holds the calibration's own.
TEST_F(PqvcCalibration, UnitSettingGivenBackIsTheOneReadBeforeTheFirstStep)
{
    sensor_.SetUnitSetting(3);
    sensor_.Steady(Reading("+500.0"));
    Init();
    dialogs_.MessageAnswers.enqueue(mrOk);
    // The failed first check has already switched the sensor to setting 2. The second check must
    // not read that value, or Exit would restore 2 instead of 3.
    frame_->NullPointCalibrationButton->click();
    ASSERT_FALSE(frame_->ZeroPointPassed);
    EXPECT_EQ(sensor_.UnitSetting(), 2);

    sensor_.Steady(Reading("+0.0"));
    dialogs_.MessageAnswers.enqueue(mrOk);
    frame_->NullPointCalibrationButton->click();
    ASSERT_TRUE(frame_->ZeroPointPassed);
    frame_->SetCalibrationSolutionButton->click();
    dialogs_.MessageAnswers.enqueue(mrYes);
    frame_->ExitButton->click();
    EXPECT_EQ(bus_.CommandTexts().constLast(), QByteArray("0OSL+3!"));
    EXPECT_EQ(sensor_.UnitSetting(), 3);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(PqvcCalibration, TypedSolutionThatIsNoNumberGoesBackToStepTwo)
{
    sensor_.Steady(Reading("+0.0"));
    Init();
    ZeroPointCheck();
    frame_->SetCalibrationSolutionButtonClick();
    EXPECT_TRUE(frame_->StabilityMeasurementSolutionButton->isEnabled());
    // The OSL commands heard so far. The step with a typed value that isn't a number still sends
    // exactly one more before the error.
    const int osl = sensor_.Heard().count("OSL");
    frame_->CalibrationSolutionComboBox->setEditText(QStringLiteral("abc"));
    dialogs_.MessageAnswers.enqueue(mrOk);
    frame_->StabilityMeasurementSolutionButtonClick();
    EXPECT_EQ(dialogs_.Messages.constLast().Text, QStringLiteral("Error: Invalid value entered: abc"));
    // The reference stays 0 and no stability measurement is taken: the only measurement is the
    // zero point's. The solution box stays visible and the button stays enabled so a new value can
    // be entered.
    EXPECT_EQ(frame_->Reference, 0.0f);
    EXPECT_EQ(sensor_.Heard().count("OSL"), osl + 1);
    EXPECT_FALSE(frame_->CalibrationSolutionComboBox->isHidden());
    EXPECT_TRUE(frame_->StabilityMeasurementSolutionButton->isEnabled());
    EXPECT_EQ(sensor_.Measurements(), 1);
}

// The whole procedure with a typed solution: zero point, solution, the
// temperature and conductivity settling, writing, the check and Exit.
TEST_F(PqvcCalibration, TypedSolutionCalibratesAndExitRestoresTheUnit)
{
    // The first measurement (+0.0) serves the zero point check; every later one reads +2500.0.
    sensor_.Script({Reading("+0.0")}, Reading("+2500.0"));
    Init();
    ZeroPointCheck();
    ASSERT_TRUE(frame_->ZeroPointPassed);

    frame_->SetCalibrationSolutionButtonClick();
    EXPECT_EQ(frame_->CalibrationSolutionComboBox->currentText(),
              QStringLiteral("Choose or enter a solution (mS/cm)"));
    // Typed with a decimal comma. 2,5 mS/cm becomes Reference 2500, is written to the sensor as
    // "2.5" and is logged as typed ("2,5").
    frame_->CalibrationSolutionComboBox->setEditText(QStringLiteral("2,5"));
    frame_->StabilityMeasurementSolutionButtonClick();
    EXPECT_FLOAT_EQ(frame_->Reference, 2500);
    EXPECT_EQ(frame_->DynamicStatusLabel->text(), QStringLiteral("Stability measurement successful"));
    EXPECT_TRUE(frame_->WriteCalibrationButton->isEnabled());
    // Eleven stability lines cover the temperature wait as well as the conductivity settling.
    EXPECT_EQ(LinesStartingWith(QStringLiteral("Stability measurement (")), 11);

    dialogs_.MessageAnswers.enqueue(mrOk);
    frame_->WriteCalibrationButtonClick();
    EXPECT_EQ(sensor_.Solutions(), QList<QByteArray>{"2.5"});
    ASSERT_FALSE(dialogs_.Messages.isEmpty());
    EXPECT_EQ(dialogs_.Messages.constLast().Text,
              QStringLiteral("The PQV-C conductivity has been successfully calibrated!"));
    EXPECT_EQ(LinesStartingWith(QStringLiteral("Check calibration (")), 4);
    EXPECT_EQ(frame_->ExitButton->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(frame_->ShowCalibrationLogButton->isHidden());
    EXPECT_TRUE(frame_->CheckCalibrationButton->isEnabled());

    // After a successful write, Exit asks nothing more. It restores the setting read before the
    // check (1 here, as the test sets none) and closes the window.
    const int asked = dialogs_.Messages.size();
    frame_->ExitButton->click();
    EXPECT_EQ(dialogs_.Messages.size(), asked);
    EXPECT_EQ(bus_.CommandTexts().constLast(), QByteArray("0OSL+1!"));
    EXPECT_EQ(sensor_.UnitSetting(), 1);
    EXPECT_FALSE(window_.isVisible());

    const QStringList lines = LogLines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(QFileInfo(frame_->LogFileName).fileName().startsWith(QStringLiteral("PQVC_Calibration_")));
    // The log goes into calibration-logs under the installed program folder.
    EXPECT_EQ(QFileInfo(frame_->LogFileName).absolutePath(), QDir(dir_.path()).filePath("calibration-logs"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("------------------------- Log started: ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Calibration Time: ")));
    EXPECT_EQ(lines[2], QStringLiteral("Serial number: 4711"));
    EXPECT_EQ(lines[3], QStringLiteral("Username: ") + GetUserNameText() + QStringLiteral(" PC: ") +
                            GetComputerNameText());
    EXPECT_TRUE(lines.contains(QStringLiteral("Calibration solution: 2,5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Write calibration successful")));
    // The logged cell constant is what the simulated sensor reports after the write.
    EXPECT_TRUE(lines.contains(QStringLiteral("New cell constant: +0.4512")));
    EXPECT_TRUE(lines.constLast().startsWith(QStringLiteral("------------------------- Log closed: ")));
}

TEST_F(PqvcCalibration, FewerThanFiveSteadyValuesFailTheStabilityStep)
{
    // Jumps between two levels leave at most three steady values in a row
    // at the end.
    QList<SimPqvcReading> script = {Reading("+0.0")};
    // The level changes at readings 11, 15, 19, 23 and 26: low for 1–10, high for 11–14, low for
    // 15–18, high for 19–22, low for 23–25 and high for 26–29.
    const QList<int> jumps = {11, 15, 19, 23, 26};
    bool high = false;
    for (int n = 1; n <= 29; ++n) {
        if (jumps.contains(n))
            high = !high;
        script.append(Reading(high ? "+3000.0" : "+1000.0"));
    }
    // The temperature wait takes four measurements before the step's own.
    for (int i = 0; i < 4; ++i)
        script.insert(1, Reading("+1000.0"));
    sensor_.Script(script, Reading("+1000.0"));
    Init();
    ZeroPointCheck();
    frame_->SetCalibrationSolutionButtonClick();
    // Entry 2 of the list is 1.412 mS/cm, giving Reference 1412 and the solution text "1.412".
    frame_->CalibrationSolutionComboBox->setCurrentIndex(2);
    frame_->StabilityMeasurementSolutionButtonClick();
    EXPECT_FLOAT_EQ(frame_->Reference, 1412);
    EXPECT_EQ(frame_->SolutionText, QStringLiteral("1.412"));
    EXPECT_EQ(LinesStartingWith(QStringLiteral("Stability measurement (")), 29);
    EXPECT_EQ(frame_->DynamicStatusLabel->text(), QStringLiteral("Stability measurement failed"));
    EXPECT_FALSE(frame_->WriteCalibrationButton->isEnabled());
    // After a failed stability step, both the zero point check and the stability step can be run
    // again.
    EXPECT_TRUE(frame_->NullPointCalibrationButton->isEnabled());
    EXPECT_TRUE(frame_->StabilityMeasurementSolutionButton->isEnabled());
}

TEST_F(PqvcCalibration, SensorWithoutSerialAndUnwritableLogFolder)
{
    sensor_.SetSerial(QByteArray());
    Init();
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Serial number: N/A")));

    // A file where the folder should be: the page works without a log.
    TSensorProgramFolder other;
    // A file named like the log folder stops the folder from being created. Installing this folder
    // replaces the fixture's folder for the page made below.
    ASSERT_TRUE(other.write(QStringLiteral("calibration-logs"), "x"));
    other.Install();
    TPQVCCalibrationFrame page;
    page.InitializeCalibrationFrame(&facade_, QStringLiteral("0"));
    EXPECT_FALSE(page.LogOpen);
    sensor_.Steady(Reading("+0.0"));
    dialogs_.MessageAnswers.enqueue(mrOk);
    page.NullPointCalibrationButtonClick();
    EXPECT_TRUE(page.ZeroPointPassed);
    // Only the instructions dialog appears; a missing log produces no extra message.
    EXPECT_EQ(dialogs_.Messages.size(), 1);
}

TEST_F(PqvcCalibration, ShowingTheLogClosesItFirst)
{
    Init();
    QString shown;
    QObject scope;
    // Polled once the log viewer is open: it copies the viewer's text and closes it, so the modal
    // viewer returns control to the test.
    WhenReady(scope, [&] {
        QWidget* viewer = QApplication::activeModalWidget();
        if (viewer == nullptr)
            return false;
        if (auto* memo = viewer->findChild<QPlainTextEdit*>())
            shown = memo->toPlainText();
        viewer->close();
        return true;
    });
    frame_->ShowCalibrationLogButtonClick();
    EXPECT_FALSE(frame_->LogOpen);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("------------------------- Log started: ")));
    // The log is closed before it is shown, so the viewer already contains the closing line and
    // LogOpen is false afterwards.
    EXPECT_TRUE(shown.contains(QStringLiteral("Log closed: ")));

    frame_->OpenLogFolderButtonClick();
    ASSERT_EQ(opened_.size(), 1);
    // The folder button goes through the OpenUrl hook set in SetUp, with the log folder as a local
    // file URL.
    EXPECT_EQ(opened_[0].toLocalFile(), frame_->LogFolderName);
}

TEST_F(PqvcCalibration, CountdownShowsTheSecondsLeft)
{
    Init();
    frame_->MeasurementCaption = QStringLiteral("Measurement 2 / max. 6");
    frame_->WaitingCounter = 2500;
    frame_->MeasurementcountTimer->start();
    // Each tick takes 1000 from the counter: 2500 → 1500, shown as 2 seconds left. Further ticks
    // take it to 500 and then below zero; by then the timer has stopped and the status bar panel
    // is blank.
    frame_->MeasurementcountTimerTimer();
    EXPECT_EQ(frame_->WaitingCounter, 1500);
    EXPECT_EQ(frame_->DynamicStatusLabel->text(),
              QStringLiteral("Measurement 2 / max. 6\r\nMeasurement in progress, please wait 2"));
    frame_->MeasurementcountTimerTimer();
    frame_->MeasurementcountTimerTimer();
    frame_->MeasurementcountTimerTimer();
    EXPECT_FALSE(frame_->MeasurementcountTimer->isActive());
    EXPECT_TRUE(frame_->StatusBarPanel0->text().isEmpty());
}

TEST_F(PqvcCalibration, SolutionBoxEmptiesOnlyWhenTheUserEntersIt)
{
    QComboBox* box = frame_->CalibrationSolutionComboBox;
    box->setCurrentIndex(2);
    // Focus from the drop-down list keeps the chosen entry. Focus from a mouse click clears the
    // box so the user can type a value. The page is not initialised here.
    QFocusEvent fromList(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(box->lineEdit(), &fromList);
    EXPECT_EQ(box->currentText(), QStringLiteral("1.412 mS/cm"));
    QFocusEvent clicked(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box->lineEdit(), &clicked);
    EXPECT_TRUE(box->currentText().isEmpty());
}

// Measurements that end before the time they announced, as the simulated
// sensor's do here: the countdown must stop with each of them, or its last
// ticks overwrite the step's result on the page and in the log.
TEST_F(PqvcCalibration, StepResultsStayOnThePageAndTheLogEndsWithTheCheck)
{
    // Each reading announces 2 seconds but finishes after 10 ms, so the countdown is still running
    // when the result arrives.
    const auto early = [](const char* conductivity) {
        SimPqvcReading r = Reading(conductivity);
        r.Seconds = 2;
        r.ServiceRequestMs = 10;
        return r;
    };
    sensor_.Script({early("+0.0")}, early("+1412.0"));
    QTimer* countdown = frame_->MeasurementcountTimer;
    // Each message stays up until no countdown runs any more.
    TReadingDialogService reader(dialogs_, [countdown] { return !countdown->isActive(); });
    const auto settled = [&] { return RunEventsUntil([&] { return !countdown->isActive(); }); };
    Init();

    ZeroPointCheck();
    ASSERT_TRUE(frame_->ZeroPointPassed);
    ASSERT_TRUE(settled());
    EXPECT_EQ(frame_->DynamicStatusLabel->text(), QStringLiteral("Zero point check successful"));

    frame_->SetCalibrationSolutionButtonClick();
    frame_->CalibrationSolutionComboBox->setCurrentIndex(2);
    frame_->StabilityMeasurementSolutionButtonClick();
    ASSERT_TRUE(frame_->WriteCalibrationButton->isEnabled());
    ASSERT_TRUE(settled());
    EXPECT_EQ(frame_->DynamicStatusLabel->text(), QStringLiteral("Stability measurement successful"));
    EXPECT_TRUE(frame_->StatusBarPanel0->text().isEmpty());

    dialogs_.MessageAnswers.enqueue(mrOk);
    frame_->WriteCalibrationButtonClick();
    ASSERT_FALSE(dialogs_.Messages.isEmpty());
    EXPECT_EQ(dialogs_.Messages.constLast().Text,
              QStringLiteral("The PQV-C conductivity has been successfully calibrated!"));
    const QStringList lines = LogLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.constLast(), QStringLiteral("Check calibration successful"))
        << lines.join(u'\n').toStdString();
    // A countdown tick that ran after a step ended would leave a "please wait" line in the log.
    EXPECT_EQ(lines.filter(QStringLiteral("please wait")), QStringList());
}

TEST_F(PqvcCalibration, CountdownIsReadableAndFitsTheStatusBar)
{
    Init();
    frame_->MeasurementCaption = QStringLiteral("Measurement 4 / max. 10");
    frame_->WaitingCounter = 5000;
    // A single tick turns 5000 into 4000, shown as 4.
    frame_->MeasurementcountTimerTimer();
    ASSERT_TRUE(RunEventsUntil([&] { return frame_->StatusBarPanel0->isVisible(); }));
    QApplication::processEvents();
    EXPECT_EQ(frame_->DynamicStatusLabel->text(),
              QStringLiteral("Measurement 4 / max. 10\r\nMeasurement in progress, please wait 4"));
    // The one-line status bar gets the same text on one line, whole.
    QLabel* bar = frame_->StatusBarPanel0;
    // The two-line text on the page becomes one line in the status bar, joined with " - ".
    EXPECT_EQ(bar->text(),
              QStringLiteral("Measurement 4 / max. 10 - Measurement in progress, please wait 4"));
    EXPECT_LE(bar->sizeHint().width(), bar->width());
    EXPECT_LE(bar->sizeHint().height(), bar->height());
    EXPECT_LE(bar->geometry().bottom(), frame_->CalibrationStatusBar->contentsRect().bottom());
    // 4.5 is the guidelines' minimum contrast for normal-size text.
    EXPECT_GE(PqvcRenderedContrast(frame_->DynamicStatusLabel), 4.5);
}

TEST_F(PqvcCalibration, ChartAxisIsLabelledFromLowerToUpperLimit)
{
    const struct
    {
        float value, reference;
    } rows[] = {{1412, 1412}, {0, 0}, {2000, 1412}};
    Init();
    QApplication::processEvents();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reference);
        frame_->SetToleranceRanges(row.value, row.reference);
        const double lower = frame_->LowerChartLimit;
        const double step = (frame_->UpperChartLimit - lower) / 10;
        QStringList expected;
        for (int k = 0; k <= 10; ++k)
            expected.append(QString::number(qRound(lower + k * step)));
        QStringList shown;
        // Collects the visible, non-empty text items that lie wholly inside the chart, sorted by
        // their numeric value. The check is retried while events run, since the chart lays out its
        // labels asynchronously.
        const auto labels = [&] {
            shown.clear();
            const QRectF chart = frame_->CalibrationPanel->sceneRect();
            for (QGraphicsItem* item : frame_->CalibrationPanel->scene()->items()) {
                auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                if (text && text->isVisible() && !text->toPlainText().isEmpty() &&
                    chart.contains(text->sceneBoundingRect()))
                    shown.append(text->toPlainText());
            }
            std::sort(shown.begin(), shown.end(),
                      [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
            return shown == expected;
        };
        EXPECT_TRUE(RunEventsUntil(labels, 5000)) << shown.join(u' ').toStdString();
    }
}
