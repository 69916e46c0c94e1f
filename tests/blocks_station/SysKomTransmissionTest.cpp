// The transmission rules of the serial port that need no page: value
// tables and their fallbacks, the cycle-list index rule, the VRQ2000
// address and channel-type conversions, the POST header with Basic
// authentication, and the GPRS data-period estimate.
#include "blocks/station/shared/SysKomTransmission.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "blocks/station/shared/CycleList.h"
#include "config/ConfigFileTestState.h"
#include "config/CoreFuncFactory.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/PlaceholderFunc.h"
#include "config/SystemFunc.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Each lookup returns the list index of a stored value, and the cases show that tables differ on a
// value they lack. The cycle table returns -1 for 1000. The satellite-interval and data-period
// tables fall back to entry 8, both for 1000 and for 200000, which is above every entry. The other
// two tables fall back to entry 0.
TEST(SysKomTables, LookupsAndTheirFallbacks)
{
    // One row per lookup. The function pointer lets every table run through the same loop.
    struct Case
    {
        const char* table;
        // Each tested lookup takes the stored value and returns an index, or -1 where the cycle
        // table has no match.
        int (*lookup)(int32_t);
        int32_t value;
        int index;
    };
    const Case cases[] = {
        {"cycle", SysKomCycleIndex, 3600, 12},
        {"cycle", SysKomCycleIndex, 0, 0},
        {"cycle", SysKomCycleIndex, 1000, -1},
        {"satellite interval", QivonIntervalIndex, 0, 0},
        {"satellite interval", QivonIntervalIndex, 1000, 8},
        {"data period", QivonDataPeriodIndex, 5000, 8}, // "  2h"
        {"data period", QivonDataPeriodIndex, 300, 0},
        {"data period", QivonDataPeriodIndex, 172800, 15},
        {"data period", QivonDataPeriodIndex, 200000, 8}, // above every value
        {"Inmarsat", InmarsatIntervalIndex, 28800, 17},
        {"Inmarsat", InmarsatIntervalIndex, 1000, 0},
        {"ORBCOMM", OrbcomIntervalIndex, 86400, 7},
        {"ORBCOMM", OrbcomIntervalIndex, 600, 0},
    };
    // The streamed table name and value tell a failing row apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.value), c.index) << c.table << " " << c.value;
    // Entry 8 holds 7200. So 5000, which the table lacks, and values above the whole table land on
    // a real entry.
    EXPECT_EQ(QivonDataPeriodTable[8].Value, 7200);
    // Captions follow table order, so first() and last() check both ends of a table.
    EXPECT_EQ(SysKomTableCaptions(SysKomCycleTable).first(), "  ---");
    EXPECT_EQ(SysKomTableCaptions(OrbcomIntervalTable).last(), "24h");
    // 16 captions match the highest index, 15, that the data-period cases reach.
    EXPECT_EQ(SysKomTableCaptions(QivonDataPeriodTable).size(), 16);
}

// SysKomFillCycleIndex returns an index and may rewrite the field through its reference. A value
// the table lacks becomes the default. A value above a nonzero upper level that the table holds is
// then lowered to that level. For example, 1000 with default 7200 and upper 600 becomes 7200, then
// 600, at index 7. An upper level of 999, which the table lacks, is ignored, so 600 stays.
TEST(SysKomTables, CycleListIndexKeepsLevelsBelowTheLevelAbove)
{
    struct Case
    {
        // upper is the cycle of the level above; 0 means there is none.
        int32_t field, def, upper;
        int index;
        // The value the field must hold after the call.
        int32_t stored;
    };
    const Case cases[] = {
        {3600, 28800, 0, 12, 3600},   // found, no upper level
        {7200, 7200, 3600, 12, 3600}, // level 1 lowered to the standard cycle
        {1000, 7200, 0, 13, 7200},    // not in the table: the default
        {1000, 7200, 600, 7, 600},    // the default, then lowered
        {600, 7200, 3600, 7, 600},    // shorter than the level above: kept
        {600, 7200, 999, 7, 600},     // an upper level the table lacks does not count
    };
    for (const Case& c : cases) {
        // Copied because the function writes through its reference and the cases are const.
        int32_t field = c.field;
        EXPECT_EQ(SysKomFillCycleIndex(field, c.def, c.upper), c.index) << c.field << "/" << c.upper;
        EXPECT_EQ(field, c.stored) << c.field << "/" << c.upper;
    }
    // Any value table: a value the 16 intervals lack takes the default's entry.
    int32_t interval = 60;
    // The overload that takes a table. 60 is absent, so the default 43200 is written and its entry
    // 14 is returned.
    EXPECT_EQ(SysKomFillCycleIndex(interval, 43200, 0, QivonIntervalTable), 14);
    EXPECT_EQ(interval, 43200);
}

