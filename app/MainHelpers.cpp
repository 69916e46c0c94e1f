#include "app/MainHelpers.h"

#include "config/FuncTree.h"

bool IsSensorFuncTyp(int typ, const TFuncObj* block, int mode)
{
    return IsSensorBlockTyp(typ, block, mode);
}

TTreeNode* FindFirstNodeOfTyp(int typ)
{
    if (!FuncTreeItems)
        return nullptr;
    // Separators and nodes without a block have no type.
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        if (n->Data() && n->Data()->TypNr == typ)
            return n;
    }
    return nullptr;
}
