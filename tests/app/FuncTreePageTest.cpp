/*
 * Tests how the TFrmLPBase form reacts to selections in its function tree. Selecting a node builds
 * the block's page, and leaving it commits the page and destroys it; quick re-display and
 * show-only modes change that path. The fixture builds a station, a channel with two test blocks
 * and a separator in FuncTreeNodes. Tests then check the globals CurrentFuncNode, CurrentFuncObj,
 * CurrentFrame and CurrentGrpBox, the form's change flags and its status text. Further tests cover
 * check-error markers, node images, component lookup, clearing, F7/F8, the channel wrapper and the
 * virtual terminal combos.
 */
#include "TreeTestBlocks.h"
#include "app/FuncTreeModel.h"
#include "common/ProgramState.h"
#include "support/QueuedDialogService.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class FuncTreePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh form, shown at a fixed size, so the widget positions compared
        // later come from laid-out widgets.
        w = std::make_unique<TFrmLPBase>();
        w->resize(1000, 700);
        w->show();
    }
    void TearDown() override { w.reset(); }

    // Station, a channel with two blocks, a separator.
    void buildTree()
    {
        TTreeNodes& t = w->FuncTreeNodes;
        station = t.AddObject(nullptr, "Station", std::make_unique<TFuncObj>());
        channel = t.AddObject(nullptr, "Channel", std::make_unique<TTestKanalFunc>());
        // TTestFunc takes a type number, a caption and a starting value; the page edit shows that
        // value (7 for Mean) when the block is selected.
        mean = t.AddChildObject(channel, "Mean", std::make_unique<TTestFunc>(163, "Mean", 7));
        total = t.AddChildObject(channel, "Total", std::make_unique<TTestFunc>(164, "Total", 3));
        separator = t.AddObject(nullptr, SeparatorCaption, std::make_unique<TFuncObj>());
    }
    // Unchecked cast: valid only for nodes whose data was made as TTestFunc, here mean and total.
    TTestFunc* block(TTreeNode* n) { return static_cast<TTestFunc*>(n->Data()); }

    // Reset in TearDown, so no form or page outlives a test.
    std::unique_ptr<TFrmLPBase> w;
    TTreeNode *station = nullptr, *channel = nullptr, *mean = nullptr, *total = nullptr, *separator = nullptr;
};

} // namespace

// Filling the page on selection must not count as an edit: DispCount becomes 1 and the edit shows
// 7, yet BrixParamsChanged stays false. A real keypress afterwards does set the flag, and it
// empties the status text again.
TEST_F(FuncTreePage, SelectingANodeBuildsItsPageWithoutCountingAnEdit)
{
    buildTree();
    w->SetStatusText(0, "old message");
    w->FuncTreeNodes.SetSelected(mean);
    TTestFunc* b = block(mean);
    ASSERT_NE(b->Frame, nullptr);
    EXPECT_EQ(CurrentFrame, b->Frame);
    EXPECT_EQ(CurrentFuncObj, b);
    EXPECT_EQ(CurrentFuncNode, mean);
    EXPECT_EQ(b->Page()->EditValue->text(), "7");
    EXPECT_EQ(b->DispCount, 1);
    EXPECT_EQ(w->HelpContext, 42);
    EXPECT_FALSE(w->BrixParamsChanged);
    EXPECT_EQ(w->StatusText(0), ""); // every selection empties the status text

    // The user types into the page.
    w->SetStatusText(0, "hint");
    b->Page()->EditValue->setFocus();
    QTest::keyClick(b->Page()->EditValue, Qt::Key_5);
    EXPECT_TRUE(w->BrixParamsChanged);
    EXPECT_FALSE(w->BrixConfigChanged);
    EXPECT_EQ(w->StatusText(0), "");
}

