// The data-flow diagram beside the main window (offscreen): its layout,
// lines and checks, connecting by drag and drop, moving, the tree's
// additions and deletions, and the life of its objects.
#include "app/FlowDiagram.h"
#include "ExportTreeFixture.h"
#include "config/FuncTypes.h"
#include "data/FlowDiagramWindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

using TLine = TFlowDiagramWindow::TDiagramLine;

class FlowDiagramTest : public ExportTreeFixture
{
protected:
    TFlowDiagramWindow* Open()
    {
        w->MnuShowFlowDiagramClick();
        return dynamic_cast<TFlowDiagramWindow*>(FlowDiagramForm);
    }
    // The first block below a channel, its n-th block, or the channel itself.
    TFuncObj* BlockOf(const QByteArray& channel, int n = 0)
    {
        TTreeNode* c = channels[channel];
        if (n < 0)
            return c->Data();
        for (TTreeNode* m = c->getFirstChild(); m; m = m->getNextSibling())
            if (m->Data() && n-- == 0)
                return m->Data();
        return nullptr;
    }
    TTreeNode* NodeOf(TFuncObj* block)
    {
        for (TTreeNode* n = tree().GetFirstNode(); n; n = n->GetNext())
            if (n->Data() == block)
                return n;
        return nullptr;
    }
    static QWidget* OutSquare(TFuncObj* b, int i) { return b->OutKlemmeObj[size_t(i)]->Panel; }
    static QWidget* InSquare(TFuncObj* b, int i) { return b->InKlemmeObj[size_t(i)]->Panel; }
    static QPoint Pos(TFuncObj* b) { return b->Panel->pos(); }
    static QList<TLine> Red(const TFlowDiagramWindow* d)
    {
        QList<TLine> out;
        for (const TLine& l : d->DrawConnections())
            if (l.Red)
                out << l;
        return out;
    }
    static int Black(const TFlowDiagramWindow* d) { return int(d->DrawConnections().size() - Red(d).size()); }
    static void Mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::KeyboardModifiers keys,
                      QPoint global = {})
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, global.isNull() ? target->mapToGlobal(local) : global, Qt::LeftButton,
                      held, keys);
        QCoreApplication::sendEvent(target, &e);
    }
    // A press, a move by delta and a release on a widget.
    static void DragBy(QWidget* target, QPoint delta, Qt::KeyboardModifiers keys)
    {
        Mouse(target, QEvent::MouseButtonPress, {5, 5}, keys);
        Mouse(target, QEvent::MouseMove, QPoint(5, 5) + delta, keys);
        Mouse(target, QEvent::MouseButtonRelease, QPoint(5, 5) + delta, keys);
    }
    static void Close(TFlowDiagramWindow* d)
    {
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST(RealTerminalIndex, LettersWithoutIAndO)
{
    const struct
    {
        char letter;
        int index;
    } cases[] = {{'A', 1}, {'H', 8}, {'J', 9}, {'N', 13}, {'P', 14}, {'R', 16},
                 {'I', 0}, {'O', 0}, {'S', 0}, {'a', 0},  {'0', 0},  {'\0', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RealTerminalIndex(c.letter), c.index) << c.letter;
}

TEST_F(FlowDiagramTest, RowsOfPanelsAndTheirLines)
{
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->size(), QSize(714, 506));
    EXPECT_EQ(d->RealeKlemmen[1]->geometry(), QRect(10, 10, 50, 25));
    EXPECT_EQ(d->RealeKlemmen[8]->geometry(), QRect(570, 10, 50, 25));
    EXPECT_EQ(d->RealeKlemmen[9]->geometry(), QRect(10, 50, 50, 25));
    EXPECT_EQ(TFlowDiagramWindow::BoxText(d->RealeKlemmen[16]), QStringLiteral("R"));

    TFuncObj* writer = BlockOf("0001");
    TFuncObj* reader = BlockOf("0002");
    EXPECT_EQ(Pos(BlockOf("0001", -1)), QPoint(10, 130));
    EXPECT_EQ(Pos(writer), QPoint(140, 130));
    EXPECT_EQ(Pos(BlockOf("0001", 1)), QPoint(270, 130));
    EXPECT_EQ(Pos(BlockOf("0002", -1)), QPoint(10, 200));
    // The separator takes no place in its row.
    EXPECT_EQ(Pos(BlockOf("0003")), QPoint(140, 270));
    EXPECT_EQ(Pos(BlockOf("0005", -1)), QPoint(10, 340));

    // Terminal squares: outputs under the panel, inputs on its top edge.
    EXPECT_EQ(OutSquare(writer, 1)->geometry(), QRect(148, 171, 13, 13));
    EXPECT_EQ(TFlowDiagramWindow::BoxText(OutSquare(writer, 1)), QStringLiteral("5"));
    EXPECT_EQ(InSquare(reader, 1)->geometry(), QRect(148, 187, 13, 13));
    EXPECT_TRUE(InSquare(reader, 1)->toolTip().endsWith(QStringLiteral("  Klemme: 5")));
    // A channel has no squares; unused outputs 1 and 2 show 0.
    EXPECT_EQ(BlockOf("0001", -1)->OutKlemmeObj[1], nullptr);
    EXPECT_EQ(TFlowDiagramWindow::BoxText(OutSquare(BlockOf("0001", 1), 2)), QStringLiteral("0"));
    EXPECT_EQ(BlockOf("0001", 1)->OutKlemmeObj[3], nullptr);

    EXPECT_EQ(Red(d), (QList<TLine>{{QLine(154, 171, 154, 200), true}}));
    // Channel to first block, block to block: 2 + 2 + 1 + 1.
    EXPECT_EQ(Black(d), 6);
    EXPECT_TRUE(d->DrawConnections().contains(TLine{QLine(130, 150, 140, 150), false}));
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());

    // A second request brings the same window forward.
    w->MnuShowFlowDiagramClick();
    EXPECT_EQ(FlowDiagramForm, d);
}

