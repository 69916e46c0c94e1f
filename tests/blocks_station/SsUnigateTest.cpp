// The gateway input: its CR-ended lists (written, read back within their
// limits), the template, and its page offscreen with the deferred rows
// (the timer fired by the test), the terminal rule and the captions.
#include "StationTestCreators.h"
#include "blocks/station/devices/FrameSsUNIGATE.h"
#include "blocks/station/devices/SsUnigateFunc.h"
#include "common/DeviceFamily.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/ParamCapture.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using P = TCapturedParam;

// This builds an expected string parameter, which uses kind 20.
P text(uint16_t nr, const QByteArray& s)
{
    return {nr, 20, ParamVariant::fromString(s)};
}

// Entries are numbered from 1 here, so entry 1 goes to index 0 of each array.
void setEntry(TSsUnigateFunc& f, int entry, int32_t value, int32_t terminal, int32_t type)
{
    f.ValueNrX[size_t(entry - 1)] = value;
    f.VKlemmeNrX[size_t(entry - 1)] = terminal;
    f.ValDataTypX[size_t(entry - 1)] = type;
}

TEST(SsUnigateParams, ListsAreWrittenCREnded)
{
    TSsUnigateFunc f;
    EXPECT_EQ(f.TaskID, 2);
    EXPECT_EQ(f.ImageNr, 28);
    f.ValDataTyp1 = 1;
    setEntry(f, 1, 2, 5, 0);
    setEntry(f, 2, 7, 6, 1);
    const std::vector<P> w = CaptureWriteParams(f);
    // Each list holds the block's first value, then one item per used entry, each item ended by a
    // CR. Entries past the second have terminal 0 and are not listed. Parameter 2 is the interface
    // instance, 1 by default.
    EXPECT_EQ(w, (std::vector<P>{{2, 3, ParamVariant::fromInt32(1)},
                                 text(3, "1\r2\r7\r"),
                                 text(4, "0\r5\r6\r"),
                                 text(5, "2\r5\r2\r")}));
    TSsUnigateFunc back;
    // Reading the lists back rebuilds the same entries, so the rewrite matches.
    ReadBackParams(w, back);
    EXPECT_EQ(CaptureWriteParams(back), w);

    f.Clone();
    ASSERT_TRUE(f.CloneObj);
    EXPECT_EQ(CaptureWriteParams(*f.CloneObj), w);
    // The printed parameters start with the type text.
    EXPECT_TRUE(f.XMLPrintParams({}).startsWith("  UNIGATE: ")) << f.XMLPrintParams({}).constData();
}

TEST(SsUnigateParams, ReadingClearsTheListAndStopsAtItsLimits)
{
    const struct
    {
        QByteArray types;
        int32_t first;
        std::vector<int32_t> entries;
    } rows[] = {
        {"2\r5\rX\r", 1, {0, 0}},
        {" 5\r2\r\r2\r", 0, {1, 0, 0}},
        {"2", 1, {0}},
    };
    for (const auto& r : rows) {
        TSsUnigateFunc f;
        // Every array slot starts at 1, so the clearing after the last item read is visible.
        f.ValDataTypX.fill(1);
        ReadBackParams({text(5, r.types)}, f);
        EXPECT_EQ(f.ValDataTyp1, r.first) << r.types.constData();
        for (size_t i = 0; i < r.entries.size(); ++i)
            EXPECT_EQ(f.ValDataTypX[i], r.entries[i]) << r.types.constData() << " " << i;
        // Everything past the items read is cleared.
        EXPECT_EQ(f.ValDataTypX[r.entries.size()], 0);
    }

    // 130 items: the first value and 120 entries; no number reads as 0.
    QByteArray values = "x\r";
    for (int i = 1; i <= 130; ++i)
        values += QByteArray::number(i) + '\r';
    TSsUnigateFunc f;
    ReadBackParams({text(3, values)}, f);
    EXPECT_EQ(f.ValueNr1, 0);
    EXPECT_EQ(f.ValueNrX[0], 1);
    EXPECT_EQ(f.ValueNrX[119], 120);

    QByteArray line = "a\rb";
    // TakeLineCR cuts off the text up to the CR and removes the CR. The last piece has no CR, so
    // it comes back whole and leaves the line empty.
    EXPECT_EQ(TakeLineCR(line), "a");
    EXPECT_EQ(TakeLineCR(line), "b");
    EXPECT_EQ(line, "");
}

