// The filter and tendency blocks: their widths and clamps, the terminal
// they alone write, captions and what they store.
#include "MeasurementTestTree.h"
#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/TendenzFunc.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Both casts yield null for a node holding another block.
TFilterFunc* filterOf(TTreeNode* n)
{
    return dynamic_cast<TFilterFunc*>(n->Data());
}

TTendenzFunc* tendencyOf(TTreeNode* n)
{
    return dynamic_cast<TTendenzFunc*>(n->Data());
}

TEST(Filter, NewBlockStoresItsDefaultsAndKeepsItsCaption)
{
    MeasurementTree t("027");
    TTreeNode* n = t.addNew(TypFilter);
    // The four records are mode 0, period width 5, valid values 1 and terminal 0. The later tests
    // tie parameter 2 to the mode, 3 to the width and 5 to the terminal.
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 5), U16(4, 1), U16(5, 0)}));
    // With no terminal chosen, showing and leaving the page leaves a caption with no bracket.
    t.showAndLeave(n);
    EXPECT_EQ(n->Text(), "Filter");
}

// A block on a table is set by number through its table; a number it has
// no entry for is refused, not dropped.
TEST(Filter, SetByNumberGoesThroughTheTable)
{
    TFilterFunc f;
    // The second argument is the parameter number, as the capture at the end shows. Number 3 lands
    // in PeriodWidth as 7, and number 5 lands in VirtKlemme_Only as 4.
    EXPECT_TRUE(SetBlockParamInt(&f, 3, 3, 7));
    EXPECT_EQ(f.PeriodWidth, 7);
    EXPECT_TRUE(SetBlockParamInt(&f, 5, 3, 4));
    EXPECT_EQ(f.VirtKlemme_Only, 4);
    // Number 9 has no table entry. The call returns false and leaves every stored value as it was,
    // as the final capture shows.
    EXPECT_FALSE(SetBlockParamInt(&f, 9, 3, 1));
    EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{U16(2, 0), U16(3, 7), U16(4, 1), U16(5, 4)}));
}

TEST(Filter, ValidValuesAreClampedToTheWidth)
{
    // Valid values above the width are cut to it: 15 with width 10 stores 10, and 5 with width 2
    // stores 2. Values equal to or below the width stay. The width box itself is limited to 2
    // through 60.
    const struct
    {
        int width;
        int valid;
        int stored;
    } cases[] = {{10, 15, 10}, {2, 5, 2}, {2, 2, 2}, {30, 7, 7}};
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypFilter);
        t.select(n);
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditFilterPeriodWidth")->minimum(), 2);
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditFilterPeriodWidth")->maximum(), 60);
        t.ctl<QSpinBox>("SpinEditFilterPeriodWidth")->setValue(c.width);
        t.ctl<QSpinBox>("SpinEditFilterAnzGutWerte")->setValue(c.valid);
        // The clamp happens on the redisplay, so the spin box already shows the cut value before
        // the page is left.
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditFilterAnzGutWerte")->value(), c.stored);
        t.leave();
        EXPECT_EQ(filterOf(n)->PeriodWidth, c.width);
        EXPECT_EQ(filterOf(n)->AnzGutWerte, c.stored) << c.width << " " << c.valid;
    }
}

TEST(Filter, TerminalInCaptionAndInterfaceText)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypFilter);
    // With no terminal set, the output text begins with "--" where a terminal number would stand.
    filterOf(n)->SetInterfaceInfo();
    EXPECT_EQ(filterOf(n)->OutputInfo[1], "--Filtered value output only to Virtual Terminal ID");
    t.select(n);
    t.ctl<QComboBox>("CmbBoxFilterVirtKlemmeOnly")->setCurrentText("V07");
    // Mode index 2 is written as parameter 2 with value 2, and terminal V07 as parameter 5 with
    // value 7.
    t.ctl<QComboBox>("CmbBoxFilterMode")->setCurrentIndex(2);
    t.leave();
    // The caption is the type text, two spaces and the terminal in brackets. The quick caption
    // must build the same string.
    EXPECT_EQ(n->Text(), "Filter  [V07]");
    EXPECT_EQ(t.quickCaption(n), "Filter  [V07]");
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 2), U16(3, 5), U16(4, 1), U16(5, 7)}));
}

