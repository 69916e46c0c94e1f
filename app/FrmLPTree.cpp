// The function tree of the main window: selection protocol, change
// tracking, show-only and quick re-display modes, markers and clearing.
#include "app/FrmLPBase.h"
#include "app/FuncTreeModel.h"
#include "app/OnlineServices.h"
#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/ConfigCheck.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SysKomSubFuncs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeView>

namespace {

// Keeps the page beside the function tree in step with the selection. FuncTreeChange commits the
// block being left, moves the markers away and frees its page. It then builds a page from the new
// block's frame class or shows its group box, displays its values, sets the help context and marks
// its check error. CurrentFuncObj, CurrentFuncNode, CurrentFrame and CurrentGrpBox are the shared
// state; pages are deleted when left or cleared, while group boxes are only hidden. TreeOnlyShow
// makes a selection do nothing, and TreeQuickReDisp only redisplays values.
constexpr int DefaultHelpCtx = 111;

struct CheckLine
{
    // Only severities 1 to 3 draw a marker or a tree image.
    int severity = 0;
    int component = -1;
    QByteArray name;
    QByteArray text;
};

// Severity in characters 1-10, component index in 11-20, then the
// component name up to the first "$" and the message text.
CheckLine parseCheckLine(const QByteArray& line)
{
    CheckLine c;
    c.severity = line.mid(0, 10).trimmed().toInt();
    bool ok = false;
    // A blank or non-numeric component field gives -1, and showCheckMarker then looks the control
    // up by name; a field of "         7" gives 7.
    c.component = line.mid(10, 10).trimmed().toInt(&ok);
    if (!ok)
        c.component = -1;
    const QByteArray rest = line.mid(20);
    const int dollar = rest.indexOf('$');
    // Without a "$" the whole rest of the line is the name.
    c.name = dollar >= 0 ? rest.left(dollar) : rest;
    c.text = CheckErrorLineText(line);
    return c;
}

bool isWrapper(TFuncObj* block)
{
    // Requiring a non-null XL frame class keeps a block with no frame class from matching when the
    // hook has none either.
    return block && block->TypNr == TypChannel && KanalXLHook && KanalXLHook->KanalXLFrameClass() &&
           block->FrameClass == KanalXLHook->KanalXLFrameClass();
}

int indexByName(const QList<QWidget*>& list, const QByteArray& name)
{
    const QString n = QString::fromLatin1(name);
    // The match ignores case and the first one wins; the index is a position in the same list
    // showCheckMarker reads.
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->objectName().compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void TFrmLPBase::refreshModemTimer()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}

void TFrmLPBase::hideMarkers()
{
    // showCheckMarker reparents the markers into a page, and deleting that page would delete them
    // with it. They are therefore put back under markerHolder_ before any page is freed.
    for (QLabel* m : {ImagePfeilRrot, ImagePfeilRgelb, ImagePfeilRblau}) {
        m->hide();
        m->setParent(markerHolder_);
    }
}

void TFrmLPBase::SetRedraw(bool on)
{
    setUpdatesEnabled(on);
    // Turning drawing back on repaints at once.
    if (on)
        repaint();
}

void TFrmLPBase::AnyParameterChange(QObject*)
{
    refreshModemTimer();
    BrixParamsChanged = true;
    SetStatusText(0, QByteArray());
}

void TFrmLPBase::GrpBoxExit(QObject*)
{
    refreshModemTimer();
    if (CurrentFuncObj)
        CurrentFuncObj->ReDispParams();
}

void TFrmLPBase::ActiveFunctionDispParams()
{
    if (CurrentFuncObj)
        CurrentFuncObj->DispParams();
    hidePageBehindBasicOp();
}

// While the bubbler's basic-operation page replaces the tree, the selected
// block's page is kept up to date but never shown beside it.
void TFrmLPBase::hidePageBehindBasicOp()
{
    if (AdvancedOp != 0 || !FrameRUVBasicOp)
        return;
    if (CurrentFrame)
        CurrentFrame->hide();
    if (CurrentGrpBox)
        CurrentGrpBox->hide();
}

void TFrmLPBase::ActiveFunctionReDispParams()
{
    if (CurrentFuncObj)
        CurrentFuncObj->ReDispParams();
}

void TFrmLPBase::SaveParamsChanged()
{
    // Only one copy is kept, so a second save overwrites the first.
    BrixParamsChangedSave = BrixParamsChanged;
    BrixConfigChangedSave = BrixConfigChanged;
    StatusBarText0Save = StatusText(0);
}

void TFrmLPBase::RestoreParamsChanged(bool withStatusText)
{
    BrixParamsChanged = BrixParamsChangedSave;
    BrixConfigChanged = BrixConfigChangedSave;
    if (withStatusText)
        SetStatusText(0, StatusBarText0Save);
}

// Commits the page of the block being left; a Korvo channel wrapper gives
// its channel block back to the node, so that the tree never carries a
// wrapper once its page is gone.
static void commitAndUnwrapCurrent()
{
    if (!CurrentFuncObj)
        return;
    // The page is committed before unwrapping, while the wrapper is still the node's block.
    CurrentFuncObj->ReDispParams();
    // Unwrapping happens only while the node still holds this very wrapper. If Unwrap returns
    // nothing, the wrapper stays on the node.
    if (isWrapper(CurrentFuncObj) && CurrentFuncNode && CurrentFuncNode->Data() == CurrentFuncObj) {
        std::unique_ptr<TFuncObj> channel = KanalXLHook->Unwrap(*CurrentFuncObj);
        if (channel) {
            // CurrentFuncObj is cleared before the node takes the channel back, so it never points
            // at the replaced wrapper.
            CurrentFuncObj = nullptr;
            CurrentFuncNode->SetData(std::move(channel));
        }
    }
}

void TFrmLPBase::freeCurrentPage()
{
    if (CurrentFrame) {
        TFuncFrame* f = CurrentFrame;
        CurrentFrame = nullptr;
        // The block's link to the page is cleared before the delete, so no block keeps a pointer
        // to a freed frame.
        if (CurrentFuncNode && CurrentFuncNode->Data() && CurrentFuncNode->Data()->Frame == f)
            CurrentFuncNode->Data()->Frame = nullptr;
        delete f;
    } else if (CurrentGrpBox) {
        // A group box belongs to its block and is only hidden, never deleted.
        CurrentGrpBox->hide();
    }
    CurrentGrpBox = nullptr;
}

void TFrmLPBase::FuncTreeChange(TTreeNode* node)
{
    // Show-only mode ignores a selection entirely.
    if (!node || TreeOnlyShow)
        return;

    if (TreeQuickReDisp) {
        // Quick mode only redisplays the block's values: nothing is committed, and no page or
        // marker is built. A separator leaves CurrentFuncObj null.
        CurrentFuncObj = nullptr;
        CurrentFuncNode = node;
        if (!node->IsSeparator()) {
            CurrentFuncObj = node->Data();
            if (CurrentFuncObj)
                CurrentFuncObj->ReDispParams();
        }
        return;
    }

    refreshModemTimer();
    SetStatusText(0, QByteArray());

    // Leaving the previous block.
    if (CurrentFuncObj) {
        commitAndUnwrapCurrent();
        FocusFuncTree();
    }
    CurrentFuncObj = nullptr;
    // The markers leave the page before it is freed.
    hideMarkers();
    freeCurrentPage();

    CurrentFuncNode = node;
    if (node->IsSeparator())
        return;

    SetRedraw(false);
    TFuncObj* block = node->Data();
    TFrameClass frameClass = block ? block->FrameClass : nullptr;
    if (frameClass) {
        // On the type-28 family a collapsed channel with children opens the XL page and an
        // expanded one the ordinary page. FuncTreeCollapsed and FuncTreeExpanded reselect the node
        // so the page follows the state.
        if (DeviceType28Flag && KanalXLHook && frameClass == KanalXLHook->KanalFrameClass() &&
            KanalXLHook->KanalXLFrameClass() && !node->Expanded() && node->HasChildren())
            frameClass = KanalXLHook->KanalXLFrameClass();
        TFuncFrame* frame = frameClass->Create(PanelPages);
        // The page starts at the system group box's x and fills the rest of PanelPages, at least
        // 100 by 100 pixels.
        frame->setGeometry(GrpBoxSystem->x(), 0, std::max(100, PanelPages->width() - GrpBoxSystem->x()),
                           std::max(100, PanelPages->height()));
        ConnectPageProtocol(frame);
        frame->show();
        CurrentFrame = frame;
        // The block keeps the page pointer so that freeCurrentPage and ClearFuncTree can detach
        // and delete the page.
        block->Frame = frame;
    } else if (block) {
        CurrentGrpBox = block->GrpBox;
        if (CurrentGrpBox) {
            CurrentGrpBox->setTitle(FromAnsi(" " + block->TypText + " "));
            CurrentGrpBox->move(GrpBoxSystem->x(), CurrentGrpBox->y());
            CurrentGrpBox->setEnabled(true);
            CurrentGrpBox->show();
        }
    }

    CurrentFuncObj = block;
    // A node without a block shows no page and uses the default help context.
    if (!block) {
        HelpContext = DefaultHelpCtx;
        SetRedraw(true);
        return;
    }

    // With an XL page the node's channel block is replaced by a wrapper bound to that page.
    // commitAndUnwrapCurrent gives the channel back when the page is left.
    if (DeviceType28Flag && block->TypNr == TypChannel && CurrentFrame && !isWrapper(block) && KanalXLHook &&
        frameClass == KanalXLHook->KanalXLFrameClass()) {
        std::unique_ptr<TFuncObj> wrapper = KanalXLHook->Wrap(node->TakeData(), CurrentFrame);
        wrapper->Frame = CurrentFrame;
        CurrentFuncObj = wrapper.get();
        node->SetData(std::move(wrapper));
    }

    CurrentFuncObj->DispParams();
    // The captions of the page are those of the language now in use.
    if (QWidget* editor = CurrentFrame ? static_cast<QWidget*>(CurrentFrame) : CurrentGrpBox)
        FitCaptions(editor);
    update();
    // A help context below 1 falls back to DefaultHelpCtx.
    HelpContext = CurrentFuncObj->HelpCtx < 1 ? DefaultHelpCtx : CurrentFuncObj->HelpCtx;

    // Group boxes are reused between selections, so tooltips a previous marker left on their
    // controls are cleared here; a frame page is built fresh each time.
    if (CurrentGrpBox)
        for (QWidget* w : CurrentGrpBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->setToolTip(QString());

    showCheckMarker(CurrentFuncObj);
    hidePageBehindBasicOp();
    SetRedraw(true);
}

void TFrmLPBase::showCheckMarker(TFuncObj* block)
{
    // An index outside the check list shows nothing, not even status text.
    const int idx = block->CheckErrorListIdx;
    if (idx < 0 || idx >= PCheckErrorLst.Count())
        return;
    CheckLine line = parseCheckLine(PCheckErrorLst.Strings(idx));
    SetStatusText(0, line.text);
    if (line.component < 0 && !line.name.isEmpty())
        line.component =
            CurrentFrame ? FindFrameComponentIndex(line.name) : FindFormComponentIndex(line.name);
    // A line that names no known component, or whose severity is outside 1 to 3, only sets the
    // status text.
    if (line.component < 0 || line.severity < 1 || line.severity > 3)
        return;

    QWidget* control = nullptr;
    if (CurrentFrame) {
        const QList<QWidget*> list = frameComponents();
        if (line.component < list.size())
            control = list[line.component];
    } else if (CurrentGrpBox) {
        const QList<QWidget*> list = formComponents();
        if (line.component < list.size())
            control = list[line.component];
    }
    // An index past the list, or a control without a parent, is reported in a message instead of
    // being marked.
    if (!control || !control->parentWidget()) {
        DialogService().ShowMessage(QString("Unknown Error/Warning/Hint: Component %1").arg(line.component));
        return;
    }
    // Severity 1 gets the red marker, 2 the yellow one and 3 the blue one.
    QLabel* marker = line.severity == 1   ? ImagePfeilRrot
                     : line.severity == 2 ? ImagePfeilRgelb
                                          : ImagePfeilRblau;
    // The marker joins the control's parent so that the control's coordinates apply: 20 pixels to
    // its left and 2 down.
    marker->setParent(control->parentWidget());
    marker->move(control->x() - 20, control->y() + 2);
    marker->show();
    marker->raise();
    control->setToolTip(FromAnsi(line.text));
}

QList<QWidget*> TFrmLPBase::formComponents() const
{
    // The window's own controls; the controls of a block page belong to the page.
    QList<QWidget*> result;
    // findChildren is recursive. Any widget below a TFuncFrame is left out, so the indexes count
    // only the window's own controls, in findChildren order.
    for (QWidget* w : findChildren<QWidget*>()) {
        bool inFrame = false;
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (qobject_cast<TFuncFrame*>(p)) {
                inFrame = true;
                break;
            }
        if (!inFrame)
            result.append(w);
    }
    return result;
}

QList<QWidget*> TFrmLPBase::frameComponents() const
{
    return CurrentFrame ? CurrentFrame->findChildren<QWidget*>() : QList<QWidget*>();
}

int TFrmLPBase::FindFormComponentIndex(const QByteArray& name) const
{
    return indexByName(formComponents(), name);
}

int TFrmLPBase::FindFrameComponentIndex(const QByteArray& name) const
{
    return indexByName(frameComponents(), name);
}

int TFrmLPBase::FuncTreeNodeImage(const TTreeNode* node) const
{
    if (!FuncTreeImagesOn || !node || !node->Data())
        return -1;
    const int idx = node->Data()->CheckErrorListIdx;
    if (idx < 0 || idx >= PCheckErrorLst.Count())
        return -1;
    // The tree image index is the severity itself, 1 to 3, or -1 for none.
    const int severity = PCheckErrorLst.Strings(idx).mid(0, 10).trimmed().toInt();
    return severity >= 1 && severity <= 3 ? severity : -1;
}

void TFrmLPBase::SetTreeOnlyShow(bool on)
{
    if (on) {
        // Entering commits and unwraps the current block, detaches and frees its page and clears
        // every current pointer, so the next selection has no earlier block to commit into.
        TreeOnlyShow = true;
        hideMarkers();
        commitAndUnwrapCurrent();
        if (CurrentFrame && CurrentFuncObj && CurrentFuncObj->Frame == CurrentFrame)
            CurrentFuncObj->Frame = nullptr;
        freeCurrentPage();
        CurrentFrame = nullptr;
        CurrentGrpBox = nullptr;
        CurrentFuncObj = nullptr;
        SetRedraw(false);
    } else {
        // Leaving only restores drawing; no page comes back until the next selection.
        TreeOnlyShow = false;
        SetRedraw(true);
    }
}

void TFrmLPBase::SetTreeQuickReDisp(bool on)
{
    if (on) {
        // Passing through show-only mode first commits and frees the open page.
        SetTreeOnlyShow(true);
        SetTreeOnlyShow(false);
        TreeQuickReDisp = true;
        SetRedraw(false);
    } else {
        TreeQuickReDisp = false;
        // The blocks walked have no page: the next selection must not commit
        // the controls of another block into the last of them.
        CurrentFuncObj = nullptr;
        SetRedraw(true);
    }
}

void TFrmLPBase::FocusFuncTree()
{
    if (FuncTreeNodes.GetFirstNode()) {
        // Focus goes to the tree only when AdvancedOp is 1 and the tree is visible. The F7 and F8
        // buttons show only on the type-28 family, and an empty tree sends focus to the window.
        if (AdvancedOp == 1 && FuncTree->isVisible())
            FuncTree->setFocus();
        ButFuncTreeF7->setVisible(DeviceType28Flag);
        ButFuncTreeF8->setVisible(DeviceType28Flag);
    } else {
        setFocus();
    }
}

void TFrmLPBase::ButFuncTreeF7Click()
{
    TTreeNode* first = FuncTreeNodes.GetFirstNode();
    if (!first)
        return;
    FuncTreeNodes.SetSelected(first);
    FuncTreeNodes.FullCollapse();
    first->Expand(false);
    FocusFuncTree();
}

void TFrmLPBase::ButFuncTreeF8Click()
{
    if (!FuncTreeNodes.GetFirstNode())
        return;
    // Show-only mode stops each expansion signal from rebuilding the page. FuncTreeExpanded is
    // then called once for the selection, so a selected channel gets the page for its new expanded
    // state.
    TreeOnlyShow = true;
    FuncTreeNodes.FullExpand();
    TreeOnlyShow = false;
    if (TTreeNode* sel = FuncTreeNodes.Selected()) {
        FuncTree->scrollTo(FuncTreeModel->indexOf(sel));
        FuncTreeExpanded(sel);
    }
    FocusFuncTree();
}

void TFrmLPBase::FuncTreeCollapsed(TTreeNode* node)
{
    // Only a selected channel node reselects on collapse or expand, because its page depends on
    // the expanded state.
    if (node && node == FuncTreeNodes.Selected() && node->Data() && node->Data()->TypNr == TypChannel)
        FuncTreeChange(node);
}

void TFrmLPBase::FuncTreeExpanded(TTreeNode* node)
{
    if (node && node == FuncTreeNodes.Selected() && node->Data() && node->Data()->TypNr == TypChannel)
        FuncTreeChange(node);
}

void TFrmLPBase::FuncTreeKeyUp(int key, Qt::KeyboardModifiers shift)
{
    // Keys do nothing on an empty tree.
    if (!FuncTreeNodes.GetFirstNode())
        return;
    if (key == Qt::Key_F7)
        ButFuncTreeF7Click();
    else if (key == Qt::Key_F8)
        ButFuncTreeF8Click();
    else if (key == Qt::Key_Delete)
        deleteSelectedWithKey(shift);
}

void TFrmLPBase::ButFuncTreeSearchVirtualClick()
{
    SetVirtualSearchReaders(!virtualSearchReaders_);
    EditFuncTreeSearchVirtualChange(this);
}

void TFrmLPBase::SetVirtualSearchReaders(bool readers)
{
    // The mode is kept apart from the caption, which is the language's.
    virtualSearchReaders_ = readers;
    SetLangTag(ButFuncTreeSearchVirtual, readers ? 132 : 7281);
    ButFuncTreeSearchVirtual->setText(LangText(readers ? 132 : 7281));
}

void TFrmLPBase::virtualSearchShortcut(QComboBox* sender, int key, bool wantSensorMode)
{
    // Only the F key on a combo text starting with V starts a search, using the three characters
    // after the V: "V012..." searches for "012".
    if (key != Qt::Key_F || !sender->currentText().startsWith('V'))
        return;
    GrpBoxFuncTreeSearch->show();
    // A block that writes the terminal looks for its readers ("Sensor"),
    // one that reads it for its writer ("Terminal").
    if (virtualSearchReaders_ != wantSensorMode)
        ButFuncTreeSearchVirtual->click();
    EditFuncTreeSearchVirtual->clear();
    EditFuncTreeSearchVirtual->setText(sender->currentText().mid(1, 3));
}

void TFrmLPBase::CmbBoxVirtKlemmeNrKeyPress(QComboBox* sender, int key)
{
    virtualSearchShortcut(sender, key, true);
}

void TFrmLPBase::CmbBoxVirtSsKlNrKeyPress(QComboBox* sender, int key)
{
    virtualSearchShortcut(sender, key, false);
}

void TFrmLPBase::ClearFuncTree()
{
    hideMarkers();
    // Nothing may commit into blocks that are going away.
    CurrentFuncObj = nullptr;

    // The set deletes each page only once, even when several blocks point at the same frame.
    QSet<TFuncFrame*> freed;
    for (TTreeNode* n = FuncTreeNodes.GetFirstNode(); n; n = n->GetNext()) {
        TFuncObj* block = n->Data();
        if (!block)
            continue;
        if (block->Frame) {
            if (!freed.contains(block->Frame)) {
                freed.insert(block->Frame);
                delete block->Frame;
            }
            block->Frame = nullptr;
        } else if (block->GrpBox) {
            block->GrpBox->hide();
        }
    }
    // The open page is deleted too, unless a block's pointer already freed it.
    if (CurrentFrame && !freed.contains(CurrentFrame))
        delete CurrentFrame;
    CurrentFrame = nullptr;
    if (CurrentGrpBox)
        CurrentGrpBox->hide();

    ClearIPNameLists();
    // The reader creates sub-functions on the IP family too; kept, they
    // would leak into the next configuration read.
    FreeSysKomSubFuncs();
    ClearX31AddRufNrLists();

    // The change handler is detached while the nodes are cleared, so no FuncTreeChange runs for
    // nodes that are going away; it is then put back.
    auto handler = std::move(FuncTreeNodes.OnChange);
    FuncTreeNodes.OnChange = nullptr;
    FuncTreeNodes.Clear();
    FuncTreeNodes.OnChange = std::move(handler);

    ShowCheckErrorMarks(false);
    ButFuncTreeF7->hide();
    ButFuncTreeF8->hide();
    GrpBoxFuncTreeSearch->hide();

    CurrentFuncNode = nullptr;
    CurrentFrame = nullptr;
    CurrentGrpBox = nullptr;
    CurrentFuncObj = nullptr;
    SetStatusText(0, QByteArray());
    ZeitLastConfig = -9999999;
    ZeitLastParam = -9999999;
    Jx3netWorkspace.clear();
    Jx3netStationID.clear();
    Jx3netFilename.clear();
    Jx3netFileDatetime.clear();
}

void TFrmLPBase::ClearConfiguration(bool leaveRuvMode)
{
    ClearFuncTree();
    BrixCnfBinFileIsOK = false;
    // Once cleared, the device details read "-".
    VersionDevice = "-";
    DateTimeDevice = "-";
    FactoryDevice = "-";
    KX1kMACAdresse = "-";
    if (AdvancedOp == 0 && FrameRUVBasicOp)
        FrameRUVBasicOp->OpBasicClear();
    // The RUV mode is left only on request and only while it is selected.
    if (leaveRuvMode && isRuvSelected())
        LeaveRuvMode();
}