// When the selection moves from mean to total, mean's value is committed and shown in its caption
// as "Mean  [12]" (two spaces before the bracket). The old frame is deleted, so the QPointer turns
// null, and total gets a newly built page even though it is of the same kind, raising Created by
// exactly one.
TEST_F(FuncTreePage, LeavingCommitsThePageAndAPageIsNeverReused)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    QPointer<TFuncFrame> first = block(mean)->Frame;
    block(mean)->Page()->EditValue->setText("12");
    // TTestPage::Created counts page constructions and proves that pages are built fresh.
    const int created = TTestPage::Created;

    w->FuncTreeNodes.SetSelected(total); // same kind of page
    EXPECT_EQ(block(mean)->Value, 12);
    EXPECT_EQ(mean->Text(), "Mean  [12]");
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(block(mean)->Frame, nullptr);
    EXPECT_EQ(TTestPage::Created, created + 1);
    EXPECT_NE(block(total)->Frame, nullptr);
}

TEST_F(FuncTreePage, ExitOfAnEditCommitsThePage)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    block(mean)->Page()->EditValue->setText("99");
    // GrpBoxExit on the edit commits the page without any change of selection.
    w->GrpBoxExit(block(mean)->Page()->EditValue);
    EXPECT_EQ(block(mean)->Value, 99);
    EXPECT_EQ(mean->Text(), "Mean  [99]");
}

// The separator still commits the page being left and becomes CurrentFuncNode, but no block or
// frame becomes current for it.
TEST_F(FuncTreePage, SeparatorShowsNoPage)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    QPointer<TFuncFrame> page = block(mean)->Frame;
    block(mean)->Page()->EditValue->setText("8");
    w->FuncTreeNodes.SetSelected(separator);
    EXPECT_EQ(block(mean)->Value, 8); // committed
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(CurrentFuncObj, nullptr);
    EXPECT_EQ(CurrentFrame, nullptr);
    EXPECT_EQ(CurrentFuncNode, separator);
}

// A block with its own group box shows that box instead of a page. The box is titled with a space
// on each side of the caption and moved to the x of GrpBoxSystem. It is hidden again when another
// block is selected.
TEST_F(FuncTreePage, GroupBoxBlocksShowTheirBoxAtTheStationBoxEdge)
{
    auto* box = new QGroupBox;
    w->AddBlockGroupBox(box);
    // Added before buildTree, so this node is the first top node, ahead of the fixture's station.
    TTreeNode* n = w->FuncTreeNodes.AddObject(nullptr, "Station", std::make_unique<TTestBoxFunc>(box));
    buildTree();
    w->FuncTreeNodes.SetSelected(n);
    EXPECT_EQ(CurrentGrpBox, box);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->title(), " Station ");
    EXPECT_EQ(box->x(), w->GrpBoxSystem->x());
    EXPECT_EQ(w->HelpContext, 111); // no help context of its own
    w->FuncTreeNodes.SetSelected(mean);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(CurrentGrpBox, nullptr);
}

// While TreeQuickReDisp is on, selections build no pages. Total gets one quick display (QuickCount
// 1) that rebuilds its caption as "Total  [3]" without calling DispParams, and BrixParamsChanged
// stays false.
TEST_F(FuncTreePage, QuickReDisplayOnlyRebuildsCaptions)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    block(mean)->Page()->EditValue->setText("21");
    w->BrixParamsChanged = false;
    const int created = TTestPage::Created;

    w->SetTreeQuickReDisp(true);
    EXPECT_EQ(block(mean)->Value, 21); // switching the mode commits the open page
    EXPECT_EQ(CurrentFrame, nullptr);
    w->FuncTreeNodes.SetSelected(total);
    w->FuncTreeNodes.SetSelected(mean);
    w->SetTreeQuickReDisp(false);

    EXPECT_EQ(TTestPage::Created, created);
    EXPECT_EQ(block(total)->QuickCount, 1);
    EXPECT_EQ(block(total)->DispCount, 0);
    EXPECT_EQ(total->Text(), "Total  [3]");
    EXPECT_EQ(mean->Text(), "Mean  [21]");
    EXPECT_FALSE(w->BrixParamsChanged);
}

