// The main window's side of the plausibility check: it shows each
// station-level page once while the check walks, supplies control captions,
// and switches the markers of the tree and the status bar.
#include "app/FrmLP.h"
#include "app/FuncTreeModel.h"
#include "comm/KomObj.h"
#include "common/Win1252.h"
#include "config/ConfigCheck.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>

namespace {

QString controlCaption(QObject* o)
{
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* w = qobject_cast<QWidget*>(o)) {
        // A tab page: its caption is the tab's text.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
                const int i = tabs->indexOf(w);
                if (i >= 0)
                    return tabs->tabText(i);
                break;
            }
    }
    return {};
}

// The window's part of one check run.
class TCheckView : public TConfigCheckView
{
public:
    explicit TCheckView(TFrmLP& w) : w_(w) {}
    void SelectNode(TTreeNode* node) override { w_.FuncTreeNodes.SetSelected(node); }
    QByteArray ControlCaption(const char* name) override
    {
        QObject* o = w_.Control(name);
        return o ? ToAnsi(controlCaption(o)) : QByteArray();
    }

private:
    TFrmLP& w_;
};

} // namespace

void TFrmLP::CheckConfiguration(QByteArray& ResultText)
{
    TCheckView view(*this);
    ::CheckConfiguration(FuncTreeNodes, ResultText, &view);
    if (FuncTreeModel)
        FuncTreeModel->RefreshAll();
}

void TFrmLP::CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText,
                               TTreeNode* ErrNode)
{
    ::CheckErrorLst_Add(pctTyp, CompName, ErrText, ErrNode);
}

QByteArray TFrmLP::CheckSlotInfoCRC(TSlotInfoArray& SlotInfoData)
{
    return ::CheckSlotInfoCRC(KomObj ? KomObj->ZelDLSlotInfoString : QByteArray(), SlotInfoData);
}

QByteArray TFrmLP::CheckSlotAssignment()
{
    return ::CheckSlotAssignment(KomObj ? KomObj->ZelDLSlotInfoString : QByteArray());
}
