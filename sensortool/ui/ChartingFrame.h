#pragma once
// The chart page of a sensor page: the value channels of the sensor's
// measurement commands on the left, a line chart of them on the right, and
// the cyclic measurement that feeds both and appends one row per cycle to
// the chart values file.
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCategoryAxis;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QScrollArea;
class QValueAxis;
class QVBoxLayout;
class TCommand;
class TGraphValueFrame;
class TSensorReport;
class TSubCommand;

// One plotted point of a channel; x is its index in the series.
struct TChartPoint
{
    double Y = 0;
    bool Gap = false;
    QString Label;
};

// The line of one channel: all its points, drawn through as many Qt line
// pieces as gaps split it into, reduced to a few points per pixel column.
struct TChartSeries
{
    QString Title;
    QColor Colour;
    bool Active = false;
    std::vector<TChartPoint> Points;
    QList<QLineSeries*> Lines;
};

// The bottom axis in point indices; an automatic end follows the data.
struct TBottomAxisState
{
    double Min = 0;
    double Max = 10;
    bool AutoMin = false;
    bool AutoMax = true;
};

class TChartingFrame : public QWidget
{
    Q_OBJECT
public:
    // (sub-command, its command's TYPE, with metadata, show in list): true
    // when the sub-command holds new values.
    using TMeasureCallback = std::function<bool(TSubCommand*, quint8, bool, bool)>;
    using TPictureCallback = std::function<QImage()>;

    explicit TChartingFrame(QWidget* parent = nullptr);
    ~TChartingFrame() override;

    QFrame* SensorListPanel = nullptr;
    QFrame* MeasurementSettingsPanel = nullptr;
    QLabel* RepeatLabel = nullptr;
    QLineEdit* RepeatEdit = nullptr;
    QCheckBox* InfinitecheckBox = nullptr;
    QLabel* DelayLabel = nullptr;
    QComboBox* DelayCombobox = nullptr;
    QPushButton* StartMeasurementButton = nullptr;
    QPushButton* ClearAllButton = nullptr;
    QScrollArea* ValueChooseScrollbox = nullptr;
    QGroupBox* FendralDataGrp = nullptr;
    QPushButton* FendralDataStartButton = nullptr;
    QProgressBar* FendralProgressBar = nullptr;
    QLabel* FendralProgessLabel = nullptr;
    QLabel* EmblemImage = nullptr;
    QChartView* ChartView = nullptr;
    QChart* ValuesChart = nullptr;
    QCategoryAxis* BottomAxis = nullptr;
    QValueAxis* LeftAxis = nullptr;
    QMenu* ValueChartPopUp = nullptr;
    QFrame* ChartCommandPanel = nullptr;
    QFrame* NavButtonPanel = nullptr;
    QToolButton* FullBackButton = nullptr;
    QToolButton* PageBackButton = nullptr;
    QToolButton* SimpleBackButton = nullptr;
    QLabel* CurrentPageLabel = nullptr;
    QToolButton* SimpleForwardButton = nullptr;
    QToolButton* PageForwardButton = nullptr;
    QToolButton* FullForwardButton = nullptr;
    QFrame* NavPagePanel = nullptr;
    QLabel* ValueperPageLabel = nullptr;
    QComboBox* ValuesperpageCombobox = nullptr;
    QLabel* YMinLabel = nullptr;
    QLineEdit* YMinEdit = nullptr;
    QLabel* YMaxLabel = nullptr;
    QLineEdit* YMaxEdit = nullptr;
    QLineEdit* TotalPagesEdit = nullptr;
    QFrame* InfoPanel = nullptr;
    QLabel* InfoHeaderPanel = nullptr;
    QLabel* CounterLabel = nullptr;
    QFrame* HintPanel = nullptr;
    QLabel* HintTitelLabel = nullptr;
    QLabel* HintTextLabel = nullptr;
    // The popup's items in menu order.
    enum TPopupItem {
        piCopyBitmap,
        piSaveVisible,
        piSaveAll,
        piAutoScaling,
        piGeneratePdf,
        piSeriesTable,
        piVisibleSeriesTable,
        piSeriesInfo,
        piZoomIn,
        piZoomOut,
        piZoom100,
        piZoomOutFull,
        PopupItemCount
    };
    QAction* PopupItems[PopupItemCount] = {};

