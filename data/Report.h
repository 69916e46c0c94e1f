#pragma once
// A small report layer for the configuration printouts: bands of named text
// and picture objects laid out on A4 portrait pages, a data band fed row by
// row through dataset events, drawn through QPainter on a printer, a PDF
// writer or the print preview. Positions and sizes are pixels at 96 dpi,
// relative to their band; fonts are sized in those pixels (ReportFont).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QWidget;

// A font of `points` size for report objects.
QFont ReportFont(qreal points, bool bold = false);

class TReportObject
{
public:
    enum class Kind { Text, Picture };
    TReportObject(Kind kind, const QString& name, const QRectF& rect)
        : ObjectKind(kind), Name(name), Rect(rect)
    {
    }

    const Kind ObjectKind;
    const QString Name;
    QRectF Rect;
    bool Visible = true;

    // Text objects.
    QString Text;
    QFont Font = ReportFont(9);
    QColor Color = Qt::black;
    int Flags = Qt::AlignLeft | Qt::AlignTop; // alignment, Qt::TextWordWrap
    bool StretchHeight = false;               // grows downwards to hold its lines
    bool Vertical = false;                    // reads from bottom to top
    QString DataField;                        // dataset field the data band shows in it

    // Picture objects: drawn into Rect keeping its proportions, or stretched.
    QImage Picture;
    bool KeepAspect = true;

    void MoveLeftBy(qreal dx) { Rect.translate(-dx, 0); }
};

enum class TReportBandKind { Title, MasterData, Summary };

class TReportBand
{
public:
    TReportBand(TReportBandKind kind, const QString& name, qreal height)
        : Kind(kind), Name(name), Height(height)
    {
    }

    TReportObject& AddText(const QString& name, const QRectF& rect, const QString& text, const QFont& font,
                           int flags = Qt::AlignLeft | Qt::AlignTop);
    TReportObject& AddPicture(const QString& name, const QRectF& rect);
    // The height the band takes with the texts as they are now.
    qreal LaidOutHeight() const;

    const TReportBandKind Kind;
    const QString Name;
    qreal Height;
    bool Visible = true;
    std::vector<std::unique_ptr<TReportObject>> Objects;
};

// The rows of the master-data band: First, then for each row the band's
// fields through GetValue, then Next, until Eof.
struct TReportDataSet
{
    std::function<void()> First;
    std::function<void()> Next;
    std::function<bool()> Eof;
    std::function<QVariant(const QString& field)> GetValue;
};

// One object as the last printing drew it.
struct TReportDrawnObject
{
    int Page = 0;
    QString Band;
    QString Name; // empty for unnamed objects
    QString Text;
    bool Picture = false;
    QRectF Rect; // on the page, in report pixels
    QFont Font;
    QColor Color;
    int Flags = 0; // alignment and wrapping the text was drawn with
};

class TReport
{
public:
    // A4 portrait in report pixels, and the margin around the bands.
    static constexpr qreal PageWidth = 794;
    static constexpr qreal PageHeight = 1123;
    static constexpr qreal Margin = 38;
    static constexpr qreal ContentWidth = PageWidth - 2 * Margin;

    TReportBand& AddBand(TReportBandKind kind, const QString& name, qreal height);
    // Objects and bands by name without regard to case; nullptr when none.
    TReportObject* FindObject(const QString& name) const;
    TReportBand* FindBand(const QString& name) const;

    // Draws the bands page by page: the title bands, a row of the data band
    // per dataset row, then the summary bands. Returns the pages drawn.
    int Print(QPagedPaintDevice& device);

    TReportDataSet DataSet;
    QString DocumentName;
    int HelpContext = 0;
    // What the last Print drew, in order.
    QList<TReportDrawnObject> Drawn;

private:
    void drawBand(QPainter& painter, const TReportBand& band, qreal top, int page);
    std::vector<std::unique_ptr<TReportBand>> bands_;
};

// Shows the report in the modal print preview, from which the user prints
// it. Tests replace it (ResetDataState puts the preview back).
extern std::function<void(TReport& report, QWidget* owner)> ReportPreview;
void ShowReportPrintPreview(TReport& report, QWidget* owner);
