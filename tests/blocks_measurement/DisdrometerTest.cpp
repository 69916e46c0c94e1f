// The disdrometer blocks: the value list by family and language, choosing
// by the value number, the captions, what the value and the spectrum block
// store, print and put into templates, and a spectrum page that leaves the
// change flags alone.
#include "MeasurementTestTree.h"
#include "blocks/measurement/SsFendralPWSFunc.h"
#include "blocks/measurement/SsMirevoFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/TemplateFunc.h"
#include "support/PageChangeFlags.h"
#include "support/QueuedDialogService.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Casts the node's block to the value-block type, or gives null for the spectrum block or any
// other block.
TSsFendralPWSFunc* valueOf(TTreeNode* n)
{
    return dynamic_cast<TSsFendralPWSFunc*>(n->Data());
}

TEST(Disdrometer, ANewValueBlockSelectsValue30)
{
    for (const auto& [family, line, image] :
         {std::tuple{"025", 10, 10}, std::tuple{"027", 10, 30}, std::tuple{"02800", 12, 30}}) {
        MeasurementTree t(family);
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypFendralPWS);
        ASSERT_TRUE(valueOf(n)) << family;
        EXPECT_EQ(valueOf(n)->ImageNr, image) << family;
        // Parameter 2 is the terminal (0) and parameter 3 is the value number, which defaults to
        // 30.
        EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 0), U16(3, 30)})) << family;
        t.select(n);
        auto* list = t.ctl<QComboBox>("CmbBoxSsFendralPWSValNo");
        EXPECT_EQ(list->currentIndex(), line) << family;
        EXPECT_EQ(list->currentText(), "30 - Precipitation intensity (00.000) [mm/h]") << family;
        t.leave();
        EXPECT_EQ(valueOf(n)->ValueNr, 30) << family;
    }
}

TEST(Disdrometer, KorvoLinesComeFirstInGermanOrEnglish)
{
    // Offset 0 gives the German first line; 10000 and 20000 both give the English one.
    for (const auto& [offset, first] :
         {std::tuple{0, QString::fromUtf8("01 - Regenintensität (32Bit) (0000.000) [mm/h]")},
          std::tuple{10000, QString("01 - Rain intensity (32Bit) (0000.000) [mm/h]")},
          std::tuple{20000, QString("01 - Rain intensity (32Bit) (0000.000) [mm/h]")}}) {
        MeasurementTree t("02801");
        LanguageOffset = offset;
        TTreeNode* n = t.addNew(TypFendralPWS);
        valueOf(n)->ValueNr = 2;
        t.select(n);
        auto* list = t.ctl<QComboBox>("CmbBoxSsFendralPWSValNo");
        ASSERT_EQ(list->count(), 16);
        EXPECT_EQ(list->itemText(0), first) << offset;
        EXPECT_EQ(list->currentIndex(), 1) << offset;
        EXPECT_TRUE(list->itemText(1).startsWith("02 - ")) << offset;
        t.leave();
        EXPECT_EQ(valueOf(n)->ValueNr, 2);
    }
}

// No line carries 5 (a file from elsewhere): no line shows and leaving keeps
// it; picking the first line then stores that line's number.
TEST(Disdrometer, AValueNumberNoLineCarriesStaysUntilALineIsPicked)
{
    for (const auto& [family, first] : {std::tuple{"025", 3}, std::tuple{"02800", 1}}) {
        MeasurementTree t(family);
        TTreeNode* n = t.addNew(TypFendralPWS);
        ReadBackParams({U16(3, 5)}, *n->Data());
        t.select(n);
        // Value 5 is on no line, so the list shows nothing (index -1), and leaving the page keeps
        // the 5 instead of writing a line's number.
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsFendralPWSValNo")->currentIndex(), -1) << family;
        t.leave();
        EXPECT_EQ(valueOf(n)->ValueNr, 5) << family;
        t.select(n);
        t.ctl<QComboBox>("CmbBoxSsFendralPWSValNo")->setCurrentIndex(0);
        t.leave();
        EXPECT_EQ(valueOf(n)->ValueNr, first) << family;
    }
}

