// A value channel's records: the buffer of the newest hundred, the channel
// file behind it, reading records back and writing the channel out.
#include "sensortool/ui/GraphValueFrame.h"
#include "support/SensorToolFixture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Fixed start time: Fill spaces its records 61 seconds apart from here, and the channel file name
// carries it as "20240501123005".
const QDateTime Base(QDate(2024, 5, 1), QTime(12, 30, 5));

// Each test gets a channel named "Temp" whose file is named in the app data folder at Base, before
// Fill or the test adds any record.
class ValueChannel : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        channel_.ChannelName = QStringLiteral("Temp");
        channel_.NameChannelFile(GetAppDataFolder(), Base);
    }
    // Record i has the text "+i.5" and the time Base plus 61·i seconds; for example, i = 2 gives
    // "+2.5" at 12:32:07.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            channel_.AddRecord(QStringLiteral("+%1.5").arg(i), Base.addSecs(i * 61));
    }
    QByteArray FileBytes(const QString& path) const
    {
        QFile f(path);
        // A file that is missing or cannot be opened gives empty bytes, so the comparisons fail
        // instead of the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TValueChannel channel_;
    TestTempDir dir_;
};
} // namespace

TEST_F(ValueChannel, The101stValueFlushesTheBufferAndKeepsItsIndex)
{
    // With 101 records, the first 100 have gone to the channel file and only the last one stays in
    // the buffer. RecordCount counts both.
    Fill(101);
    EXPECT_EQ(channel_.FlushedCount, 100);
    EXPECT_EQ(channel_.ValueCount, 1);
    EXPECT_EQ(channel_.RecordCount(), 101);
    const QList<QByteArray> lines = FileBytes(channel_.ChannelFile).split('\n');
    ASSERT_EQ(lines.size(), 101); // 100 lines and the empty rest after the last CR LF
    // A file line is index;date;time;value, and a CR comes before each LF.
    EXPECT_EQ(lines[0], "0;01.05.2024;12:30:05;+0.5\r");
    EXPECT_EQ(lines[99].left(3), "99;");

    // Index FlushedCount is the first buffer record, not a file line.
    QString value, time;
    // Index 100 comes from the buffer and index 99 from the file, so this checks both sides of the
    // boundary.
    ASSERT_TRUE(channel_.GetRecord(100, value, time));
    EXPECT_EQ(value, QStringLiteral("+100.5"));
    EXPECT_EQ(channel_.LastValue(), 100.5f);
    ASSERT_TRUE(channel_.GetRecord(99, value, time));
    EXPECT_EQ(value, QStringLiteral("+99.5"));
    // Index 101 is one past RecordCount and -1 is negative. Both are refused, and GetValue and
    // GetValueText then give NoChartValue and an empty text.
    EXPECT_FALSE(channel_.GetRecord(101, value, time));
    EXPECT_FALSE(channel_.GetRecord(-1, value, time));
    EXPECT_EQ(channel_.GetValue(101), NoChartValue);
    EXPECT_EQ(channel_.GetValueText(101), QString());

    // A time read back from the file keeps its time of day.
    EXPECT_EQ(channel_.GetTime(7), Base.addSecs(7 * 61));
    EXPECT_EQ(channel_.GetTime(100), Base.addSecs(100 * 61));
    EXPECT_EQ(channel_.GetValue(7), 7.5f);
}

// Each row gives the text added, the text stored and the number expected. A comma is stored as a
// dot, while "+9999999", letters and an empty text keep their text but chart as NoChartValue.
TEST_F(ValueChannel, ValueTextsAndNumbers)
{
    const struct
    {
        const char* text;
        const char* stored;
        float value;
    } rows[] = {
        {"+9999999", "+9999999", NoChartValue}, {"1,5", "1.5", 1.5f},   {"-0.25", "-0.25", -0.25f},
        {"abc", "abc", NoChartValue},           {"", "", NoChartValue},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        channel_.AddRecord(QString::fromLatin1(row.text), Base);
        EXPECT_EQ(channel_.LastRecord().ValueText, QByteArray(row.stored));
        EXPECT_EQ(channel_.LastValue(), row.value);
        // The record's time text joins date and time with a blank, where a file line uses a
        // semicolon.
        EXPECT_EQ(channel_.LastRecord().TimeText, "01.05.2024 12:30:05");
    }
    // Reading back drops the "+9999999" rule: it is a number then.
    EXPECT_EQ(channel_.GetValue(0), 9999999.0f);
}

