// The pages of the station library's blocks: showing one and leaving it
// without an edit keeps every stored value, also those no control offers.
#include "StationTestCreators.h"
#include "support/PageLeaveCheck.h"

#include <gtest/gtest.h>

namespace {

// Rules of the pages, pinned by their own tests: a stored value the page
// corrects on leaving on purpose.
const std::vector<pagecheck::TPageRule> stationPageRules = {
    // Server: a stored type 5 is shown and kept as MQTT
    // (FrameSysIPSTest.StoredTypeFiveIsShownAsMQTT)
    {225, 2},
    // External IP device: a data format out of the list shows as -auto- and
    // is 0 at once (FrameSysIPExternDevTest.DeviceKindsPresetScriptAndFormat)
    {233, 14},
    // Device: applied after reading, the page derives the internal link name
    // from the kind and the index (FrameSysIPD.TheIndexSkipsNumbersInUse) and
    // ends each modem command line with the CR reading trims
    // (SystemIPDParams.EveryParameterSurvivesTheConfigurationFile)
    {227, 4},
    {227, 9},
    {227, 10},
    {227, 11},
    // Maintenance window: applied, the page stores the accept list as four
    // lines of 20 characters with CR LF, which reading trims
    // (FrameSysIPMTest.AcceptingIPConnectionsKeepsTheAcceptList)
    {228, 8},
};

// Function and parameter numbers these pages still change on leaving when
// the stored value is none the page offers: flags shown in check boxes,
// values picked from fixed lists (intervals, cycles, baud rates) that fall
// back to a default, rules between fields (a lower limit below the upper
// one, a positive hysteresis) and times shown in text fields. Each is to
// be mended like the spin boxes and lists; none may be added.
const std::vector<pagecheck::TPageRule> stationPagesNotMendedYet = {
    // Communication interface COM1
    {2, 2},
    {2, 17},
    {2, 18},
    {2, 25},
    {2, 26},
    {2, 27},
    // Satellite transmission (the alarm channel 18 and its repeats 20 are
    // corrected into their range, as the page's test names)
    {6, 6},
    {6, 8},
    {6, 13},
    {6, 17},
    {6, 18},
    {6, 19},
    {6, 20},
    {6, 22},
    {6, 25},
    {6, 28},
    {6, 29},
    // STT
    {8, 2},
    {8, 13},
    {8, 17},
    // Transmission
    {14, 4},
    {14, 5},
    {14, 6},
    {14, 10},
    {14, 14},
    {14, 15},
    {14, 16},
    {14, 17},
    {14, 18},
    {14, 19},
    {14, 27},
    {14, 29},
    {14, 30},
    // Signal quality (RSSI)
    {57, 2},
    // IP forward
    {132, 2},
    // UNIGATE
    {231, 2},
    {231, 5},
    // Storage transmission
    {232, 5},
    {232, 14},
};

std::vector<pagecheck::TPageRule> allowedChanges()
{
    std::vector<pagecheck::TPageRule> all = stationPageRules;
    all.insert(all.end(), stationPagesNotMendedYet.begin(), stationPagesNotMendedYet.end());
    return all;
}

} // namespace

TEST(StationPagesKeepStoredValues, ShowingAndLeavingAPageChangesNoStoredValue)
{
    const QStringList faults = pagecheck::PagesThatChangeValues(
        RegisterStationTestCreators, pagecheck::ConfigLibraryCreators, allowedChanges());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
