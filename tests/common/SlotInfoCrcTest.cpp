// The variant code and card names the printouts and the diagnosis share.
#include "common/SlotInfoCrc.h"

#include <gtest/gtest.h>

TEST(SlotInfoCrc, VariantCodeFromSlotTypeAndCards)
{
    const struct
    {
        TSlotInfoArray Slots;
        const char* Code;
    } cases[] = {
        {{0, 105, 103, 1, 2, 8}, "A135"},  // three positions
        {{0, 101, 0, 3, 4, 1}, "B24"},     // two: the third card is not counted
        {{0, 110, 103, 0, 7, -4}, "C000"}, // no card, unknown types
        {{0, 108, 0, 8, 1, 0}, "D51"},     {{0, 109, 0, 2, 2, 0}, "E33"},
        {{0, 111, 0, 1, 1, 0}, "?11"},     {{0, 0, 0, 0, 0, 0}, "?00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlotInfoToCardString(c.Slots), c.Code);
}

TEST(SlotInfoCrc, CardTypeNames)
{
    EXPECT_EQ(CardTypeName(1), "ANALOG");
    EXPECT_EQ(CardTypeName(3), "ANALOG (galv.)");
    EXPECT_EQ(CardTypeName(8), "BARO / RS485");
    EXPECT_EQ(CardTypeName(103), "COM/LAN/IMPULS/STATUS");
    EXPECT_EQ(CardTypeName(-4), "OUT 4-20mA");
    for (int other : {0, 5, -1, 104})
        EXPECT_EQ(CardTypeName(other), "") << other;
}
