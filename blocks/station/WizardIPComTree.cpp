/*
 * Gives the IP communication wizard its tree helpers. They find the list nodes of a kind, pick the
 * next free index number from a text list of used numbers, refresh the tree after an insert, and
 * read a block's name across the IP block types.
 */
#include "blocks/station/WizardIPComTree.h"

#include "blocks/station/SystemIPCFunc.h"
#include "blocks/station/SystemIPDFunc.h"
#include "blocks/station/SystemIPSFunc.h"
#include "blocks/station/SystemIPTFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/PlaceholderFunc.h"
#include "config/StationServices.h"
#include "config/WizardIPCom.h"

#include <QSet>

namespace {

// TODO until merged: the list node's kind from the list-node block.
int listKind(const TFuncObj* f)
{
    auto* l = dynamic_cast<const TPlaceholderListerFunc*>(f);
    // A block that is not a list node gives -1.
    return l ? l->ftTyp : -1;
}

// Used numbers come one per line; the result is the lowest unused number from 1 to maxNr, or 0
// when all are taken. Lines '1' and '3' with maxNr 4 give 2.
int freeNumber(const QByteArray& indexNrs, int maxNr)
{
    QSet<int> used;
    for (const QByteArray& line : SplitTextLines(indexNrs))
        used.insert(TrimBytes(line).toInt());
    for (int nr = 1; nr <= maxNr; ++nr)
        if (!used.contains(nr))
            return nr;
    return 0;
}

} // namespace

QString WizardNameCaption(int kindText)
{
    return LangText(500) + QStringLiteral(" (") + LangText(kindText) + u')';
}

TTreeNode* WizardListNode(TTreeNode* from, int kind)
{
    if (!FuncTreeItems)
        return nullptr;
    // Starts after from, or at the first node when from is null, so repeated calls walk every list
    // node of one kind.
    for (TTreeNode* n = from ? from->GetNext() : FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == TypLister && listKind(n->Data()) == kind)
            return n;
    return nullptr;
}

int NextFreeIndexNr(QByteArray& indexNrs, int maxNr)
{
    const int nr = freeNumber(indexNrs, maxNr);
    if (nr > 0) {
        // Adds a line break when the last line lacks one, then records the number, so the next
        // call picks a higher one; a result of 0 leaves the text unchanged.
        if (!indexNrs.isEmpty() && !indexNrs.endsWith('\n'))
            indexNrs += "\r\n";
        indexNrs += QByteArray::number(nr) + "\r\n";
    }
    return nr;
}

bool WizardIndexFree(const QByteArray& indexNrs, int maxNr, int kindText)
{
    if (freeNumber(indexNrs, maxNr) > 0)
        return true;
    // When every number is taken, the limit message is shown and the result is false.
    ShowIPLimitReached(maxNr, kindText);
    return false;
}

void WizardTreeChanged(TTreeNode* inserted)
{
    // Marks the page as changed, reselects the IP nodes, then selects the inserted node, or the
    // first node when none is given.
    PageAnyParameterChange(nullptr);
    SelectIPCommunicationNodes();
    if (FuncTreeItems)
        FuncTreeItems->SetSelected(inserted ? inserted : FuncTreeItems->GetFirstNode());
}

// TODO until merged: the shared accessor of the list pages.
QByteArray WizardBlockName(const TFuncObj* f)
{
    if (auto* c = dynamic_cast<const TSystemIPCFunc*>(f))
        return c->Name;
    if (auto* s = dynamic_cast<const TSystemIPSFunc*>(f))
        return s->Name;
    if (auto* t = dynamic_cast<const TSystemIPTFunc*>(f))
        return t->Name;
    if (auto* d = dynamic_cast<const TSystemIPDFunc*>(f))
        return d->Name;
    if (auto* i = dynamic_cast<const TSystemIPIFunc*>(f))
        return i->Name;
    return QByteArray();
}
