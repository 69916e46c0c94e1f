// Editing the function tree: drops of tool buttons and tree nodes, the
// insert rules of a channel, and deleting nodes with Del.
#include "app/FrmLPBase.h"
#include "app/MainHelpers.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"

#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

constexpr int TypInstantValue = 17;
constexpr int StationMaxTyp = 16; // below: the station part (so are 224 and above)
constexpr int ModuleMinTyp = 17;
constexpr int ModuleMaxTyp = 223;

struct ButtonBlock
{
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

const ButtonBlock* buttonBlock(const QByteArray& name)
{
    for (const ButtonBlock& b : ButtonBlocks)
        if (name == b.name)
            return &b;
    return nullptr;
}

int typOf(const TTreeNode* n)
{
    return n && n->Data() ? n->Data()->TypNr : -1;
}

bool isModuleTyp(int typ)
{
    return typ >= ModuleMinTyp && typ <= ModuleMaxTyp;
}

bool isChannelOrModuleTyp(int typ)
{
    return typ >= TypChannel && typ <= ModuleMaxTyp;
}

bool isStationPartTyp(int typ)
{
    return typ < StationMaxTyp || typ > ModuleMaxTyp;
}

bool isCycleTyp(int typ)
{
    return typ == TypMeasCycle || typ == TypExtTrigger;
}

bool isSensorNode(const TTreeNode* n)
{
    return n && n->Data() && IsSensorFuncTyp(n->Data()->TypNr, n->Data(), 0);
}

// The channel of a node: itself, or the nearest channel before it.
TTreeNode* channelOf(TTreeNode* n)
{
    while (n && typOf(n) != TypChannel)
        n = n->GetPrev();
    return n;
}

// Inserts a node right after x among its siblings.
TTreeNode* insertAfter(TTreeNodes& nodes, TTreeNode* x, std::unique_ptr<TFuncObj> block)
{
    const QByteArray text = block ? block->TypText : QByteArray();
    return nodes.InsertAt(x->Parent(), x->Index() + 1, text, std::move(block));
}

int channelLimit()
{
    return DeviceType28Flag ? 120 : 30;
}

} // namespace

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
    if (!prop.isEmpty() && used.contains(result))
        prop.clear();
    if (prop.isEmpty()) {
        for (int i = 1; i <= 9999; ++i) {
            const QByteArray nr = QByteArray::number(i).rightJustified(4, '0');
            if (!used.contains(nr))
                return nr;
        }
    }
    return result;
}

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
    s[last] = '1';
    return s + "0";
}

bool TFrmLPBase::FuncTreeMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, TTreeNode* nodeAt)
{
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
        if (typOf(sel) == TypChannel && sel->Expanded())
            return true;
        return isModuleTyp(typOf(sel)) && isChannelOrModuleTyp(t);
    }
    if (auto* button = qobject_cast<QToolButton*>(source)) {
        if (button->objectName() == "ToolButtonKanalNeu")
            return true;
        return isChannelOrModuleTyp(t);
    }
    return false;
}

void TFrmLPBase::FuncTreeDragDrop(QObject*, QObject* source)
{
    if (!DragAcceptable(source))
        return;
    TTreeNode* target = FuncTreeDropTarget;
    const bool channelPath =
        (source == FuncTree && typOf(FuncTreeNodes.Selected()) == TypChannel) ||
        (qobject_cast<QToolButton*>(source) && source->objectName() == "ToolButtonKanalNeu");
    TTreeNode* created = channelPath ? dropChannel(source, target) : dropModule(source, target);
    BrixConfigChanged = true;
    if (created)
        FuncTreeNodes.SetSelected(created);
}

