// The arithmetic and dew-point blocks: operands read from virtual sensors,
// their lists, captions, interface texts and what they store.
#include "MeasurementTestTree.h"
#include "blocks/measurement/Arithmetik4Func.h"
#include "blocks/measurement/TaupunktFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

TEST(Arithmetic4, OperandsAndModeAreStored)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypArithmetic4);
    // A new block writes five zeros, parameters 2 to 6. As the next check shows, these are the
    // four operands and then the mode.
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 0), U16(5, 0), U16(6, 0)}));
    t.select(n);
    // Choosing by text stores the operand numbers: V01 becomes 1 and V02 becomes 2. The mode "1 -
    // 2 - 3 - 4" is stored as 2.
    t.ctl<QComboBox>("CmbBoxArithmetik4VirtSsNr1")->setCurrentText("V01");
    t.ctl<QComboBox>("CmbBoxArithmetik4VirtSsNr2")->setCurrentText("V02");
    t.ctl<QComboBox>("CmbBoxArithmetik4Modus")->setCurrentText("1 - 2 - 3 - 4");
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 1), U16(3, 2), U16(4, 0), U16(5, 0), U16(6, 2)}));
    // Only the nonzero operands 1 and 2 are listed in the caption, with two spaces before the
    // block name.
    EXPECT_EQ(n->Text(), "[V01,V02]  Arithmetic (4)");
}

TEST(Arithmetic4, Captions)
{
    const struct
    {
        // From the cases: operand 1 always opens the list, as "---" when it is 0. After it comes
        // each nonzero operand of 2 to 4. So {1, 0, 0, 4} gives "[V01,V04]", and all zeros give
        // "[---]".
        int ops[4];
        const char* caption;
    } cases[] = {
        {{0, 0, 0, 0}, "[---]  Arithmetic (4)"},
        {{5, 6, 0, 0}, "[V05,V06]  Arithmetic (4)"},
        {{0, 6, 0, 0}, "[---,V06]  Arithmetic (4)"},
        {{1, 0, 0, 4}, "[V01,V04]  Arithmetic (4)"},
    };
    for (const auto& c : cases) {
        MeasurementTree t("02800");
        TTreeNode* n = t.addNew(TypArithmetic4);
        auto* f = dynamic_cast<TArithmetik4Func*>(n->Data());
        f->VirtSsNr1 = c.ops[0];
        f->VirtSsNr2 = c.ops[1];
        f->VirtSsNr3 = c.ops[2];
        f->VirtSsNr4 = c.ops[3];
        // The caption built without the page and the caption after showing and leaving the page
        // must match for every case.
        EXPECT_EQ(t.quickCaption(n), c.caption);
        t.showAndLeave(n);
        EXPECT_EQ(n->Text(), c.caption);
    }
}

// A number beyond the family's list (the Zelvane loggers have 32) shows no
// line and is kept as it was read.
TEST(Arithmetic4, OperandBeyondTheListIsKept)
{
    MeasurementTree t("027");
    TTreeNode* n = t.addNew(TypArithmetic4);
    auto* f = dynamic_cast<TArithmetik4Func*>(n->Data());
    // 40 lies beyond this family's list, so the combo box cannot show it.
    f->VirtSsNr2 = 40;
    t.select(n);
    // The list has 33 entries, one more than the family's 32 sensors. 40 matches none of them, so
    // nothing is selected.
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxArithmetik4VirtSsNr2")->count(), 33);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxArithmetik4VirtSsNr2")->currentIndex(), -1);
    t.leave();
    // Leaving with no selection must keep the number that was set, not write 0 or -1.
    EXPECT_EQ(f->VirtSsNr2, 40);
}

TEST(Arithmetic4, InterfaceTexts)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TArithmetik4Func f;
    f.VirtSsNr2 = 5;
    // SetInterfaceInfo builds each input text from the operand number as two digits, or "--" when
    // it is 0, followed by the input name. InputInfo[2] belongs to VirtSsNr2.
    f.SetInterfaceInfo();
    EXPECT_EQ(f.InputInfo[2], "05Virtual Sensor 2");
    EXPECT_EQ(f.InputInfo[3], "--Virtual Sensor 3");
    EXPECT_EQ(f.OutputInfo[1], "");
}

TEST(DewPoint, NewBlockAndItsLists)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypDewPoint);
    // A new dew-point block starts with humidity operand 0 and temperature operand 1.
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 1)}));
    t.select(n);
    auto* humidity = t.ctl<QComboBox>("CmbBoxTaupunktVirtSsNrFeuchte");
    auto* temperature = t.ctl<QComboBox>("CmbBoxTaupunktVirtSsNrTemp");
    EXPECT_EQ(humidity->currentText(), "---");
    EXPECT_EQ(temperature->currentText(), "V01");
    // The temperature list has no "---" entry, so that operand always names a sensor. This matches
    // its default of 1.
    EXPECT_EQ(temperature->findText("---"), -1);
    t.leave();
    EXPECT_EQ(n->Text(), "[---,V01]  Dewpoint");

    t.select(n);
    // Choosing V03 and V04 by text stores 3 and 4 as parameters 2 and 3 when the page is left.
    t.ctl<QComboBox>("CmbBoxTaupunktVirtSsNrFeuchte")->setCurrentText("V03");
    t.ctl<QComboBox>("CmbBoxTaupunktVirtSsNrTemp")->setCurrentText("V04");
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 3), U16(3, 4)}));
    EXPECT_EQ(n->Text(), "[V03,V04]  Dewpoint");
}

TEST(DewPoint, InterfaceTexts)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    TTaupunktFunc f;
    f.VirtSsNrTemp = 12;
    f.SetInterfaceInfo();
    // The humidity operand is still 0 and shows as "--". Temperature operand 12 shows as "12".
    EXPECT_EQ(f.InputInfo[1], "--Relative humidity (0-100%)");
    EXPECT_EQ(f.InputInfo[2], "12Temperature");
}

} // namespace
