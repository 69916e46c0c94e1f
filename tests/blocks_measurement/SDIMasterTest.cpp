// The SDI-12 master input: the family layouts of its page, the Korvo value
// list with its deferred fill, both captions, what each family stores
// (the bubbler strings on the bubbler logger), the template, and the blocks
// the main window makes for its tool buttons and the bubbler skeleton.
#include "MeasurementTestTree.h"
#include "app/BubblerParams.h"
#include "app/MainHelpers.h"
#include "blocks/measurement/FrameSDIMaster.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"
#include "config/MesstaktFunc.h"
#include "config/TemplateFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Casts the node's data to the SDI master block. dynamic_cast yields nullptr for any other block,
// and callers dereference the result unchecked, so pass only nodes added from
// TSsSDIMasterFunc::CreateExt.
TSsSDIMasterFunc* sdiOf(TTreeNode* n)
{
    return dynamic_cast<TSsSDIMasterFunc*>(n->Data());
}

// Casts the page the tree currently shows. This is meaningful only after select(), and it yields
// nullptr when another page type is shown.
TFrameSDIMaster* pageOf(MeasurementTree& t)
{
    return dynamic_cast<TFrameSDIMaster*>(t.page());
}

// Selects the node and runs the deferred fill, as 500 ms after opening.
TFrameSDIMaster* selectComplete(MeasurementTree& t, TTreeNode* n)
{
    t.select(n);
    // Calls the timer slot directly so the test does not wait for the timer. It must follow
    // select(), because the page only exists once the node is shown.
    pageOf(t)->TimerShowallTimer();
    return pageOf(t);
}

// Copies the combo's item texts in list order. An empty combo gives an empty list, on which
// first() and last() must not be called.
QStringList items(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Names the golden-file group that CheckGoldenFiles compares for the SDI master, together with the
// test creators it registers.
const golden::Claim SDIMasterGoldenGroups{"sdi"};

TEST(SDIMaster, GoldenFiles)
{
    golden::CheckGoldenFiles(SDIMasterGoldenGroups, RegisterMeasurementTestCreators);
}

TEST(SDIMaster, LayoutsByFamilyAndMode)
{
    // terminalText set means the page shows a fixed terminal label; nullptr means the 16-entry
    // terminal list is shown instead. Across the table, mode 1 always pairs with help context 315
    // and mode 0 with 314.
    const struct
    {
        const char* family;
        int mode;
        const char* terminalText; // nullptr: the terminal list is shown
        const char* typText;
        int imageNr;
        int commands;
        int helpCtx;
    } cases[] = {
        {"027", 1, "A 1-2", "ZAV SDI RS485", 30, 10, 315},
        {"027", 0, "A 3-4", "SDI-12 Recorder", 31, 10, 314},
        {"025", 1, nullptr, "ZAV SDI RS485", 10, 10, 315},
        {"025", 0, nullptr, "SDI-12 Recorder", 13, 10, 314},
        {"0271", 1, "-", "ZAV SDI RS485 VEK", 30, 11, 315},
        {"02800", 0, "C 3-4", "SDI-12 Recorder", 31, 10, 314},
        {"02801", 1, "C 1-2", "ZAV SDI RS485", 30, 10, 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " mode " << c.mode);
        MeasurementTree t(c.family);
        TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(c.mode));
        EXPECT_EQ(sdiOf(n)->TypText, c.typText);
        EXPECT_EQ(sdiOf(n)->ImageNr, c.imageNr);
        t.select(n);
        // HelpCtx is compared only after the page has been selected.
        EXPECT_EQ(sdiOf(n)->HelpCtx, c.helpCtx);
        auto* list = t.ctl<QComboBox>("CmbBoxSsSDIMasterKlemme");
        auto* text = t.ctl<QLabel>("LblSDIMasterKlemmeText");
        // The terminal list is hidden exactly when a fixed terminal text is expected, so the two
        // controls never show together.
        EXPECT_EQ(list->isHidden(), c.terminalText != nullptr);
        if (c.terminalText) {
            EXPECT_FALSE(text->isHidden());
            EXPECT_EQ(text->text(), c.terminalText);
        } else {
            EXPECT_EQ(list->count(), 16);
        }
        auto* commands = t.ctl<QComboBox>("CmbBoxSsSDIMasterMessMode");
        ASSERT_EQ(commands->count(), c.commands);
        // Only the 0271 family has an eleventh command, "VEK-Cmd". Every other case ends its ten
        // commands with "M9!".
        EXPECT_EQ(commands->itemText(c.commands - 1), c.commands == 11 ? "VEK-Cmd" : "M9!");
        EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsSDIMasterSlaveAdr")->count(), 62);
        // The third family character tells Korvo apart: "02800"[2] and "02801"[2] are '8', while
        // "027"[2] and "0271"[2] are '7'. Korvo shows the concurrent checkbox and the KX1k panel;
        // the others show the BrixZel panel.
        const bool korvo = c.family[2] == '8';
        EXPECT_EQ(!t.ctl<QCheckBox>("ChkBoxConcurrentMode")->isHidden(), korvo);
        EXPECT_EQ(!t.ctl<QWidget>("PanelKX1k")->isHidden(), korvo);
        EXPECT_EQ(!t.ctl<QWidget>("PanelBrixZel")->isHidden(), !korvo);
        // The group title is the type text padded with one space on each side, e.g. " ZAV SDI
        // RS485 ".
        EXPECT_EQ(t.ctl<QGroupBox>("GrpBoxSsSDIMaster")->title(), QString(" %1 ").arg(c.typText));
    }
}

