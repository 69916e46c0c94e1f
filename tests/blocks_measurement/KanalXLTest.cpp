// The extended channel page of the Korvo loggers, driven through the main
// window's selection: which channels get it, the intervals it finds and
// couples, and what reaches the channel, cycle and interval blocks once the
// node is left. Also the interval pages' hooks into the main window.
#include "MeasurementTestTree.h"
#include "app/FrmLPBase.h"
#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/FrameKanalXL.h"
#include "blocks/measurement/KanalXLFunc.h"
#include "blocks/measurement/MittelWindFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "config/ConfigReader.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "support/QueuedDialogService.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Fixture for one main window per family, with `channel` as the last top-level node and `other` as
// the first. Tests that loop call TearDown by hand between cases and then build again. After that,
// the framework's own TearDown finds `w` already reset.
class MainWindowPages : public ::testing::Test
{
protected:
    // An unknown family code leaves `fam` unchanged: `Families[0]` at first, or the previous
    // case's family inside a loop.
    void SetUpFamily(const char* family)
    {
        for (const golden::Family& f : golden::Families)
            if (QByteArray(f.code) == family)
                fam = f;
        golden::selectFamily(fam, RegisterMeasurementTestCreators);
        w = std::make_unique<TFrmLPBase>();
        w->resize(1000, 700);
        golden::buildTree(w->FuncTreeNodes, fam.deviceType, {});
        // The loop stops on the last top-level node, which the tests treat as the channel that
        // gets the blocks.
        for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->getNextSibling())
            channel = n;
        other = w->FuncTreeNodes.GetFirstNode();
    }
    void TearDown() override
    {
        // The tree is emptied while its window still exists, before reset destroys the window. The
        // null check makes a second TearDown after a manual one harmless.
        if (w)
            w->FuncTreeNodes.Clear();
        w.reset();
        cfgtest::ResetConfigFileState();
    }

    // Appends the block as a child of the channel node. The caption is copied before the call
    // because the block is moved in that same call, and argument evaluation order is unspecified.
    TTreeNode* add(std::unique_ptr<TFuncObj> block)
    {
        const QByteArray caption = block->TypText;
        return w->FuncTreeNodes.AddChildObject(channel, caption, std::move(block));
    }
    // Adds a cycle block whose `Intervall` is in seconds, so 60 appears on the page as "00:01:00".
    TTreeNode* addCycle(int32_t seconds)
    {
        auto c = TMesstaktFunc::CreateExt(0);
        c->Intervall = seconds;
        return add(std::move(c));
    }
    TTreeNode* addMean(int32_t seconds)
    {
        auto m = std::make_unique<TMittelungFunc>();
        m->Intervall = seconds;
        return add(std::move(m));
    }
    void select(TTreeNode* n) { w->FuncTreeNodes.SetSelected(n); }
    template <class W> W* ctl(const char* name) const { return FindControl<W>(CurrentFrame, name); }
    // Reads the channel node's current block. Tests use it after the page is left, when the node
    // holds the plain channel block again.
    TKanalFunc* kanal() const { return dynamic_cast<TKanalFunc*>(channel->Data()); }

    golden::Family fam = golden::Families[0];
    std::unique_ptr<TFrmLPBase> w;
    TTreeNode* channel = nullptr;
    TTreeNode* other = nullptr;
};

class KanalXLPage : public MainWindowPages
{
};
class IntervalPageInMainWindow : public MainWindowPages
{
};

// Only family codes 02800 and 02801 get the extended page, and only when the channel has a block
// and is collapsed. An expanded channel, a channel without blocks, or families 025 and 027 get the
// plain page. In every case, leaving the page puts the original block object back on the node.
TEST_F(KanalXLPage, OnlyACollapsedKorvoChannelWithBlocksGetsIt)
{
    const struct
    {
        const char* family;
        bool blocks, expanded, extended;
    } cases[] = {
        {"02800", true, false, true},   {"02801", true, false, true}, {"02800", true, true, false},
        {"02800", false, false, false}, {"025", true, false, false},  {"027", true, false, false},
    };
    for (const auto& c : cases) {
        SetUpFamily(c.family);
        if (c.blocks)
            addCycle(60);
        if (c.expanded)
            channel->Expand(false);
        // The pointer is taken before selection, which may replace the node's data with a wrapper.
        // It lets the final check prove the same object returns, not a copy.
        TFuncObj* block = channel->Data();
        select(channel);
        ASSERT_TRUE(CurrentFrame);
        EXPECT_EQ(CurrentFrame->objectName(), c.extended ? "FrameKanalXL" : "FrameKanal") << c.family;
        EXPECT_EQ(dynamic_cast<TKanalXLFunc*>(channel->Data()) != nullptr, c.extended) << c.family;
        select(other);
        EXPECT_EQ(channel->Data(), block);
        TearDown();
    }
}

