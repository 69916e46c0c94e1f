#pragma once
// The serial-port page offscreen on a block of its own tree: opening,
// reopening as when the node is selected again, and channel blocks for the
// channel lists.
#include "blocks/station/ports/FrameSysKom.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Tab = TFrameSysKom::TTab;

class FrameSysKomTest : public ::testing::Test
{
protected:
    // Selects the port's node, creates its page and lets the block fill it.
    TSystemKomFunc* open(const char* family, int instance)
    {
        SetFamilyFlagsFromSelDeviceNo(family);
        close();
        node = tree.AddObject(nullptr, "port", TSystemKomFunc::CreateExt(instance));
        FuncTreeItems = &tree;
        return reopen();
    }
    // A new page on the same block, as when the node is selected again.
    TSystemKomFunc* reopen()
    {
        auto* b = static_cast<TSystemKomFunc*>(node->Data());
        if (page) {
            b->ReDispParams();
            b->Frame = nullptr;
            page.reset();
        }
        CurrentFuncNode = node;
        page.reset(static_cast<TFrameSysKom*>(FrameSysKomClass.Create(nullptr)));
        b->Frame = page.get();
        b->DispParams();
        return b;
    }
    // Keeps the channels added before.
    TSystemKomFunc* openKeepingTree(const char* family, int instance)
    {
        SetFamilyFlagsFromSelDeviceNo(family);
        if (node && node->Data())
            node->Data()->Frame = nullptr;
        page.reset();
        node = tree.AddObject(nullptr, "port", TSystemKomFunc::CreateExt(instance));
        FuncTreeItems = &tree;
        return reopen();
    }
    void close()
    {
        if (node && node->Data())
            node->Data()->Frame = nullptr;
        page.reset();
        CurrentFuncNode = nullptr;
        FuncTreeItems = nullptr;
        tree.Clear();
        node = nullptr;
    }
    // A channel block ahead of the port, so that the channel lists show it.
    void channel(const QByteArray& nr)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        tree.AddObject(nullptr, nr, std::move(k));
        FuncTreeItems = &tree;
    }
    void TearDown() override { close(); }

    bool shown(Tab t) const { return page->TabShown(t); }
    // A control the page builds without a member, by its name.
    template <class W = QWidget> W* control(const char* name) const
    {
        return FindControl<W>(page.get(), name);
    }
    QStringList modeItems() const
    {
        QStringList items;
        for (int i = 0; i < page->CmbBoxSysKomSTTDataMode->count(); ++i)
            items << page->CmbBoxSysKomSTTDataMode->itemText(i);
        return items;
    }
    QStringList items(const QComboBox* c) const
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

    TTreeNodes tree;
    TTreeNode* node = nullptr;
    std::unique_ptr<TFrameSysKom> page;
};

} // namespace
