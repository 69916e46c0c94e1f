// The instantaneous-value output: display scaling on every family, and on
// the Korvo loggers the observer part with its channel list and the
// display block's flags.
#include "MeasurementTestTree.h"
#include "blocks/measurement/OutMomwertFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Returns null when the node holds another kind of block, which lets the tree scan further down
// skip every other node.
TOutMomwertFunc* momOf(TTreeNode* n)
{
    return dynamic_cast<TOutMomwertFunc*>(n->Data());
}

// A Korvo tree whose channels 0001, 0003 and 0004 each hold an instantaneous value.
struct ObserverTree
{
    // Built for family "02800", the Korvo family in these tests. Its existing channel becomes 0001
    // and gets the first block.
    MeasurementTree t{"02800"};
    // The three instantaneous-value block nodes, in channel order 0001, 0003, 0004. They stay null
    // until the constructor fills them.
    TTreeNode* mom[3] = {};
    ObserverTree()
    {
        const char* numbers[3] = {"0001", "0003", "0004"};
        // Pass 0 renames the tree's existing channel. Passes 1 and 2 add channels 0003 and 0004
        // with a null parent, beside the first one.
        for (int i = 0; i < 3; ++i) {
            TTreeNode* channel = t.channel;
            if (i > 0) {
                auto k = CreateFuncObj(TypChannel, false, 1);
                dynamic_cast<TKanalFunc*>(k.get())->Nr = numbers[i];
                channel = t.tree.AddObject(nullptr, "channel", std::move(k));
            } else {
                dynamic_cast<TKanalFunc*>(channel->Data())->Nr = numbers[0];
            }
            // The writer tells blocks of one kind apart by their instance.
            channel->Data()->Instanz = i + 1;
            // Each block takes the instance number of its channel: 1, 2 and 3.
            auto m = CreateFuncObj(TypInstantValue, false, 1);
            m->Instanz = i + 1;
            mom[i] = t.tree.AddChildObject(channel, "mom", std::move(m));
        }
    }
    // The control is looked up on every call rather than kept, because tests select the page again
    // and read the list afresh.
    QListWidget* list() { return t.ctl<QListWidget>("ChkLstBoxMomHandChanToObserve"); }
};

// Block 0003 with the observer on lists only the other channels, in tree order. Checking both
// stores their four-character numbers joined: "0001" + "0004" gives "00010004", written as
// parameter 9 in a 20-character text.
TEST(InstValue, ObserverListsTheOtherChannelsAndStoresTheChecked)
{
    ObserverTree o;
    momOf(o.mom[1])->Handwert = 1;
    o.t.select(o.mom[1]);
    QListWidget* list = o.list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "0001");
    EXPECT_EQ(list->item(1)->text(), "0004");
    // Items 0 and 1 are channels 0001 and 0004, as asserted just above.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Checked);
    // Leaving the page is what copies the checked items into ChanToObserve.
    o.t.leave();
    EXPECT_EQ(momOf(o.mom[1])->ChanToObserve, "00010004");
    // Shown again, both are checked.
    o.t.select(o.mom[1]);
    // Item 1, channel 0004, is checked again from the stored string.
    EXPECT_EQ(o.list()->item(1)->checkState(), Qt::Checked);
    o.t.leave();
    // Only parameter 9 is checked among the captured writes. It holds the same joined string.
    const std::vector<P> params = CaptureWriteParams(*o.mom[1]->Data());
    ASSERT_TRUE(FindCapturedParam(params, 9));
    EXPECT_EQ(*FindCapturedParam(params, 9), Text(9, 20, "00010004"));
}

