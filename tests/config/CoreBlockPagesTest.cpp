// The core channel blocks on their group boxes (offscreen): what a page
// shows, what committing it makes of the typed values, the tree captions,
// printouts and the interval handed to the storing block.
#include "CoreBlocksDescribe.h"
#include "common/DeviceFamily.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/CoreGroupBoxes.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/MesstaktFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Counts edits the way the main window does: changes between
// SaveParamsChanged and RestoreParamsChanged(false) do not count.
class EditCounter : public TPageHost
{
public:
    // Edits counted outside a Save/Restore bracket; tests read it before and after an action to
    // see whether the action counted as a user edit.
    int edits = 0;
    // Snapshot of edits taken when a bracket opens, so the count can be rolled back when it
    // closes.
    int saved = 0;
    // True between SaveParamsChanged and RestoreParamsChanged; while it is set, parameter changes
    // are ignored.
    bool bracket = false;
    // Page controls report a change through this hook. Only changes made while no bracket is open
    // raise the count, so filling a page programmatically inside a bracket leaves it untouched.
    void AnyParameterChange(QObject*) override
    {
        if (!bracket)
            ++edits;
    }
    void GrpBoxExit(QObject*) override {}
    // Opens a bracket. The current count is remembered, so anything counted before
    // RestoreParamsChanged can be undone.
    void SaveParamsChanged() override
    {
        saved = edits;
        bracket = true;
    }
    // Closes the bracket and puts the count back to the snapshot. The bool argument is ignored
    // here, so the count after a bracket always equals the count before it.
    void RestoreParamsChanged(bool) override
    {
        edits = saved;
        bracket = false;
    }
};

// Each test gets a parent widget, a fresh set of group boxes, an edit-counting page host and a
// tree of function nodes. Pages are never shown on screen, so visibility is checked with
// isVisibleTo against the group box rather than isVisible.
class CoreBlockPages : public ::testing::Test
{
protected:
    // PageHost is a global that the group boxes report edits to. It is set before TCoreGroupBoxes
    // is built, so any change signal fired while the boxes are built already finds a host.
    void SetUp() override
    {
        PageHost = &host;
        pages = std::make_unique<TCoreGroupBoxes>(&window);
    }
    // The tree owns the blocks, and blocks keep pointers to group boxes (see GrpBox in
    // CloneCopiesEveryField). Clearing the tree before resetting pages destroys the blocks first.
    // PageHost is cleared last so no later code reaches the destroyed counter.
    void TearDown() override
    {
        tree.Clear();
        pages.reset();
        PageHost = nullptr;
    }

    // Sets the global family flags from the device-number code, then refills the family-dependent
    // combo items. Both steps are needed: the items are built from the flags, so calling only the
    // first leaves lists from the previous family.
    void family(const char* code)
    {
        SetFamilyFlagsFromSelDeviceNo(code);
        pages->SetFamilyItems();
    }

    // Hangs the block on a node and selects it as the main window does.
    template <class T> T* show(std::unique_ptr<T> block)
    {
        // Keep a raw pointer, because the unique_ptr is moved into the tree two lines below. The
        // tree owns the block from then on, and it lives until TearDown clears the tree.
        T* b = block.get();
        const QByteArray caption = b->TypText;
        // The node starts with the block's type text as caption. CurrentFuncNode and
        // CurrentFuncObj are the globals that ReDispParams writes the caption to, which is why
        // caption() reads them back.
        CurrentFuncNode = tree.AddObject(nullptr, caption, std::move(block));
        CurrentFuncObj = b;
        // Fills the block's group box from its fields, as selecting a node in the main window
        // does.
        b->DispParams();
        return b;
    }

    // The caption of the current node as ReDispParams last left it.
    QByteArray caption() const { return CurrentFuncNode->Text(); }

    // Parent of all group boxes. It is declared before pages, so it outlives them during member
    // destruction.
    QWidget window;
    EditCounter host;
    std::unique_ptr<TCoreGroupBoxes> pages;
    // Owns the blocks hung on nodes by show(). It is cleared explicitly in TearDown, before pages
    // is reset.
    TTreeNodes tree;
};

} // namespace

// The trigger typed in the spin box is forced to stay strictly inside the interval, keeping its
// sign. For example, interval 60 with -90 typed stores -59, and 90 stores +59. An interval of 3600
// leaves -1800 as typed. A zero trigger adds no seconds part to the caption.
TEST_F(CoreBlockPages, CycleTriggerStaysInsideTheInterval)
{
    const struct
    {
        int intervall, typedTrigger, stored;
        const char* captionEnd;
    } cases[] = {
        {60, -90, -59, "00:01:00 -59s]"}, {60, 90, 59, "00:01:00 +59s]"},
        {60, 59, 59, "00:01:00 +59s]"},   {3600, -1800, -1800, "01:00:00 -1800s]"},
        {60, 0, 0, "00:01:00]"},
    };
    // The trigger spin box is offered only on this family in service mode; the other interval test
    // checks that it is hidden outside service mode.
    family("02800");
    ServiceMode = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedTrigger);
        // Each case shows a fresh cycle block, so no trigger value carries over from the previous
        // case.
        auto* f = show(TMesstaktFunc::CreateExt(0));
        f->Intervall = c.intervall;
        // Redisplay after setting Intervall, so the page's interval combo and the trigger's range
        // match the case's interval.
        f->DispParams();
        EXPECT_TRUE(pages->SpinEditTaktPrePostTrigger->isVisibleTo(pages->GrpBoxTakt));
        // With the trigger row shown, the box is 75 pixels high; without it (next test) it is 50.
        EXPECT_EQ(pages->GrpBoxTakt->height(), 75);
        pages->SpinEditTaktPrePostTrigger->setValue(c.typedTrigger);
        // Committing the page must leave the interval as displayed and store the clamped trigger.
        // The spin box is then rewritten with the stored value, so the page and the block agree.
        f->ReDispParams();
        EXPECT_EQ(f->Intervall, c.intervall);
        EXPECT_EQ(f->PrePostTrigger, c.stored);
        EXPECT_EQ(pages->SpinEditTaktPrePostTrigger->value(), c.stored);
        // The caption ends with the interval as hh:mm:ss, then the signed trigger in seconds if it
        // is non-zero. For example, 3600 and -1800 give "01:00:00 -1800s]".
        EXPECT_EQ(caption(), "Meas. cycle internal  [" + QByteArray(c.captionEnd));
    }
}

