// Least forms of the plausibility check and its error list, so that the
// configuration writer can run before the check itself is in place: the check
// finds nothing, the list keeps its line format and block links.
#include "app/FrmLP.h"

#include "app/FuncTreeModel.h"

void TFrmLP::CheckConfiguration(QByteArray& ResultText)
{
    ResultText.clear();
    PCheckErrorLst.Clear();
    for (TTreeNode* n = FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
        if (n->Data())
            n->Data()->CheckErrorListIdx = -1;
}

void TFrmLP::ShowCheckErrorMarks(bool on)
{
    FuncTreeImagesOn = on;
    if (!on) {
        PCheckErrorLst.Clear();
        SetStatusText(0, QByteArray());
    }
    if (FuncTreeModel)
        FuncTreeModel->RefreshAll();
}

void TFrmLP::CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText,
                               TTreeNode* ErrNode)
{
    const QByteArray line = QByteArray::number(pctTyp).rightJustified(10, ' ') +
                            QByteArray("-1").rightJustified(10, ' ') + CompName.trimmed() + "$" + ErrText;
    const int idx = PCheckErrorLst.Add(line);
    TFuncObj* f = ErrNode ? ErrNode->Data() : nullptr;
    if (!f)
        return;
    const int old = f->CheckErrorListIdx;
    if (old < 0 || old >= PCheckErrorLst.Count() ||
        pctTyp < PCheckErrorLst.Strings(old).left(10).trimmed().toInt())
        f->CheckErrorListIdx = idx;
}
