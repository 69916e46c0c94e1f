// The workbook export: cells typed and formatted as a reader of the file
// sees them (read back by openpyxl), the sheets per file or side by side,
// the names, the opening and the failures.
#include "data/RawDataWorkbook.h"

#include "../comm/RohDatTestTexts.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "data/DataManagementWindow.h"
#include "data/DataWindows.h"
#include "data/RawDataFiles.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sheets of the workbook at path as the reader sees them.
QJsonArray ReadWorkbook(const QString& path)
{
    // Runs the helper script under python3; it prints the workbook as a JSON array of sheets, each
    // an object whose "rows" hold one array per row and one object or null per cell.
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TAVIK_TEST_DATA_DIR "/read_workbook.py"), path});
    // Waits at most 120000 ms (two minutes). A timeout or a nonzero exit adds a non-fatal failure
    // and returns an empty array, so the caller's size assertion then stops the test.
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reader failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

QJsonArray Rows(const QJsonArray& sheets, int sheet)
{
    // QJsonArray::at past the end gives an undefined value, and toObject of that is empty, so a
    // missing sheet or cell gives empty results here rather than a crash.
    return sheets.at(sheet).toObject().value("rows").toArray();
}

QJsonObject Cell(const QJsonArray& rows, int row, int col)
{
    return rows.at(row).toArray().at(col).toObject();
}

// A date-time number as the reader writes it.
QString IsoOf(double dateTime)
{
    // Date-time numbers count days from 1899-12-30, with the time of day as the fraction. Rounding
    // to whole milliseconds drops floating-point noise. For example, At(15, 10, 30) has fraction
    // 630/1440 = 0.4375, which is 37800000 ms, or 10:30:00.
    const qint64 ms = std::llround(dateTime * 86400000.0);
    // Integer division and remainder split the milliseconds into whole days and the time within
    // the day.
    const QDateTime t(QDate(1899, 12, 30).addDays(ms / 86400000), QTime(0, 0).addMSecs(int(ms % 86400000)));
    return t.toString(Qt::ISODate);
}

double At(int day, int hour, int minute)
{
    // Minutes since midnight over 1440 give the fraction of a day; for example, 10:15 is 615/1440
    // ≈ 0.4271.
    return EncodeDate(2024, 1, day) + (hour * 60 + minute) / 1440.0;
}

} // namespace

// The union of the two series' times is 10:00, 10:15 and 10:30, so each sheet has one title row
// plus three data rows.
TEST(RawDataWorkbook, SideBySideRowsMergeTheTimes)
{
    TestTempDir dir;
    TStringListTimeSeries first(true), second(true);
    first.InsertValue(At(15, 10, 0), 1.25f, 0);
    first.InsertValue(At(15, 10, 15), 2.5f, 0);
    second.InsertValue(At(15, 10, 15), 3, 0);
    // Value 0 with info 5 is an error entry; the export writes it as the text "[05]", not as a
    // number.
    second.InsertValue(At(15, 10, 30), 0, 5);
    for (bool timeCol : {false, true}) {
        SCOPED_TRACE(timeCol);
        const QString path = dir.file(timeCol ? "b.xlsx" : "a.xlsx");
        {
            TExportWorkbook book(path);
            ASSERT_TRUE(book.AddSheet());
            ASSERT_TRUE(ExcelPutSideBySide(book, {{&first, 2, "0000000001/0001"}, {&second, 0, "=A1+1"}},
                                           timeCol, {}))
                << book.Error().toStdString();
            ASSERT_TRUE(book.Commit()) << book.Error().toStdString();
        }
        const QJsonArray sheets = ReadWorkbook(path);
        ASSERT_EQ(sheets.size(), 1);
        const QJsonArray rows = Rows(sheets, 0);
        ASSERT_EQ(rows.size(), 4);
        // v is the first value column: 1 after a single date-time column, or 2 when the date and
        // the time have separate columns.
        const int v = timeCol ? 2 : 1;
        if (timeCol) {
            EXPECT_EQ(Cell(rows, 0, 0).value("v").toString(), LangText(143));
            EXPECT_EQ(Cell(rows, 0, 1).value("v").toString(), LangText(144));
            EXPECT_EQ(Cell(rows, 1, 0).value("t").toString(), "d");
            EXPECT_EQ(Cell(rows, 1, 0).value("v").toString(), "2024-01-15T00:00:00");
            EXPECT_EQ(Cell(rows, 1, 1).value("t").toString(), "t");
            EXPECT_EQ(Cell(rows, 1, 1).value("v").toString(), "10:00:00");
        } else {
            EXPECT_EQ(Cell(rows, 0, 0).value("v").toString(), LangText(956));
            EXPECT_EQ(Cell(rows, 3, 0).value("v").toString(), IsoOf(At(15, 10, 30)));
        }
        // Every title cell, from the time columns through both value columns, is text format "@"
        // with "b" set.
        for (int c = 0; c <= v + 1; ++c) {
            EXPECT_EQ(Cell(rows, 0, c).value("f").toString(), "@") << c;
            EXPECT_TRUE(Cell(rows, 0, c).value("b").toBool()) << c;
        }
        // A title that looks like a formula stays text.
        EXPECT_EQ(Cell(rows, 0, v + 1).value("t").toString(), "s");
        EXPECT_EQ(Cell(rows, 0, v + 1).value("v").toString(), "=A1+1");
        // 10:00 only in the first, 10:15 in both, 10:30 only in the second.
        EXPECT_EQ(Cell(rows, 1, v).value("v").toDouble(), 1.25);
        EXPECT_EQ(Cell(rows, 1, v).value("f").toString(), "0.0####");
        // 10:00 exists only in the first series, so the second series' cell is null, not zero.
        EXPECT_TRUE(rows.at(1).toArray().at(v + 1).isNull());
        EXPECT_EQ(Cell(rows, 2, v).value("v").toDouble(), 2.5);
        EXPECT_EQ(Cell(rows, 2, v + 1).value("v").toDouble(), 3.0);
        EXPECT_TRUE(rows.at(3).toArray().at(v).isNull());
        const QJsonObject error = Cell(rows, 3, v + 1);
        EXPECT_EQ(error.value("t").toString(), "s");
        EXPECT_EQ(error.value("v").toString(), "[05]");
        EXPECT_EQ(error.value("f").toString(), "@");
        // Only the end of the colour string is checked, so any leading part the reader adds is
        // ignored.
        EXPECT_TRUE(error.value("c").toString().endsWith("C80000"))
            << error.value("c").toString().toStdString();
    }
}