// An interval that is not in the family's combo list falls back to an edge item, and committing
// then takes that item's value. For example, 7 on 02800 shows 24:00:00 and commits 86400. Zero
// shows the first item, which is 00:00:01 on 02800 but 00:00:05 on 025.
TEST_F(CoreBlockPages, CycleIntervalOutsideTheListTakesTheLastOrFirstItem)
{
    const struct
    {
        const char* family;
        int intervall;
        const char* shown;
        int taken;
    } cases[] = {
        {"02800", 3600, "01:00:00", 3600}, {"02800", 86400, "24:00:00", 86400},
        {"02800", 7, "24:00:00", 86400},                                    // not in the list
        {"02800", 0, "00:00:01", 1},       {"0271", 30, "24:00:00", 86400}, // Ruv offers whole minutes only
        {"025", 0, "00:00:05", 5},         {"025", 2, "24:00:00", 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.intervall));
        // The family is switched per case, so the combo list is rebuilt for each family before the
        // block is shown.
        family(c.family);
        auto* f = show(TMesstaktFunc::CreateExt(0));
        f->Intervall = c.intervall;
        f->DispParams();
        EXPECT_EQ(pages->CmbBoxTaktIntervall->currentText().toStdString(), c.shown);
        // Outside service mode of the Korvo loggers the trigger is not offered.
        EXPECT_FALSE(pages->SpinEditTaktPrePostTrigger->isVisibleTo(pages->GrpBoxTakt));
        // The trigger row is hidden, so the box shrinks to the 50-pixel height.
        EXPECT_EQ(pages->GrpBoxTakt->height(), 50);
        // Committing without touching the combo replaces an unlisted interval with the value of
        // the shown item.
        f->ReDispParams();
        EXPECT_EQ(f->Intervall, c.taken);
    }
}

// The Ruv purge cycle (mode 1) keeps its interval in whole days. The page reads and writes the
// global BubblerPurgeInterval, not only the block's Intervall.
TEST_F(CoreBlockPages, DailyPurgeCycleSetsThePurgeInterval)
{
    family("0271");
    BubblerPurgeInterval = 2 * 86400;
    // Creating the purge cycle resets the global to one day (86400), which is overwritten with two
    // days again before display.
    auto* f = show(TMesstaktFunc::CreateExt(1));
    EXPECT_EQ(f->TypText, "Meas. cycle Ruv Purge");
    EXPECT_EQ(BubblerPurgeInterval, 86400); // a new daily cycle starts at one day
    BubblerPurgeInterval = 2 * 86400;
    // Display picks the combo item from the global, so two days selects " 2 d" even though the new
    // block's own interval was set at creation.
    f->DispParams();
    // Eleven items: " ---" at index 0, then 1 d to 10 d at indices 1 to 10, so index 3 means three
    // days.
    ASSERT_EQ(pages->CmbBoxTaktIntervall->count(), 11);
    EXPECT_EQ(pages->CmbBoxTaktIntervall->itemText(0), " ---");
    EXPECT_EQ(pages->CmbBoxTaktIntervall->itemText(10), "10 d");
    EXPECT_EQ(pages->CmbBoxTaktIntervall->currentText(), " 2 d");
    pages->CmbBoxTaktIntervall->setCurrentIndex(3);
    // Committing index 3 writes 3 * 86400 = 259200 to both Intervall and BubblerPurgeInterval; the
    // caption shows the item text.
    f->ReDispParams();
    EXPECT_EQ(f->Intervall, 259200);
    EXPECT_EQ(BubblerPurgeInterval, 259200);
    EXPECT_EQ(caption(), "Meas. cycle Ruv Purge  [ 3 d]");
    TreeQuickReDisp = true;
    // 259200 is exactly three days, so its time-of-day part is 00:00:00. That is what the quick
    // refresh puts in the caption.
    f->ReDispParams();
    // The quick refresh builds the caption from the interval as a time of day.
    EXPECT_EQ(caption(), "Meas. cycle Ruv Purge  [00:00:00]");
}

