/*
 * Wraps a channel block in TKanalXLFunc for the extended channel page. The hook that
 * RegisterKanalXLHook installs does the wrapping and unwrapping, and the wrapper answers storing,
 * printing and templating with NotHere. WalkChannel scans the nodes after a channel up to the next
 * channel. It records the measuring cycle's interval and the block whose interval becomes the
 * stored one, keeping pointers into those blocks. WriteBackIntervals writes through those
 * pointers, so it needs a WalkChannel over the current, still living blocks.
 */
#include "blocks/measurement/KanalXLFunc.h"

#include "app/FrmLPBase.h"
#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/MittelWindFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SummeFunc.h"
#include "common/DialogService.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"

namespace {

// The interval field of a block that sets the stored interval; nullptr
// for other blocks and for the daily extremes, which have none.
int32_t* storeIntervalField(TFuncObj* b)
{
    if (auto* m = dynamic_cast<TMittelungFunc*>(b))
        return &m->Intervall;
    if (auto* s = dynamic_cast<TSummeFunc*>(b))
        return &s->Intervall;
    if (auto* w = dynamic_cast<TMittelWindFunc*>(b))
        return &w->Intervall;
    if (auto* e = dynamic_cast<TExtremaFunc*>(b))
        return e->Mode != 2 ? &e->Intervall : nullptr;
    return nullptr;
}

class TKanalXLHookImpl : public TKanalXLHook
{
public:
    TFrameClass KanalFrameClass() const override { return &FrameKanalClass; }
    TFrameClass KanalXLFrameClass() const override { return &FrameKanalXLClass; }
    std::unique_ptr<TFuncObj> Wrap(std::unique_ptr<TFuncObj> channel, TFuncFrame* frame) override
    {
        auto w = std::make_unique<TKanalXLFunc>();
        w->Frame = frame;
        w->KanalFuncObj = std::move(channel);
        return w;
    }
    std::unique_ptr<TFuncObj> Unwrap(TFuncObj& wrapper) override
    {
        auto* w = dynamic_cast<TKanalXLFunc*>(&wrapper);
        // Moves the channel out and leaves KanalFuncObj empty, so a later Clone on this wrapper
        // reaches NotHere.
        return w ? std::move(w->KanalFuncObj) : nullptr;
    }
    TFuncObj* Wrapped(TFuncObj& block) const override
    {
        auto* w = dynamic_cast<TKanalXLFunc*>(&block);
        return w ? w->KanalFuncObj.get() : nullptr;
    }
};

} // namespace

void RegisterKanalXLHook()
{
    // A function-local static that lives for the whole program; registering again only resets the
    // pointer.
    static TKanalXLHookImpl hook;
    KanalXLHook = &hook;
}

TKanalXLFunc::TKanalXLFunc()
{
    TypNr = TypChannel;
    TypText = LangBytes(5721);
    FrameClass = &FrameKanalXLClass;
    HelpCtx = 301;
    TaskID = 0;
}

TKanalFunc* TKanalXLFunc::Kanal() const
{
    return dynamic_cast<TKanalFunc*>(KanalFuncObj.get());
}

void TKanalXLFunc::NotHere()
{
    // Everything that stores, prints or templates the tree leaves the node
    // first, so that it meets the channel block itself.
    DialogService().ShowMessage(
        QString::fromUtf8("KanalXL darf hier nicht ausgeführt werden! -> Bitte mir melden"));
}

void TKanalXLFunc::Clone()
{
    // A copy of the selected channel is a copy of the channel block.
    if (KanalFuncObj) {
        KanalFuncObj->Clone();
        // The wrapper takes over the channel's copy, so whoever reads this block's CloneObj
        // receives a channel block.
        CloneObj = std::move(KanalFuncObj->CloneObj);
    } else {
        NotHere();
    }
}

void TKanalXLFunc::WriteParams(TParamSink&)
{
    NotHere();
}

void TKanalXLFunc::ReadParams(const TReadParam&)
{
    NotHere();
}

QByteArray TKanalXLFunc::XMLPrintParams(const TPrintContext&)
{
    NotHere();
    return {};
}

void TKanalXLFunc::WriteTemplate()
{
    NotHere();
}

void TKanalXLFunc::ReadTemplate()
{
    NotHere();
}

void TKanalXLFunc::WalkChannel(TTreeNode* channelNode)
{
    // -1 and null mark "not found" until the scan finds a cycle or a storing block.
    SampleIntervall = -1;
    StoreIntervall = -1;
    PtrSampleIntervall = nullptr;
    PtrStoreIntervall = nullptr;
    SampleFunc = StoreFunc = nullptr;
    SampleNode = StoreNode = nullptr;
    PtrSubNodes.clear();
    // Starts at the node after the channel and stops at the tree's end, at a node without a block,
    // or at the next channel.
    for (TTreeNode* n = channelNode ? channelNode->GetNext() : nullptr; n; n = n->GetNext()) {
        TFuncObj* b = n->Data();
        if (!b || b->TypNr == TypChannel)
            break;
        PtrSubNodes.append(n);
        switch (b->TypNr) {
        case TypMeasCycle:
            // A cycle whose Intervall lies in 1..4 is skipped; any other sets both intervals, so
            // the storing block must reach at least that value.
            if (auto* m = dynamic_cast<TMesstaktFunc*>(b); m && (m->Intervall < 1 || m->Intervall > 4)) {
                SampleIntervall = StoreIntervall = m->Intervall;
                PtrSampleIntervall = &m->Intervall;
                SampleFunc = b;
                SampleNode = n;
            }
            break;
        case TypExtTrigger:
        case TypManualSensor:
            // Sampling becomes 0, so a later storing block only needs to be no lower than
            // StoreIntervall, and WriteBackIntervals will write nothing.
            SampleIntervall = 0;
            break;
        default:
            if (int32_t* field = storeIntervalField(b);
                field && *field >= SampleIntervall && *field >= StoreIntervall) {
                StoreIntervall = *field;
                PtrStoreIntervall = field;
                StoreFunc = b;
                StoreNode = n;
            }
            break;
        }
    }
}

void TKanalXLFunc::WriteBackIntervals()
{
    // Nothing is written without a positive sampling interval from a found cycle.
    if (SampleIntervall <= 0 || !PtrSampleIntervall)
        return;
    // The blocks refresh their captions from their fields; the main
    // window's own switch would commit and unwrap this page.
    const bool quickBefore = TreeQuickReDisp;
    TTreeNode* const nodeBefore = CurrentFuncNode;
    TreeQuickReDisp = true;
    *PtrSampleIntervall = SampleIntervall;
    CurrentFuncNode = SampleNode;
    SampleFunc->ReDispParams();
    // The stored interval is written only when a storing block was found and the value is
    // positive.
    if (StoreIntervall > 0 && PtrStoreIntervall) {
        *PtrStoreIntervall = StoreIntervall;
        CurrentFuncNode = StoreNode;
        StoreFunc->ReDispParams();
    }
    // Restores the current node and the redisplay flag, so the main window's state is the same as
    // before the call.
    CurrentFuncNode = nodeBefore;
    TreeQuickReDisp = quickBefore;
}
