// The limit filter: what each family stores, the corrections of leaving
// the page, the error row and its printout line that only the Korvo
// loggers have, and the template that carries every setting everywhere.
#include "MeasurementTestTree.h"
#include "blocks/measurement/FilterLimitFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Yields null when the node holds some other block, so callers ASSERT on the result before using
// it.
TFilterLimitFunc* limitOf(TTreeNode* n)
{
    return dynamic_cast<TFilterLimitFunc*>(n->Data());
}

TEST(FilterLimit, NewBlockStoresTheMinimumFirstAndTheErrorHoldOnKorvoOnly)
{
    // These are the records every family writes for a new block: parameter 2 is the minimum at
    // -999999, parameters 3 and 4 are 999999, and parameter 5 is 2. Only the family flagged korvo
    // (02800) adds a sixth record, parameter 6 with 0.
    const std::vector<P> common = {Single(2, -999999.0f), Single(3, 999999.0f), Single(4, 999999.0f),
                                   U16(5, 2)};
    for (const auto& [family, korvo] :
         {std::pair{"025", false}, std::pair{"027", false}, std::pair{"02800", true}}) {
        MeasurementTree t(family);
        TTreeNode* n = t.addNew(TypFilterLimit);
        ASSERT_TRUE(limitOf(n)) << family;
        // The limit filter runs under task 3 on each family tried.
        EXPECT_EQ(n->Data()->TaskID, 3);
        std::vector<P> expected = common;
        if (korvo)
            expected.push_back(U16(6, 0));
        EXPECT_EQ(CaptureWriteParams(*n->Data()), expected) << family;
    }
}

TEST(FilterLimit, ReadingTakesTheErrorHoldOnEveryFamily)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypFilterLimit);
    // Family 025 never writes parameter 6, yet reading one still sets AnzHoldIfError. A file from
    // a family that stores it therefore keeps its value here.
    ReadBackParams({U16(6, 7)}, *n->Data());
    EXPECT_EQ(limitOf(n)->AnzHoldIfError, 7);
}