// Filling the list corrects only a level beyond its upper one: 7200 under 3600 becomes 3600. A
// value the table lacks stays in the field, and the default 7200 is not applied. Taking the value
// back changes the field only once another entry is picked; entry 12 gives 3600.
TEST(SysKomTables, ACycleListKeepsAValueItLacksUntilItIsChanged)
{
    const struct
    {
        int32_t field, upper;
        int pick;      // list entry the user picks; -1: none
        int32_t shown; // the field once the list is filled
        int32_t taken; // and once it is taken back
    } cases[] = {
        {1000, 0, -1, 1000, 1000},    // none of the table's: stays
        {1000, 0, 12, 1000, 3600},    // until another entry is picked
        {7200, 3600, -1, 3600, 3600}, // a level beyond its upper one: corrected
        {3600, 0, -1, 3600, 3600},
    };
    for (const auto& c : cases) {
        // A fresh combo box for each row, so no selection carries over between cases.
        QComboBox list;
        int32_t field = c.field;
        SysKomFillCycleList(field, &list, 7200, c.upper);
        EXPECT_EQ(field, c.shown) << c.field;
        // With no pick, the list keeps whatever selection the fill left.
        if (c.pick >= 0)
            list.setCurrentIndex(c.pick);
        // Reads the pick against SysKomCycleTable, the table the cycle list is filled from.
        SysKomTakeTableValue(&list, SysKomCycleTable, field);
        EXPECT_EQ(field, c.taken) << c.field << " " << c.pick;
    }
}

// Conversions run both ways between a ten-digit decimal form and an eight-digit hexadecimal form.
// Hex output is upper case, and lower-case hex input is accepted.
TEST(SysKomVRQ, AddressesBetweenDecimalAndHexadecimal)
{
    EXPECT_EQ(VRQAdrDecToHex("1600000000"), "10000000");
    EXPECT_EQ(VRQAdrHexToDec("10000000"), "1600000000");
    EXPECT_EQ(VRQAdrDecToHex("0102550099"), "010FF063");
    EXPECT_EQ(VRQAdrHexToDec("010ff063"), "0102550099");
    // Groups that do not parse count as 0 while the numeric ones still convert, and the result
    // keeps its full width.
    EXPECT_EQ(VRQAdrDecToHex("ab12xx0010"), "0000000A") << "groups that are no number give 0";
    EXPECT_EQ(VRQAdrHexToDec("zz0GG001"), "0000000001");
}