TEST(SDIMaster, ConcurrentModeSwitchesTheCommandsAndKeepsTheIndex)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    // The command list runs M!, M1! … M9!, so mode 4 is index 4 and shows "M4!".
    sdiOf(n)->MeasurementMode = 4;
    t.select(n);
    auto* commands = t.ctl<QComboBox>("CmbBoxSsSDIMasterMessMode");
    EXPECT_EQ(commands->currentText(), "M4!");
    // The deferred fill runs before the checkbox is clicked, so the click acts on a fully built
    // page.
    pageOf(t)->TimerShowallTimer();
    t.ctl<QCheckBox>("ChkBoxConcurrentMode")->click();
    EXPECT_EQ(items(commands).first(), "C!");
    EXPECT_EQ(items(commands).last(), "C9!");
    // Switching to C! … C9! keeps index 4, so the stored MeasurementMode stays 4 and only
    // ConcurrentMode changes to 1.
    EXPECT_EQ(commands->currentIndex(), 4);
    EXPECT_TRUE(t.ctl<QPushButton>("ButPlus")->isEnabled());
    t.leave();
    EXPECT_EQ(sdiOf(n)->ConcurrentMode, 1);
    EXPECT_EQ(sdiOf(n)->MeasurementMode, 4);
}

// A Korvo block in concurrent mode with pairs 2 .. 10 routed (terminals
// 6 .. 13, pair 10 to 40 with value 14).
TTreeNode* korvoBlock(MeasurementTree& t)
{
    // Only pair 10 gets its value number changed. Pairs 2 … 9 keep their default value numbers and
    // just get terminals k + 4, e.g. pair 2 → 6 and pair 9 → 13.
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    TSsSDIMasterFunc* f = sdiOf(n);
    f->ConcurrentMode = 1;
    for (int k = 2; k <= 9; ++k)
        f->VirtKlemmeValueNr(k) = k + 4;
    f->ValueNr(10) = 14;
    f->VirtKlemmeValueNr(10) = 40;
    return n;
}

TEST(SDIMaster, LeavingBeforeTheDeferredFillChangesNothing)
{
    MeasurementTree t("02800");
    TTreeNode* n = korvoBlock(t);
    // Snapshot of every written parameter, compared after leaving to prove the page wrote nothing
    // back.
    const std::vector<P> before = CaptureWriteParams(*n->Data());
    t.select(n);
    TFrameSDIMaster* page = pageOf(t);
    EXPECT_TRUE(page->TimerShowall->isActive());
    // Until the deferred fill runs, the page holds a single row rather than the nine routed pairs.
    EXPECT_EQ(page->ValVKlArray.size(), 1);
    // An edit made before the fill must be dropped on leaving, otherwise a half-built page would
    // overwrite the routed pairs.
    t.ctl<QSpinBox>("SpinEditSsSDIMasterValNo1")->setValue(7);
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()), before);
}

