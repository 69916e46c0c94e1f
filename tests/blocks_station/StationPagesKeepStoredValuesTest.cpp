// The pages of the station library's blocks: showing one and leaving it
// without an edit keeps every stored value, also those no control offers.
#include "StationTestCreators.h"
#include "support/PageLeaveCheck.h"

#include <gtest/gtest.h>

namespace {

// Rules of the pages, pinned by their own tests: a stored value the page
// corrects on leaving on purpose. Any other change is a fault.
const std::vector<pagecheck::TPageRule> stationPageRules = {
    // Communication interface COM1: on Zelvane a baud rate above 57600 is
    // lowered to it with a warning when the page is shown
    // (FrameSysKomTest.ZelvaneOffersItsOwnLists)
    {2, 2},
    // Satellite transmission: the station's UTC offset is copied each time
    // the page is shown (SatPage.TheStationsUTCOffsetIsCopiedWhenShown)
    {6, 8},
    // Transmission: without the station's exchange IDs the exchange-ID
    // records go at once (FrameSysIPTTest.ExchangeIDSelectionGroupsByChannel)
    {14, 27},
    // Server: a stored type 5 is shown and kept as MQTT
    // (FrameSysIPSTest.StoredTypeFiveIsShownAsMQTT)
    {225, 2},
    // UNIGATE: on the Korvo 500, with COM1 alone, the gateway is on COM1
    // (FrameSysNIPUnigateTransTest.InterfaceRules)
    {231, 2},
    // Storage transmission: as the transmission's exchange-ID records
    // (FrameSysStoreTransTest.ExchangeIDsAreChosenPerChannelAndKind)
    {232, 14},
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

} // namespace

TEST(StationPagesKeepStoredValues, ShowingAndLeavingAPageChangesNoStoredValue)
{
    const QStringList faults = pagecheck::PagesThatChangeValues(
        RegisterStationTestCreators, pagecheck::ConfigLibraryCreators, stationPageRules);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
