// The pages of the measurement library's blocks: showing one and leaving it
// without an edit keeps every stored value, also those no control offers.
#include "MeasurementTestTree.h"
#include "support/PageLeaveCheck.h"

#include <gtest/gtest.h>

namespace {

// Rules of the pages, pinned by their own tests: a stored value the page
// corrects on leaving on purpose. Any other change is a fault.
const std::vector<pagecheck::TPageRule> measurementPageRules = {
    // I 0-20mA and I 4-20mA: on the Brixomat 2 the shunt is always on
    // (AnalogInputs.OnTheBrixomat2TheShuntIsAlwaysOn)
    {51, 4},
    {52, 4},
    // MIREVO: wrong entries are corrected (RadarLevel.LeavingThePageCorrectsWrongEntries)
    {97, 7},
    // Tendency: the widths stay below the total (Tendency.WidthsStayBelowTheTotal)
    {175, 3},
    {175, 4},
    // OMBREL SPI Output: an equal scaling pair is separated, it would divide
    // by zero in the logger (SPIOutput.ScalingReadFromAFileStaysUntilEdited)
    {131, 7},
    // Limit / threshold: a deleted target shows the first entry and is no
    // longer referred to (LimitValue.StoredTargetSelectsItsEntryAndIsPrinted)
    {169, 3},
};

} // namespace

TEST(MeasurementPagesKeepStoredValues, ShowingAndLeavingAPageChangesNoStoredValue)
{
    const QStringList faults = pagecheck::PagesThatChangeValues(
        RegisterMeasurementTestCreators, pagecheck::ConfigLibraryCreators, measurementPageRules);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