TTreeNode* TFrmLPBase::dropChannel(QObject* source, TTreeNode* target)
{
    int channels = 0;
    int stores = 0;
    TTreeNode* root = FuncTreeNodes.GetFirstNode();
    for (TTreeNode* n = root ? root->GetNext() : nullptr; n; n = n->GetNext()) {
        channels += typOf(n) == TypChannel;
        stores += typOf(n) == TypStore;
    }
    const int limit = channelLimit();
    if (stores >= limit)
        MessageDlgLang(QString("Max. %1 channels are allowed to STORE !").arg(limit), mtWarning, mbOK, 0);
    if (channels >= limit) {
        MessageDlgLang(QString("Max. %1 channels possible!").arg(limit), mtError, mbOK, 0);
        return nullptr;
    }

    // Where the new channel goes.
    TTreeNode* before = nullptr; // insert before this node
    TTreeNode* after = nullptr;  // or right after this one
    TTreeNode* appendParent = nullptr;
    if (isStationPartTyp(typOf(target))) {
        TTreeNode* n = target->GetNext();
        while (n && typOf(n) != TypChannel)
            n = n->GetNext();
        before = n;
        if (!before) {
            TTreeNode* last = root;
            while (last && last->GetNext())
                last = last->GetNext();
            appendParent = last ? last->Parent() : nullptr;
        }
    } else {
        after = channelOf(target);
    }

    std::unique_ptr<TFuncObj> block;
    TKanalFunc* kanal = nullptr;
    TTreeNode* copied = nullptr;
    if (source == FuncTree) {
        copied = FuncTreeNodes.Selected();
        copied->Data()->Clone();
        block = std::move(copied->Data()->CloneObj);
        block->Frame = nullptr;
        kanal = dynamic_cast<TKanalFunc*>(block.get());
        auto* from = dynamic_cast<TKanalFunc*>(copied->Data());
        if (kanal && from) {
            kanal->Nr = NextFreeChannelNr(from->Nr);
            const QByteArray name = from->Name;
            if (name.size() > 34)
                kanal->Name = ToAnsi(LangText(5722)) + " " + kanal->Nr;
            else if (!name.isEmpty() && name.back() >= '0' && name.back() <= '9')
                kanal->Name = IncrementNameSuffix(name);
            else
                kanal->Name = name + " " + kanal->Nr;
        }
    } else {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = NextFreeChannelNr({});
        k->Name = k->Name + " " + k->Nr;
        block = std::move(k);
    }

    const QByteArray text = block->TypText;
    TTreeNode* node;
    if (before)
        node = FuncTreeNodes.InsertObject(before, text, std::move(block));
    else if (after)
        node = insertAfter(FuncTreeNodes, after, std::move(block));
    else
        node = FuncTreeNodes.AddChildObject(appendParent, text, std::move(block));

    if (copied) {
        for (TTreeNode* c = copied->getFirstChild(); c; c = c->getNextSibling()) {
            if (!c->Data())
                continue;
            c->Data()->Clone();
            std::unique_ptr<TFuncObj> clone = std::move(c->Data()->CloneObj);
            clone->Frame = nullptr;
            const QByteArray t = clone->TypText;
            FuncTreeNodes.SetSelected(FuncTreeNodes.AddChildObject(node, t, std::move(clone)));
        }
    }
    return node;
}

std::unique_ptr<TFuncObj> TFrmLPBase::createBlockForButton(const QByteArray& button) const
{
    const ButtonBlock* b = buttonBlock(button);
    if (!b)
        return nullptr;
    if (b->typ == TypMeasCycle)
        return TMesstaktFunc::CreateExt(b->ext);
    if (button == "ToolButtonUSupply" || button == "ToolButtonKXIntTemp" || button == "ToolButtonKXUSDI12")
        return TSsUSupplyFunc::CreateExt(b->ext);
    // The I 4-20 mA output is an output card on the Korvo loggers.
    if (button == "ToolButtonOutI420mA" && DeviceType28Flag)
        return CreateFuncObj(TypIOCard, false, 0);
    return CreateFuncObj(b->typ, false, 0);
}

bool TFrmLPBase::channelAllowsInsert(const QByteArray& button, int dragTyp, TTreeNode* target, bool fromTree)
{
    TTreeNode* channel = channelOf(target);
    if (!channel || !channel->HasChildren())
        return true;
    const ButtonBlock* b = fromTree ? nullptr : buttonBlock(button);
    const int typ = b ? b->typ : dragTyp;
    const bool unique = typ == TypInstantValue || typ == TypStore || isCycleTyp(typ);
    const int u = unique ? typ : 0;
    const bool sensor = b ? b->sensor : IsSensorFuncTyp(dragTyp, nullptr, 0);

    if (u) {
        for (TTreeNode* c = channel->getFirstChild(); c; c = c->getNextSibling()) {
            if (typOf(c) == u) {
                FuncTreeNodes.SetSelected(c);
                return false;
            }
            if (isCycleTyp(typOf(c)) && isCycleTyp(u)) {
                FuncTreeNodes.SetSelected(c);
                MessageDlgLang(LangTextSubst1(5036, LangText(u == TypExtTrigger ? 5731 : 5733)),
                               mtInformation, mbOK, 0);
                return false;
            }
        }
    }
    if (sensor) {
        TTreeNode* existing = nullptr;
        for (TTreeNode* c = channel->getFirstChild(); c && !existing; c = c->getNextSibling())
            if (isSensorNode(c))
                existing = c;
        if (existing) {
            FuncTreeNodes.SetSelected(existing);
            if (!fromTree && MessageDlgLang(LangText(6920) + " " + LangText(6921), mtConfirmation,
                                            mbYes | mbNo, 0) == mrYes) {
                FuncTreeNodes.SetSelected(existing->GetPrev());
                std::unique_ptr<TFuncObj> block = createBlockForButton(button);
                if (block) {
                    existing->SetText(block->TypText);
                    existing->SetData(std::move(block));
                }
                FuncTreeNodes.SetSelected(existing);
                BrixConfigChanged = true;
            }
            return false;
        }
    }
    return true;
}

