/*
 * Turns a configuration file's directory into tree nodes and block parameters. Walk::run reads the
 * header, then steps over fixed-size directory entries until one reads as function 255. An entry
 * with parameter 1 goes to factory, which creates a block node, a sub-function or an X.31 record
 * by the route FuncFactoryRoute gives. Any other entry is located through index_ or first_, and
 * its decoded value is handed to that block or sub-function. The first_ and firstAlarm_ caches are
 * fed by note for each node added, so lookups match a walk in tree order; a trial run skips every
 * step guarded by trial_.
 */
#include "config/ConfigReader.h"

#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/PlaceholderFunc.h"
#include "config/SysKomSubFuncs.h"

#include <QHash>
#include <QSet>
#include <map>
#include <utility>

QByteArray TextWithoutTerminator(const QByteArray& text)
{
    // Only one trailing 0 byte is removed: "ab\0\0" becomes "ab\0", and a text without one comes
    // back unchanged.
    return text.endsWith('\0') ? text.chopped(1) : text;
}

TTreeNode* SuchNodeTyp(TTreeNodes& tree, int32_t TypNr, int32_t InstanzNr)
{
    // Linear walk in tree order through GetNext, so the cost grows with the tree; Walk keeps its
    // own first_ cache for the same lookup.
    for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
        if (const TFuncObj* f = n->Data(); f && f->TypNr == TypNr && f->Instanz == InstanzNr)
            return n;
    return nullptr;
}

namespace {

// Whether a comes before b in tree order.
bool precedes(const TTreeNode* a, const TTreeNode* b)
{
    // Lifts the deeper node until both are at one level, then compares the ancestors that are
    // siblings. Example: a two levels below a top node at index 3, b a top node at index 1: x
    // climbs to that top node, differs from b, both are top nodes, and 3 < 1 is false, so a does
    // not precede b.
    const TTreeNode* x = a;
    const TTreeNode* y = b;
    int la = a->Level();
    int lb = b->Level();
    for (; la > lb; --la)
        x = x->Parent();
    for (; lb > la; --lb)
        y = y->Parent();
    // Equal after lifting means one node is the other's ancestor or they are the same node: a
    // comes first only when it was not lifted and differs from b, so a equal to b gives false.
    if (x == y)
        return x == a && a != b; // an ancestor comes before its descendants
    // Climbs both in step until they share a parent, where Index gives the sibling order.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    return x->Index() < y->Index();
}

// The one of two nodes (either may be nullptr) that comes first in tree order.
TTreeNode* earlier(TTreeNode* a, TTreeNode* b)
{
    // With both nullptr the result is nullptr; with one nullptr the other is returned, which lets
    // note fill an empty cache slot.
    return a && (!b || precedes(a, b)) ? a : b;
}

QString where(const TPARAM_ELEMENT& e)
{
    return QStringLiteral("(Function %1 Instanz %2 Parameter %3)").arg(e.FuncNr).arg(e.InstNr).arg(e.ParamNr);
}

QString errorDetail(const TPARAM_ELEMENT& e, int tag)
{
    return QStringLiteral("Error in configuration!  Func:%1 / Inst:%2 / Param:%3 / ParAdr:%4 / ParTyp:%5")
        .arg(e.FuncNr)
        .arg(e.InstNr)
        .arg(e.ParamNr)
        .arg(e.ParamAddrPtr)
        .arg(tag);
}

// One reading pass over a file into a tree; its caches, channel_, lists_ and result_ accumulate
// over a single call of run.
class Walk
{
public:
    // trial: only find out whether the file reads, on stand-in blocks, with
    // no program state touched and no message shown.
    Walk(TTreeNodes& tree, const QByteArray& file, TConfigReadView* view, uint16_t deviceType, bool trial)
        : tree_(tree), file_(file), view_(view), deviceType_(deviceType), service_(ServiceMode), trial_(trial)
    {
    }

