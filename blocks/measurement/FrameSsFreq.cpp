/*
 * Builds the frequency input page: a terminal letter list, a lag-time row and a measuring mode
 * list, stacked 25 px apart in one box that InitBlockPage then takes over.
 */
#include "blocks/measurement/FrameSsFreq.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsFrequenzFunc.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>

// Pairs the page's class name with NewPage for this type.
const TFrameClassInfo FrameSsFreqClass = {"TFrameSsFreq", &NewPage<TFrameSsFreq>};

TFrameSsFreq::TFrameSsFreq(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsFreq");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsFrequenz", 0, 0, 400, 100);
    MakeLabelledList(b, "LblSsFreqKlemme", "CmbBoxSsFreqKlemme", 20, 5739, "Terminal block", 50,
                     TerminalLetterLines());
    MakeLagTimeRow(b, "LblSsFreqLagTime", "SpinEditSsFreqLagTime", 45);
    MakeLabelledList(b, "LblSsFreqMode", "CmbBoxSsFreqModus", 70, 5161, "Measuring mode", 150,
                     SsFreqModeLines());
    InitBlockPage(this, b);
}
