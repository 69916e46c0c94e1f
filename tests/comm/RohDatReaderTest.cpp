// The stored-data text reader: value records in every layout, the K items
// that set the layout and give texts, the end of the text, and texts mutated
// from the fixtures.
#include "comm/RohDatReader.h"
#include "RohDatTestTexts.h"
#include "common/DateUtils.h"
#include "support/GoldenFiles.h"
#include "support/StoredDataDump.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <random>

namespace {

using namespace rohdat_test;

// Fixture that sets the default locale to German for every test and puts the previous default back
// afterwards, so the expected value and date texts do not depend on the machine's locale.
class StoredDataReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current default is saved before it is replaced, so TearDown can restore it.
        kept_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(kept_); }

    // The reader over text with one character behind it, so that the last
    // item is read (as from a file).
    static void Load(TRohDatReader& r, const QByteArray& text)
    {
        r.Initialize();
        // A CR is appended because, as AnItemNeedsOneMoreCharacterBehindIt shows, an item that
        // ends exactly at the end of a loaded string is not read.
        r.LoadString(text + "\r");
    }
    // Reads one step with the argument 2 that the value tests use, fails the test if no item
    // comes, and returns the value text of that step.
    static QByteArray Value(TRohDatReader& r)
    {
        EXPECT_TRUE(r.GetNextItem(2));
        return r.MwValueStr.ToByteArray();
    }
    // The text of the last K item of text.
    static QByteArray LastText(const QByteArray& text, int* markTyp = nullptr)
    {
        // A fresh reader runs over the whole text; KText and MarkTyp are kept from the last
        // successful step. "(no item)" is returned when no step succeeds, so that case differs
        // from an item with empty text. MarkTyp is only copied when a pointer is given.
        TRohDatReader r;
        Load(r, text);
        QByteArray last = "(no item)";
        while (r.GetNextItem(3)) {
            last = r.KText;
            if (markTyp != nullptr)
                *markTyp = r.MarkTyp;
        }
        return last;
    }

private:
    QLocale kept_;
};

// The date that a K30 of "015.01.24" gives; record times are added to it as fractions of a day
// (seconds / 86400).
const double Jan15 = EncodeDate(2024, 1, 15);