    TConfigReadResult run(bool pagesShown);

private:
    TTreeNode* factory(const TPARAM_ELEMENT& e);
    std::unique_ptr<TFuncObj> make(int typNr, bool sub, int arg) const;
    bool hasSubFunc(int funcNr, int instNr);
    TTreeNode* addNode(TTreeNode* parent, std::unique_ptr<TFuncObj> obj);
    void registerNode(TTreeNode* node, const TPARAM_ELEMENT& e);
    void note(TTreeNode* node);
    TTreeNode* first(int32_t typNr, int32_t instanz) const;
    TTreeNode* locate(const TPARAM_ELEMENT& e);
    TFuncObj* subFunc(int funcNr, int instNr);
    bool subFuncAccepts(const TPARAM_ELEMENT& e);
    void handOver(TTreeNode* node, const TPARAM_ELEMENT& e, const TReadParam& p);
    void applySerialPortFlags();
    int32_t linkTaskID(const TPARAM_ELEMENT& e) const;
    void walkPages();
    void setTreeOnlyShow(bool on);
    void setTreeQuickReDisp(bool on);

    TTreeNodes& tree_;
    const QByteArray& file_;
    TConfigReadView* view_;
    const uint16_t deviceType_;
    const bool service_;
    const bool trial_;
    // Filled by factory in trial runs in place of the real sub-function slots, so subFuncAccepts
    // answers as a real read would.
    QSet<std::pair<int, int>> trialSubFuncs_; // the sub-functions a trial has met
    // Nodes created for parameter-1 entries, keyed as in registerNode; locate consults it before
    // first_.
    QHash<quint32, TTreeNode*> index_;
    // What a walk over the tree would find first for a block's function and
    // instance, and for the alarm block; kept as nodes are added, since a
    // walk per directory record makes a damaged file take minutes.
    QHash<std::pair<int32_t, int32_t>, TTreeNode*> first_;
    // Earliest alarm block (TypNr 3) of any instance, used for address and group records.
    TTreeNode* firstAlarm_ = nullptr;
    // The last channel node created; the channel-module blocks after it become its children.
    TTreeNode* channel_ = nullptr;
    // Lister nodes created for the station, by kind; list blocks hang under them.
    std::map<int, TTreeNode*> lists_;
    TConfigReadResult result_;
};

int32_t Walk::linkTaskID(const TPARAM_ELEMENT& e) const
{
    if (e.AddrInfoPtr == 0)
        return -1;
    // The link entry must start after the header and lie wholly inside the file; otherwise, as
    // with a 0 pointer, the result is -1. The task is the entry's first byte read unsigned, so it
    // lies in 0..255.
    const qint64 off = ConfigBinPointerOffset(deviceType_, service_, e.AddrInfoPtr);
    if (off < ConfigBin::HeaderSize || off > file_.size() - ConfigBin::LinkSize)
        return -1;
    return uint8_t(file_[off]);
}

TTreeNode* Walk::addNode(TTreeNode* parent, std::unique_ptr<TFuncObj> obj)
{
    // The caption is copied before obj is moved into the tree, because obj is empty afterwards.
    const QByteArray caption = obj->TypText;
    return parent ? tree_.AddChildObject(parent, caption, std::move(obj))
                  : tree_.AddObject(nullptr, caption, std::move(obj));
}

void Walk::registerNode(TTreeNode* node, const TPARAM_ELEMENT& e)
{
    TFuncObj* obj = node->Data();
    obj->Instanz = e.InstNr;
    // Function 5, instance 2 gives key 0x502; a later node under the same key leaves the first one
    // in the index.
    const quint32 key = quint32(e.FuncNr) << 8 | e.InstNr;
    if (!index_.contains(key))
        index_.insert(key, node);
    node->SetText(obj->TypText);
    note(node);
    // ok is set only here, so a file that creates no block node reads as not ok.
    result_.ok = true;
}

void Walk::note(TTreeNode* node)
{
    const TFuncObj* f = node->Data();
    if (!f)
        return;
    // The slot is created empty on first use and then keeps whichever node comes first in tree
    // order, as SuchNodeTyp would find it, whatever order the nodes are added in.
    TTreeNode*& slot = first_[{f->TypNr, f->Instanz}];
    slot = earlier(node, slot);
    if (f->TypNr == 3)
        firstAlarm_ = earlier(node, firstAlarm_);
}

TTreeNode* Walk::first(int32_t typNr, int32_t instanz) const
{
    return first_.value({typNr, instanz});
}

// A trial must not build real blocks: some keep program-wide records (the
// alarm block's address book) that a new block clears.
std::unique_ptr<TFuncObj> Walk::make(int typNr, bool sub, int arg) const
{
    // Placeholders are built with arg 0, whatever arg was asked for.
    if (trial_)
        return std::make_unique<TPlaceholderFunc>(typNr, 0);
    return CreateFuncObj(typNr, sub, arg);
}

bool Walk::hasSubFunc(int funcNr, int instNr)
{
    // In a trial no sub-function is built, so presence comes from the record of those that factory
    // met.
    if (trial_)
        return trialSubFuncs_.contains({funcNr, instNr});
    return subFunc(funcNr, instNr) != nullptr;
}

TTreeNode* Walk::factory(const TPARAM_ELEMENT& e)
{
    // Read once per entry: create stamps it on placeholder blocks, and the tail of this function
    // gives it to an existing placeholder when the route creates nothing.
    const int32_t task = linkTaskID(e);
    auto create = [&](int typNr, bool sub, int arg) {
        std::unique_ptr<TFuncObj> obj = make(typNr, sub, arg);
        // Only placeholders take the task here; real blocks get the link task of each value entry
        // through TReadParam::LinkTaskID.
        if (task >= 0 && dynamic_cast<TPlaceholderFunc*>(obj.get()))
            obj->TaskID = task;
        return obj;
    };
    const TFuncRoute route = FuncFactoryRoute(e.FuncNr, deviceType_, e.InstNr);
    switch (route) {
    case TFuncRoute::Station: {
        TTreeNode* station = addNode(nullptr, create(1, false, 0));
        registerNode(station, e);
        // Fixed blocks are built with make, not create, so they take no task from the station's
        // link entry; they are noted but not registered, so only first_ finds them.
        auto fixed = [&](int typNr, int arg, int instanz) {
            std::unique_ptr<TFuncObj> obj = make(typNr, false, arg);
            obj->Instanz = instanz;
            TTreeNode* node = addNode(nullptr, std::move(obj));
            note(node);
            return node;
        };
        // Device type 25 gets serial port blocks for instances 1 and 2 and type 27 one; any other
        // type gets no port block but one lister node per IPListerKinds entry, kept in lists_, and
        // a type-229 block.
        if (deviceType_ == 25) {
            fixed(2, 1, 1);
            fixed(2, 2, 2);
        } else if (deviceType_ == 27) {
            fixed(2, 1, 1);
        } else {
            for (int kind : IPListerKinds)
                lists_[kind] = fixed(0, kind, 1);
            fixed(229, 0, 1);
        }
        // The alarm (type 3) and type-11 blocks take the station's instance; note makes the alarm
        // block the firstAlarm_ candidate.
        fixed(3, 0, e.InstNr);
        fixed(11, 0, e.InstNr);
        // Cleared on each station entry; a serial port entry for instance 2 sets it again.
        if (!trial_)
            Subtype0252Flag = false;
        return station;
    }
    case TFuncRoute::SerialPort:
        if (e.InstNr == 2 && !trial_)
            Subtype0252Flag = true;
        break;
    case TFuncRoute::SubFunc:
        // Sub-functions live in the slot table, not in the tree; an entry with no slot for its
        // function and instance creates nothing.
        if (std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(e.FuncNr, e.InstNr)) {
            if (trial_) {
                trialSubFuncs_.insert({e.FuncNr, e.InstNr});
            } else {
                *slot = create(e.FuncNr, true, e.InstNr);
                (*slot)->Instanz = e.InstNr;
            }
        }
        return nullptr;
    case TFuncRoute::X31:
        // Adds a record that has only its instance set.
        if (!trial_)
            STTX31AddRufNrCom1.append(STTX31AddRufNrRec{.InstanzNr = e.InstNr});
        return nullptr;
    case TFuncRoute::Channel: {
        TTreeNode* node = addNode(nullptr, create(e.FuncNr, false, e.InstNr));
        registerNode(node, e);
        // Remembered so that the channel-module entries after it attach to this channel.
        channel_ = node;
        return node;
    }
    case TFuncRoute::ChannelModule:
    case TFuncRoute::ListNode14:
    case TFuncRoute::ListNodeOwnKind: {
        // Without a channel or list node to hang on, the block becomes a top-level node.
        TTreeNode* parent = nullptr;
        if (route == TFuncRoute::ChannelModule) {
            parent = channel_;
        } else {
            // ListNode14 blocks go under the kind-14 lister and ListNodeOwnKind blocks under the
            // lister of their own function number; device types 25 and 27 leave lists_ empty, so
            // the block becomes a top-level node.
            const auto it = lists_.find(route == TFuncRoute::ListNode14 ? 14 : e.FuncNr);
            if (it != lists_.end())
                parent = it->second;
        }
        TTreeNode* node = addNode(parent, create(e.FuncNr, false, e.InstNr));
        registerNode(node, e);
        return node;
    }
    case TFuncRoute::Nothing:
        break;
    }
    // A function of a block the station created: a stand-in takes the logger
    // task of its link entry, so that it is written back as it was.
    if (task >= 0 && e.FuncNr != 3 && e.FuncNr != 4)
        if (TTreeNode* n = first(e.FuncNr, e.InstNr))
            if (auto* p = dynamic_cast<TPlaceholderFunc*>(n->Data()))
                p->TaskID = task;
    return nullptr;
}

TTreeNode* Walk::locate(const TPARAM_ELEMENT& e)
{
    // A registered node wins; otherwise the cached first node of that function and instance.
    if (TTreeNode* n = index_.value(quint32(e.FuncNr) << 8 | e.InstNr))
        return n;
    TTreeNode* n = first(e.FuncNr, e.InstNr);
    // Address and group records belong to the alarm management block.
    if (e.FuncNr == 3 || e.FuncNr == 4)
        n = earlier(n, firstAlarm_);
    return n;
}

TFuncObj* Walk::subFunc(int funcNr, int instNr)
{
    std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(funcNr, instNr);
    return slot ? slot->get() : nullptr;
}

bool Walk::subFuncAccepts(const TPARAM_ELEMENT& e)
{
    switch (e.FuncNr) {
    case 6:
    case 7:
    case 9:
    case 10:
    case 12:
        return hasSubFunc(e.FuncNr, e.InstNr);
    case 15: // instances 3 and 4: the second copy of the port's GPRS function
        // Example: instance 4 is accepted when sub-function 15 for instance 2 exists.
        return hasSubFunc(15, e.InstNr <= 2 ? e.InstNr : e.InstNr - 2);
    case 8:
        // Instances 3 and above need no sub-function: handOver sends them to the X.31 call-number
        // lists; instances 1 and 2 need the port's sub-function.
        return e.InstNr >= 3 || hasSubFunc(8, e.InstNr);
    default:
        return false;
    }
}

void Walk::handOver(TTreeNode* node, const TPARAM_ELEMENT& e, const TReadParam& p)
{
    if (node) {
        TFuncObj* f = node->Data();
        if (!f)
            return;
        // Records of functions 3 and 4 located on the alarm block go to its address and group
        // readers with their instance; any other record goes to ReadParams.
        auto* alarm = f->TypNr == 3 ? dynamic_cast<TAlarmParamsIO*>(f) : nullptr;
        if (alarm && e.FuncNr == 3)
            alarm->ReadParamsAdresse(p, e.InstNr);
        else if (alarm && e.FuncNr == 4)
            alarm->ReadParamsAdrGrp(p, e.InstNr);
        else
            f->ReadParams(p);
        return;
    }
    switch (e.FuncNr) {
    case 15:
        if (e.InstNr <= 2) {
            if (TFuncObj* f = subFunc(15, e.InstNr))
                f->ReadParams(p);
        } else if (auto* copy = dynamic_cast<TGPRSCopyParams*>(subFunc(15, e.InstNr - 2))) {
            copy->ReadParamsGPRS34(p);
        }
        break;
    case 8:
        // Instance 1 or 2 with a sub-function reads into it; any other instance goes to the X.31
        // call-number lists.
        if (TFuncObj* f = e.InstNr <= 2 ? subFunc(8, e.InstNr) : nullptr)
            f->ReadParams(p);
        else
            ReadParamsX31AddRufNr(p);
        break;
    default:
        if (TFuncObj* f = subFunc(e.FuncNr, e.InstNr))
            f->ReadParams(p);
        break;
    }
}

void Walk::applySerialPortFlags()
{
    // Runs after each record that created or located no node, so the flags follow sub-functions as
    // they appear; a missing port block for instance 1 ends the loop before instance 2.
    for (int inst = 1; inst <= 2; ++inst) {
        TTreeNode* node = first(2, inst);
        if (!node)
            return;
        TFuncObj* block = node->Data();
        auto* port = dynamic_cast<TSysKomPort*>(block);
        // True only when the sub-function exists and the block is a TSysKomPort, which limits the
        // port writes below to that case; a block with a frame redisplays its parameters first.
        auto present = [&](int funcNr) {
            if (!subFunc(funcNr, inst))
                return false;
            if (block->Frame)
                block->DispParams();
            return port != nullptr;
        };
        if (present(6))
            port->QivonelAktiv = true;
        if (present(12))
            port->InmarsatAktiv = true;
        if (present(10))
            port->OrbcomAktiv = true;
        if (present(7))
            port->SDISlaveAktiv = true;
        if (present(9))
            port->VRQAktiv = true;
        // Function 8 is tested before 15, so a port with both keeps data mode 1; a mode already
        // above 0 is kept.
        if (present(8) && port->STTDataModeAktiv <= 0)
            port->STTDataModeAktiv = 1;
        if (present(15) && port->STTDataModeAktiv <= 0)
            port->STTDataModeAktiv = 4;
    }
}

void Walk::setTreeOnlyShow(bool on)
{
    if (view_)
        view_->SetTreeOnlyShow(on);
    else
        TreeOnlyShow = on;
}

void Walk::setTreeQuickReDisp(bool on)
{
    if (view_)
        view_->SetTreeQuickReDisp(on);
    else
        TreeQuickReDisp = on;
}

void Walk::walkPages()
{
    TTreeNode* first = tree_.GetFirstNode();
    if (!first)
        return;
    tree_.SetSelected(first);
    setTreeOnlyShow(false);
    // Nodes before the first type-16 block are selected with normal display, that block and the
    // rest with quick redisplay on.
    TTreeNode* n = first;
    for (; n; n = n->GetNext()) {
        if (n->Data() && n->Data()->TypNr == 16)
            break;
        tree_.SetSelected(n);
    }
    setTreeQuickReDisp(true);
    for (; n; n = n->GetNext())
        tree_.SetSelected(n);
    setTreeQuickReDisp(false);
    CurrentFuncObj = nullptr;
    tree_.SetSelected(first);
    if (deviceType_ == 28)
        SelectIPCommunicationNodes();
}

TConfigReadResult Walk::run(bool pagesShown)
{
    if (!trial_)
        ClearX31AddRufNrLists();
    ConfigBinHeader header;
    if (ConfigBinReadHeader(file_, &header)) {
        result_.headerRead = true;
        result_.ZeitLastConfig = header.ZeitLastConfig;
        result_.ZeitLastParam = header.ZeitLastParam;
    }
    if (!trial_)
        setTreeOnlyShow(true);
    // Nodes already in the tree fill the caches first, so lookups also see them.
    for (TTreeNode* n = tree_.GetFirstNode(); n; n = n->GetNext())
        note(n);
    bool aborted = false;
    for (qint64 pos = ConfigBin::HeaderSize;; pos += ConfigBin::EntrySize) {
        TPARAM_ELEMENT e;
        // Preset to 255 so that an entry the reader leaves unfilled ends the walk.
        e.FuncNr = 255;
        ConfigBinReadEntry(file_, pos, &e); // a directory cut off by the file's end ends here too
        if (e.FuncNr == 255)
            break;
        // Function 0 entries are skipped without ending the walk.
        if (e.FuncNr == 0)
            continue;
        TTreeNode* node = nullptr;
        // Parameter 1 creates the block; any other parameter is a value for a block or
        // sub-function created by an earlier entry.
        if (e.ParamNr == 1) {
            node = factory(e);
        } else {
            node = locate(e);
            // Records with neither a node nor an accepting sub-function are skipped without a
            // message.
            if (node || subFuncAccepts(e)) {
                // A rejected pointer drops this record only; the walk goes on with the next entry.
                if (!ConfigBinPointerAccepted(deviceType_, service_, e.ParamAddrPtr)) {
                    if (!trial_)
                        MessageDlgLang("Parameter pointer size exceeded!\n" + where(e), mtError, mbOK, 0);
                } else {
                    ConfigBinValue v;
                    const qint64 off = ConfigBinPointerOffset(deviceType_, service_, e.ParamAddrPtr);
                    const ConfigBinValueStatus st = ConfigBinDecodeValue(file_, off, &v);
                    if (st == ConfigBinValueStatus::UnknownTag) {
                        if (service_ && !trial_)
                            MessageDlgLang(errorDetail(e, v.tag), mtError, mbOK, 0);
                        // An unknown tag ends the whole walk, and the result is then not ok even
                        // though nodes were created.
                        aborted = true;
                        break;
                    }
                    if (st == ConfigBinValueStatus::OutOfFile) {
                        // The value lies (partly) outside the file: this record is lost.
                        if (service_ && !trial_)
                            MessageDlgLang(errorDetail(e, v.tag), mtError, mbOK, 0);
                        // Unlike an unknown tag, the walk goes on; only ok is cleared at the end.
                        result_.damaged = true;
                    } else if (!trial_) {
                        TReadParam p;
                        p.Nr = e.ParamNr;
                        p.Instanz = e.InstNr;
                        p.Tag = v.tag;
                        p.LinkTaskID = linkTaskID(e);
                        // The program's family as it stands: a second serial port read
                        // makes a Brixomat 2 of it.
                        p.Family = TLoggerFamily::Current();
                        if (v.isArray) {
                            p.Array = v.array;
                            p.Raw = v.wholeArray;
                        } else {
                            p.Value = v.scalar;
                            p.Raw = v.scalar;
                        }
                        // A block that throws on a value it did not expect loses that value only;
                        // the walk continues.
                        try {
                            handOver(node, e, p);
                        } catch (const std::exception&) {
                            MessageDlgLang("Older configuration version! Parameter type conflict ocurred!\n" +
                                               where(e),
                                           mtError, mbOK, 0);
                        }
                    }
                }
            }
        }
        // A trial selects nothing and sets no port flags.
        if (trial_)
            continue;
        // An entry with no node may have created a sub-function, so the port flags are refreshed.
        if (node)
            tree_.SetSelected(node);
        else
            applySerialPortFlags();
    }

    // Overrides the ok set by registerNode, so a partly read file is reported as not ok.
    if (aborted || result_.damaged)
        result_.ok = false;
    if (trial_)
        return result_;

    setTreeOnlyShow(false);
    // Group addresses are turned into names only after every address and group record has been
    // read.
    for (TTreeNode* n = tree_.GetFirstNode(); n; n = n->GetNext())
        if (auto* alarm =
                n->Data() && n->Data()->TypNr == 3 ? dynamic_cast<TAlarmParamsIO*>(n->Data()) : nullptr)
            alarm->AlarmGroupAdressenToNames();
    SplitX31AddRufNrByCom();

    // A VRQ sub-function on either port marks the read and sets LanguageOffset to 20000.
    if (SysKomSubFuncs[SysKomVRQ][1] || SysKomSubFuncs[SysKomVRQ][2]) {
        result_.vrqRead = true;
        LanguageOffset = 20000;
    }
    // The view's answer replaces the caller's pagesShown.
    if (view_) {
        view_->AfterWalk(result_);
        pagesShown = view_->PagesShown();
    }
    if (pagesShown)
        walkPages();
    if (TTreeNode* first = tree_.GetFirstNode())
        tree_.SetSelected(first);
    return result_;
}

} // namespace

TConfigReadResult ReadConfigBinData(TTreeNodes& tree, const QByteArray& file, bool pagesShown,
                                    TConfigReadView* view)
{
    // A real read with the device type of the family currently selected.
    Walk walk(tree, file, view, ConfigBinFamily::current().deviceType, false);
    return walk.run(pagesShown);
}

bool ConfigBinReadsIntoTree(const QByteArray& file, uint16_t deviceType)
{
    // A scratch tree takes the placeholder nodes and is discarded on return; only ok is reported.
    TTreeNodes scratch;
    Walk walk(scratch, file, nullptr, deviceType, true);
    return walk.run(false).ok;
}
