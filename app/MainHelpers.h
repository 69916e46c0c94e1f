#pragma once
// Small helpers of the main window about block types and the function tree.

class TFuncObj;
class TTreeNode;

// Sensor type numbers; 101 (I/O card) and 130 (switching output) count only
// in some modes. hasBlock tells whether a block was given; cardTypInOut and
// typInOut are that block's values (an I/O card's, a switching output's).
bool IsSensorFuncTypOf(int typ, bool hasBlock, int mode, int cardTypInOut, int typInOut);

// What IsSensorFuncTyp reads from a block: its type number, the card type
// (ModulTyp) and in/out use of an I/O card, and the in/out use of a
// switching output. The blocks sit above this layer and may set their own;
// by default the values come from the parameters the block encodes.
struct TSensorBlockInfo
{
    int ModulTyp = -1;
    int CardTypInOut = -1;
    int TypInOut = -1;
};
extern TSensorBlockInfo (*SensorBlockInfo)(const TFuncObj* block);

// The block may be nullptr (then mode is the sub-type of a template module).
bool IsSensorFuncTyp(int typ, const TFuncObj* block, int mode);

// First node of the main window's function tree (FuncTreeItems), in tree
// order, whose block has the type number; nullptr when none or no tree.
TTreeNode* FindFirstNodeOfTyp(int typ);

// First node of a tree in depth-first order (first node, then the next one
// each time) whose block has the type number; nullptr when none.
template <class Node, class NextFn, class TypOfFn>
Node* FindFirstNodeOfTyp(Node* first, int typ, NextFn next, TypOfFn typOf)
{
    for (Node* n = first; n; n = next(n)) {
        if (typOf(n) == typ)
            return n;
    }
    return nullptr;
}