// Cycle 60 s and mean 900 s show as "00:01:00" and "00:15:00". The list holds the channel's three
// blocks, with the mean at row 1 in tree order.
TEST_F(KanalXLPage, IntervalsOfACycleAndAMeanAreCoupledAndWrittenBack)
{
    SetUpFamily("02800");
    TTreeNode* cycle = addCycle(60);
    TTreeNode* mean = addMean(900);
    TTreeNode* store = add(CreateFuncObj(TypStore, false, 1));
    select(channel);
    auto* sample = ctl<QComboBox>("CmbBoxSampleIntervall");
    auto* storage = ctl<QComboBox>("CmbBoxStoreIntervall");
    ASSERT_TRUE(sample && storage);
    EXPECT_EQ(sample->currentText(), "00:01:00");
    EXPECT_EQ(storage->currentText(), "00:15:00");
    EXPECT_TRUE(sample->isEnabled());
    EXPECT_TRUE(storage->isEnabled());
    EXPECT_TRUE(ctl<QLabel>("LblStoreIntervall")->isEnabled());
    auto* list = ctl<QListWidget>("ListBoxKanalXLSubModules");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text().toLatin1(), mean->Text());

    // A storage interval below the sample interval is raised to it: 30 s becomes 60 s.
    storage->setCurrentText("00:00:30");
    EXPECT_EQ(storage->currentText(), "00:01:00");
    // Raising the sample to 20 min, above the 15 min storage, pulls storage up to 20 min as well.
    sample->setCurrentText("00:20:00");
    EXPECT_EQ(storage->currentText(), "00:20:00");
    storage->setCurrentText("01:00:00");
    ctl<QLineEdit>("EditKanalNr")->setText("12");
    // Leaving the node strips the spaces, "/" and ":", giving "PegelNord". The number "12" is
    // padded to four digits, "0012".
    ctl<QLineEdit>("EditKanalName")->setText(" Pegel/Nord: ");
    ctl<QLineEdit>("EditKanalDimension")->setText(" cm ");
    // Selecting another node leaves the channel page. That is what writes the edits back into the
    // channel, cycle and mean blocks and updates their captions.
    select(store);

    ASSERT_EQ(kanal(), channel->Data());
    EXPECT_EQ(kanal()->Nr, "0012");
    EXPECT_EQ(kanal()->Name, "PegelNord");
    EXPECT_EQ(kanal()->Dimension, "cm");
    EXPECT_EQ(channel->Text(), "Channel: 0012 / PegelNord  [cm]");
    EXPECT_EQ(cycle->Text(), cycle->Data()->TypText + "  [00:20:00]");
    EXPECT_EQ(mean->Text(), "Mean  [01:00:00]");
    EXPECT_EQ(CurrentFuncNode, store);

    // The writer stores what the page set.
    select(other);
    // Encoding and reading back checks that the written blocks reach the file. The results are 20
    // min = 1200 s for the cycle and 1 h = 3600 s for the mean.
    const QByteArray file = golden::encode(w->FuncTreeNodes);
    TTreeNodes back;
    ASSERT_TRUE(ReadConfigBinData(back, file, false).ok);
    TTreeNode* k = nullptr;
    // As in SetUpFamily, the last top-level node of the read tree is the channel.
    for (TTreeNode* n = back.GetFirstNode(); n; n = n->getNextSibling())
        k = n;
    auto* kb = dynamic_cast<TKanalFunc*>(k->Data());
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->Nr, "0012");
    EXPECT_EQ(kb->Name, "PegelNord");
    EXPECT_EQ(kb->Dimension, "cm");
    EXPECT_EQ(dynamic_cast<TMesstaktFunc*>(k->Item(0)->Data())->Intervall, 1200);
    EXPECT_EQ(dynamic_cast<TMittelungFunc*>(k->Item(1)->Data())->Intervall, 3600);
    back.Clear();
}

