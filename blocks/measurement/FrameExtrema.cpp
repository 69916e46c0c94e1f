/*
 * Builds the extremes block's page and keeps its controls in line with the chosen mode; the
 * block's ShowMore fills the page and TakeMore reads it back. The constructor lays out the
 * controls, fills the lists and ties the mode, parallel sensor and interval lists to their rules,
 * each guarded by Filling so that filling the page from the block fires no rule. ShowMore sets
 * Filling, selects the stored values, resets the time terminal and then runs the mode rule once
 * itself, which in turn runs the parallel sensor rule. TakeMore reads back only mode, interval and
 * parallel sensor.
 */
#include "blocks/measurement/FrameExtrema.h"

#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

const TFrameClassInfo FrameExtremaClass = {"TFrameExtrema", &NewPage<TFrameExtrema>};

TFrameExtrema::TFrameExtrema(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameExtrema");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxExtrema", 0, 0, 600, 225);
    MakeLangLabel(g, "LblExtremaMode", 10, 22, 250, 5009, "Mode");
    CmbBoxExtremaMode = MakeListBox(g, "CmbBoxExtremaMode", 270, 20, 200);
    QLabel* interval = MakeLangLabel(g, "LblExtremaIntervall", 10, 47, 250, 306, "Interval");
    CmbBoxExtremaIntervall = MakeListBox(g, "CmbBoxExtremaIntervall", 270, 45, 90);
    QCheckBox* storeTime =
        MakeLangCheckBox(g, "ChkBoxExtremaStoreIntervalTime", 10, 72, 400, 5921, "Store with interval time");
    QLabel* timeTerminal = MakeLangLabel(g, "LblExtremaVirtKlemmeNrUhrzeit", 10, 97, 250, 5923,
                                         "Virtual Terminal for extrema time as value");
    CmbBoxExtremaVirtKlemmeNrUhrzeit = MakeListBox(g, "CmbBoxExtremaVirtKlemmeNrUhrzeit", 270, 95, 70);
    // The terminal for the time of the extreme is not offered.
    SetShown({timeTerminal, CmbBoxExtremaVirtKlemmeNrUhrzeit}, false);
    SetEnabled({timeTerminal, CmbBoxExtremaVirtKlemmeNrUhrzeit}, false);
    MakeControl<QFrame>(g, "BevelExtremaParallelSs", 10, 125, 580, 2)->setFrameShape(QFrame::HLine);
    // notDaily_ gathers the controls that mode 2 disables, the hidden time terminal and the
    // parallel sensor label and list among them; the parallel terminal stays out of it because
    // CmbBoxExtremaVirtSsNrParallelSsChange sets its enabled state.
    notDaily_ = {interval,
                 CmbBoxExtremaIntervall,
                 storeTime,
                 timeTerminal,
                 CmbBoxExtremaVirtKlemmeNrUhrzeit,
                 MakeLangLabel(g, "LblExtremaParallelSs", 10, 135, 500, 5924,
                               "Parallel sensor (activate with Virtual Sensor)"),
                 MakeLangLabel(g, "LblExtremaVirtSsNrParallelSs", 10, 162, 250, 5792, "Virtual Sensor")};
    CmbBoxExtremaVirtSsNrParallelSs = MakeListBox(g, "CmbBoxExtremaVirtSsNrParallelSs", 270, 160, 70);
    notDaily_.append(CmbBoxExtremaVirtSsNrParallelSs);
    parallelTerminal_ =
        MakeLangLabel(g, "LblExtremaVirtKlemmeNrParallelSs", 10, 187, 250, 5791, "Virtual Terminal");
    CmbBoxExtremaVirtKlemmeNrParallelSs = MakeListBox(g, "CmbBoxExtremaVirtKlemmeNrParallelSs", 270, 185, 70);
    InitBlockPage(this, g);
    FillListLines(CmbBoxExtremaMode, TExtremaFunc::ModeLines());
    FillIntervalList(CmbBoxExtremaIntervall);
    for (QComboBox* c : {CmbBoxExtremaVirtKlemmeNrUhrzeit, CmbBoxExtremaVirtSsNrParallelSs,
                         CmbBoxExtremaVirtKlemmeNrParallelSs})
        FillVirtualList(c, true);
    // Without the Filling check the rule would run for each value ShowMore selects, before the
    // others are set; ShowMore runs it once at the end instead.
    connect(CmbBoxExtremaMode, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling)
            CmbBoxExtremaModeChange();
    });
    connect(CmbBoxExtremaVirtSsNrParallelSs, &QComboBox::currentIndexChanged, this, [this] {
        if (!Filling)
            CmbBoxExtremaVirtSsNrParallelSsChange();
    });
    connect(CmbBoxExtremaIntervall, &QComboBox::currentIndexChanged, this, [this] {
        // Only an interval the user picks goes through RuvIntervalFloor; the one ShowMore selects
        // is left as read.
        if (!Filling)
            RuvIntervalFloor(CmbBoxExtremaIntervall);
    });
}

