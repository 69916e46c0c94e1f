/*
 * Builds the limit filter's page with edits for the upper, lower and gradient limits and spin
 * edits for two hold counts; the row for holding after an error is hidden and the group box
 * shortened unless OnFamily28() is true. ShowMore writes the three limits to their edits. TakeMore
 * reads them, repairs them and then calls ShowMore, so the edits show the values actually kept.
 */
#include "blocks/measurement/FrameFilterLimit.h"

#include "blocks/measurement/FilterLimitFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <cmath>

const TFrameClassInfo FrameFilterLimitClass = {"TFrameFilterLimit", &NewPage<TFrameFilterLimit>};

TFrameFilterLimit::TFrameFilterLimit(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameFilterLimit");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxFilterLimit", 0, 0, 600, 150);
    // The labels are long in every language; the values stand at the right.
    MakeLangLabel(g, "LblFilterLimitMax", 10, 22, 458, 5832, "Max. value / upper limit");
    MakeLineEdit(g, "EditFilterLimitMax", 474, 20, 100, 10);
    MakeLangLabel(g, "LblFilterLimitMin", 10, 47, 458, 5833, "Min. value / lower limit");
    MakeLineEdit(g, "EditFilterLimitMin", 474, 45, 100, 10);
    MakeLangLabel(g, "LblFilterLimitGrad", 10, 72, 458, 5834, "Delta value / Gradient limit");
    MakeLineEdit(g, "EditFilterLimitGrad", 474, 70, 100, 10);
    MakeLangLabel(g, "LblFilterLimitAnzHoldIfLimit", 10, 97, 458, 5835,
                  "Hold old value if limit event [meas.clocks]");
    MakeSpinEdit(g, "SpinEditFilterLimitAnzHoldIfLimit", 474, 95, 0, 99);
    QLabel* error = MakeLangLabel(g, "LblFilterLimitAnzHoldIfError", 10, 122, 458, 5816,
                                  "Hold old value if error  [meas.clocks]");
    QSpinBox* errorHold = MakeSpinEdit(g, "SpinEditFilterLimitAnzHoldIfError", 474, 120, 0, 99);
    InitBlockPage(this, g);
    if (!OnFamily28()) {
        // Only the Korvo loggers hold a value after an error.
        g->resize(g->width(), error->y());
        error->hide();
        errorHold->hide();
    }
}

// ---- the limit filter on this page ----

void TFilterLimitFunc::ShowMore(TFuncFrame& page)
{
    ShowNumberEdit(&page, "EditFilterLimitMax", LimitMax);
    ShowNumberEdit(&page, "EditFilterLimitMin", LimitMin);
    ShowNumberEdit(&page, "EditFilterLimitGrad", LimitGrad);
}

void TFilterLimitFunc::TakeMore(TFuncFrame& page)
{
    // A lower limit not below the upper one would drop every value.
    if (TakeNumberPair(&page, "EditFilterLimitMax", "EditFilterLimitMin", LimitMax, LimitMin, 100.0, 0.0) &&
        !(LimitMax > LimitMin))
        LimitMin = LimitMax - 1.0f;
    // The gradient is stored by its size only once it is edited: typing -3 stores 3, while a
    // negative value read from a file and left shown stays unchanged.
    const auto grad = float(ShownNumberEdit(&page, "EditFilterLimitGrad", LimitGrad, 50.0));
    if (grad != LimitGrad)
        LimitGrad = std::fabs(grad);
    // Writes the repaired limits back, so a lowered Min or a sign-stripped gradient appears in its
    // edit at once.
    ShowMore(page);
}
