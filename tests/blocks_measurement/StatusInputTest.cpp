// The status input: the family layouts of its page, the terminal group of
// the Brixomat loggers, what each family stores, the Korvo outputs and the
// template.
#include "MeasurementTestTree.h"
#include "blocks/measurement/SsStatusFunc.h"
#include "common/ProgramState.h"
#include "config/DocumentServices.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TSsStatusFunc* statusOf(TTreeNode* n)
{
    return dynamic_cast<TSsStatusFunc*>(n->Data());
}

TEST(StatusInput, TerminalRange)
{
    // The range runs from the start terminal to the last terminal the channel count needs.
    // Terminal 0 with 5 channels gives A-C, and a single channel stays on A.
    EXPECT_EQ(TSsStatusFunc::SsStatusKlemmenBereichStr(0, 5), "A-C");
    EXPECT_EQ(TSsStatusFunc::SsStatusKlemmenBereichStr(0, 1), "A-A");
    EXPECT_EQ(TSsStatusFunc::SsStatusKlemmenBereichStr(12, 8), "N-R");
    // The count is cut to what fits from the start terminal: 12 requested from terminal 12 gives
    // 8, while from terminal 0 all 12 remain.
    EXPECT_EQ(SsStatusClampCount(12, 12), 8);
    EXPECT_EQ(SsStatusClampCount(0, 12), 12);
}

// The terminal plan asks the block for its group.
TEST(StatusInput, TerminalPlanFields)
{
    // The family code given to the tree selects the device family. "025" is the layout with a free
    // terminal combo and a visible count spin box (see FamilyLayouts).
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypStatusInput);
    statusOf(n)->Klemme = 2;
    statusOf(n)->SttsKanalzahl = 5;
    // TerminalBlockFields reads only the generic block data. This checks that the terminal plan
    // gets the status block's start terminal and count without knowing its type.
    const TTerminalBlockFields f = TerminalBlockFields(*n->Data());
    EXPECT_EQ(f.Klemme, 2);
    EXPECT_EQ(f.SttsKanalzahl, 5);
    // The free function gives the same range as the static member: terminal 2 with 5 channels
    // covers C-E.
    EXPECT_EQ(SsStatusKlemmenBereichStr(f.Klemme, f.SttsKanalzahl), "C-E");
}

TEST(StatusInput, BrixomatGroupCaptionsOnBothPaths)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypStatusInput);
    ASSERT_TRUE(statusOf(n));
    EXPECT_EQ(statusOf(n)->SttsKanalzahl, 2);
    const struct
    {
        int count;
        const char* caption;
    } cases[] = {{1, "[A]"}, {2, "[A]"}, {3, "[A,B]"}, {4, "[A,B]"}, {5, "[A,B,C]"}, {6, "[A,B,C]"}};
    for (const auto& c : cases) {
        // The page is selected again each round because leave() closes it and stores the spin box
        // value.
        t.select(n);
        t.ctl<QSpinBox>("SpinEditSsSttsKanalzahl")->setValue(c.count);
        t.leave();
        // The caption is the bracketed letter list, two spaces, then the block's type text.
        const QByteArray expected = QByteArray(c.caption) + "  " + statusOf(n)->TypText;
        EXPECT_EQ(n->Text(), expected) << c.count;
        // The stored node text and quickCaption are built on separate paths, so both are compared
        // with the same expected caption.
        EXPECT_EQ(t.quickCaption(n), expected) << c.count;
    }
}

TEST(StatusInput, ThePageKeepsTheGroupWithinTheTerminals)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypStatusInput);
    t.select(n);
    auto* label = t.ctl<QLabel>("LblSsSttsKanalzahlText");
    EXPECT_EQ(label->text(), "(A-A)");
    // Terminal N is picked before the count. Asking for 12 channels is then clamped to 8 while the
    // page is still open, as SsStatusClampCount(12, 12) gives.
    t.ctl<QComboBox>("CmbBoxSsSttsKlemme")->setCurrentText("N");
    auto* count = t.ctl<QSpinBox>("SpinEditSsSttsKanalzahl");
    count->setValue(12);
    EXPECT_EQ(count->value(), 8);
    EXPECT_EQ(label->text(), "(N-R)");
    t.leave();
    // The combo text "N" is stored as terminal index 12.
    EXPECT_EQ(statusOf(n)->Klemme, 12);
    EXPECT_EQ(statusOf(n)->SttsKanalzahl, 8);
}

TEST(StatusInput, LeavingThePageMakesTheChannelShowWholeNumbers)
{
    MeasurementTree t("027");
    // In family "027" the test tree provides a channel node; its decimal places are what the
    // status block changes.
    auto* k = dynamic_cast<TKanalFunc*>(t.channel->Data());
    ASSERT_TRUE(k);
    // A nonzero number of decimals is set before the status block exists, so the reset to 0 can
    // only come from showing and leaving the new page.
    k->Nachkommas = 3;
    TTreeNode* n = t.addNew(TypStatusInput);
    t.showAndLeave(n);
    EXPECT_EQ(k->Nachkommas, 0);
}

