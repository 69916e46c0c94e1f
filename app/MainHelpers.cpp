/*
 * Thin helpers over the global function tree FuncTreeItems, the current block CurrentFuncObj and
 * the status line of FrmLP.
 */
#include "app/MainHelpers.h"

#include "app/FrmLP.h"
#include "config/CheckParams.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"

bool IsSensorFuncTyp(int typ, const TFuncObj* block, int mode)
{
    return IsSensorBlockTyp(typ, block, mode);
}

std::unique_ptr<TFuncObj> CreateSDIMasterFunc(int mode)
{
    std::unique_ptr<TFuncObj> b = CreateFuncObj(99, false, 0);
    // A null block is returned as it is; mode 0 keeps the block as created.
    if (b && mode != 0)
        SetBlockParamInt(b.get(), 22, 3, mode); // ModeZAVSDI
    return b;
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

void RedisplayCurrentBlock()
{
    TFuncObj* block = CurrentFuncObj;
    if (!block)
        return;
    // DispParams may overwrite status panel 0, so its text is saved before and put back after.
    const QByteArray status = FrmLP ? FrmLP->StatusText(0) : QByteArray();
    block->DispParams();
    if (FrmLP)
        FrmLP->SetStatusText(0, status);
}
