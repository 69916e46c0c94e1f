// The 2D anemometer: what a new block stores, its caption with the virtual
// sensors and terminals, the temperature label, lists beyond the family's
// lines, the printout levels and the interface texts.
#include "MeasurementTestTree.h"
#include "blocks/measurement/SsAnemo2DThiesFunc.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Null when the node holds another block type, which the ASSERT in the first test guards against.
TSsAnemo2DThiesFunc* anemoOf(TTreeNode* n)
{
    return dynamic_cast<TSsAnemo2DThiesFunc*>(n->Data());
}

TEST(Anemometer2D, ANewBlockStoresElevenZeros)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypAnemo2DThies);
    ASSERT_TRUE(anemoOf(n));
    EXPECT_EQ(anemoOf(n)->ImageNr, 11);
    std::vector<P> expected;
    // Records 2 to 12, eleven in all, each a U16 of 0.
    for (uint16_t nr = 2; nr <= 12; ++nr)
        expected.push_back(U16(nr, 0));
    EXPECT_EQ(CaptureWriteParams(*n->Data()), expected);
}

TEST(Anemometer2D, PageControlsStoreTheirParameters)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypAnemo2DThies);
    t.select(n);
    // Terminal index 1 and slave address 42 become records 2 and 3.
    t.ctl<QComboBox>("CmbBoxSsAnemo2DKlemme")->setCurrentIndex(1);
    t.ctl<QSpinBox>("SpinEditSsAnemo2DSlaveAdr")->setValue(42);
    // Each list gets a different index so the records can be matched to their lists. They are
    // stored in this order as records 4 to 12, each holding the list index unchanged.
    const struct
    {
        const char* name;
        int index;
    } lists[] = {
        {"CmbBoxSsAnemo2DVirtKlemmeNrSpeed", 4},    {"CmbBoxSsAnemo2DVirtKlemmeNrDirection", 5},
        {"CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax", 6}, {"CmbBoxSsAnemo2DAverageModeSpeed", 1},
        {"CmbBoxSsAnemo2DAverageModeDirection", 0}, {"CmbBoxSsAnemo2DVirtKlemmeNrTemp", 9},
        {"CmbBoxSsAnemo2DSectorDirection", 2},      {"CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte", 10},
        {"CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp", 11},
    };
    for (const auto& l : lists) {
        auto* c = t.ctl<QComboBox>(l.name);
        // ASSERT stops at a missing list, because the next line would dereference a null pointer.
        ASSERT_TRUE(c) << l.name;
        c->setCurrentIndex(l.index);
    }
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 1), U16(3, 42), U16(4, 4), U16(5, 5), U16(6, 6), U16(7, 1), U16(8, 0),
                              U16(9, 9), U16(10, 2), U16(11, 10), U16(12, 11)}));
}

TEST(Anemometer2D, CaptionCarriesSensorsInFrontAndTerminalsBehind)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypAnemo2DThies);
    const QByteArray text = anemoOf(n)->TypText;
    // With nothing set, the front bracket holds only terminal A and the back bracket is empty.
    EXPECT_EQ(t.quickCaption(n), "[A]  " + text + "  []");
    auto* a = anemoOf(n);
    a->VirtSsNrRelLuftfeuchte = 3;
    a->VirtSsNrAbsTemp = 4;
    a->VirtKlemmeNrSpeed = 5;
    a->VirtKlemmeNrDirection = 6;
    a->VirtKlemmeNrSpeedMax = 7;
    a->VirtKlemmeNrTemp = 8;
    // Virtual sensors join the front bracket and virtual terminals the back one, each written as V
    // plus two digits, in field order.
    const QByteArray expected = "[A,V03,V04]  " + text + "  [V05,V06,V07,V08]";
    EXPECT_EQ(t.quickCaption(n), expected);
    // Asked twice to show that repeated calls do not pile up text.
    EXPECT_EQ(t.quickCaption(n), expected);
    // The caption built by showing and leaving the page must equal the quick one.
    t.showAndLeave(n);
    EXPECT_EQ(n->Text(), expected);
}

TEST(Anemometer2D, TemperatureLabelFollowsTheVirtualSensors)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypAnemo2DThies);
    anemoOf(n)->VirtSsNrRelLuftfeuchte = 2;
    anemoOf(n)->VirtSsNrAbsTemp = 3;
    t.select(n);
    auto* label = t.ctl<QLabel>("LblSsAnemo2DVirtKlemmeNrTemp");
    // Showing the page keeps the translated text.
    EXPECT_EQ(label->text(), "Temperature");
    auto* humidity = t.ctl<QComboBox>("CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte");
    auto* temp = t.ctl<QComboBox>("CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp");
    // The label reads virtual while the temperature-sensor list is at index 0, whatever the
    // humidity list shows. With both lists at index 1 it reads real.
    temp->setCurrentIndex(0);
    EXPECT_EQ(label->text(), "Temperature (virtual)");
    humidity->setCurrentIndex(0);
    humidity->setCurrentIndex(1);
    EXPECT_EQ(label->text(), "Temperature (virtual)");
    temp->setCurrentIndex(1);
    EXPECT_EQ(label->text(), "Temperature (real)");
    // The slave-address label also gets its translated text.
    EXPECT_EQ(t.ctl<QLabel>("LblSsAnemo2DSlaveAdr")->text(), "Sensor address (RS485)");
}