// On 0271 the normal cycle (mode 0) accepts no interval below one minute. Picking 00:00:30 is
// raised to 00:01:00 as soon as the combo changes, with no commit needed. 00:02:00 is kept, and
// the other families keep 30 seconds.
TEST_F(CoreBlockPages, RuvNormalCycleRunsAtLeastOnceAMinute)
{
    const struct
    {
        const char* family;
        int mode;
        const char* picked;
        const char* kept;
    } cases[] = {
        {"0271", 0, "00:00:30", "00:01:00"},
        {"0271", 0, "00:02:00", "00:02:00"},
        {"027", 0, "00:00:30", "00:00:30"},
        {"02800", 0, "00:00:30", "00:00:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.picked);
        family(c.family);
        // The cycle is shown and the combo is driven directly. The correction comes from the
        // combo's own change handling, not from ReDispParams.
        show(TMesstaktFunc::CreateExt(c.mode));
        QComboBox* box = pages->CmbBoxTaktIntervall;
        if (box->findText(c.picked) < 0)
            box->insertItem(0, c.picked); // the Ruv list itself offers no such item
        // When the item was inserted at 0, findText finds it there. Selecting it fires the change
        // handler, which may move the selection to another item.
        box->setCurrentIndex(box->findText(c.picked));
        EXPECT_EQ(box->currentText().toStdString(), c.kept);
    }
    // The daily cycle's items are days.
    family("0271");
    // On the daily cycle the items are day counts, so index 0 stays " ---" and is not raised to
    // one minute.
    show(TMesstaktFunc::CreateExt(1));
    pages->CmbBoxTaktIntervall->setCurrentIndex(0);
    EXPECT_EQ(pages->CmbBoxTaktIntervall->currentText(), " ---");
}

// DispParams fills a page without raising the host's edit count. The blocks here are not hung in
// the tree; only the filling of their group boxes is exercised.
TEST_F(CoreBlockPages, ShowingAPageCountsNoEdit)
{
    family("02800");
    ServiceMode = true;
    std::vector<std::unique_ptr<TFuncObj>> blocks;
    blocks.push_back(TMesstaktFunc::CreateExt(0));
    blocks.push_back(std::make_unique<TSsPt100Func>());
    blocks.push_back(std::make_unique<TSsNTC6kFunc>());
    blocks.push_back(std::make_unique<TSsImpulseingangFunc>());
    blocks.push_back(std::make_unique<TSsVirtualFunc>());
    blocks.push_back(std::make_unique<TSkalierAXBFunc>());
    blocks.push_back(std::make_unique<TSkalier2PktFunc>());
    blocks.push_back(std::make_unique<TSpeichernFunc>());
    blocks.push_back(std::make_unique<TSpeicherDeltaFunc>());
    blocks.push_back(std::make_unique<TVirtKlemmeFunc>());
    // Every block in turn must leave the count at zero. A page fill that counted as an edit would
    // make the window think the configuration was changed by merely selecting a node.
    for (auto& b : blocks) {
        SCOPED_TRACE(b->TypText.toStdString());
        b->DispParams();
        EXPECT_EQ(host.edits, 0);
    }
    // A real edit counts, also on the controls with handlers of their own.
    const std::vector<std::function<void()>> edits = {
        [&] { pages->ChkBoxSpDelta0NichtSpeichern->toggle(); },
        [&] {
            // Alternates between index 0 and 1, so the index really changes whichever item is
            // current and a change signal is sure to fire.
            pages->CmbBoxTaktIntervall->setCurrentIndex(pages->CmbBoxTaktIntervall->currentIndex() == 0 ? 1
                                                                                                        : 0);
        },
        [&] { pages->EditSkalAXB_A->setText("3"); },
        [&] { pages->SpinEditTaktPrePostTrigger->setValue(5); },
    };
    // Each edit must raise the count by itself. These controls have handlers of their own
    // (enabling the delta edit, correcting the interval), which still have to report the change to
    // the host.
    for (size_t i = 0; i < edits.size(); ++i) {
        const int before = host.edits;
        edits[i]();
        EXPECT_GT(host.edits, before) << i;
    }
}

// Typed storage delta values are stored without sign. Text that does not parse keeps the default
// 0.001. Ticking "do not store zero values" forces the value to 0 and disables the edit and its
// label.
TEST_F(CoreBlockPages, StorageDeltaValueIsPositiveAndZeroWhenZeroValuesAreDropped)
{
    const struct
    {
        const char* typed;
        bool dropZero;
        float stored;
    } cases[] = {
        {"-0,25", false, 0.25f}, {"-0.25", false, 0.25f}, {"0,5", false, 0.5f},
        {"abc", false, 0.001f},  {"-0,25", true, 0.0f},
    };
    family("02800");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* f = show(std::make_unique<TSpeicherDeltaFunc>());
        // A fresh block shows the default 0.001 written with the current decimal separator. This
        // check is repeated for every case because each case shows a new block.
        EXPECT_EQ(pages->EditSpDeltaWert->text(), QString(DecimalSeparator == ',' ? "0,001" : "0.001"));
        pages->EditSpDeltaWert->setText(c.typed);
        // Ticking the box changes the edit at once: it is disabled and its text set to "0" before
        // any commit.
        pages->ChkBoxSpDelta0NichtSpeichern->setChecked(c.dropZero);
        EXPECT_EQ(pages->EditSpDeltaWert->isEnabled(), !c.dropZero);
        EXPECT_EQ(pages->LblSpDeltaWert->isEnabled(), !c.dropZero);
        if (c.dropZero) {
            EXPECT_EQ(pages->EditSpDeltaWert->text(), "0");
        }
        // Committing reads the edit after the checkbox handler has run. With the box ticked, the
        // "0" text wins over the typed "-0,25".
        f->ReDispParams();
        EXPECT_FLOAT_EQ(f->DeltaWert, c.stored);
        // The checkbox is stored as the integer 0 or 1.
        EXPECT_EQ(f->Mode0NichtSpeichern, c.dropZero ? 1 : 0);
    }
    // Unticking gives the edit back with the text it has.
    pages->ChkBoxSpDelta0NichtSpeichern->setChecked(false);
    // Unticking re-enables the edit but does not restore the earlier text, so "0" from the last
    // case stays.
    EXPECT_TRUE(pages->EditSpDeltaWert->isEnabled());
    EXPECT_EQ(pages->EditSpDeltaWert->text(), "0");
}

