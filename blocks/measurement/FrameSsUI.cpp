/*
 * Builds the analog input page shared by the voltage and current kinds and adapts it per block.
 * ShowMore shows the external shunt check box only for current kinds, locking it checked when
 * Subtype0252Flag is set, and shows the relay row only for the 4-20 mA kind. TakeMore writes the
 * shunt flag back only for current kinds.
 */
#include "blocks/measurement/FrameSsUI.h"

#include "blocks/measurement/AnalogInputFuncs.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

const TFrameClassInfo FrameSsUIClass = {"TFrameSsUI", &NewPage<TFrameSsUI>};

TFrameSsUI::TFrameSsUI(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsUI");
    auto* b = MakeControl<QGroupBox>(this, "GrpBoxSsUI", 0, 0, 600, 145);
    MakeLabelledList(b, "LblSsUIKlemme", "CmbBoxSsUIKlemme", 20, 5739, "Terminal block", 50,
                     TerminalLetterLines());
    MakeLagTimeRow(b, "LblSsUILagTime", "SpinEditSsUILagTime", 45);
    MakeLangLabel(b, "LblSsUIU11V", 300, 22, 200, 0, "U --> GND: < 11V");
    MakeLangCheckBox(b, "ChkBoxSsUIRangeErrorCode", 10, 72, 400, 5743, "Error code if range overflow");
    MakeLangCheckBox(b, "ChkBoxSsUIIExtShunt", 10, 95, 400, 5744, "External shunt resistor (100 Ohm)");
    MakeLangLabel(b, "LblSsUII420Relay", 10, 120, 430, 5750,
                  "Auxiliary sensor supply via relay contact at terminal block");
    // The relay list sits at x 444, to the right of the long label.
    QComboBox* relay = MakeListBox(b, "CmbBoxSsUII420Relay", 444, 118, 70);
    InitBlockPage(this, b);
    // Filled after InitBlockPage, which receives the group as built.
    FillListLines(relay, I420RelayLines());
}

// ---- the five analog inputs on this page ----

void TSsUIFunc::ShowMore(TFuncFrame& page)
{
    auto* shunt = FindControl<QCheckBox>(&page, "ChkBoxSsUIIExtShunt");
    shunt->setVisible(IsCurrent());
    // The Brixomat 2 always measures over the external shunt.
    shunt->setEnabled(!Subtype0252Flag);
    // Voltage kinds show it unchecked; with Subtype0252Flag it shows checked whatever
    // IExternalShunt holds.
    ShowFlag(shunt, IsCurrent() ? (Subtype0252Flag ? 1 : IExternalShunt) : 0);
    const bool relay = Kind() == TKind::Current420;
    FindControl<QLabel>(&page, "LblSsUII420Relay")->setVisible(relay);
    FindControl<QComboBox>(&page, "CmbBoxSsUII420Relay")->setVisible(relay);
}

void TSsUIFunc::TakeMore(TFuncFrame& page)
{
    // A voltage block keeps its stored IExternalShunt untouched, since the hidden box shows 0.
    if (IsCurrent())
        IExternalShunt = ShownFlag(FindControl<QCheckBox>(&page, "ChkBoxSsUIIExtShunt"), IExternalShunt);
}
