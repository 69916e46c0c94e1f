#include "blocks/measurement/FrameSsIntConst.h"

#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsIntConstFunc.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>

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
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsIntConst", 0, 0, 400, 50);
    MakeLangLabel(b, "LblInstConstIndex", 10, 22, 150, 7311, "Constant");
    QComboBox* index = MakeListBox(b, "CmbBoxInstConstIndex", 170, 20, 200);
    InitBlockPage(this, b);
    FillListLines(index, SsIntConstLines());
}
