// The time series of raw-data management: entry lines, the duplicate rule,
// the cursor, positioning by date-time and the valid end of the series.
#include "data/StringListTimeSeries.h"
#include "common/DateUtils.h"
#include "common/NumUtils.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <limits>
#include <map>
#include <random>

namespace {

using TInsert = TStringListTimeSeries::TInsertResult;

// Turns a 14-digit "YYYYMMDDhhmmss" string into the series' date-time number, whose unit is one
// day.
double At(const char* compact)
{
    return CompactStrToDateTime(compact);
}

// Restores the program's decimal separator after a test changed it.
class DecimalSeparatorGuard
{
public:
    // The constructor saves the current global separator and sets the new one. The destructor
    // restores the saved one when the scope ends, even if an assertion fails.
    explicit DecimalSeparatorGuard(char sep) : saved_(DecimalSeparator) { DecimalSeparator = sep; }
    ~DecimalSeparatorGuard() { DecimalSeparator = saved_; }

private:
    char saved_;
};

// Lets a test put a line into the series that InsertValue would never write.
class PlantedSeries : public TStringListTimeSeries
{
public:
    // The true argument asks for unique times, the same setting the DuplicateRule test uses.
    PlantedSeries() : TStringListTimeSeries(true) {}
    // Plant adds the raw line to EntryList with no checks and without moving the cursor.
    void Plant(const QByteArray& line) { EntryList.Add(line); }
};

// The entries from the first to the last, as "key value info".
std::vector<std::string> Walk(TStringListTimeSeries& s)
{
    std::vector<std::string> out;
    s.GotoFirst();
    while (!s.Eof) {
        int y, mo, d, h, mi, sec, ms;
        DecodeDateTime(s.DateTime, y, mo, d, h, mi, sec, ms);
        out.push_back(QString::asprintf("%04d%02d%02d%02d%02d%02d %g %d", y, mo, d, h, mi, sec,
                                        double(s.Value), int(s.ValInfo))
                          .toStdString());
        s.Skip_1Val(1);
    }
    return out;
}

TEST(StringListTimeSeries, EntryLines)
{
    const struct
    {
        double dt;
        float value;
        quint16 flag;
        char sep;
        QByteArray line;
    } cases[] = {
        {At("20240115123000"), 12.5f, 0, '.', "20240115123000=12.5;0"},
        {At("20240115123000"), 12.5f, 0, ',', "20240115123000=12,5;0"},
        {At("20240115123000"), 0.0f, 0, '.', "20240115123000=0;0"},
        {At("20240115123000"), -0.25f, 65535, '.', "20240115123000=-0.25;65535"},
        {At("20240115123000"), -9999999.0f, 15, '.', "20240115123000=-9999999;15"},
        // The single's own value, eight decimals at most.
        {At("20240115123000"), 12.3f, 0, '.', "20240115123000=12.30000019;0"},
        {At("20240115123000"), 1.0f / 3.0f, 0, '.', "20240115123000=0.33333334;0"},
        {At("20240115123000"), 1e-9f, 0, '.', "20240115123000=0;0"},
        {At("20240115123000"), 123456789.0f, 0, '.', "20240115123000=123456792;0"},
        {At("20240115123000"), -3e38f, 0, '.', "20240115123000=-300000000549775575777803994281145270272;0"},
        // Seconds are kept, milliseconds dropped; the years 1900 and 9999 fit.
        {At("20240115123059") + 0.4 / 86400, 1.0f, 0, '.', "20240115123059=1;0"},
        {EncodeDate(1900, 1, 1), 1.0f, 0, '.', "19000101000000=1;0"},
        {ComposeDateTime(EncodeDate(1900, 1, 1), 3600), 1.0f, 0, '.', "19000101010000=1;0"},
        {ComposeDateTime(EncodeDate(9999, 12, 31), 86399), 1.0f, 0, '.', "99991231235959=1;0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        DecimalSeparatorGuard sep(c.sep);
        TStringListTimeSeries s(true);
        EXPECT_EQ(s.InsertValue(c.dt, c.value, c.flag), TInsert::Added);
        s.GotoFirst();
        EXPECT_EQ(s.line, c.line);
        // The key is always 14 characters, so tmpstr, the text after '=', starts at position 15.
        EXPECT_EQ(s.tmpstr, c.line.mid(15));
        // At eight decimals, 1e-9 is written as "0", so it reads back as 0.
        EXPECT_EQ(s.Value, c.value == 1e-9f ? 0.0f : c.value);
        EXPECT_EQ(s.ValInfo, c.flag);
        EXPECT_EQ(s.DateTime, CompactStrToDateTime(c.line.left(14)));
    }
}

// Each case must leave the series untouched: a date-time before 1900 or past 31 Dec 9999 23:59:59,
// a NaN date-time, or a value that is not finite.
TEST(StringListTimeSeries, DateTimesTheKeyCannotHoldAreRefused)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double dt;
        float value;
    } cases[] = {
        {EncodeDate(1, 1, 1) - 1, 1.0f},
        // Before 30 Dec 1899 the numbers are negative and the time of day
        // counts down: the series would lose its order.
        {EncodeDate(1, 1, 1), 1.0f},
        {ComposeDateTime(EncodeDate(1899, 12, 29), 6 * 3600.0), 1.0f},
        {ComposeDateTime(EncodeDate(1899, 12, 30), 0) - 0.5 / 86400, 1.0f},
        {ComposeDateTime(EncodeDate(1899, 12, 31), 18 * 3600.0), 1.0f},
        {EncodeDate(9999, 12, 31) + 1, 1.0f},
        {ComposeDateTime(EncodeDate(9999, 12, 31), 86399.9999), 1.0f},
        {NaN, 1.0f},
        {At("20240115123000"), std::numeric_limits<float>::infinity()},
        {At("20240115123000"), std::numeric_limits<float>::quiet_NaN()},
    };
    // Times are not unique here, so refusals cannot come from the duplicate rule.
    TStringListTimeSeries s(false);
    s.InsertValue(At("20240115120000"), 1.0f, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        EXPECT_EQ(s.InsertValue(c.dt, c.value, 0), TInsert::NotStorable);
        EXPECT_EQ(s.RecCount(), 1);
    }
}

