#pragma once
// What the IP set-up wizard's finishes do to the function tree: find the
// list nodes, number and insert the new blocks, and let the list nodes
// rebuild their lists.
#include <QByteArray>
#include <QString>

class TTreeNode;

// "Name (Device)": text 500 with the kind's text in brackets.
QString WizardNameCaption(int kindText);
// The first list node of the kind after `from` in tree order (from the
// first node when from is nullptr); nullptr when none.
TTreeNode* WizardListNode(TTreeNode* from, int kind);
// True when a number is free; else shows the limit of the kind and says no.
bool WizardIndexFree(const QByteArray& indexNrs, int maxNr, int kindText);
// The configuration changed: the list nodes rebuild their lists and the
// node inserted last (or the first node) is selected.
void WizardTreeChanged(TTreeNode* inserted);