// With a 6 s sample, 20 s is not a whole multiple. The page settles on 12 s, which is 2 × 6 s.
TEST_F(KanalXLPage, TheStorageIntervalIsAWholeMultipleOfTheSample)
{
    SetUpFamily("02801");
    addCycle(6);
    addMean(60);
    select(channel);
    auto* storage = ctl<QComboBox>("CmbBoxStoreIntervall");
    storage->setCurrentText("00:00:20");
    EXPECT_EQ(storage->currentText(), "00:00:12");
}

// A 4 s cycle leaves `SampleIntervall` at -1, and an external trigger leaves it at 0. Either way
// both combo boxes are disabled and nothing is selected. Leaving the page does not alter the
// mean's 900 s or the cycle's 4 s.
TEST_F(KanalXLPage, WithoutAnEditableCycleNeitherIntervallIsOffered)
{
    const struct
    {
        const char* what;
        int first; // a cycle of these seconds, or -1: an external trigger
        bool sampleShown;
    } cases[] = {{"4 s cycle", 4, false}, {"external trigger", -1, false}};
    for (const auto& c : cases) {
        SetUpFamily("02800");
        // A negative `first` stands for an external trigger block in place of a cycle.
        TTreeNode* first = c.first < 0 ? add(CreateFuncObj(TypExtTrigger, false, 1)) : addCycle(c.first);
        TTreeNode* mean = addMean(900);
        select(channel);
        auto* w2 = dynamic_cast<TKanalXLFunc*>(channel->Data());
        ASSERT_TRUE(w2) << c.what;
        EXPECT_EQ(w2->SampleIntervall, c.first < 0 ? 0 : -1) << c.what;
        EXPECT_EQ(ctl<QComboBox>("CmbBoxSampleIntervall")->currentIndex(), -1) << c.what;
        EXPECT_FALSE(ctl<QComboBox>("CmbBoxSampleIntervall")->isEnabled()) << c.what;
        EXPECT_FALSE(ctl<QLabel>("LblSampleIntervall")->isEnabled()) << c.what;
        EXPECT_FALSE(ctl<QComboBox>("CmbBoxStoreIntervall")->isEnabled()) << c.what;
        select(other);
        EXPECT_EQ(dynamic_cast<TMittelungFunc*>(mean->Data())->Intervall, 900) << c.what;
        if (c.first > 0) {
            EXPECT_EQ(dynamic_cast<TMesstaktFunc*>(first->Data())->Intervall, 4);
        }
        TearDown();
    }
}

// Only the channel's own children count: cycle, mean and extremes, so 3 sub-nodes. The storage
// interval is taken from the 600 s mean. The extremes block is not used for it, and neither is the
// next channel's 86400 s mean.
TEST_F(KanalXLPage, TheDailyExtremesAndTheNextChannelAreNoStorageInterval)
{
    SetUpFamily("02800");
    addCycle(60);
    TTreeNode* mean = addMean(600);
    add(std::make_unique<TExtremaFunc>()); // daily min/max, interval 3600
    auto next = std::make_unique<TKanalFunc>();
    // Added as a top-level node after `channel`, so it is a sibling, not one of the channel's
    // blocks.
    TTreeNode* nextChannel = w->FuncTreeNodes.AddObject(nullptr, "next", std::move(next));
    auto later = std::make_unique<TMittelungFunc>();
    later->Intervall = 86400;
    w->FuncTreeNodes.AddChildObject(nextChannel, "Mean", std::move(later));
    select(channel);
    auto* wrapper = dynamic_cast<TKanalXLFunc*>(channel->Data());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->StoreIntervall, 600);
    EXPECT_EQ(wrapper->StoreNode, mean);
    EXPECT_EQ(wrapper->PtrSubNodes.size(), 3);
}