// 130 records are 100 flushed to the file plus 30 buffered. The export has to merge both in index
// order.
TEST_F(ValueChannel, SavingAllValuesWritesOneLinePerValueInIndexOrder)
{
    Fill(130);
    const QString file = dir_.file(QStringLiteral("Export.txt"));
    ASSERT_TRUE(channel_.SaveAllToFile(file, nullptr));
    const QByteArray bytes = FileBytes(file);
    QList<QByteArray> lines = bytes.split('\n');
    // The text ends in CR LF, so splitting at LF leaves one empty last piece.
    ASSERT_EQ(lines.takeLast(), QByteArray());
    ASSERT_EQ(lines.size(), 130);
    for (int i = 0; i < 130; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QByteArray::number(i) + ';')) << lines[i].constData();
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    // The channel's whole text matches the exported bytes when taken as Latin-1.
    EXPECT_EQ(channel_.ChannelValuesText().toLatin1(), bytes);
}

// The first save appends the two buffered lines after "before" with no heading, since nothing was
// flushed yet. After 100 more records, 100 are flushed, and the save appends the heading "Temp"
// and then all 102 lines. That gives 3 + 1 + 102 lines plus the empty rest.
TEST_F(ValueChannel, AppendingToATextFileHeadsOnlyFlushedChannels)
{
    const QString file = dir_.file(QStringLiteral("Visible.txt"));
    ASSERT_TRUE(dir_.write(QStringLiteral("Visible.txt"), "before\r\n"));
    Fill(2);
    ASSERT_TRUE(channel_.SaveToTextFile(file, QStringLiteral("Temp")));
    EXPECT_EQ(FileBytes(file), "before\r\n0;01.05.2024;12:30:05;+0.5\r\n1;01.05.2024;12:31:06;+1.5\r\n");

    Fill(100);
    ASSERT_TRUE(channel_.SaveToTextFile(file, QStringLiteral("Temp")));
    const QList<QByteArray> lines = FileBytes(file).split('\n');
    EXPECT_EQ(lines[3], "Temp\r");
    EXPECT_EQ(lines[4].left(2), "0;");
    EXPECT_EQ(lines.size(), 3 + 1 + 102 + 1);

    // A path in a folder that does not exist makes the save report failure.
    EXPECT_FALSE(channel_.SaveToTextFile(dir_.file(QStringLiteral("missing/x.txt")), QStringLiteral("T")));
}

// The 101st record creates the file, and ResetValues has to remove it as well as emptying the
// buffer and the count.
TEST_F(ValueChannel, ResetDeletesTheChannelFile)
{
    Fill(101);
    ASSERT_TRUE(QFile::exists(channel_.ChannelFile));
    channel_.ResetValues();
    EXPECT_FALSE(QFile::exists(channel_.ChannelFile));
    EXPECT_EQ(channel_.RecordCount(), 0);
    EXPECT_EQ(channel_.ChannelValuesText(), QString());
}

// The expected base names turn '/', ':', '.' and '\' into '_' and drop non-ASCII letters and
// control characters. Letters, digits, '_' and '-' pass unchanged.
TEST_F(ValueChannel, ChannelFilesStayInTheDataFolderAndApart)
{
    const struct
    {
        const char* name;
        const char* base;
    } rows[] = {
        {"a/b:c", "a_b_c"},
        {"../..\\x", "______x"},
        {"T \xc3\xa4\r\n", "T "},
        {"Air_temp-2", "Air_temp-2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChannelFileBaseName(QString::fromUtf8(row.name)), QString::fromLatin1(row.base));
    }

    TValueChannel slash, twin;
    slash.ChannelName = QStringLiteral("a/b:c");
    slash.NameChannelFile(GetAppDataFolder(), Base);
    slash.AddRecord(QStringLiteral("1"), Base);
    slash.FlushValues();
    EXPECT_TRUE(slash.FileError.isEmpty()) << slash.FileError.toStdString();
    const QFileInfo info(slash.ChannelFile);
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.absoluteDir(), QDir(GetAppDataFolder()));
    // The file name is the base name, then Base as year, month, day, hour, minute and second, then
    // ".tmp".
    EXPECT_EQ(info.fileName(), QStringLiteral("a_b_c20240501123005.tmp"));

    // Two channels of one name made in the same second write apart.
    twin.ChannelName = QStringLiteral("Temp");
    twin.NameChannelFile(GetAppDataFolder(), Base);
    // The fixture's channel and twin share both the name and the second, yet they must get
    // different files.
    EXPECT_NE(twin.ChannelFile, channel_.ChannelFile);
}
