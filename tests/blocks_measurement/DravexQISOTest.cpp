// The mean-section discharge block: what it stores, its caption, the
// corrections of leaving the page, the height warning, the template, and
// the configuration check's marker on its page's list.
#include "MeasurementTestTree.h"
#include "app/FrmLPBase.h"
#include "blocks/measurement/DravexQISOFunc.h"
#include "blocks/measurement/DravexVSensorFunc.h"
#include "blocks/measurement/FilterLimitFunc.h"
#include "blocks/measurement/FrameDravexQISO.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/ConfigCheck.h"
#include "config/ConfigCheckWalk.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"

#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Casts the node's block to the mean-section type, or gives null for any other block.
TDravexQISOFunc* isoOf(TTreeNode* n)
{
    return dynamic_cast<TDravexQISOFunc*>(n->Data());
}

// A new block's caption lists its five default virtual sensors V01 to V05 in front and an empty
// terminal list at the end.
const char* const NewCaption =
    "[V01,V02,V03,V04,V05]  Dravex Q calculation ISO 6416:2004(E) Mean section  []";

TEST(DravexQISO, NewBlockStoresItsDefaultsAndCaption)
{
    for (const char* family : {"025", "02800"}) {
        SCOPED_TRACE(family);
        MeasurementTree t(family);
        LanguageOffset = 10000;
        TTreeNode* n = t.addNew(TypDravexQISO);
        ASSERT_TRUE(isoOf(n));
        // Parameter 2 is the water-level sensor (1) and 3 to 6 are the path sensors (2 to 5).
        // Parameters 7 to 11 are the heights 0 to 4 and 12 to 16 the widths 1 to 5. Parameters 17
        // and 18 are the two factors at 0.6, and 19 to 25 are the seven output terminals at 0.
        std::vector<P> expected;
        for (int i = 0; i < 5; ++i)
            expected.push_back(U16(uint16_t(2 + i), i + 1));
        for (int i = 0; i < 5; ++i)
            expected.push_back(Single(uint16_t(7 + i), float(i)));
        for (int i = 0; i < 5; ++i)
            expected.push_back(Single(uint16_t(12 + i), float(i + 1)));
        expected.push_back(Single(17, 0.6f));
        expected.push_back(Single(18, 0.6f));
        for (int nr = 19; nr <= 25; ++nr)
            expected.push_back(U16(uint16_t(nr), 0));
        EXPECT_EQ(CaptureWriteParams(*n->Data()), expected);
        EXPECT_EQ(t.quickCaption(n), NewCaption);
        t.showAndLeave(n);
        EXPECT_EQ(n->Text(), NewCaption);
        EXPECT_TRUE(n->Data()->XMLPrintParams({}).contains("Mean section"));
    }
}