// A book destroyed without Commit must leave no file, including hidden ones, in the folder.
TEST(RawDataWorkbook, AnUnfinishedWorkbookLeavesNoFile)
{
    TestTempDir dir;
    {
        TExportWorkbook book(dir.file("a.xlsx"));
        ASSERT_TRUE(book.AddSheet());
        ASSERT_TRUE(book.ExcelPutRow(0, {{TExcelCell::Number, 1, {}}}));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The "missing" subfolder does not exist, so AddSheet and Commit both fail, and Error names
    // the target file.
    TExportWorkbook nowhere(dir.file("missing/a.xlsx"));
    EXPECT_FALSE(nowhere.AddSheet());
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_TRUE(nowhere.Error().contains("a.xlsx")) << nowhere.Error().toStdString();
}

namespace {

QByteArray WorkbookRawName(const QByteArray& station, const QByteArray& sensor)
{
    // Each raw file name is a fixed prefix, then the station and sensor, then the same digit block
    // for every test.
    return "ZV " + station + sensor + "2024011520240116" + "20240201120000123";
}

class RawDataWorkbookWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The raw files are read from the RAWDATA folder under the program folder.
        ASSERT_TRUE(QDir(prog.path()).mkdir("RAWDATA"));
        InstallDataWindows();
        lp = std::make_unique<TFrmLP>();
        // The trailing slash is needed because paths are built by appending, as in ProgDir +
        // "Export/...".
        ProgDir = prog.path() + u'/';
        lp->ExcelExists = true;
        // Records the local path of each URL the window would open and reports success, so the
        // tests can check which files would be opened without launching anything.
        lp->OpenUrl = [this](const QUrl& url) {
            opened.append(url.toLocalFile());
            return true;
        };
        // Export paths now point below the temporary program folder; TearDown resets them with an
        // empty string after the window is gone.
        SetExportDefaults(ProgDir);
        ExportCSVDecimalSep = 0;
    }
    void TearDown() override
    {
        lp.reset();
        SetExportDefaults(QString());
    }
    void Write(const QByteArray& name, const QByteArray& bytes)
    {
        QFile f(prog.file("RAWDATA/" + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::unique_ptr<TDataManagementWindow> OpenAllSelected()
    {
        auto w = std::make_unique<TDataManagementWindow>(nullptr);
        w->show();
        // The current item is set before all items are selected, so the window has a current file
        // as well as a full selection.
        w->ListViewFiles->setCurrentItem(w->ListViewFiles->topLevelItem(0));
        for (int i = 0; i < w->ListViewFiles->topLevelItemCount(); ++i)
            w->ListViewFiles->topLevelItem(i)->setSelected(true);
        return w;
    }
    // The series of the hex fixture as the loader gives it.
    static std::unique_ptr<TStringListTimeSeries> Fixture(const QString& path)
    {
        std::unique_ptr<TStringListTimeSeries> series;
        TRawFileLoad result;
        // A failed load only adds a non-fatal failure, and the returned pointer may then be null.
        EXPECT_TRUE(LoadRawFileSeries(series, path, false, result));
        return series;
    }

    TestTempDir prog;
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> lp;
    QStringList opened;
};

} // namespace

TEST_F(RawDataWorkbookWindowTest, AValueAndAnEventFileGiveOneSheetNamedAfterTheFirst)
{
    const QByteArray valueFile = WorkbookRawName("0000012345", "0001");
    Write(valueFile, rohdat_test::HexFixture());
    Write(WorkbookRawName("0000012345", "INFO"), rohdat_test::HexFixture());
    // With ExportExcelMultiCol set, the files go side by side on one sheet; the INFO file adds no
    // column, so the message counts "1".
    ExportExcelMultiCol = 1;
    auto w = OpenAllSelected();
    const QString path = ProgDir + "Export/0000012345 0001 20240115.xlsx";
    const QStringList names{path, ProgDir + "Export/0000012345 0001 20240115 2.xlsx"};
    // Each click answers one message with mrOk. The second export finds the first file and writes
    // under the same name with " 2" appended; opened grows by one path each time.
    for (int i = 0; i < names.size(); ++i) {
        dialogs.MessageAnswers.enqueue(mrOk);
        w->ButExportXLSClick();
        ASSERT_EQ(dialogs.Messages.size(), i + 1);
        EXPECT_EQ(dialogs.Messages.last().Text, LangTextSubst2(7004, "1", names[i]));
        EXPECT_EQ(opened, names.mid(0, i + 1));
    }
    EXPECT_EQ(w->LastFunction, 5);

    const QJsonArray sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = Rows(sheets, 0);
    EXPECT_EQ(Cell(rows, 0, 0).value("v").toString(), LangText(956));
    w->FillFileInfoRec(0);
    EXPECT_EQ(Cell(rows, 0, 1).value("v").toString(),
              "0000012345 / 0001     " + w->FileInfoRec.VonDatStr + " - " + w->FileInfoRec.BisDatStr);
    auto series = Fixture(prog.file("RAWDATA/" + QString::fromLatin1(valueFile)));
    ASSERT_EQ(rows.size(), series->RecCount() + 1);
    int row = 1;
    for (series->GotoFirst(); !series->Eof; series->Skip_1Val(1), ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(rows, row, 0).value("v").toString(), IsoOf(series->DateTime));
        const QJsonObject value = Cell(rows, row, 1);
        // Error entries appear as their error text; other values are numbers compared within 0.05.
        if (series->ValInfo != 0) {
            EXPECT_EQ(value.value("v").toString(), ExportErrorText(series->ValInfo));
        } else {
            EXPECT_EQ(value.value("t").toString(), "n");
            EXPECT_NEAR(value.value("v").toDouble(), series->Value, 0.05);
        }
    }
}

TEST_F(RawDataWorkbookWindowTest, TwoFilesSideBySideCountBoth)
{
    Write(WorkbookRawName("0000000001", "0001"), rohdat_test::HexFixture());
    Write(WorkbookRawName("0000000002", "0001"), rohdat_test::HexFixture());
    // ExportExcelTimeCol splits the date and the time, so the value columns are 2 and 3.
    ExportExcelMultiCol = 1;
    ExportExcelTimeCol = 1;
    auto w = OpenAllSelected();
    dialogs.MessageAnswers.enqueue(mrOk);
    w->ButExportXLSClick();
    const QString path = ProgDir + "Export/0000000001 0001 20240115.xlsx";
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // Two files are counted, and the workbook is named after the first file.
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst2(7004, "2", path));
    const QJsonArray sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = Rows(sheets, 0);
    EXPECT_EQ(Cell(rows, 0, 2).value("v").toString(), "0000000001/0001");
    EXPECT_EQ(Cell(rows, 0, 3).value("v").toString(), "0000000002/0001");
    // The same times in both: one row each, both columns filled.
    EXPECT_EQ(rows.size(),
              Fixture(prog.file("RAWDATA/" + QString::fromLatin1(WorkbookRawName("0000000001", "0001"))))
                      ->RecCount() +
                  1);
    // Both files are the same fixture, so every row has equal values in both columns.
    EXPECT_EQ(Cell(rows, 1, 2).value("v"), Cell(rows, 1, 3).value("v"));
}

TEST_F(RawDataWorkbookWindowTest, AnUnwritableFolderIsReportedAndNothingOpened)
{
    Write(WorkbookRawName("0000012345", "0001"), rohdat_test::HexFixture());
    // "blocker" is an ordinary file, so the export folder below it cannot be created.
    ASSERT_TRUE(prog.write("blocker", "x"));
    ExportPathCSV = prog.file("blocker/Export/");
    auto w = OpenAllSelected();
    dialogs.MessageAnswers.enqueue(mrOk);
    w->ButExportXLSClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("Export Excel: "))
        << dialogs.Messages[0].Text.toStdString();
    // On failure the window shows an error message and opens no file.
    EXPECT_TRUE(opened.isEmpty());
}