// A block on a shared group box: its combo holds whichever block was shown last.
class TBoxComboFunc : public TFuncObj
{
public:
    TBoxComboFunc(QGroupBox* box, QComboBox* combo, int value) : Value(value), combo_(combo)
    {
        TypNr = 81;
        TypText = "Pulse";
        GrpBox = box;
    }
    int Value;
    // Setting the combo index is wrapped in PageSaveParamsChanged and
    // PageRestoreParamsChanged(false), so filling the shared combo does not count as an edit.
    void DispParams() override
    {
        PageSaveParamsChanged();
        combo_->setCurrentIndex(Value);
        PageRestoreParamsChanged(false);
    }
    // Reads the shared combo back only outside quick re-display. In that mode the combo may still
    // hold another block's value, and reading it would overwrite Value.
    void ReDispParams() override
    {
        if (!TreeQuickReDisp)
            Value = combo_->currentIndex();
    }

private:
    QComboBox* combo_;
};

// A and B share one box and combo, and after B is shown the combo holds 2. Selecting A during
// quick re-display must not make A current. Otherwise leaving A for B would commit B's 2 into A;
// instead A keeps 0 and the combo shows B's 2.
TEST_F(FuncTreePage, AfterQuickReDisplayTheLastWalkedBlockReadsNoForeignPage)
{
    auto* box = new QGroupBox;
    auto* combo = new QComboBox(box);
    combo->addItems({"G", "H", "J"});
    w->AddBlockGroupBox(box);
    TTreeNodes& t = w->FuncTreeNodes;
    auto a = std::make_unique<TBoxComboFunc>(box, combo, 0);
    auto b = std::make_unique<TBoxComboFunc>(box, combo, 2);
    TBoxComboFunc* first = a.get();
    TTreeNode* na = t.AddObject(nullptr, "A", std::move(a));
    TTreeNode* nb = t.AddObject(nullptr, "B", std::move(b));
    t.SetSelected(na);
    t.SetSelected(nb); // the box now shows B's value

    w->SetTreeQuickReDisp(true);
    t.SetSelected(na);
    w->SetTreeQuickReDisp(false);
    EXPECT_EQ(CurrentFuncObj, nullptr);
    t.SetSelected(nb);
    EXPECT_EQ(first->Value, 0);
    EXPECT_EQ(combo->currentIndex(), 2);
}

// Turning show-only on drops the current block and frame. While it is on, selecting total neither
// displays it (DispCount 0) nor moves CurrentFuncNode from mean. Turning it off leaves updates
// enabled on the form.
TEST_F(FuncTreePage, ShowOnlyModeIgnoresSelections)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    w->SetTreeOnlyShow(true);
    EXPECT_EQ(CurrentFuncObj, nullptr);
    EXPECT_EQ(CurrentFrame, nullptr);
    w->FuncTreeNodes.SetSelected(total);
    EXPECT_EQ(block(total)->DispCount, 0);
    EXPECT_EQ(CurrentFuncNode, mean);
    w->SetTreeOnlyShow(false);
    EXPECT_TRUE(w->updatesEnabled());
}

// SaveParamsChanged and RestoreParamsChanged bracket a fill, and changes made inside it never set
// BrixParamsChanged. With false, the status text written during the fill stays; with true, the
// text saved before ("before") comes back.
TEST_F(FuncTreePage, RestoreKeepsOrPutsBackTheStatusText)
{
    w->BrixParamsChanged = false;
    w->SetStatusText(0, "before");
    w->SaveParamsChanged();
    w->AnyParameterChange(nullptr);
    w->SetStatusText(0, "while filling");
    w->RestoreParamsChanged(false);
    EXPECT_FALSE(w->BrixParamsChanged);
    EXPECT_EQ(w->StatusText(0), "while filling");
    w->AnyParameterChange(nullptr);
    w->RestoreParamsChanged(true);
    EXPECT_FALSE(w->BrixParamsChanged);
    EXPECT_EQ(w->StatusText(0), "before");
}

