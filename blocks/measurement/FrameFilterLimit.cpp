#include "blocks/measurement/FrameFilterLimit.h"

#include "blocks/measurement/FilterLimitFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/ParamTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

namespace {

TFuncFrame* createFrameFilterLimit(QWidget* owner)
{
    return new TFrameFilterLimit(owner);
}

} // namespace

const TFrameClassInfo FrameFilterLimitClass = {"TFrameFilterLimit", &createFrameFilterLimit};

TFrameFilterLimit::TFrameFilterLimit(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameFilterLimit");
    QGroupBox* g = GrpBoxFilterLimit = MakeControl<QGroupBox>(this, "GrpBoxFilterLimit", 0, 0, 600, 150);
    // The labels are long in every language; the values stand at the right.
    LblFilterLimitMax = MakeLangLabel(g, "LblFilterLimitMax", 10, 22, 458, 5832, "Max. value / upper limit");
    EditFilterLimitMax = MakeLineEdit(g, "EditFilterLimitMax", 474, 20, 100, 10);
    LblFilterLimitMin = MakeLangLabel(g, "LblFilterLimitMin", 10, 47, 458, 5833, "Min. value / lower limit");
    EditFilterLimitMin = MakeLineEdit(g, "EditFilterLimitMin", 474, 45, 100, 10);
    LblFilterLimitGrad =
        MakeLangLabel(g, "LblFilterLimitGrad", 10, 72, 458, 5834, "Delta value / Gradient limit");
    EditFilterLimitGrad = MakeLineEdit(g, "EditFilterLimitGrad", 474, 70, 100, 10);
    LblFilterLimitAnzHoldIfLimit = MakeLangLabel(g, "LblFilterLimitAnzHoldIfLimit", 10, 97, 458, 5835,
                                                 "Hold old value if limit event [meas.clocks]");
    SpinEditFilterLimitAnzHoldIfLimit = MakeSpinEdit(g, "SpinEditFilterLimitAnzHoldIfLimit", 474, 95, 0, 99);
    LblFilterLimitAnzHoldIfError = MakeLangLabel(g, "LblFilterLimitAnzHoldIfError", 10, 122, 458, 5816,
                                                 "Hold old value if error  [meas.clocks]");
    SpinEditFilterLimitAnzHoldIfError = MakeSpinEdit(g, "SpinEditFilterLimitAnzHoldIfError", 474, 120, 0, 99);
    InitBlockPage(this, g);
}

// ---- the limit filter on this page ----

void TFilterLimitFunc::DispParams()
{
    auto* f = PageOf<TFrameFilterLimit>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    f->EditFilterLimitMax->setText(FromAnsi(FloatToStrDec(5, LimitMax)));
    f->EditFilterLimitMin->setText(FromAnsi(FloatToStrDec(5, LimitMin)));
    f->EditFilterLimitGrad->setText(FromAnsi(FloatToStrDec(5, LimitGrad)));
    ShowSpinValue(f->SpinEditFilterLimitAnzHoldIfLimit, AnzHoldIfLimit);
    ShowSpinValue(f->SpinEditFilterLimitAnzHoldIfError, AnzHoldIfError);
    if (!OnFamily28()) {
        // Only the Korvo loggers hold a value after an error.
        f->GrpBoxFilterLimit->resize(f->GrpBoxFilterLimit->width(), f->LblFilterLimitAnzHoldIfError->y());
        f->LblFilterLimitAnzHoldIfError->hide();
        f->SpinEditFilterLimitAnzHoldIfError->hide();
    }
    PageRestoreParamsChanged(false);
}

void TFilterLimitFunc::ReDispParams()
{
    auto* f = PageOf<TFrameFilterLimit>(*this);
    if (TreeQuickReDisp || !f)
        return;
    LimitMax = float(StrToFloatTolDef(ToAnsi(f->EditFilterLimitMax->text()), 100.0));
    LimitMin = float(StrToFloatTolDef(ToAnsi(f->EditFilterLimitMin->text()), 0.0));
    // A lower limit not below the upper one would drop every value.
    if (!(LimitMax > LimitMin))
        LimitMin = LimitMax - 1.0f;
    LimitGrad = std::fabs(float(StrToFloatTolDef(ToAnsi(f->EditFilterLimitGrad->text()), 50.0)));
    AnzHoldIfLimit = ShownSpinValue(f->SpinEditFilterLimitAnzHoldIfLimit, AnzHoldIfLimit);
    AnzHoldIfError = ShownSpinValue(f->SpinEditFilterLimitAnzHoldIfError, AnzHoldIfError);
    DispParams();
}
