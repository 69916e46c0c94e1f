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
    // Modbus
    {102, 14},
    // Fendral PWS
    {112, 3},
    // OMBREL SPI Output
    {131, 7},
    // Tendency
    {175, 3},
    {175, 4},
    // Limit / threshold
    {169, 3},
    // Status action
    {170, 2},
};

} // namespace

TEST(MeasurementPagesKeepStoredValues, ShowingAndLeavingAPageChangesNoStoredValue)
{
    const QStringList faults = pagecheck::PagesThatChangeValues(
        RegisterMeasurementTestCreators, pagecheck::ConfigLibraryCreators, measurementPagesNotMendedYet);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