TEST(StringListTimeSeries, LinesReadBackUnderAnotherDecimalSeparator)
{
    const float values[] = {12.5f, -0.125f, 3.0f, 1234.5677f};
    TStringListTimeSeries s(true);
    {
        DecimalSeparatorGuard sep(',');
        for (int i = 0; i < 4; ++i)
            s.InsertValue(At("20240115120000") + i, values[i], quint16(i));
        s.GotoFirst();
        ASSERT_EQ(s.line, "20240115120000=12,5;0");
    }
    // Lines written with ',' read back to the same values under either separator, so reading does
    // not depend on the current DecimalSeparator.
    for (char now : {'.', ','}) {
        DecimalSeparatorGuard sep(now);
        s.GotoFirst();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(s.Value, values[i]);
            EXPECT_EQ(s.ValInfo, i);
            s.Skip_1Val(1);
        }
        EXPECT_TRUE(s.Eof);
    }
}

// The bad lines are: a non-digit in the key, month 13, hour 24, two points, letters as the value,
// a non-numeric flag, flag 70000 beyond quint16, an empty value, and a cut key. Each one fails
// ReadCurrent, which keeps the raw line and sets InvalidDateTime and -9999999.
TEST(StringListTimeSeries, LineThatDoesNotConvertIsReported)
{
    const QByteArray lines[] = {
        "2024011512300x=1.5;0",     "20241315123000=1.5;0", "20240115243000=1.5;0",
        "20240115123000=1.5.5;0",   "20240115123000=abc;0", "20240115123000=1.5;x",
        "20240115123000=1.5;70000", "20240115123000=;0",    "2024",
    };
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toStdString());
        PlantedSeries s;
        s.Plant(line);
        // Planting does not move the cursor, so index is set by hand before ReadCurrent.
        s.index = 0;
        EXPECT_FALSE(s.ReadCurrent());
        EXPECT_EQ(s.line, line);
        EXPECT_EQ(s.DateTime, InvalidDateTime);
        EXPECT_EQ(s.Value, -9999999.0f);
    }
    // A line without ";flag" is still read, with flag 0.
    PlantedSeries s;
    s.Plant("20240115123000=1.5");
    s.index = 0;
    EXPECT_TRUE(s.ReadCurrent());
    EXPECT_EQ(s.Value, 1.5f);
    EXPECT_EQ(s.ValInfo, 0);
}