TEST(SsUnigateParams, TheTemplateReplacesTheWholeTable)
{
    // Device number "02801" switches the family flags, and the last line restores "02800" for the
    // later tests.
    SetFamilyFlagsFromSelDeviceNo("02801");
    TSsUnigateFunc f;
    f.InterfaceInstanzNr = 2;
    f.ValueNr1 = 9;
    setEntry(f, 1, 3, 1, 1);
    setEntry(f, 2, 4, 2, 0);
    setEntry(f, 3, 5, 3, 0);
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    const QByteArray written = BuildTemplateText(tf, DeviceFamilyName(false), {&f});
    // The written table holds each entry's stored value index, terminal and data type as numbers.
    EXPECT_TRUE(
        written.contains(" <TableEntries>\r\n  <TableEntry valueIndex=\"3\" virtualTerminalValue=\"1\" "
                         "valueDataTypeIndex=\"1\" />\r\n"))
        << written.constData();

    // Read into a block with more entries: those after the template's go.
    tf.RdStr = written + "\r\n";
    tf.RdAnalyseTemplate();
    // Each block the template makes starts with five entries, so the test can show that entries 4
    // and 5 are cleared.
    std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(tf, [](int32_t, int32_t) {
        auto b = std::make_unique<TSsUnigateFunc>();
        for (int e = 1; e <= 5; ++e)
            setEntry(*b, e, 50 + e, 10 + e, 1);
        return std::unique_ptr<TFuncObj>(std::move(b));
    });
    TemplateFuncObj = nullptr;
    ASSERT_EQ(blocks.size(), 1u) << written.constData();
    auto& back = dynamic_cast<TSsUnigateFunc&>(*blocks[0].Obj);
    // Reading in this family forces interface 1, even though the block used 2.
    EXPECT_EQ(back.InterfaceInstanzNr, 1); // forced on the Korvo 500
    EXPECT_EQ(back.ValueNr1, 9);
    EXPECT_EQ(back.UsedTerminals(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(back.ValueNrX[3], 0);
    EXPECT_EQ(back.VKlemmeNrX[4], 0);
    EXPECT_EQ(back.ValDataTypX[0], 1);
    SetFamilyFlagsFromSelDeviceNo("02800");
}

TEST(SsUnigateCaption, TerminalListShortensFromTheEighthEntry)
{
    QList<int32_t> seven{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(UnigateTerminalList(seven), "  [V01,V02,V03,V04,V05,V06,V07]");
    // Up to seven terminals are listed in full. From eight on, the caption lists the first six,
    // "...", then the last one.
    EXPECT_EQ(UnigateTerminalList({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "  [V01,V02,V03,V04,V05,V06,...,V10]");
    TSsUnigateFunc f;
    // A block without a used entry has no terminal bracket.
    EXPECT_EQ(f.Caption(), "[COM1]  UNIGATE");
    f.InterfaceInstanzNr = 2;
    setEntry(f, 1, 2, 12, 0);
    EXPECT_EQ(f.Caption(), "[COM2]  UNIGATE  [V12]");
}

class FrameSsUNIGATETest : public ::testing::Test
{
protected:
    blocktest::BlockTree t{"02800", RegisterStationTestCreators};
    // The node is added while the fixture is built, so every test starts with one new gateway
    // block.
    TTreeNode* node = t.addNew(TypUnigateInput);

    TSsUnigateFunc* block() const { return dynamic_cast<TSsUnigateFunc*>(node->Data()); }
    TFrameSsUNIGATE* page() const { return dynamic_cast<TFrameSsUNIGATE*>(t.page()); }
    // Selects the node and fires the deferred fill, as 500 ms after opening.
    TFrameSsUNIGATE* selectComplete()
    {
        t.select(node);
        EXPECT_TRUE(page()->TimerShowall->isActive());
        // The timer's slot is called directly, doing the work the 500 ms timeout would do in a
        // running event loop.
        page()->TimerShowallTimer();
        return page();
    }
    static void choose(const TUnigateRow& row, int terminal, TFrameSsUNIGATE* p)
    {
        // Index n means terminal Vn, index 0 means "---", and the change handler applies the
        // terminal rule.
        row.CmbBoxVKlValNo->setCurrentIndex(terminal);
        p->CmbBoxVKlValNo2Change(row.CmbBoxVKlValNo);
    }
};

TEST_F(FrameSsUNIGATETest, ANewBlockStoresNoEntryWithoutATerminal)
{
    TFrameSsUNIGATE* p = selectComplete();
    // The first row starts at value 2 with no terminal. Both value spins go up to 128.
    EXPECT_EQ(p->SpinEditValNo2->value(), 2);
    EXPECT_EQ(p->CmbBoxVKlValNo2->currentText(), "---");
    EXPECT_EQ(p->SpinEditValNo1->maximum(), 128);
    EXPECT_EQ(p->SpinEditValNo2->maximum(), 128);
    t.leave();
    const std::vector<P> w = CaptureWriteParams(*block());
    // w[1] is parameter 3. It holds only the first value, because a row without a terminal stores
    // no entry.
    EXPECT_EQ(w[1], text(3, "1\r"));
    EXPECT_EQ(node->Text(), "[COM1]  UNIGATE");
}

TEST_F(FrameSsUNIGATETest, PlusAddsTheNextValueOnTheFirstFreeTerminal)
{
    TFrameSsUNIGATE* p = selectComplete();
    p->SpinEditValNo2->setValue(9);
    choose(p->ValVKlArray[0], 1, p);
    p->ButPlusClick();
    ASSERT_EQ(p->ValVKlArray.size(), 2);
    // The new row takes the previous value plus one (9 + 1). Spins of added rows go only up to
    // 120.
    EXPECT_EQ(p->ValVKlArray[1].SpinEditValNo->value(), 10);
    EXPECT_EQ(p->ValVKlArray[1].SpinEditValNo->maximum(), 120);
    EXPECT_EQ(p->ValVKlArray[1].CmbBoxVKlValNo->currentText(), "V02");
    p->ButPlusClick();
    // Row 3 chooses row 1's terminal: the next free one above it.
    choose(p->ValVKlArray[2], 1, p);
    // V01 is held by row 0 and V02 by row 1, so row 3 keeps its own V03.
    EXPECT_EQ(p->ValVKlArray[2].CmbBoxVKlValNo->currentText(), "V03");
    // None free above: the next free one below.
    choose(p->ValVKlArray[0], 255, p);
    choose(p->ValVKlArray[1], 255, p);
    EXPECT_EQ(p->ValVKlArray[1].CmbBoxVKlValNo->currentText(), "V254");
    t.leave();
    // The terminals keep row order: row 0 is V255, row 1 is V254 and row 3 is V03.
    EXPECT_EQ(block()->UsedTerminals(), (QList<int32_t>{255, 254, 3}));
}

TEST_F(FrameSsUNIGATETest, RowsAreBuiltOnlyOnceTheTimerFired)
{
    for (int e = 1; e <= 7; ++e)
        setEntry(*block(), e, e + 1, e, e % 2);
    // Leaving at once keeps every entry, also those without a row yet.
    t.select(node);
    // Before the timer fires, the page has built only one row.
    EXPECT_EQ(page()->ValVKlArray.size(), 1);
    t.leave();
    EXPECT_EQ(block()->UsedTerminals().size(), 7);

    TFrameSsUNIGATE* p = selectComplete();
    ASSERT_EQ(p->ValVKlArray.size(), 7);
    EXPECT_EQ(p->ValVKlArray[6].CmbBoxVKlValNo->currentText(), "V07");
    // Entry 7 has type 7 % 2 = 1, which the combo shows as index 1.
    EXPECT_EQ(p->ValVKlArray[6].CmbBoxValDataTyp->currentIndex(), 1);
    // A row set to "---" is dropped when the page is left.
    choose(p->ValVKlArray[2], 0, p);
    t.leave();
    EXPECT_EQ(block()->UsedTerminals(), (QList<int32_t>{1, 2, 4, 5, 6, 7}));
    // Dropping row 3 moves entry 4 (value 5) into index 2.
    EXPECT_EQ(block()->ValueNrX[2], 5);
    EXPECT_EQ(node->Text(), "[COM1]  UNIGATE  [V01,V02,V04,V05,V06,V07]");
}

TEST_F(FrameSsUNIGATETest, OnTheKorvo500ACOM2IsKeptUntilThePageIsLeft)
{
    blocktest::BlockTree small{"02801", RegisterStationTestCreators};
    TTreeNode* n = small.addNew(TypUnigateInput);
    auto* f = dynamic_cast<TSsUnigateFunc*>(n->Data());
    // Parameter 2 carries the interface number. Reading keeps 2 even in this family.
    ReadBackParams({{2, 3, ParamVariant::fromInt32(2)}}, *f);
    EXPECT_EQ(f->InterfaceInstanzNr, 2);
    small.select(n);
    auto* p = dynamic_cast<TFrameSsUNIGATE*>(small.page());
    // The page shows COM1 in a disabled combo, while the block still holds 2 until leave writes
    // the page back.
    EXPECT_FALSE(p->CmbBoxInterface->isEnabled());
    EXPECT_EQ(p->CmbBoxInterface->currentText(), "COM1");
    p->TimerShowallTimer();
    small.leave();
    EXPECT_EQ(f->InterfaceInstanzNr, 1);
}

} // namespace
