// Raw-data file names, the listing of the RAWDATA folder and the loading of
// stored-data and ZAV-ML files into a time series.
#include "data/RawDataFiles.h"
#include "comm/RohDatTestTexts.h"
#include "common/DateUtils.h"
#include "support/TempDir.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rohdat_test::HexFixture;

// "ZV " or "ZVM", station, sensor, period and a 17-digit creation time.
QByteArray RawFileName(const QByteArray& station = "0000012345", const QByteArray& sensor = "0001",
                       const QByteArray& period = "2024010120240131", bool zml = false)
{
    // The plain name is 3 + 10 + 4 + 16 + 17 = 50 characters; a ZAV-ML name adds ".ZML".
    return (zml ? "ZVM" : "ZV ") + station + sensor + period + "20240201120000123" + (zml ? ".ZML" : "");
}

QByteArray RawVt(const QByteArray& t, const QByteArray& value, const QByteArray& error = {})
{
    // The errorcode attribute is written only when an error is given.
    return "<VT t=\"" + t + '"' + (error.isEmpty() ? QByteArray() : " errorcode=\"" + error + '"') + '>' +
           value + "</VT>\r\n";
}

QByteArray RawZml(const QByteArray& values)
{
    // One station with one channel; the values go inside its Values element.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ZAV-ML version=\"1.0\">\r\n"
           "<StationData stationId=\"0000012345\" name=\"Weir\">\r\n"
           "<StationInfo deviceType=\"0271\" serial=\"12\"/>\r\n<ChannelData channelId=\"0001\" "
           "name=\"Level\" unit=\"cm\">\r\n<Values>\r\n" +
           values + "</Values>\r\n</ChannelData>\r\n</StationData>\r\n</ZAV-ML>\r\n";
}

struct Entry
{
    double dt;
    float value;
    quint16 info;
    // The defaulted comparison checks times and values exactly, with no tolerance.
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(TStringListTimeSeries& s)
{
    std::vector<Entry> all;
    // Walks the series from its first entry, moving its cursor as it goes.
    s.GotoFirst();
    while (!s.Eof) {
        all.push_back({s.DateTime, s.Value, s.ValInfo});
        s.Skip_1Val(1);
    }
    return all;
}

double At(int y, int m, int d, int h, int mi)
{
    // The date plus the seconds of the day; for example, 12:30 is 45000 s.
    return ComposeDateTime(EncodeDate(y, m, d), h * 3600.0 + mi * 60.0);
}

} // namespace

