/*
 * Guides a conductivity sensor's calibration through five steps: zero-point check, choosing the
 * solution, stability measurement, writing the calibration and checking it. Each step runs inside
 * its button's click, sending SDI commands through Connection to Address and processing events
 * while it waits, so a TRun guard lets one step run at a time and holds back leaving until it
 * ends. allowed_ holds which step buttons the workflow has enabled, and ApplyButtons combines that
 * with the running and leaving flags. Measurements from MeasureOnce set the chart's tolerance
 * bands, the value panels and the calibration log opened by InitializeCalibrationFrame, which must
 * run first. Leaving sets the sensor's unit setting back if the page changed it, closes the log
 * and closes the window.
 */
#include "sensortool/ui/PQVCCalibrationFrame.h"

#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {
// Text ids of the page.
enum : int {
    // Text ids passed to GetLanguageText.
    TextCancel = 8,
    TextExit = 10,
    TextWaitMeasurement = 12,
    TextValue = 81,
    TextMeasurement = 97,
    TextTemperature = 506,
    TextStandBy = 615,
    TextConductivity = 712,
    TextMilliSiemens = 718,
    TextMicroSiemens = 719,
    TextZeroPointCheck = 733,
    TextSetSolution = 734,
    TextCheckCalibration = 736,
    TextZeroPointInstructions = 739,
    TextStartHint = 740,
    TextMeasuringZeroPoint = 741,
    TextSolutionInstructions = 742,
    TextStabilityMeasurement = 743,
    TextStabilityRunning = 744,
    TextWriteCalibration = 745,
    TextSuccessful = 746,
    TextFailed = 747,
    TextCalibrationComplete = 748,
    TextChecking = 749,
    TextCalibrated = 750,
    TextCalibrationFailed = 751,
    TextSolution = 752,
    TextChooseSolution = 754,
    TextCancelQuestion = 755,
    TextCellConstant = 756,
    TextWaitTemperature = 786,
    TextTemperatureDifference = 787,
    TextStable = 788,
    TextStabilityDone = 789,
    TextUnitNotRestored = 7330,
    TextUnitCommand = 7331,
};

const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);
const QString CrLf = QStringLiteral("\r\n");
const QString LogTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz");
const QString Rule = QStringLiteral("-------------------------");
// The y value of every band and point; the left axis is fixed to 1..5 and hidden, so only the x
// axis carries meaning.
constexpr float BandHeight = 3.5f;
// The ">>>" labels, one after each of the first five of the six buttons.
constexpr int Spacers = 5;

struct TSolution
{
    const char* Item;
    float Reference;
    const char* Text;
};
const TSolution Solutions[] = {
    {"0.1 mS/cm", 100, "0.1"},         {"0.5 mS/cm", 500, "0.5"},     {"1.412 mS/cm", 1412, "1.412"},
    {"12.856 mS/cm", 12856, "12.856"}, {"47.6 mS/cm", 47600, "47.6"},
};

// A value text of the sensor (either decimal separator) as a number.
bool ReadNumber(const QString& text, float& value)
{
    QString s = NormalizeDecimalSeparator(text.trimmed());
    // Any comma still left becomes a point, since toFloat reads C-locale numbers; NaN and infinity
    // are rejected.
    s.replace(u',', u'.');
    bool ok = false;
    value = s.toFloat(&ok);
    return ok && std::isfinite(value);
}

QLabel* PanelLabel(QFrame* panel)
{
    // The panel gets a layout holding one centred label, so it must not have a layout yet.
    auto* label = new QLabel(panel);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label);
    return label;
}

void Paint(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// The running text of the dynamic label stands on white: "white" is its
// neutral state, dark text, and a result keeps its colour on the same white.
void PaintDynamic(QLabel* label, const QColor& colour)
{
    // White means the neutral state: the text turns black; any other colour is used for the text;
    // the background stays white.
    const QColor text = colour == White ? QColor(Qt::black) : colour;
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2;").arg(text.name(), White.name()));
}

// The countdown ticks once a second on the tool's clock.
constexpr int CountdownStepMs = 1000;
} // namespace

// One step, or the leaving of the page, at a time: every start path takes
// it, and it fails while another one runs. Events are processed while a
// step talks to the sensor, so a second click or Enter would otherwise
// start the step again in the middle of the first.
class TPQVCCalibrationFrame::TRun
{
public:
    // taken_ is decided before anything changes: another running step or a page being left refuses
    // the run, and a refused TRun changes nothing.
    explicit TRun(TPQVCCalibrationFrame& page) : page_(page), taken_(!page.running_ && !page.leaving_)
    {
        if (!taken_)
            return;
        page_.running_ = true;
        // Safe to clear here because no run is taken while leaving, so a cancel the user confirmed
        // is never lost.
        page_.CancelFlag = false;
        // Enter meets no enabled button while the step runs (the focus
        // would otherwise pass on to Cancel as the button is disabled).
        QWidget* focused = page_.focusWidget();
        // Exit may keep the focus, as it stays enabled while a step runs.
        if (focused && focused != page_.ExitButton && page_.LowerButtonPanel->isAncestorOf(focused))
            page_.setFocus(Qt::OtherFocusReason);
        page_.ApplyButtons();
    }
    ~TRun()
    {
        // The destructor undoes only what the constructor took, then lets Leave run if Cancel was
        // confirmed during the step.
        if (!taken_)
            return;
        page_.running_ = false;
        page_.ApplyButtons();
        // Cancel came while the step ran: the page is left now that
        // nothing of it runs any more.
        if (page_.leaving_ && !page_.left_)
            page_.Leave();
    }
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;
    // Used as "if (TRun run(*this); run)", so the step runs only when the guard was taken.
    explicit operator bool() const { return taken_; }

private:
    TPQVCCalibrationFrame& page_;
    const bool taken_;
};