// Each recognised row becomes a 5-byte record: one type byte followed by four channel characters.
// 30 records fill 150 bytes. The type byte is type code × 32 + (number mod 32), with the code
// taken from the type name. A row with an unknown type writes no record, so later rows move up.
TEST(SysKomVRQ, ChannelTypesFromTheGridRows)
{
    std::vector<TVRQGridRow> rows = {
        {"LIAISON SÉRIE", "33", "0007"},                           // number taken modulo 32
        {"ETOR", "5", "0001"},           {"unknown", "1", "0002"}, // skipped
        {"EANA", "x", "00031"},                                    // no number: 0; channel cut to 4
        {"ECOMP", "31", "12"},
    };
    // Four rows are recognised, so four records are written and the rest stay zero.
    const QByteArray b = VRQKanalTypNoFromRows(rows);
    ASSERT_EQ(b.size(), 150);
    // 161 = 5 × 32 + (33 mod 32).
    EXPECT_EQ(uint8_t(b[0]), 161);
    EXPECT_EQ(b.mid(1, 4), "0007");
    EXPECT_EQ(uint8_t(b[5]), 5);
    EXPECT_EQ(b.mid(6, 4), "0001");
    // "x" gives 0, so 32 = 1 × 32 + 0.
    EXPECT_EQ(uint8_t(b[10]), 32);
    EXPECT_EQ(b.mid(11, 4), "0003");
    EXPECT_EQ(uint8_t(b[15]), 3 * 32 + 31);
    // A channel shorter than four characters is padded with NUL bytes.
    EXPECT_EQ(b.mid(16, 4), QByteArray("12\0\0", 4));
    // The 26 unused records are 130 zero bytes.
    EXPECT_EQ(b.mid(20), QByteArray(130, '\0'));

    // 31 rows, one more than the 30 records hold. The last row's channel differs, so writing it
    // would change the tail.
    rows.assign(31, TVRQGridRow{"ENUM", "1", "0009"});
    rows.back().Channel = "LAST";
    const QByteArray full = VRQKanalTypNoFromRows(rows);
    EXPECT_EQ(full.size(), 150);
    // Record 30 occupies bytes 145 to 149, and its channel is still row 30's "0009".
    EXPECT_EQ(full.mid(146, 4), "0009") << "after 30 records the grid is ignored";
}

// A header is built only when there is a user name. A password alone yields none. %s and %d are
// left in the text for the caller to fill.
TEST(SysKomPostHeader, BasicAuthenticationOnOneLineAndBack)
{
    TSysKomTransmission t;
    EXPECT_EQ(EncodeSTTGPRSHTTPPostString(t), "") << "no user name, no header";
    t.STTGPRSHTTPPassword = "secret";
    EXPECT_EQ(EncodeSTTGPRSHTTPPostString(t), "");

    t.STTGPRSHTTPUsername = "user";
    // Five header lines, each ending in CRLF.
    EXPECT_EQ(EncodeSTTGPRSHTTPPostString(t),
              "POST %s HTTP/1.1\r\nHost: %s\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"
              "Content-Length: %d\r\nContent-Type: application/octet-stream\r\n");

    // 80 characters together (with a colon in the password and an 8-bit one).
    t.STTGPRSHTTPUsername = QByteArray(30, 'u') + "\xE9";
    // The password contains a colon and the user name does not. The round trip shows that decoding
    // splits at the first colon and keeps the 8-bit character.
    t.STTGPRSHTTPPassword = QByteArray(40, 'p') + ":" + QByteArray(8, 'q');
    const QByteArray header = EncodeSTTGPRSHTTPPostString(t);
    // Five line ends, as in the short header; any wrapping of the Base64 text would add more.
    EXPECT_EQ(header.count("\r\n"), 5) << "the credentials stay on one line";
    TSysKomTransmission back;
    // A prior value is there to show that decoding replaces the field.
    back.STTGPRSHTTPUsername = "old";
    DecodeSTTGPRSHTTPPostString(back, header);
    EXPECT_EQ(back.STTGPRSHTTPUsername, t.STTGPRSHTTPUsername);
    EXPECT_EQ(back.STTGPRSHTTPPassword, t.STTGPRSHTTPPassword);
}

