// Editing the function tree: drops of tool buttons and tree nodes, the
// insert rules of a channel, and deleting nodes with Del.
#include "app/DropCreators.h"
#include "app/FlowDiagram.h"
#include "app/FrmLPBase.h"
#include "app/FuncTreeModel.h"
#include "app/MainHelpers.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreFuncFactory.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/IPListerHooks.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/PlaceholderFunc.h"
#include "config/TemplateFunc.h"
#include "config/TemplateKeywords.h"

#include <QCoreApplication>
#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// Station-part block types lie below this value or above ModuleMaxTyp; isStationPartTyp uses both
// bounds, and DragAcceptable uses it to decide which targets a station-part template may be
// dropped on.
constexpr int StationMaxTyp = 16; // below: the station part (so are 224 and above)
// Channel module types run from 17 to 223 inclusive. isModuleTyp tests this range, and
// isChannelOrModuleTyp extends it downward to TypChannel.
constexpr int ModuleMinTyp = 17;
constexpr int ModuleMaxTyp = 223;

// One row of ButtonBlocks maps a tool button to the block it creates. dropKind reads typ and
// sensor to choose placement and uniqueness, and CreateBlockForDrop reads typ and ext to build the
// block.
struct ButtonBlock
{
    // The tool button's object name. buttonBlock compares it exactly with the name carried in the
    // drag data.
    const char* name;
    int typ;
    int ext;     // CreateExt mode where the block has one
    bool sensor; // a sensor button: one sensor per channel
};

// What each tool button creates. The classes without their own block yet
// come from the factory by function number.
const ButtonBlock ButtonBlocks[] = {
    {"ToolButtonMesstakt", TypMeasCycle, 0, false},
    {"ToolButtonMesstaktVEKPurge", TypMeasCycle, 1, false},
    {"ToolButtonMesstaktExtern", TypExtTrigger, 0, false},
    {"ToolButtonU10V", 48, 0, true},
    {"ToolButtonU5V", 49, 0, true},
    {"ToolButtonU50mV", 50, 0, true},
    {"ToolButtonI020mA", 51, 0, true},
    {"ToolButtonI420mA", 52, 0, true},
    {"ToolButtonPt100", TypPt100, 0, true},
    {"ToolButtonNTC6k", TypNTC, 0, true},
    {"ToolButtonLF", 56, 0, true},
    {"ToolButtonZelAnalog", TypIOCard, 1, true},
    {"ToolButtonZelAnalogGalv", TypIOCard, 3, true},
    {"ToolButtonUSupply", TypSupplyVoltage, 0, true},
    {"ToolButtonKXIntTemp", TypSupplyVoltage, 1, true},
    {"ToolButtonKXUSDI12", TypSupplyVoltage, 2, true},
    {"ToolButtonMonitoringOutI420mA", TypIOCard, 4, true},
    {"ToolButtonStatus", 83, 0, true},
    {"ToolButtonImpulseingang", TypPulseInput, 0, true},
    {"ToolButtonFrequenz", 82, 0, true},
    {"ToolButtonMonitoringOutSwitch", TypSwitchingOutput, 1, true},
    {"ToolButtonMonitoringOutStatus", TypIOCard, 4, true},
    {"ToolButtonZavProt", 96, 0, true},
    {"ToolButtonFendralPWS", 112, 0, true},
    {"ToolButtonMirevo", 97, 0, true},
    {"ToolButtonSDIMaster", 99, 0, true},
    {"ToolButtonZAVSDIRS485Master", 99, 1, true},
    {"ToolButtonSPIIn", 100, 0, true},
    {"ToolButtonZelSerialRS232", TypIOCard, 2, true},
    {"ToolButtonZelBaroRS485", TypIOCard, 8, true},
    {"ToolButtonSsModbus", 102, 0, true},
    {"ToolButtonDravexVSensor", 98, 0, true},
    {"ToolButtonDravexQCalc", 166, 0, false},
    {"ToolButtonDravexQCalcISO", 177, 0, false},
    {"ToolButtonDravexFilterLimit", 168, 0, false},
    {"ToolButtonSkalierungaxb", TypScaleAXB, 0, false},
    {"ToolButtonSkalierung2Pkt", TypScale2Point, 0, false},
    {"ToolButtonLinTabelle", 160, 0, false},
    {"ToolButtonMittelung", TypMean, 0, false},
    {"ToolButtonSumme", TypTotal, 0, false},
    {"ToolButtonArithmetik4", 167, 0, false},
    {"ToolButtonSpeicherDelta", TypStoreDelta, 0, false},
    {"ToolButtonLimitWert", 169, 0, false},
    {"ToolButtonFilter", 174, 0, false},
    {"ToolButtonTendenz", 175, 0, false},
    {"ToolButtonTerminwerte", 176, 0, false},
    {"ToolButtonExtrema", TypExtrema, 0, false},
    {"ToolButtonMittelWind", TypWindMean, 0, false},
    {"ToolButtonTaupunkt", 173, 0, false},
    {"ToolButtonLimitStatus", 170, 0, false},
    {"ToolButtonSpeichern", TypStore, 0, false},
    {"ToolButtonOutMomWert", TypInstantValue, 0, false},
    {"ToolButtonOutI420mA", 129, 0, false},
    {"ToolButtonOutSwitch", TypSwitchingOutput, 0, false},
    {"ToolButtonOutStatus", TypIOCard, 4, false},
    {"ToolButtonOutSPI", 131, 0, false},
    {"ToolButtonOutIPforward", 132, 0, false},
    {"ToolButtonVirtKlemme", TypVirtualTerminal, 0, false},
    {"ToolButtonSsVirtual", TypVirtualSensor, 0, true},
    {"ToolButtonSsManualIn", TypManualSensor, 0, true},
    {"ToolButtonSsAnemo2DThies", 113, 0, false},
    {"ToolButtonSsSerialRDI", 114, 0, false},
    {"ToolButtonSsUNIGATE", 115, 0, true},
    {"ToolButtonSsIPextern", TypIPSensorExternal, 0, true},
    {"ToolButtonFendralPWSSpectrum", 117, 0, true},
    {"ToolButtonSsGSMSQRSSI", 57, 0, true},
    {"ToolButtonSsIntConst", 147, 0, true},
};

