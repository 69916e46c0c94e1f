#pragma once
// The chart and text-list windows of raw-data management and the two
// program-wide tables of 9 slots that hold them while they are open.
#include <QByteArray>
#include <QDialog>
#include <QPointer>

#include <array>

class QChart;
class QChartView;
class QDateTimeAxis;
class QTimer;
class QValueAxis;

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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The content; runs once after the cascade.
    virtual void LoadContent() {}
    virtual void FreeSlot() = 0;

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
    explicit TFrmDataMGrafik(QWidget* owner);
    ~TFrmDataMGrafik() override;
    QByteArray MsNr;
    QByteArray MsName;
    QByteArray SsNr;
    QByteArray SsName;
    QByteArray Dimension;
    QByteArray DateRange;
    QChartView* PEGrf = nullptr;

    void LoadChart();
    // Gives the chart the series as points (X in local msecs since the
    // epoch, error values -9999999) and draws it; sums as bars.
    void SetPoints(QList<QPointF> points, bool sums);
    // Reduces the full series for the shown range and width again.
    void Replot();
    // Back to the whole period.
    void UndoZoom();
    QChart* Chart() const { return chart_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void LoadContent() override { LoadChart(); }
    void FreeSlot() override;

private:
    QChart* chart_ = nullptr;
    QDateTimeAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QList<QPointF> points_;
    bool sums_ = false;
    bool replotting_ = false;
    // What the shown points were reduced for; the same again reuses them.
    double reducedMin_ = 0, reducedMax_ = 0;
    int reducedColumns_ = 0;
    bool closing_ = false;
};

class TFrmDataMTextlist : public TFrmDataMChild
{
    Q_OBJECT
public:
    explicit TFrmDataMTextlist(QWidget* owner);
    bool RTF = false; // event-file view

protected:
    void FreeSlot() override;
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
// The lowest free slot number of a table; 0 when all 9 are in use.
template <class T> int FreeDataMSlot(const std::array<TDataMSlot<T>, 9>& forms)
{
    for (int i = 0; i < 9; ++i)
        if (!forms[i].InUse)
            return i + 1;
    return 0;
}