TEST(Tendency, NewBlockAndName)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypTendency);
    // The new block's records are total 10, basic 6 and compare 4, then the hysteresis 1.0 as a
    // float, then 40 and 0 for parameters 6 and 7.
    EXPECT_EQ(n->Data()->TypText, "Tendency");
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 10), U16(3, 6), U16(4, 4), Single(5, 1), U16(6, 40), U16(7, 0)}));
    LanguageOffset = 0;
    EXPECT_EQ(TTendenzFunc().TypText, "Tendenz");
}

TEST(Tendency, WidthsStayBelowTheTotal)
{
    // For {10,6,12}, a compare width over the total is cut to 9, one below it, while basic 6
    // stays. For {10,8,8}, both 8s stay although together they exceed 10. For {2,5,1}, basic is
    // cut to 1. For {10,0,4}, basic 0 is raised to 1.
    const struct
    {
        int total, basic, compare; // as read from a file
        int outBasic, outCompare;  // stored and shown after leaving
    } cases[] = {
        {10, 6, 12, 6, 9},
        {10, 8, 8, 8, 8}, // each checked against the total only
        {2, 5, 1, 1, 1},
        {10, 0, 4, 1, 4},
    };
    for (const auto& c : cases) {
        MeasurementTree t("02800");
        TTreeNode* n = t.addNew(TypTendency);
        ReadBackParams({U16(2, c.total), U16(3, c.basic), U16(4, c.compare)}, *n->Data());
        t.select(n);
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditTendenzAnzCompare")->value(), c.outCompare);
        // The basic width's maximum follows the total that was read, one below it.
        EXPECT_EQ(t.ctl<QSpinBox>("SpinEditTendenzAnzBasic")->maximum(), c.total - 1);
        t.leave();
        EXPECT_EQ(tendencyOf(n)->AnzTotal, c.total);
        EXPECT_EQ(tendencyOf(n)->AnzBasic, c.outBasic) << c.total << " " << c.basic;
        EXPECT_EQ(tendencyOf(n)->AnzCompare, c.outCompare) << c.total << " " << c.compare;
    }
}

TEST(Tendency, TotalChangeLimitsTheWidths)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypTendency);
    t.select(n);
    // Lowering the total to 2 at once drops both widths' maxima to 1 and pulls their values down,
    // without a redisplay or leaving the page.
    t.ctl<QSpinBox>("SpinEditTendenzAnzTotal")->setValue(2);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditTendenzAnzCompare")->maximum(), 1);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditTendenzAnzCompare")->value(), 1);
    EXPECT_EQ(t.ctl<QSpinBox>("SpinEditTendenzAnzBasic")->value(), 1);
}

TEST(Tendency, HysteresisIsKeptPositive)
{
    const struct
    {
        const char* in;
        float stored;
        const char* shown;
    } cases[] = {{"-0.5", 0.5f, "0.5"}, {"abc", 1.0f, "1"}, {"0,25", 0.25f, "0.25"}};
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypTendency);
        t.select(n);
        t.ctl<QLineEdit>("EditTendenzHysteresis")->setText(c.in);
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QLineEdit>("EditTendenzHysteresis")->text(), c.shown);
        // V12 is chosen only to check the caption's bracket, which is the same in every case.
        t.ctl<QComboBox>("CmbBoxTendenzVirtKlemmeOnly")->setCurrentText("V12");
        t.leave();
        EXPECT_EQ(tendencyOf(n)->Hysteresis, c.stored) << c.in;
        EXPECT_EQ(n->Text(), "Tendency  [V12]");
    }
}

} // namespace