// Decoding clears both fields first, so "was" and "here" vanish when no credentials are found.
// Decoded text without a colon is taken as the password. A missing CR still reads to the end. Text
// that is not Base64 yields nothing. A password of 1200 characters is cut to 999.
TEST(SysKomPostHeader, StoredHeadersThatAreNotQuiteRight)
{
    struct Case
    {
        const char* what;
        QByteArray stored;
        QByteArray user, password;
    };
    const QByteArray basic = "Authorization: Basic ";
    const Case cases[] = {
        {"no authorization line", "POST %s HTTP/1.1\r\n", "", ""},
        {"no colon", basic + QByteArray("secret").toBase64() + "\r\n", "", "secret"},
        {"no CR at the end", basic + QByteArray("a:b").toBase64(), "a", "b"},
        {"no Base64", basic + "@@not base64@@\r\n", "", ""},
        {"long password", basic + QByteArray("u:" + QByteArray(1200, 'p')).toBase64() + "\r\n", "u",
         QByteArray(999, 'p')},
    };
    // Every row starts from the same old values, so an expected empty field proves it was cleared.
    for (const Case& c : cases) {
        TSysKomTransmission t;
        t.STTGPRSHTTPUsername = "was";
        t.STTGPRSHTTPPassword = "here";
        DecodeSTTGPRSHTTPPostString(t, c.stored);
        EXPECT_EQ(t.STTGPRSHTTPUsername, c.user) << c.what;
        EXPECT_EQ(t.STTGPRSHTTPPassword, c.password) << c.what;
    }
}

// A tree of channels for the GPRS estimate.
class GPRSEstimate : public ::testing::Test
{
protected:
    // Registering the creators lets CreateFuncObj build the channel, cycle and store blocks below.
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        RegisterCoreFuncCreators();
        RegisterStationChannelFuncCreators();
    }
    void TearDown() override
    {
        // The tree is cleared before the shared configuration state is reset.
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }

    // Adds a top-level channel and makes it current. Later cycle, store and stored calls attach
    // their children to it.
    TTreeNode* channel(const QByteArray& nr)
    {
        auto k = CreateFuncObj(TypChannel, false, 1);
        dynamic_cast<TKanalFunc&>(*k).Nr = nr;
        current = tree.AddObject(nullptr, nr, std::move(k));
        return current;
    }
    // Sets the channel's measuring interval in seconds.
    void cycle(int32_t seconds)
    {
        auto m = CreateFuncObj(TypMeasCycle, false, 1);
        dynamic_cast<TMesstaktFunc&>(*m).Intervall = seconds;
        tree.AddChildObject(current, "cycle", std::move(m));
    }
    // Only channels with a store child are counted; 0005 in a later test has none and adds
    // nothing.
    void store() { tree.AddChildObject(current, "store", CreateFuncObj(TypStore, false, 1)); }
    // A block read through what it stores.
    void stored(int32_t typNr, TKeptParams params)
    {
        // A placeholder of the given block type that carries only its kept parameters.
        auto b = std::make_unique<TPlaceholderFunc>(typNr, 0);
        b->Params = std::move(params);
        tree.AddChildObject(current, "block", std::move(b));
    }
    // A kept parameter of data type 3 holding v, used for the mode and flag values below.
    static TKeptParam u16(uint16_t nr, int32_t v) { return {nr, 3, ParamVariant::fromInt32(v)}; }

    TTreeNodes tree;
    TTreeNode* current = nullptr;
    // Each test sets the transmission cycle and the four-character channel list that the estimate
    // reads.
    TSysKomTransmission t;
};

TEST_F(GPRSEstimate, OneStoredChannelOfTenMinutes)
{
    channel("0001");
    cycle(600);
    store();
    t.STTGPRSCycle = 3600;
    t.STTGPRSChanToSend = "0001";
    // 3600 / 600 = 6 values, 2 × 6 + 15 = 27 bytes for the channel, plus a 15-byte frame gives 42.
    // 20000 / 42 = 476 by integer division, times the 3600 s cycle.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), 476 * 3600); // 6 values: 27 + 15 bytes
    // The estimate also fills GPRSChkKanalTable, one row per channel, here with its 600 s
    // interval.
    ASSERT_EQ(GPRSChkKanalTable.size(), 1);
    EXPECT_EQ(GPRSChkKanalTable[0].Int, 600);
    t.STTGPRSInfodata = 1;
    // With INFO data the budget is 15000 bytes: 15000 / 42 = 357.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (15000 / 42) * 3600) << "INFO data leave less room";
    t.STTGPRSProtTyp = 2;
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), 0) << "custom-built format";
    t.STTGPRSProtTyp = 3;
    // Format 3 takes 23 bytes a value plus 85: 23 × 6 + 85 = 223, and 20000 / 223 = 89.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (20000 / (23 * 6 + 85)) * 3600);
    t.STTGPRSProtTyp = 4;
    // 24 × 6 + 85 = 229, and 20000 / 229 = 87.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (20000 / (24 * 6 + 85)) * 3600);
}