TEST(StatusInput, FamilyLayouts)
{
    const struct
    {
        const char* family;
        QStringList terminals;
        bool count;
        bool outputs;
    } cases[] = {
        {"025", {}, true, false},
        {"027", {"B 1-2", "B 3-4"}, false, false},
        // Korvo's output rows only behind an external cycle (below).
        {"02801", {"D 1-2", "D 3-4"}, false, false},
        {"02800", {"D 1-2", "D 3-4", "E 1-2", "E 3-4"}, false, false},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypStatusInput);
        t.select(n);
        auto* klemme = t.ctl<QComboBox>("CmbBoxSsSttsKlemme");
        if (c.terminals.isEmpty()) {
            EXPECT_EQ(klemme->count(), 16);
        } else {
            QStringList items;
            for (int i = 0; i < klemme->count(); ++i)
                items << klemme->itemText(i);
            EXPECT_EQ(items, c.terminals) << c.family;
        }
        // isHidden reports widgets hidden on purpose, so the check works even though the page is
        // never shown on screen.
        EXPECT_EQ(!t.ctl<QSpinBox>("SpinEditSsSttsKanalzahl")->isHidden(), c.count) << c.family;
        EXPECT_EQ(!t.ctl<QComboBox>("CmbBoxSsSttsOutKlemme1")->isHidden(), c.outputs) << c.family;
        EXPECT_EQ(!t.ctl<QCheckBox>("ChkBoxSsSttsEventLog")->isHidden(), c.outputs) << c.family;
        t.leave();
        if (!c.terminals.isEmpty()) {
            EXPECT_EQ(n->Text(), "[" + c.terminals[0].toLatin1() + "] " + statusOf(n)->TypText) << c.family;
        }
    }
}

TEST(StatusInput, KorvoOutputListsEndByModel)
{
    for (const auto& [family, last, count] :
         {std::tuple{"02801", "K 3-4", 9}, std::tuple{"02800", "M 3-4", 13}}) {
        MeasurementTree t(family);
        t.select(t.addNew(TypStatusInput));
        for (const char* name : {"CmbBoxSsSttsOutKlemme1", "CmbBoxSsSttsOutKlemme2", "CmbBoxSsSttsOutKlemme3",
                                 "CmbBoxSsSttsOutKlemme4"}) {
            auto* c = t.ctl<QComboBox>(name);
            ASSERT_EQ(c->count(), count) << family;
            // Entry 0 "---" means no output, so the families offer 8 and 12 real output terminals.
            EXPECT_EQ(c->itemText(0), "---");
            EXPECT_EQ(c->itemText(count - 1), last) << family << name;
        }
    }
}

TEST(StatusInput, KorvoRowsOnlyBehindAnExternalCycleInCustomerMode1)
{
    // This stub overrides only CustomerMode. The global SystemPageHost points at it for the whole
    // loop and is set back to null at the end.
    struct Host : TSystemPageHost
    {
        int mode = 0;
        int CustomerMode() const override { return mode; }
    } host;
    SystemPageHost = &host;
    for (const auto& [mode, external, full] :
         {std::tuple{1, true, true}, std::tuple{0, true, false}, std::tuple{1, false, false}}) {
        MeasurementTree t("02800");
        host.mode = mode;
        if (external)
            t.addNew(TypExtTrigger);
        else
            t.add(TMesstaktFunc::CreateExt(0));
        TTreeNode* n = t.addNew(TypStatusInput);
        // A nonzero output terminal is set before the page opens, to show that hiding the row does
        // not clear it.
        statusOf(n)->SsSttsOutKlemme2 = 5;
        t.select(n);
        // A group box taller than 45 pixels is how the test tells the box grew to hold the output
        // rows.
        EXPECT_EQ(t.ctl<QGroupBox>("GrpBoxSsStatus")->height() > 45, full) << mode << external;
        // Rows the box leaves out are hidden, not merely cut off.
        EXPECT_EQ(!t.ctl<QComboBox>("CmbBoxSsSttsOutKlemme4")->isHidden(), full) << mode << external;
        EXPECT_EQ(!t.ctl<QCheckBox>("ChkBoxSsSttsEventLog")->isHidden(), full) << mode << external;
        t.leave();
        // Hidden or not, the values stay and are stored.
        EXPECT_EQ(statusOf(n)->SsSttsOutKlemme2, 5);
    }
    SystemPageHost = nullptr;
}

