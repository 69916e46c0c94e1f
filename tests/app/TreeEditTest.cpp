/*
 * Tests the main window's function-tree editing through the same entry points a user reaches:
 * drops from tool buttons, from the tree itself and from the template list, the Del key, mouse
 * presses, the jump timer and the tool-page scrollers. The TreeEdit fixture builds a fresh window
 * with one station node, and its helpers put channels and modules straight into the tree as test
 * setup. A drop is simulated as a pair: set FuncTreeDropTarget, then call FuncTreeDragDrop with
 * the source. TemplateDrop also installs a template object as the global TemplateFuncObj, so drops
 * from its list read whatever template was loaded last.
 */
#include "app/FlowDiagram.h"
#include "app/FrmLPBase.h"
#include "app/FuncTreeModel.h"
#include "app/MainHelpers.h"
#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/IPListerHooks.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"

#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Message boxes the window shows are recorded in dialogs, and their answers come from its queue,
// so a test enqueues an answer before any drop or key that is expected to ask.
class TreeEdit : public ::testing::Test
{
protected:
    // ChannelLimitDependsOnTheFamily also calls this by hand to give each case a fresh window;
    // reassigning w destroys the previous one.
    void SetUp() override
    {
        w = std::make_unique<TFrmLPBase>();
        TTreeNodes& t = w->FuncTreeNodes;
        // The station is the first top-level node; channels dropped on it are expected to land
        // directly after it, ahead of existing channels.
        station = t.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 0));
    }
    // Appends a top-level channel after the nodes already there, without the drop rules, so it is
    // not stopped by the channel limit; the limit tests rely on this to fill the tree.
    TTreeNode* addChannel(const QByteArray& nr, const QByteArray& name = "Level 1")
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = name;
        return w->FuncTreeNodes.AddObject(nullptr, "Channel", std::move(k));
    }
    // A measuring cycle comes from TMesstaktFunc::CreateExt rather than the generic factory;
    // TypText is copied before the move, since b is empty afterwards.
    TTreeNode* addModule(TTreeNode* channel, int typ)
    {
        std::unique_ptr<TFuncObj> b =
            typ == TypMeasCycle ? TMesstaktFunc::CreateExt(0) : CreateFuncObj(typ, false, 0);
        const QByteArray text = b->TypText;
        return w->FuncTreeNodes.AddChildObject(channel, text, std::move(b));
    }
    QToolButton* button(const char* name) { return w->Ctl<QToolButton>(name); }
    // The source decides what is dropped: a tool button creates a block, w->FuncTree drops the
    // selected node, and the template list drops the loaded template.
    void drop(QObject* source, TTreeNode* target)
    {
        w->FuncTreeDropTarget = target;
        w->FuncTreeDragDrop(w->FuncTree, source);
    }
    // Yields null for a node whose block is not a channel.
    static TKanalFunc* kanal(TTreeNode* n) { return dynamic_cast<TKanalFunc*>(n->Data()); }
    // Lists the direct children's TypNr in tree order; a childless node gives an empty list.
    static QList<int> typs(TTreeNode* channel)
    {
        QList<int> r;
        for (TTreeNode* c = channel->getFirstChild(); c; c = c->getNextSibling())
            r.append(c->Data()->TypNr);
        return r;
    }

    // Declared before w, so it is constructed before the window and destroyed after it.
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLPBase> w;
    TTreeNode* station = nullptr;
};

} // namespace

// With channels 0001 and 0002 present, the new channel is expected to take 0003, its name built
// from the number, and to go first after the station; a later drop onto a module of c1 takes 0004
// and lands between c1 and c2.
TEST_F(TreeEdit, NewChannelOnTheStationGoesFirstWithTheNextFreeNumber)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* c2 = addChannel("0002");
    TTreeNode* m = addModule(c1, TypMean);
    drop(button("ToolButtonKanalNeu"), station);
    TTreeNode* n = station->getNextSibling();
    ASSERT_NE(n, c1);
    EXPECT_EQ(kanal(n)->Nr, "0003");
    EXPECT_EQ(kanal(n)->Name, "CHANNEL 0003");
    EXPECT_EQ(w->FuncTreeNodes.Selected(), n);
    EXPECT_TRUE(w->BrixConfigChanged);

    drop(button("ToolButtonKanalNeu"), m); // on a module: right after its channel
    EXPECT_EQ(c1->getNextSibling()->Data()->TypNr, TypChannel);
    EXPECT_EQ(kanal(c1->getNextSibling())->Nr, "0004");
    EXPECT_EQ(c1->getNextSibling()->getNextSibling(), c2);
}

