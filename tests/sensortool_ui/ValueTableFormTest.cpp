// The value table window: filling, the CSV save and the report with its PDF
// export from the preview.
#include "sensortool/ui/ValueTableForm.h"
#include "sensortool/ui/SensorReport.h"
#include "support/QueuedDialogService.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

#include <cmath>

namespace {
// Three lines of index;date;time;value ending in CR LF. They are both the table input and the text
// the CSV save is expected to write.
const QString ThreeRows = QStringLiteral("0;01.05.2024;12:30:05;+1.5\r\n"
                                         "1;01.05.2024;12:31:05;+2.5\r\n"
                                         "2;01.05.2024;12:32:05;+3.5\r\n");

// form_ is a QPointer, so it turns null once the form is deleted. This is what lets
// CloseNoticeRunsOnce check that the form was freed.
class ValueTable : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        form_ = new TValueTableForm;
        form_->SetTableTitle(QStringLiteral("T"));
    }
    void TearDown() override
    {
        // After the form has deleted itself, data() is null and the delete does nothing.
        delete form_.data();
        SensorToolEnglishTest::TearDown();
    }

    // The text of the first page of a PDF, through poppler's pdftotext.
    static QString FirstPageText(const QString& pdf)
    {
        // The arguments ask for page 1 to page 1, written to standard output ("-"). The call waits
        // up to 30 seconds, and the text is empty if the tool fails.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The words of a PDF with their boxes, through poppler's pdftotext.
    struct TPdfWord
    {
        QString Text;
        double Left = 0, Right = 0, Top = 0, Bottom = 0;
    };
    static QList<TPdfWord> PdfWords(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        QList<TPdfWord> words;
        // The captures are xMin, yMin, xMax, yMax and the word. They are stored as Left = xMin,
        // Right = xMax, Top = yMin and Bottom = yMax, which is why the capture order in append is
        // 5, 1, 3, 2, 4.
        static const QRegularExpression word(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (auto it = word.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            words.append({m.captured(5), m.captured(1).toDouble(), m.captured(3).toDouble(),
                          m.captured(2).toDouble(), m.captured(4).toDouble()});
        }
        return words;
    }

    // The first page as poppler draws it, at PageDpi.
    static constexpr int PageDpi = 144;
    // With -singlefile, pdftoppm writes exactly one file, the base name plus ".png", in the test's
    // temporary folder.
    QImage FirstPageImage(const QString& pdf) const
    {
        const QString base = dir_.file(QStringLiteral("page"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(PageDpi),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"),
                                             QStringLiteral("-png"), pdf, base});
        p.waitForFinished(30000);
        return QImage(base + QStringLiteral(".png"));
    }
    // Whether dark pixels lie in the box (in points) of the page image.
    static bool InkIn(const QImage& page, double left, double right, double top, double bottom)
    {
        // Points become pixels at 144/72 = 2, so a box from 10 to 20 pt covers pixels 20 to 39.
        // Rounding the start up and the end down keeps the scan inside the box, and a gray level
        // below 110 counts as ink.
        const double scale = PageDpi / 72.0;
        for (int y = int(std::ceil(top * scale)); y < int(bottom * scale) && y < page.height(); ++y)
            for (int x = int(std::ceil(left * scale)); x < int(right * scale) && x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 110)
                    return true;
        return false;
    }

    // File dialogs take their answers from FileAnswers in queue order, and FileStarts records the
    // folder or path each dialog started at.
    TQueuedDialogService dialogs_;
    TestTempDir dir_;
    QPointer<TValueTableForm> form_;
};
} // namespace