TEST(DravexQISO, LeavingThePageCorrectsWidthsAndFactors)
{
    // A negative width becomes its absolute value (-2.5 gives 2.5). A bed factor below 0 becomes
    // 0, and a surface factor above 1 becomes 1. Unreadable entries become width 1 and factors
    // 0.6. 0.1234567 is stored in full but shown as "0.12346".
    const struct
    {
        const char* width;
        const char* kBed;
        const char* kSurface;
        float widthExpected;
        float kBedExpected;
        float kSurfaceExpected;
        const char* widthShown;
        const char* kBedShown;
    } cases[] = {
        {"-2.5", "-0.1", "1.2", 2.5f, 0.0f, 1.0f, "2.5", "0"},
        {"", "", "x", 1.0f, 0.6f, 0.6f, "1", "0.6"},
        {"0.1234567", "0.25", "1", 0.1234567f, 0.25f, 1.0f, "0.12346", "0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        MeasurementTree t("025");
        TTreeNode* n = t.addNew(TypDravexQISO);
        t.select(n);
        t.ctl<QLineEdit>("EditDravexQISOWidth2")->setText(c.width);
        t.ctl<QLineEdit>("EditDravexQISOkFactorBed")->setText(c.kBed);
        t.ctl<QLineEdit>("EditDravexQISOkFactorSurface")->setText(c.kSurface);
        // ReDispParams already applies the width correction and shows the corrected texts; the
        // factors are checked only after leaving.
        n->Data()->ReDispParams();
        EXPECT_EQ(t.ctl<QLineEdit>("EditDravexQISOWidth2")->text(), c.widthShown);
        EXPECT_EQ(t.ctl<QLineEdit>("EditDravexQISOkFactorBed")->text(), c.kBedShown);
        EXPECT_EQ(isoOf(n)->Width2, c.widthExpected);
        t.leave();
        EXPECT_EQ(isoOf(n)->kFactorBed, c.kBedExpected);
        EXPECT_EQ(isoOf(n)->kFactorSurface, c.kSurfaceExpected);
    }
}

TEST(DravexQISO, HeightsThatDoNotRiseAreWarnedAboutAndKept)
{
    // Clearing the sensors of paths 3 and 4 drops V04 and V05 from the caption. Their heights are
    // still checked: 1.5 below path 2 warns, while 5 and 6 above it do not. A height equal to the
    // one below also warns.
    const struct
    {
        const char* name;
        std::array<const char*, 5> heights;
        bool dropPaths3And4;
        bool warning;
        const char* caption;
    } cases[] = {
        {"rising", {"0", "1", "2", "3", "4"}, false, false, NewCaption},
        {"path 2 at path 1", {"0", "1", "1", "3", "4"}, false, true, NewCaption},
        {"unused paths below path 2",
         {"0", "1", "2", "1.5", "4"},
         true,
         true,
         "[V01,V02,V03]  Dravex Q calculation ISO 6416:2004(E) Mean section  []"},
        {"unused paths above",
         {"0", "1", "2", "5", "6"},
         true,
         false,
         "[V01,V02,V03]  Dravex Q calculation ISO 6416:2004(E) Mean section  []"},
        {"bed above path 1", {"1", "1", "2", "3", "4"}, false, true, NewCaption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementTree t("025");
        LanguageOffset = 10000;
        TQueuedDialogService dialogs;
        TTreeNode* n = t.addNew(TypDravexQISO);
        t.select(n);
        const char* const names[5] = {"EditDravexQISOHeightBed", "EditDravexQISOHeight1",
                                      "EditDravexQISOHeight2", "EditDravexQISOHeight3",
                                      "EditDravexQISOHeight4"};
        for (int i = 0; i < 5; ++i)
            t.ctl<QLineEdit>(names[i])->setText(c.heights[i]);
        if (c.dropPaths3And4) {
            t.ctl<QComboBox>("CmbBoxDravexQISOVirtSsV3")->setCurrentIndex(0);
            t.ctl<QComboBox>("CmbBoxDravexQISOVirtSsV4")->setCurrentIndex(0);
        }
        // The warning needs an answer queued before leaving, because it is asked through the
        // dialog service.
        if (c.warning)
            dialogs.MessageAnswers.enqueue(mrOk);
        t.leave();
        ASSERT_EQ(dialogs.Messages.size(), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(dialogs.Messages[0].Text, "A height value is equal or greater than the height above!");
            EXPECT_EQ(dialogs.Messages[0].Kind, mtWarning);
        }
        EXPECT_EQ(n->Text(), c.caption);
        const float heights[5] = {isoOf(n)->HeightBed, isoOf(n)->Height1, isoOf(n)->Height2,
                                  isoOf(n)->Height3, isoOf(n)->Height4};
        // Every height is kept as typed, even when a warning was shown.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(heights[i], float(QByteArray(c.heights[i]).toDouble())) << i;
        // The path 3 sensor defaults to 4 and becomes 0 only when its list is set to index 0.
        EXPECT_EQ(isoOf(n)->VirtSsV3, c.dropPaths3And4 ? 0 : 4);

        // Every take-over of such a page warns again.
        if (c.warning) {
            t.select(n);
            dialogs.MessageAnswers.enqueue(mrOk);
            t.leave();
            EXPECT_EQ(dialogs.Messages.size(), 2);
        }
    }
}

TEST(DravexQISO, TemplateCarriesEveryFieldInParameterOrder)
{
    MeasurementTree t("025");
    TTemplateFunc tf;
    TemplateFuncObj = &tf;
    TDravexQISOFunc f;
    f.VirtSsPegel = 9;
    f.VirtSsV4 = 0;
    f.Height3 = 3.25f;
    f.Width4 = 7.5f;
    f.kFactorSurface = 0.8f;
    f.VirtKlQ1 = 11;
    f.VirtKlQ5 = 15;
    f.VirtKlVBed = 16;
    f.VirtKlVSurface = 17;
    const QByteArray text = BuildTemplateText(tf, "Brixomat", {&f});
    // The attributes follow parameter order from the water-level sensor to the surface-velocity
    // terminal. The factors appear with full float digits, so 0.6f is written as 0.600000024.
    EXPECT_TRUE(text.contains(
        "<DravexQISO virtualSensorWaterLevel=\"9\" virtualSensorVel1=\"2\" virtualSensorVel2=\"3\" "
        "virtualSensorVel3=\"4\" virtualSensorVel4=\"0\" heightBed=\"0.0\" heightPath1=\"1.0\" "
        "heightPath2=\"2.0\" heightPath3=\"3.25\" heightPath4=\"4.0\" widthBed=\"1.0\" widthPath1=\"2.0\" "
        "widthPath2=\"3.0\" widthPath3=\"4.0\" widthPath4=\"7.5\" kFactorBed=\"0.600000024\" "
        "kFactorSurface=\"0.800000012\" virtualTerminalIdQ1=\"11\" virtualTerminalIdQ2=\"0\" "
        "virtualTerminalIdQ3=\"0\" virtualTerminalIdQ4=\"0\" virtualTerminalIdQ5=\"15\" "
        "virtualTerminalIdVelocityBed=\"16\" virtualTerminalIdVelocitySurface=\"17\" />"))
        << text.constData();
    std::unique_ptr<TFuncObj> back = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    ASSERT_TRUE(dynamic_cast<TDravexQISOFunc*>(back.get()));
    EXPECT_EQ(CaptureWriteParams(*back), CaptureWriteParams(f));
}

// A terminal the path sensor writes and a later mean-section block writes
// again is marked on the mean-section page's list.
TEST(DravexQISO, CheckMarksATerminalWrittenTwiceOnThePanelList)
{
    MeasurementTree t("025");
    TTreeNode* v = t.addNew(TypDravexVSensor);
    auto* path = dynamic_cast<TDravexVSensorFunc*>(v->Data());
    path->VirtKlemmeNrFlowV = 7;
    // What the mean-section block reads is written, so that only the terminal is wrong.
    path->VirtKlemmeNrTAbs = 2;
    path->VirtKlemmeNrTDiff = 3;
    // The discharge is computed in a channel of its own.
    TTreeNode* second = t.tree.AddObject(nullptr, "B", CreateFuncObj(TypChannel, false, 1));
    TTreeNode* q = t.tree.AddChildObject(second, "Q", CreateFuncObj(TypDravexQISO, false, 1));
    // The block reads sensors 2 and 3, which the path sensor writes as TAbs and TDiff. It writes
    // its first discharge to V07, which the path sensor already writes as flow velocity.
    TDravexQISOFunc* iso = isoOf(q);
    iso->VirtSsPegel = 2;
    iso->VirtSsV1 = 3;
    iso->VirtSsV2 = iso->VirtSsV3 = iso->VirtSsV4 = 0;
    iso->VirtKlQ1 = 7;
    QByteArray result;
    CheckConfiguration(t.tree, result);
    QByteArrayList lines;
    // All check lines are collected only so that a failure message can show them.
    for (int i = 0; i < PCheckErrorLst.Count(); ++i)
        lines << PCheckErrorLst.Strings(i);
    // CheckErrorListIdx is the block's index into PCheckErrorLst, and it stays negative if the
    // check marked nothing on the block.
    const int idx = q->Data()->CheckErrorListIdx;
    ASSERT_GE(idx, 0) << lines.join("\n").constData();
    EXPECT_EQ(PCheckErrorLst.Strings(idx),
              CheckErrorLine(3, -1, "CmbBoxDravexQISOVirtKlQ1", CheckText(6945) + ": V07"))
        << lines.join("\n").constData();
}

TEST(DravexQISO, PagesAndFileRoundTripOnBrixomatAndKorvo)
{
    for (const char* family : {"025", "02800"}) {
        MeasurementTree t(family);
        TQueuedDialogService dialogs;
        std::vector<std::unique_ptr<TFuncObj>> blocks;
        blocks.push_back(CreateFuncObj(TypDravexQISO, false, 1));
        // Parameters 17 and 18 get 0.25 and 0.5. Parameters of data type 6 get ParamNr/2 - 0.25,
        // so heights 7 to 11 get 3.25 to 5.25, rising, which is why no message is expected. Every
        // other parameter gets ParamNr mod 7 plus 1, so parameter 2 gets 3.
        ExpectPagesAndFileRoundTrip(t, family, std::move(blocks), [](int, const P& p) {
            if (p.ParamNr >= 17 && p.ParamNr <= 18)
                return ParamVariant::fromSingle(float(p.ParamNr - 16) / 4);
            if (p.Datentyp == 6)
                return ParamVariant::fromSingle(float(p.ParamNr) / 2 - 0.25f);
            return ParamVariant::fromInt32(int32_t(p.ParamNr) % 7 + 1);
        });
        EXPECT_TRUE(dialogs.Messages.isEmpty());
        // Copies of a new block must write the same parameters as the block they were copied from.
        ExpectClonesStoreAlike({TypDravexQISO});
    }
}

TEST(DravexQISO, ToolButtonsOfTheFlowTabDropTheBlocks)
{
    // The form is built without a measurement tree, so the family flags and the test block
    // creators are set up first.
    SetFamilyFlagsFromSelDeviceNo("025");
    RegisterMeasurementTestCreators();
    auto w = std::make_unique<TFrmLPBase>();
    for (const auto& [button, typNr, type] :
         {std::tuple<const char*, int, const std::type_info&>{"ToolButtonDravexVSensor", TypDravexVSensor,
                                                              typeid(TDravexVSensorFunc)},
          std::tuple<const char*, int, const std::type_info&>{"ToolButtonDravexQCalcISO", TypDravexQISO,
                                                              typeid(TDravexQISOFunc)},
          std::tuple<const char*, int, const std::type_info&>{"ToolButtonDravexFilterLimit", TypFilterLimit,
                                                              typeid(TFilterLimitFunc)}}) {
        // Dropping by tool button name must give a block of exactly the listed dynamic type,
        // carrying the matching type number.
        std::unique_ptr<TFuncObj> b = w->CreateBlockForDrop(button, 0, 0);
        ASSERT_TRUE(b) << button;
        EXPECT_EQ(typeid(*b), type) << button;
        EXPECT_EQ(b->TypNr, typNr) << button;
    }
}

} // namespace
