/*
 * Builds a standalone window that turns semicolon-separated row text into a grid, saves that text
 * as a UTF-16 CSV file and hands a report built from the grid to a preview. FillTable keeps the
 * raw text in RowsText and fills the grid while a progress bar counts the rows, then FormResize
 * sizes the columns and places the buttons. SaveClick writes RowsText, not the grid, while
 * BuildReport reads the grid and its headers. The title_ set by SetTableTitle feeds the caption,
 * the proposed file name and the report title, so it should be set before filling, saving or
 * printing. Closing clears RowsText and runs the notice given to SetTableClosedNotice.
 */
#include "sensortool/ui/ValueTableForm.h"

#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/SensorReport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Text numbers passed to GetLanguageText for the window caption, the three fixed headers, the
// header of any extra value column and the report caption.
constexpr int TableText = 965;
constexpr int IndexText = 966;
constexpr int DateText = 939;
constexpr int TimeText = 967;
constexpr int ValueText = 940;
constexpr int SummaryText = 1000;
const QColor Silver(192, 192, 192);

// CR LF becomes LF before splitting, so "a;b\r\nc;d\r\n" gives ["a;b", "c;d"]. Only the empty
// piece after the final break is dropped, so blank lines in the middle stay as empty rows, and an
// empty text gives an empty list.
QStringList RowLines(const QString& rowsText)
{
    QStringList lines = QString(rowsText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

// Qt::Window makes this a top-level window even when a parent is given. WA_DeleteOnClose deletes
// the object once a close is accepted, so callers must not keep the pointer past the closed
// notice.
TValueTableForm::TValueTableForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ValueTableForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TitlePanel = new QFrame(this);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setFixedHeight(41);
    TitlePanel->setAutoFillBackground(true);
    TitlePanel->setPalette(QPalette(Qt::white));
    auto* titleLayout = new QHBoxLayout(TitlePanel);
    TitleLabel = new QLabel(TitlePanel);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(TitleLabel);
    layout->addWidget(TitlePanel);

    // The grid takes all spare height (stretch 1), while the title strip and the lower panel keep
    // fixed heights of 41 and 70 pixels.
    ValueGrid = new QTableWidget(this);
    ValueGrid->setObjectName(QStringLiteral("ValueGrid"));
    ValueGrid->setFrameShape(QFrame::NoFrame);
    ValueGrid->verticalHeader()->hide();
    ValueGrid->verticalHeader()->setDefaultSectionSize(16);
    ValueGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueGrid->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: rgb(192,192,192); }"));
    layout->addWidget(ValueGrid, 1);

    LoadingLabel = new QLabel(QStringLiteral("LOADING"), this);
    LoadingLabel->setObjectName(QStringLiteral("LoadingLabel"));
    QFont bold = LoadingLabel->font();
    bold.setBold(true);
    bold.setPixelSize(29);
    LoadingLabel->setFont(bold);
    LoadingLabel->setAlignment(Qt::AlignCenter);
    LoadingLabel->hide();
    layout->addWidget(LoadingLabel);

    LowerPanel = new QFrame(this);
    LowerPanel->setObjectName(QStringLiteral("LowerPanel"));
    LowerPanel->setFixedHeight(70);
    LowerPanel->setAutoFillBackground(true);
    LowerPanel->setPalette(QPalette(Qt::white));
    // The buttons and the progress bar sit in the panel without a layout; FormResize positions
    // them by hand on every resize.
    Save = new QPushButton(QStringLiteral("Save"), LowerPanel);
    Save->setObjectName(QStringLiteral("Save"));
    PrintPDFButton = new QPushButton(QStringLiteral("PDF"), LowerPanel);
    PrintPDFButton->setObjectName(QStringLiteral("PrintPDFButton"));
    LoadingProgressbar = new QProgressBar(LowerPanel);
    LoadingProgressbar->setObjectName(QStringLiteral("LoadingProgressbar"));
    LoadingProgressbar->setTextVisible(false);
    LoadingProgressbar->hide();
    layout->addWidget(LowerPanel);

    connect(Save, &QPushButton::clicked, this, &TValueTableForm::SaveClick);
    connect(PrintPDFButton, &QPushButton::clicked, this, &TValueTableForm::PrintTable);
}

TValueTableForm::~TValueTableForm() = default;

void TValueTableForm::SetTableTitle(const QString& title)
{
    title_ = title;
    TitleLabel->setText(title);
    // The caption is the language text, a space and the title. The label gets the bare title,
    // which FillTable overwrites with LOADING and restores from title_.
    setWindowTitle(GetLanguageText(TableText) + u' ' + title);
}

