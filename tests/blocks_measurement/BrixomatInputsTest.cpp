// The conductivity and frequency inputs and the SPI input and output of the
// Brixomat loggers: what they store, their pages, captions and printouts.
#include "MeasurementTestTree.h"
#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SsFrequenzFunc.h"
#include "blocks/measurement/SsLFFunc.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

template <class B> B* blockOf(TTreeNode* n)
{
    // Null when the node holds a different block class.
    return dynamic_cast<B*>(n->Data());
}

// The value of a label's printout line.
QByteArray printedValue(const QByteArray& printout, const QByteArray& label)
{
    // Returns the trimmed text after "label:" on the first matching line, or "(missing)" so that a
    // failed lookup shows up in the test output.
    for (const QByteArray& line : printout.split('\n'))
        if (line.trimmed().startsWith(label + ":"))
            return line.trimmed().mid(label.size() + 1).trimmed();
    return "(missing)";
}

TEST(Conductivity, ANewBlockStoresItsDefaults)
{
    MeasurementTree t("025");
    TSsLFFunc f;
    // Defaults written: terminal 0, temperature sensor 1, cell constant 0.609 and coefficient 2.1
    // as single floats, and reference temperature 0.
    EXPECT_EQ(CaptureWriteParams(f),
              (std::vector<P>{U16(2, 0), U16(3, 1), Single(4, 0.609f), Single(5, 2.1f), U16(6, 0)}));
    TSsLFFunc back;
    // Each record lands in its field: 2 terminal, 3 sensor, 4 cell constant, 5 coefficient, 6
    // reference temperature.
    ReadBackParams({U16(2, 3), U16(3, 7), Single(4, 1.5f), Single(5, 0.5f), U16(6, 1)}, back);
    EXPECT_EQ(back.Klemme, 3);
    EXPECT_EQ(back.VirtSsNrTemp, 7);
    EXPECT_EQ(back.LFZellkonstante, 1.5f);
    EXPECT_EQ(back.LFTempKoeff, 0.5f);
    EXPECT_EQ(back.LFRefTemp, 1);
}

TEST(Conductivity, NumbersAreReadTolerantlyAndHeldToTheirRanges)
{
    // The cell constant is held to 0.001..200 and the coefficient to 0.001..5. Empty or unreadable
    // text keeps 0.609 or 2.1. For example, "500" gives 200 and "-3" gives 0.001.
    const struct
    {
        const char* cell;
        const char* coeff;
        float cellOut;
        float coeffOut;
    } cases[] = {
        {"500", "7.5", 200.0f, 5.0f},
        {"0", "abc", 0.001f, 2.1f},
        {"", "0", 0.609f, 0.001f},
        {"1,25", "1.5", 1.25f, 1.5f},
        {"200", "5", 200.0f, 5.0f},
        {"0.0005", "-3", 0.001f, 0.001f},
        {"1.234567", "2.0004", 1.234567f, 2.0004f},
    };
    // Every row runs under both decimal separators, so "1,25" and "1.5" must parse whichever
    // separator is set.
    for (char sep : {',', '.'}) {
        for (const auto& c : cases) {
            // A fresh tree for each row keeps one row's stored values from affecting the next.
            MeasurementTree t("025");
            DecimalSeparator = sep;
            TTreeNode* n = t.addNew(TypConductivity);
            t.select(n);
            t.ctl<QLineEdit>("EditSsLFZellkonstante")->setText(c.cell);
            t.ctl<QLineEdit>("EditSsLFLinTempKoeff")->setText(c.coeff);
            t.leave();
            EXPECT_EQ(blockOf<TSsLFFunc>(n)->LFZellkonstante, c.cellOut) << sep << " " << c.cell;
            EXPECT_EQ(blockOf<TSsLFFunc>(n)->LFTempKoeff, c.coeffOut) << sep << " " << c.coeff;
        }
    }
}

