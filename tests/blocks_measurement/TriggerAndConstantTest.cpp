// The external trigger and the internal constant: what they store, their
// pages and captions, their printouts and templates.
#include "MeasurementTestTree.h"
#include "blocks/measurement/MesstaktExternFunc.h"
#include "blocks/measurement/SsIntConstFunc.h"
#include "common/ProgramState.h"
#include "config/CoreProcessingFuncs.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TMesstaktExternFunc* triggerOf(TTreeNode* n)
{
    return dynamic_cast<TMesstaktExternFunc*>(n->Data());
}

TSsIntConstFunc* constOf(TTreeNode* n)
{
    return dynamic_cast<TSsIntConstFunc*>(n->Data());
}

TEST(ExternalTrigger, ANewBlockStoresTerminalAndEdgeAndIsTagged)
{
    MeasurementTree t("02801"); // Korvo 500: two terminals
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypExtTrigger);
    ASSERT_TRUE(triggerOf(n));
    EXPECT_EQ(n->Data()->TaskID, 1);
    // A new trigger writes parameters 2 and 3, both 0. Reading U16(2, 3) further down sets Klemme
    // to 3, so parameter 2 carries Klemme; parameter 3 carries Direction.
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 0)}));
    t.select(n);
    // Family 02801 offers two terminal entries, and index 1 reads "D 3-4". Index 0 matches the "[D
    // 1-2]" caption that Klemme 0 gets on leaving.
    auto* terminals = t.ctl<QComboBox>("CmbBoxMesstaktExternKlemme");
    ASSERT_EQ(terminals->count(), 2);
    EXPECT_EQ(terminals->itemText(1), "D 3-4");
    auto* edges = t.ctl<QComboBox>("CmbBoxMesstaktExternDirection");
    ASSERT_EQ(edges->count(), 3);
    EXPECT_EQ(edges->itemText(2), QString::fromUtf8("\u2197\u2198"));
    // Leaving writes the page back into the block and rebuilds the node caption from the stored
    // Klemme.
    t.leave();
    EXPECT_EQ(n->Text(), "[D 1-2] Meas. cycle external");
}

TEST(ExternalTrigger, PageTakesTheChoices)
{
    MeasurementTree t("02800"); // Korvo 1000: four terminals
    TTreeNode* n = t.addNew(TypExtTrigger);
    t.select(n);
    ASSERT_EQ(t.ctl<QComboBox>("CmbBoxMesstaktExternKlemme")->count(), 4);
    // On the four-entry list, index 2 becomes "[E 1-2]" once the page is left. With index 1 as "D
    // 3-4" and Klemme 3 as "E 3-4", the order runs D 1-2, D 3-4, E 1-2, E 3-4.
    t.ctl<QComboBox>("CmbBoxMesstaktExternKlemme")->setCurrentIndex(2);
    t.ctl<QComboBox>("CmbBoxMesstaktExternDirection")->setCurrentIndex(2);
    t.leave();
    EXPECT_EQ(triggerOf(n)->Klemme, 2);
    EXPECT_EQ(triggerOf(n)->Direction, 2);
    EXPECT_TRUE(n->Text().startsWith("[E 1-2] "));
    // quickCaption builds the caption without opening the page, and it has to agree with the
    // caption made by leaving.
    EXPECT_TRUE(t.quickCaption(n).startsWith("[E 1-2] "));
}

// The Korvo 500 has no E terminals: one read from a file is kept and named.
TEST(ExternalTrigger, ATerminalTheModelLacksIsKeptAndNamed)
{
    MeasurementTree t("02801");
    TTreeNode* n = t.addNew(TypExtTrigger);
    // Klemme 3 comes from the stored parameters, but family 02801 lists only indices 0 and 1. The
    // combo box therefore shows no selection, index -1.
    ReadBackParams({U16(2, 3), U16(3, 1)}, *n->Data());
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxMesstaktExternKlemme")->currentIndex(), -1);
    // Leaving with nothing selected must keep the Klemme that was read, not overwrite it with -1
    // or 0.
    t.leave();
    EXPECT_EQ(triggerOf(n)->Klemme, 3);
    EXPECT_TRUE(n->Text().startsWith("[E 3-4] ")) << n->Text().constData();
    EXPECT_TRUE(t.quickCaption(n).startsWith("[E 3-4] "));
    // The printout names the terminal from Klemme itself, not from the list, so "E 3-4" appears
    // even though this family cannot show it.
    EXPECT_TRUE(triggerOf(n)->XMLPrintParams({}).contains("E 3-4"));
}