// Searches ButtonBlocks linearly and returns the first row whose name matches. An unknown name
// gives nullptr, which makes dropKind report typ -1 and CreateBlockForDrop return nothing.
const ButtonBlock* buttonBlock(const QByteArray& name)
{
    for (const ButtonBlock& b : ButtonBlocks)
        if (name == b.name)
            return &b;
    return nullptr;
}

// Gives -1 for a null node or a node without a block. Callers can then compare the types of
// possibly missing nodes without checking for null first.
int typOf(const TTreeNode* n)
{
    return n && n->Data() ? n->Data()->TypNr : -1;
}

bool isModuleTyp(int typ)
{
    return typ >= ModuleMinTyp && typ <= ModuleMaxTyp;
}

// True for a channel or any module, from TypChannel up to 223. Most drops of modules accept only
// targets in this range.
bool isChannelOrModuleTyp(int typ)
{
    return typ >= TypChannel && typ <= ModuleMaxTyp;
}

bool isStationPartTyp(int typ)
{
    return typ < StationMaxTyp || typ > ModuleMaxTyp;
}

// The measurement cycle and the external trigger are the two cycle kinds. ChannelAllowsInsert lets
// a channel hold only one of them, and FindInsertPosition always puts a cycle at row 0.
bool isCycleTyp(int typ)
{
    return typ == TypMeasCycle || typ == TypExtTrigger;
}

// True only when the node has a block and IsSensorFuncTyp counts that block as a sensor. Null
// nodes and empty nodes give false.
bool isSensorNode(const TTreeNode* n)
{
    return n && n->Data() && IsSensorFuncTyp(n->Data()->TypNr, n->Data(), 0);
}

// The channel of a node: itself, or the nearest channel before it.
TTreeNode* channelOf(TTreeNode* n)
{
    // GetPrev walks backward in tree order, through earlier siblings and up to the parent. A
    // module therefore reaches its channel, and a channel returns itself. If no channel lies
    // before the node, the result is nullptr.
    while (n && typOf(n) != TypChannel)
        n = n->GetPrev();
    return n;
}

// Inserts a node right after x among its siblings.
TTreeNode* insertAfter(TTreeNodes& nodes, TTreeNode* x, std::unique_ptr<TFuncObj> block)
{
    // The caption is read before the block is moved into the tree. A null block gives an empty
    // caption.
    const QByteArray text = block ? block->TypText : QByteArray();
    // Uses x's parent and row, so x must be a node that is already in the tree.
    return nodes.InsertAt(x->Parent(), x->Index() + 1, text, std::move(block));
}

// DeviceType28Flag devices allow 120 channels and all others allow 30. channelLimitAllows compares
// both the channel count and the STORE count with this value.
int channelLimit()
{
    return DeviceType28Flag ? 120 : 30;
}

bool isTemplateList(const QObject* o)
{
    // Counts as the template list only while a template object exists, so callers that pass this
    // test may dereference TemplateFuncObj.
    return o && TemplateFuncObj && o->objectName() == QLatin1String("ListBoxTemplate");
}

// Raw templates of the IP part: transmissions, connections, servers,
// communication devices, maintenance windows, external IP devices.
bool isRawStationModule(int sysType)
{
    // FuncTreeDragDrop sends templates of these system types to dropRawStationTemplate, which adds
    // them through the matching list node rather than into a channel.
    for (int t : {TypIPTransmission, TypIPConnection, TypIPServer, TypIPDevice, TypMaintenanceWindow,
                  TypExternalIPDevice})
        if (sysType == t)
            return true;
    return false;
}

// The block of a type number: a core block, or what the factory makes of it.
std::unique_ptr<TFuncObj> createByTyp(int typ)
{
    // The core factory gets the first chance. The general factory is tried only when the core one
    // returns nothing, and it is called with fixed extra arguments false and 0.
    if (std::unique_ptr<TFuncObj> b = CreateCoreFuncObj(typ))
        return b;
    return CreateFuncObj(typ, false, 0);
}

// The blocks below the IP family's list nodes that the lists delete
// (the interfaces cannot be deleted).
bool isIPEntryTyp(int typ)
{
    for (int t : {6, 8, 10, 12, 14, 224, 225, 227, 228, 230, 231, 232, 233})
        if (typ == t)
            return true;
    return false;
}

// A copy of a node's block, without its page.
std::unique_ptr<TFuncObj> cloneOf(TTreeNode* n)
{
    // Clone fills the block's CloneObj. Moving it out leaves CloneObj empty for the next call. The
    // node and its block must not be null.
    n->Data()->Clone();
    std::unique_ptr<TFuncObj> block = std::move(n->Data()->CloneObj);
    // Clearing Frame keeps the copy from sharing the source block's page.
    block->Frame = nullptr;
    return block;
}

} // namespace

// Channel numbers are four-digit strings. A four-character proposal whose last digit is 0 to 8 is
// tried with that digit raised by one, so "0003" proposes "0004". Any other proposal falls back to
// "0001". When no channel exists, the proposal is returned unchecked.
QByteArray NextFreeChannelNr(const QByteArray& proposal)
{
    QByteArray result = "0001";
    QByteArray prop = proposal;
    if (prop.size() == 4 && prop[3] >= '0' && prop[3] <= '8') {
        prop[3] = char(prop[3] + 1);
        result = prop;
    }
    QList<QByteArray> used;
    // Channels are top-level nodes beside the station block.
    for (TTreeNode* n = FuncTreeItems ? FuncTreeItems->GetFirstNode() : nullptr; n; n = n->GetNext())
        if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()); k && k->TypNr == TypChannel)
            used.append(k->Nr);
    if (used.isEmpty())
        return result;
    // A proposal that is already taken is dropped. For example, proposing "0003" when "0004"
    // exists leads to the scan below, which returns the lowest free number from "0001" upward.
    if (!prop.isEmpty() && used.contains(result))
        prop.clear();
    if (prop.isEmpty()) {
        // The scan covers "0001" to "9999". If every number is taken, it ends with the proposal.
        for (int i = 1; i <= 9999; ++i) {
            const QByteArray nr = QByteArray::number(i).rightJustified(4, '0');
            if (!used.contains(nr))
                return nr;
        }
    }
    return result;
}