// With unique times the first entry of a date-time stays, unless it is an
// error entry and the new one is valid.
TEST(StringListTimeSeries, DuplicateRule)
{
    // A stored flag of 0 keeps its entry against any newcomer. A nonzero stored flag, 0x2000
    // included, gives way only to a new flag of 0. The neighbours at 11:00 and 13:00 put the
    // duplicate between entries.
    const struct
    {
        quint16 storedFlag, newFlag;
        TInsert result;
        float value;
    } cases[] = {
        {0, 0, TInsert::KeptStored, 1.0f},    {0, 5, TInsert::KeptStored, 1.0f},
        {5, 7, TInsert::KeptStored, 1.0f},    {5, 0, TInsert::Replaced, 2.0f},
        {0x2000, 0, TInsert::Replaced, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedFlag * 100000 + c.newFlag);
        TStringListTimeSeries s(true);
        s.InsertValue(At("20240115110000"), 0.5f, 0);
        s.InsertValue(At("20240115120000"), 1.0f, c.storedFlag);
        s.InsertValue(At("20240115130000"), 1.5f, 0);
        EXPECT_EQ(s.InsertValue(At("20240115120000"), 2.0f, c.newFlag), c.result);
        EXPECT_EQ(s.RecCount(), 3);
        ASSERT_TRUE(s.GotoDateTime(At("20240115120000")));
        EXPECT_EQ(s.Value, c.value);
    }

    // Without unique times both stay.
    TStringListTimeSeries s(false);
    s.InsertValue(At("20240115120000"), 1.0f, 0);
    EXPECT_EQ(s.InsertValue(At("20240115120000"), 2.0f, 0), TInsert::Added);
    EXPECT_EQ(s.RecCount(), 2);
}

TEST(StringListTimeSeries, UniqueTimesBeforeAndBetweenEntriesAreAdded)
{
    TStringListTimeSeries s(true);
    EXPECT_EQ(s.InsertValue(At("20240115120000"), 1.0f, 0), TInsert::Added);
    EXPECT_EQ(s.InsertValue(At("20240115140000"), 3.0f, 0), TInsert::Added);
    EXPECT_EQ(s.InsertValue(At("20240115130000"), 2.0f, 0), TInsert::Added);
    EXPECT_EQ(s.InsertValue(At("20240115110000"), 0.0f, 0), TInsert::Added);
    // One second later is a separate key, so this entry is added between 12:00 and 13:00.
    EXPECT_EQ(s.InsertValue(At("20240115120001"), 1.5f, 0), TInsert::Added);
    EXPECT_EQ(s.InsertValue(At("20240115130000"), 9.0f, 0), TInsert::KeptStored);
    EXPECT_EQ(Walk(s),
              (std::vector<std::string>{"20240115110000 0 0", "20240115120000 1 0", "20240115120001 1.5 0",
                                        "20240115130000 2 0", "20240115140000 3 0"}));
}

