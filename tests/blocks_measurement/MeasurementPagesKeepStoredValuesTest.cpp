// The pages of the measurement library's blocks: showing one and leaving it
// without an edit keeps every stored value, also those no control offers.
#include "MeasurementTestTree.h"
#include "support/PageLeaveCheck.h"

#include <gtest/gtest.h>

namespace {

// Function and parameter numbers these pages still change on leaving when
// the stored value is none the page offers: flags shown in check boxes,
// values picked from fixed lists (intervals, cycles, baud rates) that fall
// back to a default, rules between fields (a lower limit below the upper
// one, a positive hysteresis) and times shown in text fields. Each is to
// be mended like the spin boxes and lists; none may be added.
const std::vector<pagecheck::TPageRule> measurementPagesNotMendedYet = {
    // Instantaneous value
    {17, 9},
    // I  0-20mA
    {51, 4},
    // I  4-20mA
    {52, 4},
    // MIREVO
    {97, 7},
    // Dravex Velocity sensor
    {98, 3},
    {98, 4},
    {98, 7},
    {98, 18},
    // Modbus
    {102, 14},
    // Fendral PWS
    {112, 3},
    // I  4-20mA output
    {129, 3},
    // OMBREL SPI Output
    {131, 7},
    // Filter Limit
    {168, 2},
    {168, 4},
    // Limit / threshold
    {169, 3},
    {169, 7},
    {169, 11},
    {169, 16},
    // Status action
    {170, 2},
    // Extremes
    {172, 6},
    // Tendency
    {175, 3},
    {175, 4},
    {175, 5},
    // Dravex Q calculation ISO 6416:2004(E) Mean section
    {177, 12},
    {177, 13},
    {177, 14},
    {177, 15},
    {177, 16},
    {177, 17},
    {177, 18},
};

} // namespace

TEST(MeasurementPagesKeepStoredValues, ShowingAndLeavingAPageChangesNoStoredValue)
{
    const QStringList faults = pagecheck::PagesThatChangeValues(
        RegisterMeasurementTestCreators, pagecheck::ConfigLibraryCreators, measurementPagesNotMendedYet);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