// Raises a trailing number by one: "Channel 3" becomes "Channel 4", and "Channel 19" becomes
// "Channel 20". A name ending in a letter gets "0" appended, and an empty name yields "0".
QByteArray IncrementNameSuffix(const QByteArray& name)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    QByteArray s = name;
    if (s.isEmpty())
        return "0";
    const int last = s.size() - 1;
    const char c = s[last];
    if (c >= '0' && c <= '8') {
        s[last] = char(c + 1);
        return s;
    }
    // A last character that is not a digit, or a lone "9", gets a "0" appended, so "A" becomes
    // "A0" and "9" becomes "90".
    if (c != '9' || s.size() == 1)
        return s + "0";
    const char b = s[last - 1];
    if (b >= '0' && b <= '8') {
        s[last] = '0';
        s[last - 1] = char(b + 1);
        return s;
    }
    if (digit(b)) // "99"
        return s + "0";
    // Only a single 9 after a non-digit reaches this point. That 9 becomes "10", so "Channel 9"
    // becomes "Channel 10".
    s[last] = '1';
    return s + "0";
}

namespace {

// Hands one kind of event of a widget to the window before the widget
// sees it; the handler's result keeps it from the widget.
class TEventHook : public QObject
{
public:
    // The hook is parented to the given object, so Qt deletes it together with that object.
    TEventHook(QObject* parent, QEvent::Type type, std::function<bool(QEvent*)> handler)
        : QObject(parent), type_(type), handler_(std::move(handler))
    {
    }
    // An event is withheld from the watched object only when it has the hooked type and the
    // handler returns true. Every other event passes through unchanged.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == type_ && handler_(event); }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handler_;
};

// The two long tool pages and their first buttons, whose width is one scroll step.
struct ScrollerPage
{
    const char* page;
    const char* firstButton;
};
constexpr ScrollerPage ScrollerPages[] = {{"TabSheetAnalog", "ToolButtonU10V"},
                                          {"TabSheetVerarbeitung", "ToolButtonSkalierungaxb"}};

} // namespace

// On the two long tool pages, a scroll step is the width of the first tool button, signed by the
// direction of delta. A width of 40 and a delta of -120 give -40, and a delta of 0 gives 0. For
// any other page, delta is returned unchanged.
int TFrmLPBase::PageScrollerScroll(const char* page, int delta)
{
    for (const ScrollerPage& p : ScrollerPages) {
        if (qstrcmp(p.page, page) != 0)
            continue;
        auto* button = Ctl<QToolButton>(p.firstButton);
        // A hidden button may not have a laid-out width yet, so its size hint stands in.
        const int width = button->isVisible() ? button->width() : button->sizeHint().width();
        return delta < 0 ? -width : (delta > 0 ? width : 0);
    }
    return delta;
}

// When a long tool page becomes current, it is scrolled back to the start and given a single step
// of one button width, so keyboard and arrow scrolling also move by whole buttons.
void TFrmLPBase::PageControlFunctionsChange()
{
    QWidget* page = PageControlFunctions->currentWidget();
    for (const ScrollerPage& p : ScrollerPages) {
        if (auto* area = qobject_cast<QScrollArea*>(page);
            area && area->objectName() == QLatin1String(p.page)) {
            area->horizontalScrollBar()->setValue(0);
            area->horizontalScrollBar()->setSingleStep(PageScrollerScroll(p.page, 1));
        }
    }
}

// The wheel hook sits on each long page's viewport. It turns every wheel turn, vertical or
// horizontal, into horizontal scrolling by one button width.
void TFrmLPBase::setUpToolPageScrollers()
{
    connect(PageControlFunctions, &QTabWidget::currentChanged, this,
            [this] { PageControlFunctionsChange(); });
    for (const ScrollerPage& p : ScrollerPages) {
        auto* area = Ctl<QScrollArea>(p.page);
        const char* name = p.page;
        area->viewport()->installEventFilter(
            new TEventHook(area, QEvent::Wheel, [this, area, name](QEvent* e) {
                const QPoint d = static_cast<QWheelEvent*>(e)->angleDelta();
                // Horizontal wheel motion wins over vertical. The sign is flipped so that turning
                // the wheel up, with y = 120, gives delta -120 and scrolls left by one button.
                const int delta = d.x() != 0 ? -d.x() : -d.y();
                QScrollBar* bar = area->horizontalScrollBar();
                bar->setValue(bar->value() + PageScrollerScroll(name, delta));
                // Returning true consumes the wheel event, so the scroll area does not also scroll
                // it the default way.
                return true;
            }));
    }
}