// A dragged channel is copied as a whole: the copy follows the original, takes the next number
// (0002), and its name's numeric suffix is raised from Level 1 to Level 2.
TEST_F(TreeEdit, CopyingAnExpandedChannelClonesItsModulesAndCountsTheName)
{
    TTreeNode* c1 = addChannel("0001", "Level 1");
    addModule(c1, TypMeasCycle);
    addModule(c1, TypStore);
    w->FuncTreeNodes.SetSelected(c1);

    // Collapsed, the channel cannot be dragged.
    w->FuncTreeDropTarget = station;
    // DragAcceptable reads the target from FuncTreeDropTarget and is expected to refuse while c1
    // is still collapsed.
    EXPECT_FALSE(w->DragAcceptable(w->FuncTree));

    c1->Expand(false);
    w->FuncTreeNodes.SetSelected(c1);
    w->ButShiftAtMouseDown = Qt::ShiftModifier; // a channel copy ignores Shift
    drop(w->FuncTree, c1->getFirstChild());
    TTreeNode* copy = c1->getNextSibling();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(kanal(copy)->Nr, "0002");
    EXPECT_EQ(kanal(copy)->Name, "Level 2");
    EXPECT_EQ(typs(copy), (QList<int>{TypMeasCycle, TypStore}));
    // Different block pointers show that the modules are cloned rather than shared with the
    // original channel.
    EXPECT_NE(copy->getFirstChild()->Data(), c1->getFirstChild()->Data());
    EXPECT_EQ(typs(c1), (QList<int>{TypMeasCycle, TypStore}));
}

// Without the type-28 flag a station takes at most 30 channels; with it, 30 still accepts one more
// and 120 refuses. The expected count includes the station: the accepted case ends at 1 + 30 + 1 =
// 32 top nodes.
TEST_F(TreeEdit, ChannelLimitDependsOnTheFamily)
{
    struct Case
    {
        bool type28;
        int channels;
        bool added;
        QString message;
    };
    for (const Case& c : {Case{false, 30, false, "Max. 30 channels possible!"}, Case{true, 30, true, ""},
                          Case{true, 120, false, "Max. 120 channels possible!"}}) {
        SCOPED_TRACE(c.channels);
        // DeviceType28Flag is a global, so it is set anew for each case after the fresh window.
        SetUp();
        DeviceType28Flag = c.type28;
        for (int i = 1; i <= c.channels; ++i)
            addChannel(QByteArray::number(i).rightJustified(4, '0'));
        // Only a refused drop shows a box, so only then is an Ok answer queued.
        if (!c.added)
            dialogs.MessageAnswers.enqueue(mrOk);
        dialogs.Messages.clear();
        drop(button("ToolButtonKanalNeu"), station);
        EXPECT_EQ(w->FuncTreeNodes.TopCount(), 1 + c.channels + (c.added ? 1 : 0));
        if (c.added)
            EXPECT_TRUE(dialogs.Messages.isEmpty());
        else
            EXPECT_EQ(dialogs.Messages.value(0).Text, c.message);
    }
}