// The headers start with the three fixed texts, followed by columnNames split on ';', so "T1;T2"
// gives five columns. clear() drops both the items and the header labels, and setRowCount(0) drops
// the rows, so a second call starts from an empty grid.
void TValueTableForm::FillTable(const QString& rowsText, const QString& columnNames)
{
    RowsText = rowsText;
    QStringList headers = {GetLanguageText(IndexText), GetLanguageText(DateText), GetLanguageText(TimeText)};
    if (!columnNames.isEmpty())
        headers += columnNames.split(u';');
    ValueGrid->clear();
    ValueGrid->setRowCount(0);
    ValueGrid->setColumnCount(int(headers.size()));

    const QStringList lines = RowLines(rowsText);
    TitleLabel->setText(QStringLiteral("LOADING"));
    LoadingLabel->show();
    LoadingProgressbar->setMaximum(int(lines.size()));
    LoadingProgressbar->setValue(0);
    LoadingProgressbar->show();
    // The grid stays hidden while it fills. processEvents after each row lets the progress bar
    // repaint between rows.
    ValueGrid->hide();
    for (const QString& line : lines) {
        const QStringList fields = line.split(u';');
        const int row = ValueGrid->rowCount();
        ValueGrid->insertRow(row);
        // A row with more fields than there are columns widens the grid. For example, five headers
        // and a seven-field row give seven columns, and the loop at 245 names the two extra
        // columns with the ValueText header.
        if (fields.size() > ValueGrid->columnCount())
            ValueGrid->setColumnCount(int(fields.size()));
        // Grid row row + 1 (the header is row 0): odd rows white, even silver.
        const QColor background = (row + 1) % 2 ? QColor(Qt::white) : Silver;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            auto* item = new QTableWidgetItem(fields[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(background);
            item->setForeground(Qt::black);
            ValueGrid->setItem(row, int(c), item);
        }
        LoadingProgressbar->setValue(LoadingProgressbar->value() + 1);
        QCoreApplication::processEvents();
    }
    // This also covers an empty columnNames: rows of four fields get index, date and time headers
    // plus one ValueText header.
    while (headers.size() < ValueGrid->columnCount())
        headers.append(GetLanguageText(ValueText));
    ValueGrid->setHorizontalHeaderLabels(headers);
    LoadingLabel->hide();
    ValueGrid->show();
    resize(width() - 1, height());
    // Sizes the columns to the new content once the grid is visible again.
    FormResize();
    TitleLabel->setText(title_);
    LoadingProgressbar->hide();
}

// A column without a header item yields an empty string, so the list always has columnCount
// entries. FormResize relies on this when it indexes headers[c].
QStringList TValueTableForm::HeaderTexts() const
{
    QStringList headers;
    for (int c = 0; c < ValueGrid->columnCount(); ++c) {
        const QTableWidgetItem* item = ValueGrid->horizontalHeaderItem(c);
        headers.append(item ? item->text() : QString());
    }
    return headers;
}

// Each column is made as wide as its widest header or cell text in the grid font, plus 20 pixels.
// needed adds these widths to 35. For example, a 400-pixel window with five columns of 50 each
// gives needed 285, and each column gets round(115 / 5) - 2 = 21 more pixels, ending at 71. If the
// window is too narrow, it is widened to needed instead. Widths stay untouched when no header or
// cell has text.
void TValueTableForm::FormResize()
{
    const int columns = ValueGrid->columnCount();
    if (columns > 0) {
        const QFontMetrics fm(ValueGrid->font());
        QList<int> widths;
        bool anyText = false;
        int needed = 35;
        const QStringList headers = HeaderTexts();
        for (int c = 0; c < columns; ++c) {
            int w = headers[c].isEmpty() ? 0 : fm.horizontalAdvance(headers[c]);
            anyText = anyText || !headers[c].isEmpty();
            for (int r = 0; r < ValueGrid->rowCount(); ++r) {
                if (const QTableWidgetItem* item = ValueGrid->item(r, c)) {
                    w = qMax(w, fm.horizontalAdvance(item->text()));
                    anyText = anyText || !item->text().isEmpty();
                }
            }
            widths.append(w + 20);
            needed += w + 20;
        }
        if (anyText) {
            if (needed >= width()) {
                resize(needed, height());
            } else {
                const int extra = qRound(double(width() - needed) / columns) - 2;
                for (int& w : widths)
                    w += extra;
            }
            for (int c = 0; c < columns; ++c)
                ValueGrid->setColumnWidth(c, widths[c]);
        }
    }
    // Save is centred at one eighth and PDF at three quarters of the panel width, both centred
    // vertically. With a 400-pixel panel, quarter is 100, so Save's centre lands at 50 and PDF's
    // centre at 300.
    const int quarter = qRound(LowerPanel->width() / 4.0);
    const int top = (LowerPanel->height() - Save->height()) / 2;
    Save->move(quarter / 2 - qRound(Save->width() / 2.0), top);
    PrintPDFButton->move(3 * quarter - qRound(PrintPDFButton->width() / 2.0), top);
    // The progress bar is a 16-pixel strip along the bottom edge of the lower panel.
    LoadingProgressbar->setGeometry(0, LowerPanel->height() - 16, LowerPanel->width(), 16);
}

void TValueTableForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Both buttons stay disabled until the method ends, so no second save or print can start while the
// dialog is open.
void TValueTableForm::SaveClick()
{
    Save->setEnabled(false);
    PrintPDFButton->setEnabled(false);
    // The proposed name joins the current directory, the title and a yyyyMMdd_hhmmss stamp with a
    // .csv suffix.
    const QString proposed = QDir::currentPath() + u'/' + title_ + u'_' +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")) +
                             QStringLiteral(".csv");
    QString fileName =
        DialogService().SaveFileName(QString(), proposed, QStringLiteral("*.csv (*.csv *.CSV)"));
    // An empty answer means the dialog was cancelled, and nothing is written. A name without a
    // suffix gets ".CSV" appended.
    if (!fileName.isEmpty()) {
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".CSV");
        QString text;
        // Passing the text through RowLines again ends every line with CR LF, including the last
        // one.
        for (const QString& line : RowLines(RowsText))
            text += line + QStringLiteral("\r\n");
        // The output is the UTF-16 little-endian byte-order mark FF FE, followed by the raw UTF-16
        // code units of the text, two bytes each.
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any existing file as it was. After a successful save, the current directory
        // moves to the file's folder, so the next proposal starts there.
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
            QDir::setCurrent(QFileInfo(fileName).absolutePath());
        else
            ShowExportFailed(fileName, file.errorString());
    }
    Save->setEnabled(true);
    PrintPDFButton->setEnabled(true);
}