TEST(SDIMaster, DeferredFillBuildsTheRowsOnceAndLeavingKeepsThem)
{
    MeasurementTree t("02800");
    TTreeNode* n = korvoBlock(t);
    const std::vector<P> before = CaptureWriteParams(*n->Data());
    TFrameSDIMaster* page = selectComplete(t, n);
    EXPECT_FALSE(page->TimerShowall->isActive());
    // Nine rows, one per routed pair 2 … 10. Row index 8 is pair 10, so it shows value 14 and
    // terminal 40.
    ASSERT_EQ(page->ValVKlArray.size(), 9);
    EXPECT_EQ(page->ValVKlArray[8].SpinEditValueNr->value(), 14);
    EXPECT_EQ(TFrameSDIMaster::RowVirtKlemme(page->ValVKlArray[8]), 40);
    // A fill of the complete page (re-translation) starts again from the fields.
    n->Data()->DispParams();
    EXPECT_EQ(page->ValVKlArray.size(), 9);
    t.leave();
    EXPECT_EQ(CaptureWriteParams(*n->Data()), before);
}

TEST(SDIMaster, PlusAfterTheLastNumbersFindsAFreeTerminalBelow)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    sdiOf(n)->ConcurrentMode = 1;
    // Pair 2 sits on terminal 255 with value 30, so no higher terminal is left for the next row.
    sdiOf(n)->ValueNr(2) = 30;
    sdiOf(n)->VirtKlemmeValueNr(2) = 255;
    TFrameSDIMaster* page = selectComplete(t, n);
    page->ButPlus->click();
    ASSERT_EQ(page->ValVKlArray.size(), 2);
    EXPECT_EQ(page->ValVKlArray[1].SpinEditValueNr->value(), 30);
    // The new row copies value 30 and takes 254, the nearest free terminal below 255.
    EXPECT_EQ(TFrameSDIMaster::RowVirtKlemme(page->ValVKlArray[1]), 254);
    t.leave();
    // Leaving writes the new row to pair 3, the next pair after the last filled one.
    EXPECT_EQ(sdiOf(n)->ValueNr(3), 30);
    EXPECT_EQ(sdiOf(n)->VirtKlemmeValueNr(3), 254);
}

TEST(SDIMaster, PlusStopsAtTheRowLimitOfTheMode)
{
    // Standard mode allows 8 rows and concurrent mode 29. The 40 clicks exceed both, so the limit,
    // not the click count, ends the growth.
    for (const auto& [concurrent, limit] : {std::pair{false, 8}, std::pair{true, 29}}) {
        MeasurementTree t("02801");
        TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
        sdiOf(n)->ConcurrentMode = concurrent ? 1 : 0;
        sdiOf(n)->VirtKlemmeValueNr(2) = 1;
        TFrameSDIMaster* page = selectComplete(t, n);
        for (int i = 0; i < 40; ++i)
            page->ButPlusClick();
        EXPECT_EQ(page->ValVKlArray.size(), limit);
        EXPECT_FALSE(page->ButPlus->isEnabled());
        QList<int> terminals;
        for (const TValueVKlemme& row : page->ValVKlArray)
            terminals << TFrameSDIMaster::RowVirtKlemme(row);
        // Turning the list into a set drops duplicates, so the set size equals the limit only if
        // no terminal repeats.
        EXPECT_EQ(QSet<int>(terminals.begin(), terminals.end()).size(), limit) << "terminals are unique";
        t.leave();
        // Rows start at pair 2, so the last row is pair limit + 1 and ends on terminal limit. For
        // example, standard mode's pair 9 holds terminal 8.
        EXPECT_EQ(sdiOf(n)->VirtKlemmeValueNr(limit + 1), limit);
    }
}

