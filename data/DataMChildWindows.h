#pragma once
// The chart and text-list windows of raw-data management and the two
// program-wide tables of 9 slots that hold them while they are open.
#include "data/ChartReduction.h"

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QPointer>

#include <array>

class QChart;
class QChartView;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QMenuBar;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;
class QValueAxis;
class QXYSeries;

// A window of one raw-data file, shown beside the modal management window.
// It learns its slot as FormIdx; it frees its slot when it closes and starts
// through a one-shot 10 ms timer that cascades it and loads the file.
class TFrmDataMChild : public QDialog
{
    Q_OBJECT
public:
    TFrmDataMChild(QWidget* owner, const char* name);
    ~TFrmDataMChild() override;

    int FormIdx = 0; // slot 1 to 9
    QByteArray RawPath;
    QByteArray RawFileName;
    bool IsZML = false;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
    // File, Print.
    virtual void MnuPrintClick() {}

protected:
    // The menu bar with File holding Print and Exit, above the window's content.
    QMenuBar* AddFileMenu(const char* name);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The content; runs once after the cascade.
    virtual void LoadContent() {}
    virtual void FreeSlot() = 0;
    // Set once the window closes or goes: a running load stops.
    bool closing_ = false;

private:
    bool shown_ = false;
};

// The chart of one value file. The full series stays with the window; the
// chart gets it reduced to a few points per pixel column, reduced again from
// the full series on zoom or resize.
class TFrmDataMGrafik : public TFrmDataMChild
{
    Q_OBJECT
public:
    // Plotting methods in the order F9 steps through them.
    enum TPlottingMethod { sgLine, sgBar, sgStick, sgStep, sgSpline, sgBubble, sgPointsPlusLine };
    // Grid styles in the order of F8.
    enum TGridStyle { sgThin, sgThick, sgDot, sgDash };
    // Grid lines in the order of F7.
    enum TGridLineControl { sgYPlusXAxis, sgYAxis, sgXAxis, sgNoGrid };
    static constexpr int QuickStyleCount = 12;

    explicit TFrmDataMGrafik(QWidget* owner);
    ~TFrmDataMGrafik() override;
    QByteArray MsNr;
    QByteArray MsName;
    QByteArray SsNr;
    QByteArray SsName;
    QByteArray Dimension;
    QByteArray DateRange;
    QChartView* PEGrf = nullptr;
    QMenuBar* MainMenu = nullptr;

    int PlottingMethod = sgLine;
    int GridStyle = sgDot;
    int GridLineControl = sgYAxis;
    int QuickStyle = 0;
    int Decimals = 0; // of the Y axis labels and the cross-hair prompt
    bool CrossHair = false;

    void LoadChart();
    // Gives the chart the series as points (X in local msecs since the
    // epoch, error values -9999999) and draws it; sums as bars.
    void SetPoints(QList<QPointF> points, bool sums);
    // Reduces the full series for the shown range and width again.
    void Replot();
    // Back to the whole period.
    void UndoZoom();
    void FormKeyDown(int key);
    void MnuPrintClick() override;
    QChart* Chart() const { return chart_; }
    // The prompt of the cross-hair; empty while it is off.
    QString CrossHairPrompt() const;
    // The colour the series is drawn in.
    QColor SubsetColor() const;
    // The box the cross-hair prompt is drawn on.
    QGraphicsRectItem* CrossHairBox() const { return crossBox_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void LoadContent() override { LoadChart(); }
    void FreeSlot() override;

private:
    // Width one time label needs, with its padding.
    int TimeLabelRoom() const;
    void applyStyle();
    void applyGrid();
    void placeCrossHair(int index);
    QXYSeries* makeSeries(const TChartSegment& segment) const;
    void scheduleReplot();

    QChart* chart_ = nullptr;
    QDateTimeAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    TChartReducer reducer_;
    bool replotting_ = false;
    bool replotQueued_ = false;
    // What the shown points were reduced for; the same again reuses them.
    double reducedMin_ = 0, reducedMax_ = 0;
    int reducedColumns_ = 0;
    // The cross-hair: two lines and the prompt, on the point crossIndex_.
    QGraphicsLineItem* crossV_ = nullptr;
    QGraphicsLineItem* crossH_ = nullptr;
    QGraphicsRectItem* crossBox_ = nullptr;
    QGraphicsSimpleTextItem* crossText_ = nullptr;
    int crossIndex_ = -1;
};

// Program-wide choices of the text lists, kept while the program runs.
extern int TextlistFontSize;  // 7 to 13
extern int TextlistSelection; // value files: 0 all, 1 values
extern int TextlistMarking;   // event files: the mark type shown in bold italic, 0 none

// Opens the print dialog on printer; true when the user confirmed it.
// Tests replace it.
using TDataMPrintDialog = bool (*)(QPrinter& printer, QWidget* owner);
extern TDataMPrintDialog DataMPrintDialog;

// The text of one raw-data file: a compact listing of a value file, the
// events of an event file with one mark type in bold italic, or the plain
// text of a ZAV-ML file.
class TFrmDataMTextlist : public TFrmDataMChild
{
    Q_OBJECT
public:
    explicit TFrmDataMTextlist(QWidget* owner);
    ~TFrmDataMTextlist() override;
    int FormWidth = 0;
    int PanelRETop = 0;
    QString LabelSave;
    bool RTF = false; // event-file view

    QWidget* PanelOp = nullptr;
    QComboBox* CmbBoxSelection = nullptr;
    QProgressBar* ProgBar = nullptr;
    QLabel* LblFontSizeAndDate = nullptr;
    QToolButton* SpinButtonFontSizeUp = nullptr;
    QToolButton* SpinButtonFontSizeDown = nullptr;
    QPushButton* ButClose = nullptr;
    QWidget* PanelRE = nullptr;
    QTextEdit* RE = nullptr;
    QMenuBar* DataMenu = nullptr;

    void FormShow();
    void RenderTextList();
    void CmbBoxSelectionChange();
    void SpinButtonFontSizeUpClick();
    void SpinButtonFontSizeDownClick();
    void MnuPrintClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void LoadContent() override { RenderTextList(); }
    void FreeSlot() override;

private:
    void setFontSize();
    bool rendering_ = false;
};

// One slot: the window and its in-use flag.
template <class T> struct TDataMSlot
{
    QPointer<T> Form;
    bool InUse = false;
};
using TGrafikForms = std::array<TDataMSlot<TFrmDataMGrafik>, 9>;
using TTextlistForms = std::array<TDataMSlot<TFrmDataMTextlist>, 9>;
// Kept for the life of the program; slot n is index n - 1.
extern TGrafikForms GrafikForms;
extern TTextlistForms TextlistForms;
// Clears every in-use flag of both tables.
void ClearDataMSlots();
// The slots and the text lists' choices as at program start.
void ResetDataMState();
// The lowest free slot number of a table; 0 when all 9 are in use.
template <class T> int FreeDataMSlot(const std::array<TDataMSlot<T>, 9>& forms)
{
    for (int i = 0; i < 9; ++i)
        if (!forms[i].InUse)
            return i + 1;
    return 0;
}
