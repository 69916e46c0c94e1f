#include "config/FuncTree.h"

#include <gtest/gtest.h>

namespace {

struct Counted : TFuncObj
{
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }
    int* alive_;
};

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
    TTreeNode* k1 = t.Add(st, "K1");
    t.AddChild(k1, "M1");
    TTreeNode* m3 = t.AddChild(k1, "M3");
    t.Insert(m3, "M2");
    TTreeNode* k2 = t.Add(nullptr, "K2");
    t.Insert(k1, "L");
    EXPECT_EQ(order(t), "S0 L0 K10 M11 M21 M31 K20");
    EXPECT_EQ(t.Count(), 7);
    EXPECT_EQ(t.Item(4)->Text(), "M2");
    EXPECT_EQ(t.Item(7), nullptr);
    EXPECT_EQ(t.Item(-1), nullptr);
    EXPECT_EQ(m3->AbsoluteIndex(), 5);
    EXPECT_EQ(m3->Index(), 2);
    EXPECT_EQ(m3->Parent(), k1);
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
        TTreeNode* k = t.AddObject(nullptr, "K", std::make_unique<Counted>(&alive));
        TTreeNode* m = t.AddChildObject(k, "M", std::make_unique<Counted>(&alive));
        t.AddChildObject(k, "N", std::make_unique<Counted>(&alive));
        EXPECT_EQ(alive, 3);
        m->Delete();
        EXPECT_EQ(alive, 2);
        std::unique_ptr<TFuncObj> taken = k->TakeData();
        EXPECT_EQ(k->Data(), nullptr);
        k->SetData(std::move(taken));
        EXPECT_EQ(alive, 2);
        t.Delete(k); // children go with it
        EXPECT_EQ(alive, 0);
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
    EXPECT_FALSE(t.MoveTo(k2, m, 0)); // never below itself
    EXPECT_TRUE(t.MoveTo(k2, nullptr, 0));
    EXPECT_EQ(order(t), "K20 M1 K10");
}