TEST(RawFileName, TheLayoutDecidesWhatIsListed)
{
    const double jan1 = EncodeDate(2024, 1, 1), jan31 = EncodeDate(2024, 1, 31);
    // A period of all zeros gives no dates. A file is kept off the list by any of these: a zero
    // start alone, an impossible date such as 31 February or month 13, a name of 49 characters,
    // non-digits in the station or the dates, a blank in the sensor, or a prefix other than
    // upper-case ZV.
    struct
    {
        const char* what;
        QByteArray name;
        bool listed;
        double von, bis;
        bool zml;
    } cases[] = {
        {"stored-data text", RawFileName(), true, jan1, jan31, false},
        {"ZAV-ML", RawFileName("0000012345", "0001", "2024010120240131", true), true, jan1, jan31, true},
        {"event file", RawFileName("0000012345", "INFO"), true, jan1, jan31, false},
        {"without period", RawFileName("0000012345", "0001", QByteArray(16, '0')), true, InvalidDateTime,
         InvalidDateTime, false},
        {"49 characters", RawFileName().left(49), false, 0, 0, false},
        {"lower-case station", RawFileName("000001234a"), false, 0, 0, false},
        {"blank in station", RawFileName("00000 2345"), false, 0, 0, false},
        {"blank in sensor", RawFileName("0000012345", "001 "), false, 0, 0, false},
        {"invalid start", RawFileName("0000012345", "0001", "2024023120240331"), false, 0, 0, false},
        {"invalid end", RawFileName("0000012345", "0001", "2024010120241301"), false, 0, 0, false},
        {"only the start zero", RawFileName("0000012345", "0001", "0000000020240131"), false, 0, 0, false},
        // Date positions that are not all digits, though a number reader takes them.
        {"blanks in the start", RawFileName("0000012345", "0001", "  24010120240131"), false, 0, 0, false},
        {"blank in the end", RawFileName("0000012345", "0001", "20240101 0240131"), false, 0, 0, false},
        {"sign in the start", RawFileName("0000012345", "0001", "+024010120240131"), false, 0, 0, false},
        {"sign in the end", RawFileName("0000012345", "0001", "20240101-0240131"), false, 0, 0, false},
        {"other prefix", "ZX" + RawFileName().mid(2), false, 0, 0, false},
        {"lower-case prefix", "zv" + RawFileName().mid(2), false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TRawFileName n;
        ASSERT_EQ(ParseRawFileName(c.name, n), c.listed);
        if (!c.listed)
            continue;
        EXPECT_EQ(n.MsNr, "0000012345");
        // The sensor is the four characters after the 3-character prefix and the 10-digit station.
        EXPECT_EQ(n.SsNr, c.name.mid(13, 4));
        EXPECT_EQ(n.VonDat, c.von);
        EXPECT_EQ(n.BisDat, c.bis);
        EXPECT_EQ(n.IsZML, c.zml);
    }
    // The default name has the full length of 50.
    EXPECT_EQ(RawFileName().size(), 50);
}

TEST(RawFileName, AZeroDateShowsZerosThatConvertToNoDate)
{
    // An invalid date is shown with zeros that the locale cannot read back as a date; a valid date
    // matches the locale's short format.
    const QByteArray text = RawFileDateText(InvalidDateTime);
    EXPECT_TRUE(text.contains("0000")) << text.toStdString();
    EXPECT_FALSE(QLocale().toDate(QString::fromLatin1(text), QLocale::ShortFormat).isValid());
    EXPECT_EQ(RawFileDateText(EncodeDate(2024, 1, 31)),
              QLocale().toString(QDate(2024, 1, 31), QLocale::ShortFormat).toLatin1());
}

TEST(RawFileList, ListsOnlyFilesKeepingTheLayout)
{
    TestTempDir dir;
    const QByteArray good = RawFileName(), zml = RawFileName("0000012345", "0002", "2024010120240131", true),
                     noPeriod = RawFileName("0000000001", "INFO", QByteArray(16, '0'));
    // Two of the five files have names that are not listed.
    for (const QByteArray& name : {good, zml, noPeriod, RawFileName().left(49), RawFileName("000001234a")})
        ASSERT_TRUE(dir.write(QString::fromLatin1(name), "x"));
    // A folder with a valid name is no file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(RawFileName("0000099999"))));

    int examined = 0;
    // The callback's last count is 5, the number of files written, so the folder is not counted
    // among those examined.
    const QList<TRawFileEntry> entries = ListRawFileEntries(dir.path(), [&](int n) { examined = n; });
    QList<QByteArray> names;
    for (const TRawFileEntry& e : entries) {
        names.append(e.Filename);
        EXPECT_TRUE(e.LastWrite.isValid());
    }
    std::sort(names.begin(), names.end());
    QList<QByteArray> expected{good, zml, noPeriod};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(examined, 5);

    // A folder that does not exist and an empty path both give an empty list.
    EXPECT_TRUE(ListRawFileEntries(dir.file("RAWDATA")).isEmpty());
    EXPECT_TRUE(ListRawFileEntries({}).isEmpty());
}

TEST(RawFileLoad, StoredDataTextWithErrorValuesAndDays)
{
    TestTempDir dir;
    ASSERT_TRUE(dir.write("f", HexFixture()));
    std::unique_ptr<TStringListTimeSeries> series;
    TRawFileLoad result;
    QList<double> days;
    // The callback gets each day once, in order; returning true lets the load go on.
    ASSERT_TRUE(LoadRawFileSeries(series, dir.file("f"), false, result, [&](double day) {
        days.append(day);
        return true;
    }));
    // Error values load as this value, with their code in the info field.
    const float err = -9999999.0f;
    // Sorted by time; of the two values at 00:01 the first stays; "Err.15"
    // keeps its code, "Err.00" gives 0.
    const std::vector<Entry> expected{
        {At(2024, 1, 15, 0, 0), 2.1f, 0},    {At(2024, 1, 15, 12, 30), 12.3f, 0},
        {At(2024, 1, 15, 12, 40), -0.7f, 0}, {At(2024, 1, 15, 12, 50), err, 15},
        {At(2024, 1, 15, 13, 0), 2.0f, 0},   {At(2024, 1, 16, 0, 1), 3.0f, 0},
        {At(2024, 1, 16, 10, 10), -1.7f, 0}, {At(2024, 1, 16, 11, 0), err, 0},
    };
    EXPECT_EQ(Entries(*series), expected);
    EXPECT_EQ(days, (QList<double>{EncodeDate(2024, 1, 15), EncodeDate(2024, 1, 16)}));
    EXPECT_EQ(result.KommaPos, 1);
    EXPECT_FALSE(result.IsSumme);
    EXPECT_FALSE(result.Stopped);
}

// A day before 1900 (a century digit of 5 gives the year 1500) cannot be
// kept in time order: its values are counted as unreadable, the file's
// other values load and are found by their time.
TEST(RawFileLoad, ValuesDatedBefore1900AreCountedAndLeftOut)
{
    using rohdat_test::K;
    const QByteArray text = K("01", "000012345") + K("80", "028010271") + K("10", "001011000") +
                            K("20", "000000001") + K("18", "000:10:00") + K("30", "016.01.24") +
                            "00007B0C1E00007C0C28" + K("30", "015.01500") + "00007D0C1E00007E0C28" +
                            K("30", "017.01.24") + "00007F0C1E" + K("23", "000000000") + "\r\n";
    TestTempDir dir;
    ASSERT_TRUE(dir.write("f", text));
    std::unique_ptr<TStringListTimeSeries> series;
    TRawFileLoad result;
    ASSERT_TRUE(LoadRawFileSeries(series, dir.file("f"), false, result));
    // The two values after the day in 1500 are the ones counted as unreadable.
    EXPECT_EQ(result.Unreadable, 2);
    const std::vector<Entry> expected{{At(2024, 1, 16, 12, 30), 12.3f, 0},
                                      {At(2024, 1, 16, 12, 40), 12.4f, 0},
                                      {At(2024, 1, 17, 12, 30), 12.7f, 0}};
    EXPECT_EQ(Entries(*series), expected);
    series->RefreshTimeRange();
    // The left-out values leave no gap: the loaded values take indices 0 to 2, and the time range
    // starts at the first value kept.
    EXPECT_TRUE(series->GotoDateTime(At(2024, 1, 16, 12, 40)));
    EXPECT_EQ(series->index, 1);
    EXPECT_EQ(series->IndexOfTime(At(2024, 1, 17, 12, 30)), 2);
    EXPECT_EQ(series->startdatetime, At(2024, 1, 16, 12, 30));
}

TEST(RawFileLoad, ZmlValuesErrorCodesAndAStopAtAnEmptyValue)
{
    TestTempDir dir;
    // Error code "3" is kept, and the code "x", which is no number, loads as 0.
    ASSERT_TRUE(dir.write(
        "whole.ZML",
        RawZml(RawVt("2024-01-15T12:30:00", "12.25") + RawVt("2024-01-15T12:40:00", "-9999999", "3") +
               RawVt("2024-01-16T00:10:00", "-9999999", "x") + RawVt("2024-01-16T00:20:00", "1.5"))));
    std::unique_ptr<TStringListTimeSeries> series;
    TRawFileLoad result;
    QList<double> days;
    ASSERT_TRUE(LoadRawFileSeries(series, dir.file("whole.ZML"), true, result, [&](double day) {
        days.append(day);
        return true;
    }));
    const float err = -9999999.0f;
    const std::vector<Entry> expected{{At(2024, 1, 15, 12, 30), 12.25f, 0},
                                      {At(2024, 1, 15, 12, 40), err, 3},
                                      {At(2024, 1, 16, 0, 10), err, 0},
                                      {At(2024, 1, 16, 0, 20), 1.5f, 0}};
    EXPECT_EQ(Entries(*series), expected);
    EXPECT_EQ(days, (QList<double>{EncodeDate(2024, 1, 15), EncodeDate(2024, 1, 16)}));
    // Two decimals, as in 12.25. Further down, where the only value read is 1, it is 0.
    EXPECT_EQ(result.KommaPos, 2);
    EXPECT_FALSE(result.ReadInPart);

    // An empty value element ends the reading though values follow.
    ASSERT_TRUE(dir.write("part.ZML",
                          RawZml(RawVt("2024-01-15T12:30:00", "1") + "<VT t=\"2024-01-15T12:40:00\"/>\r\n" +
                                 RawVt("2024-01-15T12:50:00", "2"))));
    ASSERT_TRUE(LoadRawFileSeries(series, dir.file("part.ZML"), true, result));
    // Only the value before the empty element is kept, and ReadInPart reports the early end.
    EXPECT_EQ(series->RecCount(), 1);
    EXPECT_TRUE(result.ReadInPart);
    EXPECT_EQ(result.KommaPos, 0);
}

TEST(RawFileLoad, MissingEmptyAndStoppedLoads)
{
    TestTempDir dir;
    std::unique_ptr<TStringListTimeSeries> series;
    TRawFileLoad result;
    // A missing file fails and leaves series null.
    EXPECT_FALSE(LoadRawFileSeries(series, dir.file("gone"), false, result));
    EXPECT_FALSE(series);

    // A file without values (and without a ZAV-ML channel) holds no value;
    // the decimals of a ZAV-ML file without any stay at 1.
    ASSERT_TRUE(dir.write("empty", "K01000012345\r\n"));
    // The empty file still creates a series, with no records.
    EXPECT_FALSE(LoadRawFileSeries(series, dir.file("empty"), false, result));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->RecCount(), 0);
    ASSERT_TRUE(dir.write("empty.ZML", "<ZAV-ML"));
    EXPECT_FALSE(LoadRawFileSeries(series, dir.file("empty.ZML"), true, result));
    EXPECT_EQ(result.KommaPos, 1);

    // Stopped on the second day: the first day's values stay.
    ASSERT_TRUE(dir.write("f", HexFixture()));
    int calls = 0;
    // The callback stops the load at the second day. The call still returns true with Stopped set,
    // keeping the five values of 15 January.
    EXPECT_TRUE(LoadRawFileSeries(series, dir.file("f"), false, result, [&](double) { return ++calls < 2; }));
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(series->RecCount(), 5);
}