// Connects the tree model's drop callbacks, the press hook that decides whether the selected node
// may be dragged, and the tool buttons that start drags. Tree dragging starts disabled, and each
// press turns it on or off again.
void TFrmLPBase::setUpTreeEditing()
{
    setUpToolPageScrollers();
    FuncTree->setDragDropMode(QAbstractItemView::DragDrop);
    FuncTree->setDragDropOverwriteMode(true);
    FuncTree->setDefaultDropAction(Qt::CopyAction);
    FuncTree->setDropIndicatorShown(true);
    FuncTree->setDragEnabled(false);
    // Drag data carries only an object name. This lambda maps that name back to the tree itself or
    // to the window child of that name, and gives nullptr for unknown names.
    auto sourceNamed = [this](const QByteArray& name) -> QObject* {
        if (name == FuncTree->objectName().toLatin1())
            return FuncTree;
        return findChild<QObject*>(QString::fromLatin1(name));
    };
    FuncTreeModel->CanDrop = [this, sourceNamed](const QByteArray& source, TTreeNode* target) {
        // The target must be stored before DragAcceptable runs, because DragAcceptable and
        // FuncTreeDragDrop read it from FuncTreeDropTarget and not from a parameter.
        FuncTreeDropTarget = target;
        return DragAcceptable(sourceNamed(source));
    };
    FuncTreeModel->Drop = [this, sourceNamed](const QByteArray& source, TTreeNode* target) {
        FuncTreeDropTarget = target;
        FuncTreeDragDrop(FuncTree, sourceNamed(source));
    };
    // Only a press on the node already selected drags it.
    FuncTree->viewport()->installEventFilter(
        new TEventHook(FuncTree, QEvent::MouseButtonPress, [this](QEvent* event) {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint pos = e->position().toPoint();
            const QModelIndex i = FuncTree->indexAt(pos);
            // A press on the branch sign opens or closes the node and never drags.
            if (i.isValid() && FuncTreeModel->hasChildren(i) && pos.x() < FuncTree->visualRect(i).left())
                ExpandingCollapsing = true;
            FuncTree->setDragEnabled(
                FuncTreeMouseDown(e->button(), e->modifiers(), FuncTreeModel->nodeOf(i)));
            // Returning false lets the tree handle the press normally, so selection and expansion
            // still work.
            return false;
        }));
    // Pressing a tool button starts its drag.
    for (QToolButton* button : PageControlFunctions->findChildren<QToolButton*>()) {
        if (!button->objectName().startsWith(QLatin1String("ToolButton")))
            continue;
        // The drag starts on press, not after mouse movement, and the drag data holds the button's
        // object name under the model's source MIME type.
        connect(button, &QToolButton::pressed, this, [button] {
            auto* drag = new QDrag(button);
            auto* data = new QMimeData;
            data->setData(QString::fromLatin1(TFuncTreeModel::DragSourceMime),
                          button->objectName().toLatin1());
            drag->setMimeData(data);
            // exec runs the drag until it ends. The drop itself is handled through the model's
            // Drop callback.
            drag->exec(Qt::CopyAction);
        });
    }
}

// Returns whether the tree may start a drag. That is the case only for a left press, not on a
// branch sign, on the node that was already selected. The modifiers are kept only in that case, so
// dropModule sees Shift only for a real drag.
bool TFrmLPBase::FuncTreeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, TTreeNode* nodeAt)
{
    // Reset first so that every refused press leaves no modifiers from an earlier press.
    ButShiftAtMouseDown = {};
    if (button != Qt::LeftButton)
        return false;
    if (ExpandingCollapsing) {
        ExpandingCollapsing = false;
        return false;
    }
    if (!nodeAt || nodeAt != FuncTreeNodes.Selected())
        return false;
    ButShiftAtMouseDown = shift;
    return true;
}

// Decides whether a drop is allowed, from the kind of source and the target in FuncTreeDropTarget.
// A missing target or source, or any other kind of source, refuses.
bool TFrmLPBase::DragAcceptable(QObject* source) const
{
    TTreeNode* target = FuncTreeDropTarget;
    if (!target || !source)
        return false;
    const int t = typOf(target);
    if (source == FuncTree) {
        TTreeNode* sel = FuncTreeNodes.Selected();
        if (!sel || sel == target)
            return false;
        // An expanded channel can be copied anywhere. A collapsed one is refused, since it is
        // neither a module nor expanded.
        if (typOf(sel) == TypChannel && sel->Expanded())
            return true;
        // A module may be dropped only onto a channel or onto another module.
        return isModuleTyp(typOf(sel)) && isChannelOrModuleTyp(t);
    }
    if (auto* button = qobject_cast<QToolButton*>(source)) {
        // The new-channel button is accepted on any target. dropChannel then places the new
        // channel according to where it lands.
        if (button->objectName() == "ToolButtonKanalNeu")
            return true;
        return isChannelOrModuleTyp(t);
    }
    if (isTemplateList(source)) {
        const TTemplateFunc* tf = TemplateFuncObj;
        if (!tf || !tf->IsTemplate)
            return false;
        if (tf->IsChannel)
            return true;
        if (tf->IsSingleModule)
            return tf->SysModuleType == 0 ? isChannelOrModuleTyp(t) : isStationPartTyp(t);
    }
    return false;
}

// Runs the acceptance check again, then creates the blocks through one of three paths: channels,
// IP-list entries, or single modules. Afterwards it selects the created node and tells the diagram
// about it.
void TFrmLPBase::FuncTreeDragDrop(QObject* sender, QObject* source)
{
    if (!DragAcceptable(source))
        return;
    TTreeNode* target = FuncTreeDropTarget;
    const bool fromTemplate = isTemplateList(source);
    // Copying a channel from the tree, the new-channel button, and a channel template all take the
    // channel path.
    const bool channelPath =
        (source == FuncTree && typOf(FuncTreeNodes.Selected()) == TypChannel) ||
        (qobject_cast<QToolButton*>(source) && source->objectName() == "ToolButtonKanalNeu") ||
        (fromTemplate && TemplateFuncObj->IsChannel);
    TTreeNode* created = nullptr;
    if (channelPath)
        created = dropChannel(sender, source, target); // tells the diagram of every node itself
    else if (fromTemplate && isRawStationModule(TemplateFuncObj->SysModuleType))
        created = dropRawStationTemplate();
    else
        created = dropModule(sender, source, target);
    // Marked as changed even when nothing was created, because a refused sensor drop may still
    // have replaced a block in ChannelAllowsInsert.
    BrixConfigChanged = true;
    if (!created)
        return;
    FuncTreeNodes.SetSelected(created);
    if (fromTemplate)
        templateVersionWarning();
    // dropChannel has already added each of its nodes to the diagram, so only the other two paths
    // are added here.
    if (!channelPath)
        diagramAdd(sender, created);
}

void TFrmLPBase::templateVersionWarning()
{
    // Warns when the template claims neither version 1 nor version 2.
    if (TemplateFuncObj && !TemplateFuncObj->IsVersion1 && !TemplateFuncObj->IsVersion2)
        DialogService().ShowMessage("The template version is newer than 2.0.\r\n"
                                    "Please check the parameters for correctness and completeness.");
}