// The page has no layout; FrameResize places every child by hand.
TPQVCCalibrationFrame::TPQVCCalibrationFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PQVCCalibrationFrame"));
    // A replaceable function that opens the log folder; by default the desktop's handler for the
    // URL.
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    auto frame = [this](QWidget* parent, const char* name) {
        auto* f = new QFrame(parent);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    ValueShowPanel = frame(this, "ValueShowPanel");
    DateTimePanel = frame(ValueShowPanel, "DateTimePanel");
    ConductivityPanel = frame(ValueShowPanel, "ConductivityPanel");
    TemperaturePanel = frame(ValueShowPanel, "TemperaturePanel");
    SolutionPanel = frame(ValueShowPanel, "SolutionPanel");
    DateLabel = PanelLabel(DateTimePanel);
    DateLabel->setObjectName(QStringLiteral("DateLabel"));
    ConductivityLabel = PanelLabel(ConductivityPanel);
    ConductivityLabel->setObjectName(QStringLiteral("ConductivityLabel"));
    TemperatureLabel = PanelLabel(TemperaturePanel);
    TemperatureLabel->setObjectName(QStringLiteral("TemperatureLabel"));
    SolutionLabel = PanelLabel(SolutionPanel);
    SolutionLabel->setObjectName(QStringLiteral("SolutionLabel"));

    // Created without a parent; the QChartView below takes ownership of the chart.
    CalibrationChart = new QChart();
    CalibrationChart->legend()->hide();
    CalibrationChart->setMargins(QMargins(2, 2, 2, 2));
    BottomAxis = new QValueAxis(CalibrationChart);
    LeftAxis = new QValueAxis(CalibrationChart);
    LeftAxis->setRange(1, 5);
    LeftAxis->setVisible(false);
    CalibrationChart->addAxis(BottomAxis, Qt::AlignBottom);
    CalibrationChart->addAxis(LeftAxis, Qt::AlignLeft);
    // Each band is an area series under a two-point line that SetBand sets at BandHeight; green
    // marks the acceptance range, red the warning ranges on both sides.
    auto band = [this](const QColor& colour) {
        auto* upper = new QLineSeries(CalibrationChart);
        auto* area = new QAreaSeries(upper);
        area->setColor(colour);
        area->setBorderColor(colour);
        CalibrationChart->addSeries(area);
        area->attachAxis(BottomAxis);
        area->attachAxis(LeftAxis);
        return area;
    };
    AcceptanceSeries = band(Qt::green);
    LowerWarningSeries = band(Qt::red);
    UpperWarningSeries = band(Qt::red);
    auto point = [this](const QColor& colour, QScatterSeries::MarkerShape shape) {
        auto* s = new QScatterSeries(CalibrationChart);
        s->setColor(colour);
        s->setBorderColor(colour);
        s->setMarkerShape(shape);
        s->setMarkerSize(12);
        CalibrationChart->addSeries(s);
        s->attachAxis(BottomAxis);
        s->attachAxis(LeftAxis);
        return s;
    };
    // ShowValuePoint uses the black circle for values inside the chart's range and the red diamond
    // for values outside it.
    ValuePointSeries = point(Qt::black, QScatterSeries::MarkerShapeCircle);
    OutOfRangePointSeries = point(Qt::red, QScatterSeries::MarkerShapeRotatedRectangle);
    CalibrationPanel = new QChartView(CalibrationChart, this);
    CalibrationPanel->setObjectName(QStringLiteral("CalibrationPanel"));
    SetChartRange(0, 1);

    StatusMessagePanel = frame(this, "StatusMessagePanel");
    StatusMessageLabel = new QLabel(StatusMessagePanel);
    StatusMessageLabel->setObjectName(QStringLiteral("StatusMessageLabel"));
    StatusMessageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StatusMessageLabel->setWordWrap(true);
    DynamicStatusLabel = new QLabel(StatusMessagePanel);
    DynamicStatusLabel->setObjectName(QStringLiteral("DynamicStatusLabel"));
    DynamicStatusLabel->setAlignment(Qt::AlignCenter);
    DynamicStatusLabel->setAutoFillBackground(true);
    PaintDynamic(DynamicStatusLabel, White);
    CalibrationSolutionComboBox = new QComboBox(StatusMessagePanel);
    CalibrationSolutionComboBox->setObjectName(QStringLiteral("CalibrationSolutionComboBox"));
    // Editable so a solution not in the list can be typed; NoInsert keeps typed texts out of the
    // list.
    CalibrationSolutionComboBox->setEditable(true);
    CalibrationSolutionComboBox->setInsertPolicy(QComboBox::NoInsert);
    for (const TSolution& s : Solutions)
        CalibrationSolutionComboBox->addItem(QLatin1String(s.Item));
    // No solution is chosen at first; the line edit's filter clears typed text on focus.
    CalibrationSolutionComboBox->setCurrentIndex(-1);
    CalibrationSolutionComboBox->lineEdit()->installEventFilter(this);
    CalibrationSolutionComboBox->hide();
    MeasurementProgressBar = new QProgressBar(StatusMessagePanel);
    MeasurementProgressBar->setObjectName(QStringLiteral("MeasurementProgressBar"));
    MeasurementProgressBar->hide();
    auto button = [this](QWidget* parent, const char* name, int textId) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        SetLangTag(b, textId);
        return b;
    };
    ShowCalibrationLogButton = button(StatusMessagePanel, "ShowCalibrationLogButton", 0);
    ShowCalibrationLogButton->setText(QStringLiteral("Show log"));
    OpenLogFolderButton = button(StatusMessagePanel, "OpenLogFolderButton", 0);
    OpenLogFolderButton->setText(QStringLiteral("Log folder"));
    ShowCalibrationLogButton->hide();
    OpenLogFolderButton->hide();

    LowerButtonPanel = frame(this, "LowerButtonPanel");
    NullPointCalibrationButton = button(LowerButtonPanel, "NullPointCalibrationButton", TextZeroPointCheck);
    SetCalibrationSolutionButton = button(LowerButtonPanel, "SetCalibrationSolutionButton", TextSetSolution);
    StabilityMeasurementSolutionButton =
        button(LowerButtonPanel, "StabilityMeasurementSolutionButton", TextStabilityMeasurement);
    WriteCalibrationButton = button(LowerButtonPanel, "WriteCalibrationButton", TextWriteCalibration);
    CheckCalibrationButton = button(LowerButtonPanel, "CheckCalibrationButton", TextCheckCalibration);
    ExitButton = button(LowerButtonPanel, "ExitButton", TextCancel);
    for (int i = 0; i < Spacers; ++i) {
        auto* l = new QLabel(LowerButtonPanel);
        l->setObjectName(QStringLiteral("SpacerLabel%1").arg(i + 1));
        SpacerLabels.append(l);
    }
    CalibrationStatusBar = new QStatusBar(this);
    CalibrationStatusBar->setObjectName(QStringLiteral("CalibrationStatusBar"));
    CalibrationStatusBar->setSizeGripEnabled(false);
    StatusBarPanel0 = new QLabel(CalibrationStatusBar);
    CalibrationStatusBar->addWidget(StatusBarPanel0, 1);

    MeasurementcountTimer = new QTimer(this);
    // The countdown tick; StartCountdown restarts the timer with the same interval.
    MeasurementcountTimer->setInterval(SensorToolTimerInterval(CountdownStepMs));
    Startuptimer = new QTimer(this);
    // Started in InitializeCalibrationFrame; its single tick lays the page out again once it has
    // its final size, then it stops itself.
    Startuptimer->setInterval(100);

    connect(NullPointCalibrationButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::NullPointCalibrationButtonClick);
    connect(SetCalibrationSolutionButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::SetCalibrationSolutionButtonClick);
    connect(StabilityMeasurementSolutionButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::StabilityMeasurementSolutionButtonClick);
    connect(WriteCalibrationButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::WriteCalibrationButtonClick);
    connect(CheckCalibrationButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::CheckCalibrationButtonClick);
    connect(ExitButton, &QPushButton::clicked, this, &TPQVCCalibrationFrame::ExitButtonClick);
    connect(ShowCalibrationLogButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::ShowCalibrationLogButtonClick);
    connect(OpenLogFolderButton, &QPushButton::clicked, this,
            &TPQVCCalibrationFrame::OpenLogFolderButtonClick);
    connect(MeasurementcountTimer, &QTimer::timeout, this,
            &TPQVCCalibrationFrame::MeasurementcountTimerTimer);
    connect(Startuptimer, &QTimer::timeout, this, &TPQVCCalibrationFrame::StartuptimerTimer);
}

