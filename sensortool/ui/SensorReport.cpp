/*
 * Records a printable sensor report as an ordered list of steps and lays them out later on any
 * paged device. Each drawing or setting call only appends a step; Layout replays the steps through
 * a Layouter that tracks the cursor height, the current font, the alignment and the table columns,
 * and breaks pages with a footer. PageCount runs the same layout on a throwaway PDF writer without
 * a painter and only counts pages, Render paints onto a given device, and ExportPdf writes a PDF
 * through a save file. TReportPreviewForm shows the shared report in a print preview and offers
 * printing and PDF export.
 */
#include "sensortool/ui/SensorReport.h"

#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <numeric>
#include <utility>
#include <variant>

#ifndef SENTREL_HOMEPAGE_URL
#define SENTREL_HOMEPAGE_URL "https://www.zav.example"
#endif

QString SensorReportWebAddress()
{
    return QStringLiteral(SENTREL_HOMEPAGE_URL);
}

namespace {
// Margin on every side, in millimetres. The Layouter applies it itself, because PrepareDevice sets
// the device's own margins to zero.
constexpr qreal MarginMm = 15;
constexpr qreal CellPaddingMm = 1;

struct FontStep
{
    QFont Font;
};
struct AlignStep
{
    Qt::Alignment Alignment;
};
struct TitleStep
{
    QString Text;
};
struct TextStep
{
    QString Text;
};
struct NewLineStep
{
    int Count;
};
struct RuleStep
{
};
struct PageStep
{
};
struct PictureStep
{
    QImage Picture;
    QRectF Mm;
};
struct FlowPictureStep
{
    QImage Picture;
    qreal LeftMm;
    qreal RightInsetMm;
};
struct WrapStep
{
    bool On;
};
struct ColumnsStep
{
    QList<qreal> Percents;
    Qt::Alignment Alignment;
};
struct HeadersStep
{
    QStringList Headers;
};
struct RowStep
{
    QStringList Cells;
    QColor Background;
};
} // namespace

// One recorded call. The order of steps_ is the order in which Layout draws.
struct TSensorReport::Step
{
    std::variant<FontStep, AlignStep, TitleStep, TextStep, NewLineStep, RuleStep, PageStep, PictureStep,
                 FlowPictureStep, WrapStep, ColumnsStep, HeadersStep, RowStep>
        Data;
};

TSensorReport::TSensorReport()
{
    // Default footer font, used until SetFooter replaces it.
    footerFont_ = QFont(QStringLiteral("Helvetica"), 10);
}

TSensorReport::~TSensorReport() = default;

namespace {
// Wraps one step payload into a heap-allocated Step so that every public call appends in the same
// way.
template <class T> std::unique_ptr<TSensorReport::Step> MakeStep(T data)
{
    auto step = std::make_unique<TSensorReport::Step>();
    step->Data = std::move(data);
    return step;
}
} // namespace

// Takes effect for all following text, titles and table rows until the next font step.
void TSensorReport::SetFont(const QString& family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    steps_.push_back(MakeStep(FontStep{font}));
}

void TSensorReport::SetAlignment(Qt::Alignment alignment)
{
    steps_.push_back(MakeStep(AlignStep{alignment}));
}

// Drawn bold and 4 points larger than the font current at that point in the steps.
void TSensorReport::DrawTitle(const QString& text)
{
    steps_.push_back(MakeStep(TitleStep{text}));
}

void TSensorReport::DrawText(const QString& text)
{
    steps_.push_back(MakeStep(TextStep{text}));
}

// Adds count empty lines of the current font's height; zero or a negative count adds nothing.
void TSensorReport::NewLine(int count)
{
    steps_.push_back(MakeStep(NewLineStep{count}));
}

void TSensorReport::DrawRule()
{
    steps_.push_back(MakeStep(RuleStep{}));
}

void TSensorReport::NewPage()
{
    steps_.push_back(MakeStep(PageStep{}));
}

// Placed in millimetres from the page's top-left corner, ignoring the margin and the cursor; the
// cursor does not move.
void TSensorReport::DrawPicture(const QImage& picture, const QRectF& millimetres)
{
    steps_.push_back(MakeStep(PictureStep{picture, millimetres}));
}

// Fills the room from the current cursor height downwards; see FlowPicture for the extent.
void TSensorReport::DrawPictureAtPosition(const QImage& picture, qreal leftMm, qreal rightInsetMm)
{
    steps_.push_back(MakeStep(FlowPictureStep{picture, leftMm, rightInsetMm}));
}

