// The CSV and Qys exports of raw-data management: settings characters,
// the date-time patterns, the lines, the file names, and the export buttons
// over the files of the RAWDATA folder.
#include "data/RawDataExport.h"

#include "../comm/RohDatTestTexts.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "data/DataManagementWindow.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// 15 January 2024, 10:30:05.250
double SampleTime()
{
    // The days from EncodeDate plus the fraction of the day: 10:30:05.250 is 37805.25 s, divided
    // by 86400 s.
    return EncodeDate(2024, 1, 15) + (10 * 3600 + 30 * 60 + 5.25) / 86400.0;
}

// Sets the global DecimalSeparator for its lifetime and puts the old value back when destroyed, so
// one test's choice does not reach the next.
class DecimalSeparatorScope
{
public:
    explicit DecimalSeparatorScope(char c) : saved_(DecimalSeparator) { DecimalSeparator = c; }
    ~DecimalSeparatorScope() { DecimalSeparator = saved_; }

private:
    char saved_;
};

// Expected texts are written with ':' and converted here, because the output uses the system's
// time separator.
QByteArray Colons(const QByteArray& s)
{
    QByteArray out = s;
    out.replace(':', SystemTimeSeparator());
    return out;
}

} // namespace

TEST(RawDataExport, SettingCharacters)
{
    struct Case
    {
        int setting;
        char field;
        char decimal;
    };
    // Setting 0 gives blanks for both characters. The values -1 and 7, outside 0 to 3, fall back
    // to the characters of setting 1.
    const Case cases[] = {{0, ' ', ' '}, {1, ';', '.'},  {2, '\t', ','},
                          {3, ',', '.'}, {-1, ';', '.'}, {7, ';', '.'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(CSVFieldSepChar(c.setting), c.field);
        EXPECT_EQ(CSVDecimalSepChar(c.setting), c.decimal);
    }
}

TEST(RawDataExport, ExcelColumnNames)
{
    // Indices count from 0, and names grow to two letters past Z. Indices 26 to 51 start with A
    // and 78 to 103 with C, so 101 is C followed by letter 101 − 78 = 23, which is X.
    const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"}, {51, "AZ"},
                                                 {52, "BA"}, {77, "BZ"}, {78, "CA"}, {101, "CX"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(ExcelColumnName(index), name) << index;
}

TEST(RawDataExport, DateTimePatterns)
{
    // Pattern letters work in either case. Here nn is minutes and zzz milliseconds, and a single
    // letter prints no leading zero. The characters ':' and '/' become the system separators,
    // while '.' and other characters stay as written.
    const std::pair<const char*, QByteArray> cases[] = {
        {"YYYY.MM.DD", "2024.01.15"},
        {"dd.MM.yyyy", "15.01.2024"},
        {"D.M.YY", "15.1.24"},
        {"hh:nn:ss", Colons("10:30:05")},
        {"h:n:s.zzz", Colons("10:30:5.250")},
        {"YYYYMMDD;hhnnss;", "20240115;103005;"},
        {"DD/MM/YYYY", QByteArray("15") + SystemDateSeparator() + "01" + SystemDateSeparator() + "2024"},
        {"[x] YYYY", "[x] 2024"},
        {"", ""},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(FormatExportDateTime(pattern, SampleTime()), text) << pattern;
}

TEST(RawDataExport, CSVLines)
{
    // The system decimal separator is ',' here, so decimal setting 0 can be told apart from
    // setting 1.
    const DecimalSeparatorScope comma(',');
    struct Case
    {
        const char* date;
        const char* time;
        int fieldSep;
        int decimalSep;
        quint16 info;
        QByteArray line;
    };
    // An empty date or time pattern drops that field together with its separator. A nonzero info
    // replaces the value with "---", and field setting 0 separates with a blank.
    const Case cases[] = {
        // Defaults on a system with ",": date, time, value as the system writes it.
        {"YYYY.MM.DD", "hh:nn:ss", 1, 0, 0, Colons("2024.01.15;10:30:05;12,5")},
        {"YYYY.MM.DD", "hh:nn:ss", 1, 1, 0, Colons("2024.01.15;10:30:05;12.5")},
        {"YYYY.MM.DD", "", 2, 2, 0, "2024.01.15\t12,5"},
        {"", "hh:nn", 3, -1, 0, Colons("10:30,12.5")},
        {"", "", 0, 1, 0, "12.5"},
        {"", "", 1, 0, 5, "---"},
        {"YYYY", "", 0, 0, 1, "2024 ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const TCSVFormat format{c.date, c.time, c.fieldSep, c.decimalSep};
        EXPECT_EQ(CSVLine(format, 2, SampleTime(), 12.5f, c.info), c.line);
    }
}

TEST(RawDataExport, ErrorTextsHaveTwoDigits)
{
    // Codes take two digits, padded with a zero; 123 keeps only its first two, giving [12].
    EXPECT_EQ(ExportErrorText(5), "[05]");
    EXPECT_EQ(ExportErrorText(42), "[42]");
    EXPECT_EQ(ExportErrorText(123), "[12]");
}

TEST(RawDataExport, QysFileInBothStyles)
{
    const DecimalSeparatorScope point('.');
    TestTempDir dir;
    TStringListTimeSeries series(true);
    series.InsertValue(SampleTime(), 12.5f, 0);
    // The second value is a day later and carries info 5, which is written as the error text [05].
    series.InsertValue(SampleTime() + 1, 0, 5);
    for (bool asLogger : {false, true}) {
        SCOPED_TRACE(asLogger);
        const QString path = dir.file(asLogger ? "b.QYS" : "a.QYS");
        QString error;
        ASSERT_TRUE(WriteQYSExportFile(path, series, 2, "0000012345", "0001", asLogger, error))
            << error.toStdString();
        // Both styles write the same header line and CRLF line ends; only the non-logger style
        // separates the time with the system separator.
        const QByteArray expected =
            "<STATION>0000012345</STATION><SENSOR>0001</SENSOR><DATEFORMAT>YYYYMMDD</DATEFORMAT>\r\n" +
            (asLogger ? QByteArray("20240115;103005;12.5\r\n20240116;103005;[05]\r\n")
                      : Colons("20240115;10:30:05;12.5\r\n20240116;10:30:05;[05]\r\n"));
        EXPECT_EQ(dir.read(asLogger ? "b.QYS" : "a.QYS"), expected);
    }
}

TEST(RawDataExport, StoppedOrFailedWritesLeaveNoFile)
{
    TestTempDir dir;
    TStringListTimeSeries series(true);
    for (int d = 0; d < 3; ++d)
        series.InsertValue(SampleTime() + d, float(d), 0);
    QString error;
    int days = 0;
    EXPECT_FALSE(
        WriteCSVExportFile(dir.file("x.CSV"), series, 1, {}, error, [&days](double) { return ++days < 2; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(days, 2);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A folder that does not exist makes the write fail, with an error that names the file.
    EXPECT_FALSE(WriteCSVExportFile(dir.file("missing/x.CSV"), series, 1, {}, error));
    EXPECT_TRUE(error.contains("x.CSV")) << error.toStdString();
}

TEST(RawDataExport, FreeNamesCountFromTwo)
{
    TestTempDir dir;
    const QString folder = dir.path() + u'/';
    // A free name is used as it is. Once it is taken, numbers start at 2, after a blank.
    EXPECT_EQ(FreeExportFileName(folder, "a b", ".CSV"), folder + "a b.CSV");
    ASSERT_TRUE(dir.write("a b.CSV", "x"));
    EXPECT_EQ(FreeExportFileName(folder, "a b", ".CSV"), folder + "a b 2.CSV");
    ASSERT_TRUE(dir.write("a b 2.CSV", "x"));
    EXPECT_EQ(FreeExportFileName(folder, "a b", ".CSV"), folder + "a b 3.CSV");
}

namespace {

QByteArray ExportRawName(const QByteArray& station, const QByteArray& sensor, const QByteArray& period)
{
    // Station, sensor and period follow "ZV " directly; the 17-digit creation time is fixed.
    return "ZV " + station + sensor + period + "20240201120000123";
}

class RawDataExportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh program folder with an empty RAWDATA folder, and the export
        // settings are set to their defaults for that folder.
        ProgDir = prog.path() + u'/';
        ASSERT_TRUE(QDir(prog.path()).mkdir("RAWDATA"));
        SetExportDefaults(ProgDir);
        // Decimal setting 0, together with the fixture's '.' as the system separator.
        ExportCSVDecimalSep = 0;
    }
    // Calling it with an empty folder keeps this test's export settings from reaching the next
    // test.
    void TearDown() override { SetExportDefaults(QString()); }

    void Write(const QByteArray& name, const QByteArray& bytes)
    {
        QFile f(prog.file("RAWDATA/" + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::unique_ptr<TDataManagementWindow> Open()
    {
        auto w = std::make_unique<TDataManagementWindow>(nullptr);
        w->show();
        return w;
    }
    // The first item is made current before all items are selected.
    static void SelectAll(TDataManagementWindow& w)
    {
        w.ListViewFiles->setCurrentItem(w.ListViewFiles->topLevelItem(0));
        for (int i = 0; i < w.ListViewFiles->topLevelItemCount(); ++i)
            w.ListViewFiles->topLevelItem(i)->setSelected(true);
    }
    // The Export folder lies inside the program folder, and the names come back sorted.
    QStringList Exported() const { return QDir(prog.file("Export")).entryList(QDir::Files, QDir::Name); }
    QByteArray ReadExport(const QString& name) const { return prog.read("Export/" + name); }

    TestTempDir prog;
    TQueuedDialogService dialogs;
    DecimalSeparatorScope point{'.'};
};

} // namespace

TEST_F(RawDataExportWindowTest, CSVTwiceGivesASecondNameAndSkipsEventFiles)
{
    Write(ExportRawName("0000012345", "0001", "2024011520240116"), rohdat_test::HexFixture());
    Write(ExportRawName("0000012345", "INFO", "2024011520240116"), rohdat_test::HexFixture());
    auto w = Open();
    SelectAll(*w);
    for (int round = 0; round < 2; ++round) {
        dialogs.MessageAnswers.enqueue(mrOk);
        w->ButExportCSVClick();
        // Each round shows one information message counting one file, because the INFO file is not
        // exported.
        ASSERT_EQ(dialogs.Messages.size(), round + 1);
        EXPECT_EQ(dialogs.Messages.last().Kind, mtInformation);
        EXPECT_EQ(dialogs.Messages.last().Text, LangTextSubst2(7004, "1", ProgDir + "Export/"));
    }
    EXPECT_EQ(w->LastFunction, 4);
    // The second round's name sorts first because a blank sorts before '.'.
    EXPECT_EQ(Exported(), (QStringList{"0000012345 0001 20240115 2.CSV", "0000012345 0001 20240115.CSV"}));
    const QByteArray csv = ReadExport("0000012345 0001 20240115.CSV");
    EXPECT_EQ(csv, ReadExport("0000012345 0001 20240115 2.CSV"));
    const QList<QByteArray> lines = csv.split('\n');
    EXPECT_EQ(lines.size(), 9); // eight values and the empty rest after the last line end
    EXPECT_TRUE(lines[0].startsWith("2024.01.15;")) << lines[0].toStdString();
    // Every line ends in CRLF, so after splitting at LF each line keeps a trailing CR.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    // An error value is written as ---.
    EXPECT_TRUE(csv.contains(";---\r\n"));
}

TEST_F(RawDataExportWindowTest, QysNamesInTheLoggerStyle)
{
    Write(ExportRawName("0000012345", "0001", "2024011520240116"), rohdat_test::HexFixture());
    ExportQYSasLogger = 1;
    auto w = Open();
    SelectAll(*w);
    dialogs.MessageAnswers.enqueue(mrOk);
    w->ButExportQYSClick();
    EXPECT_EQ(w->LastFunction, 6);
    // The logger style joins station, sensor and start time with underscores, with the time in 14
    // digits.
    ASSERT_EQ(Exported(), QStringList{"0000012345_0001_20240115000000.QYS"});
    EXPECT_TRUE(ReadExport(Exported()[0]).startsWith("<STATION>0000012345</STATION><SENSOR>0001</SENSOR>"));
}

TEST_F(RawDataExportWindowTest, AFailedFileKeepsTheOnesBeforeAndLeavesNoHalfFile)
{
    Write(ExportRawName("0000000001", "0001", "2024011520240116"), rohdat_test::HexFixture());
    Write(ExportRawName("0000000002", "0001", "2024011520240116"), rohdat_test::HexFixture());
    Write(ExportRawName("0000000003", "0001", "2024011520240116"), rohdat_test::HexFixture());
    // The second file's name is a link into a folder that does not exist.
    ASSERT_TRUE(QDir(prog.path()).mkdir("Export"));
    // Writing through this link fails because its target folder is missing.
    ASSERT_TRUE(QFile::link(prog.file("nowhere/x.CSV"), prog.file("Export/0000000002 0001 20240115.CSV")));
    auto w = Open();
    SelectAll(*w);
    dialogs.MessageAnswers.enqueue(mrOk);
    w->ButExportCSVClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("0000000002")) << dialogs.Messages[0].Text.toStdString();
    EXPECT_TRUE(QFileInfo(prog.file("Export/0000000001 0001 20240115.CSV")).isFile());
    // The third file is not written once the second has failed.
    EXPECT_FALSE(QFileInfo::exists(prog.file("Export/0000000003 0001 20240115.CSV")));
    // The failed write does not create the link's target folder.
    EXPECT_FALSE(QFileInfo::exists(prog.file("nowhere")));
    // Nothing but the first file and the link: no temporary file stays.
    EXPECT_EQ(QDir(prog.file("Export")).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}
