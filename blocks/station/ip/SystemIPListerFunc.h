#pragma once
// The list nodes of the Korvo tree: one per communication block type, each
// holding the blocks of that type (the transmissions list all transmission
// kinds) and showing them on the page TFrameIPLister
// (blocks/station/ip/FrameIPLister.h) with New, Edit and Delete. The nodes carry
// no parameters and are never written to a configuration file.
#include "config/TableBlock.h"

#include <QByteArray>
#include <memory>

class QListWidget;
class TTreeNode;

extern const TFrameClassInfo FrameIPListerClass;

class TSystemIPListerFunc : public TTableBlock<TSystemIPListerFunc>
{
public:
    explicit TSystemIPListerFunc(int32_t typ = 0);
    static TParamTable<TSystemIPListerFunc> Params() { return {}; }

    int32_t ftTyp = 0; // the block type listed

    void CloneMore(TSystemIPListerFunc& c) const { c.ftTyp = ftTyp; }
    // A list node prints nothing.
    QByteArray XMLPrintParams(const TPrintContext&) override { return {}; }
    // The list of the type's blocks; taken back, it rebuilds the type's lists.
    void ShowMore(TFuncFrame& page);
    void SetCaption();

    // "Servers  (3)".
    QByteArray Caption(int count) const;
    // The tree node that holds this block; nullptr when it hangs on none.
    TTreeNode* OwnNode() const;
};

// What a list page keeps per listed type: its name list, its IndexNr list,
// the numbers it hands out (pool) and the most items its page takes.
struct TIPListLists
{
    QByteArray* Names = nullptr;
    QByteArray* IndexNrs = nullptr;
    int Pool = 0;
    int PageLimit = 0;
};
// Nothing (null lists) for a type that is not listed.
TIPListLists IPListListsOf(int typ);

// An item's name: its text from the fifth character on, trimmed.
QByteArray IPListItemName(const QByteArray& item);
// Rebuilds a type's name and IndexNr lists from the list items.
void RebuildIPNameList(QByteArray& names, QByteArray& indexNrs, int typ, const QList<QByteArray>& items);

// Registers the list node block for function number 0 (the listed type as
// the creator's argument) and installs the main window's list hooks.
void RegisterSystemIPListerFunc();