// An entry is keyed by its whole second: a date-time with a fraction of a
// second finds the entry of that second.
TEST(StringListTimeSeries, FractionOfASecondMeetsTheEntryOfItsSecond)
{
    const double second = At("20240115120000");
    const double within = second + 0.4 / 86400;
    const double later = second + 0.7 / 86400;
    // In time order (after the last entry) and before the last entry.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        TStringListTimeSeries s(true);
        // A 13:00 entry forces every insert to land before the last entry rather than being
        // appended.
        if (before)
            s.InsertValue(At("20240115130000"), 9.0f, 0);
        EXPECT_EQ(s.InsertValue(within, 1.0f, 5), TInsert::Added);
        // The flagged entry from +0.4 s gives way to the valid one at the whole second, and the
        // key stays 12:00:00.
        EXPECT_EQ(s.InsertValue(second, 2.0f, 0), TInsert::Replaced);
        EXPECT_EQ(s.InsertValue(later, 3.0f, 0), TInsert::KeptStored);
        EXPECT_EQ(s.InsertValue(later, 4.0f, 7), TInsert::KeptStored);
        EXPECT_EQ(s.RecCount(), before ? 2 : 1);
        EXPECT_EQ(s.IndexOfTime(second), 0);
        EXPECT_EQ(Walk(s).front(), "20240115120000 2 0");
    }
    TStringListTimeSeries s(true);
    EXPECT_EQ(s.InsertValue(second, 1.0f, 0), TInsert::Added);
    EXPECT_EQ(s.InsertValue(within, 2.0f, 0), TInsert::KeptStored);
    EXPECT_EQ(s.RecCount(), 1);
}

// The series' rule, one insert after the other: per whole second the first
// entry stays unless it is an error entry and a valid one comes.
struct ModelSeries
{
    struct Kept
    {
        float value;
        quint16 info;
    };
    std::map<int, Kept> entries; // by second
    TInsert Insert(int second, float value, quint16 info)
    {
        auto it = entries.find(second);
        if (it == entries.end()) {
            entries[second] = {value, info};
            return TInsert::Added;
        }
        // The stored entry stays when it is valid (flag 0) or when the newcomer is itself an error
        // entry.
        if (it->second.info == 0 || info != 0)
            return TInsert::KeptStored;
        it->second = {value, info};
        return TInsert::Replaced;
    }
};

// Values in any order, with repeated seconds and error entries, end as the
// same series as one insert after the other would leave, also when reads
// come between the inserts.
TEST(StringListTimeSeries, AnyOrderKeepsTheDuplicateRule)
{
    const double base = At("20240115000000");
    // A fixed seed makes every round repeatable.
    std::mt19937 random(4711);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        TStringListTimeSeries s(true);
        ModelSeries model;
        const bool readsBetween = round % 2 == 1;
        // Runs in time order, in reverse and shuffled, as appended read-outs come.
        std::vector<int> seconds;
        // Four runs of 60 consecutive seconds start anywhere in 0..199, so the runs overlap and
        // repeat seconds. Runs 0 and 3 are ascending, run 1 is reversed and run 2 is shuffled.
        for (int run = 0; run < 4; ++run) {
            const int from = int(random() % 200);
            std::vector<int> part;
            for (int i = 0; i < 60; ++i)
                part.push_back(from + i);
            if (run % 3 == 1)
                std::reverse(part.begin(), part.end());
            else if (run % 3 == 2)
                std::shuffle(part.begin(), part.end(), random);
            seconds.insert(seconds.end(), part.begin(), part.end());
        }
        for (size_t i = 0; i < seconds.size(); ++i) {
            const int sec = seconds[i];
            // About one value in three gets an error flag from 1 to 3.
            const quint16 info = random() % 3 == 0 ? quint16(1 + random() % 3) : 0;
            const float value = float(i);
            // The fraction stays under 0.9 s, so each time stays within its whole second.
            const double fraction = double(random() % 900) / 1000.0;
            ASSERT_EQ(s.InsertValue(base + (sec + fraction) / 86400.0, value, info),
                      model.Insert(sec, value, info))
                << i;
            // On odd rounds the count is checked every 37 inserts, so reads happen between
            // inserts.
            if (readsBetween && i % 37 == 0) {
                ASSERT_EQ(s.RecCount(), int(model.entries.size()));
            }
        }
        std::vector<std::string> expected;
        for (const auto& [sec, kept] : model.entries)
            expected.push_back(QString::asprintf("2024011500%02d%02d %g %d", sec / 60, sec % 60,
                                                 double(kept.value), int(kept.info))
                                   .toStdString());
        EXPECT_EQ(Walk(s), expected);
    }

    // Without unique times every value stays, in the order of their lines.
    TStringListTimeSeries s(false);
    // Values encode the second and the count so far. The walk shows that equal times keep their
    // insert order: 5 gives 50 and then 52, and 3 gives 31 and then 34.
    for (int sec : {5, 3, 5, 1, 3})
        EXPECT_EQ(s.InsertValue(base + sec / 86400.0, float(sec * 10 + s.RecCount()), 0), TInsert::Added);
    EXPECT_EQ(Walk(s),
              (std::vector<std::string>{"20240115000001 13 0", "20240115000003 31 0", "20240115000003 34 0",
                                        "20240115000005 50 0", "20240115000005 52 0"}));
}

