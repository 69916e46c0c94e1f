/*
 * Tests how the list of channel numbers that have a store block is collected from the global
 * FuncTreeItems tree. Collecting first resets what an earlier run left behind, and freeing empties
 * the list.
 */
#include "CheckTestTree.h"
#include "config/StationServices.h"

#include <gtest/gtest.h>

namespace {

using namespace checktest;

TEST(StoreChannelListTest, ListsEachChannelWithAStoreBlockOnceInTreeOrder)
{
    Tree t;
    t.station();
    t.plainChannel("0002", "Level");
    // This channel gets a second store block but is still listed once.
    TTreeNode* twoStores = t.plainChannel("0001", "Rain");
    t.add(twoStores, Store);
    // channel() makes a channel without a store block, so adding only a sensor keeps it out of the
    // list.
    TTreeNode* noStore = t.channel("0003", "Temp");
    t.add(noStore, Sensor);
    t.plainChannel("0004", "Flow");
    FuncTreeItems = &t.nodes;

    CollectStoreMeanChannelLists();
    // The list follows tree order, not number order: 0002 comes before 0001.
    EXPECT_EQ(StoreChannelList, (QList<QByteArray>{"0002", "0001", "0004"}));

    FreeStoreMeanChannelLists();
    EXPECT_TRUE(StoreChannelList.isEmpty());
}

TEST(StoreChannelListTest, ForgetsTheMaintenanceWindowsOfTheLastRun)
{
    TTreeNodes empty;
    FuncTreeItems = &empty;
    MaintTimeRecs[0].MName = "Maintenance window A";
    MaintTimeRecs[7].MName = "Maintenance window H";
    FirstAcceptIPWindow.Name = "Maintenance window A";
    StoreChannelList = {"0009"};

    CollectStoreMeanChannelLists();
    for (const IPMaintenance_Device_Time_Rec& r : MaintTimeRecs)
        EXPECT_TRUE(r.MName.isEmpty());
    EXPECT_TRUE(FirstAcceptIPWindow.Name.isEmpty());
    EXPECT_EQ(FirstAcceptIPWindow.Block, nullptr);
    EXPECT_TRUE(StoreChannelList.isEmpty());
}

} // namespace
