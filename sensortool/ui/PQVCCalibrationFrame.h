#pragma once
// The conductivity calibration page of a "PQV-C" sensor: five guided steps
// (zero point, solution, stability, write, check), each judged against
// tolerance bands on a chart, with a calibration log in the program folder.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <QHash>

#include <array>
#include <functional>

class QChart;
class QChartView;
class QAreaSeries;
class QComboBox;
class QFrame;
class QLabel;
class QLineSeries;
class QProgressBar;
class QPushButton;
class QScatterSeries;
class QStatusBar;
class QTimer;
class QValueAxis;
class TGlobalConnectionHandler;

class TPQVCCalibrationFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TPQVCCalibrationFrame(QWidget* parent = nullptr);
    ~TPQVCCalibrationFrame() override;

    void InitializeCalibrationFrame(TGlobalConnectionHandler* connection, const QString& address);

    // Each step starts only while nothing else of the page runs; the step
    // buttons stay disabled until it has ended.
    void NullPointCalibrationButtonClick();
    void SetCalibrationSolutionButtonClick();
    void StabilityMeasurementSolutionButtonClick();
    void WriteCalibrationButtonClick();
    void CheckCalibrationButtonClick();
    // Cancel while a step runs stops it; the page is left when it has ended.
    void ExitButtonClick();
    void ShowCalibrationLogButtonClick();
    void OpenLogFolderButtonClick();
    void MeasurementcountTimerTimer();
    void StartuptimerTimer();

    // Limits around the reference r for the measured value v (both µS/cm),
    // drawn on the chart.
    void SetToleranceRanges(float value, float reference);
    void ShowValuePoint(float value);
    void ShowValues();
    // Waits until three temperature differences in a row stay below
    // 0.021; false when cancelled.
    bool WaitForTemperatureStability();

    void OpenCalibrationLog();
    void WriteLogHeader();
    void WriteCalibrationLog(const QString& line);
    void CloseCalibrationLog();

    // Opens the log folder in the desktop's file manager; tests replace it.
    std::function<bool(const QUrl&)> OpenUrl;

    TGlobalConnectionHandler* Connection = nullptr;
    QString Address;

    // Page state.
    qint32 SavedUnitSetting = 0;
    bool UnitSettingRead = false; // the first zero point check read the setting it restores
    bool UnitSwitched = false;    // a unit switch was sent to the sensor
    qint32 WaitingCounter = 0;
    float LastTemperature = 0;
    float LastConductivity = 0;
    QString LastTemperatureText;
    QString LastConductivityText;
    float Reference = 0;
    QString SolutionText;
    float Tolerance = 0;
    float LowerAcceptanceLimit = 0;
    float UpperAcceptanceLimit = 0;
    float LowerWarningLimit = 0;
    float UpperWarningLimit = 0;
    float LowerChartLimit = 0;
    float UpperChartLimit = 0;
    bool ZeroPointPassed = false;
    bool CancelFlag = false;
    std::array<float, 100> History{};
    QString MeasurementCaption;
    QString LogFolderName;
    QString LogFileName;
    bool LogOpen = false;
    bool TimerGuard = false;

    // Controls.
    QFrame* ValueShowPanel = nullptr;
    QFrame* DateTimePanel = nullptr;
    QFrame* ConductivityPanel = nullptr;
    QFrame* TemperaturePanel = nullptr;
    QFrame* SolutionPanel = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* ConductivityLabel = nullptr;
    QLabel* TemperatureLabel = nullptr;
    QLabel* SolutionLabel = nullptr;
    QChartView* CalibrationPanel = nullptr;
    QChart* CalibrationChart = nullptr;
    QValueAxis* BottomAxis = nullptr;
    QValueAxis* LeftAxis = nullptr;
    QAreaSeries* AcceptanceSeries = nullptr;
    QAreaSeries* LowerWarningSeries = nullptr;
    QAreaSeries* UpperWarningSeries = nullptr;
    QScatterSeries* ValuePointSeries = nullptr;
    QScatterSeries* OutOfRangePointSeries = nullptr;
    QFrame* StatusMessagePanel = nullptr;
    QLabel* StatusMessageLabel = nullptr;
    QLabel* DynamicStatusLabel = nullptr;
    QComboBox* CalibrationSolutionComboBox = nullptr;
    QProgressBar* MeasurementProgressBar = nullptr;
    QPushButton* ShowCalibrationLogButton = nullptr;
    QPushButton* OpenLogFolderButton = nullptr;
    QFrame* LowerButtonPanel = nullptr;
    QPushButton* NullPointCalibrationButton = nullptr;
    QPushButton* SetCalibrationSolutionButton = nullptr;
    QPushButton* StabilityMeasurementSolutionButton = nullptr;
    QPushButton* WriteCalibrationButton = nullptr;
    QPushButton* CheckCalibrationButton = nullptr;
    QPushButton* ExitButton = nullptr;
    QList<QLabel*> SpacerLabels;
    QStatusBar* CalibrationStatusBar = nullptr;
    QLabel* StatusBarPanel0 = nullptr;
    QTimer* MeasurementcountTimer = nullptr;
    QTimer* Startuptimer = nullptr;

    // Wide enough for the step buttons' captions side by side.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TRun;
    void ZeroPointCheck();
    void SetCalibrationSolution();
    void StabilityMeasurement();
    void WriteCalibration();
    void CheckCalibration();
    // Restores the unit setting, closes the log and the window.
    void Leave();
    // The enabled state a step gives a button; it shows once no step runs.
    void Allow(QPushButton* button, bool enabled);
    void ApplyButtons();
    void FrameResize();
    void InitalizeCalibrationChart();
    void SetChartRange(float minimum, float maximum);
    void SetBand(QAreaSeries* series, float from, float to);
    // "M", the service request and the values; true when more than three
    // values came and the temperature and conductivity read as numbers.
    bool MeasureOnce(qint32 maxWaitMs, qint32 countdownAboveMs);
    bool Send(const QByteArray& command, QByteArray& answer);
    void SetCaption(int number, int planned);
    void SetDynamicLabel(const QString& text, const QColor& colour);
    // The countdown of a measurement's waiting time on the dynamic label
    // and the status bar; stopping it empties the status bar.
    void StartCountdown();
    void StopCountdown();
    void WriteMeasurementLog(int stepTextId, int number);
    QString TemperatureUnit();
    void PumpMs(int ms);
    bool InAcceptance(float value) const;

    bool exitMode_ = false;
    bool running_ = false;
    bool leaving_ = false; // Cancel or Exit was chosen; nothing starts any more
    bool left_ = false;
    QHash<QPushButton*, bool> allowed_;
    QFile logFile_;
};