// Values beyond the lists, read from a file, stay as they are.
TEST(Anemometer2D, ValuesBeyondTheListsAreKept)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypAnemo2DThies);
    // Records are given out of order and with values past the lists: sector 5, speed terminal 70,
    // humidity sensor 99. Showing and leaving the page must not clip them.
    ReadBackParams({U16(10, 5), U16(4, 70), U16(11, 99)}, *n->Data());
    t.showAndLeave(n);
    EXPECT_EQ(anemoOf(n)->SectorDirection, 5);
    EXPECT_EQ(anemoOf(n)->VirtKlemmeNrSpeed, 70);
    EXPECT_EQ(anemoOf(n)->VirtSsNrRelLuftfeuchte, 99);
}

// A value set by number keeps to the address range; one read from a file
// stays as it was, also on the page.
TEST(Anemometer2D, AddressSetByNumberKeepsToItsRange)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypAnemo2DThies);
    // These calls set the slave address (record 3). 99 is accepted, while 100 and -1 are refused
    // and leave 99 in place.
    EXPECT_TRUE(SetBlockParamInt(n->Data(), 3, 3, 99));
    EXPECT_FALSE(SetBlockParamInt(n->Data(), 3, 3, 100));
    EXPECT_FALSE(SetBlockParamInt(n->Data(), 3, 3, -1));
    EXPECT_EQ(anemoOf(n)->SlaveAdr, 99);
    // 150 read from a file lies beyond the range the setter enforces, yet it survives the page.
    ReadBackParams({U16(3, 150)}, *n->Data());
    t.showAndLeave(n);
    EXPECT_EQ(anemoOf(n)->SlaveAdr, 150);
}

TEST(Anemometer2D, CopyKeepsEveryField)
{
    MeasurementTree t("025");
    TSsAnemo2DThiesFunc f;
    f.SectorDirection = 2;
    f.SlaveAdr = 17;
    f.VirtSsNrAbsTemp = 9;
    f.Klemme = 3;
    // Clone stores the copy in CloneObj rather than returning it.
    f.Clone();
    auto* c = dynamic_cast<TSsAnemo2DThiesFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->SectorDirection, 2);
    // Comparing all written records covers the fields that are not checked one by one.
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(f));
}

// The plausibility check points at these lists by name.
TEST(Anemometer2D, PageHasTheListsTheCheckNames)
{
    MeasurementTree t("025");
    t.select(t.addNew(TypAnemo2DThies));
    for (const char* name : {"CmbBoxSsAnemo2DAdrVirtSsNrRelLuftfeuchte", "CmbBoxSsAnemo2DAdrVirtSsNrAbsTemp",
                             "CmbBoxSsAnemo2DVirtKlemmeNrSpeed", "CmbBoxSsAnemo2DVirtKlemmeNrDirection",
                             "CmbBoxSsAnemo2DVirtKlemmeNrSpeedMax", "CmbBoxSsAnemo2DVirtKlemmeNrTemp"})
        EXPECT_TRUE(t.ctl<QComboBox>(name)) << name;
    // The Mirevo block's page is checked for its own list in the same way.
    t.select(t.addNew(TypMirevo));
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxSsMirevoVirtKlemmeNrSignalPegel"));
}

TEST(Anemometer2D, PrintoutLevelsAndInterfaceTexts)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TSsAnemo2DThiesFunc f;
    f.Klemme = 1;
    f.SlaveAdr = 12;
    f.SectorDirection = 1;
    f.AverModeDirection = 1;
    f.VirtKlemmeNrSpeed = 5;
    f.VirtKlemmeNrTemp = 8;
    f.VirtSsNrRelLuftfeuchte = 3;
    // Each part is searched anywhere in the printout, so only its presence is checked, not its
    // place or order.
    const QByteArray print = f.XMLPrintParams({});
    for (const char* part :
         {"Sensor address", "12", "Sectoring Wind direction", " 8", "vectorial", "scalar",
          "Virtual Terminal ID", "V05", "V08", "Virtual Sensor", "Relative humidity", "V03"})
        EXPECT_TRUE(print.contains(part)) << part << "\n" << print.constData();
    f.SetInterfaceInfo();
    // Index 1 holds the terminal letter, B for Klemme 1. Sensors and terminals show two digits, or
    // "--" when unset, followed by their label.
    EXPECT_EQ(f.InputInfo[1], "B Terminal block");
    EXPECT_EQ(f.InputInfo[2], "03Relative humidity");
    EXPECT_EQ(f.InputInfo[3], "--Temperature");
    EXPECT_EQ(f.OutputInfo[1], "05Wind speed");
    EXPECT_EQ(f.OutputInfo[2], "--Wind direction");
    EXPECT_EQ(f.OutputInfo[3], "--Wind speed maximum");
    EXPECT_EQ(f.OutputInfo[4], "08Temperature");
}

} // namespace