TEST(SDIMaster, RemovingTheMiddleRowMovesTheThirdUp)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    TSsSDIMasterFunc* f = sdiOf(n);
    f->VirtKlemmeValueNr(2) = 5;
    f->VirtKlemmeValueNr(3) = 6;
    f->ValueNr(4) = 11;
    f->VirtKlemmeValueNr(4) = 7;
    TFrameSDIMaster* page = selectComplete(t, n);
    ASSERT_EQ(page->ValVKlArray.size(), 3);
    QComboBox* middle = page->ValVKlArray[1].CombBoxVirtKlNr;
    // Index 0 of a row's terminal combo removes that row.
    middle->setCurrentIndex(0);
    // The change handler is called explicitly with the combo that changed.
    page->CmbBoxVKlValNo2XChange(middle);
    ASSERT_EQ(page->ValVKlArray.size(), 2);
    t.leave();
    // Pair 3 is gone: pair 4's value 11 and terminal 7 move up into pair 3, and pair 4's terminal
    // is cleared to 0.
    EXPECT_EQ(f->VirtKlemmeValueNr(2), 5);
    EXPECT_EQ(f->ValueNr(3), 11);
    EXPECT_EQ(f->VirtKlemmeValueNr(3), 7);
    EXPECT_EQ(f->VirtKlemmeValueNr(4), 0);
}

TEST(SDIMaster, ChoosingATerminalInUseMovesToTheNextFree)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    sdiOf(n)->VirtKlemmeValueNr(2) = 5;
    sdiOf(n)->VirtKlemmeValueNr(3) = 6;
    sdiOf(n)->VirtKlemmeValueNr(4) = 9;
    TFrameSDIMaster* page = selectComplete(t, n);
    QComboBox* third = page->ValVKlArray[2].CombBoxVirtKlNr;
    // Terminals 5 and 6 are taken by the first two rows. Index 5 is asked for, and the result
    // skips past 6 and lands on index 7, the first free terminal, if index k stands for terminal
    // k.
    third->setCurrentIndex(5);
    page->CmbBoxVKlValNo2XChange(third);
    EXPECT_EQ(third->currentIndex(), 7);
}

TEST(SDIMaster, StandardModeClearsTheConcurrentPairs)
{
    MeasurementTree t("02800");
    TTreeNode* n = korvoBlock(t);
    selectComplete(t, n);
    t.ctl<QCheckBox>("ChkBoxConcurrentMode")->click();
    t.leave();
    TSsSDIMasterFunc* f = sdiOf(n);
    EXPECT_EQ(f->ConcurrentMode, 0);
    // Standard mode keeps pairs 2 … 9 (terminals 6 … 13) and pair 10's value number 14, but clears
    // every terminal from pair 10 through 30.
    EXPECT_EQ(f->VirtKlemmeValueNr(2), 6);
    EXPECT_EQ(f->VirtKlemmeValueNr(9), 13);
    EXPECT_EQ(f->ValueNr(10), 14);
    for (int k = 10; k <= 30; ++k)
        EXPECT_EQ(f->VirtKlemmeValueNr(k), 0) << k;
}

TEST(SDIMaster, LimitsAreReadTolerantlyAndSwapped)
{
    MeasurementTree t("02800");
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    selectComplete(t, n);
    // The Max edit starts hidden on a fresh block, yet text typed into it is still stored on
    // leaving.
    EXPECT_TRUE(t.ctl<QLineEdit>("EditSDIValueMax")->isHidden());
    t.ctl<QLineEdit>("EditSDIValueMax")->setText("-5");
    t.ctl<QLineEdit>("EditSDIValueMin")->setText("abc");
    t.leave();
    EXPECT_EQ(sdiOf(n)->SDIValueMax, -5.0f);
    // Unreadable text "abc" is stored as -999999 instead of failing. The typed Max of -5 stays -5.
    EXPECT_EQ(sdiOf(n)->SDIValueMin, -999999.0f);
    sdiOf(n)->SDIValueMin = -999999.0f;
    t.select(n);
    EXPECT_FALSE(t.ctl<QLineEdit>("EditSDIValueMax")->isHidden());
    // On the next show the edit is visible and prints the stored -5 with one decimal.
    EXPECT_EQ(t.ctl<QLineEdit>("EditSDIValueMax")->text(), "-5.0");
}