TEST_F(FlowDiagramTest, TerminalsReadButNotWrittenAndWrittenButNotRead)
{
    Block(channels["0003"],
          std::make_unique<TTerminalTextsBlock>(150, std::initializer_list<QByteArray>{"07a"},
                                                std::initializer_list<QByteArray>{"09x"}));
    Block(channels["0005"],
          std::make_unique<TTerminalTextsBlock>(150, std::initializer_list<QByteArray>{"07b"},
                                                std::initializer_list<QByteArray>{}));
    Open();
    EXPECT_EQ(dialogs.PlainMessages,
              (QStringList{"Virtuelle Klemme 7 ist nicht definiert!\r\n"
                           "Virtuelle Klemme 7 ist nicht definiert!\r\n"
                           "Virtuelle Klemme 9 ist definiert, wird aber nicht verwendet!\r\n"}));
}

TEST_F(FlowDiagramTest, DraggingAnOutputTakesTheLowestFreeTerminal)
{
    Block(channels["0003"],
          std::make_unique<TTerminalTextsBlock>(150, std::initializer_list<QByteArray>{"01", "02"},
                                                std::initializer_list<QByteArray>{"01a", "02b"}));
    Block(channels["0005"],
          std::make_unique<TTerminalTextsBlock>(150, std::initializer_list<QByteArray>{"03"},
                                                std::initializer_list<QByteArray>{"03c"}));
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    TFuncObj* from = BlockOf("0001", 1); // the storage block, nothing connected
    TFuncObj* to = BlockOf("0005", 1);   // reads terminal 3
    const int redBefore = int(Red(d).size());

    // Press on the output, move, release over the input.
    QWidget* target = InSquare(to, 1);
    const QPoint over = target->mapToGlobal(QPoint(6, 6));
    Mouse(OutSquare(from, 1), QEvent::MouseButtonPress, {6, 6}, {});
    Mouse(OutSquare(from, 1), QEvent::MouseMove, {6, 16}, {});
    Mouse(OutSquare(from, 1), QEvent::MouseButtonRelease, {6, 16}, {}, over);

    EXPECT_EQ(TFlowDiagramWindow::BoxText(OutSquare(from, 1)), QStringLiteral("4"));
    EXPECT_EQ(TFlowDiagramWindow::BoxText(target), QStringLiteral("4"));
    EXPECT_EQ(from->OutputInfo[1], "04DummyOut");
    EXPECT_EQ(to->InputInfo[1], "04DummyIn");
    EXPECT_EQ(d->VKOutObjects[4], from->OutKlemmeObj[1]);
    EXPECT_TRUE(from->OutKlemmeObj[1]->IsConnected);
    // The input reads terminal 4 now, no longer 3: one line for the other.
    EXPECT_TRUE(d->VKInObjects[3].isEmpty());
    EXPECT_EQ(d->VKInObjects[4], (QList<TKlemmeObjPos*>{to->InKlemmeObj[1]}));
    EXPECT_EQ(Red(d).size(), redBefore);

    // A connected output keeps its terminal for a second input.
    TFuncObj* second = BlockOf("0002", 1);
    d->KlemmeDragDrop(OutSquare(from, 1), InSquare(second, 2));
    EXPECT_EQ(second->InputInfo[2], "04DummyIn");
    EXPECT_EQ(d->VKInObjects[4].size(), 2);
    // Only an input takes a connection.
    d->KlemmeDragDrop(OutSquare(from, 2), OutSquare(second, 1));
    EXPECT_EQ(second->OutputInfo[1], QByteArray());
}

