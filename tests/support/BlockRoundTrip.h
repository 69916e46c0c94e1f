#pragma once
// Round trips of blocks with pages: a tree of one family (the station's
// fixed blocks and a channel) with the blocks under test below the channel;
// a node is selected as the main window selects it (its page created and
// filled), its controls driven, and left (the page taken back and freed);
// the tree is written to a configuration file and read back. Tests compare
// fields and the ParamNr/Datentyp/value records (CaptureWriteParams) with a
// table. Header only: used by test programs that link the config library.
#include "config/FuncFrame.h"
#include "support/GoldenTree.h"

#include <memory>

namespace blocktest {

class BlockTree
{
public:
    // family: a family code ("025", "0252", "027", "0271", "02800", "02801").
    BlockTree(const char* family, std::function<void()> registerCreators)
        : registerCreators_(std::move(registerCreators))
    {
        for (const golden::Family& f : golden::Families)
            if (QByteArray(f.code) == family)
                family_ = f;
        golden::selectFamily(family_, registerCreators_);
        golden::buildTree(tree, family_.deviceType, {});
        channel = lastRoot();
    }
    ~BlockTree()
    {
        leave();
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }
    BlockTree(const BlockTree&) = delete;
    BlockTree& operator=(const BlockTree&) = delete;

    TTreeNodes tree;
    TTreeNode* channel = nullptr;

    // Adds a block below the channel, captioned with its name.
    TTreeNode* add(std::unique_ptr<TFuncObj> block)
    {
        const QByteArray caption = block->TypText;
        return tree.AddChildObject(channel, caption, std::move(block));
    }
    // The block of function number typNr made as the reader makes it.
    TTreeNode* addNew(int typNr) { return add(CreateFuncObj(typNr, false, 1)); }

    // Selects a node: its block's page is created and filled.
    TFuncFrame* select(TTreeNode* node)
    {
        leave();
        // In the main window's order: the node, its page, then its block.
        CurrentFuncNode = node;
        TFuncObj* block = node->Data();
        if (block->FrameClass) {
            page_.reset(block->FrameClass->Create(nullptr));
            block->Frame = page_.get();
            CurrentFrame = page_.get();
        }
        CurrentFuncObj = block;
        block->DispParams();
        return page_.get();
    }
    // Leaves the selected node: the page goes back into the block and is freed.
    void leave()
    {
        TFuncObj* block = CurrentFuncObj;
        if (!block)
            return;
        block->ReDispParams();
        block->Frame = nullptr;
        CurrentFrame = nullptr;
        CurrentFuncObj = nullptr;
        page_.reset();
    }
    // Selects and leaves a node without touching its page.
    void showAndLeave(TTreeNode* node)
    {
        select(node);
        leave();
    }
    // The caption as the quick refresh makes it from the fields.
    QByteArray quickCaption(TTreeNode* node)
    {
        leave();
        CurrentFuncNode = node;
        TreeQuickReDisp = true;
        node->Data()->ReDispParams();
        TreeQuickReDisp = false;
        return node->Text();
    }

    template <class W> W* ctl(const char* name) const { return FindControl<W>(page_.get(), name); }
    TFuncFrame* page() const { return page_.get(); }

    QByteArray write()
    {
        leave();
        return golden::encode(tree);
    }
    // Writes the tree and reads the file back into it; false when reading failed.
    bool writeAndReadBack()
    {
        const QByteArray file = write();
        tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        CurrentFuncNode = nullptr;
        const bool ok = ReadConfigBinData(tree, file, false).ok;
        channel = lastRoot();
        return ok;
    }
    // The n-th block below the channel.
    TTreeNode* module(int n) const { return channel ? channel->Item(n) : nullptr; }

private:
    TTreeNode* lastRoot() const
    {
        TTreeNode* last = nullptr;
        for (TTreeNode* n = tree.GetFirstNode(); n; n = n->getNextSibling())
            last = n;
        return last;
    }

    std::function<void()> registerCreators_;
    golden::Family family_ = golden::Families[0];
    std::unique_ptr<TFuncFrame> page_;
};

} // namespace blocktest