TEST(SDIMaster, Captions)
{
    {
        MeasurementTree t("02800");
        TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
        sdiOf(n)->VirtKlemmeValueNr(2) = 5;
        sdiOf(n)->VirtKlemmeValueNr(3) = 6;
        // Quick caption layout: terminal and slave address in brackets, the type text, then the
        // routed terminals as two-digit V numbers, e.g. pairs on 5 and 6 → "[V05,V06]". With
        // nothing routed the brackets stay empty.
        EXPECT_EQ(t.quickCaption(n), "[C 3-4 /0] SDI-12 Recorder  [V05,V06]");
        sdiOf(n)->VirtKlemmeValueNr(2) = 0;
        sdiOf(n)->VirtKlemmeValueNr(3) = 0;
        EXPECT_EQ(t.quickCaption(n), "[C 3-4 /0] SDI-12 Recorder  []");
    }
    {
        MeasurementTree t("025");
        TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
        t.showAndLeave(n);
        // The first pass checks only the prefix, which carries the "/M!" command. The second pass
        // checks the exact text, so showing the page again adds nothing.
        EXPECT_TRUE(n->Text().startsWith("[A /0/M!]  SDI-12 Recorder")) << n->Text().constData();
        t.showAndLeave(n);
        EXPECT_EQ(n->Text(), "[A /0/M!]  SDI-12 Recorder  []");
        // For 025 the quick caption, built without showing the page, is just the type text.
        EXPECT_EQ(t.quickCaption(n), "SDI-12 Recorder");
    }
    {
        MeasurementTree t("027");
        TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(1));
        sdiOf(n)->SlaveAdr = 'b';
        sdiOf(n)->VirtKlemmeValueNr(9) = 12;
        t.showAndLeave(n);
        // Slave address 'b' shows in the prefix, and pair 9's terminal 12 prints as V12.
        EXPECT_EQ(n->Text(), "[A 1-2 /b/M!] ZAV SDI RS485  [V12]");
    }
}

TEST(SDIMaster, IdentificationShowsVendorAndModelTrimmed)
{
    const struct
    {
        QByteArray id;
        const char* group;
        const char* tree;
    } cases[] = {
        {"13ACME    TX1   1.0SN42", " SDI-12 Recorder  ( ACME TX1 ) ",
         "[C 3-4 /0/M!] SDI-12 Recorder  [] (ACME TX1)"},
        {QByteArray("      ") + QByteArray(14, '\0'), " SDI-12 Recorder ",
         "[C 3-4 /0/M!] SDI-12 Recorder  []"},
        {"13AB", " SDI-12 Recorder  ( AB  ) ", "[C 3-4 /0/M!] SDI-12 Recorder  [] (AB )"},
    };
    for (const auto& c : cases) {
        MeasurementTree t("02800");
        TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
        // As the file gives it back: NUL-padded to 20 characters.
        std::vector<P> params = CaptureWriteParams(*n->Data());
        TSsSDIMasterFunc source;
        source.SDIIdentification = c.id;
        // Only parameter 49, the identification, is copied from a source block's capture into the
        // node's block.
        ReadBackParams({*FindCapturedParam(CaptureWriteParams(source), 49)}, *n->Data());
        // Reading strips the NUL padding, so the stored identification holds no NUL bytes.
        EXPECT_FALSE(sdiOf(n)->SDIIdentification.contains('\0'));
        selectComplete(t, n);
        EXPECT_EQ(t.ctl<QGroupBox>("GrpBoxSsSDIMaster")->title(), c.group);
        t.leave();
        EXPECT_EQ(n->Text(), c.tree);
        // A clone leaves the identification behind.
        n->Data()->Clone();
        EXPECT_TRUE(dynamic_cast<TSsSDIMasterFunc&>(*n->Data()->CloneObj).SDIIdentification.isEmpty());
    }
}

