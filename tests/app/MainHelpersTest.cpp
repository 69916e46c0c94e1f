#include "app/MainHelpers.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/CoreFuncFactory.h"
#include "config/FuncTree.h"
#include "config/PlaceholderFunc.h"

#include <gtest/gtest.h>

TEST(IsSensorFuncTyp, TypeNumbersAndModes)
{
    struct Case
    {
        int typ;
        bool hasBlock;
        int mode;
        int cardTypInOut;
        int typInOut;
        bool expected;
    };
    const std::vector<Case> cases = {
        {48, false, -1, -1, -1, true},
        {57, false, -1, -1, -1, true},
        {58, false, -1, -1, -1, false},
        {81, false, -1, -1, -1, true},
        {84, false, -1, -1, -1, false},
        {102, false, -1, -1, -1, true},
        {117, false, -1, -1, -1, true},
        {144, false, -1, -1, -1, false},
        {145, false, -1, -1, -1, true},
        {147, false, -1, -1, -1, true},
        {165, false, -1, -1, -1, false},
        {16, false, -1, -1, -1, false},
        // I/O card: by card type; an output card only as a monitoring input.
        {101, false, 4, -1, -1, false},
        {101, true, 4, 0, -1, true},
        {101, true, 4, 1, -1, false},
        {101, false, 1, -1, -1, true},
        {101, false, 8, -1, -1, true},
        {101, false, 5, -1, -1, false},
        // Switching output: only with a block used as a monitoring input.
        {130, false, -1, -1, -1, false},
        {130, true, -1, -1, 1, true},
        {130, true, -1, -1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSensorFuncTypOf(c.typ, c.hasBlock, c.mode, c.cardTypInOut, c.typInOut), c.expected)
            << c.typ << " mode " << c.mode;
    EXPECT_FALSE(IsSensorFuncTyp(101, nullptr, 4));
    EXPECT_FALSE(IsSensorFuncTyp(130, nullptr, -1));
    EXPECT_TRUE(IsSensorFuncTyp(145, nullptr, -1));
}

namespace {
struct Node
{
    int typ;
    std::vector<Node> children;
    Node* parent = nullptr;
};

// Next node in depth-first order, as a tree view walks it.
Node* NextNode(Node* n)
{
    if (!n->children.empty())
        return &n->children.front();
    while (n->parent) {
        Node* p = n->parent;
        const auto i = std::size_t(n - p->children.data()) + 1;
        if (i < p->children.size())
            return &p->children[i];
        n = p;
    }
    return nullptr;
}

void Link(Node& n)
{
    for (Node& c : n.children) {
        c.parent = &n;
        Link(c);
    }
}
} // namespace

TEST(FindFirstNodeOfTyp, DepthFirst)
{
    Node root{1, {{200, {{48, {}}, {16, {}}}}, {16, {{49, {}}}}, {5, {}}}};
    Link(root);
    const auto typOf = [](Node* n) { return n->typ; };
    EXPECT_EQ(FindFirstNodeOfTyp(&root, 16, NextNode, typOf), &root.children[0].children[1]);
    EXPECT_EQ(FindFirstNodeOfTyp(&root, 49, NextNode, typOf), &root.children[1].children[0]);
    EXPECT_EQ(FindFirstNodeOfTyp(&root, 5, NextNode, typOf), &root.children[2]);
    EXPECT_EQ(FindFirstNodeOfTyp(&root, 77, NextNode, typOf), nullptr);
    EXPECT_EQ(FindFirstNodeOfTyp(static_cast<Node*>(nullptr), 16, NextNode, typOf), nullptr);
}

namespace {
std::unique_ptr<TFuncObj> Block(int typ)
{
    auto b = std::make_unique<TFuncObj>();
    b->TypNr = typ;
    return b;
}
} // namespace

TEST(FindFirstNodeOfTyp, WalksTheMainWindowsTree)
{
    TTreeNodes tree;
    TTreeNodes* const before = FuncTreeItems;
    FuncTreeItems = &tree;
    EXPECT_EQ(FindFirstNodeOfTyp(16), nullptr); // empty tree

    // Station, a separator without a block, list blocks, then channels.
    TTreeNode* station = tree.AddObject(nullptr, "Station", Block(1));
    tree.Add(nullptr, SeparatorCaption);
    TTreeNode* list = tree.AddObject(nullptr, "List", Block(0));
    TTreeNode* k1 = tree.AddObject(nullptr, "K1", Block(16));
    TTreeNode* pt100 = tree.AddChildObject(k1, "Pt100", Block(53));
    TTreeNode* k2 = tree.AddObject(nullptr, "K2", Block(16));
    tree.AddChildObject(k2, "Pt100", Block(53));
    TTreeNode* store = tree.AddChildObject(k2, "Store", Block(128));

    EXPECT_EQ(FindFirstNodeOfTyp(1), station);
    EXPECT_EQ(FindFirstNodeOfTyp(0), list); // the separator has no block, so no type 0
    EXPECT_EQ(FindFirstNodeOfTyp(16), k1);
    EXPECT_EQ(FindFirstNodeOfTyp(53), pt100); // a child comes before the next sibling
    EXPECT_EQ(FindFirstNodeOfTyp(128), store);
    EXPECT_EQ(FindFirstNodeOfTyp(165), nullptr);

    FuncTreeItems = nullptr;
    EXPECT_EQ(FindFirstNodeOfTyp(16), nullptr);
    FuncTreeItems = before;
}

TEST(IsSensorFuncTyp, AgreesWithTheCoreBlocks)
{
    // Every core block that reads a terminal or value of its own is a sensor
    // input; the processing and storing blocks are not.
    for (const char* family : {"025", "02800"}) {
        SetFamilyFlagsFromSelDeviceNo(family);
        int blocks = 0;
        for (int typ = 1; typ < 256; ++typ) {
            const std::unique_ptr<TFuncObj> block = CreateCoreFuncObj(typ);
            if (!block)
                continue;
            ++blocks;
            const bool sensorClass = dynamic_cast<TSensorFunc*>(block.get()) != nullptr;
            EXPECT_EQ(IsSensorFuncTyp(block->TypNr, block.get(), -1), sensorClass)
                << family << " type " << block->TypNr;
            EXPECT_EQ(IsSensorFuncTyp(block->TypNr, nullptr, -1), sensorClass)
                << family << " type " << block->TypNr;
        }
        EXPECT_GT(blocks, 0) << family;
    }
}

TEST(IsSensorFuncTyp, CardAndSwitchingOutputBlocksByTheirParameters)
{
    // Blocks read from a file: the I/O card's card type and output use, the
    // switching output's in/out use, as their records hold them.
    struct Case
    {
        int typ;
        std::vector<std::pair<uint16_t, uint16_t>> params; // number, value
        bool sensor;
    };
    const std::vector<Case> cases = {
        {101, {{2, 0}, {3, 1}, {6, 0}}, true},  // analog card
        {101, {{3, 2}}, true},                  // serial card
        {101, {{3, 8}, {6, 0}}, true},          // baro card
        {101, {{3, 4}, {6, 1}, {7, 0}}, false}, // current output
        {101, {{3, 4}, {6, 0}, {7, 1}}, true},  // status output read back for monitoring
        {101, {{3, 4}}, false},                 // output use unknown: an output
        {101, {}, false},
        {130, {{2, 3}, {5, 1}}, true}, // switching output used for monitoring
        {130, {{2, 3}, {5, 0}}, false},
        {130, {{2, 3}}, false}, // families without the in/out record
    };
    for (const Case& c : cases) {
        TPlaceholderFunc block(c.typ, 2);
        for (const auto& [nr, value] : c.params)
            block.Params.append({nr, 3, ParamVariant::fromUInt16(value)});
        QString what = QString::number(c.typ);
        for (const auto& [nr, value] : c.params)
            what += QStringLiteral(" %1=%2").arg(nr).arg(value);
        EXPECT_EQ(IsSensorFuncTyp(c.typ, &block, -1), c.sensor) << what.toStdString();
    }
}