TEST(Disdrometer, ChoosingALineStoresItsNumber)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypFendralPWS);
    t.select(n);
    t.ctl<QComboBox>("CmbBoxSsFendralPWSValNo")->setCurrentIndex(13);
    t.ctl<QComboBox>("CmbBoxSsFendralPWSKlemme")->setCurrentIndex(8);
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()), (std::vector<P>{U16(2, 8), U16(3, 33)}));
}

TEST(Disdrometer, CaptionsOnBothPaths)
{
    // Family 025 shows only the terminal letter. Family 027 shows the fixed pair A 1-2. The 028
    // families show the pair C 1-2 followed by the two-digit value number.
    const struct
    {
        const char* family;
        int valueNr;
        const char* caption;
    } cases[] = {
        {"025", 30, "[A]  Fendral PWS"},
        {"027", 30, "[A 1-2] Fendral PWS"},
        {"02801", 1, "[C 1-2] Fendral PWS (01)"},
        {"02800", 32, "[C 1-2] Fendral PWS (32)"},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypFendralPWS);
        valueOf(n)->ValueNr = c.valueNr;
        // The quick caption is asked for twice to check that a second refresh gives the same text
        // as the first.
        EXPECT_EQ(t.quickCaption(n), c.caption) << c.family;
        EXPECT_EQ(t.quickCaption(n), c.caption) << c.family;
        // The full caption written after the page is shown and left must match the quick one.
        t.showAndLeave(n);
        EXPECT_EQ(n->Text(), c.caption) << c.family;
    }
}

TEST(Disdrometer, FamilyLayoutsAndPrintout)
{
    // With terminal 1, family 025 prints the letter B in front of the interface text. The other
    // families print their fixed pair instead, and their terminal list is hidden.
    const struct
    {
        const char* family;
        const char* line;
        const char* printed;
    } cases[] = {
        {"025", "( RS485, 19200Baud, 8N1 )", "B ( RS485, 19200Baud, 8N1 )"},
        {"027", "A 1-2  (RS485, 19200Baud, 8N1)", "A 1-2  (RS485, 19200Baud, 8N1)"},
        {"02800", "C 1-2  (RS485, 19200Baud, 8N1)", "C 1-2  (RS485, 19200Baud, 8N1)"},
    };
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        TTreeNode* n = t.addNew(TypFendralPWS);
        valueOf(n)->Klemme = 1;
        t.select(n);
        EXPECT_EQ(t.ctl<QLabel>("LblSsFendralPWSRS485Text")->text(), c.line) << c.family;
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsFendralPWSKlemme")->isHidden(), QByteArray(c.family) != "025");
        t.leave();
        const QByteArray print = valueOf(n)->XMLPrintParams({});
        EXPECT_TRUE(print.contains(c.printed)) << print.constData();
        // "30" is the default value number, expected in every printout.
        EXPECT_TRUE(print.contains("30")) << print.constData();
    }
}

TEST(Disdrometer, SpectrumBlockStoresNothingAndHasAnEmptyTemplateElement)
{
    // The spectrum block writes no parameters; its caption and printout use the fixed C 1-2 pair
    // of family 02800.
    MeasurementTree t("02800");
    TTreeNode* n = t.addNew(TypFendralPWSSpectrum);
    ASSERT_TRUE(dynamic_cast<TSsFendralPWSSpectrumFunc*>(n->Data()));
    EXPECT_TRUE(CaptureWriteParams(*n->Data()).empty());
    EXPECT_EQ(t.quickCaption(n), "[C 1-2] Fendral PWS Spectrum");
    EXPECT_TRUE(n->Data()->XMLPrintParams({}).contains("C 1-2  (RS485, 19200Baud, 8N1)"));

    // The queued dialog service collects any messages; the round trip through the template must
    // raise none.
    TQueuedDialogService dialogs;
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {n->Data()});
    // The spectrum element has no attributes at all, yet reading it back still yields a spectrum
    // block.
    EXPECT_TRUE(text.contains(" <FendralPWSSpectrum />")) << text.constData();
    std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    EXPECT_TRUE(dynamic_cast<TSsFendralPWSSpectrumFunc*>(back.get()));
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
}

