// The five analog inputs: what each stores, the page on the Brixomat
// loggers, captions, terminal pictures and the printout.
#include "MeasurementTestTree.h"
#include "blocks/measurement/AnalogInputFuncs.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/PlaceholderFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

TEST(AnalogInputs, TypeFortyEightIsTheVoltageInputOnlyOnTheBrixomatLoggers)
{
    // Each row is a family code. u10v says whether TypU10V creates a TSsU10VFunc on that family.
    const struct
    {
        const char* family;
        bool u10v;
    } cases[] = {{"025", true},   {"0252", true},   {"027", false},
                 {"0271", false}, {"02800", false}, {"02801", false}};
    for (const auto& c : cases) {
        MeasurementTree t(c.family);
        // Created after the tree has set the family, so the class chosen depends on it. On every
        // family the block must still be a real block, not a placeholder, and keep TypNr TypU10V.
        std::unique_ptr<TFuncObj> f48 = CreateFuncObj(TypU10V, false, 1);
        EXPECT_EQ(dynamic_cast<TSsU10VFunc*>(f48.get()) != nullptr, c.u10v) << c.family;
        EXPECT_FALSE(dynamic_cast<TPlaceholderFunc*>(f48.get())) << c.family;
        EXPECT_EQ(f48->TypNr, TypU10V) << c.family;
        // The 4-20 mA input is expected as its own class on every listed family.
        std::unique_ptr<TFuncObj> f52 = CreateFuncObj(TypI420mA, false, 1);
        EXPECT_TRUE(dynamic_cast<TSsI420mAFunc*>(f52.get())) << c.family;
    }
}

TEST(AnalogInputs, EachStoresItsParameters)
{
    MeasurementTree t("025");
    TSsU10VFunc u;
    u.StabilLagTime = 7;
    // Record 2 holds Klemme and record 3 holds RangeCheck. The current inputs add record 4 with
    // IExternalShunt (default 1), which moves the lag time from record 4 to record 5. Only the
    // 4-20 mA input adds the relay, as record 6.
    EXPECT_EQ(CaptureWriteParams(u), (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 7)}));
    TSsI020mAFunc i0;
    i0.StabilLagTime = 7;
    EXPECT_EQ(CaptureWriteParams(i0), (std::vector<P>{U16(2, 0), U16(3, 0), U16(4, 1), U16(5, 7)}));
    TSsI420mAFunc i4;
    i4.StabilLagTime = 7;
    i4.I420Relay = 2;
    i4.Klemme = 3;
    i4.RangeCheck = 1;
    EXPECT_EQ(CaptureWriteParams(i4),
              (std::vector<P>{U16(2, 3), U16(3, 1), U16(4, 1), U16(5, 7), U16(6, 2)}));

    TSsI420mAFunc back;
    // Reading the captured records into a fresh block and capturing again must give the same list,
    // so writing and reading agree record by record.
    ReadBackParams(CaptureWriteParams(i4), back);
    EXPECT_EQ(CaptureWriteParams(back), CaptureWriteParams(i4));
}

TEST(AnalogInputs, TerminalPictures)
{
    TSsI420mAFunc i4;
    EXPECT_EQ(i4.IExternalShunt, 1);
    // The picture depends on relay and shunt. With the shunt on, relay 0 gives 16, relay 1 gives 2
    // and relay 2 gives 16 again. With the shunt off and relay 2, it gives 1.
    EXPECT_EQ(i4.GetImageNr(), 16);
    i4.I420Relay = 1;
    EXPECT_EQ(i4.GetImageNr(), 2);
    i4.I420Relay = 2;
    EXPECT_EQ(i4.GetImageNr(), 16);
    i4.IExternalShunt = 0;
    EXPECT_EQ(i4.GetImageNr(), 1);
    TSsI020mAFunc i0;
    EXPECT_EQ(i0.GetImageNr(), 2);
    i0.IExternalShunt = 0;
    EXPECT_EQ(i0.GetImageNr(), 1);
    TSsU5VFunc u;
    // The voltage input is expected to have picture 0.
    EXPECT_EQ(u.GetImageNr(), 0);
}

TEST(AnalogInputs, TerminalJOnThePageAndTheCaption)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypU5V);
    t.select(n);
    auto* klemme = t.ctl<QComboBox>("CmbBoxSsUIKlemme");
    ASSERT_TRUE(klemme);
    // Sixteen terminals are listed. Choosing "J" must store Klemme 8 and put "[J]" in front of the
    // caption.
    ASSERT_EQ(klemme->count(), 16);
    klemme->setCurrentText("J");
    t.ctl<QSpinBox>("SpinEditSsUILagTime")->setValue(12);
    t.ctl<QCheckBox>("ChkBoxSsUIRangeErrorCode")->setChecked(true);
    // The checks follow leave(), which is where the test expects the page values to be written
    // into the block.
    t.leave();
    auto* f = static_cast<TSsUIFunc*>(n->Data());
    EXPECT_EQ(f->Klemme, 8);
    EXPECT_EQ(f->StabilLagTime, 12);
    EXPECT_EQ(f->RangeCheck, 1);
    EXPECT_TRUE(n->Text().startsWith("[J]")) << n->Text().constData();
    EXPECT_EQ(n->Text(), "[J]  U  0-5V");
}