void TSensorReport::SetWordWrapLeftColumns(bool on)
{
    steps_.push_back(MakeStep(WrapStep{on}));
}

// Starts a new table. Percents are shares of the printable width, and the headers of any earlier
// table are dropped.
void TSensorReport::AddColumns(const QList<qreal>& percents, Qt::Alignment alignment)
{
    steps_.push_back(MakeStep(ColumnsStep{percents, alignment}));
}

void TSensorReport::AddColumnHeaders(const QStringList& headers)
{
    steps_.push_back(MakeStep(HeadersStep{headers}));
}

void TSensorReport::DrawTextAcrossColumns(const QStringList& cells, const QColor& background)
{
    steps_.push_back(MakeStep(RowStep{cells, background}));
}

// Not a step: the footer holds for every page, wherever in the sequence this is called. A negative
// x centres the lines; otherwise x is a left offset in millimetres from the margin.
void TSensorReport::SetFooter(const QStringList& lines, const QFont& font, qreal x)
{
    footerLines_ = lines;
    footerFont_ = font;
    footerX_ = x;
}

namespace {
// Lays the steps out on one device; without a painter it only counts pages.
class Layouter
{
public:
    // Pixels per millimetre come from the vertical logical DPI; at 300 dpi that is about 11.81, so
    // the 15 mm margin is about 177 px.
    Layouter(QPagedPaintDevice* device, QPainter* painter) : device_(device), painter_(painter)
    {
        pxPerMm_ = device->logicalDpiY() / 25.4;
        left_ = Px(MarginMm);
        width_ = device->width() - 2 * left_;
        top_ = Px(MarginMm);
        y_ = top_;
        font_ = QFont(QStringLiteral("Helvetica"), 10);
    }

    qreal Px(qreal mm) const { return mm * pxPerMm_; }
    qreal LineHeight(const QFont& font) const { return QFontMetricsF(font, device_).height(); }

    void SetFooter(const QStringList& lines, const QFont& font, qreal x)
    {
        footerLines_ = lines;
        footerFont_ = font;
        footerX_ = x;
        // The footer takes 2 mm plus one line per footer line, and bottom_ is where body content
        // has to stop.
        const qreal footerHeight =
            footerLines_.isEmpty() ? 0 : Px(2) + footerLines_.size() * LineHeight(footerFont_);
        bottom_ = device_->height() - Px(MarginMm) - footerHeight;
    }

    void Room(qreal height, bool tableRow)
    {
        // Nothing is done if the item fits or the cursor is still at the page top. An item taller
        // than a whole page is therefore drawn anyway rather than breaking page after page.
        if (y_ + height <= bottom_ || y_ <= top_)
            return;
        BreakPage();
        // After a break inside a table, the header row is repeated first. DrawRow does not call
        // Room for headers, so this does not recurse.
        if (tableRow && !headers_.isEmpty())
            DrawRow(headers_, QColor(), true);
    }

    void BreakPage()
    {
        Footer();
        // The counting pass has no painter; it only increments pages_ and never asks the device
        // for a new page.
        if (painter_)
            device_->newPage();
        ++pages_;
        y_ = top_;
    }

    void Footer()
    {
        if (footerLines_.isEmpty() || !painter_)
            return;
        // A thin rule 1 mm below the body's bottom, then the lines start 1 mm under it.
        qreal y = bottom_ + Px(1);
        painter_->setPen(QPen(Qt::black, Px(0.2)));
        painter_->drawLine(QPointF(left_, y), QPointF(left_ + width_, y));
        y += Px(1);
        painter_->setFont(footerFont_);
        const qreal h = LineHeight(footerFont_);
        for (const QString& line : footerLines_) {
            const QRectF r =
                footerX_ < 0 ? QRectF(left_, y, width_, h) : QRectF(left_ + Px(footerX_), y, width_, h);
            painter_->drawText(r, footerX_ < 0 ? Qt::AlignHCenter : Qt::AlignLeft, line);
            y += h;
        }
    }

    void Text(const QString& text, const QFont& font)
    {
        const qreal h = LineHeight(font);
        Room(h, false);
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(Qt::black);
            painter_->drawText(QRectF(left_, y_, width_, h), int(align_ | Qt::AlignVCenter), text);
        }
        y_ += h;
    }

