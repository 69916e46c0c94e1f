#include "blocks/measurement/FrameSsUI.h"

#include "blocks/measurement/AnalogInputFuncs.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

TFuncFrame* createFrameSsUI(QWidget* owner)
{
    return new TFrameSsUI(owner);
}

} // namespace

const TFrameClassInfo FrameSsUIClass = {"TFrameSsUI", &createFrameSsUI};

TFrameSsUI::TFrameSsUI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsUI");
    GrpBoxSsUI = MakeControl<QGroupBox>(this, "GrpBoxSsUI", 0, 0, 600, 145);
    LblSsUIKlemme = MakeLangLabel(GrpBoxSsUI, "LblSsUIKlemme", 10, 22, 150, 5739, "Terminal block");
    CmbBoxSsUIKlemme = MakeListBox(GrpBoxSsUI, "CmbBoxSsUIKlemme", 170, 20, 50);
    LblSsUILagTime = MakeLangLabel(GrpBoxSsUI, "LblSsUILagTime", 10, 47, 150, 5742, "Sensor lag time [s]");
    SpinEditSsUILagTime = MakeSpinEdit(GrpBoxSsUI, "SpinEditSsUILagTime", 170, 45, 0, 99);
    LblSsUIU11V = MakeLangLabel(GrpBoxSsUI, "LblSsUIU11V", 300, 22, 200, 0, "U --> GND: < 11V");
    ChkBoxSsUIRangeErrorCode = MakeLangCheckBox(GrpBoxSsUI, "ChkBoxSsUIRangeErrorCode", 10, 72, 400, 5743,
                                                "Error code if range overflow");
    ChkBoxSsUIIExtShunt = MakeLangCheckBox(GrpBoxSsUI, "ChkBoxSsUIIExtShunt", 10, 95, 400, 5744,
                                           "External shunt resistor (100 Ohm)");
    LblSsUII420Relay = MakeLangLabel(GrpBoxSsUI, "LblSsUII420Relay", 10, 120, 430, 5750,
                                     "Auxiliary sensor supply via relay contact at terminal block");
    CmbBoxSsUII420Relay = MakeListBox(GrpBoxSsUI, "CmbBoxSsUII420Relay", 444, 118, 70);
    InitBlockPage(this, GrpBoxSsUI);
    FillTerminalLetters(CmbBoxSsUIKlemme);
    FillListLines(CmbBoxSsUII420Relay, I420RelayLines());
}

// ---- the five analog inputs on this page ----

void TSsUIFunc::DispParams()
{
    auto* f = PageOf<TFrameSsUI>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxSsUIKlemme, Klemme);
    ShowFlag(f->ChkBoxSsUIRangeErrorCode, RangeCheck);
    ShowSpinValue(f->SpinEditSsUILagTime, StabilLagTime);
    f->ChkBoxSsUIIExtShunt->setVisible(IsCurrent());
    // The Brixomat 2 always measures over the external shunt.
    f->ChkBoxSsUIIExtShunt->setEnabled(!Subtype0252Flag);
    f->ChkBoxSsUIIExtShunt->setChecked(IsCurrent() && (IExternalShunt == 1 || Subtype0252Flag));
    const bool relay = Kind() == TKind::Current420;
    f->LblSsUII420Relay->setVisible(relay);
    f->CmbBoxSsUII420Relay->setVisible(relay);
    if (relay)
        SelectListItem(f->CmbBoxSsUII420Relay, I420Relay);
    PageRestoreParamsChanged(false);
}

void TSsUIFunc::ReDispParams()
{
    auto* f = PageOf<TFrameSsUI>(*this);
    if (!TreeQuickReDisp && f) {
        Klemme = SelectedListItem(f->CmbBoxSsUIKlemme, Klemme);
        RangeCheck = ShownFlag(f->ChkBoxSsUIRangeErrorCode, RangeCheck);
        StabilLagTime = ShownSpinValue(f->SpinEditSsUILagTime, StabilLagTime);
        if (IsCurrent())
            IExternalShunt = f->ChkBoxSsUIIExtShunt->isChecked() ? 1 : 0;
        if (Kind() == TKind::Current420)
            I420Relay = SelectedListItem(f->CmbBoxSsUII420Relay, I420Relay);
    }
    SetCaption();
}
