/*
 * Helpers shared by the IP wizard's finish steps. They find list nodes of one kind in the global
 * function tree, check that a block number is still free before a block is inserted, and refresh
 * and select once the tree has changed.
 */
#include "blocks/station/wizard/WizardIPComTree.h"

#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/SystemIPListerFunc.h"
#include "common/LangText.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/WizardIPCom.h"

namespace {

// The kind a list node lists.
int listKind(const TFuncObj* f)
{
    auto* l = dynamic_cast<const TSystemIPListerFunc*>(f);
    // Gives -1 for any node whose data is not a system IP lister, so WizardListNode skips such
    // nodes unless it is asked for kind -1.
    return l ? l->ftTyp : -1;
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
    // Because the search starts after `from`, a caller can walk every list node of a kind by
    // passing each result back in.
    for (TTreeNode* n = from ? from->GetNext() : FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == TypLister && listKind(n->Data()) == kind)
            return n;
    return nullptr;
}

bool WizardIndexFree(const QByteArray& indexNrs, int maxNr, int kindText)
{
    // The check runs on a copy, so whatever NextFreeIndexNr does to its argument leaves the
    // caller's numbers as they were.
    QByteArray probe = indexNrs;
    if (NextFreeIndexNr(probe, maxNr) > 0)
        return true;
    ShowIPLimitReached(maxNr, kindText);
    return false;
}

void WizardTreeChanged(TTreeNode* inserted)
{
    PageAnyParameterChange(nullptr);
    SelectIPCommunicationNodes();
    if (FuncTreeItems)
        FuncTreeItems->SetSelected(inserted ? inserted : FuncTreeItems->GetFirstNode());
}