TPQVCCalibrationFrame::~TPQVCCalibrationFrame()
{
    CloseCalibrationLog();
}

void TPQVCCalibrationFrame::InitializeCalibrationFrame(TGlobalConnectionHandler* connection,
                                                       const QString& address)
{
    // The connection is set before OpenCalibrationLog and WriteLogHeader, since the header sends
    // "OOS" to the sensor.
    Startuptimer->start();
    Connection = connection;
    Address = address;
    TimerGuard = false;
    for (QLabel* l : SpacerLabels)
        l->setText(QStringLiteral(">>>"));
    // Only the zero-point step is allowed at the start; each step enables the next one.
    Allow(NullPointCalibrationButton, true);
    Allow(SetCalibrationSolutionButton, false);
    Allow(StabilityMeasurementSolutionButton, false);
    Allow(WriteCalibrationButton, false);
    Allow(CheckCalibrationButton, false);
    CalibrationChart->setTitle(QString());
    const QFont font(QStringLiteral("Arial"), 12);
    DynamicStatusLabel->setFont(font);
    StatusMessageLabel->setFont(font);
    StatusMessageLabel->setText(CrLf + GetLanguageText(TextStartHint));
    TranslateComponentTexts(this);
    // Only when the page is inside another window: that window's close box and Escape are then
    // caught by eventFilter.
    if (window() != this)
        window()->installEventFilter(this);
    OpenCalibrationLog();
    WriteLogHeader();
    FrameResize();
}

void TPQVCCalibrationFrame::Allow(QPushButton* button, bool enabled)
{
    // Records the workflow's permission; the button's real state comes from ApplyButtons.
    allowed_[button] = enabled;
    ApplyButtons();
}

void TPQVCCalibrationFrame::ApplyButtons()
{
    for (QPushButton* b :
         {NullPointCalibrationButton, SetCalibrationSolutionButton, StabilityMeasurementSolutionButton,
          WriteCalibrationButton, CheckCalibrationButton})
        b->setEnabled(allowed_.value(b, false) && !running_ && !leaving_);
    ExitButton->setEnabled(!leaving_);
}

void TPQVCCalibrationFrame::StartuptimerTimer()
{
    Startuptimer->stop();
    FrameResize();
}

void TPQVCCalibrationFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FrameResize();
}

bool TPQVCCalibrationFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The window's close box and Escape are the page's Cancel: a step must
    // not run on once its window is gone.
    if (watched == window() && watched != this && !left_) {
        // Both close requests and Escape of the hosting window become Cancel, until Leave has set
        // left_.
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
        if (event->type() == QEvent::Close || escape) {
            // The window stays open; ExitButtonClick asks and, if confirmed, closes it later
            // through Leave.
            event->ignore();
            ExitButtonClick();
            return true;
        }
    }
    // Typing a solution starts from an empty box; focus coming back from the
    // box's own list or another window keeps the choice.
    if (watched == CalibrationSolutionComboBox->lineEdit() && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Other reasons, such as focus coming back from the box's popup or another window, keep
        // the text.
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            CalibrationSolutionComboBox->setEditText(QString());
    }
    return QWidget::eventFilter(watched, event);
}

QSize TPQVCCalibrationFrame::minimumSizeHint() const
{
    // The 62 pixels match the reserve FrameResize keeps in the button row; the height is fixed at
    // 350.
    int width = 62;
    for (const QPushButton* b :
         {NullPointCalibrationButton, SetCalibrationSolutionButton, StabilityMeasurementSolutionButton,
          WriteCalibrationButton, CheckCalibrationButton, ExitButton})
        width += b->sizeHint().width();
    for (const QLabel* l : SpacerLabels)
        width += l->sizeHint().width();
    return {width, 350};
}

void TPQVCCalibrationFrame::FrameResize()
{
    const int w = width();
    const int statusHeight = CalibrationStatusBar->sizeHint().height();
    const int buttonRow = 40;
    ValueShowPanel->setGeometry(0, 0, w, 50);
    // Example: width 801 gives quarters of 200 pixels, and the solution panel takes the remaining
    // 201.
    const int quarter = w / 4;
    DateTimePanel->setGeometry(0, 0, quarter, 50);
    ConductivityPanel->setGeometry(quarter, 0, quarter, 50);
    TemperaturePanel->setGeometry(2 * quarter, 0, quarter, 50);
    SolutionPanel->setGeometry(3 * quarter, 0, w - 3 * quarter, 50);
    // The bands and a line of axis labels under them, whatever the font.
    const int chartHeight = qMax(60, 30 + 3 * QFontMetrics(BottomAxis->labelsFont()).height());
    CalibrationPanel->setGeometry(0, 50, w, chartHeight);
    const int messageTop = 50 + chartHeight;
    // The message panel takes what is left between the chart, the 40-pixel button row and the
    // status bar; qMax keeps it from going negative in a small window.
    const int messageHeight = qMax(0, height() - messageTop - buttonRow - statusHeight);
    StatusMessagePanel->setGeometry(0, messageTop, w, messageHeight);
    LowerButtonPanel->setGeometry(0, messageTop + messageHeight, w, buttonRow);
    CalibrationStatusBar->setGeometry(0, height() - statusHeight, w, statusHeight);

    // The dynamic label fills the message panel's last 40 pixels; the progress bar and log buttons
    // sit just above it.
    const int dynamicTop = qMax(0, messageHeight - 40);
    DynamicStatusLabel->setGeometry(0, dynamicTop, w, 40);
    const bool boxShown = !CalibrationSolutionComboBox->isHidden();
    // With the solution box shown, 50 pixels of the message label go to the box.
    const int labelHeight = qMax(0, dynamicTop - (boxShown ? 50 : 0));
    StatusMessageLabel->setGeometry(0, 0, w, labelHeight);
    CalibrationSolutionComboBox->setGeometry((w - 350) / 2, labelHeight + 10, 350,
                                             CalibrationSolutionComboBox->sizeHint().height());
    MeasurementProgressBar->setGeometry((w - w / 3) / 2, dynamicTop - 20, w / 3, 20);
    ShowCalibrationLogButton->setGeometry(w / 2 - 102, dynamicTop - 30, 100, 30);
    OpenLogFolderButton->setGeometry(w / 2 + 3, dynamicTop - 30, 100, 30);

    int spacerWidth = 0;
    for (QLabel* l : SpacerLabels)
        spacerWidth += l->sizeHint().width();
    const QList<QPushButton*> buttons = {
        NullPointCalibrationButton, SetCalibrationSolutionButton, StabilityMeasurementSolutionButton,
        WriteCalibrationButton,     CheckCalibrationButton,       ExitButton};
    // Each button as wide as its caption; what the row has left over is
    // shared out equally.
    int natural = 0;
    for (QPushButton* b : buttons)
        natural += b->sizeHint().width();
    // Example: width 900, spacers of 100 pixels, captions of 500 pixels: each of the six buttons
    // gets (900 - 100 - 62 - 500) / 6 = 39 extra pixels; a negative share becomes 0.
    const int extra = qMax(0, (w - spacerWidth - 62 - natural) / int(buttons.size()));
    const int buttonHeight = qMax(30, NullPointCalibrationButton->sizeHint().height());
    int left = 5;
    for (int i = 0; i < buttons.size(); ++i) {
        const int buttonWidth = buttons[i]->sizeHint().width() + extra;
        buttons[i]->setGeometry(left, 5, buttonWidth, buttonHeight);
        left += buttonWidth + 5;
        // A spacer follows each of the first five buttons, none follows Exit.
        if (i < SpacerLabels.size()) {
            QLabel* s = SpacerLabels[i];
            const QSize size = s->sizeHint();
            // Centred on the 30-pixel minimum button height.
            s->setGeometry(left, 5 + (30 - size.height()) / 2, size.width(), size.height());
            left += size.width() + 5;
        }
    }
}