TEST(AnalogInputs, PageControlsByKind)
{
    MeasurementTree t("025");
    const struct
    {
        int typ;
        bool shunt;
        bool relay;
    } cases[] = {
        {TypU10V, false, false}, {TypU50mV, false, false}, {TypI020mA, true, false}, {TypI420mA, true, true}};
    for (const auto& c : cases) {
        t.select(t.addNew(c.typ));
        // isHidden reads the widget's own hidden flag, so it works even though the page is never
        // shown on screen, which isVisible would need. Only the 4-20 mA input shows both controls,
        // and the voltage inputs show neither.
        EXPECT_EQ(!t.ctl<QCheckBox>("ChkBoxSsUIIExtShunt")->isHidden(), c.shunt) << c.typ;
        EXPECT_EQ(!t.ctl<QComboBox>("CmbBoxSsUII420Relay")->isHidden(), c.relay) << c.typ;
        t.leave();
    }
}

TEST(AnalogInputs, OnTheBrixomat2TheShuntIsAlwaysOn)
{
    MeasurementTree t("0252");
    TTreeNode* n = t.addNew(TypI020mA);
    // The block is set to no shunt before the page opens. On family 0252 the box still shows
    // checked and disabled, and leaving writes 1 back.
    static_cast<TSsUIFunc*>(n->Data())->IExternalShunt = 0;
    t.select(n);
    auto* shunt = t.ctl<QCheckBox>("ChkBoxSsUIIExtShunt");
    EXPECT_FALSE(shunt->isEnabled());
    EXPECT_TRUE(shunt->isChecked());
    t.leave();
    EXPECT_EQ(static_cast<TSsUIFunc*>(n->Data())->IExternalShunt, 1);
}

TEST(AnalogInputs, RelaySuffixOnBothCaptionPaths)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypI420mA);
    t.select(n);
    // Relay index 2 gives the suffix "[V 3-4]". The quick caption path must give "[V 1-2]" for
    // relay 1 and no suffix for relay 0.
    t.ctl<QComboBox>("CmbBoxSsUII420Relay")->setCurrentIndex(2);
    t.leave();
    EXPECT_EQ(n->Text(), "[A]  I  4-20mA [V 3-4]");
    static_cast<TSsUIFunc*>(n->Data())->I420Relay = 1;
    EXPECT_EQ(t.quickCaption(n), "[A]  I  4-20mA [V 1-2]");
    static_cast<TSsUIFunc*>(n->Data())->I420Relay = 0;
    EXPECT_EQ(t.quickCaption(n), "[A]  I  4-20mA");
}

// Read from a file of another family, the block keeps one relay tag.
TEST(AnalogInputs, CaptionOutsideTheBrixomatLoggers)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.addNew(TypI420mA);
    static_cast<TSsUIFunc*>(n->Data())->I420Relay = 2;
    // The first result is ignored. The second shows that the relay tag is not appended again and
    // that there is no terminal prefix on this family.
    t.quickCaption(n);
    EXPECT_EQ(t.quickCaption(n), "I  4-20mA [V 3-4]");
}

// A terminal from a file that the list does not have stays as read.
TEST(AnalogInputs, TerminalBeyondTheListIsKept)
{
    MeasurementTree t("025");
    TTreeNode* n = t.addNew(TypI420mA);
    auto* f = static_cast<TSsUIFunc*>(n->Data());
    // Klemme 20 lies past the sixteen list items and relay 7 past the relay list. The page shows
    // no terminal selected (-1), and leaving must overwrite neither value.
    f->Klemme = 20;
    f->I420Relay = 7;
    t.select(n);
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsUIKlemme")->currentIndex(), -1);
    t.leave();
    EXPECT_EQ(f->Klemme, 20);
    EXPECT_EQ(f->I420Relay, 7);
    // The value must also survive a full write and read of the configuration file.
    ASSERT_TRUE(t.writeAndReadBack());
    auto* back = dynamic_cast<TSsUIFunc*>(t.module(0)->Data());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Klemme, 20);
}

TEST(AnalogInputs, Printout)
{
    MeasurementTree t("025");
    // Set before the printout so that the texts match the English strings expected below.
    LanguageOffset = 10000;
    TSsI420mAFunc f;
    f.StabilLagTime = 5;
    const QByteArray s = f.XMLPrintParams({});
    const QList<QByteArray> lines = s.split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("  I  4-20mA")) << s.constData();
    EXPECT_TRUE(lines[1].startsWith("    Terminal block: ")) << s.constData();
    // Values start at column 50. In order they are terminal A, lag time 5, then No and Yes on the
    // next two lines.
    EXPECT_EQ(lines[1].mid(50).trimmed(), "A");
    EXPECT_EQ(lines[2].mid(50).trimmed(), "5");
    EXPECT_EQ(lines[3].mid(50).trimmed(), "No");
    EXPECT_EQ(lines[4].mid(50).trimmed(), "Yes");
    // Relay 0 prints "---" as the relay terminal.
    EXPECT_EQ(lines[5].trimmed(), "Auxiliary sensor supply via relay contact at terminal block: ---")
        << s.constData();
    // Nothing of the five goes into the XML export.
    XMLPrintMode = true;
    EXPECT_TRUE(f.XMLPrintParams({}).isEmpty());
    // Reset because XMLPrintMode is a global that would otherwise carry into later tests.
    XMLPrintMode = false;
}

} // namespace
