// The name resolution's registry and search rules: steps in ascending order,
// the blocks of a type as the run from the first (not beyond the first
// channel), channel blocks from the first channel on, and a name matched
// exactly before it is matched without regard to case.
#include "blocks/station/IPResolve.h"
#include "StationTestCreators.h"
#include "blocks/station/SystemIPDFunc.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::vector<int> ran;

class IPResolve : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ran.clear();
        FuncTreeItems = &tree;
    }
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        tree.Clear();
    }
    TTreeNode* device(const char* name, TTreeNode* parent)
    {
        auto d = std::make_unique<TSystemIPDFunc>();
        d->Name = name;
        return tree.AddChildObject(parent, name, std::move(d));
    }
    TTreeNode* plain(int typNr, TTreeNode* parent = nullptr)
    {
        auto f = std::make_unique<TFuncObj>();
        f->TypNr = typNr;
        return parent ? tree.AddChildObject(parent, "x", std::move(f))
                      : tree.AddObject(nullptr, "x", std::move(f));
    }
    TTreeNodes tree;
};

TEST_F(IPResolve, StepsRunInAscendingOrderOnceEach)
{
    RegisterStationFuncCreators();
    RegisterIPResolveStep(3, [] { ran.push_back(3); });
    RegisterIPResolveStep(1, [] { ran.push_back(1); });
    RegisterIPResolveStep(7, [] { ran.push_back(7); });
    RegisterIPResolveStep(1, [] { ran.push_back(10); });
    ResolveIPInstanzReferences();
    EXPECT_EQ(ran, (std::vector<int>{1, 10, 3, 7}));
}

TEST_F(IPResolve, NothingRunsWithoutTheStationBlocks)
{
    RegisterIPResolveStep(1, [] { ran.push_back(1); });
    ResolveIPInstanzReferences();
    EXPECT_TRUE(ran.empty());
}

TEST_F(IPResolve, BlocksOfATypeAreTheRunFromTheFirstBeforeTheChannels)
{
    TTreeNode* list = plain(TypLister);
    device("A", list);
    device("B", list);
    plain(TypLister);
    TTreeNode* channel = plain(TypChannel);
    device("C", channel);
    plain(TypIPConnection, channel);

    EXPECT_EQ(IPBlocksOfType(TypIPDevice).size(), 2);
    // A type whose first block lies behind the first channel has none.
    EXPECT_EQ(FirstIPBlockNode(TypIPConnection), nullptr);
    EXPECT_EQ(IPChannelBlocks(TypIPDevice).size(), 1);
    EXPECT_EQ(IPChannelBlocks(TypIPConnection).size(), 1);
}

TEST_F(IPResolve, ExactNameFirstThenWithoutRegardToCase)
{
    TTreeNode* list = plain(TypLister);
    for (const char* name : {"Device A", "device b", "Device B"})
        device(name, list);
    const struct
    {
        const char* name;
        int instanz;
    } cases[] = {{"Device B", 3}, {"device b", 2}, {"DEVICE B", 2},
                 {"device a", 1}, {"Device C", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IPInstanzOfName(TypIPDevice, c.name, IPBlockName<TSystemIPDFunc>), c.instanz) << c.name;

    int32_t field = 7;
    EXPECT_FALSE(ResolveIPName(TypIPDevice, "none", IPBlockName<TSystemIPDFunc>, field));
    EXPECT_EQ(field, 7);
    EXPECT_TRUE(ResolveIPName(TypIPDevice, "Device A", IPBlockName<TSystemIPDFunc>, field));
    EXPECT_EQ(field, 1);
}

} // namespace