TEST(FilterLimit, LeavingThePageCorrectsTheLimits)
{
    // Each row holds the three texts typed, the values expected after the redisplay and the
    // minimum's text then shown. A minimum of 5 equal to a maximum of 5 drops to 4. A minimum of
    // 20 above a maximum of 10 becomes 9, and a gradient of -3 becomes 3. Empty texts give maximum
    // 100, minimum 0 and gradient 50. The comma in -1,25 reads as a decimal point and shows as
    // -1.25.
    const struct
    {
        const char* max;
        const char* min;
        const char* grad;
        float maxExpected;
        float minExpected;
        float gradExpected;
        const char* minShown;
    } cases[] = {
        {"5", "5", "1", 5.0f, 4.0f, 1.0f, "4"},
        {"10", "20", "-3", 10.0f, 9.0f, 3.0f, "9"},
        {"", "", "", 100.0f, 0.0f, 50.0f, "0"},
        {"2.5", "-1,25", "0.125", 2.5f, -1.25f, 0.125f, "-1.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max << " " << c.min << " " << c.grad);
        MeasurementTree t("02800");
        TTreeNode* n = t.addNew(TypFilterLimit);
        t.select(n);
        t.ctl<QLineEdit>("EditFilterLimitMax")->setText(c.max);
        t.ctl<QLineEdit>("EditFilterLimitMin")->setText(c.min);
        t.ctl<QLineEdit>("EditFilterLimitGrad")->setText(c.grad);
        t.ctl<QSpinBox>("SpinEditFilterLimitAnzHoldIfError")->setValue(4);
        // ReDispParams takes the edited texts over, corrects them and writes the corrected minimum
        // back into its line edit, which the check on the shown text relies on.
        n->Data()->ReDispParams();
        EXPECT_EQ(limitOf(n)->LimitMax, c.maxExpected);
        EXPECT_EQ(limitOf(n)->LimitMin, c.minExpected);
        EXPECT_EQ(limitOf(n)->LimitGrad, c.gradExpected);
        EXPECT_EQ(limitOf(n)->AnzHoldIfError, 4);
        EXPECT_EQ(t.ctl<QLineEdit>("EditFilterLimitMin")->text(), c.minShown);
        // Leaving the page after the redisplay must not correct the minimum a second time.
        t.leave();
        EXPECT_EQ(limitOf(n)->LimitMin, c.minExpected);
    }
}

TEST(FilterLimit, ErrorRowPrintoutAndTemplateByFamily)
{
    for (const auto& [family, korvo] : {std::pair{"027", false}, std::pair{"02801", true}}) {
        SCOPED_TRACE(family);
        MeasurementTree t(family);
        // The offset is set before the block is created, so the page and the printout use the
        // texts the checks below search for.
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypFilterLimit);
        limitOf(n)->LimitMax = 12.5f;
        limitOf(n)->AnzHoldIfError = 3;
        t.select(n);
        auto* box = t.ctl<QGroupBox>("GrpBoxFilterLimit");
        auto* label = t.ctl<QLabel>("LblFilterLimitAnzHoldIfError");
        EXPECT_EQ(!label->isHidden(), korvo);
        EXPECT_EQ(!t.ctl<QSpinBox>("SpinEditFilterLimitAnzHoldIfError")->isHidden(), korvo);
        // Without the error row, on 027, the group box's height equals the hidden label's top
        // edge. On 02801 the box reaches past it.
        EXPECT_EQ(box->height() == label->y(), !korvo);
        EXPECT_EQ(t.ctl<QLineEdit>("EditFilterLimitMax")->text(), "12.5");
        t.leave();
        // The hidden row keeps what was read.
        EXPECT_EQ(limitOf(n)->AnzHoldIfError, 3);

        const QByteArray print = n->Data()->XMLPrintParams({});
        EXPECT_TRUE(print.contains("Filter Limit")) << print.constData();
        EXPECT_TRUE(print.contains("12.5")) << print.constData();
        EXPECT_EQ(print.contains("Hold old value if error"), korvo) << print.constData();

        TTemplateFunc tf;
        // TemplateFuncObj points at tf only while the template is built and read back. It is reset
        // to null before the ASSERT that could leave the loop.
        TemplateFuncObj = &tf;
        const QByteArray text = BuildTemplateText(tf, "family", {n->Data()});
        // holdOnError="3" is written even on 027, where the page hides the row and the printout
        // leaves it out.
        EXPECT_TRUE(
            text.contains("<LimitFilter valueMin=\"-999999.0\" valueMax=\"12.5\" valueGradient=\"999999.0\" "
                          "holdOnLimit=\"2\" holdOnError=\"3\" />"))
            << text.constData();
        std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
        TemplateFuncObj = nullptr;
        ASSERT_TRUE(dynamic_cast<TFilterLimitFunc*>(back.get()));
        EXPECT_EQ(dynamic_cast<TFilterLimitFunc*>(back.get())->AnzHoldIfError, 3);
        // The block read back from the template must write the same records as the block it came
        // from.
        EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(*n->Data()));
    }
}

TEST(FilterLimit, PagesAndFileRoundTripOnBrixomatAndKorvo)
{
    for (const char* family : {"025", "02800"}) {
        MeasurementTree t(family);
        std::vector<std::unique_ptr<TFuncObj>> blocks;
        blocks.push_back(CreateFuncObj(TypFilterLimit, false, 1));
        // The three floats get values that the leave-page correction keeps: a minimum below the
        // maximum and a positive gradient. Every other parameter gets its own number.
        ExpectPagesAndFileRoundTrip(t, family, std::move(blocks), [](int, const P& p) {
            switch (p.ParamNr) {
            case 2:
                return ParamVariant::fromSingle(-1.5f);
            case 3:
                return ParamVariant::fromSingle(7.25f);
            case 4:
                return ParamVariant::fromSingle(0.5f);
            default:
                return ParamVariant::fromInt32(int32_t(p.ParamNr));
            }
        });
        // This runs inside the loop, so clones are compared under each family's flags in turn.
        ExpectClonesStoreAlike({TypFilterLimit});
    }
}

} // namespace