TEST_F(TreeEdit, InsertRulesOfAChannel)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* cycle = addModule(c1, TypMeasCycle);
    TTreeNode* mean = addModule(c1, TypMean);
    TTreeNode* store = addModule(c1, TypStore);

    // A second store selects the existing one, silently.
    drop(button("ToolButtonSpeichern"), c1);
    EXPECT_EQ(c1->Count(), 3);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), store);

    // The other kind of cycle is refused with a message.
    dialogs.MessageAnswers.enqueue(mrOk);
    drop(button("ToolButtonMesstaktExtern"), mean);
    EXPECT_EQ(c1->Count(), 3);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Meas. cycle internal already exists!");

    // A sensor lands right after the cycle.
    drop(button("ToolButtonUSupply"), store);
    // ASSERT rather than EXPECT, because the following steps dereference the sensor node found
    // after the cycle.
    ASSERT_EQ(c1->Count(), 4);
    TTreeNode* sensor = cycle->getNextSibling();
    EXPECT_TRUE(IsSensorFuncTyp(sensor->Data()->TypNr, sensor->Data(), 0));

    // A second sensor asks; Yes replaces the block in the same node.
    TFuncObj* old = sensor->Data();
    dialogs.MessageAnswers.enqueue(mrYes);
    drop(button("ToolButtonSsVirtual"), mean);
    EXPECT_EQ(dialogs.Messages.last().Text, "A sensor is still existing! Replace?");
    EXPECT_EQ(c1->Count(), 4);
    EXPECT_NE(sensor->Data(), old);
    EXPECT_EQ(sensor->Data()->TypNr, TypVirtualSensor);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), sensor);

    // A module dropped on the store block lands before it.
    drop(button("ToolButtonSumme"), store);
    // Expected order after all steps: cycle, the replacing sensor, the earlier mean, the new total
    // placed before the store, and the store last.
    EXPECT_EQ(typs(c1), (QList<int>{TypMeasCycle, TypVirtualSensor, TypMean, TypTotal, TypStore}));
}

// The press on the already selected node records the modifier for the later drop: without Shift
// the module is copied before the target's store; with Shift the original node leaves c1.
TEST_F(TreeEdit, DraggedModuleIsCopiedOrWithShiftMoved)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* c2 = addChannel("0002");
    TTreeNode* mean = addModule(c1, TypMean);
    TTreeNode* store2 = addModule(c2, TypStore);

    w->FuncTreeNodes.SetSelected(mean);
    EXPECT_TRUE(w->FuncTreeMouseDown(Qt::LeftButton, Qt::NoModifier, mean));
    drop(w->FuncTree, store2);
    EXPECT_EQ(typs(c1), (QList<int>{TypMean}));
    EXPECT_EQ(typs(c2), (QList<int>{TypMean, TypStore}));

    w->FuncTreeNodes.SetSelected(mean);
    EXPECT_TRUE(w->FuncTreeMouseDown(Qt::LeftButton, Qt::ShiftModifier, mean));
    drop(w->FuncTree, store2);
    EXPECT_EQ(typs(c1), QList<int>{});
    EXPECT_EQ(typs(c2), (QList<int>{TypMean, TypMean, TypStore}));
}

// After Del on a module, the following sibling is selected. A channel with modules asks first;
// TopCount counts the station, so 2 means the channel is kept and 1 means it is gone.
TEST_F(TreeEdit, DelOnAModuleSelectsItsNextSibling)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* mean = addModule(c1, TypMean);
    TTreeNode* store = addModule(c1, TypStore);
    w->FuncTreeNodes.SetSelected(mean);
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(typs(c1), (QList<int>{TypStore}));
    EXPECT_EQ(w->FuncTreeNodes.Selected(), store);

    // A channel with modules asks first; Cancel keeps it.
    w->FuncTreeNodes.SetSelected(c1);
    dialogs.MessageAnswers.enqueue(mrCancel);
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(w->FuncTreeNodes.TopCount(), 2);
    dialogs.MessageAnswers.enqueue(mrYes);
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(w->FuncTreeNodes.TopCount(), 1);
}

// Each pair gives an input and the expected result; a name with no trailing digit gets a 0
// appended, e.g. Level becomes Level0.
TEST(TreeEditNames, IncrementNameSuffix)
{
    const std::pair<const char*, const char*> cases[] = {{"A8", "A9"},  {"A19", "A20"}, {"A99", "A990"},
                                                         {"A9", "A10"}, {"9", "90"},    {"Level", "Level0"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IncrementNameSuffix(in), QByteArray(out)) << in;
}

// TimerJumpStep selects the pending node and clears JumpToNewFuncTreeNode; deleting the pending
// node clears it beforehand, so the next step leaves the selection on c1.
TEST_F(TreeEdit, TimerSelectsTheNewNodeUnlessItWasDeleted)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* c2 = addChannel("0002");
    w->JumpToNewFuncTreeNode = c1;
    w->TimerJumpStep();
    EXPECT_EQ(w->FuncTreeNodes.Selected(), c1);
    EXPECT_EQ(w->JumpToNewFuncTreeNode, nullptr);

    w->JumpToNewFuncTreeNode = c2;
    w->FuncTreeNodes.Delete(c2);
    EXPECT_EQ(w->JumpToNewFuncTreeNode, nullptr);
    w->TimerJumpStep();
    EXPECT_EQ(w->FuncTreeNodes.Selected(), c1);
}