void TFrameExtrema::CmbBoxExtremaModeChange()
{
    // Mode index 2 is the daily min/max. With index 2, every control in notDaily_ is disabled, the
    // interval jumps to the list's last line and the three virtual lists go back to their first
    // line; any other index enables them and changes no selection.
    const bool daily = CmbBoxExtremaMode->currentIndex() == 2;
    for (QWidget* w : notDaily_)
        w->setEnabled(!daily);
    if (daily) {
        CmbBoxExtremaIntervall->setCurrentIndex(CmbBoxExtremaIntervall->count() - 1);
        CmbBoxExtremaVirtKlemmeNrUhrzeit->setCurrentIndex(0);
        CmbBoxExtremaVirtSsNrParallelSs->setCurrentIndex(0);
        CmbBoxExtremaVirtKlemmeNrParallelSs->setCurrentIndex(0);
    }
    // Runs after the enabling above, so in daily mode the parallel rule finds the sensor list
    // already disabled and turns the terminal off.
    CmbBoxExtremaVirtSsNrParallelSsChange();
}

void TFrameExtrema::CmbBoxExtremaVirtSsNrParallelSsChange()
{
    const bool on =
        CmbBoxExtremaVirtSsNrParallelSs->isEnabled() && CmbBoxExtremaVirtSsNrParallelSs->currentIndex() > 0;
    SetEnabled({parallelTerminal_, CmbBoxExtremaVirtKlemmeNrParallelSs}, on);
    // A terminal read from a file stays while the page is filled.
    if (!on && !Filling)
        CmbBoxExtremaVirtKlemmeNrParallelSs->setCurrentIndex(0);
}

// ---- the extremes block on this page ----

void TExtremaFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameExtrema&>(page);
    // While Filling is true the signal handlers do nothing and the parallel rule leaves the
    // terminal selection as it is.
    f.Filling = true;
    SelectListItem(f.CmbBoxExtremaMode, Mode);
    SelectInterval(f.CmbBoxExtremaIntervall, Intervall);
    f.CmbBoxExtremaVirtKlemmeNrUhrzeit->setCurrentIndex(0);
    SelectListItem(f.CmbBoxExtremaVirtSsNrParallelSs, VirtSsParallelSs);
    // Called directly because the handlers were silenced by Filling; it sets the enabled states
    // for the values just selected.
    f.CmbBoxExtremaModeChange();
    f.Filling = false;
}

void TExtremaFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameExtrema&>(page);
    // Each read passes the field's current value as its second argument to SelectedListItem or
    // TakeInterval.
    Mode = SelectedListItem(f.CmbBoxExtremaMode, Mode);
    Intervall = TakeInterval(f.CmbBoxExtremaIntervall, Intervall);
    VirtSsParallelSs = SelectedListItem(f.CmbBoxExtremaVirtSsNrParallelSs, VirtSsParallelSs);
}