TEST(SDIMaster, WhatEachFamilyStores)
{
    {
        MeasurementTree t("025");
        TSsSDIMasterFunc f;
        const std::vector<P> params = CaptureWriteParams(f);
        // The 025 family writes 23 parameters. The last two, numbers 23 and 24, are 20-character
        // strings that stay empty here.
        ASSERT_EQ(params.size(), 23u);
        EXPECT_EQ(params[20], U16(22, 0));
        EXPECT_EQ(params[21], (P{23, 20, ParamVariant::fromString("")}));
        EXPECT_EQ(params[22], (P{24, 20, ParamVariant::fromString("")}));
        EXPECT_EQ(params[1], U16(3, '0'));
        // The Korvo parameters of a file of another family are ignored.
        ReadBackParams({U16(25, 0), U16(28, 9)}, f);
        EXPECT_EQ(f.Momentanwert, 1);
        EXPECT_EQ(f.VirtKlemmeValueNr(10), 0);
    }
    {
        MeasurementTree t("02801");
        TSsSDIMasterFunc f;
        f.VirtKlemmeValueNr(30) = 77;
        f.SDIValueMax = 12.5f;
        const std::vector<P> params = CaptureWriteParams(f);
        std::vector<uint16_t> expected = {2, 3, 4, 5};
        for (int nr = 6; nr <= 26; ++nr)
            expected.push_back(uint16_t(nr));
        for (int nr = 27; nr <= 71; ++nr)
            expected.push_back(uint16_t(nr));
        // Korvo writes every number from 2 through 71 in ascending order. Number 71 holds pair
        // 30's terminal (77 here), number 50 holds SDIValueMax as a single, and number 49 holds
        // the identification as 20 NUL bytes.
        EXPECT_EQ(CapturedParamNumbers(params), expected);
        EXPECT_EQ(*FindCapturedParam(params, 71), U16(71, 77));
        EXPECT_EQ(*FindCapturedParam(params, 50), Single(50, 12.5f));
        EXPECT_EQ(FindCapturedParam(params, 49)->Value.toString(), QByteArray(20, '\0'));
        TSsSDIMasterFunc back;
        ReadBackParams(params, back);
        // Writing, reading into a fresh block and writing again must give identical parameters.
        EXPECT_EQ(CaptureWriteParams(back), params);
    }
}

TEST(SDIMaster, TheBubblerLoggerCarriesTheBubblerStrings)
{
    MeasurementTree t("0271");
    // BubblerParams is a global record; resetting it first keeps earlier tests from changing the
    // strings built below.
    ResetBubblerParamsRecord();
    BubblerParams.OutputType = 0;
    BubblerParams.LevelUnit = 0;
    BubblerParams.PurgeDuration = 120;
    TSsSDIMasterFunc f;
    const std::vector<P> params = CaptureWriteParams(f);
    // Only the purge duration of 120 is changed from the reset record, and it shows up as
    // "OXP2+120".
    EXPECT_EQ(FindCapturedParam(params, 23)->Value.toString(), "OXP2+120");
    EXPECT_EQ(FindCapturedParam(params, 24)->Value.toString(),
              "OXT+08.000;OXR+01.000;OXG+09.810;OXP2+300;VEK000");
    // Reading hands them back; the last block read wins.
    BubblerParams = TBubblerParams();
    ReadBackParams({P{23, 20, ParamVariant::fromString("OXP2+090")},
                    P{24, 20, ParamVariant::fromString("OXT+12.500;OXR+00.998;OXG+09.807;OXP2+300;VEK012")}},
                   f);
    EXPECT_EQ(BubblerParams.PurgeDuration, 90);
    EXPECT_FLOAT_EQ(BubblerParams.MeanWaterTemp, 12.5f);
    // "OXR+00.998" reads back as a density of 998, and "OXG+09.807" as gravity 9.807.
    EXPECT_FLOAT_EQ(BubblerParams.WaterDensity, 998.0f);
    EXPECT_FLOAT_EQ(BubblerParams.Gravity, 9.807f);
    EXPECT_EQ(BubblerParams.MeasMode, 1);

    // 2 × 86400 seconds is a purge interval of two days.
    BubblerPurgeInterval = 2 * 86400;
    BubblerParams.PurgeDuration = 60;
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(1));
    t.select(n);
    EXPECT_EQ(t.ctl<QLabel>("LblSDIMasterVEKWTVal")->text(), "12.5");
    EXPECT_EQ(t.ctl<QLabel>("LblSDIMasterVEKWDVal")->text(), "998");
    // The gravity label rounds 9.807 to two decimals, "9.81".
    EXPECT_EQ(t.ctl<QLabel>("LblSDIMasterVEKGKVal")->text(), "9.81");
    // For a two-day interval and a 60-second duration, the purge label is expected to contain a 2
    // and a 1, each framed by two spaces.
    EXPECT_TRUE(t.ctl<QLabel>("LblSDIMasterVEKPurge")->text().contains("  2  "))
        << t.ctl<QLabel>("LblSDIMasterVEKPurge")->text().toStdString();
    EXPECT_TRUE(t.ctl<QLabel>("LblSDIMasterVEKPurge")->text().contains("  1  "));
}