namespace {

// A template channel element with a cycle, a scaling, an element the
// keyword table does not know, and a store.
QByteArray templateChannel(const QByteArray& nr)
{
    // The number appears in both channelId and the name, so two calls with different numbers yield
    // distinguishable channels.
    return "<Channel channelId=\"" + nr + "\" name=\"Pegel " + nr +
           "\">\r\n<Modules>\r\n"
           "<Module type=\"Trigger\">\r\n <Trigger samplingInterval=\"600\" />\r\n</Module>\r\n"
           "<Module type=\"Scaling\">\r\n <Scaling factor=\"2.5\" offset=\"1\" />\r\n</Module>\r\n"
           "<Module type=\"NoSuchBlock\">\r\n <NoSuchBlock />\r\n</Module>\r\n"
           "<Module type=\"Storage\">\r\n <Storage />\r\n</Module>\r\n"
           "</Modules>\r\n</Channel>\r\n";
}

class TemplateDrop : public TreeEdit
{
protected:
    // TemplateFuncObj is a global pointed at the member tf, so drops in these tests read the
    // template loaded through load.
    void SetUp() override
    {
        TreeEdit::SetUp();
        list.setObjectName("ListBoxTemplate");
        TemplateFuncObj = &tf;
    }
    // Resets the global before tf, a member, is destroyed with the fixture.
    void TearDown() override { TemplateFuncObj = nullptr; }
    // Loads a template as the list's start of a drag does.
    void load(const QByteArray& body, const QByteArray& version = {})
    {
        tf.Initialize();
        // The version attribute is written only when one is given; without it no version warning
        // is expected, while 3.0 is expected to warn that it is newer than 2.0.
        tf.RdStr = "<Template deviceType=\"Korvo 1000\"" +
                   (version.isEmpty() ? QByteArray() : " version=\"" + version + "\"") + ">\r\n" + body +
                   "</Template>\r\n";
        tf.RdAnalyseTemplate();
    }
    void dropTemplate(TTreeNode* target) { drop(&list, target); }

    TTemplateFunc tf;
    QListWidget list;
};

} // namespace

// Both template channels go after the station and before c1, in template order, keeping their
// numbers and names; the unknown element is skipped, leaving cycle, scaling and store, and the
// last module of the last channel ends up selected.
TEST_F(TemplateDrop, ChannelTemplateInsertsEveryChannelWithItsKnownModules)
{
    TTreeNode* c1 = addChannel("0001");
    load(templateChannel("0005") + templateChannel("0006"));
    dropTemplate(station);

    TTreeNode* a = station->getNextSibling();
    ASSERT_NE(a, c1);
    TTreeNode* b = a->getNextSibling();
    EXPECT_EQ(b->getNextSibling(), c1);
    EXPECT_EQ(kanal(a)->Nr, "0005");
    EXPECT_EQ(kanal(b)->Name, "Pegel 0006");
    EXPECT_EQ(typs(a), (QList<int>{TypMeasCycle, TypScaleAXB, TypStore}));
    EXPECT_EQ(typs(b), typs(a));
    // Item(1) is the scaling, the second child; its factor attribute 2.5 is expected in FaktorA.
    EXPECT_FLOAT_EQ(dynamic_cast<TSkalierAXBFunc*>(a->Item(1)->Data())->FaktorA, 2.5f);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), b->GetLastChild());
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty()); // version 1: no warning
}

// 118 channels plus five from the template against a limit of 120: only two are inserted, giving 1
// + 120 top nodes, and a single message is shown, not one per refused channel.
TEST_F(TemplateDrop, TemplateChannelsStopAtTheChannelLimit)
{
    DeviceType28Flag = true;
    for (int i = 1; i <= 118; ++i)
        addChannel(QByteArray::number(i).rightJustified(4, '0'));
    QByteArray body;
    for (int i = 0; i < 5; ++i)
        body += templateChannel(QByteArray::number(500 + i));
    load(body);
    dialogs.MessageAnswers.enqueue(mrOk);
    dropTemplate(station->getNextSibling());

    EXPECT_EQ(w->FuncTreeNodes.TopCount(), 1 + 120);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "Max. 120 channels possible!");
    // Nothing half-built: every node carries a block.
    for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
        EXPECT_NE(n->Data(), nullptr);
}

