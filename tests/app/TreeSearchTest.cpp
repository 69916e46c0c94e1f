/*
 * Tests the search edits of the main window's function tree and GetVirtualTerminalUse. Channel
 * search matches numbers or names, starts from the first channel when the text changes, and
 * continues from the last hit on a repeat. The virtual search finds readers or writers of a
 * virtual terminal number, and the button switches between the two. A deleted hit or a cleared
 * tree resets FuncTreeSearchSuchNode. Blocks are placeholders built from parameter lists, so each
 * test sets exact parameters.
 */
#include "app/FrmLPBase.h"
#include "app/MainHelpers.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/PlaceholderFunc.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each parameter gets its index, type code 13 for an array value and 3 otherwise, and the value.
std::unique_ptr<TPlaceholderFunc> block(int typ, std::initializer_list<std::pair<int, ParamVariant>> params)
{
    auto b = std::make_unique<TPlaceholderFunc>(typ, 0);
    for (const auto& p : params)
        b->Params.append(TKeptParam{uint16_t(p.first), uint16_t(p.second.isArray() ? 13 : 3), p.second});
    return b;
}

class TreeSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = std::make_unique<TFrmLPBase>();
        station = w->FuncTreeNodes.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 0));
    }
    TTreeNode* channel(const QByteArray& nr, const QByteArray& name)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = name;
        return w->FuncTreeNodes.AddObject(nullptr, "Channel", std::move(k));
    }
    TTreeNode* sel() const { return w->FuncTreeNodes.Selected(); }

    std::unique_ptr<TFrmLPBase> w;
    TTreeNode* station = nullptr;
};

} // namespace

// The text 00 matches all three numbers: typing selects 0001, two repeats reach 0200, and a third
// wraps to 0001.
TEST_F(TreeSearch, ChannelSearchFindsTheFirstThenRepeatsAndWraps)
{
    TTreeNode* a = channel("0001", "Level");
    channel("0100", "Rain");
    TTreeNode* c = channel("0200", "Temp");
    w->EditFuncTreeSearchChannel->setText("00"); // typing searches from the first channel
    EXPECT_EQ(sel(), a);
    // Called with unchanged text, the handler repeats the search from the last hit.
    w->EditFuncTreeSearchChannelChange(nullptr);
    w->EditFuncTreeSearchChannelChange(nullptr);
    EXPECT_EQ(sel(), c);
    w->EditFuncTreeSearchChannelChange(nullptr);
    EXPECT_EQ(sel(), a);

    w->EditFuncTreeSearchChannel->setText("rai"); // names match too, in any case
    EXPECT_EQ(dynamic_cast<TKanalFunc*>(sel()->Data())->Name, "Rain");
}

// Both blocks carry 5 in parameter 2; Sensor mode finds the reader, and because no other reader
// exists the repeat keeps both the selection and FuncTreeSearchSuchNode.
TEST_F(TreeSearch, VirtualSearchStopsAtTheLastHitAndSearchesOnlyValidNumbers)
{
    TTreeNode* ch = channel("0001", "A");
    TTreeNode* writer = w->FuncTreeNodes.AddChildObject(ch, "VT", block(TypVirtualTerminal, {{2, 5}}));
    TTreeNode* reader = w->FuncTreeNodes.AddChildObject(ch, "VS", block(TypVirtualSensor, {{2, 5}}));

    w->EditFuncTreeSearchVirtual->setText("5"); // "Sensor" mode: the readers
    EXPECT_EQ(sel(), reader);
    w->EditFuncTreeSearchVirtualChange(nullptr); // the only user: the repeat finds nothing
    EXPECT_EQ(sel(), reader);
    EXPECT_EQ(w->FuncTreeSearchSuchNode, reader);

    w->ButFuncTreeSearchVirtualClick(); // "Terminal": the writers, searched again at once
    EXPECT_EQ(w->ButFuncTreeSearchVirtual->text(), "Terminal");
    EXPECT_EQ(sel(), writer);

    // 0, 256 and non-numeric text must leave the selection on the channel.
    for (const char* text : {"0", "256", "x"}) {
        w->FuncTreeNodes.SetSelected(ch);
        w->EditFuncTreeSearchVirtual->setText(text);
        EXPECT_EQ(sel(), ch) << text;
    }
}

// Deleting the hit clears FuncTreeSearchSuchNode, so the repeat starts again from the first
// channel.
TEST_F(TreeSearch, RepeatAfterTheHitWasDeletedStartsFromTheFirstChannel)
{
    TTreeNode* a = channel("0001", "A");
    TTreeNode* b = channel("0002", "B");
    w->EditFuncTreeSearchChannel->setText("0002");
    EXPECT_EQ(w->FuncTreeSearchSuchNode, b);
    w->FuncTreeNodes.SetSelected(b);
    w->FuncTreeKeyUp(Qt::Key_Delete);
    EXPECT_EQ(w->FuncTreeSearchSuchNode, nullptr);
    // Signals are blocked so that setText does not start a fresh search; the explicit call then
    // acts as a repeat.
    w->EditFuncTreeSearchChannel->blockSignals(true);
    w->EditFuncTreeSearchChannel->setText("000");
    w->EditFuncTreeSearchChannel->blockSignals(false);
    w->EditFuncTreeSearchChannelChange(nullptr);
    EXPECT_EQ(sel(), a);

    w->EditFuncTreeSearchChannel->setText("0001");
    w->ClearFuncTree();
    EXPECT_EQ(w->FuncTreeSearchSuchNode, nullptr);
}

// Terminals come back as three-digit texts, e.g. 10 becomes 010. Parameter values decide whether
// each type lists anything, and a null node leaves both lists empty.
TEST(VirtualTerminalUse, ListsWrittenAndReadTerminalsByBlockType)
{
    using Arr = QVector<ParamVariant>;
    const auto times = [](Arr v) { return ParamVariant::fromArray(ParamVariant::Type::Int32, v); };
    struct Case
    {
        int typ;
        std::initializer_list<std::pair<int, ParamVariant>> params;
        QList<QByteArray> written, read;
    };
    const Case cases[] = {
        {176, {{2, 10}, {4, times({3600, 7200, 90000, 100000, 3600, 3600})}}, {"010", "011", "012"}, {}},
        {176, {{2, 10}, {4, times({90000, 3600})}}, {}, {}},
        {TypExtrema, {{2, 2}, {5, 7}, {6, 8}}, {}, {}},
        {TypExtrema, {{2, 0}, {5, 7}, {6, 8}}, {"008"}, {"007"}},
        {TypWindMean, {{2, 1}, {3, 2}, {4, 3}, {5, 0}}, {"003"}, {"001", "002"}},
        {TypVirtualSensor, {{2, 256}}, {}, {}},
    };
    for (const Case& c : cases) {
        // A separate tree per case, so each block is looked at on its own.
        TTreeNodes nodes;
        TTreeNode* n = nodes.AddObject(nullptr, "B", block(c.typ, c.params));
        QList<QByteArray> written, read;
        GetVirtualTerminalUse(n, written, read);
        EXPECT_EQ(written, c.written) << c.typ;
        EXPECT_EQ(read, c.read) << c.typ;
    }
    QList<QByteArray> written, read;
    GetVirtualTerminalUse(nullptr, written, read);
    EXPECT_TRUE(written.isEmpty() && read.isEmpty());
}