// The check line holds two left-justified 10-character fields, then the control name and the
// message separated by '$'. Selecting total shows the message in the status bar and as the edit's
// tooltip. It also places the marker at the edit's position moved 20 px left and 2 px down; the
// name "editvalue" matches EditValue regardless of case.
TEST_F(FuncTreePage, CheckMarkerFindsTheControlByName)
{
    buildTree();
    block(total)->CheckErrorListIdx = 0;
    PCheckErrorLst.Add(QByteArray("1").leftJustified(10) + QByteArray("-1").leftJustified(10) +
                       "editvalue$Interval too short");
    w->FuncTreeNodes.SetSelected(total);
    QLineEdit* edit = block(total)->Page()->EditValue;
    EXPECT_EQ(w->StatusText(0), "Interval too short");
    // The marker is moved onto the page's widget, so its position is relative to the same parent
    // as the edit.
    EXPECT_EQ(w->ImagePfeilRrot->parentWidget(), edit->parentWidget());
    EXPECT_EQ(w->ImagePfeilRrot->pos(), QPoint(edit->x() - 20, edit->y() + 2));
    EXPECT_FALSE(w->ImagePfeilRrot->isHidden());
    EXPECT_EQ(edit->toolTip(), "Interval too short");

    // Leaving the block takes the marker away before the page goes.
    w->FuncTreeNodes.SetSelected(mean);
    EXPECT_TRUE(w->ImagePfeilRrot->isHidden());
    EXPECT_NE(w->ImagePfeilRrot->parentWidget(), nullptr);
}

// CheckErrorListIdx 1 picks the second line. Its second field 99 and empty control name bring up a
// plain message naming Component 99. The block stays selected, and the message text still reaches
// the status bar.
TEST_F(FuncTreePage, CheckLineBeyondThePageReportsTheComponent)
{
    buildTree();
    TQueuedDialogService dialogs;
    block(total)->CheckErrorListIdx = 1;
    PCheckErrorLst.Add("unused");
    PCheckErrorLst.Add(QByteArray("2").leftJustified(10) + QByteArray("99").leftJustified(10) +
                       "$Warning text");
    w->FuncTreeNodes.SetSelected(total);
    EXPECT_EQ(dialogs.PlainMessages, QStringList{"Unknown Error/Warning/Hint: Component 99"});
    EXPECT_EQ(CurrentFuncObj, block(total)); // the selection stays
    EXPECT_EQ(w->StatusText(0), "Warning text");
}

// FuncTreeNodeImage returns -1 while FuncTreeImagesOn is false. Once images are on, mean's line
// gives 3, while total's line, an index beyond the list and the separator all give -1.
TEST_F(FuncTreePage, NodeImagesFollowTheCheckLines)
{
    buildTree();
    PCheckErrorLst.Add(QByteArray("3").leftJustified(20) + "$hint");
    PCheckErrorLst.Add(QByteArray("7").leftJustified(20) + "$odd");
    block(mean)->CheckErrorListIdx = 0;
    block(total)->CheckErrorListIdx = 1;
    station->Data()->CheckErrorListIdx = 5;    // beyond the list
    EXPECT_EQ(w->FuncTreeNodeImage(mean), -1); // image list off
    w->FuncTreeImagesOn = true;
    EXPECT_EQ(w->FuncTreeNodeImage(mean), 3);
    EXPECT_EQ(w->FuncTreeNodeImage(total), -1);
    EXPECT_EQ(w->FuncTreeNodeImage(station), -1);
    EXPECT_EQ(w->FuncTreeNodeImage(separator), -1);
    // Asking the model for the decoration stores the image in both ImageIndex and SelectedIndex of
    // the node.
    w->FuncTreeModel->data(w->FuncTreeModel->indexOf(mean), Qt::DecorationRole);
    EXPECT_EQ(mean->ImageIndex, 3);
    EXPECT_EQ(mean->SelectedIndex, 3);
}

// FindFormComponentIndex searches the form's own controls and FindFrameComponentIndex the current
// page's controls. Both ignore case and return -1 for names they do not hold.
TEST_F(FuncTreePage, ComponentLookupsIgnoreCase)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    EXPECT_GE(w->FindFormComponentIndex("grpboxsystem"), 0);
    EXPECT_EQ(w->FindFormComponentIndex("EditValue"), -1); // a page control is the page's
    EXPECT_GE(w->FindFrameComponentIndex("EDITVALUE"), 0);
    EXPECT_EQ(w->FindFrameComponentIndex("GrpBoxSystem"), -1);
    EXPECT_EQ(w->FindFrameComponentIndex("nothing"), -1);
}