// The second Channel text is a comment and an unclosed start tag; only 0005 is inserted, so the
// top count is station, 0001 and 0005.
TEST_F(TemplateDrop, ChannelTextThatIsNoElementLeavesNoEmptyNode)
{
    addChannel("0001");
    load(templateChannel("0005") + "<!-- Channel -->\r\n<Channel channelId=\"0006\"\r\n");
    dropTemplate(station);
    EXPECT_EQ(w->FuncTreeNodes.TopCount(), 3);
    for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
        EXPECT_NE(n->Data(), nullptr);
}

// One module template obeys the same rules as a tool button: refused on the station, inserted
// before the store and selected, a second store only selects the first, and an unknown element
// adds nothing.
TEST_F(TemplateDrop, SingleModuleTemplateFollowsTheInsertRules)
{
    TTreeNode* c1 = addChannel("0001");
    addModule(c1, TypMeasCycle);
    TTreeNode* store = addModule(c1, TypStore);
    const QByteArray scaling = "<Module type=\"Scaling\">\r\n <Scaling factor=\"4\" />\r\n</Module>\r\n";

    // Only channels and modules take a block template.
    load(scaling);
    w->FuncTreeDropTarget = station;
    EXPECT_FALSE(w->DragAcceptable(&list));

    load(scaling, "3.0");
    dropTemplate(store);
    EXPECT_EQ(typs(c1), (QList<int>{TypMeasCycle, TypScaleAXB, TypStore}));
    EXPECT_FLOAT_EQ(dynamic_cast<TSkalierAXBFunc*>(c1->Item(1)->Data())->FaktorA, 4.0f);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), c1->Item(1));
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_TRUE(dialogs.PlainMessages[0].startsWith("The template version is newer than 2.0."));

    // A second store from a template selects the existing one.
    load("<Module type=\"Storage\">\r\n <Storage />\r\n</Module>\r\n");
    dropTemplate(c1);
    EXPECT_EQ(typs(c1), (QList<int>{TypMeasCycle, TypScaleAXB, TypStore}));
    EXPECT_EQ(w->FuncTreeNodes.Selected(), store);

    // An element the keyword table does not know creates nothing.
    load("<Module type=\"NoSuchBlock\">\r\n <NoSuchBlock />\r\n</Module>\r\n");
    dropTemplate(store);
    EXPECT_EQ(c1->Count(), 3);
}

// Drops through TFuncTreeModel must follow the same rules as the direct FuncTreeDragDrop calls
// above.
TEST_F(TreeEdit, QtDragAndDropGoesThroughTheDropRules)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* mean = addModule(c1, TypMean);
    TTreeNode* c2 = addChannel("0002");
    addModule(c2, TypStore);
    TFuncTreeModel* model = w->FuncTreeModel;
    // dropOn checks that dropMimeData succeeds exactly when canDropMimeData allows it; row -1
    // means onto the target, while a row number means between nodes.
    auto dropOn = [model](QMimeData* data, TTreeNode* target, int row = -1) {
        const QModelIndex at = model->indexOf(target);
        const bool can = model->canDropMimeData(data, Qt::CopyAction, row, 0, at);
        EXPECT_EQ(model->dropMimeData(data, Qt::CopyAction, row, 0, at), can);
        return can;
    };

    // The dragged module is copied before the store of the other channel.
    w->FuncTreeNodes.SetSelected(mean);
    // mimeData hands the caller a new object, so it is held in a unique_ptr; reset below frees the
    // previous one.
    std::unique_ptr<QMimeData> drag(model->mimeData({model->indexOf(mean)}));
    EXPECT_FALSE(dropOn(drag.get(), c2, 0)); // between nodes: no drop
    EXPECT_FALSE(dropOn(drag.get(), mean));  // onto itself
    EXPECT_TRUE(dropOn(drag.get(), c2));
    EXPECT_EQ(typs(c2), (QList<int>{TypMean, TypStore}));
    EXPECT_EQ(typs(c1), (QList<int>{TypMean}));

    // A collapsed channel is not dragged; expanded it is copied.
    w->FuncTreeNodes.SetSelected(c1);
    c1->Collapse(false);
    drag.reset(model->mimeData({model->indexOf(c1)}));
    EXPECT_FALSE(dropOn(drag.get(), c2));
    c1->Expand(false);
    EXPECT_TRUE(dropOn(drag.get(), c2));
    // Station, c1, c2 and the copy of c1.
    EXPECT_EQ(w->FuncTreeNodes.TopCount(), 4);

    // A tool button's drag names the button.
    QMimeData fromButton;
    fromButton.setData(TFuncTreeModel::DragSourceMime, "ToolButtonKanalNeu");
    EXPECT_TRUE(dropOn(&fromButton, station));
    EXPECT_EQ(w->FuncTreeNodes.TopCount(), 5);
}