// A channel observed in a file but no longer in the tree has no line: it
// stays until the list is edited, and with an observer that is off (its
// flags too) until the observer box is changed.
TEST(InstValue, WhatTheListCannotShowStaysUntilThePageIsEdited)
{
    // The first part runs with the observer both on and off. An untouched list keeps "9999", a
    // number no channel in the tree has, and keeps HandwertCalc as read.
    for (const int handwert : {1, 0}) {
        ObserverTree o;
        TOutMomwertFunc* f = momOf(o.mom[0]);
        f->Handwert = handwert;
        f->HandwertCalc = 1;
        f->ChanToObserve = "00039999";
        o.t.select(o.mom[0]);
        // For block 0001 the list holds 0003 and 0004, so item 0 is 0003, which the stored string
        // names.
        EXPECT_EQ(o.list()->item(0)->checkState(), Qt::Checked);
        o.t.leave();
        EXPECT_EQ(f->ChanToObserve, "00039999") << handwert;
        EXPECT_EQ(f->HandwertCalc, 1) << handwert;
    }
    // Once the list is edited, the string is rebuilt from the visible checked lines only. Checking
    // 0004 gives "00030004" and drops 9999.
    ObserverTree o;
    TOutMomwertFunc* f = momOf(o.mom[0]);
    f->Handwert = 1;
    f->ChanToObserve = "00039999";
    o.t.select(o.mom[0]);
    o.list()->item(1)->setCheckState(Qt::Checked);
    o.t.leave();
    EXPECT_EQ(f->ChanToObserve, "00030004");
}

// Unticking the observer disables the calculation box but leaves it and the channel line checked
// on screen. Leaving still zeroes all three flags and empties the list.
TEST(InstValue, UncheckedObserverClearsWhatItsBoxesStillShow)
{
    ObserverTree o;
    TOutMomwertFunc* f = momOf(o.mom[0]);
    f->Handwert = f->HandwertCalc = f->HandMomNichtAnzeigen = 1;
    f->ChanToObserve = "0003";
    o.t.select(o.mom[0]);
    // Enabled only while the observer box is ticked, as the next steps show.
    EXPECT_TRUE(o.t.ctl<QCheckBox>("ChkBoxMomHandCalc")->isEnabled());
    o.t.ctl<QCheckBox>("ChkBoxMomHandwert")->setChecked(false);
    EXPECT_FALSE(o.t.ctl<QCheckBox>("ChkBoxMomHandCalc")->isEnabled());
    EXPECT_TRUE(o.t.ctl<QCheckBox>("ChkBoxMomHandCalc")->isChecked());
    EXPECT_EQ(o.list()->item(0)->checkState(), Qt::Checked);
    o.t.leave();
    EXPECT_EQ(f->Handwert, 0);
    EXPECT_EQ(f->HandwertCalc, 0);
    EXPECT_EQ(f->HandMomNichtAnzeigen, 0);
    EXPECT_EQ(f->ChanToObserve, "");
}

// The clone copies flags, scaling and unit but starts with an empty observer list.
TEST(InstValue, CopyKeepsFlagsButObservesNothing)
{
    MeasurementTree t("02800");
    TOutMomwertFunc f;
    f.ScaleDisplay = 1;
    f.FaktorA = 2.5f;
    f.Dimension = "mm";
    f.Handwert = 1;
    f.HandwertCalc = 1;
    f.HandMomNichtAnzeigen = 1;
    f.ChanToObserve = "00010004";
    // Clone puts the copy in CloneObj, not in a return value.
    f.Clone();
    auto* c = dynamic_cast<TOutMomwertFunc*>(f.CloneObj.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ChanToObserve, "");
    // With the original's list cleared, equal writes show the list is the only field the copy
    // leaves out.
    f.ChanToObserve.clear();
    EXPECT_EQ(CaptureWriteParams(*c), CaptureWriteParams(f));
}

// The station flags are set before each block is built. On 02800 the block takes them (0, 1, 1).
// On 025 it ends with Handwert 1 and the other two at 0, whatever the flags say.
TEST(InstValue, NewBlockTakesTheStationFlagsOnKorvoOnly)
{
    for (const char* family : {"025", "02800"}) {
        MeasurementTree t(family);
        // Set again on each pass, since a Korvo block can turn them on when its page is left.
        SysDispHandwert = 0;
        SysDispHandwertCalc = 1;
        SysDispHandMomNichtAnzeigen = 1;
        TOutMomwertFunc f;
        const bool korvo = QByteArray(family) == "02800";
        EXPECT_EQ(f.Handwert, korvo ? 0 : 1) << family;
        EXPECT_EQ(f.HandwertCalc, korvo ? 1 : 0) << family;
        EXPECT_EQ(f.HandMomNichtAnzeigen, korvo ? 1 : 0) << family;
    }
}