TEST_F(ValueTable, FillsOneRowPerLineUnderItsHeaders)
{
    // The window title is "Table " followed by the title set in SetUp.
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Table T"));
    form_->FillTable(ThreeRows, QStringLiteral("T"));
    // The fixed columns come first, and the channel name heads the value column.
    EXPECT_EQ(form_->HeaderTexts(), (QStringList{"Index", "Date", "Time", "T"}));
    ASSERT_EQ(form_->ValueGrid->rowCount(), 3);
    EXPECT_EQ(form_->ValueGrid->item(2, 3)->text(), QStringLiteral("+3.5"));
    EXPECT_EQ(form_->TitleLabel->text(), QStringLiteral("T"));
    EXPECT_FALSE(form_->LoadingProgressbar->isVisible());
    // After filling, the progress bar is hidden and its value equals the number of rows read.
    EXPECT_EQ(form_->LoadingProgressbar->value(), 3);
    // The first data row (grid row 1) is white, the next silver.
    EXPECT_EQ(form_->ValueGrid->item(0, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(form_->ValueGrid->item(1, 0)->background().color(), QColor(192, 192, 192));

    // Lines longer than the names widen the grid under "Value" headers.
    form_->FillTable(QStringLiteral("0;01.05.2024;12:30:05;1;2;3\r\n"), QStringLiteral("A"));
    // Three values under one name: the first value column takes the name and the two extra columns
    // are headed "Value".
    EXPECT_EQ(form_->HeaderTexts(), (QStringList{"Index", "Date", "Time", "A", "Value", "Value"}));

    // Empty text leaves no rows, but the columns for Index, Date, Time and the one name stay.
    form_->FillTable(QString(), QStringLiteral("A"));
    EXPECT_EQ(form_->ValueGrid->rowCount(), 0);
    EXPECT_EQ(form_->ValueGrid->columnCount(), 4);
}

TEST_F(ValueTable, SaveWritesTheRowsAsUtf16WithByteOrderMark)
{
    form_->FillTable(ThreeRows, QStringLiteral("T"));
    const QString file = dir_.file(QStringLiteral("table.csv"));
    dialogs_.FileAnswers.enqueue(file);
    // The click takes the queued path as the dialog's answer. The dialog's start path must contain
    // "/T_", taken from the table title.
    form_->Save->click();
    ASSERT_EQ(dialogs_.FileStarts.size(), 1);
    EXPECT_TRUE(dialogs_.FileStarts[0].contains(QStringLiteral("/T_")))
        << dialogs_.FileStarts[0].toStdString();
    const QByteArray bytes = dir_.read(QStringLiteral("table.csv"));
    // FF FE is the UTF-16 little-endian byte order mark. The rest is decoded as 16-bit units: the
    // bytes after the mark, halved in count.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text, ThreeRows);
    // The Save button is usable again after the save finishes.
    EXPECT_TRUE(form_->Save->isEnabled());
}

TEST_F(ValueTable, CloseNoticeRunsOnce)
{
    int notices = 0;
    form_->SetTableClosedNotice([&] { ++notices; });
    form_->show();
    form_->close();
    // Delivering the deferred deletes frees the closed form now, so the QPointer is already null
    // at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(form_);
}

TEST_F(ValueTable, ReportPdfCarriesTheTitleOnItsFirstPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QString rows;
    // 120 rows, where row i holds "+i.25", so the first row's value is "+0.25". That is enough
    // rows for the report to need at least two pages.
    for (int i = 0; i < 120; ++i)
        rows += QStringLiteral("%1;01.05.2024;12:30:05;+%1.25\r\n").arg(i);
    form_->SetTableTitle(QStringLiteral("Air temperature"));
    form_->FillTable(rows, QStringLiteral("Air temperature"));
    const auto report = form_->BuildReport();
    EXPECT_EQ(report->Caption, QStringLiteral("Summary"));
    EXPECT_GE(report->PageCount(), 2);

    // Through the preview's "PDF Export" button.
    TReportPreviewForm* preview = ShowReportPreview(report);
    // The preview shows three push buttons, one of which is the PDF export.
    EXPECT_EQ(preview->findChildren<QPushButton*>().size(), 3);
    const QString pdf = dir_.file(QStringLiteral("report.pdf"));
    dialogs_.FileAnswers.enqueue(pdf);
    preview->PdfExportButton->click();
    preview->close();
    // The first page must carry the title, the column header "Index", the first value and
    // SensorReportWebAddress().
    const QString first = FirstPageText(pdf);
    EXPECT_TRUE(first.contains(QStringLiteral("Air temperature"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Index")));
    EXPECT_TRUE(first.contains(QStringLiteral("+0.25")));
    EXPECT_TRUE(first.contains(SensorReportWebAddress()));

    // No data rows: a report with the heading and no table rows.
    form_->FillTable(QString(), QStringLiteral("T"));
    const QString empty = dir_.file(QStringLiteral("empty.pdf"));
    // Exporting directly, without the preview, with a null second argument. The empty report's
    // first page must not show any row's date.
    ASSERT_TRUE(form_->BuildReport()->ExportPdf(empty, nullptr));
    EXPECT_FALSE(FirstPageText(empty).contains(QStringLiteral("01.05.2024")));
}

// Dates, times and values are printed whole, however many value columns
// share the page: the page as drawn shows ink at both ends of each of them.
TEST_F(ValueTable, ReportPrintsDatesTimesAndValuesWhole)
{
    // The check needs both tools: pdftotext for word boxes and pdftoppm for the drawn page.
    for (const char* tool : {"pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " (poppler-utils) is not installed";
    const QStringList whole = {QStringLiteral("14.12.2026"), QStringLiteral("20:00:00"),
                               QStringLiteral("-1234.5678")};
    // One, two and six value columns share the page width.
    for (const int channels : {1, 2, 6}) {
        SCOPED_TRACE(channels);
        QStringList names;
        QString values;
        for (int c = 0; c < channels; ++c) {
            names.append(QStringLiteral("Ch%1").arg(c));
            values += QStringLiteral(";-1234.5678");
        }
        // One row whose date, time and every value are the words checked, with one name per
        // channel joined by ';'.
        form_->FillTable(QStringLiteral("0;14.12.2026;20:00:00") + values + QStringLiteral("\r\n"),
                         names.join(u';'));
        TReportPreviewForm* preview = ShowReportPreview(form_->BuildReport());
        const QString pdf = dir_.file(QStringLiteral("dates%1.pdf").arg(channels));
        dialogs_.FileAnswers.enqueue(pdf);
        preview->PdfExportButton->click();
        preview->close();
        const QImage page = FirstPageImage(pdf);
        ASSERT_FALSE(page.isNull());
        const QList<TPdfWord> words = PdfWords(pdf);
        int seen = 0;
        for (const TPdfWord& w : words) {
            if (!whole.contains(w.Text))
                continue;
            ++seen;
            // The width of one character is estimated as the word width divided by its length; for
            // example, "20:00:00" at 40 pt gives 5 pt. The left half of the first character and
            // the right 30% of the last must both hold ink.
            const double glyph = (w.Right - w.Left) / w.Text.size();
            // The outer parts of its first and its last character.
            EXPECT_TRUE(InkIn(page, w.Left, w.Left + glyph / 2, w.Top, w.Bottom)) << w.Text.toStdString();
            EXPECT_TRUE(InkIn(page, w.Right - glyph * 0.3, w.Right, w.Top, w.Bottom)) << w.Text.toStdString();
        }
        // Each word is found exactly once: the date, the time and one value per channel.
        EXPECT_EQ(seen, 2 + channels);
    }
}
