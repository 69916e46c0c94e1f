#include "blocks/measurement/FrameDravexVSs.h"

#include "blocks/measurement/DravexVSensorFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/ControlUtils.h"
#include "common/NumUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/ParamTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

namespace {

TFuncFrame* createFrameDravexVSs(QWidget* owner)
{
    return new TFrameDravexVSs(owner);
}

QString floatText(int decimals, float v)
{
    return FromAnsi(FloatToStrDec(decimals, v));
}

float editValue(const QLineEdit* e, double def)
{
    return float(StrToFloatTolDef(ToAnsi(e->text()), def));
}

} // namespace

const TFrameClassInfo FrameDravexVSsClass = {"TFrameDravexVSs", &createFrameDravexVSs};

TFrameDravexVSs::TFrameDravexVSs(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameDravexVSs");
    QGroupBox* g = GrpBoxDravexVSensor = MakeControl<QGroupBox>(this, "GrpBoxDravexVSensor", 0, 0, 600, 305);
    LblDravexVKlemme = MakeLangLabel(g, "LblDravexVKlemme", 10, 22, 200, 5739, "Terminal block");
    CmbBoxDravexVKlemme = MakeListBox(g, "CmbBoxDravexVKlemme", 220, 20, 50);
    LblDravexVKlemmeDL1k = MakeLangLabel(g, "LblDravexVKlemmeDL1k", 280, 22, 60, 0, "C 1-2");
    LblDravexVKlemmeDL1k->hide();
    LblDravexVPathNo = MakeLangLabel(g, "LblDravexVPathNo", 10, 47, 200, 5818, "Path number");
    SpinEditDravexVPathNo = MakeSpinEdit(g, "SpinEditDravexVPathNo", 220, 45, 1, 16);
    LblDravexVPathLength = MakeLangLabel(g, "LblDravexVPathLength", 10, 72, 200, 5811, "Path length");
    EditDravexVPathLength = MakeLineEdit(g, "EditDravexVPathLength", 220, 70, 70, 10);
    EditDravexVPathLength->setToolTip("2m - 500m / 6ft - 1600ft");
    LblDravexVPathAngle = MakeLangLabel(g, "LblDravexVPathAngle", 10, 97, 200, 5812, "Path angle [\u00b0]");
    EditDravexVPathAngle = MakeLineEdit(g, "EditDravexVPathAngle", 220, 95, 70, 10);
    LblDravexVMinPglStart =
        MakeLangLabel(g, "LblDravexVMinPglStart", 10, 122, 200, 5813, "Min. water level for start");
    EditDravexVMinPglStart = MakeLineEdit(g, "EditDravexVMinPglStart", 220, 120, 70, 10);
    LblDravexVMinPglStop =
        MakeLangLabel(g, "LblDravexVMinPglStop", 10, 147, 200, 5814, "Min. water level for stop");
    EditDravexVMinPglStop = MakeLineEdit(g, "EditDravexVMinPglStop", 220, 145, 70, 10);
    LblDravexVMinSignalLevel =
        MakeLangLabel(g, "LblDravexVMinSignalLevel", 10, 172, 200, 5815, "Min. signal level [dB]");
    EditDravexVMinSignalLevel = MakeLineEdit(g, "EditDravexVMinSignalLevel", 220, 170, 70, 10);
    LblDravexVAnzHoldIfError = MakeLangLabel(g, "LblDravexVAnzHoldIfError", 10, 197, 200, 5816,
                                             "Hold old value if error [meas.cycles]");
    SpinEditDravexVAnzHoldIfError = MakeSpinEdit(g, "SpinEditDravexVAnzHoldIfError", 220, 195, 0, 99);
    LblDravexVVirtSsPegel =
        MakeLangLabel(g, "LblDravexVVirtSsPegel", 10, 222, 200, 5819, "Virtual Sensor Water level");
    CmbBoxDravexVVirtSsPegel = MakeListBox(g, "CmbBoxDravexVVirtSsPegel", 220, 220, 70);
    LblDravexVVirtKlemmeNrTextFor =
        MakeLangLabel(g, "LblDravexVVirtKlemmeNrTextFor", 450, 20, 140, 5794, "Virtual Terminal ID");
    LblDravexVVirtKlemmeNrTextFor->setAlignment(Qt::AlignCenter);
    LblDravexVVirtKlemmeNrFlowV =
        MakeLangLabel(g, "LblDravexVVirtKlemmeNrFlowV", 310, 47, 150, 5820, "Flow velocity");
    CmbBoxDravexVVirtKlemmeNrFlowV = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrFlowV", 485, 45, 70);
    LblDravexVVirtKlemmeNrTAbs =
        MakeLangLabel(g, "LblDravexVVirtKlemmeNrTAbs", 310, 72, 150, 5821, "t absolute (mean) [10\u00b5s]");
    CmbBoxDravexVVirtKlemmeNrTAbs = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrTAbs", 485, 70, 70);
    LblDravexVVirtKlemmeNrTDiff =
        MakeLangLabel(g, "LblDravexVVirtKlemmeNrTDiff", 310, 97, 150, 5822, "t difference [100ns]");
    CmbBoxDravexVVirtKlemmeNrTDiff = MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrTDiff", 485, 95, 70);
    LblDravexVVirtKlemmeNrSignalLevel =
        MakeLangLabel(g, "LblDravexVVirtKlemmeNrSignalLevel", 310, 122, 150, 5823, "Signal level [dB]");
    CmbBoxDravexVVirtKlemmeNrSignalLevel =
        MakeListBox(g, "CmbBoxDravexVVirtKlemmeNrSignalLevel", 485, 120, 70);
    ChkBoxSsMomWert = MakeLangCheckBox(g, "ChkBoxSsMomWert", 10, 272, 300, 5572, "Instantaneous value");
    InitBlockPage(this, g);
    ChkBoxSsMomWert->setText(ChkBoxSsMomWert->text() + " (Dravex)");

    FillSerialTerminalList(CmbBoxDravexVKlemme);
    FillVirtualList(CmbBoxDravexVVirtSsPegel, false);
    AttachVirtSensorSearch(CmbBoxDravexVVirtSsPegel);
    for (QComboBox* c : {CmbBoxDravexVVirtKlemmeNrFlowV, CmbBoxDravexVVirtKlemmeNrTAbs,
                         CmbBoxDravexVVirtKlemmeNrTDiff, CmbBoxDravexVVirtKlemmeNrSignalLevel}) {
        FillVirtualList(c, true);
        AttachVirtTerminalSearch(c);
    }
}