    void Rule()
    {
        Room(Px(1), false);
        if (painter_) {
            painter_->setPen(QPen(Qt::black, Px(0.3)));
            painter_->drawLine(QPointF(left_, y_ + Px(0.5)), QPointF(left_ + width_, y_ + Px(0.5)));
        }
        y_ += Px(1);
    }

    void Picture(const QImage& image, const QRectF& mm)
    {
        if (painter_ && !image.isNull())
            painter_->drawImage(QRectF(Px(mm.left()), Px(mm.top()), Px(mm.width()), Px(mm.height())), image);
    }

    void FlowPicture(const QImage& image, qreal leftMm, qreal rightInsetMm)
    {
        // The picture's bottom edge lies as far above the page's lower edge as the cursor lies
        // below its upper edge. For example, with a page height of 3508 px and y_ at 1000, it
        // spans 1000 to 2508. Once the cursor is past mid-page the rectangle is invalid, and
        // nothing is drawn and the cursor does not move.
        const qreal bottom = device_->height() - y_;
        const QRectF r(QPointF(Px(leftMm), y_), QPointF(device_->width() - Px(rightInsetMm), bottom));
        if (!r.isValid())
            return;
        if (painter_ && !image.isNull())
            painter_->drawImage(r, image);
        y_ = bottom;
    }

    // Only x positions and widths are meaningful; the row's y and height are applied by DrawRow.
    // The count is capped at the number of fitted widths.
    QList<QRectF> Cells(qsizetype count) const
    {
        QList<QRectF> cells;
        qreal x = left_;
        for (qsizetype i = 0; i < count && i < widths_.size(); ++i) {
            cells.append(QRectF(x, 0, widths_[i], 0));
            x += widths_[i];
        }
        return cells;
    }

    QFont TableFont(QFont font) const
    {
        // tableScale_ is set by FitColumns, so every row of one table shrinks by the same factor.
        font.setPointSizeF(font.pointSizeF() * tableScale_);
        return font;
    }

    // The columns take their share of the width, but each at least as much
    // as its widest text on this device: a column that needs more takes it
    // from free room, then from columns with room to spare. When even the
    // needs do not fit the width, the table's font is made smaller.
    void FitColumns(const QList<std::pair<QFont, QStringList>>& rows)
    {
        const qsizetype n = percents_.size();
        const qreal pad = Px(CellPaddingMm);
        // A cell's need is its widest text, plus padding on both sides, plus 0.5 mm. Rows with
        // fewer cells count as empty text for the missing columns.
        const auto needs = [&] {
            QList<qreal> need(n, 0);
            for (const auto& [font, texts] : rows) {
                const QFontMetricsF fm(TableFont(font), device_);
                for (qsizetype i = 0; i < n; ++i)
                    need[i] = qMax(need[i], fm.horizontalAdvance(texts.value(i)) + 2 * pad + Px(0.5));
            }
            return need;
        };
        const auto sum = [](const QList<qreal>& list) { return std::accumulate(list.begin(), list.end(), 0.0); };
        tableScale_ = 1;
        QList<qreal> need = needs();
        // Shrinks the table font until the needs fit, at most 20 times. Each try scales by the
        // width-to-need ratio, never below one half, minus 1% to land just under.
        for (int tries = 0; sum(need) > width_ && tries < 20; ++tries) {
            tableScale_ *= qMax(0.5, width_ / sum(need)) * 0.99;
            need = needs();
        }
        widths_.clear();
        for (qreal percent : percents_)
            widths_.append(width_ * percent / 100.0);
        qreal deficit = 0;
        qreal surplus = 0;
        // Columns below their need are raised to it, and the extra total becomes the deficit. The
        // other columns add their spare width to the surplus.
        for (qsizetype i = 0; i < n; ++i) {
            if (widths_[i] < need[i]) {
                deficit += need[i] - widths_[i];
                widths_[i] = need[i];
            } else {
                surplus += widths_[i] - need[i];
            }
        }
        // Free room is the width left unassigned when the percents sum to less than 100; it covers
        // the deficit first.
        const qreal free = qMax(0.0, width_ - sum(widths_) + deficit);
        deficit = qMax(0.0, deficit - free);
        if (deficit <= 0 || surplus <= 0)
            return;
        // Each roomy column gives up the same fraction of its spare width. Example: width 1000,
        // percents 50/50, needs 700 and 200 give widths 700 and 500, a deficit of 200, a surplus
        // of 300 and a share of 2/3, so the second column becomes 300 and the total is 1000.
        const qreal share = qMin(1.0, deficit / surplus);
        for (qsizetype i = 0; i < n; ++i)
            if (widths_[i] > need[i])
                widths_[i] -= (widths_[i] - need[i]) * share;
    }

