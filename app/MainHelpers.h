#pragma once
// Small helpers of the main window about block types and the function tree.

#include "config/SensorTypes.h"

#include <QByteArray>
#include <QList>
#include <memory>

class TFuncObj;
class TAnsiStringList;
class TTreeNode;
class TTreeNodes;

// The sensor rule of config/SensorTypes.h under the main window's name.
// The block may be nullptr (then mode is the sub-type of a template module).
bool IsSensorFuncTyp(int typ, const TFuncObj* block, int mode);

// The SDI-12 master block: mode 0 the SDI-12 recorder, 1 SDI-12 over RS-485.
std::unique_ptr<TFuncObj> CreateSDIMasterFunc(int mode);

// Number for a new channel: the proposal with its last digit incremented,
// or the first of "0001", "0002", ... no channel of the tree uses.
QByteArray NextFreeChannelNr(const QByteArray& proposal);
// Name for a copied channel: its number suffix counted up.
QByteArray IncrementNameSuffix(const QByteArray& name);

// Adds the 3-digit numbers ("001".."255") of the virtual terminals the
// node's block writes and reads.
void GetVirtualTerminalUse(const TTreeNode* node, QList<QByteArray>& written, QList<QByteArray>& read);
// The usage list of the virtual terminals: 510 lines; line 2(v-1) lists the
// channels writing terminal v, line 2(v-1)+1 those reading it, each as its
// number followed by " / ".
void BuildVirtualTerminalUsage(const TTreeNodes& tree, TAnsiStringList& list);

// Shows the current block's page again (a page that builds its rows after
// it first appeared), keeping the status line's text; nothing without one.
void RedisplayCurrentBlock();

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
