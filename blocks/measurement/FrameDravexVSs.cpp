/*
 * Builds the path velocity page and moves the block's values between the page and the block. The
 * constructor lays out the terminal pair, the path number, the length, the angle, the start and
 * stop levels, the signal level, the error hold, the water-level sensor and four output terminals,
 * and keeps the controls that ShowMore and TakeMore use as members. ShowMore puts the fields into
 * the page, and on family 28 loggers it swaps the terminal list for the fixed "C 1-2" label and
 * shows the instantaneous-value box. TakeMore reads the edits back and mends only the values that
 * differ from the stored ones, then calls DispParams.
 */
#include "blocks/measurement/FrameDravexVSs.h"

#include "blocks/measurement/DravexVSensorFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace {

float editValue(const QLineEdit* e, float keep, double def)
{
    // The stored value and the default are passed through to ShownNumberText, and the double it
    // returns is narrowed to float.
    return float(ShownNumberText(e, keep, def));
}

} // namespace

const TFrameClassInfo FrameDravexVSsClass = {"TFrameDravexVSs", &NewPage<TFrameDravexVSs>};

TFrameDravexVSs::TFrameDravexVSs(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameDravexVSs");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxDravexVSensor", 0, 0, 600, 305);
    MakeLangLabel(g, "LblDravexVKlemme", 10, 22, 200, 5739, "Terminal block");
    CmbBoxDravexVKlemme = MakeListBox(g, "CmbBoxDravexVKlemme", 220, 20, 50);
    // Created hidden, and shown only by ShowMore on family 28 loggers.
    LblDravexVKlemmeDL1k = MakeLangLabel(g, "LblDravexVKlemmeDL1k", 280, 22, 60, 0, "C 1-2");
    LblDravexVKlemmeDL1k->hide();
    MakeLangLabel(g, "LblDravexVPathNo", 10, 47, 200, 5818, "Path number");
    MakeSpinEdit(g, "SpinEditDravexVPathNo", 220, 45, 1, 16);
    MakeLangLabel(g, "LblDravexVPathLength", 10, 72, 200, 5811, "Path length");
    EditDravexVPathLength = MakeLineEdit(g, "EditDravexVPathLength", 220, 70, 70, 10);
    // The tooltip names the metre and foot ranges. TakeMore clamps an edited length to 2..1600
    // without regard to the unit.
    EditDravexVPathLength->setToolTip("2m - 500m / 6ft - 1600ft");
    MakeLangLabel(g, "LblDravexVPathAngle", 10, 97, 200, 5812, "Path angle [\u00b0]");
    EditDravexVPathAngle = MakeLineEdit(g, "EditDravexVPathAngle", 220, 95, 70, 10);
    MakeLangLabel(g, "LblDravexVMinPglStart", 10, 122, 200, 5813, "Min. water level for start");
    EditDravexVMinPglStart = MakeLineEdit(g, "EditDravexVMinPglStart", 220, 120, 70, 10);
    MakeLangLabel(g, "LblDravexVMinPglStop", 10, 147, 200, 5814, "Min. water level for stop");
    EditDravexVMinPglStop = MakeLineEdit(g, "EditDravexVMinPglStop", 220, 145, 70, 10);
    MakeLangLabel(g, "LblDravexVMinSignalLevel", 10, 172, 200, 5815, "Min. signal level [dB]");
    EditDravexVMinSignalLevel = MakeLineEdit(g, "EditDravexVMinSignalLevel", 220, 170, 70, 10);
    MakeLangLabel(g, "LblDravexVAnzHoldIfError", 10, 197, 200, 5816, "Hold old value if error [meas.cycles]");
    MakeSpinEdit(g, "SpinEditDravexVAnzHoldIfError", 220, 195, 0, 99);
    MakeLangLabel(g, "LblDravexVVirtSsPegel", 10, 222, 200, 5819, "Virtual Sensor Water level");
    QComboBox* pegel = MakeListBox(g, "CmbBoxDravexVVirtSsPegel", 220, 220, 70);
    MakeLangLabel(g, "LblDravexVVirtKlemmeNrTextFor", 450, 20, 140, 5794, "Virtual Terminal ID")
        ->setAlignment(Qt::AlignCenter);
    MakeLangLabel(g, "LblDravexVVirtKlemmeNrFlowV", 310, 47, 150, 5820, "Flow velocity");
    QComboBox* flowV = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrFlowV", 485, 45, 70);
    MakeLangLabel(g, "LblDravexVVirtKlemmeNrTAbs", 310, 72, 150, 5821, "t absolute (mean) [10\u00b5s]");
    QComboBox* tAbs = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrTAbs", 485, 70, 70);
    MakeLangLabel(g, "LblDravexVVirtKlemmeNrTDiff", 310, 97, 150, 5822, "t difference [100ns]");
    QComboBox* tDiff = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrTDiff", 485, 95, 70);
    MakeLangLabel(g, "LblDravexVVirtKlemmeNrSignalLevel", 310, 122, 150, 5823, "Signal level [dB]");
    QComboBox* signal = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrSignalLevel", 485, 120, 70);
    ChkBoxSsMomWert = MakeLangCheckBox(g, "ChkBoxSsMomWert", 10, 272, 300, 5572, "Instantaneous value");
    InitBlockPage(this, g);
    // The suffix is added after InitBlockPage, to whatever text the box has by then.
    ChkBoxSsMomWert->setText(ChkBoxSsMomWert->text() + " (Dravex)");
    FillSerialTerminalList(CmbBoxDravexVKlemme);
    FillVirtualList(pegel, false);
    AttachVirtSensorSearch(pegel);
    // All four output terminals are optional lists that allow "---", and each gets the terminal
    // search.
    for (QComboBox* c : {flowV, tAbs, tDiff, signal}) {
        FillVirtualList(c, true);
        AttachVirtTerminalSearch(c);
    }
}

