// The check on the real core blocks: their fields reach the rules through
// the parameters the blocks store.
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/SystemFunc.h"

#include <gtest/gtest.h>

namespace {

// Program state, check state and the global error list are reset before and after each test,
// because the check leaves its results in these globals.
class ConfigCheckCoreBlocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        ResetConfigCheckState();
        PCheckErrorLst.Clear();
    }
    void TearDown() override
    {
        PCheckErrorLst.Clear();
        ResetConfigCheckState();
        ResetProgramState();
    }

    // Adds a top-level channel node with a measuring-cycle child at the given interval. Callers
    // add the sensor and store blocks below it.
    TTreeNode* channel(const QByteArray& nr, const QByteArray& name, int interval)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = name;
        TTreeNode* ch = tree.AddObject(nullptr, name, std::move(k));
        auto cycle = TMesstaktFunc::CreateExt(0);
        cycle->Intervall = interval;
        tree.AddChildObject(ch, "Cycle", std::move(cycle));
        return ch;
    }
    TTreeNode* add(TTreeNode* ch, std::unique_ptr<TFuncObj> block)
    {
        return tree.AddChildObject(ch, "Block", std::move(block));
    }
    std::unique_ptr<TFuncObj> pulse(int klemme)
    {
        auto p = std::make_unique<TSsImpulseingangFunc>();
        p->Klemme = klemme;
        return p;
    }

    static std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < PCheckErrorLst.Count(); ++i)
            out.push_back(PCheckErrorLst.Strings(i).toStdString());
        return out;
    }
    // Formats an expected list line through the check's own CheckErrorLine, with -1 as the second
    // argument.
    static std::string line(int severity, const QByteArray& comp, const QString& text)
    {
        return CheckErrorLine(severity, -1, comp, text.toLatin1()).toStdString();
    }

    TTreeNodes tree;
};

// Three channels at interval 2 on the type 28 family. The limit on fast channels is reported in
// the result text for the third channel only, the error list stays empty, and all three stores are
// counted.
TEST_F(ConfigCheckCoreBlocksTest, ThreeFastPulseChannelsOnTheIPFamily)
{
    DeviceType28Flag = true;
    auto station = std::make_unique<TSystemFunc>();
    station->Name = "Gauge";
    tree.AddObject(nullptr, "Station", std::move(station));
    for (int i = 1; i <= 3; ++i) {
        TTreeNode* ch = channel("000" + QByteArray::number(i), "P" + QByteArray::number(i), 2);
        add(ch, pulse(i - 1));
        add(ch, std::make_unique<TSpeichernFunc>());
    }
    QByteArray result;
    CheckConfiguration(tree, result);
    EXPECT_EQ(lines(), std::vector<std::string>());
    EXPECT_EQ(
        result,
        "Channel: 0003 / P3\r\nMeas. cycle or Storage interval less than 5 seconds is only possible for "
        "max. two channels!\r\n");
    EXPECT_EQ(MaxStoresCounter, 3);
}

// The station name is empty, and the two channel names differ only in letter case. The second
// channel's virtual sensor reads terminal 7, which the first channel's virtual terminal sets.
// Three lines are expected, for the station name, the channel name and the virtual-sensor terminal
// field.
TEST_F(ConfigCheckCoreBlocksTest, NamesVirtualNumbersAndStationOfRealBlocks)
{
    DeviceType28Flag = true;
    auto station = std::make_unique<TSystemFunc>();
    station->Name.clear();
    tree.AddObject(nullptr, "Station", std::move(station));
    TTreeNode* a = channel("0001", "Level", 600);
    add(a, std::make_unique<TSsPt100Func>());
    auto vt = std::make_unique<TVirtKlemmeFunc>();
    vt->KlemmeNr = 7;
    add(a, std::move(vt));
    add(a, std::make_unique<TSpeichernFunc>());
    TTreeNode* b = channel("0002", "LEVEL", 60);
    auto vs = std::make_unique<TSsVirtualFunc>();
    vs->Klemme = 7;
    TTreeNode* reader = add(b, std::move(vs));
    add(b, std::make_unique<TSpeichernFunc>());

    QByteArray result;
    CheckConfiguration(tree, result);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           line(3, "EditSysName", LangText(500) + LangText(6935)),
                           line(2, "EditKanalName", LangText(6949)),
                           line(3, "CmbBoxSsVirtSsVirtSsNr", LangText(6943)),
                       }));
    // The reading block's node keeps index 2, the position of its line in the error list.
    EXPECT_EQ(reader->Data()->CheckErrorListIdx, 2);
    // The highest virtual terminal number in use is recorded as 7.
    EXPECT_EQ(MaxVirtSsKlemmeUsed, 7);
}

} // namespace