TEST(StatusInput, WhatEachFamilyStores)
{
    {
        // The tree must outlive f, because the family it sets decides which parameters f writes
        // and reads.
        MeasurementTree t("027");
        TSsStatusFunc f;
        // Family 027 writes a count of 1 in parameter 3, although a new block holds 2. Reading
        // back 6 still leaves the count at 1.
        EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{U16(2, 0), U16(3, 1)}));
        ReadBackParams({U16(3, 6)}, f);
        EXPECT_EQ(f.SttsKanalzahl, 1);
    }
    {
        MeasurementTree t("025");
        TSsStatusFunc f;
        // Family 025 writes the real count of 2 and reads 6 back as 6. It ignores parameter 4, so
        // output terminal 1 stays 0.
        EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{U16(2, 0), U16(3, 2)}));
        ReadBackParams({U16(3, 6), U16(4, 3)}, f);
        EXPECT_EQ(f.SttsKanalzahl, 6);
        EXPECT_EQ(f.SsSttsOutKlemme1, 0);
    }
    {
        MeasurementTree t("02800");
        TSsStatusFunc f;
        f.SsSttsEventLog = 1;
        f.SsSttsOutKlemme1 = 3;
        f.SsSttsOutKlemme4 = 12;
        f.SsSttsOutInv2 = 1;
        const std::vector<P> params = CaptureWriteParams(f);
        ASSERT_EQ(params.size(), 4u);
        EXPECT_EQ(params[1], U16(3, 1));
        EXPECT_EQ(params[2].ParamNr, 4);
        EXPECT_EQ(params[2].Datentyp, 13);
        EXPECT_EQ(params[3].ParamNr, 5);
        TSsStatusFunc back;
        ReadBackParams(params, back);
        // Writing the read-back block reproduces the same parameters, so every stored field
        // round-trips.
        EXPECT_EQ(CaptureWriteParams(back), params);
        EXPECT_EQ(back.SttsKanalzahl, 1);
    }
}

// A short array from a file sets only the items it holds.
TEST(StatusInput, ShortArraysSetOnlyWhatTheyHold)
{
    MeasurementTree t("02801");
    TSsStatusFunc f;
    f.SsSttsOutKlemme3 = 4;
    f.SsSttsOutKlemme4 = 5;
    // A two-element array for parameter 4 sets output terminals 1 and 2 only. Terminals 3 and 4
    // keep the 4 and 5 set above.
    f.ReadParams(ReadArrayParamOf(
        4, ParamVariant::fromArray(ParamVariant::Type::Int32,
                                   {ParamVariant::fromInt32(7), ParamVariant::fromInt32(8)})));
    EXPECT_EQ(f.SsSttsOutKlemme1, 7);
    EXPECT_EQ(f.SsSttsOutKlemme2, 8);
    EXPECT_EQ(f.SsSttsOutKlemme3, 4);
    EXPECT_EQ(f.SsSttsOutKlemme4, 5);
    // An empty array for parameter 5 changes nothing, so inversion 1 keeps its default of 0.
    f.ReadParams(ReadArrayParamOf(5, ParamVariant::fromArray(ParamVariant::Type::Int32, {})));
    EXPECT_EQ(f.SsSttsOutInv1, 0);
}

TEST(StatusInput, XmlExportAndPrintout)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TSsStatusFunc f;
    f.SttsKanalzahl = 3;
    XMLPrintMode = true;
    const QByteArray xml = f.XMLPrintParams({});
    XMLPrintMode = false;
    // The XML holds only the channel count. The printout shows the count with its terminal range,
    // so 5 channels from A print as "5 (A-C)".
    EXPECT_EQ(xml, " <STATUS>\r\n   <CHANNELS>3</CHANNELS>\r\n  </STATUS>\r\n");
    f.SttsKanalzahl = 5;
    const QByteArray print = f.XMLPrintParams({});
    EXPECT_TRUE(print.contains("5 (A-C)")) << print.constData();
    EXPECT_FALSE(print.contains("CHANNELS"));
}

TEST(StatusInput, TemplateRoundTripsAttributesTwoToEleven)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TSsStatusFunc f;
    f.Klemme = 2;
    f.SsSttsEventLog = 1;
    f.SsSttsOutKlemme1 = 1;
    f.SsSttsOutKlemme2 = 2;
    f.SsSttsOutKlemme3 = 3;
    f.SsSttsOutKlemme4 = 4;
    f.SsSttsOutInv1 = 1;
    f.SsSttsOutInv3 = 1;
    f.SttsKanalzahl = 9;
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
    // The template holds terminal, event log, four output terminals and four inversions, but no
    // channel count. Unset inversions 2 and 4 are written as "0".
    EXPECT_TRUE(
        text.contains(" <DigitalStatusInput terminalId=\"2\" eventLog=\"1\" outTerminalId1=\"1\" "
                      "outTerminalId2=\"2\" outTerminalId3=\"3\" outTerminalId4=\"4\" outInvert1=\"1\" "
                      "outInvert2=\"0\" outInvert3=\"1\" outInvert4=\"0\" />"))
        << text.constData();

    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    auto* back = dynamic_cast<TSsStatusFunc*>(block.get());
    ASSERT_TRUE(back);
    // With no count in the template, the read block gets 1. Copying the original count back shows
    // every other written parameter matches.
    EXPECT_EQ(back->SttsKanalzahl, 1);
    back->SttsKanalzahl = f.SttsKanalzahl;
    EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(f));
}

} // namespace