// The pulse terminal combo, the debounce row and the caption tag depend on the family. For
// example, Klemme 7 on 025 shows "H", while Klemme 1 shows "B 3-4" on 027 and "D 3-4" on 02801.
// Debounce is offered only on the 0280x families.
TEST_F(CoreBlockPages, PulseInputTerminalsFollowTheFamily)
{
    const struct
    {
        const char* family;
        int klemme;
        const char* item;
        const char* caption;
        bool debounce;
    } cases[] = {
        {"025", 7, "H", "[H]  Pulse input", false},
        {"025", 6, "G", "[G]  Pulse input", false},
        {"027", 1, "B 3-4", "[B 3-4] Pulse input", false},
        {"02801", 1, "D 3-4", "[D 3-4] Pulse input", true},
        {"02800", 3, "E 3-4", "[E 3-4] Pulse input", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        family(c.family);
        auto* f = show(std::make_unique<TSsImpulseingangFunc>());
        // Klemme is set after show(), so the second DispParams selects the item for this terminal.
        f->Klemme = c.klemme;
        f->DispParams();
        EXPECT_EQ(pages->CmbBoxImpulseingangKlemme->currentText().toStdString(), c.item);
        EXPECT_EQ(pages->SpinEditSsImpulsEntprellung->isVisibleTo(pages->GrpBoxSsImpulseingang), c.debounce);
        const int labelTop = pages->LblSsImpulsEntprellung->y();
        // The box ends 25 pixels below the debounce label when the row is shown, or one pixel
        // above the label when it is hidden.
        EXPECT_EQ(pages->GrpBoxSsImpulseingang->height(), c.debounce ? labelTop + 25 : labelTop - 1);
        f->ReDispParams();
        EXPECT_EQ(f->Klemme, c.klemme);
        // The caption tag is the combo item in brackets. On 025 it is followed by two spaces, on
        // the others by one.
        EXPECT_EQ(caption().toStdString(), c.caption);
        // A second commit replaces the terminal tag instead of adding one.
        f->ReDispParams();
        EXPECT_EQ(caption().toStdString(), c.caption);
        // The printout carries the terminal item as the value of its line, ending in CRLF.
        EXPECT_NE(f->XMLPrintParams({}).indexOf(QByteArray(c.item) + "\r\n"), -1);
    }
}

// The pulse factor keeps five digits. For example, "0001.234567" becomes 1.2345, "123456789"
// becomes 12345, and "2,5" with a comma becomes 2.5. Unparsable text falls back to 1.0.
TEST_F(CoreBlockPages, PulseFactorKeepsFiveDigits)
{
    const struct
    {
        const char* typed;
        float stored;
    } cases[] = {{"0001.234567", 1.2345f}, {"abc", 1.0f}, {"2,5", 2.5f}, {"123456789", 12345.0f}};
    family("025");
    // One block is reused across cases; each case only retypes the edit and commits again.
    auto* f = show(std::make_unique<TSsImpulseingangFunc>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pages->EditSsImpulsfaktor->setText(c.typed);
        f->ReDispParams();
        EXPECT_FLOAT_EQ(f->Impulsfaktor, c.stored);
    }
}

// The supply block has no page of its own and uses the empty group box. On 025 it always has type
// number 54 and the supply caption, since the mode is ignored there. Elsewhere modes 1 and 2 give
// other captions, no terminal in the brackets, and help context 0.
TEST_F(CoreBlockPages, SupplyVoltageCaptionsAndNames)
{
    const struct
    {
        const char* family;
        int mode;
        int typNr;
        const char* caption;
        int helpCtx;
    } cases[] = {
        {"025", 0, 54, "[S]  U Supply", 306},
        {"027", 0, 48, "[L]  U Supply", 306},
        {"0271", 0, 48, "[A 1/4]  U Supply", 306},
        {"02800", 0, 48, "[N]  U Supply", 306},
        {"02800", 1, 48, "[]  Internal temperature", 0},
        {"02801", 2, 48, "[]  U SDI-12", 0},
        {"025", 1, 54, "[S]  U Supply", 306}, // the mode belongs to the Korvo loggers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.mode));
        family(c.family);
        auto* f = show(TSsUSupplyFunc::CreateExt(c.mode));
        EXPECT_EQ(f->GrpBox, pages->GrpBoxEmpty);
        EXPECT_EQ(f->TypNr, c.typNr);
        EXPECT_EQ(f->HelpCtx, c.helpCtx);
        // The quick refresh is switched off again right away, so the following full commit runs
        // the normal path. Both paths must give the same caption.
        TreeQuickReDisp = true;
        f->ReDispParams();
        TreeQuickReDisp = false;
        EXPECT_EQ(caption().toStdString(), c.caption);
        f->ReDispParams();
        EXPECT_EQ(caption().toStdString(), c.caption);
    }
}

// A sensor's caption is built from its terminal before the commit stores the new one, so it lags
// one commit behind.
TEST_F(CoreBlockPages, VirtualSensorAndTerminalCaptionsAndTerminalTexts)
{
    family("02800");
    auto* s = show(std::make_unique<TSsVirtualFunc>());
    // Index 11 stores terminal 12, so the terminal number is the index plus one.
    pages->CmbBoxSsVirtSsVirtKlNr->setCurrentIndex(11);
    s->ReDispParams();
    // The caption shows the terminal as it was before the edit.
    EXPECT_EQ(caption(), "[V01]  Virtual Sensor");
    EXPECT_EQ(s->Klemme, 12);
    s->ReDispParams();
    EXPECT_EQ(caption(), "[V12]  Virtual Sensor");
    // The input info begins with the terminal as two digits, here "12".
    s->SetInterfaceInfo();
    EXPECT_EQ(s->InputInfo[1], "12Virtual Terminal");

    // For the virtual terminal, combo index 0 is "---" and stores KlemmeNr 0 with no caption tag.
    // An empty or blank preset stores NoPreset, while unparsable text stores 1.0. The output info
    // begins with the last two digits of the number, so 255 gives "55" and 0 gives "--".
    const struct
    {
        int index;
        const char* preset;
        const char* caption;
        float stored;
        const char* output;
    } cases[] = {
        {0, "", "Virtual Terminal  []", TVirtKlemmeFunc::NoPreset, "--Terminal ID"},
        {0, "   ", "Virtual Terminal  []", TVirtKlemmeFunc::NoPreset, "--Terminal ID"},
        {5, "2,5", "Virtual Terminal  [V05]", 2.5f, "05Terminal ID"},
        {255, "x", "Virtual Terminal  [V255]", 1.0f, "55Terminal ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        auto* v = show(std::make_unique<TVirtKlemmeFunc>());
        // A new terminal block shows "---" and an empty preset, so earlier cases leave nothing
        // behind.
        EXPECT_EQ(pages->CmbBoxVirtKlemmeNr->currentText(), "---");
        EXPECT_EQ(pages->EditVirtKlemmePreset->text(), "");
        pages->CmbBoxVirtKlemmeNr->setCurrentIndex(c.index);
        pages->EditVirtKlemmePreset->setText(c.preset);
        v->ReDispParams();
        // Unlike the sensors, the terminal caption shows the new value after the first commit.
        EXPECT_EQ(caption().toStdString(), c.caption);
        EXPECT_EQ(v->KlemmeNr, c.index);
        EXPECT_FLOAT_EQ(v->PresetWert, c.stored);
        v->SetInterfaceInfo();
        EXPECT_EQ(v->OutputInfo[1].toStdString(), c.output);
        // The caption follows the fields also when only captions are refreshed.
        TreeQuickReDisp = true;
        // The caption is set to "stale" so the quick refresh has to rebuild it from the fields
        // rather than leave the old text.
        CurrentFuncNode->SetText("stale");
        v->ReDispParams();
        TreeQuickReDisp = false;
        EXPECT_EQ(caption().toStdString(), c.caption);
    }
}

// The two-point scaling corrects points that would make a zero range. X2 equal to X1 becomes X1 +
// 1 (5 → 6), and likewise Y (7 → 8). Empty fields give the default points 0;0 and 100;100. "1e2"
// parses as 100, and "x" falls back to 0.
TEST_F(CoreBlockPages, ScalingPagesNormaliseTheirValues)
{
    family("025");
    auto* p = show(std::make_unique<TSkalier2PktFunc>());
    const struct
    {
        const char *x1, *y1, *x2, *y2;
        const char* fields;
    } cases[] = {
        {"5", "0", "5", "100", "p1 5;0 p2 6;100"},
        {"1", "7", "2", "7", "p1 1;7 p2 2;8"},
        {"", "", "", "", "p1 0;0 p2 100;100"},
        {"-1,5", "x", "1e2", "2.5", "p1 -1.5;0 p2 100;2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        pages->EditSkal2PktX1->setText(c.x1);
        pages->EditSkal2PktY1->setText(c.y1);
        pages->EditSkal2PktX2->setText(c.x2);
        pages->EditSkal2PktY2->setText(c.y2);
        p->ReDispParams();
        // describe() renders the block's fields as text; the check looks for the expected points
        // in it.
        EXPECT_TRUE(coretest::describe(*p).contains(c.fields)) << coretest::describe(*p).toStdString();
        // The page shows the values as taken.
        EXPECT_EQ(pages->EditSkal2PktX2->text(), QString::fromLatin1(FloatToStrDec(5, p->SkalWertX2)));
    }

    auto* a = show(std::make_unique<TSkalierAXBFunc>());
    // An empty factor A falls back to 1.0.
    pages->EditSkalAXB_A->setText("");
    pages->EditSkalAXB_B->setText("1,234567");
    pages->ChkBoxSkalNurPositiv->setChecked(true);
    a->ReDispParams();
    EXPECT_FLOAT_EQ(a->FaktorA, 1.0f);
    EXPECT_FLOAT_EQ(a->OffsetB, 1.234567f);
    EXPECT_EQ(a->SkalNurPositiv, 1);
    // Offset B is stored at full float precision, but the edit is rewritten with five decimals:
    // 1.234567 shows as 1.23457.
    EXPECT_EQ(pages->EditSkalAXB_B->text(), QString(DecimalSeparator == ',' ? "1,23457" : "1.23457"));
}

// On 02800 the "positive only" checkbox is shown only in service mode, or when the flag is already
// set so it is not hidden from view. On 025 it is always shown. Both scaling boxes follow the same
// rule.
TEST_F(CoreBlockPages, ScalingPositiveOnlyBoxIsAServiceSettingOnKorvo)
{
    const struct
    {
        const char* family;
        bool service;
        int flag;
        bool shown;
    } cases[] = {
        {"02800", false, 0, false},
        {"02800", true, 0, true},
        {"02800", false, 1, true},
        {"025", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.service ? " service" : "") + " flag " +
                     std::to_string(c.flag));
        family(c.family);
        ServiceMode = c.service;
        auto* a = show(std::make_unique<TSkalierAXBFunc>());
        a->SkalNurPositiv = c.flag;
        a->DispParams();
        const int top = pages->ChkBoxSkalNurPositiv->y();
        // The box height shows whether the checkbox row was laid out: 25 pixels below its top when
        // shown, one pixel above it when hidden.
        EXPECT_EQ(pages->GrpBoxSkalierAXB->height(), c.shown ? top + 25 : top - 1);
        auto* p = show(std::make_unique<TSkalier2PktFunc>());
        p->SkalNurPositiv = c.flag;
        p->DispParams();
        const int top2 = pages->ChkBoxSkal2PktNurPositiv->y();
        EXPECT_EQ(pages->GrpBoxSkalier2Pkt->height(), c.shown ? top2 + 25 : top2 - 1);
    }
}

// The storage time offset is split into a sign combo (index 1 for negative, 0 for positive) and a
// time of day. For example, -5405 s shows as sign 1 and 01:30:05 (3600 + 1800 + 5). The editor is
// shown only in service mode.
TEST_F(CoreBlockPages, StoreTimeOffsetIsAServiceSetting)
{
    family("02800");
    for (bool service : {false, true}) {
        ServiceMode = service;
        auto* s = show(std::make_unique<TSpeichernFunc>());
        s->TimeOffsetStorage = -5405;
        s->DispParams();
        EXPECT_EQ(pages->DateTimePickerSpeichernTimeOffset->isVisibleTo(pages->GrpBoxSpeichern), service);
        EXPECT_EQ(pages->CmbBoxSpeichernTimeOffsetSign->currentIndex(), 1);
        EXPECT_EQ(pages->DateTimePickerSpeichernTimeOffset->time(), QTime(1, 30, 5));
        // Committing a page that was only shown changes nothing.
        s->ReDispParams();
        EXPECT_EQ(s->TimeOffsetStorage, -5405);
    }
    // An offset of more than a day survives a page the user cannot edit it on.
    ServiceMode = false;
    auto* longOffset = show(std::make_unique<TSpeichernFunc>());
    // 90000 s is more than a day and cannot be shown as a time of day. Outside service mode the
    // commit keeps the stored value instead of rebuilding it from the picker.
    longOffset->TimeOffsetStorage = 90000;
    longOffset->DispParams();
    longOffset->ReDispParams();
    EXPECT_EQ(longOffset->TimeOffsetStorage, 90000);

    ServiceMode = true;
    show(std::make_unique<TSpeichernFunc>());
    // Sign index 0 with 00:00:01 commits +1. The checkbox commits MitUhrzeit as 1.
    pages->CmbBoxSpeichernTimeOffsetSign->setCurrentIndex(0);
    pages->DateTimePickerSpeichernTimeOffset->setTime(QTime(0, 0, 1));
    pages->ChkBoxSpeichernMitUz->setChecked(true);
    // show() returns a pointer, but this one is taken back from the CurrentFuncObj global, which
    // show() set.
    auto* s = dynamic_cast<TSpeichernFunc*>(CurrentFuncObj);
    s->ReDispParams();
    EXPECT_EQ(s->TimeOffsetStorage, 1);
    EXPECT_EQ(s->MitUhrzeit, 1);
    // LanguageOffset 0 selects the German label text on redisplay.
    LanguageOffset = 0;
    s->DispParams();
    EXPECT_EQ(pages->LblSpeichernTimeOffset->text(), QString::fromUtf8("Zeitversatz für Speicherung"));
}

// Showing a manual sensor appends "(Manual value)" to the empty box's title.
TEST_F(CoreBlockPages, ManualSensorMarksTheEmptyBox)
{
    family("02800");
    pages->GrpBoxEmpty->setTitle(" Manual Sensor ");
    show(std::make_unique<TSsManualInFunc>());
    EXPECT_EQ(pages->GrpBoxEmpty->title(), " Manual Sensor (Manual value)");
}

// NTC and Pt100 captions also show the terminal from before the commit. For example, on 025 the
// NTC caption is "[A]" after the first commit and "[J]" after the second, once Klemme 8 is stored.
TEST_F(CoreBlockPages, NTCAndPt100CaptionsShowTheTerminalBeforeTheEdit)
{
    family("025");
    auto* n = show(std::make_unique<TSsNTC6kFunc>());
    pages->CmbBoxSsNTC6kKlemme->setCurrentIndex(8);
    pages->CmbBoxSsNTC6kTyp->setCurrentIndex(1);
    n->ReDispParams();
    EXPECT_EQ(caption(), "[A]  NTC");
    EXPECT_EQ(n->Klemme, 8);
    // Type index 1 is stored as NTCTyp 1 and printed as "30k".
    EXPECT_EQ(n->NTCTyp, 1);
    n->ReDispParams();
    EXPECT_EQ(caption(), "[J]  NTC");
    EXPECT_NE(n->XMLPrintParams({}).indexOf("30k\r\n"), -1);

    auto* p = show(std::make_unique<TSsPt100Func>());
    pages->CmbBoxSsPt100Klemme->setCurrentIndex(15);
    p->ReDispParams();
    p->ReDispParams();
    EXPECT_EQ(caption(), "[R]  Pt100");
    // Each printout line pads its label to 50 columns and appends the value and CRLF. A block with
    // no value line prints only its padded title.
    EXPECT_EQ(p->XMLPrintParams({}), QByteArray("  Pt100:").leftJustified(50, ' ') + "\r\n" +
                                         QByteArray("    Terminal block: ").leftJustified(50, ' ') + "R\r\n");
}

// In XML mode a block's output can depend on what earlier blocks of the channel passed down
// through PassPrintContext. Here the storing block writes its INTERVAL line from the context left
// by the blocks before it.
TEST_F(CoreBlockPages, StationDescriptionIntervalReachesTheStoringBlock)
{
    // Each case: the interval the channel hands down, then the blocks of the channel in order.
    const struct
    {
        const char* name;
        const char* family;
        int channelInterval;
        bool deltaFirst;
        bool manual;
        const char* line;
    } cases[] = {
        {"one-hour cycle", "02800", 0, false, false, " <INTERVAL>36000</INTERVAL>\r\n"},
        {"data-management channel", "02800", -1, false, false, " <INTERVAL>0</INTERVAL>\r\n"},
        {"not Korvo", "027", -1, false, false, " <INTERVAL>36000</INTERVAL>\r\n"},
        {"storage delta", "02800", 0, true, false, " <INTERVAL>0</INTERVAL>\r\n"},
        {"manual sensor", "02800", 0, false, true, " <INTERVAL>0</INTERVAL>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        family(c.family);
        // XML mode is set so only station description lines are printed; the cycle and plain
        // blocks contribute nothing here.
        XMLPrintMode = true;
        // A fresh context per case; channelInterval -1 on 02800 makes the store print 0, while on
        // 027 the value handed down does not change the 36000.
        TPrintContext pc;
        pc.XMLStoreInterval = c.channelInterval;
        QByteArray xml;
        auto cycle = TMesstaktFunc::CreateExt(0);
        TSsManualInFunc manual;
        TSpeicherDeltaFunc delta;
        TSpeichernFunc store;
        std::vector<TFuncObj*> walk{cycle.get()};
        if (c.manual)
            walk.push_back(&manual);
        if (c.deltaFirst)
            walk.push_back(&delta);
        walk.push_back(&store);
        // Print first, then pass the context on, as the channel walk does. Reversing the two calls
        // would let a block see its own changes.
        for (TFuncObj* b : walk) {
            xml += b->XMLPrintParams(pc);
            b->PassPrintContext(pc);
        }
        // Only a manual sensor adds a SENSORTYPE line. A storage delta or manual sensor in front
        // of the store makes the store print an interval of 0.
        const QByteArray expected =
            QByteArray(c.manual ? " <SENSORTYPE>MANUAL</SENSORTYPE>\r\n" : "") + c.line;
        EXPECT_EQ(xml.toStdString(), expected.toStdString());
    }
}

// Exact printouts of single blocks, built from 50-column labels; decimals use the current
// separator.
TEST_F(CoreBlockPages, Printouts)
{
    family("025");
    auto pad = [](const char* label) { return QByteArray(label).leftJustified(50, ' '); };
    TSkalier2PktFunc p;
    p.SkalWertX1 = 4;
    p.SkalWertY1 = -20;
    p.SkalWertX2 = 20.5f;
    p.SkalWertY2 = 100;
    const char sep = DecimalSeparator;
    EXPECT_EQ(p.XMLPrintParams({}), pad("  2-Point scaling: ") + "X       =>  Y\r\n" + pad("    Point 1: ") +
                                        "4           -20\r\n" + pad("    Point 2: ") + "20" + sep +
                                        "5        100\r\n" + pad("    Range of values only positive: ") +
                                        "No\r\n");
    // A longer X is kept whole: the column is padded, never cut.
    p.SkalWertX1 = -1.0e12f;
    // -1.0e12 is not exactly representable as a float; the nearest float is -999999995904. The
    // point 1 value is wider than its column and runs straight into "-20" with no space.
    EXPECT_TRUE(p.XMLPrintParams({}).contains(pad("    Point 1: ") + "-999999995904-20\r\n"));
    TSkalierAXBFunc a;
    a.FaktorA = 1.5f;
    a.OffsetB = -2;
    // A set flag prints "Yes"; the offset keeps its sign after "+", giving "+ -2".
    a.SkalNurPositiv = 1;
    EXPECT_EQ(a.XMLPrintParams({}), pad("  Scaling y=ax+b: ") + "Y = 1" + sep + "5 * X + -2\r\n" +
                                        pad("    Range of values only positive: ") + "Yes\r\n");
    auto cycle = TMesstaktFunc::CreateExt(0);
    cycle->Intervall = 86400;
    EXPECT_EQ(cycle->XMLPrintParams({}),
              pad("  Meas. cycle: ") + "\r\n" + pad("    Sample interval: ") + "24:00:00\r\n");
    TVirtKlemmeFunc v;
    // A default virtual terminal prints "---" as its ID and -999999 as its initial value.
    EXPECT_EQ(v.XMLPrintParams({}), pad("  Virtual Terminal: ") + "\r\n" + pad("    Terminal ID: ") +
                                        "---\r\n" + pad("    Initial value: ") + "-999999\r\n");
    family("02800");
    auto supply = TSsUSupplyFunc::CreateExt(1);
    // On 02800, supply mode 1 prints a title line and a sub-line, both named for the internal
    // temperature.
    EXPECT_EQ(supply->XMLPrintParams({}),
              pad("  Internal temperature: ") + "-\r\n" + pad("    Internal temperature: ") + "\r\n");
    // Printout lines are not part of the station description.
    XMLPrintMode = true;
    // The same block prints nothing at all in XML mode.
    EXPECT_EQ(supply->XMLPrintParams({}), "");
}

// Clone() leaves a copy in CloneObj with the same dynamic type, the same described fields, the
// same group box pointer and the same Instanz. Each block gets non-default values first, so a
// field the copy skipped would show up as a difference.
TEST_F(CoreBlockPages, CloneCopiesEveryField)
{
    family("02800");
    std::vector<std::unique_ptr<TFuncObj>> blocks;
    auto cycle = TMesstaktFunc::CreateExt(0);
    cycle->Intervall = 60;
    cycle->PrePostTrigger = -5;
    cycle->Tagesoffset = 3;
    cycle->ExtraMode = 1;
    blocks.push_back(std::move(cycle));
    auto supply = TSsUSupplyFunc::CreateExt(2);
    blocks.push_back(std::move(supply));
    auto pt = std::make_unique<TSsPt100Func>();
    pt->Klemme = 9;
    blocks.push_back(std::move(pt));
    auto ntc = std::make_unique<TSsNTC6kFunc>();
    ntc->NTCTyp = 1;
    blocks.push_back(std::move(ntc));
    auto pulse = std::make_unique<TSsImpulseingangFunc>();
    pulse->Klemme = 2;
    pulse->Impulsfaktor = 0.01f;
    pulse->ImpulsEntprellung = 99;
    blocks.push_back(std::move(pulse));
    auto virt = std::make_unique<TSsVirtualFunc>();
    virt->Klemme = 77;
    blocks.push_back(std::move(virt));
    blocks.push_back(std::make_unique<TSsManualInFunc>());
    auto axb = std::make_unique<TSkalierAXBFunc>();
    axb->FaktorA = 3;
    axb->OffsetB = 4;
    axb->SkalNurPositiv = 1;
    blocks.push_back(std::move(axb));
    auto two = std::make_unique<TSkalier2PktFunc>();
    two->SkalWertX1 = 1;
    two->SkalWertY1 = 2;
    two->SkalWertX2 = 3;
    two->SkalWertY2 = 4;
    two->SkalNurPositiv = 1;
    blocks.push_back(std::move(two));
    auto store = std::make_unique<TSpeichernFunc>();
    store->MitUhrzeit = 1;
    store->TimeOffsetStorage = 30;
    blocks.push_back(std::move(store));
    auto delta = std::make_unique<TSpeicherDeltaFunc>();
    delta->Mode0NichtSpeichern = 1;
    delta->DeltaWert = 7;
    blocks.push_back(std::move(delta));
    auto vk = std::make_unique<TVirtKlemmeFunc>();
    vk->KlemmeNr = 8;
    vk->PresetWert = 1.25f;
    blocks.push_back(std::move(vk));

    // Remembered, because creating a daily cycle writes this global; cloning must not.
    const int purge = BubblerPurgeInterval;
    for (auto& b : blocks) {
        SCOPED_TRACE(b->TypText.toStdString());
        b->Instanz = 4;
        b->Clone();
        ASSERT_TRUE(b->CloneObj);
        // The copy is moved out of CloneObj, so the test owns it and it is freed at the end of
        // each iteration.
        std::unique_ptr<TFuncObj> copy = std::move(b->CloneObj);
        EXPECT_EQ(typeid(*copy), typeid(*b));
        EXPECT_EQ(coretest::describe(*copy).toStdString(), coretest::describe(*b).toStdString());
        EXPECT_EQ(copy->GrpBox, b->GrpBox);
        EXPECT_EQ(copy->Instanz, 4);
    }
    // Cloning a daily cycle leaves the purge interval alone.
    EXPECT_EQ(BubblerPurgeInterval, purge);
}

// The printouts of the sensor and processing blocks as they are, on each
// family, as lines and as station description.
TEST_F(CoreBlockPages, PrintoutsOnEachFamily)
{
    // Factories build a fresh block for every print, so no block is changed by an earlier print of
    // the same family.
    const std::function<std::unique_ptr<TFuncObj>()> blocks[] = {
        [] { return std::make_unique<TSsPt100Func>(); },
        [] {
            auto f = std::make_unique<TSsNTC6kFunc>();
            f->Klemme = 2;
            f->NTCTyp = 1;
            return f;
        },
        [] { return TSsUSupplyFunc::CreateExt(0); },
        [] { return TSsUSupplyFunc::CreateExt(2); },
        [] {
            auto f = std::make_unique<TSsImpulseingangFunc>();
            f->Impulsfaktor = 2.5f;
            f->ImpulsEntprellung = 12;
            return f;
        },
        [] {
            auto f = std::make_unique<TSsVirtualFunc>();
            f->Klemme = 3;
            return f;
        },
        [] { return std::make_unique<TSsManualInFunc>(); },
        [] {
            auto f = std::make_unique<TSpeichernFunc>();
            f->MitUhrzeit = 1;
            f->TimeOffsetStorage = -90;
            return f;
        },
        [] {
            auto f = std::make_unique<TSpeicherDeltaFunc>();
            f->Mode0NichtSpeichern = 1;
            f->DeltaWert = 0.5f;
            return f;
        },
        [] {
            auto f = std::make_unique<TVirtKlemmeFunc>();
            f->KlemmeNr = 2;
            f->PresetWert = 1.25f;
            return f;
        },
        [] {
            auto f = std::make_unique<TSkalierAXBFunc>();
            f->FaktorA = 0.5f;
            return f;
        },
        [] { return std::make_unique<TSkalier2PktFunc>(); },
        [] {
            auto f = TMesstaktFunc::CreateExt(0);
            f->Intervall = 600;
            f->PrePostTrigger = -30;
            return f;
        },
    };
    // The expected text of all blocks printed as lines, followed by the XML pass. Only the manual
    // sensor and the store write XML lines. The families differ in the pulse terminal, the
    // debounce line, the supply sub-lines and the cycle title.
    const struct
    {
        const char* family;
        const char* printed;
    } cases[] = {
        // clang-format off
        {"025",
         "  Pt100:                                          \r\n"
         "    Terminal block:                               A\r\n"
         "  NTC:                                            \r\n"
         "    Terminal block:                               C\r\n"
         "    Type:                                         30k\r\n"
         "  U Supply:                                       -\r\n"
         "  U Supply:                                       -\r\n"
         "  Pulse input:                                    \r\n"
         "    Terminal block:                               G\r\n"
         "    Pulse factor:                                 2.5\r\n"
         "  Virtual Sensor:                                 \r\n"
         "    Virtual Terminal:                             V03\r\n"
         "  Manual Sensor:                                  -\r\n"
         "  Store:                                          \r\n"
         "    Always transmit with time:                    Yes\r\n"
         "  Storage delta:                                  \r\n"
         "    Do NOT store zero values:                     Yes\r\n"
         "    Storage delta value:                          0.5\r\n"
         "  Virtual Terminal:                               \r\n"
         "    Terminal ID:                                  V02\r\n"
         "    Initial value:                                1.25\r\n"
         "  Scaling y=ax+b:                                 Y = 0.5 * X + 0\r\n"
         "    Range of values only positive:                No\r\n"
         "  2-Point scaling:                                X       =>  Y\r\n"
         "    Point 1:                                      0           0\r\n"
         "    Point 2:                                      100         100\r\n"
         "    Range of values only positive:                No\r\n"
         "  Meas. cycle:                                    \r\n"
         "    Sample interval:                              00:10:00\r\n"
         " <SENSORTYPE>MANUAL</SENSORTYPE>\r\n"
         " <INTERVAL>60</INTERVAL>\r\n"},
        {"0271",
         "  Pt100:                                          \r\n"
         "    Terminal block:                               A\r\n"
         "  NTC:                                            \r\n"
         "    Terminal block:                               C\r\n"
         "    Type:                                         30k\r\n"
         "  U Supply:                                       -\r\n"
         "  U Supply:                                       -\r\n"
         "  Pulse input:                                    \r\n"
         "    Terminal block:                               B 1-2\r\n"
         "    Pulse factor:                                 2.5\r\n"
         "  Virtual Sensor:                                 \r\n"
         "    Virtual Terminal:                             V03\r\n"
         "  Manual Sensor:                                  -\r\n"
         "  Store:                                          \r\n"
         "    Always transmit with time:                    Yes\r\n"
         "  Storage delta:                                  \r\n"
         "    Do NOT store zero values:                     Yes\r\n"
         "    Storage delta value:                          0.5\r\n"
         "  Virtual Terminal:                               \r\n"
         "    Terminal ID:                                  V02\r\n"
         "    Initial value:                                1.25\r\n"
         "  Scaling y=ax+b:                                 Y = 0.5 * X + 0\r\n"
         "    Range of values only positive:                No\r\n"
         "  2-Point scaling:                                X       =>  Y\r\n"
         "    Point 1:                                      0           0\r\n"
         "    Point 2:                                      100         100\r\n"
         "    Range of values only positive:                No\r\n"
         "  Meas. cycle:                                    \r\n"
         "    Sample interval:                              00:10:00\r\n"
         " <SENSORTYPE>MANUAL</SENSORTYPE>\r\n"
         " <INTERVAL>60</INTERVAL>\r\n"},
        {"02800",
         "  Pt100:                                          \r\n"
         "    Terminal block:                               A\r\n"
         "  NTC:                                            \r\n"
         "    Terminal block:                               C\r\n"
         "    Type:                                         30k\r\n"
         "  U Supply:                                       -\r\n"
         "    U Supply:                                     \r\n"
         "  U SDI-12:                                       -\r\n"
         "    U SDI-12:                                     \r\n"
         "  Pulse input:                                    \r\n"
         "    Terminal block:                               D 1-2\r\n"
         "    Pulse factor:                                 2.5\r\n"
         "    Debounce delay:                               12\r\n"
         "  Virtual Sensor:                                 \r\n"
         "    Virtual Terminal:                             V03\r\n"
         "  Manual Sensor:                                  -\r\n"
         "  Store:                                          \r\n"
         "    Always transmit with time:                    Yes\r\n"
         "  Storage delta:                                  \r\n"
         "    Do NOT store zero values:                     Yes\r\n"
         "    Storage delta value:                          0.5\r\n"
         "  Virtual Terminal:                               \r\n"
         "    Terminal ID:                                  V02\r\n"
         "    Initial value:                                1.25\r\n"
         "  Scaling y=ax+b:                                 Y = 0.5 * X + 0\r\n"
         "    Range of values only positive:                No\r\n"
         "  2-Point scaling:                                X       =>  Y\r\n"
         "    Point 1:                                      0           0\r\n"
         "    Point 2:                                      100         100\r\n"
         "    Range of values only positive:                No\r\n"
         "  Meas. cycle internal:                           \r\n"
         "    Sample interval:                              00:10:00\r\n"
         " <SENSORTYPE>MANUAL</SENSORTYPE>\r\n"
         " <INTERVAL>60</INTERVAL>\r\n"},
        // clang-format on
    };
    // For each family, the blocks are printed twice into one buffer: first as printout lines, then
    // as station description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        family(c.family);
        QByteArray printed;
        for (bool xml : {false, true}) {
            XMLPrintMode = xml;
            for (const auto& create : blocks) {
                // A fresh context for every block, so each store sees XMLStoreInterval 6 directly
                // and prints INTERVAL 60 with nothing handed down from other blocks.
                TPrintContext pc;
                pc.XMLStoreInterval = 6;
                printed += create()->XMLPrintParams(pc);
            }
        }
        // XMLPrintMode is a global; it is reset before the check so the next case, and the next
        // test, start in printout mode.
        XMLPrintMode = false;
        EXPECT_EQ(printed.toStdString(), std::string(c.printed));
    }
}