// Each case re-selects the channel, so every number goes through a fresh page and a fresh
// write-back.
TEST_F(KanalXLPage, NumberAndNameAreCorrected)
{
    SetUpFamily("02800");
    addCycle(60);
    const struct
    {
        const char* nr;
        const char* stored;
    } cases[] = {{"12", "0012"}, {"abc", "0ABC"}, {"", "0001"}, {"0000", "0001"}, {"ab_(1", "AB_("}};
    for (const auto& c : cases) {
        select(channel);
        ctl<QLineEdit>("EditKanalNr")->setText(c.nr);
        ctl<QLineEdit>("EditKanalName")->setText("A/B:C");
        select(other);
        EXPECT_EQ(kanal()->Nr, c.stored) << c.nr;
        EXPECT_EQ(kanal()->Name, "ABC");
    }
}

TEST_F(KanalXLPage, ADoubleClickJumpsToTheBlock)
{
    SetUpFamily("02800");
    addCycle(60);
    TTreeNode* mean = addMean(900);
    select(channel);
    auto* list = ctl<QListWidget>("ListBoxKanalXLSubModules");
    w->JumpToNewFuncTreeNode = nullptr;
    // With no row selected, the double-click handler sets no jump target.
    static_cast<TFrameKanalXL*>(CurrentFrame)->ListBoxKanalXLSubModulesDblClick();
    EXPECT_EQ(w->JumpToNewFuncTreeNode, nullptr); // nothing selected
    // Row 1 is the mean, because the list follows the channel's child order.
    list->setCurrentRow(1);
    static_cast<TFrameKanalXL*>(CurrentFrame)->ListBoxKanalXLSubModulesDblClick();
    EXPECT_EQ(w->JumpToNewFuncTreeNode, mean);
    w->JumpToNewFuncTreeNode = nullptr;
}

// The channel block goes with its wrapper exactly once, whether the node
// is deleted or the tree cleared while the page is shown.
TEST_F(KanalXLPage, AWrapperLeftOnItsNodeFreesTheChannelOnce)
{
    // The first pass deletes the node while the page is shown. The second clears the whole tree
    // through the window.
    for (bool clear : {false, true}) {
        SetUpFamily("02800");
        addCycle(60);
        select(channel);
        ASSERT_TRUE(dynamic_cast<TKanalXLFunc*>(channel->Data()));
        if (clear) {
            w->ClearFuncTree();
        } else {
            // Tree-only-show mode is on during the delete so the page does not commit into the
            // node being removed.
            w->SetTreeOnlyShow(true); // as deleting does: no commit into a node that goes
            channel->Delete();
            w->SetTreeOnlyShow(false);
        }
        TearDown();
    }
    int alive = 0;
    // Counts live channel blocks. A count back at zero shows the block was destroyed, and a second
    // delete would crash rather than miscount.
    struct Counted : TKanalFunc
    {
        explicit Counted(int* a) : a_(a) { ++*a_; }
        ~Counted() override { --*a_; }
        int* a_;
    };
    {
        SetUpFamily("02800");
        TTreeNodes tree;
        // Wraps the counted channel directly with the hook, outside any window, and hands the
        // wrapper to a standalone tree.
        TTreeNode* n =
            tree.AddObject(nullptr, "c", KanalXLHook->Wrap(std::make_unique<Counted>(&alive), nullptr));
        EXPECT_EQ(alive, 1);
        n->Delete();
        EXPECT_EQ(alive, 0);
        tree.AddObject(nullptr, "c", KanalXLHook->Wrap(std::make_unique<Counted>(&alive), nullptr));
        tree.Clear();
        EXPECT_EQ(alive, 0);
    }
}

// Paths that must never reach the wrapper say so; a copy of the selected
// channel copies the channel block.
TEST_F(KanalXLPage, TheWrapperIsNeverStoredAndCopiesItsChannel)
{
    SetUpFamily("02800");
    addCycle(60);
    kanal()->Name = "Level";
    select(channel);
    auto* wrapper = dynamic_cast<TKanalXLFunc*>(channel->Data());
    ASSERT_TRUE(wrapper);
    // Dialog messages raised while this service exists are collected in `PlainMessages`, so the
    // warning can be checked here.
    TQueuedDialogService dialogs;
    TParamCapture capture;
    // Writing parameters through the wrapper produces no parameters and exactly one warning
    // message.
    wrapper->WriteParams(capture);
    EXPECT_TRUE(capture.Params.empty());
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_EQ(dialogs.PlainMessages[0],
              QString::fromUtf8("KanalXL darf hier nicht ausgeführt werden! -> Bitte mir melden"));
    // Cloning the wrapper leaves a copy of the channel block in `CloneObj`, so the copy carries
    // the name "Level".
    wrapper->Clone();
    auto* copy = dynamic_cast<TKanalFunc*>(wrapper->CloneObj.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name, "Level");
    // The copy is released here so the wrapper holds no clone afterwards.
    wrapper->CloneObj.reset();
}