    void DrawRow(const QStringList& texts, const QColor& background, bool header)
    {
        QFont font = TableFont(font_);
        font.setBold(header);
        const QFontMetricsF fm(font, device_);
        QList<QRectF> cells = Cells(percents_.size());
        const qreal pad = Px(CellPaddingMm);
        qreal height = fm.height();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Wrapping, when switched on, applies to all columns except the last, which stays on
            // one line.
            const bool wrap = wrap_ && i < cells.size() - 1;
            const QString text = texts.value(i);
            if (wrap)
                height = qMax(height, fm.boundingRect(QRectF(0, 0, cells[i].width() - 2 * pad, 1e6),
                                                      int(Qt::TextWordWrap), text)
                                          .height());
        }
        height += 2 * pad;
        // Header rows skip Room. The HeadersStep reserves space for them, and Room itself draws
        // them after a break.
        if (!header)
            Room(height, true);
        if (painter_) {
            painter_->setFont(font);
            // An invalid colour, as passed for headers, means no fill.
            if (background.isValid())
                painter_->fillRect(QRectF(left_, y_, width_, height), background);
            painter_->setPen(Qt::black);
            for (qsizetype i = 0; i < cells.size(); ++i) {
                const QRectF r(cells[i].left() + pad, y_ + pad, cells[i].width() - 2 * pad, height - 2 * pad);
                const bool wrap = wrap_ && i < cells.size() - 1;
                painter_->drawText(r, int(columnAlign_ | Qt::AlignVCenter | (wrap ? Qt::TextWordWrap : 0)),
                                   texts.value(i));
            }
            if (header) {
                painter_->setPen(QPen(Qt::black, Px(0.2)));
                painter_->drawLine(QPointF(left_, y_ + height), QPointF(left_ + width_, y_ + height));
            }
        }
        y_ += height;
    }

    // Draws the footer of the last page. pages_ starts at 1, so an empty report counts one page.
    int Finish()
    {
        Footer();
        return pages_;
    }

    QPagedPaintDevice* device_;
    QPainter* painter_;
    qreal pxPerMm_ = 1;
    qreal left_ = 0, width_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
    QFont font_;
    Qt::Alignment align_ = Qt::AlignLeft;
    Qt::Alignment columnAlign_ = Qt::AlignLeft;
    bool wrap_ = false;
    QList<qreal> percents_;
    QList<qreal> widths_;
    qreal tableScale_ = 1;
    QStringList headers_;
    QStringList footerLines_;
    QFont footerFont_;
    qreal footerX_ = -1;
    int pages_ = 1;
};

// Merges the lambdas below into one visitor for std::visit.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// A4 portrait with zero device margins, so the Layouter's own millimetre margins are the only
// ones.
void PrepareDevice(QPagedPaintDevice* device)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(0, 0, 0, 0));
}
} // namespace

int TSensorReport::Layout(QPagedPaintDevice* device, QPainter* painter) const
{
    Layouter l(device, painter);
    l.SetFooter(footerLines_, footerFont_, footerX_);
    // The texts of the table that a columns step begins, each with the font
    // it is drawn in.
    const auto tableTexts = [this](size_t from, QFont font) {
        QList<std::pair<QFont, QStringList>> rows;
        for (size_t k = from + 1; k < steps_.size(); ++k) {
            const auto& data = steps_[k]->Data;
            if (std::holds_alternative<ColumnsStep>(data))
                break;
            if (const auto* f = std::get_if<FontStep>(&data)) {
                font = f->Font;
            } else if (const auto* h = std::get_if<HeadersStep>(&data)) {
                QFont bold = font;
                bold.setBold(true);
                rows.append({bold, h->Headers});
            } else if (const auto* r = std::get_if<RowStep>(&data)) {
                rows.append({font, r->Cells});
            }
        }
        return rows;
    };
    for (size_t index = 0; index < steps_.size(); ++index) {
        const auto& step = steps_[index];
        std::visit(Overloaded{
                       [&](const FontStep& s) { l.font_ = s.Font; },
                       [&](const AlignStep& s) { l.align_ = s.Alignment; },
                       [&](const TitleStep& s) {
                           QFont f = l.font_;
                           f.setBold(true);
                           f.setPointSizeF(f.pointSizeF() + 4);
                           l.Text(s.Text, f);
                       },
                       [&](const TextStep& s) { l.Text(s.Text, l.font_); },
                       [&](const NewLineStep& s) {
                           for (int i = 0; i < s.Count; ++i)
                               l.Text(QString(), l.font_);
                       },
                       [&](const RuleStep&) { l.Rule(); },
                       [&](const PageStep&) { l.BreakPage(); },
                       [&](const PictureStep& s) { l.Picture(s.Picture, s.Mm); },
                       [&](const FlowPictureStep& s) { l.FlowPicture(s.Picture, s.LeftMm, s.RightInsetMm); },
                       [&](const WrapStep& s) { l.wrap_ = s.On; },
                       [&](const ColumnsStep& s) {
                           l.percents_ = s.Percents;
                           l.columnAlign_ = s.Alignment;
                           l.headers_.clear();
                           // The columns are fitted before any row of the table is drawn, using
                           // the font current at the columns step.
                           l.FitColumns(tableTexts(index, l.font_));
                       },
                       [&](const HeadersStep& s) {
                           l.headers_ = s.Headers;
                           // Reserves two lines so that a header is not left alone at the bottom
                           // of a page.
                           l.Room(2 * l.LineHeight(l.font_), false);
                           l.DrawRow(s.Headers, QColor(), true);
                       },
                       [&](const RowStep& s) { l.DrawRow(s.Cells, s.Background, false); },
                   },
                   step->Data);
    }
    return l.Finish();
}