TEST(SDIMaster, KeepsWhatAnEmptyListCannotSay)
{
    MeasurementTree t("025");
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    TSsSDIMasterFunc* f = sdiOf(n);
    f->Klemme = 3;
    f->SlaveAdr = '#';
    t.select(n);
    // '#' is not among the 62 slave addresses, so the combo shows no selection (index -1).
    EXPECT_EQ(t.ctl<QComboBox>("CmbBoxSsSDIMasterSlaveAdr")->currentIndex(), -1);
    t.ctl<QSpinBox>("SpinEditSsSDIMasterValNo1")->setValue(4);
    t.leave();
    // Leaving with no address selected keeps '#', while the spin edit's 4 is still stored.
    EXPECT_EQ(f->SlaveAdr, '#');
    EXPECT_EQ(f->ValueNr1, 4);
    t.select(n);
    t.ctl<QComboBox>("CmbBoxSsSDIMasterKlemme")->setCurrentIndex(-1);
    t.ctl<QSpinBox>("SpinEditSsSDIMasterValNo1")->setValue(6);
    t.leave();
    // With no terminal selected, leaving keeps terminal 3 and also drops the new value 6, so
    // ValueNr1 stays 4.
    EXPECT_EQ(f->Klemme, 3);
    EXPECT_EQ(f->ValueNr1, 4);
}

TEST(SDIMaster, TemplateWritesRoutedPairsAndReadsThemBack)
{
    MeasurementTree t("02800");
    TTemplateFunc tf;
    // The template builder and reader use this global object; it is cleared again after reading so
    // it does not outlive tf.
    TemplateFuncObj = &tf;
    auto f = TSsSDIMasterFunc::CreateExt(1);
    f->SlaveAdr = 'C';
    f->ConcurrentMode = 1;
    f->Momentanwert = 0;
    f->ValueNr(2) = 4;
    f->VirtKlemmeValueNr(2) = 10;
    f->VirtKlemmeValueNr(3) = 11;
    f->ValueNr(11) = 17;
    f->VirtKlemmeValueNr(11) = 12;
    f->VirtKlemmeValueNr(21) = 13;
    const QByteArray text = BuildTemplateText(tf, "Korvo", {f.get()});
    EXPECT_TRUE(text.contains("<Module type=\"SDIRS485Master\">")) << text.constData();
    // Pair 3 has a terminal but a default value number and is written as valueIndex3="3". Pair 4
    // has no terminal and is left out entirely.
    EXPECT_TRUE(text.contains("valueIndex2=\"4\" virtualTerminalValue2=\"10\" valueIndex3=\"3\" "
                              "virtualTerminalValue3=\"11\" instValue="))
        << text.constData();
    EXPECT_FALSE(text.contains("valueIndex4"));
    EXPECT_TRUE(text.contains("valueIndex11=\"17\" virtualTerminalValue11=\"12\"/>")) << text.constData();
    // Pair 21 has terminal 13 yet is not written. It reads back as 0, while pairs 2 … 20 survive
    // unchanged.
    EXPECT_FALSE(text.contains("Value21"));

    std::unique_ptr<TFuncObj> block = ReadTemplateBlock(tf, text);
    TemplateFuncObj = nullptr;
    auto* back = dynamic_cast<TSsSDIMasterFunc*>(block.get());
    ASSERT_TRUE(back);
    // The module type "SDIRS485Master" brings back mode 1 and its type text.
    EXPECT_EQ(back->ModeZAVSDI, 1);
    EXPECT_EQ(back->TypText, "ZAV SDI RS485");
    EXPECT_EQ(back->SlaveAdr, 'C');
    EXPECT_EQ(back->ConcurrentMode, 1);
    EXPECT_EQ(back->Momentanwert, 0);
    for (int k = 2; k <= 20; ++k) {
        EXPECT_EQ(back->ValueNr(k), f->ValueNr(k)) << k;
        EXPECT_EQ(back->VirtKlemmeValueNr(k), f->VirtKlemmeValueNr(k)) << k;
    }
    EXPECT_EQ(back->VirtKlemmeValueNr(21), 0);
}