TEST_F(FlowDiagramTest, ARealTerminalConnectsWithARedLine)
{
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    TFuncObj* to = BlockOf("0005");
    d->KlemmeDragDrop(d->RealeKlemmen[16], InSquare(to, 2));
    EXPECT_EQ(to->InputInfo[2], "RRealIn");
    EXPECT_EQ(TFlowDiagramWindow::BoxText(InSquare(to, 2)), QStringLiteral("R"));
    EXPECT_EQ(d->RKInObjects[16], (QList<TKlemmeObjPos*>{to->InKlemmeObj[2]}));
    const QPoint input = InSquare(to, 2)->geometry().topLeft() + QPoint(6, 13);
    EXPECT_TRUE(d->DrawConnections().contains(TLine{QLine(QPoint(595, 75), input), true}));

    // Reopened, the terminal texts come from the block's settings again.
    Close(d);
    TFlowDiagramWindow* again = Open();
    ASSERT_TRUE(again);
    EXPECT_EQ(TFlowDiagramWindow::BoxText(InSquare(to, 2)), QStringLiteral("0"));
}

TEST_F(FlowDiagramTest, DrawModuleShowsOnlyTheCurrentBlocksRedLines)
{
    Block(channels["0005"],
          std::make_unique<TTerminalTextsBlock>(150, std::initializer_list<QByteArray>{"CRealIn"},
                                                std::initializer_list<QByteArray>{}));
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    const int black = Black(d);
    ASSERT_EQ(Red(d).size(), 2);
    d->DrawOneModuleToolButton->setChecked(true);
    EXPECT_TRUE(Red(d).isEmpty());

    d->SelectModule(BlockOf("0002"));
    ASSERT_EQ(Red(d).size(), 1);
    EXPECT_EQ(Red(d)[0].Line, QLine(154, 171, 154, 200));
    d->SelectModule(BlockOf("0005", 1));
    ASSERT_EQ(Red(d).size(), 1);
    EXPECT_EQ(Red(d)[0].Line.p1(), QPoint(10 + 80 * 2 + 25, 35));
    d->SelectModule(BlockOf("0001"));
    EXPECT_EQ(Red(d).size(), 1);
    EXPECT_EQ(Black(d), black);

    d->DrawOneModuleToolButton->setChecked(false);
    EXPECT_EQ(Red(d).size(), 2);
}

