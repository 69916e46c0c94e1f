#include "blocks/measurement/FrameMittelWind.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/MittelWindFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "config/FuncTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

TFuncFrame* createFrameMittelWind(QWidget* owner)
{
    return new TFrameMittelWind(owner);
}

} // namespace

const TFrameClassInfo FrameMittelWindClass = {"TFrameMittelWind", &createFrameMittelWind};

TFrameMittelWind::TFrameMittelWind(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameMittelWind");
    QGroupBox* g = GrpBoxMittelWind = MakeControl<QGroupBox>(this, "GrpBoxMittelWind", 0, 0, 600, 150);
    const int col[3] = {150, 280, 420};
    LblMeanWindAdrVirtSsNrTextFor =
        MakeLangLabel(g, "LblMeanWindAdrVirtSsNrTextFor", col[0], 20, 120, 5792, "Virtual Sensor");
    LblMeanWindAdrVirtKlemmeNrTextFor =
        MakeLangLabel(g, "LblMeanWindAdrVirtKlemmeNrTextFor", col[1], 20, 136, 5794, "Virtual Terminal ID");
    LblMeanWindAverageModeTextFor =
        MakeLangLabel(g, "LblMeanWindAverageModeTextFor", col[2], 20, 176, 5943, "Averaging mode");
    LblMeanWindVirtSsNrSpeed = MakeLangLabel(g, "LblMeanWindVirtSsNrSpeed", 10, 45, 130, 5941, "Wind speed");
    LblMeanWindVirtSsNrDirection =
        MakeLangLabel(g, "LblMeanWindVirtSsNrDirection", 10, 70, 130, 5942, "Wind direction");
    // Each row is labelled once, in the sensor column; the other columns'
    // row labels exist by name and stay hidden.
    LblMeanWindVirtKlemmeNrSpeed =
        MakeLangLabel(g, "LblMeanWindVirtKlemmeNrSpeed", 0, 0, 0, 5941, "Wind speed");
    LblMeanWindVirtKlemmeNrDirection =
        MakeLangLabel(g, "LblMeanWindVirtKlemmeNrDirection", 0, 0, 0, 5942, "Wind direction");
    LblMeanWindAverageModeSpeed =
        MakeLangLabel(g, "LblMeanWindAverageModeSpeed", 0, 0, 0, 5941, "Wind speed");
    LblMeanWindAverageModeDirection =
        MakeLangLabel(g, "LblMeanWindAverageModeDirection", 0, 0, 0, 5942, "Wind direction");
    for (QLabel* l : {LblMeanWindVirtKlemmeNrSpeed, LblMeanWindVirtKlemmeNrDirection,
                      LblMeanWindAverageModeSpeed, LblMeanWindAverageModeDirection})
        l->hide();
    CmbBoxMeanWindVirtSsNrSpeed = MakeListBox(g, "CmbBoxMeanWindVirtSsNrSpeed", col[0], 43, 70);
    CmbBoxMeanWindVirtSsNrDirection = MakeListBox(g, "CmbBoxMeanWindVirtSsNrDirection", col[0], 68, 70);
    CmbBoxMeanWindVirtKlemmeNrSpeed = MakeListBox(g, "CmbBoxMeanWindVirtKlemmeNrSpeed", col[1], 43, 70);
    CmbBoxMeanWindVirtKlemmeNrDirection =
        MakeListBox(g, "CmbBoxMeanWindVirtKlemmeNrDirection", col[1], 68, 70);
    CmbBoxMeanWindAverageModeSpeed = MakeListBox(g, "CmbBoxMeanWindAverageModeSpeed", col[2], 43, 130);
    CmbBoxMeanWindAverageModeDirection =
        MakeListBox(g, "CmbBoxMeanWindAverageModeDirection", col[2], 68, 130);
    LblMeanWindIntervall = MakeLangLabel(g, "LblMeanWindIntervall", 10, 97, 130, 5803, "Mean interval");
    CmbBoxMeanWindIntervall = MakeListBox(g, "CmbBoxMeanWindIntervall", col[0], 95, 90);
    LblMeanWindGutWerte =
        MakeLangLabel(g, "LblMeanWindGutWerte", 10, 122, 260, 5804, "Number min. 'good' values");
    SpinEditMeanWindAnzGutWerte = MakeSpinEdit(g, "SpinEditMeanWindAnzGutWerte", col[1], 120, 1, 17280);
    SpinEditMeanWindAnzGutWerte->resize(70, 22);
    // Its own width: the table is narrower than the station group box.
    const int w = width();
    InitBlockPage(this, g);
    resize(w, height());
    FillVirtualList(CmbBoxMeanWindVirtSsNrSpeed, true);
    FillVirtualList(CmbBoxMeanWindVirtSsNrDirection, false);
    FillVirtualList(CmbBoxMeanWindVirtKlemmeNrSpeed, true);
    FillVirtualList(CmbBoxMeanWindVirtKlemmeNrDirection, true);
    FillListLines(CmbBoxMeanWindAverageModeSpeed, TMittelWindFunc::SpeedModeLines());
    FillListLines(CmbBoxMeanWindAverageModeDirection, TMittelWindFunc::DirectionModeLines());
    FillIntervalList(CmbBoxMeanWindIntervall);
    AttachVirtSensorSearch(CmbBoxMeanWindVirtSsNrSpeed, owner);
    AttachVirtSensorSearch(CmbBoxMeanWindVirtSsNrDirection, owner);
    AttachVirtTerminalSearch(CmbBoxMeanWindVirtKlemmeNrSpeed, owner);
    AttachVirtTerminalSearch(CmbBoxMeanWindVirtKlemmeNrDirection, owner);
    for (QComboBox* c : {CmbBoxMeanWindAverageModeSpeed, CmbBoxMeanWindAverageModeDirection})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!Filling)
                CmbBoxMeanWindAverageModeSpeedChange();
        });
}