// Values in any order end in time order; every one is found by its time.
TEST(StringListTimeSeries, ShuffledInsertsAndLookUps)
{
    // Only even minutes are stored, so each odd minute falls between two entries.
    std::vector<int> minutes(300);
    for (int i = 0; i < 300; ++i)
        minutes[size_t(i)] = i * 2;
    std::mt19937 random(77);
    std::shuffle(minutes.begin(), minutes.end(), random);
    const double base = At("20240115000000");
    auto time = [base](int minute) { return ComposeDateTime(base, minute * 60.0); };
    TStringListTimeSeries s(true);
    for (int m : minutes)
        ASSERT_EQ(s.InsertValue(time(m), float(m), 0), TInsert::Added);
    ASSERT_EQ(s.RecCount(), 300);
    s.RefreshTimeRange();
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        // Entry i holds minute 2i, so its index equals i once the series is sorted.
        EXPECT_EQ(s.IndexOfTime(time(i * 2)), i);
        EXPECT_EQ(s.IndexOfTime(time(i * 2 + 1)), -1);
        ASSERT_TRUE(s.GotoDateTime(time(i * 2)));
        EXPECT_EQ(s.index, i);
        EXPECT_EQ(s.Value, float(i * 2));
        // Between two entries: the later one.
        EXPECT_EQ(s.GotoDateTime(time(i * 2 - 1)), false);
        EXPECT_EQ(s.index, i);
    }
}

TEST(StringListTimeSeries, GotoDateTime)
{
    TStringListTimeSeries s(true);
    for (const char* t : {"20240115120000", "20240115121000", "20240115122000"})
        s.InsertValue(At(t), 1.0f, 0);
    s.RefreshTimeRange();

    const struct
    {
        const char* dt;
        bool found;
        int index;
        bool eof, bof;
    } cases[] = {
        {"20240115121000", true, 1, false, false},
        {"20240115121500", false, 2, false, false},
        {"20240115110000", false, 0, false, true},
        // After the last entry: the cursor stays where it was.
        {"20240115130000", false, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        // Every case starts with the cursor on index 1, so the case after the last entry can show
        // that the cursor did not move.
        s.GotoFirst();
        s.Skip_1Val(1);
        EXPECT_EQ(s.GotoDateTime(At(c.dt)), c.found);
        EXPECT_EQ(s.index, c.index);
        EXPECT_EQ(s.Eof, c.eof);
        EXPECT_EQ(s.BOF, c.bof);
    }

    // A single entry of another time: the cursor does not move.
    TStringListTimeSeries one(true);
    one.InsertValue(At("20240115120000"), 1.0f, 0);
    one.RefreshTimeRange();
    // A time before the only entry returns false, leaves index 0 and sets BOF.
    EXPECT_FALSE(one.GotoDateTime(At("20240115110000")));
    EXPECT_EQ(one.index, 0);
    EXPECT_TRUE(one.BOF);
    EXPECT_TRUE(one.GotoDateTime(At("20240115120000")));

    TStringListTimeSeries empty(true);
    // An empty series finds nothing, and IndexOfTime returns -1.
    EXPECT_FALSE(empty.GotoDateTime(At("20240115120000")));
    EXPECT_EQ(empty.IndexOfTime(At("20240115120000")), -1);
}

TEST(StringListTimeSeries, StepsMoveOneEntryAtMost)
{
    TStringListTimeSeries s(true);
    for (int i = 0; i < 4; ++i)
        s.InsertValue(At("20240115120000") + i, float(i), 0);
    s.GotoFirst();
    // Skip_1Val moves one entry in the sign's direction whatever the size: 5 steps one forward, 0
    // does not move, and -7 steps one back.
    s.Skip_1Val(5);
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.Value, 1.0f);
    s.Skip_1Val(0);
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.Value, 1.0f);
    EXPECT_FALSE(s.Eof || s.BOF);
    s.Skip_1Val(-7);
    EXPECT_EQ(s.index, 0);
    // At either end the cursor stays put and sets BOF or Eof instead.
    s.Skip_1Val(-1);
    EXPECT_EQ(s.index, 0);
    EXPECT_TRUE(s.BOF);
    EXPECT_FALSE(s.Eof);
    s.GotoLast();
    EXPECT_EQ(s.index, 3);
    EXPECT_EQ(s.Value, 3.0f);
    s.Skip_1Val(1);
    EXPECT_EQ(s.index, 3);
    EXPECT_TRUE(s.Eof);
    EXPECT_FALSE(s.BOF);
}