// --- measuring --------------------------------------------------------------

bool TPQVCCalibrationFrame::Send(const QByteArray& command, QByteArray& answer)
{
    // Cleared first so a failed or missing connection leaves no earlier answer behind.
    answer.clear();
    return Connection && Connection->SendSDICommand(command, answer, Address.toLatin1());
}

void TPQVCCalibrationFrame::PumpMs(int ms)
{
    // A negative time is waited as 0.
    DelayMs(quint32(qMax(0, ms)));
}

bool TPQVCCalibrationFrame::MeasureOnce(qint32 maxWaitMs, qint32 countdownAboveMs)
{
    // Returns false without a connection, when cancelled, with fewer than four values or with an
    // unreadable value; values[2] is the temperature and values[3] the conductivity.
    if (!Connection)
        return false;
    const QByteArray address = Address.toLatin1();
    qint32 count = 0;
    qint32 waitMs = Connection->StartMeasurement(QByteArrayLiteral("M"), count, address);
    // A positive maxWaitMs caps the sensor's announced waiting time; 0 waits as long as it says.
    // Example: 15000 announced with a cap of 10000 waits 10000.
    if (maxWaitMs > 0)
        waitMs = qMin(waitMs, maxWaitMs);
    if (waitMs > 0) {
        WaitingCounter = waitMs;
        // The countdown shows only for waits longer than countdownAboveMs, so a 1000 ms wait with
        // a 1000 threshold shows none.
        if (waitMs > countdownAboveMs && !CancelFlag)
            StartCountdown();
        // Waited for even when cancelled: the next command (the unit setting
        // going back) would otherwise meet the measurement's service request.
        Connection->WaitForServiceRequest(waitMs, address);
    }
    // The sensor is done (or gave up): a countdown left running would write
    // over what the step shows next.
    StopCountdown();
    if (CancelFlag)
        return false;
    QStringList values;
    // With a count of 0 no values are read, and the size check below then fails.
    if (count > 0)
        Connection->RetrieveValues(count, values, false, address);
    if (values.size() <= 3)
        return false;
    float temperature = 0;
    float conductivity = 0;
    if (!ReadNumber(values[2], temperature) || !ReadNumber(values[3], conductivity))
        return false;
    LastTemperature = temperature;
    LastConductivity = conductivity;
    // The texts are kept as the sensor sent them for the panels and the log.
    LastTemperatureText = NormalizeDecimalSeparator(values[2]);
    LastConductivityText = NormalizeDecimalSeparator(values[3]);
    return true;
}

bool TPQVCCalibrationFrame::InAcceptance(float value) const
{
    // Both limits count as inside; SetToleranceRanges sets them.
    return value >= LowerAcceptanceLimit && value <= UpperAcceptanceLimit;
}

void TPQVCCalibrationFrame::SetCaption(int number, int planned)
{
    // Text of the form "<Measurement> 3 / max. 6", used in the log and the countdown.
    MeasurementCaption = GetLanguageText(TextMeasurement) + u' ' + QString::number(number) +
                         QStringLiteral(" / max. ") + QString::number(planned);
}

void TPQVCCalibrationFrame::SetDynamicLabel(const QString& text, const QColor& colour)
{
    DynamicStatusLabel->setText(text);
    PaintDynamic(DynamicStatusLabel, colour);
}

void TPQVCCalibrationFrame::StartCountdown()
{
    MeasurementcountTimer->start(SensorToolTimerInterval(CountdownStepMs));
}

void TPQVCCalibrationFrame::StopCountdown()
{
    // The counter is zeroed so a tick that still arrives stops the timer.
    WaitingCounter = 0;
    MeasurementcountTimer->stop();
    StatusBarPanel0->clear();
}

void TPQVCCalibrationFrame::WriteMeasurementLog(int stepTextId, int number)
{
    WriteCalibrationLog(GetLanguageText(stepTextId) + QStringLiteral(" (") + QString::number(number) +
                        QStringLiteral(") ") + GetLanguageText(TextValue) + QStringLiteral("->") +
                        LastConductivityText + QStringLiteral("  ") + GetLanguageText(TextTemperature) +
                        QStringLiteral("->") + LastTemperatureText);
}

QString TPQVCCalibrationFrame::TemperatureUnit()
{
    QByteArray answer;
    int unit = 0;
    // A failed send or an answer that is no number counts as 0; a number other than 0, 1 or 2
    // gives an empty unit.
    if (Send(QByteArrayLiteral("OST"), answer)) {
        bool ok = false;
        unit = QString::fromLatin1(answer).trimmed().toInt(&ok);
        if (!ok)
            unit = 0;
    }
    switch (unit) {
    case 0:
        return QStringLiteral("°C");
    case 1:
        return QStringLiteral("°F");
    case 2:
        return QStringLiteral("°K");
    default:
        return {};
    }
}

