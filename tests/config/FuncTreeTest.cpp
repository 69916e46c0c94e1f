/*
 * Exercises the node tree: building with Add, AddChild, Insert and InsertAt, ownership of the
 * blocks nodes carry, the selection and expand/collapse callbacks, MoveTo, and Delete's clearing
 * of the global current-node state. The order helper walks GetNext from the first node, so every
 * expected string also checks the linked walk. The last test compares each node's navigation
 * against a plain recursive walk of the child lists, after each edit and from inside the
 * observer's notifications.
 */
#include "config/FuncTree.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Block that counts its live instances in the caller's int, so a test sees exactly when the tree
// creates and destroys the blocks it owns.
struct Counted : TFuncObj
{
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }
    int* alive_;
};

// Renders each node as its text immediately followed by its level, space-separated, in GetNext
// order: a top-level K1 shows as K10 and its child M1 as M11; trimmed drops the final space.
QByteArray order(const TTreeNodes& t)
{
    QByteArray s;
    for (TTreeNode* n = t.GetFirstNode(); n; n = n->GetNext())
        s += n->Text() + QByteArray::number(n->Level()) + ' ';
    return s.trimmed();
}

} // namespace

TEST(FuncTree, BuildsInTreeOrder)
{
    TTreeNodes t;
    TTreeNode* st = t.Add(nullptr, "S");
    // Add appends after the last sibling of the node it is given, so K1 becomes a second top-level
    // node, not a child of S.
    TTreeNode* k1 = t.Add(st, "K1");
    t.AddChild(k1, "M1");
    TTreeNode* m3 = t.AddChild(k1, "M3");
    // Insert puts the new node just before the given one, giving K1 the children M1, M2, M3.
    t.Insert(m3, "M2");
    TTreeNode* k2 = t.Add(nullptr, "K2");
    t.Insert(k1, "L");
    EXPECT_EQ(order(t), "S0 L0 K10 M11 M21 M31 K20");
    EXPECT_EQ(t.Count(), 7);
    // Item counts across all levels in tree order from 0: S 0, L 1, K1 2, M1 3, M2 4.
    EXPECT_EQ(t.Item(4)->Text(), "M2");
    EXPECT_EQ(t.Item(7), nullptr);
    EXPECT_EQ(t.Item(-1), nullptr);
    EXPECT_EQ(m3->AbsoluteIndex(), 5);
    EXPECT_EQ(m3->Index(), 2);
    EXPECT_EQ(m3->Parent(), k1);
    // M3 is K1's last child, so GetNext climbs to K1's next sibling, and GetPrev from K2 descends
    // back into K1's subtree.
    EXPECT_EQ(m3->GetNext(), k2);
    EXPECT_EQ(k2->GetPrev(), m3);
    EXPECT_EQ(k1->getFirstChild()->Text(), "M1");
    EXPECT_EQ(k1->getNextSibling(), k2);
    EXPECT_EQ(k2->getNextSibling(), nullptr);
    EXPECT_EQ(st->getPrevSibling(), nullptr);
    EXPECT_EQ(t.GetFirstNode()->GetPrev(), nullptr);
}

TEST(FuncTree, NodesOwnTheirBlocks)
{
    int alive = 0;
    {
        TTreeNodes t;
        // AddObject and AddChildObject hand the block to the node; the counter shows all three
        // alive.
        TTreeNode* k = t.AddObject(nullptr, "K", std::make_unique<Counted>(&alive));
        TTreeNode* m = t.AddChildObject(k, "M", std::make_unique<Counted>(&alive));
        t.AddChildObject(k, "N", std::make_unique<Counted>(&alive));
        EXPECT_EQ(alive, 3);
        m->Delete();
        EXPECT_EQ(alive, 2);
        // TakeData moves the block out and leaves the node empty; the block lives on in taken, so
        // the count does not drop, and SetData hands it back.
        std::unique_ptr<TFuncObj> taken = k->TakeData();
        EXPECT_EQ(k->Data(), nullptr);
        k->SetData(std::move(taken));
        EXPECT_EQ(alive, 2);
        t.Delete(k); // children go with it
        EXPECT_EQ(alive, 0);
        // This block is left in the tree, so only the tree's destruction at the end of the scope
        // brings the count back to 0.
        t.AddObject(nullptr, "X", std::make_unique<Counted>(&alive));
    }
    EXPECT_EQ(alive, 0);
}