TTreeNode* TFrmLPBase::dropModule(QObject* source, TTreeNode* target)
{
    const bool fromTree = source == FuncTree;
    TTreeNode* dragged = fromTree ? FuncTreeNodes.Selected() : nullptr;
    const QByteArray button = fromTree ? QByteArray() : source->objectName().toLatin1();
    const ButtonBlock* b = buttonBlock(button);
    if (!fromTree && !b)
        return nullptr; // a button that creates nothing
    const int dragTyp = fromTree ? typOf(dragged) : b->typ;

    // Placement kind: the unique blocks, outputs that sit after the cycle, sensors.
    int p = 0;
    if (button == "ToolButtonOutSwitch" || (fromTree && dragTyp == TypSwitchingOutput))
        p = TypSwitchingOutput;
    else if (button == "ToolButtonOutStatus" || (fromTree && dragTyp == TypIOCard))
        p = TypIOCard;
    else if (dragTyp == TypInstantValue || dragTyp == TypStore || isCycleTyp(dragTyp))
        p = dragTyp;
    else if (b ? b->sensor : IsSensorFuncTyp(dragTyp, dragged ? dragged->Data() : nullptr, 0))
        p = b ? TypSupplyVoltage : dragTyp;

    TTreeNode* channel = typOf(target) == TypChannel ? target : channelOf(target);
    TTreeNode* ref = typOf(target) == TypChannel ? target->getFirstChild() : target;
    int row = channel->Count(); // append by default
    if (ref) {
        if (!channelAllowsInsert(button, dragTyp, target, fromTree))
            return nullptr;
        // FindInsertPosition: the row before which the new node goes.
        TTreeNode* first = channel->getFirstChild();
        if (isCycleTyp(p))
            row = 0;
        else if (p == TypStore)
            row = channel->Count();
        else if (p && IsSensorFuncTyp(p, nullptr, 0))
            row = isCycleTyp(typOf(first)) ? 1 : 0;
        else if ((p == TypIOCard || p == TypSwitchingOutput) && isCycleTyp(typOf(ref)))
            row = ref->Index() + 1;
        else if (typOf(ref) == TypStore)
            row = ref->Index();
        else {
            TTreeNode* next = ref->getNextSibling();
            if (!next)
                row = channel->Count();
            else
                row = isSensorNode(next) ? next->Index() + 1 : next->Index();
        }
    }
    if (typOf(target) == TypChannel)
        target->Expand(false);

    std::unique_ptr<TFuncObj> block;
    if (fromTree) {
        dragged->Data()->Clone();
        block = std::move(dragged->Data()->CloneObj);
        block->Frame = nullptr;
    } else {
        block = createBlockForButton(button);
    }
    if (!block)
        return nullptr;
    const QByteArray text = block->TypText;
    TTreeNode* node = FuncTreeNodes.InsertAt(channel, row, text, std::move(block));
    if (fromTree && (ButShiftAtMouseDown & Qt::ShiftModifier)) {
        FuncTreeNodes.SetSelected(dragged->GetPrev());
        FuncTreeNodes.Delete(dragged);
    }
    return node;
}

void TFrmLPBase::DeleteFuncNode(TTreeNode* node)
{
    if (!node)
        return;
    TTreeNode* next = node->getNextSibling();
    FuncTreeNodes.SetSelected(next ? next : node->GetPrev());
    FuncTreeNodes.Delete(node);
    BrixConfigChanged = true;
}

void TFrmLPBase::deleteSelectedWithKey(Qt::KeyboardModifiers shift)
{
    if ((shift & Qt::ControlModifier) && (shift & Qt::AltModifier))
        return;
    TTreeNode* sel = FuncTreeNodes.Selected();
    const int t = typOf(sel);
    if (isModuleTyp(t) || (t == TypChannel && !sel->HasChildren())) {
        DeleteFuncNode(sel);
        return;
    }
    if (t != TypChannel)
        return;
    const bool allFollowing = ServiceMode && (shift & Qt::ControlModifier);
    const QString question = allFollowing ? QString::fromUtf8("SERVICE MODE: Alle Kanäle ab diesem löschen?")
                                          : LangTextSubst1(5314, "'" + FromAnsi(sel->Text()) + "'");
    if (MessageDlgLang(question, mtConfirmation, mbYes | mbCancel, 0) != mrYes)
        return;
    TTreeNode* channel = sel;
    while (channel) {
        while (channel->HasChildren())
            DeleteFuncNode(channel->getFirstChild());
        const int index = channel->Index();
        TTreeNode* parent = channel->Parent();
        DeleteFuncNode(channel);
        TTreeNode* now = FuncTreeNodes.Selected();
        if (!allFollowing || typOf(now) != TypChannel || now->Parent() != parent || now->Index() != index)
            break;
        channel = now;
    }
}

void TFrmLPBase::TimerJumpStep()
{
    if (JumpToNewFuncTreeNode) {
        FuncTreeNodes.SetSelected(JumpToNewFuncTreeNode);
        JumpToNewFuncTreeNode = nullptr;
    }
}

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