void TFrmLPBase::diagramAdd(QObject* sender, TTreeNode* node)
{
    // A drop made through the diagram form is not reported back to that form.
    if (!FlowDiagramForm || sender == FlowDiagramForm)
        return;
    FlowDiagramForm->AddModule(node);
    FlowDiagramForm->update();
}

// The diagram must be told while the block still exists, so callers call this before deleting or
// replacing the block.
void TFrmLPBase::diagramDelete(TFuncObj* block)
{
    if (FlowDiagramForm && block)
        FlowDiagramForm->DeleteModule(block);
}

// Counts channels and STORE blocks among all nodes after the first one in tree order. Too many
// STORE blocks only warns. Channels at or above the limit refuse with an error, so the 30th
// channel is allowed, and with limit 30 a 31st is refused.
bool TFrmLPBase::channelLimitAllows(bool warnStores)
{
    int channels = 0;
    int stores = 0;
    TTreeNode* root = FuncTreeNodes.GetFirstNode();
    for (TTreeNode* n = root ? root->GetNext() : nullptr; n; n = n->GetNext()) {
        channels += typOf(n) == TypChannel;
        stores += typOf(n) == TypStore;
    }
    const int limit = channelLimit();
    if (warnStores && stores >= limit)
        MessageDlgLang(QString("Max. %1 channels are allowed to STORE !").arg(limit), mtWarning, mbOK, 0);
    if (channels >= limit) {
        MessageDlgLang(QString("Max. %1 channels possible!").arg(limit), mtError, mbOK, 0);
        return false;
    }
    return true;
}

TTreeNode* TFrmLPBase::dropChannel(QObject* sender, QObject* source, TTreeNode* target)
{
    // The STORE warning appears only for this first check. Later checks for the further channels
    // of a template skip it.
    if (!channelLimitAllows(true))
        return nullptr;

    // The channels to insert, each with its modules, built before any node
    // is made: a template channel element that cannot be read leaves no node.
    std::vector<TTemplateBlock> channels;
    const bool fromTemplate = isTemplateList(source);
    if (fromTemplate) {
        // ReadTemplateBlocks creates each element with CreateBlockForDrop and an empty button
        // name, so only the template-key branch there is used.
        channels = ReadTemplateBlocks(*TemplateFuncObj, [this](int32_t type, int32_t type2) {
            return CreateBlockForDrop({}, type, type2);
        });
    } else if (source == FuncTree) {
        TTreeNode* copied = FuncTreeNodes.Selected();
        TTemplateBlock c;
        c.Obj = cloneOf(copied);
        auto* kanal = dynamic_cast<TKanalFunc*>(c.Obj.get());
        if (kanal) {
            // A channel wrapped by the extended page copies as its channel
            // block, so the copy itself holds the source's number and name.
            const QByteArray name = kanal->Name;
            kanal->Nr = NextFreeChannelNr(kanal->Nr);
            // Names longer than 34 characters are replaced by the language text and the new
            // number.
            if (name.size() > 34)
                kanal->Name = ToAnsi(LangText(5722)) + " " + kanal->Nr;
            else if (!name.isEmpty() && name.back() >= '0' && name.back() <= '9')
                kanal->Name = IncrementNameSuffix(name);
            else
                kanal->Name = name + " " + kanal->Nr;
        }
        // Only the modules that have a block are copied, in their sibling order.
        for (TTreeNode* m = copied->getFirstChild(); m; m = m->getNextSibling())
            if (m->Data())
                c.Modules.push_back(cloneOf(m));
        channels.push_back(std::move(c));
    } else {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = NextFreeChannelNr({});
        // The default channel name gets the new number appended, for example " 0001".
        k->Name = k->Name + " " + k->Nr;
        TTemplateBlock c;
        c.Obj = std::move(k);
        channels.push_back(std::move(c));
    }

    // Where the first new channel goes; the next ones follow it.
    TTreeNode* before = nullptr; // insert before this node
    TTreeNode* after = nullptr;  // or right after this one
    TTreeNode* appendParent = nullptr;
    // On a station-part target, the channels go before the first channel after the target. If no
    // channel follows, they are appended under the parent of the last node in tree order.
    if (isStationPartTyp(typOf(target))) {
        TTreeNode* n = target->GetNext();
        while (n && typOf(n) != TypChannel)
            n = n->GetNext();
        before = n;
        if (!before) {
            TTreeNode* last = FuncTreeNodes.GetFirstNode();
            while (last && last->GetNext())
                last = last->GetNext();
            appendParent = last ? last->Parent() : nullptr;
        }
    } else {
        // On a channel or module target, the new channel goes right after the target's channel and
        // its modules.
        after = channelOf(target);
    }

    TTreeNode* last = nullptr;
    TTreeNode* channel = nullptr;
    for (TTemplateBlock& c : channels) {
        // Every further channel of a template counts against the limit too.
        if (channel && !channelLimitAllows(false))
            break;
        // The caption is read before c.Obj is moved into the tree.
        const QByteArray text = c.Obj->TypText;
        // Every channel after the first goes right after the previous new channel, so the channels
        // keep the template's order.
        if (channel)
            channel = insertAfter(FuncTreeNodes, channel, std::move(c.Obj));
        else if (before)
            channel = FuncTreeNodes.InsertObject(before, text, std::move(c.Obj));
        else if (after)
            channel = insertAfter(FuncTreeNodes, after, std::move(c.Obj));
        else
            channel = FuncTreeNodes.AddChildObject(appendParent, text, std::move(c.Obj));
        diagramAdd(sender, channel);
        FuncTreeNodes.SetSelected(channel);
        last = channel;
        for (std::unique_ptr<TFuncObj>& m : c.Modules) {
            const QByteArray mText = m->TypText;
            // Modules are appended as children, in the order they were read or copied.
            last = FuncTreeNodes.AddChildObject(channel, mText, std::move(m));
            diagramAdd(sender, last);
            FuncTreeNodes.SetSelected(last);
            if (fromTemplate)
                templateVersionWarning();
        }
    }
    // A template leaves its last block selected; a new or copied channel itself.
    return fromTemplate ? last : channel;
}

