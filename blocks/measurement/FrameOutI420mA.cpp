/*
 * Builds the current output page: a terminal list with a text label on the same row, scale edits
 * for 20 mA and 4 mA, the error choice and a lag time spin box. ShowMore shows the terminal text
 * label in place of the list, hides the lag time and cuts the group box off after the error row.
 * When TakeMore has taken the scale pair and finds the two values equal, it sets the 20 mA value
 * to the 4 mA value plus one.
 */
#include "blocks/measurement/FrameOutI420mA.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/OutI420mAFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

const TFrameClassInfo FrameOutI420mAClass = {"TFrameOutI420mA", &NewPage<TFrameOutI420mA>};

TFrameOutI420mA::TFrameOutI420mA(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameOutI420mA");
    GrpBoxOutI420mA = MakeControl<QGroupBox>(this, "GrpBoxOutI420mA", 0, 0, 600, 150);
    LblOutIKlemme = MakeLangLabel(GrpBoxOutI420mA, "LblOutIKlemme", 10, 22, 150, 5739, "Terminal block");
    CmbBoxOutIKlemme = MakeListBox(GrpBoxOutI420mA, "CmbBoxOutIKlemme", 170, 20, 80);
    // The list holds only a placeholder line and stays hidden; ShowMore shows the label after it
    // instead.
    CmbBoxOutIKlemme->addItem("E x-y");
    CmbBoxOutIKlemme->hide();
    LblOutIKlemmeText = MakeLangLabel(GrpBoxOutI420mA, "LblOutIKlemmeText", 260, 22, 80, 0, "X y-z");
    LblOutIKlemmeText->hide();
    EditOutI20mA = MakeLineEdit(GrpBoxOutI420mA, "EditOutI20mA", 10, 47, 100, 10);
    LblOutIPfeil = MakeLangLabel(GrpBoxOutI420mA, "LblOutIPfeil", 120, 60, 20, 0, "=>");
    LblOutI20mA = MakeLangLabel(GrpBoxOutI420mA, "LblOutI20mA", 150, 49, 60, 0, "20 mA");
    EditOutI4mA = MakeLineEdit(GrpBoxOutI420mA, "EditOutI4mA", 10, 72, 100, 10);
    LblOutI4mA = MakeLangLabel(GrpBoxOutI420mA, "LblOutI4mA", 150, 74, 60, 0, "  4 mA");
    LblOutIIfError = MakeLangLabel(GrpBoxOutI420mA, "LblOutIIfError", 10, 99, 150, 5901, "If error");
    CmbBoxOutIIfError = MakeListBox(GrpBoxOutI420mA, "CmbBoxOutIIfError", 170, 97, 200);
    LblOutILagTime = MakeLangLabel(GrpBoxOutI420mA, "LblOutILagTime", 10, 127, 150, 5955, "Lag time [s]");
    SpinEditOutILagTime = MakeSpinEdit(GrpBoxOutI420mA, "SpinEditOutILagTime", 170, 125, 0, 99);
    InitBlockPage(this, GrpBoxOutI420mA);
    FillListLines(CmbBoxOutIIfError, OutIIfErrorLines());
    // The lag time belongs to the I/O card's output of the Korvo loggers.
    if (!DeviceType28Flag)
        GrpBoxOutI420mA->resize(GrpBoxOutI420mA->width(), GrpBoxOutI420mA->height() - 25);
}

// ---- the current output on this page ----

void TOutI420mAFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameOutI420mA&>(page);
    f.LblOutIKlemmeText->setText(OutI420mAKlemmeText);
    // The label moves to the hidden list's x, so the terminal text appears where the list would
    // be.
    f.LblOutIKlemmeText->move(f.CmbBoxOutIKlemme->x(), f.LblOutIKlemmeText->y());
    f.LblOutIKlemmeText->show();
    ShowNumberText(f.EditOutI4mA, SkalWert4mA);
    ShowNumberText(f.EditOutI20mA, SkalWert20mA);
    f.LblOutILagTime->hide();
    f.SpinEditOutILagTime->hide();
    // The new height is the error row's y (97) plus 25, which is 122, so the lag time row at 125
    // falls outside the group on every logger.
    f.GrpBoxOutI420mA->resize(f.GrpBoxOutI420mA->width(), f.LblOutIIfError->y() + 25);
}

void TOutI420mAFunc::TakeMore(TFuncFrame& page)
{
    // A scale of zero width would divide by zero in the logger.
    if (TakeNumberPair(&page, "EditOutI4mA", "EditOutI20mA", SkalWert4mA, SkalWert20mA, 0, 0) &&
        SkalWert20mA == SkalWert4mA)
        SkalWert20mA = SkalWert4mA + 1;
    DispParams();
}
