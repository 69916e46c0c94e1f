// The bubbler record and the two strings the SDI-12 recorder blocks carry.
#include "app/BubblerParams.h"
#include "app/OnlineServices.h"
#include "common/NumUtils.h"
#include "config/MesstaktFunc.h"

#include <gtest/gtest.h>

namespace {

TEST(BubblerParams, DefaultsBuildTheKnownString)
{
    // ResetBubblerParams restores the defaults that these strings show. The purge command carries
    // only PurgeDuration: 0 is padded to three digits, and 1200 widens the field to four.
    ResetBubblerParams();
    EXPECT_EQ(BuildBubblerParamStr(), "OXT+08.000;OXR+01.000;OXG+09.810;OXP2+300;VEK000");
    EXPECT_EQ(BuildBubblerPurgeCmd(), "OXP2+000");
    BubblerParams.PurgeDuration = 1200;
    EXPECT_EQ(BuildBubblerPurgeCmd(), "OXP2+1200");
}

TEST(BubblerParams, TheStringKeepsItsPointsUnderACommaLocale)
{
    // BubblerParams and DecimalSeparator are globals shared by all the tests in this file. EXPECT
    // failures do not end the test, so the separator is still set back to '.' at its end.
    DecimalSeparator = ',';
    BubblerParams.MeanWaterTemp = 12.5f;
    BubblerParams.OutputType = 1;
    BubblerParams.MeasMode = 1;
    BubblerParams.LevelUnit = 2;
    EXPECT_EQ(BuildBubblerParamStr(), "OXT+12.500;OXR+01.000;OXG+09.810;OXP2+300;VEK112");
    // Read back under the same locale.
    BubblerParams = TBubblerParams();
    // OXR+00.998 is read back as a WaterDensity of 998, so the field carries the density divided
    // by 1000; the default 01.000 stands for 1000.
    ParseBubblerParamStr("OXT+12.500;OXR+00.998;OXG+09.807;OXP2+300;VEK012");
    EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, 12.5f);
    EXPECT_FLOAT_EQ(BubblerParams.WaterDensity, 998.0f);
    DecimalSeparator = '.';
}

TEST(BubblerParams, ParsingSetsWhatTheStringsCarry)
{
    // These values are set before parsing and must be unchanged afterwards.
    BubblerParams.OutputType = 1;
    BubblerParams.LevelUnit = 2;
    ParseBubblerParamStr("OXT+12.500;OXR+00.998;OXG+09.807;OXP2+300;VEK012");
    EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, 12.5f);
    EXPECT_FLOAT_EQ(BubblerParams.WaterDensity, 998.0f);
    EXPECT_FLOAT_EQ(BubblerParams.Gravity, 9.807f);
    EXPECT_EQ(BubblerParams.MeasMode, 1);
    EXPECT_EQ(BubblerParams.OutputType, 1);
    EXPECT_EQ(BubblerParams.LevelUnit, 2);

    // Missing or unreadable values give the defaults; a short text is no fault.
    for (const char* text : {"", "OXT+;OXR+abc", "VEK", "VEK0", "VEK0x"}) {
        ParseBubblerParamStr(text);
        EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, 8.0f) << text;
        EXPECT_FLOAT_EQ(BubblerParams.WaterDensity, 1000.0f) << text;
        EXPECT_FLOAT_EQ(BubblerParams.Gravity, 9.81f) << text;
        EXPECT_EQ(BubblerParams.MeasMode, 0) << text;
    }

    const struct
    {
        const char* text;
        int duration;
    } purges[] = {{"OXP2+120", 120}, {"", 60}, {"OXP2+abc", 60}, {"xxx+090", 90}, {"OXP", 60}};
    for (const auto& p : purges) {
        ParseBubblerPurgeCmd(p.text);
        EXPECT_EQ(BubblerParams.PurgeDuration, p.duration) << p.text;
    }
}

TEST(BubblerParams, BuildingAndParsingKeepsTheValues)
{
    BubblerParams.MeanWaterTemp = 4.25f;
    BubblerParams.WaterDensity = 1001.4f;
    BubblerParams.Gravity = 9.8123f;
    BubblerParams.MeasMode = 1;
    BubblerParams.PurgeDuration = 300;
    const QByteArray param = BuildBubblerParamStr();
    const QByteArray purge = BuildBubblerPurgeCmd();
    // The string keeps three decimals. The density 1001.4 becomes 01.001 and comes back as 1001,
    // and the gravity 9.8123 comes back as 9.812.
    BubblerParams = TBubblerParams();
    ParseBubblerParamStr(param);
    ParseBubblerPurgeCmd(purge);
    EXPECT_NEAR(BubblerParams.MeanWaterTemp, 4.25, 0.0005);
    EXPECT_NEAR(BubblerParams.WaterDensity, 1001.0, 0.5);
    EXPECT_NEAR(BubblerParams.Gravity, 9.812, 0.0005);
    EXPECT_EQ(BubblerParams.MeasMode, 1);
    EXPECT_EQ(BubblerParams.PurgeDuration, 300);
}

TEST(BubblerParams, ANegativeWaterTemperatureSurvivesTheString)
{
    const struct
    {
        float temperature;
        const char* field;
    } cases[] = {
        {-5.0f, "OXT-05.000;"}, {-20.0f, "OXT-20.000;"}, {-0.25f, "OXT-00.250;"}, {0.0f, "OXT+00.000;"}};
    // A negative temperature swaps the '+' for '-' with the same zero-padded digits, and zero
    // keeps '+'. The value is reset to 8.0 before parsing, so the expected temperature can only
    // come from the string.
    for (const auto& c : cases) {
        BubblerParams.MeanWaterTemp = c.temperature;
        const QByteArray param = BuildBubblerParamStr();
        EXPECT_TRUE(param.startsWith(c.field)) << param.constData();
        BubblerParams.MeanWaterTemp = 8.0f;
        ParseBubblerParamStr(param);
        EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, c.temperature) << param.constData();
    }
}

TEST(BubblerParams, ResetKeepsOutputTypeAndUnits)
{
    // The reset sets the temperature, purge duration and measurement mode back, and the purge
    // interval to one day (86400 seconds). It leaves OutputType and PressureUnit as they were.
    BubblerParams.MeanWaterTemp = 20.0f;
    BubblerParams.PurgeDuration = 90;
    BubblerParams.MeasMode = 1;
    BubblerParams.OutputType = 1;
    BubblerParams.PressureUnit = 1;
    BubblerPurgeInterval = 3 * 86400;
    ResetBubblerParams();
    EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, 8.0f);
    EXPECT_EQ(BubblerParams.PurgeDuration, 0);
    EXPECT_EQ(BubblerParams.MeasMode, 0);
    EXPECT_EQ(BubblerParams.OutputType, 1);
    EXPECT_EQ(BubblerParams.PressureUnit, 1);
    EXPECT_EQ(BubblerPurgeInterval, 86400);
}

} // namespace
