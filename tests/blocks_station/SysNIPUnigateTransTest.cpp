// The gateway transmission: its parameters, and its page offscreen with a
// tree of channels with and without storing blocks (the ordered channel
// list, the cycle table and the Korvo 500 interface rule).
#include "StationTestCreators.h"
#include "blocks/station/ports/FrameSysNIPUnigateTrans.h"
#include "common/DeviceFamily.h"
#include "config/ConfigFileTestState.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "support/ParamCapture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

using P = TCapturedParam;

// A fresh block writes parameters 2 to 5. Parameter 2 carries type 3 and value 1, parameter 3
// holds 300 with data type 5, and parameter 5 is an empty string.
TEST(SysNIPUnigateTransParams, DefaultsAndRoundTrip)
{
    TSysNIPUnigateTransFunc f;
    EXPECT_EQ(f.TaskID, 9);
    EXPECT_EQ(f.HelpCtx, 259);
    const std::vector<P> defaults = CaptureWriteParams(f);
    ASSERT_EQ(CapturedParamNumbers(defaults), (std::vector<uint16_t>{2, 3, 4, 5}));
    EXPECT_EQ(*FindCapturedParam(defaults, 2), (P{2, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(FindCapturedParam(defaults, 3)->Value.toInt32(), 300);
    EXPECT_EQ(FindCapturedParam(defaults, 3)->Datentyp, 5);
    EXPECT_EQ(*FindCapturedParam(defaults, 5), (P{5, 20, ParamVariant::fromString("")}));

    // Each field is moved off its default, so that reading back and cloning are checked on values
    // a default could not mask.
    f.IPInterfaceInstanz = 2;
    f.DataCycle = 3600;
    f.DataCycleOffset = 90;
    f.DataChanToSend = "00030001";
    const std::vector<P> w = CaptureWriteParams(f);
    TSysNIPUnigateTransFunc back;
    // ReadBackParams feeds the captured parameters into a second block, and writing that block
    // again must give the same list, parameter for parameter.
    ReadBackParams(w, back);
    EXPECT_EQ(CaptureWriteParams(back), w);
    // Clone leaves its copy in CloneObj, which must write the same parameters as the block it came
    // from.
    f.Clone();
    ASSERT_TRUE(f.CloneObj);
    EXPECT_EQ(CaptureWriteParams(*f.CloneObj), w);
    // The index number is never changed: the caption shows 0.
    EXPECT_EQ(f.Caption(), "[0]  UNIGATE  [COM2] [1h]");
    // The caption reads interface 2 as COM2 and cycle 3600 as 1h, and the printout begins with
    // UNIGATE.
    EXPECT_TRUE(f.XMLPrintParams({}).startsWith("UNIGATE")) << f.XMLPrintParams({}).constData();
}

// Each test works on a fresh tree and builds its page on demand with show(). The tree holds the
// gateway block as first root node, then channels 0001 to 0003, each with a Store child, and 0004
// without one.
class FrameSysNIPUnigateTransTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cfgtest::ResetConfigFileState();
        // Family 02800 is the default here, and InterfaceRules switches to 02801 and back within
        // one test.
        SetFamilyFlagsFromSelDeviceNo("02800");
        RegisterStationTestCreators();
        // The transmissions come before the channels, as in a configuration.
        auto b = std::make_unique<TSysNIPUnigateTransFunc>();
        block = b.get();
        node = tree.AddObject(nullptr, block->TypText, std::move(b));
        channel("0001", "Rain", true);
        channel("0002", "Wind", true);
        channel("0003", "Stage", true);
        channel("0004", "Temp", false);
        // FuncTreeItems is set only once the tree is complete, and TearDown clears it again.
        FuncTreeItems = &tree;
    }
    void TearDown() override
    {
        // The block's Frame is a raw pointer to the page, so it is cleared before the page is
        // destroyed and before the tree holding the block is cleared.
        block->Frame = nullptr;
        page.reset();
        CurrentFuncNode = nullptr;
        FuncTreeItems = nullptr;
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }
    // Adds a root channel node whose name carries two trailing spaces, which the list shows
    // trimmed, as in "0003 / Stage". Only with stores does it get a Store child, and only such
    // channels are listed on the page.
    TTreeNode* channel(const QByteArray& nr, const QByteArray& name, bool stores)
    {
        auto k = CreateFuncObj(TypChannel, false, 1);
        auto* kanal = dynamic_cast<TKanalFunc*>(k.get());
        kanal->Nr = nr;
        kanal->Name = name + "  ";
        TTreeNode* n = tree.AddObject(nullptr, nr, std::move(k));
        if (stores)
            tree.AddChildObject(n, "Store", CreateFuncObj(TypStore, false, 1));
        return n;
    }
    void show()
    {
        // Frame is cleared before a new page replaces the old one, so DispParams always fills the
        // page just made, with CurrentFuncNode pointing at the block's node.
        block->Frame = nullptr;
        page = std::make_unique<TFrameSysNIPUnigateTrans>();
        CurrentFuncNode = node;
        block->Frame = page.get();
        block->DispParams();
    }
    // Returns the list texts from top to bottom. With checkedOnly it returns just the ticked ones,
    // which are what ReDispParams writes back.
    QStringList entries(bool checkedOnly = false) const
    {
        QStringList r;
        for (int i = 0; i < page->ChkLstBoxDataChanToSend->count(); ++i) {
            const QListWidgetItem* item = page->ChkLstBoxDataChanToSend->item(i);
            if (!checkedOnly || item->checkState() == Qt::Checked)
                r.append(item->text());
        }
        return r;
    }

    TTreeNodes tree;
    TTreeNode* node = nullptr;
    TSysNIPUnigateTransFunc* block = nullptr;
    std::unique_ptr<TFrameSysNIPUnigateTrans> page;
};

TEST_F(FrameSysNIPUnigateTransTest, ChosenChannelsComeFirstInTheirOrder)
{
    // The stored list 00030001 is read in four-character numbers. 0003 and 0001 come first and
    // ticked, in that order, and 0002 follows unticked. 0004 is absent because it has no storing
    // block.
    block->DataChanToSend = "00030001";
    show();
    EXPECT_EQ(entries(), (QStringList{"0003 / Stage", "0001 / Rain", "0002 / Wind"}));
    EXPECT_EQ(entries(true), (QStringList{"0003 / Stage", "0001 / Rain"}));
    EXPECT_EQ(page->ChkLstBoxDataChanToSend->currentRow(), 0);

    // Down moves 0003 below 0001; up on the first entry does nothing.
    page->BitBtnDataChanSortDownClick();
    EXPECT_EQ(page->ChkLstBoxDataChanToSend->currentRow(), 1);
    // Up on row 0 and down on the last row (0002) both leave the order alone, so only the first
    // move counts.
    page->ChkLstBoxDataChanToSend->setCurrentRow(0);
    page->BitBtnDataChanSortUpClick();
    page->ChkLstBoxDataChanToSend->setCurrentRow(2);
    page->BitBtnDataChanSortDownClick();
    EXPECT_EQ(entries(), (QStringList{"0001 / Rain", "0003 / Stage", "0002 / Wind"}));
    // ReDispParams writes the ticked entries in list order, 0001 then 0003.
    block->ReDispParams();
    EXPECT_EQ(block->DataChanToSend, "00010003");

    // Ticked channels move to the top once the page is left.
    page->ChkLstBoxDataChanToSend->item(0)->setCheckState(Qt::Unchecked);
    // With 0001 unticked only 0003 is written, and the list is rebuilt with the ticked entry on
    // top.
    block->ReDispParams();
    EXPECT_EQ(block->DataChanToSend, "0003");
    EXPECT_EQ(entries(), (QStringList{"0003 / Stage", "0001 / Rain", "0002 / Wind"}));
    // The all button ticks every entry, so all three numbers are written in the list's order:
    // 0003, 0001, 0002.
    page->ButDataChanToSendAllClick();
    block->ReDispParams();
    EXPECT_EQ(block->DataChanToSend, "000300010002");
}

TEST_F(FrameSysNIPUnigateTransTest, AChannelWithoutItsStoringBlockLeavesTheListOnceItChanges)
{
    block->DataChanToSend = "000200030004";
    // The storing block of 0002 is deleted.
    TTreeNode* wind = tree.Item(3);
    ASSERT_EQ(wind->Text(), "0002");
    tree.Delete(wind->Item(0));
    show();
    // Neither 0002 nor 0004 has a storing block now, so only 0003 and 0001 are listed.
    EXPECT_EQ(entries(), (QStringList{"0003 / Stage", "0001 / Rain"}));
    // Leaving without a change keeps the stored string whole, including the numbers missing from
    // the list.
    block->ReDispParams();
    EXPECT_EQ(block->DataChanToSend, "000200030004");
    // Ticking 0001 changes the list, so the string is rebuilt from it and 0002 and 0004 drop out.
    page->ChkLstBoxDataChanToSend->item(1)->setCheckState(Qt::Checked);
    block->ReDispParams();
    EXPECT_EQ(block->DataChanToSend, "00030001");
}

TEST_F(FrameSysNIPUnigateTransTest, ACycleTheTableLacksStaysUntilPickedAndCaptionFollows)
{
    // 100 seconds is none of the 20 table entries, so the box shows " 5min" while the block keeps
    // 100. The offset of 3661 seconds shows as 1:01:01.
    block->DataCycle = 100;
    block->DataCycleOffset = 3661;
    show();
    EXPECT_EQ(page->CmbBoxDataCycle->currentText(), " 5min");
    EXPECT_EQ(page->CmbBoxDataCycle->count(), 20);
    EXPECT_EQ(page->DTPickerDataCycleOffset->time(), QTime(1, 1, 1));
    // A cycle none of the table's stays until another entry is picked.
    block->ReDispParams();
    EXPECT_EQ(block->DataCycle, 100);
    EXPECT_EQ(block->DataCycleOffset, 3661);
    // The caption shows a cycle missing from the table as its raw number, 100.
    EXPECT_EQ(node->Text(), "[0]  UNIGATE  [COM1] [100]");
    // Picking 20min stores 20 × 60 = 1200 seconds, and the caption takes the entry's text.
    page->CmbBoxDataCycle->setCurrentIndex(page->CmbBoxDataCycle->findText("20min"));
    block->ReDispParams();
    EXPECT_EQ(block->DataCycle, 1200);
    EXPECT_EQ(node->Text(), "[0]  UNIGATE  [COM1] [20min]");
    EXPECT_TRUE(page->CmbBoxInterface->isEnabled());
}

TEST_F(FrameSysNIPUnigateTransTest, InterfaceRules)
{
    // On the Korvo 500 a stored COM2 shows and stores COM1.
    SetFamilyFlagsFromSelDeviceNo("02801");
    // On 02801 the box holds a single disabled COM1 entry, so the stored 2 is replaced by 1 on
    // leaving.
    block->IPInterfaceInstanz = 2;
    show();
    EXPECT_EQ(page->CmbBoxInterface->count(), 1);
    EXPECT_EQ(page->CmbBoxInterface->currentText(), "COM1");
    EXPECT_FALSE(page->CmbBoxInterface->isEnabled());
    block->ReDispParams();
    EXPECT_EQ(block->IPInterfaceInstanz, 1);

    // Elsewhere an interface the list lacks stays until one is picked.
    SetFamilyFlagsFromSelDeviceNo("02800");
    // On 02800 the value 3 has no entry: the box shows COM1 but leaving keeps 3. Picking index 1,
    // COM2, then stores 2.
    block->IPInterfaceInstanz = 3;
    show();
    EXPECT_EQ(page->CmbBoxInterface->currentText(), "COM1");
    block->ReDispParams();
    EXPECT_EQ(block->IPInterfaceInstanz, 3);
    page->CmbBoxInterface->setCurrentIndex(1);
    block->ReDispParams();
    EXPECT_EQ(block->IPInterfaceInstanz, 2);

    // A second gateway transmission fixes the interface.
    block->IPInterfaceInstanz = 2;
    // A second block of the same type is added as a root node, and this block's node is given the
    // same text.
    tree.AddObject(nullptr, "[0]  UNIGATE", std::make_unique<TSysNIPUnigateTransFunc>());
    node->SetText("[0]  UNIGATE");
    show();
    EXPECT_EQ(page->CmbBoxInterface->currentText(), "COM2");
    EXPECT_FALSE(page->CmbBoxInterface->isEnabled());
}

} // namespace
