// The modem preset table and the reverse lookup of a stored init string.
#include "blocks/station/ports/SysKomPresets.h"

#include <gtest/gtest.h>

TEST(SysKomPresets, InitStringSelectsTheLastMatchingRow)
{
    struct Case
    {
        QByteArray init;
        int instance;
        int current;
        int expected;
    };
    const Case cases[] = {
        {"ATE0Q0X0&D0S0=5", 1, -1, 1},              // rows 0 and 1 match: the last wins
        {"ate0q0x0&d0s0=5", 1, -1, -1},             // differs only in case: none
        {"AT&FE0X3\\T12&D0S0=5", 1, 2, 8},          // COM2's string of row 8 on COM1
        {"AT&FE0X3\\T12&D0S0=5+IFC=0,0", 2, -1, 8}, // COM1's string of row 8 on COM2
        {"AT&FE0X3#CLS=8$D1S31.6=1", 1, 3, 3},      // row 9 is not in COM1's list
        {"AT&FE0X3#CLS=8$D1S31.6=1", 2, 3, 9},
        {"ATE0^M~~AT&D0^M~~ATS0=0^M~~AT+IFC=0,0^M", 1, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.init.constData());
        EXPECT_EQ(SysKomMdmPresetLookup(c.init, c.instance, c.current), c.expected);
    }
}

TEST(SysKomPresets, RowsGiveTheStringOfTheirPort)
{
    EXPECT_EQ(SysKomMdmPresetCount(1), 9);
    EXPECT_EQ(SysKomMdmPresetCount(2), 10);
    EXPECT_EQ(SysKomMdmPresetString(8, 1), "AT&FE0X3\\T12&D0S0=5+IFC=0,0");
    EXPECT_EQ(SysKomMdmPresetString(8, 2), "AT&FE0X3\\T12&D0S0=5");
    EXPECT_EQ(SysKomMdmPresetString(9, 1), "ATE0Q0X0&D0S0=5"); // not on COM1: row 0
    EXPECT_EQ(SysKomMdmPresetString(-1, 2), "ATE0Q0X0&D0S0=5");
    EXPECT_EQ(QByteArray(SysKomMdmPresetTable[SysKomMdmPresetEDBox].Item), "eDevice eDBox300");
}