// A press on the selected node turns dragging on and records Shift in ButShiftAtMouseDown; a press
// on another node only selects it, so dragging starts with the next press.
TEST_F(TreeEdit, OnlyAPressOnTheSelectedNodeStartsADrag)
{
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* mean = addModule(c1, TypMean);
    TTreeNode* store = addModule(c1, TypStore);
    c1->Expand(false);
    // The window is shown so visualRect returns real coordinates for the presses.
    w->show();
    w->FuncTreeNodes.SetSelected(mean);
    auto press = [this](TTreeNode* n, Qt::KeyboardModifiers keys = {}) {
        const QRect r = w->FuncTree->visualRect(w->FuncTreeModel->indexOf(n));
        QTest::mousePress(w->FuncTree->viewport(), Qt::LeftButton, keys, r.center());
        QTest::mouseRelease(w->FuncTree->viewport(), Qt::LeftButton, keys, r.center());
        return w->FuncTree->dragEnabled();
    };
    EXPECT_TRUE(press(mean, Qt::ShiftModifier));
    EXPECT_EQ(w->ButShiftAtMouseDown, Qt::ShiftModifier);
    EXPECT_FALSE(press(store)); // the press selects it; the next one drags
    EXPECT_EQ(w->FuncTreeNodes.Selected(), store);
    EXPECT_TRUE(press(store));
}

// On each page, PageScrollerScroll moves by the width of the page's first button, forward for a
// positive delta and back for a negative one, whatever its size; showing the page again resets the
// horizontal scroll bar to zero.
TEST_F(TreeEdit, ToolPageScrollersStepByTheFirstButtonAndStartAtZero)
{
    w->resize(300, 500);
    w->show();
    for (const auto& [page, first] : {std::pair{"TabSheetAnalog", "ToolButtonU10V"},
                                      std::pair{"TabSheetVerarbeitung", "ToolButtonSkalierungaxb"}}) {
        SCOPED_TRACE(page);
        auto* area = w->Ctl<QScrollArea>(page);
        w->PageControlFunctions->setCurrentWidget(area);
        // A hidden button has no laid-out width, so its size hint is the expected step.
        const int width =
            button(first)->isVisible() ? button(first)->width() : button(first)->sizeHint().width();
        EXPECT_EQ(w->PageScrollerScroll(page, 3), width);
        EXPECT_EQ(w->PageScrollerScroll(page, -120), -width);

        QScrollBar* bar = area->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0); // the page is wider than the window
        bar->setValue(bar->maximum());
        w->PageControlFunctions->setCurrentIndex(0);
        w->PageControlFunctions->setCurrentWidget(area);
        EXPECT_EQ(bar->value(), 0);
    }
}

namespace {

// Records what the tree reports to an open flow diagram instead of drawing it.
class FakeDiagram : public TFlowDiagramForm
{
public:
    QList<TTreeNode*> Added;
    QList<TFuncObj*> Deleted;
    void AddModule(TTreeNode* node) override { Added.append(node); }
    void DeleteModule(TFuncObj* block) override { Deleted.append(block); }
};

} // namespace