int TSensorReport::PageCount() const
{
    // The PDF goes into a memory buffer that is thrown away; only the page count returned by the
    // painter-less layout is used.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The same resolution that ExportPdf uses, so the count is taken on a device of the same size
    // in pixels.
    writer.setResolution(300);
    PrepareDevice(&writer);
    return Layout(&writer, nullptr);
}

void TSensorReport::Render(QPagedPaintDevice* device) const
{
    PrepareDevice(device);
    QPainter painter(device);
    Layout(device, &painter);
}

bool TSensorReport::ExportPdf(const QString& fileName, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit. Both failure
    // paths fill error only when a pointer is given.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(Caption);
        writer.setCreator(QStringLiteral("Sentrel"));
        Render(&writer);
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

TReportPreviewForm::TReportPreviewForm(std::shared_ptr<TSensorReport> report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("ReportPreviewForm"));
    setWindowTitle(report_->Caption);
    resize(700, 800);
    auto* layout = new QVBoxLayout(this);
    Preview = new QPrintPreviewWidget(printer_.get(), this);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The preview redraws by rendering the whole report into the printer it supplies whenever it
    // asks.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { report_->Render(printer); });
    layout->addWidget(Preview, 1);
    auto* buttons = new QHBoxLayout;
    PrintButton = new QPushButton(QStringLiteral("Print"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PdfExportButton = new QPushButton(QStringLiteral("PDF Export"), this);
    PdfExportButton->setObjectName(QStringLiteral("PdfExportButton"));
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addStretch();
    for (QPushButton* b : {PrintButton, PdfExportButton, CloseButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The three buttons are added after a stretch, so they sit at the right edge of the button
    // row.
    connect(PrintButton, &QPushButton::clicked, this, &TReportPreviewForm::PrintReport);
    connect(PdfExportButton, &QPushButton::clicked, this, &TReportPreviewForm::ExportPdf);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

TReportPreviewForm::~TReportPreviewForm() = default;

void TReportPreviewForm::PrintReport()
{
    // Uses the same printer object as the preview, and renders only when the dialog is accepted.
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        report_->Render(printer_.get());
}

void TReportPreviewForm::ExportPdf()
{
    // The suggested name is the current directory plus the report caption with ".pdf"; an empty
    // result ends without exporting.
    const QString fileName = DialogService().SaveFileName(
        QStringLiteral("PDF Export"), QDir::currentPath() + u'/' + report_->Caption + QStringLiteral(".pdf"),
        QStringLiteral("PDF files (*.pdf)"));
    if (fileName.isEmpty())
        return;
    QString error;
    if (!report_->ExportPdf(fileName, &error))
        ShowExportFailed(fileName, error);
}

// The form has no parent and deletes itself when closed, so the returned pointer must not be used
// after that. The shared pointer keeps the report alive for as long as the form exists.
TReportPreviewForm* ShowReportPreview(std::shared_ptr<TSensorReport> report)
{
    auto* form = new TReportPreviewForm(std::move(report));
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}
