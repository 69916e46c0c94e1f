/*
 * Builds the switching output page with rows for terminal, switching function and lag time, fills
 * the two lists and widens the function list to fit its entries. ShowMore changes the layout only
 * for blocks whose TypInOut is 1. It hides the function row, moves the lag time up into that row
 * under another text, raises the spin box's minimum to 1 and shortens the group box by one row.
 */
#include "blocks/measurement/FrameOutSwitchStatus.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

const TFrameClassInfo FrameOutSwitchStatusClass = {"TFrameOutSwitchStatus", &NewPage<TFrameOutSwitchStatus>};

TFrameOutSwitchStatus::TFrameOutSwitchStatus(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameOutSwitchStatus");
    GrpBoxOutSwitchStatus = MakeControl<QGroupBox>(this, "GrpBoxOutSwitchStatus", 0, 0, 600, 95);
    SetLangTag(GrpBoxOutSwitchStatus, 5950);
    LblOutSwitchStatusKlemme =
        MakeLangLabel(GrpBoxOutSwitchStatus, "LblOutSwitchStatusKlemme", 10, 22, 200, 5739, "Terminal block");
    CmbBoxOutSwitchStatusKlemme =
        MakeListBox(GrpBoxOutSwitchStatus, "CmbBoxOutSwitchStatusKlemme", 220, 20, 70);
    LblOutSwitchStatusFunction = MakeLangLabel(GrpBoxOutSwitchStatus, "LblOutSwitchStatusFunction", 10, 47,
                                               200, 5951, "Switching function");
    CmbBoxOutSwitchStatusFunction =
        MakeListBox(GrpBoxOutSwitchStatus, "CmbBoxOutSwitchStatusFunction", 220, 45, 70);
    LblOutSwitchStatusLagTime =
        MakeLangLabel(GrpBoxOutSwitchStatus, "LblOutSwitchStatusLagTime", 10, 72, 200, 5955, "Lag time [s]");
    SpinEditOutSwitchStatusLagTime =
        MakeSpinEdit(GrpBoxOutSwitchStatus, "SpinEditOutSwitchStatusLagTime", 220, 70, 0, 99);
    InitBlockPage(this, GrpBoxOutSwitchStatus);
    FillListLines(CmbBoxOutSwitchStatusKlemme, OutSwitchKlemmeLines());
    FillListLines(CmbBoxOutSwitchStatusFunction, OutSwitchFunctionLines());
    // Wide enough for the longest state in the language shown ("ENCENDIDO").
    WidenToItems(CmbBoxOutSwitchStatusFunction);
    // The Zelvane loggers' output switches one way only.
    if (DeviceType27Flag) {
        LblOutSwitchStatusFunction->setEnabled(false);
        CmbBoxOutSwitchStatusFunction->setEnabled(false);
    }
    // On DeviceType28Flag loggers the terminal label carries an extra note after its language
    // text.
    if (DeviceType28Flag)
        LblOutSwitchStatusKlemme->setText(LangText(5739) + "   ( 5 A ! )");
}

// ---- the switching output on this page ----

void TOutSwitchFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameOutSwitchStatus&>(page);
    // For any other TypInOut the page keeps the layout the constructor built.
    if (TypInOut != 1)
        return;
    // A stored lag time of 0 would fall below the minimum set next, so the block's value is raised
    // to 1 and shown first.
    if (LagTime < 1) {
        LagTime = 1;
        ShowSpinValue(f.SpinEditOutSwitchStatusLagTime, LagTime);
    }
    f.SpinEditOutSwitchStatusLagTime->setMinimum(1);
    f.LblOutSwitchStatusFunction->hide();
    f.CmbBoxOutSwitchStatusFunction->hide();
    f.LblOutSwitchStatusLagTime->setText(LangText(5742));
    // The lag time row takes the hidden function row's y positions (45 to 47), so the group box
    // ends at 47 + 25 = 72.
    f.LblOutSwitchStatusLagTime->move(f.LblOutSwitchStatusLagTime->x(), f.LblOutSwitchStatusFunction->y());
    f.SpinEditOutSwitchStatusLagTime->move(f.SpinEditOutSwitchStatusLagTime->x(),
                                           f.CmbBoxOutSwitchStatusFunction->y());
    f.GrpBoxOutSwitchStatus->resize(f.GrpBoxOutSwitchStatus->width(), f.LblOutSwitchStatusFunction->y() + 25);
    f.GrpBoxOutSwitchStatus->setTitle(f.GrpBoxOutSwitchStatus->title() + "Monitoring ");
}