// ---- the path velocity sensor on this page ----

void TDravexVSensorFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameDravexVSs&>(page);
    if (OnFamily28()) {
        f.CmbBoxDravexVKlemme->hide();
        // Only x changes: the label moves to the hidden list's x of 220 and keeps its own y of 22.
        f.LblDravexVKlemmeDL1k->move(f.CmbBoxDravexVKlemme->x(), f.LblDravexVKlemmeDL1k->y());
        f.LblDravexVKlemmeDL1k->show();
    }
    // Length and levels show 3 decimals, and the angle shows 1.
    ShowNumberText(f.EditDravexVPathLength, PfadLaenge, 3);
    ShowNumberText(f.EditDravexVPathAngle, Winkel, 1);
    ShowNumberText(f.EditDravexVMinPglStart, MinPegelStart, 3);
    ShowNumberText(f.EditDravexVMinPglStop, MinPegelStop, 3);
    f.EditDravexVMinSignalLevel->setText(QString::number(MinSignalPegel));
    ShowVirtualSensor(&f, "CmbBoxDravexVVirtSsPegel", VirtSsNrPegel);
    // Checked means Momentanwert is 0. A stored 1, or any other value, shows unchecked, and the
    // box is visible only on family 28.
    f.ChkBoxSsMomWert->setChecked(Momentanwert == 0);
    f.ChkBoxSsMomWert->setVisible(OnFamily28());
}

void TDravexVSensorFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameDravexVSs&>(page);
    // The comparisons are written so that a value that is no number takes the lower limit.
    if (const float v = editValue(f.EditDravexVPathLength, PfadLaenge, 20.0); v != PfadLaenge)
        PfadLaenge = !(v >= 2.0f) ? 2.0f : std::min(v, 1600.0f);
    // Worked cases: 90 becomes 89, and 0 becomes 1.
    if (const float v = editValue(f.EditDravexVPathAngle, Winkel, 45.0); v != Winkel)
        Winkel = !(v >= 1.0f) ? 1.0f : std::min(v, 89.0f);
    // Both levels are read before either is stored, so the cap below compares the stop with the
    // new start.
    const float start = editValue(f.EditDravexVMinPglStart, MinPegelStart, 1.0);
    const float stop = editValue(f.EditDravexVMinPglStop, MinPegelStop, 1.0);
    if (start != MinPegelStart || stop != MinPegelStop) {
        MinPegelStart = start;
        // The measurement must not stop above the level it starts at.
        MinPegelStop = stop <= start ? stop : start;
    }
    // The edit is compared as text with the stored number, so an untouched edit leaves
    // MinSignalPegel as stored. Worked cases: "200" gives 120, "-5" gives 0, and text that is not
    // a whole number gives 50.
    if (f.EditDravexVMinSignalLevel->text() != QString::number(MinSignalPegel))
        MinSignalPegel =
            std::clamp(StrToIntBlanksDef(ToAnsi(f.EditDravexVMinSignalLevel->text()), 50), 0, 120);
    VirtSsNrPegel = ShownVirtualSensor(&f, "CmbBoxDravexVVirtSsPegel", VirtSsNrPegel);
    // A stored value other than 0 and 1 stays until the box is clicked.
    if (f.ChkBoxSsMomWert->isChecked() != (Momentanwert == 0))
        Momentanwert = f.ChkBoxSsMomWert->isChecked() ? 0 : 1;
    // Runs only after every field has been stored, so it sees the mended values.
    DispParams();
}
