/*
 * Lays out and draws reports. Bands stack top to bottom on A4 portrait pages measured in report
 * pixels, and the painter is scaled so that the page fits the device. Print places the title bands
 * first. It then places the master-data band once per dataset row, after copying each object's
 * DataField value into its text. The summary bands come last. A band that would cross the bottom
 * margin starts a new page unless it is the first band on its page. Growing texts widen their band
 * through LaidOutRect and LaidOutHeight, and every object drawn is recorded in Drawn.
 */
#include "data/Report.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Report pixels per point.
constexpr qreal PixelsPerPoint = 96.0 / 72.0;
// Room below the last line of a text that grew.
constexpr qreal StretchGap = 2;

// A wrapped text breaks inside a word only where the word alone is wider
// than its object: every line stays within the object's width.
int TextFlags(const TReportObject& o)
{
    // Without word wrap the flags pass through unchanged.
    if (!(o.Flags & Qt::TextWordWrap))
        return o.Flags;
    const QFontMetricsF metrics(o.Font);
    // A vertical text is drawn rotated, so its lines run along the rectangle's height.
    const qreal width = o.Vertical ? o.Rect.height() : o.Rect.width();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // One overlong word switches the whole text to wrap-anywhere. For example, an 80-pixel word in
    // a 60-pixel-wide object would otherwise overflow the object sideways.
    for (const QString& word : o.Text.split(blanks, Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > width)
            return (o.Flags & ~Qt::TextWordWrap) | Qt::TextWrapAnywhere;
    return o.Flags;
}

qreal TextHeight(const TReportObject& o)
{
    const QFontMetricsF metrics(o.Font);
    const qreal width = o.Vertical ? o.Rect.height() : o.Rect.width();
    // The box is given an effectively unlimited height, so the measured height is that of all
    // wrapped lines. It uses the same flags as drawing, so the measured height matches what is
    // drawn.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), TextFlags(o), o.Text).height();
}

// The object's place with a growing text's height.
QRectF LaidOutRect(const TReportObject& o)
{
    QRectF r = o.Rect;
    // Only horizontal stretching texts grow, and a text never shrinks below its designed height.
    if (o.ObjectKind == TReportObject::Kind::Text && o.StretchHeight && !o.Vertical)
        r.setHeight(std::max(r.height(), TextHeight(o)));
    return r;
}

QPageLayout A4Portrait()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

// Defaults to the real print preview; assigning another callable replaces what showing a report
// does.
std::function<void(TReport& report, QWidget* owner)> ReportPreview = ShowReportPrintPreview;

QFont ReportFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Rounded to whole pixels, at least 1. For example, 9 points gives 12 pixels.
    font.setPixelSize(std::max(1, qRound(points * PixelsPerPoint)));
    font.setBold(bold);
    return font;
}

TReportObject& TReportBand::AddText(const QString& name, const QRectF& rect, const QString& text,
                                    const QFont& font, int flags)
{
    Objects.push_back(std::make_unique<TReportObject>(TReportObject::Kind::Text, name, rect));
    TReportObject& o = *Objects.back();
    o.Text = text;
    o.Font = font;
    o.Flags = flags;
    return o;
}

TReportObject& TReportBand::AddPicture(const QString& name, const QRectF& rect)
{
    Objects.push_back(std::make_unique<TReportObject>(TReportObject::Kind::Picture, name, rect));
    return *Objects.back();
}

qreal TReportBand::LaidOutHeight() const
{
    qreal height = Height;
    for (const auto& o : Objects)
        if (o->Visible && o->StretchHeight)
            height = std::max(height, LaidOutRect(*o).bottom() + StretchGap);
    return height;
}

TReportBand& TReport::AddBand(TReportBandKind kind, const QString& name, qreal height)
{
    bands_.push_back(std::make_unique<TReportBand>(kind, name, height));
    return *bands_.back();
}

