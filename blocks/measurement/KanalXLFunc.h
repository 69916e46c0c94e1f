#pragma once
// The extended channel page of the Korvo loggers: while a collapsed channel
// with blocks is selected, a wrapper takes the channel block's place on its
// node and owns it. The page edits the channel's number, name and unit,
// lists its blocks and sets the sample interval (the measuring cycle) and
// the storage interval (the interval block with the longest interval). The
// main window puts the channel block back when the node is left
// (KanalXLHook, app/FrmLPBase.h); the wrapper is never stored, printed or
// templated. Its page is TFrameKanalXL (blocks/measurement/FrameKanalXL.h).
#include "config/FuncObj.h"

#include <QList>
#include <memory>

class TKanalFunc;
class TTreeNode;

extern const TFrameClassInfo FrameKanalXLClass;

class TKanalXLFunc : public TFuncObj
{
public:
    TKanalXLFunc();

    std::unique_ptr<TFuncObj> KanalFuncObj; // the channel block, owned while set
    QList<TTreeNode*> PtrSubNodes;          // the channel's blocks, as the list shows them
    int32_t SampleIntervall = -1;           // -1 none found, 0 no interval (trigger, manual input)
    int32_t StoreIntervall = -1;            // -1 none found
    int32_t* PtrSampleIntervall = nullptr;  // the measuring cycle's interval; nullptr: not editable
    int32_t* PtrStoreIntervall = nullptr;   // the storing interval block's; nullptr: not editable
    TFuncObj* SampleFunc = nullptr;
    TTreeNode* SampleNode = nullptr;
    TFuncObj* StoreFunc = nullptr;
    TTreeNode* StoreNode = nullptr;
    QByteArray Nr;
    QByteArray Name;
    QByteArray Dimension;

    TKanalFunc* Kanal() const;

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    // Says that a block operation met the stand-in instead of the channel.
    static void NotHere();
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // Finds the cycle and the storing interval among the blocks after the
    // channel's node, up to the next channel.
    void WalkChannel(TTreeNode* channelNode);
    // Puts the page's intervals into the cycle and storing blocks and
    // refreshes their captions.
    void WriteBackIntervals();
};

// Installs the wrapper in KanalXLHook (app/FrmLPBase.h).
void RegisterKanalXLHook();