// The valid end skips the entries marked with bit 0x2000 at the end.
TEST(StringListTimeSeries, ValidEndOfTheSeries)
{
    // valid_enddatetime and last_value come from the last entry without bit 0x2000; 0x2001 and
    // 0x3000 also carry the bit. If every entry has it, the first entry is used, which gives 0.
    // RefreshTimeRange leaves the cursor on index 0 with neither Eof nor BOF.
    const struct
    {
        std::vector<quint16> flags;
        int validEnd;
    } cases[] = {
        {{0, 0, 0}, 2},
        {{0, 15, 0x2000, 0x2001}, 1},
        {{0x2000, 0, 0x2000, 0x2000}, 1},
        {{0x2000, 0x2000, 0x3000}, 0},
        {{0x2000}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.validEnd);
        TStringListTimeSeries s(true);
        for (size_t i = 0; i < c.flags.size(); ++i)
            s.InsertValue(At("20240115120000") + double(i), float(i) + 0.5f, c.flags[i]);
        s.RefreshTimeRange();
        EXPECT_EQ(s.startdatetime, At("20240115120000"));
        EXPECT_EQ(s.enddatetime, At("20240115120000") + double(c.flags.size() - 1));
        EXPECT_EQ(s.valid_enddatetime, At("20240115120000") + c.validEnd);
        EXPECT_EQ(s.last_value, float(c.validEnd) + 0.5f);
        EXPECT_EQ(s.index, 0);
        EXPECT_FALSE(s.Eof || s.BOF);
    }
}

TEST(StringListTimeSeries, EmptySeries)
{
    TStringListTimeSeries s(true);
    EXPECT_EQ(s.RecCount(), 0);
    // The fields are set to other values first, so the test shows that RefreshTimeRange clears
    // them to 0.
    s.Eof = s.BOF = false;
    s.startdatetime = s.enddatetime = s.valid_enddatetime = 5;
    s.RefreshTimeRange();
    EXPECT_EQ(s.startdatetime, 0);
    EXPECT_EQ(s.enddatetime, 0);
    EXPECT_EQ(s.valid_enddatetime, 0);
    EXPECT_TRUE(s.Eof && s.BOF);
    s.Eof = s.BOF = false;
    // On an empty series GotoFirst and GotoLast set both Eof and BOF, which ends Walk at once.
    s.GotoFirst();
    EXPECT_TRUE(s.Eof && s.BOF);
    s.Eof = s.BOF = false;
    s.GotoLast();
    EXPECT_TRUE(s.Eof && s.BOF);
    EXPECT_TRUE(Walk(s).empty());
}

} // namespace