TEST(FuncTree, DeletingTheCurrentNodeClearsTheSelectionState)
{
    TTreeNodes t;
    TTreeNode* k = t.AddObject(nullptr, "K", std::make_unique<TFuncObj>());
    TTreeNode* m = t.AddChildObject(k, "M", std::make_unique<TFuncObj>());
    t.SetSelected(m);
    // The globals point at the node and block being edited; deleting an ancestor of that node must
    // reset them so they do not dangle.
    CurrentFuncNode = m;
    CurrentFuncObj = m->Data();
    t.Delete(k);
    EXPECT_EQ(CurrentFuncNode, nullptr);
    EXPECT_EQ(CurrentFuncObj, nullptr);
    EXPECT_EQ(t.Selected(), nullptr);
}

TEST(FuncTree, SelectionFiresChangeOnce)
{
    TTreeNodes t;
    TTreeNode* a = t.Add(nullptr, "A");
    TTreeNode* b = t.Add(nullptr, "B");
    std::vector<TTreeNode*> seen;
    t.OnChange = [&](TTreeNode* n) { seen.push_back(n); };
    // Selecting an already selected node fires no second change, so seen records a only once.
    a->SetSelected(true);
    a->SetSelected(true);
    t.SetSelected(b);
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(a->Selected());
    EXPECT_EQ(seen, (std::vector<TTreeNode*>{a, b}));
    t.OnChange = nullptr;
    t.Clear();
    EXPECT_EQ(t.Selected(), nullptr);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.GetFirstNode(), nullptr);
}

TEST(FuncTree, ExpandCollapseAndMove)
{
    TTreeNodes t;
    TTreeNode* k1 = t.Add(nullptr, "K1");
    TTreeNode* m = t.AddChild(k1, "M");
    TTreeNode* k2 = t.Add(nullptr, "K2");
    int expanded = 0, collapsed = 0;
    t.OnExpanded = [&](TTreeNode*) { ++expanded; };
    t.OnCollapsed = [&](TTreeNode*) { ++collapsed; };
    // FullExpand opens only nodes with children; K1 is the only one, so exactly one expanded
    // callback.
    t.FullExpand();
    EXPECT_TRUE(k1->Expanded());
    EXPECT_FALSE(k2->Expanded()); // a node without children stays closed
    EXPECT_EQ(expanded, 1);
    t.FullCollapse();
    EXPECT_FALSE(k1->Expanded());
    EXPECT_EQ(collapsed, 1);
    m->MakeVisible();
    EXPECT_TRUE(k1->Expanded());

    EXPECT_TRUE(t.MoveTo(m, k2, 0));
    EXPECT_EQ(order(t), "K10 K20 M1");
    // m is now K2's child; moving K2 beneath it would put K2 inside its own subtree, so MoveTo
    // refuses and returns false.
    EXPECT_FALSE(t.MoveTo(k2, m, 0)); // never below itself
    EXPECT_TRUE(t.MoveTo(k2, nullptr, 0));
    EXPECT_EQ(order(t), "K20 M1 K10");
}