TEST(Conductivity, TextsFollowTheDecimalSeparator)
{
    for (const auto& [sep, cell, coeff] :
         {std::tuple{',', "1,23457", "2,1"}, std::tuple{'.', "1.23457", "2.1"}}) {
        MeasurementTree t("025");
        DecimalSeparator = sep;
        TTreeNode* n = t.addNew(TypConductivity);
        blockOf<TSsLFFunc>(n)->LFZellkonstante = 1.234567f;
        t.select(n);
        EXPECT_EQ(t.ctl<QLineEdit>("EditSsLFZellkonstante")->text(), cell);
        EXPECT_EQ(t.ctl<QLineEdit>("EditSsLFLinTempKoeff")->text(), coeff);
        // Leaving shows the stored numbers.
        t.ctl<QLineEdit>("EditSsLFLinTempKoeff")->setText("9");
        // ReDispParams takes the typed 9, which the block holds to the limit of 5, and shows 5
        // back in the edit.
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QLineEdit>("EditSsLFLinTempKoeff")->text(), "5");
        // The printout uses the same separator as the edit.
        EXPECT_EQ(printedValue(blockOf<TSsLFFunc>(n)->XMLPrintParams({}), "Cell constant (cell factor) [1/cm]"),
                  cell);
    }
}

TEST(Conductivity, SensorListCaptionPrintoutAndInterface)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypConductivity);
    t.select(n);
    auto* sensors = t.ctl<QComboBox>("CmbBoxSsLFVirtSsTemperatur");
    EXPECT_EQ(sensors->itemText(0), "V01"); // no "none" line
    EXPECT_EQ(sensors->currentIndex(), 0);
    t.ctl<QComboBox>("CmbBoxSsLFKlemme")->setCurrentIndex(2);
    // Index 4 stores sensor 5, because the list starts at V01.
    sensors->setCurrentIndex(4);
    t.leave();
    auto* f = blockOf<TSsLFFunc>(n);
    EXPECT_EQ(f->VirtSsNrTemp, 5);
    // Terminal index 2 shows as C, and the sensor shows as V05 in the front bracket.
    EXPECT_EQ(n->Text(), "[C,V05]  Conductivity");
    EXPECT_EQ(t.quickCaption(n), "[C,V05]  Conductivity");
    const QByteArray print = f->XMLPrintParams({});
    EXPECT_EQ(printedValue(print, "Virtual Sensor for temperature compensation [\xB0"
                                  "C]"),
              "V05");
    // LFRefTemp 0 prints as 25 with its unit.
    EXPECT_EQ(printedValue(print, "Reference temperature"), "25\xB0"
                                                            "C");
    EXPECT_EQ(printedValue(print, "Terminal block"), "C");
    f->SetInterfaceInfo();
    EXPECT_EQ(f->InputInfo[1], "C Terminal block");
    // The two-digit sensor number comes before the label, as on the anemometer.
    EXPECT_EQ(f->InputInfo[2], "05Virtual Sensor for temperature compensation [\xB0"
                               "C]");
}

TEST(Frequency, NewBlockTerminalAndNoTemplate)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TTreeNode* n = t.addNew(TypFrequency);
    ASSERT_TRUE(blockOf<TSsFrequenzFunc>(n));
    // Three records: terminal, lag time and mode, all 0 on a new block.
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 0)}));
    EXPECT_EQ(t.quickCaption(n), "[A]  Frequency");
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsFreqModus")->itemText(2), "Pulse width");
    t.ctl<QComboBox>("CmbBoxSsFreqKlemme")->setCurrentIndex(2);
    t.ctl<QSpinBox>("SpinEditSsFreqLagTime")->setValue(12);
    t.ctl<QComboBox>("CmbBoxSsFreqModus")->setCurrentIndex(1);
    // ReDispParams takes the page into the block, so the caption shows C before leave is called.
    n->Data()->ReDispParams();
    EXPECT_EQ(n->Text(), "[C]  Frequency");
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 2), U16(3, 12), U16(4, 1)}));
    const QByteArray print = n->Data()->XMLPrintParams({});
    EXPECT_EQ(printedValue(print, "Sensor lag time [s]"), "12");
    // Mode index 1 prints as "Duty cycle".
    EXPECT_EQ(printedValue(print, "Measuring mode"), "Duty cycle");

    TTemplateFunc tf;
    // The global template pointer is set only around the BuildTemplateText call and cleared right
    // after, because tf is local to this test.
    TemplateFuncObj = &tf;
    const QByteArray text = BuildTemplateText(tf, "Brixomat", {n->Data()});
    TemplateFuncObj = nullptr;
    // No text starting with "Frequen" may appear, so the frequency input is left out of the
    // template.
    EXPECT_FALSE(text.contains("Frequen")) << text.constData();
}

