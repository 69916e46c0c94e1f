#pragma once
// What the main window asks of the list nodes of the Korvo tree and their
// pages, which sit above it; the station blocks install theirs. Without one
// no list node takes a template or deletes an entry.
#include <QByteArray>

class TFuncObj;
class TTreeNode;

class TIPListerHooks
{
public:
    virtual ~TIPListerHooks() = default;
    // The type a list node's block lists; 0 for any other block.
    virtual int ListedTyp(const TFuncObj* block) = 0;
    // New on the shown page of the list node for a dropped template named
    // name: the new entry's node, nullptr when the page refused it.
    virtual TTreeNode* NewByTemplate(TTreeNode* list, const QByteArray& name) = 0;
    // Delete of entry row on the shown page of the list node, by its rules.
    virtual void DeleteEntry(TTreeNode* list, int row) = 0;
};
extern TIPListerHooks* IPListerHooks;
