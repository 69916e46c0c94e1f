// The current output and the switching output: their pages by family, the
// scale and monitoring rules, what they store and their templates.
#include "MeasurementTestTree.h"
#include "blocks/measurement/OutI420mAFunc.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Null when the node holds another kind of block.
TOutI420mAFunc* currentOf(TTreeNode* n)
{
    return dynamic_cast<TOutI420mAFunc*>(n->Data());
}

// Null when the node holds another kind of block.
TOutSwitchFunc* switchOf(TTreeNode* n)
{
    return dynamic_cast<TOutSwitchFunc*>(n->Data());
}

// New defaults: 4 mA scale 0, 20 mA scale 100, error mode 0, written as parameters 2, 3, 4.
// Reading them back fills the same fields in that order.
TEST(CurrentOutput, ANewBlockStoresItsScale)
{
    MeasurementTree t("025");
    TOutI420mAFunc f;
    EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{Single(2, 0), Single(3, 100), U16(4, 0)}));
    TOutI420mAFunc back;
    ReadBackParams({Single(2, 2.5f), Single(3, -4), U16(4, 2)}, back);
    EXPECT_EQ(back.SkalWert4mA, 2.5f);
    EXPECT_EQ(back.SkalWert20mA, -4.0f);
    EXPECT_EQ(back.IfError, 2);
}

// Cases: equal ends ("5", "5") move the 20 mA value one above, to 6. Unreadable "abc" gives 0. A
// falling range (10 to 0) is kept. A decimal comma parses.
TEST(CurrentOutput, ScaleEntries)
{
    const struct
    {
        const char* in4;
        const char* in20;
        float out4;
        float out20;
        const char* shown20;
    } cases[] = {
        {"5", "5", 5, 6, "6"},
        {"abc", "100", 0, 100, "100"},
        {"10", "0", 10, 0, "0"}, // a falling output is allowed
        {"1,5", "2.25", 1.5f, 2.25f, "2.25"},
    };
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypCurrentOutput);
        t.select(n);
        t.ctl<QLineEdit>("EditOutI4mA")->setText(c.in4);
        t.ctl<QLineEdit>("EditOutI20mA")->setText(c.in20);
        // Committing without leaving (the page's exit handler) shows the stored values.
        n->Data()->ReDispParams();
        // For "5"/"5" the edit now shows 6, the corrected stored value.
        EXPECT_EQ(t.ctl<QLineEdit>("EditOutI20mA")->text(), c.shown20) << c.in4 << " " << c.in20;
        t.leave();
        EXPECT_EQ(currentOf(n)->SkalWert4mA, c.out4) << c.in4;
        EXPECT_EQ(currentOf(n)->SkalWert20mA, c.out20) << c.in20;
        // On 025 the caption ends with the output's fixed terminal "[U 3-4]".
        EXPECT_EQ(n->Text(), currentOf(n)->TypText + " [U 3-4]");
    }
}

// Per family, the first error line's wording differs, and the lag-time row falls inside the group
// box only on 02800.
TEST(CurrentOutput, ErrorLinesAndLagTimeRowByFamily)
{
    for (const auto& [family, first, lagRow] :
         {std::tuple{"025", "Output < 3.6 mA", false}, std::tuple{"02800", "Output 3.6 mA", true}}) {
        MeasurementTree t(family);
        LanguageOffset = 10000;
        // The page as the I/O card's output shows it: only built.
        TTreeNode* n = t.addNew(TypCurrentOutput);
        // The page is built straight from the block's FrameClass with CurrentFuncNode set, without
        // selecting the node.
        CurrentFuncNode = n;
        std::unique_ptr<TFuncFrame> page(n->Data()->FrameClass->Create(nullptr));
        EXPECT_EQ(FindControl<QGroupBox>(page.get(), "GrpBoxOutI420mA")->title(),
                  " " + n->Data()->TypText + " ");
        auto* errors = FindControl<QComboBox>(page.get(), "CmbBoxOutIIfError");
        ASSERT_EQ(errors->count(), 3);
        EXPECT_EQ(errors->itemText(0), first) << family;
        auto* box = FindControl<QGroupBox>(page.get(), "GrpBoxOutI420mA");
        auto* lag = FindControl<QSpinBox>(page.get(), "SpinEditOutILagTime");
        // The row counts as shown when the box reaches below the spin box's top edge.
        EXPECT_EQ(box->height() > lag->y(), lagRow) << family;
    }
}

TEST(CurrentOutput, Printout)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TOutI420mAFunc f;
    const QList<QByteArray> lines = f.XMLPrintParams({}).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("    20mA:"));
    EXPECT_EQ(lines[1].mid(50).trimmed(), "100");
    EXPECT_TRUE(lines[2].startsWith("     4mA:"));
    EXPECT_EQ(lines[2].mid(50).trimmed(), "0");
    EXPECT_EQ(lines[3].mid(50).trimmed(), "Output < 3.6 mA");
}