// ---- the path velocity sensor on this page ----

void TDravexVSensorFunc::DispParams()
{
    auto* f = PageOf<TFrameDravexVSs>(*this);
    if (!f)
        return;
    if (OnFamily28()) {
        f->CmbBoxDravexVKlemme->hide();
        f->LblDravexVKlemmeDL1k->move(f->CmbBoxDravexVKlemme->x(), f->LblDravexVKlemmeDL1k->y());
        f->LblDravexVKlemmeDL1k->show();
    }
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxDravexVKlemme, Klemme);
    ShowSpinValue(f->SpinEditDravexVPathNo, PfadNummer);
    f->EditDravexVPathLength->setText(floatText(3, PfadLaenge));
    f->EditDravexVPathAngle->setText(floatText(1, Winkel));
    f->EditDravexVMinPglStart->setText(floatText(3, MinPegelStart));
    f->EditDravexVMinPglStop->setText(floatText(3, MinPegelStop));
    f->EditDravexVMinSignalLevel->setText(QString::number(MinSignalPegel));
    ShowSpinValue(f->SpinEditDravexVAnzHoldIfError, AnzHoldIfError);
    SelectListItem(f->CmbBoxDravexVVirtSsPegel, VirtualListIndex(VirtSsNrPegel, false));
    SelectListItem(f->CmbBoxDravexVVirtKlemmeNrFlowV, VirtKlemmeNrFlowV);
    SelectListItem(f->CmbBoxDravexVVirtKlemmeNrTAbs, VirtKlemmeNrTAbs);
    SelectListItem(f->CmbBoxDravexVVirtKlemmeNrTDiff, VirtKlemmeNrTDiff);
    SelectListItem(f->CmbBoxDravexVVirtKlemmeNrSignalLevel, VirtKlemmeNrSignalLevel);
    f->ChkBoxSsMomWert->setChecked(Momentanwert == 0);
    f->ChkBoxSsMomWert->setVisible(OnFamily28());
    PageRestoreParamsChanged(false);
}

void TDravexVSensorFunc::ReDispParams()
{
    auto* f = PageOf<TFrameDravexVSs>(*this);
    if (TreeQuickReDisp || !f) {
        SetCaption();
        return;
    }
    Klemme = SelectedListItem(f->CmbBoxDravexVKlemme, Klemme);
    PfadNummer = ShownSpinValue(f->SpinEditDravexVPathNo, PfadNummer);
    // The comparisons are written so that a value that is no number takes the lower limit.
    PfadLaenge = editValue(f->EditDravexVPathLength, 20.0);
    if (!(PfadLaenge >= 2.0f))
        PfadLaenge = 2.0f;
    else if (PfadLaenge > 1600.0f)
        PfadLaenge = 1600.0f;
    Winkel = editValue(f->EditDravexVPathAngle, 45.0);
    if (!(Winkel >= 1.0f))
        Winkel = 1.0f;
    else if (Winkel > 89.0f)
        Winkel = 89.0f;
    MinPegelStart = editValue(f->EditDravexVMinPglStart, 1.0);
    MinPegelStop = editValue(f->EditDravexVMinPglStop, 1.0);
    // The measurement must not stop above the level it starts at.
    if (!(MinPegelStop <= MinPegelStart))
        MinPegelStop = MinPegelStart;
    MinSignalPegel = std::clamp(StrToIntBlanksDef(ToAnsi(f->EditDravexVMinSignalLevel->text()), 50), 0, 120);
    AnzHoldIfError = ShownSpinValue(f->SpinEditDravexVAnzHoldIfError, AnzHoldIfError);
    VirtSsNrPegel = VirtualFromListIndex(
        SelectedListItem(f->CmbBoxDravexVVirtSsPegel, VirtualListIndex(VirtSsNrPegel, false)), false);
    VirtKlemmeNrFlowV = SelectedListItem(f->CmbBoxDravexVVirtKlemmeNrFlowV, VirtKlemmeNrFlowV);
    VirtKlemmeNrTAbs = SelectedListItem(f->CmbBoxDravexVVirtKlemmeNrTAbs, VirtKlemmeNrTAbs);
    VirtKlemmeNrTDiff = SelectedListItem(f->CmbBoxDravexVVirtKlemmeNrTDiff, VirtKlemmeNrTDiff);
    VirtKlemmeNrSignalLevel =
        SelectedListItem(f->CmbBoxDravexVVirtKlemmeNrSignalLevel, VirtKlemmeNrSignalLevel);
    Momentanwert = f->ChkBoxSsMomWert->isChecked() ? 0 : 1;
    DispParams();
    SetCaption();
}