namespace {

// Tree order by recursion over the child lists, independent of the sibling
// positions the nodes keep.
void plainWalk(TTreeNode* n, std::vector<TTreeNode*>& out)
{
    out.push_back(n);
    for (int i = 0; i < n->Count(); ++i)
        plainWalk(n->Item(i), out);
}

std::vector<TTreeNode*> plainOrder(const TTreeNodes& t)
{
    std::vector<TTreeNode*> out;
    for (int i = 0; i < t.TopCount(); ++i)
        plainWalk(t.TopItem(i), out);
    return out;
}

// Every navigation step of every node against the plain walk.
void expectNavigationMatches(const TTreeNodes& t, const char* when)
{
    const std::vector<TTreeNode*> all = plainOrder(t);
    for (size_t p = 0; p < all.size(); ++p) {
        TTreeNode* n = all[p];
        SCOPED_TRACE(std::string(when) + ": node " + n->Text().toStdString());
        TTreeNode* parent = n->Parent();
        const int count = parent ? parent->Count() : t.TopCount();
        auto sibling = [&](int i) { return parent ? parent->Item(i) : t.TopItem(i); };
        const int i = n->Index();
        ASSERT_TRUE(i >= 0 && i < count);
        EXPECT_EQ(sibling(i), n);
        // At the ends i - 1 is -1 and i + 1 is count, where Item and TopItem must give nullptr,
        // matching the ends of the sibling chain.
        EXPECT_EQ(n->getPrevSibling(), sibling(i - 1));
        EXPECT_EQ(n->getNextSibling(), sibling(i + 1));
        EXPECT_EQ(n->GetNext(), p + 1 < all.size() ? all[p + 1] : nullptr);
        EXPECT_EQ(n->GetPrev(), p > 0 ? all[p - 1] : nullptr);
        EXPECT_EQ(n->AbsoluteIndex(), int(p));
        EXPECT_EQ(t.Item(int(p)), n);
    }
    EXPECT_EQ(t.Count(), int(all.size()));
}

// Views ask for positions while they are told of an edit.
class CheckingObserver final : public TTreeNodesObserver
{
public:
    // Observer that runs the full navigation check at every insert, delete and move notification,
    // before and after the change; the other notifications check nothing. It holds a reference to
    // the tree, which must outlive it.
    explicit CheckingObserver(const TTreeNodes& t) : t_(t) {}
    void NodeAboutToBeInserted(TTreeNode*, int) override { expectNavigationMatches(t_, "before insert"); }
    void NodeInserted(TTreeNode*) override { expectNavigationMatches(t_, "inserted"); }
    void NodeAboutToBeRemoved(TTreeNode*) override { expectNavigationMatches(t_, "before delete"); }
    void NodeRemoved() override { expectNavigationMatches(t_, "deleted"); }
    void NodeAboutToBeMoved(TTreeNode*, TTreeNode*, int) override
    {
        expectNavigationMatches(t_, "before move");
    }
    void NodeMoved() override { expectNavigationMatches(t_, "moved"); }
    void NodeChanged(TTreeNode*) override {}
    void NodeExpandedChanged(TTreeNode*) override {}
    void SelectionChanged(TTreeNode*) override {}
    void TreeAboutToBeCleared() override {}
    void TreeCleared() override {}

private:
    const TTreeNodes& t_;
};

} // namespace

