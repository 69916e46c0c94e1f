// The value rules of the bubbler basic-operation page: unit rows, the
// new-level check in the selected unit and the adjustment's scaling.
#include "operations/RUVBasicOpValues.h"
#include "common/NumUtils.h"

#include <gtest/gtest.h>

namespace {

// Sets the global DecimalSeparator to '.' for the scope and puts the earlier value back on
// destruction, so expected texts can be written with dots.
struct TDotSeparator
{
    TDotSeparator() : kept(DecimalSeparator) { DecimalSeparator = '.'; }
    ~TDotSeparator() { DecimalSeparator = kept; }
    char kept;
};

TEST(RUVBasicOpValues, UnitRowsAndNames)
{
    struct Row
    {
        int index;
        int levelCode, levelDecimals, pressureCode, pressureDecimals;
    };
    // Indexes -1 and 7 are out of range and expect the index-0 row: level code 0 with 3 decimals,
    // pressure code 0 with 1 decimal.
    const Row rows[] = {{0, 0, 3, 0, 1}, {1, 1, 0, 1, 3}, {2, 2, 2, 0, 1}, {-1, 0, 3, 0, 1}, {7, 0, 3, 0, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(LevelUnitOfIndex(r.index).Code, r.levelCode);
        EXPECT_EQ(LevelUnitOfIndex(r.index).Decimals, r.levelDecimals);
        EXPECT_EQ(PressureUnitOfIndex(r.index).Code, r.pressureCode);
        EXPECT_EQ(PressureUnitOfIndex(r.index).Decimals, r.pressureDecimals);
    }
    // The name is the text with leading spaces and any parenthesised tail removed. A text without
    // parentheses comes back unchanged, and an empty one stays empty.
    EXPECT_EQ(UnitNameOf("   m (0.001)"), "m");
    EXPECT_EQ(UnitNameOf(" cm (1.)"), "cm");
    EXPECT_EQ(UnitNameOf("psi  (0.001)"), "psi");
    EXPECT_EQ(UnitNameOf("mbar"), "mbar");
    EXPECT_EQ(UnitNameOf(""), "");
}

TEST(RUVBasicOpValues, UnitRangeHints)
{
    TDotSeparator dot;
    struct Row
    {
        bool pressure;
        int index;
        const char* text;
    };
    // Each hint is 32750 shifted by the unit's decimals: 3 gives 32.75, 0 gives 32750, 2 gives
    // 327.5. For pressure, 1 decimal gives 3275.0. Indexes -1 and 5 give index 0's text.
    const Row rows[] = {{false, 0, "32.75"}, {false, 1, "32750"}, {false, 2, "327.5"}, {false, -1, "32.75"},
                        {true, 0, "3275.0"}, {true, 1, "32.750"}, {true, 5, "3275.0"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(UnitRangeText(r.pressure, r.index), QByteArray(r.text));
    }
}

// The check uses the selected unit's decimals: in cm a level of 500 is fine
// (a fixed two decimals would have refused everything above 327.67), in m
// anything the logger cannot hold is refused.
TEST(RUVBasicOpValues, NewLevelCheckFollowsTheUnitsDecimals)
{
    TDotSeparator dot;
    struct Row
    {
        const char* text;
        int decimals;
        TNewLevelCheck check;
        const char* formatted;
    };
    // The text is scaled by 10^decimals and compared with an upper limit of 32767 and a lower
    // limit of -32750. For example, -32.76 with 3 decimals is -32760 and is refused. Decimals are
    // capped at five, so 0.1 becomes 10000 (fine) and 0.4 becomes 40000 (too high). Blank or
    // non-numeric text gives NoNumber and an empty text.
    const Row rows[] = {
        {"500", 0, TNewLevelCheck::Ok, "500"},         {"32767", 0, TNewLevelCheck::Ok, "32767"},
        {"32768", 0, TNewLevelCheck::AboveLimit, ""},  {"-32750", 0, TNewLevelCheck::Ok, "-32750"},
        {"-32751", 0, TNewLevelCheck::BelowLimit, ""}, {" 1.5 ", 3, TNewLevelCheck::Ok, "1.500"},
        {"32.767", 3, TNewLevelCheck::Ok, "32.767"},   {"32.768", 3, TNewLevelCheck::AboveLimit, ""},
        {"-32.76", 3, TNewLevelCheck::BelowLimit, ""}, {"327.5", 2, TNewLevelCheck::Ok, "327.50"},
        {"0.1", 9, TNewLevelCheck::Ok, "0.10000"}, // at most five decimals
        {"0.4", 9, TNewLevelCheck::AboveLimit, ""},    {"", 3, TNewLevelCheck::NoNumber, ""},
        {"   ", 3, TNewLevelCheck::NoNumber, ""},      {"abc", 3, TNewLevelCheck::NoNumber, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const TNewLevelValue v = CheckNewLevelText(r.text, r.decimals);
        EXPECT_EQ(v.Check, r.check);
        EXPECT_EQ(v.Text, QByteArray(r.formatted));
    }
}

TEST(RUVBasicOpValues, NewLevelUsesTheUsersDecimalSeparator)
{
    // This is restored by hand because it sets ',' instead of the dot TDotSeparator forces. It is
    // put back right after the call.
    const char kept = DecimalSeparator;
    DecimalSeparator = ',';
    const TNewLevelValue v = CheckNewLevelText("1,25", 2);
    DecimalSeparator = kept;
    EXPECT_EQ(v.Check, TNewLevelCheck::Ok);
    EXPECT_DOUBLE_EQ(v.Value, 1.25);
    EXPECT_EQ(v.Text, "1,25");
}

TEST(RUVBasicOpValues, AdjustmentScaling)
{
    struct Row
    {
        int outputType, measMode;
        double measured, wanted, factor, offset;
    };
    // In mode 0 the offset is wanted minus measured: 1.50 - 1.20 = 0.30. Mode 1 flips the factor:
    // -1·1.20 + 2.70 = 1.50.
    const Row rows[] = {
        {0, 0, 1.20, 1.50, 1, 0.30},  // water level upwards
        {0, 1, 1.20, 1.50, -1, 2.70}, // depth to water
        {1, 0, 980.5, 1000.0, 1, 19.5},
        {1, 1, 980.5, 1000.0, 1, 19.5}, // pressure ignores the measurement mode
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.outputType << "/" << r.measMode);
        const TLevelScaling s = LevelAdjustmentScaling(r.outputType, r.measMode, r.measured, r.wanted);
        EXPECT_DOUBLE_EQ(s.FaktorA, r.factor);
        // This uses NEAR because differences like 1.50 - 1.20 are not exact in binary floating
        // point.
        EXPECT_NEAR(s.OffsetB, r.offset, 1e-9);
        // The scaled unscaled value gives the wanted level.
        EXPECT_NEAR(s.FaktorA * r.measured + s.OffsetB, r.wanted, 1e-9);
    }
}

} // namespace