TEST(SPIInput, NewBlockAndRelayCaptions)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypSPIInput);
    ASSERT_TRUE(blockOf<TSsSPIInFunc>(n));
    // A new SPI input writes terminal 0, relay 0 and value number 1. Relay 0 already gives the
    // suffix [V 1-2].
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 1)}));
    EXPECT_EQ(t.quickCaption(n), "[A]  OMBREL SPI [V 1-2]");
    t.select(n);
    t.ctl<QComboBox>("CmbBoxSsSPIInKlemme")->setCurrentIndex(3);
    t.ctl<QComboBox>("CmbBoxSsSPIRelay")->setCurrentIndex(1);
    // Value list index 3 stores value number 4. Relay index 1 stores 1 and gives the suffix [V
    // 3-4].
    t.ctl<QComboBox>("CmbBoxSsSPIValueNo")->setCurrentIndex(3);
    t.leave();
    EXPECT_EQ(n->Text(), "[D]  OMBREL SPI [V 3-4]");
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 3), U16(3, 1), U16(4, 4)}));
}

// Outside the Brixomat loggers the base caption stays; the suffix carries
// the family's letter and does not pile up.
TEST(SPIInput, RelaySuffixByFamily)
{
    for (const auto& [family, suffix] : {std::pair{"027", " [M 3-4]"}, std::pair{"02800", " [N 3-4]"}}) {
        MeasurementTree t(family);
        TTreeNode* n = t.addNew(TypSPIInput);
        blockOf<TSsSPIInFunc>(n)->RelaisNr = 1;
        // The first result is ignored. The second must not carry the suffix twice.
        t.quickCaption(n);
        EXPECT_EQ(t.quickCaption(n), "OMBREL SPI" + QByteArray(suffix)) << family;
        blockOf<TSsSPIInFunc>(n)->RelaisNr = 5; // no relay: no suffix
        EXPECT_EQ(t.quickCaption(n), "OMBREL SPI") << family;
    }
}

TEST(SPIOutput, NewBlockScalingAndPrintout)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TOutSPIFunc f;
    EXPECT_EQ(f.TypText, "OMBREL SPI Output");
    EXPECT_EQ(f.TaskID, 3);
    // The 0% and 100% scaling values are single floats at records 6 and 7, and the rest are U16.
    EXPECT_EQ(CaptureWriteParams(f), (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 1), U16(5, 0), Single(6, 0),
                                                     Single(7, 100), U16(8, 0)}));
    const QList<QByteArray> lines = f.XMLPrintParams({}).split('\n');
    // Ends as the index of the last line starting with "Output scaling:", or -1 if there is none.
    int scaling = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().startsWith("Output scaling:"))
            scaling = i;
    ASSERT_GE(scaling, 0);
    // Values start at column 50. The 100 line comes first and the 0 line sits right under it with
    // a blank label column. chopped(1) drops each line's last character.
    EXPECT_EQ(lines[scaling].mid(50).chopped(1), "100       => 100%");
    EXPECT_EQ(lines[scaling + 1].mid(50).chopped(1), "0         =>   0%");
    EXPECT_TRUE(lines[scaling + 1].left(50).trimmed().isEmpty());
    // lines.size() - 2 skips the final split piece, so "Value no." is expected on the piece before
    // it.
    EXPECT_TRUE(lines[lines.size() - 2].trimmed().startsWith("Value no.:"));
    EXPECT_EQ(printedValue(f.XMLPrintParams({}), "If error"), "Output zero");
    EXPECT_EQ(printedValue(f.XMLPrintParams({}), "Code for digital-parallel output"), "BINARY");
}