void TPQVCCalibrationFrame::MeasurementcountTimerTimer()
{
    // A tick that comes in while another is still handled returns at once.
    if (TimerGuard)
        return;
    TimerGuard = true;
    if (WaitingCounter < 1) {
        MeasurementcountTimer->stop();
        StatusBarPanel0->clear();
    } else {
        // Counts down the measurement's waiting time by what one tick lasts.
        WaitingCounter = qMax(0, WaitingCounter - CountdownStepMs);
        const QString text = MeasurementCaption + CrLf + GetLanguageText(TextWaitMeasurement) + u' ' +
                             QString::number((WaitingCounter + 999) / 1000);
        // The status bar has one line.
        QString line = text;
        line.replace(CrLf, QStringLiteral(" - "));
        StatusBarPanel0->setText(line);
        SetDynamicLabel(text, White);
    }
    TimerGuard = false;
}

// --- chart and value panels -------------------------------------------------

void TPQVCCalibrationFrame::InitalizeCalibrationChart()
{
    // Empties the bands and points; the axis range stays as it was.
    for (QAreaSeries* s : {AcceptanceSeries, LowerWarningSeries, UpperWarningSeries})
        s->upperSeries()->clear();
    ValuePointSeries->clear();
    OutOfRangePointSeries->clear();
}

void TPQVCCalibrationFrame::SetChartRange(float minimum, float maximum)
{
    // Reversed limits are logged and swapped rather than refused.
    if (maximum < minimum) {
        WriteCalibrationLog(QStringLiteral("SetCalRanges max < min! -> exchanging... Min: ") +
                            QString::number(minimum) + QStringLiteral(" Max:") + QString::number(maximum));
        std::swap(minimum, maximum);
    }
    BottomAxis->setRange(minimum, maximum);
    // Ten label steps across the range, with the decimals a step needs.
    BottomAxis->setTickCount(11);
    const double step = (double(maximum) - double(minimum)) / 10;
    // Example: range 0..1 has steps of 0.1, and 1 - (-1) gives 2 decimals; steps of 100 give 1 - 2
    // = -1, bound to 0; at most 3 decimals are shown.
    const int decimals = step > 0 ? qBound(0, 1 - int(std::floor(std::log10(step))), 3) : 0;
    BottomAxis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + u'f');
}

void TPQVCCalibrationFrame::SetBand(QAreaSeries* series, float from, float to)
{
    // Two points at BandHeight make the top of the band between from and to.
    series->upperSeries()->replace({QPointF(from, BandHeight), QPointF(to, BandHeight)});
}

void TPQVCCalibrationFrame::SetToleranceRanges(float value, float reference)
{
    // The tolerance is 5% of the reference plus 100. Example: reference 1412 gives 170.6,
    // acceptance 1241.4..1582.6, warnings out to 1127.67 and 1696.33 and a chart of
    // 1070.8..1753.2; reference 0 gives acceptance -100..100.
    Tolerance = reference * 0.05f + 100;
    LowerAcceptanceLimit = reference - Tolerance;
    UpperAcceptanceLimit = reference + Tolerance;
    UpperWarningLimit = UpperAcceptanceLimit + Tolerance / 1.5f;
    LowerWarningLimit = LowerAcceptanceLimit - Tolerance / 1.5f;
    LowerChartLimit = LowerAcceptanceLimit - Tolerance;
    UpperChartLimit = UpperAcceptanceLimit + Tolerance;
    // A value outside the chart widens both ends by 1.05 times its distance, so it lands inside.
    // Example: 2000 against 1753.2 is 246.8 away, so the chart becomes 811.66..2012.34.
    if (value < LowerChartLimit || value > UpperChartLimit) {
        const float distance = value < LowerChartLimit ? LowerChartLimit - value : value - UpperChartLimit;
        LowerChartLimit -= 1.05f * distance;
        UpperChartLimit += 1.05f * distance;
    }
    SetChartRange(LowerChartLimit, UpperChartLimit);
    SetBand(AcceptanceSeries, LowerAcceptanceLimit, UpperAcceptanceLimit);
    SetBand(LowerWarningSeries, LowerWarningLimit, LowerAcceptanceLimit);
    SetBand(UpperWarningSeries, UpperAcceptanceLimit, UpperWarningLimit);
}

void TPQVCCalibrationFrame::ShowValuePoint(float value)
{
    // Only the newest value is drawn; the previous point is removed first.
    ValuePointSeries->clear();
    OutOfRangePointSeries->clear();
    if (value >= LowerChartLimit && value <= UpperChartLimit)
        ValuePointSeries->append(value, BandHeight);
    else
        OutOfRangePointSeries->append(value, BandHeight);
}