// A channel still wrapped when it is dragged to copy it gets the next free
// number and a counted name, as an unwrapped one does.
TEST_F(KanalXLPage, CopyingAWrappedChannelCountsNumberAndName)
{
    SetUpFamily("02800");
    addCycle(60);
    kanal()->Nr = "0001";
    kanal()->Name = "Level 1";
    select(channel);
    ASSERT_TRUE(dynamic_cast<TKanalXLFunc*>(channel->Data()));
    channel->Expand(false);
    // Dropping the tree onto the channel's first child makes a copy of the channel. The copy
    // appears as the channel's next sibling.
    w->FuncTreeDropTarget = channel->getFirstChild();
    w->FuncTreeDragDrop(w->FuncTree, w->FuncTree);
    TTreeNode* copy = channel->getNextSibling();
    ASSERT_TRUE(copy);
    // The copy is selected, so it may carry the wrapper in turn.
    auto* wrapped = dynamic_cast<TKanalXLFunc*>(copy->Data());
    // The copy may be wrapped or plain, so the channel block is taken from whichever form it has.
    TKanalFunc* k = wrapped ? wrapped->Kanal() : dynamic_cast<TKanalFunc*>(copy->Data());
    ASSERT_TRUE(k);
    EXPECT_NE(k->Nr, "0001");
    // The trailing count in the name goes from 1 to 2, and the number must differ from the
    // original "0001".
    EXPECT_EQ(k->Name, "Level 2");
}

// The key F in the wind mean's lists opens the tree search for the
// selected sensor or terminal.
TEST_F(IntervalPageInMainWindow, VirtualListsOpenTheTreeSearch)
{
    // Family 025 gets no extended channel page, so this tests only the wind mean page's lists.
    SetUpFamily("025");
    TTreeNode* n = add(std::make_unique<TMittelWindFunc>());
    channel->Expand(false);
    select(n);
    auto* terminal = ctl<QComboBox>("CmbBoxMeanWindVirtKlemmeNrSpeed");
    auto* sensor = ctl<QComboBox>("CmbBoxMeanWindVirtSsNrDirection");
    ASSERT_TRUE(terminal && sensor);
    terminal->setCurrentText("V05");
    sensor->setCurrentText("V12");
    // Pressing F in the terminal list shows the tree search with "05", the digits after the "V".
    QTest::keyClick(terminal, Qt::Key_F);
    EXPECT_FALSE(w->GrpBoxFuncTreeSearch->isHidden());
    EXPECT_EQ(w->EditFuncTreeSearchVirtual->text(), "05");
    const QString terminalKind = w->ButFuncTreeSearchVirtual->text();
    // Pressing F in the sensor list fills in "12". The search button's text changes, so the search
    // kind differs from the terminal's.
    QTest::keyClick(sensor, Qt::Key_F);
    EXPECT_EQ(w->EditFuncTreeSearchVirtual->text(), "12");
    EXPECT_NE(w->ButFuncTreeSearchVirtual->text(), terminalKind);
}

// Pages whose lists are placed in the main window when they are made get
// the same key.
TEST_F(IntervalPageInMainWindow, RadarSignalLevelListOpensTheTreeSearch)
{
    SetUpFamily("02800");
    // A radar block whose page places its lists in the main window when the page is made.
    TTreeNode* n = add(CreateFuncObj(TypMirevo, false, 1));
    channel->Expand(false);
    select(n);
    auto* terminal = ctl<QComboBox>("CmbBoxSsMirevoVirtKlemmeNrSignalPegel");
    ASSERT_TRUE(terminal);
    terminal->setCurrentText("V07");
    // Pressing F in the signal level list fills in "07" from "V07" and shows the search box.
    QTest::keyClick(terminal, Qt::Key_F);
    EXPECT_FALSE(w->GrpBoxFuncTreeSearch->isHidden());
    EXPECT_EQ(w->EditFuncTreeSearchVirtual->text(), "07");
}

} // namespace