TEST_F(FlowDiagramTest, ClickSelectsShiftMoves)
{
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    TFuncObj* writer = BlockOf("0001");
    TFuncObj* store = BlockOf("0001", 1);

    // A click makes the block current and selects its node.
    DragBy(writer->Panel, {0, 0}, {});
    EXPECT_EQ(d->CurrentModule, writer);
    EXPECT_EQ(tree().Selected(), NodeOf(writer));
    EXPECT_EQ(writer->Panel->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    DragBy(store->Panel, {0, 0}, {});
    EXPECT_EQ(writer->Panel->palette().color(QPalette::Window), QColor(Qt::white));

    // Without Shift nothing moves.
    DragBy(writer->Panel, {30, 40}, {});
    EXPECT_EQ(Pos(writer), QPoint(140, 130));

    // With Shift a block moves with its squares ...
    DragBy(writer->Panel, {30, 40}, Qt::ShiftModifier);
    EXPECT_EQ(Pos(writer), QPoint(170, 170));
    EXPECT_EQ(OutSquare(writer, 1)->pos(), QPoint(178, 211));
    EXPECT_EQ(Red(d), (QList<TLine>{{QLine(184, 211, 154, 200), true}}));
    // ... a channel with all its blocks, a real terminal alone.
    DragBy(BlockOf("0001", -1)->Panel, {5, 10}, Qt::ShiftModifier);
    EXPECT_EQ(Pos(BlockOf("0001", -1)), QPoint(15, 140));
    EXPECT_EQ(Pos(writer), QPoint(175, 180));
    EXPECT_EQ(Pos(store), QPoint(275, 140));
    EXPECT_EQ(Pos(BlockOf("0002", -1)), QPoint(10, 200));
    DragBy(d->RealeKlemmen[1], {0, 400}, Qt::ShiftModifier);
    EXPECT_EQ(d->RealeKlemmen[1]->pos(), QPoint(10, 410));
    EXPECT_EQ(d->RealeKlemmen[2]->pos(), QPoint(90, 10));
    EXPECT_GE(d->Canvas->height(), 410 + 25);
}

TEST_F(FlowDiagramTest, AddedNodesTakeTheirPlaces)
{
    // A tree without channels: the first channel goes to top 60.
    for (const QByteArray& nr : channels.keys())
        tree().Delete(channels[nr]);
    channels.clear();
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    w->FuncTreeDropTarget = stationNode;
    w->FuncTreeDragDrop(w->FuncTree, w->findChild<QToolButton*>("ToolButtonKanalNeu"));
    TTreeNode* first = tree().Selected();
    ASSERT_TRUE(first && first->Data() && first->Data()->TypNr == TypChannel);
    EXPECT_EQ(Pos(first->Data()), QPoint(10, 60));

    // A block 130 right of its channel, the next one after it, the
    // following ones move along.
    TTreeNode* a = Block(first, std::make_unique<TSpeichernFunc>());
    d->AddModule(a);
    EXPECT_EQ(Pos(a->Data()), QPoint(140, 60));
    TTreeNode* b = tree().InsertObject(a, "Store", std::make_unique<TSpeichernFunc>());
    d->AddModule(b);
    EXPECT_EQ(Pos(b->Data()), QPoint(140, 60));
    EXPECT_EQ(Pos(a->Data()), QPoint(270, 60));

    // A channel inserted before another pushes it down with its blocks.
    auto k = std::make_unique<TKanalFunc>();
    k->Nr = "0009";
    TTreeNode* before = tree().InsertObject(first, "Channel 0009", std::move(k));
    d->AddModule(before);
    EXPECT_EQ(Pos(before->Data()), QPoint(10, 60));
    EXPECT_EQ(Pos(first->Data()), QPoint(10, 130));
    EXPECT_EQ(Pos(a->Data()), QPoint(270, 130));
    // Blocks outside the channels are not drawn.
    TTreeNode* station =
        tree().AddChildObject(stationNode, "Station block", std::make_unique<TSpeichernFunc>());
    d->AddModule(station);
    EXPECT_EQ(station->Data()->Panel, nullptr);
}

TEST_F(FlowDiagramTest, DeleteKeyAndTreeDeletions)
{
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    TFuncObj* writer = BlockOf("0001");
    TFuncObj* store = BlockOf("0001", 1);
    d->SelectModule(writer);
    QTest::keyClick(d, Qt::Key_Delete);
    EXPECT_EQ(NodeOf(writer), nullptr);
    EXPECT_EQ(d->CurrentModule, nullptr);
    EXPECT_EQ(Pos(store), QPoint(140, 130));
    EXPECT_EQ(d->VKOutObjects[5], nullptr);
    EXPECT_TRUE(Red(d).isEmpty());
    EXPECT_EQ(Black(d), 5);
    dialogs.MessageAnswers.enqueue(mrYes);

    // A whole channel from the tree: the channels below move up.
    tree().SetSelected(channels["0002"]);
    w->FuncTreeKeyUp(Qt::Key_Delete);
    ASSERT_EQ(NodeOf(BlockOf("0003", -1)), channels["0003"]);
    EXPECT_EQ(Pos(BlockOf("0003", -1)), QPoint(10, 200));
    EXPECT_EQ(Pos(BlockOf("0003")), QPoint(140, 200));
    EXPECT_EQ(Pos(BlockOf("0005", -1)), QPoint(10, 270));
}

TEST_F(FlowDiagramTest, ScalingButtonInsertsAfterTheCurrentBlock)
{
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    d->ToolButton1->click(); // nothing current: nothing happens
    EXPECT_EQ(channels["0001"]->Count(), 2);
    d->SelectModule(BlockOf("0001"));
    d->ToolButton1->click();
    ASSERT_EQ(channels["0001"]->Count(), 3);
    TFuncObj* added = tree().Selected()->Data();
    EXPECT_EQ(added->TypNr, TypScaleAXB);
    ASSERT_TRUE(d->ModulePanel(added));
    EXPECT_EQ(Pos(added).y(), 130);
    EXPECT_EQ(TFlowDiagramWindow::BoxText(d->ModulePanel(added)), FromAnsi(tree().Selected()->Text()));
}

// Run with the sanitizers: nothing of a closed window, and no freed block,
// is touched again.
TEST_F(FlowDiagramTest, OpeningClosingReopeningAndDeleting)
{
    TFlowDiagramWindow* d = Open();
    ASSERT_TRUE(d);
    TFuncObj* writer = BlockOf("0001");
    Close(d);
    EXPECT_EQ(FlowDiagramForm, nullptr);
    EXPECT_EQ(writer->Panel, nullptr);
    EXPECT_EQ(writer->OutKlemmeObj[1], nullptr);

    // Closed and reopened before the old window is gone.
    d = Open();
    d->close();
    TFlowDiagramWindow* next = Open();
    ASSERT_TRUE(next);
    EXPECT_NE(next, d);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FlowDiagramForm, next);

    tree().SetSelected(NodeOf(writer));
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(NodeOf(writer), nullptr);
    EXPECT_EQ(next->DrawConnections().size(), 5);

    // The tree cleared behind the window's back: drawing and closing touch
    // no freed block.
    tree().Clear();
    next->Canvas->repaint();
    EXPECT_TRUE(Red(next).isEmpty());
    Close(next);
    EXPECT_EQ(FlowDiagramForm, nullptr);
    BuildTree();
    TFuncObj* store = BlockOf("0005");
    tree().SetSelected(NodeOf(store));
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(NodeOf(store), nullptr);
}