// A block flag that is 1 switches the station flag on. A flag at 0 leaves a station flag already
// at 1 alone, as HandwertCalc shows.
TEST(InstValue, LeavingFeedsTheStationFlagsThatAreStillOff)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.addNew(TypInstantValue);
    TOutMomwertFunc* f = momOf(n);
    f->Handwert = 1;
    f->HandwertCalc = 0;
    f->HandMomNichtAnzeigen = 1;
    SysDispHandwertCalc = 1;
    // The quick caption path feeds them too, from the fields.
    t.quickCaption(n);
    EXPECT_EQ(SysDispHandwert, 1);
    EXPECT_EQ(SysDispHandwertCalc, 1); // once 1 it stays 1
    EXPECT_EQ(SysDispHandMomNichtAnzeigen, 1);
    // The caption is TypText with no terminal part.
    EXPECT_EQ(n->Text(), f->TypText);
}

// Entries: a decimal comma parses ("2,5" gives 2.5). An empty B gives 0, an empty A gives 1, and
// an unreadable "x" gives 0.
TEST(InstValue, ScalingEntriesAndUnit)
{
    const struct
    {
        const char* a;
        const char* b;
        float outA;
        float outB;
    } cases[] = {{"2,5", "1.5", 2.5f, 1.5f}, {"2.5", "", 2.5f, 0.0f}, {"", "x", 1.0f, 0.0f}};
    for (const auto& c : cases) {
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypInstantValue);
        t.select(n);
        // A stays disabled until scale display is ticked.
        EXPECT_FALSE(t.ctl<QLineEdit>("EditMomwertAXB_A")->isEnabled());
        t.ctl<QCheckBox>("ChkBoxMomwertScaleDisplay")->setChecked(true);
        EXPECT_TRUE(t.ctl<QLineEdit>("EditMomwertAXB_A")->isEnabled());
        t.ctl<QLineEdit>("EditMomwertAXB_A")->setText(c.a);
        t.ctl<QLineEdit>("EditMomwertAXB_B")->setText(c.b);
        // The unit is stored padded to its field of 10 characters, "mm" plus eight spaces.
        t.ctl<QLineEdit>("EditMomwertDimension")->setText("mm");
        t.leave();
        TOutMomwertFunc* f = momOf(n);
        EXPECT_EQ(f->FaktorA, c.outA) << c.a;
        EXPECT_EQ(f->OffsetB, c.outB) << c.b;
        // Only the scaling is stored outside the Korvo loggers.
        EXPECT_EQ(CaptureWriteParams(*f), (std::vector<P>{U16(2, 1), Single(3, c.outA), Single(4, c.outB),
                                                          Text(5, 10, "mm        ")}));
    }
}

// The same records are read on both families. On 025, records 6 to 9 leave the observer fields at
// the block's own defaults: Handwert 1, calculation 0, empty list.
TEST(InstValue, ObserverRecordsAreReadOnKorvoOnly)
{
    for (const char* family : {"025", "02800"}) {
        MeasurementTree t(family);
        TOutMomwertFunc f;
        ReadBackParams(
            {U16(2, 1), Text(5, 10, "mm        "), U16(6, 1), U16(7, 1), U16(8, 0), Text(9, 20, "0002")}, f);
        const bool korvo = QByteArray(family) == "02800";
        EXPECT_EQ(f.Dimension, "mm");
        EXPECT_EQ(f.HandwertCalc, korvo ? 1 : 0) << family;
        EXPECT_EQ(f.Handwert, korvo ? 0 : 1) << family;
        EXPECT_EQ(f.ChanToObserve, korvo ? "0002" : "") << family;
    }
}

