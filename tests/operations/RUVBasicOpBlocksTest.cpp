// The bubbler page's walk over the function tree: which blocks it takes for
// the measuring and the purge channel.
#include "operations/RUVBasicOpBlocks.h"
#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/SystemFunc.h"

#include <gtest/gtest.h>

namespace {

// A small bubbler configuration, blocks added in tree order.
struct TRuvTree
{
    template <class F> F* Add(TTreeNode* parent, std::unique_ptr<F> f)
    {
        F* raw = f.get();
        last = tree.AddChildObject(parent, "x", std::move(f));
        return raw;
    }
    TTreeNode* Channel(TKanalFunc*& k)
    {
        k = Add<TKanalFunc>(nullptr, std::make_unique<TKanalFunc>());
        return last;
    }
    TMesstaktFunc* Cycle(TTreeNode* channel, int seconds)
    {
        auto* c = Add(channel, TMesstaktFunc::CreateExt(0));
        c->Intervall = seconds;
        return c;
    }
    TSsSDIMasterFunc* Recorder(TTreeNode* channel, int mode)
    {
        auto* r = Add(channel, std::make_unique<TSsSDIMasterFunc>());
        r->MeasurementMode = mode;
        return r;
    }
    TTreeNodes tree;
    TTreeNode* last = nullptr;
};

TEST(RUVBasicOpBlocks, MeasuringAndPurgeChannel)
{
    TRuvTree t;
    auto* station = t.Add(nullptr, std::make_unique<TSystemFunc>());
    TKanalFunc* level = nullptr;
    TTreeNode* levelNode = t.Channel(level);
    TMesstaktFunc* cycle = t.Cycle(levelNode, 60);
    TSsSDIMasterFunc* recorder = t.Recorder(levelNode, 0);
    auto* mean = t.Add(levelNode, std::make_unique<TMittelungFunc>());
    mean->Intervall = 900;
    auto* scaling = t.Add(levelNode, std::make_unique<TSkalierAXBFunc>());
    TKanalFunc* purge = nullptr;
    TTreeNode* purgeNode = t.Channel(purge);
    TSsSDIMasterFunc* purgeRecorder = t.Recorder(purgeNode, 10);
    // Outside the measuring channel a scaling block is not the page's.
    t.Add(purgeNode, std::make_unique<TSkalierAXBFunc>());

    const TRUVBlocks b = FindRUVBlocks(t.tree.GetFirstNode());
    EXPECT_EQ(b.SystemFunc, station);
    EXPECT_EQ(b.KanalFuncSDI, level);
    EXPECT_EQ(b.MesstaktFuncSDI, cycle);
    EXPECT_EQ(b.SsSDIFunc, recorder);
    EXPECT_EQ(b.MittelFuncSDI, mean);
    EXPECT_EQ(b.ExtremaFuncSDI, nullptr);
    EXPECT_EQ(b.SkalierFuncSDI, scaling);
    EXPECT_EQ(b.StoreIntervall, 900);
    EXPECT_EQ(b.KanalFuncPurge, purge);
    EXPECT_EQ(b.SsPurgeFunc, purgeRecorder);
    // The purge channel has no cycle of its own: the last one met counts.
    EXPECT_EQ(b.MesstaktFuncPurge, cycle);
}

TEST(RUVBasicOpBlocks, BlocksBeforeTheRecorderAndDailyExtremesDoNotCount)
{
    TRuvTree t;
    TKanalFunc* level = nullptr;
    TTreeNode* levelNode = t.Channel(level);
    t.Add(levelNode, std::make_unique<TSkalierAXBFunc>()); // before the recorder
    t.Recorder(levelNode, 0);
    auto* extremes = t.Add(levelNode, std::make_unique<TExtremaFunc>());
    extremes->Mode = 1;
    extremes->Intervall = 600;
    auto* daily = t.Add(levelNode, std::make_unique<TExtremaFunc>());
    daily->Mode = 2;
    daily->Intervall = 86400;

    const TRUVBlocks b = FindRUVBlocks(t.tree.GetFirstNode());
    EXPECT_EQ(b.KanalFuncSDI, level);
    EXPECT_EQ(b.MesstaktFuncSDI, nullptr);
    EXPECT_EQ(b.SkalierFuncSDI, nullptr);
    // The daily extremes clear the block but leave the interval shown.
    EXPECT_EQ(b.ExtremaFuncSDI, nullptr);
    EXPECT_EQ(b.MittelFuncSDI, nullptr);
    EXPECT_EQ(b.StoreIntervall, 600);
    EXPECT_EQ(b.SystemFunc, nullptr);
    EXPECT_EQ(b.SsPurgeFunc, nullptr);
}

TEST(RUVBasicOpBlocks, EmptyTree)
{
    const TRUVBlocks b = FindRUVBlocks(nullptr);
    EXPECT_EQ(b.SsSDIFunc, nullptr);
    EXPECT_EQ(b.StoreIntervall, -1);
}

} // namespace