TEST(SDIMaster, PrintoutAndTerminalPlan)
{
    MeasurementTree t("02800");
    LanguageOffset = 10000;
    TSsSDIMasterFunc f;
    f.ValueNr(3) = 7;
    f.VirtKlemmeValueNr(3) = 5;
    f.VirtKlemmeValueNr(15) = 200;
    f.ConcurrentMode = 1;
    f.MeasurementMode = 2;
    const QByteArray print = f.XMLPrintParams({});
    // Checks the terminal C 3-4, the concurrent command C2! for mode 2, and the table rows. Pair 3
    // shows value 7 on V05, and pair 15 keeps its default value 15 with terminal 200 printed as
    // V200.
    for (const char* line :
         {"C 3-4", "C2!", "Value no.    Virtual Terminal ID", "7            V05", "15           V200"})
        EXPECT_TRUE(print.contains(line)) << line << "\n" << print.constData();
    f.SetInterfaceInfo();
    // OutputInfo[2] belongs to pair 3: a two-digit terminal followed by the value label. Pair 2,
    // at index 1, has no terminal, so it gets "--" and its default value 2.
    EXPECT_EQ(f.OutputInfo[2], "05Value no. 7");
    EXPECT_EQ(f.OutputInfo[1], "--Value no. 2");
}

TEST(SDIMaster, MainWindowBlocksAreTheRealBlockInTheirMode)
{
    MeasurementTree t("0271");
    std::unique_ptr<TFuncObj> b = CreateSDIMasterFunc(1);
    auto* f = dynamic_cast<TSsSDIMasterFunc*>(b.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->ModeZAVSDI, 1);
    EXPECT_EQ(f->TypText, "ZAV SDI RS485 VEK");
    EXPECT_TRUE(SetBlockParamInt(f, 4, 3, TSsSDIMasterFunc::BubblerCommand));
    // Setting the bubbler command is expected to select measurement mode 10.
    EXPECT_EQ(f->MeasurementMode, 10);
    EXPECT_EQ(f->TemplateModuleType2(), 2);
}

TEST(SDIMaster, ServiceSwitchChangesTheMode)
{
    MeasurementTree t("02800");
    ServiceMode = true;
    TTreeNode* n = t.add(TSsSDIMasterFunc::CreateExt(0));
    t.select(n);
    auto* button = t.ctl<QPushButton>("ButSDIMasterServiceModeChange");
    EXPECT_FALSE(button->isHidden());
    EXPECT_FALSE(t.ctl<QLineEdit>("EditSDIValueMax")->isHidden());
    // The service button switches mode 0 to 1, which also changes the image to 30, the terminal
    // label to "C 1-2", the group title and the tree text.
    button->click();
    EXPECT_EQ(sdiOf(n)->ModeZAVSDI, 1);
    EXPECT_EQ(sdiOf(n)->ImageNr, 30);
    EXPECT_EQ(t.ctl<QLabel>("LblSDIMasterKlemmeText")->text(), "C 1-2");
    EXPECT_EQ(t.ctl<QGroupBox>("GrpBoxSsSDIMaster")->title(), " ZAV SDI RS485 ");
    EXPECT_EQ(n->Text(), "[C 1-2 /0] ZAV SDI RS485  []");
    // Every check above is an EXPECT, which does not return on failure, so this reset of the
    // global service flag is always reached.
    ServiceMode = false;
}

} // namespace