// Builds the block for a tool button or, when button is empty, for a template key pair. It returns
// nullptr for unknown buttons and unhandled keys, and the drop then creates nothing.
std::unique_ptr<TFuncObj> TFrmLPBase::CreateBlockForDrop(const QByteArray& button, int moduleType,
                                                         int moduleType2) const
{
    if (!button.isEmpty()) {
        const ButtonBlock* b = buttonBlock(button);
        if (!b)
            return nullptr;
        // CreateDropButtonBlock gets the first chance on every known button. The table's typ and
        // ext are used only when it returns nothing.
        if (std::unique_ptr<TFuncObj> own = CreateDropButtonBlock(button))
            return own;
        if (b->typ == TypMeasCycle)
            return TMesstaktFunc::CreateExt(b->ext);
        // 48 of the U 0-10V button is the analog input, not the supply voltage.
        if (b->typ == TypSupplyVoltage && button != "ToolButtonU10V")
            return TSsUSupplyFunc::CreateExt(b->ext);
        if (b->typ == TypSDIMaster)
            return CreateSDIMasterFunc(b->ext);
        // The I 4-20 mA output is an output card on the Korvo loggers.
        if (button == "ToolButtonOutI420mA" && DeviceType28Flag)
            return createByTyp(TypIOCard);
        return createByTyp(b->typ);
    }
    // Template keys.
    switch (moduleType) {
    case TypChannel:
        return std::make_unique<TKanalFunc>();
    case TypSupplyVoltage:
    // Type 54 takes the supply-voltage path with mode 0. As the comment notes, ReadTemplate sets
    // the real mode later.
    case 54:
        return TSsUSupplyFunc::CreateExt(0); // its ReadTemplate restores the mode
    case TypMeasCycle:
        return TMesstaktFunc::CreateExt(0);
    case TypSDIMaster:
        // The template key's values 1 and 2 map to SDI master modes 0 and 1. Other values create
        // nothing.
        if (moduleType2 == 1 || moduleType2 == 2)
            return CreateSDIMasterFunc(moduleType2 - 1);
        return nullptr;
    case TypIOCard: {
        // Key 4 with the module name AnalogCurrentOutput is the current output. Key 4 with any
        // other name is the status output.
        const bool current =
            moduleType2 == 4 && TemplateFuncObj && TemplateFuncObj->ModuleTypeName == "AnalogCurrentOutput";
        if (current && !DeviceType28Flag)
            return createByTyp(129);
        // The card is made as its tool button makes it; the template then sets its fields.
        const char* cardButton = moduleType2 == 1   ? "ToolButtonZelAnalog"
                                 : moduleType2 == 3 ? "ToolButtonZelAnalogGalv"
                                 : moduleType2 == 2 ? "ToolButtonZelSerialRS232"
                                 : moduleType2 == 8 ? "ToolButtonZelBaroRS485"
                                 : current          ? "ToolButtonOutI420mA"
                                 : moduleType2 == 4 ? "ToolButtonOutStatus"
                                                    : nullptr;
        if (!cardButton)
            return nullptr;
        if (std::unique_ptr<TFuncObj> card = CreateDropButtonBlock(cardButton))
            return card;
        // Falls back to the factory's card when the button creator returns nothing.
        return createByTyp(TypIOCard);
    }
    default:
        break;
    }
    // Template keys outside the switch create a block only when they are in this list. Any other
    // key returns nullptr, and dropModule then inserts nothing.
    static const int byTyp[] = {33,  83,  81,  112, 117, 97,  98,  166, 177, 102, 116, 115, 57,
                                147, 161, 162, 160, 163, 164, 165, 169, 170, 171, 172, 173, 174,
                                175, 176, 167, 168, 128, 17,  132, 144, 145, 146, 130};
    if (std::find(std::begin(byTyp), std::end(byTyp), moduleType) != std::end(byTyp))
        return createByTyp(moduleType);
    return nullptr;
}

std::unique_ptr<TFuncObj> TFrmLPBase::createDropped(const TDropKind& k) const
{
    std::unique_ptr<TFuncObj> block = CreateBlockForDrop(k.button, k.typ, k.typ2);
    // Only template drops call ReadTemplate, so template values overwrite the defaults the block
    // was created with.
    if (block && k.fromTemplate)
        block->ReadTemplate();
    return block;
}

// Describes what is being dropped: its type, whether it is a sensor, whether a channel may hold
// only one, and which placement rule FindInsertPosition applies.
TFrmLPBase::TDropKind TFrmLPBase::dropKind(QObject* source) const
{
    TDropKind k;
    k.fromTree = source == FuncTree;
    k.fromTemplate = isTemplateList(source);
    if (k.fromTree) {
        TTreeNode* dragged = FuncTreeNodes.Selected();
        k.typ = typOf(dragged);
        k.sensor = IsSensorFuncTyp(k.typ, dragged ? dragged->Data() : nullptr, 0);
    } else if (k.fromTemplate) {
        TTemplateFunc& t = *TemplateFuncObj;
        // Reads the template's module values and writes the parsed type numbers back into
        // TemplateFuncObj, so later readers of the template see them.
        t.GetModuleValueAndAttributes();
        int32_t type2 = 0;
        t.ModuleType = TemplateModuleTypeByName(t.ModuleTypeName, type2);
        t.ModuleType2 = type2;
        k.typ = t.ModuleType;
        k.typ2 = type2;
        // An unknown module name gives a negative type, which is not tested as a sensor.
        // dropModule then stops on typ < 0.
        k.sensor = k.typ >= 0 && IsSensorFuncTyp(k.typ, nullptr, type2);
    } else {
        k.button = source->objectName().toLatin1();
        const ButtonBlock* b = buttonBlock(k.button);
        // An unknown button name gives typ -1, so dropModule creates nothing.
        k.typ = b ? b->typ : -1;
        k.sensor = b && b->sensor;
    }
    // Instant values, STORE and both cycle kinds are unique per channel. k.unique holds the type,
    // or 0 when the block is not unique.
    const bool unique = k.typ == TypInstantValue || k.typ == TypStore || isCycleTyp(k.typ);
    k.unique = unique ? k.typ : 0;
    // Placement: the unique blocks, outputs that sit after the cycle, sensors.
    if (k.button == "ToolButtonOutSwitch" || (k.button.isEmpty() && k.typ == TypSwitchingOutput))
        k.place = TypSwitchingOutput;
    else if (k.button == "ToolButtonOutStatus" || (k.button.isEmpty() && k.typ == TypIOCard))
        k.place = TypIOCard;
    else if (k.unique)
        k.place = k.unique;
    else if (k.sensor)
        k.place = k.button.isEmpty() ? k.typ : TypSupplyVoltage;
    return k;
}