TEST(SPIOutput, EqualScalingValuesAreSeparated)
{
    // When both values are equal after parsing, the 100% value becomes the 0% value plus 1.
    // Unreadable text counts as 0, so "-20" and "abc" give -20 and 0 with no separation.
    const struct
    {
        const char* s0;
        const char* s100;
        float out0;
        float out100;
        const char* shown100;
    } cases[] = {
        {"50", "50", 50, 51, "51"},
        {"", "", 0, 1, "1"},
        {"50.000001", "50", 50, 51, "51"}, // equal in single precision
        {"-20", "abc", -20, 0, "0"},
    };
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypSPIOutput);
        t.select(n);
        t.ctl<QLineEdit>("EditSkal0")->setText(c.s0);
        t.ctl<QLineEdit>("EditSkal100")->setText(c.s100);
        // ReDispParams applies the separation at once, so the edit shows the new 100% value before
        // leave.
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QLineEdit>("EditSkal100")->text(), c.shown100) << c.s0 << " " << c.s100;
        t.leave();
        EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert0, c.out0) << c.s0;
        EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert100, c.out100) << c.s100;
        // The scaling leaves the caption unchanged, which keeps the relay suffix [V 1-2] of a new
        // output.
        EXPECT_EQ(n->Text(), "[A]  OMBREL SPI Output [V 1-2]");
    }
}

// A pair read from a file stays as read, equal or finer than the edits show,
// until either is edited; then the other keeps its value.
TEST(SPIOutput, ScalingReadFromAFileStaysUntilEdited)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypSPIOutput);
    // Seven-digit values are finer than the edits show. Showing and leaving must not round them.
    ReadBackParams({Single(6, 0.1234567f), Single(7, 0.7654321f)}, *n->Data());
    t.showAndLeave(n);
    EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert0, 0.1234567f);
    EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert100, 0.7654321f);
    // An equal pair read would divide by zero in the logger: separated.
    ReadBackParams({Single(6, 0.1234567f), Single(7, 0.1234567f)}, *n->Data());
    t.showAndLeave(n);
    EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert0, 0.1234567f);
    // Separated by adding 1 to the 100% value, the same rule that applies to typed pairs.
    EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert100, 0.1234567f + 1);
    t.select(n);
    // Editing only the 0% field stores it and leaves the separated 100% value alone.
    t.ctl<QLineEdit>("EditSkal0")->setText("-5");
    t.leave();
    EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert0, -5.0f);
    EXPECT_EQ(blockOf<TOutSPIFunc>(n)->SkalWert100, 0.1234567f + 1);
}

// Values the lists lack, read from a file, are written back as read.
TEST(BrixomatInputs, ValuesBeyondTheListsAreKept)
{
    MeasurementTree t("025");
    const struct
    {
        int typNr;
        // Each row reads out-of-list values into a new block. The records written before and after
        // showing the page must match.
        std::vector<P> read;
    } cases[] = {
        {TypConductivity, {U16(3, 300), U16(6, 4)}},
        {TypFrequency, {U16(4, 7)}},
        {TypSPIInput, {U16(3, 2), U16(4, 0)}},
        {TypSPIInput, {U16(4, 5)}},
        {TypSPIOutput, {U16(3, 2), U16(4, 5), U16(5, 3), U16(8, 9)}},
    };
    for (const auto& c : cases) {
        TTreeNode* n = t.addNew(c.typNr);
        ReadBackParams(c.read, *n->Data());
        // Captured before the page is shown, so any change the page makes appears as a difference.
        const std::vector<P> before = CaptureWriteParams(*n->Data());
        t.showAndLeave(n);
        EXPECT_EQ(CaptureWriteParams(*n->Data()), before) << c.typNr;
    }
}

} // namespace