    QList<TCommand*> ChartCommands;
    TCommand* CurrentChartCommand = nullptr;
    QList<TGraphValueFrame*> ChartChannels;
    std::vector<TChartSeries> ChartSeriesList;
    int ValuesPerPage = 10;
    int PageCount = 1;
    int PointCount = 0;
    bool MeasurementRunning = false;
    int ClickedSeries = -1;
    int ClickedIndex = -1;
    QString ChartValuesFile;
    QString SensorTypeName;
    TMeasureCallback MeasureCallback;
    TPictureCallback PictureCallback;
    TBottomAxisState Bottom;
    bool LeftAuto = true;

    void InitChart(const QString& address);
    void AddCommand(TCommand* command);
    void SetMeasureCallback(TMeasureCallback callback) { MeasureCallback = std::move(callback); }
    void SetPictureCallback(TPictureCallback callback) { PictureCallback = std::move(callback); }
    void HandleChartKey(int key, Qt::KeyboardModifiers shift);
    void UpdateChartLanguage();

    void RebuildChannels();
    TGraphValueFrame* AddChannelFrame(int valueIndex, const QString& name, const QString& prefix,
                                      bool header);
    void StartMeasurementButtonClick();
    void ClearAllButtonClick();
    void AddValuesToChart(const QStringList& values, const QString& prefix, const QDateTime& time);
    void PlotLastValue(TGraphValueFrame* channel);
    void ClearChart();
    void SetSubCommandCharting(const QString& prefix, bool on);

    // Pages and scrolling.
    double BottomMinimum() const;
    double BottomMaximum() const;
    int MaxX() const;
    int MinX() const;
    void SetBottomRange(double max, double min);
    void GoToPage(int page);
    void ScrollForward(int n);
    void ScrollBack(int n);
    void FullBackClick();
    void PageBackClick();
    void SimpleBackClick();
    void SimpleForwardClick();
    void PageForwardClick();
    void FullForwardClick();
    void UpdatePageLabel();
    void ValuesperpageComboboxChange();
    void ApplyValuesPerPage();

    // Y range and zoom.
    void UpdateYRangeEdits();
    bool ApplyYRange(double min, double max);
    void YRangeEditKeyUp(QLineEdit* edited);
    void AutoScaling();
    void Zoom(double factor);
    void Zoom100();
    void ZoomOutFull();
    void CopyAsBitmap();

    // Exports, tables and the report.
    void SaveAllValues();
    void SaveVisibleValues();
    void ShowSeriesTable();
    void ShowVisibleSeriesTable();
    void ShowSeriesInfo();
    // The rows of the shown channels' table: index, date, time, one value
    // per shown channel (empty where a channel has fewer), each ended by CR LF.
    QString VisibleSeriesRows() const;
    // The seven lines of the series information of the clicked point.
    QString SeriesInfoText() const;
    std::shared_ptr<TSensorReport> BuildReport() const;
    void GenerateReport();

    // Disdrometer telegram import (special mode).
    void FendralDataStartButtonClick();
    // Charts the telegrams of these lines; returns the number of telegrams
    // skipped because their date or time could not be read.
    int ImportTelegramLines(const QStringList& lines);

    // The text shown in the hint for point index of series s.
    QString PointHintText(int s, int index) const;
    // The series point at a position of the chart view, nearest last series
    // first; false when there is none.
    bool FindPointAt(const QPoint& viewPos, int& series, int& index) const;
    void ShowHintAt(const QPoint& viewPos);
    void FrameResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSettingsPanel();
    void BuildChart();
    void BuildNavigation();
    void BuildPopup();
    void BuildFendralGroup();
    void LayoutFendralGroup();
    QList<TGraphValueFrame*> ShownChannels() const;
    void SetFendralProgress(int index, int read, int total);
    TChartSeries* SeriesAt(int index);
    void CreateSeries(TGraphValueFrame* channel);
    void StackChannels();
    void EndRun();
    bool AppendChartRow(const QString& row);
    void ApplyBottomAxis();
    void ApplyLeftAxis();
    void RefreshSeries(TChartSeries& series);
    void RefreshAllSeries();
    void UpdateBottomLabels();
    void SetFieldColour(QLineEdit* edit, bool valid);

    QVBoxLayout* channelLayout_ = nullptr;
    QList<TGraphValueFrame*> headerFrames_;
    std::optional<std::pair<TBottomAxisState, std::pair<double, double>>> beforeZoom_;
    bool leftAutoBeforeZoom_ = true;
    QPoint dragStart_;
    bool dragging_ = false;
    bool infoPressed_ = false;
    bool applyingAxes_ = false;
};