TEST(FuncTree, EditsKeepNavigationInStep)
{
    using Find = std::function<TTreeNode*(const char*)>;
    struct Case
    {
        const char* name;
        std::function<void(TTreeNodes&, const Find&)> edit;
        const char* order;
    };
    // Each case edits the same starting tree, A0 A11 A21 A2a2 A31 B0 C0 C11. A move's position is
    // the node's final index among the new parent's children: moving A1 to position 2 puts it
    // after A2 and A3.
    const std::vector<Case> cases = {
        {"insert before the first node", [](TTreeNodes& t, const Find& n) { t.Insert(n("A"), "X"); },
         "X0 A0 A11 A21 A2a2 A31 B0 C0 C11"},
        {"insert between children", [](TTreeNodes& t, const Find& n) { t.Insert(n("A2"), "X"); },
         "A0 A11 X1 A21 A2a2 A31 B0 C0 C11"},
        {"add a sibling of a child", [](TTreeNodes& t, const Find& n) { t.Add(n("A1"), "X"); },
         "A0 A11 A21 A2a2 A31 X1 B0 C0 C11"},
        {"add a last top-level node", [](TTreeNodes& t, const Find&) { t.Add(nullptr, "X"); },
         "A0 A11 A21 A2a2 A31 B0 C0 C11 X0"},
        {"add a child to a leaf", [](TTreeNodes& t, const Find& n) { t.AddChild(n("B"), "X"); },
         "A0 A11 A21 A2a2 A31 B0 X1 C0 C11"},
        {"insert at clamped positions",
         [](TTreeNodes& t, const Find& n) {
             t.InsertAt(n("A"), -5, "X", nullptr);
             t.InsertAt(n("A"), 99, "Y", nullptr);
             // With no parent the position counts among top-level nodes, so Z goes between A and
             // B; the two lines above clamp -5 to 0 and 99 to the end.
             t.InsertAt(nullptr, 1, "Z", nullptr);
         },
         "A0 X1 A11 A21 A2a2 A31 Y1 Z0 B0 C0 C11"},
        {"move a child forward among its siblings",
         [](TTreeNodes& t, const Find& n) { t.MoveTo(n("A1"), n("A"), 2); }, "A0 A21 A2a2 A31 A11 B0 C0 C11"},
        {"move a child backward among its siblings",
         [](TTreeNodes& t, const Find& n) { t.MoveTo(n("A3"), n("A"), 0); }, "A0 A31 A11 A21 A2a2 B0 C0 C11"},
        {"move a subtree below another node",
         [](TTreeNodes& t, const Find& n) { t.MoveTo(n("A2"), n("C"), 0); }, "A0 A11 A31 B0 C0 A21 A2a2 C11"},
        {"move a child to the top level",
         [](TTreeNodes& t, const Find& n) { t.MoveTo(n("A2a"), nullptr, 1); },
         "A0 A11 A21 A31 A2a0 B0 C0 C11"},
        {"move a top-level node below a grandchild",
         [](TTreeNodes& t, const Find& n) { t.MoveTo(n("B"), n("A2a"), 0); },
         "A0 A11 A21 A2a2 B3 A31 C0 C11"},
        {"delete the first child", [](TTreeNodes& t, const Find& n) { t.Delete(n("A1")); },
         "A0 A21 A2a2 A31 B0 C0 C11"},
        {"delete a child with children", [](TTreeNodes& t, const Find& n) { t.Delete(n("A2")); },
         "A0 A11 A31 B0 C0 C11"},
        {"delete the only child", [](TTreeNodes& t, const Find& n) { t.Delete(n("C1")); },
         "A0 A11 A21 A2a2 A31 B0 C0"},
        {"delete the first top-level node", [](TTreeNodes& t, const Find& n) { t.Delete(n("A")); },
         "B0 C0 C11"},
        {"edits in a row",
         [](TTreeNodes& t, const Find& n) {
             t.Delete(n("B"));
             t.Insert(n("C1"), "X");
             t.MoveTo(n("A"), nullptr, 9);
             t.AddChild(n("X"), "Y");
             // A1 goes ahead of Y under X and takes level 2; deleting A3 then leaves A with only
             // A2.
             t.MoveTo(n("A1"), n("X"), 0);
             t.Delete(n("A3"));
         },
         "C0 X1 A12 Y2 C11 A0 A21 A2a2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeNodes t;
        TTreeNode* a = t.Add(nullptr, "A");
        t.AddChild(a, "A1");
        t.AddChild(t.AddChild(a, "A2"), "A2a");
        t.AddChild(a, "A3");
        // Add on a appends top-level siblings, so B and C sit beside A, not under it.
        t.Add(a, "B");
        t.AddChild(t.Add(a, "C"), "C1");
        // The observer is attached only after the tree is built, so just the case's own edit is
        // checked mid-change.
        CheckingObserver observer(t);
        t.SetObserver(&observer);
        // Looks a node up through the plain walk rather than the tree's own navigation, so a
        // broken link cannot mislead the lookup.
        const Find find = [&t](const char* text) {
            for (TTreeNode* n : plainOrder(t))
                if (n->Text() == text)
                    return n;
            ADD_FAILURE() << "no node " << text;
            return static_cast<TTreeNode*>(nullptr);
        };
        c.edit(t, find);
        EXPECT_EQ(order(t), c.order);
        expectNavigationMatches(t, "after the edit");
        // The observer goes out of scope before t, so it is detached first and the tree keeps no
        // pointer to it.
        t.SetObserver(nullptr);
    }
}
