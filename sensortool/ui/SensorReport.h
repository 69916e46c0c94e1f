#pragma once
// A small report document for the sensor tool's printouts: text lines,
// headings and rules flowing down A4 pages, pictures placed in millimetre
// rectangles, tables whose columns are given in percent of the text width,
// and a footer on every page. The document is kept as a list of steps and
// laid out again for every device it is drawn on (printer, PDF, preview).
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

// The maker's web address printed in report footers (set at build time).
QString SensorReportWebAddress();

class TSensorReport
{
public:
    TSensorReport();
    ~TSensorReport();
    TSensorReport(const TSensorReport&) = delete;
    TSensorReport& operator=(const TSensorReport&) = delete;

    QString Caption;

    void SetFont(const QString& family, qreal pointSize, bool bold = false);
    void SetAlignment(Qt::Alignment alignment);
    // The text in the current font, a little larger and bold.
    void DrawTitle(const QString& text);
    void DrawText(const QString& text);
    void NewLine(int count = 1);
    void DrawRule();
    void NewPage();
    // On the current page, in millimetres from its top left corner.
    void DrawPicture(const QImage& picture, const QRectF& millimetres);
    // From leftMm at the current position to rightInsetMm short of the
    // paper's right edge, down to as far above the paper's bottom edge as
    // the position lies below its top; the position moves below it.
    void DrawPictureAtPosition(const QImage& picture, qreal leftMm, qreal rightInsetMm);
    // Word wrap in the columns other than the last.
    void SetWordWrapLeftColumns(bool on);
    void AddColumns(const QList<qreal>& percents, Qt::Alignment alignment);
    // Repeated at the top of every page the table continues on.
    void AddColumnHeaders(const QStringList& headers);
    void DrawTextAcrossColumns(const QStringList& cells, const QColor& background);
    // A rule and these lines, the text starting at x millimetres from the
    // left margin (centred when x is negative), at the foot of every page.
    void SetFooter(const QStringList& lines, const QFont& font, qreal x);

    int PageCount() const;
    void Render(QPagedPaintDevice* device) const;
    bool ExportPdf(const QString& fileName, QString* error) const;

    struct Step;

private:
    int Layout(QPagedPaintDevice* device, QPainter* painter) const;
    std::vector<std::unique_ptr<Step>> steps_;
    QStringList footerLines_;
    QFont footerFont_;
    qreal footerX_ = -1;
};

// The report's preview: Print, PDF Export and Close only.
class TReportPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReportPreviewForm(std::shared_ptr<TSensorReport> report, QWidget* parent = nullptr);
    ~TReportPreviewForm() override;

    QPrintPreviewWidget* Preview = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PdfExportButton = nullptr;
    QPushButton* CloseButton = nullptr;

    void PrintReport();
    void ExportPdf();

private:
    std::shared_ptr<TSensorReport> report_;
    std::unique_ptr<QPrinter> printer_;
};

// Opens the preview without blocking; it frees itself when closed.
TReportPreviewForm* ShowReportPreview(std::shared_ptr<TSensorReport> report);
