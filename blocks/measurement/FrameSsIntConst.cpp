#include "blocks/measurement/FrameSsIntConst.h"

#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsIntConstFunc.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

TFuncFrame* createFrameSsIntConst(QWidget* owner)
{
    return new TFrameSsIntConst(owner);
}

} // namespace

const TFrameClassInfo FrameSsIntConstClass = {"TFrameSsIntConst", &createFrameSsIntConst};

TFrameSsIntConst::TFrameSsIntConst(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsIntConst");
    GrpBoxSsIntConst = MakeControl<QGroupBox>(this, "GrpBoxSsIntConst", 0, 0, 400, 50);
    LblInstConstIndex = MakeLangLabel(GrpBoxSsIntConst, "LblInstConstIndex", 10, 22, 150, 7311, "Constant");
    CmbBoxInstConstIndex = MakeListBox(GrpBoxSsIntConst, "CmbBoxInstConstIndex", 170, 20, 200);
    InitBlockPage(this, GrpBoxSsIntConst);
    FillListLines(CmbBoxInstConstIndex, SsIntConstLines());
}

// ---- the internal constant on this page ----

void TSsIntConstFunc::DispParams()
{
    auto* f = PageOf<TFrameSsIntConst>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxInstConstIndex, IntConstIndex - 1);
    PageRestoreParamsChanged(false);
}

void TSsIntConstFunc::ReDispParams()
{
    TSensorFunc::ReDispParams();
    auto* f = PageOf<TFrameSsIntConst>(*this);
    // A number the list lacks stays as it was read.
    if (!TreeQuickReDisp && f)
        IntConstIndex = SelectedListItem(f->CmbBoxInstConstIndex, IntConstIndex - 1) + 1;
}
