/*
 * Builds the internal constant page as one labelled list of constants in a box, which
 * InitBlockPage then takes over.
 */
#include "blocks/measurement/FrameSsIntConst.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsIntConstFunc.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>

// Pairs the page's class name with NewPage for this type.
const TFrameClassInfo FrameSsIntConstClass = {"TFrameSsIntConst", &NewPage<TFrameSsIntConst>};

TFrameSsIntConst::TFrameSsIntConst(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsIntConst");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsIntConst", 0, 0, 400, 50);
    MakeLabelledList(b, "LblInstConstIndex", "CmbBoxInstConstIndex", 20, 7311, "Constant", 200,
                     SsIntConstLines());
    InitBlockPage(this, b);
}