// The tree tells an open diagram about each added block and each removed one; the global
// FlowDiagramForm points at the local fake and is reset before the fake goes out of scope.
TEST_F(TreeEdit, OpenDiagramFollowsAdditionsAndDeletions)
{
    FakeDiagram diagram;
    FlowDiagramForm = &diagram;
    TTreeNode* c1 = addChannel("0001");
    TTreeNode* mean = addModule(c1, TypMean);
    c1->Expand(false);

    drop(button("ToolButtonSpeichern"), c1);
    ASSERT_EQ(diagram.Added.size(), 1);
    EXPECT_EQ(diagram.Added[0]->Data()->TypNr, TypStore);

    // A drop the diagram itself made is not told back to it.
    w->FuncTreeDropTarget = c1;
    w->FuncTreeDragDrop(&diagram, button("ToolButtonSkalierungaxb"));
    EXPECT_EQ(diagram.Added.size(), 1);
    // The drop is still carried out: mean, store and the new scaling.
    EXPECT_EQ(c1->Count(), 3);

    // A copied channel: the channel and each of its blocks, once.
    w->FuncTreeNodes.SetSelected(c1);
    drop(w->FuncTree, mean);
    // One earlier store, plus the copied channel and its three blocks.
    EXPECT_EQ(diagram.Added.size(), 1 + 1 + 3);

    // Moving a block deletes it from the diagram; Del too.
    w->FuncTreeNodes.SetSelected(mean);
    TFuncObj* moved = mean->Data();
    w->ButShiftAtMouseDown = Qt::ShiftModifier;
    drop(w->FuncTree, c1->getNextSibling());
    EXPECT_EQ(diagram.Deleted, (QList<TFuncObj*>{moved}));
    TTreeNode* store = c1->GetLastChild();
    TFuncObj* deleted = store->Data();
    w->FuncTreeNodes.SetSelected(store);
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(diagram.Deleted.value(1), deleted);
    FlowDiagramForm = nullptr;
}

// The list nodes' pages sit above the main window; it reaches them through
// their hooks.
namespace {

// Stands in for the pages of list nodes: lister blocks list TypIPServer, a template entry becomes
// a server child named after the template, and deletions are recorded only.
class TFakeListerHooks : public TIPListerHooks
{
public:
    explicit TFakeListerHooks(TTreeNodes& tree) : tree_(tree) {}
    int ListedTyp(const TFuncObj* block) override { return block->TypNr == TypLister ? TypIPServer : 0; }
    TTreeNode* NewByTemplate(TTreeNode* list, const QByteArray& name) override
    {
        Names << name;
        return tree_.AddChildObject(list, name, CreateFuncObj(TypIPServer, false, 0));
    }
    void DeleteEntry(TTreeNode* list, int row) override { Deleted << qMakePair(list, row); }
    QList<QByteArray> Names;
    QList<QPair<TTreeNode*, int>> Deleted;

private:
    TTreeNodes& tree_;
};

} // namespace

// A raw server template is refused on a channel and accepted on the station; it goes through the
// hooks to the lister node, whose new entry is selected at once without the jump timer. Del on
// that entry is passed to DeleteEntry with list and row, and the list is selected.
TEST_F(TemplateDrop, RawStationTemplateGoesToThePageOfItsList)
{
    DeviceType28Flag = true;
    TFakeListerHooks hooks(w->FuncTreeNodes);
    IPListerHooks = &hooks;
    TTreeNode* servers =
        w->FuncTreeNodes.AddObject(nullptr, "Servers", CreateFuncObj(TypLister, false, TypIPServer));
    TTreeNode* c1 = addChannel("0001");
    const QByteArray server =
        "<Module type=\"Server\">\r\n <RawConfig>\r\n   5  20Web\r\n </RawConfig>\r\n</Module>\r\n";

    // Only the station part takes it.
    load(server);
    w->FuncTreeDropTarget = c1;
    EXPECT_FALSE(w->DragAcceptable(&list));
    dropTemplate(station);

    EXPECT_EQ(hooks.Names, QList<QByteArray>{"Web"});
    ASSERT_EQ(servers->Count(), 1);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), servers->Item(0));
    EXPECT_EQ(w->JumpToNewFuncTreeNode, nullptr);

    // Del on an entry goes to its list's page.
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(hooks.Deleted, (QList<QPair<TTreeNode*, int>>{{servers, 0}}));
    EXPECT_EQ(w->FuncTreeNodes.Selected(), servers);
}