void TFrameMittelWind::CmbBoxMeanWindAverageModeSpeedChange()
{
    if (CmbBoxMeanWindAverageModeDirection->currentIndex() == 2)
        CmbBoxMeanWindAverageModeSpeed->setCurrentIndex(1);
}

// ---- the wind mean block on this page ----

void TMittelWindFunc::DispParams()
{
    auto* f = PageOf<TFrameMittelWind>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    f->Filling = true;
    SelectListItem(f->CmbBoxMeanWindVirtSsNrSpeed, VirtSsNrSpeed);
    SelectListItem(f->CmbBoxMeanWindVirtSsNrDirection, VirtualListIndex(VirtSsNrDirection, false));
    SelectListItem(f->CmbBoxMeanWindVirtKlemmeNrSpeed, VirtKlemmeNrSpeed);
    SelectListItem(f->CmbBoxMeanWindVirtKlemmeNrDirection, VirtKlemmeNrDirection);
    SelectListItem(f->CmbBoxMeanWindAverageModeSpeed, AverModeSpeed);
    SelectListItem(f->CmbBoxMeanWindAverageModeDirection, AverModeDirection);
    SelectInterval(f->CmbBoxMeanWindIntervall, Intervall);
    ShowSpinValue(f->SpinEditMeanWindAnzGutWerte, AnzGutWerte);
    f->Filling = false;
    PageRestoreParamsChanged(false);
}

void TMittelWindFunc::ReDispParams()
{
    auto* f = PageOf<TFrameMittelWind>(*this);
    if (!TreeQuickReDisp && f) {
        VirtSsNrSpeed = SelectedListItem(f->CmbBoxMeanWindVirtSsNrSpeed, VirtSsNrSpeed);
        VirtSsNrDirection = VirtualFromListIndex(
            SelectedListItem(f->CmbBoxMeanWindVirtSsNrDirection, VirtualListIndex(VirtSsNrDirection, false)),
            false);
        VirtKlemmeNrSpeed = SelectedListItem(f->CmbBoxMeanWindVirtKlemmeNrSpeed, VirtKlemmeNrSpeed);
        VirtKlemmeNrDirection =
            SelectedListItem(f->CmbBoxMeanWindVirtKlemmeNrDirection, VirtKlemmeNrDirection);
        // A dominant sector read on a Korvo logger, which does not offer
        // it, shows no line and stays.
        AverModeSpeed = SelectedListItem(f->CmbBoxMeanWindAverageModeSpeed, AverModeSpeed);
        AverModeDirection = SelectedListItem(f->CmbBoxMeanWindAverageModeDirection, AverModeDirection);
        TakeIntervalAndValidValues(f->CmbBoxMeanWindIntervall, f->SpinEditMeanWindAnzGutWerte, Intervall,
                                   AnzGutWerte);
    }
    SetCurrentCaption(Caption());
}
