#include "app/MainHelpers.h"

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