void TPQVCCalibrationFrame::ShowValues()
{
    DateLabel->setText(QStringLiteral("Date ") + CrLf +
                       QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    ConductivityLabel->setText(GetLanguageText(TextConductivity) + CrLf + LastConductivityText +
                               QStringLiteral(" µS/cm"));
    // Green inside the acceptance range, red outside.
    Paint(ConductivityLabel, InAcceptance(LastConductivity) ? Green : Red);
    TemperatureLabel->setText(GetLanguageText(TextTemperature) + CrLf + LastTemperatureText + u' ' +
                              TemperatureUnit());
    SolutionLabel->setText(GetLanguageText(TextSolution) + CrLf + SolutionText + QStringLiteral(" mS/cm"));
}

// --- step 1 -----------------------------------------------------------------

void TPQVCCalibrationFrame::NullPointCalibrationButtonClick()
{
    // A click while another step runs is ignored.
    if (TRun run(*this); run)
        ZeroPointCheck();
}

void TPQVCCalibrationFrame::ZeroPointCheck()
{
    QByteArray answer;
    // The setting to give back is the sensor's own, read before the page
    // first switched it; a later check would read the calibration's.
    if (!UnitSettingRead && !UnitSwitched && Send(QByteArrayLiteral("OSL"), answer)) {
        bool ok = false;
        const int unit = QString::fromLatin1(answer).trimmed().toInt(&ok);
        if (ok) {
            SavedUnitSetting = unit;
            UnitSettingRead = true;
        }
    }
    if (CancelFlag)
        return;
    // Set before the switch is sent, so Leave tries to give the setting back even when a send
    // below fails.
    UnitSwitched = true;
    Send(QByteArrayLiteral("OSL+2"), answer);
    if (CancelFlag)
        return;
    Send(QByteArrayLiteral("OSC+4"), answer);
    if (CancelFlag)
        return;

    constexpr int planned = 6;
    MeasurementProgressBar->setRange(0, planned);
    MeasurementProgressBar->show();
    Allow(NullPointCalibrationButton, false);
    SetDynamicLabel(QString(), White);
    ZeroPointPassed = false;
    // A modal message shown before measuring; events run while it is open.
    ShowTranslatedMessageDialog(GetLanguageText(TextZeroPointInstructions), mtInformation, mbOK);
    StatusMessageLabel->setText(CrLf + GetLanguageText(TextMeasuringZeroPoint));
    InitalizeCalibrationChart();
    FrameResize();

    // At most six measurements, numbered from 0; a failed measurement just moves on to the next.
    for (int n = 0; n < planned; ++n) {
        QCoreApplication::processEvents();
        SetCaption(n, planned);
        WriteCalibrationLog(MeasurementCaption);
        MeasurementProgressBar->setValue(n);
        if (CancelFlag)
            break;
        if (!MeasureOnce(0, 1))
            continue;
        WriteMeasurementLog(TextZeroPointCheck, n);
        // A reference of 0 makes the acceptance range -100..100, so the first value within 100 of
        // 0 passes the check.
        SetToleranceRanges(LastConductivity, 0);
        ShowValues();
        ShowValuePoint(LastConductivity);
        if (InAcceptance(LastConductivity)) {
            Allow(SetCalibrationSolutionButton, true);
            Allow(NullPointCalibrationButton, false);
            ZeroPointPassed = true;
            break;
        }
    }

    MeasurementProgressBar->setValue(MeasurementProgressBar->maximum());
    const QString result = GetLanguageText(TextZeroPointCheck) + u' ' +
                           GetLanguageText(ZeroPointPassed ? TextSuccessful : TextFailed);
    SetDynamicLabel(result, ZeroPointPassed ? Green : Red);
    // Passing opens step 2; failing lets step 1 be repeated.
    if (ZeroPointPassed)
        Allow(SetCalibrationSolutionButton, true);
    else
        Allow(NullPointCalibrationButton, true);
    WriteCalibrationLog(result);
    MeasurementProgressBar->hide();
}

// --- step 2 -----------------------------------------------------------------

void TPQVCCalibrationFrame::SetCalibrationSolutionButtonClick()
{
    if (TRun run(*this); run)
        SetCalibrationSolution();
}

void TPQVCCalibrationFrame::SetCalibrationSolution()
{
    Allow(SetCalibrationSolutionButton, false);
    SetDynamicLabel(QString(), White);
    CalibrationSolutionComboBox->show();
    MeasurementProgressBar->hide();
    InitalizeCalibrationChart();

    QByteArray answer;
    QString logText;
    // Only the exact answer "+1" leads to switching with "OSL+0"; the log records whether "+0"
    // came back.
    if (Send(QByteArrayLiteral("OSL"), answer) && answer == "+1") {
        logText = GetLanguageText(TextSetSolution) + QStringLiteral(": ") +
                  GetLanguageText(TextMicroSiemens) + QStringLiteral(" --> ");
        UnitSwitched = true;
        if (Send(QByteArrayLiteral("OSL+0"), answer) && answer == "+0")
            logText += GetLanguageText(TextMilliSiemens) + QStringLiteral(" OK");
    } else {
        logText = GetLanguageText(TextSetSolution) + QStringLiteral(": ") + GetLanguageText(TextMilliSiemens);
    }
    WriteCalibrationLog(logText);

    StatusMessageLabel->setText(CrLf + GetLanguageText(TextSolutionInstructions));
    CalibrationSolutionComboBox->setCurrentIndex(-1);
    // The prompt is edit text, not a list item, so the index stays -1 and an untouched prompt is
    // read as a typed number in the next step and rejected.
    CalibrationSolutionComboBox->setEditText(GetLanguageText(TextChooseSolution));
    CalibrationSolutionComboBox->show();
    FrameResize();
    // The stability step is allowed now, whatever the unit switch answered.
    Allow(StabilityMeasurementSolutionButton, true);
}

// --- step 3 -----------------------------------------------------------------

void TPQVCCalibrationFrame::StabilityMeasurementSolutionButtonClick()
{
    if (TRun run(*this); run)
        StabilityMeasurement();
}

void TPQVCCalibrationFrame::StabilityMeasurement()
{
    constexpr int planned = 30;
    MeasurementProgressBar->setRange(0, planned);
    MeasurementProgressBar->show();
    Allow(SetCalibrationSolutionButton, false);
    Allow(StabilityMeasurementSolutionButton, false);
    CalibrationSolutionComboBox->hide();
    StatusMessageLabel->setText(CrLf + GetLanguageText(TextStabilityRunning));

    const int chosen = CalibrationSolutionComboBox->currentIndex();
    const QString typed = CalibrationSolutionComboBox->currentText().trimmed();
    // A list choice counts only while the edit text still equals that item's text; otherwise the
    // typed text is read as mS/cm. Example: "2,5" gives a reference of 2500 µS/cm with the text
    // "2,5".
    if (chosen >= 0 && chosen < int(std::size(Solutions)) &&
        typed == CalibrationSolutionComboBox->itemText(chosen)) {
        Reference = Solutions[chosen].Reference;
        SolutionText = QLatin1String(Solutions[chosen].Text);
    } else {
        float number = 0;
        if (!ReadNumber(typed, number)) {
            ShowTranslatedMessageDialog(QStringLiteral("Error: Invalid value entered: ") + typed, mtError,
                                        mbOK);
            MeasurementProgressBar->hide();
            // An invalid entry goes back to the solution step's display within the same run.
            SetCalibrationSolution();
            Reference = 0;
            return;
        }
        Reference = number * 1000;
        SolutionText = typed;
    }
    WriteCalibrationLog(GetLanguageText(TextSolution) + QStringLiteral(": ") + SolutionText);
    InitalizeCalibrationChart();

    StatusMessageLabel->setText(CrLf + GetLanguageText(TextWaitTemperature));
    // The result is not checked; a cancel is noticed by the loop condition below.
    WaitForTemperatureStability();
    PaintDynamic(DynamicStatusLabel, White);
    StatusMessageLabel->setText(CrLf + GetLanguageText(TextStabilityRunning));

    int stable = 0;
    // Up to 29 measurements, numbered from 1, each kept in History at its number.
    for (int n = 1; n < planned && !CancelFlag; ++n) {
        QCoreApplication::processEvents();
        SetCaption(n, planned);
        WriteCalibrationLog(MeasurementCaption);
        MeasurementProgressBar->setValue(n);
        // The wait is capped at 10 s, and a countdown shows only for waits over 1 s.
        if (CancelFlag || !MeasureOnce(10000, 1000))
            continue;
        WriteMeasurementLog(TextStabilityMeasurement, n);
        History[size_t(n)] = LastConductivity;
        if (CancelFlag)
            break;
        // The first value is compared with the solution's reference, each later one with the value
        // before it. Example: previous 1400 gives tolerance 170 and accepts 1230..1570.
        SetToleranceRanges(LastConductivity, n == 1 ? Reference : History[size_t(n - 1)]);
        // Only from the 7th measurement on; five accepted values in a row succeed at the 11th
        // measurement at the earliest, and any miss starts the count again.
        if (n >= 7 && InAcceptance(LastConductivity))
            ++stable;
        else
            stable = 0;
        if (stable >= 5) {
            Allow(WriteCalibrationButton, true);
            break;
        }
        ShowValues();
        ShowValuePoint(LastConductivity);
    }

    // Fewer than five steady values in a row leave nothing to write.
    const bool steady = stable >= 5;
    const QString result = GetLanguageText(TextStabilityMeasurement) + u' ' +
                           GetLanguageText(steady ? TextSuccessful : TextFailed);
    SetDynamicLabel(result, steady ? Green : Red);
    // A failure allows a new zero-point check or stability run; success leaves only the write step
    // allowed.
    if (!steady) {
        Allow(NullPointCalibrationButton, true);
        Allow(StabilityMeasurementSolutionButton, true);
        Allow(WriteCalibrationButton, false);
    } else {
        Allow(SetCalibrationSolutionButton, false);
        Allow(StabilityMeasurementSolutionButton, false);
    }
    WriteCalibrationLog(result);
    MeasurementProgressBar->hide();
}

bool TPQVCCalibrationFrame::WaitForTemperatureStability()
{
    // Measures until three temperature differences in a row are under 0.021, pausing about 8
    // seconds between measurements; false when cancelled.
    int number = 1;
    int stableCount = 0;
    float difference = 0;
    // The first difference is taken against 0 and so never counts.
    float last = 0;
    StartCountdown();
    auto caption = [&] {
        return GetLanguageText(TextMeasurement) + u' ' + QString::number(number) + QStringLiteral(" / ") +
               GetLanguageText(TextStable) + QStringLiteral(": ") + QString::number(stableCount);
    };
    DynamicStatusLabel->setText(caption());
    for (;;) {
        QCoreApplication::processEvents();
        if (CancelFlag)
            return false;
        MeasurementCaption = caption() + CrLf + GetLanguageText(TextTemperatureDifference) +
                             QStringLiteral(": ") + QString::number(double(difference), 'f', 3);
        if (MeasureOnce(0, 1)) {
            const float previous = last;
            last = LastTemperature;
            ShowValues();
            if (CancelFlag)
                return false;
            // Example: 21.30 then 21.31 differ by 0.01 and count as stable.
            difference = std::fabs(previous - last);
            if (difference < 0.021f)
                ++stableCount;
            else
                stableCount = 0;
            if (stableCount >= 3)
                break;
            DynamicStatusLabel->setText(caption());
        }
        ++number;
        if (CancelFlag)
            return false;
        // Shows 8 down to 0; only the steps above 0 wait, 100 slices of 10 ms each, checking for a
        // cancel in every slice.
        for (int left = 8; left >= 0; --left) {
            DynamicStatusLabel->setText(caption() + u' ' + GetLanguageText(TextStandBy) +
                                        QString::number(left));
            for (int slice = 0; slice < 100 && left > 0; ++slice) {
                PumpMs(10);
                if (CancelFlag)
                    return false;
            }
        }
    }
    SetDynamicLabel(GetLanguageText(TextStabilityDone) + u' ' + GetLanguageText(TextSuccessful), Green);
    DynamicStatusLabel->repaint();
    // The success message stays four seconds before the stability measurement starts.
    PumpMs(4000);
    return true;
}

// --- steps 4 and 5 ----------------------------------------------------------

void TPQVCCalibrationFrame::WriteCalibrationButtonClick()
{
    if (TRun run(*this); run)
        WriteCalibration();
}

void TPQVCCalibrationFrame::WriteCalibration()
{
    Allow(WriteCalibrationButton, false);
    SetDynamicLabel(QString(), White);
    StatusMessageLabel->setText(CrLf + GetLanguageText(TextCalibrationComplete));

    // The sensor reads a decimal point whatever the user typed.
    QString sent = SolutionText;
    sent.replace(u',', u'.');
    QByteArray answer;
    // Success here means only that the send succeeded; the answer is not examined.
    const bool written = Send(QByteArrayLiteral("OSA") + sent.toLatin1(), answer);
    const QString result =
        GetLanguageText(TextWriteCalibration) + u' ' + GetLanguageText(written ? TextSuccessful : TextFailed);
    SetDynamicLabel(result, written ? Green : Red);
    if (!written) {
        Allow(CheckCalibrationButton, false);
        Allow(WriteCalibrationButton, true);
    }
    WriteCalibrationLog(result);
    if (CancelFlag)
        return;
    // The cell constant is read and shown even when writing failed.
    if (Send(QByteArrayLiteral("OSK"), answer)) {
        const QString cellConstant =
            GetLanguageText(TextCellConstant) + QStringLiteral(": ") + QString::fromLatin1(answer);
        DynamicStatusLabel->setText(cellConstant);
        WriteCalibrationLog(cellConstant);
    }
    if (!written || CancelFlag)
        return;
    DynamicStatusLabel->repaint();
    // About 2.5 seconds (251 waits of 10 ms) before the check starts on its own within this run.
    for (int i = 0; i < 251 && !CancelFlag; ++i)
        PumpMs(10);
    Allow(CheckCalibrationButton, true);
    if (!CancelFlag)
        CheckCalibration();
}

void TPQVCCalibrationFrame::CheckCalibrationButtonClick()
{
    if (TRun run(*this); run)
        CheckCalibration();
}

void TPQVCCalibrationFrame::CheckCalibration()
{
    constexpr int planned = 10;
    ShowCalibrationLogButton->hide();
    OpenLogFolderButton->hide();
    Allow(CheckCalibrationButton, false);
    MeasurementProgressBar->setRange(0, planned);
    MeasurementProgressBar->show();
    SetDynamicLabel(QString(), White);
    StatusMessageLabel->setText(CrLf + GetLanguageText(TextChecking));
    InitalizeCalibrationChart();

    int inRange = 0;
    // Up to nine measurements against the solution's reference; from the 2nd on, three accepted
    // values in a row pass, so the 4th measurement is the earliest success.
    for (int n = 1; n < planned; ++n) {
        QCoreApplication::processEvents();
        SetCaption(n, planned);
        MeasurementProgressBar->setValue(n);
        WriteCalibrationLog(MeasurementCaption);
        if (CancelFlag)
            break;
        if (!MeasureOnce(0, 1))
            continue;
        WriteMeasurementLog(TextCheckCalibration, n);
        if (CancelFlag)
            break;
        SetToleranceRanges(LastConductivity, Reference);
        ShowValues();
        ShowValuePoint(LastConductivity);
        if (n >= 2 && InAcceptance(LastConductivity))
            ++inRange;
        else
            inRange = 0;
        if (inRange >= 3)
            break;
    }

    StatusMessageLabel->clear();
    MeasurementProgressBar->setValue(MeasurementProgressBar->maximum());
    const bool checked = inRange >= 3;
    // The log takes the result itself: the label may have changed while
    // the message was up.
    const QString result =
        GetLanguageText(TextCheckCalibration) + u' ' + GetLanguageText(checked ? TextSuccessful : TextFailed);
    SetDynamicLabel(result, checked ? Green : Red);
    // A cancelled check is left without its verdict.
    if (!checked) {
        Allow(CheckCalibrationButton, true);
        if (!CancelFlag)
            ShowTranslatedMessageDialog(GetLanguageText(TextCalibrationFailed), mtInformation, mbOK);
    } else {
        ShowTranslatedMessageDialog(GetLanguageText(TextCalibrated), mtInformation, mbOK);
        DynamicStatusLabel->hide();
    }
    ShowCalibrationLogButton->show();
    OpenLogFolderButton->show();
    // From now on Exit leaves without asking for confirmation.
    exitMode_ = true;
    ExitButton->setText(GetLanguageText(TextExit));
    WriteCalibrationLog(result);
    MeasurementProgressBar->hide();
    FrameResize();
    // The check can be repeated after either result.
    Allow(CheckCalibrationButton, true);
}

// --- leaving ----------------------------------------------------------------

void TPQVCCalibrationFrame::ExitButtonClick()
{
    if (leaving_)
        return;
    if (!exitMode_ && ShowTranslatedMessageDialog(GetLanguageText(TextCancelQuestion), mtConfirmation,
                                                  mbYes | mbNo) != mrYes)
        return;
    // Checked again because events, such as the window's close box, run while the question is open
    // and may already have started leaving.
    if (leaving_)
        return;
    leaving_ = true;
    MeasurementcountTimer->stop();
    CancelFlag = true;
    ApplyButtons();
    // A running step stops at its next look at the flag; the page is left
    // when it has ended, so nothing of it runs on once the window is gone.
    if (!running_)
        Leave();
}

void TPQVCCalibrationFrame::Leave()
{
    // Marked as running so the step buttons stay disabled and no TRun is taken while the sensor is
    // talked to.
    running_ = true;
    ApplyButtons();
    StopCountdown();
    Startuptimer->stop();
    if (UnitSwitched) {
        // Only a setting read from the sensor goes back to it, and only its
        // echo says it arrived.
        bool restored = false;
        // Example: a saved setting of 1 sends "OSL+1", and only an answer that parses to 1 counts
        // as restored.
        const QByteArray command = QByteArrayLiteral("OSL+") + QByteArray::number(SavedUnitSetting);
        if (UnitSettingRead) {
            QByteArray answer;
            bool ok = false;
            restored = Send(command, answer) &&
                       QString::fromLatin1(answer).trimmed().toInt(&ok) == SavedUnitSetting && ok;
        }
        if (!restored) {
            // The message names the command to send by hand only when the setting was read.
            QString text = GetLanguageText(TextUnitNotRestored);
            if (UnitSettingRead)
                text += CrLf + GetLanguageText(TextUnitCommand) + QStringLiteral(": ") +
                        QString::fromLatin1(command);
            QString line = text;
            WriteCalibrationLog(line.replace(CrLf, QStringLiteral(" ")));
            ShowTranslatedMessageDialog(text, mtError, mbOK);
        }
    }
    CloseCalibrationLog();
    running_ = false;
    // Set before closing, so eventFilter lets this close pass instead of treating it as another
    // Cancel.
    left_ = true;
    window()->close();
}

// --- calibration log --------------------------------------------------------

void TPQVCCalibrationFrame::OpenCalibrationLog()
{
    LogOpen = false;
    // SensorToolProgDir is joined without a separator, so it must end with one; a folder that
    // cannot be made leaves logging off.
    LogFolderName = SensorToolProgDir + QStringLiteral("calibration-logs");
    if (!QDir().mkpath(LogFolderName) || !QFileInfo(LogFolderName).isDir())
        return;
    LogFileName = LogFolderName + QStringLiteral("/PQVC_Calibration_") +
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                  QStringLiteral(".log");
    logFile_.setFileName(LogFileName);
    // Each page run gets its own file named after the current time; if it cannot be created,
    // logging stays off after the message.
    if (!logFile_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ShowTranslatedMessageDialog(QStringLiteral("Could not create/assign logfile"), mtError, mbOK);
        return;
    }
    LogOpen = true;
}

void TPQVCCalibrationFrame::WriteCalibrationLog(const QString& line)
{
    // With no open log, lines are dropped without notice.
    if (!LogOpen)
        return;
    logFile_.write(line.toUtf8() + '\n');
    // Flushed after each line so the file holds every line written so far.
    logFile_.flush();
}

void TPQVCCalibrationFrame::WriteLogHeader()
{
    const QString now = QDateTime::currentDateTime().toString(LogTimeFormat);
    WriteCalibrationLog(Rule + QStringLiteral(" Log started: ") + now + u' ' + Rule);
    WriteCalibrationLog(QStringLiteral("Calibration Time: ") + now);
    QByteArray serial;
    // The serial number is asked from the sensor; "N/A" when the send fails.
    WriteCalibrationLog(QStringLiteral("Serial number: ") + (Send(QByteArrayLiteral("OOS"), serial)
                                                                 ? QString::fromLatin1(serial)
                                                                 : QStringLiteral("N/A")));
    WriteCalibrationLog(QStringLiteral("Username: ") + GetUserNameText() + QStringLiteral(" PC: ") +
                        GetComputerNameText());
}

void TPQVCCalibrationFrame::CloseCalibrationLog()
{
    if (!LogOpen)
        return;
    WriteCalibrationLog(Rule + QStringLiteral(" Log closed: ") +
                        QDateTime::currentDateTime().toString(LogTimeFormat) + u' ' + Rule);
    logFile_.close();
    LogOpen = false;
}

void TPQVCCalibrationFrame::ShowCalibrationLogButtonClick()
{
    if (LogFileName.isEmpty() || !QFileInfo::exists(LogFileName))
        return;
    // The log is closed first, so its footer is written and all lines are on disk before the file
    // is read.
    CloseCalibrationLog();
    QFile file(LogFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("CalibrationLogWindow"));
    viewer.setWindowTitle(LogFolderName);
    viewer.resize(640, 480);
    auto* layout = new QVBoxLayout(&viewer);
    auto* memo = new QPlainTextEdit(&viewer);
    memo->setObjectName(QStringLiteral("CalibrationLogMemo"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(QString::fromUtf8(file.readAll()));
    layout->addWidget(memo);
    const QPoint centre = mapToGlobal(rect().center());
    // Centres the 640 by 480 viewer on the page.
    viewer.move(centre - QPoint(320, 240));
    viewer.exec();
}

void TPQVCCalibrationFrame::OpenLogFolderButtonClick()
{
    // Opens the folder through OpenUrl, by default the desktop's file manager.
    if (!LogFolderName.isEmpty() && OpenUrl)
        OpenUrl(QUrl::fromLocalFile(LogFolderName));
}
