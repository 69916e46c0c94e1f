// The instantaneous-value output and the calculation blocks on every
// family: set away from their defaults, each survives its page being shown
// and left, a copy, a template and the configuration file.
#include "MeasurementTestTree.h"
#include "common/DeviceFamily.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    int typNr;
    std::vector<P> stored; // values every page line holds
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> c = {
        {TypInstantValue,
         {U16(2, 1), Single(3, 2.5f), Single(4, -1), Text(5, 10, "mm        "), U16(6, 1), U16(7, 1),
          U16(8, 1), Text(9, 20, "")}},
        {TypArithmetic4, {U16(2, 1), U16(3, 2), U16(4, 3), U16(5, 4), U16(6, 4)}},
        {TypDewPoint, {U16(2, 3), U16(3, 4)}},
        {TypFilter, {U16(2, 1), U16(3, 10), U16(4, 5), U16(5, 7)}},
        {TypTendency, {U16(2, 20), U16(3, 5), U16(4, 8), Single(5, 0.5f), U16(6, 60), U16(7, 9)}},
        {TypDateValues, {U16(2, 5), U16(3, 2), U32Array(4, {3600, 7200})}},
    };
    return c;
}

// The records of c the block writes on the selected family.
std::vector<P> storedHere(TFuncObj& block, const Case& c)
{
    std::vector<P> r;
    for (const P& p : CaptureWriteParams(block))
        if (const P* v = FindCapturedParam(c.stored, p.ParamNr))
            r.push_back(*v);
    return r;
}

TEST(CalcBlocksRoundTrip, PageCopyTemplateAndFileOnEveryFamily)
{
    for (const golden::Family& fam : golden::Families) {
        MeasurementTree t(fam.code);
        std::vector<std::vector<P>> before;
        for (const Case& c : cases()) {
            SCOPED_TRACE(testing::Message() << fam.code << " " << c.typNr);
            TTreeNode* n = t.addNew(c.typNr);
            ASSERT_EQ(n->Data()->TypNr, c.typNr);
            const std::vector<P> want = storedHere(*n->Data(), c);
            ExpectPageCopyAndTemplateKeep(t, n, want);
            before.push_back(want);
        }
        ASSERT_TRUE(t.writeAndReadBack()) << fam.code;
        for (size_t i = 0; i < before.size(); ++i) {
            TTreeNode* n = t.module(int(i));
            ASSERT_TRUE(n) << fam.code << " " << i;
            EXPECT_EQ(n->Data()->TypNr, cases()[i].typNr) << fam.code;
            EXPECT_EQ(CaptureWriteParams(*n->Data()), before[i]) << fam.code << " " << cases()[i].typNr;
        }
    }
}

} // namespace