// Decides whether the drop may add a node to the target's channel. A missing or empty channel
// always allows it. A refusal selects the conflicting node, and a confirmed sensor drop replaces
// that sensor's block in place.
bool TFrmLPBase::ChannelAllowsInsert(QObject* sender, const TDropKind& k, TTreeNode* target)
{
    TTreeNode* channel = channelOf(target);
    if (!channel || !channel->HasChildren())
        return true;
    if (k.unique) {
        for (TTreeNode* c = channel->getFirstChild(); c; c = c->getNextSibling()) {
            // A second block of the same unique type is refused silently, with the existing one
            // selected.
            if (typOf(c) == k.unique) {
                FuncTreeNodes.SetSelected(c);
                return false;
            }
            // A cycle and an external trigger exclude each other, so either kind is refused when
            // the other is present. The message names the kind being dropped.
            if (isCycleTyp(typOf(c)) && isCycleTyp(k.unique)) {
                FuncTreeNodes.SetSelected(c);
                MessageDlgLang(LangTextSubst1(5036, LangText(k.unique == TypExtTrigger ? 5731 : 5733)),
                               mtInformation, mbOK, 0);
                return false;
            }
        }
    }
    if (k.sensor) {
        TTreeNode* existing = nullptr;
        for (TTreeNode* c = channel->getFirstChild(); c && !existing; c = c->getNextSibling())
            if (isSensorNode(c))
                existing = c;
        if (existing) {
            FuncTreeNodes.SetSelected(existing);
            // A sensor dragged from the tree is refused without a question. A sensor from a button
            // or template asks whether to replace the one already there.
            if (!k.fromTree && MessageDlgLang(LangText(6920) + " " + LangText(6921), mtConfirmation,
                                              mbYes | mbNo, 0) == mrYes) {
                FuncTreeNodes.SetSelected(existing->GetPrev());
                // The node keeps its place in the channel and only its caption and block change.
                // The diagram drops the old block before the new one is added.
                if (std::unique_ptr<TFuncObj> block = createDropped(k)) {
                    diagramDelete(existing->Data());
                    existing->SetText(block->TypText);
                    existing->SetData(std::move(block));
                    diagramAdd(sender, existing);
                }
                FuncTreeNodes.SetSelected(existing);
                BrixConfigChanged = true;
            }
            // The channel is left with one sensor either way, so no new node is inserted.
            return false;
        }
    }
    return true;
}

// Inserts a single module into the target's channel at the row FindInsertPosition chooses. A tree
// source is copied, or moved when Shift was held at the press.
TTreeNode* TFrmLPBase::dropModule(QObject* sender, QObject* source, TTreeNode* target)
{
    const TDropKind k = dropKind(source);
    if (k.typ < 0)
        return nullptr; // a button or template element that creates nothing
    TTreeNode* dragged = k.fromTree ? FuncTreeNodes.Selected() : nullptr;

    TTreeNode* channel = typOf(target) == TypChannel ? target : channelOf(target);
    if (!channel)
        return nullptr; // a station-part template of a kind no list takes
    // On a channel target, the first child is the reference. An empty channel has no reference, so
    // the module is appended without the uniqueness or sensor checks.
    TTreeNode* ref = typOf(target) == TypChannel ? target->getFirstChild() : target;
    int row = channel->Count(); // append by default
    if (ref) {
        if (!ChannelAllowsInsert(sender, k, target))
            return nullptr;
        row = FindInsertPosition(channel, ref, k.place);
    }
    if (typOf(target) == TypChannel)
        target->Expand(false);

    // A tree drag copies the selected node's block without its page.
    std::unique_ptr<TFuncObj> block = k.fromTree ? cloneOf(dragged) : createDropped(k);
    if (!block)
        return nullptr;
    const QByteArray text = block->TypText;
    TTreeNode* node = FuncTreeNodes.InsertAt(channel, row, text, std::move(block));
    // With Shift, the original is deleted after the copy is inserted. The row was computed with
    // the original still present, and the selection moves to the node before it first.
    if (k.fromTree && (ButShiftAtMouseDown & Qt::ShiftModifier)) {
        diagramDelete(dragged->Data());
        FuncTreeNodes.SetSelected(dragged->GetPrev());
        FuncTreeNodes.Delete(dragged);
    }
    return node;
}

// Chooses the row before which the new node goes. Cycles go first, STORE last, and sensors right
// after a cycle, or first when there is none. Outputs go right after a cycle reference. Anything
// else goes before a STORE reference, and otherwise after the reference and any sensor that
// follows it.
int TFrmLPBase::FindInsertPosition(TTreeNode* channel, TTreeNode* ref, int place)
{
    // The row before which the new node goes.
    TTreeNode* first = channel->getFirstChild();
    // Row 0 puts a cycle ahead of every other module.
    if (isCycleTyp(place))
        return 0;
    if (place == TypStore)
        return channel->Count();
    // With [cycle, sensor, ...], a sensor goes to row 1. In a channel without a cycle, it goes to
    // row 0.
    if (place && IsSensorFuncTyp(place, nullptr, 0))
        return isCycleTyp(typOf(first)) ? 1 : 0;
    if ((place == TypIOCard || place == TypSwitchingOutput) && isCycleTyp(typOf(ref)))
        return ref->Index() + 1;
    if (typOf(ref) == TypStore)
        return ref->Index();
    TTreeNode* next = ref->getNextSibling();
    if (!next)
        return channel->Count();
    // With [cycle, sensor, scale] and the cycle as reference, next is the sensor at row 1, so the
    // result is 2, after the sensor. With the scale as reference, there is no next node and the
    // module is appended.
    return isSensorNode(next) ? next->Index() + 1 : next->Index();
}

