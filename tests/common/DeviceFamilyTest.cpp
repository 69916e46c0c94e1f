/*
 * Checks that the device code given to SetFamilyFlagsFromSelDeviceNo selects the family behind the
 * long and short names, the measuring interval list and the virtual terminal list. Both lists are
 * CR LF separated text. The family is global state, so the first test resets it before each code.
 * ConfigBinFileName is checked against the global DisplayOnlyMode flag.
 */
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"

#include <gtest/gtest.h>

TEST(DeviceFamily, NamesByCode)
{
    struct Case
    {
        const char* code;
        const char* name;
        const char* shortName;
        int intervals;
        const char* lastTerminal;
    };
    // An empty or unknown code falls back to Brixomat 2. The Korvo terminal lists end in V255 with
    // no trailing CR LF, while the others end in V64 or V32 followed by CR LF.
    const std::vector<Case> cases = {
        {"025", "Brixomat", "Brixomat", 26, "V64\r\n"},   {"0252", "Brixomat 2", "Brixomat", 26, "V64\r\n"},
        {"027", "Zelvane", "Zelvane", 26, "V32\r\n"},     {"0271", "Ruv", "Ruv", 19, "V32\r\n"},
        {"02800", "Korvo 1000", "Korvo1000", 30, "V255"}, {"02801", "Korvo 500", "Korvo500", 30, "V255"},
        {"", "Brixomat 2", "Brixomat", 26, "V64\r\n"},    {"999", "Brixomat 2", "Brixomat", 26, "V64\r\n"},
    };
    for (const Case& c : cases) {
        ResetProgramState();
        SetFamilyFlagsFromSelDeviceNo(c.code);
        EXPECT_EQ(DeviceFamilyName(false), c.name) << c.code;
        EXPECT_EQ(DeviceFamilyName(true), c.shortName) << c.code;
        const QByteArray intervals = MeasuringIntervalList();
        // Every entry, including the final 24:00:00, ends in CR LF, so the CR LF count equals the
        // number of intervals.
        EXPECT_EQ(intervals.count("\r\n"), c.intervals) << c.code;
        EXPECT_TRUE(intervals.endsWith("24:00:00\r\n")) << c.code;
        EXPECT_TRUE(VirtualTerminalNameList().endsWith(c.lastTerminal)) << c.code;
        EXPECT_TRUE(VirtualTerminalNameList().startsWith("V01\r\nV02\r\n")) << c.code;
    }
}

TEST(DeviceFamily, IntervalListStarts)
{
    SetFamilyFlagsFromSelDeviceNo("0271");
    EXPECT_TRUE(MeasuringIntervalList().startsWith("00:01:00\r\n00:02:00\r\n"));
    SetFamilyFlagsFromSelDeviceNo("027");
    EXPECT_TRUE(MeasuringIntervalList().startsWith("00:00:05\r\n00:00:06\r\n00:00:10\r\n"));
    SetFamilyFlagsFromSelDeviceNo("02801");
    EXPECT_TRUE(
        MeasuringIntervalList().startsWith("00:00:01\r\n00:00:02\r\n00:00:03\r\n00:00:04\r\n00:00:05\r\n"));
}

TEST(DeviceFamily, ConfigBinFileNameFollowsDisplayOnlyMode)
{
    // The first name is expected while the flag is clear; setting the global flag switches to the
    // second name.
    EXPECT_EQ(ConfigBinFileName(), "BRIXCNF.BIN");
    DisplayOnlyMode = true;
    EXPECT_EQ(ConfigBinFileName(), "BRIXCNF2.BIN");
}