// The report has a caption, a 12-point Helvetica centred title, blank lines, a rule and then the
// grid, with the left columns word-wrapped.
std::shared_ptr<TSensorReport> TValueTableForm::BuildReport() const
{
    auto report = std::make_shared<TSensorReport>();
    report->Caption = GetLanguageText(SummaryText);
    report->SetFont(QStringLiteral("Helvetica"), 12);
    report->SetAlignment(Qt::AlignHCenter);
    report->DrawTitle(title_);
    report->NewLine(2);
    report->DrawRule();
    report->NewLine(2);
    report->SetWordWrapLeftColumns(true);
    const int columns = ValueGrid->columnCount();
    // Fewer than one value column gives no table at all.
    if (columns > 3) {
        // Index, date and time get 8, 12 and 12 percent of the width. The remaining 68 percent is
        // shared evenly among the value columns, so seven columns give four value columns of
        // round(17) = 17 percent each.
        QList<qreal> percents = {8, 12, 12};
        for (int c = 3; c < columns; ++c)
            percents.append(qRound(68.0 / (columns - 3)));
        report->AddColumns(percents, Qt::AlignHCenter);
        report->AddColumnHeaders(HeaderTexts());
        for (int r = 0; r < ValueGrid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) {
                const QTableWidgetItem* item = ValueGrid->item(r, c);
                cells.append(item ? item->text() : QString());
            }
            // Report rows start silver at row 0 and then alternate with white.
            report->DrawTextAcrossColumns(cells, r % 2 == 0 ? Silver : QColor(Qt::white));
        }
    }
    report->SetFooter({SensorReportWebAddress()}, QFont(QStringLiteral("Helvetica"), 10), 100);
    return report;
}

void TValueTableForm::PrintTable()
{
    // A new report is built from the current grid on each click and handed to ShowReportPreview.
    ShowReportPreview(BuildReport());
}

// over is dereferenced, so it must not be null. The window is created without a parent, and moving
// its top-left corner 200 pixels up and left of the centre centres the 400 x 400 window on over's
// top-level window.
TValueTableForm* OpenValueTableWindow(const QWidget* over, const QString& title, std::function<void()> closed)
{
    auto* table = new TValueTableForm;
    table->resize(400, 400);
    table->move(over->window()->geometry().center() - QPoint(200, 200));
    table->SetTableTitle(title);
    table->SetTableClosedNotice(std::move(closed));
    table->show();
    return table;
}

// RowsText is cleared before the notice runs. The notice runs on each close event that reaches
// this handler.
void TValueTableForm::closeEvent(QCloseEvent* event)
{
    RowsText.clear();
    if (onTableClosed_)
        onTableClosed_();
    QWidget::closeEvent(event);
}