// Selects the next sibling, or the node before when there is none, so the selection never stays on
// the deleted node. The diagram is told before the tree frees the block.
void TFrmLPBase::DeleteFuncNode(TTreeNode* node)
{
    if (!node)
        return;
    TTreeNode* next = node->getNextSibling();
    FuncTreeNodes.SetSelected(next ? next : node->GetPrev());
    diagramDelete(node->Data());
    FuncTreeNodes.Delete(node);
    if (FlowDiagramForm)
        FlowDiagramForm->update();
    BrixConfigChanged = true;
}

void TFrmLPBase::deleteSelectedWithKey(Qt::KeyboardModifiers shift)
{
    // Del with both Ctrl and Alt held does nothing.
    if ((shift & Qt::ControlModifier) && (shift & Qt::AltModifier))
        return;
    TTreeNode* sel = FuncTreeNodes.Selected();
    const int t = typOf(sel);
    // Modules and empty channels are deleted without a question.
    if (isModuleTyp(t) || (t == TypChannel && !sel->HasChildren())) {
        DeleteFuncNode(sel);
        return;
    }
    // On DeviceType28Flag devices, IP entries are deleted by their list. index counts the nodes
    // between the list node and the entry, so an entry right after the list has index 0.
    if (DeviceType28Flag && isIPEntryTyp(t)) {
        // The list's page deletes an entry by its own rules.
        int index = 0;
        TTreeNode* list = sel->GetPrev();
        for (; list && typOf(list) != TypLister; list = list->GetPrev())
            ++index;
        if (!list)
            return;
        FuncTreeNodes.SetSelected(list);
        if (IPListerHooks)
            IPListerHooks->DeleteEntry(list, index);
        return;
    }
    if (t != TypChannel)
        return;
    // Only in service mode does Ctrl+Del delete this channel and every channel that follows it at
    // the same level.
    const bool allFollowing = ServiceMode && (shift & Qt::ControlModifier);
    const QString question = allFollowing ? QString::fromUtf8("SERVICE MODE: Alle Kanäle ab diesem löschen?")
                                          : LangTextSubst1(5314, "'" + FromAnsi(sel->Text()) + "'");
    if (MessageDlgLang(question, mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    TTreeNode* channel = sel;
    while (channel) {
        // The modules go first, one at a time, each removed from the diagram.
        while (channel->HasChildren())
            DeleteFuncNode(channel->getFirstChild());
        const int index = channel->Index();
        TTreeNode* parent = channel->Parent();
        DeleteFuncNode(channel);
        TTreeNode* now = FuncTreeNodes.Selected();
        // After a delete, the selection moves to the next sibling. The loop goes on only while
        // that sibling is a channel at the same parent and row, which means it has moved into the
        // deleted channel's place.
        if (!allFollowing || typOf(now) != TypChannel || now->Parent() != parent || now->Index() != index)
            break;
        channel = now;
    }
}

// A one-shot step: it selects the pending node once and clears it, so a later call does nothing.
void TFrmLPBase::TimerJumpStep()
{
    if (JumpToNewFuncTreeNode) {
        FuncTreeNodes.SetSelected(JumpToNewFuncTreeNode);
        JumpToNewFuncTreeNode = nullptr;
    }
}

// Clears the stored search node and jump node when they are the given node or lie below it. A null
// node clears both whenever they are set.
void TFrmLPBase::ForgetDeletedNode(TTreeNode* node)
{
    auto within = [node](TTreeNode* n) {
        for (; n; n = n->Parent())
            if (!node || n == node)
                return true;
        return false;
    };
    if (within(FuncTreeSearchSuchNode))
        FuncTreeSearchSuchNode = nullptr;
    if (within(JumpToNewFuncTreeNode))
        JumpToNewFuncTreeNode = nullptr;
}

// Adds an IP-part template through the list node of its system type, searched from the first list
// node up to the first channel. It then loads the new entry's block from the template and returns
// the selected entry node.
TTreeNode* TFrmLPBase::dropRawStationTemplate()
{
    TTemplateFunc& t = *TemplateFuncObj;
    t.GetModuleRawConfigValue();
    const int sysType = t.SysModuleType;
    // The parameter that names the entry.
    const int keyParam = sysType == TypIPServer ? 5 : sysType == TypMaintenanceWindow ? 23 : 2;
    TTreeNode* list = nullptr;
    if (!IPListerHooks)
        return nullptr;
    for (TTreeNode* n = FindFirstNodeOfTyp(TypLister); n && typOf(n) != TypChannel && !list; n = n->GetNext())
        if (n->Data() && IPListerHooks->ListedTyp(n->Data()) == sysType)
            list = n;
    if (!list)
        return nullptr;
    // The list node is selected, and pending events are processed, before the list creates the
    // entry.
    FuncTreeNodes.SetSelected(list);
    QCoreApplication::processEvents();
    JumpToNewFuncTreeNode = IPListerHooks->NewByTemplate(list, t.RdParamRaw(keyParam).toString());
    if (!JumpToNewFuncTreeNode)
        return nullptr;
    // The jump step selects the new entry, so that its page is the current one.
    QCoreApplication::processEvents();
    TimerJumpStep();
    TFuncObj* block = CurrentFuncObj;
    if (!block)
        return nullptr;
    // A stand-in keeps records only as the configuration reader hands them
    // over; fed from a template it would keep stale ones.
    if (!dynamic_cast<TPlaceholderFunc*>(block))
        ReadTemplateRawParams(t, *block, keyParam);
    // ReadTemplate runs for every block, including placeholders. The two display calls then
    // refresh the page from the block's new values.
    block->ReadTemplate();
    block->DispParams();
    block->ReDispParams();
    // FuncTreeDragDrop selects this node again and adds it to the diagram.
    return FuncTreeNodes.Selected();
}