TEST(ExternalTrigger, PrintoutAndTheStoreInterval)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    TMesstaktExternFunc f;
    f.Klemme = 1;
    f.Direction = 1;
    const QList<QByteArray> lines = f.XMLPrintParams({}).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].trimmed().startsWith("Terminal block:"));
    // Klemme 1 prints as "D 3-4", the same text as list index 1 on the page.
    EXPECT_EQ(lines[1].mid(50).trimmed(), "D 3-4");
    EXPECT_TRUE(lines[2].trimmed().startsWith("Mode:"));
    EXPECT_EQ(lines[2].mid(50).trimmed(), "\xEE");

    // The export of a channel measured on the trigger: no regular interval.
    XMLPrintMode = true;
    TPrintContext pc;
    // The store interval put in the context must not reach the export unchanged, because the
    // trigger replaces it when it passes the context on.
    pc.XMLStoreInterval = 600;
    QByteArray xml = f.XMLPrintParams(pc);
    // The order matters: the trigger has to pass the context on before the store block prints from
    // it, or the store block would print 600.
    f.PassPrintContext(pc);
    xml += TSpeichernFunc().XMLPrintParams(pc);
    XMLPrintMode = false;
    EXPECT_TRUE(xml.contains("<INTERVAL>0</INTERVAL>")) << xml.constData();
}

TEST(ExternalTrigger, TemplateRoundTrip)
{
    MeasurementTree t("02801");
    TTemplateFunc tf;
    // TemplateFuncObj is a global that points at a local object. It is reset before ASSERT_TRUE,
    // which returns early on failure, so the pointer never outlives tf.
    TemplateFuncObj = &tf;
    TMesstaktExternFunc f;
    f.Klemme = 3;
    f.Direction = 2;
    // The block is written as a template element whose attributes carry Klemme and Direction.
    // Those attributes are then read back into a new block.
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
    EXPECT_TRUE(text.contains("<TriggerExternal terminalId=\"3\" directionMode=\"2\" />"))
        << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(block);
    // The round trip counts as passed when the block read from the template writes the same
    // parameter list as the original.
    EXPECT_EQ(CaptureWriteParams(*block), CaptureWriteParams(f));
}

TEST(InternalConstant, ShowsAndStoresItsConstant)
{
    // Value 1 selects the single list entry, index 0. Value 4 has no entry and shows index -1, yet
    // it must be written back unchanged.
    const struct
    {
        int read;
        int selected;
    } cases[] = {{1, 0}, {4, -1}};
    for (const auto& c : cases) {
        MeasurementTree t("02800");
        TTreeNode* n = t.addNew(TypIntConst);
        ASSERT_TRUE(constOf(n));
        ReadBackParams({U16(2, c.read)}, *n->Data());
        t.select(n);
        auto* list = t.ctl<QComboBox>("CmbBoxInstConstIndex");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->itemText(0), "Serial no. (Korvo)");
        EXPECT_EQ(list->currentIndex(), c.selected) << c.read;
        t.leave();
        // Whether or not the value was shown, leaving must not change the parameter 2 that was
        // read.
        EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, c.read)})) << c.read;
    }
}

TEST(InternalConstant, TemplateAndPrintout)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TSsIntConstFunc f;
    // IntConstIndex 2 has to appear in the element as intConstId="2" and come back as the same
    // parameter list.
    f.IntConstIndex = 2;
    const QByteArray text = BuildTemplateText(tf, "Korvo 500", {&f});
    EXPECT_TRUE(text.contains("<InternalConst intConstId=\"2\" />")) << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(block);
    EXPECT_EQ(CaptureWriteParams(*block), CaptureWriteParams(f));
    // The constant's printout is a single CRLF-terminated line.
    EXPECT_EQ(f.XMLPrintParams({}).count("\r\n"), 1);
    EXPECT_TRUE(f.XMLPrintParams({}).contains("Internal constant"));
}

} // namespace