TReportObject* TReport::FindObject(const QString& name) const
{
    for (const auto& band : bands_)
        for (const auto& o : band->Objects)
            if (!o->Name.isEmpty() && o->Name.compare(name, Qt::CaseInsensitive) == 0)
                return o.get();
    return nullptr;
}

TReportBand* TReport::FindBand(const QString& name) const
{
    for (const auto& band : bands_)
        if (band->Name.compare(name, Qt::CaseInsensitive) == 0)
            return band.get();
    return nullptr;
}

void TReport::drawBand(QPainter& painter, const TReportBand& band, qreal top, int page)
{
    for (const auto& o : band.Objects) {
        if (!o->Visible)
            continue;
        // Band-relative coordinates become page coordinates: the left margin and the band's top.
        const QRectF r = LaidOutRect(*o).translated(Margin, top);
        const int flags = o->ObjectKind == TReportObject::Kind::Text ? TextFlags(*o) : 0;
        TReportDrawnObject drawn{
            page, band.Name, o->Name,  o->Text, o->ObjectKind == TReportObject::Kind::Picture,
            r,    o->Font,   o->Color, flags};
        if (o->ObjectKind == TReportObject::Kind::Picture) {
            // A null picture is neither drawn nor recorded in Drawn.
            if (o->Picture.isNull())
                continue;
            QRectF target = r;
            if (o->KeepAspect) {
                // The scaled picture fits inside the rectangle and is anchored at its top-left
                // corner, not centred.
                const QSizeF size = QSizeF(o->Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.topLeft(), size);
            }
            painter.drawImage(target, o->Picture);
        } else {
            painter.setFont(o->Font);
            painter.setPen(o->Color);
            if (o->Vertical) {
                painter.save();
                // The origin moves to the bottom-left corner and rotates by -90 degrees, so x runs
                // upward; the text rectangle therefore swaps width and height.
                painter.translate(r.left(), r.bottom());
                painter.rotate(-90);
                painter.drawText(QRectF(0, 0, r.height(), r.width()), flags, o->Text);
                painter.restore();
            } else {
                painter.drawText(r, flags, o->Text);
            }
        }
        Drawn.append(drawn);
    }
}

int TReport::Print(QPagedPaintDevice& device)
{
    Drawn.clear();
    device.setPageLayout(A4Portrait());
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // Whatever the device's resolution and unprintable border: the page fits.
    const qreal scale = std::min(device.width() / PageWidth, device.height() / PageHeight);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    int page = 1;
    qreal y = Margin;
    const auto place = [&](const TReportBand& band) {
        if (!band.Visible)
            return;
        const qreal height = band.LaidOutHeight();
        // The y > Margin test lets a band taller than the page go first on a fresh page and
        // overflow, instead of opening empty pages.
        if (y + height > PageHeight - Margin && y > Margin) {
            device.newPage();
            ++page;
            y = Margin;
        }
        drawBand(painter, band, y, page);
        y += height;
    };
    for (const auto& band : bands_)
        if (band->Kind == TReportBandKind::Title)
            place(*band);
    for (const auto& band : bands_) {
        // Unless all four dataset callbacks are set, the data band is skipped entirely.
        if (band->Kind != TReportBandKind::MasterData || !band->Visible || !DataSet.First || !DataSet.Eof ||
            !DataSet.Next || !DataSet.GetValue)
            continue;
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            for (const auto& o : band->Objects)
                if (!o->DataField.isEmpty())
                    o->Text = DataSet.GetValue(o->DataField).toString();
            place(*band);
        }
    }
    for (const auto& band : bands_)
        if (band->Kind == TReportBandKind::Summary)
            place(*band);
    painter.end();
    // The number of pages, or 0 when the painter could not begin on the device.
    return page;
}

void ShowReportPrintPreview(TReport& report, QWidget* owner)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.DocumentName);
    printer.setPageLayout(A4Portrait());
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setProperty("HelpContext", report.HelpContext);
    // Each repaint request prints the whole report again into the preview's printer, and Drawn is
    // refilled each time.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) { report.Print(*p); });
    dialog.exec();
}