// ClearConfiguration(false) empties the check list, switches images off and un-bolds the first
// status panel. It frees every block, as the TCountedFunc counter shows, together with the open
// page, and empties the tree and the model. Device data goes back to defaults: "-" for the version
// and MAC texts, -9999999 for the last configuration time and an empty station ID.
TEST_F(FuncTreePage, ClearingFreesBlocksPagesAndState)
{
    int alive = 0;
    buildTree();
    w->FuncTreeNodes.AddChildObject(channel, "x", std::make_unique<TCountedFunc>(&alive));
    w->FuncTreeNodes.SetSelected(mean);
    QPointer<TFuncFrame> page = CurrentFrame;
    w->BrixCnfBinFileIsOK = true;
    w->VersionDevice = "V3.1";
    w->ZeitLastConfig = 100;
    w->Jx3netStationID = "0815";
    // Check results on show.
    PCheckErrorLst.Add("         1        -1EditValue$Too large");
    block(mean)->CheckErrorListIdx = 0;
    w->ShowCheckErrorMarks(true);

    w->ClearConfiguration(false);
    EXPECT_EQ(PCheckErrorLst.Count(), 0);
    EXPECT_FALSE(w->FuncTreeImagesOn);
    EXPECT_FALSE(w->findChild<QLabel*>("StatusBarPanel0")->font().bold());
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(w->FuncTreeNodes.Count(), 0);
    EXPECT_EQ(CurrentFuncNode, nullptr);
    EXPECT_EQ(CurrentFuncObj, nullptr);
    EXPECT_EQ(CurrentFrame, nullptr);
    EXPECT_FALSE(w->BrixCnfBinFileIsOK);
    EXPECT_EQ(w->VersionDevice, "-");
    EXPECT_EQ(w->KX1kMACAdresse, "-");
    EXPECT_EQ(w->ZeitLastConfig, -9999999);
    EXPECT_TRUE(w->Jx3netStationID.isEmpty());
    EXPECT_EQ(w->FuncTreeModel->rowCount(), 0);
}

// F7 is handled on key release: it collapses the tree and selects the first top node. F8 expands
// the tree again, in both the node and the view, and leaves the current node unchanged.
TEST_F(FuncTreePage, F7CollapsesAndF8ExpandsTheTree)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    QTest::keyRelease(w->FuncTree, Qt::Key_F7);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), station);
    EXPECT_FALSE(channel->Expanded());
    QTest::keyRelease(w->FuncTree, Qt::Key_F8);
    EXPECT_TRUE(channel->Expanded());
    EXPECT_TRUE(w->FuncTree->isExpanded(w->FuncTreeModel->indexOf(channel)));
    EXPECT_EQ(CurrentFuncNode, station);

    // The move buttons belong to the IP family.
    w->FocusFuncTree();
    EXPECT_TRUE(w->ButFuncTreeF7->isHidden());
    // FocusFuncTree shows ButFuncTreeF7 only once DeviceType28Flag is set.
    DeviceType28Flag = true;
    w->FocusFuncTree();
    EXPECT_FALSE(w->ButFuncTreeF7->isHidden());
}

// Changing the view's current index, as a click does, reaches the form through the selection
// model, so total becomes the current block; the display role gives the bare node text.
TEST_F(FuncTreePage, ClickingANodeInTheViewSelectsIt)
{
    buildTree();
    channel->Expand(false);
    const QModelIndex i = w->FuncTreeModel->indexOf(total);
    w->FuncTree->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(CurrentFuncObj, block(total));
    EXPECT_EQ(w->FuncTreeModel->data(i, Qt::DisplayRole).toString(), "Total");
}

