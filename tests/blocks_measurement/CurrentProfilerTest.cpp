// The current profiler: what a new block stores, the terminal picture by
// interface on both caption paths, the value names, lists beyond their
// lines and the printout.
#include "MeasurementTestTree.h"
#include "blocks/measurement/SsSerialRDIFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Casts the node's block to the profiler type; the result is null when the node holds another kind
// of block, which the first test asserts against before reading fields.
TSsSerialRDIFunc* rdiOf(TTreeNode* n)
{
    return dynamic_cast<TSsSerialRDIFunc*>(n->Data());
}

TEST(CurrentProfiler, ANewBlockStoresItsDefaults)
{
    // Family "025" is the only family these tests use; a new block starts with picture 8 and
    // writes parameters 2 to 8 in order.
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypSerialRDI);
    ASSERT_TRUE(rdiOf(n));
    EXPECT_EQ(rdiOf(n)->ImageNr, 8);
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 4), U16(5, 0), U16(6, 8), U16(7, 1), U16(8, 1)}));
}

TEST(CurrentProfiler, ThePictureFollowsTheInterface)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypSerialRDI);
    t.select(n);
    // The picture changes as soon as the list changes, before the page is left: "RS422" gives
    // picture 12, and "RS232C / V.24" gives 8 again.
    t.ctl<QComboBox>("CmbBoxSsRDISchnittstelle")->setCurrentText("RS422");
    EXPECT_EQ(rdiOf(n)->ImageNr, 12);
    t.ctl<QComboBox>("CmbBoxSsRDISchnittstelle")->setCurrentText("RS232C / V.24");
    EXPECT_EQ(rdiOf(n)->ImageNr, 8);
    t.leave();

    // Read from a file: the first quick caption refresh sets the picture.
    TTreeNode* read = t.addNew(TypSerialRDI);
    // Reading parameter 3 as 1 leaves the picture at its default of 8. The first quick caption
    // refresh then moves it to 12, the same picture the page gave for "RS422".
    ReadBackParams({U16(3, 1)}, *read->Data());
    EXPECT_EQ(rdiOf(read)->ImageNr, 8);
    EXPECT_EQ(t.quickCaption(read), "[A]  RDI ChannelMaster");
    EXPECT_EQ(rdiOf(read)->ImageNr, 12);
}

TEST(CurrentProfiler, PageSettingsAndValueNames)
{
    MeasurementTree t("025");
    // Offset 10000 selects the English texts, such as "Bad data counter" and "Odd", that are
    // compared below.
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypSerialRDI);
    // Only parameter 8 is read; the page then shows value number 11 as "Bad data counter".
    ReadBackParams({U16(8, 11)}, *n->Data());
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsRDIValueNo")->currentText(), "Bad data counter");
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsRDIBaudrate")->currentText(), "19200");
    t.ctl<QComboBox>("CmbBoxSsRDIKlemme")->setCurrentText("C");
    t.ctl<QComboBox>("CmbBoxSsRDIDatenbits")->setCurrentText("7");
    t.ctl<QComboBox>("CmbBoxSsRDIStopbits")->setCurrentText("2");
    t.ctl<QComboBox>("CmbBoxSsRDIParity")->setCurrentText("Odd");
    t.ctl<QComboBox>("CmbBoxSsRDIBaudrate")->setCurrentText("1200");
    t.leave();
    // Traced from the page: terminal C stores 2 in parameter 2, parity "Odd" stores 2 in 5, data
    // bits 7 store 7 in 6, stop bits 2 store 2 in 7, and 1200 baud stores 0 in 4. Parameter 8
    // keeps the 11 that was read.
    EXPECT_EQ(CaptureWriteParams(*n->Data()),
              (std::vector<P>{U16(2, 2), U16(3, 0), U16(4, 0), U16(5, 2), U16(6, 7), U16(7, 2), U16(8, 11)}));
    // The caption letter follows the terminal number, so 2 shows as C.
    EXPECT_EQ(n->Text(), "[C]  RDI ChannelMaster");
    const QByteArray print = n->Data()->XMLPrintParams({});
    for (const char* part : {"RS232C / V.24", "1200", "Odd", "Bad data counter", "Value no."})
        EXPECT_TRUE(print.contains(part)) << part << "\n" << print.constData();
}

// A value number of 0 or 12, or data bits of 5, read from a file, stay.
TEST(CurrentProfiler, ValuesBeyondTheListsAreKept)
{
    // Each pair is a parameter number and a read value: value numbers 0 and 12, data bits 5, and
    // stop bits 3. No list line carries any of them.
    for (const auto& [nr, value] : {std::pair{8, 0}, std::pair{8, 12}, std::pair{6, 5}, std::pair{7, 3}}) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypSerialRDI);
        ReadBackParams({U16(uint16_t(nr), value)}, *n->Data());
        // The full set is captured after the read, so every parameter must come back unchanged
        // after the page is shown and left, not only the one that was read.
        const std::vector<P> before = CaptureWriteParams(*n->Data());
        t.showAndLeave(n);
        EXPECT_EQ(CaptureWriteParams(*n->Data()), before) << nr << " " << value;
    }
}

} // namespace