TEST(Disdrometer, ShowingTheSpectrumPageKeepsAnUnsavedEditMarked)
{
    // Page change flags reach the page through the global PageHost, which is reset at the end so
    // that later tests do not see it.
    ChangeFlags flags;
    PageHost = &flags;
    MeasurementTree t("02800");
    TTreeNode* value = t.addNew(TypFendralPWS);
    TTreeNode* spectrum = t.addNew(TypFendralPWSSpectrum);
    t.showAndLeave(value);
    flags.changed = true; // an edit elsewhere, not yet written
    t.select(spectrum);
    EXPECT_TRUE(flags.changed);
    // The spectrum page reuses the value page's controls: it hides both lists, keeps the interface
    // label and shrinks the group box to 45.
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxSsFendralPWSValNo")->isHidden());
    EXPECT_TRUE(t.ctl<QComboBox>("CmbBoxSsFendralPWSKlemme")->isHidden());
    EXPECT_EQ(t.ctl<QLabel>("LblSsFendralPWSRS485Text")->text(), "C 1-2  (RS485, 19200Baud, 8N1)");
    EXPECT_EQ(t.ctl<QGroupBox>("GrpBoxSsFendralPWS")->height(), 45);
    t.leave();
    // Neither showing the spectrum page nor leaving it clears the flag that was set for the edit
    // elsewhere.
    EXPECT_TRUE(flags.changed);
    EXPECT_EQ(spectrum->Text(), "[C 1-2] Fendral PWS Spectrum");
    PageHost = nullptr;
}

TEST(Disdrometer, ValueTemplateRoundTrips)
{
    MeasurementTree t("027");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TSsFendralPWSFunc f;
    // Value 17 is written as the only attribute, and the block read back writes the same
    // parameters as the original.
    f.ValueNr = 17;
    const QByteArray text = BuildTemplateText(tf, "Zelvane", {&f});
    EXPECT_TRUE(text.contains(" <FendralPWS ValueNr=\"17\" />")) << text.constData();
    std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(dynamic_cast<TSsFendralPWSFunc*>(back.get()));
    EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(f));
}

// A Korvo channel with the radar and the spectrum block, as a channel template.
TEST(Disdrometer, KorvoChannelTemplateWithRadarAndSpectrum)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TKanalFunc channel;
    // Channel number "0007" and the radar settings are packed into one channel template together
    // with the spectrum block.
    channel.Nr = "0007";
    TSsMirevoFunc radar;
    radar.BetriebsMode = 1;
    radar.HoeheUeberPNP = 0.75f;
    radar.Winkel = 20;
    radar.VirtKlemmeNrSignalPegel = 200;
    radar.MinSignalPegel = 44;
    radar.Momentanwert = 0;
    TSsFendralPWSSpectrumFunc spectrum;
    const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&channel, &radar, &spectrum});
    ASSERT_FALSE(text.isEmpty());
    // The built text is handed to the reader with a trailing CRLF and analysed before the blocks
    // are read. The callback builds each block from its type number.
    tf.RdStr = text + "\r\n";
    tf.RdAnalyseTemplate();
    std::vector<TTemplateBlock> blocks = ReadTemplateBlocks(
        tf, [](int32_t type, int32_t) -> std::unique_ptr<TFuncObj> { return CreateFuncObj(type, false, 0); });
    TemplateFuncObj = nullptr;
    ASSERT_EQ(blocks.size(), 1u);
    // The channel becomes one template block whose modules are the radar and then the spectrum, in
    // the order they were given.
    ASSERT_EQ(blocks[0].Modules.size(), 2u);
    auto* radarBack = dynamic_cast<TSsMirevoFunc*>(blocks[0].Modules[0].get());
    ASSERT_TRUE(radarBack);
    EXPECT_EQ(CaptureWriteParams(*radarBack), CaptureWriteParams(radar));
    EXPECT_TRUE(dynamic_cast<TSsFendralPWSSpectrumFunc*>(blocks[0].Modules[1].get()));
}

} // namespace