// With DeviceType28Flag and the hook scope, selecting the collapsed channel replaces the node's
// data with a TTestKanalXLFunc wrapper that holds the original block, shown on KanalXLPage.
// Expanding restores the original block with KanalPage, and collapsing wraps it again. Selecting
// another node returns the original block to the node.
TEST_F(FuncTreePage, KorvoChannelWrapperFollowsTheExpandedState)
{
    TKanalXLHookScope hook;
    DeviceType28Flag = true;
    buildTree();
    TFuncObj* channelBlock = channel->Data();

    w->FuncTreeNodes.SetSelected(channel); // collapsed with modules
    ASSERT_NE(CurrentFrame, nullptr);
    EXPECT_EQ(CurrentFrame->objectName(), "KanalXLPage");
    auto* wrapper = dynamic_cast<TTestKanalXLFunc*>(channel->Data());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->KanalFuncObj.get(), channelBlock);
    EXPECT_EQ(CurrentFuncObj, wrapper);

    channel->Expand(false); // switches to the full channel page
    EXPECT_EQ(channel->Data(), channelBlock);
    ASSERT_NE(CurrentFrame, nullptr);
    EXPECT_EQ(CurrentFrame->objectName(), "KanalPage");

    channel->Collapse(false);
    EXPECT_NE(channel->Data(), channelBlock);
    w->FuncTreeNodes.SetSelected(mean); // leaving gives the channel back
    EXPECT_EQ(channel->Data(), channelBlock);
}

TEST_F(FuncTreePage, ShowOnlyModeNeverLeavesAWrapperOnTheNode)
{
    TKanalXLHookScope hook;
    DeviceType28Flag = true;
    buildTree();
    TFuncObj* channelBlock = channel->Data();
    w->FuncTreeNodes.SetSelected(channel);
    ASSERT_NE(channel->Data(), channelBlock);
    w->SetTreeOnlyShow(true); // as the configuration writer does before it encodes
    EXPECT_EQ(channel->Data(), channelBlock);
    EXPECT_EQ(channelBlock->Frame, nullptr);
    w->SetTreeOnlyShow(false);
}

// Changing the terminal combo counts as an edit just like typing, and leaving the block commits
// the chosen index into Klemme.
TEST_F(FuncTreePage, EveryPageControlReportsToThePageProtocol)
{
    buildTree();
    w->FuncTreeNodes.SetSelected(mean);
    EXPECT_FALSE(w->BrixParamsChanged);
    block(mean)->Page()->CmbBoxKlemme->setCurrentIndex(2);
    EXPECT_TRUE(w->BrixParamsChanged);
    w->FuncTreeNodes.SetSelected(total);
    EXPECT_EQ(block(mean)->Klemme, 2);
}

// Pressing F in a combo attached by either method opens the search box with the digits of the
// chosen item. "V05" in the writing combo gives "05" and the button text "Sensor"; "V12" in the
// reading combo (with Shift) gives "12" and "Terminal".
TEST_F(FuncTreePage, VirtualTerminalCombosJumpIntoTheSearch)
{
    auto* writes = new QComboBox(w.get());
    writes->addItems({"---", "V05"});
    writes->setCurrentIndex(1);
    auto* reads = new QComboBox(w.get());
    reads->addItems({"V12", "V13"});
    w->AttachVirtKlemmeNrKeyPress(writes);
    w->AttachVirtSsKlNrKeyPress(reads);

    QTest::keyClick(writes, Qt::Key_G); // other keys do nothing
    EXPECT_TRUE(w->GrpBoxFuncTreeSearch->isHidden());

    QTest::keyClick(writes, Qt::Key_F);
    EXPECT_FALSE(w->GrpBoxFuncTreeSearch->isHidden());
    EXPECT_EQ(w->ButFuncTreeSearchVirtual->text(), "Sensor");
    EXPECT_EQ(w->EditFuncTreeSearchVirtual->text(), "05");

    QTest::keyClick(reads, Qt::Key_F, Qt::ShiftModifier);
    EXPECT_EQ(w->ButFuncTreeSearchVirtual->text(), "Terminal");
    EXPECT_EQ(w->EditFuncTreeSearchVirtual->text(), "12");

    writes->setCurrentIndex(0); // "---" names no terminal
    w->EditFuncTreeSearchVirtual->clear();
    QTest::keyClick(writes, Qt::Key_F);
    EXPECT_EQ(w->EditFuncTreeSearchVirtual->text(), "");
    EXPECT_EQ(w->ButFuncTreeSearchVirtual->text(), "Terminal");
}
