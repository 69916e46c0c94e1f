#include "blocks/measurement/FrameSsFreq.h"

#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsFrequenzFunc.h"
#include "common/ControlUtils.h"

#include <QComboBox>
#include <QGroupBox>

namespace {

TFuncFrame* createFrameSsFreq(QWidget* owner)
{
    return new TFrameSsFreq(owner);
}

} // namespace

const TFrameClassInfo FrameSsFreqClass = {"TFrameSsFreq", &createFrameSsFreq};

TFrameSsFreq::TFrameSsFreq(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsFreq");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsFrequenz", 0, 0, 400, 100);
    MakeLangLabel(b, "LblSsFreqKlemme", 10, 22, 150, 5739, "Terminal block");
    QComboBox* klemme = MakeListBox(b, "CmbBoxSsFreqKlemme", 170, 20, 50);
    MakeLangLabel(b, "LblSsFreqLagTime", 10, 47, 150, 5742, "Sensor lag time [s]");
    MakeSpinEdit(b, "SpinEditSsFreqLagTime", 170, 45, 0, 99);
    MakeLangLabel(b, "LblSsFreqMode", 10, 72, 150, 5161, "Measuring mode");
    QComboBox* mode = MakeListBox(b, "CmbBoxSsFreqModus", 170, 70, 150);
    InitBlockPage(this, b);
    FillTerminalLetters(klemme);
    FillListLines(mode, SsFreqModeLines());
}