// Block 0004 observes 0001 and 0003. After writing and reading back, the string survives, and a
// second write matches the first byte for byte.
TEST(InstValue, ObservedChannelsSurviveTheFileByteForByte)
{
    ObserverTree o;
    momOf(o.mom[2])->ChanToObserve = "00010003";
    const QByteArray first = o.t.write();
    ASSERT_TRUE(o.t.writeAndReadBack());
    TTreeNode* n = o.t.tree.GetFirstNode();
    TOutMomwertFunc* back = nullptr;
    // The block is found again by its non-empty list, the only block given one, instead of through
    // o.mom.
    for (; n; n = n->GetNext())
        if (auto* m = momOf(n); m && !m->ChanToObserve.isEmpty())
            back = m;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ChanToObserve, "00010003");
    // Compared as hex text so a mismatch prints readable bytes.
    EXPECT_EQ(o.t.write().toHex().toStdString(), first.toHex().toStdString());
}

// Cases: no attributes turns the observer on with calculation and scaling off.
// observerEnabled="false" turns all off. All three attributes true turn all on. The hidden-display
// flag always reads back as 0.
TEST(InstValue, TemplateObserverDefaults)
{
    const struct
    {
        const char* attributes;
        int handwert;
        int calc;
        int scale;
    } cases[] = {
        {"", 1, 0, 0},
        {" observerEnabled=\"false\"", 0, 0, 0},
        {" observerEnabled=\"true\" adjustValue=\"true\" useScaling=\"true\"", 1, 1, 1},
    };
    for (const auto& c : cases) {
        MeasurementTree t("02800");
        TTemplateFunc tf;
        // The template reader and writer use TemplateFuncObj. It is reset to null after reading so
        // later tests see none.
        TemplateFuncObj = &tf;
        TOutMomwertFunc f;
        // These values show up in the written element (useScaling false, factor 3.0). The case's
        // element then replaces that element, so the read result comes only from its attributes.
        f.Handwert = 0;
        f.HandwertCalc = 1;
        f.FaktorA = 3;
        const QByteArray text = BuildTemplateText(tf, "Korvo 1000", {&f});
        EXPECT_TRUE(text.contains("<InstValue useScaling=\"false\" factor=\"3.0\"")) << text.constData();
        const qsizetype p = text.indexOf("<InstValue");
        const QByteArray element = "<InstValue" + QByteArray(c.attributes) + " />";
        QByteArray changed = text;
        // Replaces from "<InstValue" through the first "/>" after it; the +2 takes in those two
        // characters.
        changed.replace(p, text.indexOf("/>", p) + 2 - p, element);
        std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, changed);
        TemplateFuncObj = nullptr;
        auto* back = dynamic_cast<TOutMomwertFunc*>(block.get());
        ASSERT_TRUE(back) << changed.constData();
        EXPECT_EQ(back->Handwert, c.handwert) << c.attributes;
        EXPECT_EQ(back->HandwertCalc, c.calc) << c.attributes;
        EXPECT_EQ(back->HandMomNichtAnzeigen, 0) << c.attributes;
        EXPECT_EQ(back->ScaleDisplay, c.scale) << c.attributes;
    }
}

// Without scaling, the printout has exactly one non-empty line. Its value column starts at
// character 50.
TEST(InstValue, PrintoutWithoutScalingIsOneLine)
{
    MeasurementTree t("025");
    LanguageOffset = 10000;
    TOutMomwertFunc f;
    const QList<QByteArray> lines = f.XMLPrintParams({}).split('\n');
    int filled = 0;
    for (const QByteArray& l : lines)
        if (!l.trimmed().isEmpty())
            ++filled;
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(lines[0].trimmed().startsWith("Instantaneous value")) << lines[0].constData();
    EXPECT_EQ(lines[0].mid(50).trimmed(), "Yes") << lines[0].constData();
}

} // namespace