TEST_F(GPRSEstimate, LargeCountsAreRoundedUpToBlocks)
{
    // 135 values without time: 2 × 135 + 15 + 15 = 300 bytes, adjusted to
    // Round(2 × 256 × 128 / 115) = 570.
    channel("0001");
    cycle(60);
    store();
    t.STTGPRSCycle = 8100;
    t.STTGPRSChanToSend = "0001";
    // 8100 / 60 = 135 values. 20000 / 570 = 35 by integer division, times 8100.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (20000 / 570) * 8100);
    t.STTGPRSProtTyp = 1;
    // 20000 / 300 = 66.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (20000 / 300) * 8100) << "format 1 keeps the count";
}

TEST_F(GPRSEstimate, TimeStampsIntervalsAndChannelsWithoutOne)
{
    channel("0001"); // extreme value with its time: 6 × n + 8
    cycle(60);
    // Parameter 3, 900 s, sets the count instead of the 60 s cycle: n = 3600 / 900 = 4. Mode 0
    // stores times, so each value costs 6 bytes.
    stored(TypExtrema, {u16(2, 0), {3, 5, ParamVariant::fromInt32(900)}, u16(4, 0)});
    store();
    channel("0002"); // mean raises the interval; extreme in mode 2 does not count
    cycle(60);
    // The mean's 1800 s gives n = 3600 / 1800 = 2.
    stored(TypMean, {{2, 5, ParamVariant::fromInt32(1800)}});
    // Mode 2 leaves this extreme value out, so its 86400 s changes nothing.
    stored(TypExtrema, {u16(2, 2), {3, 5, ParamVariant::fromInt32(86400)}, u16(4, 0)});
    store();
    channel("0003"); // stored without any interval: nothing to count
    store();
    channel("0004"); // interval 0
    cycle(0);
    store();
    channel("0005"); // not stored
    cycle(60);
    t.STTGPRSCycle = 3600;
    // The list is read in groups of four. XXXX names no channel and adds nothing.
    t.STTGPRSChanToSend = "00010002000300040005XXXX";
    // 0001: n = 4, 6 × 4 + 8 = 32; 0002: n = 2, 2 × 2 + 15 = 19; + 15.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (20000 / 66) * 3600);
    // Row 0 is marked as carrying times because of 0001's extreme value.
    EXPECT_TRUE(GPRSChkKanalTable[0].MitUz);
    // Row 1 holds the mean's 1800 s, not the 60 s cycle.
    EXPECT_EQ(GPRSChkKanalTable[1].Int, 1800);
    EXPECT_FALSE(GPRSChkKanalTable[1].MitUz);
}

// The check table has no cap: all 120 stored channels get a row, though only 0120 is sent.
TEST_F(GPRSEstimate, EveryChannelHasARowHoweverMany)
{
    for (int i = 1; i <= 120; ++i) {
        channel(QByteArray::number(i).rightJustified(4, '0'));
        cycle(i == 120 ? 600 : 60);
        store();
    }
    t.STTGPRSCycle = 3600;
    t.STTGPRSChanToSend = "0120";
    // 0120 measures every 600 s, so the result equals the single-channel case: 476 × 3600.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), 476 * 3600);
    EXPECT_EQ(GPRSChkKanalTable.size(), 120);
    t.STTGPRSChanToSend.clear();
    // Only the 15-byte frame is left: 20000 / 15 = 1333.
    EXPECT_EQ(CalcGPRSDataPeriod20KB(tree, t), (20000 / 15) * 3600) << "nothing sent: the frame only";
}

} // namespace