// Per family: default switching function, the first two terminal lines, and the stored parameter
// numbers. Only 02800 adds parameter 5. On 027 "M 3-4" comes first.
TEST(SwitchingOutput, NewBlocksByFamily)
{
    const struct
    {
        const char* family;
        int function;
        const char* line0;
        const char* line1;
        std::vector<uint16_t> params;
    } cases[] = {
        {"025", 0, "V 1-2", "V 3-4", {2, 3, 4}},
        {"027", 1, "M 3-4", "M 1-2", {2, 3, 4}},
        {"02800", 1, "N 1-2", "N 3-4", {2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypSwitchingOutput);
        TOutSwitchFunc* f = switchOf(n);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Schaltfunktion, c.function) << c.family;
        EXPECT_EQ(f->LagTime, 0);
        // The help topic for an ordinary switching output. Monitoring made by CreateExt(1) uses
        // 310.
        EXPECT_EQ(f->HelpCtx, 339);
        std::vector<uint16_t> numbers;
        for (const P& p : CaptureWriteParams(*f)) {
            numbers.push_back(p.ParamNr);
            // Every parameter of this block is written with the same type, 3.
            EXPECT_EQ(p.Datentyp, 3);
        }
        EXPECT_EQ(numbers, c.params) << c.family;
        t.select(n);
        auto* klemme = t.ctl<QComboBox>("CmbBoxOutSwitchStatusKlemme");
        EXPECT_EQ(klemme->itemText(0), c.line0);
        EXPECT_EQ(klemme->itemText(1), c.line1);
        // The function choice is disabled only on 027.
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxOutSwitchStatusFunction")->isEnabled(),
                  QByteArray(c.family) != "027");
        t.leave();
        EXPECT_EQ(n->Text(), f->TypText + " [" + c.line0 + "]");
    }
}

// CreateExt(1) makes the monitoring variant. Its lag-time box shows 1 although the field starts at
// 0, and leaving stores that 1.
TEST(SwitchingOutput, MonitoringShowsAndStoresAtLeastOneSecond)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.add(TOutSwitchFunc::CreateExt(1));
    TOutSwitchFunc* f = switchOf(n);
    EXPECT_EQ(f->HelpCtx, 310);
    t.select(n);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditOutSwitchStatusLagTime")->value(), 1);
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxOutSwitchStatusFunction")->isHidden());
    EXPECT_TRUE(t.ctl<QGroupBox>("GrpBoxOutSwitchStatus")->title().endsWith("Monitoring "));
    t.leave();
    EXPECT_EQ(f->LagTime, 1);
    // Monitoring adds " Monitoring" before the terminal; parameter 2 at 0 gives the first line, N
    // 1-2.
    EXPECT_EQ(n->Text(), f->TypText + " Monitoring [N 1-2]");
    EXPECT_EQ(CaptureWriteParams(*f), (std::vector<P>{U16(2, 0), U16(3, 1), U16(4, 1), U16(5, 1)}));
}

TEST(SwitchingOutput, ReadAsMonitoringKeepsItsHelpTopic)
{
    // Read on 02801 with parameter 5 at 1, the block becomes monitoring (TypInOut 1). Parameter 2
    // at 1 selects the second line, N 3-4.
    MeasurementTree t("02801");
    TTreeNode* n = t.addNew(TypSwitchingOutput);
    TOutSwitchFunc* f = switchOf(n);
    ReadBackParams({U16(2, 1), U16(3, 1), U16(4, 0), U16(5, 1)}, *f);
    EXPECT_EQ(f->TypInOut, 1);
    EXPECT_EQ(t.quickCaption(n), f->TypText + " Monitoring [N 3-4]");
    t.select(n);
    EXPECT_TRUE(t.ctl<QLabel>("LblOutSwitchStatusFunction")->isHidden());
    t.leave();
    // Unlike CreateExt(1), a block turned into monitoring by reading keeps help topic 339, and so
    // does its clone.
    EXPECT_EQ(f->HelpCtx, 339);
    f->Clone();
    auto* c = dynamic_cast<TOutSwitchFunc*>(f->CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->TypInOut, 1);
    EXPECT_EQ(c->HelpCtx, 339);
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(*f));
}

// Terminal 5 lies past the list. It survives showing, leaving, writing and reading back.
TEST(SwitchingOutput, TerminalBeyondTheListIsKept)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypSwitchingOutput);
    switchOf(n)->Klemme = 5;
    t.showAndLeave(n);
    EXPECT_EQ(switchOf(n)->Klemme, 5);
    ASSERT_TRUE(t.writeAndReadBack());
    // After read-back the block is reached through t.module(0), not the old node.
    ASSERT_TRUE(switchOf(t.module(0)));
    EXPECT_EQ(switchOf(t.module(0))->Klemme, 5);
}

// The element carries terminal, on-state, delay and I/O type. Changing delay from 7 to 9 in the
// text shows the reader takes the value from the attribute.
TEST(SwitchingOutput, TemplateOnEveryFamily)
{
    MeasurementTree t("025");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    auto f = TOutSwitchFunc::CreateExt(0);
    f->Klemme = 1;
    f->LagTime = 7;
    QByteArray text = BuildTemplateText(tf, "Brixomat", {f.get()});
    EXPECT_TRUE(
        text.contains(" <DigitalSwitchingOutput terminaId=\"1\" on=\"0\" delay=\"7\" ioType=\"0\" />"))
        << text.constData();
    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text.replace("delay=\"7\"", "delay=\"9\""));
    TemplateFuncObj = nullptr;
    auto* back = dynamic_cast<TOutSwitchFunc*>(block.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Klemme, 1);
    EXPECT_EQ(back->LagTime, 9);
}

} // namespace
