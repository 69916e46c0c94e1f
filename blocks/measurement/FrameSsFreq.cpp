#include "blocks/measurement/FrameSsFreq.h"

#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsFrequenzFunc.h"
#include "common/ControlUtils.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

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
    GrpBoxSsFrequenz = MakeControl<QGroupBox>(this, "GrpBoxSsFrequenz", 0, 0, 400, 100);
    QGroupBox* b = GrpBoxSsFrequenz;
    LblSsFreqKlemme = MakeLangLabel(b, "LblSsFreqKlemme", 10, 22, 150, 5739, "Terminal block");
    CmbBoxSsFreqKlemme = MakeListBox(b, "CmbBoxSsFreqKlemme", 170, 20, 50);
    LblSsFreqLagTime = MakeLangLabel(b, "LblSsFreqLagTime", 10, 47, 150, 5742, "Sensor lag time [s]");
    SpinEditSsFreqLagTime = MakeSpinEdit(b, "SpinEditSsFreqLagTime", 170, 45, 0, 99);
    LblSsFreqMode = MakeLangLabel(b, "LblSsFreqMode", 10, 72, 150, 5161, "Measuring mode");
    CmbBoxSsFreqModus = MakeListBox(b, "CmbBoxSsFreqModus", 170, 70, 150);
    InitBlockPage(this, GrpBoxSsFrequenz);
    FillTerminalLetters(CmbBoxSsFreqKlemme);
    FillListLines(CmbBoxSsFreqModus, SsFreqModeLines());
}

// ---- the frequency input on this page ----

void TSsFrequenzFunc::DispParams()
{
    auto* f = PageOf<TFrameSsFreq>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxSsFreqKlemme, Klemme);
    ShowSpinValue(f->SpinEditSsFreqLagTime, StabilLagTime);
    SelectListItem(f->CmbBoxSsFreqModus, BetriebsMode);
    PageRestoreParamsChanged(false);
}

void TSsFrequenzFunc::ReDispParams()
{
    auto* f = PageOf<TFrameSsFreq>(*this);
    if (!TreeQuickReDisp && f) {
        Klemme = SelectedListItem(f->CmbBoxSsFreqKlemme, Klemme);
        StabilLagTime = ShownSpinValue(f->SpinEditSsFreqLagTime, StabilLagTime);
        BetriebsMode = SelectedListItem(f->CmbBoxSsFreqModus, BetriebsMode);
    }
    TSensorFunc::ReDispParams();
}