// In the signed layout, 8000 to 800F are the error markers Err.00 to Err.15, and 8010 is already
// the number -32752. In the unsigned layout, FFF0 to FFFF are the markers, and FFEF is 65519. A
// record that is not hex, such as "12G4", comes out as -1.
TEST_F(StoredDataReader, HexErrorMarkersSignedAndUnsigned)
{
    struct Case
    {
        bool unsignedValues;
        const char* record;
        const char* text;
        int raw;
    };
    const Case cases[] = {
        {false, "8000", "Err.00", -32768}, {false, "800F", "Err.15", -32753},
        {false, "8010", "-32752", -32752}, {false, "FFFF", "     -1", -1},
        {false, "00ff", "    255", 255},   {true, "FFF0", "Err.00", 65520},
        {true, "FFEF", "  65519", 65519},  {true, "FFFF", "Err.15", 65535},
        {false, "12G4", "     -1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TRohDatReader r;
        // The two K10 fields differ only in the flag that selects unsigned records. Each text
        // holds the record "0010" and then the record under test.
        Load(r, K("10", c.unsignedValues ? "001000010" : "001000000") + "0010" + c.record);
        // The first record is 0x10 = 16. It sets MwValue, so each marker case can show that the
        // value stays at 16.
        Value(r);
        // Markers are compared at width 6 and numbers at width 7, so "-32752" is expected as "
        // -32752".
        EXPECT_EQ(Value(r), QByteArray(c.text).rightJustified(c.text[0] == 'E' ? 6 : 7));
        // MwValueInt keeps the raw number even for a marker: unsigned FFF0 is 65520 and shows as
        // Err.00.
        EXPECT_EQ(r.MwValueInt, c.raw);
        // An error marker is no value: the last one stays.
        EXPECT_FLOAT_EQ(r.MwValue, c.text[0] == 'E' ? 16.0f : float(c.raw));
    }
}

// The last character of the K20 field gives the decimals, and the value is the raw number divided
// by ten to that power. For example, 04D2 = 1234 with 2 decimals gives "  12.34". With 5 decimals,
// 8010 (-32752) is shown as "-0.3275" within width 7, while MwValue keeps -0.32752. A 9 is named
// in KText but not taken, so 1234 keeps the 0 decimals that were in force before.
TEST_F(StoredDataReader, DecimalsShapeTheValueText)
{
    struct Case
    {
        char decimals;
        const char* record;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {'2', "04D2", "  12.34", 12.34f},    {'3', "FFFB", " -0.005", -0.005f},
        {'5', "8010", "-0.3275", -0.32752f}, {'0', "0000", "      0", 0.0f},
        {'9', "04D2", "   1234", 1234.0f}, // refused: the decimals before stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TRohDatReader r;
        Load(r, K("10", "001000000") + K("20", QByteArray(8, '0') + c.decimals) + c.record);
        // The first two steps are the K10 and the K20. The K20's text is checked before the value
        // after it is read.
        ASSERT_TRUE(r.GetNextItem(3));
        ASSERT_TRUE(r.GetNextItem(3));
        EXPECT_EQ(r.KText, "Decimal places: " + QByteArray::number(c.decimals == '9' ? 9 : c.decimals - '0'));
        EXPECT_EQ(Value(r), c.text);
        EXPECT_FLOAT_EQ(r.MwValue, c.value);
    }
    TRohDatReader r;
    // A K20 whose last character is not a digit reports "Decimal places: 10". Only the first of
    // the two K20 items is read here.
    Load(r, K("20", "00000000x") + K("20", "000000003"));
    r.GetNextItem(3);
    EXPECT_EQ(r.KText, "Decimal places: 10");
}

// The K10 flags decide whether records carry a status, a time and seconds, and whether they are
// hex or BCD. Example: "05007B0C1E" gives status 05, value 0x7B = 123 and time 0x0C:0x1E = 12:30,
// which is 45000 seconds. A time of 00:00 is shown as 24:00:00, but MwZeit is the start of the K30
// day. A 25 o'clock time is shown as written, but MwZeit stays that of the record before.
TEST_F(StoredDataReader, RecordLayouts)
{
    struct Expect
    {
        int status;
        const char* value;
        const char* time;
        int seconds; // of the day; -1: MwZeit of the record before
    };
    struct Case
    {
        const char* what;
        const char* flags;
        const char* records;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {"hex, status, hh mm",
         "001011000",
         "05007B0C1E"
         "FF0001000A",
         {{5, "    123", "12:30:00", 45000}, {255, "      1", "00:10:00", 600}}},
        {"hex with seconds", "001111000", "05007B0C1E2D", {{5, "    123", "12:30:45", 45045}}},
        {"seconds by the first flag", "101011000", "05007B0C1E2D", {{5, "    123", "12:30:45", 45045}}},
        {"hex, a time of 25 o'clock",
         "001011000",
         "0000010C00"
         "0000021900",
         {{0, "      1", "12:00:00", 43200}, {0, "      2", "25:00:00", -1}}},
        {"hex midnight", "001011000", "0000010000", {{0, "      1", "24:00:00", 0}}},
        {"BCD, status, time",
         "000011000",
         "007001234x1230x"
         "300-00005x0000x",
         {{7, "   1234", "12:30:00", 45000}, {44, "     -5", "24:00:00", 0}}},
        {"BCD with seconds", "000111000", "0ab-00012123045", {{0, "    -12", "12:30:45", 45045}}},
        {"BCD, six zeros", "000001000", "000042000000", {{0, "     42", "24:00:00", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRohDatReader r;
        Load(r, K("10", c.flags) + K("30", "015.01.24") + c.records);
        // Starts invalid. Only the 25 o'clock case uses it, and only after a valid record has set
        // it.
        double before = InvalidDateTime;
        for (const Expect& e : c.expect) {
            ASSERT_TRUE(r.GetNextItem(2));
            EXPECT_EQ(r.MwStatus, e.status);
            EXPECT_EQ(r.MwValueStr.ToByteArray(), e.value);
            EXPECT_EQ(r.MwUzStr.ToByteArray(), e.time);
            // The expected MwZeit is the K30 date plus the seconds of the day, or, for -1, the
            // MwZeit of the record before.
            EXPECT_DOUBLE_EQ(r.MwZeit, e.seconds < 0 ? before : Jan15 + e.seconds / 86400.0);
            before = r.MwZeit;
        }
        // Nothing follows the records, so one more step fails.
        EXPECT_FALSE(r.GetNextItem(1));
    }
}

// When records carry no time, each value is placed one interval after the one before, starting
// from the K30 date. The interval comes from the K18 storage interval, or from the K27 sample
// interval times the K09 count (60 s × 5 = 300). With a storage interval of 7 s, the step comes
// out as 60 s, given a K09 of 60.
TEST_F(StoredDataReader, ValuesWithoutTimeOnTheIntervalGrid)
{
    struct Case
    {
        const char* what;
        QByteArray intervals;
        int step;
    };
    const Case cases[] = {
        {"storage interval", K("18", "000:15:00"), 900},
        {"sample interval times averaging", K("27", "000:01:00") + K("09", "000000005"), 300},
        {"storage interval not allowed", K("18", "000:00:07") + K("09", "000000060"), 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For example, 900 s gives 96 values per day. The loop below writes one value more than
        // that, so the last value runs past midnight.
        const int perDay = 86400 / c.step;
        QByteArray values;
        for (int i = 0; i < perDay + 1; ++i)
            values += "0001";
        TRohDatReader r;
        Load(r, K("10", "001000000") + c.intervals + K("30", "015.01.24") + values + K("30", "016.01.24") +
                    "0002");
        ASSERT_TRUE(r.GetNextItem(2));
        // The first value of the day stands one step after midnight, not at 00:00:00.
        EXPECT_EQ(r.MwUzStr.ToByteArray(), SecToTimeStr(c.step));
        for (int i = 2; i <= perDay; ++i)
            ASSERT_TRUE(r.GetNextItem(2));
        // The perDay-th value lands on 24:00:00 with MwZeit at the start of the next day.
        EXPECT_EQ(r.MwUzStr.ToByteArray(), "24:00:00");
        EXPECT_DOUBLE_EQ(r.MwZeit, Jan15 + 1);
        ASSERT_TRUE(r.GetNextItem(2));
        EXPECT_EQ(r.MwUzStr.ToByteArray(), SecToTimeStr(c.step)); // past midnight: the next day
        EXPECT_DOUBLE_EQ(r.MwZeit, Jan15 + 1 + c.step / 86400.0);
        // A K30 starts the day again.
        ASSERT_TRUE(r.GetNextItem(2));
        EXPECT_EQ(r.MwValueStr.ToByteArray(), "      2");
        // The first value after the K30 for the 16th stands one step into that day, which is the
        // same time as the value that ran past midnight.
        EXPECT_DOUBLE_EQ(r.MwZeit, Jan15 + 1 + c.step / 86400.0);
        // OldestDate and NewestDate follow the K30 dates read: the 15th and the 16th.
        EXPECT_EQ(r.OldestDate, Jan15);
        EXPECT_EQ(r.NewestDate, Jan15 + 1);
    }
}

TEST_F(StoredDataReader, AnItemNeedsOneMoreCharacterBehindIt)
{
    TRohDatReader r;
    r.Initialize();
    // No character follows this K30, so it is not read and the reader reports Eof; a second step
    // fails as well.
    r.LoadString(K("30", "015.01.24"));
    EXPECT_FALSE(r.GetNextItem(1));
    EXPECT_TRUE(r.Eof);
    EXPECT_FALSE(r.GetNextItem(1));

    // The same reader takes a new string without Initialize. The K10 is read, but the value record
    // at the very end is not.
    r.LoadString(K("10", "001000000") + "\r" + "0001");
    EXPECT_TRUE(r.GetNextItem(1));
    EXPECT_FALSE(r.GetNextItem(1)) << "a value record right at the end";

    TestTempDir dir;
    ASSERT_TRUE(dir.write("raw", K("30", "015.01.24")));
    // The written file holds only the K30, yet it is read, so loading from a file gives the last
    // item the character it needs behind it.
    r.LoadFile(dir.file("raw"));
    ASSERT_TRUE(r.GetNextItem(1)) << "a file ends with CR LF";
    EXPECT_EQ(r.AktDatum, Jan15);

    // A missing file and an empty string both leave the reader at Eof with nothing to read.
    r.LoadFile(dir.file("missing"));
    EXPECT_TRUE(r.Eof);
    EXPECT_FALSE(r.GetNextItem(1));
    r.LoadString("");
    EXPECT_TRUE(r.Eof);
}

TEST_F(StoredDataReader, BlockCheckItemIsSkippedWithItsBlanks)
{
    TRohDatReader r;
    // The first K23 ends in "0" and the blanks after it are skipped together with it. The second
    // K23 ends in "1", so the next record starts at its blanks.
    Load(r, K("10", "001000000") + K("23", "000000000") + "   0001" + K("23", "000000001") + "  0002");
    ASSERT_TRUE(r.GetNextItem(3));
    EXPECT_EQ(r.KNr, 10);
    // With the argument 1, the K23 is passed over and the value 0001 is returned.
    ASSERT_TRUE(r.GetNextItem(1));
    EXPECT_TRUE(r.MwDa);
    EXPECT_EQ(r.MwValueInt, 1);
    // After a K23 ending in "1" the blanks belong to the next record.
    ASSERT_TRUE(r.GetNextItem(1));
    // The record that starts at the blanks comes out as 0, and the text then holds no further
    // item.
    EXPECT_EQ(r.MwValueInt, 0);
    EXPECT_FALSE(r.GetNextItem(3));
}

// A K39 with the continuation flag collects the K99 fields that follow it into its text. This
// works across CR LF and up to the last K99 at the very end of a file. The K06 before it adds its
// sensor number to the text.
TEST_F(StoredDataReader, ObserverContinuationUpToTheEndOfAFile)
{
    TestTempDir dir;
    const QByteArray text = K("85", "000010000") + K("06", "000000007") + "\r\n" + K("39", "000100042") +
                            "\r\n" + K("99", "OBSERVER1") + K("99", "PART TWO ") + "\r\n" +
                            K("99", "LAST PART");
    ASSERT_TRUE(dir.write("raw", text));
    TRohDatReader r;
    r.Initialize();
    r.LoadFile(dir.file("raw"));
    // The three steps return the K85, the K06 and the K39. The K39 text is already complete when
    // it is returned, before any K99 has been stepped over.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(r.GetNextItem(3));
    EXPECT_EQ(r.KNr, 39);
    EXPECT_EQ(r.KText, "Extended observer: Sensor 0007: 0042: OBSERVER1PART TWO LAST PART");
    EXPECT_EQ(r.MarkTyp, 1);
    // Item holds the raw K39 item, not the collected fields.
    EXPECT_EQ(r.Item.ToByteArray(), K("39", "000100042"));
    EXPECT_FALSE(r.Eof);
    // The K99 items are still returned one by one afterwards, each with its field and an empty
    // text.
    for (const char* field : {"OBSERVER1", "PART TWO ", "LAST PART"}) {
        ASSERT_TRUE(r.GetNextItem(1));
        EXPECT_EQ(r.KNr, 99);
        EXPECT_EQ(r.KFeld.ToByteArray(), field);
        EXPECT_EQ(r.KText, "");
    }
    EXPECT_FALSE(r.GetNextItem(1));

    // Without the continuation flag nothing is collected; a value ends the run.
    TRohDatReader plain;
    // Without the continuation flag the K99 is not collected.
    Load(plain, K("39", "000000042") + K("99", "IGNORED  "));
    ASSERT_TRUE(plain.GetNextItem(3));
    EXPECT_EQ(plain.KText, "Extended observer: 0042");
    TRohDatReader v;
    Load(v,
         K("10", "001000000") + K("39", "000100042") + K("99", "ONE      ") + "0001" + K("99", "LATER    "));
    v.GetNextItem(3);
    ASSERT_TRUE(v.GetNextItem(3));
    EXPECT_EQ(v.KText, "Extended observer: 0042: ONE      ");
}

// A K01 starting with "0" gives the low part of the station number, and one starting with "2"
// gives the prefix. Blanks become zeros and letters become capitals. The pair combines in either
// order, but the last item carries the "Station number:" text only when the "2" item comes last. A
// lone "2" item such as "2000000 7" gives "07".
TEST_F(StoredDataReader, StationNumberFromTwoK01Items)
{
    struct Case
    {
        QByteArray items;
        const char* number;
        const char* lastText;
    };
    const Case cases[] = {
        {K("01", "000012345") + K("01", "2000000ab"), "AB00012345", "Station number: AB00012345"},
        {K("01", "2000000ab") + K("01", "000012345"), "AB00012345", ""},
        {K("01", "0000abcde"), "000ABCDE", ""},
        {K("01", "0    1234"), "00001234", ""},
        {K("01", "2000000 7"), "07", "Station number: 07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        TRohDatReader r;
        Load(r, c.items);
        // All items are read, so MsNr holds its final form.
        while (r.GetNextItem(3)) {
        }
        EXPECT_EQ(r.MsNr, c.number);
        EXPECT_EQ(LastText(c.items), c.lastText);
    }
}

// Each case is checked by the text and the MarkTyp of its last item. Date, observer and device
// items set MarkTyp to 1 and the others to -1. The K85 field decides whether a sensor number is
// shown and whether its kind is added. A K53 delta follows the K20 decimals but has no text after
// the K80 "400000100". An impossible date gives an empty date, an unknown device type gives an
// empty name, and K99 or K52 on its own gives no text.
TEST_F(StoredDataReader, ItemTexts)
{
    const QByteArray block = K("85", "000010000");
    const QByteArray sensor = block + K("06", "000000007");
    struct Case
    {
        QByteArray items;
        const char* text;
        int markTyp;
    };
    const Case cases[] = {
        {block + K("06", "091010007"), "Sensor number: 0007 (Total)", -1},
        {block + K("06", "097000a12"), "Sensor number: 0A12 (Status)", -1},
        {block + K("06", "091020007"), "Sensor number: 0007 (Manual sensor)", -1},
        {block + K("06", "191010007"),
         "Sensor number: 0007 (This sensor is designed to output measured values, not log them!)", -1},
        {K("85", "000120000") + K("06", "000000007"), "Sensor number: 0007", -1},
        {K("85", "000020000") + K("06", "000000007"), "Sensor number: ", -1},
        {K("20", "000000002") + K("14", "000001234") + K("15", "000451230"),
         "Instant. value - Minimum:   12.34 / 12:30:45", -1},
        {K("16", "000ERR 01") + K("17", "000000800"), "Instant. value - Maximum: Err.15 / 08:00:00", -1},
        {K("18", "000:15:00"), "Storage interval: 00:15:00", -1},
        {K("27", "000:01:00"), "Sample interval: 00:01:00", -1},
        {K("25", "015.01.24") + K("24", "012:30:45"), "Date / time: 15.01.24 / 12:30:45", 1},
        {K("25", "015.01.24") + K("26", "020.01.24"), "Memory Available: 15.01.24 - 20.01.24", 1},
        {K("30", "015.01.24"), "Date: 15.01.24", -1},
        {K("30", "031.02.24"), "Date: ", -1},
        {sensor + K("25", "015.01.24") + K("31", "008:00:00"),
         "Observer registration (general): 15.01.24 / 08:00:00", 1},
        {sensor + K("20", "000000001") + K("36", "000123000") + K("37", "000150001"),
         "Sensor 0007: Observer registration with value change: 12.3 => 15.0", 1},
        {sensor + K("20", "000000001") + K("36", "000123000") + K("37", "000150101"),
         "Sensor 0007: Observer registration with check value: 15.0 (Instantaneous value: 12.3)", 1},
        {sensor + K("36", "ERR 05000") + K("37", "000150102"),
         "Sensor 0007: Observer registration without check value (Instantaneous value: ERR 05)", 1},
        {sensor + K("36", "000123000") + K("37", "00x150102"),
         "Sensor 0007: Observer registration without check value (Instantaneous value: 123)", 1},
        {K("36", "000123000") + K("37", "00x150001"),
         "Sensor : Observer registration with value change: 123 => -99999", 1},
        {K("20", "000000001") + K("53", "000000050"), "Storage delta:  5.0", -1},
        {K("80", "400000100") + K("53", "000000050"), "", -1},
        {K("80", "028010271"), "Device: ZAV Korvo 02.71", 1},
        {K("80", "400000100"), "Device: DF\xDC-RX 01.00", 1},
        {K("80", "777000100"), "Device:  01.00", 1},
        {K("99", "ANYTHING "), "", -1},
        {K("52", "A01000100"), "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.toStdString());
        int markTyp = 0;
        // markTyp starts at 0, a value no case expects, so a case in which no item is read cannot
        // pass.
        EXPECT_EQ(LastText(c.items, &markTyp), c.text);
        EXPECT_EQ(markTyp, c.markTyp);
    }
}

TEST_F(StoredDataReader, LayoutItemsSetTheFlags)
{
    TRohDatReader r;
    // The K10 sets the layout flags. The K06 and K53 set the sensor, total and delta flags, and
    // the K80 sets the device type. The three K30 items include the impossible date 31.02.24.
    Load(r, K("10", "100011001") + K("85", "000010000") + K("06", "091010007") + K("53", "000000001") +
                K("80", "028010271") + K("30", "020.01.24") + K("30", "015.01.24") + K("30", "031.02.24"));
    while (r.GetNextItem(3)) {
    }
    EXPECT_TRUE(r.MitSekunden);
    EXPECT_TRUE(r.InBCD);
    EXPECT_TRUE(r.MitMwStatus);
    EXPECT_TRUE(r.MitUhrzeit);
    EXPECT_FALSE(r.NurPositiv);
    EXPECT_TRUE(r.Gebergesteuert);
    EXPECT_TRUE(r.IsSumme);
    EXPECT_TRUE(r.MitSpDelta);
    EXPECT_TRUE(r.NewDate);
    EXPECT_EQ(r.MsTyp.ToByteArray(), "028");
    EXPECT_EQ(r.SsNr, "0007");
    // Oldest and newest come from the two valid dates, read in the order 20th then 15th. The last
    // K30 is invalid and leaves AktDatum invalid.
    EXPECT_EQ(r.OldestDate, Jan15);
    EXPECT_EQ(r.NewestDate, EncodeDate(2024, 1, 20));
    EXPECT_EQ(r.AktDatum, InvalidDateTime);
}

// Conversion failures: device-type tests without a K80, a K80 or K85 that is
// no number. Each such item comes back without text and the values after it
// are still read.
TEST_F(StoredDataReader, ConversionFailureEndsOnlyItsStep)
{
    const QByteArray text = K("10", "001000000") + K("30", "015.01.24") + K("13", "101010036") + "0001" +
                            K("13", "101010109") + "0002" + K("13", "101010330") + "0003" +
                            K("80", "AB0010100") + "0004" + K("85", "0X1230000") + "0005" +
                            K("13", "101010502") + "0006";
    TRohDatReader r;
    Load(r, text);
    // The first two steps are the K10 and the K30. Each of the six pairs that follow is a failing
    // item and then a value.
    ASSERT_TRUE(r.GetNextItem(3));
    ASSERT_TRUE(r.GetNextItem(3));
    for (int value = 1; value <= 6; ++value) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(r.GetNextItem(3));
        // ConversionFailed is set for the failing item, and the following value clears it.
        EXPECT_TRUE(r.ConversionFailed);
        EXPECT_TRUE(r.KFeldDa);
        EXPECT_EQ(r.KText, "");
        EXPECT_EQ(r.MarkTyp, -1);
        ASSERT_TRUE(r.GetNextItem(2));
        EXPECT_FALSE(r.ConversionFailed);
        EXPECT_EQ(r.MwValueInt, value);
    }
    EXPECT_FALSE(r.InF0001F0012Block);
    // MsTyp takes the first three characters of the K80 field even though the field is no number.
    EXPECT_EQ(r.MsTyp.ToByteArray(), "AB0");
    EXPECT_FALSE(r.GetNextItem(1));
}

const golden::Claim StoredDataGoldenFiles{"stored-data-hex.txt", "stored-data-bcd.txt"};

// Each fixture is read in full and dumped, and the dump must equal its golden file. No CR is
// appended, because both fixtures end in CR LF.
TEST_F(StoredDataReader, GoldenDumps)
{
    const struct
    {
        const char* name;
        QByteArray text;
    } fixtures[] = {{"stored-data-hex.txt", HexFixture()}, {"stored-data-bcd.txt", BcdFixture()}};
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        TRohDatReader r;
        r.Initialize();
        r.LoadString(f.text);
        const QByteArray dump = DumpStoredData(r);
        const QString path = golden::FilePath(QLatin1String(f.name));
        // When TAVIK_WRITE_GOLDEN is "stored-data", the golden file is rewritten from the current
        // dump before the comparison reads it back.
        if (qgetenv("TAVIK_WRITE_GOLDEN") == "stored-data") {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(dump);
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(dump.toStdString(), in.readAll().toStdString());
    }
}

// Texts mutated from the fixtures run through the reader without reading
// outside the text, and every step moves on.
TEST_F(StoredDataReader, MutatedTextsAreReadSafely)
{
    const QByteArray fixtures[] = {HexFixture(), BcdFixture()};
    const char alphabet[] = "0123456789ABCDEFabcdefK:.- \r\n\x01\xFF";
    // A fixed seed makes every run produce the same 400 texts.
    std::mt19937 random(76);
    // pick(n) returns a number from 0 to n-1; n must not be 0.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 400; ++round) {
        QByteArray text = fixtures[round % 2];
        // Each round makes one to six changes to one of the two fixtures, taken in turn. The loop
        // stops once the text is empty, because pick would then be called with 0.
        for (int m = pick(6) + 1; m > 0 && !text.isEmpty(); --m) {
            const int at = pick(int(text.size()));
            // Subtracting 1 leaves the array's terminating NUL out of the choice.
            const char c = alphabet[pick(int(sizeof alphabet) - 1)];
            switch (pick(4)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, c);
                break;
            case 2:
                // Removes from 1 to 14 characters; removing past the end only shortens the text.
                text.remove(at, pick(14) + 1);
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        SCOPED_TRACE(round);
        TRohDatReader r;
        r.Initialize();
        r.LoadString(text);
        int before = r.InStrPtr;
        int steps = 0;
        // The argument cycles through 1, 2 and 3, so every reading mode meets the mutated texts.
        while (r.GetNextItem(1 + round % 3)) {
            ASSERT_GT(r.InStrPtr, before);
            ASSERT_LE(r.InStrPtr, int(text.size()));
            // Each step moves InStrPtr forward by at least one, so more steps than there are
            // characters would mean a step that fails to move on.
            ASSERT_LE(++steps, int(text.size()));
            before = r.InStrPtr;
        }
    }
}

} // namespace
